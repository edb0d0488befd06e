/*
 * Ties the map's mouse callbacks, the Help commands, the log level keys and the jump map to the
 * layers below. The constructor hooks the view, registers the commands and then runs OnCreate,
 * which makes the parameter dialog and wires the menus and the jump map. A left or right click
 * first runs RefreshAfterEdit, then edits, then brings the displays up to date. Auto-scroll is
 * paused while the application is inactive or a menu is open. The jump map may be absent, so
 * Jump() is tested before use.
 */
#include "MainWindow.h"

#include "Application.h"
#include "Auxiliary.h"
#include "Control.h"
#include "Draw.h"
#include "JumpDialog.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ParameterDialog.h"
#include "xmfc/Callback.h"
#include "xmfc/XCScroller.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

namespace edit {
namespace {
constexpr int FirstLogLevelCommand = 1504; // Ctrl+Alt+0 ... Ctrl+Alt+9

// "ProgramAccel": the keys of the editor's commands, whichever layer handles them.
const qx::Accelerator ProgramAccel[] = {
    {QKeySequence(Qt::Key_A), 314},
    {QKeySequence(Qt::Key_B), 1708},
    {QKeySequence(Qt::Key_C), 319},
    {QKeySequence(Qt::Key_D), 308},
    {QKeySequence(Qt::ALT | Qt::Key_D), 308},
    {QKeySequence(Qt::CTRL | Qt::Key_D), 308},
    {QKeySequence(Qt::Key_E), 315},
    {QKeySequence(Qt::Key_F), 1707},
    {QKeySequence(Qt::Key_H), 1004},
    {QKeySequence(Qt::Key_I), 307},
    {QKeySequence(Qt::ALT | Qt::Key_I), 307},
    {QKeySequence(Qt::CTRL | Qt::Key_I), 307},
    {QKeySequence(Qt::Key_J), 910},
    {QKeySequence(Qt::Key_K), 309},
    {QKeySequence(Qt::ALT | Qt::Key_K), 309},
    {QKeySequence(Qt::Key_L), 310},
    {QKeySequence(Qt::ALT | Qt::Key_L), 310},
    {QKeySequence(Qt::Key_O), 1013},
    {QKeySequence(Qt::ALT | Qt::Key_O), 1013},
    {QKeySequence(Qt::Key_P), 908},
    {QKeySequence(Qt::Key_Q), 1008},
    {QKeySequence(Qt::Key_R), 306},
    {QKeySequence(Qt::Key_S), 1001},
    {QKeySequence(Qt::Key_T), 305},
    {QKeySequence(Qt::Key_V), 911},
    {QKeySequence(Qt::Key_W), 1022},
    {QKeySequence(Qt::Key_X), 325},
    {QKeySequence(Qt::Key_Z), 906},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_0), 305},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_1), 1701},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_2), 1702},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_3), 1703},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_4), 304},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_6), 303},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_7), 1704},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_8), 1705},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_9), 1706},
    {QKeySequence(Qt::Key_F1), 1501},
    {QKeySequence(Qt::Key_F2), 1502},
    {QKeySequence(Qt::Key_Delete), 304},
    {QKeySequence(Qt::Key_PageDown), 303},
    {QKeySequence(Qt::Key_Home), 1707},
    {QKeySequence(Qt::Key_End), 1708},
    {QKeySequence(Qt::Key_QuoteLeft), 921},
    {QKeySequence(Qt::Key_1), 916},
    {QKeySequence(Qt::Key_2), 917},
    {QKeySequence(Qt::Key_3), 919},
    {QKeySequence(Qt::Key_4), 918},
    {QKeySequence(Qt::Key_5), 920},
    {QKeySequence(Qt::Key_Space), 1802},
};
} // namespace

MainWindow::MainWindow(std::string startupFile, WindowHooks hooks)
    : FileMenu(std::move(startupFile), std::move(hooks)) {
    TRACE_OP(1, "MainWindow::MainWindow");
    View()->SetSelectCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::OnMapSelect));
    View()->SetDoubleClickCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::OnMapDoubleClick));
    View()->SetRightClickCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::OnMapRightClick));
    AddCommands();
    // With this as the context object the connection ends with the window. Every state but
    // ApplicationActive counts as inactive.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { OnActivateApp(state == Qt::ApplicationActive); });
    OnCreate();
}

MainWindow::~MainWindow() {
    TRACE_OP(1, "MainWindow::~MainWindow");
    OnDestroy();
    // The dialog was constructed with this window, so it goes before the base layers do. Deleting
    // it needs the full type, which the header only declares; that keeps the destructor in this
    // file.
    parameterDialog_.reset();
}

void MainWindow::AddCommands() {
    TRACE_OP(1, "MainWindow::AddCommands");
    qx::CommandRouter& router = Commands();
    router.Add(1501, [this]() { OnGeneralHelp(); });
    router.Add(1502, [this]() { OnParameterData(); });
    router.Add(1503, [this]() { OnAbout(); });
    router.Add(910, [this]() { OnJumpMap(); });
    router.SetPrompt(1501, "Display the editor manual (F1)\nGeneral Help (F1)");
    router.SetPrompt(1502, "Display parameter data values (F2)\nParameter Data (F2)");
    router.SetPrompt(1503, "Display information about program\nAbout");
    router.SetPrompt(910, "Display Jump Map\nJump Map");
    // A QKeySequence includes its modifiers, so a command that must also answer with Alt or Ctrl
    // held has an entry for each form: D, Alt+D and Ctrl+D all give 308. In the same way the
    // keypad's 1 gives 1701 and the main row's 1 gives 916.
    router.AddAccelerators(ProgramAccel);
    // The level is the offset from the first id: Ctrl+Alt+3 is command 1507 and sets level 3.
    // Key_0 + level relies on the digits having consecutive key codes, and level is captured by
    // value because the loop variable is gone when the key is pressed.
    for (int level = 0; level <= 9; ++level) {
        router.Add(FirstLogLevelCommand + level, [this, level]() { OnLogLevel(level); });
        router.AddAccelerator(FirstLogLevelCommand + level,
                              QKeySequence(Qt::CTRL | Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + level)));
    }
}

void MainWindow::OnAbout() {
    TRACE_OP(1, "MainWindow::OnAbout");
    const std::string text = std::string(Application::WindowTitle) + ", Version " + Application::BuildDate() +
                             "\nQuillon LLC, 2026";
    MessageBoxX(text.c_str(), "About ", MB_OK);
}

void MainWindow::OnActivateApp(bool active) {
    TRACE_OP(1, "MainWindow::OnActivateApp");
    XCScroller::PauseAutoScroll(!active);
}

int MainWindow::OnCreate() {
    TRACE_OP(1, "MainWindow::OnCreate");
    // A failure returns before the dialog is made, so parameterDialog_ can be null and
    // OnParameterData tests it.
    if (ApplWindow::OnCreate() == -1)
        return -1;
    // Only the menu bar's own entries are connected; one without a drop-down menu is passed over.
    for (QAction* entry : Menu()->actions()) {
        if (QMenu* menu = entry->menu()) {
            connect(menu, &QMenu::aboutToShow, this, &MainWindow::OnEnterMenuLoop);
            connect(menu, &QMenu::aboutToHide, this, &MainWindow::OnExitMenuLoop);
        }
    }
    parameterDialog_ = std::make_unique<ParameterDialog>(this);
    if (Jump())
        Jump()->SetAfterJump(new ClassCallbackk<MainWindow>(this, &MainWindow::OnJumpMapPick));
    return 0;
}

void MainWindow::OnEnterMenuLoop() {
    TRACE_OP(1, "MainWindow::OnEnterMenuLoop");
    qx::_pause_auto_scrollX = true;
}

void MainWindow::OnExitMenuLoop() {
    TRACE_OP(1, "MainWindow::OnExitMenuLoop");
    qx::_pause_auto_scrollX = false;
}

void MainWindow::OnGeneralHelp() {
    TRACE_OP(1, "MainWindow::OnGeneralHelp");
    OpenManual(EditorManual());
}

void MainWindow::OnJumpMap() {
    TRACE_OP(1, "MainWindow::OnJumpMap");
    if (Jump())
        Jump()->Show();
}

// The jump map calls this after a jump, through the callback set in OnCreate.
void MainWindow::OnJumpMapPick() {
    TRACE_OP(1, "MainWindow::OnJumpMapPick");
    repaint();
    SyncHexInfo();
}

void MainWindow::OnLogLevel(int level) {
    TRACE_OP(1, "MainWindow::OnLogLevel");
    SetLogLevel(level);
}

void MainWindow::OnMapDoubleClick() {
    TRACE_OP(1, "MainWindow::OnMapDoubleClick");
    SelectAllHexUnits();
    if (Jump())
        Jump()->UnitsStale();
}

// Place mode puts the chosen organisation on the clicked hex unless a hex placement was on; move mode
// (or Ctrl in place mode) moves the selected units there.
void MainWindow::OnMapRightClick() {
    TRACE_OP(1, "MainWindow::OnMapRightClick");
    RefreshAfterEdit();
    const int x = View()->TargetX();
    const int y = View()->TargetY();
    // ClearPlacement both acts and answers: true means the click was spent on clearing the hex, so
    // nothing is placed there. In move mode it is not called, and a placement mode left on does
    // not keep units from moving.
    if (!IsPlaceMode())
        MoveSelectedUnits(x, y);
    else if (!ClearPlacement())
        PlaceSelection(x, y);
    if (Jump())
        Jump()->UnitsStale();
}

void MainWindow::OnMapSelect() {
    TRACE_OP(1, "MainWindow::OnMapSelect");
    RefreshAfterEdit();
    // The placement comes before SyncHexInfo so that the information shows the hex with its new
    // marks.
    ApplyPlacement();
    SyncHexInfo();
    if (Jump())
        Jump()->RepaintRequest();
}

void MainWindow::OnParameterData() {
    TRACE_OP(1, "MainWindow::OnParameterData");
    // The report is filled anew at each command, from the engine as it stands then.
    if (parameterDialog_)
        parameterDialog_->FillReport(Engine());
}
} // namespace edit

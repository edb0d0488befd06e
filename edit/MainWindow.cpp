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
} // namespace

MainWindow::MainWindow(std::string startupFile, WindowHooks hooks)
    : FileMenu(std::move(startupFile), std::move(hooks)) {
    TRACE_OP(1, "MainWindow::MainWindow");
    View()->SetSelectCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::OnMapSelect));
    View()->SetDoubleClickCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::OnMapDoubleClick));
    View()->SetRightClickCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::OnMapRightClick));
    AddCommands();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { OnActivateApp(state == Qt::ApplicationActive); });
    OnCreate();
}

MainWindow::~MainWindow() {
    TRACE_OP(1, "MainWindow::~MainWindow");
    OnDestroy();
    parameterDialog_.reset();
}

void MainWindow::AddCommands() {
    TRACE_OP(1, "MainWindow::AddCommands");
    qx::CommandRouter& router = Commands();
    router.Add(1501, [this]() { OnGeneralHelp(); });
    router.Add(1502, [this]() { OnParameterData(); });
    router.Add(1503, [this]() { OnAbout(); });
    router.Add(910, [this]() { OnJumpMap(); });
    for (int level = 0; level <= 9; ++level) {
        router.Add(FirstLogLevelCommand + level, [this, level]() { OnLogLevel(level); });
        router.AddAccelerator(FirstLogLevelCommand + level,
                              QKeySequence(Qt::CTRL | Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + level)));
    }
}

void MainWindow::changeEvent(QEvent* event) {
    FileMenu::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    FileMenu::closeEvent(event);
}

void MainWindow::OnAbout() {
    TRACE_OP(1, "MainWindow::OnAbout");
}

void MainWindow::OnActivateApp(bool active) {
    TRACE_OP(1, "MainWindow::OnActivateApp");
    View()->PauseAutoScroll(!active);
}

int MainWindow::OnCreate() {
    TRACE_OP(1, "MainWindow::OnCreate");
    if (ApplWindow::OnCreate() == -1)
        return -1;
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
}

void MainWindow::OnExitMenuLoop() {
    TRACE_OP(1, "MainWindow::OnExitMenuLoop");
}

void MainWindow::OnGeneralHelp() {
    TRACE_OP(1, "MainWindow::OnGeneralHelp");
}

void MainWindow::OnJumpMap() {
    TRACE_OP(1, "MainWindow::OnJumpMap");
    if (Jump())
        Jump()->Show();
}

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
}

void MainWindow::OnMapRightClick() {
    TRACE_OP(1, "MainWindow::OnMapRightClick");
}

void MainWindow::OnMapSelect() {
    TRACE_OP(1, "MainWindow::OnMapSelect");
}

void MainWindow::OnParameterData() {
    TRACE_OP(1, "MainWindow::OnParameterData");
    if (parameterDialog_)
        parameterDialog_->FillReport(Engine());
}
} // namespace edit

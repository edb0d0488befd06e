/*
 * Turns the mouse on the map and the Help commands into calls of the lower layers. The constructor
 * hooks up the view's callbacks, fills the command router and then runs OnCreate, which watches
 * the menus and makes the parameter dialog. Drop and Poke follow one path: they give up in a
 * nested pump or under remote control, take the hexes from the view with TakeTarget and choose
 * between fire, assault and movement. The menu and gun code share one global flag that pauses edge
 * scrolling.
 */
#include "MainWindow.h"

#include "Application.h"
#include "ArtList.h"
#include "Auxiliary.h"
#include "Control.h"
#include "Direction.h"
#include "Draw.h"
#include "EventPump.h"
#include "GameFolders.h"
#include "HexInfo.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "OrgDialog.h"
#include "ParameterDialog.h"
#include "UiServices.h"
#include "xmfc/XCScroller.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

namespace {
struct HelpCommand {
    int id;
    void (MainWindow::*handler)();
    const char* prompt;
};
// AddHelpCommands registers the rows of this table, but it binds F1 to F4 by id in separate lines,
// so a changed id or a key named in a prompt has to be changed there too.
const HelpCommand HelpCommands[] = {
    {1601, &MainWindow::OnGeneral, "Display general help file (F1)\nGeneral Help (F1)"},
    {1602, &MainWindow::OnManual, "Display user manual (F2)\nUser Manual (F2)"},
    {1603, &MainWindow::OnParameter, "Display parameter data values (F3)\nParameter Data (F3)"},
    {1604, &MainWindow::OnNotes, "Display scenario notes help file (F4)\nScenario Notes (F4)"},
    {1605, &MainWindow::OnStarted, "Display getting started file\nGetting Started"},
    {1606, &MainWindow::OnGuide, "Display player guide\nPlayer Guide"},
    {1607, &MainWindow::OnChanges, "Display changes file\nChanges File"},
    {1608, &MainWindow::OnAbout, "Display information about program\nAbout"},
};

// The level is added to this id, so level 3 is command 1612 and the ten levels end at 1618, just
// below the next block.
constexpr int FirstLogLevelCommand = 1609; // Ctrl+Alt+0 ... Ctrl+Alt+9
// Twelve ids, 1619 to 1630; the name for map orders follows directly at 1631, so neither block can
// grow in place.
constexpr int FirstTakenKeyCommand = 1619; // Ctrl+Alt+F1 ... Ctrl+Alt+F12, taken and ignored
// The name under which an order given with the mouse on the map is said to be refused; no menu runs it.
constexpr int MapOrderName = 1631;
} // namespace

MainWindow::MainWindow(WindowServices services) : FileMenu(std::move(services)) {
    TRACE_OP(1, "MainWindow::MainWindow");
    View()->SetSelectCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::Peek));
    View()->SetDoubleClickCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::OnMapDoubleClick));
    View()->SetRightClickCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::Poke));
    View()->SetDropCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::Drop));
    AddHelpCommands();
    AddLogLevelCommands();
    NameCommand(MapOrderName, "The order given on the map");
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { OnActivateApp(state == Qt::ApplicationActive); });
    // Comes last, when the view's callbacks and the commands are already in place.
    OnCreate();
}

MainWindow::~MainWindow() {
    TRACE_OP(1, "MainWindow::~MainWindow");
    // OnDestroy runs while the parameter dialog still exists; the dialog is then dropped before
    // the lower layers are destroyed.
    OnDestroy();
    parameterDialog_.reset();
}

void MainWindow::AddHelpCommands() {
    TRACE_OP(1, "MainWindow::AddHelpCommands");
    qx::CommandRouter& router = Commands();
    for (const HelpCommand& command : HelpCommands) {
        const auto handler = command.handler;
        router.Add(command.id, [this, handler]() { (this->*handler)(); });
        router.SetPrompt(command.id, command.prompt);
    }
    router.AddAccelerator(1601, QKeySequence(Qt::Key_F1));
    router.AddAccelerator(1602, QKeySequence(Qt::Key_F2));
    router.AddAccelerator(1603, QKeySequence(Qt::Key_F3));
    router.AddAccelerator(1604, QKeySequence(Qt::Key_F4));
}

void MainWindow::AddLogLevelCommands() {
    TRACE_OP(1, "MainWindow::AddLogLevelCommands");
    qx::CommandRouter& router = Commands();
    // One handler serves all ten ids and gets the level back by subtraction: 1612 - 1609 = 3.
    router.AddRange(FirstLogLevelCommand, FirstLogLevelCommand + 9,
                    [this](int id) { OnLogLevel(id - FirstLogLevelCommand); });
    for (int level = 0; level <= 9; ++level)
        router.AddAccelerator(FirstLogLevelCommand + level,
                              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_0 + level)));
    router.AddRange(FirstTakenKeyCommand, FirstTakenKeyCommand + 11, [](int) {});
    for (int key = 0; key < 12; ++key)
        router.AddAccelerator(FirstTakenKeyCommand + key,
                              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_F1 + key)));
}

// A drop moves with the units selected in the panel, so only they can be refused here; the lower
// layers check what they are given.
void MainWindow::Drop() {
    TRACE_OP(3, "MainWindow::Drop");
    // Tested before anything is changed, so a drop that arrives while events are pumped leaves the
    // pause flag as it is.
    if (InNestedPump())
        return;
    qx::_in_pause = false;
    if (!LocalOrRefused())
        return;
    const MapTarget target = TakeTarget();
    // Without a selection the drop gives no order and just makes the target the current hex. That
    // is why this case comes before the refusal in the computer's turn and stays possible during
    // it.
    if (Panel()->SelectedIndices().empty()) {
        SetCurrentHex(target.targetX, target.targetY);
        return;
    }
    if (RefusedInTheComputersTurn())
        return;
    if (!IsMoveMode()) {
        DirectFire(target.targetX, target.targetY);
        return;
    }
    // A neighbouring hex with this flag is assaulted even when no enemy is known there, which
    // EnemyNextTo alone would not allow. Unlike Poke, a drop looks at neither the Alt key nor the
    // phase.
    const bool marked = Engine().HexFlag(target.targetX, target.targetY, HexEmptiedByFire);
    if (EnemyNextTo(target) || (marked && target.adjacent))
        Assault();
    else
        WalkOrOrder(target.targetX, target.targetY);
}

bool MainWindow::EnemyNextTo(const MapTarget& target) {
    // 1 - hotSide turns side 0 into 1 and 1 into 0. A hot side of -1 would give 2, so the first
    // test rules it out; a target side of -1 can never match.
    const bool otherSide = target.hotSide >= 0 && target.targetSide == 1 - target.hotSide;
    return target.adjacent && otherSide && Engine().HexEnemyKnown(target.targetX, target.targetY);
}

// Edge scrolling holds still while the gun fires, then goes back to what it was.
void MainWindow::FireSelectedGun(const ArtEntry& gun, const MapTarget& target) {
    TRACE_OP(1, "MainWindow::FireSelectedGun");
    // Saved and put back rather than cleared, so scrolling that was already paused before the shot
    // stays paused after it.
    const bool saved = qx::_pause_auto_scrollX;
    if (qx::_scrolling_type != 0)
        qx::_pause_auto_scrollX = true;
    LOG_AT(LOG_ENGINE, false, DEBUG, 0, "MainWindow::Poke", "in %s(), _pause_auto_scrollX %d",
           "MainWindow::Poke", qx::_pause_auto_scrollX ? 1 : 0);
    ArtilleryFire(gun.unitId, HexPair{gun.x, gun.y}, HexPair{target.targetX, target.targetY});
    qx::_pause_auto_scrollX = saved;
    LOG_AT(LOG_ENGINE, false, DEBUG, 0, "MainWindow::Poke", "in %s(), _pause_auto_scrollX %d",
           "MainWindow::Poke", qx::_pause_auto_scrollX ? 1 : 0);
}

// A click that arrives while a pause or an animation pumps events would start a command inside
// another one; it is dropped, as the menu's game commands are.
bool MainWindow::InNestedPump() {
    if (!qx::PumpBusy())
        return false;
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "MainWindow::InNestedPump", "in %s(), map command ignored",
               "MainWindow::InNestedPump");
    return true;
}

bool MainWindow::LocalOrRefused() {
    if (IsLocalControl())
        return true;
    ErrorMessage("Invalid command while under Remote Control");
    return false;
}

void MainWindow::OnAbout() {
    TRACE_OP(1, "MainWindow::OnAbout");
    const TitleRow& running = TitleTableRow(RunningTitleIndex());
    const CharString text = CharString(running.displayTitle) + ", Version " + VersionText() +
                            "\nQuillon LLC, 2026\nhttps://quillon.example.org\nsupport@quillon.example.org";
    MessageBoxX(text.c_str(), "About Morvane", MB_OK);
}

// The sense is reversed on the way: an active program means no pause, an inactive one means pause.
void MainWindow::OnActivateApp(bool active) {
    TRACE_OP(1, "MainWindow::OnActivateApp");
    XCScroller::PauseAutoScroll(!active);
}

void MainWindow::OnChanges() {
    TRACE_OP(2, "MainWindow::OnChanges");
    OpenManual(manuals::Changes);
}

int MainWindow::OnCreate() {
    TRACE_OP(1, "MainWindow::OnCreate");
    // When the lower layers fail, the menus stay unwatched and no parameter dialog exists;
    // OnParameter tests the pointer for that reason.
    if (DisplayMenu::OnCreate() == -1)
        return -1;
    WatchMenus();
    parameterDialog_ = std::make_unique<ParameterDialog>(this);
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

void MainWindow::OnGeneral() {
    TRACE_OP(2, "MainWindow::OnGeneral");
    OpenManual(manuals::General);
}

void MainWindow::OnGuide() {
    TRACE_OP(2, "MainWindow::OnGuide");
    OpenManual(manuals::Guide);
}

void MainWindow::OnLogLevel(int level) {
    TRACE_OP(1, "MainWindow::OnLogLevel");
    SetLogLevel(level);
}

void MainWindow::OnManual() {
    TRACE_OP(2, "MainWindow::OnManual");
    OpenManual(manuals::User);
}

// Selecting every unit of the hot spot is a command on its stack, so remote control refuses it.
void MainWindow::OnMapDoubleClick() {
    TRACE_OP(1, "MainWindow::OnMapDoubleClick");
    if (IsLocalControl())
        SelectAllUnits();
    else
        ErrorMessage("Cannot select units while under Remote Control");
    // Reached after a refusal as well: the jump map and the organisation dialog follow the hot
    // spot whether or not the units could be selected.
    StaleJumpMap(JumpUnits);
    if (OrgDialog* organisations = Organizations(); organisations && organisations->isVisible())
        organisations->SelectOrg(View()->HighlightOrg());
}

void MainWindow::OnNotes() {
    TRACE_OP(2, "MainWindow::OnNotes");
    OpenManual(manuals::Notes);
}

void MainWindow::OnParameter() {
    TRACE_OP(1, "MainWindow::OnParameter");
    if (parameterDialog_)
        parameterDialog_->FillReport(Engine());
}

void MainWindow::OnStarted() {
    TRACE_OP(2, "MainWindow::OnStarted");
    OpenManual(manuals::Started);
}

// Only refreshes what is shown for the hex and gives no order, so it asks neither who has control
// nor whose turn it is.
void MainWindow::Peek() {
    TRACE_OP(3, "MainWindow::Peek");
    ClearMessage();
    ClearOld();
    SyncHexInfo();
    StaleJumpMap(JumpMarks);
}

void MainWindow::Poke() {
    TRACE_OP(4, "MainWindow::Poke");
    if (InNestedPump())
        return;
    ClearMessage();
    qx::_in_pause = false;
    // The order of the two tests matters: under remote control the error box is shown and the
    // second test, with its beep and status line, is not run.
    if (!LocalOrRefused() || RefusedInTheComputersTurn())
        return;
    const MapTarget target = TakeTarget();
    const Control& engine = Engine();
    // With this option set, an assault is allowed in the assault phase alone; without it, in every
    // phase. A click on a known enemy that may not be assaulted goes on to StepOrOrder, as does
    // one made with Alt held down.
    const bool phased = (engine.optionFlags & OptionManualDefensiveFire) != 0;
    const bool assaultAllowed = !phased || engine.phase == AssaultPhase;
    const bool alt = AltDown();
    // A selected artillery entry wins over everything else, so the click fires that gun even in
    // move mode with an enemy next to the hot spot. Outside move mode the click is direct fire;
    // only then do assault and movement come into question.
    if (const ArtEntry* gun = SelectedArtEntry())
        FireSelectedGun(*gun, target);
    else if (!IsMoveMode())
        DirectFire(target.targetX, target.targetY);
    else if (EnemyNextTo(target) && !alt && assaultAllowed)
        Assault();
    else
        StepOrOrder(target.targetX, target.targetY);
}

// Between the computer's steps an order given on the map would move, fire or assault in its turn: it is
// refused, as the unit commands of the menus are, and the status line says why.
bool MainWindow::RefusedInTheComputersTurn() {
    TRACE_OP(2, "MainWindow::RefusedInTheComputersTurn");
    // Drop and Poke both end here when the computer plays. The refused order has no menu command,
    // so it is reported under the name registered for it in the constructor.
    if (!ComputerPlays())
        return false;
    qx::Ui().Beep();
    CommandNotTaken(MapOrderName, true);
    return true;
}

MainWindow::MapTarget MainWindow::TakeTarget() {
    const Draw& view = *View();
    const Control& engine = Engine();
    // The values follow the field order of MapTarget. Sides and adjacency start as placeholders
    // because they are worked out from the hexes just stored. Callers decide on this copy, so the
    // target does not shift if the view changes afterwards.
    MapTarget target{view.CurrentX(), view.CurrentY(), view.TargetX(), view.TargetY(), -1, -1, false};
    target.hotSide = engine.OccupyingSide(target.hotX, target.hotY);
    target.targetSide = engine.OccupyingSide(target.targetX, target.targetY);
    target.adjacent = DirectionSet(target.targetX, target.targetY, target.hotX, target.hotY).More();
    return target;
}

// The menus of the bar stand for the menu loop: edge scrolling waits while one is open.
void MainWindow::WatchMenus() {
    TRACE_OP(1, "MainWindow::WatchMenus");
    // Only menus found on the bar at this moment are connected, so one added later would not pause
    // scrolling. Submenus are left out: closing one does not resume scrolling while its parent is
    // still open.
    for (QAction* entry : Menu()->actions()) {
        if (QMenu* menu = entry->menu()) {
            connect(menu, &QMenu::aboutToShow, this, &MainWindow::OnEnterMenuLoop);
            connect(menu, &QMenu::aboutToHide, this, &MainWindow::OnExitMenuLoop);
        }
    }
}

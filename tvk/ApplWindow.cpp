/*
 * Joins the battle engine, the map view and the unit panel in one window and keeps the three in
 * step. OnCreate builds the bars, the menu and the dialogs, the first paint calls CheckStartup,
 * and Startup or Reset brings the display in line with the engine's battle. A choice in the panel
 * passes through OnHexInfoSelect to the map's selection, highlight and overlay, while code that
 * changes the current hex tells the view first and the panel after it. Panel rows count from 0 and
 * stack positions from 1, so indexes are converted between them.
 */
#include "ApplWindow.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "DevicePlayer.h"
#include "Draw.h"
#include "FileTextUi.h"
#include "GameFolders.h"
#include "GameSettings.h"
#include "HexInfo.h"
#include "Logging.h"
#include "MainMenu.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "PathHex.h"
#include "PhaseDialog.h"
#include "Profile.h"
#include "UiServices.h"
#include "UnitItem.h"
#include "WaitCursor.h"
#include "xmfc/FlowToolBar.h"
#include "xmfc/XCCurtain.h"
#include "xmfc/XCDrawnToolBar.h"
#include "xmfc/XCSplashDS.h"
#include "xmfc/XCVideo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWindowStateChangeEvent>

// The window whose callbacks the settings call; a window unbinds them only while they are its own.
ApplWindow* ApplWindow::settingsWindow = nullptr;

namespace {
// The first paint of the program's life opens the first battle.
bool firstPaintPending = true;

// The menu entries this game never offers.
const int RemovedAlways[] = {319, 906, 317, 313, 309, 310, 402, 403, 827};

// Takes the entry out of the menus that hold it. The action itself lives on, so the router can
// still look it up by its id.
void RemoveMenuEntry(QAction* action) {
    for (QObject* holder : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            menu->removeAction(action);
}
} // namespace

ApplWindow::ApplWindow(WindowServices services)
    : XCWindow(nullptr), services_(std::move(services)), engine_(std::make_unique<Control>()) {
    TRACE_OP(1, "ApplWindow::ApplWindow");
    soundsFolder_ = qx::Profile().GetString("Install", "sounds", folders::Media);
    backgroundFolder_ = qx::Profile().GetString("Install", "background", folders::Media);
    videosFolder_ = qx::Profile().GetString("Install", "videos", folders::Media);
    sounds_ = std::make_unique<SoundsDat>(soundsFolder_, backgroundFolder_);
    // A service not handed in gets a default here, so later code can use the player and the sender
    // without a null test. SilentSender drops each text.
    if (!services_.player)
        services_.player = std::make_unique<DevicePlayer>();
    if (!services_.sender)
        services_.sender = std::make_unique<SilentSender>();
    client_ = new QWidget(this);
    setCentralWidget(client_);
    // The view comes before the panel because the panel is built with a pointer to it. Both work
    // on the engine that this window owns.
    view_ = new Draw(engine_.get(), client_);
    // Delay waits while the game is paused, and a paused game runs at no speed.
    view_->SetTopSpeedQuery([this] { return !qx::_in_pause && Delay(engine_->side) == 0; });
    panel_ = new HexInfo(engine_.get(), view_, client_);
    panel_->setObjectName("HexInfoArea");
    panel_->SetChangeCallback([this]() { OnHexInfoSelect(); });
    reportParent_ = this;
    savedReportParent_ = this;
    const StartValues& start = services_.start;
    computerOpponentStart = start.playSideGiven;
    // A side of -1 means that none was given at the start.
    computerOpponentSide = start.playSideGiven ? start.playSide : -1;
    openGettingStarted = start.openGettingStarted;
    specialMode = start.specialMode;
    testMode = start.testMode;
    startView = start.startView;
    // Special mode brings continuous play with it, even where that was not asked for.
    continuous_ = start.continuousAI || start.specialMode;
    // Set before the later layers are built, which may say more about a refusal.
    qx::CommandRouter& router = Commands();
    router.SetRefusedWhileBusy([this](int id) { CommandNotTaken(id, false); });
    router.SetKeptWhileBusy([this](int id) { CommandKept(id); });
    // A refusal said on the status line is over once the person gives the next command.
    router.SetBeforeCommand([this]() { RestoreStatus(); });
    // Queued, so the music starts again from the event loop, after the code that raised the signal
    // has returned.
    connect(
        this, &ApplWindow::backgroundEnded, this, [this]() { OnSoundNotify(1); }, Qt::QueuedConnection);
}

ApplWindow::~ApplWindow() {
    TRACE_OP(1, "ApplWindow::~ApplWindow");
    if (settingsWindow == this) {
        GameSettings::Instance().UnbindAll();
        settingsWindow = nullptr;
    }
    DeleteToolBar();
    if (curtain_)
        curtain_->close();
}

void ApplWindow::AddCommands() {
    TRACE_OP(1, "ApplWindow::AddCommands");
    qx::CommandRouter& router = Commands();
    router.Add(706, [this]() { OnCommandReport(); });
    router.SetPrompt(706, "Display command report (Alt+K)\nCommand Report (Alt+K)");
    router.AddAccelerator(706, QKeySequence(Qt::ALT | Qt::Key_K));
    router.Add(1707, [this]() { OnContinuous(); });
    router.Add(1708, [this]() { view_->SetRoamingMode(); });
    router.AddAccelerator(1708, QKeySequence(Qt::CTRL | Qt::Key_Space));
    router.SetPrompt(
        1708, "The hot spot follows the mouse until the next click (Ctrl+Space)\nRoaming Mode (Ctrl+Space)");
    router.Add(1827, [this]() { OnMode(); });
    router.SetPrompt(1827, "Toggle Move/Fire Mode\nToggle Move/Fire Mode");
    router.AddUpdate(1827, [this](qx::CommandUi& ui) {
        // The check mark stands for fire mode. IsMoveMode counts a held Ctrl key, so the mark
        // shows the mode in force at the moment.
        ui.SetCheck(IsMoveMode() ? 0 : 1);
        GameSettings::Instance().cursorsize.Register();
    });
    // Both flags are needed: OnContinuous does nothing while computerOpponentStart is false.
    router.Add(1828, [this]() {
        continuous_ = true;
        computerOpponentStart = true;
    });
    // The commands that change the game; the nested pump refuses them. The A/I menu's speeds and pause
    // lie outside these ranges.
    const int changing[][2] = {{101, 108}, {201, 202}, {301, 319},  {401, 404},
                               {501, 504}, {601, 602}, {1106, 1109}};
    for (const auto& range : changing)
        router.MarkGameChanging(range[0], range[1]);
    // The file commands open, keep or leave the battle as it stands between two actions: given during one,
    // they run once it is over.
    router.MarkKeptWhileBusy(101, 108);
}

bool ApplWindow::AdvanceNext(bool) {
    return true;
}

bool ApplWindow::AltDown() const {
    return KeyDown(services_.altDown, Qt::AltModifier);
}

void ApplWindow::changeEvent(QEvent* event) {
    XCWindow::changeEvent(event);
    // Minimizing and restoring must reach OnSize even if the client area keeps its size, because
    // the music stops and starts there.
    if (event->type() == QEvent::WindowStateChange)
        LayOut();
}

void ApplWindow::ChangeView(int mode, bool atCursor) {
    TRACE_OP(1, "ApplWindow::ChangeView");
    view_->ChangeView(mode, AltDown(), atCursor);
}

bool ApplWindow::CheckStartup() {
    return true;
}

void ApplWindow::ClearDisplay() {}

void ApplWindow::ClearFireDisplay(int firerX, int firerY, int targetX, int targetY) {
    TRACE_OP(4, "ApplWindow::ClearFireDisplay");
    // The ends of the fire line are set to -1 before anything is redrawn; otherwise the redraws
    // below could draw the line again.
    engine_->flash.from = HexPair{-1, -1};
    engine_->flash.to = HexPair{-1, -1};
    if ((engine_->optionFlags & OptionManualDefensiveFire) != 0)
        panel_->SelectAll(false);
    else
        panel_->Output();
    view_->RedrawBetween(firerX, firerY, targetX, targetY);
    view_->RedrawHex(firerX, firerY);
    RedrawArea(targetX, targetY);
}

void ApplWindow::ClearMessage() {
    TRACE_OP(1, "ApplWindow::ClearMessage");
    UpdateStatus();
    // The hex that blocked a line of sight is forgotten first and redrawn after that, so that its
    // mark does not come back. The map test guards the redraw alone.
    const HexPair blocked = Sight::BlockingHex();
    if (blocked.x != -1 || blocked.y != -1) {
        Sight::ResetBlockingHex();
        if (engine_->OnMap(blocked.x, blocked.y))
            view_->RedrawHex(blocked.x, blocked.y);
    }
    view_->SetMessage("", -1, -1);
}

void ApplWindow::ClearOld() {
    TRACE_OP(2, "ApplWindow::ClearOld");
    HexPositions hexes;
    // The hexes are fetched before the undo data is cleared, since they come from it. The list
    // belongs to this method and is freed below.
    engine_->UndoHexes(hexes);
    engine_->ClearUndo();
    // The hexes of a move's path lie next to each other: held, their redraws draw each pixel once.
    view_->HoldRedraws();
    for (ListNode<HexPair>* node = hexes.head; node; node = node->next)
        if (engine_->OnMap(node->value.x, node->value.y))
            view_->RedrawHex(node->value.x, node->value.y);
    ListFreeAll(hexes);
    view_->ReleaseRedraws();
}

bool ApplWindow::CtrlDown() const {
    return KeyDown(services_.ctrlDown, Qt::ControlModifier);
}

void ApplWindow::DeleteDialogs() {}

void ApplWindow::DisplayUnit(Item* unit) {
    TRACE_OP(2, "ApplWindow::DisplayUnit");
    // Null clears the highlight on the map and the item in the panel, and the selection notifier
    // then stays silent.
    view_->SetHighlightOrg(unit);
    panel_->SetCurrentItem(unit);
    panel_->DrawAll();
    if (unit && selectionNotifier_)
        selectionNotifier_->Call();
}

void ApplWindow::ErrorMessage(const char* text) {
    TRACE_OP(1, "ApplWindow::ErrorMessage");
    ShowMessage(text);
    // Must follow ShowMessage, which sets the same flag to false for ordinary messages.
    refusalShown_ = true;
    if (viewSettings_.beep)
        qx::Ui().Beep();
}

bool ApplWindow::eventFilter(QObject* watched, QEvent* event) {
    // The client area is what the map, the panel and the tool bar share, so its size counts and
    // not the window's. The event is passed on in any case.
    if (watched == client_ && event->type() == QEvent::Resize)
        LayOut();
    return XCWindow::eventFilter(watched, event);
}

void ApplWindow::GetStatusText(CharString& out) {
    TRACE_OP(4, "ApplWindow::GetStatusText");
    out = engine_->StatusText();
}

bool ApplWindow::focusNextPrevChild(bool) {
    // Refusing to move the focus lets the Tab key arrive in keyPressEvent, where OnKeyDown hands
    // it to the panel.
    return false;
}

void ApplWindow::HexChanged(int x, int y) {
    TRACE_OP(1, "ApplWindow::HexChanged");
    // The steps mark the battle as changed, show the new state around the hex and then make it the
    // current one in map and panel.
    SetModified(true);
    RedrawArea(x, y);
    SetCurrentHex(x, y);
}

void ApplWindow::HighlightOrganization(const Counter& unit) {
    TRACE_OP(2, "ApplWindow::HighlightOrganization");
    if (!unit.unit)
        return;
    // Under fog of war a hidden side's organization must not be given away, so the highlight is
    // cleared instead of set.
    if (SideHidden(SideOfNation(unit.unit->nation))) {
        DisplayUnit(nullptr);
        return;
    }
    // While spotters are highlighted, a unit with flag bit 1 shows its commanding formation.
    // Another unit leaves a highlight that is already there, and falls through to its own parent
    // if there is none.
    if (view_->Highlight() == ForcesDraw::HighlightSpotters) {
        if ((unit.unit->flags & 1) != 0) {
            DisplayUnit(engine_->CommandingFormation(unit, false));
            return;
        }
        if (view_->HighlightOrg())
            return;
    }
    DisplayUnit(unit.unit->parent);
}

void ApplWindow::HighlightSelectedOrganization() {
    TRACE_OP(2, "ApplWindow::HighlightSelectedOrganization");
    const std::vector<const Counter*> selected = SelectedCounters();
    if (!selected.empty() && selected.front())
        HighlightOrganization(*selected.front());
    if (selectionNotifier_)
        selectionNotifier_->Call();
}

void ApplWindow::Introduction() {
    TRACE_OP(1, "ApplWindow::Introduction");
    curtain_ = std::make_unique<XCCurtain>();
    std::string video;
    JoinPath(video, videosFolder_, "intro.wmv");
    // The .avi file is tried when the .wmv is missing. With neither there, the cover picture
    // follows at once.
    if (!FileExists(video.c_str()))
        JoinPath(video, videosFolder_, "intro.avi");
    if (FileExists(video.c_str())) {
        XCVideo player(curtain_.get(), qx::ResolvePath(video).c_str(), 0);
        qx::Ui().RunModal(player);
    }
    const bool withSound = GameSettings::Instance().sound.Get();
    // With sound switched off the splash gets a null pointer for its sound file.
    XCSplashDS splash(curtain_.get(), withSound ? qx::ResolvePath("Media/cover.wav").c_str() : nullptr,
                      qx::ResolvePath("Screens/cover.bmp").c_str(), services_.player->Device(), 2000);
    qx::Ui().RunModal(splash);
    raise();
    activateWindow();
    curtain_->close();
}

bool ApplWindow::KeyDown(const std::function<bool()>& given, Qt::KeyboardModifier key) {
    // A function handed in with the services replaces the keyboard. Otherwise the keys are asked
    // for as they are now, not as they were at the last event handled.
    return given ? given() : QGuiApplication::queryKeyboardModifiers().testFlag(key);
}

bool ApplWindow::IsLocalControl() {
    return true;
}

bool ApplWindow::IsMoveMode() const {
    // Holding Ctrl turns the mode round for as long as it is down; moveMode_ itself stays as it
    // was.
    return CtrlDown() ? !moveMode_ : moveMode_;
}

void ApplWindow::keyPressEvent(QKeyEvent* event) {
    XCWindow::keyPressEvent(event);
    OnKeyDown(event->key());
}

void ApplWindow::keyReleaseEvent(QKeyEvent* event) {
    XCWindow::keyReleaseEvent(event);
    // A held key repeats as pairs of release and press: the alternate view stays until the real release.
    if (!event->isAutoRepeat())
        OnKeyUp(event->key());
}

void ApplWindow::OnKeyDown(int key) {
    TRACE_OP(2, "ApplWindow::OnKeyDown");
    if (key == Qt::Key_Tab)
        panel_->OnTabDown();
    else
        view_->LineByArrowKey(key);
}

// Places the tool bar, the map and the panel in the client area by the panel's position.
void ApplWindow::LayOut() {
    if (!client_)
        return;
    // Type 1 tells OnSize that the window is minimized, and 0 covers each other state.
    OnSize(isMinimized() ? 1 : 0, client_->width(), client_->height());
}

void ApplWindow::MakeDialogs() {
    TRACE_OP(1, "ApplWindow::MakeDialogs");
    phaseDialog_ = std::make_unique<PhaseDialog>(this);
    phaseDialog_->SetCallback(
        std::make_unique<ClassCallbackk<ApplWindow>>(this, &ApplWindow::OnPhaseDialogSelect));
}

void ApplWindow::MarkHex(int x, int y, int side) {
    TRACE_OP(1, "ApplWindow::MarkHex");
    // A position with -1 in it means no hex, and the engine is then not asked to change a mark.
    if (x == -1 || y == -1)
        return;
    engine_->UpdatePlotMark(x, y, side);
    RefreshHex(x, y);
}

void ApplWindow::MarkHexFlag(int x, int y, bool secondSide) {
    TRACE_OP(4, "ApplWindow::MarkHexFlag");
    if (!engine_->OnMap(x, y))
        return;
    // Each side has a plot flag of its own, so marks of both sides can stand in one hex.
    engine_->SetHexFlag(x, y, secondSide ? HexPlotMark1 : HexPlotMark0);
    RefreshHex(x, y);
}

void ApplWindow::MoveToHex(int x, int y, bool centre) {
    TRACE_OP(4, "ApplWindow::MoveToHex");
    // A hex that is already current is not set again, which leaves its selection as it is. The
    // repaint shows the new hex at once, before the map scrolls.
    SelectHexIfNew(x, y);
    repaint();
    if (engine_->OnMap(x, y))
        view_->ScrollToHex(x, y, centre);
}

bool ApplWindow::NewPhase() {
    return true;
}

void ApplWindow::OnCommandReport() {
    TRACE_OP(1, "ApplWindow::OnCommandReport");
    if (!phaseDialog_)
        return;
    phaseDialog_->ShowWindow(5);
    phaseDialog_->activateWindow();
}

void ApplWindow::OnContinuous() {
    TRACE_OP(1, "ApplWindow::OnContinuous");
    if (!computerOpponentStart)
        return;
    const bool wasOn = continuous_;
    continuous_ = !continuous_;
    MessageBoxX(wasOn ? "Continuous mode off" : "Continuous mode on", "Continuous Mode", MB_OK);
}

int ApplWindow::OnCreate() {
    TRACE_OP(1, "ApplWindow::OnCreate");
    // The order matters: the settings are read before the bars are made, and the menu must be
    // built and the commands added before PruneMenu looks up its entries. The layout comes last,
    // when the bars exist.
    GetConfig();
    MakeStatusBar();
    MakeToolBar();
    panel_->OnCreate();
    client_->installEventFilter(this);
    menu_ = menuBar();
    Commands().BuildMenuBar(menu_, mainmenu::Table());
    AddCommands();
    PruneMenu();
    MakeDialogs();
    // A start for the computer opponent goes straight to the game without the introduction.
    if (GameSettings::Instance().intro.Get() && !computerOpponentStart)
        Introduction();
    if (openGettingStarted)
        OpenManual(manuals::Started);
    LayOut();
    return 0;
}

void ApplWindow::OnDestroy() {
    TRACE_OP(1, "ApplWindow::OnDestroy");
    SaveConfig();
    DeleteDialogs();
}

void ApplWindow::OnFirstPaint() {
    TRACE_OP(1, "ApplWindow::OnFirstPaint");
    if (!firstPaintPending)
        return;
    // Lowered before the message box opens, because the box runs an event loop in which this
    // window may paint again. The flag belongs to the whole program and not to one window.
    firstPaintPending = false;
    if (specialMode)
        MessageBoxX("Special BRASK mode invoked with colors", "", MB_OK);
    CheckStartup();
}

void ApplWindow::OnHexInfoSelect() {
    TRACE_OP(2, "ApplWindow::OnHexInfoSelect");
    // Code that changes the panel's selection itself can switch the reactions off, and then
    // neither map, highlight nor overlay follows.
    if (!selectionReactions)
        return;
    const std::vector<int> selected = panel_->SelectedIndices();
    view_->SetSelection(selected.data(), static_cast<int>(selected.size()));
    const int highlight = view_->Highlight();
    // These two highlight modes depend on the selected unit and are worked out anew. ShowOverlay
    // after them does the same for the overlays that depend on the selection.
    if (highlight == ForcesDraw::HighlightOrganization || highlight == ForcesDraw::HighlightSpotters)
        HighlightSelectedOrganization();
    ShowOverlay();
    if (status_)
        status_->ShowCoordinates(view_->CurrentX(), view_->CurrentY());
}

void ApplWindow::OnKeyUp(int key) {
    TRACE_OP(2, "ApplWindow::OnKeyUp");
    if (key == Qt::Key_Tab)
        panel_->OnTabUp();
}

void ApplWindow::OnMode() {
    moveMode_ = !moveMode_;
}

void ApplWindow::OnPhaseDialogSelect() {
    TRACE_OP(1, "ApplWindow::OnPhaseDialogSelect");
    if (phaseDialog_ && phaseDialog_->ChosenX() != -1 && phaseDialog_->ChosenY() != -1)
        MoveToHex(phaseDialog_->ChosenX(), phaseDialog_->ChosenY(), false);
}

void ApplWindow::OnSize(int type, int width, int height) {
    TRACE_OP(1, "ApplWindow::OnSize");
    // No layout is made while minimized, so the map and the panel keep their places, and the music
    // stops until the window is back.
    if (type == 1) {
        minimized_ = true;
        StopBackground();
        return;
    }
    // The buttons are wrapped to the new width first, since the height read next depends on the
    // number of rows.
    WrapToolBar(width);
    const int top = ToolBarHeight();
    if (toolBarWidget_)
        toolBarWidget_->setGeometry(0, 0, width, top);
    // With a height of 700 and a tool bar of 40, 660 remain for map and panel. A window lower than
    // its tool bar gives 0 and not a negative height.
    const int work = std::max(0, height - top);
    QRect map(0, top, width, work);
    QRect panel;
    // The panel stands left for 0, right for 1, on top for 2 and at the bottom for other values.
    // The map gets what is left of the work area.
    switch (panelPosition_) {
    case 0:
        map = QRect(PanelWidth, top, width - PanelWidth, work);
        panel = QRect(0, top, PanelWidth, work);
        break;
    case 1:
        map = QRect(0, top, width - PanelWidth, work);
        panel = QRect(width - PanelWidth, top, PanelWidth, work);
        break;
    case 2:
        panel = QRect(0, top, width, PanelHeight);
        map = QRect(0, top + PanelHeight, width, work - PanelHeight);
        break;
    default:
        map = QRect(0, top, width, work - PanelHeight);
        panel = QRect(0, top + work - PanelHeight, width, PanelHeight);
        break;
    }
    // Full screen gives the map the whole work area. The panel still gets its place below but is
    // hidden, so leaving full screen needs just a new layout.
    if (fullScreen_)
        map = QRect(0, top, width, work);
    view_->setGeometry(map);
    if (panel_) {
        panel_->setGeometry(panel);
        panel_->setVisible(!fullScreen_);
    }
    // True for the first layout after minimizing alone, so the music starts again once and not at
    // each change of size.
    if (minimized_) {
        minimized_ = false;
        PlayBackground(true);
    }
}

void ApplWindow::OnSoundNotify(int which) {
    TRACE_OP(1, "ApplWindow::OnSoundNotify");
    // Notice 1 comes from backgroundEnded, which makes the background music go round.
    if (which == 1)
        PlayBackground(true);
}

void ApplWindow::OnTimer(int id) {
    TRACE_OP(2, "ApplWindow::OnTimer");
    XCWindow::OnTimer(id);
    if (id == MovementSoundTimer) {
        // Stopped at its first tick, so it works as a single delay. The class of -1 means that no
        // movement sound is remembered.
        KillTimer(MovementSoundTimer);
        lastMovementClass_ = -1;
    }
}

bool ApplWindow::PathTo(HexPositions& list, int fromX, int fromY, int toX, int toY) const {
    TRACE_OP(1, "ApplWindow::PathTo");
    MinPath::PathFrom(list, reachable_, fromX, fromY, toX, toY);
    // True means that no path was found. The search runs over reachable_ as ShowReachableHexes
    // last left it, so that must belong to the units in question.
    return list.head == nullptr;
}

void ApplWindow::PopReportSettings() {
    TRACE_OP(4, "ApplWindow::PopReportSettings");
    reportParent_ = savedReportParent_;
    GameSettings::Instance().continuous.Set(savedContinuous_);
    RestoreDelay();
}

void ApplWindow::PruneMenu() {
    TRACE_OP(1, "ApplWindow::PruneMenu");
    // Needs the menu and the commands in place. An entry goes when what it offers is not there:
    // movement sounds, or one of the manuals.
    qx::CommandRouter& router = Commands();
    if (!sounds_->HasMovementSounds())
        RemoveMenuEntry(router.Action(1309));
    // The Help commands open the manuals from their folder, so that is where they must be.
    const auto manualMissing = [](const char* name) { return !FileExists(GameFile(ManualsFolder, name)); };
    if (manualMissing(manuals::Changes))
        RemoveMenuEntry(router.Action(1607));
    if (manualMissing(manuals::Guide))
        RemoveMenuEntry(router.Action(1606));
    if (manualMissing(manuals::Notes))
        RemoveMenuEntry(router.Action(1604));
    for (int id : RemovedAlways)
        RemoveMenuEntry(router.Action(id));
    router.Action(404)->setText("Damage Bridge or High Wall\tCtrl+E");
}

void ApplWindow::PushReportSettings(QWidget* parent, bool continuous, int milliseconds) {
    TRACE_OP(4, "ApplWindow::PushReportSettings");
    GameSettings& settings = GameSettings::Instance();
    // There is one saved parent and one saved continuous setting, so each call needs its
    // PopReportSettings before the next; a nested call would overwrite them.
    savedReportParent_ = reportParent_;
    savedContinuous_ = settings.continuous.Get();
    reportParent_ = parent;
    // The argument can switch continuous on for the time being but not off: a setting that is on
    // stays on when false is passed.
    settings.continuous.Set(settings.continuous.Get() || continuous);
    SetDelay(milliseconds);
}

void ApplWindow::RedrawArea(int x, int y) {
    TRACE_OP(4, "ApplWindow::RedrawArea");
    if (engine_->OnMap(x, y))
        view_->RedrawHexArea(x, y);
}

void ApplWindow::RefreshHex(int x, int y) {
    TRACE_OP(4, "ApplWindow::RefreshHex");
    if (!engine_->OnMap(x, y))
        return;
    // The current hex has a selection and a panel list as well. The selection goes before the hex
    // is redrawn, and the list is written again after it.
    const bool current = x == view_->CurrentX() && y == view_->CurrentY();
    if (current)
        view_->ClearSelection();
    view_->RedrawHex(x, y);
    if (current)
        panel_->Output();
}

void ApplWindow::RenameMenus() {
    TRACE_OP(1, "ApplWindow::RenameMenus");
    qx::CommandRouter& router = Commands();
    const char* const kinds[3] = {" (Manual)", " (Automatic)", " (Automatic with Fog-of-War)"};
    // Three entries for each side lie one after the other from 1100: side 0 has 1100 to 1102, and
    // side 1 with kind 2 gets 1105.
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 3; ++k)
            router.Action(1100 + 3 * side + k)->setText(QString(SideName(side)) + kinds[k]);
    const bool phased = (engine_->optionFlags & OptionManualDefensiveFire) != 0;
    // The Next command is 201 in play by phases and 202 otherwise. The other of the two gives up
    // its place in the menu and on the tool bar.
    const int shown = phased ? 201 : 202;
    const int hidden = phased ? 202 : 201;
    if (menu_ && menu_->actions().size() > mainmenu::Turn) {
        QAction* top = menu_->actions()[mainmenu::Turn];
        top->setText(phased ? "Phase" : "Turn");
        if (QMenu* turn = top->menu()) {
            QAction* old = router.Action(hidden);
            QAction* next = router.Action(shown);
            next->setText("&Next\tCtrl+N");
            // The new entry goes in before the old one leaves, which keeps its place in the menu.
            // On a later call for the same mode the old entry is gone and nothing happens.
            if (turn->actions().contains(old)) {
                turn->insertAction(old, next);
                turn->removeAction(old);
            }
        }
    }
    if (staticBar_) {
        for (int i = 0; i < staticBar_->ButtonCount(); ++i)
            if (staticBar_->CommandAt(i) == hidden)
                staticBar_->SetCommand(i, shown);
    } else if (drawnBar_) {
        // The drawn bar takes its buttons as a whole list, so each id is copied and the hidden one
        // exchanged. A new layout follows because the bar was filled anew.
        std::vector<int> ids;
        for (int i = 0; i < drawnBar_->ButtonCount(); ++i)
            ids.push_back(drawnBar_->CommandAt(i) == hidden ? shown : drawnBar_->CommandAt(i));
        drawnBar_->SetButtons(ids.data(), static_cast<int>(ids.size()));
        LayOut();
    }
}

void ApplWindow::Reset() {
    TRACE_OP(1, "ApplWindow::Reset");
    // The engine is emptied first, because the title, the status, the map and the panel below are
    // filled from it.
    engine_->Clear();
    // The reports kept belong to the battle left.
    phaseReportKept_[0] = phaseReportKept_[1] = false;
    SetModified(false);
    ClearMessage();
    ClearOld();
    ClearDisplay();
    if (view_->Overlay() != Draw::OverlayNone)
        view_->SetOverlayMode(view_->Overlay());
    view_->RedrawAll();
    setWindowTitle(qx::FromFileText(engine_->title.c_str()));
    UpdateStatus();
    UpdateSelected();
}

int ApplWindow::ResetAssault() {
    TRACE_OP(4, "ApplWindow::ResetAssault");
    // Copied before AssaultReset, since the hex has to be redrawn once the engine has dropped the
    // assault. The result is 1 when there was one to drop, and 0 when either value is -1.
    const int x = engine_->defendX;
    const int y = engine_->defendY;
    if (x == -1 || y == -1)
        return 0;
    engine_->AssaultReset();
    UpdateSelected();
    RedrawArea(x, y);
    return 1;
}

void ApplWindow::RestoreDelay() {
    reportDelay_ = savedReportDelay_;
}

void ApplWindow::RestoreMode() {
    moveMode_ = savedMoveMode_;
}

std::vector<const Counter*> ApplWindow::SelectedCounters() const {
    std::vector<int> positions = panel_->SelectedIndices();
    // The panel counts rows from 0 and StackCounter from 1, so row 0 becomes position 1. A
    // position without a counter gives a null entry, which callers must test for. The pointers
    // lead into the engine's stacks and hold while those stay unchanged.
    ToOneBasedIds(positions.data(), static_cast<int>(positions.size()));
    std::vector<const Counter*> counters;
    for (const int position : positions)
        counters.push_back(StackCounter(view_->CurrentX(), view_->CurrentY(), position));
    return counters;
}

void ApplWindow::SelectAllUnits() {
    TRACE_OP(1, "ApplWindow::SelectAllUnits");
    panel_->SelectAll(true);
    if (selectionNotifier_)
        selectionNotifier_->Call();
}

void ApplWindow::SelectHex(int x, int y, bool centre) {
    TRACE_OP(4, "ApplWindow::SelectHex");
    SetCurrentHex(x, y);
    if (engine_->OnMap(x, y))
        view_->ScrollToHex(x, y, centre);
}

void ApplWindow::SelectHexIfNew(int x, int y) {
    TRACE_OP(4, "ApplWindow::SelectHexIfNew");
    if (x != view_->CurrentX() || y != view_->CurrentY())
        SetCurrentHex(x, y);
}

void ApplWindow::SelectUnits(int x, int y, const int* indexes, int count) {
    TRACE_OP(4, "ApplWindow::SelectUnits");
    // Choosing units ends a pause, even when the hex turns out to be off the map.
    qx::_in_pause = false;
    if (!engine_->OnMap(x, y))
        return;
    // Limits what is read from indexes and what the panel gets: a negative count selects nothing,
    // and one above MaxSelected is cut to it.
    const int shown = std::clamp(count, 0, HexInfo::MaxSelected);
    view_->SelectUnitsAt(x, y, indexes, shown);
    panel_->SetHexUnits(x, y, std::vector<int>(indexes, indexes + shown));
}

void ApplWindow::SelectUnitsAndScroll(int x, int y, const int* indexes, int count, bool centre) {
    TRACE_OP(4, "ApplWindow::SelectUnitsAndScroll");
    SelectUnits(x, y, indexes, count);
    if (engine_->OnMap(x, y))
        view_->ScrollToHex(x, y, centre);
}

void ApplWindow::SetCurrentHex(int x, int y) {
    TRACE_OP(4, "ApplWindow::SetCurrentHex");
    qx::_in_pause = false;
    // A hex off the map leaves the current one standing in view and panel, so the two do not drift
    // apart.
    if (!engine_->OnMap(x, y))
        return;
    view_->SetCurrentHex(x, y);
    panel_->SetHex(x, y);
}

int ApplWindow::SetDelay(int milliseconds) {
    TRACE_OP(4, "ApplWindow::SetDelay");
    const int previous = reportDelay_;
    if (milliseconds != reportDelay_) {
        savedReportDelay_ = reportDelay_;
        reportDelay_ = milliseconds;
    }
    return previous;
}

void ApplWindow::SetMode(bool move) {
    // One former mode is kept for RestoreMode. A second call before that would save the temporary
    // mode in its place.
    savedMoveMode_ = moveMode_;
    moveMode_ = move;
}

void ApplWindow::SetSelectionNotifier(std::unique_ptr<Callbackk> notifier) {
    selectionNotifier_ = std::move(notifier);
}

bool ApplWindow::ShiftDown() const {
    return KeyDown(services_.shiftDown, Qt::ShiftModifier);
}

bool ApplWindow::SideHidden(int side) const {
    // The range test comes first, so a value such as -1 counts as not hidden and is not passed to
    // the engine.
    return side >= 0 && side <= 1 && engine_->IsAIFogOfWar(side);
}

void ApplWindow::ShowCommandRange() {
    TRACE_OP(2, "ApplWindow::ShowCommandRange");
    // The first headquarters of a side that may be seen sets the range and ends the search. A
    // hidden one switches the overlay off and the search goes on.
    for (const Counter* unit : SelectedCounters()) {
        if (!unit || !unit->unit || !unit->unit->IsHQ())
            continue;
        if (!SideHidden(unit->Side())) {
            view_->SetOverlayUnit(*unit, view_->CurrentX(), view_->CurrentY());
            return;
        }
        view_->SetOverlayMode(Draw::OverlayNone);
    }
    // Without a headquarters to show, an empty counter at -1, -1 replaces the unit of the former
    // range.
    view_->SetOverlayUnit(Counter(), -1, -1);
}

void ApplWindow::ShowMessage(const char* text) {
    TRACE_OP(1, "ApplWindow::ShowMessage");
    if (status_)
        status_->SetPaneText(0, qx::FromFileText(text));
    refusalShown_ = false;
}

const Counter* ApplWindow::StackCounter(int x, int y, int position) const {
    // Positions count from 1: 1 is the head, and 3 is reached after two steps. A position below 1
    // or past the end of the stack gives null.
    if (!engine_->OnMap(x, y) || position < 1)
        return nullptr;
    const ListNode<Counter>* node = engine_->stacks(x, y).head;
    for (int i = 1; node && i < position; ++i)
        node = node->next;
    return node ? &node->value : nullptr;
}

void ApplWindow::ShowOverlay() {
    TRACE_OP(4, "ApplWindow::ShowOverlay");
    switch (view_->Overlay()) {
    case Draw::OverlayCommandRange:
        ShowCommandRange();
        break;
    case Draw::OverlayTargets:
    case Draw::OverlayMaximumRange:
        ShowUnitRange();
        break;
    case Draw::OverlayReachable:
        ShowReachableHexes();
        break;
    default:
        break;
    }
}

void ApplWindow::ShowReachableHexes() {
    TRACE_OP(2, "ApplWindow::ShowReachableHexes");
    WaitCursor wait;
    std::vector<int> positions = panel_->SelectedIndices();
    if (!positions.empty()) {
        const int x = view_->CurrentX();
        const int y = view_->CurrentY();
        // For a hidden side the hexes are emptied instead of worked out, since they would give its
        // movement away. With nothing selected, the former hexes stay and are shown again.
        if (SideHidden(engine_->OccupyingSide(x, y))) {
            reachable_.clear();
        } else {
            ToOneBasedIds(positions.data(), static_cast<int>(positions.size()));
            engine_->ReachableHexes(x, y, positions.data(), static_cast<int>(positions.size()), reachable_);
        }
    }
    HexPositions hexes;
    // Each hex is put at the front of the list, so walking backwards keeps the order: c, b and a
    // go in and the list reads a, b, c. The view gets this list, while reachable_ stays for
    // PathTo.
    for (auto hex = reachable_.rbegin(); hex != reachable_.rend(); ++hex)
        ListPrepend(hexes, HexPair{hex->x, hex->y});
    view_->SetReachableHexes(hexes);
    ListFreeAll(hexes);
}

void ApplWindow::ShowUnitRange() {
    TRACE_OP(2, "ApplWindow::ShowUnitRange");
    const std::vector<const Counter*> selected = SelectedCounters();
    if (selected.empty()) {
        view_->SetOverlayUnit(Counter(), -1, -1);
        return;
    }
    // The first unit of a side that may be seen decides the range shown. If the units are hidden
    // ones, the overlay is switched off and the loop ends in a full redraw.
    for (const Counter* unit : selected) {
        if (!unit || !unit->unit)
            continue;
        if (!SideHidden(unit->Side())) {
            view_->SetOverlayUnit(*unit, view_->CurrentX(), view_->CurrentY());
            return;
        }
        view_->SetOverlayMode(Draw::OverlayNone);
    }
    view_->RedrawAll();
}

bool ApplWindow::Startup() {
    TRACE_OP(1, "ApplWindow::Startup");
    // The reports kept belong to the battle before: a side taken back in this one shows none of them.
    phaseReportKept_[0] = phaseReportKept_[1] = false;
    // The engine must hold the new battle by now: ground, title, side and options are read from it
    // from here on.
    view_->SetGroundCondition(engine_->condition, false);
    ClearMessage();
    view_->Startup();
    panel_->Reset();
    ClearDisplay();
    setWindowTitle(qx::FromFileText(engine_->title.c_str()));
    UpdateStatus();
    UpdateSelected();
    const HexPair centre = engine_->OrgCentre(nullptr);
    MoveToHex(centre.x, centre.y, true);
    // The compass goes to the first screen's corner: left at the map's corner, it would stand cut at the
    // window's top whenever the first screen starts a row or two down the map.
    view_->SetLabelMode(view_->LabelMode(), true);
    // Run for each battle, because the side names and the option that decides between phases and
    // turns come from the engine.
    RenameMenus();
    if (phaseDialog_) {
        phaseDialog_->SetTitle((CharString(SideName(engine_->side)) + " Command Report").c_str());
        phaseDialog_->SetText("");
        phaseDialog_->Refresh(engine_.get());
    }
    return true;
}

void ApplWindow::SyncHexInfo() {
    TRACE_OP(2, "ApplWindow::SyncHexInfo");
    const QPoint shown = panel_->ShownHex();
    // The panel is given the hex just when it shows another one, so a list that is already right
    // is not built again.
    if (shown.x() != view_->CurrentX() || shown.y() != view_->CurrentY())
        panel_->SetHex(view_->CurrentX(), view_->CurrentY());
}

void ApplWindow::ToggleFullScreen() {
    TRACE_OP(1, "ApplWindow::ToggleFullScreen");
    fullScreen_ = !fullScreen_;
    LayOut();
}

void ApplWindow::ToggleIcons() {
    TRACE_OP(1, "ApplWindow::ToggleIcons");
    GameSettings::Instance().icons.Set(!GameSettings::Instance().icons.Get());
}

// Changes the panel's rows to stack positions in place; ToZeroBasedIds goes the other way. Running
// either twice on the same array would shift it by two.
void ApplWindow::ToOneBasedIds(int* values, int n) {
    for (int i = 0; i < n; ++i)
        ++values[i];
}

void ApplWindow::ToZeroBasedIds(int* values, int n) {
    for (int i = 0; i < n; ++i)
        --values[i];
}

void ApplWindow::UpdateSelected() {
    TRACE_OP(4, "ApplWindow::UpdateSelected");
    // A refresh ends a pause, as choosing a hex does. After that the selection is dropped, and the
    // current hex and the panel are drawn from the engine's present state.
    qx::_in_pause = false;
    view_->ClearSelection();
    if (engine_->OnMap(view_->CurrentX(), view_->CurrentY()))
        view_->RedrawHex(view_->CurrentX(), view_->CurrentY());
    panel_->Output();
}

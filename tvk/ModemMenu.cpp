/*
 * Keeps the play mode and answers, for the layers around it, who may give orders now. The Mode
 * commands are routed from here; leaving a mode goes through MayLeaveMode, which may ask the user,
 * then LeaveMode and CloseMode, which shut the session or log. IsLocalControl decides by mode and
 * side, and the CanCommand methods narrow that to the units assigned to this member in a network
 * session. Those assignments live in the two player lists, one for each side, which the
 * multi-player dialog works on as well.
 */
#include "ModemMenu.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "Draw.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "MultiDialog.h"
#include "UnitItem.h"
#include "WaitCursor.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

struct ModeCommand {
    int id;
    const char* prompt;
};

const ModeCommand Prompts[] = {
    {1201, "Toggle Modem Host mode\nModem Host"},
    {1202, "Toggle Modem Client mode\nModem Client"},
    {1203, "Toggle Play-By-E-Mail mode\nPBEM"},
    {1204, "Toggle Two-player Hot Seat mode\nHot Seat"},
    {1205, "Toggle battle recording mode\nRecord"},
    {1206, "Display Encryption Key Dialog\nEncryption Key"},
    {1207, "Resync current battle\nResync Battle"},
    {1208, "Restart battle replay\nRestart Replay"},
    {1209, "Display Communication Dialog\nCommunication Dialog"},
    {1210, "Establish Timeout Value for Multi-Player play\nMulti-Player Timer"},
    {1211, "Display Multi-Player Dialog\nMulti-Player Dialog"},
    {1212, "Scroll window to view all enemy action\nScroll to Enemy Action"},
};

// The check mark of the mode commands 1201-1205.
const int ModeOfCommand[][2] = {{1201, ModemMenu::NetworkHost},
                                {1202, ModemMenu::NetworkCaller},
                                {1203, ModemMenu::PlayByEmail},
                                {1204, ModemMenu::HotSeat},
                                {1205, ModemMenu::RecordBattle}};

} // namespace

ModemMenu::ModemMenu(WindowServices services) : OptionsMenu(std::move(services)) {
    TRACE_OP(1, "ModemMenu::ModemMenu");
    endToken_ = GameEvents::Instance().Subscribe(GameEvents::EndScenario,
                                                 [this](const Scenario*) { MarkCompleted(); });
    AddModeCommands();
    // The dialog gets the player lists themselves but asks for the battle through a function, so
    // each call yields the battle current at that time.
    multiDialog_ = std::make_unique<MultiDialog>(
        players_, [this]() { return &Engine(); }, this);
    multiDialog_->SetSelectCallback(
        std::make_unique<ClassCallbackk<ModemMenu>>(this, &ModemMenu::MultiSelected));
    multiDialog_->SetButtonCallbacks(
        std::make_unique<ClassCallbackk<ModemMenu>>(this, &ModemMenu::AssignOrganization),
        std::make_unique<ClassCallbackk<ModemMenu>>(this, &ModemMenu::DeassignOrganization),
        std::make_unique<ClassCallbackk<ModemMenu>>(this, &ModemMenu::PromotePlayer),
        std::make_unique<ClassCallbackk<ModemMenu>>(this, &ModemMenu::SwitchPlayer));
}

ModemMenu::~ModemMenu() {
    // An unattended run ends with its battle: the members hear the end before the host's links close.
    if (session_ && battleEnded_ && session_->IsHost()) {
        LOG_AT(LOG_ENGINE, false, INFO, ID_TEXT, "ModemMenu::~ModemMenu", "%s",
               "the battle is over: the network session ends for every member");
        session_->End();
    }
    // The dialog was given the player lists, so it goes before they are freed.
    multiDialog_.reset();
    DropWorkingBattle();
    for (List<MultiPlayer>& list : players_)
        ListFreeAll(list);
}

void ModemMenu::AddModeCommands() {
    TRACE_OP(1, "ModemMenu::AddModeCommands");
    qx::CommandRouter& router = Commands();
    for (const ModeCommand& command : Prompts)
        router.SetPrompt(command.id, command.prompt);
    // The play mode is a single value, so at most one of these five commands carries a check mark.
    for (const auto& [id, mode] : ModeOfCommand) {
        const int shown = mode;
        router.AddUpdate(id, [this, shown](qx::CommandUi& ui) { ui.SetCheck(playMode_ == shown ? 1 : 0); });
    }
    router.Add(1201, [this]() { OnModemServer(); });
    router.Add(1202, [this]() { OnModemClient(); });
    router.Add(1203, [this]() { OnModemEmail(); });
    router.Add(1204, [this]() { OnModemHotSeat(); });
    router.Add(1205, [this]() { OnModemRecord(); });
    router.Add(1206, [this]() { OnNewEncryptionKey(); });
    router.Add(1207, [this]() { OnResyncWithRemote(); });
    router.Add(1208, [this]() { OnRestartReplay(); });
    router.Add(1209, [this]() { OnCommunicationDialog(); });
    router.Add(1210, [this]() { OnModemTimer(); });
    router.Add(1211, [this]() { OnMultiPlayerDialog(); });
    router.Add(1212, [this]() { scrollToEnemy_ = !scrollToEnemy_; });
    router.AddUpdate(1212, [this](qx::CommandUi& ui) { ui.SetCheck(scrollToEnemy_ ? 1 : 0); });
}

bool ModemMenu::AdvanceNext(bool local) {
    TRACE_OP(1, "ModemMenu::AdvanceNext");
    OptionsMenu::AdvanceNext(local);
    // Runs after the lower layer has advanced, so the marks cleared belong to the side the battle
    // names then.
    ClearPlayersDone();
    return true;
}

// The cases are tried in order and the first that fits decides. A network caller leaves without a
// question, a play-by-e-mail battle that is not saved to file asks only when modified, and a
// replay closes freely; everything else is left to the lower layer.
bool ModemMenu::CanClose() {
    TRACE_OP(1, "ModemMenu::CanClose");
    if (playMode_ == NetworkCaller)
        return true;
    if (IsPbemNoFileSave())
        return !IsModified() ||
               MessageBoxX("OK to exit without saving?", "PBEM File No Save", MB_OKCANCEL) == IDOK;
    if (IsReplaying())
        return true;
    return OptionsMenu::CanClose();
}

// One unit the member may command is enough here, while CanCommandUnits wants every named unit to
// be his. Without a session player there is no restriction, not even for a hex off the map.
bool ModemMenu::CanCommandHex(int x, int y) const {
    TRACE_OP(2, "ModemMenu::CanCommandHex");
    if (!sessionPlayer_)
        return true;
    if (!Engine().OnMap(x, y))
        return false;
    for (const ListNode<Counter>* node = Engine().stacks(x, y).head; node; node = node->next)
        if (CanCommandUnit(node->value.unit))
            return true;
    return false;
}

bool ModemMenu::CanCommandUnit(const Item* unit) const {
    if (unit && HoldsSide(SideOfNation(unit->nation)))
        return true;
    // PlayerOfUnit gives -1 for a missing unit or one nobody holds, so in a session such a unit is
    // refused unless its side is held as a whole.
    return !sessionPlayer_ || PlayerOfUnit(unit) == static_cast<int64_t>(*sessionPlayer_);
}

bool ModemMenu::CanCommandUnits(const int* positions, int count, int x, int y) const {
    TRACE_OP(2, "ModemMenu::CanCommandUnits");
    if (!sessionPlayer_)
        return true;
    // No unit off the map can be named, let alone commanded.
    if (!Engine().OnMap(x, y))
        return count <= 0;
    const List<Counter>& stack = Engine().stacks(x, y);
    for (int i = 0; i < count; ++i) {
        const ListNode<Counter>* node = ListNodeAt(stack, positions[i]);
        // A position without a unit in the stack is passed over; only a unit that is found and
        // belongs to someone else refuses the whole order.
        if (node && !CanCommandUnit(node->value.unit))
            return false;
    }
    return true;
}

bool ModemMenu::CanLeaveMode() {
    TRACE_OP(1, "ModemMenu::CanLeaveMode");
    // The question comes first: if it is refused, the mode, its session and its log are untouched.
    if (!MayLeaveMode())
        return false;
    LeaveMode();
    return true;
}

void ModemMenu::ClearPlayersDone() {
    TRACE_OP(2, "ModemMenu::ClearPlayersDone");
    const int side = Engine().side;
    if (side != 0 && side != 1)
        return;
    // Clears the lowest bit alone and keeps the other flags: 5 becomes 4. The side was checked
    // above because it indexes the array.
    for (ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next)
        node->value.flags &= ~1;
    multiDialog_->RefreshPlayerLists();
}

void ModemMenu::CloseMode() {
    TRACE_OP(1, "ModemMenu::CloseMode");
    // The mode is remembered and cleared first, so whatever runs during the closing already sees
    // NoMode. Closing from NoMode takes the network path as well, which closes the session and
    // resets.
    const int mode = playMode_;
    playMode_ = NoMode;
    if (mode == NoMode || IsNetworkMode(mode)) {
        CloseSession();
        Reset();
        return;
    }
    DropWorkingBattle();
    if (log_.is_open()) {
        log_.close();
        // Closing writes out what is still buffered, so a failed write may show only now.
        if (log_.fail())
            MessageBoxX("Error closing replay file", "Modem Error", MB_OK);
    }
}

bool ModemMenu::IsNetworkMode(int mode) {
    return mode == NetworkHost || mode == NetworkCaller;
}

void ModemMenu::EndProgram(int code) {
    TRACE_OP(1, "ModemMenu::EndProgram");
    if (programEnd_)
        programEnd_(code);
    else
        QCoreApplication::exit(code);
}

void ModemMenu::GetStatusText(CharString& out) {
    TRACE_OP(2, "ModemMenu::GetStatusText");
    OptionsMenu::GetStatusText(out);
    // A finished battle shows as completed in every mode, and whose turn it is no longer matters.
    if (battleEnded_) {
        out += " (Completed)";
        return;
    }
    if (IsNetworked() || IsTurnFileMode()) {
        const int mover = Engine().side;
        out += localSide_ == mover || HoldsSide(mover) ? " (Local Control)" : " (Remote Control)";
    }
}

void ModemMenu::HighlightAssigned() {
    TRACE_OP(1, "ModemMenu::HighlightAssigned");
    // Both lists are built here for this one call and freed right after it.
    List<Item*> mine;
    List<Item*> others;
    CollectAssignments(mine, others);
    View()->SetCommandedHighlight(mine, others);
    ListFreeAll(mine);
    ListFreeAll(others);
}

bool ModemMenu::IsLocalCommander() {
    if (!IsLocalControl())
        return false;
    // Adds rank to local control: in a session the member must hold the side to move or stand
    // first in the list of his own side.
    return !sessionPlayer_ || HoldsSide(Engine().side) || IsSideCommander(localSide_);
}

bool ModemMenu::IsLocalControl() {
    // A replay or trip fire in progress takes control away in every mode, even without an
    // opponent.
    if (IsReplaying() || tripFireInProgress)
        return false;
    switch (playMode_) {
    case NoMode:
    case RecordBattle:
        return true;
    case NetworkHost:
        // The host also has control when the side to move is one it holds, so it can act for a
        // side other than its own. A caller has only its own side.
        return localSide_ == Engine().side || HoldsSide(Engine().side);
    case NetworkCaller:
    case HotSeat:
        return localSide_ == Engine().side;
    case PlayByEmail:
        return localSide_ == Engine().side && !battleEnded_;
    default:
        return true;
    }
}

bool ModemMenu::IsPbemComputerPhase() {
    // IsLocalControl is false during a replay too, so the replay has to be excluded separately.
    return (Engine().optionFlags & 2) != 0 && playMode_ == PlayByEmail && Engine().phase == 1 &&
           !IsLocalControl() && !IsReplaying();
}

bool ModemMenu::IsSideCommander(int side) const {
    if (!sessionPlayer_ || (side != 0 && side != 1))
        return false;
    // Command follows from the order of the list: the first player of a side is its commander, and
    // an empty list has none.
    const ListNode<MultiPlayer>* first = players_[side].head;
    return first && first->value.id == *sessionPlayer_;
}

void ModemMenu::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is left out, so a key kept down does not count as a new press; those events go
    // to the lower layer.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat() && IsReplaying()) {
        StopReplay();
        return;
    }
    OptionsMenu::keyPressEvent(event);
}

void ModemMenu::LeaveMode() {
    TRACE_OP(1, "ModemMenu::LeaveMode");
    switch (playMode_) {
    case NetworkHost:
    case NetworkCaller:
    case RecordBattle:
        CloseMode();
        break;
    case PlayByEmail:
    // CloseMode resets by itself only for the network modes and NoMode, so these two reset here. A
    // recording is closed without a reset and its battle stays in play.
    case HotSeat:
        CloseMode();
        Reset();
        break;
    default:
        break;
    }
}

// A member whose battle is over does not look for a new host when its host goes: the session ends.
void ModemMenu::MarkCompleted() {
    TRACE_OP(2, "ModemMenu::MarkCompleted");
    battleEnded_ = true;
    if (session_)
        session_->Conclude();
}

// A recording is left without a question: its log holds every change already.
bool ModemMenu::MayLeaveMode() {
    TRACE_OP(1, "ModemMenu::MayLeaveMode");
    switch (playMode_) {
    case NoMode:
    case NetworkHost:
    case NetworkCaller:
    case PlayByEmail:
    case HotSeat:
        return CanClose();
    case RecordBattle:
        return true;
    // A mode not listed cannot be left, and LeaveMode does nothing for it either.
    default:
        return false;
    }
}

void ModemMenu::ModemNew() {
    TRACE_OP(1, "ModemMenu::ModemNew");
    passwords_[0].clear();
    passwords_[1].clear();
    battleEnded_ = false;
    // The passwords and the completed mark of the previous battle are gone before a log is opened
    // for the new one.
    if (IsTurnFileMode())
        OpenTurnLog(false, ID_OPEN);
}

void ModemMenu::OnTimer(int id) {
    OptionsMenu::OnTimer(id);
    if (id == ReplayTimer) {
        // Each timer is stopped before its handler runs, which makes it fire once. A handler may
        // start it again; stopping it afterwards would undo that.
        KillTimer(ReplayTimer);
        ReplayTimeout();
    } else if (id == AdvanceHoldTimer) {
        KillTimer(AdvanceHoldTimer);
        ReleaseAdvanceHold();
    } else if (id == TurnTimer) {
        KillTimer(TurnTimer);
        TurnTimerTick();
    }
}

// The deepest assignment wins; of two players holding the same organisation the later one.
int64_t ModemMenu::PlayerOfUnit(const Item* unit) const {
    TRACE_OP(4, "ModemMenu::PlayerOfUnit");
    if (!unit)
        return -1;
    const int side = SideOfNation(unit->nation);
    if (side != 0 && side != 1)
        return -1;
    const Item* best = nullptr;
    int64_t player = -1;
    for (const ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next) {
        // The nearest of the unit and its formations that the player holds.
        const Item* found = unit;
        while (found && !node->value.Holds(found->id))
            found = found->parent;
        // The candidates all lie on the unit's own line of parents, so one contains the other. If
        // player 3 holds a corps and player 7 a division in it, a unit of that division goes to 7
        // in either list order: the division replaces the corps, but never the reverse.
        if (found && (!best || best->Contains(found))) {
            best = found;
            player = node->value.id;
        }
    }
    return player;
}

// A network caller never has a modified battle: the host is responsible for the battle file.
void ModemMenu::SetModified(bool on) {
    TRACE_OP(2, "ModemMenu::SetModified");
    // For a caller the mark is left alone, but the event below is still posted, so listeners hear
    // of the change in each mode.
    if (playMode_ != NetworkCaller)
        XCWindow::SetModified(on);
    GameEvents::Instance().Post(GameEvents::Nudge, &Engine());
}

void ModemMenu::SignalKey() {}

bool ModemMenu::Startup() {
    TRACE_OP(1, "ModemMenu::Startup");
    battleEnded_ = false;
    replayEnded_ = false;
    ResetAssignments(0);
    ResetAssignments(1);
    // The trees are refreshed after both sides' assignments are reset, so they do not show the
    // previous battle's. The lower layer starts last and its result is returned.
    multiDialog_->RefreshTrees();
    ResetTimer();
    return OptionsMenu::Startup();
}

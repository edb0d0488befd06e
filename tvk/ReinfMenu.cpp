// The Units menu layer: its commands and kept dialogs, and the reinforcements due and arrived with the
// placement of arrived groups.
#include "ReinfMenu.h"

#include "ArrivedDialog.h"
#include "Auxiliary.h"
#include "Control.h"
#include "CounterListDialog.h"
#include "Draw.h"
#include "GameEvents.h"
#include "HexInfo.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ReleaseDialog.h"
#include "ScheduleDialog.h"
#include "WithdrawDialog.h"

#include <QKeySequence>
#include <string>
#include <vector>

namespace {

// Both phrases are shown on the map and also searched for in the engine's demolition text, so
// rewording one changes what GetArrived recognises. Neither contains the other, so the order of
// the two searches does not matter.
constexpr const char* Triggered = "Demolition Triggered";
constexpr const char* NotTriggered = "Demolition not Triggered";
// The smallest Delay at which ShowArrivalDemolition plays the mine sound: 1024 plays it, 1023 does
// not.
constexpr int SlowestQuiet = 1024;

struct Command {
    int id;
    const char* prompt;
    int key;
};

// The key is combined with Alt in AddReinfCommands, and the prompt spells the shortcut out twice,
// so a changed key needs both texts changed too. Each id here also needs its handler there.
const Command UnitsCommands[] = {
    {601, "Display scheduled reinforcements (Alt+Z)\nReinforcements (Alt+Z)", Qt::Key_Z},
    {602, "Display reinforcements that have arrived (Alt+N)\nArrived Units (Alt+N)", Qt::Key_N},
    {603, "Display fixed-unit releases (Alt+J)\nReleases (Alt+J)", Qt::Key_J},
    {606, "Display list of withdrawals (Alt+X)\nWithdrawals (Alt+X)", Qt::Key_X},
    {604, "Display air availability changes (Alt+A)\nAir Availability (Alt+A)", Qt::Key_A},
    {607, "Display corps attachments (Alt+C)\nCorps Attachments (Alt+C)", Qt::Key_C},
    {605, "Display supply variations (Alt+S)\nSupply Variations (Alt+S)", Qt::Key_S},
    {609, "Deploy Deception Units (Alt+D)\nDeception Units (Alt+D)", Qt::Key_D},
    {610, "View Reinforcement Strategies (Alt+B)\nStrategies (Alt+B)", Qt::Key_B},
};

} // namespace

// Only the commands are set up here. The dialogs come later, in MakeDialogs, which is why
// OnScheduled and CheckArrived test their pointers first.
ReinfMenu::ReinfMenu(WindowServices services) : AIMenu(std::move(services)) {
    TRACE_OP(1, "ReinfMenu::ReinfMenu");
    AddReinfCommands();
}

ReinfMenu::~ReinfMenu() = default;

void ReinfMenu::AddReinfCommands() {
    TRACE_OP(1, "ReinfMenu::AddReinfCommands");
    qx::CommandRouter& router = Commands();
    router.Add(601, [this]() { OnScheduled(); });
    router.Add(602, [this]() { OnArrived(); });
    router.Add(603, [this]() { OnReleases(); });
    router.Add(604, [this]() { OnAirAvailability(); });
    router.Add(605, [this]() { OnSupplyVariations(); });
    router.Add(606, [this]() { OnWithdrawals(); });
    router.Add(607, [this]() { OnCorpsAttachments(); });
    router.Add(609, [this]() { OnDeceptionUnits(); });
    router.Add(610, [this]() { OnStrategies(); });
    for (const Command& command : UnitsCommands) {
        router.SetPrompt(command.id, command.prompt);
        router.AddAccelerator(command.id, QKeySequence(Qt::ALT | command.key));
    }
    router.MarkGameChanging(601, 610);
}

// Placed counters are shown, sent and checked like any that enter a hex. The checks may pump events,
// in which the group can be taken away: it is looked up again afterwards.
bool ReinfMenu::ArrivalPlaced(const ListNode<Reinforce>* group, int g, int* positions, int count, int x,
                              int y, const HexPositions& changed, bool& soundPlayed) {
    // The positions arrive one-based and are handed back one-based. The result tells GetArrived
    // whether it may still use the group; after false it must not read it.
    TRACE_OP(1, "ReinfMenu::ArrivalPlaced");
    Control& engine = Engine();
    // The flag belongs to the caller, so a group placed over several engine calls is heard once.
    if (!soundPlayed) {
        ReinforcementSound(group->value);
        soundPlayed = true;
    }
    SetModified(true);
    ClearOld();
    SelectHex(x, y, false);
    ToZeroBasedIds(positions, count);
    const std::vector<int> shown = LinesInView(positions, count);
    SelectUnits(x, y, shown.data(), static_cast<int>(shown.size()));
    View()->RedrawArea(x, y);
    View()->RedrawHexList(changed);
    ModemHexList(changed);
    // Start and destination are the same hex because the counters come from no other hex on the
    // map.
    ModemMove(x, y, x, y);
    ToOneBasedIds(positions, count);
    // The checks below may pump events, and QPointer turns null if the dialog is destroyed
    // meanwhile, so the second test before enabling it again is needed. Disabling it keeps a click
    // from starting GetArrived again inside this placement.
    QPointer<ArrivedDialog> dialog(arrived_ && arrived_->isVisible() ? arrived_.get() : nullptr);
    if (dialog)
        dialog->setEnabled(false);
    // These settings hold until PopReportSettings, so a return added between the two would leave
    // them in force.
    PushReportSettings(dialog ? static_cast<QWidget*>(dialog.data()) : this, false, Delay(engine.side));
    CheckMines(positions, count, x, y);
    CheckTripFire(x, y, true);
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "ReinfMenu::GetArrived", "in %s(), _demolition hex %d,%d",
               "ReinfMenu::GetArrived", qx::_demolition.x, qx::_demolition.y);
    CheckWired(x, y);
    PopReportSettings();
    GameEvents::Instance().Post(GameEvents::Reinforced, &engine);
    if (dialog)
        dialog->setEnabled(true);
    // Only addresses are compared, since the group may no longer exist. If an earlier group went
    // away, this one has moved to another place in the list; that gives false too and ends the
    // placement.
    return ListNodeAt(engine.ReinforcementList(-1), g) == group;
}

// Gives true only when the dialog ended with OK. A refusal shows one message, with remote control
// tested before the commander, and a dialog not yet made gives false without any message.
bool ReinfMenu::CheckArrived() {
    TRACE_OP(2, "ReinfMenu::CheckArrived");
    if (!IsLocalControl()) {
        ErrorMessage("Cannot show arrived units while under remote control");
    } else if (!IsLocalCommander()) {
        ErrorMessage("Only Commander can place reinforcements");
    } else if (arrived_ && arrived_->DoModal() == IDOK) {
        GetArrived();
        ClearHexMessage(false);
        return true;
    }
    Panel()->Output();
    return false;
}

void ReinfMenu::DeleteDialogs() {
    TRACE_OP(1, "ReinfMenu::DeleteDialogs");
    schedule_.reset();
    arrived_.reset();
    releases_.reset();
    withdrawals_.reset();
    AIMenu::DeleteDialogs();
}

// The deleters are defined where the dialogs' headers are included, because delete needs the
// complete type to run the right destructor.
void ReinfMenu::DialogDeleter::operator()(ScheduleDialog* dialog) const {
    delete dialog;
}

void ReinfMenu::DialogDeleter::operator()(ArrivedDialog* dialog) const {
    delete dialog;
}

void ReinfMenu::DialogDeleter::operator()(ReleaseDialog* dialog) const {
    delete dialog;
}

void ReinfMenu::DialogDeleter::operator()(WithdrawDialog* dialog) const {
    delete dialog;
}

// Each call of the engine's placement handles the group's next counters (or all of them); the loop
// ends when the group is empty, refused, stopped by a blown bridge, or makes no progress at all.
void ReinfMenu::GetArrived() {
    TRACE_OP(2, "ReinfMenu::GetArrived");
    // Groups count from 1 here; 0 stands for no selection and leads straight to the panel's
    // output.
    const int g = arrived_ ? arrived_->SelectedGroup() : 0;
    Control& engine = Engine();
    ListNode<Reinforce>* group = g > 0 ? ListNodeAt(engine.ReinforcementList(-1), g) : nullptr;
    if (group && group->value.counters.head) {
        // Sized once from the full group, so one engine call has room to place all of it; the loop
        // does not enlarge it.
        std::vector<int> positions(static_cast<size_t>(ListCount(group->value.counters)));
        bool soundPlayed = false;
        bool present = true;
        // The order of the tests matters: present must be checked before the group is read, as
        // ArrivalPlaced may have found it gone.
        while (present && group->value.counters.head) {
            const int before = ListCount(group->value.counters);
            HexPair hex{-1, -1};
            HexPositions changed;
            int count = 0;
            const CharString text = engine.Place(group->value, positions.data(), count, hex, changed);
            if (qx::_loglevel >= 2)
                LOG_AT(LOG_ENGINE, false, DEBUG, 0, "ReinfMenu::GetArrived",
                       "in %s(), _demolition hex %d,%d, message %s", "ReinfMenu::GetArrived",
                       qx::_demolition.x, qx::_demolition.y, text.c_str());
            // A demolition hex on the map means the text concerns a bridge, so it is not shown as
            // a placement error below.
            const bool pending = engine.OnMap(qx::_demolition.x, qx::_demolition.y);
            const std::string phrase = pending ? qx::_demodesc : std::string();
            bool goOn = true;
            if (text.Length() > 0 && !pending) {
                if (engine.OnMap(hex.x, hex.y))
                    SelectHex(hex.x, hex.y, false);
                MessageBoxX(text.c_str(), "Reinforcement Error", MB_OK);
                goOn = false;
            } else if (phrase.find(Triggered) != std::string::npos) {
                // A blown bridge stops the placement and leaves the remaining counters in the
                // group; a bridge that held lets the loop go on with them.
                ShowArrivalDemolition(Triggered, hex.x, hex.y);
                goOn = false;
            } else if (phrase.find(NotTriggered) != std::string::npos) {
                ShowArrivalDemolition(NotTriggered, hex.x, hex.y);
            } else if (text.Length() > 0) {
                ClearHexMessage(false);
            } else if (count == 0 && ListCount(group->value.counters) == before) {
                LOG_AT(LOG_ENGINE, false, WARNING, 0, "ReinfMenu::GetArrived",
                       "in %s(), group %d was neither placed nor taken: its placement ends",
                       "ReinfMenu::GetArrived", g);
                goOn = false;
            }
            // This also runs when the loop is about to stop: if two counters crossed before the
            // bridge blew, those two must still be shown, sent and checked.
            if (count > 0)
                present =
                    ArrivalPlaced(group, g, positions.data(), count, hex.x, hex.y, changed, soundPlayed);
            ListFreeAll(changed);
            if (!goOn)
                break;
        }
        // Only an emptied group leaves the list; a partly placed one stays for a later try. The
        // group is not read after its removal: the other side is told its place g.
        if (present && !group->value.counters.head) {
            ListRemove(engine.ReinforcementList(-1), group);
            ModemReinforce(g);
            // With the last group gone there is nothing left to choose, so an open dialog closes.
            if (!engine.ReinforcementList(-1).head && arrived_ && arrived_->isVisible())
                arrived_->accept();
        }
    }
    Panel()->Output();
}

// A placed unit beyond the panel's room would stay selected out of sight, and a move would take it along
// with the units the person sees and chooses among: only the placed units the panel shows are selected.
// A panel with no room shows no box to choose by: the placed units are all selected then.
std::vector<int> ReinfMenu::LinesInView(const int* lines, int count) const {
    TRACE_OP(2, "ReinfMenu::LinesInView");
    const int room = Panel()->Capacity();
    std::vector<int> shown;
    for (int i = 0; i < count; ++i)
        if (room <= 0 || lines[i] < room)
            shown.push_back(lines[i]);
    return shown;
}

void ReinfMenu::MakeDialogs() {
    TRACE_OP(1, "ReinfMenu::MakeDialogs");
    AIMenu::MakeDialogs();
    schedule_.reset(new ScheduleDialog(this, Engine()));
    schedule_->SetCallback(std::make_unique<ClassCallbackk<ReinfMenu>>(this, &ReinfMenu::ShowScheduledHex));
    arrived_.reset(new ArrivedDialog(this, Engine()));
    // The callback places groups while the dialog is still open, which is why GetArrived and
    // ArrivalPlaced ask whether it is visible. CheckArrived calls the same method after OK.
    arrived_->SetCallback(std::make_unique<ClassCallbackk<ReinfMenu>>(this, &ReinfMenu::GetArrived));
    releases_.reset(new ReleaseDialog(this, Engine()));
    releases_->SetCallback(
        std::make_unique<ClassCallbackk<ReinfMenu>>(this, &ReinfMenu::ShowReleaseFormation));
    withdrawals_.reset(new WithdrawDialog(this, Engine()));
    withdrawals_->SetCallback(
        std::make_unique<ClassCallbackk<ReinfMenu>>(this, &ReinfMenu::ShowWithdrawFormation));
}

void ReinfMenu::OnArrived() {
    TRACE_OP(2, "ReinfMenu::OnArrived");
    CheckArrived();
}

void ReinfMenu::OnScheduled() {
    TRACE_OP(1, "ReinfMenu::OnScheduled");
    if (!schedule_)
        return;
    // Set at each opening, since the kept dialog may have been made before the map's icon setting
    // last changed.
    schedule_->SetIconStyle(View()->UnitIconsOn());
    schedule_->DoModal();
}

void ReinfMenu::ShowArrivalDemolition(const char* phrase, int x, int y) {
    TRACE_OP(1, "ReinfMenu::ShowArrivalDemolition");
    Control& engine = Engine();
    // The message belongs to the demolition's hex, while x and y are the hex of the placement,
    // where the 3D explosion is drawn.
    View()->SetMessage(phrase, qx::_demolition.x, qx::_demolition.y);
    // Made a string so that the text is compared, not the two pointers.
    if (std::string(phrase) == Triggered) {
        if (Delay(engine.side) >= SlowestQuiet)
            MineSound();
        // The hex may still be the -1,-1 that GetArrived starts with, so OnMap must come before
        // the look at its units.
        if (View()->Is3D() && engine.OnMap(x, y) && engine.HexUnitsKnown(x, y))
            View()->AnimateExplosion(engine.side, x, y, 64);
    }
    ClearHexMessage(false);
}

void ReinfMenu::ShowCounterList(const List<Counter>& counters) {
    TRACE_OP(1, "ReinfMenu::ShowCounterList");
    // Unlike the kept dialogs this one is built for each call, because it shows the one list it is
    // given.
    CounterListDialog units(this, Engine(), counters);
    units.SetIconStyle(View()->UnitIconsOn());
    units.DoModal();
}

void ReinfMenu::ShowScheduledHex() {
    TRACE_OP(1, "ReinfMenu::ShowScheduledHex");
    // -1 marks no hex: the map moves only when both coordinates have been set.
    int x = -1;
    int y = -1;
    schedule_->SelectedHex(x, y);
    if (x != -1 && y != -1)
        MoveToHex(x, y, false);
}

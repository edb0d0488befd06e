/*
 * Turns the Units and A/I menu commands into dialogs over the scenario held by Engine(), then
 * marks the scenario modified when a dialog reports a change. Two pieces of state outlive a
 * command: defaults_, which seeds the next reinforcement dialog, and the pair strategy_ and
 * operation_, which picks the list a new reinforcement joins. The pair points at engine records
 * that can disappear, so CheckCurrentPair runs before it is used. A new reinforcement passes
 * through the dialog, KeepDefaults and CheckScheduled before the stack loses its counters and
 * InsertScheduled files the record.
 */
#include "ReinfMenu.h"

#include "Control.h"
#include "CorpsAttachDialog.h"
#include "Draw.h"
#include "HexInfo.h"
#include "JumpDialog.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PreOrderDialog.h"
#include "ReleaseDialogs.h"
#include "ScenarioFields.h"
#include "ScheduleDialog.h"
#include "StrategyDialogs.h"
#include "SupplyVarDialog.h"

#include <algorithm>
#include <vector>

namespace edit {
namespace {
// The status-bar prompt and, after the line feed, the tool tip of each command.
const qx::CommandPrompt Prompts[] = {
    {601, "Display scheduled reinforcements\nReinforcements"},
    {602, "Add reinforcement using selected units\nAdd Reinforcement"},
    {603, "Add release to current scenario\nAdd Release"},
    {604, "Display scheduled releases\nReleases"},
    {605, "Add/Delete supply variations\nSupply Variations"},
    {606, "Add/Delete withdrawals\nWithdrawals"},
    {607, "Display corps attachments\nCorps Attachments"},
    {608, "Display corps attachments\nCorps Attachments"},
    {609, "View Reinforcement Strategies\nReinforcement Strategies"},
    {701, "Add Active A/I Order\nAdd Active A/I Order"},
    {702, "Add Hold A/I Order\nAdd Hold A/I Order"},
    {703, "View and delete A/I Orders\nView/Delete A/I Orders"},
    {704, "View A/I Key Points\nView A/I Key Points"},
    {705, "Add A/I Bridge Order\nA/I Bridge Order"},
    {706, "View and delete A/I Bridge Orders\nView/Delete A/I Bridge Orders"},
    {707, "Add A/I Deception Deploy Hex\nDeploy Hex"},
    {708, "View and delete A/I Deploy Hexes\nView/Delete A/I Deploy Hexes"},
    {709, "Add Direct A/I Order\nAdd Direct A/I Order"},
};
} // namespace

ReinfMenu::ReinfMenu(WindowHooks hooks) : OptionsMenu(std::move(hooks)) {
    TRACE_OP(1, "ReinfMenu::ReinfMenu");
    // This date holds until Reset replaces it with the scenario's own.
    defaults_.date = Date(1939, 1, 1, 12);
    AddCommands();
}

ReinfMenu::~ReinfMenu() {
    TRACE_OP(1, "ReinfMenu::~ReinfMenu");
}

void ReinfMenu::AddCommands() {
    TRACE_OP(1, "ReinfMenu::AddCommands");
    qx::CommandRouter& router = Commands();
    router.Add(601, [this]() { OnScheduled(); });
    router.Add(602, [this]() { OnAddReinforcement(); });
    router.Add(603, [this]() { OnAddRelease(); });
    router.Add(604, [this]() { OnReleases(); });
    router.Add(605, [this]() { OnSupplyVariations(); });
    router.Add(606, [this]() { OnWithdrawals(); });
    // 607 and 608 share one handler and differ only in the side passed, 0 or 1.
    router.Add(607, [this]() { OnCorpsAttachments(0); });
    router.Add(608, [this]() { OnCorpsAttachments(1); });
    router.Add(609, [this]() { OnStrategies(); });
    router.Add(701, [this]() { OnAddActiveOrder(); });
    router.Add(702, [this]() { OnAddHoldOrder(); });
    router.Add(703, [this]() { OnViewDeleteOrders(); });
    router.Add(704, [this]() { OnViewAIKeyPoints(); });
    router.Add(705, [this]() { OnAddBridgeOrder(); });
    router.Add(706, [this]() { OnViewDeleteBridgeOrders(); });
    router.Add(707, [this]() { OnAddDeceptionDeployHex(); });
    router.Add(708, [this]() { OnViewDeleteDeployHexes(); });
    router.Add(709, [this]() { OnAddDirectOrder(); });
    // The whole range has one update handler, though it changes the menu state of 704 alone.
    router.AddUpdateRange(701, 709, [this](qx::CommandUi& ui) { OnUpdateAIMenu(ui); });
    router.SetPrompts(Prompts);
}

// The order of steps protects the map: the counters leave the stack after the dialog was accepted
// and CheckScheduled raised no refusal, so either way out before that leaves the hex as it was.
// The selection is taken by value because it may be cut to HexInfo::MaxSelected here.
bool ReinfMenu::AddReinforcement(int x0, int y0, std::vector<int> selected) {
    TRACE_OP(1, "ReinfMenu::AddReinforcement");
    Control& engine = Engine();
    if (selected.size() > static_cast<size_t>(HexInfo::MaxSelected))
        selected.resize(HexInfo::MaxSelected);
    if (selected.empty()) {
        ErrorMessage("No units have been selected to make reinforcements");
        return false;
    }
    ReinforceDialog::Values shown = defaults_;
    // Arrival starts at the hex of the stack and the conditional hex at its default value.
    // KeepDefaults stores neither, so they do not carry over from the last reinforcement.
    shown.arrival = {x0, y0};
    shown.conditional = HexPair{};
    ReinforceDialog dialog(ReinforceDialog::FormOfTitle(), shown, AddToText(), engine, this);
    if (dialog.DoModal() != IDOK)
        return false;
    const ReinforceDialog::Values& chosen = dialog.Result();
    // Kept before the check, so a refused record still leaves its date and settings for the next
    // try.
    KeepDefaults(chosen);
    List<Counter> counters;
    std::vector<int> positions;
    for (const int index : selected) {
        // Selection indices count from 0 but ListNodeAt and RemoveCounters count from 1. A
        // selection of 2, 0, 2 gives positions 3, 1: the repeated 2 is skipped, as is a negative
        // index or one with no node in the stack, so no counter enters the record twice.
        const ListNode<Counter>* node = index >= 0 ? ListNodeAt(engine.stacks(x0, y0), index + 1) : nullptr;
        if (!node || std::find(positions.begin(), positions.end(), index + 1) != positions.end())
            continue;
        ListAppend(counters, node->value);
        positions.push_back(index + 1);
    }
    const Scheduled record(Reinforce(counters, chosen.protection, chosen.scatter, chosen.flags,
                                     chosen.arrival, chosen.conditional),
                           chosen.date, chosen.probability);
    ListFreeAll(counters);
    // From here on only record is used; the working list of counters has been freed.
    const CharString refusal = CheckScheduled(engine, record);
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return false;
    }
    // The positions go in one call, since removing counters one by one would shift the positions
    // of those still to come.
    engine.RemoveCounters(x0, y0, positions.data(), static_cast<int>(positions.size()));
    InsertScheduled(record);
    SetModified(true);
    RedrawHotSpot();
    return true;
}

// Checks the pair first, so the text names the same list that InsertScheduled would choose.
std::string ReinfMenu::AddToText() {
    CheckCurrentPair();
    // The edit:: prefix is needed because the member of the same name hides the free function.
    return edit::AddToText(strategy_, operation_);
}

// The pair is valid when the engine still holds it and both halves are set or both are null. A
// strategy without an operation therefore clears both, and the unit dialog is rebuilt to match.
void ReinfMenu::CheckCurrentPair() {
    TRACE_OP(2, "ReinfMenu::CheckCurrentPair");
    if (Engine().HoldsStrategyPair(strategy_, operation_) &&
        (strategy_ != nullptr) == (operation_ != nullptr))
        return;
    strategy_ = nullptr;
    operation_ = nullptr;
    RebuildUnitDialog();
}

// Compares addresses and never reads through the record, so it works even if the record has
// already been destroyed. Losing either half clears both.
void ReinfMenu::ClearPairIfRemoved(const void* record) {
    TRACE_OP(2, "ReinfMenu::ClearPairIfRemoved");
    // The null test matters: with no current pair, a null record would equal strategy_ and cause a
    // needless rebuild.
    if (!record || (record != strategy_ && record != operation_))
        return;
    strategy_ = nullptr;
    operation_ = nullptr;
    RebuildUnitDialog();
}

ListNode<Scheduled>* ReinfMenu::InsertScheduled(const Scheduled& record) {
    TRACE_OP(1, "ReinfMenu::InsertScheduled");
    CheckCurrentPair();
    // The target is picked after CheckCurrentPair, which may just have nulled operation_; picking
    // it earlier could bind to a list that is gone.
    List<Scheduled>& target = operation_ ? operation_->scheduled : Engine().scheduled;
    return Engine().InsertScheduled(target, record);
}

// Makes no check of its own, so a caller runs CheckRelease first, as OnAddRelease does.
void ReinfMenu::InsertRelease(const Release& release) {
    TRACE_OP(1, "ReinfMenu::InsertRelease");
    Engine().InsertRelease(release);
}

// Copies field by field to leave out the arrival and conditional hexes, which belong to a single
// reinforcement.
void ReinfMenu::KeepDefaults(const ReinforceDialog::Values& values) {
    TRACE_OP(2, "ReinfMenu::KeepDefaults");
    defaults_.date = values.date;
    defaults_.probability = values.probability;
    defaults_.protection = values.protection;
    defaults_.scatter = values.scatter;
    defaults_.flags = values.flags;
}

void ReinfMenu::MakeDialogs() {
    TRACE_OP(1, "ReinfMenu::MakeDialogs");
    // The old dialog is destroyed before its successor is built; assignment alone would have both
    // alive for a moment.
    orderDialog_.reset();
    orderDialog_ = std::make_unique<PreOrderDialog>(this);
    // The callbacks capture this, which is sound because the window owns the dialog. The first
    // follows the selected order on the map, the second passes edits on to the modified state, and
    // the third drops the highlight and turns the order overlay off.
    orderDialog_->SetCallbacks(
        [this](PreOrderDialog&, const PreOrder* order, bool filter) { OnOrderSelection(order, filter); },
        [this]() {
            if (orderDialog_ && orderDialog_->Changed())
                SetModified(true);
        },
        [this]() {
            HighlightOrganization(nullptr);
            View()->SetPreOrderDisplay(false, true, nullptr);
        });
    ApplWindow::MakeDialogs();
}

void ReinfMenu::OnAddReinforcement() {
    TRACE_OP(1, "ReinfMenu::OnAddReinforcement");
    RefreshAfterEdit();
    const int x0 = View()->CurrentX();
    const int y0 = View()->CurrentY();
    // Off the map the selection is passed as empty, so AddReinforcement reports that no units are
    // selected instead of reading a stack that does not exist.
    AddReinforcement(x0, y0, Engine().OnMap(x0, y0) ? Panel()->SelectedIndices() : std::vector<int>());
}

void ReinfMenu::OnAddRelease() {
    TRACE_OP(1, "ReinfMenu::OnAddRelease");
    RelAddDialog dialog(Engine(), this);
    dialog.SetSelectCallback([this](Item* organisation) { ShowOrganisation(organisation); });
    if (dialog.DoModal() == IDOK) {
        const Release& release = dialog.Result();
        // A result without a formation is passed over without a message.
        if (release.formation) {
            const CharString refusal = CheckRelease(release);
            if (refusal.Length() > 0)
                ErrorMessage(refusal.c_str());
            else
                InsertRelease(release);
        }
        SetModified(true);
    }
    update();
    // Browsing in the dialog highlights organisations through the callback, so the highlight is
    // dropped after either button.
    HighlightOrganization(nullptr);
}

void ReinfMenu::OnCorpsAttachments(int side) {
    TRACE_OP(1, "ReinfMenu::OnCorpsAttachments");
    CorpsAttachDialog dialog(this, Engine(), side);
    dialog.DoModal();
    // Changed decides, not the button, so edits made before a Cancel still reach the map and the
    // unit dialog.
    if (!dialog.Changed())
        return;
    update();
    View()->RedrawAll();
    RebuildUnitDialog();
    SetModified(true);
}

void ReinfMenu::OnReleases() {
    TRACE_OP(1, "ReinfMenu::OnReleases");
    ReleaseDialog dialog(Engine(), this);
    dialog.SetSelectCallback([this](Item* organisation) { ShowOrganisation(organisation); });
    // OK leaves the organisation chosen last highlighted; any other ending removes the highlight.
    // Changed is tested apart from this, because a release may have been altered before a Cancel.
    if (dialog.DoModal() != IDOK)
        HighlightOrganization(nullptr);
    if (dialog.Changed())
        SetModified(true);
}

void ReinfMenu::OnScheduled() {
    TRACE_OP(1, "ReinfMenu::OnScheduled");
    ScheduleDialog dialog(Engine(), this);
    dialog.SetSelectCallback([this](int x, int y) { ShowHex(x, y); });
    // Runs while the dialog is still open, so the map shows a deletion at once. The list's
    // Defaults() also seed the next reinforcement dialog.
    dialog.SetDeleteCallback([this](const ScheduleDialog& list) {
        KeepDefaults(list.Defaults());
        View()->RedrawAll();
        RedrawHotSpot();
        SetModified(true);
    });
    dialog.SetIconStyle(View()->UnitIconsOn());
    dialog.DoModal();
    if (!dialog.Changed())
        return;
    ResortScheduled();
    SetModified(true);
}

void ReinfMenu::OnStrategies() {
    TRACE_OP(1, "ReinfMenu::OnStrategies");
    // The dialog receives the raw pointers, so a pair whose record is gone must be cleared first.
    CheckCurrentPair();
    StrategyDialog dialog(Engine(), strategy_, operation_, this);
    dialog.SetSelectCallback([this](int x, int y) { ShowHex(x, y); });
    // The window's pair goes with its record, whichever button ends the dialog.
    dialog.SetRemovedCallback([this](const Strategy* strategy, const Operation* operation) {
        // When an operation is given, it is the record compared, so removing one operation leaves
        // the pair alone if the window uses another of the same strategy. Without an operation the
        // strategy itself is compared.
        ClearPairIfRemoved(operation ? static_cast<const void*>(operation) : strategy);
    });
    const int result = dialog.DoModal();
    if (result == IDOK) {
        strategy_ = dialog.ChosenStrategy();
        operation_ = dialog.ChosenOperation();
        // Checks the choice too: a strategy chosen without an operation falls back to no pair.
        CheckCurrentPair();
        update();
    }
    // A changed list needs the rebuild even after Cancel, while OK needs it because the pair may
    // differ.
    if (result == IDOK || dialog.Changed())
        RebuildUnitDialog();
    if (dialog.Changed())
        SetModified(true);
}

void ReinfMenu::OnSupplyVariations() {
    TRACE_OP(1, "ReinfMenu::OnSupplyVariations");
    SupplyVarDialog dialog(Engine(), this);
    dialog.DoModal();
    if (dialog.Changed())
        SetModified(true);
}

void ReinfMenu::OnWithdrawals() {
    TRACE_OP(1, "ReinfMenu::OnWithdrawals");
    WithdrawDialog dialog(Engine(), this);
    // ShowOrganisation highlights as the user browses, which is why an ending other than OK clears
    // the highlight below.
    dialog.SetSelectCallback([this](Item* organisation) { ShowOrganisation(organisation); });
    if (dialog.DoModal() != IDOK)
        HighlightOrganization(nullptr);
    if (dialog.Changed())
        SetModified(true);
}

void ReinfMenu::Reset() {
    TRACE_OP(1, "ReinfMenu::Reset");
    defaults_ = ReinforceDialog::Values();
    // The engine itself serves as a Date here, giving the scenario's date.
    defaults_.date = Engine();
    if (Jump()) {
        Jump()->PictureStale();
        Jump()->update();
    }
    ApplWindow::Reset();
    // Comes after the layer below has reset, so the order dialog refills from the state that reset
    // leaves.
    OrdersChanged();
}

void ReinfMenu::ResortScheduled() {
    TRACE_OP(1, "ReinfMenu::ResortScheduled");
    Engine().ResortScheduled();
}

void ReinfMenu::ShowHex(int x, int y) {
    TRACE_OP(2, "ReinfMenu::ShowHex");
    // A -1 in either coordinate stands for no hex, and the view then stays where it is.
    if (x != -1 && y != -1)
        SelectHex(x, y, false);
}

void ReinfMenu::ShowOrganisation(Item* organisation) {
    TRACE_OP(2, "ReinfMenu::ShowOrganisation");
    HighlightOrganization(organisation);
    const HexPair centre = Engine().OrgCentre(organisation);
    // If the centre is not on the map, the highlight still changes but the view does not move.
    if (Engine().OnMap(centre.x, centre.y))
        SelectHex(centre.x, centre.y, false);
}

} // namespace edit

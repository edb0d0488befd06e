/*
 * Carries out the editor commands that edit, place, move and remove unit counters. AddCommands
 * binds command ids to handlers. A typical handler calls RefreshAfterEdit, gets the hot spot and
 * its selected stack positions from UnitsAtHotSpot, changes the engine's data, shows the result
 * through ShowSelection and calls SetModified. Stack positions count from 1 and the panel's lines
 * from 0, so SelectedPositions and ShowSelection convert between them. OnTurn, OnTravelMode and
 * OnCombineBreakdown also leave a facing, travel and combined setting behind, which PlaceSelection
 * applies to counters placed later.
 */
#include "UnitsMenu.h"

#include "Auxiliary.h"
#include "BridgeBuildDialog.h"
#include "CompoundItem.h"
#include "Control.h"
#include "Draw.h"
#include "HexInfo.h"
#include "ItemTables.h"
#include "Logging.h"
#include "MessageBox.h"
#include "OrgTree.h"
#include "SelectionDialog.h"
#include "UnitDialog.h"
#include "UnitItem.h"

#include <QCursor>
#include <algorithm>

namespace edit {
namespace {
// In each text the line break parts the full description from the short label. The ids have to
// agree with those bound in AddCommands; 1701 to 1708 and 1802 are bound there without a prompt
// here.
const qx::CommandPrompt Prompts[] = {
    {301, "Move selected units to top of stack\nTo Top"},
    {302, "Move selected units to bottom of stack\nTo Bottom"},
    {303, "Turn selected units clockwise\nClockwise"},
    {304, "Turn selected units counterclockwise\nCounterclockwise"},
    {305, "Change Travel Mode of selected units\nChange Travel Mode"},
    {306, "Change Rail Mode of selected units\nChange Rail Mode"},
    {307, "Increase strength of selected units\nIncrease Strength"},
    {308, "Decrease strength of selected units\nDecrease Strength"},
    {309, "Increase fatigue of selected units\nIncrease Fatigue"},
    {310, "Decrease fatigue of selected units\nDecrease Fatigue"},
    {311, "Toggle disrupted state of selected units\nToggle Disrupted"},
    {312, "Toggle low ammo state of selected units\nToggle Low Ammo"},
    {313, "Toggle low fuel state of selected units\nToggle Low Fuel"},
    {314, "Toggle stockpiled state of selected units\nToggle Stockpiled"},
    {315, "Toggle fixed state of selected units\nToggle Fixed"},
    {316, "Toggle facing restriction state of selected units\nToggle Facing"},
    {317, "Toggle on-foot state of selected units\nToggle On-Foot"},
    {318, "Toggle patrol state of selected units\nToggle Patrol"},
    {319, "Combine or Breakdown selected units\nCombine/Breakdown"},
    {320, "Deploy or Recall Deception Units\nDeploy/Recall"},
    {321, "Toggle having persistent chemical weapon\nToggle Chemical"},
    {322, "Toggle having non-persistent chemical weapon\nToggle NP Chemical"},
    {323, "Toggle having nuclear weapon\nToggle Nuclear"},
    {324, "Toggle having UAV capability\nUAV Capability"},
    {325, "Remove selected units from map\nRemove Units"},
    {326, "Display Unit Dialog\nUnit Dialog"},
    {401, "Toggle Clearing Mines of selected units\nToggle Clearing Mines"},
    {402, "Establish or remove an engineer bridge\nToggle Bridge"},
    {403, "Toggle has-boats state of selected units\nToggle Has-Boats"},
};

// The keypad moves 1701-1706: the direction of each.
const int KeypadDirections[] = {DirectionSet::DownLeft, DirectionSet::Down, DirectionSet::DownRight,
                                DirectionSet::UpLeft,   DirectionSet::Up,   DirectionSet::UpRight};

// Positions below 1 give null without a search. The pointer leads into the list node itself, so a
// change made through it changes the stack, and it holds only as long as that node stays in the
// list.
Counter* CounterAt(Control& engine, int x, int y, int position) {
    ListNode<Counter>* node = position >= 1 ? ListNodeAt(engine.stacks(x, y), position) : nullptr;
    return node ? &node->value : nullptr;
}
} // namespace

UnitsMenu::UnitsMenu(WindowHooks hooks) : HexMenu(std::move(hooks)) {
    TRACE_OP(1, "UnitsMenu::UnitsMenu");
    AddCommands();
}

UnitsMenu::~UnitsMenu() {
    TRACE_OP(1, "UnitsMenu::~UnitsMenu");
}

// The handlers capture this, so the router may not run them once the menu is gone.
void UnitsMenu::AddCommands() {
    TRACE_OP(1, "UnitsMenu::AddCommands");
    qx::CommandRouter& router = Commands();
    router.Add(301, [this]() { OnStackOrder(true); });
    router.Add(302, [this]() { OnStackOrder(false); });
    router.Add(303, [this]() { OnTurn(true); });
    router.Add(304, [this]() { OnTurn(false); });
    router.Add(305, [this]() { OnTravelMode(); });
    router.Add(306, [this]() { OnRailMode(); });
    // One handler serves every id in this range that IsCounterEdit accepts, and the id is captured
    // by value so that each entry keeps its own. Ids in the range with a handler of their own,
    // such as 319 or 402, are bound separately below.
    for (int id = 307; id <= 403; ++id)
        if (unitrules::IsCounterEdit(id))
            router.Add(id, [this, id]() { OnCounterEdit(id); });
    router.Add(319, [this]() { OnCombineBreakdown(); });
    router.Add(320, [this]() { OnDeployRecallDeception(); });
    router.Add(325, [this]() { OnRemoveFromMap(); });
    router.Add(326, [this]() { OnDisplayUnitDialog(); });
    router.Add(402, [this]() { OnToggleBridge(); });
    for (int i = 0; i < 6; ++i) {
        // Command 1701 + i takes entry i of the table: 1701 moves DownLeft, 1704 UpLeft. The order
        // of the table is therefore part of the command numbering.
        const int direction = KeypadDirections[i];
        router.Add(1701 + i, [this, direction]() { OnKeypadMove(direction); });
    }
    router.Add(1707, [this]() { OnArrange(false); });
    router.Add(1708, [this]() { OnArrange(true); });
    router.Add(1802, [this]() { OnSelectUnits(); });
    router.SetPrompts(Prompts);
}

// PlaceSelection calls this straight after CheckPlacement, while the new counter is still the last
// of the stack; anything that reorders the stack in between would make the wrong counter join.
void UnitsMenu::JoinCurrentOperation(int x, int y) {
    TRACE_OP(1, "UnitsMenu::JoinCurrentOperation");
    Control& engine = Engine();
    const int last = ListCount(engine.stacks(x, y)) - 1;
    UpdateHex(x, y, &last, 1);
    if (!AddReinforcement(x, y, {last})) {
        const int position = last + 1;
        engine.RemoveCounters(x, y, &position, 1);
        UpdateHex(x, y, nullptr, 0);
    }
    // PlaceSelection has already taken the unit out of the dialog's tree, so the tree is rebuilt
    // to agree with either outcome.
    RebuildUnitDialog();
}

unitrules::Keys UnitsMenu::Keys() const {
    return unitrules::Keys{AltDown(), CtrlDown()};
}

void UnitsMenu::MakeDialogs() {
    TRACE_OP(1, "UnitsMenu::MakeDialogs");
    HexMenu::MakeDialogs();
}

// The units come from the current hot spot and go to the hex given; both must be on the map,
// otherwise nothing happens and no message is shown.
void UnitsMenu::MoveSelectedUnits(int x, int y) {
    TRACE_OP(1, "UnitsMenu::MoveSelectedUnits");
    Control& engine = Engine();
    const int hx = View()->CurrentX();
    const int hy = View()->CurrentY();
    if (!engine.OnMap(x, y) || !engine.OnMap(hx, hy))
        return;
    std::vector<int> positions = SelectedPositions();
    const int count = static_cast<int>(positions.size());
    // With no unit selected only the hot spot moves.
    if (count == 0) {
        UpdateHex(x, y, nullptr, 0);
        return;
    }
    // The refusal is asked for before MoveStack, so a refused move leaves both stacks and the hot
    // spot as they were.
    const CharString refusal = unitrules::MoveRefusal(engine, hx, hy, positions.data(), count, x, y);
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return;
    }
    engine.MoveStack(hx, hy, x, y, positions.data(), count);
    SetModified(true);
    // ShowSelection below is given only the target hex, so the hex the units have left is redrawn
    // here.
    View()->RedrawArea(hx, hy);
    View()->RedrawArea(x, y);
    ShowSelection(x, y, positions);
}

void UnitsMenu::OnArrange(bool turned) {
    TRACE_OP(1, "UnitsMenu::OnArrange");
    RefreshAfterEdit();
    const std::optional<HotSpotUnits> at = UnitsAtHotSpot();
    if (!at)
        return;
    // Both arrange methods take the same arguments, so choosing the member pointer first leaves a
    // single call to maintain. OnStackOrder and OnTurn do the same.
    const auto arrange = turned ? &Control::ArrangeCountersTurned : &Control::ArrangeCounters;
    (Engine().*arrange)(at->x, at->y, at->positions.data(), at->Count());
    View()->RedrawHex(at->x, at->y);
    SetModified(true);
}

void UnitsMenu::OnCombineBreakdown() {
    TRACE_OP(1, "UnitsMenu::OnCombineBreakdown");
    RefreshAfterEdit();
    std::optional<HotSpotUnits> at = UnitsAtHotSpot();
    if (!at)
        return;
    Control& engine = Engine();
    // Cleared first, so that the message shown after a failure cannot be the text of an earlier
    // refusal.
    engine.refusalText = "";
    if (!engine.CombineOrBreakdown(at->x, at->y, at->positions.data(), at->Count(), AltDown())) {
        ErrorMessage(engine.refusalText.c_str());
        return;
    }
    // The first selected counter, read after the change, decides whether later placements are
    // combined. Only its position stays selected, so {2, 3, 4} becomes {2}. The resize must stay
    // inside this test: on an empty list it would add a position 0, which ShowSelection would turn
    // into line -1.
    if (!at->positions.empty()) {
        const Counter* first = CounterAt(engine, at->x, at->y, at->positions.front());
        placementCombined_ = first && (first->flags & CounterCombined) != 0;
        at->positions.resize(1);
    }
    ShowSelection(at->x, at->y, at->positions);
    SetModified(true);
}

// Serves all the ids bound in the loop of AddCommands; the id tells EditCounter which property to
// change. A position without a counter is passed over.
void UnitsMenu::OnCounterEdit(int id) {
    TRACE_OP(1, "UnitsMenu::OnCounterEdit");
    RefreshAfterEdit();
    const std::optional<HotSpotUnits> at = UnitsAtHotSpot();
    if (!at)
        return;
    // The keys are read once, so all the counters of one command are edited under the same Alt and
    // Ctrl state even if a key is let go meanwhile.
    const unitrules::Keys keys = Keys();
    for (const int position : at->positions)
        if (Counter* counter = CounterAt(Engine(), at->x, at->y, position))
            unitrules::EditCounter(id, *counter, keys);
    ShowSelection(at->x, at->y, at->positions);
    SetModified(true);
}

void UnitsMenu::OnDeployRecallDeception() {
    TRACE_OP(1, "UnitsMenu::OnDeployRecallDeception");
    RefreshAfterEdit();
    const std::optional<HotSpotUnits> at = UnitsAtHotSpot();
    if (!at)
        return;
    unitrules::DeployRecallDeception(Engine(), at->x, at->y, at->positions.data(), at->Count());
    // The hot spot is made anew rather than through ShowSelection, so positions taken before the
    // deception units changed are not used again.
    MakeHotSpot(at->x, at->y);
    SetModified(true);
}

void UnitsMenu::OnDisplayUnitDialog() {
    TRACE_OP(1, "UnitsMenu::OnDisplayUnitDialog");
    RefreshAfterEdit();
    if (UnitDialog* units = AvailableUnits()) {
        // For a dialog that is already visible show does nothing, so raise is needed to bring it
        // in front of other windows.
        units->show();
        units->raise();
    }
}

void UnitsMenu::OnKeypadMove(int direction) {
    TRACE_OP(1, "UnitsMenu::OnKeypadMove");
    RefreshAfterEdit();
    int x = 0;
    int y = 0;
    // Adjacent writes the neighbour into x and y. When it returns false, as where no neighbour
    // exists in that direction, the command ends silently. Otherwise the move goes through
    // MoveSelectedUnits and meets the same refusals, and with nothing selected the keypad just
    // walks the hot spot.
    if (!Engine().Adjacent(direction, View()->CurrentX(), View()->CurrentY(), x, y))
        return;
    MoveSelectedUnits(x, y);
}

void UnitsMenu::OnRailMode() {
    TRACE_OP(1, "UnitsMenu::OnRailMode");
    RefreshAfterEdit();
    const std::optional<HotSpotUnits> at = UnitsAtHotSpot();
    if (!at)
        return;
    // The hex is tested once for the whole selection, before any unit is toggled.
    if (!Engine().HexHasRail(at->x, at->y)) {
        ErrorMessage("There is no valid rail line in current Hot Spot hex");
        return;
    }
    Engine().ToggleRailMode(at->x, at->y, at->positions.data(), at->Count());
    ShowSelection(at->x, at->y, at->positions);
    SetModified(true);
}

void UnitsMenu::OnRemoveFromMap() {
    TRACE_OP(1, "UnitsMenu::OnRemoveFromMap");
    RefreshAfterEdit();
    const std::optional<HotSpotUnits> at = UnitsAtHotSpot();
    // Nothing to remove is not asked about, and changes nothing.
    if (!at || at->positions.empty()) {
        ErrorMessage("No units are highlighted to remove from the map");
        return;
    }
    // The question is put only when Confirm() is true; any answer other than Yes leaves the units
    // in place.
    if (Confirm() && MessageBoxX("OK to remove selected units from map?", "Remove Dialog",
                                 MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    Engine().RemoveCounters(at->x, at->y, at->positions.data(), at->Count());
    SetModified(true);
    // The removed positions no longer stand for the same counters, so the hot spot is made anew.
    // PlaceSelection takes a placed unit out of the unit dialog, and the rebuild below is the
    // counterpart once its counter has left the map.
    MakeHotSpot(at->x, at->y);
    repaint();
    RebuildUnitDialog();
}

// Changes only what is selected, so SetModified is not called. The dialog works in the panel's
// lines from 0 on the way in and out, which is why its choice goes to UpdateHex without the
// conversion of ShowSelection.
void UnitsMenu::OnSelectUnits() {
    TRACE_OP(1, "UnitsMenu::OnSelectUnits");
    Control& engine = Engine();
    const int x = View()->CurrentX();
    const int y = View()->CurrentY();
    if (!engine.OnMap(x, y) || !engine.ForcesInHex(x, y)) {
        ErrorMessage("Hex is empty or contains unknown units");
        return;
    }
    SelectionDialog dialog(this, engine, x, y, Panel()->SelectedIndices(), QCursor::pos(),
                           InfoReader::Author);
    dialog.SetIconStyle(View()->UnitIconsOn());
    if (dialog.DoModal() != IDOK)
        return;
    const std::vector<int>& chosen = dialog.Chosen();
    UpdateHex(x, y, chosen.data(), static_cast<int>(chosen.size()));
}

void UnitsMenu::OnStackOrder(bool toTop) {
    TRACE_OP(1, "UnitsMenu::OnStackOrder");
    RefreshAfterEdit();
    const std::optional<HotSpotUnits> at = UnitsAtHotSpot();
    if (!at)
        return;
    const auto move = toTop ? &Control::StackToTop : &Control::StackToBottom;
    (Engine().*move)(at->x, at->y, at->positions.data(), at->Count());
    // The old positions are not selected again because they may now name other counters: once the
    // middle one of three has moved to either end, a different counter stands at position 2.
    RedrawHotSpot();
    SetModified(true);
}

// One unit without the bridge-engineer capability refuses the whole command.
void UnitsMenu::OnToggleBridge() {
    TRACE_OP(1, "UnitsMenu::OnToggleBridge");
    RefreshAfterEdit();
    const std::optional<HotSpotUnits> at = UnitsAtHotSpot();
    if (!at)
        return;
    Control& engine = Engine();
    const int x = at->x;
    const int y = at->y;
    const std::vector<int>& positions = at->positions;
    // The first loop only checks and collects, so a refusal comes before any counter has changed.
    // Entry i of counters belongs to entry i of positions, and the second loop relies on that
    // pairing.
    std::vector<Counter*> counters;
    for (const int position : positions) {
        Counter* counter = CounterAt(engine, x, y, position);
        if (!counter || !counter->unit || !(counter->unit->flags & UnitBridgeEngineer)) {
            ErrorMessage("Can only toggle bridges for Bridge Engineer units");
            return;
        }
        counters.push_back(counter);
    }
    for (size_t i = 0; i < counters.size(); ++i) {
        Counter& counter = *counters[i];
        // A counter that has a bridge gives it up at once, without a dialog; the others go on to
        // the choice of a direction. A mixed selection can thus lose and gain bridges in one
        // command.
        if (counter.flags & CounterHasBridge) {
            counter.flags &= ~CounterHasBridge;
            View()->RedrawArea(x, y);
            continue;
        }
        // The directions are asked for one position at a time, so a unit that cannot build is
        // reported and skipped while the rest go on. Cancelling the dialog likewise skips just
        // that unit.
        const DirectionSet allowed = engine.BridgeDirections(x, y, &positions[i], 1);
        if (allowed.IsEmpty() || allowed == DirectionSet::None) {
            ErrorMessage("Unit cannot build bridge in current state or location");
            continue;
        }
        BridgeBuildDialog dialog(allowed, this);
        if (dialog.DoModal() != IDOK)
            continue;
        counter.flags |= CounterHasBridge;
        // The chosen direction is stored as the counter's facing, so building a bridge also turns
        // the unit.
        counter.facing = dialog.Direction();
        View()->RedrawArea(x, y);
    }
    ShowSelection(x, y, positions);
    SetModified(true);
}

void UnitsMenu::OnTravelMode() {
    TRACE_OP(1, "UnitsMenu::OnTravelMode");
    RefreshAfterEdit();
    const std::optional<HotSpotUnits> at = UnitsAtHotSpot();
    if (!at)
        return;
    Control& engine = Engine();
    engine.ToggleTravelMode(at->x, at->y, at->positions.data(), at->Count());
    // Read after the toggle, so later placements take the mode the first selected counter has now.
    // With nothing selected the setting stays as it was.
    if (!at->positions.empty())
        if (const Counter* first = CounterAt(engine, at->x, at->y, at->positions.front()))
            placementTravel_ = (first->flags & CounterTravel) != 0;
    ShowSelection(at->x, at->y, at->positions);
    SetModified(true);
}

// The placement facing turns with every choice, whether or not a unit is selected.
void UnitsMenu::OnTurn(bool clockwise) {
    TRACE_OP(1, "UnitsMenu::OnTurn");
    RefreshAfterEdit();
    placementFacing_ = clockwise ? placementFacing_.Clockwise() : placementFacing_.CounterClockwise();
    // Comes before the hot spot test, so a turn made while the hot spot is off the map counts as a
    // change too.
    SetModified(true);
    const std::optional<HotSpotUnits> at = UnitsAtHotSpot();
    if (!at)
        return;
    const auto turn = clockwise ? &Control::TurnFacingClockwise : &Control::TurnFacingCounterclockwise;
    (Engine().*turn)(at->x, at->y, at->positions.data(), at->Count());
    ShowSelection(at->x, at->y, at->positions);
}

// The tests run from the choice in the dialog, through other uses of the unit, to the hex itself.
// Air units branch off before the hex matters, and a unit shared with another operation branches
// off once its counter is down.
void UnitsMenu::PlaceSelection(int x, int y) {
    TRACE_OP(1, "UnitsMenu::PlaceSelection");
    RefreshAfterEdit();
    UnitDialog* units = AvailableUnits();
    Item* item = units ? units->Tree().GetSelectedObject() : nullptr;
    const CharString refusal = unitrules::PlaceRefusal(item);
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return;
    }
    // The cast is valid only because PlaceRefusal has turned away a missing choice and formations;
    // a looser test there would break it.
    auto* unit = static_cast<UnitItem*>(item);
    Control& engine = Engine();
    // A unit stands in one place only, supply units too: a second counter would not read back, and one
    // beside an operation's would be fielded twice.
    if (engine.UsesUnit(unit, CurrentStrategy(), CurrentOperation())) {
        ErrorMessage(
            (CharString(unit->name) + " is already on the map, scheduled or in an operation").c_str());
        // The dialog was still offering a unit that is in use, so its tree is rebuilt.
        RebuildUnitDialog();
        return;
    }
    // Only another operation of the current strategy uses it: the unit may join this operation too, as
    // the operations are alternatives, but never stay on the map beside them.
    const bool shared = engine.UsesUnit(unit, nullptr, nullptr);
    // Joining an operation starts from a counter in a hex's stack, which an air unit never gets
    // here.
    if (shared && unit->mobility == MobilityAIR) {
        ErrorMessage(
            (CharString(unit->name) + " is in another operation and cannot join the air list").c_str());
        return;
    }
    // Handled ahead of the OnMap test, so the hex plays no part for an air unit, nor do the
    // placement settings.
    if (unit->mobility == MobilityAIR) {
        ListAppend(engine.airUnits, Counter(unit));
        units->RemoveSelected();
        SetModified(true);
        return;
    }
    if (!engine.OnMap(x, y))
        return;
    // Facing and travel mode are set before CheckPlacement, so the check judges the counter as it
    // will stand.
    Counter counter(unit);
    counter.facing = placementFacing_;
    if (placementTravel_)
        counter.flags |= CounterTravel;
    Panel()->LoadNationBitmap(*unit);
    // An empty text means the counter now stands last in the hex's stack; no other call here adds
    // it, and the steps below look for it there.
    const CharString placed = engine.CheckPlacement(counter, x, y);
    if (placed.Length() > 0) {
        ErrorMessage(placed.c_str());
        return;
    }
    // Taken from the tree only now, so a refused unit can still be chosen for another hex.
    units->RemoveSelected();
    if (shared) {
        JoinCurrentOperation(x, y);
        return;
    }
    // No positions are passed, and true takes the place of the Alt key state that
    // OnCombineBreakdown hands over.
    if (placementCombined_)
        engine.CombineOrBreakdown(x, y, nullptr, 0, true);
    // Counted after the combining, which can change the length of the stack. The result is a line
    // from 0: 2 for a stack of three.
    const int last = ListCount(engine.stacks(x, y)) - 1;
    UpdateHex(x, y, &last, 1);
    SetModified(true);
}

std::vector<int> UnitsMenu::SelectedPositions() const {
    std::vector<int> positions = Panel()->SelectedIndices();
    if (positions.size() > static_cast<size_t>(HexInfo::MaxSelected))
        positions.resize(HexInfo::MaxSelected);
    for (int& position : positions)
        ++position;
    return positions;
}

void UnitsMenu::SetUnitIcons(bool on) {
    TRACE_OP(1, "UnitsMenu::SetUnitIcons");
    HexMenu::SetUnitIcons(on);
}

// The vector is taken by value, so the caller's positions keep counting from 1 while {1, 3} is
// shown as lines {0, 2}. An empty vector shows the hex with nothing selected.
void UnitsMenu::ShowSelection(int x, int y, std::vector<int> positions) {
    for (int& position : positions)
        --position;
    UpdateHex(x, y, positions.data(), static_cast<int>(positions.size()));
}

// No value means the hot spot is off the map; a value with empty positions means it is on the map
// with nothing selected. Callers that test only for a value still run in the second case, with a
// count of 0.
std::optional<UnitsMenu::HotSpotUnits> UnitsMenu::UnitsAtHotSpot() const {
    TRACE_OP(2, "UnitsMenu::UnitsAtHotSpot");
    const int x = View()->CurrentX();
    const int y = View()->CurrentY();
    if (!Engine().OnMap(x, y))
        return std::nullopt;
    return HotSpotUnits{x, y, SelectedPositions()};
}

} // namespace edit

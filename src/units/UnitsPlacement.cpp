// Placement of counters, stack order and removal, and the per-hex queries.
#include "Bounding.h"
#include "CompoundItem.h"
#include "Logging.h"
#include "UnitItem.h"
#include "Units.h"
#include "WideInt.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Nodes = std::vector<ListNode<Counter>*>;

// Positions refer to the stack as it was when the call began: the nodes are taken before anything
// moves, so removing one never disturbs the walk over the others. A position given twice counts once.
Nodes NodesAt(const List<Counter>& stack, const int* positions, int count) {
    Nodes nodes;
    for (int i = 0; i < count; ++i) {
        // Positions count from 1. Values below 1 or past the end are dropped, and the result keeps
        // the order given, not that of the stack: {3, 1, 3} yields the third counter, then the
        // first.
        if (positions[i] >= 1) {
            ListNode<Counter>* node = ListNodeAt(stack, positions[i]);
            if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
                nodes.push_back(node);
        }
    }
    return nodes;
}

bool IsHelicopter(const Counter& counter) {
    return counter.unit && counter.unit->mobility == MobilityHEL;
}

bool IsFlyingHelicopter(const Counter& counter) {
    return IsHelicopter(counter) && (counter.flags & CounterTravel);
}

// Both ends are included, and a lastTurn of 0 means no end: 3 and 5 cover turns 3, 4 and 5, while
// 3 and 0 cover turn 3 onward.
bool ObjectiveInForce(const Objective& objective, int turn) {
    return objective.firstTurn <= turn && (objective.lastTurn == 0 || turn <= objective.lastTurn);
}

// A counter plots the hex for its side unless it is an engineer, whose plotted flag means a bridge.
bool PlotsHex(const Counter& counter, int x, int y) {
    return (counter.flags & CounterPlotted) && counter.plotted.x == x && counter.plotted.y == y &&
           counter.unit && counter.unit->type != TypeENG && !(counter.unit->flags & UnitBridgeEngineer);
}

int PlotMark(int side) {
    return side == 0 ? HexPlotMark0 : HexPlotMark1;
}

// A hexside is stored twice, once in each hex that shares it, and this keeps both copies equal.
// Setting Up here also sets the opposite direction in the hex above.
void SetHexsideSet(const Map& map, HexGrid<DirectionSet>& grid, int x, int y, DirectionSet set) {
    grid(x, y) = set;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        // At the map's edge there is no neighbour and so no second copy to write.
        if (!map.Adjacent(d, x, y, nx, ny))
            continue;
        if (set.Contains(d))
            grid(nx, ny) |= d.Opposite();
        else
            grid(nx, ny).Remove(d.Opposite());
    }
}

// Collects formations that can take attachments, and from each its direct members that may be
// moved, headquarters left out. Only items for which IsUpperCase() holds are taken on either side.
void AddOrgTargets(const Item* item, int side, List<Item*>& units, List<Item*>& targets, bool corpsAllowed) {
    // Tested before the cast below, which is valid only for formations; it also ends the recursion
    // at the units.
    if (item->IsUnit())
        return;
    const auto* formation = static_cast<const CompoundItem*>(item);
    if (SideOfNation(formation->nation) == side && IsAttachmentTarget(formation, corpsAllowed) &&
        formation->IsUpperCase()) {
        ListAppend(targets, const_cast<Item*>(item));
        for (const ListNode<Item*>* child = formation->children.head; child; child = child->next) {
            const Item* member = child->value;
            if (member->IsUpperCase() &&
                (!member->IsUnit() || static_cast<const UnitItem*>(member)->type != TypeHQ))
                ListAppend(units, child->value);
        }
    }
    // The descent goes on whether or not this formation qualified, since suitable ones may lie
    // deeper.
    for (const ListNode<Item*>* child = formation->children.head; child; child = child->next)
        AddOrgTargets(child->value, side, units, targets, corpsAllowed);
}

} // namespace

void Units::AddExited(const Counter& counter) {
    TRACE_OP(1, "Units::AddExited");
    ListAppend(exited, counter);
    // Attached units get entries of their own as fresh counters, so each can be found in the
    // exited list under its own unit.
    for (const ListNode<UnitItem*>* node = counter.attached.head; node; node = node->next)
        ListAppend(exited, Counter(node->value));
}

void Units::ArrangeCounters(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Units::ArrangeCounters");
    std::vector<Counter*> counters;
    for (ListNode<Counter>* node : NodesAt(stacks(x, y), positions, count)) {
        // The old display is cleared first; otherwise UsedDisplays would count the counter's own
        // place as taken and push it aside.
        node->value.display = DirectionSet::None;
        counters.push_back(&node->value);
    }
    AssignDisplays(counters.data(), static_cast<int>(counters.size()), x, y, false);
}

// Works as ArrangeCounters does, but each counter's search starts from the direction opposite to
// its facing.
void Units::ArrangeCountersTurned(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Units::ArrangeCountersTurned");
    std::vector<Counter*> counters;
    for (ListNode<Counter>* node : NodesAt(stacks(x, y), positions, count)) {
        node->value.display = DirectionSet::None;
        counters.push_back(&node->value);
    }
    AssignDisplays(counters.data(), static_cast<int>(counters.size()), x, y, true);
}

// An odd number of counters keeps one on its own facing; an even number spreads around it.
void Units::AssignDisplays(Counter* const* counters, int count, int x, int y, bool turned) const {
    TRACE_OP(2, "Units::AssignDisplays");
    static const int oddOffsets[] = {0, -1, 1, -2, 2, 6};
    static const int evenOffsets[] = {-1, 1, -2, 2, 6, 0};
    // One counter facing Up tries Up first. Two facing Up skip it and take the directions one step
    // to either side; four take one and two steps to each side, as far as these are free.
    const int* offsets = count % 2 != 0 ? oddOffsets : evenOffsets;
    // Starts with the directions held by counters already in the hex, so the new ones are fitted
    // around them.
    int used = UsedDisplays(x, y);
    for (int i = 0; i < count; ++i) {
        Counter& counter = *counters[i];
        const DirectionSet start = turned ? counter.facing.Opposite() : counter.facing;
        // Stands if no candidate is free: counters then share a direction instead of having none.
        counter.display = start;
        for (int k = 0; k < 6; ++k) {
            const DirectionSet candidate = start.Rotate(offsets[k]);
            if (!(used & candidate)) {
                counter.display = candidate;
                break;
            }
        }
        // Marks the place as taken, so the next counter in this call does not choose it too.
        used |= counter.display;
    }
}

// Finds the free direction nearest to the facing, trying the lower offset first; if all six are
// taken the counter shares its own facing. The counter itself is not changed, so the caller must
// store the result.
DirectionSet Units::ChooseDisplay(const Counter& counter, int x, int y) const {
    TRACE_OP(1, "Units::ChooseDisplay");
    static const int offsets[] = {0, -1, 1, -2, 2, 3};
    const int used = UsedDisplays(x, y);
    for (int offset : offsets) {
        const DirectionSet candidate = counter.facing.Rotate(offset);
        if (!(used & candidate))
            return candidate;
    }
    return counter.facing;
}

// Clears the marks on the map, not the plotted flags of the counters; UpdatePlotMark on such a hex
// would set the mark again while a counter still plots it.
void Units::ClearPlotMarks(int forSide) {
    TRACE_OP(1, "Units::ClearPlotMarks");
    if (forSide < 0 || forSide > 1)
        return;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            ClearHexFlag(x, y, PlotMark(forSide));
    }
}

// One command for both directions. If every chosen counter is already combined, each gives up its
// last attached unit; otherwise the others are merged into the one whose position was given first.
void Units::CombineUnits(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Units::CombineUnits");
    List<Counter>& stack = stacks(x, y);
    const Nodes nodes = NodesAt(stack, positions, count);
    if (nodes.empty())
        return;
    const bool allCombined = std::all_of(nodes.begin(), nodes.end(), [](const ListNode<Counter>* node) {
        return (node->value.flags & CounterCombined) != 0;
    });
    if (!allCombined) {
        Counter& first = nodes.front()->value;
        // A merge needs at least two counters, and a first counter with a bridge refuses it
        // altogether. Others with a bridge are merely passed over and stay in the stack.
        if (nodes.size() < 2 || (first.flags & CounterHasBridge))
            return;
        for (size_t i = 1; i < nodes.size(); ++i) {
            Counter& other = nodes[i]->value;
            if (other.flags & CounterHasBridge)
                continue;
            // Fatigue is averaged by strength: 300 at fatigue 100 and 100 at fatigue 200 give
            // (30000 + 20000) / 400 = 125. Summing in long long keeps two large strengths from
            // overflowing.
            const long long total = static_cast<long long>(first.strength) + other.strength;
            // Two empty counters have no weights; the first keeps its fatigue. A strength below 0 from the
            // file weighs against the other: the mean is held on the fatigue scale.
            if (total > 0)
                first.fatigue = ClampedToInt(
                    std::clamp<long long>((static_cast<long long>(first.fatigue) * first.strength +
                                           static_cast<long long>(other.fatigue) * other.strength) /
                                              total,
                                          0, Counter::MaxFatigue));
            // Must follow the fatigue mean, which still needs the old strength as its weight.
            first.strength = ClampedToInt(total);
            // The merged counter has moved as far as its furthest member, so merging wins back no
            // movement.
            first.moved = std::max(first.moved, other.moved);
            // Digging in survives only if both were doing it. It is cleared on both counters
            // because the flags are joined with OR below, which would bring it back from the other
            // one.
            if (((first.flags ^ other.flags) & CounterDiggingIn) != 0) {
                first.flags &= ~CounterDiggingIn;
                other.flags &= ~CounterDiggingIn;
            }
            if ((first.flags | other.flags) & CounterTravel) {
                first.flags |= CounterTravel;
                other.flags |= CounterTravel;
            }
            // Kept only when both counters have it, and cleared on both for the same reason as
            // digging in.
            if (!((first.flags & other.flags) & CounterStockpiled)) {
                first.flags &= ~CounterStockpiled;
                other.flags &= ~CounterStockpiled;
            }
            // The merged counter keeps the first one's plotted hex, so the other's flag must not
            // pass over without the hex it refers to.
            other.flags &= ~CounterPlotted;
            first.flags |= other.flags;
            // After the join a counter could be both broken and disrupted; broken takes
            // precedence.
            if (first.flags & CounterBroken)
                first.flags &= ~CounterDisrupted;
            // The other's own unit goes in ahead of the units attached to it. A split takes units
            // from the end, so they come off in the reverse of this order.
            if (other.unit)
                ListAppend(first.attached, other.unit);
            ListAppendAll(first.attached, other.attached);
            ListRemove(stack, nodes[i]);
        }
        first.flags |= CounterCombined;
        return;
    }
    for (ListNode<Counter>* node : nodes) {
        Counter& counter = node->value;
        // The head's prev link leads to the tail, so the last unit is reached without a walk. A
        // counter flagged as combined with nothing attached just loses the flag.
        ListNode<UnitItem*>* last = counter.attached.head ? counter.attached.head->prev : nullptr;
        if (!last) {
            counter.flags &= ~CounterCombined;
            continue;
        }
        UnitItem* unit = last->value;
        const int n = ListCount(counter.attached);
        const int full = unit->strength;
        const int total = counter.TotalStrength();
        // An even share among the attached units and the counter's own: 900 with one unit attached
        // gives 450.
        int share = counter.strength / (n + 1);
        // The rest must fit into the units that stay. With total 1000, full 800 and strength 900,
        // an even share leaves 450 where only 200 fit, so the share rises to 800 + 900 - 1000 =
        // 700.
        if (counter.strength - share > 1LL * total - full)
            share = ClampedToInt(1LL * full + counter.strength - total);
        const int taken = std::min(full, share);
        // A share of 0, or one that would leave the counter empty, brings out no counter of its
        // own.
        if (taken != 0 && taken < counter.strength) {
            Counter broken(unit);
            broken.strength = taken;
            broken.fatigue = counter.fatigue;
            broken.moved = counter.moved;
            broken.facing = counter.facing;
            // The plot stays with the original counter, so no plot mark changes, and neither the
            // bridge nor the combined state is handed on.
            broken.flags = counter.flags & ~(CounterCombined | CounterHasBridge | CounterPlotted);
            // Needs the facing set above, and runs before the insertion so that the new counter
            // does not count itself.
            broken.display = ChooseDisplay(broken, x, y);
            InsertCounterAfter(x, y, node, broken);
            counter.strength = ClampedToInt(1LL * counter.strength - taken);
        }
        ListRemove(counter.attached, last);
        // Each call takes one unit off, so a counter with three attached needs three calls before
        // the flag goes.
        if (!counter.attached.head)
            counter.flags &= ~CounterCombined;
    }
}

void Units::CopyCounterList(List<Counter>& destination, const List<Counter>& source) const {
    TRACE_OP(2, "Units::CopyCounterList");
    ListAssign(destination, source);
}

void Units::EliminateCounter(int x, int y, const Counter& counter) {
    TRACE_OP(1, "Units::EliminateCounter");
    List<Counter>& stack = stacks(x, y);
    ListNode<Counter>* node = stack.head;
    // The counter is matched by address, not by content: pass a reference into this stack, or it
    // is added to the eliminated list without being removed here.
    while (node && &node->value != &counter)
        node = node->next;
    // The reference may point into the node about to be removed, so everything after the removal
    // works from this copy. No loss is booked here; that is ApplyLoss's part.
    const Counter copy = counter;
    ListAppend(eliminated, copy);
    if (node)
        ListRemove(stack, node);
    UpdatePlotMark(copy.plotted.x, copy.plotted.y, copy.Side());
    if (!stack.head && HexFlag(x, y, HexAnyFortification))
        SetHexFlag(x, y, HexVacated);
}

void Units::EliminateHex(int x, int y) {
    TRACE_OP(1, "Units::EliminateHex");
    List<Counter>& stack = stacks(x, y);
    ListNode<Counter>* node = stack.head;
    while (node) {
        ListNode<Counter>* next = node->next;
        // Helicopters in flight survive what destroys the hex, which sets this apart from
        // EliminateHexCounters.
        if (!IsFlyingHelicopter(node->value)) {
            // Taken before ApplyLoss and the removal, because the plot and side are needed once
            // the node is gone.
            const Counter copy = node->value;
            ApplyLoss(node->value, node->value.strength);
            ListRemove(stack, node);
            UpdatePlotMark(copy.plotted.x, copy.plotted.y, copy.Side());
        }
        node = next;
    }
}

void Units::EliminateHexCounters(int x, int y) {
    TRACE_OP(1, "Units::EliminateHexCounters");
    List<Counter>& stack = stacks(x, y);
    // Plots and sides are noted first, since the whole stack is freed in one go; the marks are
    // then worked out with none of these counters left to hold them.
    std::vector<std::pair<HexPair, int>> marks;
    for (ListNode<Counter>* node = stack.head; node; node = node->next) {
        marks.emplace_back(node->value.plotted, node->value.Side());
        ApplyLoss(node->value, node->value.strength);
    }
    ListFreeAll(stack);
    for (const auto& [plotted, counterSide] : marks)
        UpdatePlotMark(plotted.x, plotted.y, counterSide);
}

// A strength below 0 from the file brings nothing out: it never takes points from the side.
void Units::ExitUnits(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Units::ExitUnits");
    long long value = 0;
    for (const ListNode<Counter>* node : NodesAt(stacks(x, y), positions, count)) {
        const Counter& counter = node->value;
        AddExited(counter);
        // none
        if (counter.unit)
            value = ClampedToInt(
                value + ClampedToInt(std::max(counter.strength, 0) * 1LL * counter.unit->PointValue()) *
                            (counter.unit->StrengthClass() != ClassMen ? 10LL : 1LL));
    }
    Objective& objective = objectives(x, y);
    // Checked before the counters leave, since the occupant of the hex may be another or nobody
    // afterwards. One type asks for the owner's side, the other for the exact nation. The points
    // are held within the same distance either side of 0.
    if (ObjectiveInForce(objective, turn) &&
        ((objective.type == ObjectiveExit && SideOfNation(objective.nation) == OccupyingSide(x, y)) ||
         (objective.type == ObjectiveExitNation && OccupyingNation(x, y) == objective.nation)))
        objective.points =
            static_cast<int>(std::clamp(objective.points + value, -2147483647LL, 2147483647LL));
    // The stack has not changed since the walk above, so the same positions still name the same
    // counters.
    RemoveCounters(x, y, positions, count);
}

// Returns the position in the stack, counted from 1, of the first match, going column by column; 0
// means not found, with x and y untouched. Only a counter's own unit is compared, not those
// attached to it.
int Units::FindUnit(const Item* item, int& x, int& y, bool byFormation, bool hqOnly) const {
    TRACE_OP(1, "Units::FindUnit");
    for (int hx = 0; hx < width; ++hx) {
        for (int hy = 0; hy < height; ++hy) {
            int position = 1;
            for (const ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next, ++position) {
                const UnitItem* unit = node->value.unit;
                // By formation, the unit's direct parent must be the item; a formation further up
                // does not match.
                if (!unit || (byFormation ? static_cast<const Item*>(unit->parent) != item : unit != item))
                    continue;
                if (hqOnly && !unit->IsHQ())
                    continue;
                x = hx;
                y = hy;
                return position;
            }
        }
    }
    return 0;
}

// Compares ids, not addresses, so a different object carrying the same id is found as well.
int Units::FindUnitById(const Item* item, int& x, int& y) const {
    TRACE_OP(1, "Units::FindUnitById");
    for (int hx = 0; hx < width; ++hx) {
        for (int hy = 0; hy < height; ++hy) {
            int position = 1;
            for (const ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next, ++position) {
                if (node->value.unit && node->value.unit->id == item->id) {
                    x = hx;
                    y = hy;
                    return position;
                }
            }
        }
    }
    return 0;
}

bool Units::HasPartisan(int x, int y, int forSide) const {
    TRACE_OP(4, "Units::HasPartisan");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        const Counter& counter = node->value;
        if (counter.Side() != forSide || !counter.unit || counter.unit->type != TypePRT ||
            (counter.flags & CounterTravel))
            continue;
        // In a WWI battle a broken or disrupted partisan does not count; elsewhere its state makes
        // no difference.
        if (IsWWI() && (counter.flags & (CounterBroken | CounterDisrupted)))
            continue;
        return true;
    }
    return false;
}

// Searches the counters in hexLists, which are kept apart from the stacks on the map.
bool Units::HasSideInHexList(int x, int y, int forSide) const {
    TRACE_OP(3, "Units::HasSideInHexList");
    for (const ListNode<Counter>* node = hexLists(x, y).head; node; node = node->next) {
        if (node->value.Side() == forSide)
            return true;
    }
    return false;
}

// In phased play single-use units go at the change from the Assault phase only.
bool Units::HasSingleUseUnits() const {
    TRACE_OP(1, "Units::HasSingleUseUnits");
    if ((optionFlags & OptionManualDefensiveFire) && phase != AssaultPhase)
        return false;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                if (node->value.unit && (node->value.unit->flags & UnitSingleUse))
                    return true;
            }
        }
    }
    return false;
}

bool Units::HexEnemyKnown(int x, int y) const {
    TRACE_OP(4, "Units::HexEnemyKnown");
    return ForcesInHex(x, y) || HexSpottedTwo(x, y) || HexSpottedThree(x, y);
}

bool Units::HexSpottedThree(int x, int y) const {
    TRACE_OP(4, "Units::HexSpottedThree");
    // A spotted state without counters in the hex does not count, so an empty hex gives false here
    // and in HexSpottedTwo.
    return SpottedState(x, y) == 3 && stacks(x, y).head;
}

bool Units::HexSpottedTwo(int x, int y) const {
    TRACE_OP(4, "Units::HexSpottedTwo");
    return SpottedState(x, y) == 2 && stacks(x, y).head;
}

bool Units::HexUnitsKnown(int x, int y) const {
    TRACE_OP(4, "Units::HexUnitsKnown");
    if (SpottedState(x, y) != 0)
        return true;
    // Units of a side not under fog of war are known without being spotted.
    const int occupant = OccupyingSide(x, y);
    if (occupant != -1 && !IsAIFogOfWar(occupant))
        return true;
    if (spotted[0](x, y) != 0 && !IsAIFogOfWar(0))
        return true;
    if (spotted[1](x, y) != 0 && !IsAIFogOfWar(1))
        return true;
    // Reached when nothing above made the hex known. It then counts as known only if neither side
    // is under fog of war, as with an empty, unspotted hex in a battle played in the open.
    if (IsAIFogOfWar(0))
        return false;
    return !IsAIFogOfWar(1);
}

// Helicopters in travel mode are in the air.
bool Units::HoldsGround(int x, int y) const {
    TRACE_OP(4, "Units::HoldsGround");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        if (!IsFlyingHelicopter(node->value))
            return true;
    }
    return false;
}

bool Units::InOrgOfSide(const Item* formation, const Counter& counter) const {
    TRACE_OP(4, "Units::InOrgOfSide");
    return formation && formation->Contains(counter.unit) &&
           counter.Side() == SideOfNation(formation->nation);
}

// Inserting after a node means inserting before its successor. For the last node that successor is
// null, and a null node hands on the same place.
void Units::InsertCounterAfter(int x, int y, ListNode<Counter>* node, const Counter& counter) {
    TRACE_OP(1, "Units::InsertCounterAfter");
    ListInsertBefore(stacks(x, y), node ? node->next : nullptr, counter);
}

// A formation without a headquarters takes no attachments. Nation 26 attaches at EchelonD alone,
// whatever corpsAllowed says; for the others that switch adds EchelonK to EchelonA.
bool IsAttachmentTarget(const Item* formation, bool corpsAllowed) {
    TRACE_OP(1, "IsAttachmentTarget");
    constexpr int Israeli = 26;
    if (!formation || formation->IsUnit() || !formation->HasHQ())
        return false;
    if (formation->nation == Israeli)
        return formation->echelon == EchelonD;
    return formation->echelon == EchelonA || (corpsAllowed && formation->echelon == EchelonK);
}

// The box is extended and not reset, so several formations can be gathered into one. The formation
// must not be null, since it is used without a test.
void Units::MarkOrgHexes(BoundingBox& box, const Item* formation) const {
    TRACE_OP(1, "Units::MarkOrgHexes");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                if (node->value.unit && formation->Contains(node->value.unit->parent)) {
                    box.Extend(x, y);
                    // One matching counter puts the hex in the box; the rest of the stack can add
                    // nothing.
                    break;
                }
            }
        }
    }
}

void Units::MoveStack(int x1, int y1, int x2, int y2, int* positions, int count) {
    TRACE_OP(2, "Units::MoveStack");
    // Two hexes that do not adjoin give no direction, and the counters then keep their facing.
    const DirectionSet direction(x1, y1, x2, y2);
    const bool adjacent = direction != DirectionSet::None;
    const Nodes nodes = NodesAt(stacks(x1, y1), positions, count);
    // Both stay true when no position is valid, so an empty move marks neither hex as vacated or
    // breached.
    bool allHelicopters = true;
    bool allTravelling = true;
    std::vector<Counter*> moving;
    for (ListNode<Counter>* node : nodes) {
        Counter& counter = node->value;
        allHelicopters = allHelicopters && IsHelicopter(counter);
        allTravelling = allTravelling && (counter.flags & CounterTravel);
        // A counter that laid a bridge faces back over it unless it stands in water.
        if (adjacent && (counter.flags & CounterHasBridge) && HexTerrain(x2, y2) != TerrainWater)
            counter.facing = direction.Opposite();
        else if (adjacent)
            counter.facing = direction;
        counter.workFlags &= ~WorkRetreatTravel;
        UpdatePlotMark(counter.plotted.x, counter.plotted.y, counter.Side());
        moving.push_back(&counter);
    }
    // Done before the counters join the new stack, so that only those already there count as
    // holding a display.
    AssignDisplays(moving.data(), static_cast<int>(moving.size()), x2, y2, false);
    // Taking them from last to first while prepending keeps their order: A and B go on as B, then
    // A, and end with A on top of B. The value is read before its node is removed.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        ListPrepend(stacks(x2, y2), (*node)->value);
        ListRemove(stacks(x1, y1), *node);
    }
    // The moved counters now lead the new stack, so the caller can go on using the same array for
    // them.
    for (int i = 0; i < count; ++i)
        positions[i] = i + 1;
    // Needs the old stack after the removal. Helicopters, or counters that were all in travel
    // mode, leave a fortification without marking it as vacated.
    if (HexFlag(x1, y1, HexAnyFortification) && !stacks(x1, y1).head && !allHelicopters && !allTravelling)
        SetHexFlag(x1, y1, HexVacated);
    if (HexFlag(x2, y2, HexMinesOrObstacles) && !allHelicopters)
        SetHexFlag(x2, y2, HexBreach);
    // Comes last because ownership is read from the counters now standing in the hex.
    ObjectiveOwner(x2, y2);
}

// Exit objectives (types 1 and 3) change hands by leaving, not by holding.
void Units::ObjectiveOwner(int x, int y) {
    TRACE_OP(2, "Units::ObjectiveOwner");
    Objective& objective = objectives(x, y);
    if (!HoldsGround(x, y) || !ObjectiveInForce(objective, turn))
        return;
    if (objective.type != ObjectiveNormal && objective.type != ObjectiveSurrender)
        return;
    // The owner changes only when the side does: a nation moving onto an objective held by another
    // of its own side leaves that one as owner.
    if (OccupyingSide(x, y) != SideOfNation(objective.nation))
        objective.nation = OccupyingNation(x, y);
}

// Gives -1 both for an empty hex and for a top counter without a unit.
int Units::OccupyingNation(int x, int y) const {
    TRACE_OP(4, "Units::OccupyingNation");
    const Counter* top = TopCounter(x, y);
    return top && top->unit ? top->unit->nation : -1;
}

void Units::PlaceCounter(const Counter& counter, int x, int y) {
    TRACE_OP(1, "Units::PlaceCounter");
    Counter placed = counter;
    // Chosen before the counter joins the stack, so it does not find its own place taken. The
    // counter goes in at the bottom.
    placed.display = ChooseDisplay(counter, x, y);
    ListAppend(stacks(x, y), placed);
}

// The plot marks are recomputed once the counter is gone, so that it no longer holds its mark.
void Units::RemoveCounters(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Units::RemoveCounters");
    List<Counter>& stack = stacks(x, y);
    for (ListNode<Counter>* node : NodesAt(stack, positions, count)) {
        const HexPair plotted = node->value.plotted;
        const int counterSide = node->value.Side();
        ListRemove(stack, node);
        UpdatePlotMark(plotted.x, plotted.y, counterSide);
    }
    // Tested once the last chosen counter is out: a fortified hex is vacated only when nobody is
    // left in it.
    if (!stack.head && HexFlag(x, y, HexAnyFortification))
        SetHexFlag(x, y, HexVacated);
}

// Replaces the hex's whole set; directions missing from the argument are cleared in the neighbours
// too. To add one hexside, pass the old set with it included. The other hexside setters work the
// same way.
void Units::SetBridgeDamage(int x, int y, DirectionSet set) {
    TRACE_OP(2, "Units::SetBridgeDamage");
    SetHexsideSet(*this, bridgeDamage, x, y, set);
}

void Units::SetFerry(int x, int y, DirectionSet set) {
    TRACE_OP(4, "Units::SetFerry");
    SetHexsideSet(*this, ferries, x, y, set);
}

void Units::SetFerryUsed(int x, int y, DirectionSet set) {
    TRACE_OP(4, "Units::SetFerryUsed");
    SetHexsideSet(*this, ferriesUsed, x, y, set);
}

// Appends to both lists without clearing them, so the caller decides whether to start with empty
// ones.
void Units::SetOrgTargets(int forSide, List<Item*>& units, List<Item*>& targets, bool corpsAllowed) const {
    TRACE_OP(1, "Units::SetOrgTargets");
    for (const ListNode<Item*>* node = ob.items.head; node; node = node->next)
        AddOrgTargets(node->value, forSide, units, targets, corpsAllowed);
}

// Every forSide other than 0 goes to the second grid, -1 included; SideHexValue reads by the same
// rule.
void Units::SetSideHexValue(int x, int y, int forSide, int value) {
    TRACE_OP(1, "Units::SetSideHexValue");
    sideValues[forSide == 0 ? 0 : 1](x, y) = value;
}

void Units::SetTankDitch(int x, int y, DirectionSet set) {
    TRACE_OP(4, "Units::SetTankDitch");
    SetHexsideSet(*this, tankDitches, x, y, set);
}

void Units::SetWiredBridge(int x, int y, DirectionSet set) {
    TRACE_OP(4, "Units::SetWiredBridge");
    SetHexsideSet(*this, wiredBridges, x, y, set);
}

int Units::SideHexValue(int x, int y, int forSide) const {
    TRACE_OP(4, "Units::SideHexValue");
    return sideValues[forSide == 0 ? 0 : 1](x, y);
}

void Units::StackToBottom(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Units::StackToBottom");
    List<Counter>& stack = stacks(x, y);
    // In A B C D, positions {1, 2} give C D A B. Each counter is appended before its old node is
    // removed, so node pointers held from before the call no longer serve.
    for (ListNode<Counter>* node : NodesAt(stack, positions, count)) {
        ListAppend(stack, node->value);
        ListRemove(stack, node);
    }
}

void Units::StackToTop(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Units::StackToTop");
    List<Counter>& stack = stacks(x, y);
    const Nodes nodes = NodesAt(stack, positions, count);
    // Walked backwards so that prepending keeps the chosen order: positions {3, 4} in A B C D give
    // C D A B.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        ListPrepend(stack, (*node)->value);
        ListRemove(stack, *node);
    }
}

// Stack and owner are exchanged with the caller's, so a second call with the same variables puts
// them back. The flags are only overwritten; a caller that wants the old ones must save them
// first.
void Units::SwapHexContents(int x, int y, List<Counter>& stack, int& ownerNation, int flags) {
    TRACE_OP(1, "Units::SwapHexContents");
    std::swap(stacks(x, y).head, stack.head);
    std::swap(objectives(x, y).nation, ownerNation);
    hexFlags(x, y) = flags;
}

void Units::TurnFacingClockwise(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Units::TurnFacingClockwise");
    // Repeated positions are dropped by NodesAt, so a counter named twice turns one step, not two.
    for (ListNode<Counter>* node : NodesAt(stacks(x, y), positions, count))
        node->value.TurnClockwise();
}

void Units::TurnFacingCounterclockwise(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Units::TurnFacingCounterclockwise");
    for (ListNode<Counter>* node : NodesAt(stacks(x, y), positions, count))
        node->value.TurnCounterClockwise();
}

// Plotted hexes come from files and peers: one off the map marks nothing.
void Units::UpdatePlotMark(int x, int y, int forSide) {
    TRACE_OP(2, "Units::UpdatePlotMark");
    if (x == -1 || y == -1 || !OnMap(x, y) || forSide < 0 || forSide > 1)
        return;
    // The mark is cleared first and set again only if some counter of the side still plots the
    // hex. Several counters may plot the same one, so losing one of them must not wipe the mark.
    ClearHexFlag(x, y, PlotMark(forSide));
    for (int hx = 0; hx < width; ++hx) {
        for (int hy = 0; hy < height; ++hy) {
            // Hexes the side does not occupy are skipped, which spares walking their stacks.
            if (OccupyingSide(hx, hy) != forSide)
                continue;
            for (const ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next) {
                if (PlotsHex(node->value, x, y)) {
                    SetHexFlag(x, y, PlotMark(forSide));
                    return;
                }
            }
        }
    }
}

// Joins the displays as direction bits, so callers can test a candidate with a single AND.
int Units::UsedDisplays(int x, int y) const {
    TRACE_OP(3, "Units::UsedDisplays");
    int used = 0;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
        used |= node->value.display;
    return used;
}

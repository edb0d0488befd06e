// What only the scenario editor asks of the engine: every hex-bearing value moved with a shifted or cut
// map, header and hex values set directly, and the A/I order list kept in order.
#include "CompoundItem.h"
#include "Logging.h"
#include "Units.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace {

// A shift beyond twice the largest map leaves nothing on any map; holding it there keeps the sums in
// range.
int HeldShift(int d) {
    // Both limits are even, so an even column shift stays even after clamping. ShiftMap relies on
    // this when it clamps the result of EvenShift.
    return std::clamp(d, -2 * Map::MaxSide, 2 * Map::MaxSide);
}

// The size is passed in because Units keeps its old width and height for the whole shift.
bool OnSizedMap(int x, int y, int width, int height) {
    return x >= 0 && x < width && y >= 0 && y < height;
}

// Either coordinate at -1 names no hex.
bool NamesHex(const HexPair& hex) {
    return hex.x != -1 && hex.y != -1;
}

// A plotted hex moves with its counter; one that leaves the map is forgotten, as a file names none.
void ShiftPlotted(List<Counter>& counters, int dx, int dy, int width, int height) {
    for (ListNode<Counter>* node = counters.head; node; node = node->next) {
        HexPair& plotted = node->value.plotted;
        // Without this test a shift of 1 would turn the -1 that names no hex into column 0, a real
        // hex.
        if (!NamesHex(plotted))
            continue;
        plotted = OnSizedMap(plotted.x + dx, plotted.y + dy, width, height)
                      ? HexPair{plotted.x + dx, plotted.y + dy}
                      : HexPair{};
    }
}

// Entry hexes are pulled back to the nearest edge, so a group never loses its way in. On a map 20
// wide, column 18 shifted by 4 gives 22 and is held at 19. Width and height must be at least 1, or
// the clamp range would be upside down; ShiftMap refuses smaller sizes.
void HoldOnMap(HexPair& hex, int dx, int dy, int width, int height) {
    if (!NamesHex(hex))
        return;
    hex.x = std::clamp(hex.x + dx, 0, width - 1);
    hex.y = std::clamp(hex.y + dy, 0, height - 1);
}

// The two treatments differ on purpose: the group's own hexes are held at the edge, while a hex
// plotted by one of its counters is forgotten once it is off the map.
void ShiftGroup(Reinforce& group, int dx, int dy, int width, int height) {
    HoldOnMap(group.arrival, dx, dy, width, height);
    HoldOnMap(group.conditional, dx, dy, width, height);
    ShiftPlotted(group.counters, dx, dy, width, height);
}

// Moves each entry's hex (x, y) and removes the entries that leave the map.
template <class T, class Hex>
void ShiftOrDrop(List<T>& list, Hex hexOf, int dx, int dy, int width, int height) {
    ListNode<T>* node = list.head;
    while (node) {
        // The successor is read first because ListRemove may take the node away.
        ListNode<T>* next = node->next;
        // hexOf has to return references, as std::tie does. x and y then name the entry's own
        // fields, and the additions below write straight into the list.
        auto [x, y] = hexOf(node->value);
        if (x != -1 && y != -1) {
            x += dx;
            y += dy;
            if (!OnSizedMap(x, y, width, height))
                ListRemove(list, node);
        }
        node = next;
    }
}

// The source cell is copied and left as it was, unlike in TakeList. It gets its own new value when
// the walk in ShiftHexes reaches it. Without a source the cell falls back to an empty T.
template <class T> void TakeCell(HexGrid<T>& grid, int x, int y, int sx, int sy, bool take) {
    grid(x, y) = take ? grid(sx, sy) : T();
}

// The source's list moves over whole; the source is visited later and gets its own new contents.
void TakeList(HexGrid<List<Counter>>& grid, int x, int y, int sx, int sy, bool take) {
    List<Counter>& target = grid(x, y);
    // With a zero shift the cell is its own source. Going on would free the very counters that are
    // meant to stay.
    if (take && sx == x && sy == y)
        return;
    // What still stands here was not collected by an earlier cell of the walk, so its new place is
    // off the map and it goes.
    ListFreeAll(target);
    if (!take)
        return;
    target.head = grid(sx, sy).head;
    // The nodes now belong to the target. Left in place, this head would make the source's own
    // visit free them a second time.
    grid(sx, sy).head = nullptr;
}

} // namespace

ListNode<PreOrder>* Units::AddPreOrder(const PreOrder& order) {
    TRACE_OP(1, "Units::AddPreOrder");
    // An unbound order for the same formation and turn is replaced rather than doubled. One
    // already bound to a strategy stays beside the new one.
    RemovePreOrder(order);
    bool formationSeen = false;
    ListNode<PreOrder>* stop = preOrders.head;
    for (; stop; stop = stop->next) {
        const bool same = stop->value.formation == order.formation;
        // Orders of one formation stand together by rising start turn. With turns 1 and 5 held, a
        // new turn 3 stops at 5 and goes in before it; an equal turn goes after those already
        // there.
        if (same && stop->value.startTurn > order.startTurn)
            break;
        // The formation's run has ended without a later turn, so the order goes directly behind
        // its last one. A formation with no orders yet runs through to a null stop, the end of the
        // list.
        if (!same && formationSeen)
            break;
        formationSeen = formationSeen || same;
    }
    return ListInsertBefore(preOrders, stop, order);
}

Units::Attachment Units::AttachOrganisation(Item* organisation, CompoundItem* formation, bool& replaced,
                                            CharString& reason) {
    TRACE_OP(1, "Units::AttachOrganisation");
    replaced = false;
    reason = "";
    // An earlier move to another formation is undone first, so that the parent read below is the
    // one the organisation had before that move. A record that already leads to the wanted
    // formation is kept.
    for (ListNode<OrgReassign>* node = reassignments.head; node; node = node->next) {
        if (node->value.item != organisation)
            continue;
        if (node->value.newParent != formation) {
            node->value.Undo();
            ListRemove(reassignments, node);
            // This stays true even if the new attachment is refused further down, because the
            // earlier one has been undone by then.
            replaced = true;
        }
        // One organisation has at most one record. Leaving here also avoids stepping on from a
        // node that may just have been removed.
        break;
    }
    // Once an earlier move is undone, the wanted formation may simply be the original parent. That
    // needs no record.
    if (organisation && organisation->parent == formation)
        return Attachment::Default;
    OrgReassign reassign;
    reassign.item = organisation;
    reassign.oldParent = organisation ? organisation->parent : nullptr;
    reassign.newParent = formation;
    // A record enters the list only after it has been applied, so a refusal leaves no entry
    // behind.
    if (reassign.Apply()) {
        ListAppend(reassignments, reassign);
        return Attachment::Attached;
    }
    const std::string item = organisation ? organisation->name.c_str() : "no organization";
    const std::string target = formation ? formation->name.c_str() : "no formation";
    std::string why;
    // Missing pointers are ruled out first, so the loop and depth tests run only with an item, an
    // old parent and a target. The last branch takes whatever those tests do not explain.
    if (!organisation || !formation || !reassign.oldParent)
        why = "it has no formation to leave or none to join";
    else if (reassign.MakesLoop())
        why = target + " lies inside it";
    else if (reassign.NestsTooDeep(formation))
        why = "formations would nest deeper than " + std::to_string(OB::MaxDepth) + " levels";
    else
        why = "it does not stand in its formation";
    reason = ("Cannot attach " + item + " to " + target + ": " + why).c_str();
    return Attachment::Refused;
}

bool Units::HoldsStrategyPair(const Strategy* strategy, const Operation* operation) const {
    TRACE_OP(2, "Units::HoldsStrategyPair");
    // No strategy and no operation is a valid pair, an order bound to nothing. With just one of
    // them set the answer is false.
    if (!strategy && !operation)
        return true;
    for (const ListNode<Strategy>* s = strategies.head; s; s = s->next) {
        // Addresses are compared and neither argument is followed. The operation must belong to
        // this very strategy; one found under another does not count.
        if (&s->value != strategy)
            continue;
        for (const ListNode<Operation>* o = s->value.operations.head; o; o = o->next)
            if (&o->value == operation)
                return true;
        return false;
    }
    return false;
}

ListNode<Release>* Units::InsertRelease(const Release& release) {
    TRACE_OP(1, "Units::InsertRelease");
    if (!release.formation)
        return nullptr;
    ListNode<Release>* stop = releases.head;
    // The strict comparison stops at the first equal date, so a new release goes in front of those
    // of the same day. InsertScheduled does the opposite within one side.
    while (stop && stop->value.date < release.date)
        stop = stop->next;
    return ListInsertBefore(releases, stop, release);
}

ListNode<Scheduled>* Units::InsertScheduled(List<Scheduled>& list, const Scheduled& record) const {
    TRACE_OP(1, "Units::InsertScheduled");
    const int recordSide = record.Side();
    ListNode<Scheduled>* stop = list.head;
    for (; stop; stop = stop->next) {
        const Scheduled& standing = stop->value;
        if (record.date < standing.date)
            break;
        // Within one date the groups of firstSide come first. If a day holds one group of each
        // side, a new one of firstSide goes between them, and one of the other side goes last.
        if (record.date == standing.date && standing.Side() != recordSide && recordSide == firstSide)
            break;
    }
    return ListInsertBefore(list, stop, record);
}

void Units::MoveHexRecords(int x, int y, int dx, int dy, int newWidth, int newHeight) {
    TRACE_OP(4, "Units::MoveHexRecords");
    // The cell pulls its contents from where they stood before. With dx = 2, column 5 takes from
    // column 3, while column 1 would take from -1 and is emptied.
    const int sx = x - dx;
    const int sy = y - dy;
    // Cells outside the new size are emptied too, which is how a cut map loses what stood beyond
    // its edge.
    const bool take = x < newWidth && y < newHeight && OnMap(sx, sy);
    TakeList(stacks, x, y, sx, sy, take);
    TakeList(hexLists, x, y, sx, sy, take);
    // The counters are now in their new cell, and each list arrives once, so each plotted hex is
    // shifted once. This also runs for a zero shift, where a smaller map can still cut off a
    // plotted hex.
    if (take) {
        ShiftPlotted(stacks(x, y), dx, dy, newWidth, newHeight);
        ShiftPlotted(hexLists(x, y), dx, dy, newWidth, newHeight);
    }
    TakeCell(objectives, x, y, sx, sy, take);
    TakeCell(supplySources, x, y, sx, sy, take);
    TakeCell(samSites, x, y, sx, sy, take);
    // A grid not named in these lists keeps its values at the old hexes, so a new grid with a
    // value per hex has to be added here.
    for (HexGrid<int>* grid : {&phaseValues, &spotted[0], &spotted[1], &fireLoads, &record31Values, &hexFlags,
                               &sideValues[0], &sideValues[1], &airStrikes, &congestionAge})
        TakeCell(*grid, x, y, sx, sy, take);
    for (HexGrid<DirectionSet>* grid : {&bridgeDamage, &tankDitches, &wiredBridges, &ferries, &ferriesUsed})
        grid->operator()(x, y) = take ? (*grid)(sx, sy) : DirectionSet(0);
}

void Units::OperationRemoved(int strategyNumber, int operationNumber) {
    TRACE_OP(1, "Units::OperationRemoved");
    for (ListNode<PreOrder>* node = preOrders.head; node; node = node->next) {
        PreOrder& order = node->value;
        // Operation numbers count within their strategy, so orders bound to other strategies are
        // untouched. If operation 2 goes, orders on 2 become unbound and orders on 3 now say 2.
        if (order.strategy != strategyNumber)
            continue;
        if (order.operation == operationNumber) {
            order.strategy = -1;
            order.operation = -1;
        } else if (order.operation > operationNumber) {
            --order.operation;
        }
    }
}

void Units::RemovePreOrder(const PreOrder& order) {
    TRACE_OP(1, "Units::RemovePreOrder");
    ListNode<PreOrder>* node = preOrders.head;
    while (node) {
        ListNode<PreOrder>* next = node->next;
        const PreOrder& held = node->value;
        // Only unbound orders match; all with this formation and turn are removed.
        if (held.strategy == -1 && held.formation == order.formation && held.startTurn == order.startTurn)
            ListRemove(preOrders, node);
        node = next;
    }
}

void Units::ResortScheduled() {
    TRACE_OP(1, "Units::ResortScheduled");
    List<Scheduled> taken = scheduled;
    // The old nodes hang on taken while the list is built anew from empty. Groups equal in date
    // and side keep their order, because InsertScheduled puts each behind its equals.
    scheduled.head = nullptr;
    for (const ListNode<Scheduled>* node = taken.head; node; node = node->next)
        InsertScheduled(scheduled, node->value);
    ListFreeAll(taken);
}

void Units::SetConditions(int current, int best, int worst) {
    TRACE_OP(1, "Units::SetConditions");
    condition = current;
    bestCondition = best;
    worstCondition = worst;
}

void Units::SetSAMSite(int x, int y, int owner, int value) {
    TRACE_OP(1, "Units::SetSAMSite");
    samSites(x, y).side = owner;
    samSites(x, y).value = value;
}

void Units::SetStartDate(const Phase& start) {
    TRACE_OP(1, "Units::SetStartDate");
    Phase::CopyFrom(start);
    // InsertScheduled orders a day's groups by this side. Groups already listed follow a changed
    // side only after ResortScheduled.
    firstSide = start.side;
}

void Units::SetSupplySource(int x, int y, int owner, int value) {
    TRACE_OP(1, "Units::SetSupplySource");
    supplySources(x, y).side = owner;
    supplySources(x, y).value = value;
}

void Units::SetVictoryLevels(int majorDefeat, int minorDefeat, int minorVictory, int majorVictory) {
    TRACE_OP(1, "Units::SetVictoryLevels");
    victoryLevels[0] = majorDefeat;
    victoryLevels[1] = minorDefeat;
    victoryLevels[2] = minorVictory;
    victoryLevels[3] = majorVictory;
}

void Units::SetVisibility(int current, int minimum, int maximum) {
    TRACE_OP(1, "Units::SetVisibility");
    visibilityMin = minimum;
    visibilityMax = maximum;
    // The upper limit is applied last and wins if the limits cross. With limits 2 and 8, a current
    // value of 12 becomes 8.
    visibility = std::min(std::max(current, minimum), maximum);
}

void Units::ShiftAIBridgeCommands(int dx, int dy, int newWidth, int newHeight) {
    TRACE_OP(1, "Units::ShiftAIBridgeCommands");
    ShiftOrDrop(
        aiBridgeCommands, [](AIBridgeCommand& command) { return std::tie(command.x, command.y); }, dx, dy,
        newWidth, newHeight);
}

// Counters off the map keep the hex they plotted.
void Units::ShiftCounterLists(int dx, int dy, int newWidth, int newHeight) {
    TRACE_OP(1, "Units::ShiftCounterLists");
    for (List<Counter>* list : {&exited, &eliminated, &airUnits})
        ShiftPlotted(*list, dx, dy, newWidth, newHeight);
}

void Units::ShiftDeployHexes(int dx, int dy, int newWidth, int newHeight) {
    TRACE_OP(1, "Units::ShiftDeployHexes");
    ShiftOrDrop(
        aiDeployHexes, [](HexPair& hex) { return std::tie(hex.x, hex.y); }, dx, dy, newWidth, newHeight);
}

// Columns and rows are walked against the shift, so that no hex is overwritten before it was read.
void Units::ShiftHexes(int dx, int dy, int newWidth, int newHeight) {
    TRACE_OP(1, "Units::ShiftHexes");
    for (int i = 0; i < width; ++i) {
        // With width 10 and dx = 2, column 9 takes from 7 before 7 takes from 5. Walked from the
        // left, column 4 would read column 2 after it had been filled from 0.
        const int x = dx >= 0 ? width - 1 - i : i;
        for (int j = 0; j < height; ++j)
            MoveHexRecords(x, dy >= 0 ? height - 1 - j : j, dx, dy, newWidth, newHeight);
    }
}

// The map's own shift rounds an odd column shift, and the records follow it, so that units keep their
// terrain and every hexside set its neighbour.
bool Units::ShiftMap(int dx, int dy, int newWidth, int newHeight) {
    TRACE_OP(1, "Units::ShiftMap");
    // A size of -1 keeps the present one. Sizes are checked before anything moves, so a false
    // return leaves all records as they were.
    newWidth = newWidth == -1 ? width : newWidth;
    newHeight = newHeight == -1 ? height : newHeight;
    if (newWidth < 1 || newWidth > MaxSide || newHeight < 1 || newHeight > MaxSide)
        return false;
    dx = HeldShift(EvenShift(dx));
    dy = HeldShift(dy);
    // Each step adds the shift to stored hexes, so each must run exactly once; a repeated step
    // would move its records twice.
    ShiftHexes(dx, dy, newWidth, newHeight);
    ShiftScheduledReinforcements(dx, dy, newWidth, newHeight);
    ShiftStrategyReinforcements(dx, dy, newWidth, newHeight);
    ShiftWaitingReinforcements(dx, dy, newWidth, newHeight);
    ShiftCounterLists(dx, dy, newWidth, newHeight);
    ShiftPreOrders(dx, dy, newWidth, newHeight);
    ShiftAIBridgeCommands(dx, dy, newWidth, newHeight);
    ShiftDeployHexes(dx, dy, newWidth, newHeight);
    return true;
}

void Units::ShiftOperationReinforcements(List<Operation>& operations, int dx, int dy, int newWidth,
                                         int newHeight) {
    TRACE_OP(1, "Units::ShiftOperationReinforcements");
    // Each operation carries its own schedule, whose entry hexes and plotted hexes follow the same
    // rules as the main one.
    for (ListNode<Operation>* node = operations.head; node; node = node->next)
        ShiftReinforcementHexes(node->value.scheduled, dx, dy, newWidth, newHeight);
}

// A hold order (-1) stays; an order whose destination leaves the map goes.
void Units::ShiftPreOrders(int dx, int dy, int newWidth, int newHeight) {
    TRACE_OP(1, "Units::ShiftPreOrders");
    ShiftOrDrop(
        preOrders, [](PreOrder& order) { return std::tie(order.x, order.y); }, dx, dy, newWidth, newHeight);
}

void Units::ShiftReinforcementHexes(List<Scheduled>& groups, int dx, int dy, int newWidth, int newHeight) {
    TRACE_OP(1, "Units::ShiftReinforcementHexes");
    for (ListNode<Scheduled>* node = groups.head; node; node = node->next)
        ShiftGroup(node->value, dx, dy, newWidth, newHeight);
}

void Units::ShiftScheduledReinforcements(int dx, int dy, int newWidth, int newHeight) {
    TRACE_OP(1, "Units::ShiftScheduledReinforcements");
    ShiftReinforcementHexes(scheduled, dx, dy, newWidth, newHeight);
}

void Units::ShiftStrategyReinforcements(int dx, int dy, int newWidth, int newHeight) {
    TRACE_OP(1, "Units::ShiftStrategyReinforcements");
    for (ListNode<Strategy>* node = strategies.head; node; node = node->next)
        ShiftOperationReinforcements(node->value.operations, dx, dy, newWidth, newHeight);
}

// The groups waiting to enter carry arrival hexes as the scheduled ones do.
void Units::ShiftWaitingReinforcements(int dx, int dy, int newWidth, int newHeight) {
    TRACE_OP(1, "Units::ShiftWaitingReinforcements");
    for (List<Reinforce>& list : reinforcements) {
        for (ListNode<Reinforce>* node = list.head; node; node = node->next)
            ShiftGroup(node->value, dx, dy, newWidth, newHeight);
    }
}

void Units::StepStrategy(PreOrder& order) const {
    TRACE_OP(1, "Units::StepStrategy");
    const int count = ListCount(strategies);
    int strategy = order.strategy;
    int operation = order.operation;
    const ListNode<Strategy>* bound = strategy >= 1 ? ListNodeAt(strategies, strategy) : nullptr;
    // An unbound order, or one whose operation number does not exist, starts before the first
    // operation. A strategy number beyond the last is not reset and ends unbound below.
    if (strategy < 1 || (bound && (operation < 1 || operation > ListCount(bound->value.operations)))) {
        strategy = 1;
        operation = 0;
    }
    // Unbound is set in advance, so both the early return and a search that finds nothing leave
    // the order free.
    order.strategy = -1;
    order.operation = -1;
    if (strategy > count)
        return;
    int number = strategy;
    for (const ListNode<Strategy>* node = ListNodeAt(strategies, strategy); node;
         node = node->next, ++number) {
        const int operations = ListCount(node->value.operations);
        // Only the starting strategy continues from its current operation; later ones begin at 1,
        // and empty ones are passed over. With 2, 0 and 1 operations the steps are 1/1, 1/2, 3/1,
        // unbound, then 1/1 again.
        const int next = number == strategy ? operation + 1 : 1;
        if (next <= operations) {
            order.strategy = number;
            order.operation = next;
            return;
        }
    }
}

void Units::StrategyRemoved(int strategyNumber) {
    TRACE_OP(1, "Units::StrategyRemoved");
    for (ListNode<PreOrder>* node = preOrders.head; node; node = node->next) {
        PreOrder& order = node->value;
        // If strategy 2 goes, its orders become unbound and those on 3 now say 2 with their
        // operation number unchanged. Unbound orders at -1 match neither branch.
        if (order.strategy == strategyNumber) {
            order.strategy = -1;
            order.operation = -1;
        } else if (order.strategy > strategyNumber) {
            --order.strategy;
        }
    }
}

bool Units::UsesUnit(const UnitItem* unit, const Strategy* strategy, const Operation* operation) const {
    TRACE_OP(1, "Units::UsesUnit");
    bool used = false;
    VisitUsedCounters(
        strategy, operation, [unit, &used](const Counter& counter, int, int, const Date&, bool) {
            if (counter.unit == unit)
                used = true;
            // Units attached to a counter count as used as well. The visit cannot be stopped
            // early, so this loop is merely skipped once a match is found.
            for (const ListNode<UnitItem*>* node = counter.attached.head; node && !used; node = node->next)
                used = node->value == unit;
        });
    // A null unit would match a counter that has none, so it is answered with false here.
    return unit && used;
}

void Units::VisitUsedCounters(const Strategy* strategy, const Operation* operation,
                              const UsedCounterVisit& visit) const {
    TRACE_OP(1, "Units::VisitUsedCounters");
    const Date none(0, 1, 1, 0);
    // Within the given strategy just the given operation is visited, while other strategies are
    // visited whole. With a null strategy all operations are visited. These counters are passed
    // with no hex and no date, and with false as the last argument, which is true for the rest.
    for (const ListNode<Strategy>* s = strategies.head; s; s = s->next)
        for (const ListNode<Operation>* o = s->value.operations.head; o; o = o->next)
            if (&s->value != strategy || &o->value == operation)
                for (const ListNode<Scheduled>* group = o->value.scheduled.head; group; group = group->next)
                    for (const ListNode<Counter>* c = group->value.counters.head; c; c = c->next)
                        visit(c->value, -1, -1, none, false);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            for (const ListNode<Counter>* c = stacks(x, y).head; c; c = c->next)
                visit(c->value, x, y, none, true);
            for (const ListNode<Counter>* c = hexLists(x, y).head; c; c = c->next)
                visit(c->value, x, y, none, true);
        }
    // Only these groups pass on a date of their own; the others get the placeholder.
    for (const ListNode<Scheduled>* group = scheduled.head; group; group = group->next)
        for (const ListNode<Counter>* c = group->value.counters.head; c; c = c->next)
            visit(c->value, group->value.arrival.x, group->value.arrival.y, group->value.date, true);
    for (const List<Reinforce>& waiting : reinforcements)
        for (const ListNode<Reinforce>* group = waiting.head; group; group = group->next)
            for (const ListNode<Counter>* c = group->value.counters.head; c; c = c->next)
                visit(c->value, group->value.arrival.x, group->value.arrival.y, none, true);
    // The exited and eliminated lists are not visited, so UsesUnit does not find a unit that
    // stands only there.
    for (const ListNode<Counter>* c = airUnits.head; c; c = c->next)
        visit(c->value, -1, -1, none, true);
}

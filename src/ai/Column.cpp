/*
 * Moves a column along hex by hex: BeginColumn sends the leading stack forward, and each
 * NextColumnStep then looks around the emptied source for a stack to pull into it. Source,
 * destination and the list of hexes already used carry over between calls, so BeginColumn has to
 * come first. Both ways end in MoveColumnStep, which cuts the list of counters to what the road
 * limit lets through.
 */
#include "Column.h"

#include "CompoundItem.h"
#include "Logging.h"
#include "UnitItem.h"

Column::Column() {
    TRACE_OP(1, "Column::Column");
}

Column::~Column() {
    TRACE_OP(1, "Column::~Column");
    ListFreeAll(columnHexes);
}

CharString Column::BeginColumn(int x1, int y1, int x2, int y2, std::vector<int>& positions) {
    TRACE_OP(1, "Column::BeginColumn");
    columnSource = HexPair{x1, y1};
    columnDestination = HexPair{x2, y2};
    ListFreeAll(columnHexes);
    ListAppend(columnHexes, columnDestination);
    if (!positions.empty()) {
        const Counter* first = ListedCounter(x1, y1, positions.front());
        if (!first)
            return "Source hex is empty";
        columnOrg = first->unit->parent;
        if ((first->flags & CounterCombined) && columnOrg && columnOrg->parent)
            columnOrg = columnOrg->parent;
        return MoveColumnStep(positions);
    }
    const Counter* top = TopCounter(x1, y1);
    if (!top)
        return "Source hex is empty";
    columnOrg = top->unit->parent;
    // Climbs for as long as the next parent's echelon value is at least EchelonD, so that stacks
    // from sister units below that level count as one column.
    while (columnOrg && columnOrg->parent && columnOrg->parent->echelon >= EchelonD)
        columnOrg = columnOrg->parent;
    return MoveWholeStack(positions);
}

CharString Column::MoveColumnStep(std::vector<int>& positions) {
    TRACE_OP(1, "Column::MoveColumnStep");
    const int x = columnSource.x;
    const int y = columnSource.y;
    long long points = 0;
    size_t within = 0;
    for (; within < positions.size(); ++within) {
        const Counter* counter = ListedCounter(x, y, positions[within]);
        if (!counter)
            break;
        points += StackingPoints(*counter);
        // The first counter goes whatever its points. With a limit of 8 and counters of 5, 3 and 2
        // points, the sums 5 and 8 pass and 10 stops the loop, so two move.
        if (within > 0 && points > pdata.maxRoad)
            break;
        if (!(counter->flags & CounterTravel))
            TravelMode(x, y, &positions[within], 1);
    }
    positions.resize(within);
    return MoveUnits(x, y, columnDestination.x, columnDestination.y, positions.data(),
                     static_cast<int>(positions.size()));
}

CharString Column::MoveWholeStack(std::vector<int>& positions) {
    TRACE_OP(1, "Column::MoveWholeStack");
    positions.resize(static_cast<size_t>(StackCount(columnSource.x, columnSource.y)));
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<int>(i) + 1;
    return MoveColumnStep(positions);
}

CharString Column::NextColumnStep(HexPair& next, HexPair& source, std::vector<int>& positions) {
    TRACE_OP(1, "Column::NextColumnStep");
    source = columnSource;
    next = HexPair{};
    // Counters left behind in the source, by the road limit for one, hold up the column: next
    // stays (-1, -1).
    if (StackCount(columnSource.x, columnSource.y) > 0)
        return "";
    return columnOrg ? NextStackOfOrg(next, positions) : NextStackAny(next, positions);
}

// A candidate joined to the source by road keeps the choice; a second such candidate makes the
// column's way ambiguous.
CharString Column::NextStackAmong(HexPair& next, std::vector<int>& positions, bool ofOrg) {
    const int x = columnSource.x;
    const int y = columnSource.y;
    const DirectionSet forward(x, y, columnDestination.x, columnDestination.y);
    HexPair choice;
    bool onRoad = false;
    for (int direction = DirectionSet::Up; direction != DirectionSet::None; direction <<= 1) {
        HexPair at;
        if (direction == forward || !Adjacent(direction, x, y, at.x, at.y))
            continue;
        const Counter* top = TopCounter(at.x, at.y);
        if (!top || HexList::Find(columnHexes, at.x, at.y) || (ofOrg && !InOrgOfSide(columnOrg, *top)))
            continue;
        const bool road = IsRoadMove(x, y, at.x, at.y);
        // Without a road so far, a later candidate replaces an earlier one, so of two off-road
        // stacks the last in direction order is taken.
        if (choice.x < 0 || !onRoad) {
            choice = at;
            onRoad = road;
        } else if (road) {
            return "Ambiguous next unit to move by column";
        }
    }
    if (choice.x < 0)
        return "";
    next = choice;
    // The emptied hex becomes the destination before choice overwrites the source. After a move
    // from A to B, a stack at C gets source C and destination A.
    columnDestination = columnSource;
    columnSource = choice;
    ListAppend(columnHexes, columnDestination);
    return MoveWholeStack(positions);
}

CharString Column::NextStackAny(HexPair& next, std::vector<int>& positions) {
    TRACE_OP(1, "Column::NextStackAny");
    return NextStackAmong(next, positions, false);
}

CharString Column::NextStackOfOrg(HexPair& next, std::vector<int>& positions) {
    TRACE_OP(1, "Column::NextStackOfOrg");
    return NextStackAmong(next, positions, true);
}

// Falling back from the enemy, combining weak units in a hex and helicopters escaping or landing.
#include "AIMove.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"

#include <vector>

namespace {

// What the step's units array holds.
constexpr int MaxStepUnits = 128;

// The unnamed namespace keeps this function local to the file, so it does not clash with the one
// of the same name in AIMoveDeploy.cpp.
const char* OrgName(const Order* order) {
    return order && order->organisation ? order->organisation->name.c_str() : "";
}

} // namespace

bool AIMove::AutoCombine(int x, int y, HexPositions& path, int* units, int& count) {
    TRACE_OP(4, "AIMove::AutoCombine");
    // In a thin line DefendLine splits units to cover more hexes, and combining them here would
    // undo that.
    if (HexFlag(x, y, HexAnyMines) || thinLine || HexTerrain(x, y) == TerrainBeach)
        return false;
    for (int position = 1; const Counter* counter = ListedCounter(x, y, position); ++position) {
        if (!IsOrgUnit(*counter) || !Combinable(*counter))
            continue;
        // CombineInHex may change the position it is given, so it works on a copy and the loop
        // keeps its own place.
        int combined = position;
        if (!CombineInHex(combined, x, y)) {
            position = PositionAfterAttempt(x, y, counter, position);
            continue;
        }
        // Combining moves nothing: the path is the hex itself, and the one unit reported is the
        // counter that took the others in.
        ListAppend(path, HexPair{x, y});
        units[0] = combined;
        count = 1;
        CombineMessage(units, count, x, y);
        if (!attackPosture && qx::_loglevel >= 3)
            LOG_AT(LOG_AI, false, INFO, 0, "AIMove::AutoCombine",
                   "%s: Turn [%d] Side [%s] Defending Units From [%s] Combined At [%d,%d]",
                   "AIMove::AutoCombine", turn, SideName(side), OrgName(CurrentOrder()), x, y);
        return true;
    }
    return false;
}

// Collects the stack positions that can merge with the lead and combines them if there are at
// least two. The position is changed only on success and may then be lower than before: a lead at
// 4 with candidates 2, 4 and 5 ends up at 2.
bool AIMove::CombineInHex(int& position, int x, int y) {
    TRACE_OP(3, "AIMove::CombineInHex");
    const Counter* lead = ListedCounter(x, y, position);
    if (!lead)
        return false;
    std::vector<int> candidates;
    int each = 1;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next, ++each) {
        if (CanMerge(*lead, node->value))
            candidates.push_back(each);
    }
    if (candidates.size() < 2 || !Combine(x, y, candidates.data(), static_cast<int>(candidates.size())))
        return false;
    // The first candidate takes the others in; none stood above it, so its place stays.
    position = candidates.front();
    return true;
}

// Tries three ways in turn: a path to the HQ, a walk hex by hex away from the enemy until danger
// reaches the distance, and, if that walk makes no step, a hex from HoldTowardHQ. The order is
// used for log texts only and may be null.
bool AIMove::Fallback(int x, int y, int* units, int count, int distance, HexPositions& path) {
    TRACE_OP(3, "AIMove::Fallback");
    const Order* order = CurrentOrder();
    const HexPair toHQ = PathToHQ(x, y, units, count, distance);
    if (toHQ.x != -1 && Deploy(x, y, toHQ.x, toHQ.y, units, count, path, false)) {
        if (qx::_loglevel >= 3)
            LOG_AT(LOG_AI, false, INFO, 0, "AIMove::Fallback",
                   "%s: Turn [%d] Side [%s] Org [%s] Unit At [%d,%d] Fallback to  [%d,%d]",
                   "AIMove::Fallback", turn, SideName(side), OrgName(order), x, y, toHQ.x, toHQ.y);
        return true;
    }
    const MobilitySet mobilities = MobilityList(units, count, x, y);
    // Every step raises the danger strictly, so the walk ends.
    HexPair reached{x, y};
    // With a distance of 4 and danger 2 at the start, steps to 3 and then 4 end the walk. A unit
    // that already stands at 4 takes no step and goes to the parallel case below.
    while (danger(reached.x, reached.y) < distance) {
        // A retreat that also leads towards the HQ is preferred; any other retreat step is the
        // second choice.
        HexPair next = RetreatTowardHQ(reached.x, reached.y, mobilities);
        if (next.x == -1)
            next = RetreatStep(reached.x, reached.y, mobilities);
        if (next.x == -1)
            break;
        reached = next;
    }
    if (reached.x == x && reached.y == y) {
        reached = HoldTowardHQ(x, y, mobilities);
        if (reached.x == -1)
            return false;
        if (qx::_loglevel >= 3)
            LOG_AT(LOG_AI, false, INFO, 0, "AIMove::Fallback",
                   "%s: Turn [%d] Side [%s] Org [%s] Unit At [%d,%d] Parallel Fallback to [%d,%d]",
                   "AIMove::Fallback", turn, SideName(side), OrgName(order), x, y, reached.x, reached.y);
    }
    return Deploy(x, y, reached.x, reached.y, units, count, path, false);
}

// Lets flying helicopters leave a surrounded hex by jumping two hexes in a straight line over the
// enemy ring. On failure both count and path are emptied.
bool AIMove::HelicopterEscape(HexPositions& path, int* units, int& count, int x, int y) {
    TRACE_OP(4, "AIMove::HelicopterEscape");
    if (!HexSurrounded(x, y))
        return false;
    count = 0;
    int position = 1;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next, ++position) {
        // The cap keeps the write inside the step's units array; further helicopters stay behind.
        if (IsFlyingHelicopter(node->value) && count < MaxStepUnits)
            units[count++] = position;
    }
    if (count == 0)
        return false;
    RandomHolder choice;
    HexPair between;
    HexPair farther;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int mx, my, fx, fy;
        // Choose is called last, so only directions with a landing hex free of the enemy take part
        // in the draw.
        if (Adjacent(d, x, y, mx, my) && Adjacent(d, mx, my, fx, fy) &&
            OccupyingSide(fx, fy) != OtherSide(side) && choice.Choose()) {
            between = HexPair{mx, my};
            farther = HexPair{fx, fy};
        }
    }
    if (farther.x != -1) {
        // The message has to be written before the move, while the positions still refer to the
        // starting stack.
        MoveMessage(units, count, x, y);
        // The engine rewrites the positions to the arrival stack; the output keeps the start's.
        std::vector<int> moving(units, units + count);
        if (MoveUnitsI(x, y, farther.x, farther.y, moving.data(), count)) {
            MoveReaction(moving.data(), count, farther.x, farther.y);
            ToHexMessage(farther.x, farther.y);
            ListFreeAll(path);
            // The path names the hex flown over too, although the move itself went directly to the
            // farther one.
            ListAppend(path, HexPair{x, y});
            ListAppend(path, between);
            ListAppend(path, farther);
            return true;
        }
    }
    count = 0;
    ListFreeAll(path);
    return false;
}

bool AIMove::HelicopterTakeOff(int x, int y, HexPositions& path, int* units, int& count) {
    TRACE_OP(4, "AIMove::HelicopterTakeOff");
    // Beyond the contact range the enemy is too far off to matter here, and nothing changes mode.
    if (danger(x, y) > aiData.ContactRange[side == 1 ? 1 : 0])
        return false;
    // The lambda selects helicopters that are not of the men class and do not yet have the travel
    // flag, so a counter that has already changed is not picked again.
    return ModeChangeInHex(x, y, path, units, count, [](const Counter& counter) {
        const UnitItem& unit = *counter.unit;
        return unit.mobility == MobilityHEL && unit.StrengthClass() != ClassMen &&
               !(counter.flags & CounterTravel);
    });
}

// True when the hex is held by this side and each neighbour is occupied by the enemy. A direction
// without a neighbour is passed over, so at the map's edge fewer enemy hexes complete the ring;
// one empty neighbour breaks it.
bool AIMove::HexSurrounded(int x, int y) const {
    TRACE_OP(4, "AIMove::HexSurrounded");
    if (OccupyingSide(x, y) != side)
        return false;
    const int enemy = OtherSide(side);
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (Adjacent(d, x, y, nx, ny) && OccupyingSide(nx, ny) != enemy)
            return false;
    }
    return true;
}

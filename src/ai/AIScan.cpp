// The map scan in eight orders, and the walks down the danger grid toward the enemy. Random choices
// draw from fresh generators, so that they do not shift the game's shared sequence.
#include "AI.h"
#include "Logging.h"
#include "Misc.h"
#include "Random.h"

#include <algorithm>

namespace {

// The order's directions: 0..3 walk along rows, 4..7 down columns; odd orders run toward lower x,
// orders 2, 3, 6 and 7 toward lower y.
int StepX(int order) {
    return order & 1 ? -1 : 1;
}

int StepY(int order) {
    return order & 2 ? -1 : 1;
}

// One step along an axis of the box: false when the axis wrapped to its start.
bool Advance(int& at, int step, int low, int high) {
    at += step;
    if (at >= low && at <= high)
        return true;
    at = step > 0 ? low : high;
    return false;
}

} // namespace

// From across a laid bridge, down the danger grid without crossing a river or a ditch.
HexPair AI::AdvanceTarget(int x, int y) const {
    TRACE_OP(4, "AI::AdvanceTarget");
    HexPair at = CrossBridge(x, y);
    if (at.x < 0)
        return HexPair{x, y};
    while (danger(at.x, at.y) > 0) {
        const HexPair step = AdvanceTargetStep(at.x, at.y);
        if (step.x < 0)
            break;
        at = step;
    }
    return at;
}

HexPair AI::AdvanceTargetStep(int x, int y) const {
    TRACE_OP(4, "AI::AdvanceTargetStep");
    const int here = danger(x, y);
    const DirectionSet ditches = tankDitches(x, y);
    return ChooseNeighbour(x, y, [&](DirectionSet d, int nx, int ny) {
        return danger(nx, ny) < here && !HasRiverHexside(x, y, nx, ny) && !ditches.Contains(d);
    });
}

HexPair AI::AdvanceToEnemyStep(int x, int y) const {
    TRACE_OP(4, "AI::AdvanceToEnemyStep");
    const int here = danger(x, y);
    return ChooseNeighbour(
        x, y, [&](DirectionSet, int nx, int ny) { return danger(nx, ny) < here && !IsPoorGround(nx, ny); });
}

// Of the enemy-held hexes on good ground, one of the nearest, each equally likely; the hex itself
// when there is none.
HexPair AI::AdvanceToNearestEnemy(int x, int y) const {
    TRACE_OP(4, "AI::AdvanceToNearestEnemy");
    RandomSC fresh;
    const int enemy = OtherSide(side);
    HexPair chosen{x, y};
    int nearest = Unreached;
    int ties = 0;
    for (int hx = 0; hx < width; ++hx) {
        for (int hy = 0; hy < height; ++hy) {
            if (OccupyingSide(hx, hy) != enemy || IsPoorGround(hx, hy))
                continue;
            const int distance = HexDistance(x, y, hx, hy);
            if (distance < nearest) {
                nearest = distance;
                ties = 1;
                chosen = HexPair{hx, hy};
            } else if (distance == nearest && 1.0 / ++ties > fresh.Next()) {
                chosen = HexPair{hx, hy};
            }
        }
    }
    return chosen;
}

HexPair AI::AdvanceToward(int x, int y) const {
    TRACE_OP(4, "AI::AdvanceToward");
    const HexPair reached = AdvanceTowardDanger(x, y);
    if (reached.x != x || reached.y != y)
        return reached;
    return AdvanceToNearestEnemy(x, y);
}

HexPair AI::AdvanceTowardDanger(int x, int y) const {
    TRACE_OP(4, "AI::AdvanceTowardDanger");
    HexPair at{x, y};
    while (danger(at.x, at.y) > 0) {
        const HexPair step = AdvanceToEnemyStep(at.x, at.y);
        if (step.x < 0)
            break;
        at = step;
    }
    return at;
}

HexPair AI::CrossBridge(int x, int y) const {
    TRACE_OP(4, "AI::CrossBridge");
    const int here = danger(x, y);
    return ChooseNeighbour(x, y, [&](DirectionSet, int nx, int ny) {
        return BridgeLaidBetween(x, y, nx, ny, -1) && danger(nx, ny) <= here;
    });
}

void AI::FirstScan() {
    TRACE_OP(2, "AI::FirstScan");
    RandomSC fresh;
    scanOrder = std::min(ScanOrders - 1, static_cast<int>(ScanOrders * fresh.Next()));
    FirstScan(scanCursor, scanOrder, WholeMap());
}

void AI::FirstScan(HexPair& cursor, int order, const BoundingBox& box) {
    TRACE_OP(4, "AI::FirstScan");
    if (order < 0 || order >= ScanOrders)
        return;
    cursor.x = StepX(order) > 0 ? box.xmin : box.xmax;
    cursor.y = StepY(order) > 0 ? box.ymin : box.ymax;
}

void AI::NextScan() {
    TRACE_OP(4, "AI::NextScan");
    NextScan(scanCursor, scanOrder, WholeMap());
}

// A cursor that has left the box (or was never in it) ends the scan rather than walk off the map.
void AI::NextScan(HexPair& cursor, int order, const BoundingBox& box) {
    TRACE_OP(4, "AI::NextScan");
    if (order < 0 || order >= ScanOrders)
        return;
    if (box.IsEmpty() || !box.Contains(cursor.x, cursor.y)) {
        cursor = HexPair();
        return;
    }
    const bool byColumn = order >= 4;
    int& inner = byColumn ? cursor.y : cursor.x;
    int& outer = byColumn ? cursor.x : cursor.y;
    const int innerStep = byColumn ? StepY(order) : StepX(order);
    const int outerStep = byColumn ? StepX(order) : StepY(order);
    const int innerLow = byColumn ? box.ymin : box.xmin;
    const int innerHigh = byColumn ? box.ymax : box.xmax;
    const int outerLow = byColumn ? box.xmin : box.ymin;
    const int outerHigh = byColumn ? box.xmax : box.ymax;
    if (Advance(inner, innerStep, innerLow, innerHigh) || Advance(outer, outerStep, outerLow, outerHigh))
        return;
    cursor = HexPair();
}

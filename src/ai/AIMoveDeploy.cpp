// Deployment of an organisation at its destination: the choice between attack and defence, the walk
// over its box, the line units' hexes and the defence line.
#include "AIMove.h"
#include "Item.h"
#include "ItemTables.h"
#include "Logging.h"
#include "Misc.h"
#include "Objective.h"
#include "Random.h"
#include "UnitItem.h"

#include <algorithm>
#include <string>

namespace {

// The pointer belongs to the organisation's own name string, so it is good for a log call but not
// for keeping. A missing order or organisation gives an empty text, which lets callers log without
// a check.
const char* OrgName(const Order* order) {
    return order && order->organisation ? order->organisation->name.c_str() : "";
}

int OrgId(const Order* order) {
    return order && order->organisation ? order->organisation->id : -1;
}

bool HoldsObjective(const Objective& objective) {
    return objective.type == ObjectiveNormal || objective.type == ObjectiveSurrender;
}

// The 1-based place of the unit's counter in the stack; 0 when no counter carries it.
int PositionOfUnit(const List<Counter>& stack, const UnitItem* unit) {
    int position = 1;
    for (const ListNode<Counter>* node = stack.head; node; node = node->next, ++position) {
        if (node->value.unit == unit)
            return position;
    }
    return 0;
}

} // namespace

bool AIMove::AttackDeploy(HexPositions& path, int* units, int& count) {
    TRACE_OP(3, "AIMove::AttackDeploy");
    const Order* order = CurrentOrder();
    if (!order)
        return false;
    if (qx::_loglevel >= 4)
        LOG_AT(LOG_AI, false, INFO, 0, "AIMove::AttackDeploy",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Dest [%d,%d] Deploy Mode [Attack] ",
               "AIMove::AttackDeploy", turn, SideName(side), OrgName(order), OrgId(order),
               order->destination.x, order->destination.y);
    // WalkBox's parameter type picks the four-argument overload of AttackDeploy, so this passes
    // the per-unit function and does not recurse.
    return WalkBox(path, units, count, &AIMove::AttackDeploy);
}

bool AIMove::AttackDeploy(int position, int x, int y, HexPositions& path) {
    TRACE_OP(4, "AIMove::AttackDeploy");
    const Counter* counter = ListedCounter(x, y, position);
    if (!counter)
        return false;
    // Broken counters are handled before ShouldDeploy is asked, so they fall back even where that
    // test would have left them alone.
    if (counter->flags & CounterBroken) {
        int units[1] = {position};
        return Fallback(x, y, units, 1, aiData.FallbackDistance[side == 1 ? 1 : 0], path);
    }
    if (!ShouldDeploy(*counter, x, y))
        return false;
    // The order of the tests decides for a unit that fits two kinds: one that can hold ground and
    // also has indirect fire is deployed as a line unit.
    if (counter->unit->CanHoldGround())
        return AttackLine(position, x, y, path);
    if (counter->unit->flags & UnitIndirectFire)
        return AttackRanged(position, x, y, path);
    return AttackSupporting(position, x, y, path);
}

// OnMap stands first so that the later tests see map hexes only. The stacking test asks for a hex
// less than half full: with a limit of 8, 3 points pass (6 < 8) and 4 do not. The river test is
// waived for the target hex itself, which has no hexside to cross.
bool AIMove::AttackHexOK(int x, int y, int tx, int ty) const {
    TRACE_OP(4, "AIMove::AttackHexOK");
    return OnMap(x, y) && OccupyingSide(x, y) != OtherSide(side) &&
           2 * HexPoints(x, y, true) < pdata.maxStacking && !IsPoorGround(x, y) &&
           ((x == tx && y == ty) || !RiverCrossing(x, y, tx, ty));
}

bool AIMove::AttackLine(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::AttackLine");
    const Order* order = CurrentOrder();
    if (!order || HoldObjectiveHex(x, y))
        return false;
    // The attempts run in this order and the first that acts ends the step; the later ones are
    // then not tried.
    if (TakeNearObjective(position, x, y, path) || LowFuelToHQ(position, x, y, path) ||
        MoveOnFoot(position, x, y, path))
        return true;
    // A copy, so that FindAttackHex can move the target for this unit without touching the order's
    // destination.
    HexPair target = order->destination;
    if (!FlankOpen(x, y, target.x, target.y))
        FindAttackHex(x, y, target);
    int units[1] = {position};
    return Deploy(x, y, target.x, target.y, units, 1, path, false) || DeTruck(position, x, y, path, false);
}

bool AIMove::AttackRanged(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::AttackRanged");
    const Order* order = CurrentOrder();
    const Counter* counter = ListedCounter(x, y, position);
    if (!order || !counter)
        return false;
    const HexPair to = order->destination;
    int units[1] = {position};
    // The unit heads for the destination only if that is its side's exit hex and the unit stands
    // beyond the front range. A larger danger value means farther from the enemy.
    if (OnMap(to.x, to.y) && IsExitHexOf(to.x, to.y, side) &&
        danger(x, y) > aiData.FrontRange[side == 1 ? 1 : 0] &&
        Deploy(x, y, to.x, to.y, units, 1, path, false))
        return true;
    if (LeaveBeach(position, x, y, path))
        return true;
    // The counter is looked up anew after Deploy and LeaveBeach have been tried, instead of
    // relying on the earlier pointer.
    counter = ListedCounter(x, y, position);
    if (!counter || TravelOnBeach(*counter, x, y))
        return false;
    return DeTruck(position, x, y, path, false);
}

// True when at least one neighbour across a river hexside has a lower danger than this hex, so the
// river lies on the side facing the enemy. With danger 3 here, a neighbour at 2 across the river
// counts and one at 3 does not.
bool AIMove::BehindRiver(int x, int y) const {
    TRACE_OP(4, "AIMove::BehindRiver");
    const int here = danger(x, y);
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (Adjacent(d, x, y, nx, ny) && HasRiverHexside(x, y, nx, ny) && danger(nx, ny) < here)
            return true;
    }
    return false;
}

// The three directions are left, middle and right of the line's course. A hex that cannot be
// entered keeps the value -1, and out is written only on success.
bool AIMove::BestLineHex(HexPair& out, int x, int y, const DirectionSet directions[3],
                         MobilitySet mobilities) {
    TRACE_OP(4, "AIMove::BestLineHex");
    HexPair candidates[3];
    int values[3] = {-1, -1, -1};
    for (int each = 0; each < 3; ++each) {
        int nx, ny;
        if (Adjacent(directions[each], x, y, nx, ny) && CanStepTo(x, y, nx, ny, mobilities)) {
            candidates[each] = HexPair{nx, ny};
            values[each] = DefensiveValue(nx, ny);
        }
    }
    const int f = values[0];
    const int g = values[1];
    const int h = values[2];
    if (f == -1 && g == -1 && h == -1)
        return false;
    // The middle hex wins ties against either side: values 20, 20, 10 give the middle one. Past
    // this point at least one side hex has a value above -1, so the choice below always lands on a
    // usable candidate.
    if (candidates[1].x != -1 && g >= f && g >= h) {
        out = candidates[1];
        return true;
    }
    // Covers unequal sides, including one that is unusable: with f = -1 and h = 10 the result is
    // candidates[2].
    bool first = h < f;
    if (f == h) {
        // A tie goes the same way whenever the line passes this hex.
        RandomSC tie(static_cast<uint32_t>(x + y));
        first = tie.Next() < 0.5;
    }
    out = first ? candidates[0] : candidates[2];
    return true;
}

// Splits a combined counter by calling Combine on it alone, and repeats while the counter that
// carries the same unit is still combined. The position is passed by value, so after a break-down
// the caller has to look the unit up again, as DefendLine does.
bool AIMove::BreakDown(int position, int x, int y) {
    TRACE_OP(3, "AIMove::BreakDown");
    const Counter* counter = ListedCounter(x, y, position);
    const UnitItem* unit = counter ? counter->unit : nullptr;
    bool brokenDown = false;
    while (counter && (counter->flags & CounterCombined) && OccupyingSide(x, y) == side) {
        int units[1] = {position};
        if (!Combine(x, y, units, 1))
            break;
        brokenDown = true;
        // The stack has changed, so the old position may now name another counter; the unit
        // pointer is what identifies the right one.
        position = PositionOfUnit(stacks(x, y), unit);
        counter = ListedCounter(x, y, position);
    }
    return brokenDown;
}

// Mode 1 is attack and mode 2 defence. Attack is chosen when the destination is the side's own
// exit hex, an objective held by the enemy, or a hex whose nearest occupied neighbourhood belongs
// to the enemy. In other cases, including a missing or off-map destination, the mode is defence.
void AIMove::ChooseDeployMode() {
    TRACE_OP(3, "AIMove::ChooseDeployMode");
    const Order* order = CurrentOrder();
    int mode = 2;
    if (order && OnMap(order->destination.x, order->destination.y)) {
        const HexPair to = order->destination;
        const Objective& objective = objectives(to.x, to.y);
        const int owner = objective.type == ObjectiveNone ? -1 : SideOfNation(objective.nation);
        const bool ownExit = objective.type == ObjectiveExit && owner == side;
        const bool enemyObjective = HoldsObjective(objective) && owner == OtherSide(side);
        // NearestSide comes last because it scans a whole window of hexes, which the two cheaper
        // tests can spare.
        if (ownExit || enemyObjective || NearestSide(to.x, to.y) == OtherSide(side))
            mode = 1;
    }
    deployMode = mode;
    assaultMode = mode;
}

bool AIMove::DefendDeploy(HexPositions& path, int* units, int& count) {
    TRACE_OP(3, "AIMove::DefendDeploy");
    const Order* order = CurrentOrder();
    if (!order)
        return false;
    if (qx::_loglevel >= 4)
        LOG_AT(LOG_AI, false, INFO, 0, "AIMove::DefendDeploy",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Dest [%d,%d] Deploy Mode [Defend] ",
               "AIMove::DefendDeploy", turn, SideName(side), OrgName(order), OrgId(order),
               order->destination.x, order->destination.y);
    return WalkBox(path, units, count, &AIMove::DefendDeploy);
}

bool AIMove::DefendDeploy(int position, int x, int y, HexPositions& path) {
    TRACE_OP(4, "AIMove::DefendDeploy");
    const Counter* counter = ListedCounter(x, y, position);
    if (!counter)
        return false;
    const int slot = side == 1 ? 1 : 0;
    // Broken counters always fall back, disrupted ones by chance, and others when surrounded. The
    // random number is drawn only for a counter that is disrupted and not broken, so reordering
    // these tests changes when draws are made.
    const bool fallsBack =
        (counter->flags & CounterBroken) ||
        ((counter->flags & CounterDisrupted) && aiData.DisruptedFallbackChance[slot] >= RandomInt(100)) ||
        Surrounded(x, y);
    if (fallsBack) {
        int units[1] = {position};
        return Fallback(x, y, units, 1, aiData.FallbackDistance[slot], path);
    }
    if (!ShouldDeploy(*counter, x, y))
        return false;
    if (counter->unit->CanHoldGround())
        return DefendLine(position, x, y, path);
    return DefendSupporting(position, x, y, path);
}

bool AIMove::DefendLine(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::DefendLine");
    // Both attempts come before the line is looked at, so a near objective takes precedence over a
    // place in the line.
    if (TakeNearObjective(position, x, y, path) || MoveOnFoot(position, x, y, path))
        return true;
    const Counter* counter = ListedCounter(x, y, position);
    if (!counter)
        return false;
    // Break-downs add counters to the stack: the unit is found again by its unit before each use.
    const UnitItem* unit = counter->unit;
    // The cursor walks past the last line hex once every hex is full.
    for (const ListNode<HexPair>* lineHex = lineCursor >= 0 ? ListNodeAt(defenceLine, lineCursor + 1)
                                                            : nullptr;
         lineHex;) {
        // The hex has its quota, so the cursor moves on. Cursor and count are members shared by
        // the units of the organisation: the next unit goes on filling where this one left off.
        if (unitsSentToLineHex >= unitsPerLineHex) {
            ++lineCursor;
            lineHex = lineHex->next;
            // Line units already standing on the new hex count against its quota. With two units
            // per hex and one there, a single further unit is sent.
            if (lineHex)
                unitsSentToLineHex = LineUnitsAt(lineHex->value.x, lineHex->value.y, nullptr, false);
            continue;
        }
        const HexPair to = lineHex->value;
        bool brokenDown = false;
        // A unit on a hex of the line that is already filled, or one holding an objective, is not
        // moved and goes straight to the DeTruck attempt below.
        if (!OnDefenceLine(x, y)) {
            // An unengaged unit in a fortification stays there; the break leads to the DeTruck
            // after the loop.
            if (!UnitIsEngaged(*counter, x, y) && HexFlag(x, y, HexAnyFortification))
                break;
            // A thin line has too few units for its length, so a combined unit is split before it
            // is sent.
            if (thinLine)
                brokenDown = BreakDown(position, x, y);
            position = PositionOfUnit(stacks(x, y), unit);
            // The count goes up before Deploy is tried, so it records units assigned to the hex,
            // not arrivals.
            ++unitsSentToLineHex;
            int units[1] = {position};
            if (position > 0 && Deploy(x, y, to.x, to.y, units, 1, path, false))
                return true;
        }
        position = PositionOfUnit(stacks(x, y), unit);
        if (position > 0 && DeTruck(position, x, y, path, true))
            return true;
        if (!brokenDown)
            return false;
        // The break-down is the step's action: its text replaces that of the move that did not happen.
        int units[1] = {position};
        CombineMessage(units, 1, x, y);
        // Nothing has moved, so the path holds just the unit's own hex.
        ListAppend(path, HexPair{x, y});
        return true;
    }
    return DeTruck(position, x, y, path, true);
}

// Rates a hex for the line on a scale that BestLineHex compares. Unusable hexes give -1,
// fortifications 100, a river towards the enemy 80, strong cover its own size, a view down on the
// enemy 20, slight cover 10 and the rest 0. The tests run in that order and the first match
// decides.
int AIMove::DefensiveValue(int x, int y) const {
    TRACE_OP(4, "AIMove::DefensiveValue");
    if (!OnMap(x, y) || NotPassable(x, y) || OccupyingSide(x, y) == OtherSide(side) ||
        HexFlag(x, y, HexAnyMines))
        return -1;
    if (HexFlag(x, y, HexAnyFortification))
        return 100;
    if (BehindRiver(x, y))
        return 80;
    const int terrain = HexTerrain(x, y);
    const int modifier =
        terrain >= 0 && terrain < Pdata::Terrains ? pdata.terrainCombatModifiers[terrain] : 0;
    // A negative combat modifier is cover. A modifier of -50 gives 50 and is returned as it is;
    // -30 gives 30, which is below 40, so the hex rates 20 if it overlooks the enemy and 10 if
    // not.
    const int cover = modifier < 0 ? -modifier : 0;
    if (cover >= 40)
        return cover;
    if (OverlooksEnemy(x, y))
        return 20;
    return cover > 0 ? 10 : 0;
}

// Performs one step: at most one unit acts in each call, and true means that path, units and count
// describe it. The first call, with deployMode still 0, makes the choice of mode; later calls go
// on from the stored scan position and line.
bool AIMove::DeployOrg(HexPositions& path, int* units, int& count) {
    TRACE_OP(2, "AIMove::DeployOrg");
    const Order* order = CurrentOrder();
    // This test precedes the check for an order, which is why the log below has a form without the
    // organisation.
    if (IsWWI() && !IsDayTurn()) {
        if (qx::_loglevel >= 2) {
            if (order)
                LOG_AT(LOG_AI, false, INFO, 0, "AIMove::DeployOrg",
                       "%s: Turn [%d] Side [%s] Org [%s] [%d] No deploy at night in WWI", "AIMove::DeployOrg",
                       turn, SideName(side), OrgName(order), OrgId(order));
            else
                LOG_AT(LOG_AI, false, INFO, 0, "AIMove::DeployOrg",
                       "%s: Turn [%d] Side [%s] No deploy at night in WWI", "AIMove::DeployOrg", turn,
                       SideName(side));
        }
        return false;
    }
    if (!order || !OnMap(order->destination.x, order->destination.y))
        return false;
    // The mode has to be chosen before LayoutDefense, as the line is laid out only for defence.
    // The scan is started last.
    if (deployMode == 0) {
        ResetOrgMoved();
        ChooseDeployMode();
        if (deployMode == 2)
            LayoutDefense();
        FirstMoveScan();
    }
    const bool acted = deployMode == 1 ? AttackDeploy(path, units, count) : DefendDeploy(path, units, count);
    if (stepMessage.Length() > 0 && qx::_loglevel >= 3)
        LOG_AT(LOG_AI, false, INFO, 0, "AIMove::DeployOrg",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Dest [%d,%d] Desc [%s]", "AIMove::DeployOrg", turn,
               SideName(side), OrgName(order), OrgId(order), order->destination.x, order->destination.y,
               FlatMessage(stepMessage.c_str()).c_str());
    return acted;
}

// Adds hexes one by one from the start towards the end and returns how many were placed. The start
// hex itself is not added, so the caller must do that. It stops at the end hex, at the limit or
// when no next hex is found: with a limit of 3 and an end two steps off, it places 2.
int AIMove::ExtendLine(HexPair from, HexPair end, int limit, MobilitySet mobilities, bool atFront) {
    TRACE_OP(4, "AIMove::ExtendLine");
    HexPair current = from;
    int placed = 0;
    for (int remaining = limit; remaining > 0 && !(current.x == end.x && current.y == end.y); --remaining) {
        const HexPair next = LineStepChoice(current.x, current.y, end.x, end.y, remaining, mobilities);
        if (next.x == -1)
            break;
        if (atFront)
            ListPrepend(defenceLine, next);
        else
            ListAppend(defenceLine, next);
        current = next;
        ++placed;
    }
    return placed;
}

// Leaves the target alone if it passes AttackHexOK; otherwise replaces it with a passing neighbour
// that is nearest to the unit. If no neighbour passes, the target also stays as it was.
void AIMove::FindAttackHex(int x, int y, HexPair& target) {
    TRACE_OP(4, "AIMove::FindAttackHex");
    if (AttackHexOK(target.x, target.y, target.x, target.y))
        return;
    HexPair candidates[6];
    int found = 0;
    int nearest = width + height;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (!Adjacent(d, target.x, target.y, nx, ny) || !AttackHexOK(nx, ny, target.x, target.y))
            continue;
        const int distance = HexDistance(x, y, nx, ny);
        // A shorter distance discards what was collected so far. Distances 4, 3, 3 first keep one
        // hex, then drop it and end with the two at 3. Six slots suffice, one for each direction.
        if (distance < nearest) {
            nearest = distance;
            found = 0;
        }
        if (distance == nearest)
            candidates[found++] = HexPair{nx, ny};
    }
    RandomHolder choice;
    // Each candidate that Choose accepts overwrites the one before, so the last accepted one
    // stands.
    for (int each = 0; each < found; ++each) {
        if (choice.Choose())
            target = candidates[each];
    }
}

// Tells whether the unit should stay to hold an objective: at most one line unit is there and the
// hex is inside the front range. With more than one counter in the stack, the hex must also be
// inside the contact range.
bool AIMove::HoldObjectiveHex(int x, int y) const {
    TRACE_OP(4, "AIMove::HoldObjectiveHex");
    const int slot = side == 1 ? 1 : 0;
    const int near = danger(x, y);
    return LineUnitsAt(x, y, nullptr, false) <= 1 && HoldsObjective(objectives(x, y)) &&
           (near < aiData.ContactRange[slot] || StackCount(x, y) <= 1) && near < aiData.FrontRange[slot];
}

void AIMove::LayoutDefense() {
    TRACE_OP(3, "AIMove::LayoutDefense");
    // The old line is cleared before the order is checked. On an early return lineCursor stays at
    // -1, which makes DefendLine skip its loop.
    ListFreeAll(defenceLine);
    lineCursor = -1;
    thinLine = false;
    unitsPerLineHex = 1;
    unitsSentToLineHex = 0;
    const Order* order = CurrentOrder();
    if (!order || !OnMap(order->destination.x, order->destination.y))
        return;
    const HexPair to = order->destination;
    // An end the order does not give leaves the line short on that side.
    HexPair a = OnMap(order->front0.x, order->front0.y) ? order->front0 : to;
    HexPair b = OnMap(order->front1.x, order->front1.y) ? order->front1 : to;
    // The ends are put in a fixed order relative to the order's octant, so that the list runs the
    // same way whichever end the order names first.
    if (!InOctant(a.x, a.y, b.x, b.y, order->octant))
        std::swap(a, b);
    MobilitySet mobilities = 0;
    int n = LineUnitsInBox(&mobilities, false);
    // With n units the normal line may span up to 2n - 1 hexes: for n = 3 a distance of 5 is
    // accepted, while 6 triggers the second count and marks the line as thin.
    if (HexDistance(a.x, a.y, b.x, b.y) > 2 * n - 1) {
        n = LineUnitsInBox(&mobilities, true);
        thinLine = true;
    }
    // These three calls must keep their order: hexes towards a are prepended, the destination
    // follows them, and those towards b are appended. With n = 5, two go towards a, one is the
    // destination and two go towards b. If only one can be placed towards a, b gets three.
    const int towardA = ExtendLine(to, a, n / 2, mobilities, true);
    ListAppend(defenceLine, to);
    ExtendLine(to, b, n - towardA - 1, mobilities, false);
    lineCursor = 0;
    // The list holds at least the destination, so neither the division nor the head access below
    // can fail. Seven units on three hexes give 2 for each.
    unitsPerLineHex = std::max(1, n / ListCount(defenceLine));
    const HexPair first = defenceLine.head->value;
    unitsSentToLineHex = LineUnitsAt(first.x, first.y, nullptr, false);
}

// Returns the side holding the occupied hex nearest to x, y within the side's search radius, or -1
// when the window holds none. On equal distances the hex scanned first wins, as the comparison is
// strict.
int AIMove::NearestSide(int x, int y) const {
    TRACE_OP(4, "AIMove::NearestSide");
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, aiData.NearestSideRadius[side == 1 ? 1 : 0], xmin, xmax, ymin, ymax);
    int nearest = width + height;
    int found = -1;
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            const int holder = OccupyingSide(hx, hy);
            const int distance = HexDistance(x, y, hx, hy);
            if (holder != -1 && distance < nearest) {
                nearest = distance;
                found = holder;
            }
        }
    }
    return found;
}

bool AIMove::NextLineHex(HexPair& out, int x, int y, int tx, int ty, MobilitySet mobilities) {
    TRACE_OP(4, "AIMove::NextLineHex");
    // The last step takes the target without rating it, so the end of the line is accepted even if
    // BestLineHex would refuse it.
    if (HexDistance(x, y, tx, ty) == 1) {
        out = HexPair{tx, ty};
        return true;
    }
    int first, second;
    DirectionsTo(x, y, tx, ty, first, second);
    if (first == DirectionSet::None)
        return false;
    const DirectionSet toward(first);
    // When both directions agree, the course is straight and its two neighbouring directions flank
    // it. When they differ, those two are the sides and the middle slot holds no direction.
    const DirectionSet candidates[3] = {
        first == second ? toward.CounterClockwise() : toward,
        first == second ? toward : DirectionSet(DirectionSet::None),
        first == second ? toward.Clockwise() : DirectionSet(second),
    };
    if (BestLineHex(out, x, y, candidates, mobilities))
        return true;
    // No direct neighbour will do, so a full path search gives the next hex. The path begins with
    // the starting hex, hence the second node is taken. The list has to be freed whether or not a
    // route was found.
    HexPositions walk;
    const bool found =
        SlowPath(x, y, tx, ty, nullptr, 0, walk, true, true) == 0 && walk.head && walk.head->next;
    if (found)
        out = walk.head->next->value;
    ListFreeAll(walk);
    return found;
}

bool AIMove::OnDefenceLine(int x, int y) const {
    TRACE_OP(4, "AIMove::OnDefenceLine");
    if (HoldObjectiveHex(x, y))
        return true;
    int index = 0;
    // Hexes before the cursor are compared, which are the ones already filled. With lineCursor at
    // 2 these are indexes 0 and 1; the hex being filled does not count yet.
    for (const ListNode<HexPair>* node = defenceLine.head; node && index < lineCursor;
         node = node->next, ++index) {
        if (node->value.x == x && node->value.y == y)
            return true;
    }
    return false;
}

bool AIMove::OverlooksEnemy(int x, int y) const {
    TRACE_OP(4, "AIMove::OverlooksEnemy");
    const int here = danger(x, y);
    const int level = ElevationLevel(x, y);
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        // One and the same neighbour has to be both lower and nearer to the enemy.
        if (Adjacent(d, x, y, nx, ny) && ElevationLevel(nx, ny) < level && danger(nx, ny) < here)
            return true;
    }
    return false;
}

bool AIMove::WalkBox(HexPositions& path, int* units, int& count,
                     bool (AIMove::*deploy)(int, int, int, HexPositions&)) {
    TRACE_OP(3, "AIMove::WalkBox");
    const Order* order = CurrentOrder();
    if (!order || !order->organisation)
        return false;
    // Without one of these flags on the organisation's order, counters that have an AI order of
    // their own are left out below.
    const bool ordered = (order->flags & (OrderActive | XHoldOrder | OrderDirect)) != 0;
    // The scan position is a member and is not advanced when a unit acts. The next step therefore
    // begins again at the first counter of the same hex, and the walk ends when both coordinates
    // are -1.
    for (; scanPosition.x != -1 || scanPosition.y != -1; NextScan()) {
        const int x = scanPosition.x;
        const int y = scanPosition.y;
        if (!OnMap(x, y))
            continue;
        // By place in the stack: a unit that acts ends the step, and one that does not leaves the stack as
        // it was.
        for (int k = 1; const Counter* counter = ListedCounter(x, y, k); ++k) {
            if (!ordered && (counter->workFlags & (XHasAIHoldOrder | XHasAIOrder)))
                continue;
            if (order->organisation->IsUnderCommand(counter->unit) && (this->*deploy)(k, x, y, path)) {
                units[0] = k;
                count = 1;
                return true;
            }
        }
    }
    return false;
}

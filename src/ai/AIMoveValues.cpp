// The unit tests, hex choices and values that the A/I's movers share.
#include "AIMove.h"
#include "CompoundItem.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "Objective.h"
#include "Random.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// ToTravel leaves a counter alone if any of these bits is set, so one that is plotted, laying
// mines or clearing is not pulled off that work by a switch to travel mode.
constexpr uint32_t TravelWorkFlags = CounterTravel | CounterPlotted | CounterLayingMines | CounterClearing;
// Combinable adds CounterFixed to this mask, so a single set bit out of the four rules a counter
// out.
constexpr uint32_t NotCombinableFlags = CounterSetUp | CounterCombined | CounterHasBridge;
// CanMerge compares these bits between two counters, while SafeToEnter only asks whether at least
// one of them is set.
constexpr uint32_t SupplyTroubleFlags = CounterDisrupted | CounterLowAmmo | CounterLowFuel;

// Objectives of other types count as no objective here, so they neither hold a stack in
// ShouldLeave nor draw a unit in TakeNearObjective.
bool HoldsObjective(const Objective& objective) {
    return objective.type == ObjectiveNormal || objective.type == ObjectiveSurrender;
}

// The pointer belongs to the organisation's own name string, so use it at once, as the log calls
// do, and do not keep it. With no order or organisation it is an empty string, which a %s can
// still print.
const char* OrgName(const Order* order) {
    return order && order->organisation ? order->organisation->name.c_str() : "";
}

int OrgId(const Order* order) {
    return order && order->organisation ? order->organisation->id : -1;
}

// The organisation's counter: its first formation with an HQ above the unit is the organisation.
bool InOrganisation(const Order* order, const Counter& counter) {
    return order && order->organisation && counter.unit && order->organisation->IsUnderCommand(counter.unit);
}

} // namespace

bool AIMove::CanMerge(const Counter& a, const Counter& b) const {
    TRACE_OP(4, "AIMove::CanMerge");
    // The masked bits must be equal, not merely both non-zero. A counter with only low ammo and
    // one with low ammo and low fuel differ, so they do not merge. Only b's unit is asked about
    // the combination, so the order of the arguments may matter.
    return b.unit->CanCombineWith(*a.unit) &&
           (a.flags & SupplyTroubleFlags) == (b.flags & SupplyTroubleFlags) &&
           FatigueLevel(a) == FatigueLevel(b);
}

bool AIMove::Combinable(const Counter& counter) const {
    TRACE_OP(4, "AIMove::Combinable");
    return !(counter.flags & (NotCombinableFlags | CounterFixed)) && counter.unit->mobility != MobilityNAV &&
           counter.unit->IsCompanyOrPlatoon();
}

// The value comes from the terrain elevation table. The range test keeps a terrain code outside
// the table from indexing it and yields 0, which SafeToEnter reads as no cover.
int AIMove::CoverValue(int x, int y) const {
    const int terrain = HexTerrain(x, y);
    return terrain >= 0 && terrain < Pdata::Terrains ? pdata.terrainElevations[terrain] : 0;
}

// Picks a hex from aiDeployHexes where the enemy is within the deception range but no unit of this
// side is within the shorter ownRange. With a range of 10 and a divisor of 3, own units must be
// more than 3 away. If no hex qualifies, the result is a default HexPair, whose x the other
// methods here test against -1.
HexPair AIMove::DeceptionTarget(const Counter& counter, int x, int y, bool redeploy, int divisor) {
    TRACE_OP(3, "AIMove::DeceptionTarget");
    // Side 1 reads slot 1 and any other side value reads slot 0, so a side of -1 cannot index
    // outside the array. The same rule picks the slot for the aiData ranges below.
    const int range = pdata.deceptionRange[side == 1 ? 1 : 0];
    const int ownRange = range / std::max(1, divisor);
    RandomHolder choice;
    HexPair chosen;
    for (const ListNode<HexPair>* node = aiDeployHexes.head; node; node = node->next) {
        const HexPair hex = node->value;
        // OnMap comes first because the tests after it look up the hex by its coordinates.
        if (!OnMap(hex.x, hex.y) || HasSideInHexList(hex.x, hex.y, side) ||
            !SideWithinRange(hex.x, hex.y, range, OtherSide(side)) ||
            SideWithinRange(hex.x, hex.y, ownRange, side) ||
            !CanDeployDeception(counter, x, y, hex.x, hex.y, redeploy))
            continue;
        // Choose is asked only about hexes that passed each test, and a later yes replaces an
        // earlier pick. Calling it for rejected hexes would disturb the odds.
        if (choice.Choose())
            chosen = hex;
    }
    return chosen;
}

// Moves an HQ to a hex within 5 that holds a member of its organisation, has no mines and has a
// danger value no lower than the present one. Larger danger values are the better ones throughout
// these movers: retreats look for a rise, and 1 is treated as contact.
bool AIMove::HQToOrgHex(int position, int x, int y, HexPositions& path, bool keepClose) {
    TRACE_OP(3, "AIMove::HQToOrgHex");
    const Order* order = CurrentOrder();
    if (!order || !ListedCounter(x, y, position))
        return false;
    const int here = danger(x, y);
    // The lambda measures the hex distance itself, so the reach is 5 hexes whatever shape the
    // window has.
    const HexPair chosen = ChooseInWindow(x, y, 5, [&](int hx, int hy) {
        return (hx != x || hy != y) && HexDistance(x, y, hx, hy) <= 5 && danger(hx, hy) >= here &&
               !HexFlag(hx, hy, HexAnyMines) && HexHasOrgMember(hx, hy, order->organisation);
    });
    if (chosen.x == -1)
        return false;
    int units[1] = {position};
    return Deploy(x, y, chosen.x, chosen.y, units, 1, path, keepClose);
}

// Accepts a neighbour of equal danger, so the unit may slide sideways, but not one below 2. From a
// hex at 1, a neighbour at 1 is refused and one at 2 is taken; from 3, another 3 will do.
HexPair AIMove::HoldTowardHQ(int x, int y, MobilitySet mobilities) const {
    TRACE_OP(4, "AIMove::HoldTowardHQ");
    return StepTowardHQ(x, y, mobilities, [](int next, int here) { return next >= here && next >= 2; });
}

// Looks up to two hexes along the line to the target and returns the one that gives the better
// defence for the progress made. The answer may therefore be two steps away from the starting hex,
// not a neighbour of it.
HexPair AIMove::LineStepChoice(int x, int y, int tx, int ty, int remaining, MobilitySet mobilities) {
    TRACE_OP(4, "AIMove::LineStepChoice");
    const int distance = HexDistance(x, y, tx, ty);
    HexPair first;
    // Besides ending a finished line, the zero test protects the division by distance below.
    if (distance == 0 || !NextLineHex(first, x, y, tx, ty, mobilities))
        return HexPair{};
    // The share grows from 0 to 1 over the first half of the way. With a distance of 4, a
    // remaining of 4 gives 0, 3 gives 0.5, and 2 or less gives 1. If remaining exceeds the
    // distance, the clamp holds the share at 0.
    const double share = std::clamp((distance - remaining) * 2.0 / distance, 0.0, 1.0);
    HexPair second;
    if (!NextLineHex(second, first.x, first.y, tx, ty, mobilities))
        return first;
    // The share moves weight from the first hex to the second. With defensive values of 3 and 2
    // and a share of 0.5, the first scores 1.5 against 1.0 and wins; at a share of 1 the first
    // scores 0 and the second 2, so the second wins.
    const double secondWeight = DefensiveValue(second.x, second.y) * share;
    const double firstWeight = DefensiveValue(first.x, first.y) * (1.0 - share);
    // An equal score goes to the nearer hex unless the share is past one half.
    if (secondWeight > firstWeight || (secondWeight == firstWeight && share > 0.5))
        return second;
    return first;
}

// Counts the units in the hex that can hold the line for the current order's organisation. The
// mobilities are added to the caller's set and not cleared first, so the caller must start with an
// empty set; a null pointer skips them.
int AIMove::LineUnitsAt(int x, int y, MobilitySet* mobilities, bool withAttached) const {
    TRACE_OP(4, "AIMove::LineUnitsAt");
    const Order* order = CurrentOrder();
    int units = 0;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        const Counter& counter = node->value;
        if (!InOrganisation(order, counter) || !counter.unit->CanHoldGround() ||
            (counter.flags & (CounterRail | CounterBroken)))
            continue;
        // Attached counters raise the count only; their own mobilities are not added to the set,
        // which reflects just the counters standing in the stack.
        units += 1 + (withAttached ? ListCount(counter.attached) : 0);
        if (mobilities)
            *mobilities |= MobilityBit(counter.unit->mobility);
    }
    return units;
}

// Sums LineUnitsAt over the order's box. The box limits are inclusive and are clipped to the map,
// so a box that reaches over the edge does not read outside the stacks.
int AIMove::LineUnitsInBox(MobilitySet* mobilities, bool withAttached) const {
    TRACE_OP(3, "AIMove::LineUnitsInBox");
    const Order* order = CurrentOrder();
    if (!order || order->box.IsEmpty())
        return 0;
    int units = 0;
    for (int x = std::max(0, order->box.xmin); x <= std::min(width - 1, order->box.xmax); ++x) {
        for (int y = std::max(0, order->box.ymin); y <= std::min(height - 1, order->box.ymax); ++y)
            units += LineUnitsAt(x, y, mobilities, withAttached);
    }
    return units;
}

// Only writes to the log and changes no counter. The text carries ToTravel's name because that
// method calls it in place of the switch.
void AIMove::LogNightTravel(int x, int y) const {
    if (qx::_loglevel < 3)
        return;
    const Order* order = CurrentOrder();
    if (order)
        LOG_AT(
            LOG_AI, false, INFO, 0, "AIMove::ToTravel",
            "%s: Turn [%d] Side [%s] Org [%s] Moving to Travel Mode At [%d,%d] Would cause night disruption",
            "AIMove::ToTravel", turn, SideName(side), OrgName(order), x, y);
    else
        LOG_AT(LOG_AI, false, INFO, 0, "AIMove::ToTravel",
               "%s: Turn [%d] Side [%s] Moving to Travel Mode At [%d,%d] Would cause night disruption",
               "AIMove::ToTravel", turn, SideName(side), x, y);
}

// A unit within 2 hexes of the HQ stays where it is, so that one already close does not keep
// shuffling about. An hqAt.x of -1 means the order has no HQ location.
bool AIMove::LowFuelToHQ(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::LowFuelToHQ");
    const Counter* counter = ListedCounter(x, y, position);
    const Order* order = CurrentOrder();
    if (!counter || !(counter->flags & CounterLowFuel) || !order || order->hqAt.x == -1 ||
        HexDistance(x, y, order->hqAt.x, order->hqAt.y) <= 2)
        return false;
    int units[1] = {position};
    return Deploy(x, y, order->hqAt.x, order->hqAt.y, units, 1, path, false);
}

// FastPath answers 0 when it finds a way. Only when that search fails does this method order the
// move itself, through Deploy to the same destination; a true result thus means that Deploy
// accepted the move.
bool AIMove::MoveOnFoot(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::MoveOnFoot");
    const Counter* counter = ListedCounter(x, y, position);
    const Order* order = CurrentOrder();
    if (!counter || !(counter->flags & CounterOnFoot) || !order || !order->HasDestination())
        return false;
    int units[1] = {position};
    const HexPair to = order->destination;
    if (FastPath(x, y, to.x, to.y, units, 1, path, false, true) == 0) {
        // A unit on foot that finds its way leaves the march to the others; the path is not its move.
        ListFreeAll(path);
        return false;
    }
    return Deploy(x, y, to.x, to.y, units, 1, path, false);
}

// Treats the front as the endless straight line through front0 and front1 and measures the unit's
// offset from it along y and along x, keeping the smaller. For a front from (0,0) to (10,5) and a
// unit at (4,6), the offsets are 4 and 8, so the distance is 4. When both ends are the same point,
// the distance to the order's destination is used instead.
bool AIMove::NearFrontline(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "AIMove::NearFrontline");
    const Order* order = CurrentOrder();
    if (!order)
        return false;
    const HexPair f0 = order->front0;
    const HexPair f1 = order->front1;
    int distance = 0;
    if (f0.x == f1.x && f0.y == f1.y) {
        distance = HexDistance(x, y, order->destination.x, order->destination.y);
    } else {
        // This is a starting cap for the minimum. As the two ends differ here, at least one of the
        // offsets below is worked out.
        distance = width + height;
        const double dx = f1.x - f0.x;
        const double dy = f1.y - f0.y;
        // A front along y has a dx of 0 and one along x has a dy of 0; each test keeps its
        // division from dividing by zero. The casts drop the fraction, so an offset of 3.9 counts
        // as 3.
        if (dx != 0)
            distance = std::min(distance, std::abs(static_cast<int>(y - (f0.y + (x - f0.x) * dy / dx))));
        if (dy != 0)
            distance = std::min(distance, std::abs(static_cast<int>(x - (f0.x + (y - f0.y) * dx / dy))));
    }
    // The comparison is strict: a unit at exactly its safety distance is not near the front,
    // whereas UnitIsEngaged counts an equal danger value as engaged.
    return distance < UnitSafety(counter);
}

HexPair AIMove::NearPassableHex(int x, int y) const {
    TRACE_OP(4, "AIMove::NearPassableHex");
    return ChooseNeighbour(x, y, [&](DirectionSet, int nx, int ny) { return !IsPoorGround(nx, ny); });
}

// The hex itself must be held by this side, contain a member of the organisation and hold no truck
// unit. One with an AT unit passes only if it is the target hex. After that, a single enemy-held
// neighbour with a truck unit is enough.
bool AIMove::NearSoftEnemy(int x, int y, int tx, int ty, const Item* organisation) const {
    TRACE_OP(4, "AIMove::NearSoftEnemy");
    if (OccupyingSide(x, y) != side || !HexHasOrgMember(x, y, organisation) || HasTruckUnit(x, y) ||
        (HasATUnit(x, y) && !(x == tx && y == ty)))
        return false;
    const int enemy = OtherSide(side);
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (Adjacent(d, x, y, nx, ny) && OccupyingSide(nx, ny) == enemy && HasTruckUnit(nx, ny))
            return true;
    }
    return false;
}

// Switches selected counters to travel mode where the step to the next hex calls for it, and
// returns whether one or more switched. It also resets tripFireSuppressed, a member shared with
// ToTravel, so the value left by an earlier call is lost even when nothing switches.
bool AIMove::NeedTravelMode(const int* units, int count, int x, int y, int nx, int ny) {
    TRACE_OP(4, "AIMove::NeedTravelMode");
    tripFireSuppressed = false;
    bool switched = false;
    bool cannotLeave = false;
    // A counter already in travel mode is passed over, so the river pass and the terrain pass can
    // both offer the same unit. The counter is read again after TravelMode, which relies on that
    // call leaving its list node in place.
    auto toTravel = [&](int position) {
        const Counter* counter = ListedCounter(x, y, position);
        if (!counter || (counter->flags & CounterTravel) || !TravelMode(x, y, &position, 1))
            return;
        switched = true;
        if (CanExitTravel(*counter))
            tripFireSuppressed = true;
        else
            cannotLeave = true;
    };
    // A river on the hexside concerns the whole selection, whatever each unit's mobility.
    if (HasRiverHexside(x, y, nx, ny)) {
        for (int each = 0; each < count; ++each)
            toTravel(units[each]);
    }
    const int terrain = HexTerrain(nx, ny);
    for (int each = 0; each < count; ++each) {
        const Counter* counter = ListedCounter(x, y, units[each]);
        if (!counter || counter->unit->mobility == MobilityRL || terrain < 0 || terrain >= Pdata::Terrains)
            continue;
        const int mobility = counter->unit->mobility;
        // A move cost of 0 for this terrain and mobility is what calls for travel mode. The index
        // tests come first because both numbers are used directly as array indexes.
        if (mobility >= 0 && mobility < Pdata::Mobilities && pdata.moveCost[terrain][mobility] == 0)
            toTravel(units[each]);
    }
    // One switched counter that cannot leave travel mode again overrules the others, so the
    // suppression stands only if each switched counter can.
    if (cannotLeave)
        tripFireSuppressed = false;
    return switched;
}

// An enemy-held hex is left out, and so is one that already has a clearer. A hex of this side
// qualifies at once, but an empty one needs a danger value above 1 or beach terrain.
bool AIMove::NeedsClearing(int x, int y) const {
    TRACE_OP(4, "AIMove::NeedsClearing");
    const int holder = OccupyingSide(x, y);
    return HexFlag(x, y, HexMinesOrObstacles) && !HexHasClearer(x, y) && holder != OtherSide(side) &&
           (holder == side || danger(x, y) > 1 || HexTerrain(x, y) == TerrainBeach);
}

// True as soon as one counter not on rail is out of travel mode or cannot use the road. Each is
// tested with the count and points of the whole selection, since they move together. An empty
// selection gives false.
bool AIMove::NotAllOnRoad(int x, int y, int tx, int ty, const int* units, int count) const {
    TRACE_OP(4, "AIMove::NotAllOnRoad");
    const int points = SelectedPoints(x, y, units, count);
    for (int each = 0; each < count; ++each) {
        const Counter* counter = ListedCounter(x, y, units[each]);
        if (!counter || (counter->flags & CounterRail))
            continue;
        if (!(counter->flags & CounterTravel) || !CanRoadMove(*counter, x, y, tx, ty, count, points))
            return true;
    }
    return false;
}

// Rates a hex by its cover row and the first link found, looking for rail before road and in the
// hex before its neighbours. A town with rail only in a neighbour scores 9, and one with just a
// road exit scores 6. With no rail or road in or beside the hex the value is 0, however good the
// cover.
int AIMove::PartisanHexValue(int x, int y) const {
    TRACE_OP(4, "AIMove::PartisanHexValue");
    int cover = 2; // none
    switch (HexTerrain(x, y)) {
    case TerrainForest:
    case TerrainJungle:
        cover = 0;
        break;
    case TerrainBrush:
    case TerrainVineyard:
    case TerrainOrchard:
    case TerrainBroken:
    case TerrainRough:
    case TerrainBocage:
    case TerrainVillage:
    case TerrainTown:
    case TerrainCity:
    case TerrainIndustrial:
        cover = 1;
        break;
    default:
        break;
    }
    // By cover (heavy, medium, none): rail in the hex, in a neighbour, a road exit in the hex, in a
    // neighbour.
    static const int values[3][4] = {{12, 11, 8, 7}, {10, 9, 6, 5}, {4, 3, 2, 1}};
    // Takes a pointer to a member test so that rail and road exits share one neighbour search,
    // which stops at the first hit.
    auto anyNeighbour = [&](bool (Count::*test)(int, int) const) {
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int nx, ny;
            if (Adjacent(d, x, y, nx, ny) && (this->*test)(nx, ny))
                return true;
        }
        return false;
    };
    if (HexHasRail(x, y))
        return values[cover][0];
    if (anyNeighbour(&Count::HexHasRail))
        return values[cover][1];
    if (HexHasRoadExit(x, y))
        return values[cover][2];
    if (anyNeighbour(&Count::HexHasRoadExit))
        return values[cover][3];
    return 0;
}

// Gives the hex's partisan value if it is empty, has a danger value above 1 and can be reached
// without passing through a hex of danger below 2; otherwise -1. The path search runs last, and
// only for hexes that have a value.
int AIMove::PartisanTargetValue(int fromX, int fromY, int x, int y, const UnitItem& unit) {
    TRACE_OP(4, "AIMove::PartisanTargetValue");
    if (OccupyingSide(x, y) != -1 || danger(x, y) <= 1)
        return -1;
    const int value = PartisanHexValue(x, y);
    if (value <= 0)
        return value;
    HexPositions walk;
    const bool found = FastPath(fromX, fromY, x, y, unit, walk) == 0;
    bool exposed = false;
    // The first entry of the walk is not judged, so a unit that starts from an exposed hex can
    // still go. The null test covers an empty walk.
    for (const ListNode<HexPair>* node = walk.head ? walk.head->next : nullptr; node; node = node->next)
        exposed = exposed || danger(node->value.x, node->value.y) < 2;
    ListFreeAll(walk);
    return found && !exposed ? value : -1;
}

// Returns the first hex on the way to the HQ whose danger is at least minDanger, or the HQ's own
// hex if none reaches it. Without a path, an HQ location or any distance to go, the result is a
// default HexPair. The walk is only scratch and is freed here.
HexPair AIMove::PathToHQ(int x, int y, const int* units, int count, int minDanger) {
    TRACE_OP(3, "AIMove::PathToHQ");
    const Order* order = CurrentOrder();
    if (!order || order->hqAt.x == -1 || (order->hqAt.x == x && order->hqAt.y == y))
        return HexPair{};
    const HexPair hq = order->hqAt;
    HexPositions walk;
    HexPair result;
    if (DeployPath(x, y, hq.x, hq.y, units, count, walk)) {
        result = hq;
        for (const ListNode<HexPair>* node = walk.head; node; node = node->next) {
            if (danger(node->value.x, node->value.y) >= minDanger) {
                result = node->value;
                break;
            }
        }
    }
    ListFreeAll(walk);
    return result;
}

bool AIMove::RedeployDeception(int x, int y, HexPositions& hexList) {
    TRACE_OP(4, "AIMove::RedeployDeception");
    if (!IsNewDayMovement())
        return false;
    const int range = pdata.deceptionRange[side == 1 ? 1 : 0];
    // A deception with an enemy in range and no unit of its own side in that range is already well
    // placed and stays.
    if (SideWithinRange(x, y, range, OtherSide(side)) && !SideWithinRange(x, y, range, side))
        return false;
    for (const ListNode<Counter>* node = hexLists(x, y).head; node; node = node->next) {
        // The deployment finds the counter in this list by its place, and takes it out: the node is not
        // read again after it.
        if (node->value.Side() == side && DeployDeceptionTo(node->value, x, y, hexList, true))
            return true;
    }
    return false;
}

// The first matching reason is the one logged, so the order of the chain decides what a reader of
// the log sees when several apply. The refusal itself does not depend on the log level.
bool AIMove::RefusedForOrders(const Counter& counter, int x, int y, const char* operation) const {
    TRACE_OP(4, "AIMove::RefusedForOrders");
    const char* reason = counter.unit->mobility == MobilityRL    ? "Unit is XRailClass"
                         : (counter.flags & CounterRail)         ? "XRailMode is set"
                         : (counter.flags & CounterBroken)       ? "XBroken is set"
                         : (counter.flags & CounterFixed)        ? "XFixed is set"
                         : (counter.workFlags & XAIMoved)        ? "XAIMoved is set"
                         : (counter.workFlags & XAIAssigned)     ? "XAIAssigned is set"
                         : (counter.workFlags & XHasAIHoldOrder) ? "XHasAIHoldOrder is set"
                                                                 : nullptr;
    if (reason && qx::_loglevel >= 5)
        LOG_AT(LOG_AI, false, INFO, 0, operation, "%s: Turn [%d] Side [%s] NO [%s] Index [%d] At [%d,%d] %s",
               operation, turn, SideName(side), counter.unit->name.c_str(), counter.unit->id, x, y, reason);
    return reason != nullptr;
}

// Clears only XAIMoved, and only on counters standing in stacks inside the order's box.
// XAIAssigned and XHasAIHoldOrder stay set, so RefusedForOrders may still turn the unit down, and
// members outside the box keep their mark.
void AIMove::ResetOrgMoved() {
    TRACE_OP(3, "AIMove::ResetOrgMoved");
    const Order* order = CurrentOrder();
    if (!order || order->box.IsEmpty())
        return;
    for (int x = std::max(0, order->box.xmin); x <= std::min(width - 1, order->box.xmax); ++x) {
        for (int y = std::max(0, order->box.ymin); y <= std::min(height - 1, order->box.ymax); ++y) {
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                if (InOrganisation(order, node->value))
                    node->value.workFlags &= ~static_cast<uint32_t>(XAIMoved);
            }
        }
    }
}

// Needs a strict rise in danger value and, unlike RetreatTowardHQ, may lead away from the HQ.
HexPair AIMove::RetreatStep(int x, int y, MobilitySet mobilities) const {
    TRACE_OP(4, "AIMove::RetreatStep");
    const int here = danger(x, y);
    return ChooseNeighbour(x, y, [&](DirectionSet, int nx, int ny) {
        return danger(nx, ny) > here && CanStepTo(x, y, nx, ny, mobilities);
    });
}

HexPair AIMove::RetreatTowardHQ(int x, int y, MobilitySet mobilities) const {
    TRACE_OP(4, "AIMove::RetreatTowardHQ");
    return StepTowardHQ(x, y, mobilities, [](int next, int here) { return next > here; });
}

// Decides whether the selection may step into the next hex. Most of the tests concern one case:
// entering a hex of danger 1 in an enemy zone of control from a hex that is not at 1. The result
// can depend on a random draw, so asking twice may give two answers.
bool AIMove::SafeToEnter(const int* units, int count, int x, int y, int nx, int ny,
                         bool checkVisibility) const {
    TRACE_OP(4, "AIMove::SafeToEnter");
    const int from = danger(x, y);
    const int to = danger(nx, ny);
    const int sight = MaxVisibility();
    // Refuses only the step that crosses into visibility. With a sight of 3, going from 4 to 3 is
    // refused, but going from 3 to 2 is not, as the unit is already within sight.
    if (checkVisibility && to <= sight && from > sight)
        return false;
    if (to != 1 || from == 1 || !InEnemyZOC(nx, ny, side))
        return true;
    for (int each = 0; each < count; ++each) {
        const Counter* counter = ListedCounter(x, y, units[each]);
        if (!counter)
            continue;
        const UnitItem& unit = *counter->unit;
        if ((unit.type == TypeAT || unit.type == TypeHAA) && (counter->flags & CounterTravel))
            return false;
        // A TypeGM unit with a hard range of 2 may not go in while disrupted, nor into a hex
        // without cover when sight is above 1.
        if (unit.type == TypeGM && unit.hardRange == 2 &&
            ((counter->flags & CounterDisrupted) || (CoverValue(nx, ny) == 0 && sight > 1)))
            return false;
    }
    if (OccupyingSide(x, y) == OccupyingSide(nx, ny) || HoldsObjective(objectives(nx, ny)))
        return true;
    // Concerns a vehicle in supply trouble that would have no movement left to fire: with 6 moved,
    // a fire cost of 4 and an allowance of 10, the sum reaches the allowance. The first such
    // counter settles the answer with one draw, and the step goes ahead only below 0.25. The 1LL
    // keeps the sum from overflowing an int.
    for (int each = 0; each < count; ++each) {
        const Counter* counter = ListedCounter(x, y, units[each]);
        if (counter && MovesAsVehicle(*counter) &&
            1LL * counter->moved + FireCost(*counter) >= MovementAllowance(*counter) &&
            (counter->flags & SupplyTroubleFlags))
            return RandomNumber() < 0.25;
    }
    return true;
}

// Searches within 8 hexes for a reachable, unmined hex that the enemy neither has spotted nor can
// see, then deploys the unit there. The search paths are scratch; only Deploy fills the caller's
// path.
bool AIMove::SeekCover(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::SeekCover");
    const Counter* counter = ListedCounter(x, y, position);
    if (!counter)
        return false;
    const MobilitySet mobilities = MobilityBit(counter->unit->mobility);
    const int enemy = OtherSide(side);
    int units[1] = {position};
    int threshold = danger(x, y);
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, 8, xmin, xmax, ymin, ymax);
    RandomHolder choice;
    HexPair chosen;
    HexPositions walk;
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            // The enemy test guards the index into spotted when there is no opposing side. The
            // path search waits until these tests have passed, as it would otherwise run for each
            // hex of the window.
            if ((hx == x && hy == y) || HexDistance(x, y, hx, hy) > 8 || danger(hx, hy) < threshold ||
                (enemy >= 0 && spotted[enemy](hx, hy) != 0) || HexFlag(hx, hy, HexAnyMines) ||
                !TerrainAllows(hx, hy, mobilities) || CanBeSeen(hx, hy, enemy))
                continue;
            const bool reached = FastPath(x, y, hx, hy, units, 1, walk, false, true) == 0;
            // The walk is reused for the next candidate, so it is emptied whether or not the hex
            // was reached.
            ListFreeAll(walk);
            if (reached && choice.Choose()) {
                chosen = HexPair{hx, hy};
                // Raising the threshold to the chosen hex's danger means a later pick can equal or
                // better it but not fall below it.
                threshold = danger(hx, hy);
            }
        }
    }
    return chosen.x != -1 && Deploy(x, y, chosen.x, chosen.y, units, 1, path, false);
}

// Says yes on the same two conditions that make ShouldMarch say no, engagement and a near front,
// after the same refusals. If both conditions hold, the log names the engagement.
bool AIMove::ShouldDeploy(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "AIMove::ShouldDeploy");
    if (RefusedForOrders(counter, x, y, "AIMove::ShouldDeploy"))
        return false;
    const char* reason = UnitIsEngaged(counter, x, y)   ? "Unit is engaged"
                         : NearFrontline(counter, x, y) ? "Near frontline"
                                                        : nullptr;
    if (!reason)
        return false;
    const Order* order = CurrentOrder();
    if (qx::_loglevel >= 3)
        LOG_AT(LOG_AI, false, INFO, 0, "AIMove::ShouldDeploy",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] YES [%s] Index [%d] At [%d,%d] %s",
               "AIMove::ShouldDeploy", turn, SideName(side), OrgName(order), OrgId(order),
               counter.unit->name.c_str(), counter.unit->id, x, y, reason);
    return true;
}

// A stack may leave freely if part of it stays behind or if danger is beyond contact range. With
// three counters in the hex and a count of 2, the answer is true at once. Only a whole stack in
// contact range is held by an objective or by a fortification.
bool AIMove::ShouldLeave(int x, int y, bool allowFortified, int count) const {
    TRACE_OP(4, "AIMove::ShouldLeave");
    if (count != StackCount(x, y) || danger(x, y) > aiData.ContactRange[side == 1 ? 1 : 0])
        return true;
    if (HoldsObjective(objectives(x, y)))
        return false;
    // A fortification holds the stack only while it is not marked vacated and the caller has not
    // allowed leaving it.
    return !(HexFlag(x, y, HexAnyFortification) && !HexFlag(x, y, HexVacated) && !allowFortified);
}

bool AIMove::ShouldMarch(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "AIMove::ShouldMarch");
    if (RefusedForOrders(counter, x, y, "AIMove::ShouldMarch"))
        return false;
    const char* name = counter.unit->name.c_str();
    const int id = counter.unit->id;
    if (!IsMarchStage(*counter.unit)) {
        if (qx::_loglevel >= 5)
            LOG_AT(LOG_AI, false, INFO, 0, "AIMove::ShouldMarch",
                   "%s: Turn [%d] Side [%s] NO [%s] Index [%d] At [%d,%d] Wrong March Type [%s]",
                   "AIMove::ShouldMarch", turn, SideName(side), name, id, x, y, MarchStageName(marchStage));
        return false;
    }
    // Engagement stops the march only for a side under A/I control; nearness to the front stops it
    // for either kind of side.
    const char* refusal = IsAIControlled(side) && UnitIsEngaged(counter, x, y) ? "Unit is engaged"
                          : NearFrontline(counter, x, y)                       ? "Near frontline"
                                                                               : nullptr;
    if (refusal) {
        if (qx::_loglevel >= 4)
            LOG_AT(LOG_AI, false, INFO, 0, "AIMove::ShouldMarch",
                   "%s: Turn [%d] Side [%s] NO [%s] Index [%d] At [%d,%d] %s", "AIMove::ShouldMarch", turn,
                   SideName(side), name, id, x, y, refusal);
        return false;
    }
    const Order* order = CurrentOrder();
    if (qx::_loglevel >= 3)
        LOG_AT(LOG_AI, false, INFO, 0, "AIMove::ShouldMarch",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] YES [%s] Index [%d] At [%d,%d] March Type [%s]",
               "AIMove::ShouldMarch", turn, SideName(side), OrgName(order), OrgId(order), name, id, x, y,
               MarchStageName(marchStage));
    return true;
}

// A neighbour no farther from the order's HQ whose danger the test accepts against this hex's, chosen
// evenly among those; none without an HQ location or at the HQ.
HexPair AIMove::StepTowardHQ(int x, int y, MobilitySet mobilities, bool (*safer)(int next, int here)) const {
    TRACE_OP(4, "AIMove::StepTowardHQ");
    const Order* order = CurrentOrder();
    if (!order || order->hqAt.x == -1 || (order->hqAt.x == x && order->hqAt.y == y))
        return HexPair{};
    const int here = danger(x, y);
    const int toHQ = HexDistance(x, y, order->hqAt.x, order->hqAt.y);
    return ChooseNeighbour(x, y, [&](DirectionSet, int nx, int ny) {
        return safer(danger(nx, ny), here) && HexDistance(nx, ny, order->hqAt.x, order->hqAt.y) <= toHQ &&
               CanStepTo(x, y, nx, ny, mobilities);
    });
}

// What happens depends on who holds the destination: an empty one is moved to directly, an
// enemy-held one is refused, and one held by this side makes the unit fall back to a distance
// behind it.
bool AIMove::SupportToDest(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::SupportToDest");
    const Order* order = CurrentOrder();
    if (!order || !order->HasDestination() || !ListedCounter(x, y, position))
        return false;
    const HexPair to = order->destination;
    int units[1] = {position};
    const int holder = OccupyingSide(to.x, to.y);
    if (holder == -1)
        return Deploy(x, y, to.x, to.y, units, 1, path, false);
    if (holder != side)
        return false;
    // A unit alone on the destination stays, since its leaving would empty the hex.
    if (x == to.x && y == to.y && StackCount(x, y) < 2)
        return false;
    const int slot = side == 1 ? 1 : 0;
    // A unit whose danger has reached the front range is already far enough back.
    if (danger(x, y) >= aiData.FrontRange[slot])
        return false;
    // A destination the danger does not reach lies beyond any distance: the fallback goes as far as it can.
    const int toDanger = danger(to.x, to.y);
    // With a danger of 3 at the destination and a fallback distance of 4, the unit aims for 7, or
    // for Unreached if that is lower. The sum is made in long long so that a large danger value
    // cannot overflow.
    const int distance = toDanger == Unreached
                             ? Unreached
                             : ClampedToInt(std::min(1LL * toDanger + aiData.FallbackDistance[slot],
                                                     static_cast<long long>(Unreached)));
    return Fallback(x, y, units, 1, distance, path);
}

bool AIMove::TakeNearObjective(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::TakeNearObjective");
    if (!ListedCounter(x, y, position))
        return false;
    const int front = aiData.FrontRange[side == 1 ? 1 : 0];
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, 3, xmin, xmax, ymin, ymax);
    RandomHolder choice;
    HexPair chosen;
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            // Only objectives with no counter in the hex and within the front range count, so
            // units are not sent to ones far behind the line. Choose stands last so that it is
            // asked only about hexes that qualify.
            if (HexDistance(x, y, hx, hy) <= 3 && HoldsObjective(objectives(hx, hy)) &&
                !stacks(hx, hy).head && danger(hx, hy) <= front && choice.Choose())
                chosen = HexPair{hx, hy};
        }
    }
    int units[1] = {position};
    return chosen.x != -1 && Deploy(x, y, chosen.x, chosen.y, units, 1, path, false);
}

// Puts the selected counters in travel mode, or in rail mode for MobilityRL, and returns whether
// one or more switched. Counters without movement are skipped. As in NeedTravelMode,
// tripFireSuppressed is reset first and stays set only if each counter switched to travel can
// leave it again.
bool AIMove::ToTravel(const int* units, int count, int x, int y) {
    TRACE_OP(3, "AIMove::ToTravel");
    tripFireSuppressed = false;
    const bool disruptingNight = !IsDayTurn() && pdata.nightMoveDisruption != 0;
    bool switched = false;
    bool cannotLeave = false;
    for (int each = 0; each < count; ++each) {
        int position = units[each];
        const Counter* counter = ListedCounter(x, y, position);
        if (!counter || MovementAllowance(*counter) <= 0)
            continue;
        // On a night turn with a move disruption set, nothing is switched: each counter able to
        // move only produces a log line, and the method returns false.
        if (disruptingNight) {
            LogNightTravel(x, y);
            continue;
        }
        if (counter->unit->mobility == MobilityRL) {
            // A switch to rail mode counts as a switch but has no say in tripFireSuppressed.
            if (!(counter->flags & CounterRail) && RailMode(x, y, &position, 1))
                switched = true;
        } else if (!(counter->flags & TravelWorkFlags) && TravelMode(x, y, &position, 1)) {
            switched = true;
            if (CanExitTravel(*counter))
                tripFireSuppressed = true;
            else
                cannotLeave = true;
        }
    }
    if (cannotLeave)
        tripFireSuppressed = false;
    return switched;
}

// A MobilityHEL unit toggles only if its strength class is ClassMen; a counter that is still
// deploying does not toggle at all.
bool AIMove::TogglesTravel(const Counter& counter, int /*x*/, int /*y*/) const {
    TRACE_OP(4, "AIMove::TogglesTravel");
    if (counter.flags & CounterDeploying)
        return false;
    return counter.unit->mobility != MobilityHEL || counter.unit->StrengthClass() == ClassMen;
}

// Stops a move to a lower danger value when one of the units is already at or inside its safety
// distance. The test uses the danger of the present hex: with a safety of 4, a unit at 4 is
// stopped, but one at 5 may still step to 4.
bool AIMove::TooClose(const int* units, int count, int x, int y, int tx, int ty) const {
    TRACE_OP(4, "AIMove::TooClose");
    const int from = danger(x, y);
    if (danger(tx, ty) >= from)
        return false;
    const int slot = side == 1 ? 1 : 0;
    const int contact = aiData.ContactRange[slot];
    for (int each = 0; each < count; ++each) {
        const Counter* counter = ListedCounter(x, y, units[each]);
        if (!counter)
            continue;
        const UnitItem& unit = *counter->unit;
        int safety = contact;
        if (unit.type == TypeREC)
            safety = contact - 1;
        // Later assignments override earlier ones, so the order matters: a deception's range
        // replaces the contact range, and an HQ or artillery type then replaces both.
        if (unit.flags & UnitDeception)
            safety = pdata.deceptionRange[slot];
        if (unit.type == TypeHQ)
            safety = HQSafety(unit);
        else if ((unit.flags & UnitIndirectFire) || unit.type == TypeART || unit.type == TypeHART ||
                 unit.type == TypeSG)
            safety = ArtSafety(unit);
        if (safety < from)
            continue;
        if (qx::_loglevel >= 3) {
            if (unit.parent)
                LOG_AT(LOG_AI, false, INFO, 0, "AIMove::TooClose",
                       "%s: Turn [%d] Side [%s] Org [%s] Moving [%s] Index [%d] From [%d,%d] To [%d,%d] Too "
                       "Close - "
                       "Safety [%d]",
                       "AIMove::TooClose", turn, SideName(side), unit.parent->name.c_str(), unit.name.c_str(),
                       units[each], x, y, tx, ty, safety);
            else
                LOG_AT(LOG_AI, false, INFO, 0, "AIMove::TooClose",
                       "%s: Turn [%d] Side [%s] Moving [%s] Index [%d] From [%d,%d] To [%d,%d] Too Close - "
                       "Safety [%d]",
                       "AIMove::TooClose", turn, SideName(side), unit.name.c_str(), units[each], x, y, tx, ty,
                       safety);
        }
        return true;
    }
    return false;
}

// Danger must be above 1, so a unit in contact on the beach does not qualify.
bool AIMove::TravelOnBeach(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "AIMove::TravelOnBeach");
    return HexTerrain(x, y) == TerrainBeach && (counter.flags & CounterTravel) && danger(x, y) > 1;
}

// A broken counter, or one without an order, is not engaged even at danger 1. Nearness to the
// destination or a danger of 1 is tested before the direct order, so those two still count as
// engagement on a direct march.
bool AIMove::UnitIsEngaged(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "AIMove::UnitIsEngaged");
    const Order* order = CurrentOrder();
    if ((counter.flags & CounterBroken) || !order)
        return false;
    const HexPair to = order->destination;
    if ((order->HasDestination() &&
         HexDistance(x, y, to.x, to.y) <= aiData.ContactRange[side == 1 ? 1 : 0]) ||
        danger(x, y) == 1)
        return true;
    // With a deployMode of 0, a direct order ignores the wider safety distance, so the unit
    // marches on where others would stop and deploy.
    if ((order->flags & OrderDirect) && deployMode == 0) {
        if (qx::_loglevel >= 4)
            LOG_AT(LOG_AI, false, INFO, 0, "AIMove::UnitIsEngaged",
                   "%s: Turn [%d] Side [%s] Org [%s] [%s] Index [%d] Dest [%d,%d] Direct Order March "
                   "Ignores "
                   "Engagement",
                   "AIMove::UnitIsEngaged", turn, SideName(side), OrgName(order), counter.unit->name.c_str(),
                   counter.unit->id, to.x, to.y);
        return false;
    }
    return danger(x, y) <= UnitSafety(counter);
}

// The danger value at or below which a unit counts as engaged. With a contact range of 3 and a
// soft range of 10, an indirect-fire unit gets 5 as a hard target, 10 as a mortar and 8 otherwise.
// With a soft range of 4, these become 3, 4 and 3.
int AIMove::UnitSafety(const Counter& counter) const {
    TRACE_OP(4, "AIMove::UnitSafety");
    const UnitItem& unit = *counter.unit;
    const int contact = aiData.ContactRange[side == 1 ? 1 : 0];
    if (unit.type == TypeHQ)
        return HQSafety(unit);
    if (!(unit.flags & UnitIndirectFire))
        return contact;
    if (IsHardTarget(counter))
        return std::max(unit.softRange / 2, contact);
    // The mortar's range is returned without the contact range as a floor, so a short-ranged one
    // can have a safety below contact.
    if (unit.IsMortar())
        return unit.softRange;
    return std::max(ClampedToInt(unit.softRange - 2LL), contact);
}

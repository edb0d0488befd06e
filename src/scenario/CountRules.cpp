// The questions about stacks, units, hexes and hexsides that every rules layer asks. The per-hex and
// per-counter predicates run inside every path search, sight line and map redraw; like every engine
// operation they trace their entry and exit at the tier their guard names. Only one-line accessors
// such as IsWater carry no trace.
#include "CompoundItem.h"
#include "Count.h"
#include "Logging.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr uint32_t TravelOrRail = CounterTravel | CounterRail;
// Any one of these flags puts an engineer out of the running in HasBoatEngineer and
// HasFreeEngineer. The set differs from the one in CanWork: laying mines and clearing count as
// busy here, digging in does not.
constexpr uint32_t EngineerBusy = CounterDisrupted | CounterTravel | CounterPlotted | CounterRail |
                                  CounterBroken | CounterLayingMines | CounterClearing;

// True as soon as one bit of the mask is set, which is what callers passing several flags joined
// with | rely on. To demand two flags at once, call it twice.
bool Flagged(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

// An empty stack passes every test, so AllBroken, AllHQ and the other whole-hex questions built on
// this answer true for a vacant hex. A caller that means "occupied and all broken" has to check
// for occupants itself.
template <class Test> bool EveryCounter(const List<Counter>& stack, Test test) {
    for (const ListNode<Counter>* node = stack.head; node; node = node->next) {
        if (!test(node->value))
            return false;
    }
    return true;
}

// The mirror of EveryCounter: it stops at the first match, and an empty stack gives false.
template <class Test> bool SomeCounter(const List<Counter>& stack, Test test) {
    for (const ListNode<Counter>* node = stack.head; node; node = node->next) {
        if (test(node->value))
            return true;
    }
    return false;
}

// The addition is made in 64 bits and narrowed again after each counter, so a stack of huge
// counters cannot overflow the running int.
template <class Test> int SumPoints(const List<Counter>& stack, Test test) {
    int points = 0;
    for (const ListNode<Counter>* node = stack.head; node; node = node->next) {
        if (test(node->value))
            points = ClampedToInt(1LL * points + Count::StackingPoints(node->value));
    }
    return points;
}

// Position 0 would name the last counter of the list: a position starts at 1.
const Counter* CounterAt(const List<Counter>& stack, int position) {
    if (position < 1)
        return nullptr;
    const ListNode<Counter>* node = ListNodeAt(stack, position);
    return node ? &node->value : nullptr;
}

// Missing positions are skipped.
template <class Test>
bool EveryListed(const List<Counter>& stack, const int* positions, int count, Test test) {
    for (int i = 0; i < count; ++i) {
        const Counter* counter = CounterAt(stack, positions[i]);
        // A selection whose positions all miss, or one with count 0, therefore passes.
        if (counter && !test(*counter))
            return false;
    }
    return true;
}

// Missing positions are skipped here too, but with nothing found the answer is false.
template <class Test>
bool SomeListed(const List<Counter>& stack, const int* positions, int count, Test test) {
    for (int i = 0; i < count; ++i) {
        const Counter* counter = CounterAt(stack, positions[i]);
        if (counter && test(*counter))
            return true;
    }
    return false;
}

// The value function may return negative numbers, which the gun balance functions use to set one
// group of counters against another. Missing positions add nothing.
template <class Value>
int SumListed(const List<Counter>& stack, const int* positions, int count, Value value) {
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        if (const Counter* counter = CounterAt(stack, positions[i]))
            sum += value(*counter);
    }
    return sum;
}

// A hex within reach of a centre hex, as column and row offsets from it and its distance.
struct HexOffset {
    int dx;
    int dy;
    int distance;
};

// Sets both the size of the offset tables and the range up to which NearestWithin uses them.
// AnyAtDistance has no other source, so a distance above this finds nothing; NearerSpottedEnemy
// asks for 5 at most.
constexpr int OrderedReach = 8;

// The hexes within OrderedReach of a centre hex, nearest first. A hex's distance depends on its offsets
// and on whether the centre's column is odd, so one table per column parity serves every centre.
const std::vector<HexOffset>& OffsetsNearestFirst(int centreColumn) {
    // Both tables are built once, on the first call, and are only read afterwards. The returned
    // reference stays valid for the rest of the run.
    static const std::array<std::vector<HexOffset>, 2> tables = [] {
        std::array<std::vector<HexOffset>, 2> built;
        for (int odd = 0; odd < 2; ++odd) {
            for (int dx = -OrderedReach; dx <= OrderedReach; ++dx) {
                for (int dy = -OrderedReach; dy <= OrderedReach; ++dy) {
                    // Column 0 or 1 stands in for every centre column of the same parity. The
                    // loops try a square of 17 by 17 offsets, and this distance trims it to the
                    // hexes really within reach.
                    const int distance = HexDistance(odd, 0, odd + dx, dy);
                    if (distance <= OrderedReach)
                        built[static_cast<size_t>(odd)].push_back({dx, dy, distance});
                }
            }
            // Both users depend on this order: NearestWithin stops at its first hit, and
            // AnyAtDistance finds its ring by binary search. The stable sort keeps hexes of equal
            // distance in scan order, by dx and then dy.
            std::stable_sort(built[static_cast<size_t>(odd)].begin(), built[static_cast<size_t>(odd)].end(),
                             [](const HexOffset& a, const HexOffset& b) { return a.distance < b.distance; });
        }
        return built;
    }();
    // The bit test gives 0 or 1 for negative columns too, where a remainder could give -1 and
    // index outside the array.
    return tables[static_cast<size_t>(centreColumn & 1)];
}

// The least distance within range of a hex that passes the test; range + 1 when none does. Path
// searches ask it twice per step of a broken unit: the hexes are tried nearest first, so the first that
// passes ends the search.
template <class Test> int NearestWithin(const Map& map, int x, int y, int range, Test test) {
    if (range <= OrderedReach) {
        for (const HexOffset& offset : OffsetsNearestFirst(x)) {
            // The table reaches 8 whatever the range, and since it is sorted, the first offset
            // that is too far means all the later ones are too.
            if (offset.distance > range)
                break;
            const int hx = x + offset.dx;
            const int hy = y + offset.dy;
            // The map check has to come first, because the tests look up stacks and hex data by
            // these coordinates.
            if (map.OnMap(hx, hy) && test(hx, hy))
                return offset.distance;
        }
        return range + 1;
    }
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    // Ranges beyond the tables scan a whole window instead. There is no OnMap check in this
    // branch, so the bounds set here must already lie on the map.
    map.ClampWindow(x, y, range, xmin, xmax, ymin, ymax);
    int nearest = range + 1;
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            const int distance = HexDistance(x, y, hx, hy);
            // Since nearest starts at range + 1, this one comparison rejects hexes out of range
            // and also spares the test for hexes no better than the best so far. The scan is not
            // ordered by distance, so it cannot stop at the first hit.
            if (distance < nearest && test(hx, hy))
                nearest = distance;
        }
    }
    return nearest;
}

// Whether a hex at exactly the distance from a hex passes the test.
template <class Test> bool AnyAtDistance(const Map& map, int x, int y, int distance, Test test) {
    const std::vector<HexOffset>& offsets = OffsetsNearestFirst(x);
    // Finds the first offset of the wanted ring; the loop below then runs until the distance
    // changes. A negative distance lands on the centre's own entry, which does not match, so the
    // result is false.
    auto at = std::lower_bound(offsets.begin(), offsets.end(), distance,
                               [](const HexOffset& offset, int d) { return offset.distance < d; });
    for (; at != offsets.end() && at->distance == distance; ++at) {
        if (map.OnMap(x + at->dx, y + at->dy) && test(x + at->dx, y + at->dy))
            return true;
    }
    return false;
}

// The centre hex is at distance 0 and is tested along with the rest, so a hex can satisfy the
// question by itself.
template <class Test> bool AnyWithin(const Map& map, int x, int y, int range, Test test) {
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    map.ClampWindow(x, y, range, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            // The window is a rectangle and the reach is not, so hexes in its corners are dropped
            // by distance before the costlier test runs.
            if (HexDistance(x, y, hx, hy) <= range && test(hx, hy))
                return true;
        }
    }
    return false;
}

// Some existing neighbour passes the test, which receives the direction and the neighbour.
template <class Test> bool AnyNeighbour(const Map& map, int x, int y, Test test) {
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        // The test runs only for directions in which NeighbourHex reports a neighbour, so it can
        // use nx and ny as map coordinates. A hex on the map edge just has fewer candidates.
        if (NeighbourHex(d, x, y, nx, ny, map.width, map.height) && test(d, nx, ny))
            return true;
    }
    return false;
}

} // namespace

// A helicopter counter of strength class 0 passes only while it carries the travel flag; one of
// another class passes either way. A single counter of other mobility fails the stack.
bool Count::AllAirMobile(int x, int y) const {
    TRACE_OP(4, "Count::AllAirMobile");
    return EveryCounter(stacks(x, y), [](const Counter& c) {
        return c.unit->mobility == MobilityHEL && (Flagged(c, CounterTravel) || c.unit->StrengthClass() != 0);
    });
}

bool Count::AllBroken(int x, int y) const {
    TRACE_OP(4, "Count::AllBroken");
    return EveryCounter(stacks(x, y), [](const Counter& c) { return Flagged(c, CounterBroken); });
}

// Stricter than the EveryListed questions: a position that names no counter makes the answer false
// instead of being skipped. An empty selection still gives true.
bool Count::AllCanExitTravel(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::AllCanExitTravel");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = CounterAt(stacks(x, y), positions[i]);
        if (!counter || !CanExitTravel(*counter))
            return false;
    }
    return true;
}

bool Count::AllDisrupted(int x, int y) const {
    TRACE_OP(4, "Count::AllDisrupted");
    return EveryCounter(stacks(x, y), [](const Counter& c) { return Flagged(c, CounterDisrupted); });
}

bool Count::AllFlying(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::AllFlying");
    return EveryListed(stacks(x, y), positions, count, IsFlyingHelicopter);
}

bool Count::AllFlyingInHex(int x, int y) const {
    TRACE_OP(4, "Count::AllFlyingInHex");
    return EveryCounter(stacks(x, y), IsFlyingHelicopter);
}

bool Count::AllHQ(int x, int y) const {
    TRACE_OP(4, "Count::AllHQ");
    return EveryCounter(stacks(x, y), [](const Counter& c) { return c.unit->IsHQ(); });
}

// The counters need not share the same impairment. A stack of one disrupted and one isolated
// counter is all impaired, though neither AllDisrupted nor AllIsolated holds for it.
bool Count::AllImpaired(int x, int y) const {
    TRACE_OP(4, "Count::AllImpaired");
    return EveryCounter(stacks(x, y), [](const Counter& c) {
        return Flagged(c, CounterDisrupted | CounterBroken | CounterIsolated);
    });
}

// InTravelMode accepts mounted infantry only, so any other kind of unit in the stack makes this
// false even if it carries the travel flag.
bool Count::AllInTravelMode(int x, int y) const {
    TRACE_OP(4, "Count::AllInTravelMode");
    return EveryCounter(stacks(x, y), InTravelMode);
}

bool Count::AllIsolated(int x, int y) const {
    TRACE_OP(4, "Count::AllIsolated");
    return EveryCounter(stacks(x, y), [](const Counter& c) { return Flagged(c, CounterIsolated); });
}

bool Count::AllListedBroken(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::AllListedBroken");
    return EveryListed(stacks(x, y), positions, count,
                       [](const Counter& c) { return Flagged(c, CounterBroken); });
}

bool Count::AllListedIgnoreZOC(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::AllListedIgnoreZOC");
    return EveryListed(stacks(x, y), positions, count, IgnoresZOC);
}

bool Count::AllSupplyUnits(int x, int y) const {
    TRACE_OP(4, "Count::AllSupplyUnits");
    return EveryCounter(stacks(x, y), [](const Counter& c) { return c.unit->type == TypeSUP; });
}

bool Count::AnyListedArtillery(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::AnyListedArtillery");
    return SomeListed(stacks(x, y), positions, count, IsArtillery);
}

// Stops at the first missing position, as the selections passed in never have gaps.
bool Count::AnyListedGroundTravel(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::AnyListedGroundTravel");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = CounterAt(stacks(x, y), positions[i]);
        if (!counter)
            return false;
        // Helicopters in the air carry the travel flag as well, so the flag alone would report
        // them as ground movement.
        if (Flagged(*counter, CounterTravel) && !IsFlyingHelicopter(*counter))
            return true;
    }
    return false;
}

// Not the negation of AnyListedArtillery: a mixed selection makes both true, and an empty one
// makes both false.
bool Count::AnyListedNotArtillery(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::AnyListedNotArtillery");
    return SomeListed(stacks(x, y), positions, count, [](const Counter& c) { return !IsArtillery(c); });
}

bool Count::BoatEngineerNear(int x, int y, int forSide) const {
    TRACE_OP(4, "Count::BoatEngineerNear");
    return HasBoatEngineer(x, y, forSide) ||
           AnyNeighbour(*this, x, y, [&](int, int nx, int ny) { return HasBoatEngineer(nx, ny, forSide); });
}

// A laid bridge belongs to a counter that faces across the hexside, and that counter may stand at
// either end. Each end is therefore asked in its own direction, so the order of the two hexes does
// not matter.
bool Count::BridgeLaidBetween(int x1, int y1, int x2, int y2, int forSide) const {
    TRACE_OP(4, "Count::BridgeLaidBetween");
    const DirectionSet d(x1, y1, x2, y2);
    return BridgeLaidFrom(x1, y1, d, forSide) || BridgeLaidFrom(x2, y2, d.Opposite(), forSide);
}

// Counts only bridges with land at both ends. Bridges over a water hex are PontoonLaid's business,
// which is why that method calls BridgeLaidToward directly.
bool Count::BridgeLaidFrom(int x, int y, int direction, int forSide) const {
    TRACE_OP(4, "Count::BridgeLaidFrom");
    int nx = 0;
    int ny = 0;
    // Adjacent fills in nx and ny, so it must come before the water check on the far hex.
    return BridgeLaidToward(x, y, direction, forSide) && !IsWater(x, y) &&
           Adjacent(direction, x, y, nx, ny) && !IsWater(nx, ny);
}

// A side of -1 accepts a bridge of any side. The counter's facing must equal the direction
// exactly, so a bridge helps only across the one hexside it points at.
bool Count::BridgeLaidToward(int x, int y, int direction, int forSide) const {
    TRACE_OP(4, "Count::BridgeLaidToward");
    if (forSide != -1 && OccupyingSide(x, y) != forSide)
        return false;
    return SomeCounter(stacks(x, y), [direction](const Counter& c) {
        return Flagged(c, CounterHasBridge) && c.facing == direction;
    });
}

bool Count::CanClear(const Counter& counter) {
    TRACE_OP(4, "Count::CanClear");
    return CanWork(counter) && (counter.unit->flags & (UnitMineClear | UnitDemolition)) != 0;
}

// A counter without a unit is taken to be light enough for any bridge.
bool Count::CanCrossByBridge(const Counter& counter, int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Count::CanCrossByBridge");
    // A counter that is neither in travel mode nor on rail cannot use a bridge or ford at all, not
    // even on foot.
    if (!Flagged(counter, TravelOrRail))
        return false;
    const UnitItem* unit = counter.unit;
    // Outside WWI a laid bridge carries anything. In WWI it takes only soft-skinned units, and a
    // heavier one is not refused here but goes on to be judged by the hexside's own features.
    if (BridgeLaidBetween(x1, y1, x2, y2, counter.Side()) && (!IsWWI() || !unit || unit->IsSoftSkinned()))
        return true;
    const DirectionSet d(x1, y1, x2, y2);
    // Comes after the laid bridge, so that a bridge laid by engineers still serves where the one
    // on the map is damaged.
    if (bridgeDamage(x1, y1).Contains(d))
        return false;
    const bool onFoot = Flagged(counter, CounterOnFoot);
    // The weakest bridge on the hexside decides, because each step returns at once. With both a
    // light and a heavy bridge marked, a unit too heavy for the light one is refused.
    if (HexsideFeature(x1, y1, FeatureLtBridge).Contains(d))
        return !unit || unit->IsLightFoot() || onFoot;
    if (HexsideFeature(x1, y1, FeatureMedBridge).Contains(d))
        return !unit || unit->IsSoftSkinned() || onFoot;
    // Heavy bridges and fords set no weight limit.
    return HexsideFeature(x1, y1, FeatureHvyBridge).Contains(d) ||
           HexsideFeature(x1, y1, FeatureFord).Contains(d);
}

bool Count::CanDoEngineerWork(const Counter& counter, bool withTanks) {
    TRACE_OP(4, "Count::CanDoEngineerWork");
    // Unlike CanWork, this list lets a plotted counter through, but it turns away one that is
    // already clearing.
    if (counter.moved != 0 || Flagged(counter, CounterDisrupted | CounterTravel | CounterDiggingIn |
                                                   CounterRail | CounterBroken | CounterClearing))
        return false;
    const UnitItem& unit = *counter.unit;
    // Three kinds qualify: TypeCOM units outside WWI, engineer tanks if the caller allows them,
    // and engineers that are not bridge vehicles. The first two return early, so the bridge
    // vehicle rule does not touch them.
    if (unit.type == TypeCOM && !IsWWI())
        return true;
    if (withTanks && IsEngineerTank(unit))
        return true;
    return unit.type == TypeENG && !unit.IsBridgeVehicle();
}

bool Count::CanPatrol(const Counter& counter) {
    TRACE_OP(4, "Count::CanPatrol");
    if (Flagged(counter, CounterBroken))
        return false;
    const UnitItem& unit = *counter.unit;
    // This pairing is let in before the strength class check below, which accepts class 0 only. It
    // also skips the HQ check.
    if (unit.type == TypeARM && unit.mobility == MobilityRL)
        return true;
    return unit.StrengthClass() == 0 && !unit.IsHQ() && !(IsWWI() && unit.type == TypeMG);
}

bool Count::CanStartSavingCosts(const Counter& counter) {
    TRACE_OP(4, "Count::CanStartSavingCosts");
    return counter.moved == 0 && counter.unit->speed != 0 && !Flagged(counter, CounterSaveCosts);
}

// Refuses counters that move as vehicles, except towed guns, which count as able to use cover even
// when motorised. In travel mode or on rail nobody can, guns included.
bool Count::CanUseCover(const Counter& counter) {
    TRACE_OP(4, "Count::CanUseCover");
    return !(MovesAsVehicle(counter) && !counter.unit->IsTowedGun()) && !Flagged(counter, TravelOrRail);
}

// The common groundwork for CanClear, IsEngineerWorker and IsLayingMines. The clearing and mine
// laying flags must stay out of this list: IsLayingMines and HexHasClearingUnit look for counters
// that pass here and carry those very flags, and would otherwise find none.
bool Count::CanWork(const Counter& counter) {
    TRACE_OP(4, "Count::CanWork");
    return counter.moved == 0 && !Flagged(counter, CounterDisrupted | CounterTravel | CounterDiggingIn |
                                                       CounterPlotted | CounterRail | CounterBroken);
}

// Formations of division size or smaller (echelon index 3 on) whose parent is also of that size (or
// who stand at the top) command their units themselves; the rest answer to the nearest formation
// with an HQ.
CompoundItem* Count::CommandingFormation(const Counter& counter, bool nearestHQOnly) const {
    TRACE_OP(4, "Count::CommandingFormation");
    CompoundItem* formation = counter.unit->parent;
    if (!formation)
        return nullptr;
    const CompoundItem* above = formation->parent;
    // A larger echelon index means a smaller formation. With EchelonD at 3, a formation of index 4
    // under a parent of index 3 is returned as it is, while one of index 3 under a parent of index
    // 2 goes on to the search for an HQ. Artillery and MobilityAIR units are sent to that search
    // in any case.
    if (!nearestHQOnly && !IsArtillery(counter) && counter.unit->mobility != MobilityAIR &&
        formation->echelon >= EchelonD && (!above || above->echelon >= EchelonD))
        return formation;
    // The search starts with the unit's own formation, so an HQ there wins over one higher up. If
    // no level has an HQ, the result is null, and callers must allow for that.
    for (; formation; formation = formation->parent) {
        if (formation->HasHQ())
            return formation;
    }
    return nullptr;
}

// A combined counter that holds every unit of its formation goes by the formation's name.
CharString Count::CounterName(const Counter& counter) {
    TRACE_OP(4, "Count::CounterName");
    const bool combined = Flagged(counter, CounterCombined);
    const CompoundItem* parent = counter.unit->parent;
    CharString name = counter.unit->name;
    // The attached list leaves out the counter's own unit, hence the + 1: a formation with three
    // children is complete when the counter has two attached. With only one attached, the unit's
    // own name stays.
    if (combined && parent && ListCount(parent->children) == ListCount(counter.attached) + 1)
        name = parent->name;
    if (combined)
        name += " +++";
    return name;
}

bool Count::DeceptionWithin(int x, int y, int forSide) const {
    TRACE_OP(4, "Count::DeceptionWithin");
    const int range = pdata.deceptionRange[SideSlot(forSide)];
    const bool patrolsCount = (optionFlags & OptionExtendedPatrolling) != 0;
    return AnyWithin(*this, x, y, range, [&](int hx, int hy) {
        // The patrol must be within range of the hex that was found, not of the hex asked about,
        // so one hex can be ruled out while another still counts. Without the patrolling option
        // the presence of the side is enough.
        return HasSideInHexList(hx, hy, forSide) && !(patrolsCount && PatrolWithin(hx, hy, forSide, range));
    });
}

bool Count::ExertsZOC(const Counter& counter, int direction) {
    TRACE_OP(4, "Count::ExertsZOC");
    const UnitItem& unit = *counter.unit;
    if (unit.IsHQ())
        return false;
    // In modern scenarios a unit at EchelonP exerts a zone only as part of a combined counter.
    if (IsModern() && unit.echelon == EchelonP && !Flagged(counter, CounterCombined))
        return false;
    if (unit.type == TypeSUP || unit.type == TypePRT || (unit.flags & 0x20000) || unit.IsTowedAT() ||
        unit.IsTowedHAA() || (IsWWI() && unit.IsTowedGun()) || Flagged(counter, CounterBroken))
        return false;
    if (unit.mobility == MobilityNAV)
        return false;
    // A helicopter exerts a zone only on the ground and only with strength class 0.
    if (unit.mobility == MobilityHEL && (Flagged(counter, CounterTravel) || unit.StrengthClass() != 0))
        return false;
    // Without the facing flag the zone extends in every direction, so the facing field is not
    // consulted.
    if (!Flagged(counter, CounterFacing))
        return true;
    // A facing counter covers its front direction and the one on either side of it, three of the
    // six. Directions are bits, so the mask test picks out whether the asked one is among them.
    const DirectionSet front = counter.facing;
    return ((front | front.Clockwise() | front.CounterClockwise()) & direction) != 0;
}

int Count::GroundPoints(int x, int y) const {
    TRACE_OP(4, "Count::GroundPoints");
    return SumPoints(stacks(x, y), [](const Counter& c) { return !IsFlyingHelicopter(c); });
}

bool Count::HasAttackFactors(const Counter& counter) {
    TRACE_OP(4, "Count::HasAttackFactors");
    return counter.unit->HasAttack();
}

// The engineer must be set up in every era, whereas HasFreeEngineer asks for that in WWI only. The
// side is compared first, so a hex held by someone else is dismissed without walking its stack.
bool Count::HasBoatEngineer(int x, int y, int forSide) const {
    TRACE_OP(4, "Count::HasBoatEngineer");
    if (OccupyingSide(x, y) != forSide)
        return false;
    return SomeCounter(stacks(x, y), [](const Counter& c) {
        return c.unit->type == TypeENG && Flagged(c, CounterSetUp) && !Flagged(c, EngineerBusy) &&
               c.moved == 0;
    });
}

bool Count::HasBridgeableHexside(int x, int y) const {
    TRACE_OP(4, "Count::HasBridgeableHexside");
    // The four features are merged into one mask of directions, so a hexside counts once however
    // many of them it carries. Bridges printed on the map are not considered, only laid ones of
    // either side.
    const int gaps = HexsideFeature(x, y, FeatureCanal) | HexsideFeature(x, y, FeatureRiver) |
                     HexsideFeature(x, y, FeatureStream) | HexsideFeature(x, y, FeatureGully);
    return AnyNeighbour(*this, x, y, [&](int d, int nx, int ny) {
        return (gaps & d) != 0 && !BridgeLaidBetween(x, y, nx, ny, -1);
    });
}

// Damage and bridges are read from the first hex alone. Asking from the other end gives the same
// answer only if the map records each hexside in both of its hexes.
bool Count::HasBridgeHexside(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Count::HasBridgeHexside");
    const DirectionSet d(x1, y1, x2, y2);
    if (bridgeDamage(x1, y1).Contains(d))
        return false;
    return HexsideFeature(x1, y1, FeatureLtBridge).Contains(d) ||
           HexsideFeature(x1, y1, FeatureMedBridge).Contains(d) ||
           HexsideFeature(x1, y1, FeatureHvyBridge).Contains(d);
}

bool Count::HasCombinePartner(const UnitItem& unit) {
    TRACE_OP(4, "Count::HasCombinePartner");
    if (!unit.IsCompanyOrPlatoon() || !unit.parent)
        return false;
    for (const ListNode<Item*>* node = unit.parent->children.head; node; node = node->next) {
        const Item* other = node->value;
        // Children can be formations as well as units, so IsUnit has to be checked before the
        // cast. The address comparison keeps a unit from being its own partner.
        if (other != &unit && other->IsUnit() && static_cast<const UnitItem*>(other)->CanCombineWith(unit))
            return true;
    }
    return false;
}

// Damage takes away only the printed bridges, inside HasBridgeHexside. A ford or a laid bridge on
// the same hexside still counts as a crossing.
bool Count::HasCrossing(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Count::HasCrossing");
    return HasBridgeHexside(x1, y1, x2, y2) ||
           HexsideFeature(x1, y1, FeatureFord).Contains(DirectionSet(x1, y1, x2, y2)) ||
           BridgeLaidBetween(x1, y1, x2, y2, -1);
}

bool Count::HasFreeEngineer(int x, int y, int forSide) const {
    TRACE_OP(4, "Count::HasFreeEngineer");
    if (OccupyingSide(x, y) != forSide)
        return false;
    return SomeCounter(stacks(x, y), [](const Counter& c) {
        // Bridge vehicles are left out here but not in HasBoatEngineer. Having moved at all this
        // turn also disqualifies, whatever the flags say.
        return c.moved == 0 && c.unit->type == TypeENG && !c.unit->IsBridgeVehicle() &&
               !Flagged(c, EngineerBusy) && (!IsWWI() || Flagged(c, CounterSetUp));
    });
}

bool Count::HasPontoon(int x, int y) const {
    TRACE_OP(4, "Count::HasPontoon");
    // Every pontoon crossing ends in water: a land hex needs no look at its neighbours.
    return IsWater(x, y) &&
           AnyNeighbour(*this, x, y, [&](int, int nx, int ny) { return PontoonCrossing(nx, ny, x, y); });
}

bool Count::HasRailHexside(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Count::HasRailHexside");
    return HexsideFeature(x1, y1, FeatureRail).Contains(DirectionSet(x1, y1, x2, y2));
}

bool Count::HasRiverHexside(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Count::HasRiverHexside");
    const DirectionSet d(x1, y1, x2, y2);
    return HexsideFeature(x1, y1, FeatureCanal).Contains(d) ||
           HexsideFeature(x1, y1, FeatureRiver).Contains(d);
}

bool Count::HasRoadHexside(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Count::HasRoadHexside");
    const DirectionSet d(x1, y1, x2, y2);
    // Rail counts as a road here, so IsRoadMove also accepts a move along a railway.
    for (const int road : {FeatureTrail, FeatureSecondary, FeaturePrimary, FeatureRail}) {
        if (HexsideFeature(x1, y1, road).Contains(d))
            return true;
    }
    return false;
}

// A neighbour beyond the map edge does not stop the zone.
bool Count::HexExertsZOC(int x, int y, int direction) const {
    TRACE_OP(4, "Count::HexExertsZOC");
    int nx = 0;
    int ny = 0;
    // A zone does not extend into water. If Adjacent finds no neighbour, the condition fails as a
    // whole and the counters decide.
    if (Adjacent(direction, x, y, nx, ny) && IsWater(nx, ny))
        return false;
    return SomeCounter(stacks(x, y), [direction](const Counter& c) { return ExertsZOC(c, direction); });
}

bool Count::HexHasAttacker(int x, int y) const {
    TRACE_OP(4, "Count::HexHasAttacker");
    return SomeCounter(stacks(x, y),
                       [](const Counter& c) { return (c.workFlags & WorkAssaultCommitted) != 0; });
}

bool Count::HexHasBridge(int x, int y) const {
    TRACE_OP(4, "Count::HexHasBridge");
    return AnyNeighbour(*this, x, y, [&](int, int nx, int ny) { return HasBridgeHexside(x, y, nx, ny); });
}

bool Count::HexHasClearer(int x, int y) const {
    TRACE_OP(4, "Count::HexHasClearer");
    return SomeCounter(stacks(x, y), CanClear);
}

bool Count::HexHasClearingEngineer(int x, int y) const {
    TRACE_OP(4, "Count::HexHasClearingEngineer");
    return SomeCounter(stacks(x, y),
                       [](const Counter& c) { return IsEngineerWorker(c) && Flagged(c, CounterClearing); });
}

// HexHasClearer asks whether someone could clear, this asks whether someone able to is doing it.
// HexHasClearingEngineer differs again: it goes by the engineer type and ignores the unit's mine
// clearing and demolition flags.
bool Count::HexHasClearingUnit(int x, int y) const {
    TRACE_OP(4, "Count::HexHasClearingUnit");
    return SomeCounter(stacks(x, y),
                       [](const Counter& c) { return CanClear(c) && Flagged(c, CounterClearing); });
}

bool Count::HexHasLaidBridge(int x, int y) const {
    TRACE_OP(4, "Count::HexHasLaidBridge");
    return AnyNeighbour(*this, x, y,
                        [&](int, int nx, int ny) { return BridgeLaidBetween(x, y, nx, ny, -1); });
}

bool Count::HexHasLowSupply(int x, int y) const {
    TRACE_OP(4, "Count::HexHasLowSupply");
    return SomeCounter(stacks(x, y),
                       [](const Counter& c) { return Flagged(c, CounterLowAmmo | CounterLowFuel); });
}

bool Count::HexHasNaval(int x, int y) const {
    TRACE_OP(4, "Count::HexHasNaval");
    return SomeCounter(stacks(x, y), [](const Counter& c) { return c.unit->mobility == MobilityNAV; });
}

bool Count::HexHasOrgMember(int x, int y, const Item* formation) const {
    TRACE_OP(4, "Count::HexHasOrgMember");
    // No formation means no restriction, so even an empty hex matches.
    if (!formation)
        return true;
    return SomeCounter(stacks(x, y), [&](const Counter& c) { return InOrgOfSide(formation, c); });
}

bool Count::HexHasRail(int x, int y) const {
    TRACE_OP(4, "Count::HexHasRail");
    return AnyNeighbour(*this, x, y, [&](int, int nx, int ny) { return HasRailHexside(x, y, nx, ny); });
}

bool Count::HexHasRailUnit(int x, int y) const {
    TRACE_OP(4, "Count::HexHasRailUnit");
    return SomeCounter(stacks(x, y), [](const Counter& c) { return Flagged(c, CounterRail); });
}

bool Count::HexHasRiverCrossing(int x, int y) const {
    TRACE_OP(4, "Count::HexHasRiverCrossing");
    return AnyNeighbour(*this, x, y, [&](int, int nx, int ny) { return RiverCrossing(x, y, nx, ny); });
}

bool Count::HexHasRoadExit(int x, int y) const {
    TRACE_OP(4, "Count::HexHasRoadExit");
    return AnyNeighbour(*this, x, y, [&](int, int nx, int ny) { return IsRoadMove(x, y, nx, ny); });
}

bool Count::HexHasSupplyUnit(int x, int y) const {
    TRACE_OP(4, "Count::HexHasSupplyUnit");
    return SomeCounter(stacks(x, y), [](const Counter& c) { return c.unit->type == TypeSUP; });
}

int Count::HexNonRailPoints(int x, int y) const {
    TRACE_OP(4, "Count::HexNonRailPoints");
    return SumPoints(stacks(x, y), [](const Counter& c) { return !Flagged(c, CounterRail); });
}

// With false, a counter that has its bridge laid is left out with all its points, not just the
// bridge. With true, the sum covers the whole stack, rail movers included.
int Count::HexPoints(int x, int y, bool withLaidBridges) const {
    TRACE_OP(4, "Count::HexPoints");
    return SumPoints(stacks(x, y), [withLaidBridges](const Counter& c) {
        return withLaidBridges || !Flagged(c, CounterHasBridge);
    });
}

int Count::HexRailPoints(int x, int y) const {
    TRACE_OP(4, "Count::HexRailPoints");
    return SumPoints(stacks(x, y), [](const Counter& c) { return Flagged(c, CounterRail); });
}

int Count::HexTowedGunPoints(int x, int y) const {
    TRACE_OP(4, "Count::HexTowedGunPoints");
    return SumPoints(stacks(x, y),
                     [](const Counter& c) { return c.unit->IsTowedGun() && !Flagged(c, TravelOrRail); });
}

// Flying helicopters carry the travel flag but take no room on the ground, so they are taken out
// of the sum.
int Count::HexTravelPoints(int x, int y) const {
    TRACE_OP(4, "Count::HexTravelPoints");
    return SumPoints(stacks(x, y),
                     [](const Counter& c) { return Flagged(c, TravelOrRail) && !IsFlyingHelicopter(c); });
}

bool Count::IgnoresZOC(const Counter& counter) {
    TRACE_OP(4, "Count::IgnoresZOC");
    const UnitItem& unit = *counter.unit;
    return IsFlyingHelicopter(counter) || unit.type == TypePRT || unit.type == TypeCOM ||
           (unit.flags & 0x20000) || unit.mobility == MobilityNAV;
}

bool Count::InCover(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Count::InCover");
    const int elevation = TerrainHeight(x, y);
    // Height above 1 covers everyone. A fortification or height 1 helps only a counter that can
    // use cover: one in travel mode is uncovered at height 1 but covered at height 2.
    return (CanUseCover(counter) && (HexFlag(x, y, HexAnyFortification) || elevation > 0)) || elevation > 1;
}

bool Count::InEnemyZOC(int x, int y, int forSide) const {
    TRACE_OP(4, "Count::InEnemyZOC");
    // HexExertsZOC refuses a water target anyway, so this only spares the walk round the
    // neighbours. It does not make the answer differ from what InSpottedEnemyZOC would find for
    // the same hex.
    if (IsWater(x, y))
        return false;
    const int enemy = OtherSide(forSide);
    return AnyNeighbour(*this, x, y, [&](int d, int nx, int ny) {
        // The direction d leads from this hex to the enemy, so the enemy's zone must reach the
        // opposite way. For an enemy with a facing, this is what decides whether the hex is in
        // front of it.
        return OccupyingSide(nx, ny) == enemy && HexExertsZOC(nx, ny, DirectionSet(d).Opposite());
    });
}

bool Count::InSpottedEnemyZOC(int x, int y, int forSide) const {
    TRACE_OP(4, "Count::InSpottedEnemyZOC");
    const int enemy = OtherSide(forSide);
    return AnyNeighbour(*this, x, y, [&](int d, int nx, int ny) {
        // Only a spotted state of exactly 1 counts here, while NearestSpottedEnemy accepts any
        // state but 0.
        return OccupyingSide(nx, ny) == enemy && SpottedState(nx, ny) == 1 &&
               HexExertsZOC(nx, ny, DirectionSet(d).Opposite());
    });
}

bool Count::InTravelMode(const Counter& counter) {
    TRACE_OP(4, "Count::InTravelMode");
    return counter.unit->IsMountedInfantry() && Flagged(counter, CounterTravel) &&
           !Flagged(counter, CounterRail);
}

bool Count::IsArtillery(const Counter& counter) {
    TRACE_OP(4, "Count::IsArtillery");
    const UnitItem& unit = *counter.unit;
    // This type is artillery whatever its flags. All others need the indirect fire flag, and three
    // types and aircraft are excluded even if they have it.
    if (unit.type == TypeSG)
        return true;
    return (unit.flags & UnitIndirectFire) && unit.type != TypeHVY && unit.type != TypeMOR &&
           unit.type != TypeMG && !unit.IsAircraft();
}

// Looks only at the list of reassignments and only at the new parent named there. An item that
// belongs to the formation from the start is not found, nor is one attached further down.
bool Count::IsAttachedTo(const Item* item, const Item* formation) const {
    TRACE_OP(4, "Count::IsAttachedTo");
    for (const ListNode<OrgReassign>* node = reassignments.head; node; node = node->next) {
        if (node->value.item == item && node->value.newParent == formation)
            return true;
    }
    return false;
}

bool Count::IsCoastal(int x, int y) const {
    TRACE_OP(4, "Count::IsCoastal");
    return IsWater(x, y) && AnyNeighbour(*this, x, y, [&](int, int nx, int ny) { return !IsWater(nx, ny); });
}

bool Count::IsCongested(int x, int y) const {
    TRACE_OP(4, "Count::IsCongested");
    // Congestion can be limited to one side; -1 applies it to both. Otherwise it counts only while
    // that side is the current one.
    return HexFlag(x, y, HexCongestion) && (pdata.congestionSide == side || pdata.congestionSide == -1);
}

bool Count::IsDirectFireWeapon(const Counter& counter) {
    TRACE_OP(4, "Count::IsDirectFireWeapon");
    const int type = counter.unit->type;
    return !(counter.unit->flags & UnitIndirectFire) &&
           (type == TypeART || type == TypeHVY || type == TypeMOR || type == TypeMG);
}

// The on-foot flag settles it alone. Without it, only strength class 0 units of a mobility other
// than MobilityFT qualify, and only out of travel mode and off rail, so a unit that has nothing to
// dismount from is not counted.
bool Count::IsDismounted(const Counter& counter) {
    TRACE_OP(4, "Count::IsDismounted");
    if (Flagged(counter, CounterOnFoot))
        return true;
    return counter.unit->StrengthClass() == 0 && counter.unit->mobility != MobilityFT &&
           !Flagged(counter, TravelOrRail);
}

// The two flags are tested separately because both are required; a joint mask would accept a unit
// with just one.
bool Count::IsEngineerTank(const UnitItem& unit) {
    TRACE_OP(4, "Count::IsEngineerTank");
    return unit.type == TypeARM && unit.mobility == MobilityTRK && (unit.flags & UnitMineClear) &&
           (unit.flags & UnitBridgeEngineer);
}

bool Count::IsEngineerWorker(const Counter& counter) {
    TRACE_OP(4, "Count::IsEngineerWorker");
    return CanWork(counter) && counter.unit->type == TypeENG && !counter.unit->IsBridgeVehicle();
}

// A side of -1 asks for the current side. The objective stores a nation, so it is translated to a
// side before comparing.
bool Count::IsExitHexOf(int x, int y, int forSide) const {
    TRACE_OP(4, "Count::IsExitHexOf");
    const Objective& objective = objectives(x, y);
    const int wanted = forSide == -1 ? side : forSide;
    return (objective.type == ObjectiveExit || objective.type == ObjectiveExitNation) &&
           SideOfNation(objective.nation) == wanted;
}

// The travel flag on a helicopter means it is in the air. Stacking, zones and ground travel all
// use this to tell flying counters from those on the ground.
bool Count::IsFlyingHelicopter(const Counter& counter) {
    TRACE_OP(4, "Count::IsFlyingHelicopter");
    return counter.unit->mobility == MobilityHEL && Flagged(counter, CounterTravel);
}

bool Count::IsFootOrTowed(const Counter& counter) {
    TRACE_OP(4, "Count::IsFootOrTowed");
    return IsDismounted(counter) || counter.unit->IsTowedGun();
}

// Dismounting overrides the unit's armour: a counter on foot is soft even if its unit is rated
// hard.
bool Count::IsHardTarget(const Counter& counter) {
    TRACE_OP(4, "Count::IsHardTarget");
    return !IsDismounted(counter) && counter.unit->IsHard(false);
}

bool Count::IsHardTargetIn(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Count::IsHardTargetIn");
    return IsHardTarget(counter) || (CanUseCover(counter) && HexFlag(x, y, HexPillbox | HexBunker | HexFort));
}

bool Count::IsLayingMines(const Counter& counter) {
    TRACE_OP(4, "Count::IsLayingMines");
    return CanWork(counter) && Flagged(counter, CounterLayingMines);
}

// An impassable neighbour that a road, a crossing or open ground leads to is as good as the edge.
bool Count::IsMapEdgeHex(int x, int y) const {
    TRACE_OP(4, "Count::IsMapEdgeHex");
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (!Adjacent(d, x, y, nx, ny))
            return true;
        if (HexTerrain(nx, ny) != TerrainImpassable && !HexFlag(nx, ny, HexImpassable))
            continue;
        // Only a canal or river hexside with no crossing and no usable road keeps an impassable
        // neighbour from counting as the edge. Passable neighbours were passed over above, so a
        // hex surrounded by them gives false.
        if (IsRoadMove(x, y, nx, ny) || HasCrossing(x, y, nx, ny) || !HasRiverHexside(x, y, nx, ny))
            return true;
    }
    return false;
}

bool Count::IsOpenNarrowWater(int x, int y, int direction) const {
    TRACE_OP(4, "Count::IsOpenNarrowWater");
    int nx = 0;
    int ny = 0;
    // The water hex must not be bridged already, by pontoon or by road. Adjacent comes first
    // because the later checks use nx and ny.
    return Adjacent(direction, x, y, nx, ny) && IsWater(nx, ny) && IsNarrowWater(x, y, direction) &&
           !HasPontoon(nx, ny) && !IsRoadBridge(nx, ny);
}

bool Count::IsPontoonSite(int x, int y, int forSide) const {
    TRACE_OP(4, "Count::IsPontoonSite");
    // A wait of 0 switches pontoons off for the side. Otherwise the hex qualifies as a road bridge
    // itself or as the bank of an open narrow water.
    if (pdata.pontoonWait[SideSlot(forSide)] == 0)
        return false;
    return IsRoadBridge(x, y) ||
           AnyNeighbour(*this, x, y, [&](int d, int, int) { return IsOpenNarrowWater(x, y, d); });
}

bool Count::IsReadyArtillery(const Counter& counter) {
    TRACE_OP(4, "Count::IsReadyArtillery");
    // Of the travel and set-up rules, the travel one binds towed guns only; artillery of other
    // kinds may carry that flag and still be ready.
    return IsArtillery(counter) && Flagged(counter, CounterSetUp) &&
           !Flagged(counter, CounterDisrupted | CounterMoveMark | CounterLowAmmo | CounterBroken) &&
           !(counter.unit->IsTowedGun() && Flagged(counter, CounterTravel));
}

// Depends on what the current side knows: an obstacle it has not spotted does not block the move.
// At either end a breach lifts a known obstacle, but rubble matters only in the hex being entered,
// and not while it is being cleared.
bool Count::IsRoadMove(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Count::IsRoadMove");
    if (KnownObstacle(x1, y1) && !HexFlag(x1, y1, HexBreach))
        return false;
    if (KnownObstacle(x2, y2) && !HexFlag(x2, y2, HexBreach))
        return false;
    if (HexFlag(x2, y2, HexRubble) && !HexFlag(x2, y2, HexClearingRubble))
        return false;
    if (tankDitches(x1, y1).Contains(DirectionSet(x1, y1, x2, y2)))
        return false;
    return HasRoadHexside(x1, y1, x2, y2);
}

bool Count::IsWarship(const Counter& counter) {
    TRACE_OP(4, "Count::IsWarship");
    return counter.unit->mobility == MobilityNAV &&
           (counter.unit->type == TypeDES || counter.unit->type == TypeBAT);
}

bool Count::KnownContamination(int x, int y) const {
    TRACE_OP(4, "Count::KnownContamination");
    return HexFlag(x, y, HexPersistentChemical | HexNonPersistentChemical) &&
           (AllHexStatesKnown || spotted[SideSlot(-1)](x, y) == 1);
}

bool Count::KnownObstacle(int x, int y) const {
    TRACE_OP(4, "Count::KnownObstacle");
    // A side of -1 picks the current side's spotting map. The hex must be spotted at exactly 1
    // unless all hex states are known.
    return HexFlag(x, y, HexObstacles) && (AllHexStatesKnown || spotted[SideSlot(-1)](x, y) == 1);
}

// Under A/I fog of war a side learns no more than the command of a unit in contact.
CharString Count::KnownUnitText(const Counter& counter, int x, int y, bool ownView) const {
    TRACE_OP(4, "Count::KnownUnitText");
    const int viewer = ownView ? counter.Side() : OtherSide(counter.Side());
    CharString text;
    if (!IsAIFogOfWar(viewer))
        text = CounterName(counter) + ", " + counter.unit->CommandName();
    else if (InEnemyZOC(x, y, viewer))
        text = CharString("Unknown, ") + counter.unit->CommandName();
    else
        text = "Unknown";
    std::string plain = text.c_str();
    // ReportUnitText joins two of these texts with <, | and >, so none of those characters may
    // remain inside a name: "A|B" turns into "A B" and "<A>" into "-A-".
    for (char& c : plain) {
        if (c == '<' || c == '>')
            c = '-';
        else if (c == '|')
            c = ' ';
    }
    return CharString(plain.c_str());
}

bool Count::ListedCanCrossByBridge(int x1, int y1, const int* positions, int count, int x2, int y2) const {
    TRACE_OP(4, "Count::ListedCanCrossByBridge");
    // One look at the hexside rejects the whole selection before each counter is judged on weight.
    if (!HasCrossing(x1, y1, x2, y2))
        return false;
    return EveryListed(stacks(x1, y1), positions, count, [&](const Counter& c) {
        // Rail movers are refused here although CanCrossByBridge by itself would let them over.
        return !Flagged(c, CounterDisrupted | CounterRail | CounterBroken) &&
               CanCrossByBridge(c, x1, y1, x2, y2);
    });
}

// Towed guns on rail count for, those off rail against, and other units are ignored. A gun of 60
// points on rail and one of 40 off it give 20; a negative result means more is off rail than on.
int Count::ListedRailGunBalance(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::ListedRailGunBalance");
    return SumListed(stacks(x, y), positions, count, [](const Counter& c) {
        if (!c.unit->IsTowedGun())
            return 0;
        return Flagged(c, CounterRail) ? StackingPoints(c) : -StackingPoints(c);
    });
}

int Count::ListedTravelGunBalance(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::ListedTravelGunBalance");
    return SumListed(stacks(x, y), positions, count, [](const Counter& c) {
        if (!c.unit->IsTowedGun())
            return 0;
        return Flagged(c, CounterTravel) ? StackingPoints(c) : -StackingPoints(c);
    });
}

bool Count::MovesAsVehicle(const Counter& counter) {
    TRACE_OP(4, "Count::MovesAsVehicle");
    return counter.unit->IsMotorised() && !IsDismounted(counter);
}

bool Count::MovesOnFoot(const Counter& counter) {
    TRACE_OP(4, "Count::MovesOnFoot");
    if (IsDismounted(counter))
        return true;
    const UnitItem& unit = *counter.unit;
    // Adds mortar and machine gun types that IsDismounted leaves out, such as those of MobilityFT,
    // as long as they are not vehicles and are neither travelling nor on rail.
    return (unit.type == TypeMOR || unit.type == TypeMG) && unit.mobility != MobilityNAV &&
           unit.StrengthClass() != ClassVehicles && !Flagged(counter, TravelOrRail);
}

// The enemy is that of whoever holds the hex, not of the current side as in NearestSpottedEnemy,
// and spotting plays no part.
int Count::NearestEnemyWithin(int x, int y, int range) const {
    TRACE_OP(4, "Count::NearestEnemyWithin");
    const int enemy = OtherSide(OccupyingSide(x, y));
    return NearestWithin(*this, x, y, range, [&](int hx, int hy) { return OccupyingSide(hx, hy) == enemy; });
}

int Count::NearestSpottedEnemy(int x, int y) const {
    TRACE_OP(4, "Count::NearestSpottedEnemy");
    const int enemy = OtherSide(side);
    return NearestWithin(*this, x, y, 5, [&](int hx, int hy) {
        return OccupyingSide(hx, hy) == enemy && SpottedState(hx, hy) != 0;
    });
}

// A step brings a hex at most one nearer to anything: from a hex whose nearest spotted enemy stands d
// away (6 for none within 5), the next hex is nearer only with one exactly d - 1 from it, so one ring
// is looked at instead of the whole neighbourhood.
bool Count::NearerSpottedEnemy(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Count::NearerSpottedEnemy");
    const int from = NearestSpottedEnemy(x1, y1);
    // The one-ring shortcut holds only for neighbouring hexes. Any other pair, including a hex
    // with itself, gets two full searches.
    if (HexDistance(x1, y1, x2, y2) != 1)
        return NearestSpottedEnemy(x2, y2) < from;
    // Nothing can be nearer than an enemy in the hex itself, and the ring below would otherwise
    // have distance -1.
    if (from == 0)
        return false;
    const int enemy = OtherSide(side);
    // With the nearest enemy 4 away, only the ring at 3 round the second hex is looked at; with
    // none found, from is 6 and the ring is at 5. The test must stay the same as in
    // NearestSpottedEnemy, or the two distances would not be comparable.
    return AnyAtDistance(*this, x2, y2, from - 1, [&](int hx, int hy) {
        return OccupyingSide(hx, hy) == enemy && SpottedState(hx, hy) != 0;
    });
}

bool Count::NeedsSetUp(const Counter& counter) const {
    TRACE_OP(4, "Count::NeedsSetUp");
    if (!(optionFlags & OptionArtillerySetUp) || counter.unit->mobility == MobilityNAV ||
        !IsArtillery(counter))
        return false;
    const int settingUp = pdata.settingUp[SideSlot(counter.Side())];
    if (settingUp == 100)
        return false;
    // At 100 nobody needs to set up, and from 90 to 99 only towed guns do. A setting of 95 thus
    // exempts other artillery, while 85 binds both kinds.
    return counter.unit->IsTowedGun() || settingUp < 90;
}

bool Count::NextToWiredBridge(int x, int y) const {
    TRACE_OP(4, "Count::NextToWiredBridge");
    return AnyNeighbour(*this, x, y, [&](int, int nx, int ny) { return HexFlag(nx, ny, HexBridgeWired); });
}

// An arrival hex off the map holds nothing.
bool Count::OverStacked(const Reinforce& group) const {
    TRACE_OP(4, "Count::OverStacked");
    // Only amphibious groups are held to this limit.
    if (!(group.flags & ReinforceAmphibious))
        return false;
    long long points = 0;
    for (const ListNode<Counter>* node = group.counters.head; node; node = node->next)
        points += StackingPoints(node->value);
    // Guards the stack lookup against an arrival point outside the map. The whole stack there
    // counts, with rail movers and laid bridges.
    if (OnMap(group.arrival.x, group.arrival.y))
        points += HexPoints(group.arrival.x, group.arrival.y, true);
    // The limit is double the normal one and may be reached exactly: with a maximum of 1000, 2000
    // points pass and 2001 do not.
    return points > 2LL * pdata.maxStacking;
}

bool Count::PartisanWithin(int x, int y, int forSide) const {
    TRACE_OP(4, "Count::PartisanWithin");
    const int range = pdata.deceptionRange[SideSlot(forSide)];
    return AnyWithin(*this, x, y, range, [&](int hx, int hy) {
        // Enemy patrols near the partisan's hex always rule it out here, with no regard to the
        // patrolling option that DeceptionWithin consults.
        return HasPartisan(hx, hy, forSide) && !PatrolWithin(hx, hy, forSide, range);
    });
}

// The side passed in is the one to be hidden; the patrols looked for are its opponent's.
bool Count::PatrolWithin(int x, int y, int forSide, int range) const {
    TRACE_OP(4, "Count::PatrolWithin");
    const int enemy = OtherSide(forSide);
    return AnyWithin(*this, x, y, range, [&](int hx, int hy) {
        return OccupyingSide(hx, hy) == enemy && SomeCounter(stacks(hx, hy), [](const Counter& c) {
                   return (c.flags2 & CounterPatrolling) != 0;
               });
    });
}

// A laid bridge spans a one-hex water gap from either bank or from the water hex itself.
bool Count::PontoonLaid(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Count::PontoonLaid");
    const DirectionSet d(x1, y1, x2, y2);
    const DirectionSet back = d.Opposite();
    // Covers the near bank facing the water and a counter on the second hex facing either way.
    // BridgeLaidFrom would not do here, since it demands land at both ends.
    if (BridgeLaidToward(x1, y1, d, -1) || BridgeLaidToward(x2, y2, d, -1) ||
        BridgeLaidToward(x2, y2, back, -1))
        return true;
    int bx = 0;
    int by = 0;
    // The far bank is one step beyond the second hex in the same direction. It has to be on the
    // map and on land, with its bridge pointing back.
    return Adjacent(d, x2, y2, bx, by) && !IsWater(bx, by) && BridgeLaidToward(bx, by, back, -1);
}

int Count::RailUnitCount(int x, int y) const {
    TRACE_OP(4, "Count::RailUnitCount");
    int units = 0;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
        units += Flagged(node->value, CounterRail) ? 1 : 0;
    return units;
}

// The first alternative is what the opponents of the unit's side see.
CharString Count::ReportUnitText(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Count::ReportUnitText");
    return "<" + KnownUnitText(counter, x, y, false) + "|" + KnownUnitText(counter, x, y, true) + ">";
}

bool Count::RiverCrossing(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Count::RiverCrossing");
    const DirectionSet d(x1, y1, x2, y2);
    if (!HasRiverHexside(x1, y1, x2, y2) && !tankDitches(x1, y1).Contains(d))
        return false;
    if (BridgeLaidBetween(x1, y1, x2, y2, -1))
        return false;
    // A laid bridge has already been ruled out, so only an intact heavy bridge spares the
    // crossing. Light and medium bridges do not, and a damaged heavy one counts as none.
    return !HexsideFeature(x1, y1, FeatureHvyBridge).Contains(d) || bridgeDamage(x1, y1).Contains(d);
}

// Rail movers count as 0 here and alone in SelectedRailPoints, so the two sums together make up
// SelectedPointsAll.
int Count::SelectedPoints(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::SelectedPoints");
    return SumListed(stacks(x, y), positions, count,
                     [](const Counter& c) { return Flagged(c, CounterRail) ? 0 : StackingPoints(c); });
}

int Count::SelectedPointsAll(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::SelectedPointsAll");
    return SumListed(stacks(x, y), positions, count, StackingPoints);
}

int Count::SelectedRailPoints(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "Count::SelectedRailPoints");
    return SumListed(stacks(x, y), positions, count,
                     [](const Counter& c) { return Flagged(c, CounterRail) ? StackingPoints(c) : 0; });
}

// Visits every hex of the map, so its cost grows with map size and not with the number of rail
// units. Checking the holder first avoids walking the other side's stacks.
int Count::SideRailUnitCount(int forSide) const {
    TRACE_OP(4, "Count::SideRailUnitCount");
    int units = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) == forSide)
                units += RailUnitCount(x, y);
        }
    }
    return units;
}

int Count::SideSlot(int forSide) const {
    // Turns a side into an index for the per-side tables: -1 stands for the current side, 1 gives
    // 1 and anything else gives 0, so the index cannot leave a two-entry table.
    return (forSide == -1 ? side : forSide) == 1 ? 1 : 0;
}

bool Count::SideWithinRange(int x, int y, int range, int forSide) const {
    TRACE_OP(4, "Count::SideWithinRange");
    return AnyWithin(*this, x, y, range, [&](int hx, int hy) { return OccupyingSide(hx, hy) == forSide; });
}

int Count::StackCount(int x, int y) const {
    TRACE_OP(4, "Count::StackCount");
    return ListCount(stacks(x, y));
}

// Rail movers do not count against a land hex's limit; a water hex takes one counter at most.
bool Count::StackingExceeded(int count, int points, int x, int y, bool naval, bool landRule) const {
    TRACE_OP(4, "Count::StackingExceeded");
    // Ships are limited by number and not by points: with three counters in the hex one more fits,
    // two more do not.
    if (naval)
        return StackCount(x, y) + count > 4;
    // The land rule applies the points limit to a water hex as well. The sum is widened before
    // adding, so large stacks compare correctly.
    if (!IsWater(x, y) || landRule)
        return static_cast<long long>(HexNonRailPoints(x, y)) + points > pdata.maxStacking;
    // On water without the land rule, the hex must hold no points yet and only a single counter
    // may enter.
    return count > 1 || HexPoints(x, y, true) != 0;
}

// Equipment counts ten to the man.
int Count::StackingPoints(const Counter& counter) {
    TRACE_OP(4, "Count::StackingPoints");
    // Strength 12 gives 12 points in class 0 and 120 in any other class. The product is formed in
    // 64 bits before it is narrowed.
    return counter.unit->StrengthClass() != 0 ? ClampedToInt(counter.strength * 10LL) : counter.strength;
}

int Count::TerrainHeight(int x, int y) const {
    const int terrain = HexTerrain(x, y);
    // A terrain code outside the table yields height 0 instead of an access beyond its end.
    return terrain >= 0 && terrain < Pdata::Terrains ? pdata.terrainElevations[terrain] : 0;
}

bool Count::TrenchOrVacatedBunker(int x, int y) const {
    TRACE_OP(4, "Count::TrenchOrVacatedBunker");
    const bool vacated = HexFlag(x, y, HexVacated);
    // The vacated flag works in opposite ways: it cancels a trench, but a bunker counts only once
    // it is vacated.
    return (HexFlag(x, y, HexTrench) && !vacated) || (HexFlag(x, y, HexBunker) && vacated);
}

bool Count::WithinRoadStacking(int x, int y) const {
    TRACE_OP(4, "Count::WithinRoadStacking");
    // A single counter is within the limit however large it is, so that it can still use a road.
    // Water hexes have no road limit at all.
    return IsWater(x, y) || HexPoints(x, y, true) <= pdata.maxRoad || StackCount(x, y) == 1;
}

// The price of one step and the checks that allow it. Every path search prices its steps through
// these, so all but the stack check trace at tier 4.
#include "Logging.h"
#include "Move.h"
#include "UnitItem.h"
#include "WideInt.h"

namespace {

// Either bit is enough where this mask is tested, so CheckMoveMode accepts a gun or helicopter in
// Travel Mode or in Rail Mode.
constexpr uint32_t TravelOrRail = CounterTravel | CounterRail;
// A bit of the unit's flags, not of the counter's. It halves the surcharge for rising ground and
// the cost of Embank and Escarp sides, and turns a barred hexside into one that costs the whole
// allowance.
constexpr uint32_t UnitClimbing = 0x10000;

// True as soon as one of the given bits is set. A mask of several bits therefore asks "in at least
// one of these states", not "in all of them".
bool Flagged(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

// The move cost table holds the terrain rows first and the feature rows after them, so feature 0
// sits at row Pdata::Terrains. Indexing with a bare feature number would read a terrain price.
int CostRow(int feature) {
    return Pdata::Terrains + feature;
}

// Whether a feature other than a road lies on the side as the map holds it. The ground conditions
// only take features away or read Canal and River as Gully, so a side without one carries none in any
// condition: most steps cross nothing, and this spares them a look-up per feature and hex.
bool HasNonRoadFeature(const Map& map, int x, int y, int direction) {
    const Hex& hex = map.HexAt(x, y);
    int sides = 0;
    // The scan starts at FeatureStream, so it relies on the non-road features being numbered from
    // there on. One numbered lower would be missed here, and TerrainCost would return before
    // charging for it.
    for (int feature = FeatureStream; feature < FeatureCount; ++feature)
        sides |= hex.features[feature];
    return (sides & direction) != 0;
}

// Storms close crossings only in the WWI era. MoveModPercent asks StormInForce directly instead,
// so the slower movement is not tied to the era.
bool Storm(const Move& engine) {
    return IsWWI() && engine.StormInForce();
}

} // namespace

// Decides whether a river side may be crossed without bridge or ferry. EmptyCost then charges the
// whole allowance, which is why the counter must not have moved yet. With an allowance of 0 that
// price would be 0 and read as a refusal, so this case is turned down first.
bool Move::CanAssaultCross(const Counter& counter, int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Move::CanAssaultCross");
    if (Storm(*this) || MoveCostX(counter, x2, y2) == 0 || MovementAllowance(counter) == 0 ||
        counter.moved != 0 || !Flagged(counter, CounterTravel))
        return false;
    const UnitItem& unit = *counter.unit;
    // Tested before disruption, so a disrupted or broken amphibious unit can still cross, and it
    // needs no engineer.
    if (unit.flags & UnitAmphibious)
        return true;
    if (Flagged(counter, CounterDisrupted | CounterBroken))
        return false;
    if (!unit.IsFootMobile() && !Flagged(counter, CounterOnFoot))
        return false;
    // An engineer without a bridge vehicle serves as its own help; other units on foot need a free
    // engineer of their side in either of the two hexes.
    if (unit.type == TypeENG && !unit.IsBridgeVehicle())
        return true;
    const int own = counter.Side();
    return HasFreeEngineer(x1, y1, own) || HasFreeEngineer(x2, y2, own);
}

// Boats are for units on foot that cannot enter water by themselves. TerrainCost uses the answer
// twice: to let a unit leave terrain it could not otherwise leave, and to price a step onto water
// at the whole allowance.
bool Move::CanBoatCross(const Counter& counter, int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Move::CanBoatCross");
    const UnitItem& unit = *counter.unit;
    if (Storm(*this) || (!unit.IsFootMobile() && !Flagged(counter, CounterOnFoot)))
        return false;
    // The range test has to come first because mobility indexes the table. A price other than 0 in
    // the water row means the unit can enter water without a boat, so it does not qualify.
    if (unit.mobility < 0 || unit.mobility >= Pdata::Mobilities ||
        pdata.moveCost[TerrainWater][unit.mobility] != 0)
        return false;
    // Disruption stops a unit from setting out from land, but one already on water may go on;
    // otherwise it would be stranded there.
    if (counter.moved != 0 || (Flagged(counter, CounterDisrupted | CounterBroken) && !IsWater(x1, y1)) ||
        !Flagged(counter, CounterTravel))
        return false;
    const int own = counter.Side();
    // An engineer that is set up carries itself. A boat engineer near the starting hex counts only
    // if that hex is water, while one near the destination counts from land as well.
    if ((unit.type == TypeENG && Flagged(counter, CounterSetUp)) ||
        (IsWater(x1, y1) && BoatEngineerNear(x1, y1, own)))
        return true;
    return BoatEngineerNear(x2, y2, own);
}

bool Move::CanFightIn(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Move::CanFightIn");
    const int mobility = counter.unit->mobility;
    // Travel Mode rules out fighting for all but helicopters; deploying and Rail Mode rule it out
    // for them too.
    if (Flagged(counter, CounterDeploying | CounterRail) ||
        (Flagged(counter, CounterTravel) && mobility != MobilityHEL))
        return false;
    // Rail and helicopter mobility skip the terrain test, since their price from MoveCostX may be
    // 0 in a hex where they can still fight.
    return MoveCostX(counter, x, y) > 0 || mobility == MobilityRL || mobility == MobilityHEL;
}

// Adds the surcharges that belong to the counter's state to the price of the step, then holds the
// sum against what is left of the allowance. With an allowance of 12 and 6 used, a step of 4 fits
// (10); a patrolling counter pays 6 more, reaches 16 and is refused.
bool Move::CanMove(const Counter& counter, int x1, int y1, int x2, int y2, int count, int points,
                   int railPoints) {
    TRACE_OP(4, "Move::CanMove");
    if (Phased() && phase != 0)
        return Refuse("Cannot move units unless in Movement Phase");
    long long cost = MoveCost(counter, x1, y1, x2, y2, count, points, railPoints);
    // A price of 0 means the step is forbidden. The exception is a pontoon during a storm, where
    // TerrainCost may hand back 0 with the refusal text cleared; the hexes go in the same reversed
    // order as there.
    if (cost == 0 && !(Storm(*this) && PontoonCrossing(x2, y2, x1, y1)))
        return false;
    const int allowance = MovementAllowance(counter);
    if (Flagged(counter, CounterSaveCosts))
        cost += FireOrTravelCost(counter);
    if (counter.flags2 & CounterPatrolling)
        cost += allowance / 2;
    // A counter that can start saving costs skips this limit. That is what lets through steps
    // priced at many times the allowance, such as a ferry.
    if (!CanStartSavingCosts(counter) && allowance < counter.moved + cost)
        return Refuse("Movement allowance exceeded");
    return true;
}

// Answers whether the step can be made along a road, bridge or trail. A false does not forbid it:
// EmptyCost then prices the step through TerrainCost instead of RoadCost.
bool Move::CanRoadMove(const Counter& counter, int x1, int y1, int x2, int y2, int count, int points) const {
    TRACE_OP(4, "Move::CanRoadMove");
    if (!Flagged(counter, CounterTravel) || IsCongested(x2, y2))
        return false;
    const bool pontoon = PontoonUsable(x1, y1, x2, y2) || PontoonUsable(x2, y2, x1, y1);
    if (!pontoon && !HasCrossing(x1, y1, x2, y2) && !IsRoadMove(x1, y1, x2, y2) &&
        !TrailCrossing(x1, y1, x2, y2))
        return false;
    // A damaged bridge in the destination closes the road unless a usable pontoon replaces it.
    if (HexFlag(x2, y2, HexBridgeDamaged) && !pontoon)
        return false;
    const DirectionSet d(x1, y1, x2, y2);
    // Over a stream the crossing must also bear this counter, so a bridge too weak for it does not
    // count as a road.
    if (HexsideFeature(x1, y1, FeatureStream).Contains(d) && HasCrossing(x1, y1, x2, y2) &&
        !CanCrossByBridge(counter, x1, y1, x2, y2))
        return false;
    const bool enemyHeld = OccupyingSide(x2, y2) == OtherSide(side);
    const int held = HexPoints(x2, y2, false);
    // Road capacity binds a group, or a unit joining others, but not a lone counter entering an
    // empty hex, however large it is. If maxRoad were 8, moving 4 points onto 5 held gives 9 and
    // fails. Points of an enemy in the hex are not added, and the sum is taken in 64 bits.
    if ((count > 1 || (!enemyHeld && held != 0)) && points != 0 &&
        (enemyHeld ? 0LL : held) + points > pdata.maxRoad)
        return false;
    return HexTerrain(x2, y2) != TerrainImpassable && !HexFlag(x2, y2, HexImpassable);
}

// Rules out counters that cannot move in any mode. The refusal text is what callers show, so the
// first failing test decides the reason given.
bool Move::CheckMobile(const Counter& counter) {
    TRACE_OP(4, "Move::CheckMobile");
    if (counter.unit->speed == 0)
        return Refuse("Unit is not capable of movement");
    if (Flagged(counter, CounterFixed))
        return Refuse("Fixed unit cannot move");
    // The same flag marks engineers at work on a bridge and artillery with fire orders, so the
    // unit type picks the wording.
    if (Flagged(counter, CounterPlotted))
        return Refuse(counter.unit->type == TypeENG
                          ? "Units building or maintaining bridge cannot move away from bridge"
                          : "Artillery with plotted firing orders cannot move");
    return true;
}

// Builds on CheckMobile and adds the modes some unit kinds need. EmptyCost calls it before any
// pricing, so a unit in the wrong mode gets this reason rather than one about terrain.
bool Move::CheckMoveMode(const Counter& counter) {
    TRACE_OP(4, "Move::CheckMoveMode");
    if (!CheckMobile(counter))
        return false;
    const UnitItem& unit = *counter.unit;
    if (unit.IsHeavyArtillery() && unit.mobility == MobilityRL && !Flagged(counter, CounterRail))
        return Refuse("Unit must be in Rail Mode to move");
    // Dismounted helicopter troops are let through, as they walk; TerrainCost and MoveCostX price
    // them from the foot column.
    if (unit.mobility == MobilityHEL && !Flagged(counter, TravelOrRail) && !IsDismounted(counter))
        return Refuse("Helicopters must be in Travel Mode to move");
    if (unit.IsTowedGun() && !Flagged(counter, TravelOrRail))
        return Refuse("Unit must be in Travel Mode to move");
    return true;
}

// Prices the step without looking at stacking for the counter's own side, which MoveCost has
// checked before. Special ways of moving return early with a fixed price; the rest take the road
// or terrain price, add surcharges and end in ZOCCost. A result of 0 means the step is refused.
int Move::EmptyCost(const Counter& counter, int x1, int y1, int x2, int y2, int count, int points,
                    int railPoints) {
    TRACE_OP(4, "Move::EmptyCost");
    if (HexFlag(x2, y2, HexImpassable))
        return Refuse("Cannot move into Impassable hex");
    if (!CheckMoveMode(counter))
        return 0;
    const UnitItem& unit = *counter.unit;
    const int allowance = MovementAllowance(counter);
    const bool travel = Flagged(counter, CounterTravel);
    // Swimming units pay the whole allowance to pass between land and water or to cross marsh off
    // the road. These returns skip the river, hexside and zone tests further down. In Travel Mode
    // a road bridge at either end turns the rule off.
    if ((unit.flags & UnitAmphibious) && (optionFlags & OptionAmphibious) &&
        (!travel || !(IsRoadBridge(x1, y1) || IsRoadBridge(x2, y2)))) {
        const bool marsh = HexTerrain(x1, y1) == TerrainMarsh || HexTerrain(x2, y2) == TerrainMarsh;
        if ((marsh && !CanRoadMove(counter, x1, y1, x2, y2, count, points)) ||
            IsWater(x1, y1) != IsWater(x2, y2))
            return allowance;
    }
    const DirectionSet d(x1, y1, x2, y2);
    // A counter with a built bridge may only step along its facing. Once it stands on water it may
    // also step straight back, or it could never return from its own bridge.
    if (Flagged(counter, CounterHasBridge) && counter.facing != d &&
        (!IsWater(x1, y1) || counter.facing != d.Opposite()))
        return Refuse("Units building or maintaining bridge cannot move away from bridge");
    if (Flagged(counter, CounterRail) || unit.mobility == MobilityRL) {
        // Rail steps cost 1 whatever the terrain. If RailMove fails, the lines below repeat its
        // tests in the same order only to name the cause; when neither the line nor damage is to
        // blame, capacity is what remains.
        if (RailMove(x1, y1, x2, y2, count, railPoints))
            return 1;
        if (!HasRailHexside(x1, y1, x2, y2))
            return Refuse("Valid rail line does not exist in selected direction");
        if (HexFlag(x2, y2, HexRailCut | HexBridgeDamaged) || bridgeDamage(x1, y1).Contains(d))
            return Refuse("Rail line has been damaged");
        return Refuse("Stacking in destination hex exceeds rail capacity");
    }
    // Flying helicopters pay a flat 4 and return before the river, hexside, elevation and zone
    // rules, none of which touch them.
    if (IsFlyingHelicopter(counter))
        return 4;
    // Without a bridge that bears the unit, an assault crossing is tried first, then a ferry. The
    // order matters because the assault costs one allowance and the ferry twenty.
    if (HasRiverHexside(x1, y1, x2, y2) && !CanCrossByBridge(counter, x1, y1, x2, y2)) {
        if (CanAssaultCross(counter, x1, y1, x2, y2))
            return allowance;
        if (HasFerry(counter, x1, y1, x2, y2)) {
            if (ferriesUsed(x1, y1).Contains(d))
                return Refuse("Ferry has already been used this turn");
            if (count >= 2)
                return Refuse("Only one unit can use Ferry per turn");
            if (counter.attached.head)
                return Refuse("Combined units cannot use Ferry");
            // Far more than one allowance: with 12 the price is 240. CanMove therefore passes it
            // only for a counter that can start saving costs.
            return ClampedToInt(20LL * allowance);
        }
        // The unit failed CanCrossByBridge above, so a crossing that exists here is either too
        // weak or not open to it outside Travel Mode.
        if (HasCrossing(x1, y1, x2, y2))
            return Refuse(travel ? "Bridge cannot support unit"
                                 : "Unit must be in Travel Mode to use bridge or ford");
        return Refuse("Unit cannot cross river hexside");
    }
    // Nearness scans the neighbourhood of both hexes: paths price every step, and only broken units
    // and disrupted ones in the WWI era ask it.
    const bool nearer =
        (Flagged(counter, CounterBroken) || (IsWWI() && Flagged(counter, CounterDisrupted))) &&
        NearerSpottedEnemy(x1, y1, x2, y2);
    if (Flagged(counter, CounterBroken) && nearer)
        return Refuse("Broken units cannot move closer to enemy units");
    // Rubble already being cleared no longer closes the road.
    const bool rubble = HexFlag(x2, y2, HexRubble) && !HexFlag(x2, y2, HexClearingRubble);
    long long cost = 0;
    // Rubble or a known obstacle forces the terrain price even where a road runs, because
    // MoveCostX charges for both and RoadCost does not.
    if (!CanRoadMove(counter, x1, y1, x2, y2, count, points) || rubble || KnownObstacle(x2, y2))
        cost = TerrainCost(counter, x1, y1, x2, y2);
    else
        cost = RoadCost(counter, x1, y1, x2, y2);
    if (cost == 0)
        return 0;
    const int rise = Elevation(x2, y2) - Elevation(x1, y1);
    // Only climbing costs extra; going down is free. With a modifier of 50 and a rise of 3 this
    // adds 150 / 100 = 1 in whole numbers, and 150 / 200 = 0 for a climbing unit.
    if (rise > 0)
        cost += static_cast<long long>(pdata.movementElevationMod) * rise /
                ((unit.flags & UnitClimbing) ? 200 : 100);
    if (HexFlag(x2, y2, HexAnyMines) && (unit.flags & (UnitMineClear | UnitDemolition)) &&
        HexUnitsKnown(x2, y2))
        cost += ActionCost(counter);
    // Broken units that come nearer have returned already, so this triples the price for disrupted
    // ones.
    if (IsWWI() && Flagged(counter, CounterDisrupted) && nearer)
        cost *= 3;
    if (HasPontoon(x2, y2)) {
        // Replaces the sum gathered so far instead of adding to it: a ship passing a pontoon pays
        // exactly its allowance.
        if (unit.mobility == MobilityNAV)
            cost = allowance;
        else if (HexHasNaval(x2, y2))
            return Refuse("Cannot use pontoon bridge occupied by naval unit");
    }
    // Zones are applied last because ZOCCost may multiply the finished price or turn it into 0,
    // which forbids the step. Counters of the other side are priced without them.
    if (counter.Side() == side)
        cost = ZOCCost(counter, x1, y1, x2, y2, ClampedToInt(cost), points);
    return ClampedToInt(cost);
}

// Reads the ferry directions from the starting hex only. Whether the ferry has been used is left
// to EmptyCost, which can then give its own reason.
bool Move::HasFerry(const Counter& counter, int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Move::HasFerry");
    if (Storm(*this) || MoveCostX(counter, x2, y2) == 0 || MovementAllowance(counter) == 0 ||
        counter.moved != 0 || Flagged(counter, CounterDisrupted | CounterBroken) ||
        !Flagged(counter, CounterTravel))
        return false;
    return ferries(x1, y1).Contains(DirectionSet(x1, y1, x2, y2));
}

// Price of crossing one hexside feature, where -1 means barred and must be tested by the caller
// before adding it up. Bridge features cost nothing here.
int Move::HexsideCost(const Counter& counter, int feature) const {
    TRACE_OP(4, "Move::HexsideCost");
    if (IsBridgeFeature(feature))
        return 0;
    const UnitItem& unit = *counter.unit;
    // A helicopter that is not flying crosses hexsides as foot troops do.
    const bool grounded = unit.mobility == MobilityHEL && !IsFlyingHelicopter(counter);
    const int column = Flagged(counter, CounterOnFoot) || grounded ? MobilityFT : unit.mobility;
    const int cost = pdata.moveCost[CostRow(feature)][column];
    // Only a positive price is swapped for the foot price, so a side that is free or barred for
    // the vehicle stays so for its dismounted crew.
    if (cost > 0 && IsDismounted(counter))
        return pdata.moveCost[CostRow(feature)][MobilityFT];
    return cost;
}

// Checks stacking only where the counter's own side holds the hex or a ship enters water, then
// leaves the price to EmptyCost. For an empty land hex the group limit in StackMoveCheck applies
// instead.
int Move::MoveCost(const Counter& counter, int x1, int y1, int x2, int y2, int count, int points,
                   int railPoints) {
    TRACE_OP(4, "Move::MoveCost");
    const bool naval = counter.unit->mobility == MobilityNAV;
    if (OccupyingSide(x2, y2) == counter.Side() || (naval && IsWater(x2, y2))) {
        if (StackingExceeded(count, points, x2, y2, naval, IsFlyingHelicopter(counter)))
            return Refuse("Movement exceeds maximum stacking limitation");
    }
    return EmptyCost(counter, x1, y1, x2, y2, count, points, railPoints);
}

// Price of entering a hex by its terrain alone, without roads or hexsides; 0 means it cannot be
// entered. The crossing checks use it as a plain yes or no.
int Move::MoveCostX(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Move::MoveCostX");
    const int terrain = HexTerrain(x, y);
    if (IsFlyingHelicopter(counter))
        return terrain == TerrainWater ? 0 : 4;
    if (terrain < 0 || terrain >= Pdata::Terrains)
        return 0;
    const UnitItem& unit = *counter.unit;
    int column = unit.mobility == MobilityHEL ? MobilityFT : unit.mobility;
    // Dismounted troops take the foot price only where their vehicle could go, so terrain barred
    // to it remains barred. A counter marked as on foot takes the foot price in either case.
    if (Flagged(counter, CounterOnFoot) || (IsDismounted(counter) && pdata.moveCost[terrain][column] != 0))
        column = MobilityFT;
    long long cost = pdata.moveCost[terrain][column];
    if (cost == 0)
        return 0;
    const int allowance = MovementAllowance(counter);
    // The order sets the result, since rubble multiplies, contamination adds and the later rules
    // may replace. Price 2 with allowance 16 gives 6 in rubble, 14 with contamination and 18 at a
    // breached obstacle outside Travel Mode; congestion then sets it to 16.
    if (HexFlag(x, y, HexRubble))
        cost *= 3;
    if (KnownContamination(x, y))
        cost += allowance / 2;
    if (KnownObstacle(x, y)) {
        if (!HexFlag(x, y, HexBreach))
            cost = allowance;
        else if (!Flagged(counter, CounterTravel))
            cost += allowance / 4;
    }
    if (IsCongested(x, y))
        cost = allowance;
    return ClampedToInt(cost);
}

// Gives the percentage by which ground condition scales a price. A storm doubles it: 100 becomes
// 200, and an entry price of 3 becomes 6 in TerrainCost.
int Move::MoveModPercent(const Counter& counter) const {
    TRACE_OP(4, "Move::MoveModPercent");
    const int column = IsDismounted(counter) ? MobilityFT : counter.unit->mobility;
    const int percent = pdata.moveMod[condition][column];
    return StormInForce() ? ClampedToInt(2LL * percent) : percent;
}

bool Move::PontoonUsable(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Move::PontoonUsable");
    return !Storm(*this) && PontoonCrossing(x1, y1, x2, y2);
}

bool Move::RailMove(int x1, int y1, int x2, int y2, int count, int railPoints) const {
    TRACE_OP(4, "Move::RailMove");
    if (!HasRailHexside(x1, y1, x2, y2) || HexFlag(x2, y2, HexRailCut | HexBridgeDamaged) ||
        bridgeDamage(x1, y1).Contains(DirectionSet(x1, y1, x2, y2)))
        return false;
    // One unit may always enter a hex without rail units, even if it alone exceeds the capacity.
    // Otherwise the points already there and the arriving ones share the limit maxRoad.
    return (count == 1 && !HexHasRailUnit(x2, y2)) || railPoints == 0 ||
           1LL * HexRailPoints(x2, y2) + railPoints <= pdata.maxRoad;
}

// Prices a step CanRoadMove has approved. The first match in the chain below wins, with bridges
// before the roads that may share the side, and stream and ford prices are added after it.
int Move::RoadCost(const Counter& counter, int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Move::RoadCost");
    const int column = counter.unit->mobility;
    const int percent = MoveModPercent(counter);
    const auto row = [&](int feature) { return pdata.moveCost[CostRow(feature)][column]; };
    // Whole-number division drops the fraction: 3 at 150 percent costs 4.
    const auto scaled = [&](int feature) { return static_cast<long long>(row(feature)) * percent / 100; };
    const bool laid = BridgeLaidBetween(x1, y1, x2, y2, -1) || PontoonCrossing(x1, y1, x2, y2) ||
                      PontoonCrossing(x2, y2, x1, y1);
    // Crossing by trail bridge costs twenty allowances, like a ferry, unless a laid bridge or
    // pontoon offers the ordinary price.
    if (TrailBridge(x2, y2) && !HexFlag(x2, y2, HexBridgeDamaged) && !laid)
        return ClampedToInt(20LL * MovementAllowance(counter));
    const DirectionSet d(x1, y1, x2, y2);
    const auto has = [&](int feature) { return HexsideFeature(x1, y1, feature).Contains(d); };
    long long cost = 0;
    // Each bridge class costs as much as a road: light as a trail, medium as secondary, heavy as
    // primary. Laid bridges and primary roads take their table price unscaled, so ground condition
    // does not slow them.
    if (has(FeatureLtBridge))
        cost = scaled(FeatureTrail);
    else if (has(FeatureMedBridge))
        cost = scaled(FeatureSecondary);
    else if (has(FeatureHvyBridge))
        cost = scaled(FeaturePrimary);
    else if (laid)
        cost = row(FeaturePrimary);
    else if (has(FeatureTrail) || (TrailBridge(x1, y1) && !HexFlag(x1, y1, HexBridgeDamaged)))
        cost = scaled(FeatureTrail);
    else if (has(FeatureSecondary))
        cost = scaled(FeatureSecondary);
    else if (has(FeaturePrimary))
        cost = row(FeaturePrimary);
    else if (has(FeatureRail))
        cost = scaled(FeatureRail);
    if (has(FeatureStream) && !CanCrossByBridge(counter, x1, y1, x2, y2))
        cost += row(FeatureStream);
    // A ford without a price of its own in this column is charged as a stream.
    if (has(FeatureFord) && !BridgeLaidBetween(x1, y1, x2, y2, -1))
        cost += row(FeatureFord) != 0 ? row(FeatureFord) : row(FeatureStream);
    return ClampedToInt(cost);
}

// Checks a whole selection before it moves. Cheap tests on the group come first; then each listed
// counter must pass CanMove, and the first one that fails stops the move and leaves its reason in
// the refusal text.
bool Move::StackMoveCheck(int x1, int y1, int x2, int y2, const int* positions, int count) {
    TRACE_OP(2, "Move::StackMoveCheck");
    if (count == 0)
        return Refuse("No units have been selected to move");
    const int mover = OccupyingSide(x1, y1);
    if (mover != side)
        return Refuse("Cannot move units from other side");
    if (DirectionSet(x1, y1, x2, y2) == DirectionSet::None)
        return Refuse("Cannot move units to non-adjacent hex");
    if (OccupyingSide(x2, y2) == OtherSide(mover))
        return Refuse("Cannot move into hex containing enemy units");
    if (ZOCToZOCBlocked(x1, y1, positions, count, x2, y2))
        return Refuse("Cannot move units from enemy ZOC to enemy ZOC");
    const int points = SelectedPoints(x1, y1, positions, count);
    const int railPoints = SelectedRailPoints(x1, y1, positions, count);
    // Tests the selection by itself; what already stands in the destination is counted for each
    // counter in MoveCost.
    if (points > pdata.maxStacking)
        return Refuse("Movement exceeds maximum stacking limitation");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x1, y1, positions[i]);
        if (counter && !CanMove(*counter, x1, y1, x2, y2, count, points, railPoints))
            return false;
    }
    return true;
}

// Prices a step off the road: leaving the old hex, entering the new one, then the hexsides between
// them. 0 is a refusal, apart from the storm pontoon case that CanMove allows.
int Move::TerrainCost(const Counter& counter, int x1, int y1, int x2, int y2) {
    TRACE_OP(4, "Move::TerrainCost");
    if (IsWarship(counter) && IsCoastal(x2, y2))
        return Refuse("Ships cannot move adjacent to ground hexes");
    // PontoonUsable is false in a storm, so this keeps the pontoon apart. It lets the step go on
    // where it would be refused, and the text is cleared so that no reason remains for a step
    // CanMove accepts.
    const bool stormPontoon = Storm(*this) && PontoonCrossing(x2, y2, x1, y1);
    if (MoveCostX(counter, x1, y1) == 0 && !HasRoadHexside(x1, y1, x2, y2) &&
        !CanBoatCross(counter, x1, y1, x2, y2) && !TrailCrossing(x1, y1, x2, y2) &&
        !PontoonUsable(x1, y1, x2, y2) && !PontoonUsable(x2, y2, x1, y1)) {
        if (!stormPontoon)
            return Refuse("Unit cannot move from terrain");
        refusalText = "";
    }
    const int allowance = MovementAllowance(counter);
    const UnitItem& unit = *counter.unit;
    const int waterColumn = unit.mobility == MobilityHEL ? MobilityFT : unit.mobility;
    const bool entersWater = pdata.moveCost[TerrainWater][waterColumn] != 0;
    // A unit that cannot enter water by itself pays its whole allowance to land, as it does below
    // to embark by boat.
    if (IsWater(x1, y1) && !IsWater(x2, y2) && !HexHasRoadExit(x1, y1) && !entersWater)
        return allowance;
    if (IsWater(x2, y2) && !HexHasRoadExit(x2, y2) && CanBoatCross(counter, x1, y1, x2, y2))
        return allowance;
    const int entry = MoveCostX(counter, x2, y2);
    if (entry == 0) {
        if (!stormPontoon)
            return Refuse("Unit is blocked by terrain");
        refusalText = "";
    }
    const int percent = MoveModPercent(counter);
    long long cost = static_cast<long long>(entry) * percent / 100;
    const DirectionSet d(x1, y1, x2, y2);
    // A bridge that bears the unit cancels ditch and hexside prices. Only a ford still adds its
    // own, unscaled.
    if (CanCrossByBridge(counter, x1, y1, x2, y2)) {
        if (HexsideFeature(x1, y1, FeatureFord).Contains(d))
            cost += pdata.moveCost[CostRow(FeatureFord)][unit.mobility];
        return ClampedToInt(cost);
    }
    if (tankDitches(x1, y1).Contains(d)) {
        // A ditch is priced as a canal, or as a gully once its side is marked in bridgeDamage.
        // This comes before the shortcut below, which does not look at ditches.
        const int ditch =
            HexsideCost(counter, bridgeDamage(x1, y1).Contains(d) ? FeatureGully : FeatureCanal);
        if (ditch == -1)
            return Refuse(IsWWI() ? "Unit cannot cross Wall" : "Unit cannot cross Anti-Tank Ditch");
        cost += static_cast<long long>(ditch) * percent / 100;
    }
    const int back = d.Opposite();
    if (!HasNonRoadFeature(*this, x1, y1, d) && !HasNonRoadFeature(*this, x2, y2, back))
        return ClampedToInt(cost);
    const bool climbs = (unit.flags & UnitClimbing) != 0;
    for (int feature = 0; feature < FeatureCount; ++feature) {
        if (IsRoadFeature(feature))
            continue;
        // A feature counts if either hex holds it on the shared side, and it is charged once even
        // when both do.
        if (!HexsideFeature(x1, y1, feature).Contains(d) && !HexsideFeature(x2, y2, feature).Contains(back))
            continue;
        const int crossing = HexsideCost(counter, feature);
        if (crossing == -1) {
            // A barred side costs climbing units, and TypeCOM outside the WWI era, one whole
            // allowance; for others it ends the step.
            if (!climbs && !(unit.type == TypeCOM && !IsWWI()))
                return Refuse("Unit is blocked by hexside");
            cost += allowance;
            continue;
        }
        // With a side price of 4 at 150 percent, 600 / 100 adds 6, while a climbing unit on such a
        // side pays 600 / 200 = 3.
        const bool halved = climbs && (feature == FeatureEmbank || feature == FeatureEscarp);
        cost += static_cast<long long>(crossing) * percent / (halved ? 200 : 100);
    }
    return ClampedToInt(cost);
}

// In a storm trail bridges count as absent, so RoadCost falls through to its other prices.
// TrailCrossing does the same for the checks that ask for a crossing.
bool Move::TrailBridge(int x, int y) const {
    TRACE_OP(4, "Move::TrailBridge");
    return !Storm(*this) && IsTrailBridge(x, y);
}

bool Move::TrailCrossing(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Move::TrailCrossing");
    return !Storm(*this) && IsTrailCrossing(x1, y1, x2, y2);
}

// Changes the price only when both hexes lie in a zone of spotted enemies; otherwise the cost
// comes back as it was. Because only spotted enemies count, a price does not give away hidden
// ones. A multiplier of 3 turns a cost of 4 into 12.
int Move::ZOCCost(const Counter& counter, int x1, int y1, int x2, int y2, int cost, int points) const {
    TRACE_OP(4, "Move::ZOCCost");
    const int own = counter.Side();
    if (points == 0 || OccupyingSide(x2, y2) == OtherSide(own) || !InSpottedEnemyZOC(x1, y1, own) ||
        !InSpottedEnemyZOC(x2, y2, own))
        return cost;
    const int allowance = MovementAllowance(counter);
    // Tested before the locking rule, so a bridge or ford can be used between two zones even with
    // that option on, for the whole allowance.
    if (HasCrossing(x1, y1, x2, y2))
        return allowance;
    const bool ignores = IgnoresZOC(counter);
    if ((optionFlags & OptionLockingZOC) && !ignores)
        return 0;
    if (pdata.zocMultiplier != 0)
        return ClampedToInt(static_cast<long long>(cost) * pdata.zocMultiplier);
    // Without locking or multiplier, the step is open only into a hex the side already holds or to
    // a counter that ignores zones; 0 forbids it to others.
    return OccupyingSide(x2, y2) == own || ignores ? allowance : 0;
}

// Judges the selection as a whole and, unlike ZOCCost, counts unspotted enemies too. One counter
// that does not ignore zones is enough to keep the rule in force for the group.
bool Move::ZOCToZOCBlocked(int x1, int y1, const int* positions, int count, int x2, int y2) const {
    TRACE_OP(4, "Move::ZOCToZOCBlocked");
    if (!InEnemyZOC(x1, y1, side) || !InEnemyZOC(x2, y2, side) ||
        AllListedIgnoreZOC(x1, y1, positions, count) ||
        ListedCanCrossByBridge(x1, y1, positions, count, x2, y2))
        return false;
    return (optionFlags & OptionLockingZOC) || (pdata.zocMultiplier == 0 && OccupyingSide(x2, y2) != side);
}

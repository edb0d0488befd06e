#pragma once
// Stack and unit predicates, stacking, zones of control, strengths, movement allowance and the
// loading of the parameter data.
#include "Units.h"

class CompoundItem;
class Item;
class Reinforce;
class UnitItem;

// a / b, plus 1 when the remainder beats one draw of the global source scaled to b.
int RandomRound(int a, int b);
// -40 at the fatigue maximum, else 0, -10 or -20 by fatigue level.
int FatigueModifier(const Counter& counter);

// Hexes are (x, y); a direction is one DirectionSet bit. Listed counters are 1-based positions of
// one hex's stack with their number. A side argument of -1 means the side to move where stated.
class Count : public Units {
public:
    Count();
    ~Count() override;

    // The map and the order of battle, then the parameter data named in the header.
    bool ReadModuleData() override;

    // While true, obstacles and contamination count as known to every side; a path search clears it
    // so that it honours only what the moving side has spotted.
    bool AllHexStatesKnown = true;

    // ---- Stack predicates: a test of every counter holds for an empty hex, of some counter not ----
    bool AllAirMobile(int x, int y) const;
    bool AllBroken(int x, int y) const;
    bool AllDisrupted(int x, int y) const;
    bool AllFlyingInHex(int x, int y) const;
    bool AllHQ(int x, int y) const;
    bool AllImpaired(int x, int y) const;
    bool AllInTravelMode(int x, int y) const;
    bool AllIsolated(int x, int y) const;
    bool AllSupplyUnits(int x, int y) const;
    bool HexHasAttacker(int x, int y) const;
    bool HexHasClearer(int x, int y) const;
    bool HexHasClearingEngineer(int x, int y) const;
    bool HexHasClearingUnit(int x, int y) const;
    bool HexHasLowSupply(int x, int y) const;
    bool HexHasNaval(int x, int y) const;
    // True for a null formation.
    bool HexHasOrgMember(int x, int y, const Item* formation) const;
    bool HexHasRailUnit(int x, int y) const;
    bool HexHasSupplyUnit(int x, int y) const;
    int RailUnitCount(int x, int y) const;
    int SideRailUnitCount(int forSide) const;
    int StackCount(int x, int y) const;

    // ---- Listed-counter predicates ----
    bool AllCanExitTravel(int x, int y, const int* positions, int count) const;
    bool AllFlying(int x, int y, const int* positions, int count) const;
    bool AllListedBroken(int x, int y, const int* positions, int count) const;
    bool AllListedIgnoreZOC(int x, int y, const int* positions, int count) const;
    bool AnyListedArtillery(int x, int y, const int* positions, int count) const;
    bool AnyListedGroundTravel(int x, int y, const int* positions, int count) const;
    bool AnyListedNotArtillery(int x, int y, const int* positions, int count) const;

    // ---- Unit and counter predicates ----
    static bool CanClear(const Counter& counter);
    static bool CanDoEngineerWork(const Counter& counter, bool withTanks);
    static bool CanPatrol(const Counter& counter);
    static bool CanStartSavingCosts(const Counter& counter);
    static bool CanUseCover(const Counter& counter);
    static bool CanWork(const Counter& counter);
    static bool HasAttackFactors(const Counter& counter);
    static bool HasCombinePartner(const UnitItem& unit);
    static bool IgnoresZOC(const Counter& counter);
    bool InCover(const Counter& counter, int x, int y) const;
    static bool InTravelMode(const Counter& counter);
    static bool IsArtillery(const Counter& counter);
    static bool IsDirectFireWeapon(const Counter& counter);
    static bool IsDismounted(const Counter& counter);
    static bool IsEngineerTank(const UnitItem& unit);
    static bool IsEngineerWorker(const Counter& counter);
    static bool IsFlyingHelicopter(const Counter& counter);
    static bool IsFootOrTowed(const Counter& counter);
    static bool IsHardTarget(const Counter& counter);
    bool IsHardTargetIn(const Counter& counter, int x, int y) const;
    static bool IsLayingMines(const Counter& counter);
    static bool IsReadyArtillery(const Counter& counter);
    static bool IsWarship(const Counter& counter);
    static bool MovesAsVehicle(const Counter& counter);
    static bool MovesOnFoot(const Counter& counter);
    bool NeedsSetUp(const Counter& counter) const;

    // ---- Hex predicates ----
    bool IsAttachedTo(const Item* item, const Item* formation) const;
    bool IsCoastal(int x, int y) const;
    bool IsCongested(int x, int y) const;
    bool IsExitHexOf(int x, int y, int forSide) const;
    bool IsMapEdgeHex(int x, int y) const;
    // The terrain under the current ground condition is Water.
    bool IsWater(int x, int y) const { return HexTerrain(x, y) == TerrainWater; }
    bool KnownContamination(int x, int y) const;
    bool KnownObstacle(int x, int y) const;
    bool TrenchOrVacatedBunker(int x, int y) const;

    // ---- Range searches over the hexes within the hex distance ----
    bool DeceptionWithin(int x, int y, int forSide) const;
    // range + 1 when no hex of the side opposing the hex's occupant is within range.
    int NearestEnemyWithin(int x, int y, int range) const;
    // 6 when no spotted enemy stands within 5.
    int NearestSpottedEnemy(int x, int y) const;
    // Whether the second hex, a step from the first, lies nearer to a spotted enemy within 5 hexes.
    bool NearerSpottedEnemy(int x1, int y1, int x2, int y2) const;
    bool PartisanWithin(int x, int y, int forSide) const;
    bool PatrolWithin(int x, int y, int forSide, int range) const;
    bool SideWithinRange(int x, int y, int range, int forSide) const;

    // ---- Zones of control ----
    static bool ExertsZOC(const Counter& counter, int direction);
    bool HexExertsZOC(int x, int y, int direction) const;
    bool InEnemyZOC(int x, int y, int forSide) const;
    bool InSpottedEnemyZOC(int x, int y, int forSide) const;

    // ---- Hexsides, bridges, pontoons and roads: the hexside from hex 1 toward hex 2 ----
    // Laid bridges: forSide -1 accepts any side.
    bool BridgeLaidBetween(int x1, int y1, int x2, int y2, int forSide) const;
    bool BridgeLaidFrom(int x, int y, int direction, int forSide) const;
    bool BridgeLaidToward(int x, int y, int direction, int forSide) const;
    bool CanCrossByBridge(const Counter& counter, int x1, int y1, int x2, int y2) const;
    bool HasBridgeableHexside(int x, int y) const;
    bool HasBridgeHexside(int x1, int y1, int x2, int y2) const;
    bool HasCrossing(int x1, int y1, int x2, int y2) const;
    bool HasPontoon(int x, int y) const;
    bool HasRailHexside(int x1, int y1, int x2, int y2) const;
    bool HasRiverHexside(int x1, int y1, int x2, int y2) const;
    bool HasRoadHexside(int x1, int y1, int x2, int y2) const;
    bool HexHasBridge(int x, int y) const;
    bool HexHasLaidBridge(int x, int y) const;
    bool HexHasRail(int x, int y) const;
    bool HexHasRiverCrossing(int x, int y) const;
    bool HexHasRoadExit(int x, int y) const;
    bool IsOpenNarrowWater(int x, int y, int direction) const;
    bool IsPontoonSite(int x, int y, int forSide) const;
    bool IsRoadMove(int x1, int y1, int x2, int y2) const;
    bool ListedCanCrossByBridge(int x1, int y1, const int* positions, int count, int x2, int y2) const;
    bool NextToWiredBridge(int x, int y) const;
    // From the land hex 1 onto the water hex 2. Inline: most steps a path search prices are between
    // land hexes, and it is asked several times for each.
    bool PontoonCrossing(int x1, int y1, int x2, int y2) const {
        return !IsWater(x1, y1) && IsWater(x2, y2) && PontoonLaid(x1, y1, x2, y2);
    }
    bool RiverCrossing(int x1, int y1, int x2, int y2) const;

    // ---- Engineers ----
    bool BoatEngineerNear(int x, int y, int forSide) const;
    bool HasBoatEngineer(int x, int y, int forSide) const;
    bool HasFreeEngineer(int x, int y, int forSide) const;

    // ---- Stacking points ----
    int GroundPoints(int x, int y) const;
    int HexNonRailPoints(int x, int y) const;
    int HexPoints(int x, int y, bool withLaidBridges) const;
    int HexRailPoints(int x, int y) const;
    int HexTowedGunPoints(int x, int y) const;
    int HexTravelPoints(int x, int y) const;
    int ListedRailGunBalance(int x, int y, const int* positions, int count) const;
    int ListedTravelGunBalance(int x, int y, const int* positions, int count) const;
    // An amphibious group that would more than double the stacking limit of its arrival hex.
    bool OverStacked(const Reinforce& group) const;
    int SelectedPoints(int x, int y, const int* positions, int count) const;
    int SelectedPointsAll(int x, int y, const int* positions, int count) const;
    int SelectedRailPoints(int x, int y, const int* positions, int count) const;
    bool StackingExceeded(int count, int points, int x, int y, bool naval, bool landRule) const;
    static int StackingPoints(const Counter& counter);
    bool WithinRoadStacking(int x, int y) const;

    // ---- Texts ----
    // The nearest commanding formation; null when none.
    CompoundItem* CommandingFormation(const Counter& counter, bool nearestHQOnly) const;
    static CharString CounterName(const Counter& counter);
    // Free of '<', '>' and '|' so that it can stand inside a report token.
    CharString KnownUnitText(const Counter& counter, int x, int y, bool ownView) const;
    // "<opponents' view|own side's view>"
    CharString ReportUnitText(const Counter& counter, int x, int y) const;

    // ---- Movement allowance and the costs of actions ----
    int ActionCost(const Counter& counter) const;
    int AssaultCost(const Counter& counter) const;
    int BaseMovement(const Counter& counter) const;
    bool CanAffordTravelChange(const Counter& counter) const;
    bool CanExitTravel(const Counter& counter) const;
    bool CanStillFire(const Counter& counter) const;
    int FireCost(const Counter& counter) const;
    int FireOrTravelCost(const Counter& counter) const;
    int FullMovement(const Counter& counter) const;
    int MovementAllowance(const Counter& counter) const;
    // The movement spent once the allowance changes from before to after: the share left stays left.
    static int SpentAfterChange(int spent, int before, int after);
    int TravelModeCost(const Counter& counter) const;
    // While a path search prices its steps for one counter, MovementAllowance of that very counter
    // answers from the value held here: a search changes nothing it depends on. Null lets it go.
    void HoldAllowance(const Counter* counter);

    // ---- Strength and defence ----
    int CombatStrength(const Counter& counter) const;
    int Defense(const Counter& counter) const;
    // At least 1.
    int Defense(const Counter& counter, int x, int y, bool withoutWorks) const;
    int EffStrength(const Counter& counter) const;

    // ---- Fortification values of a hex ----
    int BunkerBonus(int x, int y) const;
    int BunkerPercent(int x, int y) const;
    int FortBonus(int x, int y) const;
    int FortPercent(int x, int y) const;
    int ImprovedPercent(int x, int y) const;
    int RedoubtBonus(int x, int y) const;
    int RedoubtPercent(int x, int y) const;
    int TrenchPercent(int x, int y) const;

    // ---- Weather factors (1 unless the ground is Frozen); forSide -1 is the side to move ----
    double FrozenDefenceFactor(int forSide, int x, int y) const;
    double FrozenHalfFactor(int forSide) const;
    double FrozenMoveFactor(int forSide, bool vehicle) const;

    // ---- Crowding, fatigue and quality ----
    double CrowdingFactor(int x, int y) const;
    static int FatigueLevel(const Counter& counter);
    int FireModifier(const Counter& counter) const;
    int QualityModifier(const Counter& counter) const;

    // ---- Random draws (the global source) ----
    int FatigueRecoveryDraw(const Counter& counter) const;
    int RecoveryDraw(const Counter& counter) const;
    int ReplacementDraw(const Counter& counter, int supplyPercent) const;

    // ---- Day and night at the hour of the current turn ----
    bool IsDawnTurn() const;
    bool IsDayTurn() const;
    bool IsDuskTurn() const;
    bool IsNewDayTurn() const;

protected:
    // Warns once per value that a parameter would divide by zero; warned keeps the value.
    static void WarnZeroDivisor(const char* operation, const char* parameter, int value, int& warned);

private:
    // A laid bridge spans the water hex 2 next to the land hex 1.
    bool PontoonLaid(int x1, int y1, int x2, int y2) const;
    // The parameter slot of a side: 0 or 1, -1 being the side to move.
    int SideSlot(int forSide) const;
    // The "Terrain Elevations" value of the hex's terrain.
    int TerrainHeight(int x, int y) const;

    const Counter* heldCounter_ = nullptr;
    int heldAllowance_ = 0;
    mutable int warnedInfantryStrength_ = -1;
    mutable int warnedMaxStacking_ = -1;
};

// Stack, unit and hexside questions of the Count layer on the kit's engine.
#include "CompoundItem.h"
#include "Control.h"
#include "EngineKit.h"
#include "UnitItem.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

using namespace engine_test;

namespace {

using D = DirectionSet;

struct HexAt {
    int x;
    int y;
};

// A Control whose one side plays under the A/I's fog of war.
class FogControl : public Control {
public:
    bool IsAIFogOfWar(int viewer) const override { return viewer == fogSide; }
    // Matches neither side 0 nor side 1, so the fog stays off until a test names a side.
    int fogSide = -1;
};

class CountRulesTest : public EngineFixture {
protected:
    // A missing neighbour is reported as a failure, but the function still returns. ASSERT is no
    // choice here, because it cannot be used in a function that returns a value.
    HexAt Next(HexAt hex, int direction) const {
        HexAt next{-1, -1};
        EXPECT_TRUE(engine->Adjacent(direction, hex.x, hex.y, next.x, next.y));
        return next;
    }
    Counter& Put(int unitId, HexAt hex) { return Place(*engine, unitId, hex.x, hex.y); }
    // A bridge laid by an engineer of side 0 standing in the hex, toward the direction.
    Counter& LayBridge(HexAt hex, int direction) {
        // A laid bridge is a state of the engineer's counter, the flag plus its facing, and not a
        // feature of the map. Removing the counter therefore removes the bridge, which later tests
        // rely on.
        Counter& engineer = Put(KitEngineer0, hex);
        engineer.flags |= CounterHasBridge;
        engineer.facing = direction;
        return engineer;
    }
    // Asks the static rule about the counter alone, without a map position, so terrain plays no
    // part. The result runs from 0 to 6.
    int DirectionsExerted(const Counter& counter) const {
        int directions = 0;
        for (D d = D::Up; d.More(); d.Next())
            directions += Count::ExertsZOC(counter, d) ? 1 : 0;
        return directions;
    }
};

// On an empty hex a test over every counter is true and a test for some counter is false. A caller
// that needs an occupied hex must check that separately.
TEST_F(CountRulesTest, EveryCounterTestsHoldForAnEmptyHexAndSomeCounterTestsDoNot) {
    Counter& infantry = Put(KitInfantry0, {3, 3});
    infantry.flags |= CounterBroken;
    Counter& armour = Put(KitArmour0, {3, 3});
    // The armour is not broken and the infantry is not in travel mode, so AllBroken and
    // AllInTravelMode each meet a counter that fails them. The low-fuel mark is what makes
    // HexHasLowSupply true.
    armour.flags |= CounterLowFuel | CounterTravel;
    struct Case {
        const char* name;
        // std::function also accepts a pointer to a member function, with the object as first
        // argument, so members and lambdas share one table.
        std::function<bool(const Count&, int, int)> test;
        bool empty;
        bool mixed;
    };
    const Case cases[] = {
        {"AllBroken", &Count::AllBroken, true, false},
        {"AllImpaired", &Count::AllImpaired, true, false},
        {"AllDisrupted", &Count::AllDisrupted, true, false},
        {"AllIsolated", &Count::AllIsolated, true, false},
        {"AllHQ", &Count::AllHQ, true, false},
        {"AllSupplyUnits", &Count::AllSupplyUnits, true, false},
        {"AllInTravelMode", &Count::AllInTravelMode, true, false},
        {"AllFlyingInHex", &Count::AllFlyingInHex, true, false},
        {"AllAirMobile", &Count::AllAirMobile, true, false},
        {"HexHasAttacker", &Count::HexHasAttacker, false, false},
        {"HexHasNaval", &Count::HexHasNaval, false, false},
        {"HexHasSupplyUnit", &Count::HexHasSupplyUnit, false, false},
        {"HexHasLowSupply", &Count::HexHasLowSupply, false, true},
        {"HexHasRailUnit", &Count::HexHasRailUnit, false, false},
        {"HexHasClearer", &Count::HexHasClearer, false, false},
        {"HexHasOrgMember (none)",
         [](const Count& c, int x, int y) { return c.HexHasOrgMember(x, y, nullptr); }, true, true},
        {"AllListedBroken (none listed)",
         [](const Count& c, int x, int y) { return c.AllListedBroken(x, y, nullptr, 0); }, true, true},
        {"AllFlying (none listed)",
         [](const Count& c, int x, int y) { return c.AllFlying(x, y, nullptr, 0); }, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.test(*engine, 4, 4), c.empty) << c.name << " on the empty hex";
        EXPECT_EQ(c.test(*engine, 3, 3), c.mixed) << c.name << " on the mixed hex";
    }
    EXPECT_EQ(engine->StackCount(4, 4), 0);
    EXPECT_EQ(engine->StackCount(3, 3), 2);
    const Item* division1 = KitItem(*engine, KitDivision1);
    const Item* division0 = KitItem(*engine, KitDivision0);
    EXPECT_FALSE(engine->HexHasOrgMember(3, 3, division1));
    EXPECT_TRUE(engine->HexHasOrgMember(3, 3, division0));
    // A listed position beyond the stack is skipped by "every listed" tests.
    const int positions[] = {1, 5};
    // Position 1 is the infantry, which was placed first and is broken. Position 5 does not exist
    // in a stack of two and cannot turn the answer false.
    EXPECT_TRUE(engine->AllListedBroken(3, 3, positions, 2));
    EXPECT_FALSE(engine->AllCanExitTravel(3, 3, positions, 2));
}

TEST_F(CountRulesTest, RangeSearchesReportNothingFoundAsOneBeyondTheRange) {
    // An empty hex "opposes" side -1, which every empty hex holds.
    EXPECT_EQ(engine->NearestEnemyWithin(4, 4, 3), 0);
    Put(KitInfantry0, {3, 3});
    EXPECT_EQ(engine->NearestEnemyWithin(3, 3, 3), 4);
    // This search takes no range: it looks five hexes out, so 6 stands for nothing found.
    EXPECT_EQ(engine->NearestSpottedEnemy(3, 3), 6);
    Put(KitInfantry1, {5, 3});
    EXPECT_EQ(engine->NearestEnemyWithin(3, 3, 3), 2);
    // The enemy is two hexes away, outside range 1, and the value for nothing found is also 2. A
    // caller must compare the result with the range it passed, not read it as a distance.
    EXPECT_EQ(engine->NearestEnemyWithin(3, 3, 1), 2) << "range + 1";
    EXPECT_EQ(engine->NearestSpottedEnemy(3, 3), 6) << "unspotted by the side to move";
    engine->spotted[0](5, 3) = 1;
    EXPECT_EQ(engine->NearestSpottedEnemy(3, 3), 2);
    EXPECT_TRUE(engine->SideWithinRange(3, 3, 2, 1));
    EXPECT_FALSE(engine->SideWithinRange(3, 3, 1, 1));
    EXPECT_FALSE(engine->PatrolWithin(3, 3, 0, 3));
    engine->stacks(5, 3).head->value.flags2 |= CounterPatrolling;
    EXPECT_TRUE(engine->PatrolWithin(3, 3, 0, 3));
    EXPECT_FALSE(engine->PatrolWithin(3, 3, 1, 3)) << "only the opposing side's patrols count";
}

// The range searches against a walk over the whole map, from every hex (odd and even columns, edges
// and corners) at every range, the last one past the nearest-first table.
TEST_F(CountRulesTest, RangeSearchesFindTheNearestOfTheWholeMap) {
    Put(KitInfantry0, {2, 2});
    Put(KitInfantry0, {7, 6});
    const HexAt enemies[] = {{0, 0}, {5, 3}, {6, 3}, {9, 7}, {4, 7}};
    for (const HexAt& enemy : enemies)
        Put(KitInfantry1, enemy);
    engine->spotted[0](5, 3) = 1;
    // Detected is enough for this search, which accepts a spotted state other than 0, while
    // InSpottedEnemyZOC asks for 1.
    engine->spotted[0](9, 7) = 2;
    engine->side = 0;
    // The slow reference answer, which checks each hex of the map in turn. Starting from range + 1
    // gives it the same value for nothing found as the engine's searches.
    auto nearestOnMap = [this](int x, int y, int range, const std::function<bool(int, int)>& test) {
        int nearest = range + 1;
        for (int hx = 0; hx < engine->width; ++hx) {
            for (int hy = 0; hy < engine->height; ++hy) {
                if (HexDistance(x, y, hx, hy) <= range && test(hx, hy))
                    nearest = std::min(nearest, HexDistance(x, y, hx, hy));
            }
        }
        return nearest;
    };
    // Side 1 can be written in because the side to move was set to 0 above.
    auto spottedEnemy = [this](int hx, int hy) {
        return engine->OccupyingSide(hx, hy) == 1 && engine->SpottedState(hx, hy) != 0;
    };
    for (int x = 0; x < engine->width; ++x) {
        for (int y = 0; y < engine->height; ++y) {
            // From an occupied hex this is the opponent. From an empty one it is -1 again, so the
            // hex itself matches at distance 0.
            const int enemy = OtherSide(engine->OccupyingSide(x, y));
            auto opposing = [this, enemy](int hx, int hy) { return engine->OccupyingSide(hx, hy) == enemy; };
            // ASSERT ends the test at the first mismatch; one wrong table entry could otherwise be
            // reported for a great many hexes and ranges.
            for (int range = 0; range <= 9; ++range)
                ASSERT_EQ(engine->NearestEnemyWithin(x, y, range), nearestOnMap(x, y, range, opposing))
                    << x << "/" << y << " range " << range;
            ASSERT_EQ(engine->NearestSpottedEnemy(x, y), nearestOnMap(x, y, 5, spottedEnemy))
                << x << "/" << y;
            // Directions are single bits, so a left shift steps from one hexside to the next until
            // UpLeft has been done.
            for (int d = DirectionSet::Up; d <= DirectionSet::UpLeft; d <<= 1) {
                int nx = 0;
                int ny = 0;
                if (!engine->Adjacent(d, x, y, nx, ny))
                    continue;
                // Strictly nearer is required. If neither hex finds an enemy within 5, both
                // searches give 6, and 6 < 6 is false.
                ASSERT_EQ(engine->NearerSpottedEnemy(x, y, nx, ny),
                          nearestOnMap(nx, ny, 5, spottedEnemy) < nearestOnMap(x, y, 5, spottedEnemy))
                    << x << "/" << y << " to " << nx << "/" << ny;
            }
            // Three columns away, wrapping at the right edge, so the pair are not neighbours. The
            // answer must be right for such pairs too.
            const int farX = (x + 3) % engine->width;
            EXPECT_EQ(engine->NearerSpottedEnemy(x, y, farX, y),
                      nearestOnMap(farX, y, 5, spottedEnemy) < nearestOnMap(x, y, 5, spottedEnemy))
                << "not a step: " << x << "/" << y;
        }
    }
}

TEST_F(CountRulesTest, WaterHexesTakeOneCounterAndNavalStacksFour) {
    const int maxStacking = engine->pdata.maxStacking;
    // Hex (8, 3) is water. While empty it admits one counter whatever its points, here 5000, but
    // not two counters with only 10.
    EXPECT_FALSE(engine->StackingExceeded(1, 5000, 8, 3, false, false))
        << "one counter may enter empty water";
    EXPECT_TRUE(engine->StackingExceeded(2, 10, 8, 3, false, false));
    EXPECT_FALSE(engine->StackingExceeded(1, maxStacking, 8, 3, false, true)) << "the land rule on water";
    Put(KitEngineer0, {8, 3});
    EXPECT_TRUE(engine->StackingExceeded(1, 0, 8, 3, false, false)) << "water that already holds points";
    Put(KitEngineer0, {8, 3});
    Put(KitEngineer0, {8, 3});
    // With the naval argument true the number of counters decides and not the points: three
    // present plus one makes four and passes, plus two makes five and fails.
    EXPECT_FALSE(engine->StackingExceeded(1, 99999, 8, 3, true, false));
    EXPECT_TRUE(engine->StackingExceeded(2, 0, 8, 3, true, false));
    EXPECT_TRUE(engine->WithinRoadStacking(8, 3));
}

TEST_F(CountRulesTest, LandStackingCountsStrictlyAboveTheLimitWithoutRailUnits) {
    Counter& infantry = Put(KitInfantry0, {3, 3}); // 600 men
    Put(KitArmour0, {3, 3});                       // 30 vehicles: 300 points
    const int limit = engine->pdata.maxStacking;
    EXPECT_EQ(engine->HexPoints(3, 3, true), 900);
    // The hex holds 900, so this brings it exactly to the limit, which is allowed. One point more,
    // limit - 899, is refused.
    EXPECT_FALSE(engine->StackingExceeded(1, limit - 900, 3, 3, false, false));
    EXPECT_TRUE(engine->StackingExceeded(1, limit - 899, 3, 3, false, false));
    infantry.flags |= CounterRail;
    EXPECT_EQ(engine->HexRailPoints(3, 3), 600);
    EXPECT_EQ(engine->HexNonRailPoints(3, 3), 300);
    // The infantry's 600 points on the rails no longer count against the limit, so the room grows
    // from limit - 900 to limit - 300.
    EXPECT_FALSE(engine->StackingExceeded(1, limit - 300, 3, 3, false, false));
    EXPECT_EQ(engine->HexPoints(3, 3, true), 900) << "rail units still count in the hex's points";
    // Assignment clears the rail flag as well. With false as its last argument HexPoints leaves
    // out the counter that has a bridge: 900 - 600 = 300.
    infantry.flags = CounterHasBridge;
    EXPECT_EQ(engine->HexPoints(3, 3, false), 300);
    EXPECT_FALSE(engine->WithinRoadStacking(3, 3)) << "900 points over a road limit of 400";
}

TEST_F(CountRulesTest, AFacedCounterExertsItsZoneThroughThreeHexsides) {
    Counter& infantry = Put(KitInfantry1, {5, 3});
    EXPECT_EQ(DirectionsExerted(infantry), 6);
    // Until this flag is set the zone covers all six hexsides. With it, the zone shrinks to the
    // facing hexside and the one on either side of it.
    infantry.flags |= CounterFacing;
    infantry.facing = D::Up;
    EXPECT_EQ(DirectionsExerted(infantry), 3);
    int inZone = 0;
    for (D d = D::Up; d.More(); d.Next()) {
        const HexAt n = Next({5, 3}, d);
        const bool zone = engine->InEnemyZOC(n.x, n.y, 0);
        inZone += zone ? 1 : 0;
        // The query by map position must find the same three hexes as the query by counter: Up and
        // its neighbours UpRight and UpLeft.
        EXPECT_EQ(zone, d == D::Up || d == D::UpRight || d == D::UpLeft) << DirectionName(d);
        EXPECT_FALSE(engine->InEnemyZOC(n.x, n.y, 1)) << "a side is not in its own zone";
    }
    EXPECT_EQ(inZone, 3);
}

TEST_F(CountRulesTest, CountersWithoutAZoneOfControl) {
    struct Case {
        const char* name;
        int unitId;
        std::function<void(Counter&)> change;
        int era;
        int exerted;
    };
    // The platoon rows belong together: in era 1 a platoon exerts no zone, with combined units it
    // exerts one again, and in era 0 its size does not matter.
    const Case cases[] = {
        {"HQ", KitDivHQ1, [](Counter&) {}, 0, 0},
        {"supply unit", KitSupply0, [](Counter&) {}, 0, 0},
        {"partisans", KitPartisan1, [](Counter&) {}, 0, 0},
        {"broken", KitInfantry1, [](Counter& c) { c.flags |= CounterBroken; }, 0, 0},
        {"airborne helicopter", KitHelicopter0, [](Counter& c) { c.flags |= CounterTravel; }, 0, 0},
        {"naval", KitInfantry1, [](Counter& c) { c.unit->mobility = MobilityNAV; }, 0, 0},
        {"towed anti-tank gun", KitAntiTank1, [](Counter&) {}, 0, 0},
        {"modern platoon", KitInfantry1, [](Counter& c) { c.unit->echelon = EchelonP; }, 1, 0},
        {"modern platoon with combined units", KitInfantry1,
         [](Counter& c) {
             c.unit->echelon = EchelonP;
             c.flags |= CounterCombined;
         },
         1, 6},
        {"platoon outside the modern era", KitInfantry1, [](Counter& c) { c.unit->echelon = EchelonP; }, 0,
         6},
        {"armour", KitArmour1, [](Counter&) {}, 0, 6},
    };
    for (const Case& c : cases) {
        SetTitleEra(c.era);
        // The counter is new for each case, but its unit is the kit's own and is shared with the
        // cases that follow.
        Counter counter(KitUnitItem(*engine, c.unitId));
        const int echelon = counter.unit->echelon;
        const int mobility = counter.unit->mobility;
        c.change(counter);
        EXPECT_EQ(DirectionsExerted(counter), c.exerted) << c.name;
        // Undoes changes to the shared unit. Otherwise the naval case would leave MobilityNAV on
        // KitInfantry1, and the combined platoon after it would exert 0 instead of 6.
        counter.unit->echelon = echelon;
        counter.unit->mobility = mobility;
    }
}

TEST_F(CountRulesTest, WaterIsNeverInAZoneOfControlAndSpottedZonesNeedSpotting) {
    const HexAt bank = Next({8, 3}, D::UpLeft);
    Put(KitInfantry1, bank);
    // An enemy stands on the adjoining bank, yet the water is outside its zone, whether asked from
    // the water or from the bank.
    EXPECT_FALSE(engine->InEnemyZOC(8, 3, 0));
    EXPECT_FALSE(engine->HexExertsZOC(bank.x, bank.y, D::DownRight)) << "toward the water";
    const HexAt land = Next(bank, D::Up);
    EXPECT_TRUE(engine->InEnemyZOC(land.x, land.y, 0));
    EXPECT_FALSE(engine->InSpottedEnemyZOC(land.x, land.y, 0));
    // Detected is not enough for this rule; the zone counts once the state is 1.
    engine->spotted[0](bank.x, bank.y) = 2;
    EXPECT_FALSE(engine->InSpottedEnemyZOC(land.x, land.y, 0));
    engine->spotted[0](bank.x, bank.y) = 1;
    EXPECT_TRUE(engine->InSpottedEnemyZOC(land.x, land.y, 0));
}

TEST_F(CountRulesTest, APontoonSpansOneWaterHexFromEitherBankOrFromTheWater) {
    const HexAt water{8, 3};
    const HexAt bank = Next(water, D::UpLeft); // the bank's DownRight side faces the water
    const HexAt farBank = Next(water, D::DownRight);
    struct Case {
        const char* name;
        HexAt at;
        int facing;
        bool spans;   // from the bank onto the water
        bool pontoon; // from any land neighbour onto the water
    };
    // The two answers part in one case: an engineer in the water facing up links the hex above, so
    // HasPontoon is true while the crossing from this bank is false.
    const Case cases[] = {
        {"from the bank", bank, D::DownRight, true, true},
        {"from the bank, facing away", bank, D::Up, false, false},
        {"in the water, facing on", water, D::DownRight, true, true},
        {"in the water, facing back", water, D::UpLeft, true, true},
        {"in the water, facing the hex above", water, D::Up, false, true},
        {"from the far bank", farBank, D::UpLeft, true, true},
        {"from the far bank, facing away", farBank, D::Down, false, false},
    };
    for (const Case& c : cases) {
        LayBridge(c.at, c.facing);
        EXPECT_EQ(engine->PontoonCrossing(bank.x, bank.y, water.x, water.y), c.spans) << c.name;
        EXPECT_EQ(engine->HasPontoon(water.x, water.y), c.pontoon) << c.name;
        EXPECT_FALSE(engine->PontoonCrossing(water.x, water.y, bank.x, bank.y))
            << "only from land onto water";
        EXPECT_FALSE(engine->BridgeLaidBetween(bank.x, bank.y, water.x, water.y, -1))
            << "a bridge ending in water is no laid bridge";
        // Takes away the engineer and with it the bridge. Left behind, it would still answer true
        // in the next case, which expects false.
        engine->EliminateHexCounters(c.at.x, c.at.y);
    }
}

TEST_F(CountRulesTest, ALaidBridgeSpansTheRiverWhileAHeavyBridgeOnlyWhileIntact) {
    const HexAt north{4, 1};
    const HexAt south = Next(north, D::Down);
    EXPECT_TRUE(engine->HasRiverHexside(north.x, north.y, south.x, south.y));
    // RiverCrossing and HasCrossing move in opposite directions in this test: an intact bridge of
    // either kind makes the first false and the second true.
    EXPECT_TRUE(engine->RiverCrossing(north.x, north.y, south.x, south.y));
    EXPECT_TRUE(engine->HasBridgeableHexside(north.x, north.y));
    EXPECT_FALSE(engine->HasCrossing(north.x, north.y, south.x, south.y));

    LayBridge(north, D::Down);
    // Asked from both ends, because the bridge is held by the engineer in the north hex alone. The
    // last argument names the owner's side, and -1 accepts either.
    for (const auto& [from, to] : {std::pair{north, south}, std::pair{south, north}}) {
        EXPECT_TRUE(engine->BridgeLaidBetween(from.x, from.y, to.x, to.y, -1));
        EXPECT_TRUE(engine->BridgeLaidBetween(from.x, from.y, to.x, to.y, 0));
        EXPECT_FALSE(engine->BridgeLaidBetween(from.x, from.y, to.x, to.y, 1)) << "the other side's bridge";
        EXPECT_FALSE(engine->RiverCrossing(from.x, from.y, to.x, to.y));
        EXPECT_TRUE(engine->HasCrossing(from.x, from.y, to.x, to.y));
    }
    EXPECT_TRUE(engine->HexHasLaidBridge(south.x, south.y));
    EXPECT_FALSE(engine->HasBridgeableHexside(north.x, north.y));
    // With the engineer gone, what follows depends on the heavy bridge alone.
    engine->EliminateHexCounters(north.x, north.y);

    engine->HexAt(north.x, north.y).SetFeature(D::Down, FeatureHvyBridge);
    // Carries the feature over to the neighbour's record of the same hexside, which the query from
    // the south needs.
    engine->MirrorFeature(north.x, north.y, D::Down);
    EXPECT_FALSE(engine->RiverCrossing(north.x, north.y, south.x, south.y));
    EXPECT_TRUE(engine->HasCrossing(south.x, south.y, north.x, north.y));
    // Called for the north hex, yet the river must then count as unbridged from both ends.
    engine->SetBridgeDamage(north.x, north.y, D::Down);
    EXPECT_TRUE(engine->RiverCrossing(north.x, north.y, south.x, south.y));
    EXPECT_TRUE(engine->RiverCrossing(south.x, south.y, north.x, north.y));
    EXPECT_FALSE(engine->HasCrossing(north.x, north.y, south.x, south.y));
}

TEST_F(CountRulesTest, FirstWorldWarLaidBridgesCarryOnlySoftSkinnedUnits) {
    const HexAt north{4, 1};
    const HexAt south = Next(north, D::Down);
    LayBridge(north, D::Down);
    Counter armour(KitUnitItem(*engine, KitArmour0)); // tracked: not soft-skinned
    Counter trucks(KitUnitItem(*engine, KitDivHQ0));  // motorised: soft-skinned
    // Set before the first check because a counter outside travel mode may not cross, as the last
    // check shows.
    armour.flags |= CounterTravel;
    trucks.flags |= CounterTravel;
    EXPECT_TRUE(engine->CanCrossByBridge(armour, north.x, north.y, south.x, south.y));
    SetTitleEra(2);
    EXPECT_FALSE(engine->CanCrossByBridge(armour, north.x, north.y, south.x, south.y));
    EXPECT_TRUE(engine->CanCrossByBridge(trucks, north.x, north.y, south.x, south.y));
    // Armour gains nothing from a medium bridge, and in era 2 the laid bridge stays closed to it
    // as well. Only the heavy bridge set afterwards lets it over.
    engine->HexAt(north.x, north.y).SetFeature(D::Down, FeatureMedBridge);
    engine->MirrorFeature(north.x, north.y, D::Down);
    EXPECT_FALSE(engine->CanCrossByBridge(armour, north.x, north.y, south.x, south.y)) << "too heavy";
    engine->HexAt(north.x, north.y).SetFeature(D::Down, FeatureHvyBridge);
    engine->MirrorFeature(north.x, north.y, D::Down);
    EXPECT_TRUE(engine->CanCrossByBridge(armour, north.x, north.y, south.x, south.y));
    armour.flags &= ~CounterTravel;
    EXPECT_FALSE(engine->CanCrossByBridge(armour, north.x, north.y, south.x, south.y))
        << "not in travel mode";
}

TEST_F(CountRulesTest, RoadMovesStopAtKnownObstaclesRubbleAndDitches) {
    const HexAt from{2, 6};
    const HexAt to = Next(from, D::DownRight);
    ASSERT_TRUE(engine->HasRoadHexside(from.x, from.y, to.x, to.y));
    EXPECT_TRUE(engine->IsRoadMove(from.x, from.y, to.x, to.y));
    // From here on the steps build on the same hex, so their order matters: the breach answers the
    // obstacle, the clearing mark answers the rubble, and the ditch comes last.
    engine->SetHexFlag(to.x, to.y, HexObstacles);
    EXPECT_FALSE(engine->IsRoadMove(from.x, from.y, to.x, to.y));
    // Spotting begins to count now; before this, hex states were known without it.
    engine->AllHexStatesKnown = false;
    EXPECT_TRUE(engine->IsRoadMove(from.x, from.y, to.x, to.y)) << "an obstacle the mover has not spotted";
    engine->spotted[0](to.x, to.y) = 1;
    EXPECT_FALSE(engine->IsRoadMove(from.x, from.y, to.x, to.y));
    engine->SetHexFlag(to.x, to.y, HexBreach);
    EXPECT_TRUE(engine->IsRoadMove(from.x, from.y, to.x, to.y));
    engine->SetHexFlag(to.x, to.y, HexRubble);
    EXPECT_FALSE(engine->IsRoadMove(from.x, from.y, to.x, to.y));
    engine->SetHexFlag(to.x, to.y, HexClearingRubble);
    EXPECT_TRUE(engine->IsRoadMove(from.x, from.y, to.x, to.y));
    // Lies on the hexside and not in the hex, so the breach and clearing marks in the target do
    // not lift it.
    engine->SetTankDitch(from.x, from.y, D::DownRight);
    EXPECT_FALSE(engine->IsRoadMove(from.x, from.y, to.x, to.y));
}

TEST_F(CountRulesTest, KnownUnitTextHidesUnitsUnderFogAndKeepsReportTokensIntact) {
    auto fog = std::make_unique<FogControl>();
    BuildKit(*fog);
    // Moving the unique_ptr leaves the object where it is, so this reference stays valid after fog
    // itself has become empty. It also keeps access to fogSide, which Control does not have.
    FogControl& view = *fog;
    engine = std::move(fog);
    Counter& rifles = Put(KitInfantry0, {3, 3});
    // These characters delimit a report token, as in <theirs|ours>. They must come out as - for
    // the brackets and a space for the bar, or the name would split the token.
    rifles.unit->name = "Rifles <A|B>";
    EXPECT_EQ(std::string(view.KnownUnitText(rifles, 3, 3, true)), "Rifles -A B-, 1st Infantry Division");
    EXPECT_EQ(std::string(view.ReportUnitText(rifles, 3, 3)),
              "<Rifles -A B-, 1st Infantry Division|Rifles -A B-, 1st Infantry Division>");
    // Side 1, the opponents of the rifles, now plays under fog, so its half of the token changes
    // while the owner's half keeps the full name.
    view.fogSide = 1;
    EXPECT_EQ(std::string(view.KnownUnitText(rifles, 3, 3, false)), "Unknown");
    EXPECT_EQ(std::string(view.ReportUnitText(rifles, 3, 3)), "<Unknown|Rifles -A B-, 1st Infantry Division>")
        << "the opponents' view comes first";
    Put(KitArmour0, Next({3, 3}, D::Up));
    EXPECT_EQ(std::string(view.KnownUnitText(rifles, 3, 3, false)), "Unknown, 1st Infantry Division");
    // Characters are replaced one for one, so a bar next to a space leaves two spaces in a row in
    // the expected text.
    rifles.unit->parent->name = "The <Big> |Red| One";
    const std::string text = view.ReportUnitText(rifles, 3, 3).c_str();
    EXPECT_EQ(text, "<Unknown, The -Big-  Red  One|Rifles -A B-, The -Big-  Red  One>");
}

TEST_F(CountRulesTest, CounterNameMarksCombinedCounters) {
    Counter& rifles = Put(KitInfantry0, {3, 3});
    EXPECT_EQ(std::string(Count::CounterName(rifles)), "1st Battalion");
    rifles.flags |= CounterCombined;
    // One attached unit already gives the full suffix of three plus signs.
    ListAppend(rifles.attached, KitUnitItem(*engine, KitEngineer0));
    EXPECT_EQ(std::string(Count::CounterName(rifles)), "1st Battalion +++");
}

TEST_F(CountRulesTest, CommandingFormationOfLargeFormationsAndOfTheNearestHeadquarters) {
    const Counter rifles(KitUnitItem(*engine, KitInfantry0));
    const Counter guns(KitUnitItem(*engine, KitArtillery0));
    auto* division = static_cast<CompoundItem*>(KitItem(*engine, KitDivision0));
    auto* army = static_cast<CompoundItem*>(KitItem(*engine, KitArmy0));
    EXPECT_EQ(engine->CommandingFormation(rifles, false), division);
    // Without its headquarters the division still commands under a formation of its size, but not
    // artillery and not when only headquarters count.
    KitUnitItem(*engine, KitDivHQ0)->type = TypeINF;
    army->echelon = EchelonD;
    EXPECT_EQ(engine->CommandingFormation(rifles, false), division);
    // True admits headquarters only, so the division, now without one, is passed over and the army
    // commands.
    EXPECT_EQ(engine->CommandingFormation(rifles, true), army);
    EXPECT_EQ(engine->CommandingFormation(guns, false), army);
    army->echelon = EchelonA;
    EXPECT_EQ(engine->CommandingFormation(rifles, false), army) << "under an army the nearest HQ commands";
    // No headquarters is left on the way up, so the result is null and a caller has to expect
    // that.
    KitUnitItem(*engine, KitArmyHQ0)->type = TypeINF;
    EXPECT_EQ(engine->CommandingFormation(rifles, false), nullptr);
}

TEST_F(CountRulesTest, MapEdgeHexesAndImpassableNeighbours) {
    EXPECT_TRUE(engine->IsMapEdgeHex(0, 3));
    EXPECT_FALSE(engine->IsMapEdgeHex(3, 3));
    const HexAt north{4, 1};
    const HexAt south = Next(north, D::Down);
    engine->SetHexFlag(south.x, south.y, HexImpassable);
    // An impassable neighbour makes a hex an edge hex only if the way there is open; here a river
    // without a crossing lies between, and the bridge laid next removes that bar.
    EXPECT_FALSE(engine->IsMapEdgeHex(north.x, north.y)) << "behind a river";
    LayBridge(north, D::Down);
    EXPECT_TRUE(engine->IsMapEdgeHex(north.x, north.y)) << "a crossing leads there";
    EXPECT_TRUE(engine->IsMapEdgeHex(Next(south, D::Down).x, Next(south, D::Down).y)) << "open ground";
}

TEST_F(CountRulesTest, EngineersAndUnitPredicates) {
    Counter& engineers = Put(KitEngineer0, {3, 3});
    EXPECT_TRUE(engine->HasFreeEngineer(3, 3, 0));
    EXPECT_FALSE(engine->HasFreeEngineer(3, 3, 1));
    EXPECT_FALSE(engine->HasBoatEngineer(3, 3, 0));
    engineers.flags |= CounterSetUp;
    // A boat engineer must be set up and unmoved. This finds it from the neighbouring hex below,
    // not from its own.
    EXPECT_TRUE(engine->BoatEngineerNear(Next({3, 3}, D::Down).x, Next({3, 3}, D::Down).y, 0));
    engineers.moved = 1;
    EXPECT_FALSE(engine->HasFreeEngineer(3, 3, 0));
    EXPECT_FALSE(engine->HasBoatEngineer(3, 3, 0));

    Counter riflesOnTrucks(KitUnitItem(*engine, KitInfantry0));
    riflesOnTrucks.unit->mobility = MobilityMOT;
    EXPECT_TRUE(Count::IsDismounted(riflesOnTrucks)) << "men off their trucks";
    EXPECT_TRUE(Count::CanUseCover(riflesOnTrucks));
    riflesOnTrucks.flags |= CounterTravel;
    EXPECT_FALSE(Count::IsDismounted(riflesOnTrucks));
    EXPECT_TRUE(Count::MovesAsVehicle(riflesOnTrucks));
    EXPECT_FALSE(Count::CanUseCover(riflesOnTrucks));

    const Counter tank(KitUnitItem(*engine, KitArmour0));
    const Counter guns(KitUnitItem(*engine, KitArtillery0));
    EXPECT_TRUE(Count::IsHardTarget(tank));
    EXPECT_FALSE(engine->IsHardTargetIn(guns, 3, 3));
    engine->SetHexFlag(3, 3, HexBunker);
    // Towed guns are soft in the open and hard in a bunker hex, so this question needs a position
    // and cannot be answered from the counter alone.
    EXPECT_TRUE(engine->IsHardTargetIn(guns, 3, 3)) << "a towed gun under concrete";
    EXPECT_TRUE(engine->InCover(guns, 3, 3));
    // The bunker covers the guns but not the tank, so cover depends on the unit as well as on the
    // hex.
    EXPECT_FALSE(engine->InCover(tank, 3, 3));
    EXPECT_TRUE(Count::IsArtillery(guns));
    EXPECT_FALSE(Count::IsArtillery(tank));
}

} // namespace

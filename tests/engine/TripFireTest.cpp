// Trip fire: the decaying chance, the firer and target choice, resolution and anti-aircraft trip fire.
// Every draw is scripted.
#include "MoveSupport.h"

#include <string>

namespace {

using namespace move_test;

// Side 0 moves into (3, 3), which side 1 has spotted; German grenadiers stand next to it at (3, 2).
class TripFireTest : public MoveFixture {
protected:
    void SetUp() override {
        MoveFixture::SetUp();
        engine->side = 0;
        engine->hour = 12;
        engine->visibility = 5;
        Pdata& p = engine->pdata;
        std::fill(std::begin(p.terrainCombatModifiers), std::end(p.terrainCombatModifiers), 0);
        p.fireLowValue = 100;
        p.fireHighValue = 100;
        engine->advantage = 0;
        Place(*engine, KitInfantry0, 3, 3);
        engine->spotted[1](3, 3) = 1;
        Place(*engine, KitInfantry1, 3, 2);
    }

    // One search whose only candidate hex (distance 1) meets the given chance draw; a found fire takes
    // three more draws: the hex choice, the firer choice and the target choice.
    bool Search(double draw) {
        ScriptedRandom random{draw, 0.5, 0.5, 0.5};
        const bool found = engine->FindTripFire(3, 3, false);
        EXPECT_EQ(random.Remaining(), found ? 0u : 3u);
        return found;
    }
};

TEST_F(TripFireTest, ChanceHalvesThenQuartersThenSixthsAndResets) {
    EXPECT_TRUE(Search(0.49)); // 1/2
    EXPECT_EQ(engine->tripCount, 2);
    EXPECT_TRUE(Search(0.24));  // 1/4
    EXPECT_FALSE(Search(0.17)); // 1/6 misses and starts again
    EXPECT_EQ(engine->tripCount, 1);
    EXPECT_FALSE(Search(0.51));
    EXPECT_TRUE(Search(0.49));
    EXPECT_TRUE(Search(0.24));
    EXPECT_TRUE(Search(0.16));
    EXPECT_EQ(engine->tripCount, 4);
}

TEST_F(TripFireTest, UnspottedMoverDrawsNoFire) {
    // Guns firing indirect from three hexes away at night, the mover hex revealed to their observers
    ListFreeAll(engine->stacks(3, 2));
    Counter& guns = Place(*engine, KitAntiTank1, 3, 6);
    guns.unit->flags |= UnitIndirectFire;
    guns.unit->softRange = 3;
    engine->visibility = 1;
    engine->SetHexFlag(3, 3, HexSpotted);
    engine->spotted[1](3, 3) = 0;
    ASSERT_FALSE(engine->IsSpotted(3, 3));
    ScriptedRandom random;
    EXPECT_FALSE(engine->FindTripFire(3, 3, false));
    EXPECT_FALSE(engine->HasTripFire());
    engine->spotted[1](3, 3) = 1;
    random.Add({0.0, 0.5, 0.5, 0.5});
    EXPECT_TRUE(engine->FindTripFire(3, 3, false));
    EXPECT_EQ(engine->firingHex.y, 6);
}

TEST_F(TripFireTest, FoundFireTurnsTheFirerAndRevealsIt) {
    Counter& firer = *engine->TopCounter(3, 2);
    firer.facing = DirectionSet::Up;
    ASSERT_TRUE(Search(0.0));
    EXPECT_TRUE(engine->HasTripFire());
    EXPECT_EQ(engine->firingHex.x, 3);
    EXPECT_EQ(engine->firingHex.y, 2);
    EXPECT_EQ(engine->targetUnit, 1);
    EXPECT_EQ(firer.facing, DirectionSet::Down);
    EXPECT_EQ(engine->spotted[0](3, 2), 1);
    EXPECT_EQ(engine->flash.from.y, 2);
    EXPECT_FALSE(engine->MoverIsFlying());
}

TEST_F(TripFireTest, ResolutionFiresAndEndsThePendingFire) {
    ASSERT_TRUE(Search(0.0));
    // loss draws (2), fatigue, morale threshold, a die that passes, the wipe-out draw
    ScriptedRandom random{0.0, 0.5, 0.5, 0.5, 0.0, 0.5};
    const std::string report(engine->ResolveTripFire());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(report.rfind("Firing unit: ", 0), 0u) << report;
    // 6 x 500 / defence 5 = 600, a tenth lost less the firers' quality modifier of -20 %
    EXPECT_NE(report.find("Loss of 48 men"), std::string::npos) << report;
    EXPECT_FALSE(engine->HasTripFire());
    EXPECT_STREQ(engine->ResolveTripFire(), "");
}

TEST_F(TripFireTest, CommittedUnitsAreTakenFirstAndAntiTankGunsPreferArmour) {
    Counter& engineers = Place(*engine, KitEngineer0, 3, 3);
    Place(*engine, KitArmour0, 3, 3);
    Counter* target = nullptr;
    const Counter& grenadiers = *engine->TopCounter(3, 2);
    engineers.workFlags |= WorkAssaultCommitted;
    ScriptedRandom random{0.0};
    EXPECT_EQ(engine->TripFireCheck(grenadiers, 3, 2, 3, 3, target), 2);
    EXPECT_EQ(target, &engineers);

    engineers.workFlags = 0;
    random.Add({0.0, 0.0});
    // the grenadiers cannot hurt tanks; of the two others the later replaces the first on a low draw
    EXPECT_EQ(engine->TripFireCheck(grenadiers, 3, 2, 3, 3, target), 2);
    const Counter& guns = Place(*engine, KitAntiTank1, 3, 2);
    random.Add({0.9});
    EXPECT_EQ(engine->TripFireCheck(guns, 3, 2, 3, 3, target), 3);
    EXPECT_EQ(random.Remaining(), 0u);
}

// Anti-aircraft fire reaches exactly its range and its minimum range, and no farther than the eye.
TEST_F(TripFireTest, AntiAircraftRangeBoundsAreInclusive) {
    Place(*engine, KitHelicopter0, 5, 5).flags |= CounterTravel;
    Counter& panzers = Place(*engine, KitArmour1, 5, 3);
    panzers.unit->aaAttack = 3;
    struct Row {
        int range;
        int minRange;
        int visibility;
        bool fires;
    };
    // The helicopter at (5, 5) is two hexes away.
    const Row rows[] = {{2, 0, 5, true},  {1, 0, 5, false}, {3, 2, 5, true},
                        {3, 3, 5, false}, {3, 0, 2, true},  {3, 0, 1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.range << " " << row.minRange << " " << row.visibility);
        panzers.unit->aaRange = row.range;
        panzers.unit->aaMinRange = row.minRange;
        engine->visibility = row.visibility;
        EXPECT_EQ(engine->FindAAFire(5, 5, false), row.fires);
    }
}

TEST_F(TripFireTest, AntiAircraftFireOnceUntilTheMarksAreCleared) {
    Counter& helicopter = Place(*engine, KitHelicopter0, 5, 5);
    helicopter.flags |= CounterTravel;
    Counter& panzers = Place(*engine, KitArmour1, 5, 3);
    panzers.unit->aaAttack = 3;
    panzers.unit->aaRange = 3;
    ScriptedRandom random{0.5, 0.5};
    ASSERT_TRUE(engine->FindAAFire(5, 5, false));
    EXPECT_EQ(engine->flash.targetDisplay, DirectionSet::None);
    EXPECT_FALSE(engine->FindAAFire(5, 5, true)); // heavy only: tanks do not count
    random.Add({0.5, 0.5});
    ASSERT_TRUE(engine->FindAAFire(5, 5, false));
    engine->testMode = true;
    // loss draws (2), rounding, fatigue, morale threshold
    random.Add({0.0, 0.5, 0.5, 0.5, 0.99});
    EXPECT_STREQ(engine->ResolveAAFire(helicopter), "1 Vehicle");
    EXPECT_TRUE(panzers.workFlags & WorkAAFired);
    EXPECT_FALSE(engine->FindAAFire(5, 5, false));
    engine->ClearAAMarks(5, 5);
    random.Add({0.5, 0.5});
    EXPECT_TRUE(engine->FindAAFire(5, 5, false));
    EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(TripFireTest, WiredHex) {
    engine->pdata.wiredBridgeSide = 1;
    EXPECT_FALSE(engine->IsWiredHex(3, 2));
    engine->SetWiredBridge(3, 2, DirectionSet::Up);
    EXPECT_TRUE(engine->IsWiredHex(3, 2));
    engine->pdata.wiredBridgeSide = 0;
    EXPECT_FALSE(engine->IsWiredHex(3, 2));
}

} // namespace

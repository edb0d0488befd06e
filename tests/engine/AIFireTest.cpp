// The A/I's fire step on the kit's open ground: who fires in which mode, the morale test, artillery
// holding its fire, the target searches, the mine shots, the weapon choice and the carrying out.
#include "AIGridSupport.h"
#include "Misc.h"
#include "UnitItem.h"

#include <set>
#include <utility>

namespace {

using namespace ai_grid_test;

class AIFireFixture : public AIGridFixture {
protected:
    void SetUp() override {
        AIGridFixture::SetUp();
        qx::SetFreshSeedSource([this] { return seed_++; });
        // The kit builds its map without opening a scenario, which is what starts the scan.
        engine->FirstScan();
    }
    void TearDown() override {
        qx::SetFreshSeedSource(nullptr);
        AIGridFixture::TearDown();
    }

    // An enemy infantry counter that side 0 has spotted.
    Counter& Enemy(int x, int y, int unitId = KitInfantry1) {
        Counter& counter = Place(*engine, unitId, x, y);
        engine->spotted[0](x, y) = 1;
        return counter;
    }

    // Infantry over artillery at the hex, so that the gun is not left in the open.
    Counter& Battery(int x, int y) {
        Place(*engine, KitInfantry0, x, y);
        return Place(*engine, KitArtillery0, x, y);
    }

    CharString Step(int mode) {
        engine->MakeGradient();
        proposed = HexPair{};
        target = HexPair{};
        unit = 0;
        flying = false;
        return engine->FireAI(mode, proposed, target, unit, flying);
    }

    HexPair proposed;
    HexPair target;
    int unit = 0;
    bool flying = false;
    uint32_t seed_ = 1;
};

TEST_F(AIFireFixture, EachModeLetsItsOwnUnitsFire) {
    struct Case {
        int mode;
        bool artilleryFired;
        int armourMoved;
        bool artilleryFires;
        bool armourFires;
    };
    const Case cases[] = {
        {0, false, 0, true, false}, {0, true, 0, false, false}, {2, true, 0, true, true},
        {2, true, 1, true, false},  {4, false, 1, true, true},  {5, false, 0, true, false},
    };
    for (const Case& c : cases) {
        OpenGround();
        Counter& gun = Battery(2, 3);
        if (c.artilleryFired)
            gun.flags |= CounterFired;
        Counter& tank = Place(*engine, KitArmour0, 3, 3);
        tank.moved = c.armourMoved;
        Enemy(6, 3);
        engine->MakeGradient();
        EXPECT_EQ(c.artilleryFires, engine->UnitCanFire(gun, 2, 3, c.mode)) << c.mode;
        EXPECT_EQ(c.armourFires, engine->UnitCanFire(tank, 3, 3, c.mode)) << c.mode;
    }
}

TEST_F(AIFireFixture, TheMoraleTestPassesOneAndTwoPointsDownOnlyWithTheirChances) {
    struct Case {
        int fatigue;
        uint32_t flags;
        double draw; // -1: no draw
        bool passes;
    };
    const Case cases[] = {
        {0, 0, -1, true},
        {100, 0, 0.49, true},
        {100, 0, 0.5, false},
        {200, 0, 0.24, true},
        {200, 0, 0.25, false},
        {200, CounterLowFuel, -1, false},
        {Counter::MaxFatigue, 0, -1, false},
    };
    for (const Case& c : cases) {
        OpenGround();
        Counter& gun = Battery(2, 3);
        gun.fatigue = c.fatigue;
        gun.flags |= c.flags;
        Enemy(6, 3);
        engine->MakeGradient();
        ScriptedRandom draws;
        if (c.draw >= 0)
            draws.Add({c.draw});
        EXPECT_EQ(c.passes, engine->IsTarget(gun, 2, 3, 6, 3, false, 0)) << c.fatigue << " " << c.draw;
        EXPECT_EQ(0u, draws.Remaining());
    }
}

TEST_F(AIFireFixture, MinesToFireFollowTheRoundsLeftAndModeFourResetsThem) {
    const std::pair<int, int> table[] = {{-1, 0}, {0, 0}, {1, 1},  {2, 1}, {3, 2},
                                         {4, 2},  {5, 4}, {10, 4}, {11, 5}};
    for (const auto& [rounds, mines] : table) {
        engine->artilleryMineLimit[0] = rounds;
        engine->minesToFire = -1;
        engine->CheckMines();
        EXPECT_EQ(mines, engine->minesToFire) << rounds;
    }
    engine->CheckMines();
    EXPECT_EQ(5, engine->minesToFire);
    EXPECT_EQ(0, Step(4).Length());
    EXPECT_EQ(-1, engine->minesToFire);
}

TEST_F(AIFireFixture, NoMineRoundsMeansNoMineShotWhateverTheCountSays) {
    Counter& gun = Battery(2, 3);
    engine->artilleryMineLimit[0] = 0;
    engine->minesToFire = 3;
    engine->mineShot = true;
    EXPECT_FALSE(engine->ShouldFireMine(gun));
    engine->artilleryMineLimit[0] = 4;
    EXPECT_TRUE(engine->ShouldFireMine(gun));
    EXPECT_EQ(2, engine->minesToFire);
}

TEST_F(AIFireFixture, OnTheAttackChemicalsAndNuclearWeaponsKeepToTheirGround) {
    Counter& gun = Battery(2, 3);
    gun.unit->flags |= UnitWMD;
    engine->nonPersistentChemicalLimit[0] = 3;
    engine->persistentChemicalLimit[0] = 3;
    engine->nuclearLimit[0] = 3;
    engine->contaminationPresent = true;
    Road(6, 3, 0x3F);
    engine->attackPosture = true;
    // A road hex.
    EXPECT_TRUE(engine->ShouldFireNonPersist(gun, 6, 3));
    EXPECT_FALSE(engine->ShouldFirePersist(gun, 6, 3));
    EXPECT_FALSE(engine->ShouldFireNuke(gun, 6, 3));
    // Open ground, far from any road.
    EXPECT_FALSE(engine->ShouldFireNonPersist(gun, 1, 0));
    EXPECT_TRUE(engine->ShouldFirePersist(gun, 1, 0));
    EXPECT_TRUE(engine->ShouldFireNuke(gun, 1, 0));
    engine->attackPosture = false;
    EXPECT_TRUE(engine->ShouldFireNonPersist(gun, 1, 0));
    engine->SetHexFlag(1, 0, HexPersistentChemical);
    EXPECT_FALSE(engine->ShouldFireNonPersist(gun, 1, 0));
}

// ---- The whole step ----

TEST_F(AIFireFixture, TheBatteryFiresAtTheSpottedEnemyAndTheStageEnds) {
    Battery(2, 3);
    Enemy(6, 3);
    ScriptedRandom draws({0.5, 0.5, 0.5, 0.5});
    const CharString text = Step(0);
    ASSERT_GT(text.Length(), 0);
    EXPECT_EQ(2, proposed.x);
    EXPECT_EQ(3, proposed.y);
    EXPECT_EQ(2, unit) << "the gun under the infantry";
    EXPECT_EQ(6, target.x);
    EXPECT_EQ(3, target.y);
    EXPECT_FALSE(flying);
    EXPECT_EQ(0u, std::string(text).rfind("Firing unit", 0)) << text;
    EXPECT_NE(std::string::npos, std::string(text).find("Target unit")) << text;
}

} // namespace

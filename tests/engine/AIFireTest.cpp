// The A/I's fire step on the kit's open ground: who fires in which mode, the morale test, artillery
// holding its fire, the target searches, the mine shots, the weapon choice and the carrying out.
#include "AIGridSupport.h"
#include "Misc.h"
#include "UnitItem.h"

#include <functional>
#include <set>
#include <utility>

namespace {

using namespace ai_grid_test;

class AIFireFixture : public AIGridFixture {
protected:
    void SetUp() override {
        AIGridFixture::SetUp();
        // Hands out 1, 2, 3 and so on for fresh generators. The lambda holds a pointer to this
        // fixture, so TearDown must remove it before the fixture is destroyed.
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
        // Placing a counter does not reveal it. Spotting is kept per side, and without this entry
        // side 0 would not treat the hex as a normal target.
        engine->spotted[0](x, y) = 1;
        return counter;
    }

    // Infantry over artillery at the hex, so that the gun is not left in the open.
    Counter& Battery(int x, int y) {
        // The order matters: the infantry is placed first and the gun second, so the gun is unit 2
        // of the stack. Later checks and the hand-made proposals rely on that number.
        Place(*engine, KitInfantry0, x, y);
        return Place(*engine, KitArtillery0, x, y);
    }

    CharString Step(int mode) {
        // Tests place counters and change the map directly, so the grids are rebuilt before every
        // step or the search would work from old distances.
        engine->MakeGradient();
        // The outputs are cleared so that a hex left by the step before cannot pass for a new
        // proposal. When the returned text is empty there is no proposal and these stay at their
        // defaults.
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
    // Tests that depend on how ties fall set this just before FirstScan.
    uint32_t seed_ = 1;
};

// A gun is screened from an enemy by an own line unit at most as far from that enemy as the gun is:
// one at the same distance screens it, one a step farther does not.
TEST_F(AIFireFixture, AGunScreenedAtEqualDistanceIsNotExposed) {
    struct Row {
        HexPair screen; // (-1, -1): none
        bool exposed;
    };
    // The enemy is at (6, 3), four hexes from the gun. A screen at (2, 4) is also four away and
    // counts; one at (1, 3) is five away and does not, though it stands next to the gun.
    const Row rows[] = {{{3, 3}, false}, {{2, 4}, false}, {{1, 3}, true}, {{-1, -1}, true}};
    for (const Row& row : rows) {
        OpenGround();
        // A contact range of 8 is well beyond the four hexes to the enemy, so range cannot be the
        // reason the gun is not exposed.
        engine->aiData.ContactRange[0] = engine->aiData.ContactRange[1] = 8;
        Place(*engine, KitArtillery0, 2, 3);
        Enemy(6, 3);
        // A column of -1 is the row without a screen; placing there would be off the map.
        if (row.screen.x != -1)
            Place(*engine, KitInfantry0, row.screen.x, row.screen.y);
        engine->MakeGradient();
        SCOPED_TRACE(testing::Message() << row.screen.x << "," << row.screen.y << " at "
                                        << HexDistance(row.screen.x, row.screen.y, 6, 3));
        EXPECT_EQ(engine->IsExposed(2, 3), row.exposed);
    }
    // The rows stand on these three distances, so a change in how hexes are counted shows here and
    // not as a puzzling exposure result.
    ASSERT_EQ(HexDistance(2, 3, 6, 3), 4);
    ASSERT_EQ(HexDistance(2, 4, 6, 3), 4);
    ASSERT_EQ(HexDistance(1, 3, 6, 3), 5);
}

TEST_F(AIFireFixture, EachModeLetsItsOwnUnitsFire) {
    struct Case {
        int mode;
        bool artilleryFired;
        int armourMoved;
        bool artilleryFires;
        bool armourFires;
    };
    // Modes 0 and 1 let a gun fire if it has not fired yet and keep the tank out. Modes 2 and 3
    // admit a gun that has fired, and a tank that has not moved. Mode 4 admits a tank that has
    // moved, and mode 5 takes the gun but not the tank.
    const Case cases[] = {
        {0, false, 0, true, false}, {0, true, 0, false, false}, {1, false, 0, true, false},
        {1, true, 0, false, false}, {2, true, 0, true, true},   {2, true, 1, true, false},
        {3, true, 0, true, true},   {3, false, 1, true, false}, {4, false, 1, true, true},
        {5, false, 0, true, false}, {5, true, 1, true, false},
    };
    for (const Case& c : cases) {
        // Clears the map for the next row, so the counter references are taken again after it.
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

// Direct fire leaves a stack that is all disrupted or all isolated alone, except in modes 4 and 5.
TEST_F(AIFireFixture, DirectFireSparesDisruptedOrIsolatedStacksOutsideModesFourAndFive) {
    const struct {
        int mode;
        bool refuses;
    } rows[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {5, false}};
    for (const auto& row : rows) {
        // The 0 is the control: an undisturbed stack must be a target in all six modes, so a
        // refusal can only come from the flag.
        for (uint32_t state : {0u, uint32_t(CounterDisrupted), uint32_t(CounterIsolated)}) {
            OpenGround();
            Counter& tank = Place(*engine, KitArmour0, 3, 3);
            // The counter is alone in its hex, so flagging it makes the whole stack disrupted or
            // isolated.
            Enemy(4, 3).flags |= state;
            engine->MakeGradient();
            const bool expected = state == 0 || !row.refuses;
            EXPECT_EQ(engine->IsTarget(tank, 3, 3, 4, 3, false, row.mode), expected)
                << "mode " << row.mode << ", flags " << state;
        }
    }
}

TEST_F(AIFireFixture, TheMoraleTestPassesOneAndTwoPointsDownOnlyWithTheirChances) {
    struct Case {
        int fatigue;
        uint32_t flags;
        double draw; // -1: no draw
        bool passes;
    };
    // Fatigue 100 is one point down and passes on a draw below 0.5; 200 is two points and needs
    // less than 0.25. The values 0.49, 0.5, 0.24 and 0.25 pin both limits. Low fuel on top of 200,
    // or fatigue at its maximum, is refused with no chance at all.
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
        // Nothing left over shows that the scripted draw was really used, so a pass or refusal did
        // not come from an earlier check.
        EXPECT_EQ(0u, draws.Remaining());
    }
}

TEST_F(AIFireFixture, MinesToFireFollowTheRoundsLeftAndModeFourResetsThem) {
    // Few rounds are mostly committed at once, larger stocks more sparingly: 1 round gives 1 mine
    // shot, 3 give 2, 5 to 10 give 4, and 11 give 5. A negative limit counts as none.
    const std::pair<int, int> table[] = {{-1, 0}, {0, 0}, {1, 1},  {2, 1}, {3, 2},
                                         {4, 2},  {5, 4}, {10, 4}, {11, 5}};
    for (const auto& [rounds, mines] : table) {
        engine->artilleryMineLimit[0] = rounds;
        // The value -1 asks for a new count; without it the figure from the previous row would
        // stand.
        engine->minesToFire = -1;
        engine->CheckMines();
        EXPECT_EQ(mines, engine->minesToFire) << rounds;
    }
    // Asking again within the stage gives the same 5, so CheckMines may be called repeatedly.
    engine->CheckMines();
    EXPECT_EQ(5, engine->minesToFire);
    // With nothing on the map, mode 4 finds no fire. Passing through it still sets the count back
    // to -1, so the next stage works it out from the rounds then left.
    EXPECT_EQ(0, Step(4).Length());
    EXPECT_EQ(-1, engine->minesToFire);
}

TEST_F(AIFireFixture, NoMineRoundsMeansNoMineShotWhateverTheCountSays) {
    Counter& gun = Battery(2, 3);
    engine->artilleryMineLimit[0] = 0;
    // The planned count and the side's rounds are separate figures. A count of 3 with no rounds
    // must not give a shot.
    engine->minesToFire = 3;
    engine->mineShot = true;
    EXPECT_FALSE(engine->ShouldFireMine(gun));
    engine->artilleryMineLimit[0] = 4;
    EXPECT_TRUE(engine->ShouldFireMine(gun));
    // The refused call left the count at 3 and the granted one took 1 off, so asking has a side
    // effect and must happen once per shot.
    EXPECT_EQ(2, engine->minesToFire);
}

TEST_F(AIFireFixture, OnTheAttackChemicalsAndNuclearWeaponsKeepToTheirGround) {
    Counter& gun = Battery(2, 3);
    // The flag is set on the unit, not on the counter; it is what entitles the gun to these
    // weapons.
    gun.unit->flags |= UnitWMD;
    engine->nonPersistentChemicalLimit[0] = 3;
    engine->persistentChemicalLimit[0] = 3;
    engine->nuclearLimit[0] = 3;
    engine->contaminationPresent = true;
    Road(6, 3, 0x3F);
    // On the attack the road hex is open to the non-persistent agent and closed to the two that
    // would foul the advance, while open ground far from roads is the reverse.
    engine->attackPosture = true;
    // A road hex.
    EXPECT_TRUE(engine->ShouldFireNonPersist(gun, 6, 3));
    EXPECT_FALSE(engine->ShouldFirePersist(gun, 6, 3));
    EXPECT_FALSE(engine->ShouldFireNuke(gun, 6, 3));
    // Open ground, far from any road.
    EXPECT_FALSE(engine->ShouldFireNonPersist(gun, 1, 0));
    EXPECT_TRUE(engine->ShouldFirePersist(gun, 1, 0));
    EXPECT_TRUE(engine->ShouldFireNuke(gun, 1, 0));
    // Off the attack the ground rule no longer applies, so the same open hex now accepts the
    // non-persistent agent.
    engine->attackPosture = false;
    EXPECT_TRUE(engine->ShouldFireNonPersist(gun, 1, 0));
    // A hex that already carries a persistent agent is not given another, whatever the posture.
    engine->SetHexFlag(1, 0, HexPersistentChemical);
    EXPECT_FALSE(engine->ShouldFireNonPersist(gun, 1, 0));
}

// A special round is kept while the turns left outnumber twice the rounds, then goes every other time.
TEST_F(AIFireFixture, SpecialRoundsAreKeptForLaterWhileTurnsRemain) {
    Counter& gun = Battery(2, 3);
    gun.unit->flags |= UnitWMD;
    // Three rows fire, and each mine shot granted takes one from this count, so 3 is just enough
    // for the whole table.
    engine->minesToFire = 3;
    engine->mineShot = false;
    engine->contaminationPresent = false;
    engine->attackPosture = false;
    struct Row {
        int rounds;
        int turnsLeft;
        bool drawn;
        double draw;
        bool fires;
    };
    // A round is kept, with no draw, while twice the turns left exceeds the rounds. With 4 rounds
    // and 3 turns that is 6 against 4, so it waits. With 2 turns it is 4 against 4, and a draw
    // below 0.5 fires. With 5 rounds the change falls at the same place, 6 against 5 and then 4
    // against 5.
    const Row rows[] = {
        {4, 3, false, 0, false}, {4, 2, true, 0.49, true}, {4, 2, true, 0.5, false}, {5, 3, false, 0, false},
        {5, 2, true, 0.1, true}, {1, 0, true, 0.1, true},  {1, 1, false, 0, false},
    };
    using Weapon = std::function<bool()>;
    const std::pair<const char*, Weapon> weapons[] = {
        {"mines", [&] { return engine->ShouldFireMine(gun); }},
        {"non-persistent", [&] { return engine->ShouldFireNonPersist(gun, 1, 0); }},
        {"persistent", [&] { return engine->ShouldFirePersist(gun, 1, 0); }},
        {"nuclear", [&] { return engine->ShouldFireNuke(gun, 1, 0); }},
    };
    for (const auto& [name, weapon] : weapons) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << name << ": " << row.rounds << " rounds, " << row.turnsLeft
                                            << " turns left, draw " << row.draw);
            // The four limits are set alike so that one table serves the four weapons; each weapon
            // reads its own.
            engine->persistentChemicalLimit[0] = row.rounds;
            engine->nonPersistentChemicalLimit[0] = row.rounds;
            engine->nuclearLimit[0] = row.rounds;
            engine->artilleryMineLimit[0] = row.rounds;
            engine->turn = 5;
            // The turns left are the difference between the last turn and the current one, so 0
            // means the battle is in its final turn.
            engine->lastTurn = 5 + row.turnsLeft;
            ScriptedRandom draws;
            if (row.drawn)
                draws.Add({row.draw});
            EXPECT_EQ(weapon(), row.fires);
            // A weapon that refused before drawing would leave the value behind, which separates a
            // lost draw from a flat refusal.
            EXPECT_EQ(draws.Remaining(), 0u);
        }
    }
}

// Guns too weak against hard targets leave pillboxes, bunkers and forts alone in the modes that keep
// to the fortified-target rule; other fortifications and the other modes do not stop them.
TEST_F(AIFireFixture, WeakGunsLeaveFortifiedTargetsInTheirModes) {
    struct Row {
        int mode;
        int hardAttack;
        int fortification;
        bool fires;
    };
    // Hard attack 4 is too weak and 5 is enough. Modes 0, 2 and 5 apply the rule to a pillbox,
    // bunker or fort; modes 1, 3 and 4 ignore it. The last row shows that a trench with improved
    // positions does not count.
    const Row rows[] = {
        {0, 4, HexPillbox, false}, {0, 5, HexPillbox, true}, {2, 4, HexBunker, false},
        {5, 4, HexFort, false},    {5, 5, HexFort, true},    {1, 4, HexFort, true},
        {3, 4, HexPillbox, true},  {4, 4, HexBunker, true},  {0, 4, HexTrench | HexImproved, true},
    };
    Counter& gun = Battery(2, 3);
    Enemy(6, 3);
    // The value sits on the unit, not on the counter, so it is put back after the rows.
    const int savedHardAttack = gun.unit->hardAttack;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << ", hard attack " << row.hardAttack
                                        << ", flags " << row.fortification);
        // The ground is not rebuilt between rows, so the fortification of the row before has to be
        // removed first.
        engine->ClearHexFlag(6, 3, HexPillbox | HexBunker | HexFort | HexTrench | HexImproved);
        engine->SetHexFlag(6, 3, row.fortification);
        gun.unit->hardAttack = row.hardAttack;
        // DoFire works on a proposal held in the engine. The search that would fill it is
        // bypassed, so the firing hex, the unit (2, the gun under the infantry) and the target hex
        // are set by hand.
        engine->aiFiringHex = HexPair{2, 3};
        engine->aiFiringUnit = 2;
        engine->aiTargetHex = HexPair{6, 3};
        ScriptedRandom draws({0.5, 0.5, 0.5, 0.5});
        EXPECT_EQ(engine->DoFire(gun, 2, 3, row.mode), row.fires);
        // A refusal has to leave no target unit, even right after a row that fired and set one.
        EXPECT_EQ(engine->aiTargetUnit != 0, row.fires);
    }
    gun.unit->hardAttack = savedHardAttack;
}

// An artillery mine goes on an empty clear road or rail hex between danger 4 and 20, nearer the enemy
// than the gun, with more than two neighbours of rough ground.
TEST_F(AIFireFixture, MineHexesAreClearRoadsAmidRoughGround) {
    const HexPair gun{2, 3};
    const HexPair hex{5, 3};
    struct Row {
        const char* name;
        int rough; // neighbours of Forest, in direction order
        bool forest;
        bool road;
        bool rail;
        int danger;
        int flags;
        bool occupied;
        bool chosen;
        // Lower danger figures lie nearer the enemy. At 22 the gun is farther back than any hex in
        // the table, so danger 21 fails on the upper limit alone; one row lowers the gun to 8 to
        // test the comparison between the two.
        int gunDanger = 22;
    };
    // The first row is the accepted model, and most others change one thing in it. The pairs 3 and
    // 4, and 20 and 21, mark both ends of the danger range, which includes 4 and 20.
    const Row rows[] = {
        {"three rough neighbours", 3, false, true, false, 8, 0, false, true},
        {"two are not enough", 2, false, true, false, 8, 0, false, false},
        {"rough itself", 3, true, true, false, 8, 0, false, false},
        {"no road", 3, false, false, false, 8, 0, false, false},
        {"rail will do", 3, false, false, true, 8, 0, false, true},
        {"danger 3", 3, false, true, false, 3, 0, false, false},
        {"danger 4", 3, false, true, false, 4, 0, false, true},
        {"danger 20", 3, false, true, false, 20, 0, false, true},
        {"danger 21", 3, false, true, false, 21, 0, false, false},
        {"as near the enemy as the gun", 3, false, true, false, 8, 0, false, false, 8},
        {"mined already", 3, false, true, false, 8, HexMines1, false, false},
        {"entrenched", 3, false, true, false, 8, HexTrench, false, false},
        {"occupied", 3, false, true, false, 8, 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenGround();
        int n = 0;
        // Stops at the row's number of forests or when the six neighbours are used up, whichever
        // comes first.
        for (DirectionSet d = DirectionSet::Up; d.More() && n < row.rough; d.Next(), ++n) {
            const HexPair near = Neighbour(hex.x, hex.y, d);
            engine->HexAt(near.x, near.y).terrain = TerrainForest;
        }
        if (row.forest)
            engine->HexAt(hex.x, hex.y).terrain = TerrainForest;
        if (row.road)
            Road(hex.x, hex.y, DirectionSet::Down);
        if (row.rail) {
            // The rail is entered on this hex alone; mirroring then gives the neighbour its
            // matching half, so the map agrees from both sides.
            engine->HexAt(hex.x, hex.y).SetFeature(DirectionSet::Down, FeatureRail);
            engine->MirrorAllFeatures();
        }
        engine->SetHexFlag(hex.x, hex.y, row.flags);
        if (row.occupied)
            Place(*engine, KitInfantry0, hex.x, hex.y);
        // The danger values are written straight into the grid, with no MakeGradient after them,
        // since rebuilding would replace them with figures computed from the counters.
        engine->danger(gun.x, gun.y) = row.gunDanger;
        engine->danger(hex.x, hex.y) = row.danger;
        EXPECT_EQ(engine->MineHex(hex.x, hex.y, gun.x, gun.y), row.chosen);
    }
}

// A gun's escape is a hex within three that the enemy has not seen, holds no mines and lies no nearer
// the enemy than the gun: one exactly as near will do.
TEST_F(AIFireFixture, AnEscapeHexLiesNoNearerTheEnemy) {
    const HexPair gun{4, 4};
    struct Row {
        const char* name;
        HexPair hex;
        int danger;
        int flags;
        bool escape;
    };
    // The gun stands at danger 5. Another 5 is accepted, 6 is better and 4 is nearer the enemy.
    // The rows at (4, 7) and (8, 4) differ from the first in distance: three hexes is the farthest
    // that still counts.
    const Row rows[] = {
        {"as near", {4, 2}, 5, 0, true},    {"farther", {4, 2}, 6, 0, true},
        {"nearer", {4, 2}, 4, 0, false},    {"mined", {4, 2}, 6, HexMines2, false},
        {"three away", {4, 7}, 5, 0, true}, {"four away", {8, 4}, 5, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenGround();
        for (int x = 0; x < KitWidth; ++x) {
            for (int y = 0; y < KitHeight; ++y) {
                // The enemy sees the whole map except the row's hex, opened up below, so that hex
                // is the only possible answer.
                engine->spotted[1](x, y) = 1;
                engine->danger(x, y) = 5;
            }
        }
        engine->spotted[1](row.hex.x, row.hex.y) = 0;
        engine->danger(row.hex.x, row.hex.y) = row.danger;
        engine->SetHexFlag(row.hex.x, row.hex.y, row.flags);
        const HexPair escape = engine->EscapeHex(gun.x, gun.y);
        EXPECT_EQ(escape.x == row.hex.x && escape.y == row.hex.y, row.escape);
        // When there is no escape the result has a negative column. Checking this as well as the
        // hex rules out the search settling for some other place.
        EXPECT_EQ(escape.x >= 0, row.escape);
    }
}

// ---- The whole step ----

TEST_F(AIFireFixture, TheBatteryFiresAtTheSpottedEnemyAndTheStageEnds) {
    Battery(2, 3);
    Enemy(6, 3);
    // Fixed middle draws keep the weapon and target choices the same each time.
    ScriptedRandom draws({0.5, 0.5, 0.5, 0.5});
    const CharString text = Step(0);
    ASSERT_GT(text.Length(), 0);
    EXPECT_EQ(2, proposed.x);
    EXPECT_EQ(3, proposed.y);
    // Units are numbered from the top of the stack starting at 1, and the infantry above has
    // nothing to fire at over that distance.
    EXPECT_EQ(2, unit) << "the gun under the infantry";
    EXPECT_EQ(6, target.x);
    EXPECT_EQ(3, target.y);
    EXPECT_FALSE(flying);
    EXPECT_EQ(0u, std::string(text).rfind("Firing unit", 0)) << text;
    EXPECT_NE(std::string::npos, std::string(text).find("Target unit")) << text;
}

TEST_F(AIFireFixture, AUnitWhoseProposalChangedNothingIsNotProposedAgainInTheStage) {
    Counter& gun = Battery(2, 3);
    Counter& tank = Place(*engine, KitArmour0, 4, 3);
    Enemy(6, 3);
    // One script serves all the steps below, so it holds enough values for several proposals.
    ScriptedRandom draws({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    std::set<int> columns;
    // Neither proposal is carried out, so gun and tank stay as they were. The stage remembers them
    // and moves on instead of offering the first one for ever.
    for (int step = 0; step < 2; ++step) {
        ASSERT_GT(Step(4).Length(), 0) << step;
        columns.insert(proposed.x);
    }
    EXPECT_EQ((std::set<int>{2, 4}), columns) << "each once";
    // The empty step also ends the memory of refused units, which is why the next call may propose
    // again.
    EXPECT_EQ(0, Step(4).Length()) << "neither proposal was carried out: the stage ends";

    // A new stage proposes them again; a proposal that changed its unit leaves the unit eligible.
    ASSERT_GT(Step(4).Length(), 0);
    // Which of the two comes first is not fixed here, so the counter is picked by the column
    // proposed.
    Counter& fired = proposed.x == 2 ? gun : tank;
    fired.flags |= CounterFired;
    // Changes the counter the way firing would. The stage judges a proposal by whether its unit
    // changed, not by being told that it was carried out.
    fired.moved += 1;
    const int column = proposed.x;
    ASSERT_GT(Step(4).Length(), 0);
    EXPECT_EQ(column, proposed.x) << "the same unit, changed by its fire";
}

TEST_F(AIFireFixture, AProposalThePlayerCancelledIsProposedAgainWhenTheStageGoesOn) {
    Battery(2, 3);
    Place(*engine, KitArmour0, 4, 3);
    Enemy(6, 3);
    ScriptedRandom draws({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    ASSERT_GT(Step(4).Length(), 0);
    const HexPair first = proposed;
    const int firstUnit = unit;
    // Tells the stage that the player stopped the proposal, so the unchanged unit is not taken for
    // one that could do nothing.
    engine->CancelFireProposal();
    ASSERT_GT(Step(4).Length(), 0);
    EXPECT_EQ(first.x, proposed.x) << "a cancel is not a refusal";
    EXPECT_EQ(firstUnit, unit);
    // Passed on without a cancel, the same proposal changed nothing and its unit is passed over.
    ASSERT_GT(Step(4).Length(), 0);
    EXPECT_NE(first.x, proposed.x);
}

TEST_F(AIFireFixture, DirectFireGoesAtTheNearestTargetWithTiesBrokenByAFreshGenerator) {
    const HexPair nearA{3, 2};
    const HexPair nearB{3, 4};
    const HexPair far{5, 3};
    std::set<std::pair<int, int>> closest;
    std::set<std::pair<int, int>> evenly;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        // The first draw decides the kind of search: below 0.75 goes to the nearest targets, 0.75
        // and above to any target. The values 0.74 and 0.75 sit on either side of that limit.
        for (const double draw : {0.1, 0.74, 0.75, 0.9}) {
            OpenGround();
            Counter& tank = Place(*engine, KitArmour0, 3, 3);
            for (const HexPair h : {nearA, nearB, far})
                Enemy(h.x, h.y);
            ASSERT_EQ(1, HexDistance(3, 3, nearA.x, nearA.y));
            ASSERT_EQ(1, HexDistance(3, 3, nearB.x, nearB.y));
            ASSERT_EQ(2, HexDistance(3, 3, far.x, far.y));
            // The far hex must be a legal target, or its absence from the nearest choices would
            // prove nothing.
            ASSERT_TRUE(engine->CanFireHex(tank, 3, 3, far.x, far.y, FireNormal, false));
            // Set before FirstScan, so the generator that breaks ties starts from this seed; over
            // 24 seeds both near hexes should come up.
            seed_ = seed;
            engine->FirstScan();
            // The choice between the nearest target and any target, then the target unit's draws.
            ScriptedRandom draws({draw, 0.5, 0.5, 0.5});
            ASSERT_GT(Step(4).Length(), 0) << seed;
            (draw < 0.75 ? closest : evenly).insert({target.x, target.y});
        }
    }
    // Set equality asks for two things: both equally near hexes were chosen at some time, and the
    // far one never was. The even choice has to reach all three.
    EXPECT_EQ((std::set<std::pair<int, int>>{{nearA.x, nearA.y}, {nearB.x, nearB.y}}), closest);
    EXPECT_EQ(3u, evenly.size());
}

TEST_F(AIFireFixture, TheFlaggedOnlySearchRunsOnlyWithScenarioOption0x40) {
    const uint32_t flaggedSearch = 0x40;
    for (const bool option : {false, true}) {
        // Several seeds show that the option decides the target and not a lucky tie.
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            OpenGround();
            Battery(2, 3);
            Enemy(6, 5);
            // Reported but not spotted.
            Place(*engine, KitInfantry1, 6, 2);
            // The flag is on the hex while side 0's spotting grid has no entry for it, so only the
            // flagged search can find this enemy.
            engine->SetHexFlag(6, 2, HexSpotted);
            engine->optionFlags = option ? static_cast<int>(engine->optionFlags | flaggedSearch)
                                         : static_cast<int>(engine->optionFlags & ~flaggedSearch);
            seed_ = seed;
            engine->FirstScan();
            ScriptedRandom draws({0.5, 0.5, 0.5, 0.5});
            ASSERT_GT(Step(0).Length(), 0) << option << " " << seed;
            // With the option on, the flagged enemy in row 2 is taken ahead of the spotted one in
            // row 5; with it off, row 2 is never considered.
            EXPECT_EQ(option ? 2 : 5, target.y) << option << " " << seed;
        }
    }
}

TEST_F(AIFireFixture, ArtilleryNextToTheEnemyHoldsItsFireWhileAnUnseenHexLiesBehindIt) {
    for (const bool seenEverywhere : {false, true}) {
        OpenGround();
        // The gun stands alone, unlike a Battery, with an enemy on the next hex and a second one
        // four hexes away.
        Place(*engine, KitArtillery0, 2, 3);
        Enemy(3, 3);
        Enemy(6, 3);
        // Index 1 is what the enemy sees. Once it sees the whole map no hex can hide the gun, so
        // holding fire would gain nothing.
        if (seenEverywhere) {
            for (int x = 0; x < KitWidth; ++x)
                for (int y = 0; y < KitHeight; ++y)
                    engine->spotted[1](x, y) = 1;
        }
        engine->FirstScan();
        // In the enemy's zone of control: the nearest target, then the target unit's draw.
        ScriptedRandom draws({0.1, 0.5, 0.5, 0.5});
        const CharString text = Step(0);
        if (!seenEverywhere) {
            EXPECT_EQ(0, text.Length()) << "it can slip away out of sight";
            // All four draws are still there, so the gun was held back before any target was
            // chosen.
            EXPECT_EQ(4u, draws.Remaining());
        } else {
            ASSERT_GT(text.Length(), 0) << "nowhere to hide";
            EXPECT_EQ(6, target.x) << "the neighbour is inside the minimum range";
        }
    }
}

TEST_F(AIFireFixture, CarryingOutAStaleProposalIsCancelled) {
    struct Case {
        const char* name;
        std::function<void(Control&)> change;
    };
    // Each change comes between the proposal and its carrying out, and breaks one thing the
    // proposal relied on: the counter, its place in the stack, the side to move, or a fire group
    // within the stack's two units.
    const Case cases[] = {
        {"gone", [](Control& e) { e.EliminateCounter(2, 3, *e.CounterAt(2, 3, 2)); }},
        {"another unit in its place",
         [](Control& e) {
             // Moving the gun to the top leaves a counter at position 2, but it is now the
             // infantry, so checking that the number exists is not enough.
             const int gun = 2;
             e.StackToTop(2, 3, &gun, 1);
         }},
        {"the other side to move", [](Control& e) { e.side = 1; }},
        {"a fire group beyond the stack", [](Control& e) { e.fireGroup.push_back(3); }},
    };
    for (const Case& c : cases) {
        OpenGround();
        Battery(2, 3);
        Enemy(6, 3);
        engine->FirstScan();
        {
            // The inner block ends the script before FireOK, which then draws from the normal
            // generator.
            ScriptedRandom draws({0.5, 0.5, 0.5, 0.5});
            ASSERT_GT(Step(0).Length(), 0) << c.name;
        }
        c.change(*engine);
        HexPair firing;
        HexPair at;
        EXPECT_STREQ(engine->FireOK(firing, at), "Fire cancelled") << c.name;
        // A cancelled shot still fills in both hexes, so the caller can show where it would have
        // been.
        EXPECT_EQ(2, firing.x) << c.name;
        EXPECT_EQ(6, at.x) << c.name;
    }
    OpenGround();
    Counter& gun = Battery(2, 3);
    Enemy(6, 3);
    engine->FirstScan();
    {
        ScriptedRandom draws({0.5, 0.5, 0.5, 0.5});
        ASSERT_GT(Step(0).Length(), 0);
    }
    // The control case: with nothing changed the same proposal is fired, from a fixed seed so that
    // its result repeats.
    SetRandomSeed(9);
    HexPair firing;
    HexPair at;
    const CharString report = engine->FireOK(firing, at);
    EXPECT_STRNE(report, "Fire cancelled");
    EXPECT_GT(report.Length(), 0);
    EXPECT_TRUE(gun.flags & CounterFired);
}

// A cursor left off the map (a scan started before the map had its size) ends the stage and starts a
// fresh scan instead of reading beyond the map.
TEST_F(AIFireFixture, ACursorOffTheMapEndsTheStageWithAFreshScan) {
    Battery(2, 3);
    Enemy(6, 3);
    // One hex is off by its column, the other by its row, where KitHeight is the first row past
    // the edge.
    for (const HexPair off : {HexPair{KitWidth + 3, 0}, HexPair{0, KitHeight}}) {
        engine->scanCursor = off;
        EXPECT_EQ(0, Step(0).Length());
        EXPECT_TRUE(engine->OnMap(engine->scanCursor.x, engine->scanCursor.y));
        // The step above has already put the cursor back on the map, so it is moved off again to
        // test the assault pass, which uses the same cursor.
        engine->scanCursor = off;
        HexPair defending;
        EXPECT_EQ(0, engine->AssaultAISecondPass(defending).Length());
        EXPECT_TRUE(engine->OnMap(engine->scanCursor.x, engine->scanCursor.y));
    }
}

} // namespace

// The fog of war: spotting by sight, counterbattery, dust, patrols and visible works; single-hex
// updates, the change list, and the observers of fire.
#include "EngineKit.h"
#include "UnitItem.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>

namespace {

using namespace engine_test;

constexpr int Size = 14;

// An open, level 14 x 14 map in a day turn with visibility 5, side 0 to move; forests 50 m tall.
class SpottedTest : public EngineFixture {
protected:
    // The hour lies between dawn 4 and dusk 18 and the weather is normal, so the visibility of 5
    // is the full range of sight. Tests count hexes against that 5 and change only the conditions
    // they are about.
    void SetUp() override {
        EngineFixture::SetUp();
        engine->Resize(Size, Size);
        for (int x = 0; x < Size; ++x) {
            for (int y = 0; y < Size; ++y) {
                engine->HexAt(x, y) = Hex();
                engine->HexAt(x, y).terrain = TerrainClear;
            }
        }
        engine->SizeGrids();
        std::fill(std::begin(engine->pdata.terrainElevations), std::end(engine->pdata.terrainElevations), 0);
        engine->pdata.terrainElevations[TerrainForest] = 50;
        engine->pdata.dawn = 4;
        engine->pdata.dusk = 18;
        engine->pdata.hasDawnDusk = true;
        engine->hour = 10;
        engine->visibility = 5;
        engine->condition = ConditionNormal;
        engine->groundFlags = 0;
        engine->side = 0;
    }

    // After dusk sight reaches one hex whatever the visibility is, so at night a stack further off
    // can only become known through something other than sight.
    void Night() { engine->hour = 22; }
    void Forest(int x, int y) { engine->HexAt(x, y).terrain = TerrainForest; }
    // Reads one side's own grid: 0 is unknown, 1 spotted, 2 merely detected. A side's own stacks
    // stand as 1 in its grid.
    int Seen(int viewer, int x, int y) const { return engine->spotted[viewer](x, y); }
    // This mark lies on the map hex and belongs to neither side's grid. Counterbattery and dust
    // set it; spotting by sight leaves it clear.
    bool Revealed(int x, int y) const { return engine->HexFlag(x, y, HexSpotted); }
};

TEST_F(SpottedTest, RecomputeBySight) {
    Place(*engine, KitInfantry0, 2, 2);
    Place(*engine, KitInfantry1, 2, 6); // 4 hexes off
    // Eight columns from (2, 2), so at least 8 hexes against a visibility of 5.
    Place(*engine, KitArmour1, 10, 10); // beyond the visibility
    // At 4 hexes this stack is within range of (2, 2), so only the forest at (4, 2) on the line
    // between them keeps it unknown.
    Place(*engine, KitAntiTank1, 6, 2); // behind a forest
    Forest(4, 2);
    engine->spotted[0](10, 10) = 1; // stale knowledge goes
    engine->Recompute();
    EXPECT_EQ(Seen(0, 2, 2), 1);
    EXPECT_EQ(Seen(1, 2, 6), 1);
    EXPECT_EQ(Seen(1, 10, 10), 1);
    EXPECT_EQ(Seen(0, 2, 6), 1);
    EXPECT_EQ(Seen(1, 2, 2), 1) << "one sight line serves both ways";
    EXPECT_EQ(Seen(0, 10, 10), 0);
    EXPECT_EQ(Seen(0, 6, 2), 0);
    EXPECT_EQ(Seen(1, 6, 2), 1);
    // The switch that lets unknown units block sight must be off again afterwards, or later sight
    // queries would give away hidden stacks by being blocked.
    EXPECT_FALSE(engine->TrueStacksBlock);
}

TEST_F(SpottedTest, BrokenUnitsDetectButNeverSpot) {
    Counter& mine = Place(*engine, KitInfantry0, 2, 2);
    Counter& theirs = Place(*engine, KitInfantry1, 2, 6);
    // Being broken lowers only what this unit learns about others. Its own hex stays open to the
    // unbroken enemy, who still gets a 1.
    mine.flags = CounterBroken;
    engine->Recompute();
    EXPECT_EQ(Seen(0, 2, 6), 2);
    EXPECT_EQ(Seen(1, 2, 2), 1);
    theirs.flags = CounterBroken;
    engine->Recompute();
    EXPECT_EQ(Seen(1, 2, 2), 2);
    EXPECT_EQ(Seen(0, 2, 6), 2);
    // An unbroken unit with the same line spots.
    Place(*engine, KitArmour0, 2, 2);
    // Two units now share (2, 2) and one of them is still broken. A single unbroken unit is enough
    // to raise the result from 2 to 1.
    engine->Recompute();
    EXPECT_EQ(Seen(0, 2, 6), 1);
    // The last argument is the side that looks, and only its unbroken units count here. The grid's
    // value of 2 for this hex is therefore not enough.
    EXPECT_FALSE(engine->CanBeSeen(2, 2, 1)) << "the other side has only broken units";
    EXPECT_TRUE(engine->CanBeSeen(2, 6, 0));
}

// The anti-tank gun of side 1 fired as artillery: strength 12, Counterbattery 50 %, Max Road 120,
// so the chance is one half over the distance to the nearest enemy.
TEST_F(SpottedTest, CounterbatteryDrawsOncePerFiring) {
    Night();
    engine->pdata.counterbattery[0] = 50;
    engine->pdata.maxRoad = 120;
    Counter& gun = Place(*engine, KitAntiTank1, 6, 2);
    Place(*engine, KitInfantry0, 6, 7); // 5 hexes: chance 0.1
    gun.flags = CounterCounterbattery;
    {
        // 0.2 is above the chance of 0.1, so the gun stays hidden, yet its mark is used up. The
        // second recompute would ask for another number if the mark had survived the failed draw.
        ScriptedRandom draws({0.2});
        engine->Recompute();
        EXPECT_EQ(Seen(0, 6, 2), 0);
        EXPECT_FALSE(Revealed(6, 2));
        EXPECT_EQ(gun.flags, 0U) << "one firing, one draw";
        engine->Recompute(); // no draw left
    }
    gun.flags = CounterCounterbattery;
    {
        // 0.09 falls just under the chance of 0.1. Success gives detection, 2, and not spotting,
        // and it also marks the hex itself.
        ScriptedRandom draws({0.09});
        engine->Recompute();
        EXPECT_EQ(Seen(0, 6, 2), 2);
        EXPECT_TRUE(Revealed(6, 2));
    }
    // Two guns in a revealed hex: the second takes no draw.
    gun.flags = CounterCounterbattery;
    Place(*engine, KitAntiTank1, 6, 2).flags = CounterCounterbattery;
    {
        // One number is supplied for two marked guns. The second gun's mark must still be cleared,
        // or it would draw in a later recompute.
        ScriptedRandom draws({0.05});
        engine->Recompute();
        EXPECT_EQ(Seen(0, 6, 2), 2);
        EXPECT_EQ(engine->stacks(6, 2).head->next->value.flags, 0U);
    }
    // Beside the enemy the chance is the whole half; the hex is already spotted by contact.
    gun.flags = CounterCounterbattery;
    Place(*engine, KitInfantry0, 6, 3);
    {
        // 0.49 is just under one half. The knowledge stays 1 because detection does not lower a
        // spotted hex to 2, and the mark on the hex shows that the draw took place all the same.
        ScriptedRandom draws({0.49});
        engine->Recompute();
        EXPECT_EQ(Seen(0, 6, 2), 1);
        EXPECT_TRUE(Revealed(6, 2));
    }
}

TEST_F(SpottedTest, CounterbatteryNeedsAnEnemyWithinTen) {
    Night();
    engine->pdata.maxRoad = 1;
    Place(*engine, KitAntiTank1, 1, 1).flags = CounterCounterbattery;
    // Eleven columns lie between the two units, so they are at least 11 hexes apart, just outside
    // the limit of ten.
    Place(*engine, KitInfantry0, 12, 12);
    ScriptedRandom noDraws;
    engine->Recompute();
    EXPECT_EQ(Seen(0, 1, 1), 0);
    // The firing mark goes even when no enemy is near enough for a draw, so the gun cannot be
    // revealed later for an old shot.
    EXPECT_EQ(engine->TopCounter(1, 1)->flags, 0U);
}

// Dust of the infantry (500 men, stacking points 500) moving behind a forest two hexes off: Dust
// Spotting 100 %, Max Road 1000, chance one quarter.
TEST_F(SpottedTest, DustOnlyByDayOnNormalGround) {
    engine->pdata.dustSpotting[0] = 100;
    engine->pdata.maxRoad = 1000;
    Counter& mover = Place(*engine, KitInfantry1, 5, 2);
    Place(*engine, KitInfantry0, 5, 4);
    // The forest stands on the line between the two stacks. Without it the infantry would spot the
    // mover by sight and the result would be 1, whatever the dust did.
    Forest(5, 3);
    // Starts empty, since none of the five cases in the loop may draw. The numbers for the two
    // real draws are added afterwards.
    ScriptedRandom draws;
    // The first case fails by the hour alone, on normal ground; the other four fail by the ground
    // alone, at an hour of day.
    const struct {
        int hour;
        int condition;
    } without[] = {{22, ConditionNormal},
                   {10, ConditionSoft},
                   {10, ConditionMud},
                   {10, ConditionSnow},
                   {10, ConditionFrozen}};
    for (const auto& c : without) {
        engine->hour = c.hour;
        engine->condition = c.condition;
        // Set anew in each round because every recompute clears it, also where dust is ruled out.
        mover.flags = CounterMovedThisTurn;
        engine->Recompute();
        EXPECT_EQ(Seen(0, 5, 2), 0);
        EXPECT_EQ(mover.flags, 0U);
    }
    engine->hour = 10;
    engine->condition = ConditionNormal;
    mover.flags = CounterMovedThisTurn;
    // 0.26 and then 0.24 lie on either side of the chance of one quarter, so the pair pins the
    // chance down to within 0.01.
    draws.Add({0.26});
    engine->Recompute();
    EXPECT_EQ(Seen(0, 5, 2), 0);
    mover.flags = CounterMovedThisTurn;
    draws.Add({0.24});
    engine->Recompute();
    EXPECT_EQ(Seen(0, 5, 2), 2);
    EXPECT_TRUE(Revealed(5, 2));
}

TEST_F(SpottedTest, MaxRoadOfZeroWarnsInsteadOfDividing) {
    // Sends the log into the test's own folder, so that the warning can be read back below.
    qx::SetLogPaths(folder / "error.log", folder / "engine.log", "");
    Night();
    engine->pdata.maxRoad = 0;
    Place(*engine, KitAntiTank1, 6, 2).flags = CounterCounterbattery;
    Place(*engine, KitArmour1, 6, 3).flags = CounterMovedThisTurn;
    Place(*engine, KitInfantry0, 6, 5);
    engine->hour = 10;
    // Daylight is needed for dust, so a visibility of 1 takes over the task of keeping the
    // enemies, 2 and 3 hexes away, out of sight.
    engine->visibility = 1;
    ScriptedRandom noDraws;
    engine->Recompute();
    EXPECT_EQ(Seen(0, 6, 2), 0);
    EXPECT_EQ(Seen(0, 6, 3), 0);
    const std::string log = base_test::ReadText(folder / "engine.log");
    EXPECT_NE(log.find("WARNING"), std::string::npos);
    EXPECT_NE(log.find("\"Max Road\" of 0 would divide by zero"), std::string::npos);
    // Both the gun's firing and the tank's move need the division by Max Road. The first and last
    // match being the same place proves that they share one warning.
    EXPECT_EQ(log.find("WARNING"), log.rfind("WARNING")) << "once per recompute";
}

TEST_F(SpottedTest, PatrolsSpotWithinTheirDistance) {
    Night();
    // The distance is indexed by the side being spotted, not by the patrol's side: entry 1 limits
    // how far patrols of side 0 spot units of side 1.
    engine->pdata.patrolSpotDist[1] = 2;
    Place(*engine, KitInfantry1, 6, 2);
    Counter& patrol = Place(*engine, KitInfantry0, 6, 4);
    engine->Recompute();
    EXPECT_EQ(Seen(0, 6, 2), 0);
    patrol.flags2 = CounterPatrolling;
    engine->Recompute();
    EXPECT_EQ(Seen(0, 6, 2), 1);
    // The patrol stands 2 hexes away, so a distance of 2 just includes the enemy and a distance of
    // 1 leaves it out.
    engine->pdata.patrolSpotDist[1] = 1;
    engine->Recompute();
    EXPECT_EQ(Seen(0, 6, 2), 0);
}

TEST_F(SpottedTest, WorksAreSeenWithinTheVisibility) {
    engine->SetHexFlag(6, 6, HexTrench);
    engine->SetHexFlag(2, 2, HexMines1);
    engine->HexAt(3, 2).terrain = TerrainWater;
    engine->SetHexFlag(3, 2, HexMines1); // mines at sea are no sign
    Place(*engine, KitInfantry0, 6, 9);  // 3 hexes off
    Place(*engine, KitInfantry1, 6, 12); // 6 hexes off
    // This unit is next to the mines at (2, 2) and two hexes from those at (3, 2). Both are within
    // its sight, so only the water explains why the second stay unseen.
    Place(*engine, KitArmour1, 1, 2);
    engine->Recompute();
    EXPECT_EQ(Seen(0, 6, 6), 1);
    EXPECT_EQ(Seen(1, 6, 6), 0);
    EXPECT_EQ(Seen(1, 2, 2), 1);
    EXPECT_EQ(Seen(1, 3, 2), 0);
    // This query decides whether an empty hex has anything to be seen, and it leaves out mines on
    // water by the same rule.
    EXPECT_TRUE(engine->HasHexState(2, 2));
    EXPECT_FALSE(engine->HasHexState(3, 2));
    // A neighbour sees the works even when the visibility falls to nothing.
    engine->visibility = 0;
    engine->Recompute();
    EXPECT_EQ(Seen(1, 2, 2), 1);
    EXPECT_EQ(Seen(0, 6, 6), 0);
}

TEST_F(SpottedTest, UpdateHexSpotsForTheOccupantsEnemy) {
    Place(*engine, KitInfantry0, 6, 9);
    Place(*engine, KitInfantry1, 6, 6);
    engine->SetHexFlag(6, 7, HexTrench);
    // Updates this one hex only. The line of sight would also show side 1 the stack at (6, 9), but
    // that hex keeps its old value until it is updated itself.
    engine->UpdateHex(6, 6);
    EXPECT_EQ(Seen(0, 6, 6), 1);
    EXPECT_EQ(Seen(1, 6, 9), 0);
    engine->UpdateHex(6, 7); // empty: for the side to move
    EXPECT_EQ(Seen(0, 6, 7), 1);
    EXPECT_EQ(Seen(1, 6, 7), 0);
    engine->side = 1;
    engine->UpdateHex(6, 9);
    EXPECT_EQ(Seen(1, 6, 9), 1);

    HexPositions changed;
    engine->spotted[0](6, 6) = 2; // changed since; the single update's mark stays
    // Reports the hexes touched by the single updates as well as those this recompute changes, so
    // a caller may mix both and still learn of every change.
    engine->RecomputeChanges(changed);
    EXPECT_NE(HexList::Find(changed, 6, 6), nullptr);
    EXPECT_NE(HexList::Find(changed, 6, 7), nullptr);
    EXPECT_NE(HexList::Find(changed, 6, 9), nullptr);
    // The caller owns the list. It has to be emptied before it is used again, since the call adds
    // to whatever the list already holds.
    ListFreeAll(changed);
    engine->RecomputeChanges(changed);
    EXPECT_EQ(changed.head, nullptr) << "nothing changed since";
}

TEST_F(SpottedTest, RecomputeChangesListsEveryChangedHexOnce) {
    Place(*engine, KitInfantry0, 6, 9);
    Place(*engine, KitInfantry1, 6, 6);
    HexPositions changed;
    // Both stacks come into view, which changes (6, 6) and (6, 9). With (6, 6) entered beforehand,
    // a count of 3 would mean that it had been added twice.
    ListAppend(changed, HexPair{6, 6});
    engine->RecomputeChanges(changed);
    EXPECT_EQ(ListCount(changed), 2) << "(6, 6) is listed already";
    ListFreeAll(changed);
    // The enemy moves out of sight; a gun that fired nearby is revealed.
    int top[1] = {1};
    // From (6, 1) to (6, 9) is 8 hexes against a visibility of 5, so the two stacks lose sight of
    // each other.
    engine->MoveStack(6, 6, 6, 1, top, 1);
    engine->pdata.counterbattery[0] = 100;
    Place(*engine, KitAntiTank1, 12, 12).flags = CounterCounterbattery;
    // A draw of 0.0 succeeds against any chance above zero, so the test need not know the exact
    // chance.
    ScriptedRandom draws({0.0});
    engine->RecomputeChanges(changed);
    // The hex left, the hex entered, the stack that is no longer seen and the hex of the revealed
    // gun.
    EXPECT_EQ(ListCount(changed), 4);
    EXPECT_NE(HexList::Find(changed, 6, 6), nullptr);
    EXPECT_NE(HexList::Find(changed, 6, 1), nullptr);
    EXPECT_NE(HexList::Find(changed, 6, 9), nullptr) << "no longer seen by the enemy";
    EXPECT_NE(HexList::Find(changed, 12, 12), nullptr);
    EXPECT_EQ(Seen(0, 12, 12), 2);
    ListFreeAll(changed);
}

// Random battles that draw nothing (no counterbattery or dust marks): stacks of both sides, broken,
// patrolling and captured units, forests, water and works, day or night, either side to move. The
// recompute reads each stack once into a summary; the rules read hex by hex through the per-hex
// queries must give the same knowledge.
class RandomBattleTest : public SpottedTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // Everything random comes from one generator seeded with the test's parameter, so a failing
    // seed rebuilds the same battle. The order of the draws is part of that: an added or moved
    // draw changes every battle after it.
    void SetUp() override {
        SpottedTest::SetUp();
        std::mt19937 random(GetParam());
        auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
        for (int x = 0; x < Size; ++x) {
            for (int y = 0; y < Size; ++y) {
                if (chance(20))
                    Forest(x, y);
                else if (chance(5))
                    engine->HexAt(x, y).terrain = TerrainWater;
                // Works are laid without regard to the terrain, so some mines fall on water, where
                // they must not count as something to see.
                if (chance(8))
                    engine->SetHexFlag(x, y, chance(50) ? HexTrench : HexMines1);
                // Values 0 to 2 left from an imagined earlier turn. The recompute must overwrite
                // them all, or the comparison fails.
                engine->spotted[0](x, y) = static_cast<int>(random() % 3); // stale knowledge
            }
        }
        const int units[] = {KitInfantry0, KitArmour0, KitArtillery0, KitEngineer0, KitSupply0,
                             KitInfantry1, KitArmour1, KitAntiTank1,  KitPartisan1, KitSingleUse1};
        const int count = 8 + static_cast<int>(random() % 20);
        for (int i = 0; i < count; ++i) {
            Counter& counter = Place(*engine, units[random() % std::size(units)],
                                     static_cast<int>(random() % Size), static_cast<int>(random() % Size));
            // Only these marks are given. A counterbattery or movement mark would make the
            // recompute draw random numbers, which the plain rules do not model.
            counter.flags = (chance(30) ? CounterBroken : 0u) | (chance(10) ? CounterCaptured : 0u);
            counter.flags2 = chance(25) ? CounterPatrolling : 0u;
        }
        engine->visibility = 1 + static_cast<int>(random() % 6);
        if (chance(30))
            Night();
        engine->side = static_cast<int>(random() % 2);
        engine->pdata.patrolSpotDist[0] = static_cast<int>(random() % 4);
        engine->pdata.patrolSpotDist[1] = static_cast<int>(random() % 4);
    }

    // The recompute's rules, hex by hex.
    void RuleByRule(HexGrid<int> (&known)[2]) const {
        Control& e = *engine;
        for (HexGrid<int>& grid : known) {
            grid.Allocate(Size, Size);
            grid.Fill(0);
        }
        // Detection fills only an unknown hex. A 1 stays a 1, so the order in which viewers are
        // met does not matter.
        auto detect = [](int& value) { value = value == 0 ? 2 : value; };
        const int mover = e.side;
        const int other = OtherSide(mover);
        const int range = e.MaxVisibility();
        // Sight must be blocked by all units, known or not, for the result is to be the truth and
        // not one side's view. The switch is global to the engine's queries and is put back at the
        // end.
        e.TrueStacksBlock = true;
        for (int x = 0; x < Size; ++x) {
            for (int y = 0; y < Size; ++y) {
                const int occupant = e.OccupyingSide(x, y);
                if (occupant == other) {
                    known[other](x, y) = 1;
                    // Only the side to move gains from its patrols. The other side's stacks need
                    // nothing more here, because the sight lines to them are walked from the
                    // mover's hexes below.
                    if (e.PatrolWithin(x, y, other, e.pdata.patrolSpotDist[other]))
                        known[mover](x, y) = 1;
                    continue;
                }
                const bool mine = occupant == mover;
                if (mine)
                    known[mover](x, y) = 1;
                else if (!e.HasHexState(x, y))
                    continue;
                for (int gx = 0; gx < Size; ++gx) {
                    for (int gy = 0; gy < Size; ++gy) {
                        const int holder = e.OccupyingSide(gx, gy);
                        // A stack of the mover is paired only with enemy stacks. An empty hex with
                        // works is paired with stacks of either side, as both may discover it.
                        if (holder < 0 || (mine && holder != other) || !e.HasLOS(x, y, gx, gy, range))
                            continue;
                        if (!mine) {
                            // Works are spotted outright by any stack in sight, broken or not;
                            // there is no mere detection of them.
                            known[holder](x, y) = 1;
                            continue;
                        }
                        // One line of sight serves both directions. The stack at the far end
                        // decides what the other side learns of (x, y), and the stack at (x, y)
                        // decides what the mover learns of the far hex.
                        if (e.HasUnbrokenUnit(gx, gy))
                            known[other](x, y) = 1;
                        else
                            detect(known[other](x, y));
                        if (e.HasUnbrokenUnit(x, y))
                            known[mover](gx, gy) = 1;
                        else
                            detect(known[mover](gx, gy));
                    }
                }
            }
        }
        e.TrueStacksBlock = false;
    }
};

TEST_P(RandomBattleTest, RecomputeGivesWhatTheRulesGiveHexByHex) {
    engine->Recompute();
    HexGrid<int> known[2];
    RuleByRule(known);
    for (int viewer = 0; viewer < 2; ++viewer) {
        for (int x = 0; x < Size; ++x) {
            for (int y = 0; y < Size; ++y) {
                ASSERT_EQ(Seen(viewer, x, y), known[viewer](x, y))
                    << "viewer " << viewer << " at " << x << ", " << y;
                // No unit carries a firing or movement mark, so nothing may mark a hex as
                // revealed.
                ASSERT_FALSE(Revealed(x, y));
            }
        }
    }
}

// The upper bound is left out of the range, so the seeds are 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomBattleTest, ::testing::Range(1u, 41u));

// The division's artillery asks for an observer of the target (8, 6).
class ObserverTest : public SpottedTest {
protected:
    void SetUp() override {
        SpottedTest::SetUp();
        Place(*engine, KitInfantry1, 8, 6);
        // The gun stands seven columns from the target, beyond the visibility of 5, so it can
        // never observe for itself. The pointer holds as long as the tests leave the stack at (1,
        // 1) alone.
        gun = &Place(*engine, KitArtillery0, 1, 1);
    }

    bool Observed(bool& weak) { return engine->HasObserver(*gun, 8, 6, weak); }

    Counter* gun = nullptr;
};

TEST_F(ObserverTest, ARegularSpotterWinsOverAWeakOne) {
    Place(*engine, KitInfantry0, 6, 6).flags = CounterOutOfCommand; // met first
    bool weak = false;
    EXPECT_TRUE(Observed(weak));
    EXPECT_TRUE(weak);
    Place(*engine, KitArmour0, 9, 8);
    EXPECT_TRUE(Observed(weak));
    EXPECT_FALSE(weak);
    EXPECT_TRUE(engine->HasObserverAny(*gun, 8, 6));
    // A regular spotter in the same hex as a weak one.
    engine->EliminateHexCounters(9, 8);
    Place(*engine, KitEngineer0, 6, 6);
    EXPECT_TRUE(Observed(weak));
    EXPECT_FALSE(weak);
}

TEST_F(ObserverTest, SpottersMustSeeTheTargetAndServeTheFormation) {
    bool weak = false;
    EXPECT_FALSE(Observed(weak));
    // Without any spotter the answer is false and the weak mark is still true, so the mark means
    // something only when an observer was found.
    EXPECT_TRUE(weak);
    Place(*engine, KitFighter0, 7, 6);  // the army's, not the division's
    Place(*engine, KitPartisan1, 9, 6); // the enemy's
    // Three hexes from the target with nothing between, so being broken is all that rules this
    // unit out.
    Place(*engine, KitArmour0, 8, 9).flags = CounterBroken;
    Place(*engine, KitInfantry0, 8, 2); // behind a forest
    Forest(8, 4);
    EXPECT_FALSE(Observed(weak));
    // The search met a blocked line at (8, 4), but it must not leave that hex behind as if the
    // player had asked about sight.
    EXPECT_EQ(Sight::BlockingHex().x, -1);
    engine->HexAt(8, 4).terrain = TerrainClear;
    EXPECT_TRUE(Observed(weak));
    EXPECT_FALSE(weak);
}

TEST_F(ObserverTest, ARevealedTargetCountsAsObserved) {
    engine->SetHexFlag(8, 6, HexSpotted);
    // Starts as true to show that the call itself clears it, even though no spotter is looked for
    // with success.
    bool weak = true;
    EXPECT_TRUE(Observed(weak));
    EXPECT_FALSE(weak);
}

TEST_F(SpottedTest, IsSpottedByKnowledgeOrSight) {
    Place(*engine, KitInfantry1, 6, 6);
    EXPECT_FALSE(engine->IsSpotted(6, 6));
    engine->spotted[0](6, 6) = 3; // shows as spotted, but is not known to the rules
    EXPECT_FALSE(engine->IsSpotted(6, 6));
    engine->spotted[0](6, 6) = 1;
    EXPECT_TRUE(engine->IsSpotted(6, 6));
    // With the stored knowledge wiped, the next answer can come only from the infantry placed 4
    // hexes away; no recompute is needed in between.
    engine->spotted[0](6, 6) = 0;
    Place(*engine, KitInfantry0, 6, 10);
    EXPECT_TRUE(engine->IsSpotted(6, 6));
    EXPECT_TRUE(engine->IsSpotted(6, 6, 0));
    EXPECT_TRUE(engine->IsSpotted(6, 10));
}

TEST_F(SpottedTest, CanSpotLeavesOutBrokenUnitsPartisansAndStrangers) {
    Counter& infantry = Place(*engine, KitInfantry0, 1, 1);
    const Item* division = KitItem(*engine, KitDivision0);
    const Item* enemyDivision = KitItem(*engine, KitDivision1);
    // Without a formation only the unit's own state counts; with one, the unit must also belong to
    // it.
    EXPECT_TRUE(engine->CanSpot(infantry, nullptr));
    EXPECT_TRUE(engine->CanSpot(infantry, division));
    EXPECT_FALSE(engine->CanSpot(infantry, enemyDivision));
    infantry.flags = CounterBroken;
    EXPECT_FALSE(engine->CanSpot(infantry, nullptr));
    // This unit carries no broken mark and no formation is asked for, so it is refused for being a
    // partisan.
    EXPECT_FALSE(engine->CanSpot(Place(*engine, KitPartisan1, 1, 2), nullptr));
}

} // namespace

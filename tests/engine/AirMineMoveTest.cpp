// What mines, contamination, deception units and partisans do to units on the move.
#include "MoveSupport.h"

#include <climits>

namespace {

using namespace move_test;

// Asks the engine what hazards do to units on the move, with counters placed by hand and hex flags
// set directly. The mine tests only query costs and triggers. The disruption tests call
// DisruptionRoll before DisruptMoveReport, since the roll leaves the marks that the report names,
// applies to the counters and clears. Scripted draws decide those rolls.
class AirMineMoveTest : public MoveFixture {};

TEST_F(AirMineMoveTest, MineCostsAndWhoSetsThemOff) {
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3); // allowance 24
    EXPECT_EQ(engine->MineMoveCost(infantry, 3, 3), 0);
    engine->SetHexFlag(3, 3, HexMines2);
    // HexMines2 is level 4, so the cost is four sixths of the allowance: 4 x 24 / 6 = 16.
    EXPECT_EQ(engine->MineMoveCost(infantry, 3, 3), 4 * 24 / 6);
    engine->ClearHexFlag(3, 3, HexMines2);
    engine->SetHexFlag(3, 3, HexMines3);
    EXPECT_EQ(engine->MineMoveCost(infantry, 3, 3), 24);
    infantry.flags |= CounterRail;
    EXPECT_EQ(engine->MineMoveCost(infantry, 3, 3), engine->MovementAllowance(infantry));
    infantry.flags &= ~CounterRail;

    Counter& engineer = Place(*engine, KitEngineer0, 3, 3);
    engineer.unit->flags |= UnitMineClear;
    EXPECT_FALSE(engine->SetsOffMines(engineer, 3, 3)) << "a clearer moving alone";
    // Positions are 1-based, so 2 picks the engineer placed after the infantry.
    int clearerOnly[1] = {2};
    EXPECT_FALSE(engine->HazardHex(clearerOnly, 1, 3, 3));
    EXPECT_TRUE(engine->SetsOffMines(infantry, 3, 3));
    infantry.flags |= CounterTravel;
    EXPECT_FALSE(engine->SetsOffMines(infantry, 3, 3)) << "travelling behind a clearer";

    Counter& helicopter = Place(*engine, KitHelicopter0, 4, 4);
    engine->SetHexFlag(4, 4, HexMines1);
    EXPECT_TRUE(engine->SetsOffMines(helicopter, 4, 4)) << "landed";
    helicopter.flags |= CounterTravel;
    EXPECT_FALSE(engine->SetsOffMines(helicopter, 4, 4));
}

// An allowance near the int limit from the file: the mines take their share of it, never a wrapped one.
TEST_F(AirMineMoveTest, TheMinesShareOfAnAllowanceNearTheLimitStaysRight) {
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    infantry.unit->speed = INT_MAX;
    const int allowance = engine->MovementAllowance(infantry);
    // Above this bound four times the allowance no longer fits an int, which is the case the test
    // needs.
    ASSERT_GT(allowance, INT_MAX / 4);
    engine->SetHexFlag(3, 3, HexMines2);
    EXPECT_EQ(engine->MineMoveCost(infantry, 3, 3), static_cast<int>(4LL * allowance / 6));
}

TEST_F(AirMineMoveTest, ContaminationIsAHazardForAnyList) {
    engine->SetHexFlag(5, 2, HexNonPersistentChemical);
    // Contamination counts even with a null list and a count of zero.
    EXPECT_TRUE(engine->HazardHex(nullptr, 0, 5, 2));
    EXPECT_FALSE(engine->HazardHex(nullptr, 0, 5, 3));
}

class DisruptionTest : public AirMineMoveTest {
protected:
    void SetUp() override {
        AirMineMoveTest::SetUp();
        // The partisan at (3,1) is exactly two hexes from (3,3), so it sits on the edge of the
        // range; side 1 disrupts with a chance of 50 percent.
        engine->pdata.deceptionRange[0] = engine->pdata.deceptionRange[1] = 2;
        engine->pdata.deceptionEffect[1] = 50;
        Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
        infantry.flags |= CounterTravel;
        Place(*engine, KitPartisan1, 3, 1);
    }
    int first[1] = {1};
};

TEST_F(DisruptionTest, APartisanInRangeDisruptsTravel) {
    ScriptedRandom script{0.49};
    EXPECT_TRUE(engine->DisruptionRoll(first, 1, 3, 3));
    EXPECT_STREQ(engine->DisruptMoveReport(first, 1, 3, 3), "*** Movement disrupted by Partisan Unit ***");
    const Counter& moved = *engine->TopCounter(3, 3);
    EXPECT_TRUE(moved.flags & CounterDisrupted);
    EXPECT_EQ(moved.moved, engine->MovementAllowance(moved));
    EXPECT_STREQ(engine->DisruptMoveReport(first, 1, 3, 3), "") << "the marks are cleared";
}

TEST_F(DisruptionTest, DeceptionIsNamedFirstAndBrokenUnitsOnlyStop) {
    // The roll finds deception units in the hex lists, not in the stacks.
    Counter decoy(KitUnitItem(*engine, KitInfantry1));
    ListAppend(engine->hexLists(4, 3), decoy);
    engine->TopCounter(3, 3)->flags |= CounterBroken;
    // One draw for each source, both under 0.5: a first success does not spare the second roll,
    // yet the report names deception alone.
    ScriptedRandom script{0.1, 0.2};
    EXPECT_TRUE(engine->DisruptionRoll(first, 1, 3, 3));
    EXPECT_STREQ(engine->DisruptMoveReport(first, 1, 3, 3), "*** Movement disrupted by Deception Unit ***");
    const Counter& moved = *engine->TopCounter(3, 3);
    // A broken unit loses its whole allowance but gains no disrupted mark.
    EXPECT_FALSE(moved.flags & CounterDisrupted);
    EXPECT_EQ(moved.moved, engine->MovementAllowance(moved));
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(DisruptionTest, NoRollOutsideTravelMode) {
    engine->TopCounter(3, 3)->flags &= ~CounterTravel;
    ScriptedRandom noDraws;
    EXPECT_FALSE(engine->DisruptionRoll(first, 1, 3, 3));
}

} // namespace

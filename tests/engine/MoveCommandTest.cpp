// Engineer commands, unit modes and stack commands.
#include "MoveSupport.h"

#include <string>

namespace {

using namespace move_test;
using D = DirectionSet;

// Each test places its counters in one hex and sends the command a list of positions in that hex's
// stack plus how many to read. A command answers with an empty text when it is carried out and
// with the reason when it is refused.
class MoveCommandTest : public MoveFixture {
protected:
    // Positions count from 1 in the order of placing, so the counter placed first is number 1.
    int first[1] = {1};
    int both[2] = {1, 2};
};

TEST_F(MoveCommandTest, BridgeWorkStartsForTheAllowanceAndStopsFree) {
    Counter& engineer = Place(*engine, KitEngineer0, 4, 1); // river on its Down side
    engineer.unit->flags |= UnitBridgeEngineer;
    EXPECT_EQ(engine->BridgeDirectionsCmd(4, 1, first, 1).Value(), D::Down);
    EXPECT_STREQ(engine->BridgeBuildCmd(4, 1, first, 1, D::Down), "");
    EXPECT_TRUE(engineer.flags & CounterPlotted);
    EXPECT_EQ(engineer.facing.Value(), D::Down);
    EXPECT_EQ(engineer.moved, 24);
    // The same command with the same side is a toggle: the first call plots the work and raises
    // moved from 0 to 24, the second clears the plot and refunds nothing.
    EXPECT_STREQ(engine->BridgeBuildCmd(4, 1, first, 1, D::Down), "");
    EXPECT_FALSE(engineer.flags & CounterPlotted);
    EXPECT_EQ(engineer.moved, 24) << "stopping is free";

    Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    // Positions are counted within one hex, so this lone counter is number 1 as well.
    int second[1] = {1};
    EXPECT_STREQ(engine->BridgeBuildCmd(3, 3, second, 1, D::None),
                 "No valid location for bridge exists from current hex");
    (void)infantry;
}

TEST_F(MoveCommandTest, AFerryGoesAtOnceAndOneCounterPays) {
    Place(*engine, KitInfantry0, 4, 1);
    Place(*engine, KitEngineer0, 4, 1);
    engine->SetFerry(4, 1, D::Down);
    EXPECT_STREQ(engine->DamageFerryCmd(4, 1, both, 2), "");
    EXPECT_TRUE(engine->ferries(4, 1).IsEmpty());
    EXPECT_TRUE(engine->ferries(4, 2).IsEmpty()) << "the far bank too";
    // Only the counter at position 1 is charged, although both were selected.
    EXPECT_EQ(ListNodeAt(engine->stacks(4, 1), 1)->value.moved, 8);
    EXPECT_EQ(ListNodeAt(engine->stacks(4, 1), 2)->value.moved, 0);
    EXPECT_STREQ(engine->DamageFerryCmd(4, 1, both, 2), "Can only damage ferry in hex containing ferry");
}

TEST_F(MoveCommandTest, RailDamage) {
    Place(*engine, KitEngineer0, 3, 3);
    EXPECT_STREQ(engine->DamageRailCmd(3, 3, first, 1),
                 "Can only damage rail in hex containing valid rail line");
    // Rail on one hexside is enough for the refused call to pass. The flag it sets is the one that
    // makes MoveCost refuse a rail step into the hex.
    Side(3, 3, D::Up, FeatureRail);
    EXPECT_STREQ(engine->DamageRailCmd(3, 3, first, 1), "");
    EXPECT_TRUE(engine->HexFlag(3, 3, HexRailCut));
}

TEST_F(MoveCommandTest, DiggingInATrenchMakesABunker) {
    Place(*engine, KitInfantry0, 3, 3);
    Place(*engine, KitEngineer0, 3, 3);
    // The trench turns the dig order into a bunker order, which has two gates tested in turn:
    // first the scenario's bunker chance, then the kind of unit.
    engine->SetHexFlag(3, 3, HexTrench);
    EXPECT_STREQ(engine->DigInCmd(3, 3, first, 1), "Bunkers cannot be made in this scenario");
    engine->pdata.bunkerProb = 0.5;
    EXPECT_STREQ(engine->DigInCmd(3, 3, first, 1), "Only non-bridge engineers can build bunkers");
    // The engineer was placed second, so it is position 2.
    int engineer[1] = {2};
    EXPECT_STREQ(engine->DigInCmd(3, 3, engineer, 1), "");
    EXPECT_TRUE(ListNodeAt(engine->stacks(3, 3), 2)->value.flags & CounterDiggingIn);
    EXPECT_STREQ(engine->DigInCmd(3, 3, engineer, 1), "") << "a second command stops the digging";
    EXPECT_FALSE(ListNodeAt(engine->stacks(3, 3), 2)->value.flags & CounterDiggingIn);
}

TEST_F(MoveCommandTest, MinesAreNotLaidOnFrozenGround) {
    Place(*engine, KitEngineer0, 3, 3);
    engine->condition = ConditionFrozen;
    // This accepts any refusal text; the next call differs in nothing but the ground condition.
    EXPECT_STRNE(engine->LayMinesCmd(3, 3, first, 1), "");
    engine->condition = ConditionNormal;
    EXPECT_STREQ(engine->LayMinesCmd(3, 3, first, 1), "");
    EXPECT_TRUE(engine->TopCounter(3, 3)->flags & CounterLayingMines);
}

// Half of the allowance moved keeps half of the new allowance left.
TEST_F(MoveCommandTest, TravelModeKeepsTheShareLeft) {
    Counter& armour = Place(*engine, KitArmour0, 3, 3);
    armour.moved = 30; // of 60
    // Read this before the command, because the travel flag can change what MovementAllowance
    // returns for the same counter.
    const int before = engine->MovementAllowance(armour);
    EXPECT_STREQ(engine->TravelModeCmd(3, 3, first, 1), "");
    ASSERT_TRUE(armour.flags & CounterTravel);
    const int after = engine->MovementAllowance(armour);
    // The points left are scaled with integer division, so a fraction is lost to the unit. If the
    // new allowance were 75, 30 * 75 / 60 would leave 37 and moved would be 38.
    EXPECT_EQ(armour.moved, after - (before - 30) * after / before);
}

TEST_F(MoveCommandTest, RailCapacityCountsTheWholeMap) {
    Side(3, 3, D::Up, FeatureRail);
    engine->pdata.railCapacity[0] = 1;
    Place(*engine, KitInfantry0, 3, 3);
    Place(*engine, KitEngineer0, 3, 3);
    EXPECT_STREQ(engine->RailModeCmd(3, 3, both, 2), "Rail capacity exceeded");
    EXPECT_STREQ(engine->RailModeCmd(3, 3, first, 1), "");
    EXPECT_TRUE(engine->TopCounter(3, 3)->flags & CounterRail);
    // The top counter is given its full allowance back so that it can change mode a second time.
    engine->TopCounter(3, 3)->moved = 0;
    int swap[2] = {1, 2};
    // The top counter leaves rail mode while the second enters it, so the total stays at the
    // capacity of 1.
    EXPECT_STREQ(engine->RailModeCmd(3, 3, swap, 2), "") << "leaving frees the place the other takes";
    EXPECT_FALSE(ListNodeAt(engine->stacks(3, 3), 1)->value.flags & CounterRail);
    EXPECT_TRUE(ListNodeAt(engine->stacks(3, 3), 2)->value.flags & CounterRail);
}

TEST_F(MoveCommandTest, PatrolStartAndStop) {
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    EXPECT_STREQ(engine->PatrolCmd(3, 3, first, 1), "");
    EXPECT_EQ(infantry.moved, 24);
    infantry.moved = 12;
    EXPECT_STREQ(engine->PatrolCmd(3, 3, first, 1), "");
    EXPECT_EQ(infantry.moved, 24);
    // The patrol has been started and stopped, so this call is a start again. The 19 points left
    // of 24 do not pay for it, though 12 were enough to stop.
    infantry.moved = 5;
    EXPECT_STREQ(engine->PatrolCmd(3, 3, first, 1),
                 "Unit does not have enough Movement Points to change Patrol status");
}

TEST_F(MoveCommandTest, ReconNeverLowersASpottedHex) {
    engine->optionFlags |= OptionReconSpotting;
    Place(*engine, KitHelicopter0, 3, 3);
    Place(*engine, KitInfantry1, 3, 2);
    Place(*engine, KitArmour1, 4, 3);
    engine->spotted[0](4, 3) = 1;
    HexPositions found;
    // There is one draw for two enemy hexes, so the test counts draws as well as results: only (3,
    // 2) may use it.
    ScriptedRandom script{0.0};
    EXPECT_STREQ(engine->ReconSpotCmd(3, 3, first, 1, found), "");
    EXPECT_EQ(engine->spotted[0](3, 2), 1);
    EXPECT_EQ(engine->spotted[0](4, 3), 1);
    EXPECT_EQ(ListCount(found), 1);
    EXPECT_EQ(script.Remaining(), 0u) << "no draw for a hex already spotted";
    // The command fills the list and the caller frees it. The checks above do not end the test
    // when they fail, so this line is still reached.
    ListFreeAll(found);
}

TEST_F(MoveCommandTest, CombineAllJoinsEveryCombinableCompany) {
    Place(*engine, KitInfantry0, 3, 3);
    Place(*engine, KitEngineer0, 3, 3);
    EXPECT_STREQ(engine->CombineCmd(3, 3, both, 2, false), "Units cannot be combined");
    // With the last argument true no selection is needed: a count of 0 is accepted, and a stack
    // with nothing to join is no error. The same count with false is refused.
    EXPECT_STREQ(engine->CombineCmd(3, 3, both, 0, true), "");
    EXPECT_EQ(engine->StackCount(3, 3), 2) << "nothing combinable";
    EXPECT_STREQ(engine->CombineCmd(3, 3, both, 0, false),
                 "No units have been selected to Combine/Breakdown");
}

} // namespace

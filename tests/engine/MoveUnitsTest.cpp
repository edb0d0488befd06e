// Carrying out steps, placing arriving groups and removing units.
#include "Misc.h"
#include "MoveSupport.h"

#include <string>

namespace {

using namespace move_test;
using D = DirectionSet;

// Every case steps or places counters through the engine and compares the reply text: an empty
// string means the order was carried out, a text is the reason it was not.
class MoveUnitsTest : public MoveFixture {
protected:
    // The demolition hex and text are globals, not part of the engine, and the first wired bridge
    // case expects _demolition.x to be -1 when it starts. The message is therefore cleared after
    // each case, before the base fixture takes its own state down.
    void TearDown() override {
        ClearHexMessage(true);
        MoveFixture::TearDown();
    }

    // Moves the first count counters of the stack. Positions count from 1 and the table holds
    // four, so count must be 1 to 4. The reply is copied into a std::string, which stays valid
    // whatever the engine does with its text later.
    std::string Step(int x1, int y1, int x2, int y2, int count = 1) {
        int positions[4] = {1, 2, 3, 4};
        return engine->MoveUnits(x1, y1, x2, y2, positions, count).c_str();
    }

    // Two wired hexside bridges and a wired full-hex bridge in the hex Up of (3, 3), side 0 sets
    // them off.
    HexPair WireUp() {
        // A unit going Up from (3, 3) crosses the Down side of this hex, so one charge lies on the
        // side it crosses and the other on the far side. With both values at 50, a draw of 0.1
        // sets a charge off and 0.9 does not.
        const HexPair to = Next(3, 3, D::Up);
        engine->pdata.wiredBridgeSide = 0;
        engine->pdata.smallBridgeWiredValue = 50;
        engine->pdata.bigBridgeWiredValue = 50;
        engine->SetWiredBridge(to.x, to.y, D::Up | D::Down);
        engine->SetHexFlag(to.x, to.y, HexBridgeWired);
        return to;
    }
};

// The check may be asked any number of times (path searches, the window's previews) without a draw
// or a change; the move itself draws once per charge, in direction order and then the full-hex bridge.
TEST_F(MoveUnitsTest, WiredBridgesGoOffOnlyWhenTheMoveIsCarriedOut) {
    Place(*engine, KitInfantry0, 3, 3);
    const HexPair to = WireUp();
    {
        // The script is empty and lives in its own block, so it ends before the script with the
        // three expected draws is set up.
        ScriptedRandom noDraws;
        int positions[1] = {1};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(engine->StackMoveCheck(3, 3, to.x, to.y, positions, 1));
        EXPECT_STREQ(engine->refusalText, "");
        EXPECT_EQ(engine->wiredBridges(to.x, to.y).Value(), D::Up | D::Down);
        EXPECT_TRUE(engine->HexFlag(to.x, to.y, HexBridgeWired));
        EXPECT_EQ(qx::_demolition.x, -1);
    }
    // One value for the Up side, one for the Down side and one for the full-hex bridge, each too
    // high to set off a charge.
    ScriptedRandom script{0.9, 0.9, 0.9};
    EXPECT_EQ(Step(3, 3, to.x, to.y), "") << "a charge that does not go off is no refusal";
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(engine->StackCount(to.x, to.y), 1);
    EXPECT_EQ(qx::_demolition.x, to.x);
    EXPECT_EQ(qx::_demolition.y, to.y);
    EXPECT_EQ(qx::_demodesc, "Demolition not Triggered");
    // A charge is spent by its draw even when it fails: both hexsides and the full-hex flag are no
    // longer wired, so a later step into this hex finds nothing left to draw for.
    EXPECT_EQ(engine->wiredBridges(to.x, to.y).Value(), 0);
    EXPECT_FALSE(engine->HexFlag(to.x, to.y, HexBridgeWired));
}

TEST_F(MoveUnitsTest, AFullHexBridgeGoingOffStopsTheMove) {
    Place(*engine, KitInfantry0, 3, 3);
    const HexPair to = WireUp();
    // The Up side goes off, the Down side does not, and the full-hex bridge does. The last one
    // stops the move.
    ScriptedRandom script{0.1, 0.9, 0.1};
    EXPECT_EQ(Step(3, 3, to.x, to.y), "Demolition Triggered");
    EXPECT_EQ(script.Remaining(), 0u);
    // The counter stays where it was and pays nothing, yet the map has changed: the hex is
    // damaged, and so is the bridge on the Up side, which the counter was not even crossing.
    EXPECT_EQ(engine->StackCount(3, 3), 1);
    EXPECT_TRUE(engine->HexFlag(to.x, to.y, HexBridgeDamaged));
    EXPECT_TRUE(engine->bridgeDamage(to.x, to.y).Contains(D::Up));
    EXPECT_EQ(qx::_demodesc, "Demolition Triggered");
    EXPECT_EQ(engine->TopCounter(3, 3)->moved, 0);
}

// At the debug level the engine log names the hex whose full-hex bridge charge is drawn.
TEST_F(MoveUnitsTest, AFullHexDemolitionIsLoggedAtTheDebugLevel) {
    Place(*engine, KitInfantry0, 3, 3);
    const HexPair to = WireUp();
    qx::SetLogPaths(folder / "error.log", folder / "engine.log", "");
    qx::_loglevel = 2;
    {
        // The draws of the previous case, so that the full-hex charge is reached; the block ends
        // the script before the log is read.
        ScriptedRandom script{0.1, 0.9, 0.1};
        Step(3, 3, to.x, to.y);
    }
    // The level is global, so it goes back to 0 for the cases that follow. The flush comes before
    // the read because lines may still be waiting in memory.
    qx::_loglevel = 0;
    qx::FlushLogFiles();
    const std::string expected = "in Move::WiredBridgeDemolition(), setting _demolition hex " +
                                 std::to_string(to.x) + "," + std::to_string(to.y) + "\n";
    EXPECT_NE(base_test::ReadText(folder / "engine.log").find(expected), std::string::npos);
}

// A peer replaying the same message from the same seed ends in the same state.
TEST_F(MoveUnitsTest, PeersSeeTheSameDraws) {
    // Runs the same wired step on the given engine and returns all that a peer must agree on as
    // one string: the reply, the damaged hexsides, the hex flags and the seed afterwards.
    // Comparing the seed also catches a run that made a different number of draws.
    const auto play = [this](Control& e) {
        Place(e, KitInfantry0, 3, 3);
        // The peer is built from the bare kit and lacks the movement costs that the fixture set,
        // so it takes over the fixture engine's data before the charges are configured.
        e.pdata = engine->pdata;
        e.pdata.wiredBridgeSide = 0;
        e.pdata.smallBridgeWiredValue = 50;
        e.pdata.bigBridgeWiredValue = 30;
        const HexPair to = Next(3, 3, D::Up);
        e.SetWiredBridge(to.x, to.y, D::Up | D::Down | D::DownLeft);
        e.SetHexFlag(to.x, to.y, HexBridgeWired);
        // Seeded after the setup and directly before the move, so that nothing in the setup can
        // shift the draws.
        SetRandomSeed(4242);
        int positions[1] = {1};
        const std::string verdict = e.MoveUnits(3, 3, to.x, to.y, positions, 1).c_str();
        // Both runs share the global message, so the first one must not leave its demolition
        // behind for the second.
        ClearHexMessage(true);
        return verdict + " " + std::to_string(e.bridgeDamage(to.x, to.y).Value()) + " " +
               std::to_string(e.HexFlags(to.x, to.y)) + " " + std::to_string(GetRandomSeed());
    };
    Control peer;
    BuildKit(peer);
    EXPECT_EQ(play(*engine), play(peer));
}

TEST_F(MoveUnitsTest, PhasedPlayStopsInAnEnemyZone) {
    engine->optionFlags |= OptionManualDefensiveFire;
    Place(*engine, KitInfantry0, 3, 3);
    Place(*engine, KitArmour0, 3, 3);
    const HexPair to = Next(3, 3, D::Up);
    // The enemy stands two hexes from the start and next to the destination, so the step ends in
    // its zone without touching its hex.
    const HexPair enemy = Next(to.x, to.y, D::Up);
    Place(*engine, KitInfantry1, enemy.x, enemy.y);
    EXPECT_EQ(Step(3, 3, to.x, to.y, 2), "");
    // Each counter is set to its own full allowance, whatever the hex cost, so neither can go on
    // this phase. List positions start at 1.
    for (int position = 1; position <= 2; ++position) {
        const Counter& moved = ListNodeAt(engine->stacks(to.x, to.y), position)->value;
        EXPECT_EQ(moved.moved, engine->MovementAllowance(moved));
    }
}

TEST_F(MoveUnitsTest, HelicoptersOverflyAnEnemyHexForTwelve) {
    Counter& helicopter = Place(*engine, KitHelicopter0, 3, 3);
    helicopter.flags |= CounterTravel;
    Place(*engine, KitInfantry1, 3, 2);
    // The step spans two hexes, from (3, 3) over the enemy at (3, 2) to (3, 1), and is charged 12
    // as a whole.
    EXPECT_EQ(Step(3, 3, 3, 1), "");
    ASSERT_EQ(engine->StackCount(3, 1), 1);
    EXPECT_EQ(engine->TopCounter(3, 1)->moved, 12);
    // The undo brings the counter back to (3, 3); the record is then cleared so that the next step
    // starts from an empty one. The counter is looked up again after each move instead of going
    // through the reference from Place.
    engine->UndoMoves();
    engine->ClearUndo();
    ASSERT_EQ(engine->StackCount(3, 3), 1);
    EXPECT_EQ(engine->TopCounter(3, 3)->moved, 0) << "undo gives the points back";

    // Without the travel flag the same two-hex step is refused, so overflying depends on the mode
    // and not on the unit alone.
    engine->TopCounter(3, 3)->flags &= ~CounterTravel;
    EXPECT_EQ(Step(3, 3, 3, 1), "Cannot move units to non-adjacent hex");
}

TEST_F(MoveUnitsTest, APatrolPaysHalfItsAllowanceAndStops) {
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    infantry.flags2 |= CounterPatrolling;
    infantry.flags |= CounterDiggingIn | CounterLayingMines;
    const HexPair to = Next(3, 3, D::Up);
    EXPECT_EQ(Step(3, 3, to.x, to.y), "");
    const Counter& moved = *engine->TopCounter(to.x, to.y);
    // The hex costs 2 and the patrol adds 12, half of the allowance of 24. The step also ends the
    // patrol, the digging in and the mine laying, and sets the three moved flags.
    EXPECT_EQ(moved.moved, 2 + 12);
    EXPECT_EQ(moved.flags2 & CounterPatrolling, 0u);
    EXPECT_EQ(moved.flags & (CounterDiggingIn | CounterLayingMines), 0u);
    EXPECT_EQ(moved.flags & (CounterMoved | CounterMoveMark | CounterMovedThisTurn),
              CounterMoved | CounterMoveMark | CounterMovedThisTurn);
}

TEST_F(MoveUnitsTest, VehiclesBreakDown) {
    Counter& armour = Place(*engine, KitArmour0, 3, 3);
    armour.flags |= CounterTravel;
    engine->pdata.breakdown[0] = 100;
    const HexPair to = Next(3, 3, D::Up);
    // 30 vehicles x 100 x cost 2 / 40000 = 0.15.
    ScriptedRandom script{0.149};
    EXPECT_EQ(Step(3, 3, to.x, to.y), "");
    EXPECT_EQ(engine->TopCounter(to.x, to.y)->strength, 29);
    const HexPair on = Next(to.x, to.y, D::Up);
    // With 29 vehicles left the chance at cost 2 is 29 x 100 x 2 / 40000 = 0.145, so a draw of
    // 0.15 loses nothing. Each step takes one draw, and a hit costs one vehicle.
    script.Add({0.15});
    EXPECT_EQ(Step(to.x, to.y, on.x, on.y), "");
    EXPECT_EQ(engine->TopCounter(on.x, on.y)->strength, 29);
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(MoveUnitsTest, NightStepsDisruptBelowTheChance) {
    engine->hour = 22;
    engine->pdata.nightMoveDisruption = 10;
    Place(*engine, KitInfantry0, 3, 3); // morale C: 0.1
    const HexPair to = Next(3, 3, D::Up);
    // A chance of 10 percent gives 0.1, and 0.09 lies below it. Disruption does not hold the unit
    // back: the step is accepted and the counter arrives disrupted.
    ScriptedRandom script{0.09};
    EXPECT_EQ(Step(3, 3, to.x, to.y), "");
    EXPECT_TRUE(engine->TopCounter(to.x, to.y)->flags & CounterDisrupted);
    EXPECT_EQ(script.Remaining(), 0u);
}

// The crossing is priced before the ferry counts as used, so it costs 20 allowances and the move
// reports no refusal; a second unit is refused.
TEST_F(MoveUnitsTest, AFerryCrossingIsChargedAndUsedUp) {
    Counter& infantry = Place(*engine, KitInfantry0, 4, 1);
    infantry.flags |= CounterTravel;
    engine->SetFerry(4, 1, D::Down);
    EXPECT_EQ(Step(4, 1, 4, 2), "");
    // 480 points, far beyond the allowance of 24, and still accepted. The used mark is kept on the
    // hex and side the unit left from.
    EXPECT_EQ(engine->TopCounter(4, 2)->moved, 20 * 24);
    EXPECT_TRUE(engine->ferriesUsed(4, 1).Contains(D::Down));
    Counter& second = Place(*engine, KitArmour0, 4, 1);
    second.flags |= CounterTravel;
    EXPECT_EQ(Step(4, 1, 4, 2), "Ferry has already been used this turn");
}

TEST_F(MoveUnitsTest, RefusedStepIntoASeenHazardSpotsIt) {
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    // 20 of 24 points are spent. A plain step of 2 would still fit, so it is the obstacles that
    // take the cost over the allowance. The refusal nevertheless marks the hex as spotted for side
    // 0.
    infantry.moved = 20;
    const HexPair to = Next(3, 3, D::Up);
    engine->SetHexFlag(to.x, to.y, HexObstacles);
    EXPECT_EQ(Step(3, 3, to.x, to.y), "Movement allowance exceeded");
    EXPECT_EQ(engine->spotted[0](to.x, to.y), 1);
}

// Adds arriving groups to the step helpers. Place reports through the members below: how many
// counters came in, where they ended up and which other hexes were touched.
class PlaceTest : public MoveUnitsTest {
protected:
    // Builds a side 0 group at full strength and returns the copy stored in the engine's list.
    // Cases must set scatter, flags or protection on that reference, as the local group is gone by
    // then.
    Reinforce& Group(std::initializer_list<int> units, int x, int y) {
        List<Reinforce>& groups = engine->reinforcements[0];
        Reinforce group;
        for (int id : units) {
            Counter counter(KitUnitItem(*engine, id));
            counter.strength = counter.unit->strength;
            ListAppend(group.counters, counter);
        }
        group.arrival = {x, y};
        return ListAppend(groups, group)->value;
    }

    // Resets count before each call but leaves affected as it is, so a case that places several
    // groups should check affected after the call it is about.
    std::string PlaceGroup(Reinforce& group) {
        count = 0;
        return engine->Place(group, positions, count, hex, affected).c_str();
    }

    // Frees the list here so that it is released even when an ASSERT ends a case early.
    void TearDown() override {
        ListFreeAll(affected);
        MoveUnitsTest::TearDown();
    }

    int positions[8] = {};
    int count = 0;
    // The hex the group really reached; scatter or a shifted drop can make it differ from the
    // group's arrival hex.
    HexPair hex;
    HexPositions affected;
};

TEST_F(PlaceTest, AGroupArrivesWholeAndCannotBeUndone) {
    // An ordinary step is recorded first. Without it the empty undo list at the end would prove
    // nothing.
    Place(*engine, KitArmour0, 5, 2);
    const HexPair up = Next(5, 2, D::Up);
    EXPECT_EQ(Step(5, 2, up.x, up.y), "");
    Reinforce& group = Group({KitInfantry0, KitEngineer0}, 2, 4);
    EXPECT_EQ(PlaceGroup(group), "");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(engine->StackCount(2, 4), 2);
    EXPECT_EQ(ListCount(group.counters), 0);
    HexPositions recorded;
    engine->UndoHexes(recorded);
    EXPECT_EQ(ListCount(recorded), 0) << "arrival clears the undo span";
    ListFreeAll(recorded);
}

TEST_F(PlaceTest, AScatteredGroupPlacesOneCounterPerCall) {
    Reinforce& group = Group({KitInfantry0, KitEngineer0}, 3, 3);
    group.scatter = 1;
    // One counter goes to a neighbour of (3, 3) and the other stays in the group, waiting for the
    // next call.
    ScriptedRandom script{0.0}; // index 0: Up
    EXPECT_EQ(PlaceGroup(group), "");
    const HexPair up = Next(3, 3, D::Up);
    EXPECT_EQ(hex.x, up.x);
    EXPECT_EQ(hex.y, up.y);
    EXPECT_EQ(engine->StackCount(up.x, up.y), 1);
    EXPECT_EQ(ListCount(group.counters), 1);
}

TEST_F(PlaceTest, InvasionLossesAreDrawn) {
    engine->pdata.invasionSide = 0;
    engine->pdata.invasionPercent = 50;
    engine->pdata.invasionLoss = 50;
    Reinforce& group = Group({KitInfantry0}, 3, 3);
    group.flags = ReinforceAmphibious;
    // 0.4 is under the 50 percent chance of a loss. The second draw sizes it: half of 600 is 300,
    // and 0.5 of that is 150.
    ScriptedRandom script{0.4, 0.5};
    EXPECT_EQ(PlaceGroup(group), "");
    EXPECT_EQ(engine->TopCounter(3, 3)->strength, 600 - 150);
    EXPECT_EQ(engine->TopCounter(3, 3)->moved, 8) << "a third of 24 for landing";
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(PlaceTest, ParatroopsOnAnEnemyHexShiftWithHeavyLosses) {
    Place(*engine, KitInfantry1, 3, 3);
    Reinforce& group = Group({KitInfantry0}, 3, 3);
    group.flags = ReinforceParatroop;
    // Six neighbours chosen in turn (the first is kept), the fatigue of the shift, then the drop loss
    // and its fatigue.
    ScriptedRandom script{0.5, 0.9, 0.9, 0.9, 0.9, 0.9, 0.0, 0.0, 0.0};
    EXPECT_EQ(PlaceGroup(group), "");
    const HexPair up = Next(3, 3, D::Up);
    EXPECT_EQ(hex.x, up.x);
    EXPECT_EQ(hex.y, up.y);
    ASSERT_EQ(engine->StackCount(up.x, up.y), 1);
    // The loss of 480 is 80 percent of 600, even with the drop loss drawn at 0.0.
    EXPECT_EQ(engine->TopCounter(up.x, up.y)->strength, 600 - 480);
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(PlaceTest, ADropOntoWaterEliminates) {
    Reinforce& group = Group({KitInfantry0}, 8, 3);
    group.flags = ReinforceParatroop;
    // Losing the whole group is a result and not a refusal: the reply is empty, no counter is
    // reported and the group is used up.
    EXPECT_EQ(PlaceGroup(group), "");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(engine->StackCount(8, 3), 0);
    EXPECT_EQ(ListCount(group.counters), 0);
}

TEST_F(PlaceTest, ProtectionRadius) {
    Place(*engine, KitInfantry1, 3, 3);
    Place(*engine, KitArmour1, 3, 5);
    Place(*engine, KitAntiTank1, 6, 3);
    Reinforce& group = Group({KitInfantry0}, 3, 3);
    // The enemies stand 0, 2 and 3 hexes from the arrival hex. The one on it gives way, the one at
    // 2 breaks, and the one at 3 is left alone because the radius itself is outside.
    group.protection = 3;
    EXPECT_EQ(PlaceGroup(group), "");
    EXPECT_EQ(engine->StackCount(3, 3), 1);
    EXPECT_EQ(engine->TopCounter(3, 3)->Side(), 0);
    EXPECT_TRUE(engine->TopCounter(3, 5)->flags & CounterBroken);
    EXPECT_FALSE(engine->TopCounter(6, 3)->flags & CounterBroken) << "at the radius itself";
    ASSERT_EQ(ListCount(affected), 1);

    Reinforce& near = Group({KitEngineer0}, 4, 3);
    // The negative value asks for distance from friends instead: (4, 3) touches the group just
    // placed at (3, 3).
    near.protection = -1;
    EXPECT_EQ(PlaceGroup(near), "Cannot place unit near friendly units");
    Reinforce& onEnemy = Group({KitEngineer0}, 6, 3);
    EXPECT_EQ(PlaceGroup(onEnemy), "Cannot place unit with enemy units");
}

TEST_F(MoveUnitsTest, RemovalRefusalsAndExit) {
    // (0, 3) on the map edge is an exit hex and (3, 3) is not. Each call below has one thing
    // wrong, which is put right before the next, so each text belongs to one condition.
    Counter& infantry = Place(*engine, KitInfantry0, 0, 3);
    Place(*engine, KitInfantry0, 3, 3);
    int positions[1] = {1};
    EXPECT_STREQ(engine->RemoveCmd(0, 3, positions, 0), "No units have been selected to remove");
    engine->phase = 1;
    EXPECT_STREQ(engine->RemoveCmd(0, 3, positions, 1), "Cannot remove units unless in Movement Phase");
    engine->phase = 0;
    engine->side = 1;
    EXPECT_STREQ(engine->RemoveCmd(0, 3, positions, 1), "Cannot remove units from other side");
    engine->side = 0;
    EXPECT_STREQ(engine->RemoveCmd(3, 3, positions, 1), "Units are not on a valid exit hex");
    infantry.flags |= CounterFixed;
    EXPECT_STREQ(engine->RemoveCmd(0, 3, positions, 1), "Fixed unit cannot be removed");
    infantry.flags &= ~CounterFixed;
    // A removed counter is not dropped: it leaves the stack and is kept in the exited list.
    EXPECT_STREQ(engine->RemoveCmd(0, 3, positions, 1), "");
    EXPECT_EQ(engine->StackCount(0, 3), 0);
    EXPECT_EQ(ListCount(engine->exited), 1);
}

} // namespace

// The A/I's short moves of a group through the rules engine (deployment) and the mode changes of units
// that stay (leaving travel and rail mode, digging in), on the kit's open ground with side 0 to move.
#include "AIMoveSupport.h"
#include "Item.h"
#include "UnitItem.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ai_move_test;

// Runs the engine's deployment, march and mode changes on small scenes and checks the stacks, the
// path, the step message and the mark that a unit has been dealt with. That mark is separate from
// the return value: some calls do nothing, return false and still set it. Ground comes first, then
// terrain or orders, then units, because each call reads the map as it stands. The path stays in
// the fixture after a call, so a test can inspect the hexes that were walked.
class AIMoveUnitFixture : public AIMoveFixture {
protected:
    void OpenGroundWithEnemy(int x, int y) {
        OpenGround();
        Enemy(x, y);
    }

    // Passes the first one or two counters of the stack, by position from 1, so the count must not
    // exceed 2. The old path is freed first, which lets a refused move show as an empty one.
    bool Deploy(int x, int y, int tx, int ty, int count = 1, bool keepClose = false) {
        int units[2] = {1, 2};
        ListFreeAll(path);
        return engine->Deploy(x, y, tx, ty, units, count, path, keepClose);
    }
};

TEST_F(AIMoveUnitFixture, ADeploymentWalksThePathAndMarksTheUnitsWhereTheyStop) {
    OpenGroundWithEnemy(9, 7);
    Place(*engine, KitInfantry0, 1, 1);
    ASSERT_TRUE(Deploy(1, 1, 3, 1));
    EXPECT_EQ(nullptr, engine->stacks(1, 1).head);
    ASSERT_NE(nullptr, engine->stacks(3, 1).head);
    EXPECT_NE(0u, engine->stacks(3, 1).head->value.workFlags & XAIMoved);
    ASSERT_NE(nullptr, path.head);
    // The path begins with the hex the units leave, so a real move has at least two entries.
    EXPECT_EQ(1, path.head->value.x);
    EXPECT_EQ(3, LastOfPath().x);
    EXPECT_EQ(1, LastOfPath().y);
    const std::string message = engine->stepMessage.c_str();
    EXPECT_EQ(0u, message.find("Moving units")) << message;
    EXPECT_NE(std::string::npos, message.find("to hex")) << message;
}

TEST_F(AIMoveUnitFixture, ANoActionDeploymentEmptiesThePathAndOnTheAttackStillMarksTheUnits) {
    struct Case {
        int mode;
        bool marked;
    };
    // Mode 1 is the attack. There the unit is marked although it could not go, while the other two
    // modes leave it unmarked.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        OpenGroundWithEnemy(9, 7);
        engine->HexAt(3, 1).terrain = TerrainWater; // infantry may not enter it
        engine->deployMode = c.mode;
        Counter& infantry = Place(*engine, KitInfantry0, 1, 1);
        EXPECT_FALSE(Deploy(1, 1, 3, 1)) << c.mode;
        EXPECT_EQ(nullptr, path.head) << c.mode;
        EXPECT_EQ(c.marked, (infantry.workFlags & XAIMoved) != 0) << c.mode;
        // The reference from Place may be used after the call only because the unit never left its
        // stack.
        EXPECT_EQ(&infantry, &engine->stacks(1, 1).head->value);
    }
}

TEST_F(AIMoveUnitFixture, InDefenceTheLastUnitsOfAnObjectiveNextToTheEnemyStay) {
    OpenGroundWithEnemy(6, 4);
    engine->deployMode = 2;
    Place(*engine, KitInfantry0, 4, 4);
    Place(*engine, KitInfantry0, 4, 4);
    engine->objectives(4, 4).type = ObjectiveNormal;
    // Moving both would empty the objective, so the whole request is refused and not cut down to
    // one unit. The same request for one unit goes through below.
    EXPECT_FALSE(Deploy(4, 4, 1, 4, 2));
    EXPECT_EQ(2, engine->StackCount(4, 4));
    EXPECT_EQ(0, engine->stepMessage.Length());
    // One of the two may go.
    EXPECT_TRUE(Deploy(4, 4, 1, 4, 1));
    EXPECT_EQ(1, engine->StackCount(4, 4));
}

// An order that must be carried out edges toward a destination no route reaches; a direct order or none
// does not.
TEST_F(AIMoveUnitFixture, AnActiveOrderEdgesTowardADestinationNoRouteReaches) {
    struct Case {
        bool order;
        uint32_t flags;
        bool moves;
    };
    for (const Case c : {Case{true, OrderActive, true}, Case{true, OrderActive | OrderDirect, false},
                         Case{true, 0, false}, Case{false, 0, false}}) {
        OpenGroundWithEnemy(9, 7);
        engine->HexAt(5, 1).terrain = TerrainWater; // infantry may not enter it
        if (c.order)
            GiveOrder(KitDivision0, 5, 1, c.flags);
        Place(*engine, KitInfantry0, 1, 1);
        int units[1] = {1};
        ListFreeAll(path);
        // Finds the way without moving anyone, which is why the march below can still start from
        // (1, 1) with the same unit.
        EXPECT_EQ(c.moves, engine->DeployPath(1, 1, 5, 1, units, 1, path)) << c.flags;
        if (!c.moves)
            continue;
        ASSERT_NE(nullptr, path.head);
        EXPECT_EQ(1, path.head->value.x);
        EXPECT_EQ(1, HexDistance(LastOfPath().x, LastOfPath().y, 5, 1)) << "the reached hex nearest to it";
        // Passed in as the wish and read back as the hex the march settled on. The start is 4 from
        // (5, 1), so anything below 4 is closer.
        HexPair target{5, 1};
        ListFreeAll(path);
        ASSERT_TRUE(engine->March(1, 1, target, units, 1, path)) << "a march edges closer as well";
        EXPECT_LT(HexDistance(target.x, target.y, 5, 1), 4);
        EXPECT_EQ(nullptr, engine->stacks(1, 1).head);
    }
}

TEST_F(AIMoveUnitFixture, UnitsReachingAnExitHexOfTheirSideLeaveTheMapInTheSameStep) {
    OpenGroundWithEnemy(9, 7);
    engine->objectives(3, 1).type = ObjectiveExit;
    engine->objectives(3, 1).nation = KitItem(*engine, KitArmy0)->nation;
    Place(*engine, KitInfantry0, 1, 1);
    // Compared with the count afterwards, so that the unit is shown to have joined the list of
    // exited units and not merely vanished from its stack.
    const int exitedBefore = ListCount(engine->exited);
    ASSERT_TRUE(Deploy(1, 1, 3, 1));
    EXPECT_EQ(nullptr, engine->stacks(1, 1).head);
    EXPECT_EQ(nullptr, engine->stacks(3, 1).head);
    EXPECT_EQ(exitedBefore + 1, ListCount(engine->exited));
    EXPECT_NE(std::string::npos, std::string(engine->stepMessage.c_str()).find("\nRemoving units from map"));
    EXPECT_TRUE(engine->unitsLeftMap); // the step then names no units
}

// A wall of water at x = 3 from row 0 to row 6: the way from (2, 3) to (4, 3) goes round by row 7, first
// away from the target.
TEST_F(AIMoveUnitFixture, AKeepCloseHQOfADivisionStopsBeforeGoingFartherFromItsTarget) {
    for (const int organisation : {KitDivision0, KitArmy0}) {
        OpenGroundWithEnemy(9, 0);
        for (int y = 0; y <= 6; ++y)
            engine->HexAt(3, y).terrain = TerrainWater;
        GiveOrder(organisation, 4, 3);
        Place(*engine, organisation == KitDivision0 ? KitDivHQ0 : KitArmyHQ0, 2, 3);
        const int start = HexDistance(2, 3, 4, 3);
        // The return value is ignored, because the test is about how far the path strays. The
        // start is 2 from the target, and the way round reaches 4 at (3, 7).
        Deploy(2, 3, 4, 3, 1, true);
        int farthest = 0;
        for (const ListNode<HexPair>* node = path.head; node; node = node->next)
            farthest = std::max(farthest, HexDistance(node->value.x, node->value.y, 4, 3));
        if (organisation == KitDivision0)
            EXPECT_LE(farthest, start);
        else
            EXPECT_GT(farthest, start);
    }
}

TEST_F(AIMoveUnitFixture, AGroupThatCannotLeaveTravelModeNearTheEnemyDoesNotMove) {
    OpenGroundWithEnemy(6, 4);
    Counter& copter = Place(*engine, KitHelicopter0, 4, 4);
    copter.flags |= CounterTravel;
    copter.flags |= CounterDeploying; // may not leave travel mode
    Counter& tank = Place(*engine, KitArmour0, 4, 4);
    // The whole allowance is spent, so the tank has no movement left either.
    tank.moved = engine->MovementAllowance(tank);
    bool stuck = false;
    const int units[2] = {1, 2};
    engine->PrepareModes(units, 2, 4, 4, stuck);
    EXPECT_TRUE(stuck);
    EXPECT_FALSE(Deploy(4, 4, 1, 4, 2));
    EXPECT_EQ(2, engine->StackCount(4, 4));
    EXPECT_EQ(nullptr, path.head);
}

// Repeats of the start are skipped and only the next different hex is judged. In the first list
// that is (4, 4), which is water. In the second it is (3, 3), so the water after it does not
// count. A path that never leaves its start, or has no hexes, gives false.
TEST_F(AIMoveUnitFixture, AFirstStepIntoWaterIsTheFirstHexThatDiffersFromTheStart) {
    engine->HexAt(4, 4).terrain = TerrainWater;
    for (const auto& [hexes, water] :
         {std::pair{std::vector<HexPair>{{3, 4}, {3, 4}, {4, 4}}, true},
          std::pair{std::vector<HexPair>{{3, 4}, {3, 3}, {4, 4}}, false},
          std::pair{std::vector<HexPair>{{3, 4}}, false}, std::pair{std::vector<HexPair>{}, false}}) {
        HexPositions list;
        for (const HexPair hex : hexes)
            ListAppend(list, hex);
        EXPECT_EQ(water, engine->FirstStepWater(list)) << hexes.size();
        // This list is local, and TearDown frees only the fixture's path.
        ListFreeAll(list);
    }
}

TEST_F(AIMoveUnitFixture, DeTruckTakesUnitsOutOfRailAndTravelModeAndMarksThem) {
    OpenGroundWithEnemy(9, 7);
    Counter& tank = Place(*engine, KitArmour0, 2, 2);
    tank.flags |= CounterTravel;
    EXPECT_TRUE(engine->DeTruck(1, 2, 2, path, false));
    EXPECT_EQ(0u, tank.flags & CounterTravel);
    EXPECT_NE(0u, tank.workFlags & XAIMoved);
    ASSERT_NE(nullptr, path.head);
    EXPECT_EQ(nullptr, path.head->next);
    EXPECT_EQ(0u, std::string(engine->stepMessage.c_str()).find("Units toggle Travel Mode"));
    // Nothing to change: no action, yet dealt with.
    ListFreeAll(path);
    // Cleared so that the second call has to set the mark itself.
    tank.workFlags = 0;
    EXPECT_FALSE(engine->DeTruck(1, 2, 2, path, false));
    EXPECT_NE(0u, tank.workFlags & XAIMoved);
    EXPECT_EQ(nullptr, path.head);
}

// A unit starts digging at 20 or more without a draw and never at 10. Halfway between, at 15, the
// draw must exceed one half: 0.51 starts it and 0.5 does not. A unit already digging stops at 5
// and carries on at 6.
TEST_F(AIMoveUnitFixture, DiggingInStartsFarFromTheEnemyAndStopsNearIt) {
    struct Case {
        int danger;
        bool digging;
        double draw; // -1: no draw
        bool acts;
        bool diggingAfter;
    };
    // Dig-in low 10, high 20, stop range 5.
    const Case cases[] = {
        {10, false, -1, false, false},  {20, false, -1, true, true}, {15, false, 0.51, true, true},
        {15, false, 0.5, false, false}, {5, true, -1, true, false},  {6, true, -1, false, true},
    };
    for (const Case& c : cases) {
        OpenGround();
        Counter& infantry = Place(*engine, KitInfantry0, 2, 2);
        if (c.digging)
            infantry.flags |= CounterDiggingIn;
        // Written straight into the grid, so nothing may rebuild the grids between here and the
        // call.
        engine->danger(2, 2) = c.danger;
        ScriptedRandom draws;
        if (c.draw >= 0)
            draws.Add({c.draw});
        ListFreeAll(path);
        EXPECT_EQ(c.acts, engine->DeTruck(1, 2, 2, path, true)) << c.danger << " " << c.draw;
        EXPECT_EQ(c.diggingAfter, (infantry.flags & CounterDiggingIn) != 0) << c.danger;
        // Shows that a scripted draw was really used.
        EXPECT_EQ(0u, draws.Remaining()) << c.danger;
    }
}

// A line end and the blanks after it become one space, and a line end at the close of the text
// leaves none behind.
TEST(AIMoveFlatMessage, LineEndsGoAndBlankRunsShrinkToOne) {
    EXPECT_EQ("Moving units at 3,4 to hex at 5,6", FlatMessage("Moving units at 3,4\n     to hex at 5,6"));
    EXPECT_EQ("a b.", FlatMessage("a\r\n  b.\n"));
    EXPECT_EQ("", FlatMessage(""));
}

} // namespace

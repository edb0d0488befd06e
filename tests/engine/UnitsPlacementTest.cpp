// Placement, stack order, removal and the per-hex queries of the Units layer.
#include "Bounding.h"
#include "CompoundItem.h"
#include "EngineKit.h"
#include "UnitItem.h"

#include <climits>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using namespace engine_test;
using D = DirectionSet;

// Adds a helper that lets a test compare a hex's whole stack in one go. Place puts a new counter
// at the bottom, and the position arrays handed to the engine count from 1 at the top, so after
// placing infantry and then armour, position 2 is the armour.
class UnitsPlacementTest : public EngineFixture {
protected:
    // The unit ids of a hex's stack, top first.
    std::vector<int> StackIds(int x, int y) const {
        // The head of the list is the top of the stack, so the vector keeps the stack's order. A
        // counter without a unit gives -1 and so still shows up in a comparison.
        std::vector<int> ids;
        for (const ListNode<Counter>* node = engine->stacks(x, y).head; node; node = node->next)
            ids.push_back(node->value.unit ? node->value.unit->id : -1);
        return ids;
    }
};

// An objective changes hands from its first turn through its last; 0 as the last turn leaves it open.
TEST_F(UnitsPlacementTest, AnObjectiveIsInForceFromItsFirstThroughItsLastTurn) {
    struct Row {
        int first;
        int last;
        int turn;
        bool changesHands;
    };
    // With a window of 3 to 5, turn 3 counts and turn 2 does not; with 1 to 5, turn 5 counts and
    // turn 6 does not. The 0 in the last row must not be read as a window that closed before turn
    // 1, so even turn 99 is in force.
    const Row rows[] = {
        {1, 5, 5, true}, {1, 5, 6, false}, {3, 5, 3, true}, {3, 5, 2, false}, {1, 0, 99, true},
    };
    Place(*engine, KitInfantry0, 3, 3);
    const int american = KitUnitItem(*engine, KitInfantry0)->nation;
    const int german = KitUnitItem(*engine, KitInfantry1)->nation;
    for (const Row& row : rows) {
        // The nation goes back to German in every row; otherwise the hex won in the first row
        // would still be American in the second, which expects no change.
        Objective& objective = engine->objectives(3, 3);
        objective.type = ObjectiveNormal;
        objective.nation = german;
        objective.firstTurn = row.first;
        objective.lastTurn = row.last;
        engine->turn = row.turn;
        engine->ObjectiveOwner(3, 3);
        EXPECT_EQ(objective.nation, row.changesHands ? american : german)
            << row.first << "-" << row.last << " on turn " << row.turn;
    }
}

// Holding an ordinary or a surrender objective takes it, and taking a nation's last surrender objective
// lets it surrender; exit objectives and hexes with none keep their nation.
TEST_F(UnitsPlacementTest, OrdinaryAndSurrenderObjectivesChangeHandsByHolding) {
    struct Row {
        int type;
        bool changesHands;
    };
    const Row rows[] = {
        {ObjectiveNormal, true},      {ObjectiveSurrender, true}, {ObjectiveExit, false},
        {ObjectiveExitNation, false}, {ObjectiveNone, false},
    };
    Place(*engine, KitInfantry0, 3, 3);
    const int american = KitUnitItem(*engine, KitInfantry0)->nation;
    const int german = KitUnitItem(*engine, KitInfantry1)->nation;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        Objective& objective = engine->objectives(3, 3);
        objective.type = row.type;
        objective.nation = german;
        // A nation can surrender unless a surrender objective is still its own, so just that row
        // starts with false. ObjectiveOwner then hands the hex to the American infantry, which
        // makes the second check true there as well.
        EXPECT_EQ(engine->CanSurrender(german), row.type != ObjectiveSurrender);
        engine->ObjectiveOwner(3, 3);
        EXPECT_EQ(objective.nation, row.changesHands ? american : german);
        EXPECT_TRUE(engine->CanSurrender(german));
    }
}

TEST_F(UnitsPlacementTest, MoveStackPutsTheMovedGroupOnTopInTheGivenOrder) {
    Control& e = *engine;
    Place(e, KitInfantry0, 3, 4);
    Place(e, KitArmour0, 3, 4);
    Place(e, KitEngineer0, 3, 4);
    Place(e, KitDivHQ0, 4, 4);
    int positions[] = {2, 3};
    e.MoveStack(3, 4, 4, 4, positions, 2);
    EXPECT_EQ(StackIds(4, 4), (std::vector<int>{KitArmour0, KitEngineer0, KitDivHQ0}));
    EXPECT_EQ(StackIds(3, 4), (std::vector<int>{KitInfantry0}));
    // MoveStack writes the new positions back into the caller's array: 2 and 3 in the old hex
    // become 1 and 2 in the new one, above the HQ that was there. A caller that goes on using the
    // array therefore works on the destination stack.
    EXPECT_EQ(positions[0], 1);
    EXPECT_EQ(positions[1], 2);
    const D direction(3, 4, 4, 4);
    EXPECT_EQ(e.stacks(4, 4).head->value.facing, direction);
    EXPECT_EQ(e.stacks(3, 4).head->value.facing, D::Up) << "a counter left behind keeps its facing";
    EXPECT_NE(e.stacks(4, 4).head->value.display, e.stacks(4, 4).head->next->value.display)
        << "the moved counters take displays of their own";
}

// Positions come from peers and dialogs: one given twice moves its counter once.
TEST_F(UnitsPlacementTest, MoveStackTakesARepeatedPositionOnce) {
    Control& e = *engine;
    Place(e, KitInfantry0, 3, 4);
    Place(e, KitArmour0, 3, 4);
    // Both entries name the armour, which must neither arrive twice nor pull the infantry along in
    // its place.
    int positions[] = {2, 2};
    e.MoveStack(3, 4, 4, 4, positions, 2);
    EXPECT_EQ(StackIds(4, 4), (std::vector<int>{KitArmour0}));
    EXPECT_EQ(StackIds(3, 4), (std::vector<int>{KitInfantry0}));
}

TEST_F(UnitsPlacementTest, MoveStackMarksVacatedFortificationsAndBreachedMines) {
    struct Case {
        uint32_t flags; // of the movers
        bool helicopters;
        bool vacated;
        bool breach;
    };
    // Infantry without the travel flag marks the trench as vacated and breaches the mines it
    // enters. With the flag it still breaches but leaves the trench unmarked. Helicopters do
    // neither, with or without the flag.
    const Case cases[] = {
        {0, false, true, true},
        {CounterTravel, false, false, true},
        {CounterTravel, true, false, false},
        {0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags + 10 * c.helicopters);
        // The marks are set on the map, so a fresh kit is needed for each case; a mark left by the
        // case before would pass for this one's.
        BuildKit(*engine);
        Control& e = *engine;
        e.SetHexFlag(3, 4, HexTrench);
        e.SetHexFlag(4, 4, HexMines1);
        const int unit = c.helicopters ? KitHelicopter0 : KitInfantry0;
        Place(e, unit, 3, 4).flags |= c.flags;
        Place(e, unit, 3, 4).flags |= c.flags;
        int positions[] = {1, 2};
        e.MoveStack(3, 4, 4, 4, positions, 2);
        EXPECT_EQ(e.HexFlag(3, 4, HexVacated), c.vacated);
        EXPECT_EQ(e.HexFlag(4, 4, HexBreach), c.breach);
    }
    Control& e = *engine;
    BuildKit(e);
    e.SetHexFlag(3, 4, HexBunker);
    Place(e, KitInfantry0, 3, 4);
    Place(e, KitArmour0, 3, 4);
    // Just the infantry leaves. The armour still holds the bunker, and a fortification counts as
    // vacated when its last counter goes.
    int first[] = {1};
    e.MoveStack(3, 4, 4, 4, first, 1);
    EXPECT_FALSE(e.HexFlag(3, 4, HexVacated)) << "the hex is not empty yet";
}

TEST_F(UnitsPlacementTest, ACounterThatLaidABridgeFacesBackUnlessItStandsInWater) {
    Control& e = *engine;
    Place(e, KitEngineer0, 3, 4).flags |= CounterHasBridge;
    int positions[] = {1};
    e.MoveStack(3, 4, 4, 4, positions, 1);
    // The coordinates are swapped against the move: the facing runs from the new hex back to (3,
    // 4), where another counter would face from (3, 4) to (4, 4).
    EXPECT_EQ(e.stacks(4, 4).head->value.facing, D(4, 4, 3, 4));
    Place(e, KitEngineer0, 7, 3).flags |= CounterHasBridge;
    // The array can be reused although the first move rewrote it: a single counter entering an
    // empty hex lands at position 1, the value it already had.
    e.MoveStack(7, 3, 8, 3, positions, 1);
    EXPECT_EQ(e.stacks(8, 3).head->value.facing, D(7, 3, 8, 3)) << "(8, 3) is water";
}

TEST_F(UnitsPlacementTest, DisplaysAvoidTheDirectionsInUse) {
    Control& e = *engine;
    Counter& first = Place(e, KitInfantry0, 3, 4);
    EXPECT_EQ(first.display, D::Up);
    first.display = D::Up;
    Place(e, KitArmour0, 3, 4).display = D::UpLeft;
    // This counter is not in the stack yet. Up and UpLeft are taken by the two that are, so the
    // choice falls on UpRight.
    Counter entering(KitUnitItem(e, KitEngineer0));
    EXPECT_EQ(e.ChooseDisplay(entering, 3, 4), D::UpRight);
    // Two counters: the even table starts one step counter-clockwise of the facing.
    BuildKit(e);
    Counter a(KitUnitItem(e, KitInfantry0));
    Counter b(KitUnitItem(e, KitArmour0));
    a.facing = b.facing = D::Down;
    Counter* pair[] = {&a, &b};
    // AssignDisplays works on the array of pointers, and the pair stands in no stack. Facing Down,
    // the two are shown one step to either side of it, DownRight and DownLeft, rather than on it.
    e.AssignDisplays(pair, 2, 3, 4, false);
    EXPECT_EQ(a.display, D(D::Down).Rotate(-1));
    EXPECT_EQ(b.display, D(D::Down).Rotate(1));
    e.AssignDisplays(pair, 1, 3, 4, true);
    EXPECT_EQ(a.display, D::Up) << "turned: from the opposite of the facing";
}

TEST_F(UnitsPlacementTest, ArrangeCountersGivesEachGivenCounterAFreeDisplay) {
    Control& e = *engine;
    for (int unit : {KitInfantry0, KitArmour0, KitEngineer0})
        Place(e, unit, 3, 4).display = D::Up;
    int positions[] = {1, 2, 3};
    e.ArrangeCounters(3, 4, positions, 3);
    // UsedDisplays joins the displays into one set. Three directions in it mean that no two of the
    // three counters share one; had two kept Up, the set would hold two at most.
    EXPECT_EQ(e.UsedDisplays(3, 4), D::Up | D::UpLeft | D::UpRight);
}

TEST_F(UnitsPlacementTest, StackOrderAndFacingCommands) {
    Control& e = *engine;
    for (int unit : {KitInfantry0, KitArmour0, KitEngineer0, KitDivHQ0})
        Place(e, unit, 3, 4);
    // Both positions refer to the stack as it was before the call. Once the infantry had gone to
    // the bottom, position 3 would be the HQ, yet it is the engineers that must follow.
    int bottom[] = {1, 3};
    e.StackToBottom(3, 4, bottom, 2);
    EXPECT_EQ(StackIds(3, 4), (std::vector<int>{KitArmour0, KitDivHQ0, KitInfantry0, KitEngineer0}));
    // Position 4 now holds the engineers and 3 the infantry. The array's order decides, not the
    // stack's, so the engineers end on top.
    int top[] = {4, 3};
    e.StackToTop(3, 4, top, 2);
    EXPECT_EQ(StackIds(3, 4), (std::vector<int>{KitEngineer0, KitInfantry0, KitArmour0, KitDivHQ0}));
    // The first counter turns twice, from Up over UpRight to DownRight. The second turns once and
    // then back to Up: turn + 1 passes the array from its second entry on.
    int turn[] = {1, 2};
    e.TurnFacingClockwise(3, 4, turn, 2);
    e.TurnFacingClockwise(3, 4, turn, 1);
    e.TurnFacingCounterclockwise(3, 4, turn + 1, 1);
    EXPECT_EQ(e.stacks(3, 4).head->value.facing, D::DownRight);
    EXPECT_EQ(e.stacks(3, 4).head->next->value.facing, D::Up);
}

TEST_F(UnitsPlacementTest, CombiningAveragesFatigueAndBreakingOutSharesStrength) {
    Control& e = *engine;
    Counter& big = Place(e, KitInfantry0, 3, 4);
    big.strength = 300;
    big.fatigue = 100;
    big.flags = CounterDiggingIn | CounterStockpiled;
    Counter& small = Place(e, KitInfantry1, 3, 4);
    small.strength = 100;
    small.moved = 7;
    small.flags = CounterTravel | CounterStockpiled | CounterPlotted;
    int positions[] = {1, 2};
    e.CombineUnits(3, 4, positions, 2);
    ASSERT_EQ(ListCount(e.stacks(3, 4)), 1);
    const Counter& combined = e.stacks(3, 4).head->value;
    EXPECT_EQ(combined.strength, 400);
    // The mean is weighted by strength: (300 * 100 + 100 * 0) / 400 = 75, where a plain mean would
    // give 50.
    EXPECT_EQ(combined.fatigue, 75);
    EXPECT_EQ(combined.moved, 7);
    // Travel comes over from the counter taken in, and Stockpiled, which both had, stays. Digging
    // in and Plotted are dropped, and Combined is new.
    EXPECT_EQ(combined.flags, CounterTravel | CounterStockpiled | CounterCombined);
    ASSERT_EQ(ListCount(combined.attached), 1);
    EXPECT_EQ(combined.attached.head->value, KitUnitItem(e, KitInfantry1));

    // Total 600 + 500; share 400 / 2 = 200 of the last attached unit.
    int one[] = {1};
    // A single position asks for the reverse of combining: the last attached unit leaves and
    // becomes a counter of its own directly below.
    e.CombineUnits(3, 4, one, 1);
    ASSERT_EQ(ListCount(e.stacks(3, 4)), 2);
    const Counter& kept = e.stacks(3, 4).head->value;
    const Counter& out = e.stacks(3, 4).head->next->value;
    EXPECT_EQ(kept.strength, 200);
    EXPECT_EQ(out.strength, 200);
    EXPECT_EQ(out.unit, KitUnitItem(e, KitInfantry1));
    // Breaking out does not undo the average: the unit that went in with fatigue 0 comes out with
    // 75.
    EXPECT_EQ(out.fatigue, 75);
    EXPECT_EQ(out.flags, CounterTravel | CounterStockpiled);
    EXPECT_EQ(kept.attached.head, nullptr);
    EXPECT_EQ(kept.flags & CounterCombined, 0u);
}

TEST_F(UnitsPlacementTest, CombineEdgeCases) {
    Control& e = *engine;
    Counter& tiny = Place(e, KitInfantry0, 3, 4);
    // A combined counter built by hand, with the flag and the attached list set together as
    // CombineUnits leaves them. Its strength of 1 shared by two rounds down to 0, and the attached
    // unit must still be detached.
    tiny.strength = 1;
    tiny.flags = CounterCombined;
    ListAppend(tiny.attached, KitUnitItem(e, KitInfantry1));
    int one[] = {1};
    e.CombineUnits(3, 4, one, 1);
    EXPECT_EQ(ListCount(e.stacks(3, 4)), 1) << "a share of 0 makes no counter";
    EXPECT_EQ(tiny.attached.head, nullptr);
    EXPECT_EQ(tiny.flags & CounterCombined, 0u);

    // Two spent counters: no weights for the fatigue, and no division by zero.
    BuildKit(e);
    Place(e, KitInfantry0, 3, 4).strength = 0;
    Place(e, KitInfantry1, 3, 4).strength = 0;
    e.stacks(3, 4).head->value.fatigue = 40;
    int both[] = {1, 2};
    e.CombineUnits(3, 4, both, 2);
    EXPECT_EQ(e.stacks(3, 4).head->value.fatigue, 40);

    // A strength below 0 from the file weighs against the other: the fatigue stays on its scale.
    for (const auto& [strengths, fatigue] : {std::pair{std::pair{-100, 101}, 300}, {{101, -100}, 0}}) {
        BuildKit(e);
        Counter& first = Place(e, KitInfantry0, 3, 4);
        first.strength = strengths.first;
        Counter& second = Place(e, KitInfantry1, 3, 4);
        second.strength = strengths.second;
        second.fatigue = 300;
        // The strengths add up to 1, so a plain weighted mean would run far off: (-100 * 0 + 101 *
        // 300) / 1 = 30300 in one order and (101 * 0 - 100 * 300) / 1 = -30000 in the other. The
        // expected 300 and 0 are the ends it is held to.
        e.CombineUnits(3, 4, both, 2);
        EXPECT_EQ(e.stacks(3, 4).head->value.fatigue, fatigue)
            << strengths.first << " + " << strengths.second;
    }

    // A counter that laid a bridge combines with nothing.
    BuildKit(e);
    Place(e, KitEngineer0, 3, 4).flags = CounterHasBridge;
    Place(e, KitInfantry0, 3, 4);
    e.CombineUnits(3, 4, both, 2);
    EXPECT_EQ(ListCount(e.stacks(3, 4)), 2);
}

TEST_F(UnitsPlacementTest, HexsideSettersMirrorOntoTheNeighbours) {
    using Setter = void (Units::*)(int, int, DirectionSet);
    // Pairs a setter with the grid it writes, both as member pointers, so that one loop can put
    // the same checks to every row.
    struct Case {
        Setter set;
        HexGrid<DirectionSet> Units::*grid;
    };
    const Case cases[] = {{&Units::SetBridgeDamage, &Units::bridgeDamage},
                          {&Units::SetTankDitch, &Units::tankDitches},
                          {&Units::SetWiredBridge, &Units::wiredBridges},
                          {&Units::SetFerry, &Units::ferries},
                          {&Units::SetFerryUsed, &Units::ferriesUsed}};
    Control& e = *engine;
    for (const Case& c : cases) {
        (e.*c.set)(4, 4, D::Up);
        // A hexside belongs to two hexes, and each keeps its own bit for it. The upper edge of (4,
        // 4) is the lower edge of (4, 3), so Up on one needs Down on the other, or the two would
        // disagree about the same edge.
        EXPECT_EQ((e.*c.grid)(4, 4), D::Up);
        EXPECT_EQ((e.*c.grid)(4, 3), D::Down);
        (e.*c.set)(4, 4, D::Down | D::UpRight);
        EXPECT_TRUE((e.*c.grid)(4, 3).IsEmpty()) << "clearing Up clears the neighbour's Down";
        EXPECT_EQ((e.*c.grid)(4, 5), D::Up);
        int nx = 0;
        int ny = 0;
        // A false result stops the test, because nx and ny would then not name the neighbour that
        // the next check reads.
        ASSERT_TRUE(e.Adjacent(D::UpRight, 4, 4, nx, ny));
        EXPECT_EQ((e.*c.grid)(nx, ny), D::DownLeft);
        (e.*c.set)(0, 0, D::All); // at the corner only the neighbours on the map change
        EXPECT_EQ((e.*c.grid)(0, 1), D::Up);
    }
}

TEST_F(UnitsPlacementTest, ExitingUnitsScoreAtAnExitObjectiveInForce) {
    Control& e = *engine;
    Objective& exit = e.objectives(9, 7);
    exit.type = ObjectiveExit;
    exit.nation = 15; // American: side 0
    exit.points = 5;
    exit.firstTurn = 2;
    Counter& armour = Place(e, KitArmour0, 9, 7);
    armour.strength = 20;
    armour.flags |= CounterCombined;
    ListAppend(armour.attached, KitUnitItem(e, KitSupply0));
    Place(e, KitInfantry0, 9, 7).strength = 100;
    int positions[] = {1, 2};
    e.ExitUnits(9, 7, positions, 2);
    EXPECT_EQ(exit.points, 5) << "the objective's first turn has not come";
    EXPECT_EQ(e.stacks(9, 7).head, nullptr);
    // Two counters give three entries, with the attached supply unit second. It is entered with
    // its unit item's strength, as the 20 belongs to the armour. Units leave and are listed even
    // when the objective scores nothing.
    ASSERT_EQ(ListCount(e.exited), 3);
    EXPECT_EQ(e.exited.head->next->value.unit, KitUnitItem(e, KitSupply0));
    EXPECT_EQ(e.exited.head->next->value.strength, KitUnitItem(e, KitSupply0)->strength);

    e.turn = 2;
    Place(e, KitArmour0, 9, 7).strength = 20;
    Place(e, KitInfantry0, 9, 7).strength = 100;
    e.ExitUnits(9, 7, positions, 2);
    // A strength point of armour counts ten times and one of infantry once, so 20 armour points
    // weigh 200 point values and 100 infantry points weigh 100.
    const int value =
        20 * KitUnitItem(e, KitArmour0)->PointValue() * 10 + 100 * KitUnitItem(e, KitInfantry0)->PointValue();
    EXPECT_EQ(exit.points, 5 + value);

    exit.type = ObjectiveExitNation;
    exit.nation = 0; // German: only German units score here
    // An American unit leaves where German units score, so the points stay as the exit before left
    // them.
    Place(e, KitInfantry0, 9, 7);
    e.ExitUnits(9, 7, positions, 1);
    EXPECT_EQ(exit.points, 5 + value);
}

// Values below 0 in the file never take points away from the side that brings its units out: factors
// that add up below 0 count one point per strength point, a strength below 0 counts nothing.
TEST_F(UnitsPlacementTest, UnitsWithValuesBelowZeroInTheFileScoreNoLessAtAnExit) {
    Control& e = *engine;
    Objective& exit = e.objectives(9, 7);
    exit.type = ObjectiveExit;
    exit.nation = 15; // American: side 0
    exit.points = 5;
    exit.firstTurn = 1;
    e.turn = 2;
    // Morale sits on the unit item, which the counters of both exits share, so the second exit is
    // reckoned with it as well.
    KitUnitItem(e, KitInfantry0)->morale = INT_MIN;
    Place(e, KitInfantry0, 9, 7).strength = 100;
    int positions[] = {1};
    e.ExitUnits(9, 7, positions, 1);
    EXPECT_EQ(exit.points, 5 + 100);
    // At one point each, a strength of -100 would bring the score from 105 back to 5; it has to
    // remain 105.
    Place(e, KitInfantry0, 9, 7).strength = -100;
    e.ExitUnits(9, 7, positions, 1);
    EXPECT_EQ(exit.points, 5 + 100);
}

TEST_F(UnitsPlacementTest, OccupantsAndObjectiveOwners) {
    Control& e = *engine;
    EXPECT_EQ(e.OccupyingSide(3, 4), -1);
    EXPECT_EQ(e.OccupyingNation(3, 4), -1);
    Counter& captured = Place(e, KitInfantry1, 3, 4);
    EXPECT_EQ(e.OccupyingSide(3, 4), 1);
    // Capture changes the side but not the nation. The two zeros below mean different things: side
    // 0 is the American side, nation 0 the German nation.
    captured.flags |= CounterCaptured;
    EXPECT_EQ(e.OccupyingSide(3, 4), 0);
    EXPECT_EQ(e.OccupyingNation(3, 4), 0);

    Objective& town = e.objectives(5, 5);
    town.type = ObjectiveNormal;
    town.nation = 0; // German: side 1
    Place(e, KitHelicopter0, 4, 5).flags |= CounterTravel;
    Place(e, KitHelicopter0, 4, 5).flags |= CounterTravel;
    int positions[] = {1, 2};
    // MoveStack settles the objective of the hex it fills, so no call to ObjectiveOwner is needed
    // here. The flying counters arrive without taking the hex; the infantry moved in after them
    // turns it to nation 15.
    e.MoveStack(4, 5, 5, 5, positions, 2);
    EXPECT_EQ(town.nation, 0) << "flying helicopters do not hold ground";
    Place(e, KitInfantry0, 4, 5);
    e.MoveStack(4, 5, 5, 5, positions, 1);
    EXPECT_EQ(town.nation, 15);

    town.nation = 0;
    town.firstTurn = 5;
    e.ObjectiveOwner(5, 5);
    EXPECT_EQ(town.nation, 0) << "not yet in force";
    town.firstTurn = 1;
    town.lastTurn = 1;
    e.turn = 2;
    e.ObjectiveOwner(5, 5);
    EXPECT_EQ(town.nation, 0) << "no longer in force";
    town.type = ObjectiveExit;
    // An open window again, so that it is the type and not the turn that stops the change.
    town.lastTurn = 0;
    e.ObjectiveOwner(5, 5);
    EXPECT_EQ(town.nation, 0) << "exit hexes change hands by leaving";
}

TEST_F(UnitsPlacementTest, GroundPartisansAndSingleUseUnits) {
    Control& e = *engine;
    Place(e, KitHelicopter0, 3, 4).flags |= CounterTravel;
    EXPECT_FALSE(e.HoldsGround(3, 4));
    Place(e, KitHelicopter0, 3, 4);
    EXPECT_TRUE(e.HoldsGround(3, 4));
    Counter& partisan = Place(e, KitPartisan1, 5, 2);
    EXPECT_TRUE(e.HasPartisan(5, 2, 1));
    EXPECT_FALSE(e.HasPartisan(5, 2, 0));
    partisan.flags |= CounterDisrupted;
    EXPECT_TRUE(e.HasPartisan(5, 2, 1));
    SetTitleEra(2);
    EXPECT_FALSE(e.HasPartisan(5, 2, 1));
    // The hex list is kept apart from the stack. Side 0's HQ is put into the list alone, and side
    // 1's partisan, which stands in the same hex's stack, is not found there.
    ListAppend(e.hexLists(5, 2), Counter(KitUnitItem(e, KitDivHQ0)));
    EXPECT_TRUE(e.HasSideInHexList(5, 2, 0));
    EXPECT_FALSE(e.HasSideInHexList(5, 2, 1));

    EXPECT_FALSE(e.HasSingleUseUnits());
    Place(e, KitSingleUse1, 7, 7);
    EXPECT_TRUE(e.HasSingleUseUnits());
    e.optionFlags = OptionManualDefensiveFire;
    EXPECT_FALSE(e.HasSingleUseUnits()) << "phased play: only at the Assault phase";
    e.phase = AssaultPhase;
    EXPECT_TRUE(e.HasSingleUseUnits());
}

TEST_F(UnitsPlacementTest, FindUnitScansColumnByColumn) {
    Control& e = *engine;
    Place(e, KitInfantry0, 5, 1);
    Place(e, KitArmour0, 3, 6);
    Place(e, KitDivHQ0, 3, 6);
    int x = -1;
    int y = -1;
    // The result is the 1-based position in the stack, with the hex written to x and y; 0 means
    // not found. The HQ lies under the armour, hence 2.
    EXPECT_EQ(e.FindUnit(KitUnitItem(e, KitDivHQ0), x, y, false, false), 2);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 6);
    // For an organisation the first match in scan order counts. Column 3 comes before column 5, so
    // the armour in (3, 6) is found ahead of the infantry in (5, 1), though row 1 lies above row
    // 6. With the last argument true the armour is passed over for the HQ at position 2.
    EXPECT_EQ(e.FindUnit(KitItem(e, KitDivision0), x, y, true, false), 1);
    EXPECT_EQ(e.FindUnit(KitItem(e, KitDivision0), x, y, true, true), 2);
    EXPECT_EQ(e.FindUnit(KitUnitItem(e, KitInfantry1), x, y, false, false), 0);
    EXPECT_EQ(e.FindUnitById(KitUnitItem(e, KitInfantry0), x, y), 1);
    EXPECT_EQ(x, 5);
    EXPECT_TRUE(e.InOrgOfSide(KitItem(e, KitArmy0), e.stacks(5, 1).head->value));
    EXPECT_FALSE(e.InOrgOfSide(KitItem(e, KitArmy1), e.stacks(5, 1).head->value));
    BoundingBox box;
    // The box widens over the hexes that hold the army's units, (5, 1) and (3, 6), which gives
    // columns 3 to 5 and rows 1 to 6.
    e.MarkOrgHexes(box, KitItem(e, KitArmy0));
    EXPECT_EQ(box.xmin, 3);
    EXPECT_EQ(box.xmax, 5);
    EXPECT_EQ(box.ymin, 1);
    EXPECT_EQ(box.ymax, 6);
}

TEST_F(UnitsPlacementTest, SpottingQueries) {
    Control& e = *engine;
    // The grid holds what side 1 sees. The value is set before a unit is placed, to show that an
    // empty hex reports 0 whatever the grid says.
    e.spotted[1](3, 4) = 2;
    EXPECT_EQ(e.SpottedState(3, 4), 0) << "an empty hex";
    EXPECT_FALSE(e.HexSpottedTwo(3, 4));
    Place(e, KitInfantry0, 3, 4);
    EXPECT_EQ(e.SpottedState(3, 4), 2);
    EXPECT_TRUE(e.HexSpottedTwo(3, 4));
    EXPECT_FALSE(e.HexSpottedThree(3, 4));
    EXPECT_TRUE(e.HexEnemyKnown(3, 4));
    EXPECT_TRUE(e.HexUnitsKnown(3, 4));
    EXPECT_TRUE(e.HexUnitsKnown(7, 7)) << "no side under A/I fog of war";
    EXPECT_EQ(e.HexTerrain(8, 3), TerrainWater);
    EXPECT_EQ(e.HexsideFeature(4, 1, FeatureRiver), D::Down);
}

TEST_F(UnitsPlacementTest, PlotMarksFollowTheCountersThatPlotTheHex) {
    Control& e = *engine;
    Counter& plotter = Place(e, KitArmour1, 6, 4);
    plotter.flags |= CounterPlotted;
    plotter.plotted = HexPair{5, 4};
    Counter& engineer = Place(e, KitEngineer0, 2, 5);
    engineer.flags |= CounterPlotted;
    engineer.plotted = HexPair{2, 4};
    e.UpdatePlotMark(5, 4, 1);
    e.UpdatePlotMark(2, 4, 0);
    EXPECT_TRUE(e.HexFlag(5, 4, HexPlotMark1));
    EXPECT_FALSE(e.HexFlag(2, 4, HexPlotMark0)) << "an engineer's plotted flag is a bridge";
    e.UpdatePlotMark(99, 4, 1);
    e.UpdatePlotMark(-1, -1, 1);
    int positions[] = {1};
    // RemoveCounters has to refresh the plotted hex itself: no counter plots it any more, and the
    // test makes no further call to UpdatePlotMark.
    e.RemoveCounters(6, 4, positions, 1);
    EXPECT_FALSE(e.HexFlag(5, 4, HexPlotMark1)) << "the mark goes with its counter";
    e.SetHexFlag(1, 1, HexPlotMark0 | HexPlotMark1);
    e.ClearPlotMarks(0);
    EXPECT_EQ(e.HexFlags(1, 1), HexPlotMark1);
}

TEST_F(UnitsPlacementTest, RemovalKeepsTheWalkAndMarksVacatedFortifications) {
    Control& e = *engine;
    e.SetHexFlag(3, 4, HexPillbox);
    for (int unit : {KitInfantry0, KitHelicopter0, KitArmour0, KitHelicopter0, KitEngineer0})
        Place(e, unit, 3, 4);
    // The head's prev is the tail, so head->prev->prev is the second counter from the bottom. Both
    // helicopters now fly, and counters to remove and to keep alternate down the stack, which
    // catches a walk that loses its place after a removal.
    e.stacks(3, 4).head->next->value.flags |= CounterTravel;
    e.stacks(3, 4).head->prev->prev->value.flags |= CounterTravel;
    e.EliminateHex(3, 4);
    EXPECT_EQ(StackIds(3, 4), (std::vector<int>{KitHelicopter0, KitHelicopter0}));
    const int lost = KitUnitItem(e, KitInfantry0)->strength;
    // Losses are kept at index side + 2 * class. Infantry and engineers count as men; the armour
    // lost with them belongs to another class and must not show up in this sum.
    EXPECT_EQ(e.losses[0 + 2 * ClassMen], lost + KitUnitItem(e, KitEngineer0)->strength);

    int all[] = {1, 2};
    e.RemoveCounters(3, 4, all, 2);
    EXPECT_TRUE(e.HexFlag(3, 4, HexVacated));

    Place(e, KitInfantry1, 6, 6);
    Place(e, KitArmour1, 6, 6);
    e.EliminateCounter(6, 6, e.stacks(6, 6).head->prev->value);
    EXPECT_EQ(StackIds(6, 6), (std::vector<int>{KitInfantry1}));
    ASSERT_NE(e.eliminated.head, nullptr);
    EXPECT_EQ(e.eliminated.head->value.unit, KitUnitItem(e, KitArmour1));
    e.EliminateHexCounters(6, 6);
    EXPECT_EQ(e.stacks(6, 6).head, nullptr);
    EXPECT_EQ(e.losses[1 + 2 * ClassMen], KitUnitItem(e, KitInfantry1)->strength);
}

TEST_F(UnitsPlacementTest, AttachmentTargetsAndOrgTargets) {
    Control& e = *engine;
    EXPECT_TRUE(IsAttachmentTarget(KitItem(e, KitArmy0), false));
    EXPECT_FALSE(IsAttachmentTarget(KitItem(e, KitDivision0), true));
    EXPECT_FALSE(IsAttachmentTarget(KitItem(e, KitInfantry0), true));
    EXPECT_FALSE(IsAttachmentTarget(nullptr, true));
    Item* division = KitItem(e, KitDivision0);
    division->nation = 26; // Israeli divisions take attachments
    EXPECT_TRUE(IsAttachmentTarget(division, false));
    division->nation = 15;
    division->echelon = EchelonK;
    EXPECT_TRUE(IsAttachmentTarget(division, true));
    EXPECT_FALSE(IsAttachmentTarget(division, false));

    List<Item*> units;
    List<Item*> targets;
    e.SetOrgTargets(0, units, targets, true);
    ASSERT_EQ(ListCount(targets), 2);
    EXPECT_EQ(targets.head->value, KitItem(e, KitArmy0));
    // The division is a target here because it still has the echelon set above and the call passes
    // true.
    EXPECT_EQ(targets.head->next->value, division);
    // Of the army: the corps-like division and the fighter; of the division: every unit but its HQ.
    EXPECT_EQ(ListCount(units), 2 + 6);
    ListFreeAll(units);
    ListFreeAll(targets);
}

// The adder knows the hexes listed before it was made and those appended behind its back.
TEST_F(UnitsPlacementTest, HexListsHoldNoRepeats) {
    HexPositions hexes;
    ListAppend(hexes, HexPair{7, 7});
    HexList unique(hexes);
    unique.AddUnique(2, 3);
    unique.AddUnique(2, 3);
    unique.AddUnique(7, 7);
    // A second adder appends to the same list and is gone at the end of the statement, so `unique`
    // is not told of (5, 1). The direct append of (6, 0) is the other such case.
    HexList(hexes).AddUnique(5, 1);
    ListAppend(hexes, HexPair{6, 0});
    unique.AddUnique(5, 1);
    unique.AddUnique(6, 0);
    // The numbers of (2, 3) the other way round name another hex, which catches a comparison that
    // mixes x and y.
    unique.AddUnique(3, 2);
    std::vector<std::pair<int, int>> listed;
    for (const ListNode<HexPair>* node = hexes.head; node; node = node->next)
        listed.emplace_back(node->value.x, node->value.y);
    EXPECT_EQ(listed, (std::vector<std::pair<int, int>>{{7, 7}, {2, 3}, {5, 1}, {6, 0}, {3, 2}}));
    EXPECT_NE(HexList::Find(hexes, 3, 2), nullptr);
    EXPECT_EQ(HexList::Find(hexes, 4, 4), nullptr);
    ListFreeAll(hexes);
}

TEST_F(UnitsPlacementTest, SwapAndCopyHexContents) {
    Control& e = *engine;
    Place(e, KitInfantry0, 3, 4);
    e.objectives(3, 4).nation = 15;
    List<Counter> saved;
    e.CopyCounterList(saved, e.stacks(3, 4));
    // Source and target are the same list. Emptying the target first would lose the counter and
    // appending would double it.
    e.CopyCounterList(saved, saved);
    EXPECT_EQ(ListCount(saved), 1);
    List<Counter> other;
    ListAppend(other, Counter(KitUnitItem(e, KitArmour1)));
    int owner = 0;
    // Stack and nation are exchanged through `other` and `owner`: owner goes from 0 to 15 and the
    // hex from 15 to 0. The flags go one way, into the hex.
    e.SwapHexContents(3, 4, other, owner, HexTrench);
    EXPECT_EQ(StackIds(3, 4), (std::vector<int>{KitArmour1}));
    EXPECT_EQ(owner, 15);
    EXPECT_EQ(e.objectives(3, 4).nation, 0);
    EXPECT_EQ(e.HexFlags(3, 4), HexTrench);
    EXPECT_EQ(other.head->value.unit, KitUnitItem(e, KitInfantry0));
    ListFreeAll(saved);
    ListFreeAll(other);
    e.SetSideHexValue(3, 4, 1, 5);
    EXPECT_EQ(e.SideHexValue(3, 4, 1), 5);
    EXPECT_EQ(e.SideHexValue(3, 4, 0), 0);
}

} // namespace

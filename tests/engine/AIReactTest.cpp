// The reactions of a defending side to its orders: the front-edge link, the regions of pressed front
// and their middles, fallback, merge and slide of the nearest order ends, the key points of objectives
// in danger, and the advance of reinforcements and reserves. The grids are set by hand on open ground.
#include "AIGridSupport.h"
#include "Item.h"

#include <functional>

namespace {

using namespace ai_grid_test;

// Writes danger, gradient and front values straight into the engine's grids, runs one reaction
// step, and compares the resulting hexes, lists or orders with values worked out by hand. Set-up
// lays down a uniform grid; a test or a derived fixture then refills it with a slope, and marks
// the front where the step reads it. Orders go into side 0's list and assessments into a list of
// the fixture's own, and the engine gets both by reference, so the tests see its changes through
// held references or a new lookup. Random ties are settled by a seed that the tests control.
constexpr double Reached = 3.0;

class AIReactFixture : public AIGridFixture {
protected:
    // The base fixture sets up first, because the lines after it rely on its engine. The uniform
    // danger of 20 and gradient of 0 give no direction to move in, so a test that needs movement
    // must refill the grids.
    void SetUp() override {
        AIGridFixture::SetUp();
        // The lambda reads seed_ when a generator is made, not when it is installed, so a test can
        // change the member between calls and get different draws.
        qx::SetFreshSeedSource([this] { return seed_; });
        Fill([](int, int) { return 20; }, [](int, int) { return 0; });
    }

    void TearDown() override {
        // The installed lambda holds this fixture's pointer, so it has to be removed before the
        // fixture is destroyed; a later draw would otherwise read a dead object.
        qx::SetFreshSeedSource(nullptr);
        // The list nodes are released by hand, here and for the lists that the tests declare
        // locally.
        ListFreeAll(assessments);
        AIGridFixture::TearDown();
    }

    // Every hex not reached by the own front; danger and gradient by the functions.
    void Fill(const std::function<int(int, int)>& dangerAt, const std::function<int(int, int)>& gradientAt) {
        for (int x = 0; x < KitWidth; ++x) {
            for (int y = 0; y < KitHeight; ++y) {
                engine->danger(x, y) = dangerAt(x, y);
                engine->gradient(x, y) = gradientAt(x, y);
                // Zero in both grids means not reached. Refilling therefore also erases earlier
                // Front marks, so calls to Front must come after Fill.
                engine->frontline(x, y) = engine->frontlineSource(x, y) = 0.0;
            }
        }
    }

    // Reached by the front; pressed when its spread more than doubled the source's distance.
    void Front(int x, int y, bool pressed) {
        // The source distance stays at 1, so the spread value alone decides the state: 2 is
        // exactly double and counts as merely reached, while 3 is more than double and counts as
        // pressed.
        engine->frontlineSource(x, y) = 1.0;
        engine->frontline(x, y) = pressed ? Reached : 2.0;
    }

    // Appends an order for an organisation of side 0, with the full range of columns and rows as
    // its bounds. The reference points into the list node, so it survives further appends but
    // dangles once the list is freed. Flanks of (-1, -1) are used where a test needs no front.
    Order& GiveOrder(int organisation, HexPair destination, HexPair flank0, HexPair flank1,
                     uint32_t flags = 0) {
        Order order(KitItem(*engine, organisation), destination.x, destination.y, 0, KitWidth - 1, 0,
                    KitHeight - 1, Counter(), -1, -1, flags);
        order.SetFront(flank0, flank1);
        return ListAppend(engine->orders[0], order)->value;
    }

    // With a count of 1 the coordinate sums are themselves the centre, so a test can move the
    // centre later by writing sumX. The returned reference is to the listed record, which lets a
    // test mark it entrenched, fixed or a reinforcement after it has been added.
    Assess& Assessment(int organisation, HexPair centre) {
        Assess record(KitItem(*engine, organisation));
        record.count = 1;
        record.sumX = centre.x;
        record.sumY = centre.y;
        record.fixed = false;
        return ListAppend(assessments, record)->value;
    }

    // Builds a loose record for the tests that fill the division lists themselves. It sets no
    // organisation; a test that expects an order to change must assign one.
    static Assess Division(HexPair centre, bool fixed = false, bool entrenched = false) {
        Assess record;
        record.count = 1;
        record.sumX = centre.x;
        record.sumY = centre.y;
        record.fixed = fixed;
        record.entrenched = entrenched;
        return record;
    }

    // Searches the list anew at each call, so it stays correct after orders have been freed and
    // given again. The result may be null and must not be kept across ListFreeAll.
    Order* OrderOf(int organisation) const {
        return OrderSet::Find(KitItem(*engine, organisation), engine->orders[0]);
    }

    uint32_t seed_ = 1;
    List<Assess> assessments;
};

// Both checks are non-fatal, so a wrong hex reports its column and its row together.
void ExpectHex(HexPair expected, HexPair actual, const char* what) {
    EXPECT_EQ(expected.x, actual.x) << what;
    EXPECT_EQ(expected.y, actual.y) << what;
}

// ---- The front-edge link ----

TEST_F(AIReactFixture, AFlankIsOpenWhenAHexBorderingBothLiesBeyondTheFront) {
    // The two reached flags say which of the hexes bordering both from and its neighbour get a
    // front mark. One unmarked hex on the map is enough to make the flank open.
    struct Case {
        const char* name;
        HexPair from;
        int direction;
        bool counterClockwiseReached;
        bool clockwiseReached;
        bool open;
    };
    const Case cases[] = {
        {"both open", {4, 4}, DirectionSet::Down, false, false, true},
        {"only the clockwise hex open", {4, 4}, DirectionSet::Down, true, false, true},
        {"only the counter-clockwise hex open", {4, 4}, DirectionSet::UpRight, false, true, true},
        {"both reached", {4, 4}, DirectionSet::UpLeft, true, true, false},
        // Up from the left edge: the counter-clockwise hex is off the map and the clockwise one decides.
        {"edge, clockwise reached", {0, 3}, DirectionSet::Up, false, true, false},
        {"edge, clockwise open", {0, 3}, DirectionSet::Up, true, false, true},
    };
    for (const Case& c : cases) {
        // Refilled for each case, since front marks left by the case before would close flanks
        // that should be open.
        Fill([](int, int) { return 5; }, [](int, int) { return 0; });
        const HexPair target = Neighbour(c.from.x, c.from.y, c.direction);
        HexPair side;
        // Adjacent fails for a hex off the map, and the short circuit then skips the mark. That is
        // why the last case can set this flag and still expect an open flank.
        if (c.counterClockwiseReached && engine->Adjacent(DirectionSet(c.direction).CounterClockwise(),
                                                          c.from.x, c.from.y, side.x, side.y))
            Front(side.x, side.y, false);
        if (c.clockwiseReached &&
            engine->Adjacent(DirectionSet(c.direction).Clockwise(), c.from.x, c.from.y, side.x, side.y))
            Front(side.x, side.y, false);
        EXPECT_EQ(c.open, engine->FlankOpen(c.from.x, c.from.y, target.x, target.y)) << c.name;
    }
    EXPECT_FALSE(engine->FlankOpen(4, 4, 4, 6)) << "no neighbour";
    EXPECT_FALSE(engine->FlankOpen(4, 4, 4, 4)) << "the hex itself";
}

// ---- Regions of pressed front ----

// Columns 0 to 4 are held, column 4 is the edge: rows 0-2 and 4-7 pressed, row 3 not.
TEST_F(AIReactFixture, PressedStretchesOfTheFrontAreRegionsFoundByTheirMiddles) {
    // Danger 2 along column 4 against 20 elsewhere puts the edge of the held ground close to the
    // enemy.
    Fill([](int x, int) { return x == 4 ? 2 : 20; }, [](int, int) { return 0; });
    for (int x = 0; x <= 4; ++x) {
        for (int y = 0; y < KitHeight; ++y)
            Front(x, y, x == 4 && y != 3);
    }
    HexPositions problems;
    engine->LookForProblems(problems);
    ASSERT_EQ(2, ListCount(problems));
    // The middle lies half the steps, rounded down, from the low-row end: rows 0 to 2 are 2 steps,
    // giving row 1, and rows 4 to 7 are 3 steps, giving 4 + 1 = 5.
    ExpectHex({4, 1}, problems.head->value, "rows 0-2");
    ExpectHex({4, 5}, problems.head->next->value, "rows 4-7");
    ListFreeAll(problems);

    // Pressing row 3 closes the gap, so the two stretches must now come back as a single region.
    Front(4, 3, true);
    engine->LookForProblems(problems);
    ASSERT_EQ(1, ListCount(problems));
    ExpectHex({4, 3}, problems.head->value, "the whole column: 7 steps, 3 back from the far end");
    ListFreeAll(problems);
}

// Two pressed neighbours whose bordering hexes are both held are not one stretch.
TEST_F(AIReactFixture, PressedNeighboursWithoutAnOpenFlankBetweenThemAreSeparateRegions) {
    Fill([](int x, int y) { return x == 4 && (y == 2 || y == 3) ? 2 : 20; }, [](int, int) { return 0; });
    for (int x = 0; x <= 4; ++x) {
        for (int y = 0; y < KitHeight; ++y)
            Front(x, y, x == 4);
    }
    HexPair between;
    // This hex borders both (4, 2) and (4, 3) on the enemy's side. Column 3 is already held, so
    // marking it leaves no open hex beside the pair.
    ASSERT_TRUE(engine->Adjacent(DirectionSet::DownRight, 4, 2, between.x, between.y));
    Front(between.x, between.y, false);
    // Confirms that both hexes are still pressed, so that the split into two regions can come only
    // from the closed flank between them.
    ASSERT_TRUE(engine->IsPressedFront(4, 2));
    ASSERT_TRUE(engine->IsPressedFront(4, 3));
    HexPositions problems;
    engine->LookForProblems(problems);
    ASSERT_EQ(2, ListCount(problems));
    ExpectHex({4, 2}, problems.head->value, "first");
    ExpectHex({4, 3}, problems.head->next->value, "second");
    ListFreeAll(problems);
}

// ---- Rearward steps ----

TEST_F(AIReactFixture, APullBackTakesTheNearestHexFartherBehindOnGoodGround) {
    // The gradient equals the column, so farther behind means farther right; the even danger of 5
    // favours no hex.
    Fill([](int, int) { return 5; }, [](int x, int) { return x; });
    HexPair hex{4, 4};
    ASSERT_TRUE(engine->PullBack(hex));
    EXPECT_EQ(5, hex.x);
    EXPECT_EQ(1, HexDistance(4, 4, hex.x, hex.y));

    // The two right-hand neighbours tie: the fresh draws decide, and each seed's choice is one of them.
    HexPair upper;
    HexPair lower;
    ASSERT_TRUE(engine->Adjacent(DirectionSet::UpRight, 4, 4, upper.x, upper.y));
    ASSERT_TRUE(engine->Adjacent(DirectionSet::DownRight, 4, 4, lower.x, lower.y));
    int picked[2] = {0, 0};
    // The loop counter is the fixture's own seed, so each round draws from a differently seeded
    // generator. Sixteen rounds must show both choices at least once.
    for (seed_ = 0; seed_ < 16; ++seed_) {
        HexPair tie{4, 4};
        ASSERT_TRUE(engine->PullBack(tie));
        ASSERT_TRUE((tie.x == upper.x && tie.y == upper.y) || (tie.x == lower.x && tie.y == lower.y));
        ++picked[tie.y == upper.y ? 0 : 1];
    }
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[1], 0);

    // Water on both: a hex two away.
    engine->HexAt(upper.x, upper.y).terrain = TerrainWater;
    // With both right-hand neighbours under water, no adjacent hex has a gradient above 4 on good
    // ground, so the search has to widen to distance 2.
    engine->HexAt(lower.x, lower.y).terrain = TerrainWater;
    HexPair blocked{4, 4};
    ASSERT_TRUE(engine->PullBack(blocked));
    EXPECT_EQ(2, HexDistance(4, 4, blocked.x, blocked.y));
    EXPECT_GT(engine->gradient(blocked.x, blocked.y), 4);
    EXPECT_FALSE(engine->IsPoorGround(blocked.x, blocked.y));

    // Column 9 holds the highest gradient on the map. A failed pull back must leave the caller's
    // hex as it was.
    HexPair last{9, 4};
    EXPECT_FALSE(engine->PullBack(last));
    ExpectHex({9, 4}, last, "nothing behind the last column");
    // A hex off the map is refused, so a caller may pass an unset flank of (-1, -1).
    HexPair off{-1, -1};
    EXPECT_FALSE(engine->PullBack(off));
}

TEST_F(AIReactFixture, APullBackTowardAReferenceGoesNoFartherFromIt) {
    Fill([](int, int) { return 5; }, [](int x, int) { return x; });
    HexPair hex{4, 4};
    // Two conditions apply together: the gradient must rise, here from 4 to 5, and the distance to
    // the reference at (9, 0) must not grow.
    ASSERT_TRUE(engine->PullBackToward(HexPair{9, 0}, hex));
    EXPECT_EQ(5, hex.x);
    EXPECT_LE(HexDistance(9, 0, hex.x, hex.y), HexDistance(9, 0, 4, 4));
    // A reference ahead of the hex leaves nothing behind it.
    HexPair ahead{4, 4};
    // From (4, 4) a higher gradient lies to the right, which leads away from column 0, so no hex
    // meets both conditions.
    EXPECT_FALSE(engine->PullBackToward(HexPair{0, 4}, ahead));
    ExpectHex({4, 4}, ahead, "unchanged");
}

// ---- Fallback, merge and slide ----

// The enemy is to the left: danger and gradient grow with x.
class AIReactOrdersFixture : public AIReactFixture {
protected:
    void SetUp() override {
        AIReactFixture::SetUp();
        // Danger and gradient both equal the column, so the expected columns can be read directly
        // as danger values.
        Fill([](int x, int) { return x; }, [](int x, int) { return x; });
    }
};

TEST_F(AIReactOrdersFixture, AFallbackNeedsADestinationTwoStepsNearerTheEnemyThanTheProblem) {
    struct Case {
        int destinationX;
        int steps; // columns the destination falls back
    };
    // The expected steps are half the column gap to the problem at column 5, rounded down: from 3
    // the gap of 2 gives one step, from 1 the gap of 4 gives two, and from 4 the gap of 1 gives
    // none.
    const Case cases[] = {{6, 0}, {5, 0}, {4, 0}, {3, 1}, {1, 2}};
    for (const Case& c : cases) {
        // Each case starts from a single new order; the reference from the round before is dead
        // after this call.
        ListFreeAll(engine->orders[0]);
        Order& order = GiveOrder(KitDivision0, {c.destinationX, 4}, {5, 1}, {5, 7});
        // Kept to show that a fallback of no steps leaves the order's direction alone as well as
        // its destination.
        const int octant = order.octant;
        engine->ReactFallback(order, 5, 4);
        EXPECT_EQ(c.destinationX + c.steps, order.destination.x) << c.destinationX;
        if (c.steps == 0) {
            EXPECT_EQ(4, order.destination.y);
            EXPECT_EQ(octant, order.octant) << "untouched";
            continue;
        }
        // The flanks follow, each no farther from the new destination than before.
        EXPECT_GT(order.front0.x, 5);
        EXPECT_GT(order.front1.x, 5);
    }
}

TEST_F(AIReactOrdersFixture, TheOnlyOrderOnBothSidesOfTheProblemFallsBack) {
    // The flank ends at rows 1 and 7 lie on either side of the problem at row 3, so the search on
    // both sides finds this same order. With no second order to merge with, it falls back, from
    // column 1 to 3.
    Order& order = GiveOrder(KitDivision0, {1, 4}, {4, 1}, {4, 7});
    engine->ReactToProblem(5, 3, assessments);
    EXPECT_EQ(3, order.destination.x) << "two rounds of fallback";
}

TEST_F(AIReactOrdersFixture, AnEntrenchedNearestOrderDoesNotReact) {
    Order& order = GiveOrder(KitDivision0, {1, 4}, {4, 1}, {4, 7});
    // The record is marked through the returned reference, and it is this assessment, not the
    // order, that carries the entrenched state.
    Assessment(KitDivision0, {1, 4}).entrenched = true;
    engine->ReactToProblem(5, 3, assessments);
    ExpectHex({1, 4}, order.destination, "kept");
    ExpectHex({4, 1}, order.front0, "kept");
}

// The division holds the line above the problem at (5, 4), the army below it; two columns of
// danger each.
TEST_F(AIReactOrdersFixture, AnOrderBeyondTheProblemMergesItsFlankTowardTheNearestOne) {
    // Danger rises by 2 per column while the gradient rises by 1, so the problem at column 5 has
    // danger 10 and the flank ends at column 3 have danger 6.
    Fill([](int x, int) { return 2 * x; }, [](int x, int) { return x; });
    // The ends facing the problem are this order's front1 at (3, 1) and the other's front0 at (3,
    // 7). A merge moves just these two, each from column 3 to 5.
    Order& upper = GiveOrder(KitDivision0, {1, 1}, {1, 0}, {3, 1});
    Order& lower = GiveOrder(KitArmy0, {1, 6}, {3, 7}, {1, 7});
    engine->ReactToProblem(5, 4, assessments);
    ExpectHex({1, 1}, upper.destination, "merge moves no destination");
    ExpectHex({1, 6}, lower.destination, "merge moves no destination");
    ExpectHex({1, 0}, upper.front0, "the far end stays");
    EXPECT_EQ(5, upper.front1.x) << "two rounds back";
    EXPECT_EQ(5, lower.front0.x) << "two rounds back toward the other's end";
    // Rows depend on how ties fall, so the check is a bound: the lower end may be no farther from
    // the moved upper end than its old place at (3, 7) was.
    EXPECT_LE(HexDistance(upper.front1.x, upper.front1.y, lower.front0.x, lower.front0.y),
              HexDistance(upper.front1.x, upper.front1.y, 3, 7));
    ExpectHex({1, 7}, lower.front1, "the far end stays");
}

TEST_F(AIReactOrdersFixture, AnEntrenchedOrderBeyondTheProblemMakesTheNearestSlide) {
    Fill([](int x, int) { return 2 * x; }, [](int x, int) { return x; });
    Order& upper = GiveOrder(KitDivision0, {1, 1}, {1, 0}, {3, 1});
    Order& lower = GiveOrder(KitArmy0, {1, 6}, {3, 7}, {1, 7});
    // An entrenched partner cannot move its end to meet the other, so the nearest order has to
    // cover the problem alone.
    Assessment(KitArmy0, {2, 7}).entrenched = true;
    engine->ReactToProblem(5, 4, assessments);
    EXPECT_EQ(5, upper.front1.x) << "two rounds toward the problem";
    EXPECT_LE(HexDistance(5, 4, upper.front1.x, upper.front1.y), HexDistance(5, 4, 3, 1));
    // A slide shifts the whole order by the same two columns: front1 from 3 to 5, and the
    // destination and front0 from 1 to 3. In a merge the last two would have stayed.
    EXPECT_EQ(3, upper.destination.x) << "the destination slides with it";
    EXPECT_EQ(3, upper.front0.x) << "and the far end too";
    ExpectHex({3, 7}, lower.front0, "the entrenched order stays");
    ExpectHex({1, 6}, lower.destination, "the entrenched order stays");
}

// ---- Key points ----

TEST_F(AIReactFixture, OwnObjectivesWithinFiftyOfTheEnemyAreInDanger) {
    // Danger is ten times the column, which puts column 5 exactly on the limit of 50 and column 6
    // beyond it.
    Fill([](int x, int) { return x * 10; }, [](int, int) { return 0; });
    // The kit's armies must belong to opposite sides, or the objective at (2, 2) would not test
    // ownership.
    ASSERT_EQ(0, SideOfNation(engine->ob.FindItem(KitArmy0)->nation));
    ASSERT_EQ(1, SideOfNation(engine->ob.FindItem(KitArmy1)->nation));
    HexPositions listed;
    // The third argument is an item whose nation will own the objective. The hex is both marked on
    // the grid and listed, since the search takes its candidates from the list and their owner
    // from the grid.
    auto objective = [&](int x, int y, int nationOf) {
        engine->objectives(x, y).nation = engine->ob.FindItem(nationOf)->nation;
        engine->objectives(x, y).type = ObjectiveNormal;
        ListAppend(listed, HexPair{x, y});
    };
    objective(5, 1, KitArmy0);
    objective(6, 1, KitArmy0); // danger 60
    objective(2, 2, KitArmy1);
    objective(0, 5, KitArmy0);
    std::vector<HexPair> inDanger;
    engine->FindDangerObjectives(listed, inDanger);
    // The limit is inclusive, and results keep the order of the list: (6, 1) fails on danger and
    // (2, 2) on its owner.
    ASSERT_EQ(2u, inDanger.size());
    ExpectHex({5, 1}, inDanger[0], "danger 50");
    ExpectHex({0, 5}, inDanger[1], "danger 0");
    ListFreeAll(listed);
}

TEST_F(AIReactFixture, DivisionsGoToTheNearestObjectiveAndAFixedOneOnlyWithinTwenty) {
    Assessment(KitDivision0, {1, 1});
    Assessment(KitArmy0, {1, 1}); // no division
    // The farther objective comes first, so a division placed in list 1 was chosen by distance and
    // not by position.
    const std::vector<HexPair> inDanger{{8, 7}, {2, 2}};
    std::vector<std::vector<Assess>> lists(2);
    engine->AssignDivisions(assessments, inDanger, lists);
    EXPECT_TRUE(lists[0].empty());
    ASSERT_EQ(1u, lists[1].size());
    EXPECT_EQ(KitDivision0, lists[1][0].organisation->id);

    assessments.head->value.fixed = true;
    // Emptied so that the counts below belong to this call alone.
    lists.assign(2, {});
    engine->AssignDivisions(assessments, inDanger, lists);
    EXPECT_EQ(1u, lists[1].size()) << "fixed, but within 20";
    // Centres are plain sums: one beyond the kit's map serves the rule.
    assessments.head->value.sumX = 30;
    lists.assign(2, {});
    engine->AssignDivisions(assessments, inDanger, lists);
    EXPECT_TRUE(lists[0].empty() && lists[1].empty()) << "fixed, 22 away";
    assessments.head->value.fixed = false;
    engine->AssignDivisions(assessments, inDanger, lists);
    EXPECT_EQ(1u, lists[0].size()) << "free, 22 away";
    lists.assign(2, {});
    // Back at (1, 1), where the first call did assign the division, so the reinforcement flag is
    // what keeps it out now.
    assessments.head->value.sumX = 1;
    assessments.head->value.reinforcement = true;
    lists.assign(2, {});
    engine->AssignDivisions(assessments, inDanger, lists);
    EXPECT_TRUE(lists[1].empty()) << "a reinforcement";
}

// Objective 0 holds two divisions; objective 1 five (one fixed and nearest), objective 2 four.
TEST_F(AIReactFixture, AnObjectiveShortOfDivisionsTakesFreeOnesOnlyFromObjectivesHoldingFive) {
    const std::vector<HexPair> inDanger{{0, 0}, {9, 7}, {9, 0}};
    std::vector<std::vector<Assess>> lists(3);
    lists[0] = {Division({0, 1}), Division({1, 0})};
    // Seen from (0, 0), the fixed division at (1, 1) is the nearest in this list, so a choice by
    // distance alone would take it; (3, 3) is next.
    lists[1] = {Division({1, 1}, true), Division({8, 7}), Division({3, 3}), Division({9, 6}),
                Division({8, 6})};
    // The division at (0, 2) is closer to (0, 0) than (3, 3) is, so it would be chosen if a list
    // of four could give one up.
    lists[2] = {Division({0, 2}), Division({8, 0}), Division({9, 1}), Division({8, 1})};
    engine->BalanceDivisions(inDanger, lists);
    ASSERT_EQ(3u, lists[0].size());
    // The transferred division is appended at the end. It brings list 0 to three and leaves list 1
    // with four, so no list has five and the balancing stops.
    ExpectHex({3, 3}, lists[0][2].CentreOfGravity(), "the nearest free one of the five");
    EXPECT_EQ(4u, lists[1].size());
    EXPECT_TRUE(lists[1][0].fixed) << "a fixed division is never moved";
    EXPECT_EQ(4u, lists[2].size()) << "four are not enough to give one";

    lists[1].erase(lists[1].begin() + 1);
    EXPECT_FALSE(engine->TransferDivision(0, 0, lists, 0)) << "three left: none to spare";
}

TEST_F(AIReactFixture, KeyPointsAreTheObjectiveThenTheOwnSupplySourcesNearIt) {
    // The farther source is set first, so the expected result shows that points follow the scan of
    // the map and not the order in which they were set. The source of side 1 at (4, 4) is left
    // out.
    engine->supplySources(7, 2).side = 0;
    engine->supplySources(3, 6).side = 0;
    engine->supplySources(4, 4).side = 1;
    std::vector<HexPair> points;
    engine->FindKeyPoints(2, 5, points);
    ASSERT_EQ(3u, points.size());
    ExpectHex({2, 5}, points[0], "objective");
    ExpectHex({3, 6}, points[1], "x then y");
    ExpectHex({7, 2}, points[2], "x then y");
    // Popping removes the returned point from the vector, so repeated calls hand out the points by
    // growing distance from the objective.
    ExpectHex({2, 5}, engine->PopKeyPoint(2, 5, points), "nearest first");
    ExpectHex({3, 6}, engine->PopKeyPoint(2, 5, points), "then the next nearest");
    EXPECT_EQ(1u, points.size());
}

TEST_F(AIReactFixture, KeyPointsTakeTheNearestDivisionAFixedOneWithinFiveAndAnEntrenchedOneStays) {
    Place(*engine, KitInfantry0, 1, 1);
    Place(*engine, KitArmyHQ0, 8, 1);
    GiveOrder(KitDivision0, {1, 1}, {-1, -1}, {-1, -1});
    GiveOrder(KitArmy0, {8, 1}, {-1, -1}, {-1, -1});
    struct Case {
        const char* name;
        bool fixed;
        bool entrenched;
        HexPair centre;
        bool ordered;
    };
    // Distances are from the centre to the key point (2, 5): (4, 4) is 2 away, (9, 7) is 7 and
    // (13, 5) is 11. They fall on either side of the limits of 5 for a fixed division and 10 for
    // an entrenched one.
    const Case cases[] = {
        {"free, far", false, false, {9, 7}, true},
        {"fixed within 5", true, false, {4, 4}, true},
        {"fixed beyond 5", true, false, {9, 7}, false},
        {"entrenched within 10", false, true, {4, 4}, false},
        {"entrenched beyond 10", false, true, {13, 5}, true},
    };
    for (const Case& c : cases) {
        Order* order = OrderOf(KitDivision0);
        ASSERT_NE(nullptr, order);
        // Puts the destination back to (1, 1), since an order changed by an earlier case would
        // make a later one appear ordered.
        order->SetDestination(1, 1);
        Assess division = Division(c.centre, c.fixed, c.entrenched);
        division.organisation = KitItem(*engine, KitDivision0);
        std::vector<Assess> divisions{division};
        std::vector<HexPair> points{{2, 5}};
        engine->AssignKeyPoints(2, 5, divisions, points);
        // The point is used up even when no order changes.
        EXPECT_TRUE(points.empty()) << c.name;
        EXPECT_EQ(c.ordered, OrderOf(KitDivision0)->destination.x == 2) << c.name;
        // An entrenched division that stays put still counts as used and leaves the list. A fixed
        // one out of reach remains available for other points.
        EXPECT_EQ(c.fixed && !c.ordered ? 1u : 0u, divisions.size()) << c.name;
    }
}

// ---- Reinforcements and reserves ----

// Danger 3 per column from the enemy on the left.
class AIReserveFixture : public AIReactFixture {
protected:
    void SetUp() override {
        AIReactFixture::SetUp();
        Fill([](int x, int) { return 3 * x; }, [](int x, int) { return x; });
    }
};

TEST_F(AIReserveFixture, AReserveAtItsDestinationAdvancesUntilWithinItsLimitOfTheEnemy) {
    // A unit on the destination makes the order count as carried out, which an advance requires.
    Place(*engine, KitInfantry0, 8, 4);
    GiveOrder(KitDivision0, {8, 4}, {8, 2}, {8, 6});
    engine->AdvanceReserves(assessments);
    EXPECT_EQ(8, OrderOf(KitDivision0)->destination.x) << "no assessment: nothing";
    Assess& division = Assessment(KitDivision0, {8, 4});
    engine->AdvanceReserves(assessments);
    const Order* order = OrderOf(KitDivision0);
    ASSERT_NE(nullptr, order);
    // From danger 24 the columns give 21, 18, 15, 12 and then 9, so column 3 is the first at or
    // below 10.
    EXPECT_EQ(3, order->destination.x) << "the first column within 10";

    // An ACTIVE order's limit is 30: danger 24 is within it.
    order = nullptr;
    ListFreeAll(engine->orders[0]);
    GiveOrder(KitDivision0, {8, 4}, {8, 2}, {8, 6}, OrderActive);
    engine->AdvanceReserves(assessments);
    ExpectHex({8, 4}, OrderOf(KitDivision0)->destination, "within the limit");

    ListFreeAll(engine->orders[0]);
    GiveOrder(KitDivision0, {8, 4}, {8, 2}, {8, 6});
    // The assessment is not freed with the orders, so this reference still reaches the listed
    // record.
    division.entrenched = true;
    engine->AdvanceReserves(assessments);
    ExpectHex({8, 4}, OrderOf(KitDivision0)->destination, "entrenched");
}

TEST_F(AIReserveFixture, AReserveIsNearItsDestinationByAUnitThatCanHoldGround) {
    // Both orders have the same destination and differ in the ACTIVE flag, so different answers
    // for one set of units come from the limit that the flag selects.
    const Order& plain = GiveOrder(KitDivision0, {2, 2}, {-1, -1}, {-1, -1});
    const Order& active = GiveOrder(KitArmy0, {2, 2}, {-1, -1}, {-1, -1}, OrderActive);
    EXPECT_FALSE(engine->NearDest(KitItem(*engine, KitDivision0), plain, 2, 2));
    Place(*engine, KitDivHQ0, 2, 3);
    EXPECT_FALSE(engine->NearDest(KitItem(*engine, KitDivision0), plain, 2, 2)) << "an HQ holds nothing";
    Place(*engine, KitInfantry0, 9, 7);
    EXPECT_TRUE(engine->NearDest(KitItem(*engine, KitDivision0), plain, 2, 2)) << "within 20";
    EXPECT_FALSE(engine->NearDest(KitItem(*engine, KitArmy0), active, 2, 2)) << "an ACTIVE order: within 2";
    Place(*engine, KitArmour0, 4, 5);
    EXPECT_FALSE(engine->NearDest(KitItem(*engine, KitArmy0), active, 2, 2)) << "three rows off";
    // The limit of 2 applies to columns and rows separately. This unit is two columns and two rows
    // from (2, 2) and passes, although the walk takes three hex steps.
    Place(*engine, KitInfantry0, 4, 4);
    EXPECT_TRUE(engine->NearDest(KitItem(*engine, KitArmy0), active, 2, 2));
    EXPECT_FALSE(engine->NearDest(KitItem(*engine, KitDivision1), plain, 2, 2)) << "the enemy's";
}

// No smaller danger next to (6, 4): the walk stays and the nearest lower hex on good ground is taken.
TEST_F(AIReserveFixture, AWalkThatCannotLeaveTakesTheNearestLowerHex) {
    // A pit of 40 in a plain of 50 has no lower neighbour, so a walk by single steps cannot start
    // and the wider search must answer.
    Fill([](int x, int y) { return x == 6 && y == 4 ? 40 : 50; }, [](int, int) { return 0; });
    engine->danger(6, 1) = 20;
    engine->danger(2, 4) = 20;
    // The chosen hex has danger 20, still above the limit of 10: the fallback asks for lower
    // danger than the start, not for the limit.
    ExpectHex({6, 1}, engine->AdvanceHex(6, 4, 10), "three away against four");
    engine->HexAt(6, 1).terrain = TerrainSwamp;
    ExpectHex({2, 4}, engine->AdvanceHex(6, 4, 10), "poor ground is no step");
    engine->danger(2, 4) = 50;
    ExpectHex({6, 4}, engine->AdvanceHex(6, 4, 10), "nowhere lower");
    // The start has danger 40, equal to the limit, so no move is made.
    ExpectHex({6, 4}, engine->AdvanceHex(6, 4, 40), "within the limit already");
}

// Danger 5 per column: from 45 the walk stops 30 lower, at 15, short of the limit.
TEST_F(AIReserveFixture, AWalkTowardTheEnemyEndsThirtyBelowItsStart) {
    Fill([](int x, int) { return 5 * x; }, [](int, int) { return 0; });
    // The limit of 10 would lead to column 2, but 45 less 30 is 15, which is reached at column 3.
    EXPECT_EQ(3, engine->AdvanceHex(9, 4, 10).x);
    // From 40 the thirty-point drop would allow danger 10 at column 2, but the limit of 20 is met
    // earlier, at column 4.
    EXPECT_EQ(4, engine->AdvanceHex(8, 4, 20).x) << "the limit first";
}

TEST_F(AIReserveFixture, AnArrivingReinforcementFarFromTheEnemyAdvancesAsAReserve) {
    Place(*engine, KitInfantry0, 8, 4);
    GiveOrder(KitDivision0, {8, 4}, {8, 2}, {8, 6}, OrderActive);
    Assessment(KitDivision0, {8, 4}).reinforcement = true;
    // Raises this one hex above the boundary for reinforcements; the slope of 3 per column around
    // it is unchanged and leads the walk down.
    engine->danger(8, 4) = 40;
    engine->ReactReinf(assessments);
    ExpectHex({8, 4}, OrderOf(KitDivision0)->destination, "an ACTIVE order stays");
    // The same order is tried again with its flag removed, which shows that the flag alone had
    // held it back.
    OrderOf(KitDivision0)->flags = 0;
    engine->ReactReinf(assessments);
    EXPECT_LE(engine->danger(OrderOf(KitDivision0)->destination.x, OrderOf(KitDivision0)->destination.y), 10);
}

// Below danger 31 an arriving reinforcement advances all the way to the enemy; from 31 on it advances
// as a reserve, to the first hex within 10 of the enemy.
TEST_F(AIReserveFixture, AReinforcementAtTheDangerBoundaryAdvancesAsAReserve) {
    Place(*engine, KitInfantry0, 8, 4);
    Assessment(KitDivision0, {8, 4}).reinforcement = true;
    for (const int danger : {29, 30, 31, 32}) {
        SCOPED_TRACE(danger);
        // The previous round moved the destination, so the order is given again at (8, 4); the
        // assessment carries over unchanged.
        ListFreeAll(engine->orders[0]);
        GiveOrder(KitDivision0, {8, 4}, {8, 2}, {8, 6});
        engine->danger(8, 4) = danger;
        engine->ReactReinf(assessments);
        const HexPair to = OrderOf(KitDivision0)->destination;
        if (danger < 31)
            EXPECT_EQ(0, engine->danger(to.x, to.y)) << to.x << "," << to.y;
        else
            EXPECT_EQ(3, to.x) << "the first column within 10";
    }
}

// ---- The whole reaction ----

TEST_F(AIReactFixture, ObjectivesInDangerAreUsedOnlyWhenTheParametersAskForThem) {
    Fill([](int x, int) { return x; }, [](int x, int) { return x; });
    Place(*engine, KitDivHQ0, 1, 1);
    Place(*engine, KitInfantry0, 1, 1);
    // An ACTIVE order with danger 1 at its destination is already within the limit for reserves.
    // No hex is marked as front either, so a changed destination can come only from the objective.
    GiveOrder(KitDivision0, {1, 1}, {-1, -1}, {-1, -1}, OrderActive);
    Assessment(KitDivision0, {1, 1});
    engine->objectives(3, 5).nation = engine->ob.FindItem(KitArmy0)->nation;
    HexPositions listed;
    ListAppend(listed, HexPair{3, 5});
    engine->aiData.ReactToObjectives = false;
    engine->ReactLogic(assessments, listed);
    ExpectHex({1, 1}, OrderOf(KitDivision0)->destination, "problems only: none here");
    // Nothing but this flag changes between the two calls. The objective at (3, 5) has danger 3,
    // well within 50, and the division is free to go there.
    engine->aiData.ReactToObjectives = true;
    engine->ReactLogic(assessments, listed);
    ExpectHex({3, 5}, OrderOf(KitDivision0)->destination, "sent to the objective");
    ListFreeAll(listed);
}

} // namespace

// The A/I's fallbacks toward the headquarters or sideways, the combining of an organisation's companies
// in a hex, and helicopters escaping a surrounded hex or taking off near the enemy; on the kit's open
// ground, side 0 to move, the 1st Infantry Division under orders.
#include "AIMoveSupport.h"
#include "Item.h"
#include "UnitItem.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ai_move_test;

// Battle starts each situation on fresh ground, and Surround closes a ring of enemies round a hex.
// The tests then call one fallback, combining or helicopter action and read the path, the stacks
// and, for fallbacks, the log.
class FallbackFixture : public LoggedMoverFixture {
protected:
    // The default HexPair gives the order no headquarters location, which decides whether a
    // fallback has a place to head for. The ground is opened first so that nothing placed for an
    // earlier situation remains.
    void Battle(int enemyX, int enemyY, HexPair hqAt = HexPair{}) {
        OpenGround();
        Enemy(enemyX, enemyY);
        GiveOrder(KitDivision0, 0, 0, 0, hqAt);
    }

    // Enemy infantry on every neighbour of the hex, and on the hexes two steps out in the directions
    // given.
    void Surround(int x, int y, std::initializer_list<int> fartherToo = {}) {
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int nx, ny;
            // All six neighbours must be on the map, so this helper does not suit a hex on the
            // edge. A failure here leaves only the helper and not the calling test.
            ASSERT_TRUE(engine->Adjacent(d, x, y, nx, ny));
            Place(*engine, KitInfantry1, nx, ny);
            int fx, fy;
            if (std::find(fartherToo.begin(), fartherToo.end(), d.Value()) != fartherToo.end() &&
                engine->Adjacent(d, nx, ny, fx, fy))
                Place(*engine, KitInfantry1, fx, fy);
        }
        // The units were put down directly, so the danger values have to be worked out again
        // before a test relies on them.
        engine->MakeGradient();
    }
};

// The enemy at (9, 4); fallback distance 5.
TEST_F(FallbackFixture, AFallbackTowardTheHQStopsAtTheFirstSafeHexOfItsWay) {
    Battle(9, 4, HexPair{1, 4});
    Place(*engine, KitInfantry0, 6, 4); // danger 3
    // The list holds places in the stack, counted from 1, and the next argument of Fallback is its
    // length.
    int listed[1] = {1};
    // The log level is raised only around the call, so that the lines AILines looks for are
    // written, and is then put back.
    qx::_loglevel = 3;
    ASSERT_TRUE(engine->Fallback(6, 4, listed, 1, 5, path));
    qx::_loglevel = 0;
    const HexPair to = LastOfPath();
    // Danger is 3 at column 6 and grows by one with each column away from the enemy, so column 4
    // is the first with the required 5. The unit stops there although its headquarters is at
    // column 1.
    EXPECT_EQ(4, to.x);
    EXPECT_GE(engine->danger(to.x, to.y), 5);
    EXPECT_EQ(0, engine->StackCount(6, 4));
    const std::vector<std::string> lines = AILines("Fallback to");
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Fallback to  [" + std::to_string(to.x) + "," + std::to_string(to.y) + "]", lines[0]);
    EXPECT_TRUE(AILines("Parallel").empty());
}

TEST_F(FallbackFixture, WithoutAnHQAUnitWalksBackUntilItIsFarEnough) {
    Battle(9, 4);
    Place(*engine, KitInfantry0, 6, 4);
    int listed[1] = {1};
    ASSERT_TRUE(engine->Fallback(6, 4, listed, 1, 5, path));
    const HexPair to = LastOfPath();
    // Exactly 5, not merely enough: the walk ends as soon as the distance is reached.
    EXPECT_EQ(5, engine->danger(to.x, to.y));
    EXPECT_NE(0u, engine->TopCounter(to.x, to.y)->workFlags & XAIMoved);
}

TEST_F(FallbackFixture, AUnitFarEnoughMovesOnlySidewaysAndOnlyWithAnHQ) {
    // No HQ location, nothing sideways: no action.
    Battle(9, 4);
    Place(*engine, KitInfantry0, 4, 4); // danger 5
    int listed[1] = {1};
    // At danger 5 the unit is already far enough away, and without a headquarters there is no
    // direction for a sideways step. Refusing must leave the stack and the path untouched.
    EXPECT_FALSE(engine->Fallback(4, 4, listed, 1, 5, path));
    EXPECT_EQ(1, engine->StackCount(4, 4));
    EXPECT_EQ(nullptr, path.head);
    // An HQ up the column: a step no nearer the enemy and no farther from it.
    Battle(9, 4, HexPair{4, 0});
    Place(*engine, KitInfantry0, 4, 4);
    qx::_loglevel = 3;
    ASSERT_TRUE(engine->Fallback(4, 4, listed, 1, 5, path));
    qx::_loglevel = 0;
    const HexPair to = LastOfPath();
    EXPECT_EQ(1, HexDistance(4, 4, to.x, to.y));
    EXPECT_GE(engine->danger(to.x, to.y), 5);
    EXPECT_LE(HexDistance(to.x, to.y, 4, 0), HexDistance(4, 4, 4, 0));
    const std::vector<std::string> lines = AILines("Fallback to");
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Fallback to [" + std::to_string(to.x) + "," + std::to_string(to.y) + "]", lines[0]);
    // The sideways step writes this line as well as the plain one. The single match for "Fallback
    // to" above shows that AILines compares the start of a line, or it would have found both.
    EXPECT_EQ(1u, AILines("Parallel Fallback to [").size());
}

TEST_F(FallbackFixture, CompaniesOfTheOrganisationCombineExceptOnBeachesMinesOrAThinLine) {
    struct Case {
        const char* name;
        int terrain;
        int hexFlags;
        bool thin;
        int secondFatigue;
        bool combines;
    };
    const Case cases[] = {
        {"two companies", TerrainClear, 0, false, 0, true},
        {"on a beach", TerrainBeach, 0, false, 0, false},
        {"on mines", TerrainClear, HexMines1, false, 0, false},
        {"thin line", TerrainClear, 0, true, 0, false},
        {"different fatigue", TerrainClear, 0, false, 200, false},
    };
    for (const Case& c : cases) {
        Battle(9, 7);
        engine->HexAt(2, 3).terrain = c.terrain;
        engine->SetHexFlag(2, 3, c.hexFlags);
        engine->thinLine = c.thin;
        // The battalion takes place 1 and the two engineer companies places 2 and 3, which is why
        // the combined counter is looked for at place 2. Its strength of 160 is the 60 set here
        // plus the 100 the other company comes with.
        Place(*engine, KitInfantry0, 2, 3); // a battalion: not combinable
        Place(*engine, KitEngineer0, 2, 3).strength = 60;
        Place(*engine, KitEngineer0, 2, 3).fatigue = c.secondFatigue;
        ListFreeAll(path);
        count = 0;
        EXPECT_EQ(c.combines, engine->AutoCombine(2, 3, path, units, count)) << c.name;
        EXPECT_EQ(c.combines ? 2 : 3, engine->StackCount(2, 3)) << c.name;
        if (!c.combines)
            continue;
        EXPECT_EQ(1, count);
        EXPECT_EQ(2, units[0]);
        const ListNode<Counter>* combined = ListNodeAt(engine->stacks(2, 3), 2);
        ASSERT_NE(nullptr, combined);
        EXPECT_EQ(160, combined->value.strength);
        EXPECT_NE(0u, combined->value.flags & CounterCombined);
        EXPECT_EQ(1, ListCount(path));
        EXPECT_EQ(0u, std::string(engine->stepMessage.c_str()).find("Combining units"));
        // Combined once: nothing more to do here.
        ListFreeAll(path);
        // One combined company and a battalion are left, which make no further pair, so repeated
        // calls come to an end.
        EXPECT_FALSE(engine->AutoCombine(2, 3, path, units, count)) << c.name;
    }
}

TEST_F(FallbackFixture, AHexIsSurroundedWhenTheSideHoldsItAndTheEnemyEveryNeighbour) {
    Battle(9, 7);
    Place(*engine, KitHelicopter0, 4, 4);
    EXPECT_FALSE(engine->HexSurrounded(4, 4));
    Surround(4, 4);
    EXPECT_TRUE(engine->HexSurrounded(4, 4));
    EXPECT_FALSE(engine->HexSurrounded(4, 3)); // held by the enemy
    // On the map's edge only the neighbours on the map count.
    Battle(9, 7);
    Place(*engine, KitInfantry0, 0, 0);
    // Surround cannot be used in the corner because it insists on six neighbours. Directions that
    // lead off the map are skipped here.
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (engine->Adjacent(d, 0, 0, nx, ny))
            Place(*engine, KitInfantry1, nx, ny);
    }
    EXPECT_TRUE(engine->HexSurrounded(0, 0));
}

TEST_F(FallbackFixture, FlyingHelicoptersEscapeTwoHexesOverTheEnemy) {
    Battle(9, 7);
    Place(*engine, KitInfantry0, 4, 4);
    Place(*engine, KitHelicopter0, 4, 4).flags |= CounterTravel;
    Surround(4, 4);
    ASSERT_TRUE(engine->HelicopterEscape(path, units, count, 4, 4));
    EXPECT_EQ(1, count);
    EXPECT_EQ(2, units[0]); // its place in the hex it left
    // Three hexes: the start, the enemy-held neighbour flown over and the landing place. The check
    // is fatal because the second node is read next.
    ASSERT_EQ(3, ListCount(path));
    const HexPair between = path.head->next->value;
    const HexPair to = LastOfPath();
    EXPECT_EQ(1, HexDistance(4, 4, between.x, between.y));
    EXPECT_EQ(2, HexDistance(4, 4, to.x, to.y));
    EXPECT_EQ(1, engine->StackCount(4, 4));
    ASSERT_NE(nullptr, engine->TopCounter(to.x, to.y));
    EXPECT_EQ(KitUnitItem(*engine, KitHelicopter0), engine->TopCounter(to.x, to.y)->unit);
}

TEST_F(FallbackFixture, NoEscapeWhenEveryHexTwoStepsOutIsTheEnemys) {
    Battle(9, 7);
    Place(*engine, KitHelicopter0, 4, 4).flags |= CounterTravel;
    // The six values are the single direction bits, so the hex two steps out in each straight
    // direction is taken. The other hexes at distance 2 stay free, and the refusal shows that an
    // escape flies in a straight line only.
    Surround(4, 4, {1, 2, 4, 8, 16, 32});
    // The leftover path and count are there on purpose: a refused escape must clear both, so that
    // its caller does not act on old values.
    ListAppend(path, HexPair{1, 1});
    count = 5;
    EXPECT_FALSE(engine->HelicopterEscape(path, units, count, 4, 4));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, path.head);
    EXPECT_EQ(1, engine->StackCount(4, 4));
    // Landed helicopters do not fly out.
    Battle(9, 7);
    Place(*engine, KitHelicopter0, 4, 4);
    Surround(4, 4);
    EXPECT_FALSE(engine->HelicopterEscape(path, units, count, 4, 4));
}

TEST_F(FallbackFixture, LandedHelicoptersTakeOffWithinContactRange) {
    struct Case {
        int enemyX; // the enemy at (enemyX, 4), the helicopter at (4, 4)
        bool takesOff;
    };
    // The two cases lie on either side of the limit: an enemy 3 hexes away makes the helicopter
    // take off, one 4 away does not.
    for (const Case c : {Case{7, true}, Case{8, false}}) {
        Battle(c.enemyX, 4);
        Counter& copter = Place(*engine, KitHelicopter0, 4, 4);
        ListFreeAll(path);
        count = 0;
        EXPECT_EQ(c.takesOff, engine->HelicopterTakeOff(4, 4, path, units, count)) << c.enemyX;
        EXPECT_EQ(c.takesOff, (copter.flags & CounterTravel) != 0) << c.enemyX;
        if (c.takesOff) {
            EXPECT_EQ(1, count);
            EXPECT_EQ(1, units[0]);
            // Taking off is an action in place, so the path has one hex and the counter is still
            // in its stack, where its travel flag can be read.
            EXPECT_EQ(1, ListCount(path));
        }
    }
}

} // namespace

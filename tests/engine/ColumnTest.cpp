// Column moves along a road running up and down through (3, 3).
#include "MoveSupport.h"

#include <vector>

namespace {

using namespace move_test;

// The tests share a short road: behind, source and ahead are joined through source, while aside is
// a neighbour with no road until a test draws one. BeginColumn moves units from source to ahead,
// then NextColumnStep looks for a stack to fill the emptied hex.
class ColumnTest : public MoveFixture {
protected:
    void SetUp() override {
        MoveFixture::SetUp();
        engine->side = 0;
        Side(source.x, source.y, DirectionSet::Down, FeaturePrimary);
        Side(source.x, source.y, DirectionSet::Up, FeaturePrimary);
        ahead = Next(source.x, source.y, DirectionSet::Down);
        behind = Next(source.x, source.y, DirectionSet::Up);
        aside = Next(source.x, source.y, DirectionSet::UpRight);
    }

    Counter& Travelling(int unit, HexPair at) {
        // Place does not put the unit in travel mode here, so the flag is added by hand; the or
        // keeps flags already set.
        Counter& c = Place(*engine, unit, at.x, at.y);
        c.flags |= CounterTravel;
        return c;
    }

    const HexPair source{3, 3};
    HexPair ahead;
    HexPair behind;
    HexPair aside;
};

TEST_F(ColumnTest, TheStackBehindFollowsIntoTheVacatedHexAndTheColumnEnds) {
    Travelling(KitInfantry0, source);
    Travelling(KitArmour0, behind);
    std::vector<int> positions;
    // An empty positions list still moves the single unit in the hex, as the two counts below
    // show.
    EXPECT_EQ("", std::string(engine->BeginColumn(source.x, source.y, ahead.x, ahead.y, positions).c_str()));
    EXPECT_EQ(1, engine->StackCount(ahead.x, ahead.y));
    EXPECT_EQ(0, engine->StackCount(source.x, source.y));
    HexPair next;
    HexPair from;
    // On success next is the hex the follower came from and from is the hex it filled. When
    // nothing follows, the reply is still empty and next.x is -1.
    EXPECT_EQ("", std::string(engine->NextColumnStep(next, from, positions).c_str()));
    EXPECT_EQ(behind.x, next.x);
    EXPECT_EQ(behind.y, next.y);
    EXPECT_EQ(source.x, from.x);
    EXPECT_EQ(1, engine->StackCount(source.x, source.y));
    EXPECT_EQ(0, engine->StackCount(behind.x, behind.y));
    // Only the column's own hexes are around the emptied hex now: nothing more to move.
    EXPECT_EQ("", std::string(engine->NextColumnStep(next, from, positions).c_str()));
    EXPECT_EQ(-1, next.x);
    EXPECT_EQ(behind.x, from.x);
}

TEST_F(ColumnTest, TwoRoadJoinedStacksBehindAreAmbiguous) {
    // The extra road joins aside to source as well. It is of another road class than the one to
    // behind, yet that does not settle the choice.
    Side(source.x, source.y, DirectionSet(source.x, source.y, aside.x, aside.y), FeatureSecondary);
    Travelling(KitInfantry0, source);
    Travelling(KitArmour0, behind);
    Travelling(KitEngineer0, aside);
    std::vector<int> positions;
    engine->BeginColumn(source.x, source.y, ahead.x, ahead.y, positions);
    HexPair next;
    HexPair from;
    EXPECT_EQ("Ambiguous next unit to move by column",
              std::string(engine->NextColumnStep(next, from, positions).c_str()));
    // The refusal leaves both candidate stacks where they stood, and next.x is -1 as it is when
    // the column ends.
    EXPECT_EQ(-1, next.x);
    EXPECT_EQ(1, engine->StackCount(behind.x, behind.y));
    EXPECT_EQ(1, engine->StackCount(aside.x, aside.y));
}

TEST_F(ColumnTest, OnlyTheLeadingUnitsWithinTheRoadLimitMoveEachInTravelMode) {
    const Counter& a = Place(*engine, KitInfantry0, source.x, source.y);
    const Counter& b = Place(*engine, KitEngineer0, source.x, source.y);
    Place(*engine, KitArmour0, source.x, source.y);
    // The limit equals the first two units together, so reaching it exactly is allowed and the
    // third unit goes over it. The positions list is cut from three entries to two to match.
    engine->pdata.maxRoad = Count::StackingPoints(a) + Count::StackingPoints(b);
    std::vector<int> positions{1, 2, 3};
    EXPECT_EQ("", std::string(engine->BeginColumn(source.x, source.y, ahead.x, ahead.y, positions).c_str()));
    EXPECT_EQ(2u, positions.size());
    EXPECT_EQ(2, engine->StackCount(ahead.x, ahead.y));
    EXPECT_EQ(1, engine->StackCount(source.x, source.y));
    // These units were placed without the travel flag, so BeginColumn must have set it; the unit
    // left behind stays without it.
    for (const ListNode<Counter>* n = engine->stacks(ahead.x, ahead.y).head; n; n = n->next)
        EXPECT_TRUE(n->value.flags & CounterTravel);
    EXPECT_FALSE(engine->TopCounter(source.x, source.y)->flags & CounterTravel);
    // A first unit above the limit still moves alone.
    engine->pdata.maxRoad = 0;
    // The unit left at source is now alone there, so its position is 1, and ahead grows from two
    // units to three.
    positions = {1};
    EXPECT_EQ("", std::string(engine->BeginColumn(source.x, source.y, ahead.x, ahead.y, positions).c_str()));
    EXPECT_EQ(3, engine->StackCount(ahead.x, ahead.y));
}

TEST_F(ColumnTest, AnEmptySourceSaysSo) {
    std::vector<int> positions;
    EXPECT_EQ("Source hex is empty",
              std::string(engine->BeginColumn(source.x, source.y, ahead.x, ahead.y, positions).c_str()));
}

} // namespace

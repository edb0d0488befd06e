// The boxes of the side to move's orders: the hexes of each organisation's units, on the map and due
// as reinforcements, the box of its line units and its own headquarters.
#include "AIGridSupport.h"
#include "CompoundItem.h"
#include "UnitItem.h"

namespace {

using namespace ai_grid_test;

// The box tests compare all four edges through this helper, given as the low corner and then the
// high one. The label is needed because a failure is reported at these lines and not at the
// caller's. Most tests start from the fixture's orders and rebuild the boxes with RedoAIBoxes
// before they check or extend them; the last one works on an order outside the lists.
void ExpectBox(const BoundingBox& box, int xmin, int ymin, int xmax, int ymax, const char* what) {
    EXPECT_EQ(xmin, box.xmin) << what;
    EXPECT_EQ(xmax, box.xmax) << what;
    EXPECT_EQ(ymin, box.ymin) << what;
    EXPECT_EQ(ymax, box.ymax) << what;
}

// Side 0: the 1st Infantry Division's infantry at (2, 2), artillery at (6, 5) and HQ at (3, 4); the
// army HQ due at (9, 7). Side 1's division at (7, 1).
class AIBoxFixture : public AIGridFixture {
protected:
    void SetUp() override {
        AIGridFixture::SetUp();
        Place(*engine, KitInfantry0, 2, 2);
        Place(*engine, KitArtillery0, 6, 5);
        Place(*engine, KitDivHQ0, 3, 4);
        Place(*engine, KitInfantry1, 7, 1);
        Reinforce group;
        ListAppend(group.counters, Counter(KitUnitItem(*engine, KitArmyHQ0)));
        group.arrival = HexPair{9, 7};
        ListAppend(engine->reinforcements[0], group);
        division = AddOrder(0, KitDivision0);
        army = AddOrder(0, KitArmy0);
        enemy = AddOrder(1, KitDivision1);
        // The enemy's unit stands at (7, 1), outside this made-up box, so a rebuild that touched
        // side 1 would show.
        enemy->box = BoundingBox(1, 1, 2, 2);
    }

    // The headquarters hex starts at (0, 0), a real hex, so that a later -1 proves the engine
    // wrote it. The returned pointer refers to the order inside the list and holds only while that
    // order stays there.
    Order* AddOrder(int side, int organisation) {
        Order order;
        order.organisation = KitItem(*engine, organisation);
        order.hqAt = HexPair{0, 0};
        return &ListAppend(engine->orders[side], order)->value;
    }

    Order* division = nullptr;
    Order* army = nullptr;
    Order* enemy = nullptr;
};

TEST_F(AIBoxFixture, RedoingTheBoxesCoversTheUnitsOnTheMapAndDueAndFindsEachOwnHQ) {
    engine->RedoAIBoxes();
    ExpectBox(division->box, 2, 2, 6, 5, "division box");
    // The artillery at (6, 5) and the HQ at (3, 4) widen the first box only; the second keeps to
    // the infantry's hex.
    ExpectBox(division->secondBox, 2, 2, 2, 2, "division second box");
    ASSERT_NE(nullptr, division->hq.unit);
    EXPECT_EQ(KitDivHQ0, division->hq.unit->id);
    EXPECT_EQ(3, division->hqAt.x);
    EXPECT_EQ(4, division->hqAt.y);
    // The army HQ is not on the map yet, but its arrival hex (9, 7) already sets the high corner.
    ExpectBox(army->box, 2, 2, 9, 7, "army box");
    ExpectBox(army->secondBox, 2, 2, 2, 2, "army second box");
    ASSERT_NE(nullptr, army->hq.unit);
    EXPECT_EQ(KitArmyHQ0, army->hq.unit->id);
    EXPECT_EQ(9, army->hqAt.x);
    // The other side's orders keep their boxes.
    ExpectBox(enemy->box, 1, 1, 2, 2, "enemy box");

    // Clearing goes by the side to move too, so the enemy's box is still there afterwards.
    engine->ClearAIBoxes();
    EXPECT_TRUE(division->box.IsEmpty());
    EXPECT_TRUE(army->secondBox.IsEmpty());
    EXPECT_EQ(nullptr, division->hq.unit);
    EXPECT_EQ(-1, army->hqAt.x);
    EXPECT_FALSE(enemy->box.IsEmpty());
}

TEST_F(AIBoxFixture, AnOrganisationWithoutItsOwnHQOnTheMapHasNone) {
    ListFreeAll(engine->reinforcements[0]);
    engine->RedoAIBoxes();
    ExpectBox(army->box, 2, 2, 6, 5, "army box");
    EXPECT_EQ(nullptr, army->hq.unit);
    EXPECT_EQ(-1, army->hqAt.x);
}

TEST_F(AIBoxFixture, AGroupDueOffTheMapIsLeftOut) {
    engine->reinforcements[0].head->value.arrival = HexPair{-1, -1};
    engine->RedoAIBoxes();
    ExpectBox(army->box, 2, 2, 6, 5, "army box");
}

TEST_F(AIBoxFixture, ATakenHexExtendsTheBoxesOfTheOrdersItsUnitsBelongTo) {
    engine->RedoAIBoxes();
    // The armour at (8, 0) pulls the low y from 2 to 0 and the high x from 6 to 8. The army's box
    // already reached x 9, so only its low y moves.
    Place(*engine, KitArmour0, 8, 0);
    engine->UpdateAIBoxes(8, 0);
    ExpectBox(division->box, 2, 0, 8, 5, "division box");
    ExpectBox(division->secondBox, 2, 0, 8, 2, "division second box");
    ExpectBox(army->box, 2, 0, 9, 7, "army box");
}

TEST_F(AIBoxFixture, ASingleOrdersBoxesWithOrWithoutTheSecondBox) {
    Order order;
    order.organisation = KitItem(*engine, KitDivision0);
    // The calls add up in one order: the HQ's hex gives x 3 and y 4 to the first box, the
    // infantry's gives 2 and 2 to both.
    engine->UpdateAIBox(3, 4, order);
    engine->UpdateAIBox(2, 2, order);
    engine->UpdateAIBox(7, 1, order); // the other side's hex
    ExpectBox(order.box, 2, 2, 3, 4, "box");
    ExpectBox(order.secondBox, 2, 2, 2, 2, "second box");
    EXPECT_EQ(3, order.hqAt.x);

    BoundingBox box;
    Counter hq;
    HexPair hqAt;
    // Neither hex holds the division's HQ, so the counter and its hex stay as they were
    // constructed.
    engine->UpdateAIBox(2, 2, order.organisation, box, hq, hqAt);
    engine->UpdateAIBox(6, 5, order.organisation, box, hq, hqAt);
    ExpectBox(box, 2, 2, 6, 5, "box without a second box");
    EXPECT_EQ(nullptr, hq.unit);
    EXPECT_EQ(-1, hqAt.x);
}

} // namespace

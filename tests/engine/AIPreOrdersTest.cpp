// The scenario's pre-orders as A/I orders: the turns they stay in force, direct orders until the next
// one takes over, hold orders revoked after heavy losses, taken objectives moved on to the enemy, the
// formations without an order told to hold, the units' order marks, and the walk over the list.
#include "AIOrdersSupport.h"
#include "CompoundItem.h"
#include "PreOrder.h"

#include <cstdio>

namespace {

using namespace ai_orders_test;

class AIPreOrdersTest : public OrdersFixture {
protected:
    void SetUp() override {
        OrdersFixture::SetUp();
        Put(DivAHQ0, 2, 5);
        Put(DivAInf0, 3, 4);
        Put(DivAArm0, 3, 6);
        Put(DivBHQ0, 2, 9);
        Put(DivBInf0, 3, 9);
        Put(DivAHQ1, 15, 5);
        Put(DivAInf1, 15, 6);
        engine->MakeGradient();
    }

    PreOrder& AddPreOrder(int id, int x, int y, int startTurn, bool direct = false, int endTurn = 0) {
        PreOrder preOrder;
        preOrder.formation = ItemOf(id);
        preOrder.x = x;
        preOrder.y = y;
        preOrder.startTurn = startTurn;
        preOrder.direct = direct;
        preOrder.endTurn = endTurn;
        return ListAppend(engine->preOrders, preOrder)->value;
    }

    void AtTurn(int turn) {
        engine->turn = turn;
        engine->SetPreOrders(0);
    }

    uint32_t FlagsOf(int id) const {
        const Order* order = OrderOf(id);
        return order ? order->flags : 0xFFFFu;
    }
};

TEST_F(AIPreOrdersTest, APreOrderWithoutAnEndStaysInForceForItsDurationThenGoes) {
    AddPreOrder(DivA0, 8, 5, 3);
    AtTurn(2);
    EXPECT_EQ(FlagsOf(DivA0), XHoldOrder | OrderDirect | XParentOrder) << "not yet in force: hold";
    for (int turn = 3; turn <= 12; ++turn) {
        AtTurn(turn);
        EXPECT_EQ(DestinationOf(DivA0), (HexPair{8, 5})) << "turn " << turn;
        EXPECT_EQ(FlagsOf(DivA0), OrderActive) << "turn " << turn;
    }
    ASSERT_EQ(ListCount(engine->preOrders), 1);
    EXPECT_EQ(engine->preOrders.head->value.endTurn, 13);
    AtTurn(13);
    EXPECT_EQ(engine->preOrders.head, nullptr);
    EXPECT_EQ(FlagsOf(DivA0) & (OrderActive | XHoldOrder), 0u) << "an expired order keeps no flag";
    EXPECT_EQ(AILines("Order Expired").size(), 1u);
}

TEST_F(AIPreOrdersTest, ADirectPreOrderStandsUntilTheNextOneTakesOver) {
    AddPreOrder(DivA0, 8, 5, 1, true);
    AddPreOrder(DivA0, 10, 3, 30);
    AtTurn(20);
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{8, 5}));
    EXPECT_EQ(FlagsOf(DivA0), OrderActive | OrderDirect);
    AtTurn(29);
    ASSERT_EQ(ListCount(engine->preOrders), 1) << "the next one starts on the following turn";
    EXPECT_EQ(AILines("New Order").size(), 1u);
    AtTurn(30);
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{10, 3}));
    EXPECT_EQ(FlagsOf(DivA0), OrderActive);
}

// The threshold is 50 per cent of the men the division had: exactly half lost holds; one man more
// revokes the hold, and the division falls back to its HQ.
TEST_F(AIPreOrdersTest, AHoldOrderIsRevokedOnlyAboveTheLossThreshold) {
    ListFreeAll(engine->stacks(3, 6));
    Units::StrengthTallies full;
    int totals[2] = {0, 0};
    engine->MapFullValues(full, totals);
    const int men = full[DivA0].byClass[ClassMen];
    ASSERT_EQ(men % 2, 0);
    PreOrder& hold = AddPreOrder(DivA0, -1, -1, 1, true);
    Counter& rifles = *engine->TopCounter(3, 4);
    rifles.strength -= men / 2;
    AtTurn(1);
    EXPECT_EQ(FlagsOf(DivA0), XHoldOrder | OrderDirect);
    EXPECT_TRUE(hold.direct);
    rifles.strength -= 1;
    AtTurn(2);
    char revoked[100];
    std::snprintf(revoked, sizeof revoked, "Revoked Loss Threshold [50%%] Losses Suffered [%.2lf%%]",
                  (men / 2 + 1) * 100.0 / men);
    EXPECT_EQ(AILines(revoked).size(), 1u) << revoked;
    EXPECT_EQ(AILines("Fallback to Parent HQ Location [2,5]").size(), 1u);
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{2, 5}));
    EXPECT_EQ(FlagsOf(DivA0), OrderActive);
    EXPECT_FALSE(hold.direct);
    EXPECT_EQ(hold.startTurn, 2);
    EXPECT_EQ(hold.endTurn, 12) << "a move order for the usual duration";

    engine->aiData.HoldLossThreshold[0] = 0;
    PreOrder& other = AddPreOrder(DivB0, -1, -1, 1, true);
    engine->TopCounter(3, 9)->strength = 1;
    AtTurn(3);
    EXPECT_TRUE(other.direct) << "a threshold of 0 never revokes";
}

// The tables are as long as the order of battle's ids; a formation beyond them is left alone.
TEST_F(AIPreOrdersTest, AFormationBeyondTheStrengthTablesIsSkipped) {
    for (const HexPair hex : {HexPair{2, 9}, HexPair{3, 9}, HexPair{15, 5}, HexPair{15, 6}})
        ListFreeAll(engine->stacks(hex.x, hex.y));
    Reinforce group; // the division is due, so its order is built
    ListAppend(group.counters, Counter(KitUnitItem(*engine, DivBInf0)));
    group.arrival = HexPair{0, 9};
    ListAppend(engine->reinforcements[0], group);
    PreOrder& hold = AddPreOrder(DivB0, -1, -1, 1, true);
    engine->ob.idCount = DivB0;
    AtTurn(1);
    EXPECT_TRUE(hold.direct);
    EXPECT_EQ(FlagsOf(DivB0), XHoldOrder | OrderDirect);
}

// Only with the switch on and the side attacking: the rifles stand on the objective, and the enemy next
// to it becomes the new destination.
TEST_F(AIPreOrdersTest, ATakenObjectiveMovesOnToAnEnemyNeighbour) {
    PreOrder& preOrder = AddPreOrder(DivA0, 3, 4, 1);
    engine->attackPosture = true;
    AtTurn(1);
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{3, 4})) << "the switch is off";

    engine->aiData.ReplaceTakenObjectives = true;
    Put(DivBArm1, 3, 3); // Up of (3, 4)
    AtTurn(2);
    EXPECT_EQ(AILines("Objective Taken [3,4]").size(), 1u);
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{3, 3}));
    EXPECT_EQ(preOrder.startTurn, 2);

    ListFreeAll(engine->stacks(3, 3));
    Put(DivAInf0, 3, 3);
    engine->RedoAIBoxes();
    AtTurn(3);
    EXPECT_EQ(engine->preOrders.head, nullptr) << "taken, with no enemy beside it: the pre-order ends";

    engine->attackPosture = false;
    Put(DivBArm1, 3, 5); // Down of (3, 4)
    AddPreOrder(DivA0, 3, 4, 3);
    AtTurn(4);
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{3, 4})) << "a side that defends keeps its objective";
}

// Three expiring records in a row all go in one walk, and the record after them is still seen.
TEST_F(AIPreOrdersTest, EveryRecordIsVisitedOnceWhileExpiredOnesAreRemoved) {
    AddPreOrder(DivA0, 8, 5, 1, false, 2);
    AddPreOrder(DivB0, 8, 9, 1, false, 2);
    AddPreOrder(Army0, 8, 7, 1, false, 2);
    AddPreOrder(DivA1, 10, 5, 1); // the other side's
    AddPreOrder(DivA0, 6, 6, 2);
    AtTurn(2);
    EXPECT_EQ(AILines("Order Expired").size(), 3u);
    ASSERT_EQ(ListCount(engine->preOrders), 2);
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{6, 6}));
    EXPECT_EQ(OrderOf(DivA1), nullptr);
}

// A pre-order still to come makes its formation hold, marked as ordered through its parent; the
// sub-formations without an order follow, and the units are marked.
TEST_F(AIPreOrdersTest, AFormationWithoutAnOrderHoldsAndItsUnitsAreMarked) {
    AddPreOrder(Army0, 8, 7, 5);
    AtTurn(1);
    EXPECT_EQ(AILines("Missing Order For Org [1st Army] [1] PreOrder Dest [8,7] Turn [5] ").size(), 1u);
    EXPECT_EQ(FlagsOf(Army0), XHoldOrder | OrderDirect | XParentOrder);
    EXPECT_EQ(FlagsOf(DivA0), XHoldOrder | OrderDirect | XParentOrder)
        << "a division with its own HQ follows";
    EXPECT_TRUE(engine->TopCounter(3, 4)->workFlags & XHasAIHoldOrder);
    EXPECT_TRUE(engine->TopCounter(3, 9)->workFlags & XHasAIHoldOrder);

    AtTurn(5);
    EXPECT_EQ(FlagsOf(Army0), OrderActive);
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{8, 7})) << "its parent's order";
    EXPECT_EQ(FlagsOf(DivA0), OrderActive | XParentOrder);
    EXPECT_TRUE(engine->TopCounter(3, 4)->workFlags & XHasAIOrder);
    EXPECT_FALSE(engine->TopCounter(3, 4)->workFlags & XHasAIHoldOrder);

    AddPreOrder(DivB0, 4, 9, 5, true);
    AtTurn(6);
    EXPECT_EQ(DestinationOf(DivB0), (HexPair{4, 9})) << "an order of its own stands";
}

} // namespace

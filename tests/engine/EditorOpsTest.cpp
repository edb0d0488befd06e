// The editor's engine operations: the A/I order list kept in order and renumbered, placement with its
// checks, the header setters and the header's working copy.
#include "EngineKit.h"
#include "Item.h"
#include "ScenarioHeader.h"
#include "UnitItem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

// Runs the editor's engine operations on small set-ups and checks what the engine holds
// afterwards. For the order list, rows of Order become engine orders through Make, Fill puts them
// in the list as they stand, one operation runs, and Listed turns the result into a line of text
// to compare. The other tests place counters, set the visibility, and take a ScenarioHeader
// through Load, Check and Apply. Load comes first there, so that the fields a test leaves alone
// keep the engine's values when Apply writes the header back.
struct Order {
    int formation;
    int turn;
    // -1 here and in operation marks a free order, one that belongs to no strategy.
    int strategy = -1;
    int operation = -1;
    int x = 1; // tells orders of the same formation and turn apart
};

class EditorOpsTest : public EngineFixture {
protected:
    // The formation id is looked up in this fixture's engine, so the order points at a formation
    // of that engine. Strategy and operation are set afterwards, as the constructor call does not
    // carry them.
    PreOrder Make(const Order& order) const {
        PreOrder made(KitItem(*engine, order.formation), order.x, 1, order.turn, 0);
        made.strategy = order.strategy;
        made.operation = order.operation;
        return made;
    }
    // Replaces the whole list, so a test can start again from the same orders after an operation
    // has changed them. Appending directly keeps the order given, without the sorting of
    // AddPreOrder.
    void Fill(const std::vector<Order>& orders) {
        ListFreeAll(engine->preOrders);
        for (const Order& order : orders)
            ListAppend(engine->preOrders, Make(order));
    }
    // "formation:turn/strategy.operation@x" per order.
    std::string Listed() const {
        // For example, formation 3 on turn 5, free and with x 9, reads "3:5/-1.-1@9"; orders are
        // parted by single spaces and an empty list gives an empty string.
        std::string text;
        for (const ListNode<PreOrder>* node = engine->preOrders.head; node; node = node->next) {
            const PreOrder& o = node->value;
            text += (text.empty() ? "" : " ") + std::to_string(o.formation->id) + ":" +
                    std::to_string(o.startTurn) + "/" + std::to_string(o.strategy) + "." +
                    std::to_string(o.operation) + "@" + std::to_string(o.x);
        }
        return text;
    }
};

// In the listed text these three appear as 3, 1 and 14. The lists below use them in that sequence,
// which shows that formations are not sorted by id.
constexpr int A = KitDivision0;
constexpr int B = KitArmy0;
constexpr int C = KitDivision1;

TEST_F(EditorOpsTest, AddingAnOrderKeepsEachFormationTogetherByTurn) {
    struct Case {
        const char* what;
        std::vector<Order> before;
        Order added;
        const char* after;
    };
    // The added order has x 9 and those before it x 1, so the text shows where it landed and
    // whether it replaced another. Grouping goes before turn: the order of formation 1 for turn 7
    // stands ahead of formation 14's for turn 4.
    const Case cases[] = {
        {"between its turns", {{A, 2}, {A, 5}}, {A, 3, -1, -1, 9}, "3:2/-1.-1@1 3:3/-1.-1@9 3:5/-1.-1@1"},
        {"before its first", {{A, 2}, {A, 5}}, {A, 1, -1, -1, 9}, "3:1/-1.-1@9 3:2/-1.-1@1 3:5/-1.-1@1"},
        {"replaces its free order of the turn",
         {{A, 2}, {A, 5}},
         {A, 5, -1, -1, 9},
         "3:2/-1.-1@1 3:5/-1.-1@9"},
        {"follows a strategy's order of the turn",
         {{A, 2}, {A, 5, 1, 1}},
         {A, 5, -1, -1, 9},
         "3:2/-1.-1@1 3:5/1.1@1 3:5/-1.-1@9"},
        {"after its last, before the next formation",
         {{A, 2}, {B, 1}, {C, 4}},
         {B, 7, -1, -1, 9},
         "3:2/-1.-1@1 1:1/-1.-1@1 1:7/-1.-1@9 14:4/-1.-1@1"},
        {"a first order goes to the end",
         {{A, 2}, {B, 1}},
         {C, 4, -1, -1, 9},
         "3:2/-1.-1@1 1:1/-1.-1@1 14:4/-1.-1@9"},
        {"into an empty list", {}, {C, 4, -1, -1, 9}, "14:4/-1.-1@9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.before);
        engine->AddPreOrder(Make(c.added));
        EXPECT_EQ(Listed(), c.after);
    }
}

TEST_F(EditorOpsTest, RemovingStrategiesAndOperationsFreesTheirOrdersAndClosesTheNumbers) {
    const std::vector<Order> orders = {{A, 1, 1, 1}, {A, 2, 1, 2}, {A, 3, 1, 3},
                                       {B, 1, 2, 2}, {B, 2, 3, 1}, {C, 1}};
    Fill(orders);
    engine->StrategyRemoved(2);
    // The order 2.2 of the removed strategy becomes free, and strategy 3 moves down to 2, so 3.1
    // reads 2.1. Strategy 1 is untouched.
    EXPECT_EQ(Listed(), "3:1/1.1@1 3:2/1.2@1 3:3/1.3@1 1:1/-1.-1@1 1:2/2.1@1 14:1/-1.-1@1");
    Fill(orders);
    engine->OperationRemoved(1, 2);
    // Within strategy 1, operation 2 is freed and 1.3 becomes 1.2. The order 2.2 keeps its number
    // because it belongs to another strategy.
    EXPECT_EQ(Listed(), "3:1/1.1@1 3:2/-1.-1@1 3:3/1.2@1 1:1/2.2@1 1:2/3.1@1 14:1/-1.-1@1");
    Fill(orders);
    engine->RemovePreOrder(Make({C, 1}));
    engine->RemovePreOrder(Make({A, 1})); // owned by a strategy: stays
    // Six orders less the free one of formation 14 leave five.
    EXPECT_EQ(ListCount(engine->preOrders), 5);
}

TEST_F(EditorOpsTest, PlacementRefusesMixedSidesAndOverstackingExceptAtTheEdge) {
    Counter infantry0;
    infantry0.unit = KitUnitItem(*engine, KitInfantry0);
    infantry0.strength = infantry0.unit->strength;
    // Copied with its strength; the unit set next is what puts it on the other side.
    Counter infantry1 = infantry0;
    infantry1.unit = KitUnitItem(*engine, KitInfantry1);
    // Holds the hex for one side beforehand, so the first case meets a mixed stack and the second
    // a friendly one.
    Place(*engine, KitInfantry1, 6, 3);
    struct Case {
        const Counter* counter;
        int x, y;
        const char* refusal;
    };
    const Case cases[] = {
        {&infantry0, 6, 3, "Cannot mix units from different sides in same hex"},
        {&infantry1, 6, 3, ""},
        {&infantry0, 3, 3, ""},
    };
    for (const Case& c : cases) {
        // Counted afresh for each case, because accepted counters stay on the map for the cases
        // after it.
        const int before = ListCount(engine->stacks(c.x, c.y));
        EXPECT_STREQ(engine->CheckPlacement(*c.counter, c.x, c.y).c_str(), c.refusal);
        // CheckPlacement does more than check: an empty answer means the counter has been added,
        // while a refusal leaves the stack as it was.
        EXPECT_EQ(ListCount(engine->stacks(c.x, c.y)), before + (c.refusal[0] == '\0' ? 1 : 0));
    }
    // An inner hex fills up; a map-edge hex takes any number.
    const int room = engine->pdata.maxStacking / Count::StackingPoints(infantry0) + 2;
    CharString refusal;
    // Stops at the first refusal, so the text checked below is that of the counter that no longer
    // fitted.
    for (int i = 0; i < room && refusal.Length() == 0; ++i)
        refusal = engine->CheckPlacement(infantry0, 3, 3);
    EXPECT_STREQ(refusal.c_str(), "Placement exceeds maximum stack limitation");
    for (int i = 0; i < room; ++i)
        EXPECT_STREQ(engine->CheckPlacement(infantry0, 0, 3).c_str(), "");
}

TEST_F(EditorOpsTest, VisibilityIsHeldWithinItsRangeTheMaximumWinning) {
    // Each row is value, minimum, maximum and expected result. In the first the bounds cross: 4
    // with minimum 5 and maximum 3 gives 3, as the maximum wins. The others are raised to 5,
    // lowered to 9 and left at 7.
    const int cases[][4] = {{4, 5, 3, 3}, {1, 5, 9, 5}, {12, 2, 9, 9}, {7, 2, 9, 7}};
    for (const auto& c : cases) {
        engine->SetVisibility(c[0], c[1], c[2]);
        EXPECT_EQ(engine->visibility, c[3]);
        // The bounds are stored as given, even when the minimum is above the maximum.
        EXPECT_EQ(engine->visibilityMin, c[1]);
        EXPECT_EQ(engine->visibilityMax, c[2]);
    }
}

// Storm and early termination are ground flags: the option flags, which the game sets at start and in
// which bit 0 is phased play, stay untouched by the header.
TEST_F(EditorOpsTest, TheHeaderPutsStormAndEarlyTerminationInTheGroundFlags) {
    // A known value other than zero, so that Apply clearing or overwriting the option flags would
    // show.
    engine->optionFlags = OptionManualDefensiveFire;
    ScenarioHeader header;
    header.Load(*engine);
    header.storm = true;
    header.earlyTermination = true;
    // The first argument is the side that moves first, checked below as firstSide.
    header.start = Phase(1, MovementPhase, Date(1944, 6, 7, 6));
    header.start.lastTurn = 12;
    ASSERT_STREQ(header.Check().c_str(), "");
    header.Apply(*engine);
    // Compared for equality, so a stray third flag would fail as well.
    EXPECT_EQ(engine->groundFlags, GroundStorm | GroundEarlyTermination);
    EXPECT_EQ(engine->optionFlags, OptionManualDefensiveFire);
    EXPECT_EQ(engine->firstSide, 1);
    EXPECT_EQ(engine->turn, 1);
    EXPECT_EQ(engine->lastTurn, 12);

    // Writing and reading the scenario again shows that both flags survive in the file, not just
    // in memory.
    Control reread;
    ASSERT_TRUE(ReadScenario(reread, WriteScenario(*engine)));
    EXPECT_TRUE(reread.StormInForce());
    EXPECT_NE(reread.groundFlags & GroundEarlyTermination, 0u);

    header.Load(reread);
    EXPECT_TRUE(header.storm && header.earlyTermination);
    header.storm = false;
    // Applying must also clear: the engine still has the storm bit from the first Apply, and it
    // has to go while early termination stays.
    header.Apply(*engine);
    EXPECT_EQ(engine->groundFlags, GroundEarlyTermination);
    EXPECT_EQ(engine->optionFlags, OptionManualDefensiveFire);
}

// Every value of the header lands in its own field of the engine: each is distinct from all others, so a
// value put into a neighbour's field, or one side's into the other's, shows.
TEST_F(EditorOpsTest, TheHeaderPutsEachValueIntoItsOwnField) {
    ScenarioHeader header;
    header.Load(*engine);
    header.title = "Distinct";
    header.start = Phase(0, MovementPhase, Date(1944, 6, 9, 14));
    header.start.lastTurn = 17;
    const int levels[4] = {-310, -120, 140, 330};
    std::copy(std::begin(levels), std::end(levels), header.victoryLevels);
    // Side 1's value is side 0's plus one throughout, which lets the loop below expect 81 + side
    // and so on; swapped sides would fail both passes.
    header.supplyLevel[0] = 81;
    header.supplyLevel[1] = 82;
    header.missileExperience[0] = 11;
    header.missileExperience[1] = 12;
    header.persistentChemicalLimit[0] = 21;
    header.persistentChemicalLimit[1] = 22;
    header.nonPersistentChemicalLimit[0] = 31;
    header.nonPersistentChemicalLimit[1] = 32;
    header.nuclearLimit[0] = 41;
    header.nuclearLimit[1] = 42;
    header.artilleryMineLimit[0] = 51;
    header.artilleryMineLimit[1] = 52;
    // 5 lies between 2 and 8, so holding the visibility within its range cannot change it.
    header.visibilityMin = 2;
    header.visibility = 5;
    header.visibilityMax = 8;
    header.bestCondition = 1;
    header.condition = 2;
    header.worstCondition = 3;
    ASSERT_STREQ(header.Check().c_str(), "");
    header.Apply(*engine);

    EXPECT_STREQ(engine->title.c_str(), "Distinct");
    EXPECT_EQ(engine->year, 1944);
    EXPECT_EQ(engine->day, 9);
    EXPECT_EQ(engine->hour, 14);
    EXPECT_EQ(engine->lastTurn, 17);
    EXPECT_EQ(engine->firstSide, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(engine->victoryLevels[i], levels[i]) << i;
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(engine->supplyLevel[side], 81 + side);
        EXPECT_EQ(engine->missileExperience[side], 11 + side);
        EXPECT_EQ(engine->persistentChemicalLimit[side], 21 + side);
        EXPECT_EQ(engine->nonPersistentChemicalLimit[side], 31 + side);
        EXPECT_EQ(engine->nuclearLimit[side], 41 + side);
        EXPECT_EQ(engine->artilleryMineLimit[side], 51 + side);
    }
    EXPECT_EQ(engine->visibilityMin, 2);
    EXPECT_EQ(engine->visibility, 5);
    EXPECT_EQ(engine->visibilityMax, 8);
    EXPECT_EQ(engine->bestCondition, 1);
    EXPECT_EQ(engine->condition, 2);
    EXPECT_EQ(engine->worstCondition, 3);

    // What the engine then holds is what the dialog shows when it opens again.
    ScenarioHeader shown;
    shown.Load(*engine);
    // Copied into vectors so that the elements are compared; two plain arrays would be compared by
    // address.
    EXPECT_EQ(std::vector<int>(std::begin(shown.victoryLevels), std::end(shown.victoryLevels)),
              std::vector<int>(std::begin(levels), std::end(levels)));
    EXPECT_EQ(shown.nuclearLimit[0], 41);
    EXPECT_EQ(shown.nuclearLimit[1], 42);
    EXPECT_EQ(shown.bestCondition, 1);
    EXPECT_EQ(shown.worstCondition, 3);
}

} // namespace

// A/I orders: the order record, placing and replacing orders in a side's set, building an order
// from the units on the map, and the A/I section of saved battles with every field it refuses.
#include "CompoundItem.h"
#include "CountingStreamBuffer.h"
#include "EngineKit.h"
#include "Item.h"
#include "LeftOut.h"
#include "UnitItem.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

// Exercises the A/I's orders on a kit engine at two levels: AddNewOrder with hand-made records
// tests the placing rules alone, while AddOrder and the save and read helpers run the whole path.
// Side n's orders are the list engine->orders[n], whose sequence matters, so some tests compare it
// as text.
class AIOrderTest : public EngineFixture {
protected:
    Item* Org(int id) const { return KitItem(*engine, id); }

    // An order with a one-hex box at (2, 2).
    Order OrderFor(int id, int x, int y, uint32_t flags) const {
        // After the destination come the box as xmin, xmax, ymin, ymax, then the HQ counter and
        // its hex. The box must hold a hex because AddNewOrder drops an order whose box is empty;
        // an empty counter at (-1, -1) stands for no HQ.
        return Order(Org(id), x, y, 2, 2, 2, 2, Counter(), -1, -1, flags);
    }

    // Walks the list from its head and puts a space after each id, so division 3 ahead of army 1
    // gives "3 1 " with the trailing space that the expectations carry.
    std::string Organisations(int side) const {
        std::string text;
        for (const ListNode<Order>* node = engine->orders[side].head; node; node = node->next)
            text += std::to_string(node->value.organisation->id) + " ";
        return text;
    }

    // Opens the kit scenario with both sides by hand.
    void OpenKit() {
        std::istringstream file(base_test::ReadText(ScenarioDataHome() + "/Scenarios/kit.scn"));
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        // ASSERT_TRUE returns from the function it stands in, so this helper has to be void; Saved
        // returns a string and uses EXPECT_TRUE instead.
        ASSERT_TRUE(OpenScenario(*engine, in, 0));
    }

    static std::string Saved(const Control& from) {
        std::ostringstream out;
        EXPECT_TRUE(from.Write(out));
        return out.str();
    }

    // Reads a saved battle into a fresh engine; the failing line (0 when it reads) in line.
    static bool ReadBattle(Control& into, const std::string& text, int* line = nullptr) {
        std::istringstream file(text);
        // The counting buffer sits between the text and the stream so that ReportLine can tell
        // where a failed read stopped. It and the text must outlive the stream that reads through
        // them.
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        // The flag is global, so one left set by an earlier failed read must not carry over into
        // this one.
        qx::_data_error = false;
        const bool read = into.Read(in);
        if (line)
            *line = read ? 0 : counting.ReportLine();
        return read;
    }
};

// The expected values add up from three parts: 1 when the destination is east of the centre, 2
// when it is below, 4 when |dy| exceeds |dx|. For (6, 9) against (5, 5), dx is 1 and dy is 4,
// giving 1 + 2 + 4 = 7; for (9, 5), dx is 4 and dy is 0, giving 1.
TEST(OrderRecordTest, OctantRunsFromTheBoxCentreAndTiesGoToTheHorizontalClasses) {
    struct Case {
        int x, y, octant;
    } cases[] = {
        {0, 5, 0}, // west
        {9, 5, 1}, // east
        {1, 9, 2}, // west, a little down
        {5, 3, 4}, // straight up (dx 0 < |dy|)
        {4, 1, 4}, // steeply up to the west
        {9, 9, 3}, // diagonal down-east: |dx| = |dy| stays horizontal
        {1, 1, 0}, // diagonal up-west
        {6, 9, 7}, // steeply down to the east
    };
    for (const Case& c : cases) {
        // Box 4..6 x 4..6: centre (5, 5)
        const Order order(nullptr, c.x, c.y, 4, 6, 4, 6, Counter(), -1, -1, 0);
        EXPECT_EQ(order.octant, c.octant) << c.x << "," << c.y;
    }
    Order order;
    EXPECT_EQ(order.destination.x, -1);
    EXPECT_TRUE(order.box.IsEmpty());
    // SetFront classes the octant across the line, not along it. From (2, 2) to (2, 9) dx is 0 and
    // dy is 7, which the destination rule would class as 6, yet a steep front gives the horizontal
    // class 0.
    order.SetFront({2, 2}, {2, 9});
    EXPECT_EQ(order.octant, 0) << "a steep line";
    order.SetFront({2, 2}, {8, 3});
    EXPECT_EQ(order.octant, 5) << "a flat line";
    // The text has a fixed place for each of four flags, with a dash where one is not set: H takes
    // the first place and P the last.
    order.flags = XHoldOrder | XParentOrder;
    EXPECT_STREQ(order.FlagText().c_str(), "H--P");
}

TEST_F(AIOrderTest, AnOrderForAnOrganisationWithOrdersReplacesOnlyWhenAsked) {
    engine->AddNewOrder(OrderFor(KitDivision0, 5, 5, 0), false);
    engine->AddNewOrder(OrderFor(KitDivision0, 7, 7, 0), false);
    ASSERT_EQ(ListCount(engine->orders[0]), 1);
    EXPECT_EQ(engine->orders[0].head->value.destination.x, 5) << "replace false keeps the old order";
    // The same organisation again, now with replace true: the count must stay 1, so the old order
    // goes out as the new one comes in.
    engine->AddNewOrder(OrderFor(KitDivision0, 7, 7, OrderActive), true);
    ASSERT_EQ(ListCount(engine->orders[0]), 1);
    EXPECT_EQ(engine->orders[0].head->value.destination.x, 7);
    EXPECT_EQ(engine->orders[1].head, nullptr) << "side 0's organisation stays on side 0";

    Order empty = OrderFor(KitDivision1, 5, 5, 0);
    // The empty box is what marks an order as having no units; the destination (5, 5) is still
    // valid, so nothing else can be the reason for the drop.
    empty.box = BoundingBox();
    engine->AddNewOrder(empty, false);
    EXPECT_EQ(engine->orders[1].head, nullptr) << "an order without units is dropped";
}

TEST_F(AIOrderTest, AFormationsOrderStandsBeforeTheOrdersOfFormationsAboveIt) {
    // The superior goes in first here and second below, so the sequence must come from the chain
    // of command and not from the order of the calls.
    engine->AddNewOrder(OrderFor(KitArmy0, 5, 5, 0), false);
    engine->AddNewOrder(OrderFor(KitDivision0, 5, 5, 0), false);
    EXPECT_EQ(Organisations(0), "3 1 ") << "the division's order goes before its army's";
    ListFreeAll(engine->orders[0]);
    engine->AddNewOrder(OrderFor(KitDivision0, 5, 5, 0), false);
    engine->AddNewOrder(OrderFor(KitArmy0, 5, 5, 0), false);
    EXPECT_EQ(Organisations(0), "3 1 ") << "the army's order goes after its division's";
}

// The old order holds and carries the parent flag in each case. Hold survives only when the new
// order has neither a destination nor OrderActive; the parent flag is carried over whatever the
// new flags are, so a plain order to (4, 4) ends with XParentOrder alone.
TEST_F(AIOrderTest, ReplacingAHoldOrderKeepsHoldOnlyForAnotherInactiveHoldAndAlwaysKeepsParent) {
    struct Case {
        const char* name;
        bool destination;
        uint32_t newFlags;
        uint32_t expected;
    } cases[] = {
        {"no destination, not active", false, 0, XHoldOrder | XParentOrder},
        {"no destination, active", false, OrderActive, OrderActive | XParentOrder},
        {"a destination", true, 0, XParentOrder},
    };
    for (const Case& c : cases) {
        ListFreeAll(engine->orders[0]);
        engine->AddNewOrder(OrderFor(KitDivision0, -1, -1, XHoldOrder | XParentOrder), false);
        engine->AddNewOrder(
            OrderFor(KitDivision0, c.destination ? 4 : -1, c.destination ? 4 : -1, c.newFlags), true);
        ASSERT_EQ(ListCount(engine->orders[0]), 1) << c.name;
        EXPECT_EQ(engine->orders[0].head->value.flags, c.expected) << c.name;
    }
}

TEST_F(AIOrderTest, FindAndDeleteWorkOnTheOrganisationsSide) {
    engine->AddNewOrder(OrderFor(KitDivision1, 5, 5, 0), false);
    engine->AddNewOrder(OrderFor(KitArmy1, 5, 5, 0), false);
    EXPECT_NE(OrderSet::Find(Org(KitArmy1), engine->orders[1]), nullptr);
    // The search covers just the list it is given, so side 0's army is not found among side 1's
    // orders.
    EXPECT_EQ(OrderSet::Find(Org(KitArmy0), engine->orders[1]), nullptr);
    EXPECT_FALSE(engine->DeleteOrder(Org(KitArmy0)));
    // The qualified call picks AI's own DeleteOrder, whatever Control declares under that name.
    // With the division gone, only army 12 is left, and deleting the division once more returns
    // false.
    EXPECT_TRUE(engine->AI::DeleteOrder(Org(KitDivision1)));
    EXPECT_EQ(Organisations(1), "12 ");
    EXPECT_FALSE(OrderSet::Delete(Org(KitDivision1), engine->orders[1]));
}

TEST_F(AIOrderTest, AddOrderTakesTheBoxAndHeadquartersFromTheMapAndTheReinforcements) {
    PlaceKitForces(*engine);
    // The artillery is not on the map but due at (0, 7), and its arrival hex has to count towards
    // the box. That hex matches the box's xmin and ymax, while the HQ's hex (3, 2) matches xmax
    // and ymin.
    Reinforce group;
    ListAppend(group.counters, Counter(KitUnitItem(*engine, KitArtillery0)));
    group.arrival = {0, 7};
    ListAppend(engine->reinforcements[0], group);
    // The side to move must be set before AddOrder, since the grids and the restart of the order
    // scan depend on whether the order belongs to that side.
    engine->side = 0;
    engine->AddOrder(Org(KitDivision0), 5, 5, false);
    const Order* order = OrderSet::Find(Org(KitDivision0), engine->orders[0]);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->box.xmin, 0);
    EXPECT_EQ(order->box.xmax, 3);
    EXPECT_EQ(order->box.ymin, 2);
    EXPECT_EQ(order->box.ymax, 7);
    ASSERT_NE(order->hq.unit, nullptr);
    EXPECT_EQ(order->hq.unit->id, KitDivHQ0);
    EXPECT_EQ(order->hqAt.x, 3);
    EXPECT_EQ(order->hqAt.y, 2);
    // With a destination both ends of the front must be hexes of the map; without one, front0.x
    // stays at -1.
    EXPECT_TRUE(engine->OnMap(order->front0.x, order->front0.y));
    EXPECT_TRUE(engine->OnMap(order->front1.x, order->front1.y));
    EXPECT_EQ(engine->gridSide, 0) << "the first order of a side builds the grids";
    EXPECT_EQ(engine->currentOrderId, KitDivision0) << "an order of the side to move restarts the scan";
}

TEST_F(AIOrderTest, AnOrderForTheSideNotToMoveLeavesTheGridsWithTheSideToMove) {
    PlaceKitForces(*engine);
    engine->side = 0;
    // Side 1's order is stored in its own list, but the grids are built for side 0, the side to
    // move, so gridSide becomes 0 and not 1.
    engine->AddOrder(Org(KitDivision1), 1, 1, false);
    EXPECT_NE(OrderSet::Find(Org(KitDivision1), engine->orders[1]), nullptr);
    EXPECT_EQ(engine->gridSide, 0);
    EXPECT_EQ(engine->currentOrderId, -1) << "the scan of the side to move is left alone";
}

TEST_F(AIOrderTest, AddOrderForAnUnknownOrganisationOrOffTheMapOnlyWarns) {
    PlaceKitForces(*engine);
    // This item has the id of a real division but is not part of the order of battle, so a
    // matching id alone must not get an order accepted.
    CompoundItem stranger(0, EchelonD, nullptr, false, 0);
    stranger.id = KitDivision0;
    engine->AddOrder(&stranger, 5, 5, false);
    engine->AddOrder(nullptr, 5, 5, false);
    // Columns run from 0 to KitWidth - 1, so KitWidth is the first one off the map. Below, (-1, 3)
    // is refused too: only -1 in both coordinates means no destination.
    engine->AddOrder(Org(KitDivision0), KitWidth, 5, false);
    engine->AddOrder(Org(KitDivision0), -1, 3, false);
    EXPECT_EQ(engine->orders[0].head, nullptr);
    const std::string log = ErrorLog();
    EXPECT_NE(log.find("[WARNING"), std::string::npos);
    EXPECT_NE(log.find("off the map"), std::string::npos);
    EXPECT_EQ(log.find("[ERROR"), std::string::npos);
    engine->AddOrder(Org(KitDivision0), -1, -1, false);
    ASSERT_NE(engine->orders[0].head, nullptr) << "no destination is an order to hold";
    EXPECT_EQ(engine->orders[0].head->value.front0.x, -1);
}

TEST_F(AIOrderTest, TheAISectionReadsBackAsWritten) {
    OpenKit();
    engine->aiOn[1] = 1;
    engine->fogOfWar[1] = true;
    engine->AddOrder(Org(KitDivision0), 5, 5, false);
    engine->AddOrder(Org(KitArmy1), -1, -1, false);
    ASSERT_NE(engine->orders[0].head, nullptr);
    // Flags are set by hand so that the saved value is known and differs from what AddOrder chose.
    engine->orders[0].head->value.flags = OrderActive | OrderDirect;
    const std::string saved = Saved(*engine);
    EXPECT_NE(saved.find("\n0\n0 0\n1 1\n"), std::string::npos)
        << "the body's end, then side 0 by hand and side 1";

    Control again;
    // These fields are dirtied before the read to show that Read resets them itself and does not
    // rely on a fresh Control.
    again.airUnit = 2;
    again.attackPosture = true;
    again.assaultMode = 2;
    again.deployMode = 1;
    ASSERT_TRUE(ReadBattle(again, saved));
    // Writing the battle again and comparing the texts covers every saved field at once; the
    // checks after it cover state that the text does not show.
    EXPECT_EQ(Saved(again), saved);
    EXPECT_EQ(again.airUnit, 0) << "nothing pending from the last battle";
    EXPECT_FALSE(again.attackPosture);
    EXPECT_EQ(again.assaultMode, 0);
    EXPECT_EQ(again.deployMode, 0);
    EXPECT_EQ(again.aiOn[1], 1);
    EXPECT_TRUE(again.fogOfWar[1]);
    EXPECT_TRUE(qx::_isai[1]);
    EXPECT_FALSE(qx::_isai[0]);
    // An order's line has room for one box only, so the second box comes back empty.
    EXPECT_TRUE(again.orders[0].head->value.secondBox.IsEmpty());
    // Read copies the A/I setting into this global, which outlives the test and would otherwise
    // leak into later ones.
    qx::_isai[1] = false;
}

TEST_F(AIOrderTest, ASideWithoutOrdersWritesACountOfNought) {
    OpenKit();
    const std::string saved = Saved(*engine);
    // Each side line holds the A/I switch and then the fog of war. The comparison is with the very
    // end of the text, so nothing may follow side 1's count.
    const std::string section = "\n0\n0 0\n0 0\n0\n0\n";
    EXPECT_EQ(saved.substr(saved.size() - section.size()), section)
        << "the body's end, both sides, no orders";
}

TEST_F(AIOrderTest, EveryBadFieldOfTheAISectionFailsTheReadAtItsLine) {
    OpenKit();
    engine->AddOrder(Org(KitDivision0), 5, 5, false);
    const std::string saved = Saved(*engine);
    // The section is the last five lines: two side lines, side 0's count and order, side 1's count.
    size_t sectionStart = saved.size() - 1;
    // The search starts at the final newline and each step moves back to the one before it. Five
    // steps end on the newline that closes the body, and the increment then moves to the section's
    // first character.
    for (int lines = 0; lines < 5; ++lines)
        sectionStart = saved.rfind('\n', sectionStart - 1);
    ++sectionStart;
    const std::string body = saved.substr(0, sectionStart);
    const int sectionLine = static_cast<int>(std::count(body.begin(), body.end(), '\n')) + 1;
    std::istringstream section(saved.substr(sectionStart));
    std::string side0, side1, count0, order, count1;
    std::getline(section, side0);
    std::getline(section, side1);
    std::getline(section, count0);
    std::getline(section, order);
    std::getline(section, count1);
    // Guards the layout assumed above: with another count, the order and side 1's count would be
    // taken from the wrong lines.
    ASSERT_EQ(count0, "1");
    // The order line's fields: id, destination, box, the empty HQ (8 values), octant, HQ hex, flags, F0, F1.
    std::vector<std::string> fields;
    {
        std::istringstream words(order);
        for (std::string word; words >> word;)
            fields.push_back(word);
    }
    ASSERT_EQ(fields.size(), 23u) << order;
    // Works on a copy, so each case differs from the valid order in one field only. Indexes follow
    // the list above: 1 is the destination's x, 7 the first HQ value, 15 the octant, 18 the flags
    // and 21 the second front end's x.
    auto withField = [&](size_t index, const std::string& value) {
        std::vector<std::string> changed = fields;
        changed[index] = value;
        std::string line;
        for (const std::string& field : changed)
            line += (line.empty() ? "" : " ") + field;
        return line;
    };
    struct Case {
        const char* name;
        std::string section;
        // 0 and 1 are the side lines, 2 is side 0's count, 3 its order and 4 the line after that,
        // where the cut order's missing numbers are looked for.
        int line; // offset from the section's first line
    } cases[] = {
        {"A/I on 2", "2 0\n" + side1 + "\n1\n" + order + "\n0\n", 0},
        {"a negative count", side0 + "\n" + side1 + "\n-1\n0\n", 2},
        {"more orders than formations", side0 + "\n" + side1 + "\n5\n", 2},
        {"a destination off the map", side0 + "\n" + side1 + "\n1\n" + withField(1, "10") + "\n0\n", 3},
        {"a box off the map", side0 + "\n" + side1 + "\n1\n" + withField(4, "10") + "\n0\n", 3},
        {"an inverted box", side0 + "\n" + side1 + "\n1\n" + withField(3, "5") + "\n0\n", 3},
        {"an octant of 8", side0 + "\n" + side1 + "\n1\n" + withField(15, "8") + "\n0\n", 3},
        {"an unknown flag", side0 + "\n" + side1 + "\n1\n" + withField(18, "16") + "\n0\n", 3},
        {"an HQ hex off the map", side0 + "\n" + side1 + "\n1\n" + withField(16, "-2") + "\n0\n", 3},
        {"a front end off the map", side0 + "\n" + side1 + "\n1\n" + withField(21, "99") + "\n0\n", 3},
        {"an HQ counter of no unit", side0 + "\n" + side1 + "\n1\n" + withField(7, "99") + "\n0\n", 3},
        {"a cut order list", side0 + "\n" + side1 + "\n1\n" + fields[0] + " 5 5\n", 4}, // the end of the file
        {"a missing side line", side0 + "\n", 1},
    };
    for (const Case& c : cases) {
        Control again;
        int line = 0;
        EXPECT_FALSE(ReadBattle(again, body + c.section, &line)) << c.name;
        EXPECT_EQ(line, sectionLine + c.line) << c.name;
        // A failed read must leave nothing half loaded, even when the body and the side lines
        // before the bad field were good.
        EXPECT_EQ(again.orders[0].head, nullptr) << c.name;
        EXPECT_EQ(again.aiOn[0], 0) << c.name;
        EXPECT_EQ(again.ob.items.head, nullptr) << c.name << ": as a bad body leaves it";
    }
}

TEST_F(AIOrderTest, OrdersOfUnknownRepeatedOrOtherSideOrganisationsAreDroppedWithAWarning) {
    OpenKit();
    engine->AddOrder(Org(KitDivision0), 5, 5, false);
    const std::string saved = Saved(*engine);
    // Searching from the end finds side 0's count, because side 1 has no orders and writes 0. The
    // 3 added below skips the newline, the digit and the second newline.
    const size_t countAt = saved.rfind("\n1\n");
    ASSERT_NE(countAt, std::string::npos);
    const size_t orderStart = countAt + 3;
    const std::string order = saved.substr(orderStart, saved.find('\n', orderStart) - orderStart);
    // All fields after the id, with the leading space, so that another id can be put in front of
    // an otherwise valid order.
    const std::string rest = order.substr(order.find(' '));
    const std::string head = saved.substr(0, countAt);
    // Side 0 gets a good order, the same one repeated and one with an unknown id; side 1 gets an
    // order for side 0's division. Bad values fail the read, but an organisation that does not fit
    // costs only its own order.
    const std::string battle = head + "\n3\n" + order + "\n" + order + "\n" + "99999" + rest + "\n1\n" +
                               std::to_string(KitDivision0) + rest + "\n";
    Control again;
    // The list is not handed to the read, so it has to exist beforehand to collect what is left
    // out.
    qx::LeftOutList leftOut;
    ASSERT_TRUE(ReadBattle(again, battle));
    EXPECT_EQ(ListCount(again.orders[0]), 1);
    EXPECT_EQ(again.orders[1].head, nullptr);
    const std::string log = ErrorLog();
    EXPECT_NE(log.find("a repeated organisation"), std::string::npos) << log;
    EXPECT_NE(log.find("an unknown organisation"), std::string::npos) << log;
    EXPECT_NE(log.find("the other side's organisation"), std::string::npos) << log;
    // The orders' lines follow the head: the count, three orders of side 0, the count, one of side 1.
    const long headLines = std::count(head.begin(), head.end(), '\n') + 1;
    // The head lacks its last newline, so headLines is the number of its last line. Side 0's count
    // is at offset 1 and its orders at 2 to 4; side 1's count is at 5 and its order at 6.
    const auto at = [headLines](int offset) { return " at line " + std::to_string(headLines + offset); };
    EXPECT_EQ(leftOut.Items(), (std::vector<std::string>{
                                   "The computer's order 2 of side 0" + at(3) +
                                       " was left out: 1st Infantry Division (3) has an order already.",
                                   "The computer's order 3 of side 0" + at(4) +
                                       " was left out: the order of battle has no organisation 99999.",
                                   "The computer's order 1 of side 1" + at(6) +
                                       " was left out: 1st Infantry Division (3) belongs to the other side.",
                               }));
}

TEST_F(AIOrderTest, AnOrderReadWithADestinationNeverHolds) {
    OpenKit();
    engine->AddOrder(Org(KitDivision0), 5, 5, false);
    // Hold contradicts the destination (5, 5), so the flags are forced in by hand; reading must
    // drop Hold and keep OrderActive.
    engine->orders[0].head->value.flags = XHoldOrder | OrderActive;
    Control again;
    ASSERT_TRUE(ReadBattle(again, Saved(*engine)));
    EXPECT_EQ(again.orders[0].head->value.flags, static_cast<uint32_t>(OrderActive));
}

TEST_F(AIOrderTest, ABattleSavedInMovementWithOrdersResumesTheScanOfTheSideToMove) {
    OpenKit();
    ASSERT_EQ(engine->phase, MovementPhase);
    // Takes a division of whichever side the scenario lets move, because only that side's orders
    // restart the scan after a read.
    Item* own = engine->side == 0 ? Org(KitDivision0) : Org(KitDivision1);
    engine->AddOrder(own, 5, 5, false);
    Control again;
    ASSERT_TRUE(ReadBattle(again, Saved(*engine)));
    EXPECT_EQ(again.currentOrderId, own->id);
    EXPECT_EQ(again.gridSide, again.side);

    // The same battle without the order shows that the order alone caused the scan and the grids
    // above.
    ListFreeAll(engine->orders[engine->side]);
    Control idle;
    ASSERT_TRUE(ReadBattle(idle, Saved(*engine)));
    EXPECT_EQ(idle.currentOrderId, -1);
    EXPECT_EQ(idle.gridSide, -1) << "no A/I and no orders for the side to move: no grids";
}

} // namespace

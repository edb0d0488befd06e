/*
 * The tests read scenario records from text, check the fields, and write them back to compare the
 * text. Records that name units or formations look up the ids in the order of battle that the
 * fixture loads first, so that step must succeed before any of them is read. Several readers also
 * take a file version: older layouts have fewer fields or give them another meaning, yet writing
 * uses the current layout. Broken input goes through FailingLine, where 0 means that the read
 * succeeded and another value is the line at which it failed.
 */
#include "AIBridgeCommand.h"
#include "AirAvail.h"
#include "CompoundItem.h"
#include "Misc.h"
#include "ObFixture.h"
#include "Objective.h"
#include "OrgReassign.h"
#include "PreOrder.h"
#include "Release.h"
#include "SAMSite.h"
#include "Scheduled.h"
#include "SupplySource.h"
#include "SupplyVariation.h"
#include "Withdraw.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using units_test::FailingLine;

// Units 2, 4, 6, 7, 9 and 11; formations 1, 3, 5, 8 and 10 (SampleOB).
class RecordTest : public units_test::UnitsFixture {
protected:
    // The order of battle is read anew for each test, so a test that moves units between
    // formations cannot affect the next. Records keep pointers to its items.
    void SetUp() override {
        units_test::UnitsFixture::SetUp();
        ASSERT_TRUE(units_test::ReadOB(ob, units_test::SampleOB));
    }

    // Works for any record with a Write that takes just a stream. The text is compared exactly,
    // including whether a line end follows the last field.
    template <class Record> static std::string Text(const Record& record) {
        std::ostringstream out;
        record.Write(out);
        return out.str();
    }

    OB ob;
};

// The first line holds protection 3, scatter 2, flags 5, arrival hex (10, 12), conditional hex
// (-1, -1) and the number of counters, 2. Each counter has its own line, which begins with the
// unit id.
const char* const Group29 = "3 2 5 10 12 -1 -1 2\n    6 1 1 20 0 0 0 0\n    7 1 1 120 0 0 0 0";

TEST_F(RecordTest, ReinforceTextByVersion) {
    Reinforce group;
    std::istringstream in29(Group29);
    ASSERT_TRUE(group.Read(in29, ob, 29));
    EXPECT_EQ(group.protection, 3);
    EXPECT_EQ(group.scatter, 2);
    EXPECT_EQ(group.flags, ReinforceParatroop | ReinforceAmphibious);
    EXPECT_EQ(group.arrival.x, 10);
    EXPECT_EQ(group.arrival.y, 12);
    EXPECT_EQ(ListCount(group.counters), 2);
    EXPECT_EQ(group.Side(), SideOfNation(0));
    EXPECT_EQ(Text(group), Group29);

    // Version 28 has no conditional hex, so the sixth number is already the counter count.
    std::istringstream in28("3 2 5 10 12 1\n    6 1 1 20 0 0 0 0\n");
    // A leftover hex is planted to show that reading the older layout resets it to (-1, -1)
    // instead of keeping it. The two counters of the first read must likewise be replaced by the
    // single new one, not added to.
    group.conditional = HexPair{4, 4};
    ASSERT_TRUE(group.Read(in28, ob, 28));
    EXPECT_EQ(group.conditional.x, -1);
    EXPECT_EQ(group.conditional.y, -1);
    EXPECT_EQ(Text(group), "3 2 5 10 12 -1 -1 1\n    6 1 1 20 0 0 0 0");

    // The copy owns its counters: emptying the original leaves the copy's one in place. The
    // original then has no counter to take a side from and answers -1.
    const Reinforce copy(group);
    ListFreeAll(group.counters);
    EXPECT_EQ(ListCount(copy.counters), 1);
    EXPECT_EQ(group.Side(), -1);
}

TEST_F(RecordTest, BadReinforcementsFail) {
    // In turn: id 1 is a formation where a unit is needed, the count is negative, the count is
    // 10001 with no counters after it, two counters are announced but one follows, and the header
    // is cut short.
    for (const char* text :
         {"0 0 0 1 1 -1 -1 1\n    1 1 1 5 0 0 0 0\n", "0 0 0 1 1 -1 -1 -1\n", "0 0 0 1 1 -1 -1 10001\n",
          "0 0 0 1 1 -1 -1 2\n    6 1 1 20 0 0 0 0\n", "0 0 0 1"}) {
        Reinforce group;
        EXPECT_NE(FailingLine(text, [&](std::istream& in) { return group.Read(in, ob, 29); }), 0) << text;
    }
}

TEST_F(RecordTest, ScheduledCarriesDateAndProbability) {
    // Date and probability come first, then the same layout as a plain reinforcement. Month 13 in
    // the later text must fail the read.
    const std::string text = "1941 6 22 4 80 0 0 0 5 5 -1 -1 1\n    11 1 1 10 0 0 0 0";
    Scheduled group;
    std::istringstream in(text);
    ASSERT_TRUE(group.Read(in, ob, 29));
    EXPECT_EQ(group.date, Date(1941, 6, 22, 4));
    EXPECT_EQ(group.probability, 80);
    EXPECT_EQ(group.counters.head->value.unit, ob.FindUnit(11));
    EXPECT_EQ(Text(group), text);
    std::istringstream badDate("1941 13 22 4 80 0 0 0 5 5 -1 -1 0");
    EXPECT_FALSE(group.Read(badDate, ob, 29));
}

TEST_F(RecordTest, ReleaseByVersion) {
    struct Case {
        const char* text;
        int version;
        int probability;
        uint32_t flags;
    };
    // Version 14 has no flags field and puts the trigger into the probability: -50 means 50 and
    // triggered, 0 is triggered too, and 70 is not. From version 15 a last number gives the flags,
    // so the sign of -50 is dropped and sets nothing.
    const Case cases[] = {
        {"1941 6 22 4 -50 3", 14, 50, ReleaseTriggered},
        {"1941 6 22 4 0 3", 14, 0, ReleaseTriggered},
        {"1941 6 22 4 70 3", 14, 70, 0},
        {"1941 6 22 4 -50 3 2", 15, 50, ReleaseFixes},
        {"1941 6 22 4 30 3 1", 15, 30, ReleaseTriggered},
    };
    for (const Case& c : cases) {
        Release release;
        std::istringstream in(c.text);
        ASSERT_TRUE(release.Read(in, ob, c.version)) << c.text;
        EXPECT_EQ(release.probability, c.probability) << c.text;
        EXPECT_EQ(release.flags, c.flags) << c.text;
        EXPECT_EQ(release.formation, ob.FindItem(3));
    }
    Release release;
    // The negative probability is written back as 50, so the text differs from the input. This
    // record ends its line itself, unlike the reinforcement.
    std::istringstream in("1941 6 22 4 -50 3 2");
    ASSERT_TRUE(release.Read(in, ob, 29));
    EXPECT_EQ(Text(release), "1941 6 22 4 50 3 2\n");
    // Formation 99 does not exist and fails the read, as does a current-version record without its
    // flags.
    EXPECT_EQ(FailingLine("1941 6 22 4 50 99 0\n", [&](std::istream& s) { return release.Read(s, ob, 29); }),
              1);
    EXPECT_NE(FailingLine("1941 6 22 4 50 3", [&](std::istream& s) { return release.Read(s, ob, 29); }), 0);
}

// The reader takes no version, so there is one layout: date, probability, formation id. A new
// record starts at probability 100, and an unknown formation is an error.
TEST_F(RecordTest, Withdraw) {
    Withdraw withdraw;
    EXPECT_EQ(withdraw.probability, 100);
    std::istringstream in("1941 6 23 8 75 5");
    ASSERT_TRUE(withdraw.Read(in, ob));
    EXPECT_EQ(withdraw.formation, ob.FindItem(5));
    EXPECT_EQ(Text(withdraw), "1941 6 23 8 75 5");
    EXPECT_EQ(FailingLine("1941 6 23 8 75 99", [&](std::istream& s) { return withdraw.Read(s, ob); }), 1);
    EXPECT_NE(FailingLine("1941 6 23 8", [&](std::istream& s) { return withdraw.Read(s, ob); }), 0);
}

TEST_F(RecordTest, SupplyVariationByVersion) {
    SupplyVariation variation;
    // Version 2 has no date, so the four numbers are probability, flags, side and change, and the
    // date stays at its default. Version 3 puts the date in front.
    std::istringstream in2("60 1 0 -20");
    ASSERT_TRUE(variation.Read(in2, 2));
    EXPECT_EQ(variation.date, Date());
    EXPECT_EQ(variation.probability, 60);
    EXPECT_EQ(variation.flags, SupplyOneTime);
    EXPECT_EQ(variation.side, 0);
    EXPECT_EQ(variation.change, -20);
    std::istringstream in3("1942 1 1 12 60 5 1 -20");
    ASSERT_TRUE(variation.Read(in3, 3));
    EXPECT_EQ(variation.date, Date(1942, 1, 1, 12));
    EXPECT_EQ(Text(variation), "1942 1 1 12 60 5 1 -20");
    std::istringstream cut("1942 1 1 12 60 5");
    EXPECT_FALSE(variation.Read(cut, 29));
}

TEST_F(RecordTest, ObjectiveByVersion) {
    struct Case {
        const char* text;
        int version;
        int points;
        int type;
        int nation;
        int firstTurn;
        int lastTurn;
    };
    // Through version 23 a negative number marks an exit objective worth -1 minus that number: -5
    // gives 4 points and -3 gives 2. Version 23 adds the last turn. The version 24 and 27 rows
    // carry a type after it, and there -10 stays -10 points. The version 28 and 29 rows put the
    // first turn before the last. An unknown nation name gives -1 without failing the read.
    const Case cases[] = {
        {"-5 German", 20, 4, ObjectiveExit, 0, 1, 0},
        {"5 German", 20, 5, ObjectiveNormal, 0, 1, 0},
        {"0 X", 1, 0, ObjectiveNormal, -1, 1, 0},
        {"-5 German", 22, 4, ObjectiveExit, 0, 1, 0}, // the last version of the first layout
        {"-3 7 Russian", 23, 2, ObjectiveExit, 5, 1, 7},
        {"10 6 2 British", 24, 10, ObjectiveSurrender, 8, 1, 6},
        {"-10 6 3 Greek", 27, -10, ObjectiveExitNation, 13, 1, 6},
        {"12 3 9 0 Ottoman", 28, 12, ObjectiveNormal, 58, 3, 9},
        {"12 3 9 1 Nowhere", 29, 12, ObjectiveExit, -1, 3, 9},
    };
    for (const Case& c : cases) {
        Objective objective;
        std::istringstream in(c.text);
        ASSERT_TRUE(objective.Read(in, c.version)) << c.text;
        EXPECT_EQ(objective.points, c.points) << c.text;
        EXPECT_EQ(objective.type, c.type) << c.text;
        EXPECT_EQ(objective.nation, c.nation) << c.text;
        EXPECT_EQ(objective.firstTurn, c.firstTurn) << c.text;
        EXPECT_EQ(objective.lastTurn, c.lastTurn) << c.text;
    }
    Objective objective;
    std::istringstream in("12 3 9 0 Ottoman");
    ASSERT_TRUE(objective.Read(in, 29));
    EXPECT_EQ(Text(objective), "12 3 9 0 Ottoman\n");
    // The object still holds the values of the previous read, and the cut text does supply 12
    // points. A failed read must leave neither, but the defaults.
    std::istringstream cut("12 3");
    EXPECT_FALSE(objective.Read(cut, 29));
    EXPECT_EQ(objective.points, 0);
    EXPECT_EQ(objective.type, ObjectiveNone);
    EXPECT_EQ(Text(Objective()), "0 1 0 -1 X\n");
}

TEST_F(RecordTest, AirAvail) {
    AirAvail change;
    EXPECT_EQ(change.Side(), -1);
    // The count 2 is followed by unit ids 6 and 9, then the date and the availability. The side
    // comes from the units, so it is -1 while the list is empty.
    std::istringstream in("2 6 9 1942 3 1 6 0");
    ASSERT_TRUE(change.Read(in, ob));
    EXPECT_EQ(ListCount(change.units), 2);
    EXPECT_EQ(change.units.head->value, ob.FindUnit(6));
    EXPECT_FALSE(change.available);
    EXPECT_EQ(change.Side(), SideOfNation(0));
    EXPECT_EQ(Text(change), "2 6 9 1942 3 1 6 0");
    const AirAvail copy(change);
    ListFreeAll(change.units);
    EXPECT_EQ(ListCount(copy.units), 2);
    // Id 5 exists but is a formation, so a unit list may not name it. A negative count fails too,
    // whereas the later count of 0 is valid, and its 7 reads as available because it is not zero.
    EXPECT_EQ(FailingLine("1 5 1942 3 1 6 1", [&](std::istream& s) { return change.Read(s, ob); }), 1);
    EXPECT_NE(FailingLine("-1 1942 3 1 6 1", [&](std::istream& s) { return change.Read(s, ob); }), 0);
    std::istringstream none("0 1942 3 1 6 7");
    ASSERT_TRUE(change.Read(none, ob));
    EXPECT_TRUE(change.available);
}

TEST_F(RecordTest, StrategyAndOperationsRoundTrip) {
    // Records nest here: name, side and date, number of operations, then for each operation its
    // name, its number of scheduled groups and the groups themselves.
    const std::string text = "Northern plan\n"
                             "1 1942 5 1 6\n"
                             "    2\n"
                             "Op One\n"
                             "    1\n"
                             "1942 5 2 6 50 0 0 0 3 3 -1 -1 1\n"
                             "    6 1 1 20 0 0 0 0\n"
                             "Op Two\n"
                             "    0";
    Strategy strategy;
    // Blanks before the name must be skipped. The 13 after the record shows that reading stops at
    // its end and leaves the stream ready for whatever follows.
    std::istringstream in("  " + text + "\n13 ");
    ASSERT_TRUE(strategy.Read(in, ob, 29));
    EXPECT_EQ(strategy.name, "Northern plan");
    EXPECT_EQ(strategy.side, 1);
    EXPECT_EQ(strategy.date, Date(1942, 5, 1, 6));
    ASSERT_EQ(ListCount(strategy.operations), 2);
    EXPECT_EQ(strategy.operations.head->value.name, "Op One");
    EXPECT_EQ(ListCount(strategy.operations.head->value.scheduled), 1);
    EXPECT_EQ(Text(strategy), text);
    int next = 0;
    in >> next;
    EXPECT_EQ(next, 13);

    // Copying reaches down to the operations and their groups, so the copy still writes the full
    // text after the original's are freed.
    Strategy copy(strategy);
    ListFreeAll(strategy.operations);
    EXPECT_EQ(Text(copy), text);

    Strategy empty;
    empty.name = "Hold";
    EXPECT_EQ(Text(empty), "Hold\n-1 1939 1 1 12\n    0");

    // The first text has a negative number of operations. In the second a counter deep inside
    // names formation 1 as its unit, and that error must fail the whole strategy.
    for (const char* bad :
         {"Plan\n0 1942 5 1 6\n    -1\n", "Plan\n0 1942 5 1 6\n    1\nOp\n    1\n"
                                          "1942 5 2 6 50 0 0 0 3 3 -1 -1 1\n    1 1 1 5 0 0 0 0\n"}) {
        Strategy failing;
        EXPECT_NE(FailingLine(bad, [&](std::istream& s) { return failing.Read(s, ob, 29); }), 0) << bad;
    }
}

// Side, hex, directions and command make up one fixed layout of six numbers, with no ids to look
// up. Direction value 8 reads as Down, and four numbers are too few.
TEST_F(RecordTest, AIBridgeCommand) {
    AIBridgeCommand command;
    EXPECT_EQ(Text(command), "0 0 0 1 0 1");
    std::istringstream in("1 5 6 8 2 3");
    ASSERT_TRUE(command.Read(in));
    EXPECT_EQ(command.directions, DirectionSet::Down);
    EXPECT_EQ(command.command, BridgeDamage);
    EXPECT_EQ(Text(command), "1 5 6 8 2 3");
    std::istringstream cut("1 5 6 8");
    EXPECT_FALSE(command.Read(cut));
}

TEST_F(RecordTest, PreOrderByVersion) {
    struct Case {
        const char* text;
        int version;
        int startTurn;
        int strategy;
        int operation;
        int endTurn;
        bool direct;
        const char* written;
    };
    // Version 12 has only formation and hex, so the start turn becomes 1. Version 13 adds the
    // start turn, whose minus sign means direct: -4 is turn 4, direct. The version 20 row adds
    // strategy and operation, the version 26 row the end turn. In the last two rows a hex
    // coordinate of -1 makes the order direct although the turn is positive, and writing then
    // gives the turn its minus sign.
    const Case cases[] = {
        {"3 4 5", 12, 1, -1, -1, 0, false, "3 4 5 1 -1 -1 0"},
        {"3 4 5 -4", 13, 4, -1, -1, 0, true, "3 4 5 -4 -1 -1 0"},
        {"3 4 5 2 1 2", 20, 2, 1, 2, 0, false, "3 4 5 2 1 2 0"},
        {"3 -1 -1 2 -1 -1 9", 26, 2, -1, -1, 9, true, "3 -1 -1 -2 -1 -1 9"},
        {"3 7 -1 1 -1 -1 0", 29, 1, -1, -1, 0, true, "3 7 -1 -1 -1 -1 0"},
    };
    for (const Case& c : cases) {
        PreOrder order;
        std::istringstream in(c.text);
        ASSERT_TRUE(order.Read(in, ob, c.version)) << c.text;
        EXPECT_EQ(order.formation, ob.FindItem(3));
        EXPECT_EQ(order.startTurn, c.startTurn) << c.text;
        EXPECT_EQ(order.strategy, c.strategy) << c.text;
        EXPECT_EQ(order.operation, c.operation) << c.text;
        EXPECT_EQ(order.endTurn, c.endTurn) << c.text;
        EXPECT_EQ(order.direct, c.direct) << c.text;
        EXPECT_EQ(Text(order), c.written);
    }
    PreOrder order;
    // Unlike a release or a withdrawal, a pre-order for an unknown formation still reads and holds
    // a null formation, so code using it must check for that.
    std::istringstream unknown("99 4 5 1 -1 -1 0");
    ASSERT_TRUE(order.Read(unknown, ob, 29));
    EXPECT_EQ(order.formation, nullptr);
    std::istringstream cut("3 4 5 1 -1");
    EXPECT_FALSE(order.Read(cut, ob, 29));
}

TEST_F(RecordTest, OrgReassignMovesAndMovesBack) {
    OrgReassign reassign;
    // The ids are the item, its old parent and its new parent: unit 6 moves from formation 5 to
    // formation 8.
    std::istringstream in("6 5 8");
    ASSERT_TRUE(reassign.Read(in, ob));
    EXPECT_EQ(Text(reassign), "6 5 8");
    ASSERT_TRUE(reassign.Apply());
    Item* tanks = ob.FindItem(6);
    const auto* group = static_cast<const CompoundItem*>(ob.FindItem(8));
    EXPECT_EQ(tanks->parent, group);
    // The moved item becomes the first child of its new parent, and Undo likewise puts it first in
    // the old one.
    EXPECT_EQ(ListNodeAt(group->children, 0)->value, tanks);
    EXPECT_EQ(ListCount(static_cast<CompoundItem*>(ob.FindItem(5))->children), 1);
    // Apply requires the item to be under the old parent still, so a repeat is refused. Undo has
    // the opposite condition and is refused the second time as well.
    EXPECT_FALSE(reassign.Apply());
    ASSERT_TRUE(reassign.Undo());
    EXPECT_EQ(tanks->parent, ob.FindItem(5));
    EXPECT_EQ(ListNodeAt(static_cast<CompoundItem*>(ob.FindItem(5))->children, 0)->value, tanks);
    EXPECT_FALSE(reassign.Undo());
}

// Unknown ids fail the record. A parent inside the moved item, or a unit named as a parent, reads as a
// stale record that Apply refuses.
TEST_F(RecordTest, OrgReassignRefusesLoopsAndIgnoresUnitParents) {
    for (const char* text : {"\n6 5 99", "\n99 5 8", "\n5 99 8"}) {
        OrgReassign reassign;
        EXPECT_EQ(FailingLine(text, [&](std::istream& s) { return reassign.Read(s, ob); }), 2) << text;
    }
    // Moving formation 3 into 5 or into itself would make a loop in the tree. Units 9 and 7 in the
    // other two texts cannot be parents.
    for (const char* text : {"3 1 5", "3 1 3", "3 1 9", "5 7 8"}) {
        OrgReassign loop;
        std::istringstream in(text);
        ASSERT_TRUE(loop.Read(in, ob)) << text;
        EXPECT_FALSE(loop.Apply()) << text;
    }
    EXPECT_EQ(ob.FindItem(3)->parent, ob.FindItem(1));
    for (const char* text : {"6 5 7", "6 7 5"}) {
        OrgReassign stale;
        std::istringstream in(text);
        ASSERT_TRUE(stale.Read(in, ob)) << text;
        EXPECT_FALSE(stale.Apply()) << text;
    }
    EXPECT_EQ(ob.FindItem(6)->parent, ob.FindItem(5));
    OrgReassign reassign;
    EXPECT_NE(FailingLine("6 5", [&](std::istream& s) { return reassign.Read(s, ob); }), 0);
    // All three ids are valid, but unit 6 is under formation 5, not 3. The record does not match
    // the tree, so Apply must leave it unchanged.
    std::istringstream wrongParent("6 3 8");
    ASSERT_TRUE(reassign.Read(wrongParent, ob));
    EXPECT_FALSE(reassign.Apply());
    EXPECT_EQ(ob.FindItem(6)->parent, ob.FindItem(5));
    // The fields are set directly, bypassing Read, to show that Apply makes its own checks.
    // Formation 3 is named as its own old parent while its real one is 1.
    reassign.newParent = static_cast<CompoundItem*>(ob.FindItem(5));
    reassign.oldParent = static_cast<CompoundItem*>(ob.FindItem(3));
    reassign.item = ob.FindItem(3);
    EXPECT_FALSE(reassign.Apply());
    EXPECT_EQ(ob.FindItem(3)->parent, ob.FindItem(1));
}

TEST_F(RecordTest, SupplySourceAndSamSite) {
    SupplySource source;
    EXPECT_EQ(Text(source), "-1 0");
    std::istringstream in("1 25");
    ASSERT_TRUE(source.Read(in));
    EXPECT_EQ(source.side, 1);
    EXPECT_EQ(source.value, 25);
    EXPECT_EQ(Text(source), "1 25");
    SAMSite site;
    // The side is present and the value missing. The failed read must not keep the half it got, so
    // the side is still -1.
    std::istringstream cut("0");
    EXPECT_FALSE(site.Read(cut));
    EXPECT_EQ(site.side, -1);
    std::istringstream full("0 4");
    ASSERT_TRUE(site.Read(full));
    EXPECT_EQ(Text(site), "0 4");
}

} // namespace

/*
 * Checks how a counter is read from text, written back, limited and copied, against a small list
 * of units parsed anew for each test. Most tests feed one line of numbers to a counter, then
 * compare its fields and the text it writes. The counters point at units inside that list, and a
 * read can also change a unit there, so both belong to one fixture. Where it matters how much a
 * read consumes, the test keeps the stream and looks at the next number in it.
 */
#include "Counter.h"

#include "Misc.h"
#include "ObFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>

namespace {

using units_test::FailingLine;

// Companies 2 and 3 (strength 10 and 8), bridging engineers 4, guns 5, and a Russian HQ 7.
const char* const CounterOB = "2\n"
                              "German D 1 0 Division\n"
                              "  Begin\n"
                              "  C. 2 INF FT 10 3 0 1 0 2 1 0 0 1 0 3 0 4 0 A, Rifles\n"
                              "  C. 3 INF FT 8 3 0 1 0 2 1 0 0 1 0 3 0 4 0 B, Rifles\n"
                              "  C. 4 ENG TRK 6 3 0 1 0 2 1 0 0 1 0 3 0 4 16 Pioneers, Bridging\n"
                              "  B. 5 ART MOT 12 3 4 8 2 10 8 2 0 1 0 2 0 8 1 Guns, 105mm\n"
                              "  End\n"
                              "Russian A 6 0 Army\n"
                              "  Begin\n"
                              "  A. 7 HQ MOT 10 4 0 1 0 2 8 0 0 1 0 4 0 12 0 Army HQ, Shtab\n"
                              "  End\n";

class CounterTest : public units_test::UnitsFixture {
protected:
    void SetUp() override {
        units_test::UnitsFixture::SetUp();
        // gtest skips the test body after a fatal failure in SetUp, so the bodies can use
        // FindUnit's results without checking that the list loaded.
        ASSERT_TRUE(units_test::ReadOB(ob, CounterOB));
    }

    // The stream ends with the call, so tests that check what a read leaves behind open their own.
    // Version 29 has the second flag word.
    bool Read(Counter& counter, const std::string& text, int version = 29) {
        std::istringstream in(text);
        return counter.Read(in, ob, version);
    }

    static std::string Text(const Counter& counter) {
        std::ostringstream out;
        counter.Write(out);
        return out.str();
    }

    // Counters compare equal to its units by pointer, so it must outlive the counters made from
    // it.
    OB ob;
};

TEST_F(CounterTest, ConstructionTakesTheUnitsStrength) {
    const Counter empty;
    EXPECT_EQ(empty.unit, nullptr);
    EXPECT_EQ(empty.strength, 0);
    EXPECT_EQ(empty.facing, DirectionSet::Up);
    EXPECT_EQ(empty.display, DirectionSet::Up);
    EXPECT_EQ(empty.plotted.x, -1);
    EXPECT_EQ(empty.plotted.y, -1);
    EXPECT_EQ(empty.Side(), -1);
    // A counter without a unit is written with id -1, and Up is written as 1. Reading such a line
    // back is refused, as the bad-counter cases show.
    EXPECT_EQ(Text(empty), "-1 1 1 0 0 0 0 0");
    const Counter guns(ob.FindUnit(5));
    EXPECT_EQ(guns.strength, 12);
    EXPECT_EQ(guns.TotalStrength(), 12);
}

TEST_F(CounterTest, Version19TextRoundTrips) {
    Counter counter;
    // Directions are stored as single bits, here 4 for DownRight and 8 for Down. The flags value
    // 2147483650 is 2^31 + 2, beyond a signed int, so it must pass through reading and writing as
    // unsigned.
    ASSERT_TRUE(Read(counter, "2 4 8 9 30 5 2147483650 6"));
    EXPECT_EQ(counter.unit, ob.FindUnit(2));
    EXPECT_EQ(counter.facing, DirectionSet::DownRight);
    EXPECT_EQ(counter.display, DirectionSet::Down);
    EXPECT_EQ(counter.strength, 9);
    EXPECT_EQ(counter.fatigue, 30);
    EXPECT_EQ(counter.moved, 5);
    EXPECT_EQ(counter.flags, 0x80000002u);
    EXPECT_EQ(counter.flags2, 6u);
    EXPECT_EQ(Text(counter), "2 4 8 9 30 5 2147483650 6");
}

// The second flag word comes with version 19, for counters with and without a unit.
TEST_F(CounterTest, SecondFlagsFromVersion19On) {
    struct Row {
        int version;
        uint32_t flags2;
    };
    for (const Row& row : {Row{18, 0}, Row{19, 6}, Row{29, 6}}) {
        Counter counter;
        std::istringstream in("2 1 1 9 0 0 64 6 99");
        ASSERT_TRUE(counter.Read(in, ob, row.version)) << row.version;
        EXPECT_EQ(counter.flags2, row.flags2) << row.version;
        // Version 18 stops after the 64, which leaves the 6 as the next number. From 19 on the 6
        // is taken as flags2 and 99 comes next. A wrong count here would shift everything that
        // follows in a longer file.
        int next = 0;
        in >> next;
        EXPECT_EQ(next, row.flags2 ? 99 : 6) << row.version;
    }
}

TEST_F(CounterTest, Version18CarriesNoSecondFlags) {
    Counter counter;
    // Set beforehand to show that a read clears leftover work flags, which the text does not
    // carry.
    counter.workFlags = WorkMoveMark;
    std::istringstream in("2 1 1 9 0 0 64 99");
    ASSERT_TRUE(counter.Read(in, ob, 18));
    EXPECT_EQ(counter.flags, 64u);
    EXPECT_EQ(counter.flags2, 0u);
    EXPECT_EQ(counter.workFlags, 0u);
    int next = 0;
    in >> next;
    EXPECT_EQ(next, 99);
    // Writing puts out the second flag word even for a counter read as version 18, so the text
    // gains a final 0.
    EXPECT_EQ(Text(counter), "2 1 1 9 0 0 64 0");
}

TEST_F(CounterTest, StrengthIsCappedByTheUnitsWithItsAttachments) {
    Counter counter;
    ASSERT_TRUE(Read(counter, "2 1 1 15 0 0 0 0"));
    EXPECT_EQ(counter.strength, 10);
    ASSERT_TRUE(Read(counter, "2 1 1 5 0 0 0 0"));
    EXPECT_EQ(counter.strength, 5);
    // 16777216 is the combined flag, which makes the reader expect a list of attached unit ids
    // closed by -1. The cap then becomes 10 + 8 = 18, so 25 is cut to 18, whereas without the
    // attachment 15 was cut to 10.
    ASSERT_TRUE(Read(counter, "2 1 1 25 0 0 16777216 0 3 -1"));
    EXPECT_EQ(counter.strength, 18);
    EXPECT_EQ(counter.TotalStrength(), 18);
    ASSERT_EQ(ListCount(counter.attached), 1);
    EXPECT_EQ(counter.attached.head->value, ob.FindUnit(3));
    EXPECT_EQ(Text(counter), "2 1 1 18 0 0 16777216 0 3 -1");
}

TEST_F(CounterTest, AttachedListAndPlottedHexText) {
    Counter combined(ob.FindUnit(2));
    // The flag alone decides whether the list is written, so an empty list still gets its closing
    // -1. Without it a reader would take the numbers after it as ids.
    combined.flags = CounterCombined;
    EXPECT_EQ(Text(combined), "2 1 1 10 0 0 16777216 0 -1");

    Counter guns;
    ASSERT_TRUE(Read(guns, "5 1 1 12 0 0 65536 0 7 9"));
    EXPECT_EQ(guns.plotted.x, 7);
    EXPECT_EQ(guns.plotted.y, 9);
    EXPECT_EQ(Text(guns), "5 1 1 12 0 0 65536 0 7 9");

    // The same flag 65536 brings a hex for the guns but not for the engineers: the read stops
    // after the eighth number and leaves 7 for whatever reads next.
    std::istringstream in("4 1 1 6 0 0 65536 0 7 9");
    Counter engineers;
    ASSERT_TRUE(engineers.Read(in, ob, 29));
    EXPECT_EQ(engineers.plotted.x, -1);
    EXPECT_EQ(Text(engineers), "4 1 1 6 0 0 65536 0");
    int next = 0;
    in >> next;
    EXPECT_EQ(next, 7);
}

// Nearly every rule follows the counter's unit, so a counter must name one.
TEST_F(CounterTest, BadCountersFailAtTheirLine) {
    struct Case {
        const char* text;
        int line;
    };
    // The line is where the reader stood when it failed. Text that ends too early gives 2, because
    // the search for the next number has already passed the line end, while a bad value gives the
    // line it stands on. The attachment rows cover an unknown id, the counter's own unit, a unit
    // listed twice and a list without its -1.
    const Case cases[] = {
        {"99 1 1 10 0 0 0 0\n", 1},
        {"1 1 1 10 0 0 0 0\n", 1},
        {"-1 1 1 10 0 0 0 0\n", 1},
        {"2 1 1 10 0 0 16777216 0\n 1 -1\n", 2},
        {"2 1 1 10 0 0 16777216 0\n 99 -1\n", 2},
        {"2 1 1 10 0 0 16777216 0 2 -1\n", 1},
        {"2 1 1 10 0 0 16777216 0 3 3 -1\n", 1},
        {"2 1 1 10 0 0 16777216 0 3\n", 2},
        {"2 1 1 10 0\n", 2},
        {"5 1 1 12 0 0 65536 0 7\n", 2},
        // Movement used near the int limits would overflow every sum over it.
        {"2 1 1 10 0 2147483647 0 0\n", 1},
        {"2 1 1 10 0 -2147483648 0 0\n", 1},
        {"2 1 1 10 0 16777217 0 0\n", 1},
        {"2 1 1 10 0 -16777217 0 0\n", 1},
    };
    for (const Case& c : cases) {
        Counter counter;
        EXPECT_EQ(FailingLine(c.text, [&](std::istream& in) { return counter.Read(in, ob, 29); }), c.line)
            << c.text;
    }
}

TEST_F(CounterTest, FacingAndDisplayHoldOneDirection) {
    Counter counter;
    // 3 has two direction bits set and 64 lies beyond the six directions (1 to 32); both fall back
    // to Up, as does 0 below, instead of failing the read.
    ASSERT_TRUE(Read(counter, "2 3 64 9 0 0 0 0"));
    EXPECT_EQ(counter.facing, DirectionSet::Up);
    EXPECT_EQ(counter.display, DirectionSet::Up);
    ASSERT_TRUE(Read(counter, "2 0 32 9 0 0 0 0"));
    EXPECT_EQ(counter.facing, DirectionSet::Up);
    EXPECT_EQ(counter.display, DirectionSet::UpLeft);
    counter.TurnClockwise();
    EXPECT_EQ(counter.facing, DirectionSet::UpRight);
    // The first turn back goes from UpRight to Up, the second wraps from Up to UpLeft, so bit 1
    // must step round to 32 and not shift away to 0.
    counter.TurnCounterClockwise();
    counter.TurnCounterClockwise();
    EXPECT_EQ(counter.facing, DirectionSet::UpLeft);
}

// Another player's file may carry any number: fatigue stays in 0-300, strength at 0 or more, and a
// counter read again forgets the plotted hex it held.
TEST_F(CounterTest, ValuesFromAFileStayInRange) {
    Counter counter;
    ASSERT_TRUE(Read(counter, "2 1 1 -9 -2147483648 0 65536 0 4 4"));
    EXPECT_EQ(counter.fatigue, 0);
    EXPECT_EQ(counter.strength, 0);
    EXPECT_EQ(counter.plotted.x, 4);
    ASSERT_TRUE(Read(counter, "2 1 1 9 99999 0 0 0"));
    EXPECT_EQ(counter.fatigue, Counter::MaxFatigue);
    // Movement used takes 2^24 either way.
    ASSERT_TRUE(Read(counter, "2 1 1 9 0 16777216 0 0"));
    EXPECT_EQ(counter.moved, 16777216);
    ASSERT_TRUE(Read(counter, "2 1 1 9 0 -16777216 0 0"));
    EXPECT_EQ(counter.moved, -16777216);
    // The later reads lack flag 65536, so no hex follows in their text and the 4 4 from the first
    // read must be reset, not kept.
    EXPECT_EQ(counter.plotted.x, -1);
    EXPECT_EQ(counter.plotted.y, -1);
}

TEST_F(CounterTest, UavCounterMarksItsUnit) {
    Counter counter;
    // The hex is cut after its first number, so the read fails although the second flags already
    // held 32. The unit must stay unmarked, since it is shared through the list and would outlast
    // the rejected counter.
    ASSERT_FALSE(Read(counter, "5 1 1 12 0 0 65536 32 7"));
    EXPECT_EQ(ob.FindUnit(5)->flags & UnitUAV, 0u);
    ASSERT_TRUE(Read(counter, "5 1 1 12 0 0 0 32"));
    // The mark is added to the unit's flags, so the 1 it already had must survive.
    EXPECT_EQ(ob.FindUnit(5)->flags, 1u | UnitUAV);
}

TEST_F(CounterTest, SideFollowsNationAndCapture) {
    Counter german(ob.FindUnit(2));
    EXPECT_EQ(german.Side(), SideOfNation(0));
    german.flags = CounterCaptured;
    EXPECT_EQ(german.Side(), OtherSide(SideOfNation(0)));
    // The side is looked up when asked for, not kept in the unit list: the same unit 7 answers 1
    // and then 0 as the setting changes.
    SetNationSide(1);
    EXPECT_EQ(Counter(ob.FindUnit(7)).Side(), 1);
    SetNationSide(0);
    EXPECT_EQ(Counter(ob.FindUnit(7)).Side(), 0);
}

TEST_F(CounterTest, FatigueAndMovement) {
    Counter counter(ob.FindUnit(2));
    counter.fatigue = 290;
    EXPECT_EQ(counter.AddFatigue(20), 300);
    // After 290 + 20 is answered with 300, taking off 10 still gives 300, not 290.
    EXPECT_EQ(counter.AddFatigue(-10), 300);
    counter.fatigue = 100;
    EXPECT_EQ(counter.AddFatigue(-30), 70);
    // 70 plus the largest int would overflow a plain int sum, so the limit must be applied without
    // forming it.
    EXPECT_EQ(counter.AddFatigue(std::numeric_limits<int>::max()), 300);
    // Unlike AddFatigue, this returns the amount just added, not the total: 4, then 3, while moved
    // reaches 7.
    EXPECT_EQ(counter.AddMoveUsed(4), 4);
    EXPECT_EQ(counter.AddMoveUsed(3), 3);
    EXPECT_EQ(counter.moved, 7);
}

TEST_F(CounterTest, CopiesOwnTheirAttachedList) {
    Counter original;
    ASSERT_TRUE(Read(original, "2 1 1 18 0 0 16777216 0 3 -1"));
    Counter copy(original);
    // Emptying the copy's list must leave the original's entry in place, which fails if both share
    // the same nodes.
    ListFreeAll(copy.attached);
    EXPECT_EQ(ListCount(original.attached), 1);
    Counter assigned;
    assigned = original;
    ListAppend(assigned.attached, ob.FindUnit(4));
    EXPECT_EQ(ListCount(original.attached), 1);
    EXPECT_EQ(ListCount(assigned.attached), 2);
    // The sum is taken over the units, 10 + 8 + 6 = 24, while the strength field itself was read
    // as 18.
    EXPECT_EQ(assigned.TotalStrength(), 24);
    // Assignment that freed its own list before copying would lose both entries here.
    assigned = assigned;
    EXPECT_EQ(ListCount(assigned.attached), 2);
}

TEST(HexPairTest, WritesAndReadsTwoIntegers) {
    std::ostringstream out;
    HexPair{12, -3}.Write(out);
    EXPECT_EQ(out.str(), "12 -3");
    std::istringstream in(out.str());
    const HexPair pair = ReadHexPair(in);
    EXPECT_EQ(pair.x, 12);
    EXPECT_EQ(pair.y, -3);
}

} // namespace

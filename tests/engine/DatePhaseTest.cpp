/*
 * Pins down the game calendar and the order of play built on it. A phase position is a date with
 * side, phase and turn added, and stepping it forward moves the date only when a new turn begins.
 * The date tests therefore come first: adding hours, measuring the hours between dates and reading
 * them from text. The phase tests then walk through whole turns, with and without phases, and
 * compare each step with a written-out sequence. Failed reads also set a shared error flag, which
 * tests clear before each bad input.
 */
#include "BaseTestSupport.h"
#include "Date.h"
#include "Phase.h"

#include <climits>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

class DateTest : public base_test::QuietFixture {};

// Compares field by field, so that a failure names the field that differs and the check does not
// rest on Date's own ==.
void ExpectDate(const Date& date, int year, int month, int day, int hour) {
    EXPECT_EQ(date.year, year);
    EXPECT_EQ(date.month, month);
    EXPECT_EQ(date.day, day);
    EXPECT_EQ(date.hour, hour);
}

TEST_F(DateTest, AddHoursAcrossDayMonthAndYearEnds) {
    struct Case {
        Date from;
        int hours;
        Date to;
    };
    // The last row works out as 23 + 697 = 720 hours, exactly 30 days: 28 days reach 28 February,
    // one more 1 March, and the last 2 March at 0:00. The row of 365 * 24 hours lands on the same
    // day a year later because each year has 365 days.
    const Case cases[] = {
        {Date(1939, 12, 31, 22), 4, Date(1940, 1, 1, 2)},
        {Date(1940, 2, 28, 22), 4, Date(1940, 3, 1, 2)}, // no 29 February in any year
        {Date(1940, 1, 31, 12), 24, Date(1940, 2, 1, 12)},
        {Date(1940, 5, 3, 8), 0, Date(1940, 5, 3, 8)},
        {Date(1940, 5, 3, 8), 30, Date(1940, 5, 4, 14)}, // a turn longer than a day
        {Date(1940, 12, 30, 0), 72, Date(1941, 1, 2, 0)},
        {Date(1940, 3, 1, 6), 365 * 24, Date(1941, 3, 1, 6)},
        {Date(1940, 1, 31, 23), 24 * 29 + 1, Date(1940, 3, 2, 0)},
    };
    for (const Case& c : cases) {
        // AddHours changes the date in place, so it works on a copy and the message can still show
        // the starting date.
        Date date = c.from;
        date.AddHours(c.hours);
        EXPECT_EQ(date, c.to) << c.from.Text() << " + " << c.hours << " gave " << date.Text();
    }
}

// The fixed calendar: each month's last day is followed by the first of the next, in every year.
TEST_F(DateTest, MonthLengthsRowByRow) {
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (const int year : {1939, 1940}) {
        for (int month = 1; month <= 12; ++month) {
            Date last(year, month, lengths[month - 1], 12);
            last.AddHours(24);
            EXPECT_EQ(last, month == 12 ? Date(year + 1, 1, 1, 12) : Date(year, month + 1, 1, 12))
                << year << "-" << month << " gave " << last.Text();
            // The check above fails if a month runs too long, this one if it ends a day early;
            // together they fix its exact length.
            Date before(year, month, lengths[month - 1] - 1, 12);
            before.AddHours(24);
            EXPECT_EQ(before, Date(year, month, lengths[month - 1], 12)) << year << "-" << month;
        }
    }
}

// A long run of single days must agree with one big step.
TEST_F(DateTest, AddHoursInOneStepEqualsManySmallSteps) {
    Date stepped(1939, 7, 15, 20);
    Date jumped = stepped;
    for (int i = 0; i < 1000; ++i)
        stepped.AddHours(7);
    // 7000 hours from 20:00 on 15 July are 292 days and end at 12:00 on 3 May 1940, so the run
    // crosses a year end and a February.
    jumped.AddHours(7000);
    EXPECT_EQ(stepped, jumped) << stepped.Text() << " / " << jumped.Text();
}

TEST_F(DateTest, ComparisonsHoursBetweenAndTexts) {
    const Date date;
    ExpectDate(date, 1939, 1, 1, 12);
    EXPECT_TRUE(Date(1940, 3, 1, 0) <= Date(1940, 3, 1, 0));
    EXPECT_FALSE(Date(1940, 3, 1, 0) < Date(1940, 3, 1, 0));
    EXPECT_TRUE(Date(1940, 2, 28, 23) < Date(1940, 3, 1, 0));
    EXPECT_TRUE(Date(1939, 12, 31, 23) < Date(1940, 1, 1, 0));
    EXPECT_FALSE(Date(1940, 1, 2, 0) <= Date(1940, 1, 1, 23));
    EXPECT_NE(Date(1940, 1, 1, 1), Date(1940, 1, 1, 2));
    // HoursBetween counts differently from AddHours: with 30-day months, 28 February to 1 March is
    // 3 days or 72 hours, while adding 24 hours is enough to get there. The result is positive
    // when the first date is the later one.
    EXPECT_EQ(HoursBetween(Date(1940, 3, 1, 0), Date(1940, 2, 28, 0)), 72) << "30-day months";
    // A whole year still counts 365 days, not 12 times 30.
    EXPECT_EQ(HoursBetween(Date(1940, 1, 1, 0), Date(1941, 1, 1, 0)), -365 * 24);
    // A date from a file may lie ages away: the hours stop at the int limits, keeping their sign.
    EXPECT_EQ(HoursBetween(Date(2000000000, 1, 1, 0), Date(1944, 6, 6, 8)), INT_MAX);
    EXPECT_EQ(HoursBetween(Date(-2000000000, 1, 1, 0), Date(1944, 6, 6, 8)), INT_MIN);
    // The product is 2146200000, just under the int limit of 2147483647, so the exact value must
    // come back and the cut-off must not start early.
    EXPECT_EQ(HoursBetween(Date(1944 + 245000, 6, 6, 8), Date(1944, 6, 6, 8)), 245000 * 365 * 24);
    EXPECT_EQ(HourText(8), "08:00");
    EXPECT_EQ(Date(1940, 5, 3, 8).Text(), "08:00 3 May 1940");
    Date cleared(1950, 6, 6, 6);
    cleared.Clear();
    EXPECT_EQ(cleared, Date());
}

TEST_F(DateTest, ReadAndWrite) {
    std::stringstream text;
    Date(1944, 6, 6, 5).Write(text);
    EXPECT_EQ(text.str(), "1944 6 6 5");
    Date read;
    EXPECT_TRUE(read.Read(text));
    EXPECT_EQ(read, Date(1944, 6, 6, 5));
    // The last number ends right at the end of the stream, which must not count as an error.
    EXPECT_FALSE(qx::_data_error);
}

TEST_F(DateTest, OutOfRangeFieldsFailTheReadWithTheirLine) {
    const char* bad[] = {"1940 13 1 0", "1940 0 1 0",  "1940 5 32 0",
                         "1940 5 0 0",  "1940 5 3 24", "1940 5 3 -1"};
    for (const char* fields : bad) {
        // The flag stays set once a read has failed, so without this each later row would pass on
        // the failure of the one before.
        qx::_data_error = false;
        std::stringstream file(std::string("first line\n") + fields + " rest\nthird line\n");
        // Lines are counted as characters pass through this buffer, so the skipped line and the
        // date must both be read through the wrapping stream, not from file directly.
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        std::string skipped;
        std::getline(in, skipped);
        // Starting values that no row contains show that a failed read stores nothing, not even
        // the fields that were valid.
        Date date(1941, 2, 3, 4);
        EXPECT_FALSE(date.Read(in)) << fields;
        EXPECT_TRUE(qx::_data_error) << fields;
        EXPECT_EQ(date, Date(1941, 2, 3, 4)) << "unchanged after " << fields;
        // The bad fields stand on the second line with more text after them, so the reader must
        // report the fault before it runs on to the third.
        EXPECT_EQ(counting.ReportLine(), 2) << fields;
    }
}

class PhaseTest : public base_test::QuietFixture {};

// The phase and side expected at one point in the order of play.
struct Step {
    int phase;
    int side;
};

TEST_F(PhaseTest, PhasedTurnSequenceAndTheLastTurn) {
    for (int first : {0, 1}) {
        Phase position;
        position.side = first;
        position.lastTurn = 2;
        const int other = 1 - first;
        // Within a half turn the opponent acts once, in phase 1, and the side whose half it is
        // takes the other three phases. After phase 3 the roles swap, which makes eight steps to a
        // turn.
        const Step turn[] = {{0, first}, {1, other}, {2, first}, {3, first},
                             {0, other}, {1, first}, {2, other}, {3, other}};
        for (int t = 1; t <= 2; ++t) {
            for (int s = 0; s < 8; ++s) {
                EXPECT_EQ(position.phase, turn[s].phase) << "turn " << t << " step " << s + 1;
                EXPECT_EQ(position.side, turn[s].side) << "turn " << t << " step " << s + 1;
                EXPECT_EQ(position.turn, t);
                const bool last = t == 2 && s == 7;
                // The position is checked before it is advanced, so Next is called once per step
                // and refuses only at step 8 of turn 2, the end of play.
                EXPECT_EQ(position.Next(first, 6, true), !last) << "turn " << t << " step " << s + 1;
            }
        }
        EXPECT_EQ(position.turn, 2) << "nothing changes at the end";
        EXPECT_EQ(position.phase, 3);
        EXPECT_EQ(position.side, other);
        // From the default 12:00, six hours are added once, at the change from turn 1 to turn 2.
        // The refused call at the end must not add six more.
        EXPECT_EQ(static_cast<const Date&>(position), Date(1939, 1, 1, 18)) << "one turn of six hours";
    }
}

TEST_F(PhaseTest, UnphasedPlayAlternatesSides) {
    Phase position;
    position.lastTurn = 2;
    const Step expected[] = {{0, 0}, {0, 1}, {0, 0}, {0, 1}};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(position.phase, 0);
        EXPECT_EQ(position.side, expected[s].side) << s;
        // Without phases a turn is two steps, one for each side, so the steps count as turns 1, 1,
        // 2, 2.
        EXPECT_EQ(position.turn, 1 + s / 2) << s;
        EXPECT_EQ(position.Next(0, 24, false), s < 3) << s;
    }
    EXPECT_EQ(position.day, 2) << "the date moves when the first side's turn begins again";
}

TEST_F(PhaseTest, APositionPastItsLastTurnEnds) {
    Phase phased;
    // Turn 5 of 3 can come from a loaded position. Both halves of the test stand at the last step
    // of a turn, where a check only for turn equal to lastTurn would let play run on.
    phased.turn = 5;
    phased.lastTurn = 3;
    phased.phase = AssaultPhase;
    phased.side = 1;
    EXPECT_FALSE(phased.Next(0, 6, true));
    Phase unphased;
    unphased.turn = 5;
    unphased.lastTurn = 3;
    unphased.side = 1;
    EXPECT_FALSE(unphased.Next(0, 6, false));
}

TEST_F(PhaseTest, TextsReadAndWrite) {
    SetSideName(1, "Axis");
    Phase position;
    position.year = 1940;
    position.month = 5;
    position.day = 3;
    position.hour = 8;
    position.side = 1;
    position.lastTurn = 12;
    EXPECT_EQ(position.Text(true), "08:00 3 May 1940 Axis Movement Phase, Turn 1 of 12");
    EXPECT_EQ(position.Text(false), "08:00 3 May 1940 Axis Turn, Turn 1 of 12");
    // Numbers outside 0 to 3 give an empty text, not a null pointer, so the result can be printed
    // as it is.
    EXPECT_STREQ(PhaseName(4), "");
    EXPECT_STREQ(PhaseName(-1), "");
    const char* const names[] = {"Movement Phase", "Defensive Fire Phase", "Offensive Fire Phase",
                                 "Assault Phase"};
    for (int phase = 0; phase < 4; ++phase)
        EXPECT_STREQ(PhaseName(phase), names[phase]) << phase;
    std::stringstream text;
    position.Write(text);
    // After the four date fields come side, phase, turn and last turn, so the 1 0 in the middle is
    // side 1 in phase 0.
    EXPECT_EQ(text.str(), "1940 5 3 8 1 0 1 12");
    Phase read;
    ASSERT_TRUE(read.Read(text));
    EXPECT_EQ(read.Text(true), position.Text(true));
    // A turn below zero is raised to 0 and the read succeeds, whereas a side or phase out of range
    // fails it.
    std::stringstream negative("1940 5 3 8 0 2 -3 12");
    ASSERT_TRUE(read.Read(negative));
    EXPECT_EQ(read.turn, 0);
    EXPECT_EQ(read.phase, 2);
}

TEST_F(PhaseTest, ABadSideOrPhaseFailsTheReadAndChangesNothing) {
    // In order: side 2, side -1, phase 4, day 32, and a line that ends before the turn.
    for (const char* line : {"1940 5 3 8 2 0 1 12", "1940 5 3 8 -1 0 1 12", "1940 5 3 8 0 4 1 12",
                             "1940 5 32 8 0 0 1 12", "1940 5 3 8 0 0"}) {
        qx::_data_error = false;
        Phase position;
        position.turn = 7;
        std::stringstream text(line);
        EXPECT_FALSE(position.Read(text)) << line;
        EXPECT_EQ(position.turn, 7) << line;
        EXPECT_EQ(position.side, 0) << line;
        // Most rows hold a valid day 3, so a day still at 1 shows that the date is not stored
        // until the rest of the line has been accepted.
        EXPECT_EQ(position.day, 1) << line;
    }
}

} // namespace

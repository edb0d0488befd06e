/*
 * Checks the parameter record Pdata: its defaults per title era, its text form, and the loss, hit
 * and rubble draws made from its values. The text tests write a record to a string, split it into
 * lines, change lines or fields and read the result back, so a line's index is its number in the
 * file less one. The draw tests either seed the global generator, whose first numbers are known,
 * or feed scripted draws, and compare the result with one worked out by hand. Since that generator
 * is shared state, each expected value holds only if the seed is set just before the call.
 */
#include "Pdata.h"

#include "BaseTestSupport.h"
#include "EngineKit.h"
#include "Misc.h"
#include "ObFixture.h"
#include "Random.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using units_test::FailingLine;

const std::string DataFolder = std::string(QX_TEST_DATA) + "/pdata/";

// Adds text helpers to the units fixture. Comparing two records by Text covers just what Write
// puts out: the last column of the move tables, index 13, is not in the file and has to be checked
// on the field itself.
class PdataTest : public units_test::UnitsFixture {
protected:
    void TearDown() override {
        // Tests here leave the global generator seeded and partly drawn; resetting it keeps their
        // position in the sequence from reaching the next test.
        GlobalRandom().SetSeed(0);
        units_test::UnitsFixture::TearDown();
    }

    static std::string Text(const Pdata& data) {
        std::ostringstream out;
        data.Write(out);
        return out.str();
    }

    static bool ReadText(Pdata& data, const std::string& text) {
        std::istringstream in(text);
        return data.Read(in);
    }

    // Blank lines are kept, since they are part of the layout, and a newline at the very end adds
    // no empty element. A carriage return stays in its line.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Undoes Lines for text that ends in a newline, so a test can replace one line and leave the
    // rest byte for byte.
    static std::string Join(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
};

TEST_F(PdataTest, DefaultsFollowTheEra) {
    // The era has to be set before the record is built, because the defaults are picked during
    // construction.
    SetTitleEra(1);
    const Pdata modern;
    EXPECT_EQ(modern.version, 26);
    EXPECT_EQ(modern.mineProb, 5);
    EXPECT_EQ(modern.nightMoveDisruption, 0);
    EXPECT_EQ(modern.maxFatigueFactor, 2.0);
    EXPECT_EQ(modern.maxStacking, 1600);
    EXPECT_EQ(modern.diggingIn, 10.0);
    EXPECT_TRUE(modern.hasDawnDusk);
    EXPECT_EQ(modern.moveMod[4][13], 100);
    EXPECT_EQ(modern.moveCost[36][13], 0);
    EXPECT_EQ(modern.airLimitationValues[2], 50);
    EXPECT_EQ(modern.wiredBridgeSide, -1);
    EXPECT_EQ(modern.airDropLoss[1], 100);
    EXPECT_EQ(modern.wiHqReveal[0], 50);
    EXPECT_EQ(modern.bombingScatterProb, 50);

    SetTitleEra(2);
    Pdata wwi;
    EXPECT_EQ(wwi.mineProb, 0);
    EXPECT_EQ(wwi.nightMoveDisruption, 100);
    EXPECT_EQ(wwi.maxFatigueFactor, 1.5);
    EXPECT_EQ(Lines(Text(wwi))[92], "1.5 10");
    // Changing the era alone does not touch an existing record; Clear picks the defaults again.
    // The 9 proves that Clear overwrites a changed field and does not merely leave it.
    wwi.mineProb = 9;
    SetTitleEra(0);
    wwi.Clear();
    EXPECT_EQ(wwi.mineProb, 5);
    EXPECT_EQ(wwi.maxFatigueFactor, 2.0);
}

TEST_F(PdataTest, DefaultFileMatchesTheGoldenCopy) {
    const std::string golden = base_test::ReadText(DataFolder + "default.pdt");
    ASSERT_FALSE(golden.empty());
    const Pdata defaults;
    EXPECT_EQ(Text(defaults), golden);
    const std::vector<std::string> lines = Lines(golden);
    ASSERT_EQ(lines.size(), 96u);
    for (int empty : {7, 13, 34, 52})
        EXPECT_TRUE(lines[empty - 1].empty()) << empty;

    Pdata read;
    // Three fields are moved off their defaults first, so the comparison fails if the read skips
    // any of them.
    read.dawn = 1;
    read.diggingIn = 3.5;
    read.moveCost[2][5] = 9;
    ASSERT_TRUE(ReadText(read, golden));
    EXPECT_EQ(Text(read), golden);
    EXPECT_EQ(read.dawn, 4);
}

// Hand-written with CR LF line ends; every value differs from its default.
TEST_F(PdataTest, NonDefaultFileWithCarriageReturnsReadsValueForValue) {
    const std::string file = DataFolder + "custom-crlf.pdt";
    Pdata data;
    // The file has 13 columns per row, 0 to 12, so nothing in it can replace this 77. The check
    // for 0 below shows that a successful read sets the unwritten column back to its default too.
    data.moveCost[3][13] = 77;
    ASSERT_TRUE(data.ReadFile(file.c_str()));
    EXPECT_EQ(data.terrainElevations[19], 190);
    EXPECT_EQ(data.dawn, 5);
    EXPECT_EQ(data.dusk, 20);
    EXPECT_FALSE(data.hasDawnDusk);
    EXPECT_EQ(data.infantryDefenseFactor, 12);
    EXPECT_EQ(data.diggingIn, 7.5);
    EXPECT_EQ(data.bunkerProb, 0.125);
    EXPECT_EQ(data.nightMoveDisruption, 50);
    EXPECT_EQ(data.moveMod[0][0], 100);
    EXPECT_EQ(data.moveMod[4][12], -128);
    EXPECT_EQ(data.moveMod[4][13], 100);
    EXPECT_EQ(data.moveCost[0][0], 2);
    EXPECT_EQ(data.moveCost[1][12], 1000);
    EXPECT_EQ(data.moveCost[19][6], 0);
    EXPECT_EQ(data.moveCost[20 + 16][0], -1);
    EXPECT_EQ(data.moveCost[3][13], 0);
    EXPECT_EQ(data.movementElevationMod, 12);
    EXPECT_EQ(data.hexSideCombatModifiers[16], -80);
    EXPECT_EQ(data.bridgeBuild[1], 95);
    EXPECT_EQ(data.pillboxDefense, 45);
    EXPECT_EQ(data.rubbleFireValue, 900);
    EXPECT_EQ(data.fortificationRubble, 5);
    EXPECT_EQ(data.rangeEffectModifier, 0.1);
    EXPECT_EQ(data.samIntercept[0], 13);
    EXPECT_EQ(data.samIntercept[1], 14);
    EXPECT_EQ(data.airLimitationValues[0], 5);
    EXPECT_EQ(data.wiredBridgeSide, 1);
    EXPECT_EQ(data.invasionLoss, 10);
    // Compared for exact equality, so the digits in the file must lead back to the very same
    // double.
    EXPECT_EQ(data.nukeFactor[0], 1.0 / 3.0);
    EXPECT_EQ(data.nukeFactor[1], 1e-7);
    EXPECT_EQ(data.maxTowedGuns, 4);
    EXPECT_EQ(data.artilleryHardTargetMod, 1.25);
    EXPECT_EQ(data.replacement[1], 0.5);
    EXPECT_EQ(data.maxFatigueFactor, 1.75);
    EXPECT_EQ(data.moraleCheckMultiplier, 12);
    EXPECT_EQ(data.bombingScatterProb, 45);

    std::string expected = base_test::ReadText(file);
    // Write ends lines with a bare newline, so the carriage returns are dropped before comparing.
    // The search resumes at the same index because erasing moves the next character there.
    for (std::size_t at = expected.find('\r'); at != std::string::npos; at = expected.find('\r', at))
        expected.erase(at, 1);
    EXPECT_EQ(Text(data), expected);
}

TEST_F(PdataTest, RealsSurviveWriteThenRead) {
    Pdata data;
    // The values are picked for where number formatting tends to lose something: fractions without
    // an exact binary form, a huge and the smallest positive double, negative zero, and the next
    // double above 1.
    data.diggingIn = 0.1;
    data.bunkerProb = 0.25;
    data.rangeEffectModifier = 2.0 / 3.0;
    data.nukeFactor[0] = 1e300 / 7.0;
    data.nukeFactor[1] = std::numeric_limits<double>::denorm_min();
    data.artilleryHardTargetMod = -0.0;
    data.qualityFireMod = 123456.789;
    data.replacement[0] = 1.0 + std::numeric_limits<double>::epsilon();
    data.maxFatigueFactor = 1e-5;
    const std::vector<std::string> lines = Lines(Text(data));
    // The shortest digits that read back are written, 0.1 and not a 17-digit expansion.
    EXPECT_EQ(lines[5], "0.1 0.25 5 10 1 0");
    Pdata read;
    ASSERT_TRUE(ReadText(read, Text(data)));
    // Bytes are compared because negative zero equals zero under ==, so a lost sign would pass an
    // ordinary check.
    for (auto member : {&Pdata::diggingIn, &Pdata::bunkerProb, &Pdata::rangeEffectModifier,
                        &Pdata::artilleryHardTargetMod, &Pdata::qualityFireMod, &Pdata::maxFatigueFactor})
        EXPECT_EQ(std::memcmp(&(read.*member), &(data.*member), sizeof(double)), 0);
    EXPECT_EQ(read.nukeFactor[0], data.nukeFactor[0]);
    EXPECT_EQ(read.nukeFactor[1], data.nukeFactor[1]);
    EXPECT_EQ(read.replacement[0], data.replacement[0]);
}

TEST_F(PdataTest, WideTablesKeepTheirColumns) {
    Pdata data;
    data.moveCost[0][0] = -1;
    data.moveCost[0][1] = 1000;
    data.moveCost[0][12] = 7;
    data.moveCost[20][0] = -12;
    data.moveMod[0][0] = 5;
    data.hasDawnDusk = true;
    const std::vector<std::string> lines = Lines(Text(data));
    // Move costs are padded to three characters with a space between them. The four digits of 1000
    // run over the width, yet the separator stays and the values remain distinct.
    EXPECT_EQ(lines[13], " -1 1000   0   0   0   0   0   0   0   0   0   0   7");
    EXPECT_EQ(lines[34], "-12   0   0   0   0   0   0   0   0   0   0   0   0");
    // Move modifiers, unlike move costs, are written without padding.
    EXPECT_EQ(lines[7], "5 100 100 100 100 100 100 100 100 100 100 100 100");
    EXPECT_EQ(lines[2], "4 18 1");
}

// Only the writer's layout reads; anything else names its line and leaves the record as it was.
TEST_F(PdataTest, OtherLayoutsFailAtTheirLine) {
    const std::vector<std::string> golden = Lines(Text(Pdata()));
    struct Case {
        int line;
        const char* text;
        int reported;
    };
    // One line of a good file is replaced at a time: a wrong version, too few or too many values,
    // trailing letters, a plus sign, an integer too large, text on a blank line, a real that is
    // not finite, and a fraction where a whole number belongs.
    const Case cases[] = {
        {1, "25", 1},
        {1, "26 1", 1},
        {5, "400 1600 4", 5},
        {5, "400 1600 4 16 1", 5},
        {57, "10 50 40 abc 20 100 70 90 90 90", 57},
        {58, "-10 -20 -20 -30 20 5x", 58},
        {59, "+10 10", 59},
        {64, "99999999999 1", 64},
        {7, "0", 7},
        {73, "nan", 73},
        {73, "inf", 73},
        {6, "10 0 5.5 10 1 0", 6},
        {20, "  0   0   0", 20},
        {96, "50 50", 96},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = golden;
        lines[c.line - 1] = c.text;
        Pdata data;
        data.dawn = 7;
        EXPECT_EQ(FailingLine(Join(lines), [&data](std::istream& in) { return data.Read(in); }), c.reported)
            << c.line << ": " << c.text;
        EXPECT_EQ(data.dawn, 7);
    }
    std::vector<std::string> cut(golden.begin(), golden.begin() + 60);
    Pdata data;
    EXPECT_EQ(FailingLine(Join(cut), [&data](std::istream& in) { return data.Read(in); }), 61);
    EXPECT_EQ(FailingLine("", [&data](std::istream& in) { return data.Read(in); }), 1);
    // The good file has 96 lines; 97 and 98 are blank and allowed, and the text on 99 is what
    // fails.
    EXPECT_EQ(
        FailingLine(Join(golden) + "\n  \nextra\n", [&data](std::istream& in) { return data.Read(in); }), 99);
    // The stray character comes after 5000 spaces, so a long line must be examined to its end
    // before it counts as blank.
    EXPECT_EQ(FailingLine(Join(golden) + std::string(5000, ' ') + "x",
                          [&data](std::istream& in) { return data.Read(in); }),
              97);
}

TEST_F(PdataTest, TrailingBlankLinesAndAMissingLastLineEndRead) {
    const std::string golden = Text(Pdata());
    Pdata data;
    // A line holding just a space and a carriage return counts as blank.
    EXPECT_TRUE(ReadText(data, golden + "\n \r\n"));
    EXPECT_TRUE(ReadText(data, golden.substr(0, golden.size() - 1)));
}

TEST_F(PdataTest, ReadFileReportsWhatFailed) {
    const std::string bad = folder / "bad.pdt";
    std::vector<std::string> lines = Lines(Text(Pdata()));
    lines[41] = "1 2 3";
    base_test::WriteText(bad, Join(lines));
    Pdata data;
    EXPECT_FALSE(data.ReadFile(bad.c_str()));
    EXPECT_NE(ErrorLog().find(bad + " file data error, at or before line 42"), std::string::npos)
        << ErrorLog();
    const std::string missing = folder / "missing.pdt";
    EXPECT_FALSE(data.ReadFile(missing.c_str()));
    EXPECT_NE(ErrorLog().find(missing + " file open error"), std::string::npos) << ErrorLog();
}

TEST_F(PdataTest, AirVisibilityLimit) {
    const Pdata data;
    // Level 3 gives the default at index 2, so levels count from one. Levels below that range give
    // 0, and 6 gives the same as 5.
    EXPECT_EQ(data.AirVisibilityLimit(-1), 0);
    EXPECT_EQ(data.AirVisibilityLimit(0), 0);
    EXPECT_EQ(data.AirVisibilityLimit(1), 0);
    EXPECT_EQ(data.AirVisibilityLimit(3), 50);
    EXPECT_EQ(data.AirVisibilityLimit(5), 100);
    EXPECT_EQ(data.AirVisibilityLimit(6), 100);
}

TEST_F(PdataTest, ShiftRange) {
    struct Case {
        int side;
        int advantage;
        int low;
        int high;
    };
    // The shift is the advantage as a percentage of the range's width: 10 percent of 200 - 40 is
    // 16. Side 0 with a positive advantage, or side 1 with a negative one, lowers the high bound;
    // the other shifted cases raise the low one. At 100 the bounds meet at 40.
    const Case cases[] = {
        {0, 0, 40, 200},   {1, 0, 40, 200},   {0, 10, 40, 184},   {1, 10, 56, 200}, {1, -10, 40, 184},
        {0, -10, 56, 200}, {-1, 10, 56, 200}, {-1, -10, 56, 200}, {0, 15, 40, 176}, {0, 100, 40, 40},
    };
    for (const Case& c : cases) {
        int low = 40;
        int high = 200;
        Pdata::ShiftRange(c.side, c.advantage, low, high);
        EXPECT_EQ(low, c.low) << c.side << " " << c.advantage;
        EXPECT_EQ(high, c.high) << c.side << " " << c.advantage;
    }
    // An inverted range keeps the sign of its shift.
    int low = 200;
    int high = 40;
    // The width is -160, so the shift is -16, and taking it from the high bound raises that from
    // 40 to 56.
    Pdata::ShiftRange(0, 10, low, high);
    EXPECT_EQ(high, 56);
    EXPECT_EQ(low, 200);
}

// The generator's first draws: seed 1 gives 0.51387, 0.17574, 0.30865, 0.53453; seed 7 gives 0.59706,
// 0.29926; seed 42 gives 0.58231, 0.51982, 0.46598, 0.77704.
TEST_F(PdataTest, DrawLossRoundsTheFractionUpByChance) {
    GlobalRandom().SetSeed(1);
    // The bounds are per thousand of the first argument: 40 and 200 of 100 give 4 and 20. The
    // first draw picks a point between them, the second decides whether its fraction rounds up.
    EXPECT_EQ(Pdata::DrawLoss(100, 0, 40, 200), 13); // 4 + 16 x 0.51387 = 12.22; 0.22 > 0.176
    GlobalRandom().SetSeed(42);
    EXPECT_EQ(Pdata::DrawLoss(100, 0, 40, 200), 13); // 4 + 16 x 0.58231 = 13.32; 0.32 < 0.520
    GlobalRandom().SetSeed(7);
    // The second argument is a percentage added to the first: 250 counts as 375, so the bounds are
    // 15 and 75.
    EXPECT_EQ(Pdata::DrawLoss(250, 50, 40, 200), 51); // 15 + 60 x 0.59706 = 50.82; 0.82 > 0.299
    for (uint32_t seed = 1; seed < 50; ++seed) {
        GlobalRandom().SetSeed(seed);
        // A modifier below -100 percent would make the loss negative; the result stops at 0.
        EXPECT_EQ(Pdata::DrawLoss(1000, -150, 40, 200), 0);
    }
    GlobalRandom().SetSeed(1);
    Pdata::DrawLoss(1000, -150, 40, 200);
    // This is the third number of seed 1, so both draws are used up even when the loss is 0, and
    // later results do not depend on it.
    EXPECT_DOUBLE_EQ(RandomNumber(), 0.30865151621401310);
}

TEST_F(PdataTest, LossesDrawFromTheShiftedRanges) {
    const Pdata data;
    struct Case {
        int (Pdata::*draw)(int, int, int, int) const;
        int side;
        int advantage;
        int low;
        int high;
    };
    // The bounds are the defaults after the shift. Defender losses run from 20 to 100, so side 1
    // with 10 raises the low bound by 8 to 28; fire losses run from 10 to 50, so -10 on side 0
    // raises it by 4 to 14.
    const Case cases[] = {
        {&Pdata::AttackerLoss, 0, 10, 40, 184},
        {&Pdata::DefenderLoss, 1, 10, 28, 100},
        {&Pdata::FireLoss, 0, -10, 14, 50},
        {&Pdata::FireLoss, 1, 0, 10, 50},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 7u, 42u}) {
            GlobalRandom().SetSeed(seed);
            const int drawn = (data.*c.draw)(400, 20, c.side, c.advantage);
            // Seeding again gives both calls the same draws, so the results must agree if the
            // ranges do.
            GlobalRandom().SetSeed(seed);
            EXPECT_EQ(drawn, Pdata::DrawLoss(400, 20, c.low, c.high)) << c.low << "-" << c.high;
        }
    }
}

TEST_F(PdataTest, DrawHits) {
    GlobalRandom().SetSeed(42);
    // Each try takes one draw, and a hit takes another at once for its size, 5 plus ten times the
    // draw. Here the fourth number of the seed, 0.777, gives 12.77, rounded to 13.
    EXPECT_EQ(Pdata::DrawHits(50, 3, 0, 0, 0), 13); // p 0.5: misses 0.582 and 0.520, hits 0.466: 5 + 7.77
    GlobalRandom().SetSeed(42);
    EXPECT_EQ(Pdata::DrawHits(50, 3, 0, 0, 10), 0); // side 0's high bound 90: p 0.45 misses 0.466 too
    GlobalRandom().SetSeed(1);
    EXPECT_EQ(Pdata::DrawHits(50, 3, 0, 1, 10), 8); // side 1 keeps 100: hits 0.176 with 5 + 3.09
    GlobalRandom().SetSeed(1);
    EXPECT_EQ(Pdata::DrawHits(50, 0, 0, 0, 0), 0);
    // With no tries nothing is drawn, so the next number is still the first of the seed.
    EXPECT_DOUBLE_EQ(RandomNumber(), 0.51387007813900710);
}

// A draw equal to the chance is no success: the fraction rounds up, the hit lands and the rubble falls
// only below it; a sum of hits ending in one half rounds up.
TEST_F(PdataTest, TiesInTheDrawsGoAgainstTheEvent) {
    const Pdata data; // "Rubble Fire Value" 1000
    struct Row {
        const char* rule;
        std::function<int()> draw;
        std::initializer_list<double> script;
        int expected;
    };
    const Row rows[] = {
        {"loss 2.5 against 0.5", [] { return Pdata::DrawLoss(5, 0, 0, 1000); }, {0.5, 0.5}, 2},
        {"loss 2.5 against 0.4999", [] { return Pdata::DrawLoss(5, 0, 0, 1000); }, {0.5, 0.4999}, 3},
        {"hit chance 0.5 against 0.5", [] { return Pdata::DrawHits(50, 1, 0, 0, 0); }, {0.5}, 0},
        {"hit chance 0.5 against 0.4999, 7.5 hits",
         [] { return Pdata::DrawHits(50, 1, 0, 0, 0); },
         {0.4999, 0.25},
         8},
        {"rubble 0.5 against 0.5", [&data] { return data.RubbleCheck(1000, 0) ? 1 : 0; }, {0.5}, 0},
        {"rubble 0.5 against 0.4999", [&data] { return data.RubbleCheck(1000, 0) ? 1 : 0; }, {0.4999}, 1},
    };
    for (const Row& row : rows) {
        // Scripted numbers give exact ties that a seed would hardly ever hit. Checking that none
        // remain also fixes how many draws each rule takes: a miss one, a hit two.
        engine_test::ScriptedRandom draws(row.script);
        EXPECT_EQ(row.draw(), row.expected) << row.rule;
        EXPECT_EQ(draws.Remaining(), 0u) << row.rule;
    }
}

TEST_F(PdataTest, RubbleCheck) {
    Pdata data;
    GlobalRandom().SetSeed(12345);          // first draw 0.655
    // The chance is the fire value over itself plus the record's rubble value, 1000 by default.
    // The second argument raises the fire value by a percentage first, so 1500 with 100 counts as
    // 3000.
    EXPECT_TRUE(data.RubbleCheck(3000, 0)); // 3000 / 4000 = 0.75
    GlobalRandom().SetSeed(12345);
    EXPECT_FALSE(data.RubbleCheck(1000, 0)); // 0.5
    GlobalRandom().SetSeed(12345);
    EXPECT_TRUE(data.RubbleCheck(1500, 100)); // 3000 / 4000
    GlobalRandom().SetSeed(1000);             // 0.864
    EXPECT_FALSE(data.RubbleCheck(3000, 0));
    for (uint32_t seed = 0; seed < 50; ++seed) {
        GlobalRandom().SetSeed(seed);
        // A chance of zero or less must fail for whatever number is drawn, as the draw has to be
        // below it.
        EXPECT_FALSE(data.RubbleCheck(0, 50));
        EXPECT_FALSE(data.RubbleCheck(5000, -150));
    }
    // With both values 0 the chance would be 0 / 0; the answer has to be no rubble.
    data.rubbleFireValue = 0;
    EXPECT_FALSE(data.RubbleCheck(0, 0));
}

} // namespace

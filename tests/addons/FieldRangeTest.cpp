// A typed number is read whole or refused, and a refusal names the field and its range: nothing is cut
// to a nearer value or read as 0.
#include "FieldRange.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(FieldRange, ReadsAWholeNumberOfTheRangeOrRefusesNamingTheFieldAndItsRange) {
    const FieldRange turn{"Start Turn", 1, 1000000};
    struct Case {
        const char* text;
        bool read;
        int value;
    };
    const Case cases[] = {
        {"12", true, 12},   {"  7 ", true, 7}, {"+5", true, 5},       {"1000000", true, 1000000},
        {"-3", false, 0},   {"0", false, 0},   {"abc", false, 0},     {"12abc", false, 0},
        {"", false, 0},     {"1.5", false, 0}, {"1e3", false, 0},     {"99999999999", false, 0},
        {"0x10", false, 0}, {"--2", false, 0}, {"1000001", false, 0}, {"1 2", false, 0},
    };
    for (const Case& c : cases) {
        int value = -99;
        const CharString refusal = turn.Read(c.text, value);
        if (c.read) {
            EXPECT_EQ(refusal.Length(), 0) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_STREQ(refusal.c_str(), "Start Turn must lie between 1 and 1000000") << c.text;
            EXPECT_EQ(value, -99) << "a refused text leaves the value: " << c.text;
        }
    }
    int value = 0;
    EXPECT_EQ(field::AnyInteger.Named("Max Road").Read("99999999999", value),
              CharString("Max Road must lie between -2147483648 and 2147483647"));
    EXPECT_EQ(field::AnyInteger.Read("-2147483648", value).Length(), 0);
    EXPECT_EQ(value, INT_MIN);
}

TEST(RealRange, ReadsAFiniteDecimalOfTheRange) {
    const RealRange factor{"Digging In", -1000000.0, 1000000.0};
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    const Case cases[] = {
        {"2.5", true, 2.5},     {" 1e3 ", true, 1000.0}, {"-0.25", true, -0.25}, {"1000000", true, 1e6},
        {"-1e308", false, 0.0}, {"1e309", false, 0.0},   {"inf", false, 0.0},    {"nan", false, 0.0},
        {"0x1p3", false, 0.0},  {"2.5x", false, 0.0},    {"", false, 0.0},       {".", false, 0.0},
    };
    for (const Case& c : cases) {
        double value = -99.0;
        const CharString refusal = factor.Read(c.text, value);
        if (c.read) {
            EXPECT_EQ(refusal.Length(), 0) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_STREQ(refusal.c_str(), "Digging In must lie between -1000000 and 1000000") << c.text;
            EXPECT_EQ(value, -99.0) << c.text;
        }
    }
}

} // namespace

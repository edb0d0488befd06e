// A typed number is read whole or refused, and a refusal names the field and its range: nothing is cut
// to a nearer value or read as 0.
#include "FieldRange.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(FieldRange, ReadsAWholeNumberOfTheRangeOrRefusesNamingTheFieldAndItsRange) {
    const FieldRange turn{"Start Turn", 1, 1000000};
    const char* const outside = "Start Turn must lie between 1 and 1000000";
    const char* const notNumber = "Start Turn is not a whole number";
    struct Case {
        const char* text;
        // In refused rows the value is a filler and is not compared.
        const char* refusal; // none when read
        int value;
    };
    // Blanks around the number and one plus sign are accepted. A number too large for an int, even
    // one beyond 64 bits, is still a number and so is refused as outside the range, while a text
    // that is a number only in part, such as "12abc", is refused as no whole number.
    const Case cases[] = {
        {"12", nullptr, 12},           {"  7 ", nullptr, 7},        {"+5", nullptr, 5},
        {"1000000", nullptr, 1000000}, {"-3", outside, 0},          {"0", outside, 0},
        {"1000001", outside, 0},       {"99999999999", outside, 0}, {"-99999999999999999999", outside, 0},
        {"abc", notNumber, 0},         {"12abc", notNumber, 0},     {"", notNumber, 0},
        {"1.5", notNumber, 0},         {"1e3", notNumber, 0},       {"0x10", notNumber, 0},
        {"--2", notNumber, 0},         {"1 2", notNumber, 0},
    };
    for (const Case& c : cases) {
        // Lies outside the range, so no accepted text could produce it and an untouched value
        // shows.
        int value = -99;
        const CharString refusal = turn.Read(c.text, value);
        if (!c.refusal) {
            EXPECT_EQ(refusal.Length(), 0) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_STREQ(refusal.c_str(), c.refusal) << c.text;
            EXPECT_EQ(value, -99) << "a refused text leaves the value: " << c.text;
        }
    }
    int value = 0;
    // Named gives the same bounds under another field's name, here the full range of an int.
    EXPECT_EQ(field::AnyInteger.Named("Max Road").Read("99999999999", value),
              CharString("Max Road must lie between -2147483648 and 2147483647"));
    // The lowest int has no positive counterpart: 2147483648 does not fit an int, so the digits
    // cannot be read as a positive int and then negated.
    EXPECT_EQ(field::AnyInteger.Read("-2147483648", value).Length(), 0);
    EXPECT_EQ(value, INT_MIN);
    // One sign at most, on a range that holds the negatives.
    for (const char* twoSigns : {"+-5", "-+5", "++5", "--5"})
        EXPECT_GT(field::AnyInteger.Read(twoSigns, value).Length(), 0) << twoSigns;
}

TEST(RealRange, ReadsAFiniteDecimalOfTheRange) {
    const RealRange factor{"Digging In", -1000000.0, 1000000.0};
    const char* const outside = "Digging In must lie between -1000000 and 1000000";
    const char* const notNumber = "Digging In is not a number";
    struct Case {
        const char* text;
        const char* refusal; // none when read
        double value;
    };
    // "1e309" is past the largest double, about 1.8e308, and counts as outside the range, not as
    // unreadable. Infinity, NaN and hexadecimal are refused as no number, though strtod would take
    // them.
    const Case cases[] = {
        {"2.5", nullptr, 2.5},
        {" 1e3 ", nullptr, 1000.0},
        {"-0.25", nullptr, -0.25},
        {"1000000", nullptr, 1e6},
        {"-1e308", outside, 0.0},
        {"1e309", outside, 0.0},
        {"inf", notNumber, 0.0},
        {"nan", notNumber, 0.0},
        {"0x1p3", notNumber, 0.0},
        {"2.5x", notNumber, 0.0},
        {"", notNumber, 0.0},
        {".", notNumber, 0.0},
        {"+-5", notNumber, 0.0},
        {"-+5", notNumber, 0.0},
        // Too small for a double: the nearest value, as for one just inside the denormals.
        {"1e-400", nullptr, 0.0},
        {"-1e-400", nullptr, -0.0},
        {"1e-310", nullptr, 1e-310},
    };
    for (const Case& c : cases) {
        // Within the range this time, but the value of no row, so it still shows whether Read
        // wrote anything.
        double value = -99.0;
        const CharString refusal = factor.Read(c.text, value);
        if (!c.refusal) {
            EXPECT_EQ(refusal.Length(), 0) << c.text;
            // Zero and minus zero compare equal, so the row "-1e-400" does not check the sign.
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_STREQ(refusal.c_str(), c.refusal) << c.text;
            EXPECT_EQ(value, -99.0) << c.text;
        }
    }
}

} // namespace

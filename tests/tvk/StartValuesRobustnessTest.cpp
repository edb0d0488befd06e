// Command lines of random switches, blanks, quotes, line ends and bytes: every one reads into values
// within their ranges, with a name of one line no longer than the longest taken.
#include "MediaMutations.h"
#include "StartValues.h"
#include "TvkTestSupport.h"

namespace {

// Pieces a command line is made of: switch letters known and unknown, digits, blanks, quotes, line ends,
// a NUL and bytes of the upper half.
const char* const Pieces[] = {"-",        "-", " ",   "\t", "x",  "x ", "L",  "A",  "Z",     "T",
                              "C",        "1", "5",   "0",  "9",  "01", "h",  "c",  "e",     "t",
                              "l",        "o", "G",   "i",  "\"", "'",  "\r", "\n", "a.scn", "My Battle.btl",
                              "\x80\xff", "?", "%s%n"};

std::string RandomLine(test_support::ByteMutator& mutator) {
    std::string line;
    for (int n = mutator.Below(24); n > 0; --n)
        line += Pieces[mutator.Below(static_cast<int>(std::size(Pieces)))];
    if (mutator.Below(16) == 0)
        line += std::string(static_cast<size_t>(StartValues::MaxNameLength) + 1 + mutator.Below(50), 'n');
    if (mutator.Below(16) == 0)
        line.push_back('\0');
    return line;
}

void ExpectInRange(const StartValues& values, bool valid, const std::string& line) {
    EXPECT_GE(values.startView, -1) << line;
    EXPECT_LE(values.startView, 4) << line;
    EXPECT_GE(values.logLevel, -1) << line;
    EXPECT_LE(values.logLevel, 9) << line;
    EXPECT_GE(values.aiLogLevel, -1) << line;
    EXPECT_LE(values.aiLogLevel, 9) << line;
    EXPECT_TRUE(values.playSide == -1 || values.playSide == 0 || values.playSide == 1) << line;
    EXPECT_EQ(values.playSideGiven, values.playSide != -1) << line;
    EXPECT_EQ(valid, !values.sideRefused) << line;
    EXPECT_LE(values.scenario.size(), StartValues::MaxNameLength) << line;
    EXPECT_EQ(values.scenario.find('\n'), std::string::npos) << line;
}

} // namespace

TEST(StartValuesRobustness, RandomLinesGiveValuesInTheirRanges) {
    test_support::ByteMutator mutator(77);
    const int iterations = test_support::RobustnessIterations(5000);
    for (int i = 0; i < iterations; ++i) {
        const std::string line = RandomLine(mutator);
        StartValues values;
        ExpectInRange(values, values.Parse(line), line);
        if (::testing::Test::HasFailure())
            return;
    }
}

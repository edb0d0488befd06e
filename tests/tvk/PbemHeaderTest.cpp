// The header of a play-by-e-mail or hot-seat file as its reader and the file selection find it: after
// mail text, through CR LF line ends, and never in a line too long to be read.
#include "PbemHeader.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Of compares the whole line, forgiving just one trailing carriage return: a blank before or after
// the text, or a second return, gives None.
TEST(PbemHeaderTest, TheThreeHeadersAreKnownWithOrWithoutACarriageReturn) {
    EXPECT_EQ(PbemHeader::Plain, PbemHeader::Of("----- PEM Header -----"));
    EXPECT_EQ(PbemHeader::Scrambled, PbemHeader::Of("----- PEMX Header -----"));
    EXPECT_EQ(PbemHeader::ScrambledNoSave, PbemHeader::Of("----- PEMY Header -----\r"));
    EXPECT_EQ(PbemHeader::None, PbemHeader::Of("----- PEM Header ----- "));
    EXPECT_EQ(PbemHeader::None, PbemHeader::Of(" ----- PEM Header -----"));
    EXPECT_EQ(PbemHeader::None, PbemHeader::Of("----- PEM Header -----\r\r"));
    EXPECT_EQ(PbemHeader::None, PbemHeader::Of("----- PEM Middle -----"));
    EXPECT_EQ(PbemHeader::None, PbemHeader::Of(""));
    EXPECT_FALSE(PbemHeader::IsScrambled(PbemHeader::Plain));
    EXPECT_TRUE(PbemHeader::IsScrambled(PbemHeader::Scrambled));
    EXPECT_TRUE(PbemHeader::IsScrambled(PbemHeader::ScrambledNoSave));
    // Round trip: the text LineOf gives for each real kind must be recognised by Of as that same
    // kind.
    for (const PbemHeader::Kind kind :
         {PbemHeader::Plain, PbemHeader::Scrambled, PbemHeader::ScrambledNoSave})
        EXPECT_EQ(kind, PbemHeader::Of(PbemHeader::LineOf(kind)));
    EXPECT_STREQ("", PbemHeader::LineOf(PbemHeader::None));
}

TEST(PbemHeaderTest, LinesLoseOneCarriageReturnAndTheLastLineNeedsNoNewline) {
    // Four lines: "one", "two" with a spare carriage return, an empty one, and "last", which the
    // end of the stream closes.
    std::istringstream in("one\r\ntwo\r\r\n\nlast");
    std::string line;
    ASSERT_TRUE(PbemHeader::ReadLine(in, line));
    EXPECT_EQ("one", line);
    ASSERT_TRUE(PbemHeader::ReadLine(in, line));
    EXPECT_EQ("two\r", line);
    ASSERT_TRUE(PbemHeader::ReadLine(in, line));
    // An empty line still returns true, so callers must tell the end by the result and not by an
    // empty string.
    EXPECT_EQ("", line);
    ASSERT_TRUE(PbemHeader::ReadLine(in, line));
    EXPECT_EQ("last", line);
    // At the end the string is cleared too, so "last" does not linger in it.
    EXPECT_FALSE(PbemHeader::ReadLine(in, line));
    EXPECT_EQ("", line);
    EXPECT_TRUE(in.fail());
}

TEST(PbemHeaderTest, ALineOfTheLimitOrMoreIsCutAndSaidTooLong) {
    // The longest line kept whole has LineLimit - 1 characters, not counting its line end.
    const std::string longest(PbemHeader::LineLimit - 1, 'a');
    const std::string over(PbemHeader::LineLimit, 'b');
    std::istringstream in(longest + "\r\n" + over + "\n" + longest + "\n" + "after\n");
    std::string line;
    // Starts as true so that the first read has to reset it.
    bool tooLong = true;
    ASSERT_TRUE(PbemHeader::ReadLine(in, line, &tooLong));
    EXPECT_FALSE(tooLong); // a full line ended by CR LF is still whole
    EXPECT_EQ(longest, line);
    ASSERT_TRUE(PbemHeader::ReadLine(in, line, &tooLong));
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(PbemHeader::LineLimit - 1, line.size());
    // The cut line's remainder must have been dropped: were the one 'b' left over returned as a
    // line, the read after this would give the long line instead of "after".
    ASSERT_TRUE(PbemHeader::ReadLine(in, line, &tooLong));
    EXPECT_FALSE(tooLong);
    ASSERT_TRUE(PbemHeader::ReadLine(in, line, &tooLong));
    EXPECT_EQ("after", line);
}

struct HeaderCase {
    const char* name;
    std::string text;
    PbemHeader::Kind kind;
    const char* next; // the line after the header
};

TEST(PbemHeaderTest, TheHeaderIsFoundAfterMailTextAndThroughCrLf) {
    // If the reader split this line after LineLimit characters, the rest would pass for a real
    // header.
    const std::string tooLong = std::string(PbemHeader::LineLimit, 'x') + "----- PEM Header -----\n";
    // The garbage row gives its length because the zero byte in it would end a plain C string
    // early.
    const HeaderCase cases[] = {
        {"plain", "----- PEM Header -----\n0 0\n", PbemHeader::Plain, "0 0"},
        {"crlf", "----- PEMX Header -----\r\npw\r\n", PbemHeader::Scrambled, "pw"},
        {"mail before", "From: a@b\nSubject: turn 3\n\n----- PEMY Header -----\nx\n",
         PbemHeader::ScrambledNoSave, "x"},
        {"mail crlf", "Hello\r\n\r\n----- PEM Header -----\r\n1 1\r\n", PbemHeader::Plain, "1 1"},
        {"quoted", "> ----- PEM Header -----\n", PbemHeader::None, ""},
        {"empty", "", PbemHeader::None, ""},
        {"garbage", std::string("\x01\xff\x00zz\n\n", 6), PbemHeader::None, ""},
        {"in a long line", tooLong, PbemHeader::None, ""},
    };
    for (const HeaderCase& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(c.kind, PbemHeader::Read(in)) << c.name;
        std::string line;
        // Read must stop just behind the header, leaving the next line unread. Without a header it
        // has used up the stream, so this read fails and leaves the line empty, which is why its
        // result is not checked.
        PbemHeader::ReadLine(in, line);
        EXPECT_EQ(c.next, line) << c.name;
    }
}

} // namespace

/*
 * Checks the text CharString holds after each way of filling it: from pointers, from its own
 * buffer, by joining, and from streams. The stream tests feed it through string streams and look
 * at both the text and the stream's fail state, because a reading can fail and still leave text
 * behind. Most readers start from a string that already holds something, so a result of "" proves
 * the old text was replaced. The last test goes round in full, from a line read to the same line
 * written.
 */
#include "CharString.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

TEST(CharString, NullTextsGiveTheEmptyStringNeverNull) {
    // A typed null, so that the constructor, the assignment and the operators are all called with
    // a const char*.
    const char* none = nullptr;
    CharString fromNull(none);
    ASSERT_NE(fromNull.c_str(), nullptr);
    EXPECT_EQ(fromNull.Length(), 0);
    CharString assigned("x");
    assigned = none;
    EXPECT_EQ(assigned, "");
    assigned += none;
    EXPECT_EQ(assigned, "");
    EXPECT_EQ(CharString("left") + none, "left");
    EXPECT_EQ(none + CharString("right"), "right");
    EXPECT_EQ(CharString::Concat(nullptr, nullptr), "");
}

TEST(CharString, SelfAssignmentAndOwnTextKeepTheText) {
    CharString text("keep");
    CharString& same = text;
    text = same;
    EXPECT_EQ(text, "keep");
    // The source lies inside the buffer being replaced, so the text must be taken before that
    // buffer is freed or overwritten: from "keep", one letter on, comes "eep".
    text = text.c_str() + 1; // a pointer into the string's own buffer
    EXPECT_EQ(text, "eep");
    // Source and target are one object: the three letters to add must be measured before the text
    // grows, giving six.
    text += text;
    EXPECT_EQ(text, "eepeep");
}

TEST(CharString, ConcatenationAndComparison) {
    CharString folder("Scenarios");
    CharString path = folder + "\\" + CharString("main.map");
    EXPECT_EQ(path, "Scenarios\\main.map");
    // 9 letters, one backslash (escaped in the source) and 8 letters.
    EXPECT_EQ(path.Length(), 18);
    EXPECT_TRUE(path != folder);
    EXPECT_TRUE(path == CharString("Scenarios\\main.map"));
    EXPECT_FALSE(path != "Scenarios\\main.map");
    std::ostringstream stream;
    stream << "turn " << 3;
    EXPECT_EQ(CharString(stream), "turn 3");
}

TEST(CharString, IsBlank) {
    EXPECT_TRUE(CharString().IsBlank());
    EXPECT_TRUE(CharString(" \t \n").IsBlank());
    EXPECT_FALSE(CharString(" \t.").IsBlank());
}

TEST(CharString, GetLineDropsOneCarriageReturn) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // Just the one carriage return touching the line end goes with it, so two leave one. A line
    // without an end still counts as read, and so does an empty one.
    for (const Case& c : {Case{"line\r\nnext", "line"}, Case{"line\r\r\n", "line\r"}, Case{"\r\n", ""},
                          Case{"plain\n", "plain"}, Case{"no end", "no end"}}) {
        std::istringstream in(c.input);
        CharString line("old");
        line.GetLine(in, '\n');
        EXPECT_FALSE(in.fail()) << c.input;
        EXPECT_EQ(line, c.expected) << c.input;
    }
}

TEST(CharString, GetLineAtEndOfInputFailsWithTheEmptyText) {
    std::istringstream in("only\n");
    CharString line;
    line.GetLine(in, '\n');
    // Nothing is left to read, so the stream fails and the "only" of the first call is cleared.
    line.GetLine(in, '\n');
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(line, "");
}

TEST(CharString, GetLineStoresAtMost10239Characters) {
    const std::string exact(10239, 'a');
    std::istringstream fits(exact + "\nnext\n");
    CharString line;
    line.GetLine(fits, '\n');
    EXPECT_FALSE(fits.fail());
    EXPECT_EQ(line.Length(), 10239);
    // The full line's end was consumed with it, so this call starts at the next line and not at an
    // empty rest.
    line.GetLine(fits, '\n');
    EXPECT_EQ(line, "next");

    std::istringstream tooLong(std::string(20000, 'b') + "\n");
    line.GetLine(tooLong, '\n');
    EXPECT_TRUE(tooLong.fail());
    // An overlong line fails the stream but keeps its first 10239 characters.
    EXPECT_EQ(line.Length(), 10239);
}

TEST(CharString, ReadsWordsOfAtMost1023Characters) {
    std::istringstream in("  first\tsecond " + std::string(1500, 'w'));
    CharString word;
    in >> word;
    EXPECT_EQ(word, "first");
    in >> word;
    EXPECT_EQ(word, "second");
    in >> word;
    EXPECT_EQ(word.Length(), 1023);
    in >> word;
    // The cut word goes on as the next one, 477 letters, so none is lost.
    EXPECT_EQ(word.Length(), 1500 - 1023);
    in >> word;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(word, "");
}

TEST(CharString, WritesTextAndLine) {
    std::ostringstream out;
    CharString("a b").WriteLine(out, '\n');
    out << CharString("c");
    EXPECT_EQ(out.str(), "a b\nc");
}

// A file's name ends before the blanks, tabs and carriage returns after it, in any mix and number; what
// follows it on the line is handed to a writer that gives the line back as it was read (a lone CR before
// the line end is a CR LF file's line end, written back as a plain one). Blanks inside a name are its own.
TEST(CharString, ANameLineEndsItsNameBeforeTheBlanksAndCarriageReturnsAfterIt) {
    struct Row {
        std::string input;
        std::string name;
        std::string after;
        std::string written;
    };
    const Row rows[] = {
        {"kit.map\nnext", "kit.map", "", "kit.map\n"},
        {"kit.map\r\n", "kit.map", "", "kit.map\n"},
        {"kit.map\r\r\n", "kit.map", "\r", "kit.map\r\r\n"},
        {"kit.map\r\r\r\r\n", "kit.map", "\r\r\r", "kit.map\r\r\r\r\n"},
        {"kit.map\r \n", "kit.map", "\r ", "kit.map\r \n"},
        {"kit.map\r \r\n", "kit.map", "\r ", "kit.map\r \n"},
        {"kit.map \r\n", "kit.map", " ", "kit.map \n"},
        {"kit.map\t\r\r\n", "kit.map", "\t\r", "kit.map\t\r\r\n"},
        {"my kit.map \t\r \t\r\r\n", "my kit.map", " \t\r \t\r", "my kit.map \t\r \t\r\r\n"},
        {"my kit.map", "my kit.map", "", "my kit.map\n"},
        {" my kit.map\r\r\n", " my kit.map", "\r", " my kit.map\r\r\n"},
        {"k\rit.map\r\r\n", "k\rit.map", "\r", "k\rit.map\r\r\n"},
        {" \t\r\r\n", "", " \t\r", " \t\r\r\n"},
        {"\r\r\n", "", "\r", "\r\r\n"},
        {"\n", "", "", "\n"},
    };
    for (const Row& row : rows) {
        // PrintToString writes the carriage returns and tabs as escapes, which keeps a failing row
        // readable.
        SCOPED_TRACE(testing::PrintToString(row.input));
        std::istringstream in(row.input);
        CharString name("old");
        CharString after("old");
        name.GetNameLine(in, &after);
        EXPECT_FALSE(in.fail());
        EXPECT_EQ(std::string(name.c_str()), row.name);
        EXPECT_EQ(std::string(after.c_str()), row.after);
        // A text that itself ends in a carriage return is written with one more before the line
        // end. "kit.map" and "\r" give "kit.map\r\r\n", of which the next reading drops one and
        // finds the same "\r" again.
        std::ostringstream out;
        (name + after).WriteLine(out, '\n');
        EXPECT_EQ(out.str(), row.written);
        std::istringstream again(row.input);
        CharString alone;
        alone.GetNameLine(again);
        EXPECT_EQ(std::string(alone.c_str()), row.name) << "without a place for what follows the name";
    }
}

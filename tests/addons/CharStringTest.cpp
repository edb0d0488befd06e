#include "CharString.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

TEST(CharString, NullTextsGiveTheEmptyStringNeverNull) {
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
    text = text.c_str() + 1; // a pointer into the string's own buffer
    EXPECT_EQ(text, "eep");
    text += text;
    EXPECT_EQ(text, "eepeep");
}

TEST(CharString, ConcatenationAndComparison) {
    CharString folder("Scenarios");
    CharString path = folder + "\\" + CharString("main.map");
    EXPECT_EQ(path, "Scenarios\\main.map");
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
    line.GetLine(fits, '\n');
    EXPECT_EQ(line, "next");

    std::istringstream tooLong(std::string(20000, 'b') + "\n");
    line.GetLine(tooLong, '\n');
    EXPECT_TRUE(tooLong.fail());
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

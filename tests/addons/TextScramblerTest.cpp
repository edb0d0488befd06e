/*
 * Checks a keyed shift of text lines that keeps printable characters printable. Characters 32 to
 * 126 move within their 95 places by the next key shift, other bytes pass through, and the key
 * position carries on from line to line. A reader must therefore set the same key and decode the
 * lines in the order they were written; SetKey starts the stream again.
 */
#include "TextScrambler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Decode works in place, so it gets a copy and the caller's line stays unchanged.
std::string Decoded(TextScrambler& scrambler, const std::string& line) {
    std::string copy = line;
    scrambler.Decode(copy.data());
    return copy;
}

bool Printable(const std::string& text) {
    for (char c : text) {
        if (c < 32 || c > 126)
            return false;
    }
    return true;
}

} // namespace

TEST(TextScrambler, EmptyKeyPassesLinesThrough) {
    TextScrambler scrambler;
    const char* line = "Turn 3\tAxis";
    // Two char pointers are compared here, not texts: without a key Encode hands back the pointer
    // it was given.
    EXPECT_EQ(scrambler.Encode(line), line);
    EXPECT_EQ(Decoded(scrambler, line), line);
    scrambler.SetKey("");
    EXPECT_EQ(scrambler.Encode(line), line);
    EXPECT_EQ(scrambler.Encode(nullptr), nullptr);
}

TEST(TextScrambler, KeyStreamRunsOnAcrossLinesWithOneZeroShiftPerCycle) {
    TextScrambler scrambler;
    scrambler.SetKey("abc");
    // Blanks (32) shifted by 'a', 'b', 'c' (97, 98, 99) wrap to 34, 35, 36; the fourth shift is 0.
    EXPECT_STREQ(scrambler.Encode("    "), "\"#$ ");
    // The four blanks before used up one full cycle of 'a', 'b', 'c' and 0, so this line begins at
    // 'a' again.
    EXPECT_STREQ(scrambler.Encode("  "), "\"#");
    // Tabs keep their place and take no key character.
    EXPECT_STREQ(scrambler.Encode("\t \t"), "\t$\t");
    scrambler.SetKey("abc");
    EXPECT_STREQ(scrambler.Encode(" "), "\"");
    // '_' shifts by 96, not by its own code 95, which would leave every character as it was.
    scrambler.SetKey("_");
    EXPECT_STREQ(scrambler.Encode("A"), "B");
}

TEST(TextScrambler, LinesRoundTripInOrderOnly) {
    const std::vector<std::string> lines = {"MORVANE E-MAIL TURN", "side 1 phase 2\tturn 14",
                                            "~!@#$%^&*()_+{}|:\"<>?`-=[]\\;',./", "", "last line"};
    TextScrambler writer;
    writer.SetKey("Secret_Key 42");
    std::vector<std::string> encoded;
    for (const std::string& line : lines) {
        encoded.emplace_back(writer.Encode(line.c_str()));
        EXPECT_EQ(encoded.back().size(), line.size());
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = encoded.back()[i];
            EXPECT_TRUE(line[i] == '\t' ? c == '\t' : c >= 32 && c <= 126) << line;
        }
    }
    EXPECT_NE(encoded[0], lines[0]);

    TextScrambler reader;
    reader.SetKey("Secret_Key 42");
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(Decoded(reader, encoded[i]), lines[i]) << i;

    // The second line was written after the 19 characters of the first. The 13-character key and
    // its zero shift make a cycle of 14, so that line began at shift 5, counted from 0, while this
    // reader begins at shift 0.
    reader.SetKey("Secret_Key 42");
    EXPECT_NE(Decoded(reader, encoded[1]), lines[1]);
}

TEST(TextScrambler, EveryPrintableCharacterSurvivesEveryKeyByte) {
    // Key byte 0 is left out because it would end the key text at once; bytes from 128 up are
    // negative where char is signed.
    for (int key = 1; key < 256; ++key) {
        const char keyText[2] = {static_cast<char>(key), '\0'};
        std::string all;
        for (int c = 32; c <= 126; ++c)
            all += static_cast<char>(c);
        TextScrambler writer;
        writer.SetKey(keyText);
        const std::string encoded = writer.Encode(all.c_str());
        ASSERT_TRUE(Printable(encoded)) << "key " << key;
        TextScrambler reader;
        reader.SetKey(keyText);
        ASSERT_EQ(Decoded(reader, encoded), all) << "key " << key;
    }
}

TEST(TextScrambler, ControlDelAndHighBytesPassUnchangedAndTakeNoKey) {
    TextScrambler scrambler;
    scrambler.SetKey("abc");
    const std::string line = "\x7f\xc3\xa9\r \x01";
    const std::string encoded = scrambler.Encode(line.c_str());
    EXPECT_EQ(encoded, "\x7f\xc3\xa9\r\"\x01");
    scrambler.SetKey("abc");
    EXPECT_EQ(Decoded(scrambler, encoded), line);
}

TEST(TextScrambler, BufferGrowsForLongerLines) {
    TextScrambler scrambler;
    scrambler.SetKey("k");
    EXPECT_EQ(std::string(scrambler.Encode("ab")).size(), 2u);
    const std::string longLine(5000, 'z');
    const std::string encoded = scrambler.Encode(longLine.c_str());
    EXPECT_EQ(encoded.size(), longLine.size());
    // The short line must end at its own length, with nothing left over from the 5000 characters
    // before it.
    EXPECT_EQ(std::string(scrambler.Encode("c")).size(), 1u);
}

// The letters of the data files: every byte a file holds reads as a letter and writes back as the same byte;
// a typed letter the files cannot hold is named, never turned silently into another. The names made from a
// title fit the file system whatever the title's length or letters.
#include "FileText.h"

#include "FileNames.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// True when the text is whole UTF-8: no letter is cut.
bool WholeUtf8(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return false;
        at += length;
    }
    return true;
}

TEST(FileText, TypedTextsAreHeldAsTheWesternCodePageOrTheirFirstForeignLetterIsNamed) {
    struct Case {
        const char* typed; // UTF-8, as a dialog gives it
        const char* held;  // the file's bytes
        const char* unheld;
    };
    const Case cases[] = {
        {"Battle of the Marne", "Battle of the Marne", ""},
        {"R\xC3\xA9giment d'\xC3\xA9lite", "R\xE9giment d'\xE9lite", ""},
        {"Stra\xC3\x9F"
         "e",
         "Stra\xDF"
         "e",
         ""},
        {"\xE2\x82\xAC 5, \xC5\x93uvre \xE2\x80\x9Cquoted\xE2\x80\x9D", "\x80 5, \x9Cuvre \x93quoted\x94",
         ""},
        {"\xE4\xB8\xAD\xE6\x96\x87", "??", "\xE4\xB8\xAD"},
        {"\xC5\x81\xC3\xB3\x64\xC5\xBA",
         "?\xF3"
         "d?",
         "\xC5\x81"},
        {"tank \xF0\x9F\x9A\x80", "tank ?", "\xF0\x9F\x9A\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filetext::FirstUnheld(c.typed), c.unheld) << c.typed;
        EXPECT_EQ(filetext::FromUtf8(c.typed), c.held) << c.typed;
        if (*c.unheld == '\0') {
            EXPECT_EQ(filetext::ToUtf8(c.held), c.typed) << "read back as typed";
        }
    }
}

TEST(FileText, EveryByteOfAFileReadsAsALetterAndWritesBackAsItWas) {
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    const std::string shown = filetext::ToUtf8(bytes);
    EXPECT_TRUE(WholeUtf8(shown));
    EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos) << "no replacement letter";
    EXPECT_EQ(filetext::FirstUnheld(shown), "");
    EXPECT_EQ(filetext::FromUtf8(shown), bytes);
}

TEST(FileNames, ABackupsNameFitsTheFileSystemKeepsItsSideAndTurnAndStaysApartFromAnothers) {
    struct Case {
        std::string title; // the file's bytes
        bool whole;        // the title is in the name uncut
    };
    const std::string e(1, '\xE9');
    const Case cases[] = {
        {"Marne", true},
        {std::string(220, 'x'), true},
        {std::string(226, 'x'), true},
        {std::string(255, 'x'), false},
        {[&e] {
             std::string t;
             for (int i = 0; i < 255; ++i)
                 t += e;
             return t;
         }(),
         false},
        {"Bataille de l'\x80"
         "cole",
         true},
    };
    std::set<std::string> stems;
    for (const Case& c : cases) {
        const std::string stem = filenames::BackupStem(c.title, "French", 123);
        SCOPED_TRACE(c.title.size());
        EXPECT_LE((stem + "-AI.log").size(), filenames::MaxBytes);
        EXPECT_TRUE(WholeUtf8(stem));
        EXPECT_TRUE(stem.ends_with("-French-T123")) << stem;
        EXPECT_EQ(stem.starts_with(filetext::ToUtf8(c.title) + "-French"), c.whole) << stem;
        EXPECT_TRUE(stems.insert(stem).second) << "one name per title";
        EXPECT_EQ(filenames::BackupStem(c.title, "French", 123), stem)
            << "the same title gives the same name";
    }
    // Two long titles alike in every letter the name keeps.
    const std::string first = std::string(300, 'x') + "A";
    const std::string second = std::string(300, 'x') + "B";
    EXPECT_NE(filenames::BackupStem(first, "German", 1), filenames::BackupStem(second, "German", 1));
}

} // namespace

// The letters of the data files: every byte a file holds reads as a letter and writes back as the same byte;
// a typed letter the files cannot hold is named, never turned silently into another. The names made from a
// title fit the file system whatever the title's length or letters.
#include "FileText.h"

#include "FileNames.h"
#include "ShownFileNames.h"
#include "Terminal.h"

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
        // A typed control of 0x80 to 0x9F would come back as the code page's letter of its byte (\x80 is
        // the euro, \x85 the ellipsis): it is refused, but where the byte is free and stands for itself.
        {"a\xC2\x80", "a?", "\xC2\x80"},
        {"\xC2\x85", "?", "\xC2\x85"},
        {"\xC2\x9F", "?", "\xC2\x9F"},
        {"\xC2\x81", "\x81", ""},
        // A byte-order mark hides no letter after it.
        {"Kit\xEF\xBB\xBF \xD0\x96", "Kit? ?", "\xEF\xBB\xBF"},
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

// A line the programs made, a file's text perhaps among it, as the log and the boxes show it: UTF-8 stays
// as it is, and a text that is not UTF-8 throughout is the code page's letters, name by name: a path's
// names of UTF-8 stay as they are beside one in the code page.
TEST(FileText, AMadeTextIsItselfWhenWholeUTF8AndTheCodePagesLettersOtherwise) {
    struct Case {
        const char* made;
        const char* shown;
    };
    const Case cases[] = {
        {"Strategy Chosen [Operation Nord]", "Strategy Chosen [Operation Nord]"},
        {"Strategy Chosen [Op\xE9ration Nord]", "Strategy Chosen [Op\xC3\xA9ration Nord]"},
        {"Saved\xE2\x80\xA6 Stra\xC3\x9F"
         "e",
         "Saved\xE2\x80\xA6 Stra\xC3\x9F"
         "e"},
        {"\x93Marne\x94 \x80", "\xE2\x80\x9CMarne\xE2\x80\x9D \xE2\x82\xAC"},
        // Bytes that only look like UTF-8: a surrogate, an overlong letter, a letter past the last, a cut
        // one.
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"\xC0\xA9", "\xC3\x80\xC2\xA9"},
        {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"\xC3", "\xC3\x83"},
        {"/home/jos\xC3\xA9/\xFF/h/Logs/engine.log file open error",
         "/home/jos\xC3\xA9/\xC3\xBF/h/Logs/engine.log file open error"},
        {"Scenarios\\Op\xE9ration\\jos\xC3\xA9.map", "Scenarios\\Op\xC3\xA9ration\\jos\xC3\xA9.map"},
    };
    for (const Case& c : cases) {
        const std::string shown = filetext::ShownUtf8(c.made);
        EXPECT_EQ(shown, c.shown) << c.made;
        EXPECT_TRUE(WholeUtf8(shown)) << c.made;
        EXPECT_EQ(filetext::WholeUtf8(c.made), std::string(c.made) == c.shown) << c.made;
    }
}

// A letter that would act rather than show, a control, a format mark or a line or paragraph separator, is
// shown as its number in a name; a box's text keeps the line ends and tabs that lay it out.
TEST(FileText, ANamesActingLettersShowAsTheirNumbers) {
    struct Case {
        const char* made;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"saves/jos\xC3\xA9/x.map", "saves/jos\xC3\xA9/x.map", "saves/jos\xC3\xA9/x.map"},
        {"Op\xE9ration.scn", "Op\xC3\xA9ration.scn", "Op\xC3\xA9ration.scn"},
        {"a\x01"
         "b",
         "a<U+0001>b", "a<U+0001>b"},
        {"a\rb\nc\td", "a<U+000D>b<U+000A>c<U+0009>d", "a\rb\nc\td"},
        {"a\x7F"
         "b",
         "a<U+007F>b", "a<U+007F>b"},
        {"a\xC2\x85"
         "b",
         "a<U+0085>b", "a<U+0085>b"},
        {"a\x85"
         "b\x9D",
         "a\xE2\x80\xA6"
         "b<U+009D>",
         "a\xE2\x80\xA6"
         "b<U+009D>"},
        {"a\xE2\x80\xAEgnp.exe", "a<U+202E>gnp.exe", "a<U+202E>gnp.exe"},
        {"\xE2\x80\x8B\xE2\x80\xA8\xE2\x81\xA6\xEF\xBB\xBFx", "<U+200B><U+2028><U+2066><U+FEFF>x",
         "<U+200B><U+2028><U+2066><U+FEFF>x"},
        {"\xF3\xA0\x80\x81\xF0\x9F\x98\x80", "<U+E0001>\xF0\x9F\x98\x80", "<U+E0001>\xF0\x9F\x98\x80"},
        {"\xE2\x80\x8A \xE2\x80\xB0", "\xE2\x80\x8A \xE2\x80\xB0", "\xE2\x80\x8A \xE2\x80\xB0"},
        // Letters that show nothing of their own, the first and the last of each run: a name holding them
        // would pass for another.
        {"a\xCD\x8F"
         "b",
         "a<U+034F>b", "a<U+034F>b"},
        {"\xE1\x85\x9F\xE1\x85\xA0\xE3\x85\xA4\xEF\xBE\xA0x", "<U+115F><U+1160><U+3164><U+FFA0>x",
         "<U+115F><U+1160><U+3164><U+FFA0>x"},
        {"\xE1\x9E\xB4\xE1\x9E\xB5\xE1\xA0\x8B\xE1\xA0\x8Fx", "<U+17B4><U+17B5><U+180B><U+180F>x",
         "<U+17B4><U+17B5><U+180B><U+180F>x"},
        {"x\xEF\xB8\x80\xEF\xB8\x8F\xF3\xA0\x84\x80\xF3\xA0\x87\xAF", "x<U+FE00><U+FE0F><U+E0100><U+E01EF>",
         "x<U+FE00><U+FE0F><U+E0100><U+E01EF>"},
        // Their neighbours show.
        {"\xCD\x8E\xE1\x85\xA1\xE1\x9E\xB6\xE1\xA0\x8A\xE1\xA0\x90\xE3\x85\xA5\xEF\xB8\x90\xEF\xBE\xA1",
         "\xCD\x8E\xE1\x85\xA1\xE1\x9E\xB6\xE1\xA0\x8A\xE1\xA0\x90\xE3\x85\xA5\xEF\xB8\x90\xEF\xBE\xA1",
         "\xCD\x8E\xE1\x85\xA1\xE1\x9E\xB6\xE1\xA0\x8A\xE1\xA0\x90\xE3\x85\xA5\xEF\xB8\x90\xEF\xBE\xA1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filetext::ShownName(c.made), c.name) << c.made;
        EXPECT_EQ(filetext::ShownText(c.made), c.text) << c.made;
    }
}

// A line printed on the terminal shows a name's acting letters by their numbers, as a box does, a
// carriage return too; the line ends and tabs that lay the text out stay. What is printed holds no byte
// that acts on the terminal.
TEST(FileText, ALinePrintedOnTheTerminalShowsANamesActingLettersAsTheirNumbers) {
    for (const auto& [stem, shown] : test_support::TerminalNames()) {
        EXPECT_EQ(filetext::ShownOnTerminal(stem), shown) << stem;
        EXPECT_EQ(filetext::ShownOnTerminal(filetext::ShownName(stem)), shown) << "shown once more: " << stem;
        const std::string line = "Unable to open scenario file /home/" + stem + ".scn\n";
        testing::internal::CaptureStderr();
        qx::PrintToTerminal(stderr, line);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, "Unable to open scenario file /home/" + shown + ".scn\n");
        EXPECT_EQ(test_support::ActingBytes(printed), "") << printed;
    }
    EXPECT_EQ(filetext::ShownOnTerminal("a\tb\nc\rd\x1b"), "a\tb\nc<U+000D>d<U+001B>");
    EXPECT_EQ(filetext::ShownOnTerminal("Op\xE9ration"), "Op\xC3\xA9ration") << "a file's code page";
    EXPECT_EQ(filetext::ShownOnTerminal("/home/jos\xC3\xA9/\xFF/h\r/engine.log file open error\n"),
              "/home/jos\xC3\xA9/\xC3\xBF/h<U+000D>/engine.log file open error\n")
        << "each name as its own bytes are";
}

// A text cut to a number of bytes is cut between two letters, before the letter that would not fit whole;
// bytes that are no UTF-8 are cut where the number falls.
TEST(FileText, ACutFallsBetweenTwoLetters) {
    struct Case {
        const char* text;
        size_t most;
        size_t cut;
    };
    const Case cases[] = {
        {"abc", 5, 3},
        {"abc", 2, 2},
        {"a\xC3\xA9", 2, 1},
        {"a\xC3\xA9", 3, 3},
        {"a\xE2\x82\xAC", 2, 1},
        {"a\xE2\x82\xAC", 3, 1},
        {"a\xF0\x9F\x98\x80"
         "b",
         4, 1},
        {"a\xF0\x9F\x98\x80"
         "b",
         5, 5},
        {"\xC3\xA9", 1, 0},
        {"a\x80\x80\x80\x80\x80", 5, 5},
        {"Caf\xE9", 4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filetext::LetterCut(c.text, c.most), c.cut) << c.text << " to " << c.most;
}

// What a name may not hold, and what no name should, is a blank; blanks are never doubled, never at an end.
TEST(FileNames, ABackupsNameHoldsTheTitleWithOneBlankForEachRunOfBlanksAndForbiddenOrControlCharacters) {
    struct Case {
        std::string title; // the file's bytes
        const char* stem;
    };
    const Case cases[] = {
        {"Valcresse: the crossings", "Valcresse the crossings-Allied-T001"},
        {"A\\B/C:D?E\"F<G>H|I", "A B C D E F G H I-Allied-T001"},
        {"  Marne  1914 ", "Marne 1914-Allied-T001"},
        {"Tab\tbell\x07"
         "del\x7F"
         "x",
         "Tab bell del x-Allied-T001"},
        {std::string("nul\x01", 4) + "end", "nul end-Allied-T001"},
        // The code page's free bytes read as controls; its letters of 0x80 to 0x9F stay.
        {"C1\x81\x8D\x8F\x90\x9D"
         "end",
         "C1 end-Allied-T001"},
        {"\x80 \x85 \x9F", "\xE2\x82\xAC \xE2\x80\xA6 \xC5\xB8-Allied-T001"},
        {"\xA0nbsp", "\xC2\xA0nbsp-Allied-T001"},
        {"", "Untitled-Allied-T001"},
        {"/:?", "Untitled-Allied-T001"},
        {"\t \x81", "Untitled-Allied-T001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filenames::BackupStem(c.title, "Allied", 1), c.stem) << c.title;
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
        {std::string(236, 'x'), true}, // the name takes all 255 bytes
        {std::string(237, 'x'), false},
        {std::string(255, 'x'), false},
        // Three-byte letters, so that the cut falls on a letter's last byte, its middle one and its first.
        {std::string(100, '\x80'), false},
        {"x" + std::string(100, '\x85'), false},
        {"xx" + std::string(50, '\x93') + std::string(50, '\x94'), false},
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

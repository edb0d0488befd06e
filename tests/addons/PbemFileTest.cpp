// The turn file's text: the header reader, line reading with the CR strip and the length limit, the
// seed sum, password lines, and the whole file written and read back.
#include "PbemFile.h"

#include "TextScrambler.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using pbem::Header;
using pbem::LineRead;

namespace {

pbem::TurnFile Sample(Header header) {
    pbem::TurnFile file;
    file.header = header;
    file.replay = 1;
    file.side = 1;
    file.battle = {"29", "Valcresse: the crossings of the Morvane, 22-23 September 1914",
                   "1914 9 22 6 1 0 1 16", "", "a line with | and ~ and \t tab"};
    file.recording = {"s0", "29", "more battle", "|", "p|"};
    return file;
}

std::string Written(const pbem::TurnFile& file, const std::string& key) {
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(pbem::WriteTurnFile(out, file, key, error)) << error;
    return out.str();
}

std::string WithCRLF(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

bool Reads(const std::string& text, const std::string& key, pbem::TurnFile& file, std::string& error) {
    std::istringstream in(text);
    return pbem::ReadTurnFile(in, key, file, error);
}

} // namespace

TEST(PbemHeader, ExactLinesWithOneCarriageReturnAllowed) {
    struct Case {
        const char* line;
        Header header;
    };
    const Case cases[] = {
        {"----- PEM Header -----", Header::Plain},
        {"----- PEMX Header -----", Header::Scrambled},
        {"----- PEMY Header -----", Header::ScrambledNoSave},
        {"----- PEM Header -----\r", Header::Plain},
        {"----- PEMY Header -----\r", Header::ScrambledNoSave},
        {"----- PEM Header -----\r\r", Header::None},
        {" ----- PEM Header -----", Header::None},
        {"----- PEM Header ----- ", Header::None},
        {"----- pem header -----", Header::None},
        {"----- PEMZ Header -----", Header::None},
        {"----- PEM Middle -----", Header::None},
        {"", Header::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pbem::PbemHeader(c.line), c.header) << c.line;
    EXPECT_TRUE(pbem::IsScrambled(Header::Scrambled));
    EXPECT_TRUE(pbem::IsScrambled(Header::ScrambledNoSave));
    EXPECT_FALSE(pbem::IsScrambled(Header::Plain));
    EXPECT_EQ(pbem::HeaderText(Header::ScrambledNoSave), "----- PEMY Header -----");
}

TEST(PbemHeader, FoundAfterMailTextAndThroughCrLfButNeverInALongLine) {
    struct Case {
        const char* name;
        std::string text;
        Header header;
        const char* next; // the line after the header
    };
    const std::string tooLong = std::string(pbem::MaxLine, 'x') + "----- PEM Header -----\n";
    const Case cases[] = {
        {"plain", "----- PEM Header -----\n0 0\n", Header::Plain, "0 0"},
        {"crlf", "----- PEMX Header -----\r\npw\r\n", Header::Scrambled, "pw"},
        {"mail before", "From: a@b\nSubject: turn 3\n\n----- PEMY Header -----\nx\n", Header::ScrambledNoSave,
         "x"},
        {"mail crlf", "Hello\r\n\r\n----- PEM Header -----\r\n1 1\r\n", Header::Plain, "1 1"},
        {"quoted", "> ----- PEM Header -----\n", Header::None, ""},
        {"empty", "", Header::None, ""},
        {"garbage", std::string("\x01\xff\x00zz\n\n", 6), Header::None, ""},
        {"in a long line", tooLong, Header::None, ""},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(pbem::FindHeader(in), c.header) << c.name;
        std::string line;
        pbem::ReadLine(in, line);
        EXPECT_EQ(line, c.next) << c.name;
    }
}

TEST(PbemReadLine, StripsOneCarriageReturnAndStopsAtTheLimit) {
    const std::string limit(pbem::MaxLine - 1, 'a');
    std::istringstream in("one\r\ntwo\n\r\n" + limit + "\r\n" + limit + "b\n" + std::string(30000, 'c') +
                          "\nlast");
    std::string line;
    EXPECT_EQ(pbem::ReadLine(in, line), LineRead::Line);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(pbem::ReadLine(in, line), LineRead::Line);
    EXPECT_EQ(line, "two");
    EXPECT_EQ(pbem::ReadLine(in, line), LineRead::Line);
    EXPECT_EQ(line, "");
    // 10,239 characters and a CR read; 10,240 do not.
    EXPECT_EQ(pbem::ReadLine(in, line), LineRead::Line);
    EXPECT_EQ(line.size(), pbem::MaxLine - 1);
    EXPECT_EQ(pbem::ReadLine(in, line), LineRead::TooLong);
    // A long line is passed over whole: the next read starts after it.
    EXPECT_EQ(pbem::ReadLine(in, line), LineRead::TooLong);
    EXPECT_EQ(pbem::ReadLine(in, line), LineRead::Line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(pbem::ReadLine(in, line), LineRead::End);
}

TEST(PbemSeed, SumsCharactersAsSigned8Bit) {
    EXPECT_EQ(pbem::AddLineSum(0, ""), 0u);
    EXPECT_EQ(pbem::AddLineSum(0, "AB"), 131u);
    EXPECT_EQ(pbem::AddLineSum(10, "\xff"), 9u);
    EXPECT_EQ(static_cast<int32_t>(pbem::AddLineSum(0, "\x80\x80")), -256);
}

TEST(PbemPassword, SaltedHashLinesMatchOnlyTheirPassword) {
    const std::string line = pbem::PasswordLine("Tannenberg", "00112233445566778899aabbccddeeff", 50);
    EXPECT_EQ(line.rfind("pbkdf2-sha256$50$00112233445566778899aabbccddeeff$", 0), 0u) << line;
    EXPECT_EQ(line.find("Tannenberg"), std::string::npos);
    EXPECT_TRUE(pbem::PasswordMatches(line, "Tannenberg"));
    EXPECT_FALSE(pbem::PasswordMatches(line, "tannenberg"));
    EXPECT_FALSE(pbem::PasswordMatches(line, ""));
    // Another salt gives another line for the same password.
    EXPECT_NE(line, pbem::PasswordLine("Tannenberg", "ffeeddccbbaa99887766554433221100", 50));
    EXPECT_EQ(pbem::PasswordLine("", "00", 50), "");
    EXPECT_TRUE(pbem::PasswordMatches("", ""));
    // The original layout's password in clear.
    EXPECT_TRUE(pbem::PasswordMatches("Marne", "Marne"));
    EXPECT_FALSE(pbem::PasswordMatches("Marne", "Marne "));
    // Broken hashed lines match nothing; a hostile iteration count is refused, not run.
    for (const char* broken :
         {"pbkdf2-sha256$", "pbkdf2-sha256$50$00$", "pbkdf2-sha256$0$00$" /* */,
          "pbkdf2-sha256$99999999$00$0000000000000000000000000000000000000000000000000000000000000000",
          "pbkdf2-sha256$50$XY$0000000000000000000000000000000000000000000000000000000000000000"})
        EXPECT_FALSE(pbem::PasswordMatches(broken, "")) << broken;
    const std::string salt = pbem::NewSalt();
    EXPECT_EQ(salt.size(), 32u);
    EXPECT_NE(salt, pbem::NewSalt());
}

// The round-trip table of the text: each variant reads to the same content or is refused with a
// reason, and a refused read leaves the destination as it was.
TEST(PbemTurnFile, RoundTripTable) {
    const std::string key = "Morvane";
    for (const Header header : {Header::Plain, Header::Scrambled, Header::ScrambledNoSave}) {
        SCOPED_TRACE(std::string(pbem::HeaderText(header)));
        pbem::TurnFile original = Sample(header);
        if (pbem::IsScrambled(header))
            original.passwords[1] = pbem::PasswordLine("secret", "abcd", 10);
        const std::string text = Written(original, key);
        if (pbem::IsScrambled(header)) {
            // The battle's title and the recording are not in the file in clear; the markers are.
            EXPECT_EQ(text.find("Valcresse"), std::string::npos);
            EXPECT_NE(text.find("----- PEM Middle -----\n"), std::string::npos);
        }
        struct Variant {
            const char* name;
            std::string text;
            bool reads;
        };
        std::string noTrailer = text.substr(0, text.find("----- PEM Trailer -----"));
        std::string noMiddle = text.substr(0, text.find("----- PEM Middle -----"));
        const Variant variants[] = {
            {"as written", text, true},
            {"CR LF", WithCRLF(text), true},
            {"mail text first", "From: someone\nSubject: turn 3\n\nHere it is.\n" + text, true},
            {"mail text first, CR LF", WithCRLF("Subject: turn\n\n" + text), true},
            {"no newline after the trailer", text.substr(0, text.size() - 1), true},
            {"no trailer", noTrailer, false},
            {"no middle", noMiddle, false},
            {"no header", text.substr(text.find('\n') + 1), false},
            {"empty", "", false},
        };
        for (const Variant& v : variants) {
            SCOPED_TRACE(v.name);
            pbem::TurnFile read;
            read.battle = {"untouched"};
            std::string error;
            EXPECT_EQ(Reads(v.text, key, read, error), v.reads) << error;
            if (!v.reads) {
                EXPECT_FALSE(error.empty());
                EXPECT_EQ(read.battle, std::vector<std::string>{"untouched"});
                continue;
            }
            EXPECT_EQ(read.header, header);
            EXPECT_EQ(read.replay, 1);
            EXPECT_EQ(read.side, 1);
            EXPECT_EQ(read.battle, original.battle);
            EXPECT_EQ(read.recording, original.recording);
            EXPECT_EQ(read.passwords[1], original.passwords[1]);
        }
    }
}

// The seed is the sum over the battle lines, unscrambled: alike for two reads, CR LF or not, and for a
// scrambled file of the same battle.
TEST(PbemTurnFile, TwoReadsSeedAlikeCrLfOrNot) {
    const std::string text = Written(Sample(Header::Plain), "");
    pbem::TurnFile first;
    pbem::TurnFile second;
    pbem::TurnFile third;
    std::string error;
    ASSERT_TRUE(Reads(text, "", first, error)) << error;
    ASSERT_TRUE(Reads(WithCRLF(text), "", second, error)) << error;
    ASSERT_TRUE(Reads(text, "", third, error)) << error;
    uint32_t expected = 0;
    for (const std::string& line : Sample(Header::Plain).battle)
        expected = pbem::AddLineSum(expected, line);
    EXPECT_EQ(first.seed, expected);
    EXPECT_EQ(second.seed, expected);
    EXPECT_EQ(third.seed, expected);
    const std::string scrambledText = Written(Sample(Header::Scrambled), "Morvane");
    pbem::TurnFile scrambled;
    pbem::TurnFile scrambledCRLF;
    ASSERT_TRUE(Reads(scrambledText, "Morvane", scrambled, error)) << error;
    ASSERT_TRUE(Reads(WithCRLF(scrambledText), "Morvane", scrambledCRLF, error)) << error;
    EXPECT_EQ(scrambled.seed, scrambledCRLF.seed);
    EXPECT_EQ(scrambled.seed, expected);
}

// The seed is the battle's, whatever stands before it in the file: a save that gives a side its password
// moves the scrambler's key, so that the battle's characters are written as others than were read, and
// the battle seeds alike after the save and a read.
TEST(PbemTurnFile, ASaveAndAReadKeepTheSeed) {
    struct Case {
        const char* name;
        const char* read[2];  // the password lines of the file read
        const char* saved[2]; // ... and of the file saved
    };
    const Case cases[] = {
        {"a password given to side 0", {"", ""}, {"pbkdf2-sha256$20000$00ff$ab", ""}},
        {"a password given to side 1", {"", "kept"}, {"", "kept and longer"}},
        {"both passwords set anew", {"a", "b"}, {"a password", "b password"}},
    };
    const std::string key = "Morvane";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pbem::TurnFile file = Sample(Header::Scrambled);
        file.passwords[0] = c.read[0];
        file.passwords[1] = c.read[1];
        const std::string text = Written(file, key);
        pbem::TurnFile first;
        std::string error;
        ASSERT_TRUE(Reads(text, key, first, error)) << error;
        first.passwords[0] = c.saved[0];
        first.passwords[1] = c.saved[1];
        const std::string saved = Written(first, key);
        pbem::TurnFile second;
        ASSERT_TRUE(Reads(saved, key, second, error)) << error;
        EXPECT_EQ(second.battle, file.battle);
        // From the side line on, after the header and the two password lines.
        auto fromSideLine = [](const std::string& whole) {
            size_t at = 0;
            for (int line = 0; line < 3; ++line)
                at = whole.find('\n', at) + 1;
            return whole.substr(at);
        };
        EXPECT_NE(fromSideLine(saved), fromSideLine(text)) << "the battle is written with other characters";
        EXPECT_EQ(first.seed, second.seed);
    }
}

TEST(PbemTurnFile, LongLinesAreRefusedByTheWriterAndTheReader) {
    pbem::TurnFile file = Sample(Header::Plain);
    file.battle[2] = std::string(pbem::MaxLine - 1, 'x');
    const std::string text = Written(file, "");
    pbem::TurnFile read;
    std::string error;
    EXPECT_TRUE(Reads(text, "", read, error)) << error;
    // The writer refuses a line of 10,240 characters and writes nothing.
    file.battle[2] += 'x';
    std::ostringstream out;
    EXPECT_FALSE(pbem::WriteTurnFile(out, file, "", error));
    EXPECT_NE(error.find("battle line 3 holds 10240 characters"), std::string::npos) << error;
    EXPECT_TRUE(out.str().empty());
    file = Sample(Header::Scrambled);
    file.recording.push_back(std::string(20000, 'r'));
    EXPECT_FALSE(pbem::WriteTurnFile(out, file, "k", error));
    EXPECT_NE(error.find("recording line 6"), std::string::npos) << error;
    // A file whose battle line is that long is refused by the reader, naming the line.
    std::string longText = text;
    longText.insert(longText.find(std::string(pbem::MaxLine - 1, 'x')), "x");
    read.battle = {"untouched"};
    EXPECT_FALSE(Reads(longText, "", read, error));
    EXPECT_NE(error.find("line 5 holds 10240 characters or more"), std::string::npos) << error;
    EXPECT_EQ(read.battle, std::vector<std::string>{"untouched"});
    // Line breaks inside a line and lines that would read back as a marker are refused.
    file = Sample(Header::Plain);
    file.recording[1] = "two\nlines";
    EXPECT_FALSE(pbem::WriteTurnFile(out, file, "", error));
    file = Sample(Header::Plain);
    file.battle[1] = "----- PEM Middle -----";
    EXPECT_FALSE(pbem::WriteTurnFile(out, file, "", error));
    EXPECT_NE(error.find("middle line"), std::string::npos) << error;
    file = Sample(Header::Plain);
    file.side = 2;
    EXPECT_FALSE(pbem::WriteTurnFile(out, file, "", error));
}

TEST(PbemTurnFile, SideLinesAndScrambledFilesOfAnotherKey) {
    const std::string text = Written(Sample(Header::Plain), "");
    const size_t sideLine = text.find('\n') + 1;
    for (const char* bad : {"2 1", "1", "1 1 1", "x 0", "0 -1", "", "01 1"}) {
        std::string broken = text;
        broken.replace(sideLine, 3, bad);
        pbem::TurnFile read;
        std::string error;
        EXPECT_FALSE(Reads(broken, "", read, error)) << bad;
        EXPECT_NE(error.find("side line"), std::string::npos) << error;
    }
    std::string spaced = text;
    spaced.replace(sideLine, 3, " 1\t1 ");
    pbem::TurnFile read;
    std::string error;
    EXPECT_TRUE(Reads(spaced, "", read, error)) << error;
    // A plain file reads whatever key is set.
    EXPECT_TRUE(Reads(text, "any key", read, error)) << error;
    // Read with another key the scrambled side line is no side line, or the battle is not this one.
    const std::string scrambled = Written(Sample(Header::Scrambled), "Morvane");
    if (Reads(scrambled, "Verdun", read, error)) {
        EXPECT_NE(read.battle, Sample(Header::Scrambled).battle);
    }
}

TEST(PbemPreview, HeaderTitleAndLastTurn) {
    pbem::Preview preview;
    std::istringstream plain("mail\n" + WithCRLF(Written(Sample(Header::Plain), "")));
    ASSERT_TRUE(pbem::ReadPreview(plain, preview));
    EXPECT_EQ(preview.header, Header::Plain);
    EXPECT_EQ(preview.title, "Valcresse: the crossings of the Morvane, 22-23 September 1914");
    EXPECT_EQ(preview.lastTurn, "16");
    std::istringstream scrambled(Written(Sample(Header::ScrambledNoSave), "k"));
    ASSERT_TRUE(pbem::ReadPreview(scrambled, preview));
    EXPECT_EQ(preview.header, Header::ScrambledNoSave);
    EXPECT_EQ(preview.title, "");
    std::istringstream none("29\nA saved battle\n");
    EXPECT_FALSE(pbem::ReadPreview(none, preview));
    EXPECT_EQ(preview.header, Header::None);
}

TEST(PbemSplitLines, LinesWithoutTheirEnds) {
    EXPECT_EQ(pbem::SplitLines(""), std::vector<std::string>{});
    EXPECT_EQ(pbem::SplitLines("a\nb\r\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(pbem::SplitLines("a\n"), std::vector<std::string>{"a"});
}

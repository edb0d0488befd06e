/*
 * Follows the line number that a data error is reported with, from counting to the message. The
 * fixture chains a string stream, the counting buffer and the reading stream, so that each
 * character read passes the counter. The count starts at 1 and rises with each newline consumed.
 * The first newline passed while the shared flag qx::_data_error is up marks its line, and
 * ReportLine gives that mark, or the current line when there is none. The DataError tests then
 * check what the log and the box make of a file name, a line and a reason.
 */
#include "CountingStreamBuffer.h"

#include "AddonsTestSupport.h"

#include <gtest/gtest.h>
#include <istream>
#include <limits>
#include <sstream>
#include <string>

namespace {

// A text read through the counting buffer, as the data readers do.
class Counted : public ::testing::Test {
protected:
    void Open(const std::string& text) {
        // The old buffer goes first: on destruction it hands what it read ahead back to the
        // source, which must not happen once the source holds the new text.
        buffer.reset();
        source.str(text);
        buffer = std::make_unique<CountingStreamBuffer>(source.rdbuf());
        in.rdbuf(buffer.get());
        in.clear();
    }
    // With the largest count there is no limit on length; the newline itself is consumed, and so
    // counted.
    void SkipLine() { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }
    // The flag is global, so one left up would mark lines in the next test.
    void TearDown() override { qx::_data_error = false; }

    // Declared before the buffer so that it is destroyed after it, as the buffer still uses the
    // source when it goes.
    std::istringstream source;
    std::unique_ptr<CountingStreamBuffer> buffer;
    std::istream in{nullptr};
};

} // namespace

TEST_F(Counted, ReaderThatFlagsAndFinishesTheLineGetsThatLine) {
    Open("1 2\n3 4\nbad 5\n6 7\n");
    qx::_data_error = false;
    int a = 0;
    int b = 0;
    in >> a >> b >> a >> b;
    EXPECT_EQ(buffer->Line(), 2);
    std::string word;
    in >> word;
    qx::_data_error = true; // "bad" is not a number
    SkipLine();
    SkipLine();
    EXPECT_EQ(buffer->MarkedLine(), 3);
    EXPECT_EQ(buffer->Line(), 5);
    EXPECT_EQ(buffer->ReportLine(), 3);
}

TEST_F(Counted, ReaderThatStopsBeforeTheNewlineGetsTheCurrentLine) {
    Open("a\nb\nc bad\n");
    qx::_data_error = false;
    SkipLine();
    SkipLine();
    std::string word;
    in >> word;
    qx::_data_error = true;
    // No newline was passed since the flag went up, so there is no mark and the report falls back
    // on the current line.
    EXPECT_EQ(buffer->MarkedLine(), 0);
    EXPECT_EQ(buffer->ReportLine(), 3);
}

TEST_F(Counted, LastLineWithoutNewlineIsCounted) {
    Open("a\nb\nc");
    for (std::string line; std::getline(in, line);) {
    }
    // Two newlines make the count 3; the end of the text adds nothing.
    EXPECT_EQ(buffer->Line(), 3);
}

TEST_F(Counted, PuttingBackANewlineUndoesItsCount) {
    Open("a\nb\n");
    EXPECT_EQ(in.get(), 'a');
    EXPECT_EQ(in.get(), '\n');
    EXPECT_EQ(buffer->Line(), 2);
    in.unget();
    EXPECT_EQ(buffer->Line(), 1);
    EXPECT_EQ(in.get(), '\n');
    in.putback('\n');
    EXPECT_EQ(buffer->Line(), 1);
    EXPECT_EQ(in.peek(), '\n');
    EXPECT_EQ(buffer->Line(), 1); // looking does not count
    in.get();
    EXPECT_EQ(in.get(), 'b');
    in.putback('x'); // not what was read: refused, nothing counted
    EXPECT_TRUE(in.bad());
    EXPECT_EQ(buffer->Line(), 2);
}

TEST_F(Counted, SeekingToTheStartRestartsTheCountsAndNothingElseIsAllowed) {
    Open("x\ny\nbad\n");
    qx::_data_error = true;
    SkipLine();
    SkipLine();
    EXPECT_EQ(buffer->MarkedLine(), 1);
    EXPECT_EQ(buffer->Line(), 3);

    // Each seek but one to the start is refused with -1, even the zero offset from the current
    // place, and leaves count and mark alone.
    EXPECT_EQ(buffer->pubseekoff(1, std::ios_base::beg), std::streampos(-1));
    EXPECT_EQ(buffer->pubseekoff(0, std::ios_base::cur), std::streampos(-1));
    EXPECT_EQ(buffer->pubseekpos(2), std::streampos(-1));
    EXPECT_EQ(buffer->Line(), 3);
    EXPECT_EQ(buffer->MarkedLine(), 1);

    qx::_data_error = false;
    in.seekg(0);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(buffer->Line(), 1);
    EXPECT_EQ(buffer->MarkedLine(), 0);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "x");
    EXPECT_EQ(buffer->pubseekoff(0, std::ios_base::beg, std::ios_base::in), std::streampos(0));
    EXPECT_EQ(buffer->Line(), 1);
}

// The source is read in blocks: lines and put-backs hold across a block's end, and what was read
// ahead goes back to the source when the buffer goes.
TEST_F(Counted, LinesAndPutBacksHoldAcrossBlocks) {
    // The text comes to 28893 characters, so the reading crosses the end of a 4096-character block
    // seven times.
    std::string text;
    for (int n = 1; n <= 3000; ++n)
        text += "line " + std::to_string(n) + "\n";
    Open(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        ASSERT_EQ(line, "line " + std::to_string(n));
        ASSERT_EQ(buffer->Line(), n + 1);
    }
    EXPECT_EQ(n, 3000);

    // The block's last character is once a newline, whose return must lower the count, and once a
    // letter, whose return must not.
    for (const char last : {'\n', 'a'}) {
        Open(std::string(4095, 'a') + last + "b\n");
        for (int i = 0; i < 4096; ++i)
            in.get();
        const int line = buffer->Line();
        EXPECT_EQ(in.get(), 'b');
        in.unget();
        in.unget(); // back over the first block's last character
        EXPECT_TRUE(in.good());
        EXPECT_EQ(buffer->Line(), last == '\n' ? line - 1 : line);
        EXPECT_EQ(in.get(), last);
        EXPECT_EQ(buffer->Line(), line);
        EXPECT_EQ(in.get(), 'b');
    }

    Open("first\nsecond\n");
    std::string word;
    in >> word;
    // The buffer had read past "first"; its destruction returns the rest, so the source stands at
    // the newline.
    buffer.reset();
    EXPECT_EQ(source.get(), '\n') << "the source goes on where the reader stopped";
}

class DataError : public addons_test::LoggingFixture {};

TEST_F(DataError, ReportGoesToBothLogsWithABox) {
    ReportDataError("Scenarios\\main.scn", 3);
    // The expected start breaks off before the source line number, which moves with any edit of
    // that file; the text after it is searched for separately.
    const std::string expected =
        "2024-03-05 07:08:09 testmod: [ERROR ID 1000] (CountingStreamBuffer.cpp, line ";
    const auto lines = addons_test::ReadLines(ErrorLog());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(expected, 0), 0u);
    EXPECT_NE(lines[0].find("ReportDataError()) Scenarios\\main.scn file data error, at or before line 3"),
              std::string::npos);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Scenarios\\main.scn could not be read.\nThe data at or before line 3 is not "
                             "what the file should hold.");
}

// The box names the file, the line and the reader's reason in plain words; the log keeps its technical
// line. A new reading forgets a reason that was never reported.
TEST_F(DataError, TheBoxGivesTheReasonAndTheLogTheTechnicalLine) {
    std::istringstream text("0\n");
    {
        CountingStreamBuffer counting(text.rdbuf());
        // Set after the buffer is built, because building one forgets a waiting reason.
        SetDataErrorReason("Unit 59 at line 67 is already on the map or scheduled");
        ReportDataError("Scenarios/A.scn", 67);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Scenarios/A.scn could not be read.\nAt or before line 67: Unit 59 at line 67 is "
              "already on the map or scheduled.");
    EXPECT_EQ(boxes[0].text.find("ERROR ID"), std::string::npos);
    EXPECT_EQ(boxes[0].text.find("CountingStreamBuffer.cpp"), std::string::npos);
    const auto lines = addons_test::ReadLines(ErrorLog());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[ERROR ID 1000] (CountingStreamBuffer.cpp, line "), std::string::npos);
    EXPECT_NE(lines[0].find("Scenarios/A.scn file data error, at or before line 67"), std::string::npos);

    // The next box, from a reader that gave no reason, is the plain one.
    ReportDataError("Scenarios/C.scn", 5);
    // The first report used the reason up.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Scenarios/C.scn could not be read.\nThe data at or before line 5 is not what "
                             "the file should hold.");

    SetDataErrorReason("a reason never reported");
    // Building this buffer is the new reading that drops the reason set above.
    CountingStreamBuffer next(text.rdbuf());
    EXPECT_EQ(DataErrorText("B.scn", 2),
              "B.scn could not be read.\nThe data at or before line 2 is not what the "
              "file should hold.");
}

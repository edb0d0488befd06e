// The box of a file that was named to be opened and cannot be: the file and why in plain words, captioned
// as a damaged file's box is; the log keeps the technical line.
#include "FileRefusal.h"

#include "AddonsTestSupport.h"
#include "CountingStreamBuffer.h"

#include <cerrno>

namespace {

class FileRefusal : public addons_test::LoggingFixture {};

TEST_F(FileRefusal, EachRefusalNamesTheFileAndWhyAndLogsItsLine) {
    const struct {
        const char* name;
        void (*report)();
        const char* box;
        const char* logged;
    } cases[] = {
        {"missing", [] { ReportMissingFile("Saves/Missing.btl", "Open"); },
         "Saves/Missing.btl could not be opened.\nThere is no file of that name.",
         "[ERROR ID 100] (FileRefusal.cpp, line "},
        {"refused by the system", [] { ReportUnopenedFile("Data/a b.pdt", "Open", EACCES); },
         "Data/a b.pdt could not be opened.\nThe file is there, but it cannot be read (Permission denied).",
         "[ERROR ID 102] (FileRefusal.cpp, line "},
        {"no reason given", [] { ReportUnopenedFile("x.map", "Open", 0); },
         "x.map could not be opened.\nThe file is there, but it cannot be read.",
         "[ERROR ID 102] (FileRefusal.cpp, line "},
        {"damaged", [] { ReportDataError("Scenarios/x.scn", 4); },
         "Scenarios/x.scn could not be read.\nThe data at or before line 4 is not what the file should hold.",
         "[ERROR ID 1000] (CountingStreamBuffer.cpp, line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const size_t logged = addons_test::ReadLines(ErrorLog()).size();
        c.report();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.box);
        EXPECT_EQ(boxes[0].caption, "File Error");
        EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_OK | MB_ICONERROR));
        const auto lines = addons_test::ReadLines(ErrorLog());
        ASSERT_EQ(lines.size(), logged + 1);
        EXPECT_NE(lines.back().find(c.logged), std::string::npos) << lines.back();
    }
    // The logged lines are the ones a log reader knows.
    boxes.clear();
    const size_t logged = addons_test::ReadLines(ErrorLog()).size();
    MissingFileText("a.scn", "Open");
    UnopenedFileText("b.scn", "Open", EACCES);
    const auto lines = addons_test::ReadLines(ErrorLog());
    ASSERT_EQ(lines.size(), logged + 2);
    EXPECT_NE(lines[logged].find("Open()) a.scn not found"), std::string::npos) << lines[logged];
    EXPECT_NE(lines[logged + 1].find("Open()) b.scn file open error"), std::string::npos)
        << lines[logged + 1];
    EXPECT_TRUE(boxes.empty()) << "the texts alone show nothing";
}

// A name is shown in its own letters, and a letter of it that would act rather than show, as its number, in
// the box and in the log: a control cannot break the line, an override cannot turn "a<U+202E>gnp.exe" round.
// A reason quoting the file's text in the files' code page joins a name in UTF-8 with both as they are.
TEST_F(FileRefusal, ANameShowsItsOwnLettersAndItsActingLettersByNumber) {
    const struct {
        const char* name;
        void (*report)();
        const char* box;
        const char* logged;
    } cases[] = {
        {"control",
         [] {
             ReportMissingFile("Saves/a\x01"
                               "b.btl",
                               "Open");
         },
         "Saves/a<U+0001>b.btl could not be opened.\nThere is no file of that name.",
         "Open()) Saves/a<U+0001>b.btl not found"},
        {"carriage return", [] { ReportUnopenedFile("Saves/a\r.btl", "Open", 0); },
         "Saves/a<U+000D>.btl could not be opened.\nThe file is there, but it cannot be read.",
         "Open()) Saves/a<U+000D>.btl file open error"},
        {"next line", [] { ReportMissingFile("x\xC2\x85y.map", "Open"); },
         "x<U+0085>y.map could not be opened.\nThere is no file of that name.",
         "Open()) x<U+0085>y.map not found"},
        {"override", [] { ReportUnopenedFile("a\xE2\x80\xAEgnp.exe", "Open", 0); },
         "a<U+202E>gnp.exe could not be opened.\nThe file is there, but it cannot be read.",
         "Open()) a<U+202E>gnp.exe file open error"},
        {"accented folder", [] { ReportMissingFile("saves/jos\xC3\xA9/x.map", "Open"); },
         "saves/jos\xC3\xA9/x.map could not be opened.\nThere is no file of that name.",
         "Open()) saves/jos\xC3\xA9/x.map not found"},
        {"code page reason",
         [] {
             SetDataErrorReason("its base map \"Caf\xE9.map\" is not the name of a file in the maps folder");
             ReportDataError("saves/jos\xC3\xA9/a\x01.map", 3);
         },
         "saves/jos\xC3\xA9/a<U+0001>.map could not be read.\nAt or before line 3: its base map "
         "\"Caf\xC3\xA9.map\" is "
         "not the name of a file in the maps folder.",
         "saves/jos\xC3\xA9/a<U+0001>.map file data error, at or before line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        c.report();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.box);
        const auto lines = addons_test::ReadLines(ErrorLog());
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(c.logged), std::string::npos) << lines.back();
    }
}

// An unattended run shows no box; the log still has the line.
TEST_F(FileRefusal, AnUnattendedRunShowsNoBox) {
    const bool saved = qx::_test_mode;
    qx::_test_mode = true;
    ReportMissingFile("gone.scn", "Open");
    qx::_test_mode = saved;
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(addons_test::ReadLines(ErrorLog()).size(), 1u);
}

} // namespace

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

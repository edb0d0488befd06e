#include "xmfc/EditorCommandLine.h"

#include "FileText.h"
#include "LongNames.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(EditorCommandLineTest, SwitchGroupsThenTheFile) {
    const struct {
        const char* line;
        int view, level;
        bool pass, temp, version;
        const char* file;
    } cases[] = {
        {"", -1, -1, false, false, false, ""},
        {"-L3", -1, 3, false, false, false, ""},
        {"  -L5PR", -1, 5, true, true, false, ""},
        {"-P -V", -1, -1, true, false, true, ""},
        {"-L", -1, -1, false, false, false, ""},
        // "L" takes a digit only: a letter after it is a switch, a blank ends the group.
        {"-LV", -1, -1, false, false, true, ""},
        {"-L Valcresse.scn", -1, -1, false, false, false, "Valcresse.scn"},
        {"-L -R a.scn", -1, -1, false, true, false, "a.scn"},
        {"-xyzR", -1, -1, false, true, false, ""},
        {"-3 a.scn", 2, -1, false, false, false, "a.scn"},
        {"-15 -L2 -L7", 4, 7, false, false, false, ""},
        {"a.scn -V", -1, -1, false, false, false, "a.scn -V"},
        {"-R \"My Battles\\a b.scn\"", -1, -1, false, true, false, "My Battles\\a b.scn"},
        // A lone quote mark opens a name that holds nothing, as in the game.
        {"\"", -1, -1, false, false, false, ""},
        {"-V a.scn\r\nignored", -1, -1, false, false, true, "a.scn"},
    };
    for (const auto& c : cases) {
        const EditorCommandLine parsed = EditorCommandLine::Parse(c.line);
        EXPECT_EQ(parsed.startView, c.view) << c.line;
        EXPECT_EQ(parsed.logLevel, c.level) << c.line;
        EXPECT_EQ(parsed.waitForPassFile, c.pass) << c.line;
        EXPECT_EQ(parsed.logsInTempFolder, c.temp) << c.line;
        EXPECT_EQ(parsed.printVersion, c.version) << c.line;
        EXPECT_EQ(parsed.file, c.file) << c.line;
    }
}

TEST(EditorCommandLineTest, AnArgumentWithABlankComesBackWhole) {
    char program[] = "qxedit";
    char level[] = "-L2";
    char name[] = "Scenarios/My Battle.scn";
    char* argv[] = {program, level, name, nullptr};
    const std::string line = EditorCommandLine::JoinArguments(3, argv);
    EXPECT_EQ(line, "-L2 \"Scenarios/My Battle.scn\"");
    EXPECT_EQ(EditorCommandLine::Parse(line).file, "Scenarios/My Battle.scn");
}

// The editors read a name by the game's rule (the rows are shared): the quotes around it come off, a
// carriage return in it stays; a name given as one argument comes back as it was.
TEST(EditorCommandLineTest, TheNameAfterTheSwitchesReadsAsInTheGame) {
    for (const auto& [line, name] : test_support::NameLines()) {
        SCOPED_TRACE(filetext::ShownName(line));
        const EditorCommandLine parsed = EditorCommandLine::Parse("-3 " + line);
        EXPECT_EQ(parsed.startView, 2);
        EXPECT_EQ(parsed.file, name);
    }
    for (const std::string& name : test_support::ArgumentNames()) {
        SCOPED_TRACE(filetext::ShownName(name));
        char program[] = "qxedit";
        char view[] = "-3";
        std::string given = name;
        char* argv[] = {program, view, given.data(), nullptr};
        EXPECT_EQ(EditorCommandLine::Parse(EditorCommandLine::JoinArguments(3, argv)).file, name);
    }
}

// A name cut to the longest kept is cut between two letters: it is logged and shown as the letters it
// holds, never as its bytes read in the files' code page. Quoted, it loses its quotes and no letter; a
// carriage return in it stays.
TEST(EditorCommandLineTest, ALongNameIsCutOnAWholeLetter) {
    for (const auto& [name, line, letterBytes] : test_support::LongNames(EditorCommandLine::MaxNameLength)) {
        SCOPED_TRACE(std::to_string(letterBytes) + " bytes a letter, " +
                     filetext::ShownName(line.substr(0, filetext::LetterCut(line, 14))));
        const std::string file = EditorCommandLine::Parse(line).file;
        EXPECT_LE(file.size(), EditorCommandLine::MaxNameLength);
        EXPECT_GT(file.size(), EditorCommandLine::MaxNameLength - letterBytes);
        EXPECT_EQ(file, name.substr(0, file.size()));
        EXPECT_TRUE(filetext::WholeUtf8(file));
    }
}

TEST(EditorCommandLineTest, LogFolders) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::string folder = home.path().toStdString();
    EXPECT_EQ(EditorCommandLine{}.LogFolder(folder), folder + "/Logs");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/Logs")) << "made when missing";

    EditorCommandLine temp;
    temp.logsInTempFolder = true;
    const std::string logs = temp.LogFolder(folder);
    const std::string own = std::filesystem::path(logs).parent_path().string();
    struct stat info {};
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::getuid());
    EXPECT_EQ(info.st_mode & 0077, 0u);
    EXPECT_EQ(std::filesystem::path(logs).filename(), "Logs");
    EXPECT_NE(logs.rfind(folder, 0), 0u) << "not in the home folder";
}

} // namespace

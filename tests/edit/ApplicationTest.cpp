/*
 * Starts and stops the scenario editor in a test home folder and checks what each command line
 * does to the window, the log files and the message boxes. InitInstance takes the command line and
 * returns false when the program is not to go on; otherwise Window gives the main window, and a
 * named file may be opened only once the event loop runs. Log level and module name are
 * process-wide, so TearDown sets them back after ExitInstance.
 */
#include "Application.h"

#include "EditTestSupport.h"
#include "RefusedStart.h"

#include <gtest/gtest.h>

namespace {

class ApplicationTest : public edittest::HomeFixture {
protected:
    // The modified mark is cleared before ExitInstance so that closing has no unsaved change to
    // ask about. Runs that opened no window skip both steps.
    void TearDown() override {
        if (application.Window()) {
            application.Window()->SetModified(false);
            application.ExitInstance();
        }
        qx::_loglevel = 0;
        qx::SetModuleNameFrom("morvane");
        HomeFixture::TearDown();
    }

    edit::Application application;
};

TEST_F(ApplicationTest, TheVersionSwitchPrintsOneLineAndOpensNoWindow) {
    test_support::WriteText(HomePath("Logs/edit.log"), "an old run\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(application.InitInstance("-V"));
    application.ExitInstance();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, edit::Application::VersionLine() + "\n");
    EXPECT_EQ(printed.rfind("Vellmar Scenario Editor Version ", 0), 0u);
    EXPECT_NE(printed.find(" 20"), std::string::npos) << "the build year";
    EXPECT_NE(printed.find("  RELEASE\n"), std::string::npos);
    EXPECT_EQ(application.Window(), nullptr);
    // A normal start replaces the old log, so the old text still being there shows that this
    // switch ended the run before logging began.
    EXPECT_EQ(test_support::ReadText(HomePath("Logs/edit.log")), "an old run\n")
        << "no log line, nothing deleted";
}

TEST_F(ApplicationTest, AFolderWithoutTheGameIsAConfigurationError) {
    // Without this program file the folder no longer counts as holding the game.
    std::filesystem::remove(home + "/morvane");
    // The title must come from the home folder, not from the running program's name.
    qx::SetModuleNameFrom("/usr/bin/qxedit");
    EXPECT_FALSE(application.InitInstance(""));
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0].text, "Cannot determine main program in this directory");
    EXPECT_EQ(ui.Questions()[0].caption, "Configuration Error");
    EXPECT_EQ(application.Window(), nullptr);
}

TEST_F(ApplicationTest, TheProfileIsTheGamesOwn) {
    // Asked on the class with no application started, so the name does not depend on InitInstance.
    EXPECT_EQ(edit::Application::ProfileName(), "morvane");
}

TEST_F(ApplicationTest, StartWritesTheLogAndOpensTheNamedFileMaximised) {
    test_support::WriteText(HomePath("Logs/edit.log"), "an old run\n");
    // "L" before a blank takes nothing: the file name stays a file name.
    ASSERT_TRUE(application.InitInstance("-L " + edittest::DemoScenario));
    edit::MainWindow* window = application.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->windowTitle(), "Vellmar Scenario Editor");
    EXPECT_EQ(qx::EngineLogPath(), home + "/Logs/edit.log");
    EXPECT_EQ(qx::ErrorLogPath(), home + "/Logs/error.log");
    // The file may not be loaded yet when InitInstance returns, so the event loop runs until the
    // window has a file name.
    ASSERT_TRUE(platformtest::RunUntil([window] { return !window->Filename().IsBlank(); })) << ErrorLog();
    EXPECT_EQ(window->Title(), "Valcresse.scn");
    EXPECT_TRUE(ui.FileRequests().empty()) << "a named file asks for none";
    const std::string log = test_support::ReadText(HomePath("Logs/edit.log"));
    EXPECT_EQ(log.find("an old run"), std::string::npos);
    EXPECT_NE(log.find("startup"), std::string::npos);
    EXPECT_NE(log.find("_GameHomeDirectory is " + home), std::string::npos);
    EXPECT_NE(log.find("command line parameters: -L " + edittest::DemoScenario), std::string::npos);
    EXPECT_NE(log.find("_loglevel is " + std::to_string(qx::_loglevel)), std::string::npos);
    EXPECT_NE(log.find("idx is 0, Game is "), std::string::npos);
}

TEST_F(ApplicationTest, TheTemporaryFolderSwitchMovesBothLogs) {
    ASSERT_TRUE(application.InitInstance("-R"));
    const std::filesystem::path logs = std::filesystem::path(qx::EngineLogPath()).parent_path();
    EXPECT_EQ(logs.filename(), "Logs");
    // A result other than 0 means the path does not begin with the home folder.
    EXPECT_NE(logs.string().rfind(home, 0), 0u) << logs;
    EXPECT_EQ(std::filesystem::path(qx::ErrorLogPath()).parent_path(), logs);
    EXPECT_EQ(std::filesystem::path(qx::EngineLogPath()).filename(), "edit.log");
}

// A file named on the command line that cannot be opened is named in one plain box with why, and nothing
// is opened; the caption names the editor alone, while the box is open and after it.
TEST_F(ApplicationTest, ACommandLineFileThatCannotBeOpenedIsNamedInABox) {
    // This file exists but stops after three lines, so it gets the "could not be read" box and not
    // the "could not be opened" one.
    test_support::WriteText(HomePath("Scenarios/Damaged.scn"), "29\nDamaged\n1914 9 22\n");
    const struct {
        const char* file;
        const char* box; // how the box begins
    } cases[] = {
        {"Scenarios/Missing.scn",
         "Scenarios/Missing.scn could not be opened.\nThere is no file of that name."},
        {"\"Scenarios/Missing Too.scn\"", "Scenarios/Missing Too.scn could not be opened.\n"},
        {"Scenarios/Damaged.scn", "Scenarios/Damaged.scn could not be read.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case has its own application and so must call ExitInstance itself; TearDown looks
        // only at the fixture's, which opens no window here.
        edit::Application started;
        edit::MainWindow* window =
            edittest::StartOnRefusedFile(started, ui, c.file, c.box, "Vellmar Scenario Editor");
        ASSERT_NE(window, nullptr) << ErrorLog();
        EXPECT_FALSE(window->IsModified());
        started.ExitInstance();
    }
}

} // namespace

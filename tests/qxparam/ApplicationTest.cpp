#include "Application.h"

#include "QxparamTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ApplicationTest : public qxparamtest::HomeFixture {
protected:
    // The title must come from the home folder, not from the running program's name.
    void SetUp() override {
        HomeFixture::SetUp();
        qx::SetModuleNameFrom("/usr/bin/qxparam");
    }
    // Window() is null after a start that stopped early, hence the check. The application is a
    // member and outlives this call, so its window is marked unmodified while it still exists.
    void TearDown() override {
        qx::SetModuleNameFrom("morvane");
        if (application.Window())
            application.Window()->SetModified(false);
        qx::_loglevel = 0;
        HomeFixture::TearDown();
    }

    // Takes the list by value because argv points into its strings. The program name is inserted
    // before any pointer is taken, as a later insertion could move the strings and leave the
    // pointers dangling.
    std::optional<int> Init(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "qxparam");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        // Ends the array as main's argv ends. The null is not counted in argc, which comes from
        // the number of arguments.
        argv.push_back(nullptr);
        return application.InitInstance(static_cast<int>(arguments.size()), argv.data());
    }

    Application application;
};

// The grammar itself is the editors' shared parser's; here only what this editor takes of it.
TEST_F(ApplicationTest, CommandLineSetsTheLevelAndTheSwitches) {
    Application parsed;
    // Starts from a level other than the expected one, so the 5 can only come from the command
    // line.
    qx::_loglevel = 1;
    // One dash opens a whole group: L takes the 5, and P and R follow without a dash of their own.
    // The group ends at the blank, file.pdt ends the switches, and so -V is not taken.
    parsed.ParseCommandLine("  -L5PR file.pdt -V");
    EXPECT_EQ(qx::_loglevel, 5);
    EXPECT_TRUE(parsed.WaitForPassFile());
    EXPECT_TRUE(parsed.LogsInTempFolder());
    EXPECT_FALSE(parsed.PrintVersion()) << "nothing after the groups is a switch";
}

TEST_F(ApplicationTest, AFolderWithoutTheGameIsAConfigurationError) {
    // Takes away the game's program from the home folder. Startup must then give exit code 1 after
    // exactly one message, and make no window.
    std::filesystem::remove(home + "/morvane");
    EXPECT_EQ(Init({}), 1);
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0].text, "Cannot determine main program in this directory");
    EXPECT_EQ(ui.Questions()[0].caption, "Configuration Error");
    EXPECT_EQ(application.Window(), nullptr);
}

TEST_F(ApplicationTest, VersionSwitchStopsBeforeAnyLog) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Init({"-V"}), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, application.VersionLine() + "\n");
    // rfind with start position 0 can only match at the very beginning, so this is a prefix test.
    EXPECT_EQ(printed.rfind("Dellmark Parameter Data Editor Version ", 0), 0u);
    EXPECT_NE(printed.find("  RELEASE\n"), std::string::npos);
    // The version switch has to be handled before the log is set up, or this folder would exist.
    EXPECT_FALSE(std::filesystem::exists(home + "/Logs"));
    EXPECT_EQ(application.Window(), nullptr);
}

TEST_F(ApplicationTest, StartWritesTheLogAndShowsTheWindow) {
    std::filesystem::create_directories(home + "/Logs");
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // startup. It must be gone later, which shows that the log is started afresh and not appended
    // to.
    std::ofstream(home + "/Logs/qxparam.log") << "an old run\n";
    ASSERT_FALSE(Init({"-L2"}).has_value());
    ASSERT_NE(application.Window(), nullptr);
    EXPECT_TRUE(application.Window()->isMaximized());
    EXPECT_EQ(qx::EngineLogPath(), home + "/Logs/qxparam.log");
    EXPECT_EQ(qx::ErrorLogPath(), home + "/Logs/error.log");
    // The request for a file may come only after InitInstance has returned, so the test waits for
    // it instead of checking once.
    ASSERT_TRUE(qxparamtest::WaitFor([this] { return !ui.FileRequests().empty(); }));
    qx::_loglevel = 0;
    const std::string log = qxparamtest::WholeFile(home + "/Logs/qxparam.log");
    EXPECT_EQ(log.find("an old run"), std::string::npos);
    EXPECT_NE(log.find("startup"), std::string::npos);
    EXPECT_NE(log.find("_GameHomeDirectory is " + home), std::string::npos);
    EXPECT_NE(log.find("command line parameters: -L2"), std::string::npos);
    EXPECT_NE(log.find("_loglevel is 2"), std::string::npos);
    EXPECT_EQ(log.find("ERROR"), std::string::npos);
}

// A file named after the switches is no document of this editor's: whether it exists or not, the editor
// opens none of it, shows no box for it and asks for a file as at every start.
TEST_F(ApplicationTest, AFileNamedOnTheCommandLineIsNotOpened) {
    std::filesystem::copy_file(qxparamtest::DemoParameters, DataFile("good.pdt"));
    for (const char* named : {"Data/good.pdt", "Data/missing.pdt"}) {
        SCOPED_TRACE(named);
        Application started;
        // The recorded questions and requests pile up over both passes, so each pass compares with
        // the counts taken before its own start.
        const size_t asked = ui.Questions().size();
        const size_t requests = ui.FileRequests().size();
        std::vector<std::string> arguments = {"qxparam", named};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ASSERT_FALSE(started.InitInstance(static_cast<int>(arguments.size()), argv.data()).has_value());
        MainWindow* window = started.Window();
        ASSERT_TRUE(qxparamtest::WaitFor([&] { return ui.FileRequests().size() > requests; }));
        // Lets pending work finish after the file request, so that a box shown late would still be
        // counted below.
        qxparamtest::Settle();
        EXPECT_EQ(ui.Questions().size(), asked);
        EXPECT_EQ(window->windowTitle(), "Dellmark Parameter Data Editor");
        EXPECT_TRUE(window->Filename().IsBlank());
    }
}

} // namespace

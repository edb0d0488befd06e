#include "Application.h"

#include "QxparamTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class ApplicationTest : public qxparamtest::HomeFixture {
protected:
    // The title must come from the home folder, not from the running program's name.
    void SetUp() override {
        HomeFixture::SetUp();
        qx::SetModuleNameFrom("/usr/bin/qxparam");
    }
    void TearDown() override {
        qx::SetModuleNameFrom("morvane");
        if (application.Window())
            application.Window()->SetModified(false);
        qx::_loglevel = 0;
        HomeFixture::TearDown();
    }

    std::optional<int> Init(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "qxparam");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        return application.InitInstance(static_cast<int>(arguments.size()), argv.data());
    }

    Application application;
};

TEST_F(ApplicationTest, CommandLineGroups) {
    const struct {
        const char* line;
        int level;
        bool pass, temp, version;
    } cases[] = {
        {"", 1, false, false, false},
        {"-L3", 3, false, false, false},
        {"  -L5PR", 5, true, true, false},
        {"-P -V", 1, true, false, true},
        {"-L", 1, false, false, false},
        {"-LV", 1, false, false, false},         // the letter after L is taken and ignored
        {"-L -V", 1, false, false, true},        // a blank ends the group, not taken by L
        {"-xyzR", 1, false, true, false},        // other letters are ignored
        {"file.pdt -V", 1, false, false, false}, // nothing after the groups is read
        {"-L2 -L7", 7, false, false, false},
    };
    for (const auto& c : cases) {
        Application parsed;
        qx::_loglevel = 1;
        parsed.ParseCommandLine(c.line);
        EXPECT_EQ(qx::_loglevel, c.level) << c.line;
        EXPECT_EQ(parsed.WaitForPassFile(), c.pass) << c.line;
        EXPECT_EQ(parsed.LogsInTempFolder(), c.temp) << c.line;
        EXPECT_EQ(parsed.PrintVersion(), c.version) << c.line;
    }
}

TEST_F(ApplicationTest, AFolderWithoutTheGameIsAConfigurationError) {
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
    EXPECT_EQ(printed.rfind("Dellmark Parameter Data Editor Version ", 0), 0u);
    EXPECT_NE(printed.find("  RELEASE\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home + "/Logs"));
    EXPECT_EQ(application.Window(), nullptr);
}

TEST_F(ApplicationTest, StartWritesTheLogAndShowsTheWindow) {
    std::filesystem::create_directories(home + "/Logs");
    std::ofstream(home + "/Logs/qxparam.log") << "an old run\n";
    ASSERT_FALSE(Init({"-L2"}).has_value());
    ASSERT_NE(application.Window(), nullptr);
    EXPECT_TRUE(application.Window()->isMaximized());
    EXPECT_EQ(qx::EngineLogPath(), home + "/Logs/qxparam.log");
    EXPECT_EQ(qx::ErrorLogPath(), home + "/Logs/error.log");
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

TEST_F(ApplicationTest, TheTemporaryLogFolderIsThisUsersOwn) {
    const std::string logs = Application::TemporaryLogFolder();
    ASSERT_FALSE(logs.empty());
    const std::string own = std::filesystem::path(logs).parent_path().string();
    struct stat info {};
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::getuid());
    EXPECT_EQ(info.st_mode & 0077, 0u);
    EXPECT_EQ(std::filesystem::path(logs).filename(), "Logs");
}

} // namespace

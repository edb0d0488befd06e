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

// The grammar itself is the editors' shared parser's; here only what this editor takes of it.
TEST_F(ApplicationTest, CommandLineSetsTheLevelAndTheSwitches) {
    Application parsed;
    qx::_loglevel = 1;
    parsed.ParseCommandLine("  -L5PR file.pdt -V");
    EXPECT_EQ(qx::_loglevel, 5);
    EXPECT_TRUE(parsed.WaitForPassFile());
    EXPECT_TRUE(parsed.LogsInTempFolder());
    EXPECT_FALSE(parsed.PrintVersion()) << "nothing after the groups is a switch";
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

// A file named on the command line is opened in place of the Open dialog; one that cannot be opened is
// named in one plain box with why, and the form keeps the defaults under the editor's caption alone.
TEST_F(ApplicationTest, TheFileNamedOnTheCommandLineIsOpenedOrNamedInABox) {
    std::filesystem::copy_file(qxparamtest::DemoParameters, DataFile("good.pdt"));
    std::ofstream(DataFile("bad.pdt")) << "1\nx\n";
    const struct {
        const char* file;
        const char* box; // how the box begins; none when the file opens
    } cases[] = {
        {"Data/good.pdt", nullptr},
        {"Data\\good.pdt", nullptr},
        {"Data/missing.pdt", "Data/missing.pdt could not be opened.\nThere is no file of that name."},
        {"Data/bad.pdt", "Data/bad.pdt could not be read.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Application started;
        const size_t asked = ui.Questions().size();
        std::vector<std::string> arguments = {"qxparam", c.file};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ASSERT_FALSE(started.InitInstance(static_cast<int>(arguments.size()), argv.data()).has_value());
        MainWindow* window = started.Window();
        ui.Watch(window);
        ASSERT_TRUE(qxparamtest::WaitFor([&] {
            return ui.Questions().size() > asked || !window->Filename().IsBlank();
        })) << c.file;
        qxparamtest::Settle();
        EXPECT_TRUE(ui.FileRequests().empty()) << "a named file asks for none";
        if (!c.box) {
            EXPECT_EQ(ui.Questions().size(), asked);
            EXPECT_EQ(window->windowTitle(), "Dellmark Parameter Data Editor - good.pdt");
            Pdata demo;
            ASSERT_TRUE(demo.ReadFile(qxparamtest::DemoParameters.c_str()));
            EXPECT_EQ(qxparamtest::RecordText(window->Record()), qxparamtest::RecordText(demo));
            continue;
        }
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_EQ(ui.Questions().back().text.rfind(c.box, 0), 0u) << ui.Questions().back().text;
        EXPECT_EQ(ui.Questions().back().caption, "File Error");
        EXPECT_EQ(ui.SeenAtBoxes().back(), "Dellmark Parameter Data Editor");
        EXPECT_EQ(window->windowTitle(), "Dellmark Parameter Data Editor");
        EXPECT_TRUE(window->Filename().IsBlank());
        EXPECT_EQ(qxparamtest::RecordText(window->Record()), qxparamtest::RecordText(Pdata()));
    }
}

} // namespace

// The game's start: the command line's switches, the logs and their folders, the unattended run's
// refusals and waits, and the version line.
#include "Application.h"
#include "ExitCodes.h"
#include "GameFolders.h"
#include "Logging.h"
#include "SessionProfile.h"
#include "TvkTestSupport.h"
#include "UnattendedUiServices.h"
#include "WaitClock.h"

#include <QDialog>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks how a command line becomes start values and switches, and what a start then does with
// them: make folders and logs, refuse, wait for a file or print the version. ParseCommandLine
// fills `Start()` and also global switches such as TestFlag and the log level; InitInstance takes
// a whole line and tells whether the game goes on, and ExitInstance gives the exit code. The
// globals outlive the Application that set them, so every test depends on the one before having
// put them back, which TearDown does.
class StartUpTest : public tvktest::WindowFixture {
protected:
    void SetUp() override {
        tvktest::WindowFixture::SetUp();
        savedLevel = qx::_loglevel;
    }
    void TearDown() override {
        // An empty line clears switches that a test left in the globals. The saved level goes back
        // after it, so that nothing the parsing does to the level remains, and the log paths are
        // emptied before the base fixture ends.
        Application().ParseCommandLine("");
        qx::_loglevel = savedLevel;
        qx::SetLogPaths("", "", "");
        tvktest::WindowFixture::TearDown();
    }
    int savedLevel = 1;
};

// One command line with what it must leave behind. The view and the log level are read from
// globals, the other results from `Start()`.
struct LineCase {
    const char* line;
    bool refused; // "x" without the side 0 or 1
    int side;     // -1: not given
    // Counted from 0 while the switch counts from 1: "-1L" gives 0 and "-5" gives 4. It is -1 when
    // no view is named.
    int view;
    int logLevel;
    // 0 when no start mode is asked for. The case of the letter matters: "-l" gives mode 6, while
    // "-L" concerns the log level.
    int startMode;
    bool openAsBattle;
    const char* scenario;
};

TEST_F(StartUpTest, CommandLinesSetTheSwitchesAndTheName) {
    // Switches may share one dash: in "-x1o" the 1 is the side taken by "x", and "o" is read as
    // the next switch. Unlike "L", "x" also takes its digit after a blank, as in "-x 1". A refused
    // side does not end the reading: "-x2 a.scn" still yields the name. When two views are given,
    // as in "-1 -5", the later one counts.
    const LineCase cases[] = {
        {"-L", false, -1, -1, 1, 0, false, ""},
        {"-1L", false, -1, 0, 1, 0, false, ""},
        // The blank after "L" is no level: the name after it is still the name, not a group of switches.
        {"-L Valcresse.scn", false, -1, -1, 1, 0, false, "Valcresse.scn"},
        {"-L3 Valcresse.scn", false, -1, -1, 3, 0, false, "Valcresse.scn"},
        {"-LQ", false, -1, -1, 1, 0, false, ""},
        {"-x1o battle.btl", false, 1, -1, 1, 0, true, "battle.btl"},
        {"-x 1", false, 1, -1, 1, 0, false, ""},
        {"-x", true, -1, -1, 1, 0, false, ""},
        {"-x2 a.scn", true, -1, -1, 1, 0, false, "a.scn"},
        {"\"My Battle.btl\"", false, -1, -1, 1, 0, false, "My Battle.btl"},
        {"'a b.scn'", false, -1, -1, 1, 0, false, "a b.scn"},
        // An opening quote without its close comes off alone: the last letter is the name's own.
        {"\"unclosed.scn", false, -1, -1, 1, 0, false, "unclosed.scn"},
        {"-1 -5", false, -1, 4, 1, 0, false, ""},
        {"-h name.btl", false, -1, -1, 1, 1, false, "name.btl"},
        {"-c -e", false, -1, -1, 1, 3, false, ""},
        {"-t", false, -1, -1, 1, 5, false, ""},
        {"-l x.scn", false, -1, -1, 1, 6, false, "x.scn"},
        {"-x0 -o", false, 0, -1, 1, 0, true, ""},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The level is a global that a new Application does not own: without this, the 3 from
        // "-L3" could reach the next row, which expects 1.
        qx::_loglevel = 1;
        Application application;
        application.ParseCommandLine(c.line);
        const StartValues& start = application.Start();
        EXPECT_EQ(c.refused, start.sideRefused);
        EXPECT_EQ(c.side != -1, start.playSideGiven);
        EXPECT_EQ(c.side, start.playSide);
        EXPECT_EQ(c.view, StartView);
        EXPECT_EQ(c.logLevel, qx::_loglevel);
        EXPECT_EQ(c.startMode, start.startMode);
        EXPECT_EQ(c.openAsBattle, start.openAsBattle);
        EXPECT_EQ(c.scenario, start.scenario);
    }
}

TEST_F(StartUpTest, TestSwitchesAndTheOtherFlags) {
    Application application;
    // Both "-C" and "-T" set TestFlag, and only "-T" sets TestMode, so code that asks for an
    // unattended test run has to look at the right one.
    application.ParseCommandLine("-C");
    EXPECT_TRUE(TestFlag);
    EXPECT_FALSE(TestMode);
    EXPECT_TRUE(application.Start().continuousAI);
    application.ParseCommandLine("-T");
    EXPECT_TRUE(TestFlag);
    EXPECT_TRUE(TestMode);
    // Seven switches in one group, the last with its digit. TestFlag is false again although the
    // line before set it: each parse starts afresh and does not add to the last one.
    application.ParseCommandLine("-MPRVisA4");
    EXPECT_FALSE(TestFlag);
    EXPECT_TRUE(AIPause);
    EXPECT_TRUE(WaitForPassFile);
    EXPECT_TRUE(LogsInTempFolder);
    EXPECT_TRUE(PrintVersion);
    EXPECT_TRUE(BraskMode);
    EXPECT_TRUE(OpenGettingStarted);
    EXPECT_EQ(4, _ai_loglevel);
    application.ParseCommandLine("");
    EXPECT_FALSE(PrintVersion);
}

TEST_F(StartUpTest, LogFoldersAreMadeAndTheLogsRotate) {
    const std::string logs = Application::MakeLogFolder(false, home);
    EXPECT_EQ(home + "/Logs", logs);
    EXPECT_TRUE(fs::is_directory(logs));
    test_support::WriteText(logs + "/engine.log", "old engine");
    test_support::WriteText(logs + "/ai.log", "last ai");
    test_support::WriteText(logs + "/ai.bak.log", "older ai");
    test_support::WriteText(logs + "/error.log", "errors");
    // Each log has its own rule: engine.log is removed, ai.log takes the place of the older
    // ai.bak.log, and error.log is left as it is.
    Application::RotateLogs(logs);
    EXPECT_FALSE(fs::exists(logs + "/engine.log"));
    EXPECT_FALSE(fs::exists(logs + "/ai.log"));
    EXPECT_EQ("last ai", test_support::ReadText(logs + "/ai.bak.log"));
    EXPECT_EQ("errors", test_support::ReadText(logs + "/error.log"));
    // Without an A/I log the backup stays.
    Application::RotateLogs(logs);
    EXPECT_EQ("last ai", test_support::ReadText(logs + "/ai.bak.log"));

    // The folder's name holds the user's id, so two users of one machine do not get the same
    // folder.
    const std::string temporary = Application::MakeLogFolder(true, home);
    EXPECT_EQ(std::string::npos, temporary.find(home));
    EXPECT_NE(std::string::npos, temporary.find("qx-" + std::to_string(::getuid())));
    EXPECT_TRUE(fs::is_directory(temporary));
}

TEST_F(StartUpTest, AnUnattendedStartOpensItsLogsAndFolders) {
    // The start is refused without this file, as RefusedStartsEndWithTheirCode shows.
    Touch("morvane");
    Application application;
    // "T" makes the run unattended and "L1" sets the level. No Missing.scn is made here, and the
    // start still succeeds: a scenario that cannot be found is no reason to refuse the command
    // line.
    ASSERT_TRUE(application.InitInstance("-TL1 Missing.scn"));
    ASSERT_NE(nullptr, application.Window());
    EXPECT_TRUE(fs::is_directory(home + "/Logs"));
    EXPECT_TRUE(fs::is_directory(home + "/Saves"));
    EXPECT_EQ(home + "/Logs", folders::LogFolder());
    EXPECT_TRUE(qx::_test_mode);
    EXPECT_EQ(0, qx::_delay);
    const std::string log = test_support::ReadText(home + "/Logs/engine.log");
    EXPECT_NE(std::string::npos, log.find(std::string("startup")));
    EXPECT_NE(std::string::npos, log.find("command line parameters: -TL1 Missing.scn"));
    EXPECT_NE(std::string::npos, log.find("_scenario is Missing.scn"));
    EXPECT_EQ(0, application.ExitInstance());
    // The log is read again, as the line with " exit" is written by ExitInstance and is not in the
    // text read above.
    EXPECT_NE(std::string::npos, test_support::ReadText(home + "/Logs/engine.log").find(" exit"));
}

TEST_F(StartUpTest, RefusedStartsEndWithTheirCode) {
    Application noTitle;
    EXPECT_FALSE(noTitle.InitInstance("-T Valcresse.scn"));
    EXPECT_EQ(ExitCommandLineRefused, noTitle.ExitInstance());
    // The refusal comes before any folder is made, so a start in the wrong place leaves nothing
    // behind.
    EXPECT_FALSE(fs::exists(home + "/Logs"));
    // With the file there, the side missing after "-x" is the only reason left for the second
    // refusal.
    Touch("morvane");
    Application noSide;
    EXPECT_FALSE(noSide.InitInstance("-T -x Valcresse.scn"));
    EXPECT_EQ(ExitCommandLineRefused, noSide.ExitInstance());
}

TEST_F(StartUpTest, TheUnattendedServicesAnswerWithDefaultsAndKeepTheStoredProfile) {
    qx::SetLogPaths("", home + "/engine.log", "");
    qx::UnattendedUiServices unattended;
    // The second button of a Yes/No box is No, so MB_DEFBUTTON2 makes the answer IDNO, which the
    // log shows as its number, 7.
    EXPECT_EQ(IDNO, unattended.Message("Save?", "Question", MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(IDOK, unattended.Message("Done", "Note", MB_OK));
    qx::FileRequest request;
    request.folder = home + "/Saves";
    EXPECT_FALSE(unattended.ChooseFile(request).has_value());
    QDialog dialog;
    dialog.setWindowTitle("Some Dialog");
    EXPECT_EQ(IDCANCEL, unattended.RunModal(dialog));
    // The dialog is answered without being shown, so an unattended run cannot hang on it.
    EXPECT_FALSE(dialog.isVisible());
    const std::string log = test_support::ReadText(home + "/engine.log");
    EXPECT_NE(std::string::npos, log.find("box \"Save?\" (Question) answered 7"));
    EXPECT_NE(std::string::npos, log.find("open-file dialog in \"" + home + "/Saves\" cancelled"));
    EXPECT_NE(std::string::npos, log.find("dialog \"Some Dialog\" cancelled"));

    qx::MemoryProfileStore stored;
    stored.SetInt("Options", "intro", 1);
    stored.SetInt("Install", "kept", 5);
    qx::SessionProfile session(stored);
    session.SetInt("Options", "intro", 0);
    // Removing a section in the session only hides it: the session then gives the default 9, while
    // the store below still holds its 5. The default differs from every stored value, so a
    // fallback cannot pass for a stored one.
    session.RemoveSection("Install");
    EXPECT_EQ(0, session.GetInt("Options", "intro", 9));
    EXPECT_FALSE(session.Has("Install", "kept"));
    EXPECT_EQ(9, session.GetInt("Install", "kept", 9));
    EXPECT_EQ(1, stored.GetInt("Options", "intro", 9));
    EXPECT_EQ(5, stored.GetInt("Install", "kept", 9));
}

// A clock whose time moves only by what is slept, so a wait of minutes ends at once and its length
// can be compared exactly.
class StepClock : public qx::WaitClock {
public:
    Duration Now() override { return now; }
    void Sleep(Duration span) override { now += span; }
    Duration now{0};
};

TEST_F(StartUpTest, AnUnattendedRunStopsWaitingForPassAfterTwoMinutes) {
    StepClock clock;
    // The clock is a local object and is used through a pointer, so it has to be taken out again
    // before the test returns. The checks in between are EXPECT, which go on after a failure and
    // so still reach that line.
    qx::SetWaitClock(&clock);
    Application application;
    EXPECT_FALSE(application.InitInstance("-TP Valcresse.scn"));
    // There is no "morvane" file in this test, yet the code is that of the wait and not of a
    // refused line: the wait comes before that check.
    EXPECT_EQ(ExitNoProgress, application.ExitCode());
    EXPECT_EQ(std::chrono::seconds(Application::PassWaitSeconds), clock.now);
    // A file "pass" that is there ends the wait at once.
    Touch("pass");
    clock.now = {};
    Application passed;
    // "V" ends the start right after the wait, so InitInstance returns false with exit code 0, and
    // the clock standing at 0 shows that nothing was slept.
    EXPECT_FALSE(passed.InitInstance("-TPV"));
    EXPECT_EQ(0, passed.ExitCode());
    EXPECT_EQ(0, clock.now.count());
    qx::SetWaitClock(nullptr);
}

TEST_F(StartUpTest, TheVersionSwitchPrintsOneLineAndStartsNothing) {
    Application application;
    // False here means that there is nothing to run, not that the start failed: the exit code
    // below is 0. It needs no "morvane" file either.
    EXPECT_FALSE(application.InitInstance("-V"));
    EXPECT_EQ(nullptr, application.Window());
    // The capture starts only now because ExitInstance prints the line, not InitInstance.
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, application.ExitInstance());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(VersionLine() + "\n", printed);
    EXPECT_NE(std::string::npos, printed.find(std::string(" ") + VersionText() + " "));
    EXPECT_NE(std::string::npos, printed.find("  RELEASE\n"));
    EXPECT_FALSE(fs::exists(home + "/Logs"));
    application.ParseCommandLine("");
}

} // namespace

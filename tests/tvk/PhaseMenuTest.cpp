// The Turn menu on the demo battle: Next with and without the confirmation, the saves at the end of a
// phase, the "pass" file of an unattended run, the external tool's failures, the watchdog of an
// unattended run, and a whole A/I battle played through the window in test mode.
#include "AIMenuFixture.h"
#include "ExitCodes.h"
#include "FakeSession.h"
#include "FileNames.h"
#include "HeadlessAI.h"
#include "ManualClock.h"
#include "Random.h"
#include "TvkTestSupport.h"
#include "VictoryDialog.h"

#include <QApplication>
#include <QListWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>

namespace {

// The window with its battle file's name at hand.
class TestWindow : public MainWindow {
public:
    using MainWindow::MainWindow;
    void SetFilename(const std::string& path) { _filename = path.c_str(); }
};

class PhaseMenuTest : public tvktest::LoggedAIMenuFixture {
protected:
    PhaseMenuTest() : LoggedAIMenuFixture(true) {}

    // The window as the command line "-T" (test mode) or no switch starts it; its end recorded.
    TestWindow& Window(bool testRun) {
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.sender = std::make_unique<tvktest::RecordingSender>(sent);
        services.screenWidth = [this]() { return screenWidth; };
        services.activeMaximised = [this]() { return maximised; };
        services.start.testMode = testRun;
        services.start.continuousAI = testRun;
        auto made = std::make_unique<TestWindow>(std::move(services));
        TestWindow& window = *made;
        Keep(std::move(made));
        window.SetProgramEnd([this](int code) { exits.push_back(code); });
        return window;
    }

    // The demo shown and started, with the A/I on for the sides asked.
    TestWindow& Demo(bool testRun, bool aiSides) {
        TestWindow& window = Window(testRun);
        ShowDemo(window);
        // The demo is shown here, not opened by the start: a test run's first paint finds no battle the start
        // opened and ends the run. That end belongs to no test below.
        QCoreApplication::processEvents();
        exits.clear();
        // The settings the window loaded gave the action delays; a test run starts them at 0.
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        GameSettings::Instance().onmap.Set(true);
        if (aiSides) {
            for (int side = 0; side < 2; ++side) {
                window.Engine().SetAI(side, false);
                qx::_isai[side] = true;
            }
        }
        return window;
    }

    // The demo of two persons whose Next neither asks first nor saves at the phase's end.
    TestWindow& QuietDemo() {
        TestWindow& window = Demo(false, false);
        GameSettings::Instance().ask.Set(false);
        GameSettings::Instance().save.Set(false);
        return window;
    }

    static std::string BackupName(const char* title, int side, int turn) {
        return filenames::BackupStem(title, SideName(side), turn);
    }

    // True when a box asked after the first questions contains the text.
    bool AskedSince(size_t first, const std::string& text) const {
        const auto& questions = ui.Questions();
        for (size_t at = first; at < questions.size(); ++at)
            if (questions[at].text.find(text) != std::string::npos)
                return true;
        return false;
    }

    static bool ReadsBack(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return false;
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        Control engine;
        return engine.Read(in);
    }

    std::string Log(const char* name) {
        qx::FlushLogFiles();
        return test_support::ReadText(home + "/Logs/" + name);
    }

    std::vector<int> exits;
};

TEST_F(PhaseMenuTest, NextAdvancesAtOnceOrAfterTheConfirmationWhichATestRunSkips) {
    struct Case {
        bool ask;
        bool testRun;
        int answer; // 0: no box expected
        bool advances;
    };
    for (const Case c : {Case{false, false, 0, true}, Case{true, false, IDOK, true},
                         Case{true, false, IDCANCEL, false}, Case{true, true, 0, true}}) {
        windows.clear();
        TestWindow& window = Demo(c.testRun, false);
        GameSettings::Instance().ask.Set(c.ask);
        GameSettings::Instance().save.Set(false);
        if (c.answer)
            ui.AnswerBox(c.answer);
        const size_t asked = ui.Questions().size();
        const size_t files = ui.FileRequests().size();
        const int phase = window.Engine().phase;
        const int side = window.Engine().side;
        ASSERT_TRUE(window.Commands().Execute(202));
        EXPECT_EQ(AskedSince(asked, "OK to advance to next turn/phase?"), c.answer != 0)
            << c.ask << c.testRun;
        EXPECT_EQ(window.Engine().phase != phase || window.Engine().side != side, c.advances)
            << c.ask << c.testRun << c.answer;
        EXPECT_EQ(ui.FileRequests().size(), files);
    }
}

// Orders still being carried out in the Movement phase, the first order's among them, are carried out
// before Next advances; none left, or another phase, and Next advances.
TEST_F(PhaseMenuTest, NextCarriesOutTheOrdersStillBeingMovedFirst) {
    struct Case {
        const char* name;
        int orderId;
        int phase;
        bool advances;
    };
    const Case cases[] = {
        {"no order", -1, MovementPhase, true},
        {"the first organisation", 0, MovementPhase, false},
        {"a later one", 7, MovementPhase, false},
        {"outside the Movement phase", 0, DefensiveFirePhase, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows.clear();
        TestWindow& window = QuietDemo();
        Control& engine = window.Engine();
        engine.phase = c.phase;
        engine.currentOrderId = c.orderId;
        const int side = engine.side;
        ASSERT_TRUE(window.Commands().Execute(202));
        EXPECT_EQ(engine.phase != c.phase || engine.side != side, c.advances);
        window.KillTimer(AIMenu::StepTimer);
    }
}

// Next while an arrived group waits to be placed opens the arrived-units dialog first: a group placed
// from it keeps the phase for the next Next, Cancel goes on and ends the phase.
TEST_F(PhaseMenuTest, NextWithAGroupWaitingOpensTheArrivedDialogFirst) {
    struct Case {
        const char* name;
        int answer;
        bool advances;
    };
    for (const Case& c : {Case{"a group placed", IDOK, false}, Case{"cancelled", IDCANCEL, true}}) {
        SCOPED_TRACE(c.name);
        windows.clear();
        TestWindow& window = QuietDemo();
        Control& engine = window.Engine();
        engine.phase = MovementPhase;
        Reinforce group;
        for (const ListNode<Scheduled>* node = engine.scheduled.head; node && !group.counters.head;
             node = node->next) {
            if (node->value.Side() == engine.side) {
                ListCopy(group.counters, node->value.counters);
                group.arrival = node->value.arrival;
            }
        }
        ASSERT_TRUE(group.counters.head);
        ListAppend(engine.reinforcements[engine.side], group);
        std::string shown;
        ui.AnswerDialog([&](QDialog& dialog) {
            shown = dialog.windowTitle().toStdString();
            if (auto* list = dialog.findChild<QListWidget*>())
                list->setCurrentRow(0);
            return c.answer;
        });
        const int side = engine.side;
        ASSERT_TRUE(window.Commands().Execute(202));
        EXPECT_EQ(shown, "Arrived Dialog");
        EXPECT_EQ(engine.phase != MovementPhase || engine.side != side, c.advances);
        window.KillTimer(AIMenu::StepTimer);
    }
}

// The error log keeps the lines of earlier runs and this run's notices: a phase says it was written to
// only when this run wrote a warning or an error to it since the last phase began, and then once.
TEST_F(PhaseMenuTest, APhaseReportsTheErrorLogOnlyWhenThisRunWarnedThereSinceTheLastPhase) {
    {
        std::ofstream old(home + "/Logs/error.log", std::ios::app);
        old << "2026-01-01 10:00:00 morvane: [ERROR ID 4] an error of an earlier run\n";
    }
    TestWindow& window = Demo(false, false);
    GameSettings::Instance().ask.Set(false);
    GameSettings::Instance().save.Set(false);
    struct Phase {
        int kind; // of the lines written to the error log before the phase begins
        int lines;
        int reports;
    };
    int phase = 0;
    for (const Phase p : {Phase{INFO, 0, 0}, Phase{ERROR, 2, 1}, Phase{INFO, 0, 1}, Phase{NOTICE, 1, 1},
                          Phase{WARNING, 1, 2}}) {
        for (int i = 0; i < p.lines; ++i)
            LOG_AT(LOG_ERROR, false, p.kind, ID_TEXT, "PhaseMenuTest", "a line of this run");
        ASSERT_TRUE(window.Commands().Execute(202));
        const std::string log = Log("engine.log");
        int reports = 0;
        for (size_t at = log.find("detected errlog"); at != std::string::npos;
             at = log.find("detected errlog", at + 1))
            ++reports;
        EXPECT_EQ(reports, p.reports) << "phase " << phase;
        ++phase;
    }
}

TEST_F(PhaseMenuTest, ThePersonsSideSavesToItsBattleAndTheAIsSideOnlyInATestRunUnderTheBackupName) {
    {
        TestWindow& window = Demo(false, false);
        window.SetFilename(home + "/Saves/mine.btl");
        std::filesystem::create_directories(home + "/Saves");
        window.EndOfPhase();
        EXPECT_TRUE(ReadsBack(home + "/Saves/mine.btl")) << "case A: the current battle file";
    }
    {
        windows.clear();
        TestWindow& window = Demo(false, true);
        const size_t asked = ui.FileRequests().size(); // the start-up's file selection
        window.EndOfPhase();
        EXPECT_FALSE(std::filesystem::exists(
            home + "/Saves/" + BackupName(window.Engine().title.c_str(), window.Engine().side, 1) + ".btl"))
            << "the A/I's side outside a test run saves nothing";
        EXPECT_EQ(ui.FileRequests().size(), asked);
    }
    for (const bool save : {true, false}) {
        windows.clear();
        std::filesystem::remove_all(home + "/Saves");
        TestWindow& window = Demo(true, save);
        GameSettings::Instance().save.Set(save);
        const size_t files = ui.FileRequests().size();
        window.Engine().title = "/:?";
        window.Engine().turn = 3;
        LOG_AT(LOG_AI, false, INFO, 0, "PhaseMenuTest", "an A/I line before the save");
        window.EndOfPhase();
        const std::string stem = BackupName("/:?", window.Engine().side, 3);
        EXPECT_EQ(stem.substr(0, 9), "Untitled-") << "a title of nothing a name may hold is named";
        EXPECT_TRUE(ReadsBack(home + "/Saves/" + stem + ".btl")) << "case C, save " << save;
        EXPECT_EQ(ui.FileRequests().size(), files) << "never Save As in a test run";
        if (save) {
            EXPECT_NE(Log((stem + "-AI.log").c_str()).find("an A/I line before the save"), std::string::npos);
            LOG_AT(LOG_AI, false, INFO, 0, "PhaseMenuTest", "a line after");
            EXPECT_EQ(Log("ai.log").find("before"), std::string::npos) << "the A/I log starts again";
        }
    }
}

// A title of any length and any letters the files hold: every phase of the battle leaves its backup under a
// name the file system holds, whole letters, its side and turn whole, one file per title, side and turn.
TEST_F(PhaseMenuTest, EveryTitleLengthAndLetterLeavesABackupOfEachPhaseUnderANameTheFileSystemHolds) {
    const std::string accented = [] {
        std::string text;
        for (int i = 0; i < 255; ++i)
            text += i % 2 ? '\xE9' : '\xDF'; // é and ß as the files hold them
        return text;
    }();
    struct Case {
        const char* what;
        std::string title;
    };
    const Case cases[] = {
        {"short", "Marne"},
        {"220 letters", std::string(220, 'x')},
        {"226 letters", std::string(226, 'x')},
        {"255 letters", std::string(255, 'x')},
        {"255 letters, another last one", std::string(254, 'x') + "y"},
        {"255 two-byte letters", accented},
        {"the code page's own letters", "L'\x80"
                                        "cole de guerre \x93"
                                        "1914\x94"},
    };
    std::filesystem::remove_all(home + "/Saves");
    size_t saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windows.clear();
        TestWindow& window = Demo(true, true);
        GameSettings::Instance().save.Set(true);
        Control& engine = window.Engine();
        engine.title = c.title.c_str();
        for (int phase = 0; phase < 2; ++phase) {
            const int side = engine.side;
            const int turn = engine.turn;
            ASSERT_TRUE(window.AdvanceNext(true));
            const std::string stem = filenames::BackupStem(c.title, SideName(side), turn);
            EXPECT_LE(stem.size() + 4, filenames::MaxBytes);
            char tail[64];
            std::snprintf(tail, sizeof tail, "-%s-T%03d", SideName(side), turn);
            EXPECT_TRUE(stem.ends_with(tail)) << stem;
            EXPECT_TRUE(ReadsBack(home + "/Saves/" + stem + ".btl")) << stem;
            ++saved;
        }
        EXPECT_TRUE(exits.empty());
        EXPECT_EQ(Log("error.log").find("File name too long"), std::string::npos);
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home + "/Saves"))
        files += entry.path().extension() == ".btl";
    EXPECT_EQ(files, saved) << "no title's backup took another's name";
}

// The person is told by the File layer's box; a test run has nobody to tell and ends with its code.
TEST_F(PhaseMenuTest, ABackupThatCannotBeWrittenEndsATestRunAndIsToldToAPersonWatchingTheRun) {
    for (const bool testRun : {true, false}) {
        SCOPED_TRACE(testRun);
        windows.clear();
        exits.clear();
        std::filesystem::remove_all(home + "/Saves");
        test_support::WriteText(home + "/Saves", "a file where the folder should be");
        TestWindow& window = Demo(true, false);
        // "T" runs unattended; "C" alone plays on with a person watching.
        window.testMode = testRun;
        qx::_test_mode = testRun;
        GameSettings::Instance().save.Set(true);
        const size_t asked = ui.Questions().size();
        window.EndOfPhase();
        qx::_test_mode = false;
        EXPECT_EQ(exits, testRun ? std::vector<int>{ExitSaveFailed} : std::vector<int>{});
        EXPECT_EQ(AskedSince(asked, "cannot be written"), !testRun);
        std::filesystem::remove(home + "/Saves");
    }
}

TEST_F(PhaseMenuTest, ThePassFileHoldsAnOptionalTurnThenTheSidesLetters) {
    struct Case {
        const char* text;
        int turn;
        char side;
        bool stops;
    };
    for (const Case c : {Case{"12AB", 12, 'A', true}, Case{"12AB", 12, 'B', true},
                         Case{"12AB", 11, 'A', false}, Case{"B", 5, 'B', true}, Case{"B", 5, 'A', false},
                         Case{"12 AB", 12, 'A', false}, Case{"0A", 3, 'A', true}, Case{"ab\n", 1, 'B', true},
                         Case{"", 1, 'A', false}, Case{"99999999999A", 1, 'A', false}})
        EXPECT_EQ(PhaseMenu::PassStops(c.text, c.turn, c.side), c.stops) << c.text << " " << c.turn << c.side;
}

TEST_F(PhaseMenuTest, InATestRunAMissingPassGoesOnAndAStoppingPassEndsTheRunAfterTheSave) {
    TestWindow& window = Demo(true, true);
    window.AIStop();
    ASSERT_TRUE(window.AdvanceNext(true));
    EXPECT_TRUE(exits.empty()) << "no pass: the A/I goes on";
    EXPECT_TRUE(window.Driver().running);

    window.AIStop();
    const int side = window.Engine().side;
    const int turn = window.Engine().turn;
    test_support::WriteText(home + "/pass", std::string(1, SideLetter(0)) + SideLetter(1));
    window.AdvanceNext(true);
    EXPECT_EQ(exits, std::vector<int>{ExitStoppedByPass});
    EXPECT_FALSE(window.Driver().running);
    EXPECT_TRUE(ReadsBack(home + "/Saves/" + BackupName(window.Engine().title.c_str(), side, turn) + ".btl"))
        << "the phase that ended was saved first";
    char ending[64];
    std::snprintf(ending, sizeof ending, "-%s-T%03d.btl", SideName(side), turn);
    EXPECT_TRUE(std::filesystem::exists(
        home + "/Saves/Valcresse the crossings of the Morvane, 22-23 September 1914" + ending))
        << "one blank for the title's colon";
    EXPECT_NE(Log("engine.log").find("AI stopped; toggle AI > Activate AI to restart"), std::string::npos);
}

TEST_F(PhaseMenuTest, TheToolsFailureOrAnUnreadableBattleKeepsTheBattleInPlay) {
    TestWindow& window = Demo(false, false);
    window.specialMode = true;
    std::filesystem::create_directories(home + "/Saves");
    const std::string path = home + "/Saves/tool.btl";
    window.SetFilename(path);
    struct Case {
        std::optional<int> status;
        bool spoils;
        const char* box; // none: no box
    };
    for (const Case c : {Case{1, true, nullptr}, Case{0, true, "Error reading battle file"},
                         Case{std::nullopt, true, nullptr}, Case{0, false, nullptr}}) {
        const size_t asked = ui.Questions().size();
        const std::string before = test_support::SavedBattle(window.Engine());
        std::string ran;
        window.SetProcessRunner([&](const std::string& program, const std::vector<std::string>& arguments) {
            ran = program;
            EXPECT_TRUE(arguments.empty());
            if (c.spoils)
                test_support::WriteText(path, "29\nnot a battle\n");
            return c.status;
        });
        window.BraskHook();
        EXPECT_EQ(ran, (QCoreApplication::applicationDirPath() + "/brask").toStdString());
        EXPECT_EQ(test_support::SavedBattle(window.Engine()), before) << "status " << c.status.value_or(-1);
        EXPECT_EQ(AskedSince(asked, "Error reading battle file"), c.box != nullptr)
            << "status " << c.status.value_or(-1);
        EXPECT_FALSE(AskedSince(asked, "Unable to open battle file"));
    }
}

TEST_F(PhaseMenuTest, ATestRunWithoutAStepOrAPhaseChangeForTwoMinutesEndsWithAnError) {
    test_support::ManualClock clock;
    TestWindow& window = Demo(true, false);
    EXPECT_TRUE(window.Timers().IsActive(PhaseMenu::ProgressTimer));
    clock.now += std::chrono::seconds(119);
    EXPECT_FALSE(window.CheckProgress());
    window.StepBegins();
    clock.now += std::chrono::seconds(119);
    EXPECT_FALSE(window.CheckProgress()) << "an A/I step is progress";
    // A caller waits while the host's A/I plays out the phase of the side it joined: the host's texts
    // are progress too.
    window.SetPlayMode(ModemMenu::NetworkCaller);
    window.AttachSession(std::make_unique<FakeSession>(2, false));
    window.OnNetworkText(1, "c01The computer finishes the phase first");
    clock.now += std::chrono::seconds(119);
    EXPECT_FALSE(window.CheckProgress()) << "another machine's text is progress";
    clock.now += std::chrono::seconds(2);
    EXPECT_TRUE(window.CheckProgress());
    EXPECT_EQ(exits, std::vector<int>{ExitNoProgress});
    EXPECT_NE(Log("error.log").find("no A/I step or phase change for 120 seconds"), std::string::npos);
    EXPECT_FALSE(window.Timers().IsActive(PhaseMenu::ProgressTimer));
}

// Both sides under the A/I in test mode, the window's timers driving the steps and the phases; the
// battle is cut to its first two turns, which keeps the run within a CI test's time.
TEST_F(PhaseMenuTest, BothSidesUnderTheAIPlayTheDemoThroughTheWindowToItsEndInTestMode) {
    SetRandomSeed(1917);
    TestWindow& window = Demo(true, true);
    Control& engine = window.Engine();
    engine.solver.SetClock([] { return int64_t{0}; });
    const int firstTurn = engine.turn;
    engine.lastTurn = firstTurn + 1;
    const std::string title = engine.title.c_str();
    window.RunAI();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (exits.empty() && std::chrono::steady_clock::now() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(exits, std::vector<int>{ExitBattleEnded})
        << "turn " << engine.turn << " phase " << engine.phase;
    EXPECT_TRUE(window.Completed());
    for (int turn = firstTurn; turn <= engine.lastTurn; ++turn) {
        for (int side = 0; side < 2; ++side)
            EXPECT_TRUE(ReadsBack(home + "/Saves/" + BackupName(title.c_str(), side, turn) + ".btl"))
                << "side " << side << " turn " << turn;
    }
    EXPECT_EQ(Log("engine.log").find("ERROR"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home + "/Logs/error.log")) << Log("error.log").substr(0, 2000);
    // Nobody sees the victory dialog in a test run: the log says what it would have shown.
    const int64_t total = VictoryDialog::TotalPoints(engine);
    const std::string result =
        "battle result: " + VictoryDialog::Outcome(total, engine.victoryLevels, SideName(engine.firstSide)) +
        ", total points " + std::to_string(total);
    EXPECT_NE(Log("engine.log").find(result), std::string::npos) << result;
}

} // namespace

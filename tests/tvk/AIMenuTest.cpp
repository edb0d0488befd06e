// The A/I menu on the demo battle: the window plays the A/I's phase through the engine's step driver
// (the same battle as the headless driver), Esc stops the chain, a stop or a timer expiry inside a
// step's wait holds or waits for the step's end, a gone firer or aircraft shows the cancellation and the
// chain goes on, a demolition shows once; the action dialog's text and speed rules; the guards of the
// commands that hand sides and stages to the A/I.
#include "AIMenuFixture.h"
#include "ActivateAIDialog.h"
#include "Draw.h"
#include "FakeSession.h"
#include "HexInfo.h"
#include "LastBox.h"
#include "ManualClock.h"
#include "MapStatus.h"
#include "Random.h"
#include "TvkTestSupport.h"
#include "WorkAreas.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <chrono>

namespace {

using AIMenuTest = tvktest::AIMenuFixture;
using tvktest::HiddenMove;

TEST_F(AIMenuTest, TheWindowPlaysTheAIPhaseAsTheHeadlessDriverDoes) {
    MainWindow& window = DemoWindow();
    Control& engine = window.Engine();
    window.RunAI();
    // The phase's end pauses, where the headless phase below ends, instead of advancing.
    AIMenu::aiPauseAfterOrders = true;
    ASSERT_TRUE(RunChain(window));
    EXPECT_EQ(window.Driver().mode, ModeDone);
    EXPECT_TRUE(SentContains("fire ")) << "the fire was sent";
    const std::string viaWindow = test_support::SavedBattle(engine);

    // The same battle opened afresh with the same seeds, played by the driver alone.
    // Made before the seeds start again, as the window's engine was.
    Control alone;
    seed = 1;
    SetRandomSeed(4242);
    ASSERT_TRUE(OpenDemo(alone));
    alone.testMode = engine.testMode;
    test_support::RecordingView view;
    AIDriver driver(alone, view);
    EXPECT_EQ(test_support::PlayAIPhase(driver, alone, 10000), 0);
    EXPECT_GT(view.steps.size(), 1u);
    EXPECT_EQ(viaWindow, test_support::SavedBattle(alone));
}

TEST_F(AIMenuTest, EscStopsTheChainAndSaysHowToResume) {
    MainWindow& window = DemoWindow();
    qx::_delay_isai = 1024;
    window.RunAI();
    ASSERT_EQ(window.Driver().mode, ModeCarryOut) << "a proposal is shown";
    EXPECT_EQ(window.Timers().Interval(AIMenu::StepTimer), 1024);
    EXPECT_TRUE(window.Driver().running);
    PressEscape(window);
    EXPECT_FALSE(window.Timers().IsActive(AIMenu::StepTimer));
    EXPECT_FALSE(window.Driver().running);
    EXPECT_TRUE(Asked("AI is paused. Use Activate AI to resume (Alt+;)"));
    const size_t asked = ui.Questions().size();
    PressEscape(window);
    EXPECT_EQ(ui.Questions().size(), asked) << "nothing to say when the A/I was not running";
}

// A demolition pending after an action is shown during the next continuation with a wait of the delay;
// Esc arriving in that wait holds when the step ends, and ends the step there: the computer shows and sends
// no next action. A timer expiry there waits for the step's end.
TEST_F(AIMenuTest, AStopInsideAStepsWaitHoldsAndAnExpiryThereWaitsForTheStepsEnd) {
    MainWindow& window = DemoWindow();
    test_support::ManualClock clock;
    qx::_delay_isai = 1024;
    window.RunAI();
    AIDriver& driver = window.Driver();
    ASSERT_EQ(driver.mode, ModeCarryOut);
    window.KillTimer(AIMenu::StepTimer);

    qx::_demolition = {3, 3};
    qx::_demodesc = "Bridge wired\nDemolition Triggered at the bridge";
    driver.mode = ModeNextStep;
    driver.hex = HexPair{3, 3};
    int sleepsSeen = 0;
    size_t sentAtStop = 0;
    clock.afterSleep = [&]() {
        if (sleepsSeen++ > 0)
            return;
        const int before = driver.mode;
        window.AICallback(); // the step timer expiring inside the wait
        EXPECT_EQ(driver.mode, before) << "no step starts inside another";
        sentAtStop = sent.size();
        window.AIStop(); // Esc inside the wait
    };
    window.AICallback();
    EXPECT_GE(sleepsSeen, 1) << "the demolition waited the delay";
    EXPECT_EQ(driver.mode, ModeNextStep) << "a next action was shown after the stop";
    for (auto line = sent.begin() + static_cast<std::ptrdiff_t>(sentAtStop); line != sent.end(); ++line)
        EXPECT_NE(line->rfind("fire", 0), 0u) << "sent after the stop: " << *line;
    EXPECT_FALSE(window.Timers().IsActive(AIMenu::StepTimer)) << "the stop holds when the step ends";
    EXPECT_FALSE(window.StopHeld());
    EXPECT_EQ(SentCount("report 3 3 Demolition Triggered"), 1);
    EXPECT_EQ(qx::_demodesc, "Bridge wired\n");
    window.CheckWired(3, 3);
    EXPECT_EQ(SentCount("report 3 3 Demolition Triggered"), 1) << "a demolition is shown once";
    qx::_demolition = {-1, -1};
    qx::_demodesc.clear();
}

TEST_F(AIMenuTest, AnExpiryInsideAStepRunsAfterItWhenTheStepArmedNothing) {
    MainWindow& window = DemoWindow();
    test_support::ManualClock clock;
    qx::_delay_isai = 1024;
    GameSettings::Instance().onmap.Set(false);
    window.Driver().state = StageIndirectFire;
    qx::_demolition = {3, 3};
    qx::_demodesc = "Demolition not Triggered";
    window.Driver().hex = HexPair{3, 3};
    window.Driver().mode = ModeNextStep;
    bool nested = false;
    clock.afterSleep = [&]() {
        if (!nested) {
            nested = true;
            window.AICallback();
        }
    };
    window.AICallback();
    ASSERT_TRUE(nested);
    EXPECT_EQ(window.Timers().Interval(AIMenu::StepTimer), 0) << "the expiry is delivered after the step";
    qx::_demolition = {-1, -1};
    qx::_demodesc.clear();
}

TEST_F(AIMenuTest, AGoneFirerOrAircraftShowsTheCancellationAndTheChainGoesOn) {
    MainWindow& window = DemoWindow();
    GameSettings::Instance().onmap.Set(false);
    qx::_delay_isai = 1024;
    AIAction* dialog = window.ActionDialog();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        int stage;
        const char* report;
    };
    const Case cases[] = {{StageFire, "Fire cancelled"}, {StageAir, "Air mission cancelled"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        AIDriver& driver = window.Driver();
        driver.state = c.stage;
        driver.hex = HexPair{2, 2};
        driver.unit = 99;
        driver.mode = ModeCarryOut;
        window.AICallback();
        EXPECT_EQ(driver.mode, ModeNextStep);
        EXPECT_EQ(std::string(dialog->Text().c_str()), c.report);
        EXPECT_TRUE(dialog->isVisible()) << "waiting for Step";
        dialog->OnOK();
        EXPECT_NE(std::string(dialog->Text().c_str()), c.report) << "Step took the next step";
        dialog->hide();
    }
}

TEST_F(AIMenuTest, TheHiddenMoveTextStepsOnAtOnceOnTheMap) {
    MainWindow& window = DemoWindow();
    qx::_delay_isai = 4000;
    window.Driver().state = StageMovement;
    window.AIMessage(HiddenMove, -1, -1, 0, false);
    EXPECT_EQ(window.Timers().Interval(AIMenu::StepTimer), 0);
    window.AIMessage("Moving 2 units to (4,5)", -1, -1, 0, false);
    EXPECT_EQ(window.Timers().Interval(AIMenu::StepTimer), 4000);
    window.KillTimer(AIMenu::StepTimer);
}

// Final fire handed to the A/I by a player runs alone and ends with the box; the phase stays.
TEST_F(AIMenuTest, APlayersStageEndsWithTheCompletedBoxNeverTheEndOfThePhase) {
    MainWindow& window = DemoWindow();
    Control& engine = window.Engine();
    engine.UnsetAI(engine.side);
    const int phase = engine.phase;
    const size_t before = ui.Questions().size();
    ASSERT_TRUE(window.Commands().Execute(1108));
    EXPECT_EQ(window.Driver().state, StagePlayerFinalFire);
    ASSERT_TRUE(RunChain(window));
    ASSERT_GT(ui.Questions().size(), before);
    EXPECT_EQ(test_support::LastBox(ui).text, "A/I processing completed");
    EXPECT_EQ(test_support::LastBox(ui).caption, "A/I Message");
    EXPECT_EQ(window.Driver().state, StagePlayerFinalFire);
    EXPECT_EQ(engine.phase, phase);
}

// ---- The action dialog ----

TEST(AIActionRules, SpeedsSlowFromZeroStopPast16384AndSpeedUpToZero) {
    const int slower[][2] = {{0, 1024}, {1024, 1365}, {13626, 18168}, {18168, 18168}, {16384, 16384}};
    for (const auto& c : slower)
        EXPECT_EQ(AIAction::Slower(c[0]), c[1]) << c[0];
    const int faster[][2] = {{1024, 768}, {4, 3}, {1, 0}, {0, 0}};
    for (const auto& c : faster)
        EXPECT_EQ(AIAction::Faster(c[0]), c[1]) << c[0];
}

TEST(AIActionRules, TheMarkHidesTheRestOfItsLineOnlyInRunMode) {
    EXPECT_EQ(AIAction::FormatText("Fire\n!odds 3:1\nhit", true), "Fire\r\nhit");
    EXPECT_EQ(AIAction::FormatText("Fire\n!odds 3:1\nhit", false), "Fire\r\nodds 3:1\r\nhit");
    EXPECT_EQ(AIAction::FormatText("a!b", true), "a");
    const std::string longText(20000, 'x');
    EXPECT_EQ(AIAction::FormatText(longText.c_str(), false).size(), 10240u);
    const std::string lines(6000, '\n');
    const std::string formatted = AIAction::FormatText(lines.c_str(), false);
    EXPECT_EQ(formatted.size(), 10240u);
    EXPECT_EQ(formatted.substr(formatted.size() - 2), "\r\n") << "no line break is cut in half";
}

// At top speed the dialog stays hidden and its edit is left alone: the edit shows the last text once the
// dialog shows, and at once while it is shown.
TEST_F(AIMenuTest, TheDialogsEditShowsTheLastTextOnceTheDialogShows) {
    MainWindow& window = MakeWindow();
    AIAction& dialog = *window.ActionDialog();
    const auto* edit = dialog.findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr);
    qx::_delay = 0;
    dialog.SetText(0, "Moving\nto the river", true);
    dialog.SetText(0, "Moving\nto the ford", true);
    ASSERT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Shown(), "Moving\nto the ford");
    dialog.show();
    EXPECT_EQ(edit->toPlainText(), "Moving\nto the ford") << "as the dialog shows";
    dialog.hide();
    dialog.SetText(0, "Firing", true);
    qx::_delay = 2000;
    dialog.SetText(0, "Firing", false);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(edit->toPlainText(), "Firing") << "the same text, still to show";
    dialog.SetText(0, "Next", false);
    EXPECT_EQ(edit->toPlainText(), "Next") << "while shown";
    dialog.hide();
    window.KillTimer(AIMenu::StepTimer);
}

TEST_F(AIMenuTest, TheDialogWaitsForStepStepsByItselfInRunModeAndSkipsAtTopSpeed) {
    MainWindow& window = MakeWindow();
    AIAction& dialog = *window.ActionDialog();
    ASSERT_FALSE(dialog.Run());
    qx::_delay = 0;
    dialog.SetText(0, "Moving", true);
    EXPECT_EQ(dialog.TimerInterval(), 0);
    EXPECT_FALSE(dialog.isVisible()) << "no delay: not shown";
    qx::_delay = 2000;
    dialog.SetText(0, "Firing <long|short>", false);
    EXPECT_EQ(std::string(dialog.Text().c_str()), "Firing long");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.TimerInterval(), -1) << "waits for Step";
    EXPECT_FALSE(dialog.CancelButton()->isEnabled());
    const QRect area = qx::WorkAreaOf(window.frameGeometry());
    EXPECT_EQ(dialog.frameGeometry().right() + 1, area.right() + 1 - 20);
    dialog.OnToggleStop();
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(dialog.RunButton()->text(), "Pause");
    EXPECT_FALSE(dialog.isVisible()) << "Run steps at once";
    dialog.SetText(0, "Next", true);
    EXPECT_EQ(dialog.TimerInterval(), 2000);
    dialog.SetText(0, HiddenMove, true);
    EXPECT_EQ(dialog.TimerInterval(), 0);
    dialog.OnToggleStop();
    EXPECT_EQ(dialog.TimerInterval(), -1);
    EXPECT_EQ(dialog.RunButton()->text(), "Run");
    window.KillTimer(AIMenu::StepTimer);
}

// The A/I and Action Speed commands row by row: the string table's prompt and tool tip, and the key that
// runs the command, which the tool tip names.
TEST_F(AIMenuTest, CommandsCarryTheirPromptsTipsAndKeys) {
    MainWindow& window = MakeWindow();
    tvktest::ExpectPromptsAndTips(
        window,
        {
            {1100, "Toggle Manual AI\nManual AI", {}},
            {1101, "Toggle Automatic AI\nAuto AI", {}},
            {1102, "Toggle Automatic with FOW AI\nAuto FOW AI", {}},
            {1103, "Toggle Manual AI\nManual AI", {}},
            {1104, "Toggle Automatic AI\nAuto AI", {}},
            {1105, "Toggle Automatic withFOW AI\nAuto FOW AI", {}},
            {1106, "Display Advantage Dialog\nAdvantage", {}},
            {1107, "Activate AI processing (Alt ;)\nActivate AI (Alt ;)",
             QKeySequence(Qt::ALT | Qt::Key_Semicolon)},
            {1108, "Activate AI firing\nActivate AI Firing", {}},
            {1109, "Activate AI movement\nActivate AI Movement", {}},
            {1110, "View and delete list of A/I Orders\nA\\I Orders", {}},
            {1111, "View A/I Key Points\nView A/I Key Points", {}},
            {1812, "Slow down action (F5)\nSlow Down (F5)", QKeySequence(Qt::Key_F5)},
            {1811, "Set action to default speed (F6)\nDefault Speed (F6)", QKeySequence(Qt::Key_F6)},
            {1810, "Speed up action (F7)\nSpeed Up (F7)", QKeySequence(Qt::Key_F7)},
            {1809, "Set action to top speed (F8)\nTop Speed (F8)", QKeySequence(Qt::Key_F8)},
            {1816, "Slow down AI action (Alt+F5)\nSlow Down (Alt+F5)", QKeySequence(Qt::ALT | Qt::Key_F5)},
            {1815, "Set AI action to default speed (Alt+F6)\nDefault Speed (Alt+F6)",
             QKeySequence(Qt::ALT | Qt::Key_F6)},
            {1814, "Speed up AI action (Alt+F7)\nSpeed Up (Alt+F7)", QKeySequence(Qt::ALT | Qt::Key_F7)},
            {1813, "Set AI action to top speed (Alt+F8)\nTop Speed (Alt+F8)",
             QKeySequence(Qt::ALT | Qt::Key_F8)},
            {1820, "Slow down Replay action (Ctrl+F5)\nSlow Down (Ctrl+F5)",
             QKeySequence(Qt::CTRL | Qt::Key_F5)},
            {1819, "Set Replay action to default speed (Ctrl+F6)\nDefault Speed (Ctrl+F6)",
             QKeySequence(Qt::CTRL | Qt::Key_F6)},
            {1818, "Speed up Replay action (Ctrl+F7)\nSpeed Up (Ctrl+F7)",
             QKeySequence(Qt::CTRL | Qt::Key_F7)},
            {1817, "Set Replay action to top speed (Ctrl+F8)\nTop Speed (Ctrl+F8)",
             QKeySequence(Qt::CTRL | Qt::Key_F8)},
            {1822, "Set all play mode action to top speed\nTop Speed All", {}},
            {1823, "Reset all play mode action to default speed\nDefault Speed All", {}},
            {1824, "Show game speed (delay) settings, all game modes\nShow All Speeds", {}},
            {1825, "Confirm game speed (delay) changes\nConfirm Speed Changes", {}},
            {1821, "Pause/resume action (Alt+Space)\nPause (Alt+Space)",
             QKeySequence(Qt::ALT | Qt::Key_Space)},
        });
}

// The Activate A/I dialog's buttons row by row: each ends the dialog with OK and its choice; Cancel ends
// it with Cancel and leaves the initial choice.
TEST_F(AIMenuTest, EachActivateButtonEndsTheDialogWithItsChoice) {
    const struct {
        const char* id;
        const char* text;
        int choice;
    } rows[] = {{"1002", "Activate All", 2},
                {"1001", "Indirect Fire", 11},
                {"1003", "Movement", 10},
                {"1004", "Assault", 13},
                {"1005", "Final Fire", 12}};
    for (const auto& row : rows) {
        ActivateAIDialog dialog("ActivateAIDialog", nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Activate A/I");
        dialog.choice = -1;
        auto* button = dialog.findChild<QPushButton*>(row.id);
        ASSERT_NE(button, nullptr) << row.id;
        EXPECT_EQ(button->text().toStdString(), row.text);
        button->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << row.id;
        EXPECT_EQ(dialog.choice, row.choice) << row.id;
    }
    ActivateAIDialog dialog("ActivateAIDialog", nullptr);
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == "Cancel")
            button->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.choice, 2);
}

TEST_F(AIMenuTest, SpeedCommandsChangeTheirClassAndShowTheDelaysWhenAsked) {
    MainWindow& window = MakeWindow();
    GameSettings::Instance().confirmspeeds.Set(false);
    qx::_delay = 1024;
    qx::_delay_isai = 1024;
    qx::_delay_in_replay = 100;
    window.Commands().Execute(1812);
    EXPECT_EQ(qx::_delay, 1365);
    window.Commands().Execute(1814);
    EXPECT_EQ(qx::_delay_isai, 768);
    window.Commands().Execute(1820);
    EXPECT_EQ(qx::_delay_in_replay, 133);
    const size_t asked = ui.Questions().size();
    window.Commands().Execute(1822);
    EXPECT_EQ(qx::_delay + qx::_delay_isai + qx::_delay_in_replay, 0);
    EXPECT_EQ(ui.Questions().size(), asked) << "no confirmation asked for";
    GameSettings::Instance().confirmspeeds.Set(true);
    window.Commands().Execute(1823);
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ(test_support::LastBox(ui).caption, "Action Speed");
    EXPECT_NE(test_support::LastBox(ui).text.find("Player Turn\t\t\t1024"), std::string::npos);
    EXPECT_NE(test_support::LastBox(ui).text.find("Replay\t\t\t\t1024"), std::string::npos);
    window.Commands().Execute(1825);
    EXPECT_FALSE(GameSettings::Instance().confirmspeeds.Get());
    window.Commands().Execute(1821);
    EXPECT_TRUE(qx::_in_pause);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_FALSE(qx::_in_pause) << "a key press lifts the pause";
}

// ---- The control commands ----

TEST_F(AIMenuTest, InAMultiPlayerGameAPlayerChangesOnlyHisOwnSideAndActivatesOnlyUnderLocalControl) {
    MainWindow& window = DemoWindow();
    Control& engine = window.Engine();
    engine.UnsetAI(0);
    engine.UnsetAI(1);
    window.SetPlayMode(ModemMenu::HotSeat);
    window.SetLocalSide(1);
    window.Commands().Execute(1101);
    EXPECT_FALSE(engine.IsAIControlled(0));
    EXPECT_EQ(window.StatusBar()->PaneText(0).toStdString(),
              "No A/I changes when special modes are being used");
    window.Commands().Execute(1105);
    EXPECT_FALSE(engine.IsAIFogOfWar(1)) << "never the fog of war";
    engine.side = 0;
    window.Commands().Execute(1104);
    EXPECT_TRUE(engine.IsAIControlled(1));
    const int dialogs = ui.DialogsRun();
    for (const int command : {1107, 1108, 1109}) {
        window.ShowMessage("");
        window.Commands().Execute(command);
        EXPECT_EQ(window.StatusBar()->PaneText(0).toStdString(),
                  "Cannot activate A/I while under Remote Control")
            << command;
    }
    EXPECT_EQ(ui.DialogsRun(), dialogs);
    const bool continuous = window.ContinuousAI();
    window.Commands().Execute(1830);
    EXPECT_EQ(window.ContinuousAI(), continuous);
    EXPECT_FALSE(engine.IsAIControlled(0));
    window.SetPlayMode(ModemMenu::RecordBattle);
    window.Commands().Execute(1830);
    EXPECT_TRUE(window.ContinuousAI());
    EXPECT_TRUE(engine.IsAIControlled(0) && engine.IsAIControlled(1));
    EXPECT_TRUE(Asked("Continuous AI Play is ON"));
    window.KillTimer(AIMenu::StepTimer);
}

// A network battle carries each side's A/I mark to every machine: only the machine that commands the
// side plays its A/I, never a caller that sees the other side, or its own side commanded by another.
TEST_F(AIMenuTest, InANetworkBattleOnlyTheMachineThatCommandsTheSidePlaysItsAI) {
    struct Row {
        const char* what;
        int mode;
        uint32_t local; // this machine's player
        int localSide;
        std::vector<uint32_t> lists[2];
        bool plays;
    };
    const Row rows[] = {
        {"a caller that sees the host's side under the A/I",
         ModemMenu::NetworkCaller,
         2,
         1,
         {{1}, {2}},
         false},
        {"a caller on the host's side, which the host commands",
         ModemMenu::NetworkCaller,
         3,
         0,
         {{1, 3}, {2}},
         false},
        {"a host that sees a caller's side under the A/I", ModemMenu::NetworkHost, 1, 1, {{2}, {1}}, false},
        {"the caller that commands the side", ModemMenu::NetworkCaller, 2, 0, {{2}, {1}}, true},
        {"a caller that has not heard of its side's players yet",
         ModemMenu::NetworkCaller,
         2,
         0,
         {{}, {}},
         true},
        {"no network", ModemMenu::NoMode, 0, 1, {{}, {}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MainWindow& window = DemoWindow();
        Control& engine = window.Engine();
        engine.side = 0;
        engine.SetAI(0, false);
        window.SetPlayMode(row.mode);
        window.SetLocalSide(row.localSide);
        if (row.mode != ModemMenu::NoMode)
            window.AttachSession(
                std::make_unique<FakeSession>(row.local, row.mode == ModemMenu::NetworkHost));
        for (int side = 0; side < 2; ++side)
            for (const uint32_t id : row.lists[side]) {
                MultiPlayer player;
                player.id = id;
                ListAppend(window.Players(side), player);
            }

        window.RunAI();

        EXPECT_EQ(window.Driver().running, row.plays);
        EXPECT_EQ(window.Timers().IsActive(AIMenu::StepTimer), row.plays);
        window.AIStop();
        window.SetPlayMode(ModemMenu::NoMode);
        windows.clear();
    }
}

// A host back from a stop asks the members it lost whether the session went on without it: until it
// knows, its A/I plays nothing and sends nothing, and then it goes on where it stood.
TEST_F(AIMenuTest, TheAIPlaysNothingWhileItsSessionIsInDoubt) {
    MainWindow& window = DemoWindow();
    Control& engine = window.Engine();
    window.SetPlayMode(ModemMenu::NetworkHost);
    window.SetLocalSide(engine.side);
    auto fake = std::make_unique<FakeSession>(1, true);
    FakeSession& session = *fake;
    window.AttachSession(std::move(fake));
    qx::_delay_isai = 1024;
    window.RunAI();
    ASSERT_TRUE(window.Driver().running);
    ASSERT_EQ(window.Driver().mode, ModeCarryOut) << "a proposal is shown";

    session.inDoubt = true;
    const std::string before = test_support::SavedBattle(engine);
    const size_t texts = session.sent.size();
    for (int expiry = 0; expiry < 3; ++expiry) {
        window.KillTimer(AIMenu::StepTimer);
        window.AICallback();
        EXPECT_EQ(window.Driver().mode, ModeCarryOut);
        EXPECT_TRUE(window.Timers().IsActive(AIMenu::StepTimer)) << "the A/I waits; it does not stop";
    }
    EXPECT_EQ(session.sent.size(), texts);
    EXPECT_EQ(test_support::SavedBattle(engine), before);

    session.inDoubt = false;
    window.KillTimer(AIMenu::StepTimer);
    window.AICallback();
    EXPECT_NE(window.Driver().mode, ModeCarryOut) << "the proposal is carried out";
    window.AIStop();
    window.SetPlayMode(ModemMenu::NoMode);
}

// A machine back from a stop ends no phase of its own while its session is in doubt: the end waits, and
// comes once the doubt clears. One that the session lets go ends no phase at all, and its A/I stops: the
// battle it keeps holds only what the session had.
TEST_F(AIMenuTest, APhaseEndsOnlyOnceTheSessionIsNoLongerInDoubt) {
    for (const bool out : {false, true}) {
        SCOPED_TRACE(out ? "the machine is out" : "the doubt clears");
        MainWindow& window = DemoWindow();
        Control& engine = window.Engine();
        window.SetPlayMode(ModemMenu::NetworkHost);
        window.SetLocalSide(engine.side);
        auto fake = std::make_unique<FakeSession>(1, true);
        FakeSession& session = *fake;
        window.AttachSession(std::move(fake));
        qx::_delay_isai = 1024;
        window.RunAI();
        ASSERT_TRUE(window.Driver().running);
        const int phase = engine.phase;
        const int turn = engine.turn;
        session.inDoubt = true;
        const std::string before = test_support::SavedBattle(engine);
        const std::size_t texts = session.sent.size();

        EXPECT_FALSE(window.AdvanceNext(true));
        EXPECT_EQ(test_support::SavedBattle(engine), before);
        EXPECT_EQ(session.sent.size(), texts) << session.Letters();
        EXPECT_TRUE(window.Timers().IsActive(PhaseMenu::DoubtTimer));
        window.OnTimer(PhaseMenu::DoubtTimer);
        EXPECT_EQ(test_support::SavedBattle(engine), before) << "still in doubt";
        EXPECT_TRUE(window.Timers().IsActive(PhaseMenu::DoubtTimer));

        if (out) {
            session.out = true;
            window.OnSessionLost();
            EXPECT_FALSE(window.Driver().running) << "the A/I plays no further";
            EXPECT_FALSE(window.Timers().IsActive(AIMenu::StepTimer));
            const std::string kept = test_support::SavedBattle(engine);
            window.OnTimer(PhaseMenu::DoubtTimer);
            EXPECT_EQ(test_support::SavedBattle(engine), kept);
        } else {
            session.inDoubt = false;
            window.OnTimer(PhaseMenu::DoubtTimer);
            EXPECT_TRUE(engine.phase != phase || engine.turn != turn)
                << "the phase ends once the doubt clears";
            EXPECT_NE(session.Letters().find('p', texts), std::string::npos) << session.Letters();
        }
        window.AIStop();
        window.SetPlayMode(ModemMenu::NoMode);
        windows.clear();
    }
}

// A side handed to the computer during the other side's phase waits for its own, and the player is told
// so; the key that hands a side over says why it does nothing under remote control.
TEST_F(AIMenuTest, ASideHandedToTheComputerOutsideItsPhaseSaysWhenItsAIPlays) {
    MainWindow& window = DemoWindow();
    Control& engine = window.Engine();
    const auto status = [&window] { return window.StatusBar()->PaneText(0).toStdString(); };
    engine.UnsetAI(0);
    engine.UnsetAI(1);
    engine.side = 0;
    window.Commands().Execute(1104);
    EXPECT_TRUE(engine.IsAIControlled(1));
    EXPECT_FALSE(window.Driver().running);
    EXPECT_EQ(status(),
              std::string("The computer plays the ") + SideName(1) + " side from the start of its phase");

    window.ShowMessage("");
    window.Commands().Execute(1101);
    EXPECT_TRUE(window.Driver().running) << "the side to move plays at once";
    EXPECT_EQ(status(),
              std::string(SideName(1)) +
                  " set back to Manual: the computer plays one side at a time (Ctrl+Alt+C lets it play both)")
        << "only the side given back is told, never a wait for the side that plays at once";
    window.AIStop();

    engine.UnsetAI(0);
    engine.UnsetAI(1);
    window.SetPlayMode(ModemMenu::HotSeat);
    window.SetLocalSide(1);
    window.Commands().Execute(1829);
    EXPECT_FALSE(engine.IsAIControlled(1));
    EXPECT_EQ(status(), "Cannot activate A/I while under Remote Control");
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(AIMenuTest, MakingASideAutomaticReturnsTheOtherToManualButKeepsItsDelayClass) {
    MainWindow& window = DemoWindow();
    Control& engine = window.Engine();
    const int other = OtherSide(engine.side);
    engine.SetAI(other, false);
    qx::_isai[other] = true;
    engine.UnsetAI(engine.side);
    qx::_isai[engine.side] = false;
    AIMenu::aiPauseAfterOrders = true;
    window.Commands().Execute(engine.side == 0 ? 1101 : 1104);
    EXPECT_TRUE(engine.IsAIControlled(engine.side));
    EXPECT_FALSE(engine.IsAIControlled(other));
    EXPECT_TRUE(qx::_isai[other]);
    EXPECT_TRUE(Asked("AI is paused following order generation"));
    EXPECT_FALSE(window.Timers().IsActive(AIMenu::StepTimer));
    const int dialogs = ui.DialogsRun();
    window.Commands().Execute(1107);
    EXPECT_EQ(ui.DialogsRun(), dialogs) << "Activate A/I for an A/I side never opens the dialog";
    window.AIStop();
}

TEST_F(AIMenuTest, TheAdvantageSliderStandsForOneHundredLessItsPosition) {
    MainWindow& window = DemoWindow();
    window.Engine().advantage = 30;
    ui.AnswerDialog([](QDialog& dialog) {
        auto* slider = dialog.findChild<QSlider*>("101");
        EXPECT_EQ(slider->value(), 70);
        slider->setValue(150);
        return IDOK;
    });
    window.Commands().Execute(1106);
    EXPECT_EQ(window.Engine().advantage, -50);
    window.SetPlayMode(ModemMenu::HotSeat);
    window.SetLocalSide(0);
    ui.AnswerDialog([](QDialog& dialog) {
        dialog.findChild<QSlider*>("101")->setValue(0);
        return IDOK;
    });
    window.Commands().Execute(1106);
    EXPECT_EQ(window.Engine().advantage, -50);
    window.SetPlayMode(ModemMenu::RecordBattle);
}

// A step draws the panel once, as it ends, with what the step left it to show; at top speed the steps of
// a frame are drawn once, as it ends: after each step of a turn of both sides, its frame ended there as
// its time would end it, before any paint, the panel is the picture a drawing of it then gives.
TEST_F(AIMenuTest, EachStepLeavesThePanelAsADrawingOfItThenShowsIt) {
    MainWindow& window = DemoWindow(nullptr, true);
    Control& engine = window.Engine();
    HexInfo& panel = *window.Panel();
    const int turn = engine.turn;
    int compared = 0;
    int moves = 0;
    auto asADrawing = [&]() {
        window.OnTimer(AIMenu::FrameTimer);
        const QImage shown = panel.Image().copy();
        panel.DrawAll();
        // A drawing still held would be made by the paint.
        panel.grab();
        ++compared;
        return shown == panel.Image();
    };
    for (int phase = 0; phase < 16 && engine.turn == turn; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        if (engine.IsAIControlled(engine.side)) {
            window.RunAI();
            ASSERT_TRUE(asADrawing()) << "the first step of stage " << window.Driver().state;
            // The phase's end pauses instead of advancing: the phases are stepped below.
            AIMenu::aiPauseAfterOrders = true;
            for (int step = 1; step < 2000 && window.Timers().IsActive(AIMenu::StepTimer); ++step) {
                window.KillTimer(AIMenu::StepTimer);
                const bool moving = window.Driver().state == StageMovement;
                window.AICallback();
                moves += moving ? 1 : 0;
                ASSERT_TRUE(asADrawing()) << "step " << step << " of stage " << window.Driver().state;
            }
            AIMenu::aiPauseAfterOrders = false;
        }
        if (!BeginNextPhase(engine))
            break;
        window.Driver().ResolvePlannedFire();
    }
    EXPECT_GT(compared, 20);
    EXPECT_GT(moves, 5);
}

// At top speed the steps of a frame are shown together: while the chain runs on, the map and the panel
// take no paints and the coordinates stay; the frame's time running out, a stop and the chain's end
// each show them again, with the coordinates of the hex the last step left current.
TEST_F(AIMenuTest, AtTopSpeedAFrameOfStepsIsShownAsItsTimeRunsOutTheChainStopsOrEnds) {
    MainWindow& window = DemoWindow(nullptr, true);
    QWidget& map = *window.View()->viewport();
    HexInfo& panel = *window.Panel();
    MapStatus& status = *window.StatusBar();
    auto held = [&]() { return !map.updatesEnabled() && !panel.updatesEnabled(); };
    auto shown = [&]() {
        const QString current =
            QString::asprintf("(%d, %d)", window.View()->CurrentX(), window.View()->CurrentY());
        return map.updatesEnabled() && panel.updatesEnabled() &&
               !window.Timers().IsActive(AIMenu::FrameTimer) && status.PaneText(2) == current;
    };
    auto step = [&]() {
        window.KillTimer(AIMenu::StepTimer);
        window.AICallback();
    };
    window.RunAI();
    ASSERT_EQ(window.Timers().Interval(AIMenu::StepTimer), 0) << "the chain runs on at once";
    EXPECT_TRUE(held());
    const QString before = status.PaneText(2);
    for (int steps = 0; steps < 3 && window.Timers().IsActive(AIMenu::StepTimer); ++steps)
        step();
    ASSERT_TRUE(window.Timers().IsActive(AIMenu::StepTimer));
    EXPECT_TRUE(held()) << "one frame holds several steps";
    EXPECT_EQ(status.PaneText(2), before);

    window.OnTimer(AIMenu::FrameTimer);
    EXPECT_TRUE(shown()) << "the frame's time ran out";
    step();
    EXPECT_TRUE(held()) << "the next step begins a frame";
    PressEscape(window);
    EXPECT_TRUE(shown()) << "the chain stopped";

    window.RunAI();
    AIMenu::aiPauseAfterOrders = true;
    ASSERT_TRUE(RunChain(window));
    AIMenu::aiPauseAfterOrders = false;
    EXPECT_EQ(window.Driver().mode, ModeDone);
    EXPECT_TRUE(shown()) << "the chain ended";
}

} // namespace

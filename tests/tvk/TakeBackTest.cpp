// Taking the battle back from the computer, in the game window as "morvane Valcresse.scn" starts it: from
// the command that gives a side back to the person on, the computer plays nothing more, neither under the
// box or dialog that follows the command, however long the person takes to answer it, nor after it. A
// command given while the map shows an action waits for the action's end, and the computer plays no
// further step after it.
#include "AIMenuFixture.h"
#include "ChooseDialog.h"
#include "MapStatus.h"
#include "MenuKeys.h"

#include <QThread>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using tvktest::DuringActions;
using tvktest::Sent;
using tvktest::SideSender;

// The demo's Central Powers move first; the person plays them, the computer the Allied Powers.
constexpr int Person = 1;
constexpr int Computer = 0;

// What the event loop let run while a box or dialog waited for its answer.
struct Lingered {
    bool shown = false;
    std::string text;
    std::vector<std::string> sent;
    bool stepArmed = false;
    bool running = false;
};

class TakeBackTest : public tvktest::LoggedAIMenuFixture {
protected:
    TakeBackTest() : LoggedAIMenuFixture(false) {}

    MainWindow& Started(int aiSide) {
        CopyDemo();
        auto sender = std::make_unique<SideSender>(log);
        SideSender& watching = *sender;
        MainWindow& window = StartedWindow(aiSide, std::move(sender));
        watching.Watch(window.Engine());
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        EXPECT_TRUE(test_support::Activated(window));
        return window;
    }

    // Ctrl+Alt+C and Alt+; typed: the computer plays both sides, each action shown for the delay.
    static void StartContinuousPlay(MainWindow& window, int delay) {
        test_support::Type(window, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
        qx::_delay = qx::_delay_isai = delay;
        test_support::Type(window, QKeySequence(Qt::ALT | Qt::Key_Semicolon));
    }

    // The event loop turns as a person slow to answer lets it: many rounds, over several of the
    // computer's delays between actions.
    static void LetTimePass() {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(4 * AIAction::DefaultDelay);
        for (int rounds = 0; rounds < 400 || std::chrono::steady_clock::now() < end; ++rounds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    }

    // Notes what the computer does while a box or dialog waits for the person.
    void Linger(MainWindow& window, Lingered& seen) {
        seen.shown = true;
        const size_t before = log.size();
        LetTimePass();
        seen.sent = TextsFrom(before);
        seen.stepArmed = window.Timers().IsActive(AIMenu::StepTimer);
        seen.running = window.Driver().running;
    }

    std::vector<std::string> TextsFrom(size_t first) const {
        std::vector<std::string> texts;
        for (size_t i = first; i < log.size(); ++i)
            texts.push_back(log[i].text);
        return texts;
    }
    // The messages sent from the first on while the person played the side then to move, until another
    // side was to move: with that side the person's, none is the computer's.
    std::vector<std::string> SentInThePersonsHands(size_t first, int side) const {
        std::vector<std::string> texts;
        for (size_t i = first; i < log.size() && log[i].side == side; ++i)
            if (!log[i].computerMoves)
                texts.push_back(log[i].text);
        return texts;
    }

    static std::string BothManual() {
        return std::string(SideName(0)) + " (Manual), " + SideName(1) + " (Manual)";
    }

    std::vector<Sent> log;
};

// Ctrl+Alt+C in continuous play at the default delay, pressed between two actions or during one: the
// computer stops before the box says so, and plays nothing while the box waits for its answer, nor after.
TEST_F(TakeBackTest, CtrlAltCStopsTheComputerBeforeItsBoxIsAnswered) {
    for (const bool duringAction : {false, true}) {
        SCOPED_TRACE(duringAction ? "during an action" : "between actions");
        windows.clear();
        log.clear();
        MainWindow& window = Started(Computer);
        StartContinuousPlay(window, AIAction::DefaultDelay);
        ASSERT_TRUE(platformtest::RunUntil([&]() { return log.size() >= 3; }, 120)) << "the computer plays";
        Lingered seen;
        ui.AnswerBox([&](const qx::ScriptedUiServices::Question& box) {
            seen.text = box.text;
            Linger(window, seen);
            return IDOK;
        });
        const QKeySequence key(Qt::CTRL | Qt::ALT | Qt::Key_C);
        std::unique_ptr<DuringActions> during;
        if (duringAction)
            during = std::make_unique<DuringActions>(
                window, std::vector<std::function<void()>>{[&]() { test_support::Type(window, key); }});
        else
            test_support::Type(window, key);
        ASSERT_TRUE(platformtest::RunUntil([&]() { return seen.shown; }, 120)) << "no box";
        EXPECT_EQ(seen.text, "Continuous AI Play is OFF\n" + BothManual());
        EXPECT_EQ(seen.sent, std::vector<std::string>{}) << "the computer played under the box";
        EXPECT_FALSE(seen.stepArmed);
        EXPECT_FALSE(seen.running);
        const size_t answered = log.size();
        LetTimePass();
        EXPECT_EQ(TextsFrom(answered), std::vector<std::string>{}) << "the computer played after the box";
        EXPECT_FALSE(window.Engine().IsAIControlled(0));
        EXPECT_FALSE(window.Engine().IsAIControlled(1));
    }
}

// Every command that gives the side to move back to the person, in continuous play or in the computer's
// turn against it, at the default delay: the computer stops before whatever box or dialog follows the
// command, plays nothing while the person takes their time to answer it, and nothing after.
TEST_F(TakeBackTest, EveryCommandThatTakesTheSideToMoveBackStopsTheComputerFirst) {
    enum class Play { Continuous, ComputersTurn };
    enum class Follows { Nothing, Box, ActivateDialog, SideChoice };
    using Give = std::function<void(MainWindow&)>;
    const auto entry = [](int id) -> Give {
        return [id](MainWindow& window) { window.Commands().Action(id)->trigger(); };
    };
    const auto key = [](QKeyCombination combination) -> Give {
        return [combination](MainWindow& window) { test_support::Type(window, QKeySequence(combination)); };
    };
    struct Row {
        const char* name;
        Play play;
        Give give;
        Follows follows;
    };
    const Row rows[] = {
        {"continuous play, Ctrl+Alt+C", Play::Continuous, key(Qt::CTRL | Qt::ALT | Qt::Key_C), Follows::Box},
        {"continuous play, the side to move Manual", Play::Continuous, entry(1103), Follows::Nothing},
        {"continuous play, the other side Automatic", Play::Continuous, entry(1101), Follows::Nothing},
        {"continuous play, the other side Automatic with Fog-of-War", Play::Continuous, entry(1102),
         Follows::Nothing},
        {"continuous play, File > New with both sides Manual", Play::Continuous, entry(101),
         Follows::SideChoice},
        {"the computer's turn, its side Manual", Play::ComputersTurn, entry(1100), Follows::Nothing},
        {"the computer's turn, the person's side Automatic", Play::ComputersTurn, entry(1104),
         Follows::Nothing},
        {"the computer's turn, the person's side Automatic with Fog-of-War", Play::ComputersTurn, entry(1105),
         Follows::Nothing},
        {"the computer's turn, Side to Computer (Ctrl+Alt+T)", Play::ComputersTurn,
         key(Qt::CTRL | Qt::ALT | Qt::Key_T), Follows::ActivateDialog},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        windows.clear();
        log.clear();
        MainWindow& window = Started(Computer);
        Control& engine = window.Engine();
        if (row.play == Play::Continuous) {
            StartContinuousPlay(window, AIAction::DefaultDelay);
        } else {
            qx::_delay = qx::_delay_isai = AIAction::DefaultDelay;
            for (int presses = 0; presses < 12 && engine.side == Person; ++presses)
                window.Commands().Execute(202);
            ASSERT_EQ(engine.side, Computer);
        }
        const size_t started = log.size();
        ASSERT_TRUE(platformtest::RunUntil([&]() { return log.size() >= started + 3; }, 120))
            << "the computer plays";
        ASSERT_TRUE(engine.IsAIControlled(engine.side));

        Lingered seen;
        switch (row.follows) {
        case Follows::Nothing:
            break;
        case Follows::Box:
            ui.AnswerBox([&](const qx::ScriptedUiServices::Question& box) {
                seen.text = box.text;
                Linger(window, seen);
                return IDOK;
            });
            break;
        case Follows::ActivateDialog:
            ui.AnswerDialog([&](QDialog& dialog) {
                seen.text = dialog.windowTitle().toStdString();
                Linger(window, seen);
                return IDCANCEL;
            });
            break;
        case Follows::SideChoice:
            window.SetModified(false);
            ui.AnswerFile(home + "/Scenarios/Valcresse.scn");
            ui.AnswerDialog([&](QDialog& dialog) {
                seen.text = dialog.windowTitle().toStdString();
                Linger(window, seen);
                auto& choice = dynamic_cast<ChooseDialog&>(dialog);
                choice.SetMode(0, ChooseDialog::Manual);
                choice.SetMode(1, ChooseDialog::Manual);
                return IDOK;
            });
            break;
        }
        row.give(window);
        EXPECT_FALSE(engine.IsAIControlled(engine.side));
        if (row.follows != Follows::Nothing) {
            EXPECT_TRUE(seen.shown);
            EXPECT_EQ(seen.sent, std::vector<std::string>{}) << "the computer played under " << seen.text;
            EXPECT_FALSE(seen.stepArmed) << seen.text;
            EXPECT_FALSE(seen.running) << seen.text;
        }
        EXPECT_FALSE(window.Timers().IsActive(AIMenu::StepTimer));
        const size_t given = log.size();
        LetTimePass();
        EXPECT_EQ(TextsFrom(given), std::vector<std::string>{}) << "the computer played after the command";
        EXPECT_TRUE(ui.Exhausted());
    }
}

// The A/I menu's side entries and Ctrl+Alt+C, given while the map shows one of the computer's actions in
// continuous play at top speed, are kept: the battle's sides stay as they were until the action is over,
// and the status line says that the command follows. Once it has run, the side to move, when it was taken
// back, gets no further step of the computer.
TEST_F(TakeBackTest, SideCommandsGivenDuringAnActionWaitForItsEndAndThenNothingOfTheComputersRuns) {
    for (const int id : {1100, 1101, 1102, 1103, 1104, 1105, 1830}) {
        SCOPED_TRACE(id);
        windows.clear();
        log.clear();
        MainWindow& window = Started(Computer);
        Control& engine = window.Engine();
        StartContinuousPlay(window, 0);
        const auto sides = [&engine, &window]() {
            std::string text;
            for (int side = 0; side < 2; ++side)
                text +=
                    std::to_string(engine.IsAIControlled(side)) + std::to_string(engine.IsAIFogOfWar(side));
            return text + std::to_string(window.ContinuousAI());
        };
        const std::string before = sides();
        std::string inside;
        size_t kept = 0;
        int moving = -1;
        DuringActions during(window, std::vector<std::function<void()>>{[&]() {
                                 kept = log.size();
                                 moving = engine.side;
                                 window.Commands().Action(id)->trigger();
                                 inside = sides();
                             }});
        ASSERT_TRUE(platformtest::RunUntil([&]() { return during.Done(); }, 120)) << "no action was shown";
        EXPECT_EQ(inside, before) << "the command ran inside the action";
        EXPECT_NE(during.said[0].find(" follows once the action on the map is over"), std::string::npos)
            << during.said[0];
        ASSERT_TRUE(platformtest::RunUntil([&]() { return sides() != before; }, 60))
            << "the command was dropped";
        LetTimePass();
        EXPECT_EQ(SentInThePersonsHands(kept, moving), std::vector<std::string>{})
            << "the computer played the side taken back";
    }
}

} // namespace

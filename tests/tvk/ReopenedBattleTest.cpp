// A battle opened in the window goes on as a new battle starts: when its side to move is the computer's,
// the computer plays at once, without a key, whether the battle was opened with File > Open, named on the
// command line or chosen in File > New; at the person's own turn it waits for the person. A battle saved
// with both sides the computer's comes back with the Central Powers the person's. Every battle started or
// opened in the window begins without continuous play.
#include "AIMenuFixture.h"
#include "BattleStateSupport.h"
#include "ChooseDialog.h"
#include "FileSelDialog.h"
#include "LastBox.h"

#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tvktest::Sent;
using tvktest::SideSender;

// The demo's Central Powers move first; the person plays them, the computer the Allied Powers.
constexpr int Person = 1;
constexpr int Computer = 0;

enum class OpenBy { FileOpen, CommandLine, FileNew };

class ReopenedBattleTest : public tvktest::LoggedAIMenuFixture {
protected:
    ReopenedBattleTest() : LoggedAIMenuFixture(true) {}

    void SetUp() override {
        LoggedAIMenuFixture::SetUp();
        CopyDemo();
    }

    // "morvane Valcresse.scn" with the computer on the Allied side: the person's first turn is played with
    // Auto Save on. Kept: the battle as the person's turn began ("person.btl", written as a save writes
    // it), the file Auto Save wrote as the person ended the turn ("ended.btl": the person's side still
    // to move), and the battle saved with File > Save As as the computer's turn began ("computer.btl").
    void PlayThePersonsFirstTurn() {
        MainWindow& window = StartedWindow(Computer);
        Control& engine = window.Engine();
        ASSERT_EQ(engine.side, Person);
        WriteBattle(engine, "person.btl");
        ui.AnswerFile(home + "/Saves/ended.btl");
        for (int presses = 0; presses < 12 && engine.side == Person; ++presses)
            window.Commands().Execute(202);
        ASSERT_EQ(engine.side, Computer);
        ASSERT_TRUE(fs::exists(home + "/Saves/ended.btl"));
        ui.AnswerFile(home + "/Saves/computer.btl");
        ASSERT_TRUE(window.Commands().Execute(104));
        windows.clear();
        ASSERT_TRUE(fs::exists(home + "/Saves/computer.btl"));
    }

    void WriteBattle(Control& engine, const std::string& name) {
        std::ostringstream out;
        ASSERT_TRUE(engine.Write(out));
        test_support::WriteText(home + "/Saves/" + name, out.str());
    }

    // A copy of a saved battle with both sides the computer's.
    void SaveBothAutomatic(const std::string& from, const std::string& to) {
        const bool isAI[2] = {qx::_isai[0], qx::_isai[1]};
        auto battle = std::make_unique<Control>();
        std::istringstream text(test_support::ReadText(home + "/Saves/" + from));
        CountingStreamBuffer counting(text.rdbuf());
        std::istream in(&counting);
        ASSERT_TRUE(battle->Read(in));
        battle->SetAI(0, false);
        battle->SetAI(1, false);
        WriteBattle(*battle, to);
        qx::_isai[0] = isAI[0];
        qx::_isai[1] = isAI[1];
    }

    // The only window, the computer given its side as a new battle starts, its messages alone in `log`.
    MainWindow& FreshWindowWithTheComputerPlaying() {
        windows.clear();
        log.clear();
        auto sender = std::make_unique<SideSender>(log);
        SideSender& watching = *sender;
        MainWindow& window = StartedWindow(Computer, std::move(sender));
        watching.Watch(window.Engine());
        return window;
    }

    // A window with the demo battle in play, both sides the person's, its messages kept in `log`.
    MainWindow& WindowInPlay() {
        auto sender = std::make_unique<SideSender>(log);
        SideSender& watching = *sender;
        MainWindow& window = ShowDemo(MakeWindow(std::move(sender)));
        watching.Watch(window.Engine());
        window.XCWindow::SetModified(false);
        return window;
    }

    // The battle opened in a window as the row says, the command line's switches before its name; every
    // delay 0.
    MainWindow& Opened(OpenBy by, const std::string& name, const std::string& switches = "") {
        const std::string path = home + "/Saves/" + name;
        if (by == OpenBy::CommandLine) {
            auto sender = std::make_unique<SideSender>(log);
            SideSender& watching = *sender;
            WindowServices services;
            services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
            services.sender = std::move(sender);
            EXPECT_TRUE(services.start.Parse((switches + name).c_str()));
            Keep(std::make_unique<MainWindow>(std::move(services)));
            MainWindow& window = *windows.back();
            window.SetPlayMode(ModemMenu::RecordBattle);
            watching.Watch(window.Engine());
            qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
            window.resize(1000, 700);
            window.show();
            QApplication::processEvents();
            // The first paint of the process starts the battle; an earlier window may have had it.
            if (!window.BattleOpen())
                window.CheckStartup();
            return window;
        }
        MainWindow& window = WindowInPlay();
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        ui.AnswerFile(path);
        EXPECT_TRUE(window.Commands().Execute(by == OpenBy::FileOpen ? 102 : 101));
        return window;
    }

    // The event loop turns as it does while a person looks at the battle: many rounds over a few seconds.
    static void LetTimePass() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (int rounds = 0; rounds < 400 || std::chrono::steady_clock::now() < end; ++rounds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    }

    bool ComputerSentFrom(size_t first) const {
        for (size_t i = first; i < log.size(); ++i)
            if (log[i].side == Computer && log[i].computerMoves)
                return true;
        return false;
    }

    std::vector<std::string> TextsFrom(size_t first) const {
        std::vector<std::string> texts;
        for (size_t i = first; i < log.size(); ++i)
            texts.push_back(log[i].text);
        return texts;
    }

    std::vector<Sent> log;
};

// A battle saved at the computer's turn, opened again, goes on with the computer's first step without
// any key. A battle opened at the person's turn, among them the one Auto Save wrote as the person ended the
// turn, waits for the person. One saved with both sides the computer's gives the Central Powers back to
// the person, and the computer plays only when the Allied Powers are to move; a single side's run (-x)
// reads it with both sides the computer's still, as it reads every battle with the sides it was saved with.
TEST_F(ReopenedBattleTest, TheComputerPlaysAtOnceOnlyWhenTheBattleOpensAtItsTurn) {
    PlayThePersonsFirstTurn();
    SaveBothAutomatic("computer.btl", "both-allied.btl");
    SaveBothAutomatic("person.btl", "both-central.btl");
    struct Row {
        const char* name;
        OpenBy by;
        const char* file;
        int toMove;
        const char* switches = "";
        bool bothComputers = false; // the person's side stays the computer's
    };
    const Row rows[] = {
        {"File > Open at the computer's turn", OpenBy::FileOpen, "computer.btl", Computer},
        {"the command line at the computer's turn", OpenBy::CommandLine, "computer.btl", Computer},
        {"File > New at the computer's turn", OpenBy::FileNew, "computer.btl", Computer},
        {"File > Open at the person's turn", OpenBy::FileOpen, "person.btl", Person},
        {"the command line at the person's turn", OpenBy::CommandLine, "person.btl", Person},
        {"File > New at the person's turn", OpenBy::FileNew, "person.btl", Person},
        {"File > Open of Auto Save's file", OpenBy::FileOpen, "ended.btl", Person},
        {"File > Open, both sides Automatic, the Allied Powers to move", OpenBy::FileOpen, "both-allied.btl",
         Computer},
        {"File > Open, both sides Automatic, the Central Powers to move", OpenBy::FileOpen,
         "both-central.btl", Person},
        {"a single side's run (-x1 -o), both sides Automatic", OpenBy::CommandLine, "both-allied.btl",
         Computer, "-x1 -o ", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        windows.clear();
        log.clear();
        MainWindow& window = Opened(row.by, row.file, row.switches);
        Control& engine = window.Engine();
        ASSERT_TRUE(window.BattleOpen());
        EXPECT_EQ(fs::weakly_canonical(window.Filename().c_str()),
                  fs::weakly_canonical(home + "/Saves/" + row.file));
        ASSERT_EQ(engine.side, row.toMove);
        EXPECT_TRUE(engine.IsAIControlled(Computer));
        EXPECT_EQ(engine.IsAIControlled(Person), row.bothComputers) << "the Central Powers' player";
        const size_t opened = log.size();
        if (row.toMove == Computer) {
            EXPECT_TRUE(platformtest::RunUntil([&]() { return ComputerSentFrom(opened); }, 120))
                << "the computer did not play";
        } else {
            LetTimePass();
            EXPECT_EQ(TextsFrom(opened), std::vector<std::string>{})
                << "the computer played the person's turn";
            EXPECT_FALSE(window.Driver().running);
            EXPECT_FALSE(window.ComputerPlays());
            EXPECT_EQ(engine.side, Person);
        }
    }
}

// In continuous play, a battle started with File > New or the File Selection Dialog, or opened with
// File > Open or the File Selection Dialog, begins without it: the first Ctrl+Alt+C turns it on.
TEST_F(ReopenedBattleTest, ABattleStartedOrOpenedBeginsWithoutContinuousPlay) {
    PlayThePersonsFirstTurn();
    const auto bothManual = [this]() {
        ui.AnswerDialog([](QDialog& shown) {
            auto& choice = dynamic_cast<ChooseDialog&>(shown);
            choice.SetMode(0, ChooseDialog::Manual);
            choice.SetMode(1, ChooseDialog::Manual);
            return IDOK;
        });
    };
    const auto inSelection = [this](int status, const std::string& name) {
        ui.AnswerDialog([status, name](QDialog& shown) {
            auto& dialog = dynamic_cast<FileSelDialog&>(shown);
            dialog.Radio(FileSelDialog::NormalId)->click();
            dialog.Radio(status)->click();
            EXPECT_TRUE(dialog.Select(name));
            return IDOK;
        });
    };
    struct Row {
        const char* name;
        std::function<void()> answers;
        int command;
    };
    const Row rows[] = {
        {"File > New",
         [&]() {
             ui.AnswerFile(home + "/Scenarios/Valcresse.scn");
             bothManual();
         },
         101},
        {"File > Open", [&]() { ui.AnswerFile(home + "/Saves/person.btl"); }, 102},
        {"File Selection, a new battle",
         [&]() {
             inSelection(FileSelDialog::NewByName, "Valcresse.scn");
             bothManual();
         },
         105},
        {"File Selection, a saved battle", [&]() { inSelection(FileSelDialog::OldByName, "person.btl"); },
         105},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow& window = FreshWindowWithTheComputerPlaying();
        ASSERT_TRUE(tvktest::PressKey(window, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)));
        qx::_delay = qx::_delay_isai = AIAction::DefaultDelay / 8;
        ASSERT_TRUE(tvktest::PressKey(window, QKeySequence(Qt::ALT | Qt::Key_Semicolon)));
        ASSERT_TRUE(window.ContinuousAI());
        ASSERT_TRUE(platformtest::RunUntil([&]() { return log.size() >= 3; }, 120)) << "the computer plays";

        window.XCWindow::SetModified(false);
        row.answers();
        ASSERT_TRUE(window.Commands().Execute(row.command));
        ASSERT_TRUE(ui.Exhausted()) << "a dialog was not asked for";
        EXPECT_FALSE(window.ContinuousAI());
        EXPECT_FALSE(window.Engine().IsAIControlled(Person));
        ASSERT_TRUE(tvktest::PressKey(window, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)));
        ASSERT_FALSE(ui.Questions().empty());
        EXPECT_EQ(test_support::LastBox(ui).text.rfind("Continuous AI Play is ON", 0), 0u)
            << test_support::LastBox(ui).text;
        EXPECT_TRUE(window.ContinuousAI());
    }
}

// A battle opened in the computer's turn, between two of its steps or during one of its actions (kept
// until the action is over), takes none of the steps the computer had ahead: opened at the person's turn,
// it waits for the person.
TEST_F(ReopenedBattleTest, ABattleOpenedInTheComputersTurnTakesNoneOfItsStepsLeft) {
    PlayThePersonsFirstTurn();
    struct Row {
        const char* name;
        bool inAction;
    };
    const Row rows[] = {{"between two steps", false}, {"during an action", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow& window = FreshWindowWithTheComputerPlaying();
        Control& engine = window.Engine();
        // Auto Save names the battle as the person's phase ends.
        ui.AnswerFile(home + "/Saves/again.btl");
        for (int presses = 0; presses < 12 && engine.side == Person; ++presses)
            window.Commands().Execute(202);
        ASSERT_EQ(engine.side, Computer);
        qx::_delay = qx::_delay_isai = 20;
        ui.AnswerFile(home + "/Saves/person.btl");
        const auto opened = [&window]() {
            return fs::path(window.Filename().c_str()).filename() == "person.btl";
        };
        bool given = false;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&]() {
            const bool between = !qx::PumpBusy() && window.Timers().IsActive(AIMenu::StepTimer);
            const bool inAction = qx::PumpBusy() && window.ComputerPlays();
            if (given || !(row.inAction ? inAction : between))
                return;
            given = true;
            window.Commands().Execute(102);
        });
        probe.start();
        ASSERT_TRUE(platformtest::RunUntil(opened, 120)) << "not opened";
        probe.stop();
        EXPECT_EQ(engine.side, Person);
        EXPECT_FALSE(window.ComputerPlays()) << "a step of the computer's is armed in the battle opened";
        EXPECT_FALSE(window.Driver().running);
        const size_t quiet = log.size();
        const std::string battle = tvktest::NormalState(engine);
        LetTimePass();
        EXPECT_EQ(TextsFrom(quiet), std::vector<std::string>{}) << "the computer played on";
        EXPECT_EQ(tvktest::NormalState(engine), battle);
    }
}

} // namespace

// What is saved is what the person saw: every action the computer carries out marks the battle changed,
// so that leaving after a save asks again; the computer waits while a box of the person's is open, and a
// save chosen in its turn writes the battle as it stood then; leaving a replay of a single side's battle
// saves nothing; a command kept during one of the computer's steps waits for the step's end.
#include "AIMenuFixture.h"
#include "LastBox.h"
#include "ManualClock.h"
#include "TimerTable.h"
#include "TripFireAt.h"
#include "UnitItem.h"

#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tvktest::PressKey;

// The demo's Central Powers move first; the person plays them, the computer the Allied Powers.
constexpr int Person = 1;
constexpr int Computer = 0;

constexpr const char* SaveQuestion = "Do you want to save the current file?";

bool IsFire(int stage) {
    return stage == StageIndirectFire || stage == StageIndirectFireFortified || stage == StageFire ||
           stage == StageFireFortified || stage == StageFinalFire;
}

bool IsAssault(int stage) {
    return stage == StageAssaultFirstPass || stage == StageAssaultSecondPass;
}

// Counts the expiries of timer tables: the window's and its action dialog's.
class Expiries : public QObject {
public:
    explicit Expiries(std::initializer_list<QObject*> tables) {
        for (QObject* timers : tables)
            timers->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Timer ? 1 : 0;
        return false;
    }
    int count = 0;
};

// Every file of a folder with its text.
std::map<std::string, std::string> FolderTexts(const std::string& folder) {
    std::map<std::string, std::string> texts;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        texts[entry.path().filename().string()] = test_support::ReadText(entry.path().string());
    return texts;
}

std::string WrittenBattle(MainWindow& window) {
    std::ostringstream out;
    EXPECT_TRUE(window.WriteData(out));
    return out.str();
}

class WhatIsSavedTest : public tvktest::LoggedAIMenuFixture {
protected:
    WhatIsSavedTest() : LoggedAIMenuFixture(false) {}

    void SetUp() override {
        LoggedAIMenuFixture::SetUp();
        CopyDemo();
    }

    // The person's first turn ended with Ctrl+N: the computer's turn has begun, its actions shown for the
    // delay.
    MainWindow& ComputersTurn(int delay) {
        MainWindow& window = StartedWindow(Computer);
        qx::_delay = qx::_delay_isai = delay;
        Control& engine = window.Engine();
        for (int presses = 0; presses < 12 && engine.side == Person; ++presses)
            PressKey(window, QKeySequence(Qt::CTRL | Qt::Key_N));
        EXPECT_EQ(engine.side, Computer);
        return window;
    }

    // Takes the computer's steps as its step timer would, until it shows an action of the kind; false when
    // none came.
    static bool StepUntilShown(MainWindow& window, const std::function<bool(int stage)>& kind) {
        AIDriver& driver = window.Driver();
        for (int step = 0; step < 5000; ++step) {
            if (driver.mode == ModeCarryOut && kind(driver.state))
                return true;
            window.KillTimer(AIMenu::StepTimer);
            window.AICallback();
        }
        return false;
    }

    // File > Save As, answered with the name.
    void SaveAs(MainWindow& window, const std::string& name) {
        ui.AnswerFile(home + "/Saves/" + name);
        ASSERT_TRUE(window.Commands().Execute(104));
        ASSERT_TRUE(fs::exists(home + "/Saves/" + name));
    }

    // Leaving asks whether to save, and Cancel keeps the window open.
    void ExpectExitAsks(MainWindow& window) {
        const size_t asked = ui.Questions().size();
        ui.AnswerBox(IDCANCEL);
        EXPECT_FALSE(window.CanClose());
        ASSERT_EQ(ui.Questions().size(), asked + 1) << "Exit asked nothing";
        EXPECT_EQ(test_support::LastBox(ui).text, SaveQuestion);
        EXPECT_EQ(test_support::LastBox(ui).caption, "File Has Changed");
    }
};

// The computer's fire and assaults, carried out on the map or through the action dialog's
// Step or Run after the battle was saved, each make Exit ask again before the changes are lost.
TEST_F(WhatIsSavedTest, EachActionTheComputerCarriesOutAfterASaveMakesExitAsk) {
    enum class Way { OnTheMap, Step, Run };
    struct Kind {
        const char* name;
        std::function<bool(int stage)> is;
    };
    // The demo's forces have no aircraft; an air mission reaches the window as fire and assaults do.
    const Kind kinds[] = {{"fire", IsFire}, {"assault", IsAssault}};
    struct Row {
        const char* name;
        Way way;
    };
    const Row rows[] = {{"on the map", Way::OnTheMap},
                        {"through the action dialog's Step", Way::Step},
                        {"through the action dialog's Run", Way::Run}};
    test_support::ManualClock clock;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        windows.clear();
        GameSettings::Instance().onmap.Set(row.way == Way::OnTheMap);
        MainWindow& window = DemoWindow();
        qx::_delay = qx::_delay_isai = 20;
        window.RunAI();
        AIAction& dialog = *window.ActionDialog();
        int saves = 0;
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(kind.name);
            ASSERT_TRUE(StepUntilShown(window, kind.is)) << "the computer showed no " << kind.name;
            SaveAs(window, "saved" + std::to_string(++saves) + ".btl");
            ASSERT_FALSE(window.IsModified());
            switch (row.way) {
            case Way::OnTheMap:
                window.KillTimer(AIMenu::StepTimer);
                window.AICallback();
                break;
            case Way::Step:
                dialog.OnOK();
                break;
            case Way::Run:
                dialog.OnToggleStop();
                dialog.OnToggleStop(); // paused again after the one step Run takes at once
                break;
            }
            ASSERT_NE(window.Driver().mode, ModeCarryOut) << "the action was not carried out";
            EXPECT_TRUE(window.IsModified());
            ExpectExitAsks(window);
        }
    }
    GameSettings::Instance().onmap.Set(true);
}

// Fire that follows another action or a phase's start changes the battle as well: trip fire, and the fire a
// gun planned, resolved after a save, make Exit ask again.
TEST_F(WhatIsSavedTest, TripFireAndPlannedFireAfterASaveMakeExitAsk) {
    // Hexes of the side to move beside its enemy's: trip fire is looked for at each until it comes.
    const auto tripFire = [](MainWindow& window) {
        Control& engine = window.Engine();
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                if (engine.OccupyingSide(x, y) != engine.side)
                    continue;
                tvktest::TripFireAt draws(engine, HexPair{x, y});
                if (window.CheckTripFire(x, y, false))
                    return true;
            }
        return false;
    };
    // A gun of the side to move plans fire at an enemy's hex, fired as the phase starts.
    const auto plannedFire = [](MainWindow& window) {
        Control& engine = window.Engine();
        HexPair target{-1, -1};
        Counter* gun = nullptr;
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                if (engine.OccupyingSide(x, y) == OtherSide(engine.side))
                    target = HexPair{x, y};
                for (ListNode<Counter>* node = engine.stacks(x, y).head; node && !gun; node = node->next)
                    if (node->value.unit && (node->value.unit->flags & UnitIndirectFire) &&
                        node->value.Side() == engine.side && engine.CanStillFire(node->value))
                        gun = &node->value;
            }
        if (!gun || target.x < 0)
            return false;
        gun->flags |= CounterPlotted;
        gun->plotted = target;
        const std::string before = test_support::SavedBattle(engine);
        window.ResolvePlannedFire();
        return test_support::SavedBattle(engine) != before;
    };
    struct Row {
        const char* name;
        std::function<bool(MainWindow&)> fire;
    };
    const Row rows[] = {{"trip fire", tripFire}, {"planned fire", plannedFire}};
    test_support::ManualClock clock;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        windows.clear();
        MainWindow& window = ComputersTurn(20);
        window.AIStop();
        SaveAs(window, "saved.btl");
        ASSERT_FALSE(window.IsModified());
        ASSERT_TRUE(row.fire(window)) << "no " << row.name << " came";
        EXPECT_TRUE(window.IsModified());
        ExpectExitAsks(window);
    }
}

// The computer waits while a box of the person's is open in its turn, however long the person takes, and
// goes on once it closes: a Save As chosen between two of its steps writes the battle, its turn and phase as
// they were when it was chosen, and under Exit's question nothing is played either.
TEST_F(WhatIsSavedTest, TheComputerWaitsWhileTheBoxOfTheSaveAsOrOfExitIsOpen) {
    constexpr int Delay = 20;
    struct Row {
        const char* name;
        int command;
        bool file; // the box is the file dialog; else Exit's question, cancelled
        bool run;  // the actions show in the action dialog, which steps on by itself (Run)
    };
    const Row rows[] = {{"Save As", 104, true, false},
                        {"Exit's question", 108, false, false},
                        {"Save As, the action dialog in Run", 104, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        windows.clear();
        GameSettings::Instance().onmap.Set(!row.run);
        MainWindow& window = ComputersTurn(Delay);
        Control& engine = window.Engine();
        AIAction& dialog = *window.ActionDialog();
        window.XCWindow::SetModified(true);
        if (row.run)
            dialog.OnToggleStop();
        ASSERT_TRUE(window.ComputerPlays()) << "the computer's next step is armed";
        std::string chosen; // the battle as the box opened
        std::string underTheBox;
        size_t sentUnderTheBox = 0;
        int turn = -1;
        int phase = -1;
        // The person takes their time: the box stays open until the step delay has passed many times and the
        // window's timers have expired again and again.
        const auto takeTime = [&]() {
            chosen = WrittenBattle(window);
            turn = engine.turn;
            phase = engine.phase;
            const size_t sentBefore = sent.size();
            Expiries expiries({&window.Timers(), dialog.findChild<qx::TimerTable*>()});
            QElapsedTimer open;
            open.start();
            EXPECT_TRUE(platformtest::RunUntil(
                [&]() { return expiries.count >= 10 && open.elapsed() >= 10 * Delay; }, 60));
            underTheBox = WrittenBattle(window);
            sentUnderTheBox = sent.size() - sentBefore;
        };
        const std::string path = home + "/Saves/chosen.btl";
        if (row.file) {
            ui.AnswerFile([&](const qx::FileRequest&) {
                takeTime();
                return std::optional<std::string>(path);
            });
        } else {
            ui.AnswerBox([&](const qx::ScriptedUiServices::Question&) {
                takeTime();
                return IDCANCEL;
            });
        }
        const size_t sentBefore = sent.size();
        ASSERT_TRUE(window.Commands().Execute(row.command));
        ASSERT_TRUE(platformtest::RunUntil([&]() { return ui.Exhausted(); }, 60)) << "no box came";
        ASSERT_FALSE(chosen.empty());
        EXPECT_TRUE(underTheBox == chosen) << "the computer played under the box";
        EXPECT_EQ(sentUnderTheBox, 0u) << "the computer sent actions under the box";
        if (row.file) {
            ASSERT_TRUE(fs::exists(path));
            EXPECT_TRUE(test_support::ReadText(path) == chosen)
                << "the file is not the battle as it was chosen";
            // Reading a battle sets who plays its sides for the whole program.
            const bool isAI[2] = {qx::_isai[0], qx::_isai[1]};
            Control saved;
            std::istringstream text(test_support::ReadText(path));
            CountingStreamBuffer counting(text.rdbuf());
            std::istream in(&counting);
            EXPECT_TRUE(saved.Read(in));
            qx::_isai[0] = isAI[0];
            qx::_isai[1] = isAI[1];
            EXPECT_EQ(saved.turn, turn);
            EXPECT_EQ(saved.phase, phase);
            EXPECT_EQ(saved.side, Computer);
        }
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(platformtest::RunUntil([&]() { return sent.size() > sentBefore; }, 60))
            << "the computer did not go on once the box closed";
        if (row.run)
            dialog.OnToggleStop();
    }
    GameSettings::Instance().onmap.Set(true);
}

// A single side's battle ("morvane -x1 Valcresse.scn") saves itself as it closes, and before a replay takes
// its place; but leaving while the replay shows a recorded position saves nothing, asks nothing and asks
// for no name, by File > Exit as by the window's close.
TEST_F(WhatIsSavedTest, LeavingAReplayOfASingleSidesBattleSavesNothing) {
    for (const bool byExit : {true, false}) {
        SCOPED_TRACE(byExit ? "File > Exit" : "the window's close");
        windows.clear();
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.sender = std::make_unique<tvktest::FullSender>(sent);
        ASSERT_TRUE(services.start.Parse("-x1 Valcresse.scn"));
        MainWindow& window = Keep(std::make_unique<MainWindow>(std::move(services)));
        window.CheckStartup();
        ASSERT_TRUE(window.BattleOpen());
        ASSERT_TRUE(window.PlaySideGiven());
        // A recording of the battle some turns on.
        Control& engine = window.Engine();
        const int sidesTurn = engine.turn;
        engine.turn += 3;
        test_support::WriteText(home + "/later.btr", "s0\n" + WrittenBattle(window) + "|\n");
        engine.turn -= 3;
        window.XCWindow::SetModified(true);

        ui.AnswerFile(home + "/later.btr");
        ASSERT_TRUE(window.Commands().Execute(107));
        ASSERT_TRUE(window.IsReplaying());
        window.KillTimer(ModemMenu::ReplayTimer);
        window.ReplayTimeout();
        window.KillTimer(ModemMenu::ReplayTimer);
        ASSERT_TRUE(window.IsReplaying());
        ASSERT_EQ(engine.turn, sidesTurn + 3) << "the recorded position shows";
        const std::map<std::string, std::string> saves = FolderTexts(home + "/Saves");
        ASSERT_EQ(saves.count("Valcresse.btl"), 1u) << "the side's battle was saved before the replay";
        const size_t asked = ui.Questions().size();
        const size_t named = ui.FileRequests().size();
        window.show();
        if (byExit)
            ASSERT_TRUE(window.Commands().Execute(108));
        else
            window.close();
        EXPECT_TRUE(platformtest::RunUntil([&]() { return !window.isVisible(); }, 60)) << "the window stayed";
        EXPECT_EQ(ui.FileRequests().size(), named) << "a name was asked for";
        EXPECT_EQ(ui.Questions().size(), asked) << test_support::LastBox(ui).text;
        EXPECT_TRUE(FolderTexts(home + "/Saves") == saves) << "the replayed position was saved";
    }
}

// A command kept while one of the computer's actions shows waits for the end of the step the action
// belongs to, even while a box of that step waits for an answer in an event loop of its own; it runs once
// the step is over.
TEST_F(WhatIsSavedTest, AKeptCommandWaitsForTheEndOfTheComputersStepThroughItsBox) {
    MainWindow& window = DemoWindow();
    AIDriver& driver = window.Driver();
    driver.state = StagePlayerFinalFire;
    driver.mode = ModeDone;
    const std::string path = home + "/Saves/kept.btl";
    bool ranInTheStep = false;
    int expiries = 0;
    ui.AnswerBox([&](const qx::ScriptedUiServices::Question& box) {
        EXPECT_EQ(box.text, "A/I processing completed");
        // Save As given during an action of the step (its nested pump), then the box waits while the event
        // loop turns.
        bool given = false;
        QTimer deed;
        deed.setInterval(0);
        QObject::connect(&deed, &QTimer::timeout, [&]() {
            if (!given && qx::PumpBusy()) {
                given = true;
                window.Commands().Execute(104);
            }
        });
        deed.start();
        for (int pumps = 0; pumps < 1000 && !given; ++pumps)
            qx::PumpEvents();
        deed.stop();
        EXPECT_TRUE(given);
        // The box stays open while a timer started after the kept command's expires again and again.
        QTimer ticking;
        ticking.setInterval(10);
        QObject::connect(&ticking, &QTimer::timeout, [&]() {
            ++expiries;
            ranInTheStep = ranInTheStep || !ui.FileRequests().empty();
        });
        ticking.start();
        EXPECT_TRUE(platformtest::RunUntil([&]() { return expiries >= 20; }));
        return IDOK;
    });
    ui.AnswerFile(path);
    window.AICallback();
    ASSERT_GE(expiries, 20) << "the box never came";
    EXPECT_FALSE(ranInTheStep) << "the kept command ran inside the step";
    EXPECT_TRUE(platformtest::RunUntil([&]() { return fs::exists(path); }, 60))
        << "the kept command was lost";
}

} // namespace

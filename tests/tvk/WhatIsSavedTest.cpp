// What is saved is what the person saw: every action the computer carries out marks the battle changed,
// so that leaving after a save asks again; the computer waits while a box of the person's is open, and a
// save chosen in its turn writes the battle as it stood then; a single side's battle whose save fails, or
// whose Save As is cancelled, stays in its window; leaving a replay of a single side's battle, running or
// ended, saves nothing; a command kept during one of the computer's steps waits for the step's end.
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

// The ways of giving up the battle in the window: each asks first whether the window may let it go.
enum class Leave { Exit, Close, New, Open, Replay };

struct LeaveWay {
    const char* what;
    Leave way;
};

constexpr LeaveWay LeaveWays[] = {{"File > Exit", Leave::Exit},
                                  {"the window's close", Leave::Close},
                                  {"File > New", Leave::New},
                                  {"File > Open", Leave::Open},
                                  {"File > Replay", Leave::Replay}};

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

    // The window as "morvane LINE" starts it: a single side's battle, the person's side to move.
    MainWindow& SingleSideWindow(const char* line) {
        windows.clear();
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.sender = std::make_unique<tvktest::FullSender>(sent);
        EXPECT_TRUE(services.start.Parse(line));
        MainWindow& window = Keep(std::make_unique<MainWindow>(std::move(services)));
        window.show();
        QApplication::processEvents();
        // The first paint of the process starts the battle; an earlier window may have had it.
        if (!window.BattleOpen())
            window.CheckStartup();
        EXPECT_TRUE(window.BattleOpen());
        EXPECT_TRUE(window.PlaySideGiven());
        return window;
    }

    // A recording of the battle in the window some turns on, as Record Battle writes one: the full state
    // it begins with, then a change (one hex's state). Returns its path.
    std::string RecordingOf(MainWindow& window, int turnsOn) {
        Control& engine = window.Engine();
        engine.turn += turnsOn;
        std::ostringstream hex;
        hex << "g2 2 ";
        engine.WriteHexState(hex, 2, 2);
        const std::string path = home + "/later.btr";
        test_support::WriteText(path, "s0\n" + WrittenBattle(window) + "|\n" + hex.str() + "|\n");
        engine.turn -= turnsOn;
        return path;
    }

    // One step of the replay, as its timer takes it.
    static void ReplayStep(MainWindow& window) {
        window.KillTimer(ModemMenu::ReplayTimer);
        window.ReplayTimeout();
        window.KillTimer(ModemMenu::ReplayTimer);
    }

    // File > Replay of the recording, run to its end.
    void ReplayToItsEnd(MainWindow& window, const std::string& path) {
        ui.AnswerFile(path);
        ASSERT_TRUE(window.Commands().Execute(107));
        ASSERT_TRUE(window.IsReplaying());
        for (int step = 0; step < 10 && window.IsReplaying(); ++step)
            ReplayStep(window);
        ASSERT_FALSE(window.IsReplaying());
    }

    // Gives up the battle the way given; true when the window let it go: it closed, or the command went on
    // to its own file dialog (left unanswered, so cancelled).
    bool Leaves(MainWindow& window, Leave way) {
        const size_t asked = ui.Questions().size();
        const size_t named = ui.FileRequests().size();
        const auto opened = [&]() {
            for (size_t request = named; request < ui.FileRequests().size(); ++request)
                if (!ui.FileRequests()[request].save)
                    return true;
            return false;
        };
        switch (way) {
        case Leave::Exit:
            EXPECT_TRUE(window.Commands().Execute(108));
            EXPECT_TRUE(platformtest::RunUntil(
                [&]() {
                    return !window.isVisible() || ui.Questions().size() > asked ||
                           ui.FileRequests().size() > named;
                },
                60))
                << "Exit did nothing";
            return !window.isVisible();
        case Leave::Close:
            return window.close();
        case Leave::New:
            EXPECT_TRUE(window.Commands().Execute(101));
            return opened();
        case Leave::Open:
            EXPECT_TRUE(window.Commands().Execute(102));
            return opened();
        case Leave::Replay:
            EXPECT_TRUE(window.Commands().Execute(107));
            return opened();
        }
        return false;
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

// A single side's battle ("morvane -x1 Valcresse.scn") saves itself, without a question, as it is given
// up. When that save fails, one box says why and the window keeps the battle, whichever way it was being
// given up; once the cause is gone, the same way saves the battle the window shows and lets it go.
TEST_F(WhatIsSavedTest, ASingleSidesBattleWhoseSaveFailsStaysInItsWindowUntilItIsSaved) {
    const std::string saves = home + "/Saves";
    const std::string battle = saves + "/Valcresse.btl";
    struct Cause {
        const char* what;
        std::function<void()> make;
        std::function<void()> lift;
    };
    const Cause causes[] = {
        {"a folder takes the battle's name",
         [&]() {
             fs::remove(battle);
             fs::create_directory(battle);
         },
         [&]() { fs::remove(battle); }},
        {"the battle's file is read-only", [&]() { fs::permissions(battle, fs::perms::owner_read); },
         [&]() { fs::permissions(battle, fs::perms::owner_read | fs::perms::owner_write); }},
        {"the Saves folder is gone", [&]() { fs::remove_all(saves); },
         [&]() { fs::create_directory(saves); }},
        {"a file takes the Saves folder's name",
         [&]() {
             fs::remove_all(saves);
             test_support::WriteText(saves, "x");
         },
         [&]() {
             fs::remove(saves);
             fs::create_directory(saves);
         }},
    };
    for (const Cause& cause : causes) {
        for (const LeaveWay& leave : LeaveWays) {
            SCOPED_TRACE(std::string(cause.what) + ", " + leave.what);
            MainWindow& window = SingleSideWindow("-x1 Valcresse.scn");
            ASSERT_TRUE(fs::is_regular_file(battle)) << "the start saved nothing";
            // The person played on since the start's save.
            window.Engine().turn += 2;
            window.XCWindow::SetModified(true);
            const std::string shown = WrittenBattle(window);
            cause.make();
            const size_t asked = ui.Questions().size();
            EXPECT_FALSE(Leaves(window, leave.way)) << "the battle was given up unsaved";
            ASSERT_EQ(ui.Questions().size(), asked + 1) << "not one box";
            EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
            EXPECT_NE(test_support::LastBox(ui).text.find("Valcresse.btl cannot be written: "),
                      std::string::npos)
                << test_support::LastBox(ui).text;
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(window.IsModified());
            EXPECT_EQ(WrittenBattle(window), shown) << "the battle in the window changed";

            cause.lift();
            EXPECT_TRUE(Leaves(window, leave.way)) << "the battle saved was not let go";
            EXPECT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
            ASSERT_TRUE(fs::is_regular_file(battle));
            EXPECT_TRUE(test_support::ReadText(battle) == shown) << "the file is not the battle shown";
        }
    }
}

// A single side's battle without a name yet asks for one as it is given up: one started from a saved
// battle's position, or one played on from the end of a replay. Save As cancelled, or a name that cannot
// be written (after its one box), keeps the window and the battle; a name given then saves the battle and
// lets it go.
TEST_F(WhatIsSavedTest, ASingleSidesBattleWhoseSaveAsIsCancelledOrRefusedStaysInItsWindow) {
    struct Start {
        const char* what;
        bool replayed;
    };
    const Start starts[] = {{"started from a saved battle's position", false},
                            {"played on from the end of a replay", true}};
    const std::string named = home + "/Saves/Named.btl";
    for (const Start& start : starts) {
        for (const bool refused : {false, true}) {
            for (const LeaveWay& leave : LeaveWays) {
                SCOPED_TRACE(std::string(start.what) +
                             (refused ? ", a folder takes the name" : ", cancelled") + ", " + leave.what);
                MainWindow* started = &SingleSideWindow("-x1 Valcresse.scn");
                if (start.replayed) {
                    ReplayToItsEnd(*started, RecordingOf(*started, 3));
                } else {
                    started = &SingleSideWindow("-x1 -l Valcresse.btl");
                }
                MainWindow& window = *started;
                ASSERT_TRUE(window.Filename().IsBlank());
                window.Engine().turn += 1;
                window.XCWindow::SetModified(true);
                const std::string shown = WrittenBattle(window);
                fs::remove_all(named);
                if (refused) {
                    fs::create_directory(named);
                    ui.AnswerFile(named);
                } else {
                    ui.CancelFile();
                }
                const size_t asked = ui.Questions().size();
                const size_t requests = ui.FileRequests().size();
                EXPECT_FALSE(Leaves(window, leave.way)) << "the battle was given up unsaved";
                ASSERT_EQ(ui.FileRequests().size(), requests + 1) << "Save As was not asked";
                EXPECT_TRUE(ui.FileRequests().back().save);
                ASSERT_EQ(ui.Questions().size(), asked + (refused ? 1 : 0));
                if (refused) {
                    EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
                }
                EXPECT_TRUE(window.isVisible());
                EXPECT_TRUE(window.Filename().IsBlank());
                EXPECT_TRUE(window.IsModified());
                EXPECT_EQ(WrittenBattle(window), shown) << "the battle in the window changed";

                fs::remove_all(named);
                ui.AnswerFile(named);
                EXPECT_TRUE(Leaves(window, leave.way)) << "the battle saved was not let go";
                EXPECT_EQ(ui.Questions().size(), asked + (refused ? 1 : 0)) << test_support::LastBox(ui).text;
                ASSERT_TRUE(fs::is_regular_file(named));
                EXPECT_TRUE(test_support::ReadText(named) == shown) << "the file is not the battle shown";
            }
        }
    }
}

// A single side's battle ("morvane -x1 Valcresse.scn") saves itself as it closes, and before a replay takes
// its place; but leaving while the replay shows a recorded position, or once the replay has run to its
// end, saves nothing, asks nothing and asks for no name, by File > Exit as by the window's close.
TEST_F(WhatIsSavedTest, LeavingAReplayOfASingleSidesBattleSavesNothing) {
    for (int row = 0; row < 4; ++row) {
        const bool ended = row >= 2;
        const bool byExit = row % 2 == 0;
        SCOPED_TRACE(std::string(ended ? "the replay ended, " : "the replay running, ") +
                     (byExit ? "File > Exit" : "the window's close"));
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
        const std::string recording = RecordingOf(window, 3);
        window.XCWindow::SetModified(true);

        ui.AnswerFile(recording);
        ASSERT_TRUE(window.Commands().Execute(107));
        ASSERT_TRUE(window.IsReplaying());
        // The full state, then the change after it.
        ReplayStep(window);
        ReplayStep(window);
        ASSERT_TRUE(window.IsReplaying());
        if (ended) {
            // The recording holds nothing more: the next step ends the replay on its last position.
            ReplayStep(window);
            ASSERT_FALSE(window.IsReplaying());
        }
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

// A battle begun after a replay ended is the person's again: a single side's battle started by File > New
// then saves itself as it closes, as every single side's battle does.
TEST_F(WhatIsSavedTest, ASingleSidesBattleBegunAfterAReplayEndedSavesItselfAsItCloses) {
    MainWindow& window = SingleSideWindow("-x1 Valcresse.scn");
    ReplayToItsEnd(window, RecordingOf(window, 3));
    const std::string battle = home + "/Saves/Valcresse.btl";
    fs::remove(battle);
    ui.AnswerFile(home + "/Scenarios/Valcresse.scn");
    ASSERT_TRUE(window.Commands().Execute(101));
    ASSERT_TRUE(fs::exists(battle)) << "the new battle was not saved at its start";
    const std::string begun = WrittenBattle(window);
    fs::remove(battle);
    const size_t asked = ui.Questions().size();
    const size_t named = ui.FileRequests().size();
    EXPECT_TRUE(Leaves(window, Leave::Exit));
    EXPECT_EQ(ui.Questions().size(), asked) << test_support::LastBox(ui).text;
    EXPECT_EQ(ui.FileRequests().size(), named) << "a name was asked for";
    ASSERT_TRUE(fs::exists(battle)) << "the battle was not saved as it closed";
    EXPECT_TRUE(test_support::ReadText(battle) == begun);
}

// Where no side is given, the position a replay ended on is the recording's too: leaving it asks nothing,
// until the person plays on from it.
TEST_F(WhatIsSavedTest, TheEndOfAReplayIsLeftWithoutAQuestionUntilThePersonPlaysOn) {
    MainWindow& window = DemoWindow();
    window.SetPlayMode(ModemMenu::NoMode);
    window.XCWindow::SetModified(false);
    ReplayToItsEnd(window, RecordingOf(window, 3));
    const size_t asked = ui.Questions().size();
    const size_t named = ui.FileRequests().size();
    EXPECT_TRUE(window.CanClose());
    EXPECT_EQ(ui.Questions().size(), asked) << test_support::LastBox(ui).text;
    EXPECT_EQ(ui.FileRequests().size(), named) << "a name was asked for";
    window.XCWindow::SetModified(true);
    ExpectExitAsks(window);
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

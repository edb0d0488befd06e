// The steps the manuals teach, followed in the game window as "morvane Valcresse.scn" starts it in a
// fresh profile: playing against the computer, assaulting across the great bridge and the ford, changing
// sides in the A/I menu and letting the computer play both sides.
#include "AIMenuFixture.h"
#include "BattleStateSupport.h"
#include "ChooseDialog.h"
#include "Draw.h"
#include "LastBox.h"
#include "MainMenu.h"
#include "ManualClock.h"
#include "MapStatus.h"
#include "PhaseDialog.h"
#include "StrengthDialog.h"
#include "UnitItem.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tvktest::PressKey;

// The demo's Central Powers move first; the person plays them, the computer the Allied Powers.
constexpr int Person = 1;
constexpr int Computer = 0;

QPoint PointOf(const MainWindow& window, HexPair hex) {
    const Draw& view = *window.View();
    return QPoint(view.HexCentreX(hex.x, hex.y) - view.ScrollPixelX(),
                  view.HexCentreY(hex.x, hex.y) - view.ScrollPixelY());
}

// The action of a menu of the window's menu bar whose text, without its key, is the given one.
QAction* MenuEntry(MainWindow& window, int menu, const std::string& text) {
    QMenu* popup = window.Menu()->actions()[menu]->menu();
    if (!popup)
        return nullptr;
    for (QAction* action : popup->actions())
        if (action->text().section('\t', 0, 0).remove('&').toStdString() == text)
            return action;
    return nullptr;
}

// Counts the times a window is brought to the front of the others.
struct RaiseCount : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::ZOrderChange ? 1 : 0;
        return false;
    }
};

class ManualStepsTest : public tvktest::LoggedAIMenuFixture {
protected:
    ManualStepsTest() : LoggedAIMenuFixture(false) {}

    // The window as "morvane Valcresse.scn" starts it: the A/I Selection Dialog gives the computer the
    // side the person does not play, as the manuals say. The Alt key is the keyboard's, or as given.
    MainWindow& StartedWindow(int aiSide, std::function<bool()> altDown = nullptr) {
        CopyDemo();
        MainWindow& window = LoggedAIMenuFixture::StartedWindow(aiSide, nullptr, std::move(altDown));
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        return window;
    }

    static std::string Status(MainWindow& window) { return window.StatusBar()->PaneText(0).toStdString(); }
    std::string LastBox() const { return ui.Questions().empty() ? "" : test_support::LastBox(ui).text; }

    // The position from 0 of the named unit in the hex's stack; -1 when it is not there.
    static int Position(Control& engine, HexPair hex, const char* name) {
        int index = 0;
        for (const ListNode<Counter>* node = engine.stacks(hex.x, hex.y).head; node;
             node = node->next, ++index)
            if (node->value.unit && std::string(node->value.unit->name.c_str()) == name)
                return index;
        return -1;
    }

    // Ctrl+Alt+C and Alt+;: the computer plays both sides, each action shown for the delay.
    static bool StartContinuousPlay(MainWindow& window, int delay) {
        const bool on = PressKey(window, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
        qx::_delay = qx::_delay_isai = delay;
        return on && PressKey(window, QKeySequence(Qt::ALT | Qt::Key_Semicolon));
    }
    // Continuous play at top speed, given back at once with Ctrl+Alt+C again.
    static bool PlayBothSidesAndTakeBack(MainWindow& window) {
        return StartContinuousPlay(window, 0) &&
               PressKey(window, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)) && RunChain(window);
    }
    // Ctrl+N until the side to move changes; false when a press found no key.
    static bool EndTurn(MainWindow& window) {
        const int side = window.Engine().side;
        for (int presses = 0; presses < 12 && window.Engine().side == side; ++presses)
            if (!PressKey(window, QKeySequence(Qt::CTRL | Qt::Key_N)))
                return false;
        return window.Engine().side != side;
    }

    // The computer's units that plan fire at a hex, to be fired as its next turn opens.
    static int PlannedBatteries(Control& engine) {
        int planned = 0;
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
                    planned += node->value.Side() == Computer && node->value.plotted.x != -1 ? 1 : 0;
        return planned;
    }

    // Each of the person's units with its strength, map-wide.
    static std::vector<std::pair<int, int>> PersonsStrengths(Control& engine) {
        std::vector<std::pair<int, int>> strengths;
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
                    if (node->value.unit && node->value.Side() == Person)
                        strengths.emplace_back(node->value.unit->id, node->value.strength);
        return strengths;
    }

    // A battery of the computer's that planned fire at the hex.
    static bool PlannedAt(Control& engine, HexPair hex) {
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
                    if (node->value.Side() == Computer && node->value.plotted.x == hex.x &&
                        node->value.plotted.y == hex.y)
                        return true;
        return false;
    }

    // The hex the map shows selected and where it is scrolled to.
    static std::string Shown(MainWindow& window) {
        const Draw& view = *window.View();
        std::ostringstream out;
        out << "hex " << view.CurrentX() << "," << view.CurrentY() << " scrolled to " << view.ScrollPixelX()
            << "," << view.ScrollPixelY();
        return out.str();
    }

    std::string EngineLog() const {
        qx::FlushLogFiles();
        std::ifstream in(home + "/Logs/engine.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The hex made the hot spot with a click and the unit chosen in the panel.
    static void Select(MainWindow& window, HexPair hex, int position) {
        window.SelectHex(hex.x, hex.y, true);
        window.View()->OnLButtonDown(PointOf(window, hex));
        window.SelectUnits(hex.x, hex.y, &position, 1);
    }
};

TEST_F(ManualStepsTest, TheOtherSideSetToAutomaticIsTheComputersAndTheGameStartsWithoutPhases) {
    MainWindow& window = StartedWindow(Computer);
    Control& engine = window.Engine();
    ASSERT_EQ(engine.side, Person);
    EXPECT_TRUE(engine.IsAIControlled(Computer));
    EXPECT_FALSE(engine.IsAIControlled(Person));
    EXPECT_EQ(engine.optionFlags & OptionManualDefensiveFire, 0) << "the default rules have no phases";
    EXPECT_EQ(window.Menu()->actions()[mainmenu::Turn]->text().toStdString(), "Turn");
    QAction* next = MenuEntry(window, mainmenu::Turn, "Next");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text().section('\t', 1).toStdString(), "Ctrl+N");
    EXPECT_NE(Status(window).find(std::string(SideName(Person)) + " Turn, Turn 1"), std::string::npos)
        << Status(window);
    EXPECT_EQ(Status(window).find("A/I Control"), std::string::npos) << Status(window);
}

// User manual, "Making an Assault", and Getting Started, "Assaulting": at the great bridge and at the
// ford the attackers on the near bank are refused until Ctrl+T puts them into Travel Mode.
TEST_F(ManualStepsTest, AnAssaultAtACrossingAsksForTravelModeAndIsMadeInIt) {
    struct Crossing {
        const char* name;
        HexPair from;
        HexPair enemy;
    };
    const Crossing crossings[] = {{"great bridge", {30, 17}, {29, 18}}, {"ford", {28, 11}, {27, 11}}};
    for (const Crossing& crossing : crossings) {
        SCOPED_TRACE(crossing.name);
        windows.clear();
        MainWindow& window = StartedWindow(Computer);
        Control& engine = window.Engine();
        ASSERT_EQ(engine.side, Person);
        ASSERT_EQ(engine.OccupyingSide(crossing.enemy.x, crossing.enemy.y), Computer);
        // The attacker: II./RIR 219 at the bridge, at the ford the first unit that may assault.
        int attacker = Position(engine, crossing.from, "II./RIR 219");
        for (int i = 0; attacker < 0 && i < engine.StackCount(crossing.from.x, crossing.from.y); ++i)
            if (const Counter* unit = window.StackCounter(crossing.from.x, crossing.from.y, i + 1);
                unit && unit->unit && unit->unit->assault > 0 && !unit->unit->IsHQ())
                attacker = i;
        ASSERT_GE(attacker, 0);

        Select(window, crossing.from, attacker);
        window.View()->OnRButtonDown(PointOf(window, crossing.enemy));
        ASSERT_FALSE(ui.Questions().empty());
        EXPECT_EQ(test_support::LastBox(ui).caption, "Assault Status");
        EXPECT_NE(
            LastBox().find("Units cannot make move into defending hex: Unit must be in Travel Mode to use "
                           "bridge or ford"),
            std::string::npos)
            << LastBox();
        EXPECT_EQ(engine.defendX, -1) << "a refused drop plans nothing";

        Select(window, crossing.from, attacker);
        ASSERT_TRUE(PressKey(window, QKeySequence(Qt::CTRL | Qt::Key_T)));
        const Counter* unit = window.StackCounter(crossing.from.x, crossing.from.y, attacker + 1);
        ASSERT_NE(unit, nullptr);
        EXPECT_NE(unit->flags & CounterTravel, 0u);
        Select(window, crossing.from, attacker);
        window.View()->OnRButtonDown(PointOf(window, crossing.enemy));
        EXPECT_EQ(LastBox().find("Travel Mode"), std::string::npos) << LastBox();
        // Trip fire at the change may have left the unit unfit to attack; in good order it joins.
        if ((unit->flags & (CounterDisrupted | CounterBroken)) != 0)
            continue;
        EXPECT_NE(LastBox().find("Attacking at"), std::string::npos) << LastBox();
        ASSERT_EQ(engine.defendX, crossing.enemy.x);
        ASSERT_TRUE(PressKey(window, QKeySequence(Qt::CTRL | Qt::Key_P)));
        EXPECT_EQ(engine.defendX, -1) << "resolved";
        EXPECT_GT(window.View()->Message().Length(), 0) << "the result is written on the map";
    }
}

// Getting Started, "Choosing a Side", and the README: the A/I menu's entries carry the sides' names;
// making the person's side Automatic gives the other side back to the person, the status line says so,
// and that side's Command Report opens at the start of its turn.
TEST_F(ManualStepsTest, ChangingSidesInTheAIMenuGivesTheOtherSideBackAndSaysSo) {
    MainWindow& window = StartedWindow(Computer);
    Control& engine = window.Engine();
    const std::string other = SideName(Computer);
    QAction* automatic = MenuEntry(window, mainmenu::AI, std::string(SideName(Person)) + " (Automatic)");
    ASSERT_NE(automatic, nullptr);
    ASSERT_NE(MenuEntry(window, mainmenu::AI, other + " (Manual)"), nullptr);
    window.Phases()->ShowWindow(0);
    automatic->trigger();
    EXPECT_TRUE(engine.IsAIControlled(Person));
    EXPECT_FALSE(engine.IsAIControlled(Computer));
    EXPECT_EQ(Status(window).rfind(other + " set back to Manual", 0), 0u) << Status(window);

    // The computer plays out the first side's turn; the person's report opens at the start of theirs.
    ASSERT_TRUE(platformtest::RunUntil([&]() { return engine.side == Computer; }, 300))
        << "turn " << engine.turn << " phase " << engine.phase;
    EXPECT_TRUE(window.Phases()->isVisible());
    EXPECT_EQ(window.Phases()->Title().c_str(), other + " Command Report");
}

// Whatever the person did with their report, however the sides were changed and whether during their own
// turn or at the start of the computer's, the side the person now plays finds its Command Report up at
// the start of its turn, or at once when the person takes over the side to move.
TEST_F(ManualStepsTest, TheReportOfTheSideThePersonTakesOverComesUp) {
    enum class Report { LeftOpen, ClosedByItsButton, Hidden };
    enum class Change { OwnAutomatic, OtherManualThenOwnAutomatic, SideToComputer, OtherManual };
    struct Row {
        const char* name;
        Report report;
        bool atComputersTurn; // the person ends the turn, the computer pauses after its orders
        Change change;
        bool continuousFirst = false; // the computer played both sides for a while
    };
    const Row rows[] = {
        {"report left open, own side Automatic", Report::LeftOpen, false, Change::OwnAutomatic},
        {"report closed by its button, own side Automatic", Report::ClosedByItsButton, false,
         Change::OwnAutomatic},
        {"report hidden, own side Automatic", Report::Hidden, false, Change::OwnAutomatic},
        {"report closed, other side Manual first", Report::ClosedByItsButton, false,
         Change::OtherManualThenOwnAutomatic},
        {"report left open, Side to Computer", Report::LeftOpen, false, Change::SideToComputer},
        {"report closed, Side to Computer", Report::ClosedByItsButton, false, Change::SideToComputer},
        {"computer paused at its turn, its side Manual", Report::LeftOpen, true, Change::OtherManual},
        {"computer paused at its turn, own side Automatic", Report::ClosedByItsButton, true,
         Change::OwnAutomatic},
        {"continuous play used, report closed, own side Automatic", Report::ClosedByItsButton, false,
         Change::OwnAutomatic, true},
        {"continuous play used, report left open, Side to Computer", Report::LeftOpen, false,
         Change::SideToComputer, true},
    };
    const std::string own = SideName(Person);
    const std::string other = SideName(Computer);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        windows.clear();
        AIMenu::aiPauseAfterOrders = row.atComputersTurn;
        MainWindow& window = StartedWindow(Computer);
        Control& engine = window.Engine();
        PhaseDialog& report = *window.Phases();
        ASSERT_TRUE(report.isVisible()) << "the person's report opens at the start";
        if (row.report == Report::ClosedByItsButton)
            report.close();
        if (row.report == Report::Hidden)
            report.ShowWindow(0);
        ASSERT_EQ(report.isVisible(), row.report == Report::LeftOpen);
        if (row.continuousFirst) {
            ASSERT_TRUE(PlayBothSidesAndTakeBack(window));
            ASSERT_EQ(engine.side, Person);
            ASSERT_TRUE(report.isVisible()) << "the side taken back brings its report";
            if (row.report == Report::ClosedByItsButton)
                report.close();
        }
        RaiseCount raised;
        report.installEventFilter(&raised);
        if (row.atComputersTurn) {
            ASSERT_TRUE(PressKey(window, QKeySequence(Qt::CTRL | Qt::Key_N)));
            ASSERT_TRUE(platformtest::RunUntil([&]() { return engine.side == Computer; }, 300));
            ASSERT_FALSE(report.isVisible()) << "the computer's report is not shown";
        }
        if (row.change == Change::OtherManual || row.change == Change::OtherManualThenOwnAutomatic)
            MenuEntry(window, mainmenu::AI, other + " (Manual)")->trigger();
        if (row.change == Change::SideToComputer) {
            ASSERT_TRUE(window.Commands().Execute(1829));
        }
        if (row.change == Change::OwnAutomatic || row.change == Change::OtherManualThenOwnAutomatic)
            MenuEntry(window, mainmenu::AI, own + " (Automatic)")->trigger();
        ASSERT_FALSE(engine.IsAIControlled(Computer));
        ASSERT_TRUE(platformtest::RunUntil([&]() { return engine.side == Computer; }, 300))
            << "turn " << engine.turn << " phase " << engine.phase;
        EXPECT_TRUE(report.isVisible());
        EXPECT_EQ(report.Title().c_str(), other + " Command Report");
        EXPECT_GT(raised.count, 0) << "the report comes to the front";
    }
}

// The person plays both sides, hands the other one to the computer at the start of its turn, and finds
// their own report at the start of each of their next turns, whether or not the computer played both
// sides for a while before.
TEST_F(ManualStepsTest, ThePersonsNextTurnsOpenOnTheirOwnReportAlsoAfterContinuousPlay) {
    const std::string own = std::string(SideName(Person)) + " Command Report";
    for (const bool continuousFirst : {false, true}) {
        SCOPED_TRACE(continuousFirst ? "after continuous play" : "without continuous play");
        windows.clear();
        MainWindow& window = StartedWindow(Computer);
        Control& engine = window.Engine();
        PhaseDialog& report = *window.Phases();
        if (continuousFirst) {
            ASSERT_TRUE(PlayBothSidesAndTakeBack(window));
        } else {
            MenuEntry(window, mainmenu::AI, std::string(SideName(Computer)) + " (Manual)")->trigger();
        }
        ASSERT_FALSE(engine.IsAIControlled(Computer));
        ASSERT_FALSE(engine.IsAIControlled(Person));
        ASSERT_TRUE(EndTurn(window));
        MenuEntry(window, mainmenu::AI, std::string(SideName(Computer)) + " (Automatic)")->trigger();
        for (const int turn : {2, 3}) {
            ASSERT_TRUE(
                platformtest::RunUntil([&]() { return engine.side == Person && engine.turn == turn; }, 300))
                << "turn " << engine.turn << " side " << engine.side;
            EXPECT_TRUE(report.isVisible()) << turn;
            EXPECT_EQ(report.Title().c_str(), own) << turn;
            EXPECT_EQ(report.windowTitle().toStdString(), own) << turn;
            ASSERT_TRUE(EndTurn(window));
        }
    }
}

// README and Getting Started: Ctrl+Alt+C and then Alt+; let the computer play both sides.
TEST_F(ManualStepsTest, ContinuousPlayLetsTheComputerPlayBothSides) {
    MainWindow& window = StartedWindow(Computer);
    Control& engine = window.Engine();
    ASSERT_TRUE(PressKey(window, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)));
    EXPECT_TRUE(engine.IsAIControlled(0));
    EXPECT_TRUE(engine.IsAIControlled(1));
    ASSERT_TRUE(PressKey(window, QKeySequence(Qt::ALT | Qt::Key_Semicolon)));
    const int turn = engine.turn;
    ASSERT_TRUE(platformtest::RunUntil([&]() { return engine.side == Computer; }, 300));
    ASSERT_TRUE(platformtest::RunUntil([&]() { return engine.turn > turn; }, 300))
        << "the computer did not play the second side";
    EXPECT_TRUE(engine.IsAIControlled(0));
    EXPECT_TRUE(engine.IsAIControlled(1));
}

// Continuous play turned off again in the person's turn gives the side to move back to the person, with
// its report as at the start of the turn.
TEST_F(ManualStepsTest, ContinuousPlayTurnedOffGivesBackTheReportOfTheSideToMove) {
    MainWindow& window = StartedWindow(Computer);
    Control& engine = window.Engine();
    PhaseDialog& report = *window.Phases();
    report.close();
    ASSERT_TRUE(PressKey(window, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)));
    ASSERT_TRUE(engine.IsAIControlled(Person));
    ASSERT_TRUE(PressKey(window, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)));
    ASSERT_FALSE(engine.IsAIControlled(Person));
    EXPECT_TRUE(report.isVisible());
    EXPECT_EQ(report.Title().c_str(), std::string(SideName(Person)) + " Command Report");
}

// Getting Started: "Ctrl+Alt+C again gives both sides back to you". At the default delay the map nearly
// always shows one of the computer's actions: the key pressed during one is taken, the status line says
// it follows, and once that action is over the computer stops, with both sides the person's and the box
// and the status line saying so.
TEST_F(ManualStepsTest, CtrlAltCDuringAnActionOfContinuousPlayTakesTheBattleBack) {
    MainWindow& window = StartedWindow(Computer);
    Control& engine = window.Engine();
    ASSERT_TRUE(StartContinuousPlay(window, AIAction::DefaultDelay));
    const int turn = engine.turn;
    tvktest::DuringActions keys(window, {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)});
    ASSERT_TRUE(platformtest::RunUntil([&]() { return keys.Done(); }, 120)) << "no action was shown";
    EXPECT_EQ(keys.said[0], "Continuous AI Play (Ctrl+Alt+C) follows once the action on the map is over");

    ASSERT_TRUE(
        platformtest::RunUntil([&]() { return !engine.IsAIControlled(0) && !engine.IsAIControlled(1); }, 60))
        << "the key was dropped: " << Status(window);
    EXPECT_FALSE(window.Timers().IsActive(AIMenu::StepTimer)) << "the computer plays on";
    EXPECT_FALSE(window.Driver().running);
    EXPECT_EQ(engine.side, Person);
    EXPECT_EQ(engine.turn, turn);
    const std::string sides = std::string(SideName(0)) + " (Manual), " + SideName(1) + " (Manual)";
    EXPECT_TRUE(Asked("Continuous AI Play is OFF\n" + sides)) << LastBox();
    EXPECT_EQ(Status(window), "Continuous AI Play is OFF: " + sides);
    EXPECT_FALSE(window.ContinuousAI());
}

// A command the person may not give while the computer plays says so, by its name (a key without a menu
// entry too), and the status line shows the battle's state again as the computer's next action begins.
TEST_F(ManualStepsTest, ACommandRefusedWhileTheComputerPlaysSaysSoAndGivesWayToTheNextAction) {
    MainWindow& window = StartedWindow(Computer);
    Control& engine = window.Engine();
    ASSERT_TRUE(StartContinuousPlay(window, AIAction::DefaultDelay));
    struct Row {
        QKeySequence key;
        const char* name;
    };
    // Keys without a menu entry are named by what they do, as the menus' commands are.
    const Row rows[] = {{QKeySequence(Qt::CTRL | Qt::Key_P), "Resolve Assault (Ctrl+P)"},
                        {QKeySequence(Qt::Key_Space), "Selection Dialog (Space)"},
                        {QKeySequence(Qt::KeypadModifier | Qt::Key_8), "Move Up (Num+8)"}};
    std::vector<QKeySequence> pressed;
    for (const Row& row : rows)
        pressed.push_back(row.key);
    tvktest::DuringActions keys(window, pressed);
    ASSERT_TRUE(platformtest::RunUntil([&]() { return keys.Done(); }, 180))
        << keys.said.size() << " keys pressed";
    for (size_t i = 0; i < keys.said.size(); ++i)
        EXPECT_EQ(keys.said[i],
                  std::string(rows[i].name) +
                      " was not taken: it cannot be given while the computer plays (Esc pauses it)");
    EXPECT_TRUE(engine.IsAIControlled(Person)) << "the person's key changed nothing";
    CharString battle;
    EXPECT_TRUE(platformtest::RunUntil(
        [&]() {
            window.GetStatusText(battle);
            return Status(window) == battle.c_str();
        },
        60))
        << Status(window);
}

// Esc pauses the computer where it plays: the "AI Pause" box, which holds every key until it is answered,
// comes when a step of the computer's is armed, and when the action dialog shows its action paused by the
// dialog's own Pause. In the person's turn after the computer has played its own, and when Esc ends a
// replay, nothing was paused and no box comes.
TEST_F(ManualStepsTest, EscSaysTheComputerIsPausedOnlyWhenItWasPlaying) {
    struct Row {
        const char* name;
        bool computersTurn;
        bool replay;
        bool inDialog = false; // the actions shown in the action dialog, not on the map
    };
    const Row rows[] = {{"the computer's turn, its next step armed", true, false},
                        {"the computer's turn, the action dialog paused by its Pause", true, false, true},
                        {"the person's turn after the computer's", false, false},
                        {"a replay ended in the person's turn after the computer's", false, true}};
    const std::string paused = "AI is paused. Use Activate AI to resume (Alt+;)";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        windows.clear();
        MainWindow& window = StartedWindow(Computer);
        Control& engine = window.Engine();
        GameSettings::Instance().onmap.Set(!row.inDialog);
        // Long enough for the dialog to be seen with its action shown.
        qx::_delay = qx::_delay_isai = row.inDialog ? 500 : 20;
        ASSERT_TRUE(EndTurn(window));
        AIAction& dialog = *window.ActionDialog();
        if (row.inDialog) {
            // Run from the first action, which waits for Step; Pause as the next one shows.
            ASSERT_TRUE(platformtest::RunUntil([&]() { return dialog.isVisible(); }, 60));
            if (!dialog.Run())
                dialog.OnToggleStop();
            ASSERT_TRUE(platformtest::RunUntil(
                [&]() { return dialog.isVisible() && dialog.TimerInterval() > 0; }, 60));
            dialog.OnToggleStop();
            ASSERT_EQ(dialog.RunButton()->text(), "Run") << "paused";
        } else if (row.computersTurn)
            ASSERT_TRUE(
                platformtest::RunUntil([&]() { return window.Timers().IsActive(AIMenu::StepTimer); }, 60));
        else
            ASSERT_TRUE(platformtest::RunUntil(
                [&]() { return engine.side == Person && !window.ComputerPlays(); }, 300));
        if (row.replay) {
            test_support::WriteText(home + "/replay.btr", "x");
            window.ModemReplay(home + "/replay.btr");
            window.KillTimer(ModemMenu::ReplayTimer);
            ASSERT_TRUE(window.IsReplaying());
        }
        const size_t asked = ui.Questions().size();
        PressEscape(window);
        const bool boxed =
            std::any_of(ui.Questions().begin() + static_cast<std::ptrdiff_t>(asked), ui.Questions().end(),
                        [&](const qx::ScriptedUiServices::Question& box) { return box.text == paused; });
        EXPECT_EQ(boxed, row.computersTurn);
        EXPECT_FALSE(window.ComputerPlays());
    }
}

// The computer's turn opens with the fire it planned in its last, before its first step. Esc while those
// batteries fire pauses the computer there: the "AI Pause" box comes, no further battery fires (the plans
// left go unfired), and the start of the turn, once the fire is over, leaves the computer paused. Activate
// A/I (Alt+;) starts it, and it plays its turn.
TEST_F(ManualStepsTest, EscInTheFireThatOpensTheComputersTurnPausesItUntilActivateAI) {
    MainWindow& window = StartedWindow(Computer);
    Control& engine = window.Engine();
    // The computer's first turn plans the fire that opens its second.
    ASSERT_TRUE(EndTurn(window));
    ASSERT_TRUE(
        platformtest::RunUntil([&]() { return engine.side == Person && !window.ComputerPlays(); }, 300));
    const int planned = PlannedBatteries(engine);
    ASSERT_GE(planned, 2) << "the computer planned too little fire to stop a part of it";

    qx::_delay = qx::_delay_isai = 20;
    const size_t asked = ui.Questions().size();
    int leftAtEsc = -1;
    size_t sentAtEsc = 0;
    // Esc in the wait after the first battery's fire, while the others' plans stand.
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        if (leftAtEsc >= 0 || engine.side != Computer || !qx::PumpBusy() ||
            PlannedBatteries(engine) == planned)
            return;
        leftAtEsc = PlannedBatteries(engine);
        sentAtEsc = sent.size();
        PressEscape(window);
    });
    probe.start();
    ASSERT_TRUE(EndTurn(window));
    probe.stop();
    ASSERT_GT(leftAtEsc, 0) << "Esc came after the last battery had fired";
    EXPECT_EQ(std::count_if(ui.Questions().begin() + static_cast<std::ptrdiff_t>(asked), ui.Questions().end(),
                            [](const qx::ScriptedUiServices::Question& box) {
                                return box.text == "AI is paused. Use Activate AI to resume (Alt+;)" &&
                                       box.caption == "AI Pause";
                            }),
              1);
    const auto firesSince = [this](size_t first) {
        return std::count_if(sent.begin() + static_cast<std::ptrdiff_t>(first), sent.end(),
                             [](const std::string& line) { return line.rfind("fire", 0) == 0; });
    };
    EXPECT_EQ(firesSince(sentAtEsc), 0) << "a battery fired after Esc";
    EXPECT_EQ(PlannedBatteries(engine), 0) << "a plan outlived the opening fire";
    // The start of the turn is over: the computer would have taken or armed its first step by now.
    ASSERT_EQ(engine.side, Computer);
    EXPECT_FALSE(window.ComputerPlays());
    EXPECT_FALSE(window.Driver().running);
    const size_t quiet = sent.size();
    const std::string battle = tvktest::NormalState(engine);
    EXPECT_FALSE(platformtest::RunUntil([&]() { return sent.size() > quiet; }, 2))
        << "the computer played on";
    EXPECT_EQ(tvktest::FirstDifference(battle, tvktest::NormalState(engine)), "");

    qx::_delay = qx::_delay_isai = 0;
    ASSERT_TRUE(PressKey(window, QKeySequence(Qt::ALT | Qt::Key_Semicolon)));
    EXPECT_TRUE(platformtest::RunUntil([&]() { return engine.side == Person; }, 300))
        << "Activate A/I did not play the computer's turn";
    EXPECT_GT(sent.size(), quiet);
    // The person's own planned fire, which opens the person's turn, is not held by the computer's pause.
    EXPECT_FALSE(window.OpeningFireStopped());
}

// Esc while a battery's shell is drawn flying, in the fire that opens the computer's turn, stops that fire
// there: the shot drawn is dropped with every one after it, so that no loss follows the box and nothing of a
// shot is sent, the plans left go unfired, and the map moves to no further target. The same holds when the
// person holds Alt, which makes each battery fire repeatedly. The shells are drawn on the wait clock, which
// moves only as a drawing sleeps: Esc comes from inside the first drawing, wherever the machine's load is.
TEST_F(ManualStepsTest, EscWhileABatterysShellIsDrawnDropsItAndTheMapMovesToNoFurtherTarget) {
    for (const bool alt : {false, true}) {
        SCOPED_TRACE(alt ? "Alt held" : "Alt up");
        windows.clear();
        bool altHeld = false;
        MainWindow& window = StartedWindow(Computer, [&altHeld]() { return altHeld; });
        Control& engine = window.Engine();
        // The computer's first turn plans the fire that opens its second.
        ASSERT_TRUE(EndTurn(window));
        ASSERT_TRUE(
            platformtest::RunUntil([&]() { return engine.side == Person && !window.ComputerPlays(); }, 300));
        ASSERT_GE(PlannedBatteries(engine), 2) << "the computer planned too little fire to stop a part of it";

        test_support::ManualClock clock;
        // Slow enough for each shell to be drawn flying.
        qx::_delay = qx::_delay_isai = 1024;
        altHeld = alt;
        bool pressed = false;
        std::vector<std::pair<int, int>> strengthsAtEsc;
        size_t sentAtEsc = 0;
        bool othersAimElsewhere = false;
        std::string shownAtEsc;
        std::vector<std::string> movesAfterEsc;
        const auto noteMove = [&]() {
            if (pressed)
                movesAfterEsc.push_back(Shown(window));
        };
        QObject::connect(window.View()->horizontalScrollBar(), &QScrollBar::valueChanged, noteMove);
        QObject::connect(window.View()->verticalScrollBar(), &QScrollBar::valueChanged, noteMove);
        clock.afterSleep = [&]() {
            const HexPair target = engine.flash.to;
            if (pressed || engine.side != Computer || !engine.OnMap(target.x, target.y) ||
                !PlannedAt(engine, target))
                return;
            pressed = true;
            strengthsAtEsc = PersonsStrengths(engine);
            sentAtEsc = sent.size();
            shownAtEsc = Shown(window);
            for (int x = 0; x < engine.width; ++x)
                for (int y = 0; y < engine.height; ++y)
                    for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
                        const HexPair aim = node->value.plotted;
                        othersAimElsewhere = othersAimElsewhere ||
                                             (node->value.Side() == Computer && engine.OnMap(aim.x, aim.y) &&
                                              (aim.x != target.x || aim.y != target.y));
                    }
            PressEscape(window);
        };
        const size_t asked = ui.Questions().size();
        ASSERT_TRUE(EndTurn(window));
        clock.afterSleep = nullptr;
        altHeld = false;
        ASSERT_TRUE(pressed) << "no shell was drawn flying";
        ASSERT_TRUE(othersAimElsewhere) << "no plan left at Esc aims at a hex the map would move to";

        EXPECT_EQ(std::count_if(ui.Questions().begin() + static_cast<std::ptrdiff_t>(asked),
                                ui.Questions().end(),
                                [](const qx::ScriptedUiServices::Question& box) {
                                    return box.text == "AI is paused. Use Activate AI to resume (Alt+;)" &&
                                           box.caption == "AI Pause";
                                }),
                  1);
        EXPECT_EQ(PersonsStrengths(engine), strengthsAtEsc) << "a loss after the box";
        for (auto line = sent.begin() + static_cast<std::ptrdiff_t>(sentAtEsc); line != sent.end(); ++line)
            EXPECT_TRUE(line->rfind("fire", 0) != 0 && line->rfind("report", 0) != 0)
                << "sent after Esc: " << *line;
        EXPECT_EQ(PlannedBatteries(engine), 0) << "a plan outlived the opening fire";
        EXPECT_EQ(movesAfterEsc, std::vector<std::string>()) << "at Esc: " << shownAtEsc;
        EXPECT_EQ(Shown(window), shownAtEsc);
        EXPECT_EQ(EngineLog().find("changed nothing by its shot"), std::string::npos);
        EXPECT_EQ(EngineLog().find("spent nothing"), std::string::npos);
        EXPECT_FALSE(window.ComputerPlays());
        EXPECT_FALSE(window.Driver().running);
    }
}

// Getting Started, "Ending the Turn": the File menu, Side to Computer and the reports are taken in the
// computer's turn. Given while one of its actions shows on the map, each is kept, said to follow once the
// action is over, and runs then: never refused, and never said to be refused because the computer plays.
TEST_F(ManualStepsTest, FileCommandsAndReportsGivenDuringTheComputersActionRunOnceItIsOver) {
    struct Row {
        const char* name;
        int menu; // the menu holding the entry, or -1 for a key
        const char* entry;
        QKeySequence key;
        std::function<void()> answers;
        std::function<bool(MainWindow&)> ran;
    };
    bool strengthShown = false;
    const Row rows[] = {
        {"Save As...", mainmenu::File, "Save As...", QKeySequence(),
         [this]() { ui.AnswerFile(home + "/Saves/during.btl"); },
         [this](MainWindow&) { return std::filesystem::exists(home + "/Saves/during.btl"); }},
        {"Strength... (Alt+G)", -1, "", QKeySequence(Qt::ALT | Qt::Key_G),
         [&]() {
             ui.AnswerDialog([&strengthShown](QDialog& shown) {
                 strengthShown = dynamic_cast<StrengthDialog*>(&shown) != nullptr;
                 return IDOK;
             });
         },
         [&strengthShown](MainWindow&) { return strengthShown; }},
        {"Weather... (Alt+W)", mainmenu::Info, "Weather...", QKeySequence(), []() {},
         [this](MainWindow&) { return Asked("Current Weather"); }},
        {"Side to Computer (Ctrl+Alt+T)", -1, "", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T), []() {},
         [](MainWindow& window) { return window.Engine().IsAIControlled(Person); }},
        // Leaving the battle does not save it.
        {"Exit", mainmenu::File, "Exit", QKeySequence(), [this]() { ui.AnswerBox(IDNO); },
         [](MainWindow& window) { return !window.isVisible(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        windows.clear();
        MainWindow& window = StartedWindow(Computer);
        Control& engine = window.Engine();
        ASSERT_TRUE(EndTurn(window));
        ASSERT_EQ(engine.side, Computer);
        qx::_delay = qx::_delay_isai = 20;
        row.answers();
        const int beeps = ui.Beeps();
        std::vector<std::string> statuses;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&]() {
            if (statuses.empty() || statuses.back() != Status(window))
                statuses.push_back(Status(window));
        });
        watch.start();
        tvktest::DuringActions given(window, {[&]() {
                                         if (row.menu >= 0)
                                             MenuEntry(window, row.menu, row.entry)->trigger();
                                         else
                                             PressKey(window, row.key);
                                     }});
        ASSERT_TRUE(platformtest::RunUntil([&]() { return given.Done(); }, 120)) << "no action was shown";
        EXPECT_EQ(given.said[0], std::string(row.name) + " follows once the action on the map is over");
        EXPECT_TRUE(platformtest::RunUntil([&]() { return row.ran(window); }, 60))
            << "not taken: " << Status(window);
        watch.stop();
        EXPECT_EQ(ui.Beeps(), beeps) << "refused";
        for (const std::string& status : statuses)
            EXPECT_EQ(status.find("was not taken"), std::string::npos) << status;
        EXPECT_TRUE(ui.Exhausted()) << "a dialog was not asked for";
    }
}

// Getting Started, "Ending the Turn": from the computer's first action to its last, Ctrl+T, Ctrl+N and an
// order given on the map, by a click or by units dragged there, are not taken, between its actions as
// during them, and while its turn begins;
// the status line names each and says that Esc pauses the computer (never that the command may be given
// again now), and the battle stays as it was. The person's own turn takes them again.
TEST_F(ManualStepsTest, TheComputersTurnRefusesOrdersFromItsFirstActionToItsLast) {
    MainWindow& window = StartedWindow(Computer);
    Control& engine = window.Engine();
    const std::string refused = " was not taken: it cannot be given while the computer plays (Esc pauses it)";
    // A hex of the computer's beside an empty one, found afresh each time: the computer moves its units.
    const auto besideEmpty = [&engine](HexPair& from, HexPair& to) {
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                if (engine.OccupyingSide(x, y) != Computer)
                    continue;
                for (int direction = 0; direction < 6; ++direction)
                    if (engine.Adjacent(direction, x, y, to.x, to.y) && engine.StackCount(to.x, to.y) == 0) {
                        from = HexPair{x, y};
                        return true;
                    }
            }
        return false;
    };
    struct Deed {
        const char* name;
        bool onMap; // a click on the map inside an action is dropped without a word, as before
        std::function<void()> give;
        const char* named = nullptr; // the command the status line names, when not the deed itself
    };
    HexPair from{-1, -1};
    HexPair to{-1, -1};
    const Deed deeds[] = {
        {"Change Travel Mode (Ctrl+T)", false,
         [&]() { PressKey(window, QKeySequence(Qt::CTRL | Qt::Key_T)); }},
        {"Next (Ctrl+N)", false, [&]() { PressKey(window, QKeySequence(Qt::CTRL | Qt::Key_N)); }},
        {"The order given on the map", true, [&]() { window.View()->OnRButtonDown(PointOf(window, to)); }},
        // The unit chosen in its hex dragged onto the empty hex beside it.
        {"Units dragged onto the map", true, [&]() { window.View()->OnLButtonUp(PointOf(window, to)); },
         "The order given on the map"},
    };
    std::vector<std::string> taken;
    int between = 0;
    const auto give = [&](const Deed& deed) {
        const bool inAction = qx::PumpBusy();
        if ((inAction && deed.onMap) || !besideEmpty(from, to))
            return;
        // The panel's selection is the person's between actions; inside one it is the computer's to show.
        if (!inAction)
            Select(window, from, 0);
        const std::string before = tvktest::NormalState(engine);
        deed.give();
        between += inAction ? 0 : 1;
        const std::string said = Status(window);
        if (said != (deed.named ? deed.named : deed.name) + refused || tvktest::NormalState(engine) != before)
            taken.push_back(std::string(deed.name) + (inAction ? " in an action: " : ": ") + said);
    };
    // Every moment of the computer's turn, from the nested pumps of the person's Ctrl+N that begin it on.
    size_t next = 0;
    QTimer probe;
    probe.setInterval(2);
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        if (engine.side == Computer)
            give(deeds[next++ % std::size(deeds)]);
    });
    probe.start();
    qx::_delay = qx::_delay_isai = 20;
    // Two turns of the computer's: the second begins with the fire it planned in the first, shown on the
    // map before it plays on.
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE("the computer's turn " + std::to_string(turn));
        ASSERT_TRUE(EndTurn(window));
        ASSERT_EQ(engine.side, Computer);
        // The first moment after the turn began, before the event loop turns once.
        for (const Deed& deed : deeds)
            give(deed);
        ASSERT_TRUE(platformtest::RunUntil([&]() { return engine.side != Computer; }, 300))
            << "the computer's turn did not end";
    }
    probe.stop();
    EXPECT_EQ(taken, std::vector<std::string>{});
    EXPECT_GT(between, 30) << "few moments between the computer's actions were tried";
    ASSERT_TRUE(besideEmpty(from, to));
    Select(window, from, 0);
    PressKey(window, QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(Status(window).find(refused), std::string::npos) << Status(window);
}

} // namespace

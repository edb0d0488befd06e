// The game window's base layer: its layout by the panel's position, the pruned and renamed menus, the
// start of a scenario, and the play-mode-0 multi-player layer.
#include "Draw.h"
#include "EventPump.h"
#include "HexInfo.h"
#include "MainMenu.h"
#include "MapStatus.h"
#include "PhaseDialog.h"
#include "TvkTestSupport.h"
#include "xmfc/FlowToolBar.h"
#include "xmfc/XCDrawnToolBar.h"

#include <QDeadlineTimer>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace {

class WindowTest : public tvktest::WindowFixture {
protected:
    // True when some menu of the bar holds the command's entry.
    static bool InMenus(MainWindow& window, int id) {
        QAction* action = window.Commands().Action(id);
        for (QObject* holder : action->associatedObjects())
            if (qobject_cast<QMenu*>(holder))
                return true;
        return false;
    }
};

TEST_F(WindowTest, LayoutFollowsThePanelPosition) {
    MainWindow& window = MakeWindow();
    const int w = 1000;
    const int h = 700;
    window.OnSize(0, w, h);
    const int top = window.ToolBar()->sizeHint().height();
    struct Case {
        int position;
        QRect map;
        QRect panel;
    };
    const int work = h - top;
    const Case cases[] = {
        {0, QRect(188, top, w - 188, work), QRect(0, top, 188, work)},
        {1, QRect(0, top, w - 188, work), QRect(w - 188, top, 188, work)},
        {2, QRect(0, top + 125, w, work - 125), QRect(0, top, w, 125)},
        {3, QRect(0, top, w, work - 125), QRect(0, top + work - 125, w, 125)},
    };
    for (const Case& c : cases) {
        GameSettings::Instance().info.Set(HexInfoPosition(c.position));
        window.OnSize(0, w, h);
        EXPECT_EQ(c.map, window.View()->geometry()) << c.position;
        EXPECT_EQ(c.panel, window.Panel()->geometry()) << c.position;
    }
    window.ToggleFullScreen();
    window.OnSize(0, w, h);
    EXPECT_EQ(QRect(0, top, w, work), window.View()->geometry());
    EXPECT_TRUE(window.Panel()->isHidden());
    window.ToggleFullScreen();
    window.OnSize(0, w, h);
    EXPECT_FALSE(window.Panel()->isHidden());
}

TEST_F(WindowTest, PruneMenuKeepsOnlyTheManualsThatTheHelpCommandsOpen) {
    Touch("Manuals/notes.pdf");
    Touch("guide.pdf"); // in the working folder, where Help does not look
    std::vector<std::string> opened;
    qx::SetOpenDocumentHook([&](const std::string& path, const std::string&) {
        opened.push_back(path);
        return true;
    });
    MainWindow& window = MakeWindow();
    EXPECT_TRUE(InMenus(window, 1604));
    EXPECT_FALSE(InMenus(window, 1606));
    EXPECT_FALSE(InMenus(window, 1607));
    for (int id : {319, 906, 317, 313, 309, 310, 402, 403, 827, 1309})
        EXPECT_FALSE(InMenus(window, id)) << id;
    EXPECT_TRUE(InMenus(window, 404));
    EXPECT_EQ("Damage Bridge or High Wall\tCtrl+E", window.Commands().Action(404)->text().toStdString());
    EXPECT_TRUE(window.Commands().Execute(1604));
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(home + "/Manuals/notes.pdf", opened[0]);
    qx::SetOpenDocumentHook(nullptr);
}

TEST_F(WindowTest, RenameMenusSwapsTheNextCommandOnMenuAndToolBar) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=3\ntoolbarcategory=-1\n");
    MainWindow& window = MakeWindow();
    QMenu* turn = window.Menu()->actions()[mainmenu::Turn]->menu();
    ASSERT_TRUE(turn);
    window.Engine().optionFlags |= OptionManualDefensiveFire;
    window.RenameMenus();
    EXPECT_EQ("Phase", window.Menu()->actions()[mainmenu::Turn]->text().toStdString());
    EXPECT_TRUE(turn->actions().contains(window.Commands().Action(201)));
    EXPECT_FALSE(turn->actions().contains(window.Commands().Action(202)));
    EXPECT_EQ("&Next\tCtrl+N", window.Commands().Action(201)->text().toStdString());
    EXPECT_EQ(201, window.StaticToolBar()->CommandAt(0));
    window.Engine().optionFlags &= ~OptionManualDefensiveFire;
    window.RenameMenus();
    EXPECT_EQ("Turn", window.Menu()->actions()[mainmenu::Turn]->text().toStdString());
    EXPECT_TRUE(turn->actions().contains(window.Commands().Action(202)));
    EXPECT_EQ("&Next\tCtrl+N", window.Commands().Action(202)->text().toStdString());
    EXPECT_EQ(202, window.StaticToolBar()->CommandAt(0));
    window.Engine().optionFlags |= OptionManualDefensiveFire;
    GameSettings::Instance().toolbarcategory.Set(ToolBarCategoryValue(2)); // a drawn bar made in phased play
    ASSERT_TRUE(window.DrawnToolBar());
    EXPECT_EQ(201, window.DrawnToolBar()->CommandAt(36));
    window.Engine().optionFlags &= ~OptionManualDefensiveFire;
    window.RenameMenus();
    EXPECT_EQ(202, window.DrawnToolBar()->CommandAt(36));
    EXPECT_EQ(std::string(SideName(1)) + " (Automatic with Fog-of-War)",
              window.Commands().Action(1105)->text().toStdString());
}

// The key a menu entry shows after its text, in the form the tips give it; empty when it shows none.
QKeySequence ShownKey(const QAction& action) {
    QString shown = action.text().section('\t', 1);
    if (shown.isEmpty())
        return QKeySequence();
    shown.replace("Numpad ", "Num+");
    shown.replace(' ', '+');
    return QKeySequence::fromString(shown, QKeySequence::PortableText);
}

// The key a tool tip names in its closing brackets; empty when it names none.
QKeySequence TipKey(const QAction& action) {
    const QString tip = action.toolTip();
    const int open = tip.lastIndexOf(" (");
    if (open < 0 || !tip.endsWith(')'))
        return QKeySequence();
    const QKeySequence key =
        QKeySequence::fromString(tip.mid(open + 2, tip.size() - open - 3), QKeySequence::NativeText);
    return key.isEmpty() || key[0].key() == Qt::Key_unknown ? QKeySequence() : key;
}

void CollectEntries(QMenu& menu, std::vector<QAction*>& entries) {
    for (QAction* action : menu.actions()) {
        if (action->menu())
            CollectEntries(*action->menu(), entries);
        else if (!action->isSeparator())
            entries.push_back(action);
    }
}

// A menu entry shows the key that its tool tip names, as in both ways of play the Turn or Phase menu's
// Next does.
TEST_F(WindowTest, MenuEntriesShowTheKeysTheirTipsName) {
    MainWindow& window = ShowDemo(MakeWindow());
    for (const bool phased : {false, true}) {
        SCOPED_TRACE(phased ? "phased" : "turns");
        if (phased)
            window.Engine().optionFlags |= OptionManualDefensiveFire;
        else
            window.Engine().optionFlags &= ~OptionManualDefensiveFire;
        window.RenameMenus();
        std::vector<QAction*> entries;
        for (QAction* top : window.Menu()->actions())
            if (top->menu())
                CollectEntries(*top->menu(), entries);
        ASSERT_GT(entries.size(), 100u);
        for (const QAction* entry : entries) {
            const QKeySequence tip = TipKey(*entry);
            if (tip.isEmpty())
                continue;
            EXPECT_EQ(ShownKey(*entry).toString().toStdString(), tip.toString().toStdString())
                << entry->text().toStdString() << " / " << entry->toolTip().toStdString();
        }
    }
}

TEST_F(WindowTest, StartupOfTheDemoScenario) {
    MainWindow& window = MakeWindow();
    LoadDemo(window);
    ASSERT_TRUE(window.Startup());
    EXPECT_EQ(window.Engine().title.c_str(), window.windowTitle().toStdString());
    CharString status;
    window.GetStatusText(status);
    EXPECT_GT(status.Length(), 0);
    EXPECT_EQ(status.c_str(), window.StatusBar()->PaneText(0).toStdString());
    EXPECT_EQ(std::string(SideName(window.Engine().side)) + " Command Report",
              window.Phases()->Title().c_str());
    EXPECT_FALSE(window.Phases()->IsShown());
    EXPECT_EQ(std::string(SideName(0)) + " (Manual)", window.Commands().Action(1100)->text().toStdString());
    const HexPair centre = window.Engine().OrgCentre(nullptr);
    EXPECT_EQ(centre.x, window.View()->CurrentX());
    EXPECT_EQ(centre.y, window.View()->CurrentY());
    EXPECT_TRUE(window.CommandReport("", window.Engine().side));
    EXPECT_TRUE(window.Phases()->IsShown());
}

TEST_F(WindowTest, PlayModeZeroIsLocalAndSendsNothingAnywhere) {
    MainWindow& window = MakeWindow();
    EXPECT_TRUE(window.IsLocalControl());
    window.tripFireInProgress = true;
    EXPECT_FALSE(window.IsLocalControl());
    window.tripFireInProgress = false;
    window.SetPlayMode(ModemMenu::NoMode);
    window.ModemMove(1, 2, 3, 4);
    window.ModemBomb(5, 6);
    EXPECT_TRUE(sent.empty());
    // Recording: the bombardment goes out; the hex off the map has no state to send.
    window.SetPlayMode(ModemMenu::RecordBattle);
    window.ModemBomb(5, 6);
    EXPECT_EQ(std::vector<std::string>{"bomb 5 6"}, sent);
    CharString before;
    window.GetStatusText(before);
    GameEvents::Instance().Post(GameEvents::EndScenario, &window.Engine());
    CharString after;
    window.GetStatusText(after);
    EXPECT_EQ(std::string(before.c_str()) + " (Completed)", after.c_str());
}

TEST_F(WindowTest, ContinuousModeCommands) {
    MainWindow& window = MakeWindow();
    window.Commands().Execute(1707);
    EXPECT_FALSE(window.ContinuousMode());
    EXPECT_TRUE(ui.Questions().empty());
    window.Commands().Execute(1828);
    EXPECT_TRUE(window.ContinuousMode());
    EXPECT_TRUE(window.computerOpponentStart);
    window.Commands().Execute(1707);
    EXPECT_FALSE(window.ContinuousMode());
    EXPECT_TRUE(Asked("Continuous mode off"));
}

TEST_F(WindowTest, ReportSettingsPushAndPop) {
    MainWindow& window = MakeWindow();
    GameSettings& s = GameSettings::Instance();
    s.continuous.Set(true);
    QWidget dialog;
    window.PushReportSettings(&dialog, false, 500);
    EXPECT_TRUE(s.continuous.Get());
    EXPECT_EQ(&dialog, window.ReportParent());
    EXPECT_EQ(500, window.ReportDelay());
    window.PopReportSettings();
    EXPECT_EQ(&window, window.ReportParent());
    EXPECT_EQ(1024, window.ReportDelay());
    s.continuous.Set(false);
    window.PushReportSettings(&dialog, true, 1024);
    EXPECT_TRUE(s.continuous.Get());
    EXPECT_EQ(1024, window.SetDelay(1024)); // the same value keeps the saved one
    window.PopReportSettings();
    EXPECT_FALSE(s.continuous.Get());
}

TEST_F(WindowTest, MoveFireButtonFollowsTheModeAndTheCursorFollowsTheButton) {
    MainWindow& window = MakeWindow();
    GameSettings::Instance().cursorsize.Set(CursorSizeValue(2));
    EXPECT_EQ(2, window.View()->CursorIndex());
    window.Commands().Execute(1827);
    EXPECT_FALSE(window.IsMoveMode());
    window.Commands().Update(1827);
    EXPECT_TRUE(window.Commands().Action(1827)->isChecked());
    EXPECT_EQ(5, window.View()->CursorIndex());
    window.specialWeapon = 3;
    window.Commands().Update(1827);
    EXPECT_EQ(8, window.View()->CursorIndex());
    window.SetMode(true);
    window.Commands().Update(1827);
    EXPECT_FALSE(window.Commands().Action(1827)->isChecked());
    EXPECT_EQ(2, window.View()->CursorIndex());
    window.RestoreMode();
    EXPECT_FALSE(window.IsMoveMode());
    HexPositions path;
    EXPECT_TRUE(window.PathTo(path, 1, 1, 2, 2)); // no reachable hexes yet
}

TEST_F(WindowTest, ChangedHexMarksTheBattleAndBecomesCurrent) {
    MainWindow& window = MakeWindow();
    LoadDemo(window);
    window.Startup();
    window.SetModified(false);
    window.HexChanged(3, 4);
    EXPECT_TRUE(window.IsModified());
    EXPECT_EQ(3, window.View()->CurrentX());
    EXPECT_EQ(4, window.View()->CurrentY());
    window.Reset();
    EXPECT_FALSE(window.IsModified());
    window.SelectHex(-1, 99, true); // off the map: nothing changes
    EXPECT_EQ(3, window.View()->CurrentX());
}

TEST_F(WindowTest, ErrorMessageBeepsWhenTheSettingSaysSo) {
    MainWindow& window = MakeWindow();
    GameSettings::Instance().beep.Set(true);
    window.ErrorMessage("Units are not under your command");
    EXPECT_EQ(1, ui.Beeps());
    GameSettings::Instance().beep.Set(false);
    window.ErrorMessage("Units are not under your command");
    EXPECT_EQ(1, ui.Beeps());
    GameSettings::Instance().beep.Set(true);
}

} // namespace

namespace {

class NestedPumpTest : public tvktest::WindowFixture {
protected:
    // Runs the step inside a nested pump, as an action on the map runs what arrives meanwhile; false when
    // it did not run within a minute.
    static bool InsidePump(QWidget& window, const std::function<void()>& step) {
        bool ran = false;
        QTimer::singleShot(0, &window, [&]() {
            step();
            ran = true;
        });
        const QDeadlineTimer deadline(60000);
        while (!ran && !deadline.hasExpired())
            qx::PumpEvents();
        return ran;
    }
};

TEST_F(NestedPumpTest, IntroductionPlaysTheVideoThenTheCover) {
    WriteProfile("[Options]\nintro=1\n");
    Touch("Media/intro.avi");
    MakeWindow();
    EXPECT_EQ(2, ui.DialogsRun()); // the video, then the cover splash
    windows.clear();
    WriteProfile("[Options]\nintro=0\n");
    MakeWindow();
    EXPECT_EQ(2, ui.DialogsRun());
}

// A command given while the map shows an action is refused; the status line names it, and names it
// again once the action is over even when the action's end wrote the line meanwhile.
TEST_F(NestedPumpTest, ARefusedCommandIsNamedOnTheStatusLineAfterTheAction) {
    MainWindow& window = MakeWindow();
    const auto status = [&window]() { return window.StatusBar()->PaneText(0).toStdString(); };
    const std::string word = "Resolve Assault (Ctrl+P) was not taken";
    bool refused = false;
    std::string during;
    ASSERT_TRUE(InsidePump(window, [&]() {
        refused = !window.Commands().Execute(504);
        during = status();
        window.ShowMessage("the action's last report");
    }));
    ASSERT_TRUE(refused);
    EXPECT_EQ(during.rfind(word, 0), 0u) << during;
    EXPECT_TRUE(platformtest::RunUntil([&]() { return status().rfind(word, 0) == 0; }, 30)) << status();
}

// Every key whose command may be refused or kept during an action is named by what it does when the
// status line speaks of it: its menu entry, its tool tip, or the name its layer gave a key without either
// (Space, the keypad's moves).
TEST_F(NestedPumpTest, EveryKeyThatMayBeRefusedOrKeptIsNamedByItsCommand) {
    MainWindow& window = MakeWindow();
    const qx::CommandRouter& router = window.Commands();
    int keys = 0;
    for (const auto& [key, id] : router.Keys()) {
        if (!(router.IsGameChanging(id) || router.IsKeptWhileBusy(id)))
            continue;
        ++keys;
        EXPECT_NE(window.CommandName(id).toStdString(), "The command")
            << key.toString().toStdString() << " runs " << id;
    }
    EXPECT_GT(keys, 0);
    EXPECT_EQ(window.CommandName(1801).toStdString(), "Move Down Left (Num+1)");
    EXPECT_EQ(window.CommandName(1826).toStdString(), "Selection Dialog (Space)");
}

// A refusal on the status line lasts until the person's next command or the next phase, when the line
// shows the battle's state again; a command not taken during an action is not said again afterwards.
TEST_F(NestedPumpTest, ARefusalGivesWayToTheNextCommandOrPhase) {
    struct Row {
        const char* what;
        bool duringAction;
        bool nextPhase;
    };
    const Row rows[] = {
        {"a refused resolution, then Cancel Assault", false, false},
        {"a refused resolution, then the next phase", false, true},
        {"a command not taken during an action, then Cancel Assault", true, false},
        {"a command not taken during an action, then the next phase", true, true},
    };
    GameSettings::Instance().save.Set(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        windows.clear();
        MainWindow& window = ShowDemo(MakeWindow());
        const auto status = [&window]() { return window.StatusBar()->PaneText(0).toStdString(); };
        if (row.duringAction) {
            bool refused = false;
            ASSERT_TRUE(InsidePump(window, [&]() { refused = !window.Commands().Execute(504); }));
            ASSERT_TRUE(refused);
            ASSERT_NE(status().find("was not taken"), std::string::npos) << status();
        } else {
            ASSERT_TRUE(window.Commands().Execute(504));
            ASSERT_EQ(status(), "No defending hex has been specified");
        }
        if (row.nextPhase)
            ASSERT_TRUE(window.AdvanceNext(true));
        else
            ASSERT_TRUE(window.Commands().Execute(502));
        // The word on a command not taken waits for its action's end on a timer armed before this one.
        bool looked = false;
        QTimer::singleShot(1000, &window, [&looked]() { looked = true; });
        ASSERT_TRUE(platformtest::RunUntil([&]() { return looked; }, 30));
        CharString battle;
        window.GetStatusText(battle);
        EXPECT_EQ(status(), battle.c_str());
    }
    GameSettings::Instance().save.Set(true);
}

TEST_F(NestedPumpTest, RefusesGameChangingCommandsButNotSpeeds) {
    MainWindow& window = MakeWindow();
    int runs = 0;
    window.Commands().Add(202, [&]() { ++runs; });
    window.Commands().Add(1810, [&]() { ++runs; });
    bool next = true;
    bool faster = false;
    QTimer::singleShot(0, &window, [&]() {
        next = window.Commands().Execute(202);
        faster = window.Commands().Execute(1810);
    });
    const QDeadlineTimer deadline(60000);
    while (!faster && !deadline.hasExpired())
        qx::PumpEvents();
    ASSERT_TRUE(faster);
    EXPECT_FALSE(next);
    EXPECT_EQ(1, runs);
    EXPECT_TRUE(window.Commands().Execute(202));
}

} // namespace

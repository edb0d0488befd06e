// The game window's top layer: the map's mouse routed to the unit, fire and assault commands, the
// log-level keys and the pauses of the edge auto-scroll.
#include "Application.h"
#include "ArtDialog.h"
#include "ArtList.h"
#include "Direction.h"
#include "Draw.h"
#include "EventPump.h"
#include "HexInfo.h"
#include "LastBox.h"
#include "MainMenu.h"
#include "MapStatus.h"
#include "ParameterDialog.h"
#include "TvkTestSupport.h"

#include <QMenu>
#include <QMenuBar>
#include <cstdlib>

namespace {

// Records the unit commands the mouse reaches instead of carrying them out.
class RecordingWindow : public MainWindow {
public:
    // The list of calls is held by reference, so a test can read and clear it between clicks while
    // the window goes on adding to it.
    RecordingWindow(WindowServices services, std::vector<std::string>& calls)
        : MainWindow(std::move(services)), calls_(calls) {}

    // Nothing is passed on to the base class, so a recorded order changes neither units nor map,
    // and several clicks in one test start from the same position. The gun's own hex comes before
    // the target: "artillery 7 3,4 5,6".
    void ArtilleryFire(int unitId, HexPair unitHex, HexPair target) override {
        calls_.push_back("artillery " + std::to_string(unitId) + " " + HexText(unitHex) + " " +
                         HexText(target));
    }
    void DirectFire(int x, int y) override { calls_.push_back("fire " + HexText(x, y)); }
    void StepOrOrder(int x, int y) override { calls_.push_back("step " + HexText(x, y)); }
    void WalkOrOrder(int x, int y) override { calls_.push_back("walk " + HexText(x, y)); }
    // Stands in for the base class's own answer, so a test can put the window under remote control
    // by clearing the flag.
    bool IsLocalControl() override { return local; }

    static std::string HexText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    static std::string HexText(HexPair hex) { return HexText(hex.x, hex.y); }

    bool local = true;

private:
    std::vector<std::string>& calls_;
};

// Tests start from MakeBattle, which leaves a selected hot spot and three hexes around it with
// known contents. They then send clicks to the view and read the outcome in two places: calls for
// step, walk and fire orders, and ui.Questions() for assaults, which are not overridden and
// announce themselves in a box.
class MapMouseTest : public tvktest::WindowFixture {
protected:
    RecordingWindow& MakeRecordingWindow() {
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.sender = std::make_unique<tvktest::RecordingSender>(sent);
        services.screenWidth = [this]() { return screenWidth; };
        services.activeMaximised = [this]() { return maximised; };
        // The key lambdas read the fixture's members at each call, so a test that sets alt or ctrl
        // changes the very next click.
        services.altDown = [this]() { return alt; };
        services.ctrlDown = [this]() { return ctrl; };
        auto window = std::make_unique<RecordingWindow>(std::move(services), calls);
        // The reference is taken before the pointer is moved away; the window itself stays where
        // it is, so it remains valid.
        RecordingWindow& made = *window;
        Keep(std::move(window));
        return made;
    }

    // The demo with a side-0 stack at the hot spot, an enemy unit placed next to it and one placed
    // further off, and an empty hex next to it.
    RecordingWindow& MakeBattle() {
        // Finds the first side-0 stack with room around it and the first side-1 unit, then picks
        // the hexes near, empty and far relative to that stack, and only then places the enemy
        // copies.
        RecordingWindow& window = MakeRecordingWindow();
        ShowDemo(window);
        Control& engine = window.Engine();
        const Counter* enemy = nullptr;
        // The loop goes on until both have been found. The tests inside keep the first of each,
        // since one may turn up many columns before the other.
        for (int x = 0; x < engine.width && (!enemy || hot.x < 0); ++x)
            for (int y = 0; y < engine.height; ++y) {
                if (engine.OccupyingSide(x, y) == 1 && !enemy)
                    enemy = &engine.stacks(x, y).head->value;
                // Two free neighbours are needed, one to take the enemy unit and one to stay
                // empty.
                if (engine.OccupyingSide(x, y) == 0 && hot.x < 0 && FreeNeighbours(engine, x, y) >= 2)
                    hot = HexPair{x, y};
            }
        // The method returns a reference, so ASSERT, which needs a void function, cannot be used
        // here.
        EXPECT_TRUE(enemy && hot.x >= 0);
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                if (engine.ForcesInHex(x, y))
                    continue;
                // A direction from one hex to the other exists only when they touch, so More()
                // serves as the test of adjacency.
                const bool adjacent = DirectionSet(x, y, hot.x, hot.y).More();
                // Far lies three to five columns away, for a hot spot in column 10 in columns 5 to
                // 7 or 13 to 15. That is too far to be adjacent, and the row is not limited.
                const int dx = std::abs(x - hot.x);
                if (adjacent && near.x < 0)
                    near = HexPair{x, y};
                else if (adjacent && empty.x < 0)
                    empty = HexPair{x, y};
                else if (!adjacent && dx >= 3 && dx <= 5 && far.x < 0)
                    far = HexPair{x, y};
            }
        // The counter is copied before the stacks are changed, because enemy points into one of
        // them. The original stays in its hex.
        const Counter placed = *enemy;
        engine.PlaceCounter(placed, near.x, near.y);
        engine.PlaceCounter(placed, far.x, far.y);
        // The press makes this stack the hot spot, from which the later clicks and drags give
        // their orders.
        Press(window, hot);
        return window;
    }

    static int FreeNeighbours(const Control& engine, int x, int y) {
        int free = 0;
        for (int nx = x - 1; nx <= x + 1; ++nx)
            for (int ny = y - 1; ny <= y + 1; ++ny)
                if (engine.OnMap(nx, ny) && DirectionSet(x, y, nx, ny).More() && !engine.ForcesInHex(nx, ny))
                    ++free;
        return free;
    }

    static QPoint At(MainWindow& window, HexPair hex) {
        const Draw& view = *window.View();
        // The hex centre is in map pixels and the mouse in window pixels: a centre at 500 with the
        // map scrolled by 200 gives 300.
        return QPoint(view.HexCentreX(hex.x, hex.y) - view.ScrollPixelX(),
                      view.HexCentreY(hex.x, hex.y) - view.ScrollPixelY());
    }
    static void Press(MainWindow& window, HexPair hex) { window.View()->OnLButtonDown(At(window, hex)); }
    static void RightClick(MainWindow& window, HexPair hex) { window.View()->OnRButtonDown(At(window, hex)); }
    static void DragTo(MainWindow& window, HexPair from, HexPair to) {
        Press(window, from);
        // The drop point is worked out after the press, so a scroll caused by the press is already
        // taken into account.
        window.View()->OnLButtonUp(At(window, to));
    }
    // Looks through all the boxes of the test, so once true it stays true. Tests that expect a
    // second assault compare the number of boxes instead.
    bool Assaulted() const {
        for (const auto& question : ui.Questions())
            if (question.caption == "Assault Status")
                return true;
        return false;
    }
    // The option for manual defensive fire is what makes play phased. Only its bit is changed, and
    // the phase is set directly without playing through a turn.
    static void SetPlay(MainWindow& window, bool phased, int phase) {
        Control& engine = window.Engine();
        if (phased)
            engine.optionFlags |= OptionManualDefensiveFire;
        else
            engine.optionFlags &= ~OptionManualDefensiveFire;
        engine.phase = phase;
    }

    std::vector<std::string> calls;
    bool alt = false;
    bool ctrl = false;
    // An x of -1 means not found yet; MakeBattle fills each hex only while it is negative.
    HexPair hot{-1, -1};
    HexPair near{-1, -1};
    HexPair empty{-1, -1};
    HexPair far{-1, -1};
};

TEST_F(MapMouseTest, RightClickOnANeighbouringEnemyAssaultsOnlyWhenAssaultsAreAllowed) {
    RecordingWindow& window = MakeBattle();
    // Checks the position first, since a wrong setup would make each case below fail for a
    // misleading reason.
    ASSERT_EQ(0, window.Engine().OccupyingSide(hot.x, hot.y));
    ASSERT_EQ(1, window.Engine().OccupyingSide(near.x, near.y));
    struct Case {
        const char* name;
        bool phased;
        int phase;
        bool alt;
        bool assaults;
    };
    // In phased play only the Assault phase allows the assault, in unphased play Movement does
    // too, and Alt turns either back into a step.
    const Case cases[] = {
        {"phased, Movement", true, MovementPhase, false, false},
        {"phased, Assault", true, AssaultPhase, false, true},
        {"phased, Assault, Alt", true, AssaultPhase, true, false},
        {"not phased", false, MovementPhase, false, true},
        {"not phased, Alt", false, MovementPhase, true, false},
    };
    for (const Case& c : cases) {
        SetPlay(window, c.phased, c.phase);
        alt = c.alt;
        calls.clear();
        const size_t asked = ui.Questions().size();
        RightClick(window, near);
        // The count is compared first, because the last box may still be the one from an earlier
        // case.
        const bool assaulted =
            ui.Questions().size() > asked && test_support::LastBox(ui).caption == "Assault Status";
        EXPECT_EQ(c.assaults, assaulted) << c.name;
        if (c.assaults)
            EXPECT_TRUE(calls.empty()) << c.name;
        else
            EXPECT_EQ(std::vector<std::string>{"step " + RecordingWindow::HexText(near)}, calls) << c.name;
    }
}

TEST_F(MapMouseTest, RightClickAndDropOnAnyHexElseStepOrWalk) {
    RecordingWindow& window = MakeBattle();
    SetPlay(window, false, MovementPhase);
    RightClick(window, empty);
    RightClick(window, far);
    // A drop gives orders to the selected units only, so the stack is selected anew before each
    // drag.
    window.SelectAllUnits();
    DragTo(window, hot, far);
    window.SelectAllUnits();
    DragTo(window, hot, empty);
    const std::vector<std::string> expected = {
        "step " + RecordingWindow::HexText(empty), "step " + RecordingWindow::HexText(far),
        "walk " + RecordingWindow::HexText(far), "walk " + RecordingWindow::HexText(empty)};
    EXPECT_EQ(expected, calls);
    EXPECT_FALSE(Assaulted());
}

TEST_F(MapMouseTest, WhileTheArtilleryDialogShowsAGunTheRightClickFiresIt) {
    RecordingWindow& window = MakeBattle();
    SetPlay(window, true, OffensiveFirePhase);
    ASSERT_TRUE(window.Commands().Execute(316));
    ArtDialog& dialog = *window.ArtilleryDialog();
    ASSERT_TRUE(dialog.isVisible());
    ASSERT_GT(dialog.List()->EntryCount(), 0);
    dialog.List()->setCurrentRow(0);
    // The entry is copied, so the expected text does not depend on what firing does to the
    // dialog's list.
    const ArtEntry gun = *dialog.List()->Entry(0);
    ctrl = true; // the gun fires in move and in fire mode alike
    RightClick(window, far);
    // The shot starts from the gun's own hex, not from the hot spot.
    EXPECT_EQ(std::vector<std::string>{"artillery " + std::to_string(gun.unitId) + " " +
                                       RecordingWindow::HexText(gun.x, gun.y) + " " +
                                       RecordingWindow::HexText(far)},
              calls);
    // The edge auto-scroll must not be left paused once the shot has been ordered.
    EXPECT_FALSE(qx::_pause_auto_scrollX);
    // Hidden, the dialog leaves the window in the fire mode it chose.
    dialog.hide();
    ctrl = false;
    calls.clear();
    RightClick(window, far);
    EXPECT_EQ(std::vector<std::string>{"fire " + RecordingWindow::HexText(far)}, calls);
}

TEST_F(MapMouseTest, CtrlInvertsMoveAndFireForTheRightClickAndTheDrop) {
    RecordingWindow& window = MakeBattle();
    SetPlay(window, false, MovementPhase);
    ctrl = true;
    RightClick(window, empty);
    window.SelectAllUnits();
    DragTo(window, hot, far);
    const std::vector<std::string> fired = {"fire " + RecordingWindow::HexText(empty),
                                            "fire " + RecordingWindow::HexText(far)};
    EXPECT_EQ(fired, calls);
    // In fire mode, Ctrl gives back the move: the neighbouring enemy is assaulted.
    window.SetMode(false);
    calls.clear();
    RightClick(window, near);
    EXPECT_TRUE(calls.empty());
    // No assault came earlier in this test, so the box can only be from the click above.
    EXPECT_TRUE(Assaulted());
    ctrl = false;
    RightClick(window, near);
    EXPECT_EQ(std::vector<std::string>{"fire " + RecordingWindow::HexText(near)}, calls);
}

TEST_F(MapMouseTest, DropWithoutSelectedUnitsOnlyMovesTheHotSpot) {
    RecordingWindow& window = MakeBattle();
    // Without a selection the drag has nobody to order, which leaves its effect on the hot spot
    // and the panel to be seen alone.
    window.Panel()->SelectAll(false);
    DragTo(window, hot, empty);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Assaulted());
    EXPECT_EQ(empty.x, window.View()->CurrentX());
    EXPECT_EQ(empty.y, window.View()->CurrentY());
    EXPECT_EQ(QPoint(empty.x, empty.y), window.Panel()->ShownHex());
}

TEST_F(MapMouseTest, DropOnANeighbouringEnemyOrAssaultMarkAssaultsInAnyPhase) {
    RecordingWindow& window = MakeBattle();
    // In this phase a right click on the same enemy would only step; the drop does not depend on
    // the phase.
    SetPlay(window, true, MovementPhase);
    window.SelectAllUnits();
    DragTo(window, hot, near);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Assaulted());
    // A hex that offensive fire emptied may be assaulted; one further off is walked to.
    window.Engine().SetHexFlag(empty.x, empty.y, HexEmptiedByFire);
    const size_t asked = ui.Questions().size();
    window.SelectAllUnits();
    DragTo(window, hot, empty);
    // Assaulted() is already true from the first drop, so only a growing number of boxes shows the
    // second assault.
    EXPECT_GT(ui.Questions().size(), asked);
    EXPECT_TRUE(calls.empty());
    // The mark alone is not enough: far carries it and even holds an enemy, but it is not
    // adjacent, so the units walk.
    window.Engine().SetHexFlag(far.x, far.y, HexEmptiedByFire);
    window.SelectAllUnits();
    DragTo(window, hot, far);
    EXPECT_EQ(std::vector<std::string>{"walk " + RecordingWindow::HexText(far)}, calls);
}

TEST_F(MapMouseTest, RemoteControlRefusesMapCommands) {
    RecordingWindow& window = MakeBattle();
    window.local = false;
    window.SelectAllUnits();
    RightClick(window, empty);
    // Read at once, because later commands write to the same pane.
    EXPECT_EQ("Invalid command while under Remote Control", window.StatusBar()->PaneText(0).toStdString());
    DragTo(window, hot, empty);
    window.OnMapDoubleClick();
    EXPECT_EQ("Cannot select units while under Remote Control",
              window.StatusBar()->PaneText(0).toStdString());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(hot.x, window.View()->CurrentX());
}

// A click that arrives while a pause pumps events would start a command inside the one that paused.
TEST_F(MapMouseTest, ClicksDuringANestedPumpAreIgnored) {
    RecordingWindow& window = MakeBattle();
    SetPlay(window, false, MovementPhase);
    window.SelectAllUnits();
    bool ran = false;
    bool busy = false;
    // The queued call is delivered by PumpEvents itself, so the clicks arrive while the pump is
    // still running, as they would during a pause.
    QMetaObject::invokeMethod(
        &window,
        [&]() {
            busy = qx::PumpBusy();
            RightClick(window, empty);
            DragTo(window, hot, far);
            ran = true;
        },
        Qt::QueuedConnection);
    // The limit makes a call that is never delivered fail the test instead of hanging it.
    for (int i = 0; i < 100 && !ran; ++i)
        qx::PumpEvents();
    // Without this, an empty list of calls would also pass if the clicks had never been sent.
    ASSERT_TRUE(ran);
    EXPECT_TRUE(busy);
    EXPECT_EQ(hot.x, window.View()->CurrentX());
    EXPECT_TRUE(calls.empty());
    // The same click works once the pump has returned, so it was the pump that held it back and
    // not the position.
    RightClick(window, empty);
    EXPECT_EQ(std::vector<std::string>{"step " + RecordingWindow::HexText(empty)}, calls);
}

TEST_F(MapMouseTest, DoubleClickSelectsTheWholeStack) {
    RecordingWindow& window = MakeBattle();
    window.Panel()->SelectAll(false);
    ASSERT_TRUE(window.Panel()->SelectedIndices().empty());
    // The double click is given no hex; it acts on the hot spot that MakeBattle pressed.
    window.OnMapDoubleClick();
    int count = 0;
    for (const ListNode<Counter>* node = window.Engine().stacks(hot.x, hot.y).head; node; node = node->next)
        ++count;
    EXPECT_EQ(static_cast<size_t>(count), window.Panel()->SelectedIndices().size());
}

class MainWindowTest : public tvktest::WindowFixture {
protected:
    // The log level and the pause flag belong to the whole process, so they are put back here,
    // where it also happens after a failed test, before the next test can see them.
    void TearDown() override {
        qx::_loglevel = 0;
        qx::_pause_auto_scrollX = false;
        tvktest::WindowFixture::TearDown();
    }
};

TEST_F(MainWindowTest, CtrlAltDigitsSetTheLogLevelAndCtrlAltFunctionKeysDoNothing) {
    MainWindow& window = MakeWindow();
    for (int level = 0; level <= 9; ++level) {
        // Qt numbers the digit keys in sequence, so Key_0 + 7 is the 7 key and must set level 7.
        EXPECT_TRUE(
            window.Commands().TranslateKey(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_0 + level))));
        EXPECT_EQ(level, qx::_loglevel);
    }
    // The loop leaves level 9; starting again from 0 shows whether a function key changes it.
    qx::_loglevel = 0;
    const int delay = qx::_delay;
    // F1 to F12 are also in sequence. TranslateKey returns true, so the keys are taken, yet
    // neither the delay nor the log level moves.
    for (int key = 0; key < 12; ++key)
        EXPECT_TRUE(
            window.Commands().TranslateKey(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_F1 + key))));
    EXPECT_EQ(delay, qx::_delay);
    EXPECT_EQ(0, qx::_loglevel);
}

TEST_F(MainWindowTest, AutoScrollPausesWhileInactiveOrInAMenu) {
    MainWindow& window = MakeWindow();
    window.OnActivateApp(false);
    EXPECT_TRUE(qx::_pause_auto_scrollX);
    window.OnActivateApp(true);
    EXPECT_FALSE(qx::_pause_auto_scrollX);
    QMenu* settings = window.Menu()->actions()[mainmenu::Settings]->menu();
    ASSERT_TRUE(settings);
    // The menu's signals are sent by hand, so the pause can be tested without a menu opening on
    // the screen.
    emit settings->aboutToShow();
    EXPECT_TRUE(qx::_pause_auto_scrollX);
    emit settings->aboutToHide();
    EXPECT_FALSE(qx::_pause_auto_scrollX);
}

TEST_F(MainWindowTest, ParameterDataAndAbout) {
    MainWindow& window = MakeWindow();
    LoadDemo(window);
    // The dialog is used through this pointer below, so a null must end the test here.
    ASSERT_TRUE(window.Parameters());
    EXPECT_TRUE(window.Commands().Execute(1603));
    EXPECT_FALSE(window.Parameters()->Report().empty());
    EXPECT_TRUE(window.Commands().Execute(1608));
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ("About Morvane", test_support::LastBox(ui).caption);
    const std::string version =
        std::string(TitleTableRow(0).displayTitle) + ", Version " + VersionText() + "\n";
    // A position of 0 means the box's text begins with the title and version; more lines may
    // follow.
    EXPECT_EQ(0u, test_support::LastBox(ui).text.find(version));
    // An empty version would still match the text built from it above, so it is ruled out
    // separately.
    EXPECT_STRNE("", VersionText());
    // -V prints the same version.
    EXPECT_NE(std::string::npos, VersionLine().find(std::string(" ") + VersionText() + " "));
}

} // namespace

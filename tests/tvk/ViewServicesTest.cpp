// What the game window asks of its map view: the settings reach the view's switches, hexes are scrolled
// to, the map message and the overlay are cleared, the ground condition follows the scenario, and the
// view modes change around the hex the player expects.
#include "Draw.h"
#include "TvkTestSupport.h"

#include <QApplication>

namespace {

// The tests drive a real MainWindow through settings, menu commands, global state and its own
// methods, then read the outcome from the Draw view that the window owns. Order matters in them: a
// profile or a setting is put in place before the window that has to honour it, and the demo is
// loaded before Startup or Reset act on it. GameSettings and the qx variables are shared by the
// whole program and outlive a window, so a test that changes them can affect the next one.
class ViewServicesTest : public tvktest::WindowFixture {
protected:
    // The window with the demo scenario, shown at a size that leaves room to scroll.
    MainWindow& ShownDemo() { return ShowDemo(MakeWindow()); }
    // Integer division counts whole columns only: a viewport 500 wide with a pitch of 48 gives 10.
    // The result depends on the window's current size and pitch, so it is read after the window is
    // shown.
    static int Columns(const Draw& view) { return view.viewport()->width() / view.ColumnPitch(); }
    static int Rows(const Draw& view) { return view.viewport()->height() / view.RowPitch(); }
};

struct SwitchCase {
    const char* name;
    // A pointer to member, so one loop can reach a different option of the same settings object in
    // each row.
    GameOptions::TypedOption<bool> GameSettings::*option;
    bool (*shown)(const Draw&);
};

TEST_F(ViewServicesTest, BooleanSettingsReachTheViewBothWays) {
    MainWindow& window = MakeWindow();
    const Draw& view = *window.View();
    const SwitchCase cases[] = {
        {"blink", &GameSettings::blink, [](const Draw& v) { return v.ShowsBlink(); }},
        {"smooth", &GameSettings::smooth, [](const Draw& v) { return v.IsSmoothScroll(); }},
        {"icons", &GameSettings::icons, [](const Draw& v) { return v.UnitIconsOn(); }},
        {"outlines", &GameSettings::outlines, [](const Draw& v) { return v.ShowsHexOutlines(); }},
        {"highlight", &GameSettings::highlight, [](const Draw& v) { return v.AltHighlightOn(); }},
        {"divisional", &GameSettings::divisional, [](const Draw& v) { return v.DivisionalMarkingsOn(); }},
        {"altlabels", &GameSettings::altlabels, [](const Draw& v) { return v.ShowsAltLabelStyle(); }},
        {"counters", &GameSettings::counters, [](const Draw& v) { return v.Counters3DOn(); }},
        {"slopes", &GameSettings::slopes, [](const Draw& v) { return v.ShowsSlopes(); }},
        {"contours", &GameSettings::contours, [](const Draw& v) { return v.ShowsContours(); }},
        {"areas", &GameSettings::areas, [](const Draw& v) { return v.ShowsAreas(); }},
        {"nightshading", &GameSettings::nightshading, [](const Draw& v) { return v.ShowsNightShading(); }},
    };
    GameSettings& s = GameSettings::Instance();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference matters: Set has to act on the shared settings, not on a copy.
        auto& option = s.*c.option;
        // The row flips whatever value it finds, so it assumes no default, and it ends by putting
        // that value back.
        const bool start = option.Get();
        EXPECT_EQ(start, c.shown(view));
        option.Set(!start);
        EXPECT_EQ(!start, c.shown(view));
        option.Set(start);
        EXPECT_EQ(start, c.shown(view));
    }
}

TEST_F(ViewServicesTest, TheProfileSetsTheViewAtCreation) {
    // Written before MakeWindow, because the values have to be there when the view is created; no
    // option is set afterwards.
    WriteProfile("[Options]\nintro=0\noutlines=0\nblink=0\nareas=1\nnightshading=0\ncounters=0\nlabels=2\n"
                 "smooth=1\n");
    MainWindow& window = MakeWindow();
    const Draw& view = *window.View();
    EXPECT_FALSE(view.ShowsHexOutlines());
    EXPECT_FALSE(view.ShowsBlink());
    EXPECT_TRUE(view.ShowsAreas());
    EXPECT_FALSE(view.ShowsNightShading());
    EXPECT_FALSE(view.Counters3DOn());
    EXPECT_TRUE(view.IsSmoothScroll());
    EXPECT_EQ(2, view.LabelMode());
}

TEST_F(ViewServicesTest, SelectHexCentresAndMoveToHexScrollsOnlyWhenNeeded) {
    GameSettings::Instance().smooth.Set(false);
    MainWindow& window = ShownDemo();
    Draw& view = *window.View();
    const int w = Columns(view);
    const int h = Rows(view);
    ASSERT_GT(view.LastColumn(), 2);
    ASSERT_GT(view.LastRow(), 2);
    // A hex whose centring needs no clamp.
    const int x = w / 2 + 1;
    const int y = h / 2 + 1;
    window.SelectHex(x, y, true);
    EXPECT_EQ(x, view.CurrentX());
    EXPECT_EQ(y, view.CurrentY());
    // With 11 columns, x is 11 / 2 + 1 = 6 and the expected origin is 6 - 5 = 1. The origin is 1
    // for any width, just clear of the map's edge at 0.
    EXPECT_EQ(x - w / 2, view.ColumnPos());
    EXPECT_EQ(y - h / 2, view.RowPos());
    // A neighbour inside the middle half of the window leaves the view where it is.
    window.MoveToHex(x + 1, y, false);
    // The current hex moves on although the origin stays, so the two are checked separately.
    EXPECT_EQ(x + 1, view.CurrentX());
    EXPECT_EQ(x - w / 2, view.ColumnPos());
    EXPECT_EQ(y - h / 2, view.RowPos());
    // Off the map nothing moves.
    window.SelectHex(-1, 999, true);
    EXPECT_EQ(x - w / 2, view.ColumnPos());
    // Still the hex that MoveToHex chose: a refused hex must leave the selection alone as well as
    // the scroll position.
    EXPECT_EQ(x + 1, view.CurrentX());
}

// The view runs at top speed while the side to play has no delay, by the slot that side reads, and never
// while the game is paused.
TEST_F(ViewServicesTest, TheViewRunsAtTopSpeedWhenTheSideToPlayHasNoDelay) {
    MainWindow& window = ShownDemo();
    const Draw& view = *window.View();
    const int side = window.Engine().side;
    // Each row puts a zero in one slot and asks whether the side to play reads it. In the second
    // row the zero is the computer's while a person plays, so it does not count; in the fourth a
    // delay of 1 is enough to lose top speed.
    const struct {
        bool ai;
        int delay;
        int delayAI;
        bool paused;
        bool top;
    } cases[] = {{false, 0, 512, false, true},
                 {false, 512, 0, false, false},
                 {true, 512, 0, false, true},
                 {true, 0, 1, false, false},
                 {false, 0, 0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "A/I " << c.ai << ", delays " << c.delay << "/" << c.delayAI
                                        << (c.paused ? ", paused" : ""));
        qx::_isai[side] = c.ai;
        qx::_delay = c.delay;
        qx::_delay_isai = c.delayAI;
        qx::_in_pause = c.paused;
        EXPECT_EQ(view.AtTopSpeed(), c.top);
        // Cleared in every pass, since the last row sets it and the variable outlives this window.
        qx::_in_pause = false;
    }
}

TEST_F(ViewServicesTest, RoamingCommandAndTheMapMessage) {
    MainWindow& window = ShownDemo();
    Draw& view = *window.View();
    EXPECT_FALSE(view.IsRoaming());
    EXPECT_TRUE(window.Commands().Execute(1708));
    EXPECT_TRUE(view.IsRoaming());
    view.SetMessage("Blocked", 3, 4);
    window.ClearMessage();
    EXPECT_EQ(0, view.Message().Length());
    // The hex must go with the text; (-1, -1) stands for no hex, as (0, 0) could be a real one.
    EXPECT_EQ(QPoint(-1, -1), view.MessageHex());
}

TEST_F(ViewServicesTest, StartupTakesTheGroundAndResetDropsTheOverlayAndTheAI) {
    MainWindow& window = MakeWindow();
    LoadDemo(window);
    // Set after the load, which could replace it, and before Startup, which hands it to the view.
    window.Engine().condition = ConditionMud;
    window.Startup();
    EXPECT_EQ(ConditionMud, window.View()->GroundCondition());
    window.View()->SetOverlayMode(Draw::OverlayVisible);
    window.Engine().aiOn[1] = 1;
    window.Reset();
    EXPECT_EQ(Draw::OverlayNone, window.View()->Overlay());
    EXPECT_EQ(0, window.Engine().aiOn[1]);
    // Reset with no overlay leaves it off.
    window.Reset();
    EXPECT_EQ(Draw::OverlayNone, window.View()->Overlay());
}

TEST_F(ViewServicesTest, ChangeViewKeepsTheWindowCentreWithAltElseCentresTheCurrentHex) {
    bool alt = false;
    WindowServices services;
    services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
    // The lambda captures by reference, so assigning alt later changes what the window reads, with
    // no real key held.
    services.altDown = [&alt]() { return alt; };
    Keep(std::make_unique<MainWindow>(std::move(services)));
    MainWindow& window = ShowDemo(*windows.back());
    Draw& view = *window.View();
    // Starting from mode 2 makes both later calls real changes of mode.
    window.ChangeView(2, false);
    window.SelectHex(6, 5, false);
    // Taken before the mode changes, because the number of columns and rows that fit depends on
    // the pitch at that moment.
    const QPoint centre(view.ColumnPos() + Columns(view) / 2, view.RowPos() + Rows(view) / 2);
    alt = true;
    window.ChangeView(1, false);
    EXPECT_EQ(1, view.ViewMode());
    // CentreOrigin is asked after the change, so the expected origin is worked out in the new
    // mode.
    EXPECT_EQ(QPoint(view.ColumnPos(), view.RowPos()), view.CentreOrigin(centre.x(), centre.y()));
    alt = false;
    window.ChangeView(2, false);
    EXPECT_EQ(2, view.ViewMode());
    EXPECT_EQ(QPoint(view.ColumnPos(), view.RowPos()), view.CentreOrigin(6, 5));
}

} // namespace

/*
 * Drives the editor window by command numbers, key sequences and direct size calls, then reads
 * back its toolbar, menus, layout, title and dialogs. A test first calls Start, which builds the
 * window from the profile and from hooks that stand in for the screen width and the Ctrl key, so
 * settings and hooks must be ready before it. Commands().Execute then changes the state, and
 * Commands().Update brings an action's check mark up to date before it is read. The layout is read
 * after OnSize has been called with a fixed client size.
 */
#include "Draw.h"
#include "EditTestSupport.h"
#include "HexInfo.h"
#include "JumpDialog.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "ParameterDialog.h"
#include "xmfc/FlowToolBar.h"

#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <vector>

namespace {
using edittest::WindowFixture;

// Gives the command numbers in button order; a separator appears as 0, so the size of the result
// counts separators too.
std::vector<int> ToolBarIds(const FlowToolBar& bar) {
    std::vector<int> ids;
    for (int i = 0; i < bar.ButtonCount(); ++i)
        ids.push_back(bar.CommandAt(i));
    return ids;
}

// An action knows the widgets it was added to, so a QMenu among them means that a menu shows it; a
// holder of another kind, such as a toolbar, does not count.
bool InMenus(QMenuBar* bar, QAction* action) {
    for (QObject* holder : action->associatedObjects())
        if (qobject_cast<QMenu*>(holder))
            return true;
    return false;
}

TEST_F(WindowFixture, TheToolBarFollowsTheScreenWidthAndComplete) {
    // The widths stand on both sides of the two steps: 1023 to 1024 goes from 33 to 46 entries,
    // 1279 to 1280 from 46 to 48. The last row shows that the complete option gives 48 even at
    // 800.
    const struct {
        int width;
        bool complete;
        size_t entries;
        bool help;
    } cases[] = {{1023, false, 33, false},
                 {1024, false, 46, false},
                 {1279, false, 46, false},
                 {1280, false, 48, true},
                 {800, true, 48, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        profile->SetInt("Options", "complete", c.complete ? 1 : 0);
        // The hook keeps its own copy of the number and so does not refer to the loop's table
        // entry.
        const int width = c.width;
        Start({}, edit::WindowHooks{[width] { return width; }, {}});
        const std::vector<int> ids = ToolBarIds(*window->ToolBar());
        EXPECT_EQ(ids.size(), c.entries);
        EXPECT_EQ(ids.front(), 1801);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 1501), c.help ? 1 : 0);
        EXPECT_EQ(std::vector<int>(ids.end() - 5, ids.end()), std::vector<int>(5, 0)) << "five separators";
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 101), c.entries == 33 ? 0 : 1);
        // The window goes before the next round, so that each width and option meets a newly built
        // bar.
        window.reset();
    }
}

TEST_F(WindowFixture, CompleteToolbarRebuildsTheBarAtOnce) {
    Start({}, edit::WindowHooks{[] { return 1023; }, {}});
    EXPECT_EQ(window->ToolBar()->ButtonCount(), 33);
    // At width 1023 the bar starts with 33 entries; the command turns the complete option on and
    // the same window shows 48, without a new Start.
    window->Commands().Execute(1210);
    EXPECT_EQ(window->ToolBar()->ButtonCount(), 48);
    window->Commands().Update(1210);
    EXPECT_TRUE(window->Commands().Action(1210)->isChecked());
}

TEST_F(WindowFixture, TheToolBarWrapsAtASeparatorWhenNarrow) {
    Start({}, edit::WindowHooks{[] { return 1280; }, {}});
    const FlowToolBar& bar = *window->ToolBar();
    window->WrapToolBar(4000);
    EXPECT_EQ(bar.Rows(), 1);
    window->WrapToolBar(400);
    EXPECT_GT(bar.Rows(), 1);
    // A wrap is reported on the separator that ends a row, so its right edge must still lie within
    // the 400 pixels.
    for (int i = 0; i < bar.ButtonCount(); ++i)
        if (bar.Wraps(i)) {
            EXPECT_TRUE(bar.IsSeparator(i)) << i;
            EXPECT_LE(bar.ItemRect(i).right(), 400) << i;
        }
}

TEST_F(WindowFixture, TheLayoutFollowsThePanelPositionAndFullScreen) {
    Start();
    // The toolbar's height depends on the platform's style, so the expected rectangles are built
    // from its size hint and not from a fixed number.
    const int top = window->ToolBar()->sizeHint().height();
    const int w = 1000;
    const int h = 700;
    const int work = h - top;
    // The panel takes 188 pixels at the left or right, or 125 at the top or bottom, and the map
    // gets the rest. For 1401 the panel spans x 0 to 188 and the map starts at 188 with a width of
    // 1000 - 188 = 812.
    const struct {
        int command;
        QRect panel, map;
    } cases[] = {
        {1401, QRect(0, top, 188, work), QRect(188, top, w - 188, work)},
        {1402, QRect(w - 188, top, 188, work), QRect(0, top, w - 188, work)},
        {1403, QRect(0, top, w, 125), QRect(0, top + 125, w, work - 125)},
        {1404, QRect(0, top + work - 125, w, 125), QRect(0, top, w, work - 125)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        window->Commands().Execute(c.command);
        window->Commands().Update(c.command);
        EXPECT_TRUE(window->Commands().Action(c.command)->isChecked());
        window->OnSize(0, w, h);
        EXPECT_EQ(window->Panel()->geometry(), c.panel);
        EXPECT_EQ(window->View()->geometry(), c.map);
        EXPECT_FALSE(window->Panel()->isHidden());
    }
    // The panel position is still that of 1404 here; with the panel hidden the map takes the whole
    // work area, below a toolbar that stays.
    window->Commands().Execute(906);
    window->OnSize(0, w, h);
    EXPECT_TRUE(window->FullScreen());
    EXPECT_TRUE(window->Panel()->isHidden());
    EXPECT_EQ(window->View()->geometry(), QRect(0, top, w, work));
    EXPECT_FALSE(window->ToolBar()->isHidden());
    EXPECT_FALSE(window->StatusBar()->isHidden()) << "only the panel goes";
    // The same command leaves full screen again, and 1401 puts the panel back at the left. A
    // client of 150 would leave 150 - 188 = -38 for the map, which is held at 0.
    window->Commands().Execute(906);
    window->Commands().Execute(1401);
    window->OnSize(0, 150, h);
    EXPECT_EQ(window->View()->geometry().width(), 0) << "a client narrower than the panel leaves no map";
}

TEST_F(WindowFixture, TheMenusLeaveOutTheItemsOfOtherTitles) {
    Start();
    for (const int id : {507, 508, 509, 503, 321, 322, 323, 317, 401})
        EXPECT_FALSE(InMenus(window->Menu(), window->Commands().Action(id))) << id;
    EXPECT_EQ(window->Commands().Action(522)->text(), "Establish High Walls");
    EXPECT_EQ(window->Commands().Action(518)->text(), "Establish Bridge/Wall Damage");
    // A command that does belong in a menu, so that the checks above cannot pass merely because
    // InMenus finds nothing.
    EXPECT_TRUE(InMenus(window->Menu(), window->Commands().Action(204)));
}

TEST_F(WindowFixture, PlaceModeFlipsAndCtrlInvertsIt) {
    bool ctrl = false;
    // The hook refers to the local variable, so the test can press and release Ctrl after the
    // window is built.
    Start({}, edit::WindowHooks{{}, [&ctrl] { return ctrl; }});
    EXPECT_TRUE(window->IsPlaceMode());
    ctrl = true;
    EXPECT_FALSE(window->IsPlaceMode());
    // With Ctrl still held, the flip to the other mode reads as place mode; releasing Ctrl then
    // shows the flipped mode itself.
    window->Commands().Execute(1801);
    EXPECT_TRUE(window->IsPlaceMode());
    ctrl = false;
    EXPECT_FALSE(window->IsPlaceMode());
}

TEST_F(WindowFixture, TheTitleNamesTheFileAndTheScenario) {
    Start(edittest::DemoScenario);
    EXPECT_EQ(window->windowTitle().toStdString(),
              std::string("Valcresse.scn - ") + window->Engine().title.c_str());
}

TEST_F(WindowFixture, AboutAndHelp) {
    Start();
    window->Commands().Execute(1503);
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ(test_support::LastBox(ui).caption, "About ");
    // A search backwards from position 0 can match at the start alone, so this checks the prefix
    // and leaves the version number open.
    EXPECT_EQ(test_support::LastBox(ui).text.rfind("Vellmar Scenario Editor, Version ", 0), 0u);
    const char* const manuals[] = {"qxedit.pdf", "dorsedit.pdf", "vlredit.pdf"};
    for (int era = 0; era < 3; ++era) {
        SetTitleEra(era);
        EXPECT_EQ(edit::ApplWindow::EditorManual(), std::string(manuals[era]));
    }
}

TEST_F(WindowFixture, HelpMenuAndKeysOfTheTopLayer) {
    Start(edittest::DemoScenario);
    window->Commands().TranslateKey(QKeySequence(Qt::Key_F2));
    ASSERT_NE(window->Parameters(), nullptr);
    EXPECT_TRUE(window->Parameters()->isVisible()) << "the parameter report shows itself";
    window->Commands().TranslateKey(QKeySequence(Qt::Key_J));
    ASSERT_NE(window->Jump(), nullptr);
    EXPECT_TRUE(window->Jump()->isVisible());
    window->Commands().TranslateKey(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3));
    EXPECT_EQ(qx::_loglevel, 3);
    // The log level is global to the process and would otherwise carry over into later tests.
    qx::_loglevel = 0;
}

TEST_F(WindowFixture, ADoubleClickSelectsEveryUnitOfTheHex) {
    Start(edittest::DemoScenario);
    const Control& engine = window->Engine();
    // Negative means not found; both loop conditions test x, so the search stops at the first
    // stack of two or more.
    int x = -1;
    int y = -1;
    for (int i = 0; i < engine.width && x < 0; ++i)
        for (int j = 0; j < engine.height && x < 0; ++j)
            if (ListCount(engine.stacks(i, j)) > 1) {
                x = i;
                y = j;
            }
    ASSERT_GE(x, 0) << "the demo has a stack of two or more";
    // The hot spot selects the hex that the double click, which takes no position, acts on.
    window->MakeHotSpot(x, y);
    window->OnMapDoubleClick();
    EXPECT_EQ(window->Panel()->SelectedIndices().size(), static_cast<size_t>(ListCount(engine.stacks(x, y))));
}

} // namespace

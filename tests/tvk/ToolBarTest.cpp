// The tool bar: the kind the settings choose and the row breaks for the frame's width and the screen.
#include "TvkTestSupport.h"
#include "xmfc/FlowToolBar.h"
#include "xmfc/XCDrawnToolBar.h"

namespace {

using tvktest::WindowFixture;

class ToolBarTest : public WindowFixture {};

std::vector<int> Breaks(const FlowToolBar& bar) {
    std::vector<int> at;
    for (int i = 0; i < bar.ButtonCount(); ++i)
        if (bar.Wraps(i))
            at.push_back(i);
    return at;
}

TEST_F(ToolBarTest, StaticAllToUnitAtMediumGivesTwoRowsFromThreeOhOne) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=4\ntoolbarcategory=-1\n");
    MainWindow& window = MakeWindow();
    ASSERT_TRUE(window.StaticToolBar());
    EXPECT_EQ(83, window.StaticToolBar()->ButtonCount());
    EXPECT_EQ(202, window.StaticToolBar()->CommandAt(0));
    EXPECT_TRUE(window.StaticToolBar()->IsSeparator(5));
    EXPECT_TRUE(window.StaticToolBar()->IsSeparator(77));

    window.resize(3000, 800);
    GameSettings::Instance().toolbarcategory.Set(ToolBarCategoryValue(1));
    XCDrawnToolBar* bar = window.DrawnToolBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(nullptr, window.StaticToolBar());
    EXPECT_EQ(54, bar->ButtonCount());
    window.WrapToolBar(3000);
    int rows = 1;
    for (int i = 0; i + 1 < bar->ButtonCount(); ++i)
        rows += bar->Wraps(i) ? 1 : 0;
    EXPECT_EQ(2, rows);
    EXPECT_TRUE(bar->Wraps(37));
    EXPECT_EQ(301, bar->CommandAt(38));
    EXPECT_EQ(bar->ItemRect(38).left(), bar->ItemRect(0).left());
}

TEST_F(ToolBarTest, TypeNoneLeavesAThinEmptyStrip) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=0\n");
    MainWindow& window = MakeWindow();
    ASSERT_TRUE(window.StaticToolBar());
    EXPECT_EQ(1, window.StaticToolBar()->ButtonCount());
    EXPECT_EQ(3, window.StaticToolBar()->sizeHint().height());
}

TEST_F(ToolBarTest, SmallStaticBarBreaksByTheMaximisedScreen) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=3\ntoolbarcategory=-1\n");
    MainWindow& window = MakeWindow();
    FlowToolBar* bar = window.StaticToolBar();
    ASSERT_TRUE(bar);
    maximised = true;
    screenWidth = 1920;
    window.WrapToolBar(1920);
    EXPECT_TRUE(Breaks(*bar).empty());
    screenWidth = 1280;
    window.WrapToolBar(1280);
    EXPECT_EQ(std::vector<int>{41}, Breaks(*bar));
    screenWidth = 800;
    window.WrapToolBar(800);
    EXPECT_EQ((std::vector<int>{29, 59}), Breaks(*bar));
}

TEST_F(ToolBarTest, MediumStaticBarMeasuresGroupsWhenNotMaximised) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=4\ntoolbarcategory=-1\n");
    MainWindow& window = MakeWindow();
    FlowToolBar* bar = window.StaticToolBar();
    ASSERT_TRUE(bar);
    maximised = false;
    window.WrapToolBar(700);
    const std::vector<int> breaks = Breaks(*bar);
    ASSERT_FALSE(breaks.empty());
    for (int i : breaks)
        EXPECT_TRUE(bar->IsSeparator(i)) << i;
    // Every row keeps its groups of five inside the frame.
    for (int i = 0; i < bar->ButtonCount(); ++i)
        EXPECT_LE(bar->ItemRect(i).right(), 700) << i;
    maximised = true;
    screenWidth = 1280;
    window.WrapToolBar(1280);
    EXPECT_EQ((std::vector<int>{23, 47, 71}), Breaks(*bar));
}

TEST_F(ToolBarTest, NarrowFrameWrapsCategoryButtonsButKeepsTheCommonRow) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=4\ntoolbarcategory=0\n");
    MainWindow& window = MakeWindow();
    XCDrawnToolBar* bar = window.DrawnToolBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(101, bar->ButtonCount());
    window.WrapToolBar(100000);
    const int commonWidth = bar->ItemRect(37).right() + 1;
    window.WrapToolBar(commonWidth + 10);
    for (int i = 0; i < 37; ++i)
        EXPECT_FALSE(bar->Wraps(i)) << i;
    EXPECT_TRUE(bar->Wraps(37));
    int later = 0;
    for (int i = 38; i + 1 < bar->ButtonCount(); ++i)
        later += bar->Wraps(i) ? 1 : 0;
    EXPECT_GT(later, 0);
}

} // namespace

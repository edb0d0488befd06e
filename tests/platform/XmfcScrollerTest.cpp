#include "XmfcTestSupport.h"
#include "xmfc/XCScroller.h"

#include <QScrollBar>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records what the scroller asks of the view, and lets the test place the mouse cursor and the screen.
class RecordingView : public XCScroller {
public:
    void BeforeScrollX(int dx) override { calls.push_back("BeforeX " + std::to_string(dx)); }
    void BeforeScrollY(int dy) override { calls.push_back("BeforeY " + std::to_string(dy)); }
    void AfterScrollX(int dx) override { calls.push_back("AfterX " + std::to_string(dx)); }
    void AfterScrollY(int dy) override { calls.push_back("AfterY " + std::to_string(dy)); }
    void RedrawAll() override { calls.push_back("RedrawAll"); }

    using XCScroller::AutoScrollStep;

    std::vector<std::string> calls;
    QPoint cursor;
    QRect screenRect{0, 0, 1024, 768};

protected:
    QPoint CursorPosition() const override { return cursor; }
    QRect ScreenRect() const override { return screenRect; }
};

class Counter : public Callbackk {
public:
    explicit Counter(int* count) : count_(count) {}
    void Call() override { ++*count_; }

private:
    int* count_;
};

// A view of 200 x 100 client pixels over 30 columns of 20 pixels and 20 rows of 10 pixels.
class XmfcScroller : public ::testing::Test, xmfctest::WithApplication {
protected:
    void SetUp() override {
        qx::_pause_auto_scrollX = false;
        view.viewport()->setFixedSize(200, 100);
        view.show();
        view.SetHorizontalRange(20, 29);
        view.SetVerticalRange(10, 19);
        view.SetScrollListener(new Counter(&scrolled));
        view.SetHorizontalPos(10);
        view.SetVerticalPos(10);
    }
    void TearDown() override {
        qx::_scrolling_type = 0;
        qx::_pause_auto_scrollX = false;
    }

    std::vector<std::string> Take() { return std::exchange(view.calls, {}); }
    QPoint Cell() const { return QPoint(view.ColumnPos(), view.RowPos()); }

    RecordingView view;
    int scrolled = 0;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(XmfcScroller, RangesSetPagesAndClampPositions) {
    EXPECT_EQ(view.ColumnsPerPage(), 10);
    EXPECT_EQ(view.RowsPerPage(), 10);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 29);
    view.SetHorizontalRange(20, 5); // a smaller map: the position comes down to the new last column
    EXPECT_EQ(view.ColumnPos(), 5);
    view.SetVerticalRange(0, -4); // no rows at all, and a cell size that would divide by zero
    EXPECT_EQ(view.LastRow(), 0);
    EXPECT_EQ(view.RowPos(), 0);
    EXPECT_EQ(view.RowsPerPage(), 100);
    EXPECT_TRUE(Take().empty()); // setting ranges and positions draws nothing
    EXPECT_EQ(scrolled, 0);
}

TEST_F(XmfcScroller, ScrollingToAColumnIsClampedAndMovesThePictureByCells) {
    view.ScrollToColumn(12);
    EXPECT_EQ(Take(), (Calls{"BeforeX -40", "AfterX -40"}));
    EXPECT_EQ(view.horizontalScrollBar()->value(), 12);
    view.ScrollToColumn(-7);
    EXPECT_EQ(Take(), (Calls{"BeforeX 240", "AfterX 240"}));
    EXPECT_EQ(view.ColumnPos(), 0);
    view.ScrollToColumn(99);
    EXPECT_EQ(view.ColumnPos(), 29);
    Take();
    EXPECT_EQ(scrolled, 3);
    view.ScrollToColumn(29); // already there: nothing moves and nobody hears of it
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(scrolled, 3);
}

TEST_F(XmfcScroller, RedrawWholeRedrawsInsteadOfMovingThePicture) {
    view.SetRedrawWhole(true);
    view.ScrollToRow(11);
    EXPECT_EQ(Take(), Calls{"RedrawAll"});
    EXPECT_EQ(scrolled, 1);
}

TEST_F(XmfcScroller, ScrollRequestsOfBothBars) {
    view.OnVScroll(XCScroller::SB_PAGEDOWN, 0);
    EXPECT_EQ(view.RowPos(), 19); // a page down from near the end stops at the last row
    view.OnVScroll(XCScroller::SB_TOP, 0);
    EXPECT_EQ(view.RowPos(), 0);
    view.OnHScroll(XCScroller::SB_BOTTOM, 0);
    EXPECT_EQ(view.ColumnPos(), 29);
    view.OnHScroll(XCScroller::SB_PAGEUP, 0);
    EXPECT_EQ(view.ColumnPos(), 19);
    view.OnHScroll(XCScroller::SB_THUMBTRACK, 4);
    EXPECT_EQ(view.ColumnPos(), 4);
    view.OnHScroll(XCScroller::SB_ENDSCROLL, 20);
    EXPECT_EQ(view.ColumnPos(), 4);

    // The bars' own actions: a click in the page area and a drag of the thumb.
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(view.RowPos(), 0);
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.RowPos(), 1);
    view.horizontalScrollBar()->setSliderDown(true);
    view.horizontalScrollBar()->setSliderPosition(7);
    EXPECT_EQ(view.ColumnPos(), 7); // the view follows the thumb while it is dragged
    view.horizontalScrollBar()->setSliderDown(false);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 7);
}

TEST_F(XmfcScroller, ScrollToChoosesTheScrollByHowFarItGoes) {
    struct Case {
        QPoint to;
        Calls calls;
        QPoint at;
    };
    const Case cases[] = {
        {{10, 11}, {"BeforeY -10", "AfterY -10"}, {10, 11}}, // one row down: a line scroll
        {{10, 9}, {"BeforeY 10", "AfterY 10"}, {10, 9}},
        {{11, 10}, {"BeforeX -20", "AfterX -20"}, {11, 10}},
        {{9, 10}, {"BeforeX 20", "AfterX 20"}, {9, 10}},
        {{10, 12}, {"BeforeY -20", "AfterY -20"}, {10, 12}}, // two rows: the thumb position
        {{13, 10}, {"BeforeX -60", "AfterX -60"}, {13, 10}},
        {{12, 13}, {"RedrawAll"}, {12, 13}}, // both axes: everything is drawn again
        {{50, 50}, {"RedrawAll"}, {29, 19}}, // past the end: the last column and row
        {{-5, 10}, {"BeforeX 200", "AfterX 200"}, {0, 10}},
        {{10, 10}, {}, {10, 10}},
    };
    for (const Case& c : cases) {
        view.SetHorizontalPos(10);
        view.SetVerticalPos(10);
        Take();
        scrolled = 0;
        view.ScrollTo(c.to.x(), c.to.y());
        EXPECT_EQ(Take(), c.calls) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(Cell(), c.at) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(scrolled, c.calls.empty() ? 0 : 1) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(view.horizontalScrollBar()->value(), c.at.x());
        EXPECT_EQ(view.verticalScrollBar()->value(), c.at.y());
    }
}

TEST_F(XmfcScroller, BandAutoScrollGoesLeftFromTheTopLeftCornerUntilColumnZero) {
    qx::_scrolling_type = 2;
    view.SetHorizontalPos(3);
    view.SetAutoScroll(true);
    EXPECT_TRUE(view.Timers().IsActive(XCScroller::AutoScrollTimer));
    EXPECT_EQ(view.Timers().Interval(XCScroller::AutoScrollTimer), 50);
    view.cursor = view.viewport()->mapToGlobal(QPoint(5, 5));
    for (int step = 0; step < 5; ++step)
        view.OnTimer(XCScroller::AutoScrollTimer);
    EXPECT_EQ(Cell(), QPoint(0, 10)); // the horizontal rule wins, one column a step

    struct Case {
        QPoint at; // in the view
        QPoint cell;
    };
    const Case cases[] = {{{100, 30}, {0, 9}},  {{100, 70}, {0, 10}}, {{190, 50}, {1, 10}},
                          {{100, 50}, {1, 10}}, {{250, 50}, {1, 10}}, {{-3, 50}, {1, 10}}};
    for (const Case& c : cases) {
        view.cursor = view.viewport()->mapToGlobal(c.at);
        view.OnTimer(XCScroller::AutoScrollTimer);
        EXPECT_EQ(Cell(), c.cell) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(XmfcScroller, ScreenEdgeAutoScrollFollowsTheCursorOnTheScreensEdges) {
    qx::_scrolling_type = 1;
    view.SetAutoScroll(true);
    const struct {
        QPoint at;
        QPoint cell;
    } cases[] = {{{0, 0}, {9, 10}},      {{500, 0}, {9, 9}},     {{1023, 300}, {10, 9}},
                 {{500, 767}, {10, 10}}, {{500, 300}, {10, 10}}, {{1023, 767}, {11, 10}}};
    for (const auto& c : cases) {
        view.cursor = c.at;
        view.OnTimer(XCScroller::AutoScrollTimer);
        EXPECT_EQ(Cell(), c.cell) << c.at.x() << "," << c.at.y();
    }
}

// The band is the profile's "scrollingbuffer", which a hand-edited file may set to any number: one wider
// than the view scrolls left wherever the cursor is, a negative one never scrolls.
TEST_F(XmfcScroller, ABandAtTheEdgesOfTheNumbersScrollsAsAWideOrANegativeOne) {
    qx::_scrolling_type = 2;
    view.SetAutoScroll(true);
    const struct {
        int band;
        QPoint cell;
    } cases[] = {{INT_MAX, {9, 10}}, {1000, {9, 10}}, {INT_MIN, {10, 10}}, {-1000, {10, 10}}};
    for (const auto& c : cases) {
        view.SetHorizontalPos(10);
        view.SetEdgeBand(c.band);
        view.cursor = view.viewport()->mapToGlobal(QPoint(100, 50));
        view.OnTimer(XCScroller::AutoScrollTimer);
        EXPECT_EQ(Cell(), c.cell) << c.band;
    }
}

TEST_F(XmfcScroller, NoAutoScrollWhilePausedOrOff) {
    qx::_scrolling_type = 1;
    view.cursor = QPoint(0, 300);
    view.AutoScrollStep();
    EXPECT_EQ(Cell(), QPoint(10, 10)); // auto-scroll is off
    view.SetAutoScroll(true);
    XCScroller::PauseAutoScroll(true); // a message box is open
    view.OnTimer(XCScroller::AutoScrollTimer);
    EXPECT_EQ(Cell(), QPoint(10, 10));
    XCScroller::PauseAutoScroll(false);
    view.OnTimer(XCScroller::AutoScrollTimer + 1); // the view's own timers are not the scroller's
    EXPECT_EQ(Cell(), QPoint(10, 10));
    view.OnTimer(XCScroller::AutoScrollTimer);
    EXPECT_EQ(Cell(), QPoint(9, 10));
}

TEST_F(XmfcScroller, TheBarsHideWhileAutoScrollIsOnAndComeBackWithTheCurrentPlace) {
    view.SetAutoScroll(true);
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    view.SetHorizontalRange(20, 40); // the bars do not follow while hidden
    view.ScrollToColumn(35);
    view.SetAutoScroll(false);
    EXPECT_FALSE(view.Timers().IsActive(XCScroller::AutoScrollTimer));
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 40);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 35);
    EXPECT_EQ(view.verticalScrollBar()->value(), 10);
}

TEST_F(XmfcScroller, TheSelectedCursorShowsOverTheView) {
    view.SetCursorAt(0, QCursor(Qt::CrossCursor));
    view.SetCursorAt(5, QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::CrossCursor);
    view.SetCursorIndex(5);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    view.SetCursorIndex(9); // past the table: nothing changes
    EXPECT_EQ(view.CursorIndex(), 5);
}

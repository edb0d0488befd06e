// Mouse input and scrolling to a hex: the callbacks a recording window sees for each mouse sequence, and
// the single steps of a smooth scroll.
#include "ViewTestSupport.h"
#include "xmfc/Callback.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <string>
#include <vector>

namespace {

using viewtest::ViewFixture;

// The game window's side of the callbacks: what was called, with the view's current and target hex.
class RecordingWindow {
public:
    explicit RecordingWindow(const MapCopy* view) : view_(view) {}
    void Select() { Note("select"); }
    void DoubleClick() { Note("double"); }
    void RightClick() { Note("right"); }
    void Drop() { Note("drop"); }
    void Scrolled() { scrolls.push_back({view_->ColumnPos(), view_->RowPos()}); }

    std::vector<std::string> calls;
    std::vector<std::pair<int, int>> scrolls;

private:
    void Note(const char* what) {
        calls.push_back(std::string(what) + " " + std::to_string(view_->CurrentX()) + "," +
                        std::to_string(view_->CurrentY()) + " " + std::to_string(view_->TargetX()) + "," +
                        std::to_string(view_->TargetY()));
    }
    const MapCopy* view_;
};

class MapCopyTest : public ViewFixture {
protected:
    void SetUp() override {
        MakeMap(40, 30);
        view->resize(10 * view->ColumnPitch() + 2, 8 * view->RowPitch() + 2);
        view->show();
        view->SetHorizontalRange(view->ColumnPitch(), 30);
        view->SetVerticalRange(view->RowPitch(), 22);
        view->SetSelectCallback(new ClassCallbackk<RecordingWindow>(&window, &RecordingWindow::Select));
        view->SetDoubleClickCallback(
            new ClassCallbackk<RecordingWindow>(&window, &RecordingWindow::DoubleClick));
        view->SetRightClickCallback(
            new ClassCallbackk<RecordingWindow>(&window, &RecordingWindow::RightClick));
        view->SetDropCallback(new ClassCallbackk<RecordingWindow>(&window, &RecordingWindow::Drop));
        view->SetScrollListener(new ClassCallbackk<RecordingWindow>(&window, &RecordingWindow::Scrolled));
    }
    // The window point at the hex's centre.
    QPoint At(int x, int y) const {
        return QPoint(view->HexCentreX(x, y) - view->ScrollPixelX(),
                      view->HexCentreY(x, y) - view->ScrollPixelY());
    }

    // The back buffer over the window, and what the window shows: the platform's copy of its pixels.
    QImage Shown() const { return view->BackBuffer()->copy(view->viewport()->rect()); }
    QImage Screen() const { return viewtest::ScreenOf(*view); }

    RecordingWindow window{view.get()};
};

TEST_F(MapCopyTest, PressAndReleaseOnOneHexSelectsOnce) {
    view->OnLButtonDown(At(3, 2));
    view->OnLButtonUp(At(3, 2));
    EXPECT_EQ(window.calls, std::vector<std::string>{"select 3,2 0,0"});
    EXPECT_EQ(view->TargetX(), 3);
    EXPECT_EQ(view->TargetY(), 2);
}

TEST_F(MapCopyTest, PressOnAReleaseOnBDrops) {
    view->OnLButtonDown(At(3, 2));
    view->OnLButtonUp(At(5, 4));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"select 3,2 0,0", "drop 3,2 5,4"}));
    // A release without a press drops nothing.
    view->OnLButtonUp(At(6, 6));
    EXPECT_EQ(window.calls.size(), 2u);
}

TEST_F(MapCopyTest, RightPressNamesTheTargetAndKeepsTheCurrentHex) {
    view->OnLButtonDown(At(3, 2));
    view->OnRButtonDown(At(7, 1));
    view->OnLButtonDblClk(At(3, 2));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"select 3,2 0,0", "right 3,2 7,1", "double 3,2 7,1"}));
}

TEST_F(MapCopyTest, RoamingFollowsTheMouseUntilThePress) {
    view->OnMouseMove(At(2, 2));
    EXPECT_TRUE(window.calls.empty());
    view->SetRoamingMode();
    view->OnMouseMove(At(2, 2));
    view->OnMouseMove(At(2, 2));
    view->OnMouseMove(At(3, 2));
    view->OnMouseMove(At(4, 2));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"select 2,2 0,0", "select 3,2 0,0", "select 4,2 0,0"}));
    view->OnLButtonDown(At(6, 6));
    EXPECT_FALSE(view->IsRoaming());
    view->OnMouseMove(At(7, 7));
    EXPECT_EQ(window.calls.size(), 4u);
    EXPECT_EQ(window.calls.back(), "select 6,6 0,0");
}

TEST_F(MapCopyTest, MouseEventsOfTheWindowReachTheHandlers) {
    const QPoint a = At(3, 2);
    const QPoint b = At(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, a, view->viewport()->mapToGlobal(a), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, b, view->viewport()->mapToGlobal(b), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &press);
    QCoreApplication::sendEvent(view->viewport(), &release);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"select 3,2 0,0", "drop 3,2 4,4"}));
}

TEST_F(MapCopyTest, SmoothScrollStepsColumnsFirst) {
    view->ScrollToHex(3 + 5, 2 + 4, true);
    EXPECT_EQ(window.scrolls, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}));
    window.scrolls.clear();
    view->SetSmoothScroll(false);
    view->ScrollToHex(0, 0, true);
    EXPECT_EQ(window.scrolls, (std::vector<std::pair<int, int>>{{0, 0}}));
}

// At top speed the view jumps, one scroll per axis, with smooth scroll on or off; a slower side still
// steps. The jump leaves the picture a full redraw there draws, and the window shows it at the event
// loop's next pass.
TEST_F(MapCopyTest, AtTopSpeedTheViewJumpsAndTheEventLoopShowsIt) {
    bool top = false;
    view->SetTopSpeedQuery([&top] { return top; });
    // No blink tick between the pictures.
    view->SetBlink(false);
    // The scroll bars lay the window out again, which sets how many hexes it shows: the plain scroll
    // finds where the hex goes.
    QCoreApplication::processEvents();
    view->SetSmoothScroll(false);
    view->ScrollToHex(8, 6, true);
    const int column = view->ColumnPos();
    const int row = view->RowPos();
    ASSERT_GT(column, 1);
    ASSERT_GT(row, 1);
    std::vector<std::pair<int, int>> steps;
    for (int c = 1; c <= column; ++c)
        steps.push_back({c, 0});
    for (int r = 1; r <= row; ++r)
        steps.push_back({column, r});
    const struct {
        bool smooth;
        bool top;
        std::vector<std::pair<int, int>> scrolls;
    } cases[] = {{true, false, steps},
                 {true, true, {{column, 0}, {column, row}}},
                 {false, true, {{column, row}}},
                 {false, false, {{column, row}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "smooth " << c.smooth << ", top speed " << c.top);
        view->SetSmoothScroll(c.smooth);
        top = false;
        view->ScrollTo(0, 0);
        view->RedrawAll();
        QCoreApplication::processEvents();
        window.scrolls.clear();
        top = c.top;
        EXPECT_EQ(view->AtTopSpeed(), c.top);
        view->ScrollToHex(8, 6, true);
        EXPECT_EQ(window.scrolls, c.scrolls);
        const QImage jumped = Shown();
        QCoreApplication::processEvents();
        EXPECT_TRUE(Screen() == jumped);
        view->RedrawAll();
        EXPECT_TRUE(Shown() == jumped);
    }
}

TEST_F(MapCopyTest, AHexInTheMiddleHalfDoesNotScroll) {
    view->ScrollToHex(5, 4, false);
    EXPECT_TRUE(window.scrolls.empty());
    view->ScrollToHex(9, 4, false);
    EXPECT_EQ(view->ColumnPos(), 9 - 3 * 10 / 4);
    EXPECT_EQ(view->RowPos(), 0);
    // Far beyond the last position the view stops there.
    view->ScrollToHex(39, 29, true);
    EXPECT_EQ(view->ColumnPos(), 30);
    EXPECT_EQ(view->RowPos(), 22);
}

TEST_F(MapCopyTest, SymbolCellsAndAnimationSheetsFollowTheMode) {
    view->SetMode(2);
    EXPECT_EQ(view->MapCopy::SymbolCellSize(), 32);
    EXPECT_EQ(view->MapCopy::SymbolCellOrigin(13), QPoint(32, 32));
    view->SetMode(3);
    EXPECT_EQ(view->MapCopy::SymbolCellSize(), 32);
    EXPECT_EQ(view->ExplosionSheet(), nullptr);
}

} // namespace

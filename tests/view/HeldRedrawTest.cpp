// Held redraws: a view that notes its redraws and draws them at release shows what the same redraws
// drawn at once show, whatever reads or shows the buffer, scrolls or paints in between.
#include "ViewTestSupport.h"

#include <QElapsedTimer>
#include <QPainter>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Every hex a colour the test sets, so a picture shows which state each hex was drawn in; it counts the
// pixels drawn.
class ColourView : public viewtest::TestView {
public:
    using TestView::TestView;
    void DrawLayers(QPainter& dc, const QRect& rect) override {
        dc.fillRect(rect, Qt::white);
        drawnArea += static_cast<long>(rect.width()) * rect.height();
        const int w = ColumnPitch();
        const int h = RowPitch();
        for (const auto& [hex, colour] : colours)
            dc.fillRect(QRect(HexCentreX(hex.first, hex.second) - w / 2,
                              HexCentreY(hex.first, hex.second) - h / 2, w, h),
                        colour);
        TestView::DrawLayers(dc, rect);
    }
    std::map<std::pair<int, int>, QColor> colours;
    long drawnArea = 0;
};

class HeldRedraw : public ::testing::Test, private viewtest::ApplicationFirst {
protected:
    void SetUp() override {
        engine.Resize(30, 24);
        engine.SizeGrids();
        for (auto* view : {&atOnce, &held}) {
            *view = std::make_unique<ColourView>(&engine);
            (*view)->resize(360, 280);
            (*view)->show();
            QElapsedTimer waited;
            waited.start();
            while (!(*view)->windowHandle()->isExposed() && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            (*view)->SetHorizontalRange((*view)->ColumnPitch(), 29);
            (*view)->SetVerticalRange((*view)->RowPitch(), 23);
            (*view)->SetBlink(false);
            (*view)->SetCurrentHex(5, 5);
            (*view)->RedrawAll();
        }
        QCoreApplication::processEvents();
    }
    // The same change made on both views: the colour of a hex, then the redraw of its area.
    void Paint(int x, int y, QColor colour) {
        for (auto* view : {atOnce.get(), held.get()}) {
            view->colours[{x, y}] = colour;
            view->RedrawHexArea(x, y);
        }
    }
    void Both(const std::function<void(ColourView&)>& step) {
        step(*atOnce);
        step(*held);
    }
    QImage Shown(ColourView& view) { return view.BackBuffer()->copy(view.viewport()->rect()); }

    Control engine;
    std::unique_ptr<ColourView> atOnce;
    std::unique_ptr<ColourView> held;
};

// What happens between the redraws of a hold: nothing, a paint of the window, a read of the buffer, a
// scroll, a move of the hot spot, a full redraw.
TEST_F(HeldRedraw, TheReleasedPictureIsTheOneOfRedrawsDrawnAtOnce) {
    const struct {
        const char* name;
        std::function<void()> between;
    } cases[] = {
        {"nothing", [] {}},
        {"a paint", [] { QCoreApplication::processEvents(); }},
        {"a read of the buffer",
         [this] { EXPECT_TRUE(Shown(*held) == Shown(*atOnce)) << "read while held"; }},
        {"a scroll",
         [this] {
             Both([](ColourView& view) {
                 view.LineDown();
                 view.LineRight();
             });
         }},
        {"a new hot spot", [this] { Both([](ColourView& view) { view.SetCurrentHex(7, 6); }); }},
        {"a full redraw", [this] { Both([](ColourView& view) { view.RedrawAll(); }); }},
    };
    int shade = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        held->HoldRedraws();
        held->HoldRedraws();
        // Neighbours whose areas overlap, one hex painted twice.
        Paint(4, 4, QColor(200, 0, shade));
        Paint(5, 4, QColor(0, 200, shade));
        Paint(4, 4, QColor(0, 0, 200));
        c.between();
        Paint(6, 5, QColor(200, 200, shade));
        Paint(5, 5, QColor(shade, 100, 100));
        held->ReleaseRedraws();
        held->ReleaseRedraws();
        EXPECT_TRUE(Shown(*held) == Shown(*atOnce));
        QCoreApplication::processEvents();
        EXPECT_TRUE(viewtest::ScreenOf(*held) == viewtest::ScreenOf(*atOnce)) << "on the screen";
        shade += 40;
    }
}

// Overlapping redraws of a hold, joined, draw less than the redraws drawn at once and still cover them;
// a nested hold draws nothing until the last release.
TEST_F(HeldRedraw, OverlappingHeldRedrawsDrawLessAndCoverAll) {
    held->HoldRedraws();
    held->HoldRedraws();
    held->drawnArea = atOnce->drawnArea = 0;
    Paint(4, 4, Qt::red);
    Paint(5, 4, Qt::green);
    Paint(4, 5, Qt::blue);
    held->ReleaseRedraws();
    EXPECT_EQ(held->drawnArea, 0);
    held->ReleaseRedraws();
    const QRegion area = QRegion(held->HexAreaRect(4, 4)) + held->HexAreaRect(5, 4) + held->HexAreaRect(4, 5);
    long unionArea = 0;
    for (const QRect& rect : area)
        unionArea += static_cast<long>(rect.width()) * rect.height();
    EXPECT_GE(held->drawnArea, unionArea);
    EXPECT_LT(held->drawnArea, atOnce->drawnArea);
}

} // namespace

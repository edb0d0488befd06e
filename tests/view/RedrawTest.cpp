// The back buffer and the one redraw routine: which map rectangle is drawn, what reaches the window,
// redraw disabled, the blinking hot spot and the cheap scroll.
#include "Auxiliary.h"
#include "ViewTestSupport.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Lays a white ground where the terrain would go, and records what is drawn and shown.
class RecordingView : public viewtest::TestView {
public:
    using TestView::TestView;
    void DrawLayers(QPainter& dc, const QRect& rect) override {
        dc.fillRect(rect, Qt::white);
        drawn.push_back(rect);
        clipped.push_back(dc.clipBoundingRect().toAlignedRect());
        TestView::DrawLayers(dc, rect);
    }
    std::vector<QRect> drawn;
    std::vector<QRect> clipped; // in map pixels
    std::vector<QRect> painted; // in window pixels

protected:
    void paintEvent(QPaintEvent* event) override {
        painted.push_back(event->rect());
        TestView::paintEvent(event);
    }
};

class RedrawFixture : public ::testing::Test, private viewtest::ApplicationFirst {
protected:
    void SetUp() override {
        engine.Resize(20, 16);
        engine.SizeGrids();
        view->resize(320, 240);
        view->show();
        // Only an exposed window paints.
        QElapsedTimer waited;
        waited.start();
        while (!view->windowHandle()->isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        view->SetHorizontalRange(view->ColumnPitch(), 19);
        view->SetVerticalRange(view->RowPitch(), 15);
        // No blink ticks: the tests count what is drawn and painted.
        view->SetBlink(false);
        // The scroll bars the ranges bring lay the window out again and paint it whole.
        QCoreApplication::processEvents();
        Forget();
    }
    void Forget() {
        view->drawn.clear();
        view->clipped.clear();
        view->painted.clear();
    }
    // Red pixels of the back buffer inside a window rectangle.
    int RedIn(const QRect& rect) const {
        int count = 0;
        const QImage& image = *view->BackBuffer();
        for (int y = std::max(rect.top(), 0); y <= rect.bottom(); ++y)
            for (int x = std::max(rect.left(), 0); x <= rect.right(); ++x)
                count += (image.pixel(x, y) & 0xffffffu) == 0xff0000u;
        return count;
    }
    // What the window shows of the viewport: the platform's copy of the window's pixels.
    QImage Screen() const { return viewtest::ScreenOf(*view); }
    // The hex's square in window pixels.
    QRect HexBox(int x, int y) const {
        const int cx = view->HexCentreX(x, y) - view->ScrollPixelX();
        const int cy = view->HexCentreY(x, y) - view->ScrollPixelY();
        return QRect(cx - view->ColumnPitch(), cy - view->RowPitch(), 2 * view->ColumnPitch(),
                     2 * view->RowPitch());
    }

    Control engine;
    std::unique_ptr<RecordingView> view = std::make_unique<RecordingView>(&engine);
};

TEST_F(RedrawFixture, BufferCoversTheScreenAndGrowsWithTheWindow) {
    ASSERT_NE(view->BackBuffer(), nullptr);
    EXPECT_GE(view->BackBuffer()->width(), 800);
    EXPECT_GE(view->BackBuffer()->height(), 800);
    view->resize(1200, 900);
    EXPECT_GE(view->BackBuffer()->width(), view->viewport()->width());
    EXPECT_GE(view->BackBuffer()->height(), view->viewport()->height());
    const QSize grown = view->BackBuffer()->size();
    view->resize(200, 200);
    EXPECT_EQ(view->BackBuffer()->size(), grown);
}

// A hex at the corner, with the view scrolled past it by one column and row: the rectangle asked for is
// drawn, clipped to the window, and only its visible part is shown.
TEST_F(RedrawFixture, CornerHexIsClippedToTheWindow) {
    view->ScrollTo(1, 1);
    Forget();
    view->RedrawHex(1, 0);
    const int W = view->ColumnPitch();
    const int H = view->RowPitch();
    const int cx = view->HexCentreX(1, 0);
    const int cy = view->HexCentreY(1, 0);
    ASSERT_EQ(view->drawn.size(), 1u);
    EXPECT_EQ(view->drawn[0], QRect(cx - W, cy - H, 2 * W, 2 * H));
    const QRect shown = QRect(cx - W - W, cy - H - H, 2 * W, 2 * H) & view->viewport()->rect();
    EXPECT_EQ(view->clipped[0], shown.translated(W, H));
    QCoreApplication::processEvents();
    ASSERT_FALSE(view->painted.empty());
    EXPECT_EQ(view->painted.back(), shown);
}

TEST_F(RedrawFixture, HexEntirelyOutsideTheWindowShowsNothing) {
    view->ScrollTo(5, 5);
    Forget();
    view->RedrawHex(0, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->painted.empty());
    ASSERT_EQ(view->clipped.size(), 1u);
    EXPECT_TRUE(view->clipped[0].isEmpty());
}

// The redraws draw the buffer at once and leave showing it to the event loop: its next pass paints every
// rectangle drawn since in one go, and the window then shows the buffer.
TEST_F(RedrawFixture, RedrawsReachTheWindowAtTheEventLoopsNextPass) {
    view->RedrawAll();
    QCoreApplication::processEvents();
    const QImage before = Screen();
    ASSERT_TRUE(before == view->BackBuffer()->copy(view->viewport()->rect()));
    Forget();
    view->SetCurrentHexQuiet(3, 2);
    view->RedrawHex(3, 2);
    view->RedrawHex(6, 5);
    EXPECT_GT(RedIn(HexBox(3, 2)), 0);
    EXPECT_TRUE(view->painted.empty());
    EXPECT_TRUE(Screen() == before);
    QCoreApplication::processEvents();
    ASSERT_EQ(view->painted.size(), 1u);
    EXPECT_TRUE(view->painted[0].contains((HexBox(3, 2) | HexBox(6, 5)) & view->viewport()->rect()));
    EXPECT_TRUE(Screen() == view->BackBuffer()->copy(view->viewport()->rect()));
}

TEST_F(RedrawFixture, RedrawDisabledStopsOnlyRedrawAll) {
    view->SetRedrawEnabled(false);
    view->RedrawAll();
    EXPECT_TRUE(view->drawn.empty());
    view->RedrawHex(3, 3);
    EXPECT_EQ(view->drawn.size(), 1u);
    view->SetRedrawEnabled(true);
    view->RedrawAll();
    ASSERT_EQ(view->drawn.size(), 2u);
    EXPECT_EQ(view->drawn[1], view->VisibleMapRect());
}

TEST_F(RedrawFixture, HotSpotBlinksOnEveryOtherTick) {
    view->SetCurrentHexQuiet(3, 2);
    view->RedrawHex(3, 2);
    EXPECT_GT(RedIn(HexBox(3, 2)), 0);
    view->OnTimer(MapDraw::BlinkTimer);
    EXPECT_FALSE(view->HotSpotShown());
    EXPECT_EQ(RedIn(HexBox(3, 2)), 0);
    view->OnTimer(MapDraw::BlinkTimer);
    EXPECT_GT(RedIn(HexBox(3, 2)), 0);
}

TEST_F(RedrawFixture, MovingTheHotSpotRedrawsBothHexes) {
    view->SetCurrentHexQuiet(3, 2);
    view->RedrawAll();
    view->SetCurrentHex(6, 5);
    EXPECT_EQ(RedIn(HexBox(3, 2)), 0);
    EXPECT_GT(RedIn(HexBox(6, 5)), 0);
}

// In 3D the outline stops where the raised body of a lower neighbour covers the hex.
TEST_F(RedrawFixture, HotSpotIn3DIsCutByARaisedLowerNeighbour) {
    view->SetMode(4);
    view->SetCurrentHexQuiet(3, 2);
    view->RedrawHex(3, 2);
    const int whole = RedIn(HexBox(3, 2));
    ASSERT_GT(whole, 0);
    engine.HexAt(3, 3).level = 3;
    view->RedrawHex(3, 2);
    const int cut = RedIn(HexBox(3, 2));
    EXPECT_GT(cut, 0);
    EXPECT_LT(cut, whole);
}

TEST_F(RedrawFixture, ClipsNestAsIntersections) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter dc(&image);
    view->PushClip(dc, QRegion(0, 0, 60, 60));
    view->PushClip(dc, QRegion(40, 40, 60, 60));
    EXPECT_EQ(dc.clipRegion(), QRegion(40, 40, 20, 20));
    view->PopClip(dc);
    EXPECT_EQ(dc.clipRegion(), QRegion(0, 0, 60, 60));
    view->PopClip(dc);
    EXPECT_FALSE(dc.hasClipping());
}

// One column to the right: the picture moves left by a column pitch and only the right strip is drawn.
TEST_F(RedrawFixture, ScrollShiftsTheBufferAndDrawsTheStrip) {
    view->SetCurrentHexQuiet(5, 3);
    view->RedrawAll();
    const int before = RedIn(HexBox(5, 3));
    ASSERT_GT(before, 0);
    Forget();
    view->LineRight();
    const int W = view->ColumnPitch();
    const QRect client = view->viewport()->rect();
    ASSERT_EQ(view->drawn.size(), 1u);
    EXPECT_EQ(view->drawn[0], QRect(view->ScrollPixelX() + client.width() - W, 0, W, client.height()));
    EXPECT_EQ(RedIn(HexBox(5, 3)), before); // the box moved with the scroll origin
    Forget();
    view->LineDown();
    const int H = view->RowPitch();
    ASSERT_EQ(view->drawn.size(), 1u);
    EXPECT_EQ(view->drawn[0], QRect(W, H + client.height() - H, client.width(), H));
    EXPECT_EQ(RedIn(HexBox(5, 3)), before);
}

// A copy of the buffer taken outside shares its pixels until one side writes. The copy stays the
// picture it was, and what the view draws meanwhile is in the store a scroll goes on showing: drawing
// into a copy of its own would leave the moved hot spot out of the picture after the next scroll.
TEST_F(RedrawFixture, AHeldCopyOfTheBufferNeitherChangesNorLosesLaterDrawing) {
    view->SetCurrentHexQuiet(3, 2);
    view->RedrawAll();
    // Converting to the buffer's own format gives a shallow copy.
    const QImage held = view->BackBuffer()->convertToFormat(QImage::Format_RGB32);
    const QImage before = held.copy();
    view->SetCurrentHex(6, 5);
    EXPECT_TRUE(held == before) << "the copy changed";
    view->LineDown();
    EXPECT_EQ(RedIn(HexBox(3, 2)), 0);
    EXPECT_GT(RedIn(HexBox(6, 5)), 0);
    const QImage scrolled = view->BackBuffer()->copy();
    view->RedrawAll();
    EXPECT_TRUE(scrolled == *view->BackBuffer()) << "a full redraw draws otherwise";
}

// Every hex a colour of its own, so a picture shows where each hex was drawn.
class PatternView : public viewtest::TestView {
public:
    using TestView::TestView;
    void DrawLayers(QPainter& dc, const QRect& rect) override {
        dc.fillRect(rect, Qt::white);
        const int w = ColumnPitch();
        const int h = RowPitch();
        for (int x = 0; x < engine->width; ++x)
            for (int y = 0; y < engine->height; ++y)
                dc.fillRect(QRect(HexCentreX(x, y) - w / 2, HexCentreY(x, y) - h / 2, w, h),
                            QColor(x * 4, y * 4, (x + y) % 256));
    }
};

// Runs of scrolls slide the buffer over its store and, past its room, move the pixels back to the
// middle (the first four runs end on that step): after each run the window shows what a full redraw
// at that place shows.
TEST(ScrollRuns, EndWhereAFullRedrawWouldHaveDrawn) {
    viewtest::EnsureApplication();
    Control engine;
    engine.Resize(100, 80);
    engine.SizeGrids();
    PatternView view(&engine);
    // Larger than the room around the buffer, so the moved pixels overlap where they were.
    view.resize(700, 600);
    view.show();
    view.SetHorizontalRange(view.ColumnPitch(), 99);
    view.SetVerticalRange(view.RowPitch(), 79);
    view.RedrawAll();
    const auto shown = [&] { return view.BackBuffer()->copy(view.viewport()->rect()); };
    const struct {
        int columns;
        int rows;
    } runs[] = {{20, 0}, {0, 18}, {-20, 0}, {0, -18}, {25, 18}, {-40, -20}};
    for (const auto& run : runs) {
        for (int i = 0; i < std::abs(run.columns); ++i)
            run.columns > 0 ? view.LineRight() : view.LineLeft();
        for (int i = 0; i < std::abs(run.rows); ++i)
            run.rows > 0 ? view.LineDown() : view.LineUp();
        SCOPED_TRACE(testing::Message() << view.ScrollPixelX() << "," << view.ScrollPixelY());
        const QImage scrolled = shown();
        view.RedrawAll();
        EXPECT_TRUE(scrolled == shown());
    }
}

// A window redrawn piece by piece shows what a new view draws in one go: the labels reaching into each
// piece are drawn again whole, measured in the face the view mode picks (a zoom changes faces), and a
// label's new text is measured anew.
class LabelRedraw : public ::testing::Test, private viewtest::ApplicationFirst {
protected:
    void SetUp() override {
        engine.Resize(30, 24);
        engine.SizeGrids();
        const struct {
            double x, y;
            int size, alignment, colour;
            const char* text;
        } labels[] = {{3.5, 3.0, 1, 1, 0, "Valcresse"},
                      {6.0, 5.5, 2, 0, 1, "Morne Water"},
                      {9.0, 9.0, 3, 2, 2, "Bois des Aulnes"},
                      {4.0, 10.0, 0, 1, 0, "Le Gue"}};
        for (const auto& made : labels) {
            MapLabel label;
            label.x = made.x;
            label.y = made.y;
            label.size = made.size;
            label.alignment = made.alignment;
            label.colour = made.colour;
            label.text = made.text;
            ListAppend(engine.labels, label);
        }
    }
    std::unique_ptr<RecordingView> MakeView(int mode, bool boxes) {
        auto view = std::make_unique<RecordingView>(&engine);
        view->resize(420, 320);
        view->show();
        view->SetHorizontalRange(view->ColumnPitch(), 29);
        view->SetVerticalRange(view->RowPitch(), 23);
        view->SetLabelMode(1, false);
        view->SetAltLabelStyle(!boxes);
        view->SetMode(mode);
        return view;
    }
    static QImage Shown(RecordingView& view) { return view.BackBuffer()->copy(view.viewport()->rect()); }
    // Pieces smaller than a label, so that most labels cross several of them.
    static void RedrawInPieces(RecordingView& view) {
        const QRect window = view.VisibleMapRect();
        for (int y = window.top(); y <= window.bottom(); y += 23)
            for (int x = window.left(); x <= window.right(); x += 37)
                view.RedrawRegion(QRect(x, y, 37, 23) & window);
    }
    QImage Fresh(int mode, bool boxes) {
        auto view = MakeView(mode, boxes);
        view->RedrawAll();
        return Shown(*view);
    }

    Control engine;
};

TEST_F(LabelRedraw, PiecesAfterAZoomShowWhatANewViewShows) {
    auto view = MakeView(1, false);
    view->RedrawAll();
    for (const bool boxes : {false, true}) {
        for (const int mode : {2, 0, 4, 3, 1}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (boxes ? ", boxed" : ", outlined"));
            view->SetAltLabelStyle(!boxes);
            view->SetMode(mode);
            RedrawInPieces(*view);
            EXPECT_TRUE(Shown(*view) == Fresh(mode, boxes));
        }
    }
}

TEST_F(LabelRedraw, ANewTextIsMeasuredAnew) {
    auto view = MakeView(1, false);
    view->RedrawAll();
    engine.labels.head->value.text = "Valcresse-les-Deux-Eglises";
    RedrawInPieces(*view);
    EXPECT_TRUE(Shown(*view) == Fresh(1, false));
}

// The texts over the ground (numbers, wire marks, the link graph, the message) redrawn piece by piece:
// whatever rectangle is drawn again, cutting through a text or drawn twice, the window keeps the
// pixels of a full redraw. A text reaching past the rectangle would blend over its own earlier pixels
// there (anti-aliased glyphs change at each blend), and one reaching into it from a hex outside it
// would be cut.
class OverlayRedraw : public ::testing::Test, private viewtest::ApplicationFirst {
protected:
    // A new map, whose levels have one and two digits and in 3D lift the texts with their hexes, under
    // a new view scrolled into it.
    std::unique_ptr<PatternView> MakeView(int mode) {
        engine = std::make_unique<Control>();
        engine->Resize(30, 24);
        engine->SizeGrids();
        for (int x = 0; x < engine->width; ++x)
            for (int y = 0; y < engine->height; ++y)
                engine->HexAt(x, y).level = (3 * x + y) % Map::ElevationLevels;
        auto view = std::make_unique<PatternView>(engine.get());
        view->SetMode(mode);
        view->resize(420, 320);
        view->show();
        view->SetBlink(false);
        view->SetHorizontalRange(view->ColumnPitch(), 29);
        view->SetVerticalRange(view->RowPitch(), 23);
        view->ScrollTo(2, 2);
        return view;
    }
    static QImage Shown(PatternView& view) { return view.BackBuffer()->copy(view.viewport()->rect()); }
    static int Differing(const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }

    std::unique_ptr<Control> engine;
};

TEST_F(OverlayRedraw, PiecesDrawnAgainLeaveTheFullRedrawsPixels) {
    using Switch = std::function<void(PatternView&, HexPair)>;
    const struct {
        const char* name;
        Switch on;
    } kinds[] = {
        {"coordinates", [](PatternView& view, HexPair) { view.ToggleCoordinates(); }},
        {"elevations", [](PatternView& view, HexPair) { view.SetElevations(true); }},
        // The marks lie under the levels written over them.
        {"wire marks under elevations",
         [this](PatternView& view, HexPair at) {
             for (const int dx : {0, 1})
                 for (const int dy : {0, 1}) {
                     engine->SetHexFlag(at.x + dx, at.y + dy, HexBridgeWired);
                     engine->SetWiredBridge(
                         at.x + dx, at.y + dy,
                         DirectionSet(DirectionSet::Up | DirectionSet::UpLeft | DirectionSet::UpRight));
                 }
             view.SetWireMarks(true);
             view.SetElevations(true);
         }},
        // The graph lies under a label across its line.
        {"link graph under a label",
         [this](PatternView& view, HexPair at) {
             engine->linkMarks(at.x, at.y) = 1;
             engine->linkMarks(at.x + 3, at.y + 2) = 1;
             engine->links(at.x, at.y).push_back({at.x + 3, at.y + 2});
             MapLabel label;
             label.x = at.x + 1.5;
             label.y = at.y + 1.0;
             label.size = 2;
             label.alignment = 1;
             label.text = "Morne Water";
             ListAppend(engine->labels, label);
             view.SetLabelMode(1, false);
             view.SetLinkGraph(true);
         }},
        {"message",
         [](PatternView& view, HexPair at) { view.SetMessage("Demolition Triggered B", at.x, at.y); }},
    };
    for (const auto& kind : kinds)
        for (const int mode : {0, 1, 4}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", mode " << mode);
            auto view = MakeView(mode);
            const QRect window = view->VisibleMapRect();
            HexPair at;
            view->PixelToHex(window.center().x(), window.center().y(), at.x, at.y);
            kind.on(*view, at);
            view->RedrawAll();
            const QImage full = Shown(*view);
            const int W = view->ColumnPitch();
            const int H = view->RowPitch();
            const QPoint c(view->HexCentreX(at.x, at.y), view->HexCentreY(at.x, at.y));
            const QRect hex(c.x() - W, c.y() - H, 2 * W, 2 * H);
            const struct {
                const char* name;
                QRect rect;
            } pieces[] = {
                {"left edge through the text", QRect(c.x(), c.y() - H, W, 2 * H)},
                {"along the baseline", QRect(c.x() - 2 * W, c.y() + 2, 4 * W, 2)},
                {"a pixel inside the text", QRect(c.x() + 1, c.y(), 1, 1)},
                {"the hex", hex},
                {"the hex again", hex},
                {"the next hex", hex.translated(W, 0)},
                {"across the window's edge", QRect(window.left() - W, window.top(), 2 * W, window.height())},
            };
            for (const auto& piece : pieces) {
                view->RedrawRegion(piece.rect);
                EXPECT_EQ(Differing(Shown(*view), full), 0) << piece.name;
            }
        }
}

// Every rectangle the 2D hot spot reaches draws it again: a pixel at each corner of its outline and
// on each side, drawn over spoilt pixels, comes back as a full redraw draws it.
TEST_F(OverlayRedraw, TheHotSpotComesBackInEveryRectangleItReaches) {
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        auto view = MakeView(mode);
        const QRect window = view->VisibleMapRect();
        HexPair at;
        view->PixelToHex(window.center().x(), window.center().y(), at.x, at.y);
        view->SetCurrentHexQuiet(at.x, at.y);
        view->RedrawAll();
        const QImage full = Shown(*view);
        QPoint outline[Geometry::MaxOutlinePoints];
        const int count = view->InsetHexOutline(outline, at.x, at.y);
        std::vector<QPoint> spots;
        for (int k = 0; k < count; ++k) {
            const QPoint next = outline[(k + 1) % count];
            for (const QPoint p : {outline[k], (outline[k] + next) / 2})
                for (const int d : {-1, 0, 1})
                    spots.push_back(p + QPoint(d, d));
        }
        for (const QPoint spot : spots) {
            const QRect pixel(spot, QSize(1, 1));
            {
                QPainter spoil(const_cast<QImage*>(view->BackBuffer()));
                spoil.fillRect(pixel.translated(-window.topLeft()), Qt::magenta);
            }
            view->RedrawRegion(pixel);
            EXPECT_EQ(Differing(Shown(*view), full), 0) << spot.x() << "," << spot.y();
        }
        // The spots do lie on the outline.
        const auto red = [&](QPoint spot) { return full.pixel(spot - window.topLeft()) == qRgb(255, 0, 0); };
        EXPECT_TRUE(std::any_of(spots.begin(), spots.end(), red));
    }
}

} // namespace

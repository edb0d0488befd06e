// Sprites copied straight into the back buffer: every width a row may take (below, at and past the
// vector steps, with their overlapping tails), rows all opaque, all clear and mixed, cells taken from
// inside a sheet and at its last column and row, and sprites cut by the window's edges and by the
// rectangle a partial redraw draws.
#include "ViewTestSupport.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Placement {
    QPoint at;  // map pixels of the cell's top left
    QRect from; // the cell in the sheet
};

// Lays a backdrop and copies the placed cells of a sheet; records whether each went straight.
class SpriteView : public viewtest::TestView {
public:
    using TestView::TestView;
    void DrawLayers(QPainter& dc, const QRect& rect) override {
        dc.drawImage(rect.topLeft(), backdrop, rect);
        for (const Placement& placed : placements)
            copied.push_back(CopySprite(dc, placed.at.x(), placed.at.y(), sheet, placed.from));
    }
    QImage backdrop;
    QImage sheet;
    std::vector<Placement> placements;
    std::vector<bool> copied;
};

// Each row of a cell one pattern: mixed at random, all opaque, all clear, every other pixel opaque.
QImage MakeSheet(unsigned seed, int width, int height) {
    std::mt19937 random(seed);
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool opaque = y % 4 == 0   ? random() % 2 == 0
                                : y % 4 == 1 ? true
                                : y % 4 == 2 ? false
                                             : x % 2 == 0;
            row[x] = opaque ? 0xff000000u | (random() & 0xffffffu) : 0u;
        }
    }
    return sheet;
}

// What copying the opaque pixels of each cell over a picture leaves inside a clip.
QImage Expected(QImage picture, const QRect& clip, const QImage& sheet,
                const std::vector<Placement>& placements) {
    for (const Placement& placed : placements)
        for (int j = 0; j < placed.from.height(); ++j)
            for (int i = 0; i < placed.from.width(); ++i) {
                const QPoint to = placed.at + QPoint(i, j);
                const QRgb pixel = sheet.pixel(placed.from.topLeft() + QPoint(i, j));
                if (clip.contains(to) && qAlpha(pixel) != 0)
                    picture.setPixel(to, pixel);
            }
    return picture;
}

class SpriteCopy : public ::testing::Test, private viewtest::ApplicationFirst {
protected:
    static constexpr int SheetWidth = 48;
    static constexpr int SheetHeight = 8;

    void SetUp() override {
        engine.Resize(40, 30);
        engine.SizeGrids();
        view->resize(400, 300);
        view->show();
        QElapsedTimer waited;
        waited.start();
        while (!view->windowHandle()->isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        view->SetCurrentHexQuiet(-10, -10); // no hot spot over the sprites
        view->backdrop = QImage(view->viewport()->size(), QImage::Format_RGB32);
        for (int y = 0; y < view->backdrop.height(); ++y)
            for (int x = 0; x < view->backdrop.width(); ++x)
                view->backdrop.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    }
    // Every width from 1 to 40, cells from the sheet's inside and its right and bottom edges, spread over
    // the window from a corner; the last ones reach past the window's edges.
    std::vector<Placement> Spread(QPoint corner) const {
        std::vector<Placement> placements;
        for (int w = 1; w <= 40; ++w) {
            const QPoint at = corner + QPoint((w - 1) % 8 * 48, (w - 1) / 8 * 20);
            const int h = 1 + w % (SheetHeight - 1);
            placements.push_back({at, QRect(w % 3, w % 2, w, h)});
            placements.push_back({at + QPoint(0, 10), QRect(SheetWidth - w, SheetHeight - h, w, h)});
        }
        const QSize window = view->viewport()->size();
        for (const QPoint at :
             {QPoint(-7, -3), QPoint(window.width() - 20, 40), QPoint(60, window.height() - 3)})
            placements.push_back({at, QRect(1, 0, 37, SheetHeight)});
        return placements;
    }
    QImage Shown() const { return view->BackBuffer()->copy(view->viewport()->rect()); }

    Control engine;
    std::unique_ptr<SpriteView> view = std::make_unique<SpriteView>(&engine);
};

TEST_F(SpriteCopy, FullAndPartialRedrawsCopyExactlyTheOpaquePixels) {
    const QRect window = view->viewport()->rect();
    view->sheet = MakeSheet(7, SheetWidth, SheetHeight);
    view->placements = Spread(QPoint(3, 5));
    view->RedrawAll();
    const QImage full = Expected(view->backdrop, window, view->sheet, view->placements);
    EXPECT_TRUE(Shown() == full);
    EXPECT_EQ(std::count(view->copied.begin(), view->copied.end(), false), 0);

    // Another sheet and other places over a part: outside it the picture stays as it was.
    const QRect part(50, 37, 201, 113);
    view->sheet = MakeSheet(11, SheetWidth, SheetHeight);
    view->placements = Spread(QPoint(30, 25));
    view->copied.clear();
    view->RedrawRegion(part);
    QImage expected = full;
    {
        QPainter dc(&expected);
        dc.drawImage(part.topLeft(), view->backdrop, part);
    }
    EXPECT_TRUE(Shown() == Expected(expected, part, view->sheet, view->placements));
    EXPECT_EQ(std::count(view->copied.begin(), view->copied.end(), false), 0);
}

} // namespace

/*
 * Builds the whole map into one cached image and copies it out on demand; the marks of the visible
 * area and the current hex are drawn apart from it, as they move while the map stays. BuildPicture
 * paints each pass over the last: sampled terrain and cover, water hexes, roads, watercourses,
 * then area boundaries and links if switched on. The cache is checked by picture size alone, so
 * any other change needs FreeJumpBitmap before the next DrawJumpMap.
 */
#include "JumpMap.h"

#include "Control.h"
#include "Logging.h"

#include <QPainter>

namespace {

struct FeaturePen {
    int feature;
    QPen pen;
};

} // namespace

JumpMap::JumpMap(Control* engine_, QWidget* parent) : MapDraw(engine_, parent) {
    TRACE_OP(1, "JumpMap::JumpMap");
}

JumpMap::~JumpMap() = default;

void JumpMap::BuildPicture(int w, int h) {
    TRACE_OP(1, "JumpMap::BuildPicture");
    // Dropped first, so an empty map or size leaves a null picture, which DrawJumpMap skips.
    jumpBitmap = QImage();
    const int c = engine->width;
    const int r = engine->height;
    if (w <= 0 || h <= 0 || c <= 0 || r <= 0)
        return;
    jumpBitmap = QImage(w, h, QImage::Format_RGB32);
    jumpBitmap.fill(Qt::black);
    QPainter dc(&jumpBitmap);
    for (int bx = 0; bx < w; bx += 4) {
        for (int by = 0; by < h; by += 4) {
            // Each 4-pixel cell shows the hex at its proportional place: with 640 pixels for 100
            // columns, bx = 8 gives column 1. As bx < w, x stays below c.
            const int x = bx * c / w;
            const int y = by * r / h;
            // Even cell columns stand 2 pixels lower, like the staggered hex columns; the samples
            // leave the black fill in the gap above them.
            const int top = (bx / 4) % 2 == 0 ? by + 2 : by;
            OverviewTerrainCell(dc, x, y, QRect(bx, top, 4, 4));
            OverviewCoverCell(dc, x, y, QRect(bx, top, 3, 2));
        }
    }
    // Sampling can miss hexes, as 160 cells across cannot show 200 columns, so water is drawn
    // again hex by hex.
    for (int x = 0; x < c; ++x) {
        for (int y = 0; y < r; ++y) {
            if (engine->TerrainInCondition(x, y, groundCondition) != TerrainWater)
                continue;
            const int px = x * w / c;
            OverviewWaterCell(dc, x, y, QRect(px, y * h / r + ((px / 4) % 2 == 1 ? 0 : 2), 4, 4));
        }
    }
    const FeaturePen roads[] = {{FeatureSecondary, QPen(QColor(206, 148, 90), 1)},
                                {FeaturePrimary, QPen(QColor(96, 96, 96), 2)},
                                {FeatureRail, QPen(QColor(128, 128, 128), 1)}};
    for (const FeaturePen& road : roads) {
        dc.setPen(road.pen);
        for (int x = 0; x < c; ++x) {
            for (int y = 0; y < r; ++y) {
                const DirectionSet set = engine->Feature(x, y, road.feature);
                // Three of the six directions reach each pair of neighbours once; a piece toward
                // one of the other three is drawn only from the neighbour's own set.
                for (int direction : {DirectionSet::Up, DirectionSet::UpRight, DirectionSet::DownRight}) {
                    int nx = 0;
                    int ny = 0;
                    if (set.Contains(direction) && Neighbour(direction, x, y, nx, ny))
                        dc.drawLine(PointX(x, w), PointY(x, y, h), PointX(nx, w), PointY(nx, ny, h));
                }
            }
        }
    }
    const QColor river = groundCondition == ConditionFrozen ? QColor(175, 120, 79) : QColor(0, 128, 179);
    const FeaturePen waters[] = {{FeatureGully, QPen(QColor(90, 24, 0), 1)},
                                 {FeatureStream, QPen(QColor(66, 173, 206), 1)},
                                 {FeatureRiver, QPen(river, 2)},
                                 {FeatureCanal, QPen(QColor(0, 128, 179), 2)}};
    for (const FeaturePen& water : waters) {
        dc.setPen(water.pen);
        for (int x = 0; x < c; ++x) {
            for (int y = 0; y < r; ++y) {
                const DirectionSet set = engine->Feature(x, y, water.feature);
                // The left-hand sides are the neighbours' right-hand ones; a side straight up or
                // down gets no line.
                for (int direction : {DirectionSet::UpRight, DirectionSet::DownRight}) {
                    if (set.Contains(direction))
                        HexsideLine(dc, x, y, direction, w, h);
                }
            }
        }
    }
    if (areas) {
        dc.setPen(QPen(QColor(255, 255, 0), 2));
        for (int x = 0; x < c; ++x) {
            for (int y = 0; y < r; ++y) {
                for (int direction : {DirectionSet::UpRight, DirectionSet::DownRight}) {
                    int nx = 0;
                    int ny = 0;
                    if (Neighbour(direction, x, y, nx, ny) &&
                        engine->letters(x, y) != engine->letters(nx, ny))
                        HexsideLine(dc, x, y, direction, w, h);
                }
            }
        }
    }
    if (linkGraph) {
        dc.setPen(QPen(QColor(0, 255, 255), 2));
        for (int x = 0; x < c; ++x) {
            for (int y = 0; y < r; ++y) {
                for (const HexLink& link : engine->links(x, y))
                    dc.drawLine(PointX(x, w), PointY(x, y, h), PointX(link.x, w), PointY(link.x, link.y, h));
            }
        }
    }
}

void JumpMap::DrawJumpMap(QPainter& dc, int w, int h) {
    TRACE_OP(4, "JumpMap::DrawJumpMap");
    if (jumpBitmap.isNull() || jumpBitmap.size() != QSize(w, h))
        BuildPicture(w, h);
    if (!jumpBitmap.isNull())
        dc.drawImage(0, 0, jumpBitmap);
}

void JumpMap::DrawJumpMapOverlay(QPainter& dc, int w, int h) {}

void JumpMap::DrawJumpMarks(QPainter& dc, int w, int h) {
    TRACE_OP(2, "JumpMap::DrawJumpMarks");
    if (w <= 0 || h <= 0 || MapPixelWidth() <= 0 || MapPixelHeight() <= 0)
        return;
    const QRect visible = VisibleMapRect();
    dc.save();
    dc.setBrush(Qt::NoBrush);
    dc.setPen(QPen(QColor(255, 51, 0), 3));
    const QPoint topLeft = Scaled(visible.left(), visible.top(), w, h);
    const QPoint bottomRight =
        Scaled(visible.left() + visible.width(), visible.top() + visible.height(), w, h);
    dc.drawRect(QRect(topLeft, bottomRight));
    dc.setPen(QPen(QColor(255, 0, 0), 2));
    const QPoint current = Scaled(HexCentreX(currentX, currentY), HexCentreY(currentX, currentY), w, h);
    dc.drawRect(QRect(current - QPoint(3, 3), current + QPoint(3, 3)));
    dc.restore();
}

// The dialog's layers hold their own copy, so they show the old picture until they are marked
// stale too.
void JumpMap::FreeJumpBitmap() {
    TRACE_OP(1, "JumpMap::FreeJumpBitmap");
    jumpBitmap = QImage();
}

// The line starts half a row above or below the hex's own point and ends on the neighbour's. With
// 480 pixels for 48 rows q is 5; with fewer than two pixels a row it is 0.
void JumpMap::HexsideLine(QPainter& dc, int x, int y, int direction, int w, int h) {
    int nx = 0;
    int ny = 0;
    if (!Neighbour(direction, x, y, nx, ny))
        return;
    const int q = h / (2 * engine->height);
    const int py = PointY(x, y, h) + (direction == DirectionSet::UpRight ? -q : q);
    dc.drawLine(PointX(x, w), py, PointX(nx, w), PointY(nx, ny, h));
}

int JumpMap::PointX(int x, int w) const {
    return (x * w + w / 2) / engine->width;
}

// Even columns lie half a row lower: with 480 pixels for 48 rows, row 5 gives 60 in an even column
// and 55 in an odd one.
int JumpMap::PointY(int x, int y, int h) const {
    return x % 2 == 0 ? h * (y + 1) / engine->height : (y * h + h / 2) / engine->height;
}

// Divides by the map's pixel size, so callers must rule out an empty map first, as DrawJumpMarks
// does.
QPoint JumpMap::Scaled(int px, int py, int w, int h) const {
    return QPoint(w * px / MapPixelWidth(), h * py / MapPixelHeight());
}

/*
 * Turns hex coordinates into map pixels and back, and supplies the outlines drawn around a hex.
 * The pitches are looked up from viewMode at each call and nothing is cached, so a change of mode
 * takes effect at once in all results. Centres come first: the outline methods place their corners
 * relative to HexCentreX and HexCentreY, and the elevation lift enters through the latter.
 * PixelToHex goes the other way and tests its guess against the same centres, so a change to the
 * centre formulas must be matched there and in the label methods. Outlines are written into arrays
 * the caller provides, which must be large enough.
 */
#include "Geometry.h"

#include "Control.h"
#include "Logging.h"
#include "MediaLayout.h"
#include "Misc.h"

#include <QPixmap>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The fixed pitches of one view mode; the half values are chosen, not computed. A mode outside 0-4
// takes mode 1's row, which has neither lift nor steps.
struct Pitches {
    // columnPitch - edgeHalfWidth is the distance from the centre to a side vertex. In mode 1 that
    // is 26 - 8 = 18, which puts the left vertex of the next column, at 26 - 18 = 8, exactly on
    // this hex's right corner.
    int rowPitch, halfRowPitch, columnPitch, halfColumnPitch, edgeHalfWidth, lift, stepX, stepY;
};

// Indexed by view mode. Odd row pitches are halved upwards in mode 0 (15 to 8) but downwards in
// modes 3 and 4 (21 to 10, 43 to 21), so the other half has to be had by subtraction, not by using
// the half twice.
constexpr std::array<Pitches, 5> PitchTable = {{
    {15, 8, 13, 7, 4, 0, 0, 0},
    {30, 15, 26, 13, 8, 0, 0, 0},
    {60, 30, 52, 26, 16, 0, 0, 0},
    {21, 10, 38, 19, 13, 3, 2, 2},
    {43, 21, 76, 38, 26, 6, 5, 4},
}};

const Pitches& PitchesOf(int mode) {
    return mode >= 0 && mode <= 4 ? PitchTable[static_cast<size_t>(mode)] : PitchTable[1];
}

} // namespace

// The engine is kept as a plain pointer that is not deleted here; it must stay valid as long as
// the geometry is used, since map size and levels are read from it on demand.
Geometry::Geometry(Control* engine_, QWidget* parent) : XCScroller(parent), engine(engine_) {
    TRACE_OP(1, "Geometry::Geometry");
    for (int i = 0; i < media::CursorCount; ++i) {
        const QPixmap picture(QString("%1%2.png").arg(media::ResourcePrefix).arg(media::CursorFirstId + i));
        // A picture that cannot be loaded leaves its cursor slot as it was. The hot spots are
        // matched by the same index, so their table must follow the order of the picture numbers.
        if (!picture.isNull()) {
            const media::HotSpot hot = media::CursorHotSpots[static_cast<size_t>(i)];
            SetCursorAt(i, QCursor(picture, hot.x, hot.y));
        }
    }
}

Geometry::~Geometry() = default;

// The two points are written whatever the result. In 2D a lower Down neighbour sets the flag but
// still returns false, so flag and result must be read separately.
bool Geometry::BottomEdge(QPoint* points, bool& lower, int x, int y) const {
    TRACE_OP(4, "Geometry::BottomEdge");
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    points[0] = QPoint(cx - EdgeHalfWidth(), cy + HalfRowPitch());
    points[1] = QPoint(cx + EdgeHalfWidth(), cy + HalfRowPitch());
    int nx = 0;
    int ny = 0;
    if (!Neighbour(DirectionSet::Down, x, y, nx, ny)) {
        lower = false;
        return true;
    }
    lower = LevelAt(nx, ny) < LevelAt(x, y);
    return Is3D() && lower;
}

int Geometry::ColumnPitch() const {
    return PitchesOf(viewMode).columnPitch;
}

// Writes four to six points and as many flags, depending on the lower neighbours. The last flag is
// false because no segment starts at the last point. The bottom side is not part of the line;
// BottomEdge supplies it.
int Geometry::ContourOutline(QPoint* points, bool* flags, int x, int y) const {
    TRACE_OP(4, "Geometry::ContourOutline");
    const bool threeD = Is3D();
    const int level = LevelAt(x, y);
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    const int W = ColumnPitch();
    const int Q = EdgeHalfWidth();
    const int h2 = HalfRowPitch();
    const int sx = StepX();
    const int sy = StepY();
    // A neighbour's level relative to the hex: exists, and its level difference (above 0 higher).
    struct Side {
        bool exists;
        int rise;
    };
    auto side = [&](int direction) {
        int nx = 0;
        int ny = 0;
        if (!Neighbour(direction, x, y, nx, ny))
            return Side{false, 0};
        return Side{true, LevelAt(nx, ny) - level};
    };
    // In 3D only the higher hex of a pair draws the contour. In 2D any difference counts, but only
    // the upper sides are flagged, so a shared side is drawn once, by the hex below it.
    auto differs = [&](const Side& s) { return s.exists && (threeD ? s.rise < 0 : s.rise != 0); };
    const Side down = side(DirectionSet::Down);
    const Side downLeft = side(DirectionSet::DownLeft);
    const Side downRight = side(DirectionSet::DownRight);
    const bool upLeftDiffers = differs(side(DirectionSet::UpLeft));
    // Where a higher Down neighbour covers the bottom corners, they are pulled in.
    const int downRise = threeD && down.exists && down.rise > 0 ? down.rise : 0;
    int n = 0;
    auto add = [&](int px, int py, bool flag) {
        points[n] = QPoint(px, py);
        flags[n] = flag;
        ++n;
    };

    // A higher Down Left neighbour hides that side, so the line starts at the left vertex, moved
    // along the Up Left side by one step per level. In mode 4 a rise of 2 moves it from (cx - 50,
    // cy) to (cx - 40, cy - 8).
    if (threeD && downLeft.exists && downLeft.rise > 0) {
        const int d = downLeft.rise;
        add(cx + Q - W + sx * d, cy - sy * d, upLeftDiffers);
    } else if (threeD && downLeft.exists && downLeft.rise < 0) {
        // The Down Left neighbour is lower, so its side is visible and flagged. With a Down
        // neighbour 2 levels higher in mode 4, the corner slides up this side from (cx - 26, cy +
        // 21) to (cx - 36, cy + 13).
        add(cx - Q - sx * downRise, cy + h2 - sy * downRise, true);
        add(cx + Q - W, cy, upLeftDiffers);
    } else if (downLeft.exists) {
        add(cx + Q - W, cy, upLeftDiffers);
    } else {
        // At the map's edge the side is part of the outline but carries no contour.
        add(cx - Q - sx * downRise, cy + h2 - sy * downRise, false);
        add(cx + Q - W, cy, upLeftDiffers);
    }
    add(cx - Q, cy - h2, differs(side(DirectionSet::Up)));
    add(cx + Q, cy - h2, differs(side(DirectionSet::UpRight)));
    if (threeD && downRight.exists && downRight.rise > 0) {
        const int d = downRight.rise;
        add(cx + W - Q - sx * d, cy - sy * d, false);
    } else if (downRight.exists && (!threeD || downRight.rise == 0)) {
        add(cx + W - Q, cy, false);
    } else {
        // Reached when the Down Right neighbour is missing, or is lower in 3D; only the latter
        // gets a contour on this side.
        add(cx + W - Q, cy, downRight.exists && downRight.rise < 0);
        add(cx + Q + sx * downRise, cy + h2 - sy * downRise, false);
    }
    return n;
}

int Geometry::EdgeHalfWidth() const {
    return PitchesOf(viewMode).edgeHalfWidth;
}

int Geometry::ElevationLift() const {
    return PitchesOf(viewMode).lift;
}

int Geometry::HalfColumnPitch() const {
    return PitchesOf(viewMode).halfColumnPitch;
}

int Geometry::HalfRowPitch() const {
    return PitchesOf(viewMode).halfRowPitch;
}

void Geometry::HexagonPoints(QPoint* points, int x, int y) const {
    TRACE_OP(4, "Geometry::HexagonPoints");
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    const int W = ColumnPitch();
    const int H = RowPitch();
    const int Q = EdgeHalfWidth();
    const int h2 = HalfRowPitch();
    points[0] = QPoint(cx - Q, cy - h2);
    points[1] = QPoint(cx + Q, cy - h2);
    points[2] = QPoint(cx + W - Q, cy);
    // H - h2 rather than h2, so that the bottom side falls on the top side of the next row at
    // equal level: in mode 0 the hexagon reaches 8 up and 7 down, together the pitch of 15.
    points[3] = QPoint(cx + Q, cy + H - h2);
    points[4] = QPoint(cx - Q, cy + H - h2);
    points[5] = QPoint(cx - W + Q, cy);
    points[6] = points[0];
}

int Geometry::HexCentreX(int x, int y) const {
    return ColumnPitch() * (x + 1);
}

// Example in mode 4 for hex (1, 0) at level 2: 21 + 0 + 64 - 12 = 73. Off the map the level counts
// as 0, so a centre can be computed there too.
int Geometry::HexCentreY(int x, int y) const {
    const int firstRow = x % 2 == 1 ? HalfRowPitch() : RowPitch();
    return firstRow + y * RowPitch() + TopMargin() - ElevationLift() * LevelAt(x, y);
}

int Geometry::HexOutline(QPoint* points, int x, int y) const {
    TRACE_OP(4, "Geometry::HexOutline");
    if (Is3D()) {
        HexagonPoints(points, x, y);
        return 7;
    }
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    const int w2 = HalfColumnPitch();
    // Keeps the square exactly one column pitch wide when the pitch is odd: in mode 0 it runs from
    // cx - 6 to cx + 7, where the next column's square begins.
    const int left = cx - (ColumnPitch() - w2);
    points[0] = QPoint(left, cy - w2);
    points[1] = QPoint(cx + w2, cy - w2);
    points[2] = QPoint(cx + w2, cy + w2);
    points[3] = QPoint(left, cy + w2);
    // One pixel past the start, so that the closing line covers the corner pixel.
    points[4] = QPoint(left, cy - w2 - 1);
    return 5;
}

Geometry::HexRange Geometry::HexRangeOfRect(const QRect& rect) const {
    HexRange range;
    HexRangeOfRect(rect.left(), rect.top(), rect.width(), rect.height(), range.x0, range.y0, range.columns,
                   range.rows);
    return range;
}

void Geometry::HexRangeOfRect(int left, int top, int width, int height, int& x0, int& y0, int& columns,
                              int& rows) const {
    TRACE_OP(3, "Geometry::HexRangeOfRect");
    PixelToHex(left, top, x0, y0);
    if (x0 > 0)
        --x0;
    if (y0 > 0)
        --y0;
    int x1 = 0;
    int y1 = 0;
    PixelToHex(left + width, top + height, x1, y1);
    // x0 has already moved back by one, so the 2 covers the last column itself and one beyond it.
    // Corners in columns 5 and 8 give x0 = 4 and 8 - 4 + 2 = 6 columns, 4 to 9, cut off at the
    // map's edge.
    columns = std::min(x1 - x0 + 2, engine->width - x0);
    rows = std::min(y1 - y0 + 2, engine->height - y0);
}

void Geometry::HexSlabPoints(QPoint* points, int x, int y) const {
    TRACE_OP(4, "Geometry::HexSlabPoints");
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    const int W = ColumnPitch();
    const int Q = EdgeHalfWidth();
    const int h2 = HalfRowPitch();
    // Without a lift, in the 2D modes, this is 0 and the slab shrinks to the plain hexagon with
    // its side vertices doubled.
    const int L = 2 * ElevationLift();
    points[0] = QPoint(cx - Q, cy - h2);
    points[1] = QPoint(cx + Q, cy - h2);
    points[2] = QPoint(cx + W - Q, cy);
    points[3] = QPoint(cx + W - Q, cy + L);
    points[4] = QPoint(cx + Q, cy + L + h2);
    points[5] = QPoint(cx - Q, cy + L + h2);
    points[6] = QPoint(cx + Q - W, cy + L);
    points[7] = QPoint(cx + Q - W, cy);
    points[8] = points[0];
}

int Geometry::InsetHexOutline(QPoint* points, int x, int y) const {
    TRACE_OP(4, "Geometry::InsetHexOutline");
    const int count = HexOutline(points, x, y);
    // Each point one pixel towards the inside; the side vertices of the hexagon move only sideways.
    static constexpr QPoint Square[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    static constexpr QPoint Hexagon[] = {{1, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {1, -1}, {1, 0}, {1, 1}};
    // The point count tells the two shapes apart, and the moves follow the point order of
    // HexOutline; both must change together.
    const QPoint* moves = count == 7 ? Hexagon : Square;
    for (int i = 0; i < count; ++i)
        points[i] += moves[i];
    return count;
}

// A whole number is the column's left edge and .5 its centre: in mode 1, 0.5 gives 13 + 13 = 26,
// the centre of column 0.
int Geometry::LabelPixelX(double fx) const {
    return static_cast<int>(ColumnPitch() * fx) + HalfColumnPitch();
}

int Geometry::LabelPixelY(double fx, double fy) const {
    TRACE_OP(4, "Geometry::LabelPixelY");
    const int column = static_cast<int>(fx);
    const int firstRow = column % 2 != 0 ? 0 : HalfRowPitch();
    return firstRow + static_cast<int>(RowPitch() * fy) + TopMargin() -
           ElevationLift() * LevelAt(column, static_cast<int>(fy));
}

int Geometry::LevelAt(int x, int y) const {
    return engine->OnMap(x, y) ? engine->ElevationLevel(x, y) : 0;
}

int Geometry::MapPixelHeight() const {
    return RowPitch() * (engine->height + 1) + TopMargin();
}

int Geometry::MapPixelWidth() const {
    return ColumnPitch() * (engine->width + 1);
}

void Geometry::MarkerPoints(QPoint* points, int x, int y) const {
    TRACE_OP(4, "Geometry::MarkerPoints");
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    // Mode 4 draws the marker twice as wide and high, 24 by 12 pixels instead of 12 by 6.
    const int f = viewMode == 4 ? 1 : 0;
    points[0] = QPoint(cx, cy - 6 - 6 * f);
    points[1] = QPoint(cx + 6 + 6 * f, cy - 4 - 5 * f);
    points[2] = QPoint(cx + 6 + 6 * f, cy - 2 - f);
    points[3] = QPoint(cx, cy);
    points[4] = QPoint(cx - 6 - 6 * f, cy - 2 - f);
    points[5] = QPoint(cx - 6 - 6 * f, cy - 4 - 5 * f);
}

bool Geometry::Neighbour(int direction, int x, int y, int& nx, int& ny) const {
    return NeighbourHex(direction, x, y, nx, ny, engine->width, engine->height);
}

// The column is final after the division; only the row is corrected for elevation. The map must be
// at least one hex wide and high, or the clamp limits would be reversed. In mode 1, pixel (26, 45)
// gives column 13 / 26 = 0 and band 15, so row 0.
void Geometry::PixelToHex(int px, int py, int& x, int& y) const {
    TRACE_OP(4, "Geometry::PixelToHex");
    const int H = RowPitch();
    const int h2 = HalfRowPitch();
    x = std::clamp((px - HalfColumnPitch()) / ColumnPitch(), 0, engine->width - 1);
    const int band = x % 2 == 1 ? py - TopMargin() : py - TopMargin() - h2;
    y = std::clamp(band / H, 0, engine->height - 1);
    // Walks down past hexes whose lifted picture covers the pixel; at the lower edge of a band it also
    // moves one row down where the next hex's top reaches the pixel.
    while (y + 1 < engine->height && HexCentreY(x, y + 1) - h2 <= py)
        ++y;
}

// Uses the same origin as LabelPixelX and LabelPixelY: in mode 1, pixel (26, 45) becomes (0.5,
// 0.5), the centre of hex (0, 0).
void Geometry::PixelToMapPosition(int px, int py, double& x, double& y) const {
    TRACE_OP(2, "Geometry::PixelToMapPosition");
    x = static_cast<double>(px - HalfColumnPitch()) / ColumnPitch();
    const int column = static_cast<int>(x);
    const int band = column % 2 != 0 ? py - TopMargin() : py - TopMargin() - HalfRowPitch();
    y = static_cast<double>(band) / RowPitch();
    // The limit is the largest double below the width, so truncating it yields the last column and
    // not one past it.
    x = std::clamp(x, 0.0, std::nextafter(static_cast<double>(engine->width), 0.0));
    y = std::clamp(y, 0.0, std::nextafter(static_cast<double>(engine->height), 0.0));
}

int Geometry::RowPitch() const {
    return PitchesOf(viewMode).rowPitch;
}

// columnPos counts whole columns: 3 in mode 1 is 78 pixels.
int Geometry::ScrollPixelX() const {
    return ColumnPitch() * columnPos;
}

int Geometry::ScrollPixelY() const {
    return RowPitch() * rowPos;
}

int Geometry::StepX() const {
    return PitchesOf(viewMode).stepX;
}

int Geometry::StepY() const {
    return PitchesOf(viewMode).stepY;
}

int Geometry::ZoomStep(std::span<const int> chain, int mode, int step) {
    TRACE_OP(1, "Geometry::ZoomStep");
    const auto at = std::find(chain.begin(), chain.end(), mode);
    if (at == chain.end())
        return mode;
    // The index is signed so that a step below the start shows up as negative. In the chain 0, 1,
    // 3, 4 a step of +1 leads from 1 to 3, while 4 stays 4.
    const auto index = at - chain.begin() + step;
    return index < 0 || index >= static_cast<std::ptrdiff_t>(chain.size())
               ? mode
               : chain[static_cast<size_t>(index)];
}

// The extra row in 3D leaves room for raised hexes in the top row. In mode 4 the margin is 21 + 43
// = 64, so the top side of hex (1, 0) stays on the picture up to level 10, at 64 - 60 = 4.
int Geometry::TopMargin() const {
    return HalfRowPitch() + (Is3D() ? RowPitch() : 0);
}

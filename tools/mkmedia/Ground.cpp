// The ground: 2D terrain tiles by elevation, the 3D tiles with their slab sides, 3D water.
#include "Palette.h"
#include "Sheets.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

using namespace media;

// The level picks a point between a low and a high colour: level 0 gives the low one,
// ElevationLevels - 1 the high one, and anything outside that range is clamped to the nearer end.
// The mask keeps the table index within 0 to 3.
QColor GroundColour(int condition, int level) {
    static const QColor low[4] = {{98, 146, 60}, {86, 128, 58}, {116, 104, 66}, {224, 230, 238}};
    static const QColor high[4] = {{200, 172, 110}, {180, 152, 100}, {176, 144, 98}, {248, 240, 222}};
    const double t = std::clamp(level, 0, ElevationLevels - 1) / double(ElevationLevels - 1);
    return Mix(low[condition & 3], high[condition & 3], t);
}

QColor WaterColour(int condition) {
    return condition == 3   ? QColor(150, 178, 205)
           : condition == 2 ? QColor(62, 100, 140)
                            : QColor(52, 104, 176);
}

QColor SandColour(int condition) {
    return condition == 3 ? QColor(236, 230, 214) : QColor(226, 204, 142);
}

// Condition 3 mixes the given colour almost half way to a near-white, condition 2 darkens it
// slightly, and other conditions return it unchanged.
QColor Foliage(int condition, const QColor& summer) {
    if (condition != 3)
        return condition == 2 ? Shade(summer, 0.85) : summer;
    return Mix(summer, QColor(232, 236, 240), 0.45);
}

// Fills every second pixel whose centre lies in the area. The painter's translation is added
// before the parity test, so the pattern follows the pixels of the target image and not the hex
// centre: pixel (-3, 2) under a translation of (40, 30) sums to 69 and is painted for parity 1.
// Scaling and rotation are not taken into account.
void PaintChecker(QPainter& p, const QPolygonF& area, const QColor& colour, int parity) {
    const QRectF box = area.boundingRect();
    const QTransform t = p.transform();
    p.save();
    // Smoothing would blur the one-pixel squares into their gaps; the surrounding save and restore
    // give the caller its own setting back.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int y = static_cast<int>(std::floor(box.top())); y <= static_cast<int>(box.bottom()); ++y) {
        for (int x = static_cast<int>(std::floor(box.left())); x <= static_cast<int>(box.right()); ++x) {
            const int sx = x + static_cast<int>(t.dx());
            const int sy = y + static_cast<int>(t.dy());
            if (((sx + sy) & 1) != parity || !area.containsPoint(QPointF(x + 0.5, y + 0.5), Qt::OddEvenFill))
                continue;
            p.fillRect(QRect(x, y, 1, 1), colour);
        }
    }
    p.restore();
}

namespace {

// Flecks of lighter and darker ground, kept off the hex border so neighbouring variants join.
void PaintSpecks(QPainter& p, const HexGeo& g, double k, const QColor& base, Rng& rng, int count) {
    const QPolygonF inner = g.Hexagon(-2.5 * k);
    p.setPen(Qt::NoPen);
    // The count is a number of tries, not of flecks: points that fall outside the inner hexagon
    // are dropped without a replacement.
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng.Range(-g.W, g.W), rng.Range(-g.h2, g.H - g.h2));
        if (!inner.containsPoint(at, Qt::OddEvenFill))
            continue;
        const double f = rng.Range(0.86, 1.12);
        p.setBrush(Shade(base, f));
        const double r = rng.Range(0.6, 1.4) * k;
        p.drawEllipse(at, r * 1.4, r);
    }
}

// Fills the hexagon slightly oversized so its rim is fully covered, then adds flecks in proportion
// to the area: scale factor 1 gives 72 tries, factor 2 gives 252. The painter is left without a
// pen.
void PaintGroundHex(QPainter& p, const HexGeo& g, double k, const QColor& base, Rng& rng) {
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawPolygon(g.Hexagon(0.8));
    PaintSpecks(p, g, k, base, rng, static_cast<int>(60 * k * k + 12));
}

void PaintShade(QPainter& p, const QPolygonF& hex, int col, int condition) {
    switch (col) {
    case ShadeImpassableCover:
        break;
    case ShadeImpassableMark:
        PaintChecker(p, hex, QColor(150, 20, 20), 0);
        return;
    case ShadeDawn:
        PaintChecker(p, hex, QColor(70, 40, 60), 0);
        return;
    // Dusk takes the pixels that the other patterns leave free.
    case ShadeDusk:
        PaintChecker(p, hex, QColor(40, 30, 80), 1);
        return;
    default:
        PaintChecker(p, hex, QColor(12, 16, 48), 0);
        return;
    }
    (void)condition;
}

} // namespace

void PaintTerrain2D(QPainter& p, const Cell& c) {
    const HexGeo g = Geo2D(c.scale);
    p.translate(0, -1); // the tile is blitted one pixel below the hex centre
    Rng rng(c.seed);
    const bool sand = c.row >= ElevationLevels;
    const QColor base = sand ? SandColour(c.condition) : GroundColour(c.condition, c.row);
    PaintGroundHex(p, g, c.k, base, rng);
}

void PaintTerrain3D(QPainter& p, const Cell& c) {
    const HexGeo g = Geo3D(c.scale);
    p.translate(0, -10 * c.k);
    Rng rng(c.seed);
    // In the impassable row just the cover column is a real tile. The other columns are bare
    // checker overlays, so they leave before any slab or ground is painted.
    if (c.row == Tile3DImpassableRow && c.col != ShadeImpassableCover) {
        PaintShade(p, g.Hexagon(0), c.col, c.condition);
        return;
    }
    QColor base;
    if (c.row < ElevationLevels)
        base = GroundColour(c.condition, c.row);
    else if (c.row == Tile3DMarshRow)
        base = Mix(GroundColour(c.condition, 0), QColor(70, 96, 80), 0.5);
    else if (c.row == Tile3DRoughRow)
        base = Mix(GroundColour(c.condition, 4), QColor(130, 120, 104), 0.6);
    else if (c.row == Tile3DImpassableRow)
        base = QColor(84, 80, 78);
    else
        base = SandColour(c.condition);

    // The slab: the lower sides of the hexagon hang down, deeper on higher rows.
    const double room = 41 * c.k - (g.H - g.h2);
    // Row 0 hangs 6 units down and row 3 hangs 24, both times the scale factor. The room below the
    // hexagon caps this, so high rows may end up equally deep.
    const double depth = std::min(room, (c.row < ElevationLevels ? 6.0 * c.row + 6 : 6.0) * c.k);
    const QPointF down(0, depth);
    p.setPen(Qt::NoPen);
    p.setBrush(Shade(base, 0.62));
    p.drawPolygon(QPolygonF() << g.Vertex(5) << g.Vertex(4) << g.Vertex(4) + down << g.Vertex(5) + down);
    p.setBrush(Shade(base, 0.72));
    p.drawPolygon(QPolygonF() << g.Vertex(4) << g.Vertex(3) << g.Vertex(3) + down << g.Vertex(4) + down);
    p.setBrush(Shade(base, 0.55));
    p.drawPolygon(QPolygonF() << g.Vertex(3) << g.Vertex(2) << g.Vertex(2) + down << g.Vertex(3) + down);
    // The top goes on after the slab sides, so its oversized rim hides the seam along their upper
    // edges.
    PaintGroundHex(p, g, c.k, base, rng);

    if (c.row == Tile3DMarshRow) {
        p.setBrush(Shade(WaterColour(c.condition), 1.1));
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(rng.Range(-30, 30) * c.k, rng.Range(-10, 10) * c.k), 7 * c.k, 2.5 * c.k);
    } else if (c.row == Tile3DRoughRow) {
        // Stones stay near the middle without clipping: a centre at most 34 units out plus a
        // radius of 3.5 reaches 37.5 units sideways.
        for (int i = 0; i < 9; ++i) {
            p.setBrush(Shade(QColor(120, 116, 110), rng.Range(0.8, 1.2)));
            p.drawEllipse(QPointF(rng.Range(-34, 34) * c.k, rng.Range(-12, 12) * c.k), 3.5 * c.k, 2 * c.k);
        }
    }
}

void PaintWater3D(QPainter& p, const Cell& c) {
    const HexGeo g = Geo3D(c.scale);
    Rng rng(c.seed);
    // The colour is fixed to condition 0, so the cell's condition has no effect on this water.
    const QColor water = WaterColour(0);
    p.setPen(Qt::NoPen);
    p.setBrush(water);
    p.drawPolygon(g.Hexagon(0.8));
    p.setPen(QPen(Shade(water, 1.25), 1.0 * c.k));
    for (int i = 0; i < 7; ++i) {
        const QPointF at(rng.Range(-36, 30) * c.k, rng.Range(-14, 14) * c.k);
        p.drawLine(at, at + QPointF(rng.Range(5, 10) * c.k, 0));
    }
}

// Shared with the 2D features: the 2D shade row.
void PaintShadeRow2D(QPainter& p, const Cell& c, const HexGeo& g) {
    if (c.col == ShadeImpassableCover)
        return;
    PaintShade(p, g.Hexagon(0), c.col, c.condition);
}

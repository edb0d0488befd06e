// Lines on the map: trail, road and rail pieces, watercourses and hexside features in 2D, and the 3D
// pieces, water courses, walls, bridges and drops.
#include "Covers.h"
#include "Palette.h"
#include "Sheets.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

using namespace media;

namespace {

// A zero vector comes back unchanged, which avoids a division by zero.
QPointF Unit(QPointF v) {
    const double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : v;
}

// A quarter turn that keeps the length: (1, 0) becomes (0, 1), which points down on the screen.
QPointF Normal(QPointF v) {
    return {-v.y(), v.x()};
}

// The edge is drawn first and the narrower core over it, so half the difference in width shows as
// a border on either side: 5.0 and 3.2 leave 0.9. The style applies to the core; the edge is
// stroked solid.
struct Stroke {
    QColor edge, core;
    double edgeWidth, coreWidth;
    Qt::PenStyle style;
};

// Both rail kinds end in the default case, where edge and core are equal because PaintPiece
// strokes a rail once, over its ties.
Stroke PieceStroke(int kind, double k) {
    switch (kind) {
    case PieceTrail:
        return {QColor(92, 64, 38), QColor(168, 126, 80), 2.4 * k, 1.4 * k, Qt::DashLine};
    case PieceSecondary:
        return {QColor(96, 88, 70), QColor(236, 226, 186), 3.6 * k, 2.2 * k, Qt::SolidLine};
    case PiecePrimary:
        return {QColor(86, 52, 30), QColor(232, 150, 70), 5.0 * k, 3.2 * k, Qt::SolidLine};
    default:
        return {QColor(30, 28, 30), QColor(30, 28, 30), 1.4 * k, 1.4 * k, Qt::SolidLine};
    }
}

// The course of a piece: from each side's middle to the centre; two sides make one smooth curve.
QPainterPath PieceCourse(int set, const HexGeo& g) {
    QPainterPath path;
    int sides[6], n = 0;
    // The set is a bit mask with bit d for side d, so 9 means sides 0 and 3.
    for (int d = 0; d < 6; ++d) {
        if (set & (1 << d))
            sides[n++] = d;
    }
    // The ends overshoot the side by 0.6 so that pieces in adjoining hexes overlap instead of
    // leaving a hairline gap.
    auto end = [&](int d) { return g.SideMid(d) + Unit(g.SideMid(d)) * 0.6; };
    // The centre is the control point of the curve, not a point it must pass through: opposite
    // sides give a straight line over the centre, while neighbouring sides give a bend that stays
    // short of it.
    if (n == 2) {
        path.moveTo(end(sides[0]));
        path.quadTo(QPointF(0, 0), end(sides[1]));
        return path;
    }
    // One side, or three and more, become separate spokes that end at the centre. An empty set
    // leaves the path empty.
    for (int i = 0; i < n; ++i) {
        path.moveTo(end(sides[i]));
        path.lineTo(0, 0);
    }
    return path;
}

// Walks the course by arc length, so the ties keep an even spacing on curves too. The first tie
// sits half a step in, which keeps it off the hex border.
void PaintRailTies(QPainter& p, const QPainterPath& course, double k, bool damaged) {
    const double len = course.length();
    p.setPen(QPen(QColor(40, 36, 34), 0.9 * k, Qt::SolidLine, Qt::FlatCap));
    for (double at = 1.5 * k; at < len; at += 3 * k) {
        const double t = course.percentAtLength(at);
        const QPointF pt = course.pointAtPercent(t);
        const double a = course.angleAtPercent(t) * M_PI / 180;
        // The path angle runs counter-clockwise while y grows downwards, so the direction of
        // travel is (cos, -sin) and (sin, cos) is at right angles to it.
        const QPointF n(std::sin(a) * 2.2 * k, std::cos(a) * 2.2 * k);
        p.drawLine(pt - n, pt + n);
    }
    // The cross marks the hex centre. PaintPiece strokes the track afterwards, so the track lies
    // over the cross where they meet.
    if (damaged) {
        p.setPen(QPen(QColor(200, 30, 20), 1.4 * k, Qt::SolidLine, Qt::RoundCap));
        const double d = 3 * k;
        p.drawLine(QPointF(-d, -d), QPointF(d, d));
        p.drawLine(QPointF(-d, d), QPointF(d, -d));
    }
}

// Draws along the side d of the hex, inside it: a band of the given width next to the edge.
QLineF InnerEdge(const HexGeo& g, int d, double inset) {
    // Both ends move by the same vector towards the centre, so the line keeps the side's length
    // and direction. Side 5 asks for vertex 6, so the vertex lookup has to wrap round.
    const QPointF a = g.Vertex(d), b = g.Vertex(d + 1);
    const QPointF n = Unit(-(a + b) / 2) * inset;
    return {a + n, b + n};
}

// Draws one watercourse along the inside of side d. Inset and width go together: a river centred
// 2.6 in and 5.4 wide starts almost exactly on the hex side, so changing a width calls for a new
// inset.
void PaintWaterSide(QPainter& p, const HexGeo& g, int d, int course, double k, int condition, Rng& rng) {
    const QColor water = WaterColour(condition);
    switch (course) {
    case CourseRiver: {
        const QLineF l = InnerEdge(g, d, 2.6 * k);
        p.setPen(QPen(Shade(water, 0.75), 5.4 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(l);
        // The narrower water stroke covers the middle of the darker one and leaves 0.6 of bank on
        // either side.
        p.setPen(QPen(water, 4.2 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(l);
        break;
    }
    case CourseCanal: {
        const QLineF l = InnerEdge(g, d, 2 * k);
        p.setPen(QPen(QColor(120, 120, 116), 4.2 * k, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(l);
        p.setPen(QPen(Shade(water, 1.05), 2.6 * k, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(l);
        break;
    }
    case CourseGully: {
        const QLineF l = InnerEdge(g, d, 1.6 * k);
        p.setPen(QPen(QColor(120, 86, 52), 3 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(l);
        p.setPen(QPen(QColor(70, 48, 30), 1 * k, Qt::DotLine));
        p.drawLine(l);
        break;
    }
    case CourseDune: {
        const QLineF l = InnerEdge(g, d, 2 * k);
        p.setPen(QPen(QColor(176, 146, 90), 0.8 * k));
        p.setBrush(SandColour(condition));
        const int n = 4;
        for (int i = 0; i < n; ++i) {
            // Half steps put the four mounds at 0.125, 0.375, 0.625 and 0.875 of the side, clear
            // of the corners.
            const QPointF at = l.pointAt((i + 0.5) / n);
            p.drawEllipse(at, 2.6 * k, 1.8 * k);
        }
        break;
    }
    // Streams are drawn here, as is any course without a case of its own.
    default: {
        const QLineF l = InnerEdge(g, d, 1.3 * k);
        p.setPen(QPen(water, 2.4 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(l);
        break;
    }
    }
    (void)rng;
}

// Ticks start on the inset line and point towards the hex centre. With a side of 10 and a step of
// 3 they stand at 1.5, 4.5 and 7.5. The step must be greater than zero or the loop would not end.
void PaintTicks(QPainter& p, const HexGeo& g, int d, double k, double inset, double length, double step,
                const QColor& colour, double width) {
    const QLineF l = InnerEdge(g, d, inset);
    const QPointF n = Unit(-(g.Vertex(d) + g.Vertex(d + 1)) / 2) * length;
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    const double len = l.length();
    for (double at = step / 2; at < len; at += step) {
        const QPointF pt = l.pointAt(at / len);
        p.drawLine(pt, pt + n);
    }
}

// The row numbers come from the layout at run time, hence a chain of comparisons and not a switch.
// A row that matches none of them paints nothing.
void PaintSideLine(QPainter& p, const HexGeo& g, int d, int row, const HexSideRows& R, double k) {
    if (row == R.cliff) {
        p.setPen(QPen(QColor(50, 46, 46), 2.4 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(InnerEdge(g, d, 1.2 * k));
        PaintTicks(p, g, d, k, 1.2 * k, 3.4 * k, 2.6 * k, QColor(50, 46, 46), 1.2 * k);
    } else if (row == R.escarp) {
        p.setPen(QPen(QColor(120, 78, 40), 1.8 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(InnerEdge(g, d, 1 * k));
        PaintTicks(p, g, d, k, 1 * k, 2.6 * k, 3 * k, QColor(120, 78, 40), 1 * k);
    } else if (row == R.embank) {
        p.setPen(QPen(QColor(96, 104, 80), 2.4 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(InnerEdge(g, d, 1.2 * k));
        p.setPen(QPen(QColor(196, 200, 170), 0.8 * k, Qt::DotLine));
        p.drawLine(InnerEdge(g, d, 1.2 * k));
    } else if (row == R.dike) {
        p.setPen(QPen(QColor(112, 84, 50), 3.2 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(InnerEdge(g, d, 1.6 * k));
        p.setPen(QPen(QColor(176, 150, 96), 1.2 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(InnerEdge(g, d, 1.6 * k));
    } else if (row == R.slopes) {
        // Slopes have no base line; the row of ticks alone shows them.
        PaintTicks(p, g, d, k, 0.8 * k, 3.2 * k, 1.8 * k, QColor(70, 56, 40), 0.9 * k);
    }
}

// A crossing of side d: a deck or ford across the side's middle.
void PaintCrossing(QPainter& p, const HexGeo& g, int d, int row, bool ferry, const HexSideRows& R, double k) {
    const QPointF mid = g.SideMid(d);
    const QPointF in = Unit(-mid);
    const QPointF along = Normal(in);
    // The crossing runs from 5.5 inside the side to 2.5 beyond it. A river band reaches 5.3
    // inwards, so the deck just clears its inner bank.
    const QPointF a = mid + in * 5.5 * k, b = mid - in * 2.5 * k;
    // The ferry test comes first because ferries share the ford's row and would otherwise be drawn
    // as fords.
    if (ferry) {
        p.setPen(QPen(QColor(40, 30, 20), 0.8 * k));
        p.setBrush(QColor(150, 110, 60));
        QPolygonF boat;
        boat << mid + in * 1 * k - along * 3.5 * k << mid + in * 1 * k + along * 3.5 * k
             << mid + in * 3.5 * k + along * 2.5 * k << mid + in * 3.5 * k - along * 2.5 * k;
        p.drawPolygon(boat);
        p.setPen(QPen(QColor(40, 30, 20), 0.6 * k, Qt::DashLine));
        p.drawLine(a, b);
        return;
    }
    if (row == R.ford) {
        p.setPen(QPen(QColor(200, 180, 130), 3.4 * k, Qt::DotLine, Qt::RoundCap));
        p.drawLine(a, b);
        return;
    }
    // A row that is neither light nor medium takes the heavy bridge's width and deck colour.
    const double width = (row == R.ltBridge ? 2.6 : row == R.medBridge ? 3.4 : 4.2) * k;
    const QColor deck = row == R.ltBridge    ? QColor(150, 106, 62)
                        : row == R.medBridge ? QColor(160, 156, 146)
                                             : QColor(110, 110, 116);
    // The dark stroke is 1.6 wider than the deck drawn over it, which leaves a rail of 0.8 along
    // both edges. Flat caps keep the two ends open.
    p.setPen(QPen(QColor(30, 28, 26), width + 1.6 * k, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
    p.setPen(QPen(deck, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
}

} // namespace

void PaintPiece(QPainter& p, const Cell& c, int kind, bool in3D) {
    // The table is laid out row by row over the sheet, and cells past its last entry stay blank.
    const int index = c.row * PieceColumns + c.col;
    if (index >= PieceCount)
        return;
    const int set = PieceTable[static_cast<size_t>(index)];
    const HexGeo g = in3D ? Geo3D(c.scale) : Geo2D(c.scale);
    // Strokes are 1.6 times as thick in 3D; the geometry itself comes from Geo3D and is not
    // enlarged by this.
    const double k = c.k * (in3D ? 1.6 : 1.0);
    const QPainterPath course = PieceCourse(set, g);
    const Stroke s = PieceStroke(kind, k);
    p.setBrush(Qt::NoBrush);
    if (kind == PieceRail || kind == PieceRailDamaged) {
        // Ties go first so that the track runs unbroken over them.
        PaintRailTies(p, course, k, kind == PieceRailDamaged);
        p.setPen(QPen(s.core, s.coreWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(course);
        return;
    }
    p.setPen(QPen(s.edge, s.edgeWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(course);
    QPen core(s.core, s.coreWidth, s.style, Qt::FlatCap, Qt::RoundJoin);
    // Dash lengths count in pen widths: a core 1.4 wide gets dashes of 2.8 and gaps of 1.68, and
    // the solid edge shows through the gaps.
    if (s.style == Qt::DashLine)
        core.setDashPattern({2.0, 1.2});
    p.setPen(core);
    p.drawPath(course);
    if (s.style != Qt::DashLine) {
        int n = 0;
        for (int d = 0; d < 6; ++d)
            n += (set >> d) & 1;
        // Spokes with flat caps leave notches where they meet, and a dot as wide as the core fills
        // them. A two-sided piece is one curve without a joint and may miss the centre, so it gets
        // no dot.
        if (n != 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(s.core);
            p.drawEllipse(QPointF(0, 0), s.coreWidth / 2, s.coreWidth / 2);
        }
    }
}

// The row decides how the column is read: as a combination of sides for watercourses and ditches,
// as a single side for slopes and walls, and as a side plus a ferry flag for crossings.
void PaintHexSide2D(QPainter& p, const Cell& c) {
    const HexSideRows& R = c.layout->sides;
    const HexGeo g = Geo2D(c.scale);
    Rng rng(c.seed);
    const int row = c.row;
    // Stays at -1 for rows that are not watercourses. A ditch shares their column scheme but is
    // drawn separately, so it is tested by its row.
    int course = -1;
    if (row == R.stream)
        course = CourseStream;
    else if (row == R.river)
        course = CourseRiver;
    else if (row == R.canal)
        course = CourseCanal;
    else if (row == R.gully)
        course = CourseGully;
    else if (row == R.dune)
        course = CourseDune;
    if (course >= 0 || row == R.ditch) {
        // Column plus one is a bit mask of sides 0 to 2: column 0 draws side 0, column 2 draws
        // sides 0 and 1, and column 6 draws all three.
        const int s = c.col + 1;
        for (int d = 0; d < 3; ++d) {
            if (!(s & (1 << d)))
                continue;
            if (row == R.ditch) {
                const QLineF l = InnerEdge(g, d, 1.4 * c.k);
                p.setPen(QPen(QColor(60, 44, 30), 2.4 * c.k, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(l);
                PaintTicks(p, g, d, c.k, 1.4 * c.k, 2 * c.k, 2.4 * c.k, QColor(150, 120, 80), 0.9 * c.k);
            } else {
                PaintWaterSide(p, g, d, course, c.k, 0, rng);
            }
        }
        return;
    }
    if (row == R.embank || row == R.escarp || row == R.cliff || row == R.dike || row == R.slopes) {
        if (c.col < 6)
            PaintSideLine(p, g, c.col, row, R, c.k);
        return;
    }
    if (row == R.ford || row == R.ltBridge || row == R.medBridge || row == R.hvyBridge) {
        // The ford row has six columns, where 0 to 2 are fords and 3 to 5 are ferries over the
        // same sides, so column 4 is a ferry on side 1. Bridge rows stop after three columns.
        if (c.col < 6 && (row == R.ford || c.col < 3))
            PaintCrossing(p, g, c.col % 3, row, c.col >= 3, R, c.k);
    }
}

void PaintWaterPiece3D(QPainter& p, const Cell& c, int course) {
    // Find a slot drawn from this cell and draw the hex sides that slot stands for, seen through the
    // piece's box.
    const int cell = c.row * WaterPieceColumns + c.col;
    int slot = -1;
    // When several slots share a cell, the first one found decides which sides are drawn.
    for (int i = 0; i < static_cast<int>(WaterSlots.size()); ++i) {
        if (WaterSlots[static_cast<size_t>(i)].cell == cell) {
            slot = i;
            break;
        }
    }
    if (slot < 0)
        return;
    // Sides by slot: 0 Up, 1 Up Right, 4 Down Left, 5 Up Left; a junction draws two.
    static const int sideA[26] = {0, 1, 5, 0, 1, 0, 0, 2, 0, 1, 0, 5, 2,
                                  0, 5, 1, 5, 5, 0, 0, 4, 0, 5, 5, 1, 4};
    // The second side of a junction, or -1 for a slot with one side; slot 16, for example, joins
    // sides 5 and 0. Both tables are indexed by slot, so their order must follow WaterSlots and a
    // new slot needs an entry in each.
    static const int sideB[26] = {-1, -1, -1, 1, -1, -1, 1, -1, -1, -1, 1, -1, -1,
                                  -1, -1, -1, 0, -1, -1, 5, -1, -1, -1, 0, -1, -1};
    const HexGeo g = Geo3D(c.scale);
    const WaterSlot& w = WaterSlots[static_cast<size_t>(slot)];
    // The painter's origin is the piece's centre; the hex centre lies at minus the slot's offset.
    p.translate(-w.dx * c.k, -w.dy * c.k);
    Rng rng(c.seed);
    for (int side : {sideA[slot], sideB[slot]}) {
        if (side < 0)
            continue;
        // The factor 1.7 scales the inset along with the width, so the thicker band still starts
        // at the hex side.
        PaintWaterSide(p, g, side, course, c.k * 1.7, 0, rng);
    }
}

void PaintWall3D(QPainter& p, const Cell& c) {
    const HexGeo g = Geo3D(c.scale);
    // Columns 0, 1 and 2 stand for sides 5, 0 and 1.
    const int d = c.col == 0 ? 5 : c.col == 1 ? 0 : 1;
    // Subtracting the side's middle makes that middle the painter's origin, not the hex centre.
    const QPointF a = g.Vertex(d) - g.SideMid(d), b = g.Vertex(d + 1) - g.SideMid(d);
    const double k = c.k;
    // Up is negative y. Ditches rise 2 units and the other walls 6.
    const QPointF up(0, -(c.row == WallDitchRow || c.row == WallDitchDamagedRow ? 2 : 6) * k);
    QColor face = c.row == WallDikeRow     ? QColor(120, 92, 56)
                  : c.row == WallEmbankRow ? QColor(110, 116, 96)
                                           : QColor(66, 50, 36);
    p.setPen(QPen(Shade(face, 0.6), 0.8 * k));
    p.setBrush(face);
    p.drawPolygon(QPolygonF() << a << b << b + up << a + up);
    p.setBrush(Shade(face, 1.25));
    // The lighter top face starts at the upper edge of the front and goes 3 units further up, so a
    // wall of 6 is 9 tall in the picture.
    const QPointF back(0, -3 * k);
    p.drawPolygon(QPolygonF() << a + up << b + up << b + up + back << a + up + back);
    if (c.row == WallDitchDamagedRow) {
        p.setPen(QPen(QColor(200, 40, 20), 1.4 * k));
        p.drawLine(QPointF(-4 * k, -6 * k), QPointF(4 * k, 2 * k));
        p.drawLine(QPointF(-4 * k, 2 * k), QPointF(4 * k, -6 * k));
    }
}

void PaintSmBridge3D(QPainter& p, const Cell& c) {
    const HexGeo g = Geo3D(c.scale);
    const int d = c.col == 0 ? 0 : c.col == 1 ? 1 : 5;
    const QPointF along = Unit(g.SideMid(d));
    const double k = c.k;
    // The limits 2, 4 and 6 are written as plain numbers and must stay in step with the row
    // constants. A damaged version sits in the row right after its base row, which is what the
    // next test relies on; the ford has none.
    const int base = c.row == SmFordRow ? SmFordRow
                     : c.row <= 2       ? SmLtBridgeRow
                     : c.row <= 4       ? SmMedBridgeRow
                     : c.row <= 6       ? SmHvyBridgeRow
                                        : SmFerryRow;
    const bool damaged = c.row != SmFordRow && c.row == base + 1;
    const QPointF a = along * 9 * k, b = -along * 9 * k;
    if (base == SmFordRow) {
        p.setPen(QPen(QColor(210, 190, 140), 3 * k, Qt::DotLine, Qt::RoundCap));
        p.drawLine(a, b);
        return;
    }
    if (base == SmFerryRow) {
        p.setPen(QPen(QColor(40, 30, 20), 0.8 * k));
        // Damage to a ferry shows in the darker hull alone.
        p.setBrush(damaged ? QColor(90, 70, 50) : QColor(160, 116, 64));
        p.drawEllipse(QPointF(0, 0), 6 * k, 3 * k);
        p.setPen(QPen(QColor(40, 30, 20), 0.6 * k, Qt::DashLine));
        p.drawLine(a, b);
        return;
    }
    const QColor deck = base == SmLtBridgeRow    ? QColor(150, 106, 62)
                        : base == SmMedBridgeRow ? QColor(166, 160, 150)
                                                 : QColor(112, 112, 118);
    const double width = (base == SmLtBridgeRow ? 3.5 : base == SmMedBridgeRow ? 4.5 : 5.5) * k;
    // Draws one stretch of deck with its dark border, so that whole and broken bridges share the
    // same look.
    auto span = [&](QPointF from, QPointF to) {
        p.setPen(QPen(QColor(34, 30, 28), width + 1.6 * k, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(from, to);
        p.setPen(QPen(deck, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(from, to);
    };
    if (damaged) {
        // The two stubs run from 9 units out to 2.7, which leaves a gap of 5.4 in the middle.
        span(a, a * 0.3);
        span(b, b * 0.3);
    } else {
        span(a, b);
    }
}

void PaintLgBridge3D(QPainter& p, const Cell& c) {
    p.translate(0, 10 * c.k);
    const HexGeo g = Geo3D(c.scale);
    // The rows are grouped as road, pontoon and trail, in that order. Odd rows are the damaged
    // ones, so a group has to begin on an even row.
    const BridgeKind kind = c.row < LgPontoonRow ? BridgeRoad
                            : c.row < LgTrailRow ? BridgePontoon
                                                 : BridgeTrail;
    const bool damaged = c.row % 2 == 1;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 64, 58));
    if (kind != BridgePontoon) {
        // The factors come out as 0.4 and -0.4, which places the piers on opposite sides of the
        // centre along the bridge's axis. Pontoon bridges get no piers.
        for (double t : {0.3, 0.7}) {
            const QPointF at = g.SideMid(c.col) * (1 - 2 * t);
            p.drawRect(QRectF(at.x() - 1.5 * c.k, at.y(), 3 * c.k, 7 * c.k));
        }
    }
    // The deck is painted after the piers and 4 units higher, so the piers hang down below it.
    p.translate(0, -4 * c.k);
    PaintHexBridge(p, kind, c.col, damaged, g, c.k * 1.5);
}

void PaintDrops3D(QPainter& p, const Cell& c) {
    // Moves the origin from the cell's centre to its top left corner. This has to come before the
    // scaling, because the cell size is already in final pixels while the bands and faces are
    // measured at scale 1.
    p.translate(-c.w / 2, -c.h / 2);
    p.scale(c.k, c.k);
    // The first pass paints the brown drops, the second repeats them in grey, shifted right by
    // CliffDropX.
    for (int cliff = 0; cliff < 2; ++cliff) {
        const QColor rock = cliff ? QColor(112, 110, 108) : QColor(140, 104, 70);
        for (const DropBand& band : DropBands) {
            for (int f = 0; f < 3; ++f) {
                const DropFace& face = DropFaces[static_cast<size_t>(f)];
                const QRectF r(cliff * CliffDropX + face.x, band.y, face.width, band.height);
                p.setPen(Qt::NoPen);
                // The middle face is lighter than the two beside it, which makes the drop look
                // angled.
                p.setBrush(Shade(rock, f == 1 ? 0.85 : 0.7));
                p.drawRect(r);
                p.setPen(QPen(Shade(rock, 0.55), 1));
                // Rock lines start 4 below the top and repeat every 5, so a band 20 high gets
                // four. They tilt by 2 on the outer faces, in opposite directions, and stay level
                // on the middle one.
                for (double y = r.top() + 4; y < r.bottom(); y += 5)
                    p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y + (f == 0   ? -2
                                                                                     : f == 2 ? 2
                                                                                              : 0)));
                p.setPen(QPen(Shade(rock, 1.3), 1));
                p.drawLine(r.topLeft(), r.topRight());
            }
        }
    }
}

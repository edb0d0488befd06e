// The covers and overlays of 2DFeatures, the 3D trees and the 3D features.
#include "Covers.h"

#include "Palette.h"
#include "Sheets.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace media;

namespace {

// Drops pt onto the line through a and b and holds the foot between the two ends, so a point
// beyond an end is measured to that end. With a = (0, 0), b = (10, 0) and pt = (13, 4), t falls
// from 1.3 to 1 and the result is 5. Ends that coincide give t = 0, the plain distance to a.
double SegmentDistance(QPointF pt, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double len2 = ab.x() * ab.x() + ab.y() * ab.y();
    double t = len2 > 0 ? ((pt.x() - a.x()) * ab.x() + (pt.y() - a.y()) * ab.y()) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = pt - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

// True where a road of an open direction runs (with a margin).
bool InCorridor(const CoverStyle& s, QPointF at, double margin) {
    // Bit d of open stands for side d, and its road runs from the hex centre to the middle of that
    // side: open = 5 tests sides 0 and 2. With open = 0 no point is refused.
    for (int d = 0; d < 6; ++d) {
        if ((s.open & (1 << d)) && SegmentDistance(at, QPointF(0, 0), s.g.SideMid(d)) < margin)
            return true;
    }
    return false;
}

// Points spread over the hex on a jittered grid, in drawing order (back to front), outside the roads.
std::vector<QPointF> Spread(const CoverStyle& s, Rng& rng, double spacing, double jitter, double border,
                            double margin) {
    // Positions are in the unsquashed plan of the hex, around its centre. Borders and roads are
    // tested there, and a point goes through Plan only when it is drawn.
    std::vector<QPointF> pts;
    const QPolygonF inner = s.g.Hexagon(-border);
    const double top = -s.g.h2;
    for (double y = top; y <= s.g.H - s.g.h2; y += spacing * 0.8) {
        // Rows lie 0.8 spacings apart and every second one moves half a spacing sideways, so the
        // points don't line up in columns: a spacing of 10 gives rows 8 apart with a shift of 5.
        const double shift = std::fmod((y - top) / (spacing * 0.8), 2.0) >= 1 ? spacing / 2 : 0;
        for (double x = -s.g.W + shift; x <= s.g.W; x += spacing) {
            // Random numbers are drawn for rejected points too, so from the same rng state an open
            // road removes points without moving the others.
            const QPointF at(x + rng.Range(-jitter, jitter), y + rng.Range(-jitter, jitter));
            if (inner.containsPoint(at, Qt::OddEvenFill) && !InCorridor(s, at, margin))
                pts.push_back(at);
        }
    }
    return pts;
}

QPointF Plan(const CoverStyle& s, QPointF at) {
    return {at.x(), at.y() * s.squash};
}

// Paints from back to front: trunk, shadow to the lower right, crown, highlight to the upper left.
// at is a copy, so it can be moved up by lift without touching the caller's point; with lift 0 the
// tree is seen flat from above, without a trunk.
void Crown(QPainter& p, QPointF at, double r, const QColor& colour, double lift) {
    p.setPen(Qt::NoPen);
    if (lift > 0) {
        p.setBrush(QColor(70, 50, 30));
        p.drawRect(QRectF(at.x() - r * 0.15, at.y() - lift, r * 0.3, lift));
        at.ry() -= lift;
    }
    p.setBrush(Shade(colour, 0.7));
    p.drawEllipse(at + QPointF(r * 0.2, r * 0.25), r, r);
    p.setBrush(colour);
    p.drawEllipse(at, r, r);
    p.setBrush(Shade(colour, 1.22));
    p.drawEllipse(at - QPointF(r * 0.3, r * 0.35), r * 0.45, r * 0.4);
}

// With lift, a wall is painted first and the roof is then moved up over its upper part. At lift
// 4.5 and h 4 the roof reaches 2 below its centre, so about 3.3 of the wall stays visible under
// it.
void House(QPainter& p, QPointF at, double w, double h, const QColor& roof, double lift, bool ridgeAcross) {
    p.setPen(QPen(Shade(roof, 0.55), std::max(0.5, w * 0.08)));
    if (lift > 0) {
        p.setBrush(QColor(206, 196, 176));
        p.drawRect(QRectF(at.x() - w / 2, at.y() - lift, w, lift + h * 0.2));
        at.ry() -= lift;
    }
    p.setBrush(roof);
    p.drawRect(QRectF(at.x() - w / 2, at.y() - h / 2, w, h));
    p.setPen(QPen(Shade(roof, 1.3), std::max(0.5, w * 0.1)));
    if (ridgeAcross)
        p.drawLine(QPointF(at.x(), at.y() - h / 2 + 0.5), QPointF(at.x(), at.y() + h / 2 - 0.5));
    else
        p.drawLine(QPointF(at.x() - w / 2 + 0.5, at.y()), QPointF(at.x() + w / 2 - 0.5, at.y()));
}

void Houses(QPainter& p, const CoverStyle& s, Rng& rng, double spacing, double size, double keep,
            const std::vector<QColor>& roofs) {
    const double k = s.k;
    for (QPointF at : Spread(s, rng, spacing * k, 1.2 * k, 2.5 * k, 4.5 * k)) {
        // A higher keep leaves more houses standing. Skipped points use up no numbers for size or
        // roof.
        if (rng.Next() > keep)
            continue;
        const double w = size * k * rng.Range(0.8, 1.25);
        const double h = size * k * rng.Range(0.6, 0.9);
        House(p, Plan(s, at), w, h * s.squash,
              roofs[static_cast<size_t>(rng.Int(static_cast<int>(roofs.size())))], s.lift * 0.5,
              rng.Next() < 0.5);
    }
}

void Stones(QPainter& p, const CoverStyle& s, Rng& rng, const QColor& colour, double spacing, double size,
            bool jagged) {
    const double k = s.k;
    p.setPen(Qt::NoPen);
    for (QPointF at : Spread(s, rng, spacing * k, 2.5 * k, 2 * k, 3.5 * k)) {
        at = Plan(s, at);
        const double r = size * k * rng.Range(0.7, 1.3);
        if (jagged) {
            QPolygonF crag;
            const int n = 5;
            for (int i = 0; i < n; ++i) {
                // Five corners stand about 1.26 radians apart and are shifted by at most 0.3 each,
                // so two neighbours can't change places and the outline never crosses itself.
                const double a = i * 2 * M_PI / n + rng.Range(-0.3, 0.3);
                const double rr = r * rng.Range(0.6, 1.2);
                crag << at + QPointF(std::cos(a) * rr, std::sin(a) * rr * 0.8 * s.squash - s.lift * 0.2);
            }
            p.setBrush(Shade(colour, 0.75));
            p.drawPolygon(crag.translated(0.6 * k, 0.6 * k));
            p.setBrush(colour);
            p.drawPolygon(crag);
            p.setBrush(Shade(colour, 1.35));
            p.drawEllipse(at + QPointF(-r * 0.25, -r * 0.3 - s.lift * 0.2), r * 0.35, r * 0.25);
        } else {
            p.setBrush(Shade(colour, 0.7));
            p.drawEllipse(at + QPointF(0.5 * k, 0.5 * k), r, r * 0.7 * s.squash);
            p.setBrush(colour);
            p.drawEllipse(at, r, r * 0.7 * s.squash);
            p.setBrush(Shade(colour, 1.3));
            p.drawEllipse(at - QPointF(r * 0.3, r * 0.25), r * 0.35, r * 0.25);
        }
    }
}

// Parallel stripes across the hex at an angle, alternating two colours.
void Stripes(QPainter& p, const CoverStyle& s, double angle, double width, const QColor& a, const QColor& b,
             double inset) {
    QPainterPath clip;
    QPolygonF hex = s.g.Hexagon(-inset);
    for (QPointF& v : hex)
        v = Plan(s, v);
    clip.addPolygon(hex);
    p.save();
    // The clip is set before the turn, so the hex keeps its own position while the stripes alone
    // are rotated around its centre.
    p.setClipPath(clip, Qt::IntersectClip);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    int i = 0;
    // The bands cover a square of 4 W by 4 W, well beyond the hex, so its corners stay filled at
    // any angle.
    for (double y = -2 * s.g.W; y < 2 * s.g.W; y += width, ++i) {
        p.setBrush(i % 2 ? a : b);
        p.drawRect(QRectF(-2 * s.g.W, y, 4 * s.g.W, width));
    }
    p.restore();
}

// Takes a negative grow to pull the edge inward and a positive one to push it outward, as for
// beach and water, whose colour runs slightly over the hex's border.
QPolygonF PlanHex(const CoverStyle& s, double grow) {
    QPolygonF hex = s.g.Hexagon(grow);
    for (QPointF& v : hex)
        v = Plan(s, v);
    return hex;
}

void Pools(QPainter& p, const CoverStyle& s, Rng& rng, int count, const QColor& water) {
    QPainterPath clip;
    // Pools are placed by their centre, so one near the edge would spill over without this clip.
    clip.addPolygon(PlanHex(s, -1 * s.k));
    p.save();
    p.setClipPath(clip, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng.Range(-0.7, 0.7) * s.g.W, rng.Range(-0.5, 0.5) * s.g.H);
        if (InCorridor(s, at, 3 * s.k))
            continue;
        p.setBrush(water);
        p.drawEllipse(Plan(s, at), rng.Range(3, 6) * s.k, rng.Range(1.5, 2.5) * s.k * s.squash);
    }
    p.restore();
}

void Reeds(QPainter& p, const CoverStyle& s, Rng& rng, const QColor& colour, double spacing) {
    p.setPen(QPen(colour, std::max(0.6, 0.8 * s.k)));
    for (QPointF at : Spread(s, rng, spacing * s.k, 1.5 * s.k, 1.5 * s.k, 3 * s.k)) {
        at = Plan(s, at);
        // A tuft is three strokes from one foot, the middle one 15 % longer. At k = 1 a lift of 9
        // adds 1.35 pixels to their height.
        const double h = rng.Range(2.5, 4) * s.k + s.lift * 0.15;
        p.drawLine(at, at + QPointF(-0.8 * s.k, -h));
        p.drawLine(at, at + QPointF(0, -h * 1.15));
        p.drawLine(at, at + QPointF(0.8 * s.k, -h));
    }
}

void Hedges(QPainter& p, const CoverStyle& s, Rng& rng, const QColor& colour) {
    const double k = s.k;
    p.setPen(QPen(colour, 2.8 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPolygonF inner = s.g.Hexagon(-1.5 * k);
    // Field boundaries: a few lines across the hex, drawn inside it.
    QPainterPath clip;
    QPolygonF hex = inner;
    for (QPointF& v : hex)
        v = Plan(s, v);
    clip.addPolygon(hex);
    p.save();
    p.setClipPath(clip, Qt::IntersectClip);
    const double W = s.g.W, H = s.g.H;
    // The hedges meet at a point moved at random from the centre. Lines run towards the corners
    // and may stop short of them or go past, where the clip cuts them off.
    const QPointF c(rng.Range(-0.2, 0.2) * W, rng.Range(-0.2, 0.2) * H);
    for (int d = 0; d < 6; ++d) {
        const QPointF end = s.g.Vertex(d) * rng.Range(0.8, 1.2);
        if (rng.Next() < 0.75)
            p.drawLine(Plan(s, c), Plan(s, end));
    }
    p.drawLine(Plan(s, QPointF(-W, rng.Range(-0.3, 0.3) * H)), Plan(s, QPointF(W, rng.Range(-0.3, 0.3) * H)));
    p.restore();
    p.setPen(Qt::NoPen);
    // The trees come after restore, so the clip no longer cuts their crowns.
    for (int i = 0; i < 3; ++i)
        Crown(p, Plan(s, QPointF(rng.Range(-0.5, 0.5) * W, rng.Range(-0.4, 0.4) * H)), 2.5 * k,
              Shade(colour, 1.1), s.lift * 0.6);
}

void Sheds(QPainter& p, const CoverStyle& s, Rng& rng) {
    const double k = s.k;
    for (QPointF at : Spread(s, rng, 9 * k, 1 * k, 3 * k, 4.5 * k)) {
        at = Plan(s, at);
        const double w = rng.Range(7, 10) * k;
        const double h = rng.Range(4, 6) * k * s.squash;
        if (s.lift > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(150, 146, 140));
            p.drawRect(QRectF(at.x() - w / 2, at.y() - s.lift * 0.5, w, s.lift * 0.5 + h * 0.2));
            at.ry() -= s.lift * 0.5;
        }
        p.setPen(QPen(QColor(70, 70, 76), std::max(0.5, 0.6 * k)));
        p.setBrush(QColor(190, 194, 200));
        p.drawRect(QRectF(at.x() - w / 2, at.y() - h / 2, w, h));
        // Roof seams start 2 k from the left edge and repeat every 2.5 k: a shed 10 k wide gets
        // them at 2, 4.5, 7 and 9.5 k.
        for (double x = at.x() - w / 2 + 2 * k; x < at.x() + w / 2; x += 2.5 * k)
            p.drawLine(QPointF(x, at.y() - h / 2), QPointF(x, at.y() + h / 2));
        if (rng.Next() < 0.5) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 50, 48));
            p.drawRect(QRectF(at.x() + w / 2 - 2 * k, at.y() - h / 2 - (2 + s.lift * 0.3) * k, 1.6 * k,
                              (2.5 + s.lift * 0.3) * k + h * 0.3));
        }
    }
}

} // namespace

// Draws one cover around the painter's origin, which must be the hex centre. condition changes
// colours but never the number of random draws, so for one seed the layout is the same in each
// condition. The order within a case is the stacking order: ground first, then what stands on it.
// A kind without a case paints nothing.
void PaintCover(QPainter& p, CoverKind kind, const CoverStyle& s, Rng& rng) {
    const double k = s.k;
    const int cond = s.condition;
    switch (kind) {
    case CoverForest:
        // The road margin of 5 k exceeds the largest crown radius of 4.2 k, so seen from above the
        // crowns stay off the road's middle line.
        for (QPointF at : Spread(s, rng, 6.2 * k, 1.4 * k, 2.2 * k, 5 * k))
            Crown(p, Plan(s, at), rng.Range(3.2, 4.2) * k, Foliage(cond, QColor(26, 72, 32)), s.lift);
        break;
    case CoverJungle:
        for (QPointF at : Spread(s, rng, 5.2 * k, 1.2 * k, 1.8 * k, 4.5 * k))
            Crown(p, Plan(s, at), rng.Range(3.0, 3.8) * k, Foliage(cond, QColor(16, 96, 84)), s.lift * 1.2);
        break;
    case CoverOrchard: {
        const double step = 6 * k;
        const QPolygonF inner = s.g.Hexagon(-2.5 * k);
        // An orchard is a plain grid; the one random number shifts it the same way across and
        // down, and trees on a road or too near the border are left out.
        const double phase = rng.Range(0, step);
        for (double y = -s.g.h2 + phase; y < s.g.H - s.g.h2; y += step) {
            for (double x = -s.g.W + phase; x < s.g.W; x += step) {
                const QPointF at(x, y);
                if (inner.containsPoint(at, Qt::OddEvenFill) && !InCorridor(s, at, 4 * k))
                    Crown(p, Plan(s, at), 2.5 * k, Foliage(cond, QColor(168, 210, 80)), s.lift * 0.5);
            }
        }
        break;
    }
    case CoverBrush:
        for (QPointF at : Spread(s, rng, 7.5 * k, 2.5 * k, 2 * k, 4 * k)) {
            if (rng.Next() < 0.9)
                Crown(p, Plan(s, at), rng.Range(2.4, 3.2) * k, Foliage(cond, QColor(112, 92, 28)),
                      s.lift * 0.25);
        }
        break;
    case CoverRough:
        Stones(p, s, rng, cond == 3 ? QColor(170, 166, 160) : QColor(168, 166, 160), 4.5, 2.2, false);
        break;
    case CoverBroken:
        Stones(p, s, rng, cond == 3 ? QColor(140, 126, 118) : QColor(90, 64, 54), 5.5, 3.4, true);
        break;
    case CoverImpassable:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 38, 38));
        p.drawPolygon(PlanHex(s, -0.5 * k));
        Stones(p, s, rng, QColor(72, 68, 66), 6, 3.2, true);
        break;
    // Village, town and city differ in density: spacing falls from 8 to 6 and 5.2 while keep rises
    // from 0.55 to 0.9 and 1.0. Town and city also get a coloured ground, painted before the
    // houses.
    case CoverVillage:
        Houses(p, s, rng, 8, 5.6, 0.55, {QColor(190, 64, 40), QColor(166, 78, 52), QColor(176, 96, 60)});
        break;
    case CoverTown:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(196, 164, 136));
        p.drawPolygon(PlanHex(s, -1.5 * k));
        Houses(p, s, rng, 6, 5.0, 0.9, {QColor(204, 72, 44), QColor(186, 86, 52), QColor(170, 60, 46)});
        break;
    case CoverCity:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 124, 136));
        p.drawPolygon(PlanHex(s, -1.5 * k));
        Houses(p, s, rng, 5.2, 4.8, 1.0, {QColor(86, 96, 130), QColor(104, 112, 146), QColor(72, 80, 110)});
        break;
    case CoverIndustrial:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(168, 166, 160));
        p.drawPolygon(PlanHex(s, -2 * k));
        Sheds(p, s, rng);
        break;
    case CoverSwamp:
        Pools(p, s, rng, 16, Mix(WaterColour(cond), QColor(50, 70, 60), 0.2));
        Reeds(p, s, rng, QColor(84, 96, 60), 5.5);
        for (int i = 0; i < 3; ++i)
            Crown(p, Plan(s, QPointF(rng.Range(-0.6, 0.6) * s.g.W, rng.Range(-0.4, 0.4) * s.g.H)), 3 * k,
                  Foliage(cond, QColor(52, 78, 48)), s.lift * 0.7);
        break;
    case CoverMarsh:
        Pools(p, s, rng, 13, Shade(WaterColour(cond), 1.2));
        Reeds(p, s, rng, QColor(80, 140, 96), 4.5);
        break;
    case CoverField:
        Stripes(p, s, -25 + rng.Range(-10, 10), 2.2 * k,
                cond == 3 ? QColor(226, 222, 210) : QColor(212, 190, 92),
                cond == 3 ? QColor(236, 234, 226) : QColor(190, 160, 70), 1.5 * k);
        break;
    case CoverVineyard: {
        Stripes(p, s, 90, 2 * k, QColor(140, 100, 90), QColor(140, 100, 90), 1.5 * k);
        p.setPen(Qt::NoPen);
        const QPolygonF inner = s.g.Hexagon(-2 * k);
        // The vines use no random numbers: dots 4 k apart across and 2 k apart down read as
        // upright rows. The y loop runs past the hex, and the inner test drops the surplus.
        for (double x = -s.g.W; x < s.g.W; x += 4 * k) {
            for (double y = -s.g.h2; y < s.g.H; y += 2 * k) {
                if (inner.containsPoint(QPointF(x, y), Qt::OddEvenFill) && !InCorridor(s, {x, y}, 3 * k)) {
                    p.setBrush(Foliage(cond, QColor(96, 56, 104)));
                    p.drawEllipse(Plan(s, QPointF(x, y)) - QPointF(0, s.lift * 0.2), 1.1 * k, 1.1 * k);
                }
            }
        }
        break;
    }
    case CoverBocage:
        Hedges(p, s, rng, Foliage(cond, QColor(30, 72, 30)));
        break;
    case CoverBeach:
        p.setPen(Qt::NoPen);
        p.setBrush(SandColour(cond));
        p.drawPolygon(PlanHex(s, 0.8));
        for (int i = 0; i < 30; ++i) {
            p.setBrush(Shade(SandColour(cond), rng.Range(0.85, 1.1)));
            p.drawEllipse(Plan(s, QPointF(rng.Range(-0.7, 0.7) * s.g.W, rng.Range(-0.5, 0.5) * s.g.H)),
                          0.8 * k, 0.6 * k);
        }
        break;
    case CoverWater: {
        p.setPen(Qt::NoPen);
        p.setBrush(WaterColour(cond));
        p.drawPolygon(PlanHex(s, 0.8));
        p.setPen(QPen(Shade(WaterColour(cond), 1.3), std::max(0.6, 0.8 * k)));
        for (int i = 0; i < 6; ++i) {
            // The range for x leans to the left because the wave lines run 3 to 6 k to the right
            // from this point.
            const QPointF at(rng.Range(-0.6, 0.4) * s.g.W, rng.Range(-0.45, 0.45) * s.g.H);
            p.drawLine(Plan(s, at), Plan(s, at + QPointF(rng.Range(3, 6) * k, 0)));
        }
        break;
    }
    case CoverRubble:
    case CoverRubbleCity:
        Stones(p, s, rng, kind == CoverRubble ? QColor(150, 120, 100) : QColor(130, 130, 136), 4.5, 2.2,
               true);
        p.setPen(QPen(QColor(70, 60, 56), 1.2 * k));
        for (int i = 0; i < 4; ++i) {
            const QPointF at(rng.Range(-0.5, 0.5) * s.g.W, rng.Range(-0.4, 0.4) * s.g.H);
            p.drawLine(Plan(s, at), Plan(s, at + QPointF(rng.Range(-4, 4) * k, rng.Range(-3, 3) * k)));
        }
        break;
    }
}

// axis is 0 to 2 and names a pair of opposite sides, axis and axis + 3. The ends reach 8 % beyond
// the side middles, so the deck runs a little over the hex's border.
void PaintHexBridge(QPainter& p, BridgeKind kind, int axis, bool damaged, const HexGeo& g, double k) {
    const QPointF a = g.SideMid(axis) * 1.08;
    const QPointF b = g.SideMid(axis + 3) * 1.08;
    const double width = (kind == BridgeTrail ? 4.5 : 6.5) * k;
    const QColor deck = kind == BridgeTrail ? QColor(140, 100, 60) : QColor(150, 146, 140);
    // Draws a dark line first and a deck narrower by 2 k on top, which leaves a rim of 1 k along
    // both edges.
    auto span = [&](QPointF from, QPointF to) {
        p.setPen(QPen(QColor(40, 36, 34), width + 2 * k, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(from, to);
        p.setPen(QPen(deck, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(from, to);
    };
    if (kind == BridgePontoon) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 64, 56));
        for (int i = 1; i < 6; ++i) {
            const QPointF at = a + (b - a) * (i / 6.0);
            p.drawEllipse(at, 3.2 * k, 3.2 * k);
        }
    }
    if (!damaged) {
        span(a, b);
        return;
    }
    // Each stub takes 38 % of the span, leaving a gap of 24 % with a heap of debris in its middle.
    span(a, a + (b - a) * 0.38);
    span(b, b + (a - b) * 0.38);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 80, 70));
    p.drawEllipse((a + b) / 2, 2.5 * k, 2 * k);
}

void PaintFeature2D(QPainter& p, const Cell& c) {
    const SheetLayout& L = *c.layout;
    const FeatureRows& R = L.features;
    const HexGeo g = Geo2D(c.scale);
    Rng rng(c.seed);
    CoverStyle s{g, c.k, c.condition, 0, 0, 1};
    // A negative first matches no row, so a layout can leave a block out.
    auto in = [&](int first, int rows) { return first >= 0 && c.row >= first && c.row < first + rows; };
    // Numbers the cells of a block row by row: its second row, column 1, is FeatureColumns + 1.
    // The road table must have an entry for each such number.
    auto variant = [&](int first) { return (c.row - first) * FeatureColumns + c.col; };
    // The rows come from the layout at run time, so they are compared one after another and the
    // first match wins. A row that matches none leaves the cell as it is.
    if (c.row == R.forest) {
        PaintCover(p, CoverForest, s, rng);
    } else if (in(R.forestRoads, 3)) {
        s.open = ForestRoadOpen[static_cast<size_t>(variant(R.forestRoads))];
        PaintCover(p, CoverForest, s, rng);
    } else if (c.row == R.orchard || c.row == R.orchardRoads) {
        s.open = c.row == R.orchardRoads ? SmallRoadOpen[static_cast<size_t>(c.col)] : 0;
        PaintCover(p, CoverOrchard, s, rng);
    } else if (c.row == R.brush || c.row == R.brushRoads) {
        s.open = c.row == R.brushRoads ? SmallRoadOpen[static_cast<size_t>(c.col)] : 0;
        PaintCover(p, CoverBrush, s, rng);
    } else if (c.row == R.village || c.row == R.villageRoads) {
        s.open = c.row == R.villageRoads ? SmallRoadOpen[static_cast<size_t>(c.col)] : 0;
        PaintCover(p, CoverVillage, s, rng);
    } else if (c.row == R.rough) {
        PaintCover(p, CoverRough, s, rng);
    } else if (c.row == R.swamp) {
        PaintCover(p, CoverSwamp, s, rng);
    } else if (c.row == R.marsh) {
        PaintCover(p, CoverMarsh, s, rng);
    } else if (c.row == R.field) {
        PaintCover(p, CoverField, s, rng);
    } else if (c.row == R.industrial) {
        PaintCover(p, CoverIndustrial, s, rng);
    } else if (c.row == R.city) {
        PaintCover(p, CoverCity, s, rng);
    } else if (c.row == R.town) {
        PaintCover(p, CoverTown, s, rng);
    } else if (c.row == R.water) {
        PaintCover(p, CoverWater, s, rng);
    } else if (c.row == R.rubble) {
        PaintCover(p, c.col < RubbleCityColumn ? CoverRubble : CoverRubbleCity, s, rng);
    } else if (c.row == R.roadBridge || c.row == R.trailBridge || c.row == R.pontoon) {
        const BridgeKind kind = c.row == R.roadBridge    ? BridgeRoad
                                : c.row == R.trailBridge ? BridgeTrail
                                                         : BridgePontoon;
        // The first DamagedAxisOffset columns are whole bridges and the later ones damaged, with
        // the axis starting again at 0: if the offset is 3, column 4 is axis 1, damaged.
        PaintHexBridge(p, kind, c.col % DamagedAxisOffset, c.col >= DamagedAxisOffset, g, c.k);
    } else if (c.row == R.shade) {
        if (c.col == ShadeImpassableCover)
            PaintCover(p, CoverImpassable, s, rng);
        else
            PaintShadeRow2D(p, c, g);
    } else if (c.row == R.vineyard) {
        PaintCover(p, CoverVineyard, s, rng);
    } else if (c.row == R.broken) {
        PaintCover(p, CoverBroken, s, rng);
    } else if (c.row == R.jungle) {
        PaintCover(p, CoverJungle, s, rng);
    } else if (c.row == R.bocage) {
        PaintCover(p, CoverBocage, s, rng);
    } else if (c.row == R.beach) {
        PaintCover(p, CoverBeach, s, rng);
    }
}

// 3D covers stand on the hex face, whose centre lies 10 pixels (at 100 %) below the cell's centre
// point... the cell is blitted 10 pixels above the hex centre.
namespace {

// Same style as in 2D apart from the 3D hex, the open sides and a lift of 9 pixels at k = 1, which
// gives trees trunks and houses walls.
CoverStyle Style3D(const Cell& c, int open) {
    return {Geo3D(c.scale), c.k, c.condition, open, 9 * c.k, 1};
}

} // namespace

void PaintTrees3D(QPainter& p, const Cell& c) {
    // Moves the origin to the hex centre, where PaintCover expects it. The shift stays on the
    // painter, so the caller has to save and restore around this call if it paints on.
    p.translate(0, 10 * c.k);
    Rng rng(c.seed);
    switch (c.row) {
    case TreesForestRow:
        PaintCover(p, CoverForest, Style3D(c, 0), rng);
        break;
    case TreesOrchardRow:
        PaintCover(p, CoverOrchard, Style3D(c, 0), rng);
        break;
    case TreesOrchardRoadsRow:
        PaintCover(p, CoverOrchard, Style3D(c, SmallRoadOpen[static_cast<size_t>(c.col)]), rng);
        break;
    case TreesBrushRow:
        PaintCover(p, CoverBrush, Style3D(c, 0), rng);
        break;
    default: // the forest road-gap rows
        // Six road patterns to a row: the second row, column 2, reads entry 8. Any row not named
        // above lands here, so this must stay limited to the road-gap rows.
        PaintCover(p, CoverForest,
                   Style3D(c, ForestRoadOpen[static_cast<size_t>((c.row - TreesForestRoadsRow) * 6 + c.col)]),
                   rng);
        break;
    }
}

void PaintFeatures3D(QPainter& p, const Cell& c) {
    p.translate(0, 10 * c.k);
    Rng rng(c.seed);
    const HexGeo g = Geo3D(c.scale);
    switch (c.row) {
    case Feature3DFieldRow:
        PaintCover(p, CoverField, Style3D(c, 0), rng);
        return;
    case Feature3DIndustrialRow:
        PaintCover(p, CoverIndustrial, Style3D(c, 0), rng);
        return;
    case Feature3DCityRow:
        PaintCover(p, CoverCity, Style3D(c, 0), rng);
        return;
    case Feature3DTownRow:
        PaintCover(p, CoverTown, Style3D(c, 0), rng);
        return;
    case Feature3DVillageRow:
        PaintCover(p, CoverVillage, Style3D(c, SmallRoadOpen[static_cast<size_t>(c.col)]), rng);
        return;
    case Feature3DRubbleRow:
        PaintCover(p, c.col < RubbleCityColumn ? CoverRubble : CoverRubbleCity, Style3D(c, 0), rng);
        return;
    case Feature3DBocageRow:
        PaintCover(p, CoverBocage, Style3D(c, 0), rng);
        return;
    case Feature3DVineyardRow:
        PaintCover(p, CoverVineyard, Style3D(c, 0), rng);
        return;
    case Feature3DBrokenRow:
        PaintCover(p, CoverBroken, Style3D(c, 0), rng);
        return;
    case Feature3DJungleRow:
        PaintCover(p, CoverJungle, Style3D(c, 0), rng);
        return;
    default:
        break;
    }
    // Works: trenches (row 7 columns 0-1) and the bases of fortifications.
    const double k = c.k;
    const bool trench = c.row == Feature3DTrenchRow && c.col < 2;
    p.setPen(QPen(QColor(60, 46, 34), 1.2 * k));
    if (trench) {
        QPainterPath zig;
        const double sgn = c.col == 0 ? 1 : -1;
        zig.moveTo(-36 * k, 4 * sgn * k);
        for (int i = 1; i <= 8; ++i)
            zig.lineTo((-36 + i * 9) * k, ((i % 2) ? -5 : 5) * sgn * k);
        // The same path twice: a wide line for the thrown-up earth, then a thin dark one for the
        // ditch inside it.
        p.setPen(QPen(QColor(90, 70, 46), 4 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(zig);
        p.setPen(QPen(QColor(44, 34, 26), 1.6 * k));
        p.drawPath(zig);
        return;
    }
    // Counts on across rows, but as 6 is even the column alone decides the tone.
    const int kindIndex = (c.row - Feature3DTrenchRow) * 6 + c.col;
    const QColor tone = kindIndex % 2 ? QColor(120, 116, 108) : QColor(132, 126, 112);
    QPolygonF ring = g.Hexagon(-8 * k);
    p.setBrush(Qt::NoBrush);
    if (c.row == Feature3DBase2Row || (c.row == Feature3DBaseRow && c.col < 2)) {
        // Obstacles and pillboxes: wire stakes or a low concrete box.
        p.setPen(QPen(QColor(70, 60, 50), 1 * k));
        for (int i = 0; i < 6; ++i) {
            const QPointF a = ring[i], b = ring[(i + 1) % 6];
            // j stops at 3, because j = 4 would be the next side's first stake and the corner
            // would get two. That makes 24 stakes in total.
            for (int j = 0; j < 4; ++j) {
                const QPointF at = a + (b - a) * (j / 4.0);
                p.drawLine(at, at + QPointF(0, -5 * k));
                p.drawLine(at + QPointF(-2 * k, -4 * k), at + QPointF(2 * k, -1 * k));
            }
        }
        if (c.row == Feature3DBaseRow) {
            p.setPen(QPen(QColor(70, 70, 70), 1 * k));
            p.setBrush(QColor(168, 166, 158));
            p.drawRect(QRectF(-10 * k, -10 * k, 20 * k, 10 * k));
        }
        return;
    }
    // Bunkers, forts, improved positions: a raised earth or concrete ring.
    p.setPen(QPen(Shade(tone, 0.6), 1 * k));
    p.setBrush(tone);
    // The upper ring is the lower one moved up 4 k and painted over it, so the strip left showing
    // at the front looks like a wall. The inner outline has the same rise to lie on the top face.
    QPolygonF top = ring;
    for (QPointF& v : top)
        v.ry() -= 4 * k;
    p.drawPolygon(ring);
    p.setBrush(Shade(tone, 1.2));
    p.drawPolygon(top);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Shade(tone, 0.5), 1.4 * k));
    p.drawPolygon(g.Hexagon(-14 * k).translated(0, -4 * k));
}

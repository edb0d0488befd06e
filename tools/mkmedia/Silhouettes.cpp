/*
 * Draws small side views of men, animals, vehicles, guns, ships, aircraft and flags from a few
 * simple shapes. PaintSilhouette picks the shapes by kind and calls the helpers of Pen, which
 * multiply the coordinates by k and take outline and detail colours from the style. The ground is
 * y = 0 and up is negative, with most figures facing right. Later shapes cover earlier ones, so
 * the order of calls matters. The painter's pen and brush are left changed.
 */
#include "Silhouettes.h"

#include <QPainterPath>
#include <cmath>

namespace {

// Holds references to the painter and the style, so it must not outlive the call that made it.
// Arguments are in unscaled units; each helper applies k once, so callers must not scale
// beforehand.
struct Pen {
    QPainter& p;
    double k;
    const SilhouetteStyle& s;

    // Sets both pen and brush before each filled shape, because Line leaves its own colour and
    // width in the pen.
    void Fill(const QColor& c) {
        p.setPen(QPen(s.outline, 0.6 * k));
        p.setBrush(c);
    }
    void Rect(double x, double y, double w, double h, const QColor& c) {
        Fill(c);
        p.drawRect(QRectF(x * k, y * k, w * k, h * k));
    }
    void Ellipse(double x, double y, double rx, double ry, const QColor& c) {
        Fill(c);
        p.drawEllipse(QPointF(x * k, y * k), rx * k, ry * k);
    }
    void Line(double x0, double y0, double x1, double y1, double w, const QColor& c) {
        p.setPen(QPen(c, w * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x0 * k, y0 * k), QPointF(x1 * k, y1 * k));
    }
    void Poly(std::initializer_list<QPointF> pts, const QColor& c) {
        QPolygonF poly;
        for (QPointF pt : pts)
            poly << pt * k;
        Fill(c);
        p.drawPolygon(poly);
    }
    // The centre lies one radius above the ground, so the wheel stands on y = 0: r = 3.2 reaches
    // from -6.4 to 0.
    void Wheel(double x, double r) { Ellipse(x, -r, r, r, s.detail); }
    void Track(double x0, double x1, double h) {
        Fill(s.detail);
        p.drawRoundedRect(QRectF(x0 * k, -h * k, (x1 - x0) * k, h * k), h * k / 2, h * k / 2);
        // Places five road wheels between the rounded ends. For a track from -12 to 12 with height
        // 5 they sit at -9.5, -4.75, 0, 4.75 and 9.5; the 0.1 keeps rounding from dropping the
        // last. The track must be longer than it is high, since equal values make the step 0 and
        // the loop endless.
        for (double x = x0 + h / 2; x <= x1 - h / 2 + 0.1; x += (x1 - x0 - h) / 4)
            Ellipse(x, -h / 2, h * 0.3, h * 0.3, s.body);
    }
    // A man standing at x, facing right; pose 0 rifle, 1 skis, 2 parachute, 3 pick, 4 knife.
    void Man(double x, int pose) {
        // An invalid lower colour means the legs share the body colour.
        const QColor legs = s.lower.isValid() ? s.lower : s.body;
        Line(x - 0.8, -5.5, x - 1.8, 0, 1.3, legs);
        Line(x + 0.8, -5.5, x + 2.2, 0, 1.3, legs);
        Poly({{x - 1.6, -11.5}, {x + 1.6, -11.5}, {x + 1.8, -5.5}, {x - 1.8, -5.5}}, s.body);
        // A valid head colour stands for headgear: the face turns skin-coloured and the cap is
        // laid over its top afterwards. Without one the head is a plain disc in the body colour.
        Ellipse(x, -13.5, 1.8, 1.8, s.head.isValid() ? QColor(222, 184, 150) : s.body);
        if (s.head.isValid())
            Poly({{x - 2, -14.2}, {x + 2, -14.2}, {x + 1.6, -16}, {x - 1.6, -16}}, s.head);
        switch (pose) {
        case 1:
            Line(x - 5, 0.3, x + 6, 0.3, 0.8, s.detail);
            Line(x + 1.5, -9, x + 4, -1, 0.6, s.detail);
            break;
        case 2:
            p.setPen(QPen(s.detail, 0.6 * k));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
            // ellipse. Its box runs from -26 to -17, which puts the ends at y = -21.5, where the
            // two cords start.
            p.drawArc(QRectF((x - 6) * k, -26 * k, 12 * k, 9 * k), 0, 180 * 16);
            Line(x - 6, -21.5, x - 1, -12, 0.4, s.detail);
            Line(x + 6, -21.5, x + 1, -12, 0.4, s.detail);
            break;
        case 3:
            Line(x + 1, -9, x + 5, -14, 0.8, s.detail);
            Line(x + 3.5, -15, x + 6.5, -12.5, 0.9, s.detail);
            break;
        case 4:
            Line(x + 1, -8, x + 4, -9.5, 0.9, s.detail);
            break;
        default:
            Line(x - 1, -6, x + 5, -12, 0.8, s.detail);
            break;
        }
    }
    // The rider and the pack are drawn after the horse and reach slightly below the top of its
    // back at -11, so no gap shows.
    void Horse(double x, bool rider, bool pack) {
        Ellipse(x, -8, 6, 3, s.body);
        Poly({{x + 4.5, -9}, {x + 8.5, -14}, {x + 10, -13}, {x + 7, -8}}, s.body);
        for (double lx : {x - 4.5, x - 2.5, x + 2.5, x + 4.5})
            Line(lx, -6, lx, 0, 1.1, s.body);
        Line(x - 6, -9, x - 8, -5, 0.8, s.body);
        if (rider) {
            Ellipse(x, -17.5, 1.6, 1.6, s.body);
            Poly({{x - 1.4, -16}, {x + 1.6, -16}, {x + 1.4, -10.5}, {x - 1.6, -10.5}}, s.body);
            Line(x + 1, -14, x + 7, -18, 0.7, s.detail);
        }
        if (pack)
            Rect(x - 3.5, -13, 7, 3, s.detail);
    }
    // The angle is in degrees above the horizontal, and the sine is subtracted because y grows
    // downwards. From (-5, -10) with length 9 at 60 degrees the muzzle lies near (-0.5, -17.8).
    void Barrel(double x0, double y0, double len, double angle, double w) {
        const double a = angle * M_PI / 180;
        Line(x0, y0, x0 + len * std::cos(a), y0 - len * std::sin(a), w, s.detail);
    }
};

} // namespace

void PaintSilhouette(QPainter& p, SilhouetteKind kind, double k, const SilhouetteStyle& style) {
    Pen d{p, k, style};
    const QColor body = style.body;
    // The meaning of the variant depends on the kind: a third soldier, a load on the wagon or the
    // number of dots on a flag. Other kinds ignore it.
    const int v = style.variant;
    switch (kind) {
    case SilSoldier:
        d.Man(-4, 0);
        d.Man(4, 0);
        // The third man comes last and so stands in front of the other two.
        if (v > 0)
            d.Man(0, 0);
        break;
    case SilSkier:
        d.Man(-4, 1);
        d.Man(5, 1);
        break;
    case SilCyclist:
        d.Wheel(-5, 3.2);
        d.Wheel(5, 3.2);
        d.Line(-5, -3.2, 0, -7, 0.9, style.detail);
        d.Line(5, -3.2, 0, -7, 0.9, style.detail);
        d.Ellipse(0, -15, 1.7, 1.7, body);
        d.Poly({{-1.5, -13.5}, {1.5, -13.5}, {1.2, -7}, {-1.2, -7}}, body);
        break;
    case SilRider:
        d.Horse(0, true, false);
        break;
    case SilMotorcycle:
        d.Wheel(-6, 3);
        d.Wheel(6, 3);
        d.Poly({{-6, -4}, {5, -4}, {6, -7}, {-4, -7}}, body);
        d.Ellipse(0, -13, 1.6, 1.6, body);
        d.Line(0, -11.5, 1, -7, 1.6, body);
        break;
    case SilTruck:
    case SilWagon:
    case SilPortee:
    case SilMotorGun:
    case SilRocketTruck:
    case SilAATruck:
        // These kinds share the chassis and differ in what is added below. The wagon's bed has a
        // fixed brown instead of the style's body colour.
        d.Rect(-11, -10, 14, 7, kind == SilWagon ? QColor(120, 96, 60) : body);
        d.Poly({{3, -3}, {3, -9}, {7, -9}, {10, -6}, {10, -3}}, body);
        // Wheels follow the body, so they cover its lower edge at -3; their tops reach -5.2.
        d.Wheel(-7, 2.6);
        d.Wheel(-2, 2.6);
        d.Wheel(7, 2.6);
        // Even variants, 0 included, carry the load; odd ones show the bare bed.
        if (kind == SilWagon && v % 2 == 0)
            d.Rect(-10, -14, 12, 4, style.detail);
        if (kind == SilPortee)
            d.Barrel(-8, -11, 10, 5, 1.2);
        // The gun is towed: its wheel at -15 lies behind the bed, which ends at -11.
        if (kind == SilMotorGun) {
            d.Barrel(-16, -4, 6, 15, 1);
            d.Wheel(-15, 2.2);
        }
        if (kind == SilRocketTruck)
            d.Rect(-11, -14, 13, 4, style.detail);
        if (kind == SilAATruck)
            d.Barrel(-5, -10, 9, 60, 1.1);
        break;
    case SilSoftHalftrack:
    case SilHalftrack:
    case SilAAHalftrack:
        d.Poly({{-11, -3}, {-11, -9}, {3, -9}, {6, -11}, {10, -7}, {10, -3}}, body);
        // The track fills the rear half from -11 to 0, and a single wheel carries the front.
        d.Track(-11, 0, 3.5);
        d.Wheel(7, 2.5);
        if (kind == SilHalftrack)
            d.Rect(-10, -12, 10, 3, body);
        if (kind == SilAAHalftrack)
            d.Barrel(-5, -9, 9, 55, 1.1);
        break;
    case SilArmouredCar:
        d.Poly({{-11, -3}, {-11, -9}, {-6, -11}, {8, -11}, {11, -7}, {11, -3}}, body);
        d.Rect(-4, -14, 7, 3, body);
        // Starts at the turret's front edge, x = 3, and halfway up its height from -14 to -11.
        d.Barrel(3, -12.5, 6, 0, 0.9);
        for (double x : {-7.0, 0.0, 7.0})
            d.Wheel(x, 2.6);
        break;
    case SilCarrier:
    case SilTank:
    case SilSPGun:
    case SilSPRocket:
    case SilTankDestroyer:
    case SilAATracked:
        // The track is 5 high, and the hull drawn next has its lower edge at -5, so it rests on
        // top. The branches below build up from the hull's roof at -9.
        d.Track(-12, 12, 5);
        d.Poly({{-12, -5}, {-11, -9}, {11, -9}, {13, -5}}, body);
        if (kind == SilTank) {
            d.Poly({{-6, -9}, {-5, -13}, {5, -13}, {6, -9}}, body);
            d.Barrel(5, -11, 10, 0, 1.3);
        } else if (kind == SilSPGun) {
            d.Rect(-8, -14, 10, 5, body);
            d.Barrel(2, -12, 11, 12, 1.6);
        } else if (kind == SilTankDestroyer) {
            d.Poly({{-7, -9}, {-6, -12}, {6, -12}, {8, -9}}, body);
            d.Barrel(7, -10.5, 11, 0, 1.1);
        } else if (kind == SilSPRocket) {
            d.Rect(-9, -15, 14, 5, style.detail);
        } else if (kind == SilAATracked) {
            d.Barrel(-2, -10, 11, 55, 1.1);
            d.Barrel(1, -10, 11, 55, 1.1);
        } else {
            // Reached by SilCarrier alone, which gets a low superstructure and no barrel.
            d.Rect(-8, -11, 12, 2, body);
        }
        break;
    case SilFieldGun:
    case SilTowedGun:
    case SilHeavyGun:
    case SilATGun:
    case SilRocketLauncher:
    case SilHeavyAA:
    case SilAAGun:
    case SilMortar: {
        const bool heavy = kind == SilHeavyGun || kind == SilHeavyAA;
        // The wheel radius sets the height of the whole gun: trail, shield, barrel and launcher
        // box are placed from the axle at -r, so a larger wheel lifts them along.
        const double r = heavy ? 4.5 : kind == SilATGun ? 2.6 : 3.4;
        // A mortar has no wheels or trail, so it is finished here, with its base plate, tube and
        // one man, before the shared carriage is drawn.
        if (kind == SilMortar) {
            d.Rect(-4, -2, 8, 2, style.detail);
            d.Barrel(-1, -1, 10, 65, 1.6);
            d.Man(-8, 0);
            break;
        }
        d.Line(-12, -1, 1, -r, 1.2, style.detail);
        d.Wheel(1, r);
        if (kind == SilRocketLauncher) {
            d.Rect(-5, -r - 5, 13, 4, style.detail);
        } else if (kind == SilAAGun || kind == SilHeavyAA) {
            // Anti-aircraft barrels start at the axle and point up at 60 degrees; only length and
            // width depend on the weight.
            d.Barrel(1, -r, heavy ? 15 : 11, 60, heavy ? 1.8 : 1.1);
        } else {
            d.Rect(-1, -r - 4, 3, 4, body);
            // The muzzle sits one unit above the axle. An anti-tank gun gets length 11 at a nearly
            // flat 2 degrees, a heavy gun 15 at 12 degrees and the rest 12 at 12 degrees.
            d.Barrel(1, -r - 1,
                     heavy              ? 15
                     : kind == SilATGun ? 11
                                        : 12,
                     kind == SilATGun ? 2 : 12, heavy ? 2 : 1.3);
        }
        // The man is what tells a towed gun from a field gun; the gun itself is drawn alike.
        if (kind == SilTowedGun)
            d.Man(-9, 0);
        break;
    }
    case SilEngineer:
        d.Man(-4, 3);
        d.Man(5, 3);
        break;
    case SilMachineGun:
        d.Man(-6, 0);
        d.Rect(0, -4, 7, 2, style.detail);
        d.Line(1, -2, -1, 0, 0.8, style.detail);
        d.Line(6, -2, 8, 0, 0.8, style.detail);
        d.Barrel(6, -3.5, 6, 0, 0.9);
        break;
    case SilPackMule:
        d.Horse(0, false, true);
        break;
    case SilParatrooper:
        d.Man(0, 2);
        break;
    case SilCommando:
        d.Man(-4, 4);
        d.Man(5, 4);
        break;
    case SilTrain:
        d.Rect(-13, -11, 10, 8, body);
        d.Rect(-2, -9, 14, 6, body);
        d.Rect(7, -13, 3, 4, style.detail);
        for (double x : {-10.0, -6.0, 1.0, 5.0, 9.0})
            d.Wheel(x, 2);
        break;
    case SilShip:
        d.Poly({{-13, -5}, {13, -5}, {10, 0}, {-11, 0}}, body);
        d.Rect(-5, -9, 9, 4, body);
        d.Rect(-1, -13, 2.5, 4, style.detail);
        d.Barrel(4, -7, 7, 8, 1);
        break;
    case SilPlane:
    case SilReconPlane:
        d.Poly({{-12, -8}, {10, -9}, {13, -8}, {10, -7}, {-12, -7}}, body);
        d.Poly({{-3, -8}, {2, -8}, {-2, -2}, {-5, -2}}, body);
        d.Poly({{-12, -8}, {-9, -8}, {-12, -13}}, body);
        // The reconnaissance plane gets a small bump near the nose; the other gets a second wing
        // above the fuselage, mirroring the lower one.
        if (kind == SilReconPlane)
            d.Ellipse(9, -10, 1.5, 1.2, style.detail);
        else
            d.Poly({{-3, -8}, {2, -8}, {-2, -14}, {-5, -14}}, body);
        break;
    case SilHelicopter:
        d.Ellipse(2, -7, 6, 4, body);
        d.Line(-4, -8, -13, -9, 1.6, body);
        d.Line(-12, -12, -12, -7, 0.9, style.detail);
        d.Line(-9, -12.5, 13, -12.5, 0.8, style.detail);
        // The mast joins the top of the cabin, -7 - 4 = -11, to the rotor at -12.5, so the three
        // must be moved together.
        d.Line(2, -11, 2, -12.5, 1, style.detail);
        d.Line(-2, -1.5, 7, -1.5, 0.8, style.detail);
        break;
    case SilFlag:
        d.Line(-6, 0, -6, -18, 1, style.detail);
        d.Poly({{-6, -18}, {6, -16}, {-6, -12}}, body);
        // The variant is the number of dots, set in rows of five. With 7, five lie at y = -6 from
        // x = -2 to 10 and two at y = -3; zero or a negative number draws none.
        for (int i = 0; i < v; ++i)
            d.Ellipse(-2 + (i % 5) * 3, -6 + (i / 5) * 3, 0.9, 0.9, style.detail);
        break;
    // The end mark of the kinds is no picture and draws nothing.
    case SilCount:
        break;
    }
}

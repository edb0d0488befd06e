// The map-wide symbol sheets: markers, unit symbols in the style of military map signs, unit icons,
// the 3D markers and unit pictures, explosions and muzzle flashes.
#include "Nations.h"
#include "Sheets.h"
#include "Silhouettes.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

using namespace media;

namespace {

// Selects the marks drawn inside the frame. The values are used by name alone, so their order
// carries no meaning.
enum Glyph {
    GHQ,
    GINF,
    GARM,
    GART,
    GROC,
    GAT,
    GENG,
    GREC,
    GAA,
    GHAA,
    GMG,
    GMOR,
    GPAR,
    GCOM,
    GAIR,
    GRA,
    GSHIP,
    GSUP,
    GGM,
    GPRT,
    GRAIL,
    GDIRECT,
    GHART,
    GFLAG
};
// Selects the marks drawn below the frame; MNone draws nothing there.
enum Mob { MNone, MSki, MBi, MMnt, MMc, MMot, MHt, MPm, MTrk, MHel };

// The table below fills this by position, so the glyph must stay first.
struct SymbolDef {
    Glyph glyph;
    Mob mob;
};

// Returns false and leaves out untouched when the base has no symbol, so callers must test the
// result before using it.
bool SymbolDefOf(int base, SymbolDef& out) {
    // The position in the table is the base number: 0 to 10 are the headquarters, 11 the first
    // GINF. Inserting an entry would shift every base after it.
    static const SymbolDef table[70] = {
        {GHQ, MNone},  {GHQ, MNone},  {GHQ, MNone},  {GHQ, MNone},   {GHQ, MNone},     {GHQ, MNone},
        {GHQ, MNone},  {GHQ, MNone},  {GHQ, MNone},  {GHQ, MNone},   {GHQ, MNone},     {GINF, MNone},
        {GINF, MSki},  {GINF, MBi},   {GINF, MMnt},  {GINF, MMc},    {GINF, MMot},     {GINF, MTrk},
        {GARM, MTrk},  {GART, MNone}, {GART, MMot},  {GART, MHt},    {GART, MTrk},     {GROC, MNone},
        {GROC, MMot},  {GROC, MTrk},  {GAT, MNone},  {GAT, MMot},    {GAT, MHt},       {GAT, MTrk},
        {GENG, MNone}, {GENG, MTrk},  {GREC, MNone}, {GREC, MMot},   {GREC, MPm},      {GREC, MHt},
        {GREC, MTrk},  {GAA, MNone},  {GAA, MMot},   {GAA, MPm},     {GAA, MHt},       {GAA, MTrk},
        {GMG, MNone},  {GMOR, MNone}, {GMOR, MHt},   {GMOR, MPm},    {GPAR, MNone},    {GCOM, MNone},
        {GHAA, MNone}, {GHAA, MMot},  {GHAA, MPm},   {GHAA, MHt},    {GHAA, MTrk},     {GHART, MNone},
        {GHART, MMot}, {GHART, MHt},  {GHART, MTrk}, {GRAIL, MNone}, {GDIRECT, MNone}, {GSHIP, MNone},
        {GGM, MNone},  {GGM, MMot},   {GGM, MPm},    {GGM, MHt},     {GGM, MTrk},      {GINF, MHel},
        {GART, MHel},  {GSUP, MNone}, {GPRT, MNone}, {GFLAG, MNone}};
    if (base >= 0 && base < 70) {
        out = table[base];
        return true;
    }
    // These two stand apart from the table and have no mobility marks.
    if (base == 103 || base == 104) {
        out = {base == 103 ? GAIR : GRA, MNone};
        return true;
    }
    if (base >= 156 && base <= 165) {
        // Bases 156 to 165 are a second set of numbers for entries 60 to 69; 156 gives entry 60
        // and 165 entry 69.
        out = table[base - 156 + 60];
        if (base == 161)
            out = {GINF, MHel};
        return true;
    }
    return false;
}

// A unit symbol in black: a frame with the type inside and the mobility below; k = 1 is the large sheet.
void PaintGlyph(QPainter& p, int base, double k, bool small) {
    SymbolDef def{};
    if (!SymbolDefOf(base, def))
        return;
    const QColor ink(0, 0, 0);
    const double lw = small ? 1.0 : 1.1 * k;
    // The small symbol has a fixed frame of 11 by 8 pixels and ignores k; the large one is 17 by
    // 11 times k.
    const double fw = (small ? 11 : 17) * (small ? 1 : k), fh = (small ? 8 : 11) * (small ? 1 : k);
    const double s = small ? 0.62 : k; // scale of the inner marks
    // The frame sits a little above the origin to leave room for the mobility marks. At k = 1 on
    // the large sheet it spans y from -7.5 to 3.5.
    const QRectF f(-fw / 2, -fh / 2 - (small ? 1 : 2 * k), fw, fh);
    p.setBrush(Qt::NoBrush);
    // Square caps and mitred joins keep the corners of the frame sharp.
    p.setPen(QPen(ink, lw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const QPointF c = f.center();
    auto line = [&](QPointF a, QPointF b) { p.drawLine(a, b); };
    // Puts the empty brush back after filling, because the rectangles and ellipses drawn later
    // rely on being outlines.
    auto dot = [&](QPointF at, double r) {
        p.setBrush(ink);
        p.drawEllipse(at, r, r);
        p.setBrush(Qt::NoBrush);
    };
    // These four draw a shape of their own and go without a frame.
    if (def.glyph != GAIR && def.glyph != GRA && def.glyph != GSHIP && def.glyph != GRAIL)
        p.drawRect(f);
    switch (def.glyph) {
    case GHQ: {
        // A staff hanging from the lower left corner sets these apart from the other framed
        // symbols.
        line(f.bottomLeft(), f.bottomLeft() + QPointF(0, 6 * s));
        // Echelon marks: one pip per step and a bar per five, so every headquarters base differs.
        const int pips = base % 5, bars = base / 5;
        // Pips are centred on the frame, 3.2 * s apart. Base 7 gets two pips and one bar, base 10
        // no pip and two bars.
        for (int i = 0; i < pips; ++i)
            dot(QPointF(c.x() - (pips - 1) * 1.6 * s + i * 3.2 * s, f.top() - 2.2 * s), 0.9 * s + 0.2);
        for (int i = 0; i < bars; ++i)
            line(QPointF(f.left() + 2 * s, c.y() - 2 * s + i * 3 * s),
                 QPointF(f.right() - 2 * s, c.y() - 2 * s + i * 3 * s));
        break;
    }
    case GINF:
    case GPAR:
    case GCOM:
    case GPRT:
        // The four kinds share the diagonal cross; three of them add one mark each so that they
        // can be told apart.
        line(f.topLeft(), f.bottomRight());
        line(f.bottomLeft(), f.topRight());
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0
        // to 180 * 16 is the upper half.
        if (def.glyph == GPAR)
            p.drawArc(QRectF(c.x() - 3 * s, f.bottom() - 3 * s, 6 * s, 5 * s), 0, 180 * 16);
        if (def.glyph == GCOM)
            line(QPointF(f.left(), f.top() + 2 * s), QPointF(f.right(), f.top() + 2 * s));
        if (def.glyph == GPRT)
            dot(c, 2.6 * s + 0.5);
        break;
    case GARM:
        // The corner radius is half the height of the box, so its ends are half circles. Sizes are
        // shares of the frame and fit both sheets.
        p.drawRoundedRect(QRectF(c.x() - fw * 0.32, c.y() - fh * 0.25, fw * 0.64, fh * 0.5), fh * 0.25,
                          fh * 0.25);
        break;
    case GART:
    case GHART:
        // The two kinds differ in the size of the dot alone, 2.6 against 1.8.
        dot(c, (def.glyph == GHART ? 2.6 : 1.8) * s);
        break;
    case GDIRECT:
        dot(c, 1.6 * s);
        line(c, c + QPointF(fw * 0.4, 0));
        break;
    case GROC:
        line(QPointF(c.x() - 4 * s, c.y() + 2 * s), QPointF(c.x() + 4 * s, c.y() - 2 * s));
        line(QPointF(c.x() + 4 * s, c.y() - 2 * s), QPointF(c.x() + 1.5 * s, c.y() - 2.5 * s));
        dot(c, 1.2 * s);
        break;
    case GAT:
        // Two strokes meet at the middle of the top edge, an upturned V.
        line(f.bottomLeft(), QPointF(c.x(), f.top()));
        line(QPointF(c.x(), f.top()), f.bottomRight());
        break;
    case GENG:
        // A bar with three legs: left, right and middle.
        line(QPointF(c.x() - 4 * s, c.y() - 2 * s), QPointF(c.x() + 4 * s, c.y() - 2 * s));
        line(QPointF(c.x() - 4 * s, c.y() - 2 * s), QPointF(c.x() - 4 * s, c.y() + 2 * s));
        line(QPointF(c.x() + 4 * s, c.y() - 2 * s), QPointF(c.x() + 4 * s, c.y() + 2 * s));
        line(QPointF(c.x(), c.y() - 2 * s), QPointF(c.x(), c.y() + 2 * s));
        break;
    case GREC:
        // One diagonal here, where the GINF group has two.
        line(f.bottomLeft(), f.topRight());
        break;
    case GAA:
    case GHAA:
        // The box of the arc reaches below the middle of the frame, and its upper half ends at
        // 0.35 of the frame height below centre, so the arch stays inside.
        p.drawArc(QRectF(c.x() - fw * 0.4, c.y() - fh * 0.1, fw * 0.8, fh * 0.9), 0, 180 * 16);
        if (def.glyph == GHAA)
            dot(QPointF(c.x(), c.y() + fh * 0.2), 1.4 * s);
        break;
    case GMG:
        line(f.topLeft(), f.bottomRight());
        line(f.bottomLeft(), f.topRight());
        // The upright through the middle is what separates this from the plain cross of GINF.
        line(QPointF(c.x(), f.top()), QPointF(c.x(), f.bottom()));
        break;
    case GMOR:
        dot(QPointF(c.x(), c.y() + 2 * s), 1.3 * s);
        // The stem rises from the dot, and the next two strokes make its arrowhead.
        line(QPointF(c.x(), c.y() + 2 * s), QPointF(c.x(), c.y() - 3.5 * s));
        line(QPointF(c.x() - 1.5 * s, c.y() - 2 * s), QPointF(c.x(), c.y() - 3.5 * s));
        line(QPointF(c.x() + 1.5 * s, c.y() - 2 * s), QPointF(c.x(), c.y() - 3.5 * s));
        break;
    case GAIR:
    case GRA: {
        QPolygonF plane;
        // The arithmetic binds tighter than the stream operator, so each point is scaled by s and
        // then moved to the centre before it is added.
        plane << c + QPointF(-8, 0) * s << c + QPointF(6, -1) * s << c + QPointF(8, 0) * s
              << c + QPointF(6, 1) * s << c + QPointF(-8, 1) * s;
        p.setBrush(ink);
        p.drawPolygon(plane);
        p.drawPolygon(QPolygonF() << c + QPointF(-1, -6) * s << c + QPointF(2, -6) * s
                                  << c + QPointF(1, 6) * s << c + QPointF(-2, 6) * s);
        p.setBrush(Qt::NoBrush);
        // A ring beside the nose tells the second kind from the first.
        if (def.glyph == GRA)
            p.drawEllipse(c + QPointF(5, -4) * s, 2 * s, 2 * s);
        break;
    }
    case GSHIP:
        p.setBrush(ink);
        p.drawPolygon(QPolygonF() << c + QPointF(-9, 1) * s << c + QPointF(9, 1) * s << c + QPointF(6, 4) * s
                                  << c + QPointF(-7, 4) * s);
        p.drawRect(QRectF(c.x() - 3 * s, c.y() - 2 * s, 6 * s, 3 * s));
        p.setBrush(Qt::NoBrush);
        break;
    case GRAIL:
        line(c + QPointF(-9, 3) * s, c + QPointF(9, 3) * s);
        // Five sleepers, at -8, -4, 0, 4 and 8 across the rail.
        for (int i = -8; i <= 8; i += 4)
            line(c + QPointF(i, 1.5) * s, c + QPointF(i, 4.5) * s);
        p.drawRect(QRectF(c.x() - 7 * s, c.y() - 4 * s, 14 * s, 5 * s));
        break;
    case GSUP:
        // A line across the frame at 30 percent of its height from the bottom.
        line(QPointF(f.left(), f.bottom() - fh * 0.3), QPointF(f.right(), f.bottom() - fh * 0.3));
        break;
    case GGM:
        line(QPointF(c.x() - 5 * s, c.y() + 2 * s), QPointF(c.x() + 5 * s, c.y() - 2 * s));
        p.setBrush(ink);
        // The filled head has its tip at the end of the slanted shaft, so the direction can be
        // read.
        p.drawPolygon(QPolygonF() << QPointF(c.x() + 5 * s, c.y() - 2 * s)
                                  << QPointF(c.x() + 1 * s, c.y() - 3.5 * s)
                                  << QPointF(c.x() + 3 * s, c.y()));
        p.setBrush(Qt::NoBrush);
        break;
    case GFLAG:
        line(QPointF(c.x() - 3 * s, f.bottom()), QPointF(c.x() - 3 * s, f.top() + 1 * s));
        p.setBrush(ink);
        p.drawRect(QRectF(c.x() - 3 * s, f.top() + 1 * s, 6 * s, 3 * s));
        p.setBrush(Qt::NoBrush);
        break;
    }
    // Mobility below the frame.
    const double y = f.bottom() + 2.6 * s;
    // All marks hang from y, measured from the bottom of the frame, so they follow it on both
    // sheets.
    switch (def.mob) {
    case MSki:
        line(QPointF(c.x() - 5 * s, y), QPointF(c.x() + 5 * s, y));
        line(QPointF(c.x() - 5 * s, y + 1.6 * s), QPointF(c.x() + 5 * s, y + 1.6 * s));
        break;
    case MBi:
    case MMc:
        p.drawEllipse(QPointF(c.x() - 3 * s, y + 0.5 * s), 1.6 * s, 1.6 * s);
        p.drawEllipse(QPointF(c.x() + 3 * s, y + 0.5 * s), 1.6 * s, 1.6 * s);
        // The bar that joins the wheels is the sole difference from MBi.
        if (def.mob == MMc)
            line(QPointF(c.x() - 3 * s, y + 0.5 * s), QPointF(c.x() + 3 * s, y + 0.5 * s));
        break;
    case MMnt:
        // Starting at 180 degrees and running another 180 gives the lower half of the ellipse.
        p.drawArc(QRectF(c.x() - 5 * s, y - 1.5 * s, 10 * s, 4 * s), 180 * 16, 180 * 16);
        break;
    case MMot:
        // Three wheels here, one wheel and a track for MHt, two wheels under a bar for MPm and one
        // long track for MTrk.
        dot(QPointF(c.x() - 4 * s, y + 0.5 * s), 1.2 * s);
        dot(QPointF(c.x(), y + 0.5 * s), 1.2 * s);
        dot(QPointF(c.x() + 4 * s, y + 0.5 * s), 1.2 * s);
        break;
    case MHt:
        dot(QPointF(c.x() - 4 * s, y + 0.5 * s), 1.2 * s);
        p.drawRoundedRect(QRectF(c.x() - 1 * s, y - 1 * s, 6 * s, 3 * s), 1.5 * s, 1.5 * s);
        break;
    case MPm:
        dot(QPointF(c.x() - 3 * s, y + 0.5 * s), 1.2 * s);
        dot(QPointF(c.x() + 3 * s, y + 0.5 * s), 1.2 * s);
        line(QPointF(c.x() - 5 * s, y - 1 * s), QPointF(c.x() + 5 * s, y - 1 * s));
        break;
    case MTrk:
        p.drawRoundedRect(QRectF(c.x() - 6 * s, y - 1 * s, 12 * s, 3.2 * s), 1.6 * s, 1.6 * s);
        break;
    case MHel:
        line(QPointF(c.x() - 6 * s, y), QPointF(c.x() + 6 * s, y));
        // Ties the rotor line to the bottom edge of the frame.
        line(QPointF(c.x(), y), QPointF(c.x(), f.bottom()));
        break;
    default:
        break;
    }
}

// Picks the silhouette for an icon. The variant is set on every path: the base number for 0 to 10,
// which share the flag, and zero for the rest.
SilhouetteKind IconKind(int base, int& variant) {
    variant = 0;
    if (base <= 10) {
        variant = base;
        return SilFlag;
    }
    static const SilhouetteKind table[47 - 11] = {
        SilSoldier,       SilSkier,          SilCyclist,     SilRider,       SilMotorcycle, SilTruck,
        SilSoftHalftrack, SilArmouredCar,    SilHalftrack,   SilCarrier,     SilTank,       SilFieldGun,
        SilSPGun,         SilRocketLauncher, SilSPRocket,    SilRocketTruck, SilATGun,      SilTankDestroyer,
        SilEngineer,      SilAAGun,          SilAATruck,     SilAAHalftrack, SilAATracked,  SilMachineGun,
        SilPackMule,      SilMortar,         SilParatrooper, SilCommando,    SilHeavyAA,    SilHeavyGun,
        SilTrain,         SilShip,           SilPlane,       SilReconPlane,  SilHelicopter, SilWagon};
    // Clamping keeps the lookup inside the 36 entries; a base above 46 gets the last one, the
    // wagon.
    return table[std::clamp(base, 11, 46) - 11];
}

// Entries follow the rows of the 3D picture sheet, because the caller gets the base by dividing
// the cell offset by the number of columns. A list shorter than the declared size would still
// compile and fill up with soldiers.
SilhouetteKind Picture3DKind(int base, int& variant) {
    variant = 0;
    static const SilhouetteKind table[Picture3DBases] = {
        SilSoldier,        SilMachineGun,    SilHalftrack,     SilFieldGun,    SilPortee,   SilTank,
        SilMotorGun,       SilRocketTruck,   SilArmouredCar,   SilAAHalftrack, SilHeavyAA,  SilHeavyGun,
        SilTruck,          SilTowedGun,      SilSkier,         SilPackMule,    SilEngineer, SilATGun,
        SilRocketLauncher, SilSoftHalftrack, SilSPGun,         SilAATracked,   SilAATruck,  SilMortar,
        SilSPRocket,       SilAAGun,         SilTankDestroyer, SilMotorcycle,  SilCarrier,  SilRider,
        SilCyclist,        SilShip,          SilHelicopter,    SilWagon};
    return table[std::clamp(base, 0, Picture3DBases - 1)];
}

// The side colours are shared by the flat and the 3D markers, so a side looks the same in both.
const QColor Side0Colour(54, 92, 176);
const QColor Side1Colour(172, 62, 48);

void Mine(QPainter& p, QPointF at, double k) {
    p.setPen(QPen(QColor(20, 20, 20), 0.9 * k));
    // Four lines through the centre, 45 degrees apart, make eight spikes. The disc is drawn last
    // and hides where they cross.
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(at + QPointF(std::cos(a), std::sin(a)) * 3.6 * k,
                   at - QPointF(std::cos(a), std::sin(a)) * 3.6 * k);
    }
    p.setBrush(QColor(200, 40, 30));
    p.drawEllipse(at, 2.4 * k, 2.4 * k);
}

void Hazard(QPainter& p, double k, const QColor& colour, bool trefoil) {
    p.setPen(QPen(QColor(30, 30, 30), 1 * k));
    p.setBrush(colour);
    // The drawing is centred on the origin, as with the other markers, with the point of the
    // triangle up.
    p.drawPolygon(QPolygonF() << QPointF(0, -9 * k) << QPointF(9 * k, 7 * k) << QPointF(-9 * k, 7 * k));
    p.setBrush(QColor(30, 30, 30));
    if (trefoil) {
        // The blades start at 60, 180 and 300 degrees and are 60 wide, so the first is centred on
        // the vertical.
        for (int i = 0; i < 3; ++i)
            p.drawPie(QRectF(-5 * k, -3 * k, 10 * k, 10 * k), (90 + i * 120 - 30) * 16, 60 * 16);
        p.setBrush(colour);
        // Covers the hub in the ground colour. Its centre, 2 * k down, is also that of the box
        // used for the blades.
        p.drawEllipse(QPointF(0, 2 * k), 1.3 * k, 1.3 * k);
    } else {
        p.drawEllipse(QPointF(0, 1 * k), 2.6 * k, 2.2 * k);
        p.drawRect(QRectF(-1.5 * k, 3 * k, 3 * k, 2 * k));
    }
}

void Eye(QPainter& p, double k) {
    p.setPen(QPen(QColor(20, 20, 20), 1.2 * k));
    p.setBrush(QColor(240, 240, 230));
    QPainterPath eye;
    eye.moveTo(-8 * k, 0);
    // A quadratic curve passes halfway to its control point, so the lids reach 3.5 * k above and
    // below the centre.
    eye.quadTo(0, -7 * k, 8 * k, 0);
    eye.quadTo(0, 7 * k, -8 * k, 0);
    p.drawPath(eye);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(0, 0), 2.2 * k, 2.2 * k);
    // The red stroke comes last, so it crosses the eye instead of hiding behind it.
    p.setPen(QPen(QColor(210, 20, 20), 2 * k));
    p.drawLine(QPointF(-8 * k, 7 * k), QPointF(8 * k, -7 * k));
}

void Hourglass(QPainter& p, double k, const QColor& colour) {
    p.setPen(QPen(QColor(20, 20, 20), 1 * k));
    p.setBrush(colour);
    // The outline passes through the origin twice, which makes two triangles that meet at their
    // tips.
    p.drawPolygon(QPolygonF() << QPointF(-6 * k, -9 * k) << QPointF(6 * k, -9 * k) << QPointF(0, 0)
                              << QPointF(6 * k, 9 * k) << QPointF(-6 * k, 9 * k) << QPointF(0, 0));
}

void Deception(QPainter& p, double k, int side) {
    QPen pen(side == 0 ? Side0Colour : Side1Colour, 1.6 * k, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(-10 * k, -10 * k, 20 * k, 20 * k));
    QFont font("DejaVu Sans");
    // The pixel size is a whole number and the fraction is dropped: k = 0.75 gives 10. Qt needs it
    // above zero, so k must be at least 1/14.
    font.setPixelSize(static_cast<int>(14 * k));
    font.setBold(true);
    p.setFont(font);
    // Text takes its colour from the pen, so the question mark matches the dashed frame.
    p.drawText(QRectF(-10 * k, -10 * k, 20 * k, 20 * k), Qt::AlignCenter, "?");
}

// The markers with a meaning of their own; k = 1 on the large sheet.
void PaintMarker(QPainter& p, int index, double k) {
    const QColor ink(20, 20, 20);
    // Single cells are handled as cases; runs of cells counted from a base are sorted out in the
    // default branch. A number that matches neither draws nothing.
    switch (index) {
    case CellUnitsPresent:
        p.setPen(QPen(ink, 1 * k));
        p.setBrush(QColor(170, 170, 160));
        p.drawRect(QRectF(-9 * k, -9 * k, 18 * k, 18 * k));
        p.setBrush(QColor(120, 120, 112));
        p.drawRect(QRectF(-6 * k, -6 * k, 12 * k, 12 * k));
        break;
    case CellMinesLight:
    case CellMinesMedium:
    case CellMinesHeavy:
        // The cell number itself is the count of mines, so these constants must keep matching it.
        // For 3 the mines stand at x = -7, 0 and 7, with the middle one lower.
        for (int i = 0; i < index; ++i)
            Mine(p, QPointF((i - (index - 1) / 2.0) * 7 * k, (i % 2 ? 3 : -2) * k), k);
        break;
    case CellBunker:
        p.setPen(QPen(ink, 1 * k));
        p.setBrush(QColor(160, 160, 150));
        // A chord closes the half ellipse with a straight base, where an arc would leave it open
        // and unfilled.
        p.drawChord(QRectF(-9 * k, -7 * k, 18 * k, 16 * k), 0, 180 * 16);
        p.setBrush(ink);
        p.drawRect(QRectF(-4 * k, -2 * k, 8 * k, 2 * k));
        break;
    case CellImproved:
        p.setPen(QPen(QColor(110, 76, 40), 2.6 * k, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(-9 * k, -6 * k, 18 * k, 14 * k), 0, 180 * 16);
        break;
    case CellSupplySource:
    case CellSupplySource + 1: {
        // Two neighbouring cells hold the same crate, one per side, and the colour of the upper
        // part tells them apart.
        const QColor side = index == CellSupplySource ? Side0Colour : Side1Colour;
        p.setPen(QPen(ink, 1 * k));
        p.setBrush(QColor(196, 160, 90));
        p.drawRect(QRectF(-7 * k, -3 * k, 14 * k, 10 * k));
        p.setBrush(side);
        p.drawRect(QRectF(-7 * k, -9 * k, 14 * k, 6 * k));
        p.drawLine(QPointF(-7 * k, 2 * k), QPointF(7 * k, 2 * k));
        break;
    }
    case CellObstacles:
        p.setPen(QPen(QColor(60, 60, 60), 1 * k));
        // Three crosses centred at -6, 0 and 6, each 6 wide, so their ends touch; the line through
        // the middle joins them.
        for (int i = -1; i <= 1; ++i) {
            p.drawLine(QPointF((i * 6 - 3) * k, -3 * k), QPointF((i * 6 + 3) * k, 3 * k));
            p.drawLine(QPointF((i * 6 - 3) * k, 3 * k), QPointF((i * 6 + 3) * k, -3 * k));
        }
        p.drawLine(QPointF(-10 * k, 0), QPointF(10 * k, 0));
        break;
    case CellPillbox:
        p.setPen(QPen(ink, 1 * k));
        p.setBrush(QColor(176, 172, 164));
        p.drawPolygon(QPolygonF() << QPointF(-4, -8) * k << QPointF(4, -8) * k << QPointF(8, 0) * k
                                  << QPointF(4, 8) * k << QPointF(-4, 8) * k << QPointF(-8, 0) * k);
        p.setBrush(ink);
        p.drawRect(QRectF(-3 * k, -1 * k, 6 * k, 2 * k));
        break;
    case CellTrench: {
        QPainterPath zig;
        zig.moveTo(-10 * k, 2 * k);
        // Odd points go up to -3 and even ones down to 2, so the line zigzags from x = -10 to 10
        // in steps of 4.
        for (int i = 1; i <= 5; ++i)
            zig.lineTo((-10 + i * 4) * k, (i % 2 ? -3 : 2) * k);
        p.setPen(QPen(QColor(90, 62, 36), 2.6 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(zig);
        break;
    }
    case CellBridgeDamage:
        p.setPen(QPen(QColor(210, 20, 20), 2.4 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-5 * k, -5 * k), QPointF(5 * k, 5 * k));
        p.drawLine(QPointF(-5 * k, 5 * k), QPointF(5 * k, -5 * k));
        break;
    case CellDefendingHex:
        p.setPen(QPen(QColor(220, 30, 30), 1.8 * k));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), 9 * k, 9 * k);
        // Four ticks cross the ring from 12 inwards to 5 and leave the middle open.
        p.drawLine(QPointF(-12 * k, 0), QPointF(-5 * k, 0));
        p.drawLine(QPointF(12 * k, 0), QPointF(5 * k, 0));
        p.drawLine(QPointF(0, -12 * k), QPointF(0, -5 * k));
        p.drawLine(QPointF(0, 12 * k), QPointF(0, 5 * k));
        break;
    case CellTravelMode:
        p.setPen(QPen(QColor(20, 20, 20), 0.8 * k));
        p.setBrush(QColor(250, 230, 60));
        // Fills just the upper left corner, so the middle of the cell stays free.
        p.drawPolygon(QPolygonF() << QPointF(-11, -11) * k << QPointF(-3, -11) * k << QPointF(-11, -3) * k);
        break;
    case CellDisrupted:
        p.setPen(QPen(ink, 1 * k));
        p.setBrush(QColor(250, 210, 40));
        p.drawPolygon(QPolygonF() << QPointF(0, -9) * k << QPointF(9, 7) * k << QPointF(-9, 7) * k);
        // The thicker pen is needed for the point below as well, since a point is drawn as wide as
        // the pen.
        p.setPen(QPen(ink, 2 * k));
        p.drawLine(QPointF(0, -3 * k), QPointF(0, 2 * k));
        p.drawPoint(QPointF(0, 5 * k));
        break;
    case CellBroken:
        p.setPen(QPen(ink, 1 * k));
        p.setBrush(QColor(210, 30, 30));
        p.drawPolygon(QPolygonF() << QPointF(-10, -6) * k << QPointF(-6, -10) * k << QPointF(10, 6) * k
                                  << QPointF(6, 10) * k);
        p.drawPolygon(QPolygonF() << QPointF(10, -6) * k << QPointF(6, -10) * k << QPointF(-10, 6) * k
                                  << QPointF(-6, 10) * k);
        break;
    case CellSightBlockSmall:
    case CellSightBlock:
        // Both cells hold the same picture, drawn at the scale the caller passes.
        Eye(p, k);
        break;
    case CellCompass:
        p.setPen(QPen(ink, 1 * k));
        p.setBrush(QColor(240, 236, 220));
        p.drawEllipse(QPointF(0, 0), 12 * k, 12 * k);
        p.setBrush(QColor(200, 30, 30));
        // The red and the black needle share one base line, and the red one points up.
        p.drawPolygon(QPolygonF() << QPointF(0, -11) * k << QPointF(3, 0) * k << QPointF(-3, 0) * k);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF() << QPointF(0, 11) * k << QPointF(3, 0) * k << QPointF(-3, 0) * k);
        break;
    case CellTimerState1:
        // The four timer cells differ in colour alone, from green through yellow and orange to
        // red.
        Hourglass(p, k, QColor(60, 200, 60));
        break;
    case CellTimerState2:
        Hourglass(p, k, QColor(240, 220, 40));
        break;
    case CellTimerState3:
        Hourglass(p, k, QColor(250, 140, 30));
        break;
    case CellTimerState4:
        Hourglass(p, k, QColor(220, 30, 30));
        break;
    default:
        // The base cell itself stands for value zero and draws nothing here.
        if (index > CellTrailBase && index <= CellTrailBase + MaxTrailValue) {
            const int v = index - CellTrailBase;
            p.setPen(QPen(ink, 0.8 * k));
            // The yellow deepens by 30 per step, so values above 8 would push the blue part below
            // zero.
            p.setBrush(QColor(250, 250, 250 - v * 30));
            // Pips fill rows of three. The division i / 3 is a whole number, so pips 0 to 2 sit at
            // -2.5 and 3 to 5 at 2.5.
            for (int i = 0; i < v; ++i)
                p.drawEllipse(QPointF((i % 3 - 1) * 5 * k, (i / 3 - 0.5) * 5 * k), 1.8 * k, 1.8 * k);
        } else if (index >= CellLaidBridge && index < CellLaidBridge + 6) {
            // Six directions, 60 degrees apart. The first points up, and since y grows downwards
            // they go on clockwise.
            const double a = (index - CellLaidBridge) * M_PI / 3 - M_PI / 2;
            const QPointF dir(std::cos(a), std::sin(a));
            p.setPen(QPen(QColor(30, 30, 30), 5 * k, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(dir * 4 * k, dir * 14 * k);
            // A narrower stroke over the wide dark one leaves an edge of 1 * k along both sides.
            p.setPen(QPen(QColor(150, 156, 120), 3 * k, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(dir * 4 * k, dir * 14 * k);
        } else if (index == CellChemical || index == CellNPChemical) {
            Hazard(p, k, index == CellChemical ? QColor(190, 220, 40) : QColor(240, 240, 140), false);
        } else if (index == CellRadiation) {
            Hazard(p, k, QColor(250, 210, 20), true);
        } else if (index == CellDeception || index == CellDeception + 1) {
            Deception(p, k, index - CellDeception);
        } else if (index == CellCongestion) {
            p.setPen(QPen(ink, 0.8 * k));
            p.setBrush(QColor(250, 150, 30));
            for (int i = 0; i < 3; ++i)
                p.drawPolygon(QPolygonF() << QPointF(-9 + i * 6, -5) * k << QPointF(-4 + i * 6, 0) * k
                                          << QPointF(-9 + i * 6, 5) * k);
        } else if (index == CellFireVacated) {
            p.setPen(Qt::NoPen);
            // Four overlapping puffs from left to right, each 25 lighter than the one before: 90,
            // 115, 140 and 165.
            for (int i = 0; i < 4; ++i) {
                p.setBrush(QColor(90 + i * 25, 90 + i * 25, 90 + i * 25));
                p.drawEllipse(QPointF((i - 1.5) * 4 * k, (i % 2 ? -3 : 2) * k), 5 * k, 4 * k);
            }
        } else if (index == CellFort) {
            p.setPen(QPen(ink, 1 * k));
            p.setBrush(QColor(150, 140, 120));
            QPolygonF star;
            // Ten corners, alternating between radius 10 and 5, make a five-pointed star with one
            // point up.
            for (int i = 0; i < 10; ++i) {
                const double a = i * M_PI / 5 - M_PI / 2;
                const double r = (i % 2 ? 5 : 10) * k;
                star << QPointF(std::cos(a) * r, std::sin(a) * r);
            }
            p.drawPolygon(star);
        } else if (index == CellPlottedFire) {
            p.setPen(QPen(QColor(230, 120, 20), 2 * k));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(0, 0), 8 * k, 8 * k);
            p.setBrush(QColor(230, 120, 20));
            p.drawEllipse(QPointF(0, 0), 2.5 * k, 2.5 * k);
        } else if (index == CellSAMSite || index == CellSAMSite + 1) {
            p.setPen(QPen(ink, 0.8 * k));
            p.setBrush(index == CellSAMSite ? Side0Colour : Side1Colour);
            p.drawPolygon(QPolygonF() << QPointF(0, -11) * k << QPointF(3, -5) * k << QPointF(3, 6) * k
                                      << QPointF(6, 10) * k << QPointF(-6, 10) * k << QPointF(-3, 6) * k
                                      << QPointF(-3, -5) * k);
        } else if (index == CellUnitFlagMark) {
            // A badge in the lower right, well off the centre.
            p.setPen(QPen(ink, 0.8 * k));
            p.setBrush(QColor(250, 250, 250));
            p.drawEllipse(QPointF(8 * k, 8 * k), 3.5 * k, 3.5 * k);
            p.setBrush(ink);
            p.drawRect(QRectF(7.4 * k, 6 * k, 1.2 * k, 3 * k));
        }
        break;
    }
}

bool IsMarker(int index) {
    // Below the symbols, every cell but 4 is a marker. From there on, only the run from
    // CellChemical to CellRadiation counts, without 210. The painter and the used-cell test both
    // rely on this answer.
    if (index < CellSymbolBase)
        return index != 4;
    return index >= CellChemical && index <= CellRadiation && index != 210;
}

// Markers whose detail (pips, mines, a question mark, a small badge) vanishes at half size stay
// larger on the small sheet.
double SmallMarkerScale(int index) {
    if (index > CellTrailBase && index <= CellTrailBase + MaxTrailValue)
        return 1; // pips that can be counted
    // The listed markers shrink to three quarters, the plain ones to half.
    const bool detailed = (index >= CellMinesLight && index <= CellMinesHeavy) || index == CellObstacles ||
                          index == CellDeception || index == CellDeception + 1 || index == CellUnitFlagMark;
    return detailed ? 0.75 : 0.5;
}

} // namespace

// Tells which cells hold a picture. It must agree with PaintSymbol2D: a cell painted there but
// denied here, or the reverse, makes the two disagree about the sheet.
bool SymbolCellUsed(int index, bool small) {
    if (small) {
        // Tested ahead of the symbols, because cells 95 to 107 hold moved markers whatever base
        // they would work out to; 99 and 102 are empty.
        if (index >= SmallMarkOffset - SmallMarkOffset + 95 && index <= 107)
            return index != 99 && index != 102;
        if (index < CellSymbolSmallBase)
            return index != 4;
        const int base = index - CellSymbolSmallBase;
        // The small sheet has symbols alone and no icons, and the table entries are used under
        // their own numbers here.
        return base < 70 || base == 103 || base == 104;
    }
    if (IsMarker(index))
        return true;
    // Each side has 47 icons, bases 0 to 46, the same range that IconKind covers.
    if (index >= CellIconSide1Base && index <= CellIconSide1Base + 46)
        return true;
    if (index >= CellIconSide0Base && index <= CellIconSide0Base + 46)
        return true;
    SymbolDef def{};
    const int base = index - CellSymbolBase;
    // Bases 60 to 69 are left out on the large sheet, where the same entries appear as 156 to 165.
    return base >= 0 && (base < 60 || base == 103 || base == 104 || (base >= 156 && base <= 165)) &&
           SymbolDefOf(base, def);
}

// Works out the cell number from row and column and draws around the origin. It moves, mirrors and
// changes hints without undoing them, so the caller must restore the painter between cells.
void PaintSymbol2D(QPainter& p, const Cell& c, bool small) {
    const int index = c.row * SymbolColumns + c.col;
    if (small) {
        if (index < CellSymbolSmallBase || (index >= 95 && index <= 107)) {
            // Markers in the moved run get their large-sheet number back by adding the offset, so
            // PaintMarker needs to know one numbering only.
            const int marker = index < CellSymbolSmallBase ? index : index + SmallMarkOffset;
            if (marker > CellTrailBase && marker <= CellTrailBase + MaxTrailValue)
                p.setRenderHint(QPainter::Antialiasing, false); // pips of two or three pixels
            PaintMarker(p, marker, SmallMarkerScale(marker));
        } else {
            // At a dozen pixels, blended edges of one-pixel strokes fall under the key threshold and
            // break up: the small glyphs are drawn on whole pixels.
            p.setRenderHint(QPainter::Antialiasing, false);
            PaintGlyph(p, index - CellSymbolSmallBase, 1, true);
        }
        return;
    }
    const double k = c.k;
    // Markers are tested first, so a number that is both a marker and inside an icon range is
    // drawn as a marker.
    if (IsMarker(index)) {
        PaintMarker(p, index, k);
        return;
    }
    const bool side0 = index >= CellIconSide0Base && index <= CellIconSide0Base + 46;
    // The two cells for bases 103 and 104 are kept out of this range so that they get their unit
    // symbol and not an icon.
    const bool side1 = index >= CellIconSide1Base && index <= CellIconSide1Base + 46 &&
                       index != CellSymbolBase + 103 && index != CellSymbolBase + 104;
    if (!side0 && !side1) {
        PaintGlyph(p, index - CellSymbolBase, k, false);
        return;
    }
    int variant = 0;
    const int base = index - (side0 ? CellIconSide0Base : CellIconSide1Base);
    const SilhouetteKind kind = IconKind(base, variant);
    // Silhouettes stand on y = 0, so the ground line is moved down to put the figure in the middle
    // of the cell.
    p.translate(0, 8 * k);
    // Silhouettes face right; this side is mirrored to face left. Scaling after the move flips
    // about the middle of the cell.
    if (!side0)
        p.scale(-1, 1);
    PaintSilhouette(p, kind, 0.85 * k, {QColor(28, 28, 24), QColor(8, 8, 8), QColor(0, 0, 0), variant});
}

bool Symbol3DCellUsed(int index) {
    // In the marker part, cells 6, 7 and 8 are empty.
    if (index < Cell3DPictureSide1)
        return index <= 5 || index >= 9;
    // Each picture base takes one whole row, so the used part ends after Picture3DBases rows.
    return index < Cell3DPictureSide1 + Picture3DBases * SymbolColumns;
}

void PaintSymbol3D(QPainter& p, const Cell& c) {
    const int index = c.row * SymbolColumns + c.col;
    const double k = c.k;
    const QColor ink(20, 20, 20);
    if (index >= Cell3DPictureSide1) {
        // The row gives the base; within it, columns 0 to 5 are one side's six facings and the
        // following ones the other's. Column 8 is side 0 with facing 2.
        const int base = (index - Cell3DPictureSide1) / SymbolColumns;
        const int rest = (index - Cell3DPictureSide1) % SymbolColumns;
        const bool side0 = rest >= 6;
        const int facing = rest % 6;
        int variant = 0;
        const SilhouetteKind kind = Picture3DKind(base, variant);
        const QColor body = side0 ? QColor(70, 90, 140) : QColor(110, 112, 96);
        // Moved before any scaling, so the feet stay on the same ground line for all facings.
        p.translate(0, 7 * k);
        // Facings 0 and 3 are squeezed to 55 percent of the width, to suggest a view along the
        // length of the unit.
        const double sx = facing == 0 || facing == 3 ? 0.55 : 1.0;
        const bool left = facing == 4 || facing == 5;
        // A negative factor mirrors facings 4 and 5 to the left.
        p.scale(left ? -sx : sx, 1);
        if (facing == 0 || facing == 5 || facing == 1)
            p.scale(1, 0.92); // seen from behind, a little smaller
        // The facing is passed as the variant, in place of the value that Picture3DKind sets.
        PaintSilhouette(p, kind, 0.95 * k, {body, Shade(body, 0.45), QColor(245, 240, 220), facing});
        return;
    }
    // Markers of the 3D views: flat on the ground.
    auto ellipse = [&](const QColor& fill, const QColor& edge, double rx, double ry) {
        p.setPen(QPen(edge, 1 * k));
        p.setBrush(fill);
        // Callers pass half as much height as width, which makes the disc look as if it lies on
        // the ground.
        p.drawEllipse(QPointF(0, 3 * k), rx * k, ry * k);
    };
    switch (index) {
    case Cell3DPlainBase:
        ellipse(QColor(90, 84, 70), QColor(40, 36, 30), 12, 6);
        return;
    case Cell3DHighlightRing:
        p.setPen(QPen(QColor(250, 230, 40), 2 * k));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 3 * k), 13 * k, 6.5 * k);
        return;
    case Cell3DMinesHeavy:
    case Cell3DMinesMedium:
    case Cell3DMinesLight: {
        // Here the numbers run from heavy to light, so the count is taken backwards from the light
        // cell: that one gets 1 mine, the cell before it 2.
        const int n = Cell3DMinesLight - index + 1;
        for (int i = 0; i < n; ++i)
            Mine(p, QPointF((i - (n - 1) / 2.0) * 7 * k, 3 * k), k);
        return;
    }
    case Cell3DDefendingHex:
        p.setPen(QPen(QColor(220, 30, 30), 2 * k));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 3 * k), 12 * k, 6 * k);
        return;
    case Cell3DSightBlock:
        Eye(p, 0.9 * k);
        return;
    case Cell3DCongestion:
        // From here several cells reuse the flat marker under its own number, some a little
        // smaller.
        PaintMarker(p, CellCongestion, k);
        return;
    case Cell3DChemical:
        PaintMarker(p, CellChemical, 0.8 * k);
        return;
    case Cell3DNPChemical:
        PaintMarker(p, CellNPChemical, 0.8 * k);
        return;
    case Cell3DRadiation:
        PaintMarker(p, CellRadiation, 0.8 * k);
        return;
    case Cell3DPlottedFire:
        PaintMarker(p, CellPlottedFire, k);
        return;
    case Cell3DFireVacated:
        PaintMarker(p, CellFireVacated, k);
        return;
    default:
        break;
    }
    if (index == Cell3DDeception || index == Cell3DDeception + 1) {
        // A transparent fill leaves just the coloured ring.
        ellipse(Qt::transparent, index == Cell3DDeception ? Side0Colour : Side1Colour, 11, 5.5);
        QFont font("DejaVu Sans");
        // The lower limit of 6 pixels keeps the letter from shrinking to nothing at a small k.
        font.setPixelSize(std::max(6, static_cast<int>(14 * k)));
        font.setBold(true);
        p.setFont(font);
        p.setPen(index == Cell3DDeception ? Side0Colour : Side1Colour);
        p.drawText(QRectF(-10 * k, -12 * k, 20 * k, 18 * k), Qt::AlignCenter, "?");
    } else if (index > Cell3DTrailBase && index < Cell3DSupplySource) {
        // Capping the value keeps it from running on into the next marker's cells.
        PaintMarker(p, CellTrailBase + std::min(index - Cell3DTrailBase, MaxTrailValue), k);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // The bar below uses the uncapped value, so it goes on growing past the highest pip count:
        // value 4 gives a half width of 2 * k.
        p.drawEllipse(QPointF(0, 10 * k), (index - Cell3DTrailBase) * 0.5 * k, 0.8 * k);
    } else if (index == Cell3DSupplySource || index == Cell3DSupplySource + 1) {
        // Adding the distance from the base keeps the side, since both sheets hold the two sides
        // next to each other.
        PaintMarker(p, CellSupplySource + index - Cell3DSupplySource, k);
    } else if (index == Cell3DSAMSite || index == Cell3DSAMSite + 1) {
        PaintMarker(p, CellSAMSite + index - Cell3DSAMSite, k);
    } else if (index >= Cell3DLaidBridge && index < Cell3DLaidBridge + 6) {
        PaintMarker(p, CellLaidBridge + index - Cell3DLaidBridge, 0.8 * k);
    } else if (index == 34) {
        ellipse(QColor(120, 120, 120), ink, 6, 3);
    }
    (void)ink;
}

void PaintExplosion(QPainter& p, const Cell& c) {
    const double k = c.k;
    // Counting from 1 means the first frame already shows something and the last reaches exactly
    // 1.
    const double t = (c.col + 1) / double(FrameCount); // 0 .. 1 through the strip
    // Whole-number division gives three neighbouring frames the same seed, so their smoke puffs
    // keep their places.
    Rng rng(Seed("blast", c.row, c.col / 3));
    const bool assault = c.row == AssaultRow;
    const bool light = c.row == 4 || c.row == 5;
    // Grows fast at first and slows down, reaching full size at t = 0.625.
    const double grow = std::sin(std::min(1.0, t * 1.6) * M_PI / 2);
    // The fire holds full strength up to 0.55, then drops evenly to zero at the end; at 0.775 it
    // is at half.
    const double fade = t < 0.55 ? 1 : 1 - (t - 0.55) / 0.45;
    // At full size the radius is 8.5 * k for the light rows and 13.5 * k for the others.
    const double r = (light ? 7 : 12) * grow * k + 1.5 * k;
    p.setPen(Qt::NoPen);
    // Smoke behind, fire in front.
    for (int i = 0; i < 7; ++i) {
        // The jitter of up to 0.6 is less than the spacing of about 0.9 between puffs, so they
        // keep their order around the circle.
        const double a = i * 2 * M_PI / 7 + rng.Range(0, 0.6);
        // The smoke drifts upwards by up to 4 * k while its grey lightens from 70 towards 150.
        const QPointF at(std::cos(a) * r * 0.55, std::sin(a) * r * 0.45 - t * 4 * k);
        const int g = static_cast<int>(70 + 80 * t);
        p.setBrush(QColor(g, g - 6, g - 12));
        p.drawEllipse(at, r * 0.55, r * 0.5);
    }
    // Once the fire has faded, as in the last frame, the smoke is left alone.
    if (fade > 0.05) {
        const QColor outer = assault ? QColor(230, 200, 120) : QColor(240, 120, 20);
        p.setBrush(Mix(QColor(90, 80, 70), outer, fade));
        p.drawEllipse(QPointF(0, 0), r * 0.7, r * 0.6);
        p.setBrush(Mix(QColor(120, 100, 80), QColor(255, 230, 90), fade));
        p.drawEllipse(QPointF(0, 0), r * 0.4, r * 0.35);
    }
    if (assault) {
        p.setPen(QPen(QColor(40, 40, 40), 1.2 * k));
        const double s = 7 * k;
        p.drawLine(QPointF(-s, -s), QPointF(s, s));
        p.drawLine(QPointF(-s, s), QPointF(s, -s));
    }
    // Debris flies just outside the blast in the first half. Its random draws come after those for
    // the smoke, so the smoke does not depend on them.
    if (c.row >= 6 && c.row <= 8 && t < 0.5) {
        p.setPen(QPen(QColor(60, 50, 40), 1 * k));
        for (int i = 0; i < 5; ++i) {
            const double a = rng.Range(0, 2 * M_PI);
            p.drawPoint(QPointF(std::cos(a), std::sin(a)) * r * 1.1);
        }
    }
}

// The row gives the direction and the column the time. Row 0 points up and each further row turns
// 60 degrees clockwise, as with the laid bridges.
void PaintFiring(QPainter& p, const Cell& c) {
    const double k = c.k;
    const double t = (c.col + 1) / double(FiringFrames);
    const double a = c.row * M_PI / 3 - M_PI / 2;
    const QPointF dir(std::cos(a), std::sin(a));
    // The direction turned by a right angle, used for the width at the muzzle.
    const QPointF side(-dir.y(), dir.x());
    // The flash grows from 6 to 14 at t = 0.4 and shrinks to 8 at the end; both formulas give 14
    // where they meet, so it does not jump.
    const double len = (t < 0.4 ? 6 + 20 * t : 14 - 10 * (t - 0.4)) * k;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 116));
    p.drawEllipse(dir * len * 0.3, 3 * k * (0.5 + t), 3 * k * (0.5 + t));
    // In the last quarter the flame is gone and the growing smoke remains.
    if (t < 0.75) {
        p.setBrush(QColor(250, 170, 40));
        p.drawPolygon(QPolygonF() << side * 3 * k << dir * len << -side * 3 * k);
        p.setBrush(QColor(255, 240, 140));
        // The bright core is half as wide and 60 percent as long as the flame, drawn on top of it.
        p.drawPolygon(QPolygonF() << side * 1.5 * k << dir * len * 0.6 << -side * 1.5 * k);
    }
}

// Gives code outside this file access to the marker painter, which is local to it.
void PaintMapMarker(QPainter& p, int index, double k) {
    PaintMarker(p, index, k);
}

void PaintUnitGlyph(QPainter& p, int base, double k) {
    // Uses the large-sheet form, so frame and line width grow with k.
    PaintGlyph(p, base, k, false);
}

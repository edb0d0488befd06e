// The tool bars' pictograms. Each is drawn about the centre of a square of 20 units, with strokes of at
// least 1.4 units, so that it keeps its shape on the 20-pixel buttons; the map's own markers and unit
// symbols stand for the commands that act on them.
#include "Pictograms.h"

#include "MediaLayout.h"
#include "Sheets.h"
#include "Silhouettes.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>
#include <map>

using namespace media;

namespace {

// Turns a toolbar command's number into a small vector picture drawn with QPainter. The public
// function at the end picks the table of the calling command set, looks up which picture the
// number stands for, and moves the painter so that the button square becomes 20 units wide with
// its centre at (0, 0). One large switch then draws the picture from plain shapes and the small
// helpers above it, which place things in those units with y growing downward. The helpers share
// nothing but the painter, and many leave their last pen and brush set on it, so the order of
// calls within a picture matters. A number with no entry draws nothing, and the caller is told so.
enum Pic {
    PicNone,
    PicNext,
    PicComputer,
    PicSave,
    PicNew,
    PicOpen,
    PicStackTop,
    PicStackBottom,
    PicKeepMovement,
    PicTravelMode,
    PicRailMode,
    PicOnFoot,
    PicPatrol,
    PicRemove,
    PicCombine,
    PicDigIn,
    PicRecon,
    PicArtillery,
    PicAir,
    PicResolveAssault,
    PicCancelAssault,
    PicDamageRail,
    PicDamageFerry,
    PicBridge,
    PicDamageBridge,
    PicLayMines,
    PicClearMines,
    PicArrived,
    PicStrength,
    PicVictory,
    PicReport,
    PicWeather,
    PicZoomIn,
    PicZoomOut,
    PicFullScreen,
    PicJumpMap,
    PicLabels,
    PicCoordinates,
    PicHexByCoordinate,
    PicContours,
    PicCombatModifiers,
    PicElevations,
    PicMarkersOnTop,
    PicObjectives,
    PicSupply,
    PicVisible,
    PicReachable,
    PicTargets,
    PicCommandRange,
    PicMaximumRange,
    PicDenseStacks,
    PicRoadLimits,
    PicFindUnit,
    PicUnitsOff,
    PicDivisionMarks,
    PicOrganisation,
    PicSpotted,
    PicFixed,
    PicLowSupply,
    PicMoving,
    PicIsolated,
    PicDisrupted,
    PicFatigue,
    PicDetached,
    PicUnderStrength,
    PicTravelUnits,
    PicHeadquarters,
    PicEngineers,
    PicReconUnits,
    PicOrgHighlight,
    PicHigherOrg,
    PicNextStack,
    PicPreviousStack,
    PicRoaming,
    PicMoveFire,
    PicSlowDown,
    PicDefaultSpeed,
    PicSpeedUp,
    PicTopSpeed,
    PicPause,
    PicMovePlace,
    PicTurnLeft,
    PicTurnRight,
    PicMoreStrength,
    PicLessStrength,
    PicMoreFatigue,
    PicLessFatigue,
    PicToggleDisrupted,
    PicToggleFixed,
    PicPlaceObjective,
    PicPlaceSupply,
    PicImproved,
    PicTrench,
    PicMines,
    PicBunker,
    PicPillbox,
    PicBases,
    PicHelp,
    PicCornerLabel
};

// The palette that the pictures share, so a change here recolours many buttons at once.
// HighlightGlow writes the numbers of Glow out again to give them an alpha, so the two have to be
// changed together.
const QColor Ink(28, 28, 36);
const QColor Paper(250, 248, 236);
const QColor Blue(48, 88, 176);
const QColor Red(200, 36, 30);
const QColor Green(36, 140, 56);
const QColor Gold(236, 186, 30);
const QColor Glow(255, 226, 60);
const QColor Water(80, 140, 210);
const QColor Earth(150, 104, 56);
const QColor Steel(120, 126, 136);

QPen Stroke(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Bold letters, capitals of the given height, about a centre; drawn as outlines so that they scale with
// the button.
void Letters(QPainter& p, const QString& text, QPointF centre, double height, const QColor& colour) {
    // The text is laid out at a large 100 pixels and shrunk afterwards as an outline. At the few
    // units a button allows, hinting and whole-pixel metrics would distort the letters.
    QFont font("DejaVu Sans");
    font.setPixelSize(100);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    // The scale comes from the height of a capital and not from the box of the text, so strings
    // given the same height match in size whichever letters they hold. If the font's capitals were
    // 80 high, a height of 8 would give k = 0.1.
    const double k = height / QFontMetricsF(font).capHeight();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(k, k);
    // QTransform applies the step added last to the points first: the middle of the outline goes
    // to the origin, is scaled there, and then moves to the centre asked for. In another order the
    // scale would shift the text too. Centring on the drawn box and not on the baseline puts a
    // sign such as a minus in the middle as well.
    t.translate(-box.center().x(), -box.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(t.map(path));
}

// Draws a shaft and a filled triangular head whose point lies on the end given. The head's size
// follows from the width alone, so a short arrow needs a thin line. At width 2.2 the head is about
// 5.9 units long, and an arrow shorter than that would be all head, reaching back past its start.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width = 2.2) {
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // Equal end points give no direction, and the division below would be by zero, so nothing is
    // drawn.
    if (len <= 0)
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    const double head = width * 1.9;
    p.setPen(Stroke(colour, width));
    // The shaft stops one head measure short of the tip, so its round cap can't blunt the point.
    // The head's base lies 1.4 measures back, so the two overlap and no gap shows. At width 2.2
    // the measure is 4.18: the shaft ends 4.18 before the tip and the base lies 5.85 before it.
    p.drawLine(from, to - u * head);
    p.setPen(Stroke(colour, 0.8));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF() << to << to - u * head * 1.4 + n * head << to - u * head * 1.4 - n * head);
}

// A unit counter: a square in the side's colour with the infantry cross.
void Counter(QPainter& p, const QRectF& r, const QColor& fill = QColor(196, 206, 226)) {
    p.setPen(Stroke(Ink, 1.3));
    p.setBrush(fill);
    p.drawRect(r);
    // The margins are shares of the counter, so the box with the cross keeps its place on oblong
    // counters too. A counter of 10 by 10 gets a box 5.6 wide and 4 high in its middle.
    const QRectF f = r.adjusted(r.width() * 0.22, r.height() * 0.3, -r.width() * 0.22, -r.height() * 0.3);
    p.setPen(Stroke(Ink, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(f);
    p.drawLine(f.topLeft(), f.bottomRight());
    p.drawLine(f.bottomLeft(), f.topRight());
}

// Counters stacked up and to the right, the top one in front; the lit one (none when -1) in gold.
void Stack(QPainter& p, int count, double size, QPointF at, int lit = -1) {
    // Counting down paints the rearmost counter first and number 0 last, in front of the rest. The
    // position given is the centre of that front counter, not of the whole stack: with three
    // counters the last one lies 4.4 units further right and up. The lit number counts from the
    // front in the same way, so 0 is the top and count - 1 the bottom.
    for (int i = count - 1; i >= 0; --i)
        Counter(p, QRectF(at.x() + i * 2.2 - size / 2, at.y() - i * 2.2 - size / 2, size, size),
                i == lit ? Gold
                : i == 0 ? QColor(196, 206, 226)
                         : QColor(170, 176, 190));
}

// A floppy disk fitted to the rectangle, with its upper right corner cut off by a fifth of each
// side. The label and the shutter are painted over the body, so the body has to come first. All
// measures are shares of the rectangle, which lets the disk take other sizes.
void Disk(QPainter& p, const QRectF& r) {
    p.setPen(Stroke(Ink, 1.2));
    p.setBrush(Blue);
    QPolygonF body;
    body << r.topLeft() << r.topRight() - QPointF(r.width() * 0.2, 0)
         << QPointF(r.right(), r.top() + r.height() * 0.2) << r.bottomRight() << r.bottomLeft();
    p.drawPolygon(body);
    p.setBrush(Paper);
    p.drawRect(QRectF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52, r.width() * 0.56,
                      r.height() * 0.48));
    p.setBrush(QColor(200, 206, 214));
    p.drawRect(QRectF(r.left() + r.width() * 0.28, r.top(), r.width() * 0.4, r.height() * 0.3));
}

// The handle goes first so that the lens covers its inner end, which starts just inside the rim.
// It runs down to the right as far as 1.55 r on both axes, and that sets how large the glass may
// be: centred at -2 with r = 6.5 it ends at about 8.1, inside the square's edge at 10.
void Magnifier(QPainter& p, QPointF c, double r, const QColor& glass = QColor(210, 232, 250)) {
    p.setPen(Stroke(Ink, 2.4));
    p.drawLine(c + QPointF(r, r) * 0.7, c + QPointF(r, r) * 1.55);
    p.setPen(Stroke(Ink, 1.5));
    p.setBrush(glass);
    p.drawEllipse(c, r, r);
}

// The radius is half the length of a bar without its caps. The pen is 2 wide and its round caps
// add one unit at each end, so r = 3 gives a sign 8 units across.
void Sign(QPainter& p, QPointF c, double r, bool plus, const QColor& colour) {
    p.setPen(Stroke(colour, 2));
    p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
    if (plus)
        p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
}

// Both pale bars go down before either red one. Drawn bar by bar, the pale edge of the second
// would cut through the red of the first. The widths 4.2 and 2.4 leave a rim of 0.9 units, which
// keeps the cross apart from dark lines beneath it.
void RedCross(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(Paper, 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
    p.setPen(QPen(Red, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

// A prohibition ring with its bar rising to the right. The factor 0.7 is close to one over the
// square root of two, so the ends of the bar meet the ring. The brush is cleared so that what was
// painted before still shows through the ring, which means this has to be called last.
void NoSign(QPainter& p, QPointF c, double r) {
    p.setPen(Stroke(Red, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.drawLine(c + QPointF(-r, r) * 0.7, c + QPointF(r, -r) * 0.7);
}

// The highlight commands share a yellow glow behind what they pick out.
void HighlightGlow(QPainter& p) {
    // The glow is solid at the centre, slightly clear at 7.5 units and gone at 10, so it ends
    // without a hard edge inside the square. It covers what lies under it, so a highlight picture
    // calls it before anything else. It leaves the gradient as the brush and no pen, and the next
    // shape must set its own.
    QRadialGradient g(QPointF(0, 0), 10);
    g.setColorAt(0, Glow);
    g.setColorAt(0.75, QColor(255, 226, 60, 200));
    g.setColorAt(1, QColor(255, 226, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 10, 10);
}

// The first corner lies straight to the right of the centre, so the hexagon has corners at the
// left and right and flat edges above and below. The radius reaches to the corners: r = 10 gives a
// width of 20 but a height of only about 17.3.
void Hexagon(QPainter& p, QPointF c, double r, const QBrush& fill, const QPen& pen) {
    QPolygonF hex;
    for (int i = 0; i < 6; ++i)
        hex << c + QPointF(std::cos(i * M_PI / 3), std::sin(i * M_PI / 3)) * r;
    p.setPen(pen);
    p.setBrush(fill);
    p.drawPolygon(hex);
}

// Shifts the painter so that the silhouette's own origin falls on the point given. The save and
// restore undo that shift and any pen or brush set while drawing, so the caller's next shape is
// not disturbed. The body colour is open to callers, while the two further colours are fixed near
// black.
void Silhouette(QPainter& p, SilhouetteKind kind, QPointF foot, double k, const QColor& body = Ink) {
    p.save();
    p.translate(foot);
    PaintSilhouette(p, kind, k, {body, QColor(10, 10, 10), QColor(0, 0, 0), 0});
    p.restore();
}

// Puts one of the map's own markers into a pictogram, chosen by a cell constant such as CellFort.
// The save and restore keep its shift and its pens away from the rest of the picture.
void Marker(QPainter& p, int index, QPointF at, double k) {
    p.save();
    p.translate(at);
    PaintMapMarker(p, index, k);
    p.restore();
}

// Lays a pale plate under the symbol so that it stands out on a coloured ground. The plate is not
// centred on the point: it reaches 7.5 k above it and 3.5 k below. At k = 0.6 that is a plate of
// 10.2 by 6.6 units, from 4.5 above to 2.1 below.
void Glyph(QPainter& p, int base, QPointF at, double k) {
    p.save();
    p.translate(at);
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    p.drawRect(QRectF(-8.5 * k, -7.5 * k, 17 * k, 11 * k));
    PaintUnitGlyph(p, base, k);
    p.restore();
}

// The point given is the foot of the pole, and the flag rises 14 units from it with its pennant in
// the upper half, 10 units out to the right. A foot at y = 8 puts the top at -6; a foot above y =
// 4 would push the top out of the square.
void Flag(QPainter& p, QPointF foot, const QColor& colour) {
    p.setPen(Stroke(Ink, 1.5));
    p.drawLine(foot, foot + QPointF(0, -14));
    p.setPen(Stroke(Ink, 1));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF() << foot + QPointF(0, -14) << foot + QPointF(10, -10.5)
                              << foot + QPointF(0, -7));
}

// One sword is drawn twice with x mirrored by s, so the two stay alike. For s = 1 the blade runs
// along the diagonal from the upper left, the guard crosses it at a right angle at (3.5, 3.5) and
// the grip goes on to (8, 8). This second sword lies over the first where the blades cross.
void Swords(QPainter& p, const QColor& blade = Steel) {
    for (int s : {-1, 1}) {
        p.setPen(Stroke(blade, 2.2));
        p.drawLine(QPointF(-7 * s, -7), QPointF(6 * s, 6));
        p.setPen(Stroke(Ink, 2));
        p.drawLine(QPointF(2 * s, 5), QPointF(6.5 * s, 0.5));
        p.drawLine(QPointF(5 * s, 5), QPointF(8 * s, 8));
    }
}

void Bridge(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Water);
    p.drawRect(QRectF(-10, 2, 20, 7));
    // The outline goes along the road, down the right pier, over the arch and down the left pier.
    // The arch is the upper half of a circle of radius 6 about (0, 6), so it begins where the last
    // line ended, at (6, 6), and its crown at y = 0 leaves 3 units of deck. The water was painted
    // before and shows through the opening.
    QPainterPath deck;
    deck.moveTo(-10, -3);
    deck.lineTo(10, -3);
    deck.lineTo(10, 6);
    deck.lineTo(6, 6);
    deck.arcTo(QRectF(-6, 0, 12, 12), 0, 180);
    deck.lineTo(-10, 6);
    deck.closeSubpath();
    p.setPen(Stroke(Ink, 1.2));
    p.setBrush(QColor(178, 160, 130));
    p.drawPath(deck);
}

// The sleepers go first and the two rails over them. Steps of 4 from -8 are exact in a double, so
// the loop does reach 8 and draws five sleepers.
void Rails(QPainter& p) {
    p.setPen(Stroke(Earth, 1.6));
    for (double x = -8; x <= 8; x += 4)
        p.drawLine(QPointF(x, -6), QPointF(x, 6));
    p.setPen(Stroke(Ink, 1.6));
    p.drawLine(QPointF(-10, -3.5), QPointF(10, -3.5));
    p.drawLine(QPointF(-10, 3.5), QPointF(10, 3.5));
}

// The hull is painted over the water, which hides the waterline behind it and makes the boat sit
// in it. The line at y = -6 is a cable across the whole width, well clear of the hull; a picture
// that wants the two joined adds that stroke itself.
void Boat(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Water);
    p.drawRect(QRectF(-10, 3, 20, 6));
    p.setPen(Stroke(Ink, 1.2));
    p.setBrush(QColor(150, 96, 50));
    p.drawPolygon(QPolygonF() << QPointF(-9, -1) << QPointF(9, -1) << QPointF(6, 5) << QPointF(-6, 5));
    p.setPen(Stroke(Ink, 1.4));
    p.drawLine(QPointF(-10, -6), QPointF(10, -6));
}

// The river enters 3 units above the lower left corner and leaves 4 below the upper right one.
// These are fixed units, not shares, so the rectangle must be more than 7 high for the river to
// slope upward: a map from -8 to 8 has it run from y = 5 to y = -4.
void MiniMap(QPainter& p, const QRectF& r) {
    p.setPen(Stroke(Ink, 1.2));
    p.setBrush(QColor(150, 190, 120));
    p.drawRect(r);
    p.setPen(Stroke(Water, 1.6));
    p.drawLine(QPointF(r.left(), r.bottom() - 3), QPointF(r.right(), r.top() + 4));
}

// A speed dial filled up to its needle, with the command's sign beneath.
void Gauge(QPainter& p, double angle, const QColor& fill, const QString& sign) {
    // The angle is in degrees clockwise from the left end of the dial: 0 points left, 90 straight
    // up and 180 right. Larger values would run into the lower half, where the sign stands.
    const QRectF dial(-9, -9, 18, 18);
    p.setPen(Stroke(Ink, 1.4));
    p.setBrush(Paper);
    p.drawPie(dial, 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The fill
    // therefore starts at 180 degrees and takes a negative span to sweep clockwise. The smaller
    // rectangle keeps it off the dial's outline.
    p.drawPie(dial.adjusted(1.2, 1.2, -1.2, -1.2), 180 * 16, -static_cast<int>(angle * 16));
    // Turns the dial's angle into the usual anticlockwise one for the needle, with the sine
    // negated because y grows downward. For 40 degrees this is 140, and the needle ends at about
    // (-5.7, -4.8), on the edge of the fill.
    const double a = M_PI - angle * M_PI / 180;
    p.setPen(Stroke(Ink, 1.8));
    p.drawLine(QPointF(0, 0), QPointF(std::cos(a) * 7.5, -std::sin(a) * 7.5));
    Letters(p, sign, QPointF(0, 5.5), 7, Ink);
}

// The level runs from 0 to 1 and sets the width of the bar inside the case: 1 fills 11 units and
// 0.25 only 2.75. The bar keeps 1.5 units from the case's edges when full, and a level above 1
// would run across the case wall towards the terminal.
void Battery(QPainter& p, double level, const QColor& colour) {
    p.setPen(Stroke(Ink, 1.4));
    p.setBrush(Paper);
    p.drawRect(QRectF(-8, -4, 14, 9));
    p.setBrush(Ink);
    p.drawRect(QRectF(6, -1.5, 2, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(-6.5, -2.5, 11 * level, 6));
}

// The shackle is the upper half of an ellipse whose middle lies 3 units above the point given,
// which is also where the body begins, so the two meet. The body comes second and covers the round
// ends of the shackle.
void Padlock(QPainter& p, QPointF at) {
    p.setPen(Stroke(Ink, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(at.x() - 3, at.y() - 7, 6, 8), 0, 180 * 16);
    p.setPen(Stroke(Ink, 1));
    p.setBrush(Gold);
    p.drawRect(QRectF(at.x() - 4.5, at.y() - 3, 9, 7));
}

// Both directions draw an arc of 250 degrees that ends at the bottom of the circle: anticlockwise
// from 20 to 270, clockwise from 160 to -90. The gap is on the lower right in the first case and
// on the lower left in the second.
void TurnArrow(QPainter& p, bool clockwise) {
    p.setPen(Stroke(Ink, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-7, -7, 14, 14), clockwise ? 160 * 16 : 20 * 16, clockwise ? -250 * 16 : 250 * 16);
    const double a = (clockwise ? 160 - 250 : 20 + 250) * M_PI / 180;
    const QPointF tip(std::cos(a) * 7, -std::sin(a) * 7);
    // The direction of travel at the end of the arc, with y already turned downward. At the bottom
    // this gives (-1, 0) for clockwise and (1, 0) for anticlockwise, so the head carries on along
    // the curve. The sine and cosine swap signs with the direction; getting one wrong points the
    // head back over its own arc.
    const QPointF along = clockwise ? QPointF(std::sin(a), std::cos(a)) : QPointF(-std::sin(a), -std::cos(a));
    const QPointF across(std::cos(a), -std::sin(a));
    p.setPen(Stroke(Ink, 0.8));
    p.setBrush(Ink);
    p.drawPolygon(QPolygonF() << tip + along * 4 << tip + across * 3.5 << tip - across * 3.5);
}

// The point given is the tip of the mouse arrow, its hot spot, and the rest hangs below and to the
// right. At s = 1 it covers 8.5 by 12.5 units. The scale applies to the offsets but not to the
// outline, which stays 1 unit wide.
void Pointer(QPainter& p, QPointF at, double s) {
    p.setPen(Stroke(Ink, 1));
    p.setBrush(Paper);
    p.drawPolygon(QPolygonF() << at << at + QPointF(0, 11) * s << at + QPointF(3, 8) * s
                              << at + QPointF(5.5, 12.5) * s << at + QPointF(7.5, 11.5) * s
                              << at + QPointF(5, 7.5) * s << at + QPointF(8.5, 7.5) * s);
}

// The four hairs run from 0.3 r out to r and cross the ring at 0.62 r, which leaves the centre
// open. For r = 9 the ring has a radius of about 5.6 and the hairs go from 2.7 to 9. The ring is
// not filled, so what lies beneath stays visible.
void Reticle(QPainter& p, QPointF c, double r, const QColor& colour) {
    p.setPen(Stroke(colour, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.62, r * 0.62);
    for (int i = 0; i < 4; ++i) {
        const QPointF d(std::cos(i * M_PI / 2), std::sin(i * M_PI / 2));
        p.drawLine(c + d * r * 0.3, c + d * r);
    }
}

// Centred on the origin, so callers shift the painter first. A quadratic curve rises only half way
// to its control point, so the lids reach 4 k and not 8 k above and below, and the iris of 3.2 k
// just fits between them.
void Eye(QPainter& p, double k) {
    QPainterPath eye;
    eye.moveTo(-9 * k, 0);
    eye.quadTo(0, -8 * k, 9 * k, 0);
    eye.quadTo(0, 8 * k, -9 * k, 0);
    p.setPen(Stroke(Ink, 1.5));
    p.setBrush(Paper);
    p.drawPath(eye);
    p.setBrush(Blue);
    p.drawEllipse(QPointF(0, 0), 3.2 * k, 3.2 * k);
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0, 0), 1.4 * k, 1.4 * k);
}

// The sheet leaves out its upper right corner, and the open line drawn after it adds the turned
// flap. The fold is 35 percent of the width and is used for the height as well, so the cut is at
// 45 degrees whatever the page's shape.
void Page(QPainter& p, const QRectF& r) {
    p.setPen(Stroke(Ink, 1.3));
    p.setBrush(Paper);
    const double fold = r.width() * 0.35;
    p.drawPolygon(QPolygonF() << r.topLeft() << r.topRight() - QPointF(fold, 0)
                              << r.topRight() + QPointF(0, fold) << r.bottomRight() << r.bottomLeft());
    p.drawPolyline(QPolygonF() << r.topRight() - QPointF(fold, 0) << r.topRight() + QPointF(-fold, fold)
                               << r.topRight() + QPointF(0, fold));
}

// A mine as every warning sign shows one: a dark ball with its horns all round and a glint on its upper
// left; a flat dome would read as a helmet.
void Mine(QPainter& p, QPointF at, double r) {
    // The horns start inside the ball, at 0.8 r, and are painted before it so that it hides their
    // inner ends. They reach 1.5 r, and with the round cap about 1.7 r, which is the room a mine
    // really needs: one of radius 3.8 at y = 3.5 just touches the bottom of the square.
    p.setPen(Stroke(Ink, r * 0.42));
    for (int i = 0; i < 8; ++i) {
        const QPointF d(std::cos(i * M_PI / 4), std::sin(i * M_PI / 4));
        p.drawLine(at + d * r * 0.8, at + d * r * 1.5);
    }
    p.setPen(Stroke(Ink, 1));
    p.setBrush(QColor(40, 44, 38));
    p.drawEllipse(at, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    p.drawEllipse(at + QPointF(-r, -r) * 0.36, r * 0.26, r * 0.26);
}

// A strip of earth along the bottom, where mines lie.
void Ground(QPainter& p, double top) {
    // The value given is the y of the surface, so a smaller number makes a thicker strip: 5 gives
    // 5 units of earth. It is painted before the mines, which would otherwise be buried under it.
    p.setPen(Qt::NoPen);
    p.setBrush(Earth);
    p.drawRect(QRectF(-10, top, 20, 10 - top));
}

// A counter face without its unit symbol, for pictures whose mark stands where the symbol would.
void PlainCounter(QPainter& p, const QRectF& r, const QColor& fill = QColor(196, 206, 226)) {
    // The same frame, pen and default fill as Counter without the cross. The two are written out
    // separately and have to be changed together for the counters to match.
    p.setPen(Stroke(Ink, 1.3));
    p.setBrush(fill);
    p.drawRect(r);
}

// The flash of a hit: an orange star with a red rim.
void Burst(QPainter& p, QPointF at, double r) {
    // Even points lie on the full radius and odd ones at 0.45 of it, so 16 points make a star of
    // eight spikes. With r = 5 the dents lie 2.25 units from the centre.
    QPolygonF burst;
    for (int i = 0; i < 16; ++i)
        burst << at + QPointF(std::cos(i * M_PI / 8), std::sin(i * M_PI / 8)) * (i % 2 ? r * 0.45 : r);
    p.setPen(Stroke(Red, 1));
    p.setBrush(QColor(250, 150, 30));
    p.drawPolygon(burst);
}

// A window of the program: a title bar over a white inside.
void Window(QPainter& p, const QRectF& r) {
    // The title bar is 3.5 units high whatever the size of the window, so contents must start
    // below that.
    p.setPen(Stroke(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(r);
    p.setBrush(Blue);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 3.5));
}

// The picture of one pictogram, about the origin in a square of -10 .. 10 units.
void Paint(QPainter& p, Pic pic) {
    // A case starts with whatever pen and brush the shapes before it left, so it has to set its
    // own, and one that shifts or scales the painter has to restore it. A new picture needs a
    // value in Pic, a case here and an entry in a command table. There is no default case: a value
    // without one would draw nothing while PaintPictogram still reports success.
    switch (pic) {
    case PicNone:
        break;
    case PicNext:
        p.setPen(Stroke(Ink, 1));
        p.setBrush(Green);
        p.drawPolygon(QPolygonF() << QPointF(-7, -7) << QPointF(4, 0) << QPointF(-7, 7));
        p.setBrush(Ink);
        p.drawRect(QRectF(4.5, -7, 3, 14));
        break;
    case PicComputer:
        // The lines cross the whole square, and the chip painted over them hides the middle, so
        // that 2.5 units stick out on each side as its pins.
        p.setPen(Stroke(Steel, 1.4));
        for (int i = -1; i <= 1; ++i) {
            p.drawLine(QPointF(i * 4, -10), QPointF(i * 4, 10));
            p.drawLine(QPointF(-10, i * 4), QPointF(10, i * 4));
        }
        p.setPen(Stroke(Ink, 1.2));
        p.setBrush(QColor(40, 48, 64));
        p.drawRoundedRect(QRectF(-7.5, -7.5, 15, 15), 1.5, 1.5);
        Letters(p, "AI", QPointF(0, 0), 7.5, QColor(120, 230, 140));
        break;
    case PicSave:
        Disk(p, QRectF(-8, -8, 16, 16));
        break;
    case PicNew:
        Page(p, QRectF(-7, -9, 13, 18));
        Sign(p, QPointF(-0.5, 2), 3.5, true, Green);
        break;
    case PicOpen:
        p.setPen(Stroke(Ink, 1.2));
        p.setBrush(QColor(214, 170, 70));
        p.drawPolygon(QPolygonF() << QPointF(-9, -6) << QPointF(-4, -6) << QPointF(-2, -4) << QPointF(7, -4)
                                  << QPointF(7, 7) << QPointF(-9, 7));
        // The front flap shares its lower edge with the back of the folder, but its upper edge is
        // moved 3 units to the right. That slant is what makes the folder look open.
        p.setBrush(QColor(246, 208, 110));
        p.drawPolygon(QPolygonF() << QPointF(-6, -1) << QPointF(10, -1) << QPointF(7, 7) << QPointF(-9, 7));
        break;
    case PicStackTop:
    case PicStackBottom:
        // The selected counter in gold, where the command puts it, and the way it goes.
        Stack(p, 3, 10, QPointF(-3, 2), pic == PicStackTop ? 0 : 2);
        // Since y grows downward, the run from 8 to -9 points up for the top of the stack, and the
        // run from -8 to 9 points down for the bottom.
        Arrow(p, QPointF(7, pic == PicStackTop ? 8 : -8), QPointF(7, pic == PicStackTop ? -9 : 9),
              pic == PicStackTop ? Green : Blue);
        break;
    case PicKeepMovement:
        // The unit's movement points locked away for its fire: "MP" with a padlock and the gun sight.
        Letters(p, "MP", QPointF(-1.5, -5.5), 6.5, Ink);
        Reticle(p, QPointF(-5, 5.5), 4.4, Red);
        // A larger lock than Padlock draws, with a keyhole. Shackle, body and keyhole all share
        // the centre line x = 5.25, and the shackle ends at y = 3 where the body begins, so they
        // have to be moved together.
        p.setPen(Stroke(Ink, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(2, -1, 6.5, 8), 0, 180 * 16);
        p.setPen(Stroke(Ink, 1.2));
        p.setBrush(Gold);
        p.drawRoundedRect(QRectF(0.5, 3, 9.5, 7), 1, 1);
        p.setBrush(Ink);
        p.drawEllipse(QPointF(5.25, 6.5), 1, 1);
        break;
    case PicTravelMode:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 146, 140));
        p.drawRect(QRectF(-10, 4, 20, 6));
        p.setPen(QPen(Paper, 1.2, Qt::DashLine));
        p.drawLine(QPointF(-10, 7), QPointF(10, 7));
        // The truck stands at y = 5, one unit below the upper edge of the road, so that its wheels
        // are on the surface and not above it. The marker comes last and lies over both.
        Silhouette(p, SilTruck, QPointF(-1, 5), 0.72);
        Marker(p, CellTravelMode, QPointF(1, -1), 0.95);
        break;
    case PicRailMode:
        Silhouette(p, SilTrain, QPointF(0, 5), 0.62);
        p.setPen(Stroke(Ink, 1.4));
        p.drawLine(QPointF(-10, 7.5), QPointF(10, 7.5));
        break;
    case PicOnFoot:
        Silhouette(p, SilSoldier, QPointF(-1, 9), 1.05);
        break;
    case PicPatrol: {
        // A sentry walks his round: the path loops about him and comes back, the arrow showing the way.
        p.setPen(Stroke(Green, 2.2));
        p.setBrush(Qt::NoBrush);
        // The arc starts at 110 degrees and covers 290, leaving a gap of 70 at the upper right.
        // The head is placed by hand at the arc's start, with its point to the right, so the round
        // reads as clockwise; a change to the arc's start means moving the head too.
        p.drawArc(QRectF(-9, -8.5, 18, 17), 110 * 16, 290 * 16);
        p.setPen(Stroke(Green, 0.8));
        p.setBrush(Green);
        p.drawPolygon(QPolygonF() << QPointF(-6.2, -9.8) << QPointF(-1.2, -8.2) << QPointF(-5.2, -4.6));
        Silhouette(p, SilSoldier, QPointF(0, 8), 0.9);
        break;
    }
    case PicRemove:
        Counter(p, QRectF(-7, -7, 14, 14));
        RedCross(p, QPointF(3, 3), 4.5);
        break;
    case PicCombine:
        Counter(p, QRectF(-10, -4.5, 8, 9));
        Counter(p, QRectF(3, -9.5, 7, 7), QColor(170, 176, 190));
        Counter(p, QRectF(3, 2.5, 7, 7), QColor(170, 176, 190));
        // The green arrow leads from one small counter into the large one and the red arrow from
        // the large one out to the other: joining and splitting in a single picture.
        Arrow(p, QPointF(2.5, -4.5), QPointF(-1.5, -2.5), Green, 1.5);
        Arrow(p, QPointF(-1.5, 2.5), QPointF(2.5, 4.5), Red, 1.5);
        break;
    case PicDigIn:
        Marker(p, CellImproved, QPointF(0, 3), 0.95);
        p.setPen(Stroke(Ink, 1.6));
        p.drawLine(QPointF(4, -9), QPointF(-1, 1));
        p.setBrush(Steel);
        p.drawPolygon(QPolygonF() << QPointF(-3, -1) << QPointF(1, 1) << QPointF(-2, 5) << QPointF(-5, 3));
        break;
    case PicRecon:
        p.setPen(Stroke(Ink, 1.3));
        p.setBrush(QColor(70, 80, 70));
        p.drawRoundedRect(QRectF(-9, -5, 7, 11), 2, 2);
        p.drawRoundedRect(QRectF(2, -5, 7, 11), 2, 2);
        p.drawRect(QRectF(-2, -3, 4, 4));
        p.setBrush(QColor(150, 200, 240));
        p.drawEllipse(QPointF(-5.5, 3), 2.6, 2.6);
        p.drawEllipse(QPointF(5.5, 3), 2.6, 2.6);
        break;
    case PicArtillery:
        p.setPen(Stroke(Ink, 3));
        p.drawLine(QPointF(-3, 3), QPointF(6, -5));
        p.setPen(Stroke(Ink, 2));
        p.drawLine(QPointF(-3, 3), QPointF(-9, 8));
        p.setPen(Stroke(Ink, 1.4));
        p.setBrush(Steel);
        // The wheel is painted after the barrel and the trail and covers the point (-3, 3) where
        // the two meet.
        p.drawEllipse(QPointF(-2, 4), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 160, 30));
        p.drawPolygon(QPolygonF() << QPointF(6.5, -5.5) << QPointF(10, -10) << QPointF(9.5, -6)
                                  << QPointF(10, -3));
        break;
    case PicAir:
        p.setPen(Stroke(Ink, 1));
        p.setBrush(QColor(90, 100, 110));
        p.drawPolygon(QPolygonF() << QPointF(-1.5, -9) << QPointF(1.5, -9) << QPointF(1.5, 9)
                                  << QPointF(-1.5, 9));
        p.drawPolygon(QPolygonF() << QPointF(-10, -1) << QPointF(10, -1) << QPointF(10, 2.5)
                                  << QPointF(-10, 2.5));
        p.drawPolygon(QPolygonF() << QPointF(-4.5, 6.5) << QPointF(4.5, 6.5) << QPointF(4.5, 9)
                                  << QPointF(-4.5, 9));
        p.setPen(Stroke(Ink, 1.2));
        p.drawLine(QPointF(-3, -9.5), QPointF(3, -9.5));
        break;
    case PicResolveAssault:
        Swords(p);
        p.setPen(Stroke(Green, 2.4));
        p.drawPolyline(QPolygonF() << QPointF(1, 6) << QPointF(4, 9) << QPointF(9.5, 2));
        break;
    case PicCancelAssault:
        Swords(p);
        NoSign(p, QPointF(4.5, 4.5), 4.5);
        break;
    case PicDamageRail:
        // The track is moved down and to the left to free the upper right corner for the burst.
        // The restore comes before the burst, whose coordinates are those of the whole square.
        p.save();
        p.translate(-2, 2);
        Rails(p);
        p.restore();
        Burst(p, QPointF(5, -5), 5);
        break;
    case PicDamageFerry:
        p.save();
        p.translate(-2, 1);
        p.scale(0.9, 1.1);
        Boat(p);
        p.restore();
        p.setPen(Stroke(Ink, 1.3));
        // Joins the boat to its cable. In the shifted and stretched frame above, the cable comes
        // to lie at about y = -5.6 and the top of the hull at -0.1, so a stroke from -7 to 1
        // crosses both. It has to follow any change to that shift or scale.
        p.drawLine(QPointF(-2, -7), QPointF(-2, 1));
        RedCross(p, QPointF(5, -5), 3.5);
        break;
    case PicBridge:
        Bridge(p);
        break;
    case PicDamageBridge:
        Bridge(p);
        RedCross(p, QPointF(0, -2), 5);
        break;
    case PicLayMines:
        // A mine let down into the ground beside the spade that digs it in.
        Ground(p, 5);
        Mine(p, QPointF(-3, 3.5), 3.8);
        // The arrow stops at -3.5, just above the mine, whose upper horn reaches to about -3. The
        // mine was drawn over the strip of ground, so it looks half sunk in it.
        Arrow(p, QPointF(-3, -10), QPointF(-3, -3.5), Green, 2.2);
        p.setPen(Stroke(Earth.darker(130), 1.8));
        p.drawLine(QPointF(9, -9), QPointF(6, 2));
        p.setBrush(Steel);
        p.setPen(Stroke(Ink, 1));
        p.drawPolygon(QPolygonF() << QPointF(4, 1) << QPointF(8.5, 2.2) << QPointF(7, 8) << QPointF(3, 6.5));
        break;
    case PicClearMines:
        // A mine detector sweeps over a mine in the ground.
        Ground(p, 5);
        Mine(p, QPointF(-3, 4.5), 3.4);
        p.setPen(Stroke(Earth.darker(140), 1.8));
        p.drawLine(QPointF(1, -3.5), QPointF(9, -10));
        p.setPen(Stroke(Ink, 1.8));
        p.setBrush(QColor(200, 206, 214));
        p.drawEllipse(QPointF(-1.5, -3), 5.5, 2.2);
        p.setPen(Stroke(Green, 1.5));
        p.setBrush(Qt::NoBrush);
        // Two signal waves, the left one curving to the left and the right one to the right. Their
        // ellipses are centred at -7.5 and 4.5, 6 units either side of the detector's head at
        // -1.5.
        p.drawArc(QRectF(-10.5, -8, 6, 8), 110 * 16, 140 * 16);
        p.drawArc(QRectF(1.5, -8, 6, 8), -70 * 16, 140 * 16);
        break;
    case PicArrived:
        p.setPen(Stroke(Ink, 1.6));
        p.drawLine(QPointF(-9, -10), QPointF(-9, 10));
        Arrow(p, QPointF(-9, 2), QPointF(0, 2), Green, 2.4);
        Counter(p, QRectF(1, -3, 9, 10));
        Sign(p, QPointF(-4, -6), 3.2, true, Green);
        break;
    case PicStrength:
        p.setPen(Stroke(Ink, 1));
        p.setBrush(Blue);
        p.drawRect(QRectF(-7, -3, 5, 11));
        p.setBrush(Red);
        p.drawRect(QRectF(1, -8, 5, 16));
        p.setPen(Stroke(Ink, 1.4));
        p.drawLine(QPointF(-9, 8.5), QPointF(9, 8.5));
        break;
    case PicVictory:
        p.setPen(Stroke(Ink, 1.1));
        p.setBrush(Gold);
        // The bowl is the lower half of an ellipse: the chord closes it with a flat rim at y = -5,
        // and its lowest point at y = 4 is where the stem starts. Only the lower half counts,
        // which is why the rectangle may begin outside the square at -14.
        p.drawChord(QRectF(-6, -14, 12, 18), 180 * 16, 180 * 16);
        p.drawRect(QRectF(-1.5, 4, 3, 2.5));
        p.drawRect(QRectF(-5, 6.5, 10, 2.5));
        p.setBrush(Qt::NoBrush);
        p.setPen(Stroke(Gold.darker(130), 1.4));
        p.drawArc(QRectF(-9.5, -5, 6, 6), 90 * 16, 180 * 16);
        p.drawArc(QRectF(3.5, -5, 6, 6), -90 * 16, 180 * 16);
        break;
    case PicReport:
        Page(p, QRectF(-7, -9, 14, 18));
        p.setPen(Stroke(Ink, 1.2));
        // Odd lines stop at 2 and even ones at 4.5, which gives the ragged edge of text. The first
        // lies at -2.5, below the page's fold.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(-4.5, -2.5 + i * 3), QPointF(i % 2 ? 2 : 4.5, -2.5 + i * 3));
        break;
    case PicWeather:
        p.setPen(Stroke(QColor(200, 120, 0), 1.3));
        p.setBrush(Gold);
        p.drawEllipse(QPointF(-3, -3), 5, 5);
        p.setPen(Stroke(Ink, 1.1));
        p.setBrush(QColor(236, 240, 246));
        p.drawEllipse(QPointF(0, 4), 4.5, 3.5);
        p.drawEllipse(QPointF(5, 3), 4, 4);
        p.setPen(Qt::NoPen);
        // Without a pen, this patch in the cloud's colour wipes out the outlines where the two
        // ellipses overlap, so that they read as one cloud.
        p.drawRect(QRectF(-1, 3, 8, 4));
        break;
    case PicZoomIn:
    case PicZoomOut:
        // Green glass to come closer, red to step back: the sign alone is too small a difference.
        Magnifier(p, QPointF(-2, -2), 6.5, pic == PicZoomIn ? QColor(110, 206, 110) : QColor(236, 116, 104));
        Sign(p, QPointF(-2, -2), 3.6, pic == PicZoomIn, Ink);
        break;
    case PicFullScreen:
        p.setPen(Stroke(Ink, 1.2));
        p.setBrush(QColor(150, 190, 120));
        p.drawRect(QRectF(-4, -4, 8, 8));
        for (int i = 0; i < 4; ++i) {
            // The lowest bit of i picks left or right and the next one up or down, so the four
            // arrows go to the four corners. They start at 4.5, just outside the small square that
            // ends at 4.
            const QPointF d(i % 2 ? 1 : -1, i / 2 ? 1 : -1);
            Arrow(p, d * 4.5, d * 9.5, Ink, 1.6);
        }
        break;
    case PicJumpMap:
        MiniMap(p, QRectF(-9, -8, 18, 16));
        p.setPen(Stroke(Red, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(-1, -4, 7, 6));
        break;
    case PicLabels:
        p.setPen(Stroke(Ink, 1.3));
        p.setBrush(Paper);
        p.drawPolygon(QPolygonF() << QPointF(-9, -4) << QPointF(5, -4) << QPointF(9, 0) << QPointF(5, 4)
                                  << QPointF(-9, 4));
        p.drawLine(QPointF(-6.5, 0), QPointF(2.5, 0));
        p.setBrush(Ink);
        p.drawEllipse(QPointF(5.5, 0), 1, 1);
        break;
    case PicCoordinates:
        Hexagon(p, QPointF(0, 0), 10, QColor(150, 190, 120), Stroke(Ink, 1.3));
        Letters(p, "12", QPointF(0, 0), 8, Ink);
        break;
    case PicHexByCoordinate:
        Hexagon(p, QPointF(3, 4), 6.5, QColor(150, 190, 120), Stroke(Ink, 1.3));
        p.setPen(Stroke(Ink, 1.1));
        p.setBrush(Paper);
        p.drawRect(QRectF(-10, -10, 12, 8));
        Letters(p, "12", QPointF(-4, -6), 5, Ink);
        Arrow(p, QPointF(-4, -1), QPointF(1.5, 4.5), Red, 1.8);
        break;
    case PicContours:
        p.setBrush(Qt::NoBrush);
        p.setPen(Stroke(Earth, 1.5));
        // Each ring is smaller and moved a little to the lower right, so the rings crowd together
        // on that side as contours do on a steep slope: 2.2 units apart on the right against 3.8
        // on the left.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(i * 0.8, i * 0.5), 9 - i * 3, 7 - i * 2.4);
        break;
    case PicCombatModifiers:
        // What a hex's ground does to a fight in it: the swords over a wooded hex, and the percentage.
        Hexagon(p, QPointF(0, 0), 10, QColor(150, 190, 120), Stroke(Ink, 1.3));
        p.setPen(Stroke(Ink, 0.9));
        p.setBrush(QColor(60, 120, 50));
        p.drawEllipse(QPointF(-5, 3.5), 3, 3);
        p.save();
        p.translate(-1, -2.5);
        // The scale shrinks the strokes along with the shapes: a blade 2.2 wide comes out at about
        // 1.6.
        p.scale(0.72, 0.72);
        Swords(p, Ink);
        p.restore();
        p.setPen(Stroke(Ink, 1));
        p.setBrush(Paper);
        p.drawEllipse(QPointF(4.8, 4), 4.6, 4.6);
        Letters(p, "%", QPointF(4.8, 4), 5.2, Red);
        break;
    case PicElevations:
        p.setPen(Stroke(Ink, 1.2));
        p.setBrush(QColor(150, 120, 80));
        p.drawPolygon(QPolygonF() << QPointF(-10, 8) << QPointF(-3, -6) << QPointF(1, 1) << QPointF(4, -3)
                                  << QPointF(10, 8));
        p.setBrush(Paper);
        // The snow cap shares the summit of the outline, and its lower corners lie on the two
        // slopes at y = -2, where the left slope passes through (-5, -2). It must be worked out
        // again if the summit moves.
        p.drawPolygon(QPolygonF() << QPointF(-3, -6) << QPointF(-5, -2) << QPointF(-1, -2));
        Arrow(p, QPointF(7, -1), QPointF(7, -10), Ink, 1.6);
        break;
    case PicMarkersOnTop:
        // A hex's special marker (a fort) laid over the counters there, hiding all but their corners,
        // and raised to the top.
        Stack(p, 2, 10, QPointF(-4, 4));
        p.setPen(Stroke(Ink, 1.4));
        p.setBrush(Paper);
        p.drawRect(QRectF(-7.5, -9, 14, 14));
        Marker(p, CellFort, QPointF(-0.5, -2), 0.7);
        Arrow(p, QPointF(8, 8.5), QPointF(8, -8.5), Gold, 2.2);
        break;
    case PicObjectives:
        Flag(p, QPointF(-4, 8), Red);
        p.setPen(Stroke(Ink, 1.3));
        p.setBrush(Qt::NoBrush);
        // The ring round the foot of the pole is what sets this flag apart from the one of
        // PicPlaceObjective, which stands alone and one unit lower.
        p.drawEllipse(QPointF(-4, 8), 5, 1.6);
        break;
    case PicSupply:
        p.setPen(Stroke(Ink, 1.3));
        p.setBrush(QColor(176, 130, 70));
        p.drawRect(QRectF(-9, -3, 12, 12));
        p.drawLine(QPointF(-9, -3), QPointF(3, 9));
        p.drawLine(QPointF(-9, 9), QPointF(3, -3));
        p.setBrush(QColor(90, 110, 60));
        p.drawRoundedRect(QRectF(2, -9, 7, 11), 1.2, 1.2);
        p.drawRect(QRectF(3, -10, 3, 1.5));
        break;
    case PicVisible:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 190));
        // The beam is painted first, the hexes on it next and the eye last, so that the eye covers
        // the narrow end where the beam starts.
        p.drawPolygon(QPolygonF() << QPointF(-5, -5) << QPointF(10, -1) << QPointF(10, 10) << QPointF(1, 10));
        for (const QPointF c : {QPointF(3, 4), QPointF(7.5, 7.5)})
            Hexagon(p, c, 3.2, QColor(140, 200, 120), Stroke(Ink, 0.9));
        p.save();
        p.translate(-4, -5);
        Eye(p, 0.62);
        p.restore();
        break;
    case PicReachable:
        for (int i = 0; i < 3; ++i)
            Hexagon(p, QPointF(-5 + i * 5.5, (i % 2 ? -3 : 3)), 3.6, QColor(140, 210, 120), Stroke(Ink, 1));
        Arrow(p, QPointF(-8, 8), QPointF(7, -7), Green.darker(130), 1.8);
        break;
    case PicTargets:
        Reticle(p, QPointF(0, 0), 9, Red);
        break;
    case PicCommandRange:
        p.setPen(QPen(Blue, 1.6, Qt::DashLine));
        p.setBrush(QColor(48, 88, 176, 60));
        p.drawEllipse(QPointF(0, 0), 9.2, 9.2);
        Glyph(p, 2, QPointF(0, 0), 0.6);
        break;
    case PicMaximumRange: {
        QPainterPath arc;
        arc.moveTo(-9, 7);
        // The control point at y = -14 only pulls the curve upward: the flight path itself rises
        // to about -3.8 and stays well inside the square. It ends at (8, 6), which is also the
        // centre of the burst below.
        arc.quadTo(0, -14, 8, 6);
        p.setPen(QPen(Ink, 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        p.setPen(Stroke(Red, 1));
        p.setBrush(QColor(250, 150, 30));
        QPolygonF burst;
        for (int i = 0; i < 12; ++i)
            burst << QPointF(8, 6) +
                         QPointF(std::cos(i * M_PI / 6), std::sin(i * M_PI / 6)) * (i % 2 ? 1.5 : 3.5);
        p.drawPolygon(burst);
        break;
    }
    case PicDenseStacks:
        HighlightGlow(p);
        // Painted from the back, so each counter leaves 2.6 units of the one behind it showing at
        // the top. Five of them reach from y = -8.4 down to 9, nearly the full height, which is
        // why they are only 7 high.
        for (int i = 4; i >= 0; --i)
            Counter(p, QRectF(-5 + i * 1.2, 2 - i * 2.6, 9, 7),
                    i == 0 ? QColor(196, 206, 226) : QColor(170, 176, 190));
        break;
    case PicRoadLimits:
        // A road and its limit sign, as a driver knows one: a red ring round the number allowed.
        HighlightGlow(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(130, 126, 120));
        // The road narrows from 11 units at the bottom to 4 at the top to look as if it led away.
        // The dashed line follows the middle of both ends, at -4.5 below and -3 above.
        p.drawPolygon(QPolygonF() << QPointF(-5, -10) << QPointF(-1, -10) << QPointF(1, 10)
                                  << QPointF(-10, 10));
        p.setPen(QPen(Paper, 1.2, Qt::DashLine));
        p.drawLine(QPointF(-3, -9), QPointF(-4.5, 9));
        p.setPen(Stroke(Ink, 1.6));
        p.drawLine(QPointF(5, 1), QPointF(5, 10));
        p.setPen(Stroke(Red, 2.4));
        p.setBrush(Paper);
        p.drawEllipse(QPointF(5, -3.5), 4.8, 4.8);
        Letters(p, "3", QPointF(5, -3.5), 5, Ink);
        break;
    case PicFindUnit:
        Counter(p, QRectF(-8, -8, 10, 10));
        Magnifier(p, QPointF(1, 1), 5);
        break;
    case PicUnitsOff:
        Counter(p, QRectF(-6, -6, 12, 12));
        NoSign(p, QPointF(0, 0), 9);
        break;
    case PicDivisionMarks:
        // The division's sign (XX) over counters that carry their division's colour across their face,
        // as the map marks them: two divisions, two colours.
        Letters(p, "XX", QPointF(0, -6.5), 5.5, Ink);
        for (int i = 0; i < 2; ++i) {
            const double left = i == 0 ? -10 : 0.5;
            PlainCounter(p, QRectF(left, -2, 9.5, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(i == 0 ? Red : Blue);
            // The band keeps 0.7 units from either side of the counter, enough to clear the inner
            // half of the 1.3-wide frame, so the frame stays whole.
            p.drawRect(QRectF(left + 0.7, 1.5, 8.1, 4));
        }
        break;
    case PicOrganisation:
        // The organisation dialog: a window holding the order of battle as a tree, a formation and the
        // units under it, each a line of text.
        Window(p, QRectF(-10, -9, 20, 18));
        p.setPen(Stroke(Ink, 1.1));
        // The trunk of the tree hangs from the middle of the formation's box at x = -6.5, and its
        // branches lie at y = 2 and 6, the middles of the two unit boxes.
        p.drawPolyline(QPolygonF() << QPointF(-6.5, -2.5) << QPointF(-6.5, 6) << QPointF(-4, 6));
        p.drawLine(QPointF(-6.5, 2), QPointF(-4, 2));
        p.setBrush(Blue);
        p.drawRect(QRectF(-8.5, -5, 4, 2.8));
        p.setBrush(Paper);
        p.drawRect(QRectF(-4, 0.6, 3, 2.8));
        p.drawRect(QRectF(-4, 4.6, 3, 2.8));
        p.setPen(Stroke(Ink, 1.3));
        p.drawLine(QPointF(-3, -3.6), QPointF(7.5, -3.6));
        p.drawLine(QPointF(1, 2), QPointF(7.5, 2));
        p.drawLine(QPointF(1, 6), QPointF(6, 6));
        break;
    case PicSpotted:
        HighlightGlow(p);
        Counter(p, QRectF(-9, -2, 11, 11));
        p.save();
        p.translate(3, -4);
        Eye(p, 0.72);
        p.restore();
        break;
    case PicFixed:
        HighlightGlow(p);
        Counter(p, QRectF(-7, -7, 11, 11));
        Padlock(p, QPointF(4, 4));
        break;
    case PicLowSupply:
        // The two things a unit runs out of: the last cartridge and a fuel can, each nearly empty.
        HighlightGlow(p);
        p.setPen(Stroke(Ink, 1));
        p.setBrush(QColor(200, 120, 60));
        // The upper half of an ellipse makes the bullet. Its flat side lies at y = -6, where the
        // case begins.
        p.drawChord(QRectF(-8.5, -10, 5, 8), 0, 180 * 16);
        p.setBrush(Gold);
        p.drawRect(QRectF(-8.5, -6, 5, 14));
        p.setPen(Stroke(Ink, 1.3));
        p.setBrush(QColor(70, 110, 60));
        p.drawRoundedRect(QRectF(-1, -5, 10, 13), 1.5, 1.5);
        p.drawRect(QRectF(1, -8, 3.5, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(Red);
        p.drawRect(QRectF(0.2, 5, 7.6, 2.2));
        Arrow(p, QPointF(-1, -9.5), QPointF(-1, -2), Red, 1.4);
        break;
    case PicMoving:
        HighlightGlow(p);
        Counter(p, QRectF(-2, -6, 11, 11));
        p.setPen(Stroke(Ink, 1.6));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(-9, -3 + i * 3), QPointF(-4, -3 + i * 3));
        break;
    case PicIsolated:
        HighlightGlow(p);
        Counter(p, QRectF(-4, -4, 8, 8));
        for (int i = 0; i < 4; ++i) {
            // Odd multiples of 45 degrees point to the corners. Each arrow runs inward from 12 to
            // 6.5 units, that is from about 8.5 to 4.6 on each axis, and so stops just short of
            // the counter's corner at 4.
            const QPointF d(std::cos((i * 2 + 1) * M_PI / 4), std::sin((i * 2 + 1) * M_PI / 4));
            Arrow(p, d * 12, d * 6.5, Red, 1.6);
        }
        break;
    case PicDisrupted: {
        // A counter cracked in two, its halves knocked apart: the unit's order is broken.
        HighlightGlow(p);
        // Both halves take the same broken edge, so they would fit together exactly if they were
        // not moved.
        const QPolygonF crack = QPolygonF() << QPointF(0.5, -8) << QPointF(-1.5, -3) << QPointF(1.5, 0)
                                            << QPointF(-1, 3.5) << QPointF(1, 8);
        QPolygonF left = QPolygonF() << QPointF(-8.5, -8) << crack << QPointF(-8.5, 8);
        QPolygonF right = QPolygonF() << QPointF(8.5, -8) << crack << QPointF(8.5, 8);
        p.setPen(Stroke(Ink, 1.3));
        p.setBrush(QColor(196, 206, 226));
        p.save();
        p.translate(-1.2, 0);
        // The half is turned about the centre of the picture first and then shifted, since the
        // painter applies the later call first. The halves turn in opposite directions, so the
        // crack gapes by about 5.5 units at the top and only half a unit at the bottom.
        p.rotate(-8);
        p.drawPolygon(left);
        p.restore();
        p.save();
        p.translate(1.8, 1.2);
        p.rotate(10);
        p.drawPolygon(right);
        p.restore();
        p.setPen(Stroke(Red, 1.8));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 2; ++i)
            p.drawLine(QPointF(-6 + i * 11, -9.5), QPointF(-4 + i * 11, -6.5));
        break;
    }
    case PicFatigue: {
        // A man bent double, hands on his knees and sweating: the unit is worn out.
        HighlightGlow(p);
        p.setPen(Stroke(Ink, 2.2));
        p.setBrush(Qt::NoBrush);
        // One path of three strokes: both legs meeting at the hip at (-3, 2), the back up to the
        // shoulder, and an arm hanging down. The brush has to be off, because Qt closes an open
        // path when it fills it and would turn the legs into a solid triangle.
        QPainterPath body;
        body.moveTo(-5, 9.5);
        body.lineTo(-3, 2);
        body.lineTo(-1, 9.5);
        body.moveTo(-3, 2);
        body.lineTo(2.5, -2.5);
        body.moveTo(1.5, -1.5);
        body.lineTo(1, 5);
        p.drawPath(body);
        p.setPen(Stroke(Ink, 1));
        p.setBrush(Ink);
        p.drawEllipse(QPointF(4.5, -1), 2.3, 2.3);
        p.setPen(Qt::NoPen);
        p.setBrush(Water);
        for (const QPointF at : {QPointF(3, -7), QPointF(7.5, -5), QPointF(8, 2)}) {
            QPainterPath drop;
            // Each drop starts at its point, 2.6 above the place given, and comes back to it
            // through the round lower end at 1.4 below, so the shape is closed and can be filled
            // without a pen.
            drop.moveTo(at + QPointF(0, -2.6));
            drop.quadTo(at + QPointF(1.8, 0.4), at + QPointF(0, 1.4));
            drop.quadTo(at + QPointF(-1.8, 0.4), at + QPointF(0, -2.6));
            p.drawPath(drop);
        }
        break;
    }
    case PicDetached: {
        // A unit cut loose from its formation: the chain that held it is broken, its far link fallen away.
        HighlightGlow(p);
        Counter(p, QRectF(0.5, 0.5, 9.5, 9.5));
        const auto link = [&p](QPointF centre) {
            p.save();
            p.translate(centre);
            p.rotate(-45);
            p.setPen(Stroke(Ink, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(-3.3, -1.8, 6.6, 3.6), 1.8, 1.8);
            p.restore();
        };
        // The near link is painted after the counter and overlaps its upper left corner, so it
        // still seems fastened there. The other lies 5.8 units away on both axes, and the red
        // strokes mark the gap between them.
        link(QPointF(-0.6, -0.6));
        link(QPointF(-6.4, -6.4));
        p.setPen(Stroke(Red, 1.4));
        p.drawLine(QPointF(-6.8, -1.2), QPointF(-4.6, -2.6));
        p.drawLine(QPointF(-1.2, -6.8), QPointF(-2.6, -4.6));
        break;
    }
    case PicUnderStrength:
        HighlightGlow(p);
        p.setPen(Stroke(Ink, 1.3));
        p.setBrush(Paper);
        p.drawEllipse(QPointF(0, 0), 8, 8);
        p.setBrush(Red);
        // Starts at the top and sweeps 270 degrees anticlockwise, so three quarters are red and
        // the upper right quarter keeps the pale disc beneath.
        p.drawPie(QRectF(-8, -8, 16, 16), 90 * 16, 270 * 16);
        break;
    case PicTravelUnits:
        HighlightGlow(p);
        Counter(p, QRectF(-8, -8, 16, 16), Paper);
        Silhouette(p, SilTruck, QPointF(-0.5, 4), 0.5);
        Marker(p, CellTravelMode, QPointF(0, 0), 0.72);
        break;
    case PicHeadquarters:
        HighlightGlow(p);
        p.setPen(Stroke(Ink, 1.2));
        p.setBrush(Paper);
        p.drawRect(QRectF(-8, -6, 16, 12));
        Letters(p, "HQ", QPointF(0, 0), 7.5, Ink);
        break;
    case PicEngineers:
        HighlightGlow(p);
        p.setPen(Stroke(Earth.darker(140), 2));
        p.drawLine(QPointF(-7, 8), QPointF(5, -5));
        p.drawLine(QPointF(7, 8), QPointF(-4, -4));
        p.setPen(Stroke(Ink, 1));
        p.setBrush(Steel);
        p.drawPolygon(QPolygonF() << QPointF(3, -4) << QPointF(7, -9) << QPointF(9.5, -6.5)
                                  << QPointF(5, -2.5));
        p.setPen(Stroke(Ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(-10, -8, 12, 9), 20 * 16, 140 * 16);
        break;
    case PicReconUnits:
        // The reconnaissance counter (the one stroke of the cavalry across its box) under a pair of
        // binoculars.
        HighlightGlow(p);
        PlainCounter(p, QRectF(-8, -1, 16, 10));
        p.setPen(Stroke(Ink, 1.5));
        // The stroke runs between the counter's own corners, (-8, 9) and (8, -1), so it has to be
        // changed together with the rectangle above.
        p.drawLine(QPointF(-8, 9), QPointF(8, -1));
        p.setPen(Stroke(Ink, 1));
        p.setBrush(QColor(70, 80, 70));
        p.drawRoundedRect(QRectF(-6, -9.5, 5, 7.5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(1, -9.5, 5, 7.5), 1.5, 1.5);
        p.drawRect(QRectF(-1, -8, 2, 3));
        break;
    case PicOrgHighlight:
        // The units of one formation lit together, the lines of command fanning out to them from the
        // formation above that makes them one.
        HighlightGlow(p);
        p.setPen(Stroke(Ink, 1.5));
        // The lines start inside the upper box and end one unit inside the counters. Both are
        // painted afterwards and cover the ends, so the lines seem to join their edges.
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(0, -7), QPointF(i * 6.8, 2));
        PlainCounter(p, QRectF(-3.5, -10, 7, 4), Paper);
        for (int i = -1; i <= 1; ++i)
            Counter(p, QRectF(i * 6.8 - 3, 1, 6, 8), Gold);
        break;
    case PicHigherOrg:
        // One level up the order of battle: the line of command climbs from the lit unit, low on the left,
        // to the formation above it, high on the right, lit in its turn.
        HighlightGlow(p);
        p.setPen(Stroke(Ink, 1.6));
        p.setBrush(Qt::NoBrush);
        // Starts at the middle of the lower counter's top edge and ends at the middle of the upper
        // counter's left edge. Moving either counter means moving this line.
        p.drawPolyline(QPolygonF() << QPointF(-5, 2) << QPointF(-5, -5.5) << QPointF(1, -5.5));
        Counter(p, QRectF(-9.5, 2, 9, 7.5), Gold);
        Counter(p, QRectF(1, -9.5, 9, 8), Gold);
        Arrow(p, QPointF(5.5, 9.5), QPointF(5.5, 0.5), Green.darker(120), 2.2);
        break;
    case PicNextStack:
    case PicPreviousStack: {
        const bool next = pic == PicNextStack;
        // The arrow points at the stack, from the left for the next one and from the right for the
        // previous. The positions are mirrored, but the stack itself leans to the right in both.
        Stack(p, 2, 9, QPointF(next ? 4 : -4, 1));
        Arrow(p, QPointF(next ? -10 : 10, 1), QPointF(next ? -2 : 2, 1), Blue, 2.4);
        break;
    }
    case PicRoaming:
        // The hot spot follows the pointer over the map with no click: the pointer glides, trailing
        // speed lines, and the hex under it is ringed in red.
        Hexagon(p, QPointF(2, -2), 6.5, Glow, Stroke(Red, 2.2));
        p.setPen(Stroke(Ink, 1.6));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(-10 + i * 1.5, 2 + i * 3), QPointF(-3.5 + i * 1.5, 2 + i * 3));
        // The pointer comes last and its tip lies inside the hex, so that hex reads as the one
        // being pointed at.
        Pointer(p, QPointF(1, -2), 0.95);
        break;
    case PicMoveFire:
        Pointer(p, QPointF(-8, -9), 0.95);
        Reticle(p, QPointF(4, 4), 6, Red);
        break;
    case PicSlowDown:
        // The four speed pictures differ in the angle, the colour and the sign, and the needle
        // moves from 40 through 90 and 135 to 180 as the speed rises. The escapes are stored in
        // the compiler's narrow character set, which must be UTF-8 for fromUtf8 to read them back.
        Gauge(p, 40, Green, QString::fromUtf8("\u2212"));
        break;
    case PicDefaultSpeed:
        Gauge(p, 90, QColor(120, 170, 230), QString::fromUtf8("1\u00d7"));
        break;
    case PicSpeedUp:
        Gauge(p, 135, QColor(240, 150, 40), "+");
        break;
    case PicTopSpeed:
        Gauge(p, 180, Red, QString::fromUtf8("\u00bb"));
        break;
    case PicPause:
        p.setPen(Stroke(Ink, 1));
        p.setBrush(Ink);
        p.drawRect(QRectF(-6, -7, 4, 14));
        p.drawRect(QRectF(2, -7, 4, 14));
        break;
    case PicMovePlace:
        Pointer(p, QPointF(-8, -9), 0.95);
        Counter(p, QRectF(0, 0, 9, 9));
        break;
    case PicTurnLeft:
    case PicTurnRight:
        TurnArrow(p, pic == PicTurnRight);
        break;
    case PicMoreStrength:
    case PicLessStrength:
        p.setPen(Stroke(Ink, 1));
        p.setBrush(pic == PicMoreStrength ? Green : Red);
        p.drawRect(QRectF(-8, -2, 5, 10));
        p.drawRect(QRectF(-2, -7, 5, 15));
        Sign(p, QPointF(6.5, -5), 3, pic == PicMoreStrength, pic == PicMoreStrength ? Green : Red);
        break;
    case PicMoreFatigue:
    case PicLessFatigue:
        p.save();
        p.translate(-1, 3);
        // The battery shows the strength left, so it runs against the command: more fatigue gives
        // a red battery a quarter full beside a plus, less fatigue a green one at 0.8 beside a
        // minus. It draws about the origin, and the shift leaves the upper right corner to the
        // sign.
        Battery(p, pic == PicMoreFatigue ? 0.25 : 0.8, pic == PicMoreFatigue ? Red : Green);
        p.restore();
        Sign(p, QPointF(6.5, -6), 3, pic == PicMoreFatigue, pic == PicMoreFatigue ? Red : Green);
        break;
    case PicToggleDisrupted:
        // The editor's command shows the marker from the map, while PicDisrupted, the highlight,
        // shows the cracked counter on its glow.
        Marker(p, CellDisrupted, QPointF(0, 0), 0.95);
        break;
    case PicToggleFixed:
        Counter(p, QRectF(-8, -8, 12, 12));
        Padlock(p, QPointF(4, 4));
        break;
    case PicPlaceObjective:
        Flag(p, QPointF(-4, 9), Red);
        break;
    case PicPlaceSupply:
        Marker(p, CellSupplySource, QPointF(0, 1), 0.95);
        break;
    case PicImproved:
        Marker(p, CellImproved, QPointF(0, 3), 0.95);
        break;
    case PicTrench:
        Marker(p, CellTrench, QPointF(0, 0), 0.95);
        break;
    case PicMines:
        // A field of them in the ground, unlike the single dome of a bunker.
        Ground(p, 4);
        for (const QPointF at : {QPointF(-5, 2), QPointF(5, 3.5)})
            Mine(p, at, 3.2);
        break;
    case PicBunker:
        Marker(p, CellBunker, QPointF(0, 1), 0.95);
        break;
    case PicPillbox:
        Marker(p, CellPillbox, QPointF(0, 0), 1);
        break;
    case PicBases:
        p.setPen(Stroke(Ink, 1.2));
        p.setBrush(QColor(120, 120, 110));
        p.drawEllipse(QPointF(0, 5), 9, 4);
        Silhouette(p, SilSoldier, QPointF(0, 6), 0.8);
        break;
    case PicHelp: {
        p.setPen(Stroke(Ink, 1.2));
        p.setBrush(Blue);
        p.drawEllipse(QPointF(0, 0), 9, 9);
        QPainterPath hook;
        // The question mark is two joined curves, first up and over to the right, then down to the
        // middle at (0, 2.5), with a separate dot below. It is stroked and not filled, so the
        // brush is cleared until the dot.
        hook.moveTo(-3, -2.5);
        hook.cubicTo(-3, -7, 4, -7, 3.5, -2.5);
        hook.cubicTo(3, 0, 0, 0, 0, 2.5);
        p.setPen(Stroke(Paper, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        p.drawEllipse(QPointF(0, 5.6), 1.4, 1.4);
        break;
    }
    case PicCornerLabel:
        p.setPen(Stroke(Red, 2.2));
        p.drawPolyline(QPolygonF() << QPointF(-9, -1) << QPointF(-9, -9) << QPointF(-1, -9));
        p.save();
        p.translate(2, 4);
        p.scale(0.7, 0.7);
        // Calls back into this function for the label, shrunk to 0.7 and moved down and to the
        // right, which leaves the upper left corner to the red bracket. It goes one level deep,
        // since the case for PicLabels doesn't call Paint itself; a picture that led back to this
        // one would never end.
        Paint(p, PicLabels);
        p.restore();
        break;
    }
}

Pic GamePic(int id) {
    // Built on the first call and kept from then on. Several numbers may share a picture, as 201
    // and 202 do, but a number must be listed once: a std::map built from a list takes a single
    // entry for a key and drops the other without a word.
    static const std::map<int, Pic> table = {{201, PicNext},
                                             {202, PicNext},
                                             {1107, PicComputer},
                                             {103, PicSave},
                                             {301, PicStackTop},
                                             {302, PicStackBottom},
                                             {307, PicKeepMovement},
                                             {305, PicTravelMode},
                                             {306, PicRailMode},
                                             {313, PicOnFoot},
                                             {314, PicPatrol},
                                             {315, PicRemove},
                                             {311, PicCombine},
                                             {308, PicDigIn},
                                             {312, PicRecon},
                                             {316, PicArtillery},
                                             {318, PicAir},
                                             {504, PicResolveAssault},
                                             {502, PicCancelAssault},
                                             {309, PicDamageRail},
                                             {310, PicDamageFerry},
                                             {401, PicBridge},
                                             {404, PicDamageBridge},
                                             {403, PicLayMines},
                                             {402, PicClearMines},
                                             {602, PicArrived},
                                             {701, PicStrength},
                                             {705, PicVictory},
                                             {706, PicReport},
                                             {707, PicWeather},
                                             {1701, PicZoomIn},
                                             {1702, PicZoomOut},
                                             {807, PicFullScreen},
                                             {815, PicJumpMap},
                                             {806, PicLabels},
                                             {811, PicCoordinates},
                                             {821, PicHexByCoordinate},
                                             {809, PicContours},
                                             {812, PicCombatModifiers},
                                             {810, PicElevations},
                                             {817, PicMarkersOnTop},
                                             {803, PicObjectives},
                                             {804, PicSupply},
                                             {901, PicVisible},
                                             {905, PicReachable},
                                             {903, PicTargets},
                                             {902, PicCommandRange},
                                             {904, PicMaximumRange},
                                             {1022, PicDenseStacks},
                                             {1016, PicRoadLimits},
                                             {814, PicFindUnit},
                                             {801, PicUnitsOff},
                                             {816, PicDivisionMarks},
                                             {813, PicOrganisation},
                                             {1001, PicSpotted},
                                             {1007, PicFixed},
                                             {1011, PicLowSupply},
                                             {1002, PicMoving},
                                             {1008, PicIsolated},
                                             {1003, PicDisrupted},
                                             {1012, PicFatigue},
                                             {1013, PicDetached},
                                             {1006, PicUnderStrength},
                                             {1020, PicTravelUnits},
                                             {1004, PicHeadquarters},
                                             {1005, PicEngineers},
                                             {1023, PicReconUnits},
                                             {1009, PicOrgHighlight},
                                             {1010, PicHigherOrg},
                                             {1703, PicNextStack},
                                             {1704, PicPreviousStack},
                                             {1708, PicRoaming},
                                             {1827, PicMoveFire},
                                             {1812, PicSlowDown},
                                             {1811, PicDefaultSpeed},
                                             {1810, PicSpeedUp},
                                             {1809, PicTopSpeed},
                                             {1821, PicPause}};
    // Looks up with find because the table is constant and an unknown number is an ordinary case:
    // it gives PicNone, which PaintPictogram turns into false.
    const auto found = table.find(id);
    return found == table.end() ? PicNone : found->second;
}

Pic EditorPic(int id) {
    // The editor numbers its commands on its own, so a number can't be carried over from the
    // game's table: 311 is PicCombine there and PicToggleDisrupted here, and 309 is PicDamageRail
    // there and PicMoreFatigue here.
    static const std::map<int, Pic> table = {
        {1801, PicMovePlace},   {101, PicNew},           {102, PicOpen},         {103, PicSave},
        {304, PicTurnLeft},     {303, PicTurnRight},     {305, PicTravelMode},   {307, PicMoreStrength},
        {308, PicLessStrength}, {309, PicMoreFatigue},   {310, PicLessFatigue},  {311, PicToggleDisrupted},
        {315, PicToggleFixed},  {319, PicCombine},       {325, PicRemove},       {501, PicPlaceObjective},
        {502, PicPlaceSupply},  {504, PicImproved},      {505, PicTrench},       {506, PicMines},
        {510, PicBunker},       {511, PicPillbox},       {1600, PicZoomIn},      {1601, PicZoomOut},
        {901, PicUnitsOff},     {902, PicBases},         {903, PicObjectives},   {1001, PicVisible},
        {907, PicContours},     {910, PicJumpMap},       {1011, PicFixed},       {1007, PicDisrupted},
        {1015, PicLowSupply},   {1013, PicOrgHighlight}, {1024, PicTravelUnits}, {1501, PicHelp}};
    const auto found = table.find(id);
    return found == table.end() ? PicNone : found->second;
}

Pic SubmapPic(int id) {
    // A third numbering, again with overlaps: 902 is PicJumpMap here, PicBases in the editor and
    // PicCommandRange in the game, and 1501 zooms in here but is the editor's help.
    static const std::map<int, Pic> table = {{1401, PicCornerLabel}, {101, PicNew},     {102, PicOpen},
                                             {103, PicSave},         {1501, PicZoomIn}, {1502, PicZoomOut},
                                             {902, PicJumpMap},      {1201, PicHelp}};
    const auto found = table.find(id);
    return found == table.end() ? PicNone : found->second;
}

} // namespace

// Draws the pictogram of a command into the square and tells whether there was one. On false the
// painter has not been touched, so the caller can put something else there.
bool PaintPictogram(QPainter& p, const QRectF& square, CommandSet set, int id) {
    // Anything that is neither Game nor Editor falls through to the submap table, so a further
    // command set would need its own branch here or it would get the submap's pictures.
    const Pic pic = set == CommandSet::Game     ? GamePic(id)
                    : set == CommandSet::Editor ? EditorPic(id)
                                                : SubmapPic(id);
    if (pic == PicNone)
        return false;
    // Everything from here to the restore, the antialiasing included, is undone at the end, so the
    // caller gets its painter back as it was, whatever pens the picture left.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(square.center());
    // Comes after the shift, so the scale works about the centre of the square. A button of 30
    // pixels gives a factor of 1.5 and turns a stroke of 1.4 units into 2.1 pixels. The two axes
    // are scaled apart, so a rectangle that isn't square stretches the picture.
    p.scale(square.width() / 20, square.height() / 20);
    Paint(p, pic);
    p.restore();
    return true;
}

/*
 * Draws the nation-coloured artwork: map boxes and objective pennants, 3D bases, counter slabs,
 * unit box backgrounds, flags and small unit pictures. NationColour and NationAccent are the
 * common source of colour, so a change there shows in nearly every picture, while three nations
 * also have fixed uniform, flag and figure colours. The Paint functions draw around the painter's
 * origin and choose the variant from the cell's column. The Picture functions and UnitPictureImage
 * build and return a whole image of their own. No state is kept between calls.
 */
#include "Nations.h"

#include "Sheets.h"
#include "Silhouettes.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

using namespace media;

namespace {

// Relative luminance from 0 to 1: each channel is made linear before weighting, so green counts
// far more than blue, as it does to the eye.
double Luminance(const QColor& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// These indices have hand-picked colours in the switches below; other nations fall to the computed
// defaults.
enum { German = 0, British = 8, French = 9 };

} // namespace

QColor NationColour(int nation) {
    switch (nation) {
    case German:
        return {150, 158, 132}; // field grey
    case British:
        return {186, 164, 110}; // khaki
    case French:
        return {122, 156, 222}; // blue coats
    default:
        break;
    }
    // Spreads the remaining nations around the colour wheel by index: nation 1 gets hue 67,
    // saturation 139 and value 213. The index must not be negative, because the hue would leave
    // its range; PaintCounterSlab tests for that before calling.
    QColor c = QColor::fromHsv((nation * 47 + 20) % 360, 110 + (nation * 29) % 70, 200 + (nation * 13) % 40);
    // Blues can come out dark even at a high value. Each pass moves 12 % towards white, so the
    // luminance rises and the loop ends.
    while (Luminance(c) < 0.22)
        c = Shade(c, 1.12);
    return c;
}

QColor NationAccent(int nation) {
    switch (nation) {
    case German:
        return {40, 40, 40};
    case British:
        return {104, 70, 40}; // leather and puttees
    case French:
        return {196, 40, 40}; // red trousers
    default:
        return Shade(NationColour(nation), 0.5);
    }
}

namespace {

// The period uniform of the demo's three nations, read off the box's rim: a collar or cap band along
// the top and a row of buttons down the left, clear of the glyph.
struct Uniform {
    QColor collar, buttons;
};

// Returns false and leaves out untouched for a nation without a uniform, so callers must test the
// result before using the colours.
bool UniformOf(int nation, Uniform& out) {
    switch (nation) {
    case French:
        out = {QColor(200, 36, 40), QColor(222, 186, 80)}; // red kepi, brass
        return true;
    case British:
        out = {QColor(104, 84, 44), QColor(150, 108, 36)}; // collar and belt leather, brass
        return true;
    case German:
        out = {QColor(40, 64, 46), QColor(204, 206, 204)}; // dark green collar, pewter
        return true;
    default:
        return false;
    }
}

// Sizes follow the box: on a height of 24 the band is 3.36 pixels deep and the buttons sit 7.2, 12
// and 16.8 below the top. The band never gets thinner than one pixel, so it survives on small
// boxes.
void UniformTrim(QPainter& p, const QRectF& r, int nation, double k, bool buttons) {
    Uniform u;
    if (!UniformOf(nation, u))
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(u.collar);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), std::max(1.0, r.height() * 0.14)));
    if (!buttons)
        return;
    p.setBrush(u.buttons);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(r.left() + 1.9 * k, r.top() + r.height() * (0.3 + i * 0.2)), 0.8 * k, 0.8 * k);
}

// Paints from the back forwards: fill, accent strip, uniform trim, edge lines, then the highlight
// frame, which has to come last to stay visible. The size and k are separate because the small
// sheet sets its box size directly.
void Box(QPainter& p, double size, int nation, int cell, double k) {
    const QColor fill = NationColour(nation);
    const QRectF r(-size / 2, -size / 2, size, size);
    p.setPen(Qt::NoPen);
    p.setBrush(cell == NationBoxAltHighlighted ? Shade(fill, 1.35) : fill);
    p.drawRect(r);
    p.setBrush(NationAccent(nation));
    p.drawRect(QRectF(r.left(), r.bottom() - size * 0.12, size, size * 0.12));
    // Below full scale the buttons would be mere specks, so only the collar band is drawn.
    UniformTrim(p, r, nation, k, k >= 1);
    // From here on only outlines are wanted; with a brush still set, the drawRect calls below
    // would fill over the box.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Shade(fill, 1.3), std::max(1.0, k)));
    p.drawLine(r.topLeft() + QPointF(0.5, 0.5), r.topRight() + QPointF(-0.5, 0.5));
    p.drawLine(r.topLeft() + QPointF(0.5, 0.5), r.bottomLeft() + QPointF(0.5, -0.5));
    p.setPen(QPen(Shade(fill, 0.5), std::max(1.0, k)));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    if (cell == NationBoxHighlighted || cell == NationBoxAltHighlighted) {
        p.setPen(QPen(cell == NationBoxHighlighted ? QColor(250, 236, 30) : QColor(230, 30, 30),
                      2 * std::max(1.0, k)));
        // The inset keeps the thick frame inside the box: at k 1 a pen 2 wide, centred 1 from the
        // edge, covers 0 to 2.
        p.drawRect(r.adjusted(k, k, -k, -k));
    }
}

// The pole stands left of the origin and the cloth points right, with its tip at (9, -7) times k.
// The pole's pen stays set, so the cloth and the foot get the same dark outline.
void Pennant(QPainter& p, double k, const QColor& fill, const QColor& accent) {
    p.setPen(QPen(QColor(30, 26, 22), 1.2 * k));
    p.drawLine(QPointF(-7 * k, 11 * k), QPointF(-7 * k, -11 * k));
    p.setBrush(fill);
    p.drawPolygon(QPolygonF() << QPointF(-7, -11) * k << QPointF(9, -7) * k << QPointF(-7, -2) * k);
    p.setBrush(accent);
    p.drawEllipse(QPointF(-7 * k, 11 * k), 3 * k, 1.5 * k);
}

} // namespace

void PaintNationCell2D(QPainter& p, const Cell& c, int nation) {
    const QColor fill = NationColour(nation);
    const QColor accent = NationAccent(nation);
    // The small sheet (condition 1) keeps the mode-0 box at about 12 pixels; large 24, magnified 48.
    double size = 24 * c.k;
    if (c.condition == 1)
        size = 13;
    // An objective is a pennant alone, without a box behind it.
    if (c.col == NationObjective) {
        Pennant(p, c.condition == 1 ? 0.5 : c.k, fill, accent);
        return;
    }
    // The small sheet passes 0.5 in place of c.k, to match its fixed 13-pixel box; that also turns
    // the buttons off, while Box keeps its lines at least one pixel wide.
    Box(p, size, nation, c.col, c.condition == 1 ? 0.5 : c.k);
}

// The base is two ellipses, the darker one k lower, so that its rim shows as thickness. Selection
// and highlight are independent marks, and Nation3DSelectedHighlighted gets both: a white ring
// inside the disc and a yellow one just outside it.
void PaintNationCell3D(QPainter& p, const Cell& c, int nation) {
    const double k = c.k;
    const QColor fill = NationColour(nation);
    if (c.col == Nation3DObjective) {
        Pennant(p, k, fill, NationAccent(nation));
        return;
    }
    const bool selected = c.col == Nation3DSelected || c.col == Nation3DSelectedHighlighted;
    const bool highlighted = c.col == Nation3DSelectedHighlighted || c.col == Nation3DBaseHighlighted;
    p.setPen(QPen(Shade(fill, 0.45), 1 * k));
    p.setBrush(Shade(fill, 0.7));
    p.drawEllipse(QPointF(0, 6 * k), 12 * k, 5 * k);
    p.setBrush(selected ? Shade(fill, 1.3) : fill);
    p.drawEllipse(QPointF(0, 5 * k), 12 * k, 5 * k);
    if (highlighted) {
        p.setPen(QPen(QColor(250, 236, 30), 2 * k));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 5 * k), 13 * k, 5.5 * k);
    }
    if (selected) {
        p.setPen(QPen(QColor(250, 250, 250), 1.2 * k));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 5 * k), 9 * k, 3.5 * k);
    }
}

// A negative nation gives a neutral grey slab without an accent strip. Column 1 adds a yellow
// frame; column 2 adds a red frame and a lighter face.
void PaintCounterSlab(QPainter& p, const Cell& c, int nation) {
    const double k = c.k;
    const QColor fill = nation < 0 ? QColor(176, 170, 156) : NationColour(nation);
    const double w = 46 * k, h = 28 * k, t = 6 * k;
    // Raising the face by half the thickness centres the whole slab on the origin: at k 1 the face
    // runs from -17 to 11 and the front edge from 11 to 17.
    const QRectF top(-w / 2, -h / 2 - t / 2, w, h);
    p.setPen(QPen(Shade(fill, 0.4), 1 * k));
    p.setBrush(Shade(fill, 0.62));
    p.drawRect(QRectF(top.left(), top.bottom(), w, t));
    const QColor face = c.col == 2 ? Shade(fill, 1.35) : fill;
    p.setBrush(face);
    p.drawRect(top);
    if (nation >= 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(NationAccent(nation));
        p.drawRect(QRectF(top.left() + 1 * k, top.bottom() - 4 * k, w - 2 * k, 3 * k));
    }
    if (c.col == 1 || c.col == 2) {
        p.setPen(QPen(c.col == 1 ? QColor(250, 236, 30) : QColor(230, 30, 30), 2.4 * k));
        p.setBrush(Qt::NoBrush);
        p.drawRect(top.adjusted(1.5 * k, 1.5 * k, -1.5 * k, -1.5 * k));
    }
}

// Holds two states side by side: the plain box on the left and the same box with a yellow frame on
// the right.
QImage UnitboxPicture(int nation, bool back) {
    const QColor fill = NationColour(nation);
    // The new image's pixels are uninitialised; the two gradient fills together cover all of them.
    QImage image(2 * UnitboxWidth, UnitboxHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int half = 0; half < 2; ++half) {
        const QRect r(half * UnitboxWidth, 0, UnitboxWidth, UnitboxHeight);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, back ? Shade(fill, 0.42) : Shade(fill, 1.15));
        g.setColorAt(0.5, back ? Shade(fill, 0.34) : fill);
        // From here down front and back share the same dark shades; they differ only in the upper
        // part and the collar.
        g.setColorAt(0.62, Shade(fill, 0.36));
        g.setColorAt(1, Shade(fill, 0.26));
        p.fillRect(r, g);
        p.setPen(QPen(Shade(fill, 0.3), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // QRect's bottom() is the last row inside the rectangle, so this strip ends one row above
        // it and leaves the border line showing.
        p.fillRect(QRect(r.left() + 1, r.bottom() - 3, r.width() - 2, 3), NationAccent(nation));
        Uniform u;
        if (UniformOf(nation, u))
            p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, 3),
                       back ? Shade(u.collar, 0.6) : u.collar);
        if (half == 1) {
            p.setPen(QPen(QColor(250, 236, 30), 3));
            p.drawRect(r.adjusted(1, 1, -2, -2));
        }
    }
    p.end();
    return image;
}

QImage FlagPicture(int nation) {
    QImage image(FlagWidth, FlagHeight, QImage::Format_RGB32);
    QPainter p(&image);
    // Slightly off white on purpose of the mask: pure white in the cloth would be masked out along
    // with the rim.
    const QColor white(248, 248, 246);
    auto vertical = [&](QColor a, QColor b, QColor c) {
        // The stripes are laid out for 18 by 12 pixels on an uninitialised image, so a change of
        // FlagWidth or FlagHeight needs new numbers here and in the British flag.
        p.fillRect(0, 0, 6, 12, a);
        p.fillRect(6, 0, 6, 12, b);
        p.fillRect(12, 0, 6, 12, c);
    };
    auto horizontal = [&](QColor a, QColor b, QColor c) {
        p.fillRect(0, 0, 18, 4, a);
        p.fillRect(0, 4, 18, 4, b);
        p.fillRect(0, 8, 18, 4, c);
    };
    switch (nation) {
    case French:
        vertical(QColor(20, 50, 150), white, QColor(210, 30, 40));
        break;
    case German:
        horizontal(QColor(16, 16, 16), white, QColor(210, 30, 40));
        break;
    case British:
        // Order matters: the diagonals go on first, then the white cross, then a red cross two
        // pixels narrower, which leaves a white line on each side of it.
        p.fillRect(0, 0, 18, 12, QColor(20, 40, 120));
        p.setPen(QPen(white, 3));
        p.drawLine(0, 0, 17, 11);
        p.drawLine(0, 11, 17, 0);
        p.fillRect(7, 0, 4, 12, white);
        p.fillRect(0, 4, 18, 4, white);
        p.fillRect(8, 0, 2, 12, QColor(210, 30, 40));
        p.fillRect(0, 5, 18, 2, QColor(210, 30, 40));
        break;
    default:
        // Odd and even indices get different stripe directions, which helps to tell neighbouring
        // nations apart.
        if (nation % 2)
            vertical(NationColour(nation), Shade(NationColour(nation), 1.5), NationAccent(nation));
        else
            horizontal(NationColour(nation), NationAccent(nation), Shade(NationColour(nation), 1.4));
        break;
    }
    p.end();
    // The image lists take white as their mask: the flag keeps a white rim outside the cloth.
    for (int x = 0; x < FlagWidth; ++x) {
        // The rim overwrites the outer rows of the cloth, so on 12 rows the horizontal stripes
        // show 3, 4 and 3.
        image.setPixel(x, 0, qRgb(255, 255, 255));
        image.setPixel(x, FlagHeight - 1, qRgb(255, 255, 255));
    }
    return image;
}

// Picks one or two silhouettes from the unit's type and mobility, paints them on a transparent
// canvas and returns it keyed. An unlisted type shows two soldiers.
QImage UnitPictureImage(const UnitPicture& unit) {
    QImage canvas = NewCanvas(96, 56);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    SilhouetteStyle style{Shade(NationColour(unit.nation), 0.8), QColor(40, 36, 32), QColor(20, 18, 16), 0};
    if (unit.nation == French) {
        style.body = QColor(52, 72, 150);
        style.lower = QColor(190, 36, 40);
        style.head = QColor(190, 36, 40);
    } else if (unit.nation == German) {
        // The lower colour is not set for this nation or the British, so both keep the initial
        // one.
        style.body = QColor(118, 126, 104);
        style.head = QColor(40, 40, 36);
    } else if (unit.nation == British) {
        style.body = QColor(150, 130, 82);
        style.head = QColor(120, 104, 64);
    }
    std::vector<SilhouetteKind> kinds;
    switch (unit.type) {
    case 0: // HQ
        kinds = {SilFlag, SilSoldier};
        style.variant = 1;
        break;
    case 3:
    case 4:
    case 24:
        kinds = {SilTowedGun, unit.mobility == 3 ? SilRider : SilTruck};
        break;
    case 7:
        kinds = {SilEngineer};
        break;
    case 8:
        kinds = {SilRider, SilRider};
        break;
    case 11:
    case 13:
        kinds = {SilMachineGun, SilSoldier};
        break;
    case 12:
        kinds = {SilMortar};
        break;
    case 22:
        // Mobility 3 gives a wagon and a pack mule, 5 or 9 a truck and a wagon, and other values
        // two wagons.
        kinds = {unit.mobility == 5 || unit.mobility == 9 ? SilTruck : SilWagon,
                 unit.mobility == 3 ? SilPackMule : SilWagon};
        break;
    default:
        kinds = {SilSoldier, SilSoldier};
        style.variant = 1;
        break;
    }
    // Spaces the figures evenly, then nudges them: one figure stands at x 44, two at 28 and 68,
    // the second 4 pixels higher.
    const double step = 96.0 / (kinds.size() + 1);
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Without the save and restore, each translate would add to the one before.
        p.save();
        p.translate(step * (i + 1) + (i % 2 ? 4 : -4), 50 - (i % 2) * 4);
        PaintSilhouette(p, kinds[i], 1.7, style);
        p.restore();
    }
    // Painting has to be finished before Flatten reads the canvas.
    p.end();
    return Flatten(canvas, true);
}

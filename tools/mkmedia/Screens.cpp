/*
 * Paints the game's pictures with QPainter and writes them out: information panel pieces and full
 * screens as bitmaps, and a resource folder of cursors, status strips, tool bars and tree pictures
 * with the .qrc that lists them. The three Write functions are the entry points and do not depend
 * on each other. Each makes its folder, has the local helpers paint images in memory, and passes
 * them on to be saved. With probe set, the first two replace each picture by one flat code colour
 * but keep its name and size. File names, ids and sizes come mostly from tables declared
 * elsewhere, so the order of painting has to match the order of those tables.
 */
#include "Screens.h"

#include "Nations.h"
#include "Pictograms.h"
#include "Silhouettes.h"

#include <QFont>
#include <QPainterPath>
#include <cmath>
#include <fstream>
#include <vector>

using namespace media;

namespace {

// The size is in pixels, not points, so lettering keeps its height whatever resolution the image
// reports.
QFont Font(int pixels, bool bold = false) {
    QFont f("DejaVu Sans");
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Every bitmap goes through here and is turned into 32-bit RGB first, which has no alpha channel;
// a picture that needs transparency must be saved another way, as the cursors are.
void Save(const std::string& path, const QImage& image) {
    WriteBmp(path, image.convertToFormat(QImage::Format_RGB32));
}

// A new QImage holds undefined pixels, so the fill matters wherever a caller does not paint the
// whole area.
QImage Opaque(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// A soft panel texture: dark slate with fine grain.
void Grain(QPainter& p, const QRect& r, const QColor& base, uint64_t seed) {
    p.fillRect(r, base);
    Rng rng(seed);
    // The number of specks is a sixth of the pixel count, 2621 for a 130 by 121 panel. Spots may
    // repeat, so slightly fewer pixels change. Each speck varies the base brightness by at most a
    // tenth.
    for (int i = 0; i < r.width() * r.height() / 6; ++i) {
        const int x = r.left() + rng.Int(r.width()), y = r.top() + rng.Int(r.height());
        p.fillRect(x, y, 1, 1, Shade(base, rng.Range(0.9, 1.1)));
    }
}

// Directions are 0 up, 1 down, 2 left, and anything else right. The centre is taken from a QRectF
// because the integer QRect centre would be rounded and push the triangle off the middle. The tip
// lies 30 percent of the shorter side from the centre: an 86 by 16 area gives 4.8 pixels.
void Arrow(QPainter& p, const QRect& r, int dir, const QColor& colour) {
    const QPointF c = QRectF(r).center();
    const double s = std::min(r.width(), r.height()) * 0.3;
    QPolygonF tri;
    switch (dir) {
    case 0:
        tri << c + QPointF(0, -s) << c + QPointF(s, s * 0.6) << c + QPointF(-s, s * 0.6);
        break;
    case 1:
        tri << c + QPointF(0, s) << c + QPointF(s, -s * 0.6) << c + QPointF(-s, -s * 0.6);
        break;
    case 2:
        tri << c + QPointF(-s, 0) << c + QPointF(s * 0.6, s) << c + QPointF(s * 0.6, -s);
        break;
    default:
        tri << c + QPointF(s, 0) << c + QPointF(-s * 0.6, s) << c + QPointF(-s * 0.6, -s);
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tri);
}

// Directions 0 and 1 give a wide, flat button and 2 and 3 a tall, narrow one, matching the
// numbering in Arrow. State 1 is the pressed look, with a darker face and the light and dark edges
// swapped; state 2 keeps the raised face but greys the arrow; state 0 is the normal look.
QImage ShiftButton(int dir, int state) {
    const bool vertical = dir < 2;
    const int w = vertical ? 90 : 24, h = vertical ? 20 : 60;
    QImage image = Opaque(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor face = state == 1 ? QColor(70, 74, 80) : QColor(104, 110, 118);
    p.fillRect(image.rect(), face);
    p.setPen(state == 1 ? QColor(40, 42, 46) : QColor(160, 166, 174));
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(state == 1 ? QColor(150, 156, 160) : QColor(40, 42, 46));
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);
    Arrow(p, image.rect().adjusted(2, 2, -2, -2), dir,
          state == 2 ? QColor(80, 84, 90) : QColor(240, 232, 200));
    return image;
}

} // namespace

// Builds all the pictures in a vector first and names them only in the last loop, purely by
// position.
void WriteInfoPictures(const std::string& home, bool probe) {
    const std::string folder = home + "/" + InfoFolder;
    MakeFolder(folder);
    std::vector<QImage> pictures;
    QImage terrainH = Opaque(130, 121), terrainV = Opaque(184, 130);
    // The loop goes over pointers because a list of QImage values would hold copies, and the
    // originals would stay black.
    for (QImage* t : {&terrainH, &terrainV}) {
        QPainter p(t);
        Grain(p, t->rect(), QColor(52, 62, 58), Seed("terrain", t->width()));
        p.setPen(QColor(110, 124, 116));
        // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's width
        // and height, so the rectangle is shrunk by one to keep the right and bottom edges inside
        // the image.
        p.drawRect(t->rect().adjusted(0, 0, -1, -1));
    }
    QImage blankH = Opaque(64, 125), blankV = Opaque(188, 64);
    for (QImage* b : {&blankH, &blankV}) {
        QPainter p(b);
        Grain(p, b->rect(), QColor(38, 44, 46), Seed("blank", b->width()));
    }
    // The inner block ends the painter before the image is copied into the vector below; the next
    // picture does the same.
    QImage name = Opaque(NameBarWidth, NameBarHeight);
    {
        QPainter p(&name);
        QLinearGradient g(0, 0, 0, NameBarHeight);
        g.setColorAt(0, QColor(40, 36, 30));
        g.setColorAt(1, QColor(16, 14, 12));
        p.fillRect(name.rect(), g);
        p.setPen(QColor(170, 150, 100));
        p.drawRect(name.rect().adjusted(0, 0, -1, -1));
    }
    // Two 90-pixel halves side by side, one per side: the blue group on the left, the red one on
    // the right.
    QImage unknown = NewCanvas(2 * 90, 56);
    {
        QPainter p(&unknown);
        p.setRenderHint(QPainter::Antialiasing);
        for (int side = 0; side < 2; ++side) {
            p.save();
            // Moves the origin to the middle of the half, near its foot, so both sides share the
            // same coordinates: x is 45 for the first and 135 for the second. The restore at the
            // end of the pass keeps the shifts from adding up.
            p.translate(side * 90 + 45, 50);
            p.setPen(QPen(QColor(20, 20, 20), 1));
            p.setBrush(side == 0 ? QColor(70, 90, 160) : QColor(150, 70, 56));
            for (int i = 0; i < 3; ++i)
                p.drawEllipse(QPointF((i - 1) * 20, -18 - (i % 2) * 4), 9, 12);
            p.setPen(QColor(250, 250, 240));
            p.setFont(Font(20, true));
            p.drawText(QRectF(-40, -40, 80, 40), Qt::AlignCenter, "?");
            p.restore();
        }
    }
    // The order here must be that of InfoPictures: six panels, then for each direction its three
    // button states, so direction 2 in state 1 lands at 6 + 2 * 3 + 1 = 13.
    pictures = {terrainH, terrainV, blankH, blankV, name, Flatten(unknown, true)};
    for (int dir = 0; dir < 4; ++dir) {
        for (int state = 0; state < 3; ++state)
            pictures.push_back(ShiftButton(dir, state));
    }
    // The name table sets the count, so it may hold no more than the 18 pictures built above; a
    // longer one would read past the vector's end. A new picture needs its entry in both places.
    for (size_t i = 0; i < InfoPictures.size(); ++i) {
        QImage image = pictures[i];
        if (probe)
            image.fill(QColor::fromRgb(ProbeColour(1000 + static_cast<int>(i), 0, 0)));
        Save(folder + "/" + InfoPictures[i], image);
    }
}

namespace {

// A wide landscape of the valley: hills, the river, a town, under a sky.
void Landscape(QPainter& p, const QRect& r, uint64_t seed, const QColor& sky, const QColor& glow) {
    Rng rng(seed);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // The glow is reached at 55 percent of the height and stays from there down, so the brightest
    // sky sits just behind the first hills, which start around 45 percent.
    g.setColorAt(0, sky);
    g.setColorAt(0.55, glow);
    p.fillRect(r, g);
    // Layers are painted from far to near, each 12 percent of the height lower and greener than
    // the last, so nearer hills cover the feet of the farther ones.
    for (int layer = 0; layer < 4; ++layer) {
        QPainterPath hill;
        const double base = r.top() + r.height() * (0.45 + layer * 0.12);
        hill.moveTo(r.left(), r.bottom());
        for (int x = 0; x <= r.width(); x += 8) {
            // Two sine waves of different length give the ridge its shape, and the layer number
            // shifts them so the ridges do not run parallel. The random part moves the angle by at
            // most 0.05, about 1.5 pixels of roughness, so another seed changes only the fine
            // detail.
            const double y = base - 30 * std::sin(x * 0.01 + layer * 1.7 + rng.Range(0, 0.05)) -
                             12 * std::sin(x * 0.031 + layer);
            hill.lineTo(r.left() + x, y);
        }
        hill.lineTo(r.right(), r.bottom());
        p.setPen(Qt::NoPen);
        p.setBrush(Mix(QColor(120, 140, 150), QColor(70, 96, 52), layer / 3.0));
        p.drawPath(hill);
    }
    p.setBrush(QColor(90, 130, 180));
    // The outline runs along the upper bank from left to right, then back along the lower bank,
    // and the fill closes it at the left edge. It has no outline because the pen is still off from
    // the hills, which also holds for the houses.
    QPainterPath river;
    river.moveTo(r.left(), r.bottom() - r.height() * 0.12);
    river.cubicTo(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.2, r.left() + r.width() * 0.6,
                  r.bottom() - r.height() * 0.02, r.right(), r.bottom() - r.height() * 0.1);
    river.lineTo(r.right(), r.bottom() - r.height() * 0.06);
    river.cubicTo(r.left() + r.width() * 0.6, r.bottom() + r.height() * 0.02, r.left() + r.width() * 0.3,
                  r.bottom() - r.height() * 0.14, r.left(), r.bottom() - r.height() * 0.07);
    p.drawPath(river);
    // The houses stand 2 percent of the width apart, 12.8 pixels at 640, which leaves a small gap
    // between roofs 11 pixels wide. The i % 3 term lifts them by 0, 3 or 6 pixels so the row looks
    // uneven.
    for (int i = 0; i < 12; ++i) {
        const double x = r.left() + r.width() * (0.55 + 0.02 * i),
                     y = r.top() + r.height() * 0.72 - (i % 3) * 3;
        p.setBrush(QColor(200, 196, 180));
        p.drawRect(QRectF(x, y, 9, 7));
        p.setBrush(QColor(150, 60, 44));
        p.drawPolygon(QPolygonF() << QPointF(x - 1, y) << QPointF(x + 4.5, y - 5) << QPointF(x + 10, y));
    }
}

// The dark copy, two pixels down and right, must come first so that it lies under the light text
// as a shadow. The painter keeps this font and pen afterwards, so callers set their own for
// further text.
void Title(QPainter& p, const QRect& r, const QString& text, int size) {
    p.setFont(Font(size, true));
    p.setPen(QColor(20, 16, 12));
    p.drawText(r.translated(2, 2), Qt::AlignCenter, text);
    p.setPen(QColor(246, 232, 190));
    p.drawText(r, Qt::AlignCenter, text);
}

QImage Background(int index) {
    const int size = 128;
    QImage image = Opaque(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(Seed("filesel", index));
    // Hue, saturation and brightness step at different rates so neighbouring numbers look
    // different: index 1 gives 53, 50 and 215, index 2 gives 76, 60 and 230.
    const QColor base = QColor::fromHsv((index * 23 + 30) % 360, 40 + index % 4 * 10, 200 + index % 3 * 15);
    p.fillRect(image.rect(), base);
    // Drawn three times shifted by the tile's size so the edges join.
    for (int i = 0; i < 40; ++i) {
        const QPointF at(rng.Range(0, size), rng.Range(0, size));
        const double r = rng.Range(3, 14);
        const QColor c = Shade(base, rng.Range(0.9, 1.08));
        // Each blob is painted in a three by three grid of tile offsets. One at x 125 with radius
        // 10 runs past the right edge to 135, and its copy at -3 fills 0 to 7 on the left. One
        // tile of shift is enough because radii stay below 14. Odd indexes get outlines, even ones
        // filled blobs.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                p.setPen(index % 2 ? QPen(c, 1) : QPen(Qt::NoPen));
                p.setBrush(index % 2 ? QBrush(Qt::NoBrush) : QBrush(c));
                p.drawEllipse(at + QPointF(dx * size, dy * size), r, r * 0.7);
            }
        }
    }
    return image;
}

} // namespace

void WriteScreens(const std::string& home, bool probe) {
    const std::string folder = home + "/" + ScreensFolder;
    MakeFolder(folder);
    // Takes the image by value, so the probe fill changes only the copy. The codes start at 1100,
    // above those of the information pictures, and each picture needs its own to be told apart.
    auto save = [&](const std::string& name, QImage image, int code) {
        if (probe)
            image.fill(QColor::fromRgb(ProbeColour(code, 0, 0)));
        Save(folder + "/" + name, image);
    };
    QImage cover = Opaque(640, 480);
    {
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing);
        Landscape(p, cover.rect(), Seed("cover"), QColor(96, 130, 176), QColor(236, 206, 150));
        Title(p, QRect(0, 40, 640, 90), "MORVANE", 72);
        p.setFont(Font(20));
        p.setPen(QColor(246, 236, 210));
        p.drawText(QRect(0, 130, 640, 40), Qt::AlignCenter, "The crossings of the Morvane, September 1914");
    }
    save("cover.bmp", cover, 1100);

    // The extra column of pixels stays black at the far left, since every cell starts one pixel to
    // the right of its multiple of the cell width.
    QImage phase = Opaque(PhaseColumns * PhaseCellWidth + 1, 2 * PhaseCellHeight);
    {
        QPainter p(&phase);
        p.setRenderHint(QPainter::Antialiasing);
        // The array takes its length from PhaseColumns: fewer than five columns would not compile,
        // and more would leave null captions.
        const char* names[PhaseColumns] = {"Turn", "Movement", "Def Fire", "Off Fire", "Assault"};
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < PhaseColumns; ++col) {
                const QRect r(col * PhaseCellWidth + 1, row * PhaseCellHeight, PhaseCellWidth,
                              PhaseCellHeight);
                const QColor side = row == 0 ? QColor(120, 60, 50) : QColor(50, 76, 140); // row 0 side 1
                QLinearGradient g(r.topLeft(), r.bottomLeft());
                g.setColorAt(0, Shade(side, 1.2));
                g.setColorAt(1, Shade(side, 0.5));
                p.fillRect(r, g);
                p.setPen(QColor(230, 210, 150));
                p.drawRect(r.adjusted(2, 2, -3, -3));
                p.setFont(Font(11, true));
                p.drawText(QRect(r.left(), r.top() + 86, r.width(), 18), Qt::AlignCenter, names[col]);
                p.save();
                p.translate(r.left() + r.width() / 2.0, r.top() + 76);
                // Movement gets the rider, Assault the commando, Turn the flag, and both fire
                // phases share the field gun. A changed column order has to be carried over here
                // as well as in the captions.
                const SilhouetteKind kind = col == 1   ? SilRider
                                            : col == 4 ? SilCommando
                                            : col == 0 ? SilFlag
                                                       : SilFieldGun;
                PaintSilhouette(p, kind, 2.2,
                                {QColor(236, 226, 196), QColor(60, 50, 40), QColor(20, 16, 12), 1});
                p.restore();
                p.setPen(QColor(20, 16, 12));
                p.setBrush(QColor(236, 226, 196));
                // With the translation undone, the two empty boxes are placed from the cell's
                // corner again. They end 122 pixels down, below the caption that ends at 104, so
                // the cell must be taller than that.
                p.drawRect(QRect(r.left() + 28, r.top() + 106, 22, 16));
                p.drawRect(QRect(r.left() + 64, r.top() + 106, 22, 16));
            }
        }
    }
    save("phasebox.bmp", phase, 1101);

    const char* victories[3] = {"avictory.bmp", "xvictory.bmp", "nvictory.bmp"};
    const char* texts[3] = {"Victory for the Allies", "Victory for the Germans", "A Drawn Battle"};
    const QColor skies[3] = {QColor(90, 130, 200), QColor(150, 110, 90), QColor(120, 124, 130)};
    for (int i = 0; i < 3; ++i) {
        QImage v = Opaque(640, 480);
        QPainter p(&v);
        p.setRenderHint(QPainter::Antialiasing);
        Landscape(p, v.rect(), Seed("victory", i), skies[i], QColor(230, 200, 160));
        Title(p, QRect(0, 60, 640, 80), texts[i], 40);
        // Painting is finished before the image is handed over by value to be saved.
        p.end();
        save(victories[i], v, 1102 + i);
    }
    // File names count from 1, so the codes run from 1111 and stay clear of the victory pictures'
    // 1102 to 1104.
    for (int i = 1; i <= FileSelBackgrounds; ++i)
        save("FileSelDialogBackground" + std::to_string(i) + ".bmp", Background(i), 1110 + i);
}

namespace {

std::vector<int> StaticCommands() {
    return {ToolBarStaticCommands.begin(), ToolBarStaticCommands.end()};
}

// A command's picture: a bevelled face coloured by its menu with the command's pictogram; the category
// selector's wide buttons carry their category's name across their three pictures instead.
void CommandImage(QPainter& p, const QRect& r, CommandSet set, int id, bool pressed, int part) {
    // The hundreds of the id choose the face colour, and the six tints repeat: 1325 gives 13, and
    // 13 % 6 picks the second.
    const int menu = id / 100;
    static const QColor tints[] = {QColor(176, 184, 196), QColor(196, 186, 160), QColor(170, 196, 170),
                                   QColor(200, 176, 170), QColor(186, 176, 200), QColor(170, 190, 204)};
    const QColor face = pressed ? Shade(tints[menu % 6], 0.8) : tints[menu % 6];
    // The set is checked too, because the same numbers may be other commands in the editor or
    // submap. The range must match the seven names below, which are indexed by id - 1325.
    const bool selector = set == CommandSet::Game && id >= 1325 && id <= 1331;
    // The selector's three pictures make one wide button: no edge nor gap between them.
    const QRect area = selector && part < 2 ? r.adjusted(0, 0, 1, 0) : r;
    p.fillRect(area, face);
    // Pressing swaps the light and dark edges, so the face seems to sink in.
    const QColor light = pressed ? Shade(face, 0.5) : Shade(face, 1.4);
    const QColor dark = pressed ? Shade(face, 1.4) : Shade(face, 0.5);
    p.setPen(light);
    p.drawLine(area.topLeft(), area.topRight());
    if (!selector || part == 0)
        p.drawLine(area.topLeft(), area.bottomLeft());
    p.setPen(dark);
    p.drawLine(area.bottomLeft(), area.bottomRight());
    if (!selector || part == 2)
        p.drawLine(area.topRight(), area.bottomRight());
    if (selector) {
        static const char* names[] = {"All", "Unit", "Combat", "Engineer", "Report", "Map", "Highlight"};
        QFont f = Font(std::max(8, r.height() * 9 / 20), true);
        p.setFont(f);
        p.setPen(QColor(30, 30, 40));
        // Rebuilds the rectangle of the whole wide button from any of its parts, so each draws the
        // same centred text and the clip keeps only its own third. With 19-pixel pictures, part 1
        // at x 20 gives a start of 0 and a width of 59.
        const QRect whole(r.left() - part * (r.width() + 1), r.top(), 3 * (r.width() + 1) - 1, r.height());
        p.save();
        p.setClipRect(area);
        p.drawText(whole, Qt::AlignCenter, names[id - 1325]);
        p.restore();
        return;
    }
    const QRectF square = QRectF(r).adjusted(1, 1, 0, 0);
    // The result is ignored: a command without a pictogram simply keeps its bare face.
    PaintPictogram(p, pressed ? square.translated(0.5, 0.5) : square, set, id);
}

// Lays the commands side by side in square cells, with a second row of pressed pictures when
// twoRows is set. Each picture is one pixel smaller than its cell, which leaves a white line at
// the right and bottom.
QImage Strip(const std::vector<int>& ids, int size, bool twoRows, CommandSet set = CommandSet::Game) {
    QImage image = Opaque(static_cast<int>(ids.size()) * size, twoRows ? 2 * size : size);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < (twoRows ? 2 : 1); ++row) {
        for (size_t i = 0; i < ids.size(); ++i) {
            // Counts the equal ids directly before this one, so an id listed three times in a row
            // yields parts 0, 1 and 2. The selector relies on its ids being repeated next to each
            // other exactly three times.
            int part = 0;
            for (size_t j = i; j > 0 && ids[j - 1] == ids[i]; --j)
                ++part;
            CommandImage(p, QRect(static_cast<int>(i) * size, row * size, size - 1, size - 1), set, ids[i],
                         row == 1, part);
        }
    }
    return image;
}

// The index holds two things: the remainder by 3 picks the size, 20, 25 or 31, and the quotient
// picks the kind. Index 4 is thus a fire cursor of size 25.
QImage Cursor(int index) {
    const int size = index % 3 == 0 ? 20 : index % 3 == 1 ? 25 : 31;
    QImage image(CursorSize, CursorSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const HotSpot hot = CursorHotSpots[static_cast<size_t>(index)];
    // The half pixel puts the sight's centre in the middle of the hot spot's pixel rather than on
    // its corner.
    const QPointF c(hot.x + 0.5, hot.y + 0.5);
    const double r = size / 2.0 - 1;
    const int kind = index / 3; // 0 move, 1 fire, 2 special weapon
    if (kind == 0) {
        QPolygonF arrow;
        arrow << QPointF(hot.x, hot.y) << QPointF(hot.x, hot.y + size * 0.8)
              << QPointF(hot.x + size * 0.22, hot.y + size * 0.6)
              << QPointF(hot.x + size * 0.38, hot.y + size * 0.9)
              << QPointF(hot.x + size * 0.48, hot.y + size * 0.85)
              << QPointF(hot.x + size * 0.33, hot.y + size * 0.56)
              << QPointF(hot.x + size * 0.6, hot.y + size * 0.56);
        arrow.translate(-size * 0.15, -size * 0.15);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(QColor(250, 250, 240));
        p.drawPolygon(arrow);
    } else {
        const QColor colour = kind == 1 ? QColor(220, 30, 30) : QColor(230, 200, 20);
        p.setBrush(Qt::NoBrush);
        // Every stroke is drawn wide in black and then narrow in colour, so a dark rim keeps the
        // sight visible on light and dark ground.
        p.setPen(QPen(Qt::black, 3));
        p.drawEllipse(c, r * 0.6, r * 0.6);
        p.setPen(QPen(colour, 1.6));
        p.drawEllipse(c, r * 0.6, r * 0.6);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2;
            const QPointF d(std::cos(a), std::sin(a));
            p.setPen(QPen(Qt::black, 3));
            // The arms start at 0.3 of the radius, leaving the aiming point open, and cross the
            // ring at 0.6. For size 20 the radius is 9, so they run from 2.7 to 9 pixels.
            p.drawLine(c + d * r * 0.3, c + d * r);
            p.setPen(QPen(colour, 1.4));
            p.drawLine(c + d * r * 0.3, c + d * r);
        }
    }
    return image;
}

} // namespace

void WriteResources(const std::string& folder) {
    MakeFolder(folder);
    std::vector<std::string> files;
    // Saving and listing go together, so a bitmap written through here cannot be left out of the
    // resource list.
    auto bmp = [&](const std::string& name, const QImage& image) {
        Save(folder + "/" + name, image);
        files.push_back(name);
    };
    for (int i = 0; i < CursorCount; ++i) {
        const std::string name = std::to_string(CursorFirstId + i) + ".png";
        // PNG keeps the transparent background that the bitmap route would drop; the name then has
        // to be added to the list by hand.
        Cursor(i).save(QString::fromStdString(folder + "/" + name), "PNG");
        files.push_back(name);
    }
    const QColor strips[3] = {QColor(250, 210, 90), QColor(24, 30, 60), QColor(200, 110, 70)};
    for (int i = 0; i < 3; ++i) {
        QImage s = Opaque(StatusStripWidth, StatusStripHeight);
        QPainter p(&s);
        QLinearGradient g(0, 0, 0, StatusStripHeight);
        g.setColorAt(0, Shade(strips[i], 1.3));
        g.setColorAt(1, strips[i]);
        p.fillRect(s.rect(), g);
        p.end();
        bmp(std::to_string(StatusDay + i) + ".bmp", s);
    }
    // A single command at size 1 gives a bitmap of one pixel.
    bmp(std::to_string(ToolBarEmptyId) + ".bmp", Strip({0}, 1, false));
    for (int t = 0; t < 3; ++t)
        bmp(std::to_string(ToolBarStaticIds[static_cast<size_t>(t)]) + ".bmp",
            Strip(StaticCommands(), ToolBarImageSizes[static_cast<size_t>(t)], false));
    // One strip per size and category, with the normal row above the pressed one. The id is the
    // size's first id plus the category, so the first ids must lie at least ToolBarCategories
    // apart or strips would overwrite each other.
    for (int t = 0; t < 3; ++t) {
        for (int cat = 0; cat < ToolBarCategories; ++cat)
            bmp(std::to_string(DrawnStripFirstIds[static_cast<size_t>(t)] + cat) + ".bmp",
                Strip(DrawnStripCommands(cat), DrawnImageSizes[static_cast<size_t>(t)], true));
    }
    bmp(std::to_string(EditorToolBarId) + ".bmp",
        Strip({EditorToolBarCommands.begin(), EditorToolBarCommands.end()}, ToolBarImageSizes[0], false,
              CommandSet::Editor));
    bmp(std::to_string(SubmapToolBarId) + ".bmp",
        Strip({SubmapToolBarCommands.begin(), SubmapToolBarCommands.end()}, ToolBarImageSizes[0], false,
              CommandSet::Submap));
    // Tree pictures: white is the mask.
    auto tree = [&](const std::string& name, int count, auto paint) {
        QImage image = Opaque(count * TreePictureWidth, TreePictureHeight);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < count; ++i) {
            p.save();
            p.translate(i * TreePictureWidth + TreePictureWidth / 2.0, TreePictureHeight / 2.0);
            paint(p, i);
            p.restore();
        }
        p.end();
        bmp(name + ".bmp", image);
    };
    tree("Star", 1, [](QPainter& p, int) {
        QPolygonF star;
        // Ten points 36 degrees apart alternate between radius 5.6 and 2.4, starting with a tip
        // straight up.
        for (int i = 0; i < 10; ++i) {
            const double a = i * M_PI / 5 - M_PI / 2, r = i % 2 ? 2.4 : 5.6;
            star << QPointF(std::cos(a) * r, std::sin(a) * r + 0.5);
        }
        p.setPen(QPen(QColor(120, 90, 10), 0.8));
        p.setBrush(QColor(240, 200, 40));
        p.drawPolygon(star);
    });
    tree("Orgs", OrgsPictures, [](QPainter& p, int i) {
        p.setPen(QPen(QColor(10, 10, 10), 1));
        p.setBrush(QColor(200, 200, 190));
        p.drawRect(QRectF(-6, -3, 12, 8));
        p.setBrush(QColor(10, 10, 10));
        // Indexes 0 to 5 show one to six pips, and from 6 on the count starts again with a slash
        // through the box: index 7 has two pips and the slash. Six pips end at x 5, just inside
        // the box's edge.
        const int pips = i % 6 + 1;
        for (int j = 0; j < pips; ++j)
            p.drawEllipse(QPointF(-5 + j * 2, -5), 0.8, 0.8);
        if (i >= 6)
            p.drawLine(QPointF(-6, 5), QPointF(6, -3));
    });
    tree("Players", PlayersPictures, [](QPainter& p, int i) {
        p.setPen(QPen(QColor(10, 10, 10), 0.8));
        // Entry 0 is grey and has no number. The others step the hue by 37 degrees and wrap
        // around, so 1 gets 37 and 10 gets 10.
        p.setBrush(i == 0 ? QColor(160, 160, 160) : QColor::fromHsv((i * 37) % 360, 160, 220));
        p.drawEllipse(QPointF(-4, -2), 2.4, 2.4);
        p.drawRect(QRectF(-7, 1, 6, 4));
        if (i > 0) {
            p.setFont(Font(8, true));
            p.setPen(QColor(10, 10, 10));
            p.drawText(QRectF(0, -6, 9, 12), Qt::AlignCenter, QString::number(i));
        }
    });
    // Written last, when the list is complete. The entries are bare names, which Qt's resource
    // compiler looks up relative to the .qrc, so it must stay in the same folder as the pictures.
    std::ofstream qrc(folder + "/media.qrc");
    qrc << "<RCC>\n  <qresource prefix=\"/media\">\n";
    for (const std::string& f : files)
        qrc << "    <file>" << f << "</file>\n";
    qrc << "  </qresource>\n</RCC>\n";
}

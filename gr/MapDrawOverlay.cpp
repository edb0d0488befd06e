// MapDraw: the lines and texts over the ground that the player switches on and off: the grid, contours,
// area boundaries, per-hex numbers, wire marks, the link graph, the map labels with the compass, and
// the one free message at a hex.
#include "Control.h"
#include "Logging.h"
#include "MapDraw.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// The name of each direction (Up first, clockwise) for each of the six ways the map may be turned.
constexpr std::array<std::array<const char*, 6>, 6> CompassNames = {{
    {"N", "NE", "SE", "S", "SW", "NW"},
    {"NE", "SE", "S", "SW", "NW", "N"},
    {"E", "SE", "SW", "W", "NW", "NE"},
    {"SE", "S", "SW", "NW", "N", "NE"},
    {"S", "SW", "NW", "N", "NE", "SE"},
    {"SW", "NW", "N", "NE", "SE", "S"},
}};

constexpr int Directions[] = {DirectionSet::Up,   DirectionSet::UpRight,  DirectionSet::DownRight,
                              DirectionSet::Down, DirectionSet::DownLeft, DirectionSet::UpLeft};

// The pen and brush a box takes when nothing else was chosen: a black line around white.
void PlainBox(QPainter& dc, int left, int top, int right, int bottom) {
    dc.setPen(QPen(Qt::black, 1));
    dc.setBrush(Qt::white);
    // The line lies inside the rectangle: right and bottom are outside it.
    dc.drawRect(left, top, right - left - 1, bottom - top - 1);
}

// The colours of a label: plain, water, trees.
QColor LabelColour(int colour) {
    switch (colour) {
    case 1:
        return QColor(0, 0, 255);
    case 2:
        return QColor(0, 102, 0);
    default:
        return Qt::black;
    }
}

} // namespace

void MapDraw::DrawAreaLines(QPainter& dc, const QRect& rect) const {
    TRACE_OP(2, "MapDraw::DrawAreaLines");
    if (!areas)
        return;
    const auto [x0, y0, columns, rows] = HexRangeOfRect(rect);
    dc.save();
    dc.setPen(areaPen);
    for (int x = x0; x < x0 + columns; ++x)
        for (int y = y0; y < y0 + rows; ++y) {
            QPoint points[MaxOutlinePoints];
            HexagonPoints(points, x, y);
            // The hex's own sides: top, upper right, lower right.
            const int own[] = {DirectionSet::Up, DirectionSet::UpRight, DirectionSet::DownRight};
            for (int side = 0; side < 3; ++side) {
                int nx = 0;
                int ny = 0;
                if (Neighbour(own[side], x, y, nx, ny) && engine->letters(nx, ny) != engine->letters(x, y))
                    dc.drawLine(points[side], points[side + 1]);
            }
        }
    dc.restore();
}

void MapDraw::DrawCompass(QPainter& dc) {
    TRACE_OP(2, "MapDraw::DrawCompass");
    if (viewMode != 1 || !OnMap(labelAnchorX, labelAnchorY))
        return;
    const int cx = HexCentreX(labelAnchorX, labelAnchorY);
    const int cy = HexCentreY(labelAnchorX, labelAnchorY);
    if (symbolsLarge)
        symbolsLarge->BlitTransparent(dc,
                                      QRect(cx - media::SymbolCell / 2, cy - media::SymbolCell / 2,
                                            media::SymbolCell, media::SymbolCell),
                                      SymbolCellOrigin(media::CellCompass));
    dc.save();
    dc.setFont(labelFonts[1]);
    const QFontMetrics metrics(labelFonts[1]);
    const TextAlign saved = textAlign;
    textAlign = AlignCentre;
    const auto& names = CompassNames[static_cast<size_t>(std::clamp(engine->orientation, 0, 5))];
    for (int index = 0; index < 6; ++index) {
        int nx = 0;
        int ny = 0;
        if (!Neighbour(Directions[index], labelAnchorX, labelAnchorY, nx, ny))
            continue;
        const QString name = names[static_cast<size_t>(index)];
        const int tw = metrics.horizontalAdvance(name);
        const int th = metrics.height();
        const int ncx = HexCentreX(nx, ny);
        const int ncy = HexCentreY(nx, ny);
        const int left = ncx - tw / 2 - 2;
        const int top = ncy - th / 2;
        PlainBox(dc, left, top, left + tw + 4, top + th + th / 4);
        dc.setPen(Qt::black);
        TextOut(dc, ncx, ncy + th / 2, name);
    }
    textAlign = saved;
    dc.restore();
}

void MapDraw::DrawContours(QPainter& dc, const QRect& rect) const {
    TRACE_OP(2, "MapDraw::DrawContours");
    if (!contours)
        return;
    const auto [x0, y0, columns, rows] = HexRangeOfRect(rect);
    // One stroke for all the lines: each stays a line of its own, with the same pixels.
    std::vector<QLine> lines;
    for (int x = x0; x < x0 + columns; ++x)
        for (int y = y0; y < y0 + rows; ++y) {
            QPoint points[MaxOutlinePoints];
            bool flags[MaxOutlinePoints] = {};
            const int count = ContourOutline(points, flags, x, y);
            for (int k = 0; k + 1 < count; ++k)
                if (flags[k])
                    lines.emplace_back(points[k], points[k + 1]);
            bool lower = false;
            if (BottomEdge(points, lower, x, y) && lower)
                lines.emplace_back(points[0], points[1]);
        }
    if (lines.empty())
        return;
    dc.save();
    dc.setPen(contourPen);
    dc.drawLines(lines.data(), static_cast<int>(lines.size()));
    dc.restore();
}

void MapDraw::DrawCoordinates(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "MapDraw::DrawCoordinates");
    if (!coordinates)
        return;
    const auto [x0, y0, columns, rows] = HexRangeOfRect(rect);
    dc.save();
    const TextAlign saved = textAlign;
    SetOverlayFont(dc, true);
    for (int x = x0; x < x0 + columns; ++x)
        for (int y = y0; y < y0 + rows; ++y) {
            const QString text = QString("%1,%2").arg(x).arg(y);
            const int cx = HexCentreX(x, y);
            const int cy = HexCentreY(x, y);
            dc.setPen(Qt::black);
            TextOut(dc, cx + 1, cy + 4, text);
            dc.setPen(Qt::white);
            TextOut(dc, cx, cy + 3, text);
        }
    textAlign = saved;
    dc.restore();
}

void MapDraw::DrawElevations(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "MapDraw::DrawElevations");
    if (!elevations)
        return;
    const auto [x0, y0, columns, rows] = HexRangeOfRect(rect);
    dc.save();
    const TextAlign saved = textAlign;
    SetOverlayFont(dc, true);
    for (int x = x0; x < x0 + columns; ++x)
        for (int y = y0; y < y0 + rows; ++y) {
            const QString text = QString::number(LevelAt(x, y));
            const int cx = HexCentreX(x, y);
            const int cy = HexCentreY(x, y);
            dc.setPen(Qt::black);
            TextOut(dc, cx + 1, cy + 4, text);
            dc.setPen(Qt::white);
            TextOut(dc, cx, cy + 3, text);
        }
    textAlign = saved;
    dc.restore();
}

void MapDraw::DrawHexFrame(QPainter& dc, int x, int y, bool light) const {
    TRACE_OP(4, "MapDraw::DrawHexFrame");
    QPoint points[MaxOutlinePoints];
    HexagonPoints(points, x, y);
    const size_t thin = viewMode == 0 ? 2 : 0;
    const QPen saved = dc.pen();
    dc.setPen(framePens[thin + (light ? 1 : 0)]);
    dc.drawPolyline(points, 7);
    dc.setPen(saved);
}

// Never left of the map: a long text at the left edge starts at the map's edge.
void MapDraw::DrawHexMessage(QPainter& dc) {
    TRACE_OP(2, "MapDraw::DrawHexMessage");
    if (message.Length() == 0 || messageX == -1 || messageY == -1)
        return;
    const QString text = QString::fromLocal8Bit(message.c_str());
    dc.save();
    dc.setFont(messageFont);
    dc.setBackgroundMode(Qt::TransparentMode);
    const TextAlign saved = textAlign;
    textAlign = AlignCentre;
    const int tw = QFontMetrics(messageFont).horizontalAdvance(text);
    const int x = std::max(HexCentreX(messageX, messageY), tw / 2);
    const int y = HexCentreY(messageX, messageY) + ZoomScaled(4);
    dc.setPen(Qt::black);
    for (const QPoint offset : {QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1), QPoint(1, 1)})
        TextOut(dc, x + offset.x(), y + offset.y(), text);
    const QChar last = text.isEmpty() ? QChar() : text.back();
    dc.setPen(last == 'B' ? QColor(255, 0, 0) : last == 'D' ? QColor(255, 255, 0) : QColor(255, 255, 255));
    TextOut(dc, x, y, text);
    textAlign = saved;
    dc.restore();
}

// The compass first, then every label whose point lies within the area around the window (or the map).
void MapDraw::DrawLabels(QPainter& dc, bool wholeMap) {
    TRACE_OP(2, "MapDraw::DrawLabels");
    DrawCompass(dc);
    const int w = wholeMap ? MapPixelWidth() : viewport()->width();
    const int h = wholeMap ? MapPixelHeight() : viewport()->height();
    const int sx = ScrollPixelX();
    const int sy = ScrollPixelY();
    DrawLabelsWhere(dc, [&](const LabelPlace& place) {
        return place.px >= sx - w && place.px <= sx + 2 * w && place.py >= sy - h && place.py <= sy + 2 * h;
    });
}

// A redraw of part of the window draws again only the labels that reach into it: the others keep
// their pixels, which are what a full redraw would draw there.
void MapDraw::DrawLabelsOver(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "MapDraw::DrawLabelsOver");
    if (OnMap(labelAnchorX, labelAnchorY)) {
        // The rose and the names around it stay within two pitches and a name's width of the anchor.
        const QPoint anchor(HexCentreX(labelAnchorX, labelAnchorY), HexCentreY(labelAnchorX, labelAnchorY));
        const QPoint reach(2 * ColumnPitch() + media::SymbolCell, 2 * RowPitch() + media::SymbolCell);
        if (QRect(anchor - reach, anchor + reach).intersects(rect))
            DrawCompass(dc);
    }
    DrawLabelsWhere(dc, [&](const LabelPlace& place) { return place.reach.intersects(rect); });
}

void MapDraw::DrawLabelsWhere(QPainter& dc, const std::function<bool(const LabelPlace&)>& wanted) {
    TRACE_OP(3, "MapDraw::DrawLabelsWhere");
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    const TextAlign saved = textAlign;
    textAlign = AlignLeft;
    const QFont* fontSet = nullptr;
    for (const ListNode<MapLabel>* node = engine->labels.head; node; node = node->next) {
        LabelPlace place;
        if (!PlaceLabel(node->value, place) || !wanted(place))
            continue;
        const QFont& font = labelFonts[place.size];
        if (fontSet != &font) {
            dc.setFont(font);
            fontSet = &font;
        }
        if (altLabelStyle) {
            dc.setPen(Qt::white);
            for (const QPoint offset : {QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1), QPoint(1, 1)})
                TextOut(dc, place.textX + offset.x(), place.py + offset.y(), place.text);
        } else {
            PlainBox(dc, place.box.left(), place.box.top(), place.box.left() + place.box.width(),
                     place.box.top() + place.box.height());
        }
        dc.setPen(LabelColour(node->value.colour));
        TextOut(dc, place.textX, place.py, place.text);
    }
    textAlign = saved;
    dc.restore();
}

void MapDraw::DrawLinkGraph(QPainter& dc) const {
    TRACE_OP(2, "MapDraw::DrawLinkGraph");
    if (!linkGraph)
        return;
    dc.save();
    dc.setPen(linkPen);
    dc.setBrush(Qt::NoBrush);
    for (int x = 0; x < engine->width; ++x)
        for (int y = 0; y < engine->height; ++y) {
            if (!engine->linkMarks(x, y))
                continue;
            const QPoint from(HexCentreX(x, y), HexCentreY(x, y));
            for (const HexLink& link : engine->links(x, y))
                dc.drawLine(from, QPoint(HexCentreX(link.x, link.y), HexCentreY(link.x, link.y)));
        }
    const int rx = HalfColumnPitch();
    const int ry = Is3D() ? HalfRowPitch() : HalfColumnPitch();
    for (int x = 0; x < engine->width; ++x)
        for (int y = 0; y < engine->height; ++y) {
            if (!engine->linkMarks(x, y))
                continue;
            const int side = HexValue(x, y);
            dc.setPen(side == 0 || side == 1 ? sidePens[static_cast<size_t>(side)] : linkPen);
            dc.drawEllipse(QPoint(HexCentreX(x, y), HexCentreY(x, y)), rx, ry);
        }
    dc.restore();
}

// Each hex draws its upper sides; the lowest row closes the grid with its bottom sides. In 2D the
// lines of a hex with all its lower neighbours do not depend on the ground: they come from a stamp of
// one hex, or of a run of hexes down a column.
void MapDraw::DrawOutlines(QPainter& dc, const QRect& rect) const {
    TRACE_OP(2, "MapDraw::DrawOutlines");
    if (!hexOutlines)
        return;
    const auto [x0, y0, columns, rows] = HexRangeOfRect(rect);
    dc.save();
    dc.setPen(Is3D() ? outlinePen3D : gridPen);
    for (int x = x0; x < x0 + columns; ++x) {
        int y = y0;
        const bool inner = !Is3D() && x >= 1 && x + 1 < engine->width;
        // The stamps stop above the map's last row, which draws its bottom sides too.
        const int stampedEnd = inner ? std::min(y0 + rows, engine->height - 1) : y0;
        for (; y < stampedEnd; ++y) {
            const bool run = y + GridRun <= stampedEnd;
            QPoint origin;
            const QImage& stamp = GridStamp(origin, run);
            const int left = HexCentreX(x, y) - origin.x();
            const int top = HexCentreY(x, y) - origin.y();
            if (!CopySprite(dc, left, top, stamp, stamp.rect()))
                dc.drawImage(left, top, stamp);
            if (run)
                y += GridRun - 1;
        }
        for (; y < y0 + rows; ++y) {
            QPoint points[MaxOutlinePoints];
            bool flags[MaxOutlinePoints] = {};
            dc.drawPolyline(points, ContourOutline(points, flags, x, y));
            bool lower = false;
            if (BottomEdge(points, lower, x, y))
                dc.drawLine(points[0], points[1]);
        }
    }
    dc.restore();
}

void MapDraw::DrawWireMarks(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "MapDraw::DrawWireMarks");
    if (!wireMarks)
        return;
    const auto [x0, y0, columns, rows] = HexRangeOfRect(rect);
    dc.save();
    const TextAlign saved = textAlign;
    SetOverlayFont(dc, false);
    const int third = QFontMetrics(dc.font()).height() / 3;
    const auto mark = [&](int x, int y, const QString& text) {
        dc.setPen(Qt::black);
        TextOut(dc, x + 1, y + third + 1, text);
        dc.setPen(Qt::white);
        TextOut(dc, x, y + third, text);
    };
    const int w2 = HalfColumnPitch();
    const int h2 = HalfRowPitch();
    for (int x = x0; x < x0 + columns; ++x)
        for (int y = y0; y < y0 + rows; ++y) {
            const int cx = HexCentreX(x, y);
            const int cy = HexCentreY(x, y);
            if (HexBridgeWired(x, y))
                mark(cx, cy, "W");
            if (HexsideWiredBridge(x, y, DirectionSet::Up))
                mark(cx, cy - h2, "w");
            if (HexsideWiredBridge(x, y, DirectionSet::UpLeft))
                mark(cx - w2, cy - h2 / 2, "w");
            if (HexsideWiredBridge(x, y, DirectionSet::UpRight))
                mark(cx + w2, cy - h2 / 2, "w");
        }
    textAlign = saved;
    dc.restore();
}

const QImage& MapDraw::GridStamp(QPoint& origin, bool run) const {
    TRACE_OP(4, "MapDraw::GridStamp");
    const int W = ColumnPitch();
    const int Q = EdgeHalfWidth();
    const int h2 = HalfRowPitch();
    const int H = RowPitch();
    origin = QPoint(W - Q + 1, h2 + 1);
    QImage& stamp = gridStamps[static_cast<size_t>(std::clamp(viewMode, 0, 2) * 2 + (run ? 1 : 0))];
    if (!stamp.isNull())
        return stamp;
    const int hexes = run ? GridRun : 1;
    stamp = QImage(2 * (W - Q) + 3, (hexes - 1) * H + h2 + 3, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    QPainter dc(&stamp);
    dc.setPen(gridPen);
    dc.translate(origin);
    for (int k = 0; k < hexes; ++k) {
        const QPoint lines[] = {{Q - W, k * H}, {-Q, k * H - h2}, {Q, k * H - h2}, {W - Q, k * H}};
        dc.drawPolyline(lines, 4);
    }
    return stamp;
}

// Label texts are measured once per face: the faces never change, and a zoom only picks another face.
QSize MapDraw::LabelMetrics(size_t size, const QString& text) const {
    TRACE_OP(4, "MapDraw::LabelMetrics");
    LabelFace& face = labelFaces[size];
    if (face.height < 0)
        face.height = QFontMetrics(labelFonts[size]).height();
    auto known = face.widths.constFind(text);
    if (known == face.widths.cend())
        known = face.widths.insert(text, QFontMetrics(labelFonts[size]).horizontalAdvance(text));
    return QSize(*known, face.height);
}

// Where a label stands in the view mode and label mode, and the most its texts and box cover; false
// when it is not shown.
bool MapDraw::PlaceLabel(const MapLabel& label, LabelPlace& place) const {
    TRACE_OP(4, "MapDraw::PlaceLabel");
    int size = label.size;
    if (labelMode == 2 && size < 2)
        return false;
    if (viewMode == 0 || viewMode == 3) {
        if (size == 0)
            return false;
        --size;
    }
    size = std::clamp(size, 0, 3);
    place.size = static_cast<size_t>(size);
    place.px = LabelPixelX(label.x);
    place.py = LabelPixelY(label.x, label.y);
    place.text = QString::fromLocal8Bit(label.text.c_str());
    if (label.alignment == 0)
        place.text = "+ " + place.text;
    else if (label.alignment == 2)
        place.text += " +";
    const QSize metrics = LabelMetrics(place.size, place.text);
    const int tw = metrics.width();
    const int th = metrics.height();
    int left = place.px - 5;
    place.textX = place.px;
    if (label.alignment != 0 && label.alignment != 2) {
        left -= tw / 2;
        place.textX -= tw / 2;
    } else if (label.alignment == 2) {
        left -= tw;
        place.textX -= tw;
    }
    static constexpr int Raise[] = {0, 2, 3, 4};
    static constexpr int Shorter[] = {0, 4, 8, 10};
    const int top = place.py - th;
    place.box = QRect(left, top, tw + 10, th + th / 2 - Shorter[size]);
    place.py -= Raise[size];
    // Glyphs may reach a little past their advance and below the baseline; a line's height around the
    // text and its box holds them.
    place.reach = place.box.united(QRect(place.textX - 1, place.py - th - 1, tw + 2, th + 2))
                      .adjusted(-th, -th, th, th);
    return true;
}

// Only where the old and the new message stand is drawn again, each once: the message is drawn
// unclipped over every redrawn area.
void MapDraw::SetMessage(const CharString& text, int x, int y) {
    TRACE_OP(1, "MapDraw::SetMessage");
    // The map pixels of a message, its outline and a line's height around them.
    auto area = [this](const CharString& shown, int hx, int hy) {
        if (shown.Length() == 0 || hx == -1 || hy == -1)
            return QRect();
        const QFontMetrics metrics(messageFont);
        const int tw = metrics.horizontalAdvance(QString::fromLocal8Bit(shown.c_str()));
        const int line = metrics.height();
        const int cx = std::max(HexCentreX(hx, hy), tw / 2);
        const int baseline = HexCentreY(hx, hy) + ZoomScaled(4);
        return QRect(cx - tw / 2 - line, baseline - 2 * line, tw + 2 * line, 3 * line);
    };
    const QRect before = area(message, messageX, messageY);
    message = text;
    messageX = x;
    messageY = y;
    const QRect after = area(message, messageX, messageY);
    if (!redrawEnabled)
        return;
    if (!before.isNull() && !after.isNull() && before.intersects(after)) {
        RedrawRegion(before | after);
        return;
    }
    if (!before.isNull())
        RedrawRegion(before);
    if (!after.isNull())
        RedrawRegion(after);
}

void MapDraw::SetOverlayFont(QPainter& dc, bool small) {
    TRACE_OP(3, "MapDraw::SetOverlayFont");
    // Mode 0 the smallest face, modes 1 and 3 the middle one, modes 2 and 4 the largest.
    const size_t step = viewMode == 0 ? 0 : viewMode == 2 || viewMode == 4 ? 2 : 1;
    dc.setFont(small ? smallFonts[step] : labelFonts[step]);
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setPen(Qt::white);
    textAlign = AlignCentre;
}

void MapDraw::TextOut(QPainter& dc, int x, int y, const QString& text) const {
    TRACE_OP(4, "MapDraw::TextOut");
    if (textAlign != AlignLeft) {
        const int width = QFontMetrics(dc.font()).horizontalAdvance(text);
        x -= textAlign == AlignCentre ? width / 2 : width;
    }
    dc.drawText(QPoint(x, y), text);
}

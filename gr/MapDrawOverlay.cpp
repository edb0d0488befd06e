// MapDraw: the lines and texts over the ground that the player switches on and off: the grid, contours,
// area boundaries, per-hex numbers, wire marks, the link graph, the map labels with the compass, and
// the one free message at a hex.
#include "Control.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MapDraw.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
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

// A wide line the painter cuts at its clip comes out a pixel apart from the same line drawn whole, as
// the cut moves its ends. A line reaching past the clip is drawn whole on a scratch picture copied in
// under the clip, so that each pixel is the same whatever part of the window is redrawn.
void DrawLinesWhole(QPainter& dc, const std::vector<QLine>& lines) {
    const QPen& pen = dc.pen();
    const bool cut = dc.hasClipping() && pen.widthF() > 1;
    const QRect clip = cut ? dc.clipBoundingRect().toAlignedRect() : QRect();
    // Square caps reach half the pen's width past the ends.
    const int margin = static_cast<int>(pen.widthF()) + 1;
    std::vector<QLine> whole;
    whole.reserve(lines.size());
    QImage scratch;
    QPainter onScratch;
    for (const QLine& line : lines) {
        const QRect box = QRect(line.p1(), line.p2()).normalized().adjusted(-margin, -margin, margin, margin);
        if (!cut || clip.contains(box)) {
            whole.push_back(line);
            continue;
        }
        if (!clip.intersects(box))
            continue;
        if (scratch.width() < box.width() || scratch.height() < box.height()) {
            if (onScratch.isActive())
                onScratch.end();
            scratch = QImage(box.size().expandedTo(scratch.size()), QImage::Format_ARGB32_Premultiplied);
            onScratch.begin(&scratch);
            onScratch.setPen(pen);
        }
        const QRect area(QPoint(0, 0), box.size());
        onScratch.resetTransform();
        onScratch.setCompositionMode(QPainter::CompositionMode_Source);
        onScratch.fillRect(area, Qt::transparent);
        onScratch.setCompositionMode(QPainter::CompositionMode_SourceOver);
        onScratch.translate(-box.topLeft());
        onScratch.drawLine(line);
        dc.drawImage(box.topLeft(), scratch, area);
    }
    if (!whole.empty())
        dc.drawLines(whole.data(), static_cast<int>(whole.size()));
}

// Calls draw for every hex whose text, covering reach around the hex's centre, reaches into the
// rectangle, column by column as a redraw of the whole window draws them: a redraw of part of it then
// draws every text over it in the same order. A lifted hex's text stands above its row, so with a
// lift every row is looked at.
void ForHexesReaching(const Geometry& view, const QRect& rect, const QRect& reach,
                      const std::function<void(int x, int y)>& draw) {
    if (rect.isEmpty())
        return;
    const int W = view.ColumnPitch();
    const int H = view.RowPitch();
    const int width = view.Engine()->width;
    const int height = view.Engine()->height;
    // Unlifted, the centres of row y lie half a row to a row below y * H + TopMargin.
    const int first = std::max((rect.left() - reach.right()) / W - 2, 0);
    const int last = std::min((rect.right() - reach.left()) / W, width - 1);
    const bool lifted = view.ElevationLift() != 0;
    const int top = rect.top() - reach.bottom() - view.TopMargin();
    const int bottom = rect.bottom() - reach.top() - view.TopMargin();
    const int firstRow = lifted ? 0 : std::max(top / H - 2, 0);
    const int lastRow = lifted ? height - 1 : std::min(bottom / H + 1, height - 1);
    for (int x = first; x <= last; ++x)
        for (int y = firstRow; y <= lastRow; ++y)
            if (reach.translated(view.HexCentreX(x, y), view.HexCentreY(x, y)).intersects(rect))
                draw(x, y);
}

// The most a text drawn from its left end on a baseline may cover: its advance and height, and a
// line's height around them for glyphs reaching past their advance or below the baseline.
QRect TextReach(int left, int baseline, QSize advance) {
    const int h = advance.height();
    return QRect(left - 1, baseline - h - 1, advance.width() + 2, h + 2).adjusted(-h, -h, h, h);
}

// A text of at most the width centred on a point and its shadow one pixel down and right, the text's
// baseline below the point.
QRect ShadowedReach(const QFontMetrics& metrics, int width, QPoint at, int baseline) {
    const QRect text = TextReach(at.x() - width / 2, at.y() + baseline, QSize(width, metrics.height()));
    return text.united(text.translated(1, 1));
}

// The widest a text of so many of the characters may be.
int WidestOf(const QFontMetrics& metrics, const QString& characters, qsizetype count) {
    int widest = 0;
    for (const QChar c : characters)
        widest = std::max(widest, metrics.horizontalAdvance(c));
    return widest * static_cast<int>(count);
}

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
    std::vector<QLine> lines;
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
                    lines.emplace_back(points[side], points[side + 1]);
            }
        }
    dc.save();
    dc.setPen(areaPen);
    DrawLinesWhole(dc, lines);
    dc.restore();
}

// A rose at the map's edge would lose the names past the edge (the anchor's top row puts "N" above the
// map): the rose and its names move as one, as little as keeps all of them on the map.
void MapDraw::DrawCompass(QPainter& dc) {
    TRACE_OP(2, "MapDraw::DrawCompass");
    if (viewMode != 1 || !OnMap(labelAnchorX, labelAnchorY))
        return;
    const int cx = HexCentreX(labelAnchorX, labelAnchorY);
    const int cy = HexCentreY(labelAnchorX, labelAnchorY);
    const QRect rose(cx - media::SymbolCell / 2, cy - media::SymbolCell / 2, media::SymbolCell,
                     media::SymbolCell);
    const QFontMetrics metrics(labelFonts[1]);
    const auto& names = CompassNames[static_cast<size_t>(std::clamp(engine->orientation, 0, 5))];
    struct Name {
        QString text;
        QPoint at; // the neighbour's centre
        QRect box;
    };
    std::vector<Name> shown;
    QRect extent = rose;
    for (int index = 0; index < 6; ++index) {
        int nx = 0;
        int ny = 0;
        if (!Neighbour(Directions[index], labelAnchorX, labelAnchorY, nx, ny))
            continue;
        const QString name = names[static_cast<size_t>(index)];
        const int tw = metrics.horizontalAdvance(name);
        const int th = metrics.height();
        const QPoint at(HexCentreX(nx, ny), HexCentreY(nx, ny));
        const int left = at.x() - tw / 2 - 2;
        const int top = at.y() - th / 2;
        shown.push_back({name, at, QRect(QPoint(left, top), QPoint(left + tw + 4, top + th + th / 4))});
        extent |= shown.back().box;
    }
    const auto inside = [](int low, int high, int limit) {
        return low < 0 ? -low : std::min(0, std::max(limit - 1 - high, -low));
    };
    const QPoint shift(inside(extent.left(), extent.right(), MapPixelWidth()),
                       inside(extent.top(), extent.bottom(), MapPixelHeight()));
    dc.save();
    dc.translate(shift);
    if (symbolsLarge)
        symbolsLarge->BlitTransparent(dc, rose, SymbolCellOrigin(media::CellCompass));
    dc.setFont(labelFonts[1]);
    const TextAlign saved = textAlign;
    textAlign = AlignCentre;
    for (const Name& name : shown) {
        PlainBox(dc, name.box.left(), name.box.top(), name.box.right(), name.box.bottom());
        dc.setPen(Qt::black);
        TextOut(dc, name.at.x(), name.at.y() + metrics.height() / 2, name.text);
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
    DrawLinesWhole(dc, lines);
    dc.restore();
}

void MapDraw::DrawCoordinates(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "MapDraw::DrawCoordinates");
    if (!coordinates)
        return;
    const QString widest = QString("%1,%2").arg(engine->width - 1).arg(engine->height - 1);
    DrawHexNumbers(dc, rect, widest.size(), [](int x, int y) { return QString("%1,%2").arg(x).arg(y); });
}

void MapDraw::DrawElevations(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "MapDraw::DrawElevations");
    if (!elevations)
        return;
    // The map file's level letters stand for -55 to 39: a sign and two digits at most.
    DrawHexNumbers(dc, rect, 3, [this](int x, int y) { return QString::number(LevelAt(x, y)); });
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
    const QString text = qx::FromFileText(message.c_str());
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

// White on a black shadow at the hex centres, each text of at most so many characters.
void MapDraw::DrawHexNumbers(QPainter& dc, const QRect& rect, qsizetype characters,
                             const std::function<QString(int x, int y)>& text) {
    TRACE_OP(3, "MapDraw::DrawHexNumbers");
    dc.save();
    const TextAlign saved = textAlign;
    SetOverlayFont(dc, true);
    const QFontMetrics metrics(dc.font());
    const int width = WidestOf(metrics, "0123456789,-", characters);
    ForHexesReaching(*this, rect, ShadowedReach(metrics, width, QPoint(), 3), [&](int x, int y) {
        const QString shown = text(x, y);
        const int cx = HexCentreX(x, y);
        const int cy = HexCentreY(x, y);
        dc.setPen(Qt::black);
        TextOut(dc, cx + 1, cy + 4, shown);
        dc.setPen(Qt::white);
        TextOut(dc, cx, cy + 3, shown);
    });
    textAlign = saved;
    dc.restore();
}

void MapDraw::DrawHexOutline(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawHexOutline");
    QPoint points[MaxOutlinePoints];
    bool flags[MaxOutlinePoints] = {};
    dc.drawPolyline(points, ContourOutline(points, flags, x, y));
    bool lower = false;
    if (BottomEdge(points, lower, x, y))
        dc.drawLine(points[0], points[1]);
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
        const QTextLayout& shaped = LabelLayout(dc, place.size, place.text);
        if (altLabelStyle) {
            dc.setPen(Qt::white);
            for (const QPoint offset : {QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1), QPoint(1, 1)})
                shaped.draw(&dc, QPointF(place.textX + offset.x(), place.py + offset.y()));
        } else {
            PlainBox(dc, place.box.left(), place.box.top(), place.box.left() + place.box.width(),
                     place.box.top() + place.box.height());
        }
        dc.setPen(LabelColour(node->value.colour));
        shaped.draw(&dc, QPointF(place.textX, place.py));
    }
    dc.restore();
}

void MapDraw::DrawLinkGraph(QPainter& dc) const {
    TRACE_OP(2, "MapDraw::DrawLinkGraph");
    if (!linkGraph)
        return;
    dc.save();
    dc.setPen(linkPen);
    dc.setBrush(Qt::NoBrush);
    std::vector<QLine> lines;
    for (int x = 0; x < engine->width; ++x)
        for (int y = 0; y < engine->height; ++y) {
            if (!engine->linkMarks(x, y))
                continue;
            const QPoint from(HexCentreX(x, y), HexCentreY(x, y));
            for (const HexLink& link : engine->links(x, y))
                lines.emplace_back(from, QPoint(HexCentreX(link.x, link.y), HexCentreY(link.x, link.y)));
        }
    DrawLinesWhole(dc, lines);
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
        for (; y < y0 + rows; ++y)
            DrawHexOutline(dc, x, y);
    }
    dc.restore();
}

void MapDraw::DrawWireMarks(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "MapDraw::DrawWireMarks");
    if (!wireMarks)
        return;
    dc.save();
    const TextAlign saved = textAlign;
    SetOverlayFont(dc, false);
    const QFontMetrics metrics(dc.font());
    const int third = metrics.height() / 3;
    const auto mark = [&](QPoint at, const QString& text) {
        dc.setPen(Qt::black);
        TextOut(dc, at.x() + 1, at.y() + third + 1, text);
        dc.setPen(Qt::white);
        TextOut(dc, at.x(), at.y() + third, text);
    };
    const int w2 = HalfColumnPitch();
    const int h2 = HalfRowPitch();
    // The hex's own mark at the centre, then those of its upper sides.
    const QPoint up(0, -h2);
    const QPoint upLeft(-w2, -h2 / 2);
    const QPoint upRight(w2, -h2 / 2);
    const int width = WidestOf(metrics, "Ww", 1);
    QRect reach;
    for (const QPoint at : {QPoint(), up, upLeft, upRight})
        reach |= ShadowedReach(metrics, width, at, third);
    ForHexesReaching(*this, rect, reach, [&](int x, int y) {
        const QPoint centre(HexCentreX(x, y), HexCentreY(x, y));
        if (HexBridgeWired(x, y))
            mark(centre, "W");
        if (HexsideWiredBridge(x, y, DirectionSet::Up))
            mark(centre + up, "w");
        if (HexsideWiredBridge(x, y, DirectionSet::UpLeft))
            mark(centre + upLeft, "w");
        if (HexsideWiredBridge(x, y, DirectionSet::UpRight))
            mark(centre + upRight, "w");
    });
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

// Shaping a text costs more than drawing it, and a label's text is drawn five times per redraw: each
// is shaped once per face, as the painter's font resolves it for the device, and drawn from the
// shaped glyphs along the painter's own text path, so that its pixels are those of drawText.
const QTextLayout& MapDraw::LabelLayout(const QPainter& dc, size_t size, const QString& text) const {
    TRACE_OP(4, "MapDraw::LabelLayout");
    LabelFace& face = labelFaces[size];
    const int dpi = dc.device()->logicalDpiY();
    if (face.layoutDpi != dpi || face.layoutFont != dc.font()) {
        face.layouts.clear();
        face.layoutFont = dc.font();
        face.layoutDpi = dpi;
    }
    auto known = face.layouts.constFind(text);
    if (known != face.layouts.cend())
        return **known;
    auto shaped = std::make_shared<QTextLayout>(text, dc.font(), dc.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(dc.layoutDirection());
    shaped->setTextOption(option);
    shaped->setCacheEnabled(true);
    shaped->beginLayout();
    QTextLine line = shaped->createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    line.setPosition(QPointF(0, -line.ascent()));
    shaped->endLayout();
    return **face.layouts.insert(text, std::move(shaped));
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
    place.text = qx::FromFileText(label.text.c_str());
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
    place.reach = TextReach(place.textX, place.py, metrics).united(place.box.adjusted(-th, -th, th, th));
    return true;
}

// Only where the old and the new message stand is drawn again, each once: a redraw draws the message
// only within its own area.
void MapDraw::SetMessage(const CharString& text, int x, int y) {
    TRACE_OP(2, "MapDraw::SetMessage");
    // The map pixels of a message, its outline and a line's height around them.
    auto area = [this](const CharString& shown, int hx, int hy) {
        if (shown.Length() == 0 || hx == -1 || hy == -1)
            return QRect();
        const QFontMetrics metrics(messageFont);
        const int tw = metrics.horizontalAdvance(qx::FromFileText(shown.c_str()));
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

// The back buffer, the one redraw routine every change goes through, clips, scrolling and the hot spot.
// The buffer is in window pixels; drawing into it in map pixels translates by the scroll origin. It
// lies over a larger store, so a scroll usually moves the buffer instead of its pixels.
#include "Control.h"
#include "Logging.h"
#include "MapDraw.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The region when it is one rectangle, else an empty one.
QRect SingleRect(const QRegion& region) {
    return region.rectCount() == 1 ? region.boundingRect() : QRect();
}

// A rectangle from its edges, right and bottom outside it.
QRect Span(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

void MapDraw::AfterScrollX(int dx) {
    TRACE_OP(2, "MapDraw::AfterScrollX");
    const int sx = ScrollPixelX();
    const int sy = ScrollPixelY();
    const int W = viewport()->width();
    const int H = viewport()->height();
    if (dx <= 0)
        RedrawRegion(Span(sx + W + dx, sy, sx + W, sy + H));
    else
        RedrawRegion(Span(sx, sy, sx + dx, sy + H));
}

void MapDraw::AfterScrollY(int dy) {
    TRACE_OP(2, "MapDraw::AfterScrollY");
    const int sx = ScrollPixelX();
    const int sy = ScrollPixelY();
    const int W = viewport()->width();
    const int H = viewport()->height();
    if (dy <= 0)
        RedrawRegion(Span(sx, sy + H + dy, sx + W, sy + H));
    else
        RedrawRegion(Span(sx, sy, sx + W, sy + dy));
}

const QImage* MapDraw::BackBuffer() {
    TRACE_OP(3, "MapDraw::BackBuffer");
    FlushRedraws();
    return backBuffer.get();
}

void MapDraw::BeforeScrollX(int dx) {
    TRACE_OP(2, "MapDraw::BeforeScrollX");
    ShiftBackBuffer(dx, 0);
}

void MapDraw::BeforeScrollY(int dy) {
    TRACE_OP(2, "MapDraw::BeforeScrollY");
    ShiftBackBuffer(0, dy);
}

void MapDraw::ClipHex(QPainter& dc, int x, int y) {
    TRACE_OP(4, "MapDraw::ClipHex");
    QPoint points[MaxOutlinePoints];
    const int count = HexOutline(points, x, y);
    const QRegion outline(QPolygon(QList<QPoint>(points, points + count)));
    PushClip(dc, LessHigherNeighbours(outline.translated(-ScrollPixelX(), -ScrollPixelY()), x, y));
}

void MapDraw::ClipHexArea(QPainter& dc, int x, int y) {
    TRACE_OP(4, "MapDraw::ClipHexArea");
    const int cx = HexCentreX(x, y) - ScrollPixelX();
    const int cy = HexCentreY(x, y) - ScrollPixelY();
    const int left = std::max(cx - ColumnPitch(), 0);
    const int top = std::max(cy - 2 * RowPitch(), 0);
    const int right = std::min(cx + ColumnPitch(), MapPixelWidth() - 1);
    const int bottom = std::min(cy + RowPitch(), MapPixelHeight() - 1);
    PushClip(dc, LessHigherNeighbours(QRegion(Span(left, top, right, bottom)), x, y));
}

void MapDraw::DrawHexByHex(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "MapDraw::DrawHexByHex");
    // Every pixel is set before the ground: the half-size tiles leave dots along the hexes' edges, the
    // margins lie outside the hexes, and a missing sheet draws nothing, where a layer blending over the
    // buffer's earlier pixels would make a redraw depend on what it held.
    dc.fillRect(rect, Qt::black);
    const auto [x0, y0, columns, rows] = HexRangeOfRect(rect);
    DrawHexRange(dc, x0, y0, columns, rows);
    DrawOutlines(dc, rect);
    DrawContours(dc, rect);
    DrawAreaLines(dc, rect);
}

// Square in 2D, the hexagon in 3D, where a raised lower neighbour may cover part of it.
void MapDraw::DrawHotSpot(QPainter& dc) {
    TRACE_OP(2, "MapDraw::DrawHotSpot");
    if (!OnMap(currentX, currentY))
        return;
    if (Is3D())
        ClipHex(dc, currentX, currentY);
    QPoint points[MaxOutlinePoints];
    const int count = InsetHexOutline(points, currentX, currentY);
    const QPen saved = dc.pen();
    dc.setPen(hotSpotPen);
    dc.drawPolyline(points, count);
    dc.setPen(saved);
    hotSpotShown = true;
    if (Is3D())
        PopClip(dc);
}

void MapDraw::DrawRegion(const QRect& rect) {
    TRACE_OP(3, "MapDraw::DrawRegion");
    UnshareBackBuffer();
    const int sx = ScrollPixelX();
    const int sy = ScrollPixelY();
    const QRect shown = rect.translated(-sx, -sy) & viewport()->rect();
    // The pixels are the store's, which the buffer only shows: nothing to detach.
    uchar* bits = const_cast<uchar*>(backBuffer->constBits());
    QPainter dc(backBuffer.get());
    direct = {&dc, bits, backBuffer->bytesPerLine(), QRect()};
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setBackgroundMode(Qt::OpaqueMode);
    dc.setPen(Qt::black);
    dc.setBackground(Qt::white);
    PushClip(dc, QRegion(shown));
    dc.translate(-sx, -sy);
    DrawLayers(dc, rect);
    // The outline lies within the hex's redraw rectangle; stroked outside the clip it would cost as much
    // and set nothing.
    if (!Is3D() && hotSpotShown && HexRect(currentX, currentY).intersects(rect))
        DrawHotSpot(dc);
    // Every text and line over the ground that reaches into the rectangle is drawn again, clipped to
    // it: past it a text would cover what was drawn after it, and one left out would be cut.
    DrawWireMarks(dc, rect);
    DrawElevations(dc, rect);
    DrawCoordinates(dc, rect);
    DrawLinkGraph(dc);
    if (labelMode > 0)
        DrawLabelsOver(dc, rect);
    DrawHexMessage(dc);
    PopClip(dc);
    direct = DirectTarget();
}

// Each pixel of the noted area once: the joined rectangles' union, as its rectangles, which share no
// pixel.
void MapDraw::FlushRedraws() {
    TRACE_OP(2, "MapDraw::FlushRedraws");
    if (heldRedraws.Rects().empty() || !backBuffer)
        return;
    const RectGroups noted = std::exchange(heldRedraws, RectGroups());
    QRegion area;
    for (const QRect& rect : noted.Rects())
        area += rect;
    for (const QRect& rect : area)
        DrawRegion(rect);
}

void MapDraw::GrowBackBuffer() {
    TRACE_OP(2, "MapDraw::GrowBackBuffer");
    const QScreen* desktop = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = desktop ? desktop->size() : QSize();
    const QSize have = backBuffer ? backBuffer->size() : QSize(0, 0);
    const QSize want = have.expandedTo(screenSize).expandedTo(viewport()->size());
    if (backBuffer && want == have)
        return;
    auto store = std::make_shared<QImage>(want + QSize(2 * BackMargin, 2 * BackMargin), QImage::Format_RGB32);
    store->fill(Qt::black);
    if (backBuffer) {
        QPainter dc(store.get());
        dc.drawImage(BackMargin, BackMargin, *backBuffer);
    } else {
        backBuffer = std::make_unique<QImage>();
    }
    backStore.swap(store);
    PlaceBackBuffer(QPoint(BackMargin, BackMargin));
}

QRect MapDraw::HexAreaRect(int x, int y) const {
    TRACE_OP(4, "MapDraw::HexAreaRect");
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    const int left = std::max(cx - 2 * ColumnPitch(), 0);
    const int top = std::max(cy - 2 * RowPitch(), 0);
    return Span(left, top, cx + 2 * ColumnPitch(), cy + 2 * RowPitch());
}

QRect MapDraw::HexRect(int x, int y) const {
    TRACE_OP(4, "MapDraw::HexRect");
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    return Span(cx - ColumnPitch(), cy - RowPitch(), cx + ColumnPitch(), cy + RowPitch());
}

void MapDraw::HoldRedraws() {
    TRACE_OP(2, "MapDraw::HoldRedraws");
    ++redrawHolds;
}

QRegion MapDraw::LessHigherNeighbours(QRegion region, int x, int y) const {
    TRACE_OP(4, "MapDraw::LessHigherNeighbours");
    if (!Is3D())
        return region;
    const int level = LevelAt(x, y);
    for (int direction : {DirectionSet::DownLeft, DirectionSet::Down, DirectionSet::DownRight}) {
        int nx = 0;
        int ny = 0;
        if (!Neighbour(direction, x, y, nx, ny) || LevelAt(nx, ny) <= level)
            continue;
        QPoint body[MaxOutlinePoints];
        HexSlabPoints(body, nx, ny);
        const QPolygon polygon(QList<QPoint>(body, body + MaxOutlinePoints));
        region -= QRegion(polygon, Qt::OddEvenFill).translated(-ScrollPixelX(), -ScrollPixelY());
    }
    return region;
}

int MapDraw::OnCreate() {
    TRACE_OP(1, "MapDraw::OnCreate");
    if (Geometry::OnCreate() == -1)
        return -1;
    GrowBackBuffer();
    LoadSymbolSheets();
    LoadBitmaps();
    SetTimer(BlinkTimer, BlinkPeriod);
    return 0;
}

bool MapDraw::OnMap(int x, int y) const {
    return x >= 0 && y >= 0 && x < engine->width && y < engine->height;
}

// Every other tick draws the outline.
void MapDraw::OnTimer(int id) {
    TRACE_OP(3, "MapDraw::OnTimer");
    Geometry::OnTimer(id);
    if (id != BlinkTimer)
        return;
    hotSpotShown = !hotSpotShown;
    if (OnMap(currentX, currentY))
        RedrawHex(currentX, currentY);
}

void MapDraw::paintEvent(QPaintEvent* event) {
    TRACE_OP(3, "MapDraw::paintEvent");
    FlushRedraws();
    QPainter dc(viewport());
    if (!backBuffer) {
        dc.fillRect(event->rect(), viewport()->palette().brush(viewport()->backgroundRole()));
        return;
    }
    // Rectangles merged from redraws far apart would copy everything between them. Each is copied under
    // a clip of its own: under the event's clip of several rectangles the raster engine blends the
    // copy line by line, over 96 lines in its thread pool, where under one rectangle it copies memory.
    const bool several = event->region().rectCount() > 1;
    for (const QRect& rect : event->region()) {
        if (several)
            dc.setClipRect(rect);
        dc.drawImage(rect, *backBuffer, rect);
    }
}

void MapDraw::PlaceBackBuffer(QPoint origin) {
    TRACE_OP(2, "MapDraw::PlaceBackBuffer");
    backOrigin = origin;
    const qsizetype line = backStore->bytesPerLine();
    uchar* first = backStore->bits() + origin.y() * line + origin.x() * qsizetype{sizeof(uint32_t)};
    *backBuffer = QImage(
        first, backStore->width() - 2 * BackMargin, backStore->height() - 2 * BackMargin, line,
        QImage::Format_RGB32, [](void* store) { delete static_cast<std::shared_ptr<QImage>*>(store); },
        new std::shared_ptr<QImage>(backStore));
}

void MapDraw::PopClip(QPainter& dc) {
    TRACE_OP(4, "MapDraw::PopClip");
    clips.pop_back();
    if (clips.empty()) {
        dc.setClipping(false);
        if (&dc == direct.dc)
            direct.clip = backBuffer->rect();
        return;
    }
    if (&dc == direct.dc)
        direct.clip = SingleRect(clips.back()) & backBuffer->rect();
    const QTransform& at = dc.transform();
    dc.setClipRegion(clips.back().translated(-qRound(at.dx()), -qRound(at.dy())));
}

// The painter's clip is in its own coordinates: the region moves back by the translation in force.
void MapDraw::PushClip(QPainter& dc, QRegion region) {
    TRACE_OP(4, "MapDraw::PushClip");
    if (!clips.empty())
        region &= clips.back();
    const QTransform& at = dc.transform();
    dc.setClipRegion(region.translated(-qRound(at.dx()), -qRound(at.dy())));
    if (&dc == direct.dc)
        direct.clip = SingleRect(region) & backBuffer->rect();
    clips.push_back(std::move(region));
}

void MapDraw::RedrawAll() {
    TRACE_OP(2, "MapDraw::RedrawAll");
    if (redrawEnabled)
        RedrawRegion(VisibleMapRect());
}

void MapDraw::RedrawHex(int x, int y) {
    TRACE_OP(3, "MapDraw::RedrawHex");
    RedrawRegion(HexRect(x, y));
}

void MapDraw::RedrawHexArea(int x, int y) {
    TRACE_OP(3, "MapDraw::RedrawHexArea");
    RedrawRegion(HexAreaRect(x, y));
}

void MapDraw::RedrawRegion(const QRect& rect) {
    TRACE_OP(3, "MapDraw::RedrawRegion");
    if (!backBuffer)
        return;
    const QRect shown = rect.translated(-ScrollPixelX(), -ScrollPixelY()) & viewport()->rect();
    if (redrawHolds == 0) {
        DrawRegion(rect);
    } else {
        // A full redraw takes the place of everything noted.
        if (rect.contains(VisibleMapRect()))
            heldRedraws = RectGroups();
        heldRedraws.Add(rect);
    }
    // The event loop shows the buffer, one paint for every rectangle drawn since; whoever needs the
    // window at once (a scroll step, an animation frame, a wait) flushes it.
    if (!shown.isEmpty())
        viewport()->update(shown);
}

void MapDraw::ReleaseRedraws() {
    TRACE_OP(2, "MapDraw::ReleaseRedraws");
    if (--redrawHolds == 0)
        FlushRedraws();
}

void MapDraw::resizeEvent(QResizeEvent* event) {
    TRACE_OP(2, "MapDraw::resizeEvent");
    Geometry::resizeEvent(event);
    if (!backBuffer)
        return;
    FlushRedraws();
    GrowBackBuffer();
    ResetScrollRanges();
    RedrawAll();
}

void MapDraw::SetCurrentHexQuiet(int x, int y) {
    TRACE_OP(2, "MapDraw::SetCurrentHexQuiet");
    currentX = x;
    currentY = y;
    hotSpotShown = true;
}

void MapDraw::ShiftBackBuffer(int dx, int dy) {
    TRACE_OP(2, "MapDraw::ShiftBackBuffer");
    if (!backBuffer)
        return;
    // Nothing held is drawn first: the scroll origin has already moved, and the held area, in map
    // pixels, is drawn where the moved pixels put that part of the map.
    UnshareBackBuffer();
    const QPoint wanted = backOrigin - QPoint(dx, dy);
    if (QRect(0, 0, 2 * BackMargin + 1, 2 * BackMargin + 1).contains(wanted)) {
        PlaceBackBuffer(wanted);
        return;
    }
    const int W = std::min(viewport()->width(), backBuffer->width()) - std::abs(dx);
    const int H = std::min(viewport()->height(), backBuffer->height()) - std::abs(dy);
    const QPoint middle(BackMargin, BackMargin);
    if (W > 0 && H > 0) {
        const QPoint from = backOrigin + QPoint(std::max(-dx, 0), std::max(-dy, 0));
        const QPoint to = middle + QPoint(std::max(dx, 0), std::max(dy, 0));
        const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(W);
        // Rows go in the order that never overwrites a row still to be read.
        const bool down = to.y() > from.y();
        for (int i = 0; i < H; ++i) {
            const int row = down ? H - 1 - i : i;
            const auto* source = reinterpret_cast<const uint32_t*>(backStore->constScanLine(from.y() + row));
            auto* target = reinterpret_cast<uint32_t*>(backStore->scanLine(to.y() + row));
            std::memmove(target + to.x(), source + from.x(), bytes);
        }
    }
    PlaceBackBuffer(middle);
}

// Drawing into a shared buffer would detach the painter's pixels from the store, which the straight
// sprite copies, the next scroll and the window still read: the store is what must not be shared.
void MapDraw::UnshareBackBuffer() {
    TRACE_OP(3, "MapDraw::UnshareBackBuffer");
    if (backBuffer->isDetached())
        return;
    backStore = std::make_shared<QImage>(backStore->copy());
    PlaceBackBuffer(backOrigin);
}

QRect MapDraw::VisibleMapRect() const {
    return viewport()->rect().translated(ScrollPixelX(), ScrollPixelY());
}

/*
 * Lays a sub-map rectangle, held in hex units, over the inherited map and overview drawing, and
 * turns mouse presses into calls of stored callbacks. Both drawing overrides let the base class
 * paint first, then add their marks from the same rectangle. A press is stored in map pixels
 * before its callback runs, so the callback can already read the new click. That stored click also
 * decides which hex a zoom change holds on to.
 */
#include "MapEdit.h"

#include "Control.h"
#include "Logging.h"

#include <QMouseEvent>
#include <QPainter>

MapEdit::MapEdit(Control* engine_, QWidget* parent) : JumpMap(engine_, parent), submap_(0, 0, 0, 0) {
    TRACE_OP(1, "MapEdit::MapEdit");
}

MapEdit::~MapEdit() {
    TRACE_OP(1, "MapEdit::~MapEdit");
}

void MapEdit::DrawJumpMap(QPainter& dc, int w, int h) {
    TRACE_OP(1, "MapEdit::DrawJumpMap");
    JumpMap::DrawJumpMap(dc, w, h);
    const QRect frame = JumpFrame(w, h);
    if (frame.isNull())
        return;
    // Save and restore keep the green pen from leaking into the caller's later drawing; without a
    // brush, the overview inside the frame stays visible.
    dc.save();
    dc.setPen(QPen(QColor(FrameColour), FrameWidth));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(frame);
    dc.restore();
}

void MapEdit::DrawLayers(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "MapEdit::DrawLayers");
    JumpMap::DrawLayers(dc, rect);
    DrawSubmapFrame(dc, rect);
}

void MapEdit::DrawSubmapFrame(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "MapEdit::DrawSubmapFrame");
    if (submap_.width() <= 0 || submap_.height() <= 0)
        return;
    const HexRange range = HexRangeOfRect(rect);
    for (int x = range.x0; x < range.x0 + range.columns; ++x) {
        for (int y = range.y0; y < range.y0 + range.rows; ++y) {
            if (!InSubmap(x, y))
                DrawImpassableMark(dc, x, y);
        }
    }
}

// The far edges are exclusive: with x 10 and width 5, columns 10 to 14 are inside and 15 is not.
bool MapEdit::InSubmap(int x, int y) const {
    return x >= submap_.x() && y >= submap_.y() && x < submap_.x() + submap_.width() &&
           y < submap_.y() + submap_.height();
}

// Integer arithmetic, the division last.
QRect MapEdit::JumpFrame(int w, int h) const {
    if (submap_.width() <= 0 || submap_.height() <= 0 || engine->width <= 0 || engine->height <= 0)
        return QRect();
    // Dividing first would lose precision: for w 200, a map 60 hexes wide and x 10, this gives
    // 2000 / 60 = 33, not 3 * 10 = 30.
    const int left = w * submap_.x() / engine->width;
    const int right = w * (submap_.x() + submap_.width()) / engine->width;
    const int top = h * submap_.y() / engine->height;
    const int bottom = h * (submap_.y() + submap_.height()) / engine->height;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void MapEdit::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->modifiers(), at);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(event->modifiers(), at);
}

void MapEdit::OnLButtonDown(Qt::KeyboardModifiers keys, const QPoint& at) {
    TRACE_OP(1, "MapEdit::OnLButtonDown");
    RememberClick(at + QPoint(ScrollPixelX(), ScrollPixelY()));
    // Ctrl is tested first, so it wins when both keys are held, but without a Ctrl callback the
    // Shift one still gets its turn.
    if (keys.testFlag(Qt::ControlModifier) && ctrlLeft_)
        Run(ctrlLeft_);
    else if (keys.testFlag(Qt::ShiftModifier) && shiftLeft_)
        Run(shiftLeft_);
    else
        Run(left_);
}

void MapEdit::OnRButtonDown(Qt::KeyboardModifiers keys, const QPoint& at) {
    TRACE_OP(1, "MapEdit::OnRButtonDown");
    RememberClick(at + QPoint(ScrollPixelX(), ScrollPixelY()));
    if (keys.testFlag(Qt::ShiftModifier) && shiftRight_)
        Run(shiftRight_);
    else
        Run(right_);
}

void MapEdit::RememberClick(const QPoint& mapPixel) {
    TRACE_OP(2, "MapEdit::RememberClick");
    // Must come before the assignment below, or both fields would hold the new click.
    previousClick_ = click_;
    click_ = mapPixel;
}

void MapEdit::Run(const std::unique_ptr<Callbackk>& callback) {
    if (callback)
        callback->Call();
}

void MapEdit::SetCurrentHexAt(const QPoint& mapPixel) {
    TRACE_OP(1, "MapEdit::SetCurrentHexAt");
    JumpToPixel(mapPixel.x(), mapPixel.y());
    // Written directly rather than through RememberClick, so the previous click is kept.
    click_ = QPoint(HexCentreX(currentX, currentY), HexCentreY(currentX, currentY));
}

void MapEdit::SetSubmapRect(int x, int y, int width, int height) {
    TRACE_OP(1, "MapEdit::SetSubmapRect");
    submap_ = QRect(x, y, width, height);
}

void MapEdit::SetZoomLevel(int level) {
    TRACE_OP(1, "MapEdit::SetZoomLevel");
    int x = 0;
    int y = 0;
    // The hex must be found before the mode changes, while the click's pixels still fit the old
    // scale; its centre is then taken again in the new one.
    PixelToHex(click_.x(), click_.y(), x, y);
    SetViewModeAt(level, x, y);
    click_ = QPoint(HexCentreX(x, y), HexCentreY(x, y));
}

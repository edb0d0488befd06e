/*
 * Turns mouse events into a current or target hex and a report to the owner, and moves the view to
 * a hex by steps or in one jump. A handler sets the hexes before it calls Report, because the
 * callbacks get no arguments and read them from the view. Two flags carry state between events:
 * buttonDown, set by a left press and cleared by the release, decides whether a release can be a
 * drop, and roaming, ended by a left press, decides whether mouse moves count.
 */
#include "MapCopy.h"

#include "Control.h"
#include "Logging.h"
#include "xmfc/Callback.h"

#include <QMouseEvent>
#include <algorithm>

MapCopy::MapCopy(Control* engine_, QWidget* parent) : JumpMap(engine_, parent) {
    TRACE_OP(1, "MapCopy::MapCopy");
    // Roaming follows the mouse without a button held.
    viewport()->setMouseTracking(true);
}

MapCopy::~MapCopy() = default;

bool MapCopy::AtTopSpeed() const {
    // An empty std::function throws when called, so it is tested first.
    return topSpeed && topSpeed();
}

void MapCopy::ChangeView(int mode, bool keepWindowCentre, bool atCursor) {
    TRACE_OP(1, "MapCopy::ChangeView");
    if (atCursor) {
        SetViewModeKeepCursor(mode);
        return;
    }
    if (!keepWindowCentre) {
        SetViewModeAt(mode, currentX, currentY);
        return;
    }
    int w = 0;
    int h = 0;
    // The counts are taken before the mode changes: from column 20 with 30 whole columns in the
    // window, the hex kept is in column 35.
    WindowHexCounts(w, h);
    SetViewModeAt(mode, columnPos + w / 2, rowPos + h / 2);
}

// Mode 3 alone takes the 50 sheet. The view keeps ownership and LoadAnimationSheets replaces the
// sheet, so the pointer must not be held across a reload.
const XCBitmap* MapCopy::ExplosionSheet() const {
    return viewMode == 3 ? explosions50.get() : explosions100.get();
}

const XCBitmap* MapCopy::FiringSheet() const {
    return viewMode == 3 ? firing50.get() : firing100.get();
}

void MapCopy::HexAt(const QPoint& at, int& x, int& y) const {
    PixelToHex(at.x() + ScrollPixelX(), at.y() + ScrollPixelY(), x, y);
}

// Where both axes change the plain scroll draws everything again, and smooth scroll goes by strips: the
// same pictures, without the flush of each step.
void MapCopy::JumpTo(int column, int row) {
    TRACE_OP(2, "MapCopy::JumpTo");
    column = std::min(column, lastColumn);
    row = std::min(row, lastRow);
    if (smoothScroll || column == columnPos || row == rowPos) {
        ScrollToColumn(column);
        ScrollToRow(row);
        return;
    }
    // Both positions are set before the one redraw, and the listener is told last, when both hold.
    SetHorizontalPos(column);
    SetVerticalPos(row);
    RedrawAll();
    viewport()->update();
    if (scrollListener)
        scrollListener->Call();
}

void MapCopy::LoadAnimationSheets() {
    TRACE_OP(1, "MapCopy::LoadAnimationSheets");
    explosions100 = LoadSheet("3DExplosions100.bmp");
    explosions50 = LoadSheet("3DExplosions50.bmp");
    firing100 = LoadSheet("3DFiring100.bmp");
    firing50 = LoadSheet("3DFiring50.bmp");
}

void MapCopy::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint());
}

void MapCopy::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(event->position().toPoint());
}

void MapCopy::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(event->position().toPoint());
}

void MapCopy::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
}

int MapCopy::OnCreate() {
    TRACE_OP(1, "MapCopy::OnCreate");
    if (JumpMap::OnCreate() == -1)
        return -1;
    LoadAnimationSheets();
    return 0;
}

// The press already made the hex current.
void MapCopy::OnLButtonDblClk(const QPoint& at) {
    TRACE_OP(1, "MapCopy::OnLButtonDblClk");
    // Qt sends press, release, double click, release; the first release cleared the mark, so it is
    // set again and a drag from the second press can end in a drop.
    buttonDown = true;
    Report(doubleClickCallback);
}

void MapCopy::OnLButtonDown(const QPoint& at) {
    TRACE_OP(1, "MapCopy::OnLButtonDown");
    roaming = false;
    int x = 0;
    int y = 0;
    HexAt(at, x, y);
    buttonDown = true;
    // A press on the hex already current skips the redraw but is still reported.
    if (x != currentX || y != currentY)
        SetCurrentHex(x, y);
    Report(selectCallback);
}

// A drop needs the press's mark and another hex; there is no distance threshold.
void MapCopy::OnLButtonUp(const QPoint& at) {
    TRACE_OP(1, "MapCopy::OnLButtonUp");
    HexAt(at, targetX, targetY);
    // The mark is cleared before the callback runs. Pressed on (5, 5) and released on (6, 5), the
    // drop has (5, 5) as current and (6, 5) as target; a release without a press only sets the
    // target.
    const bool pressed = buttonDown;
    buttonDown = false;
    if (pressed && (targetX != currentX || targetY != currentY))
        Report(dropCallback);
}

void MapCopy::OnMouseMove(const QPoint& at) {
    TRACE_OP(3, "MapCopy::OnMouseMove");
    if (!roaming)
        return;
    int x = 0;
    int y = 0;
    HexAt(at, x, y);
    if (x == currentX && y == currentY)
        return;
    SetCurrentHex(x, y);
    Report(selectCallback);
}

void MapCopy::OnRButtonDown(const QPoint& at) {
    TRACE_OP(1, "MapCopy::OnRButtonDown");
    // The current hex stays, so the callback sees both it and the clicked one.
    HexAt(at, targetX, targetY);
    Report(rightClickCallback);
}

void MapCopy::RedrawArea(int x, int y) {
    TRACE_OP(2, "MapCopy::RedrawArea");
    RedrawHexArea(x, y);
}

void MapCopy::RedrawHexList(const HexPositions& hexes) {
    TRACE_OP(2, "MapCopy::RedrawHexList");
    for (const ListNode<HexPair>* node = hexes.head; node; node = node->next)
        RedrawHex(node->value.x, node->value.y);
}

void MapCopy::Report(const std::unique_ptr<Callbackk>& callback) {
    if (callback)
        callback->Call();
}

void MapCopy::ScrollToHex(int x, int y, bool centre) {
    TRACE_OP(4, "MapCopy::ScrollToHex");
    int w = 0;
    int h = 0;
    WindowHexCounts(w, h);
    int column = columnPos;
    int row = rowPos;
    if (centre) {
        column = x - w / 2;
        row = y - h / 2;
    } else {
        // With w = 40 and column = 10 the middle half runs from 20 to 40: x = 15 gives column 5
        // and x = 50 gives 20, which puts the hex on the nearer edge of that half.
        if (x < column + w / 4)
            column = x - w / 4;
        else if (column + 3 * w / 4 < x)
            column = x - 3 * w / 4;
        if (y < row + h / 4)
            row = y - h / 4;
        else if (row + 3 * h / 4 < y)
            row = y - 3 * h / 4;
    }
    // std::clamp needs an upper bound not below the lower one, hence the max for a negative
    // lastColumn.
    column = std::clamp(column, 0, std::max(lastColumn, 0));
    row = std::clamp(row, 0, std::max(lastRow, 0));
    if (AtTopSpeed()) {
        JumpTo(column, row);
        return;
    }
    if (!smoothScroll) {
        ScrollTo(column, row);
        return;
    }
    // c is counted apart from columnPos, so the loop ends even if ScrollTo stops elsewhere.
    for (int c = columnPos; c != column;) {
        c += column > c ? 1 : -1;
        ScrollTo(c, rowPos);
    }
    for (int r = rowPos; r != row;) {
        r += row > r ? 1 : -1;
        ScrollTo(column, r);
    }
}

void MapCopy::SetDoubleClickCallback(Callbackk* callback) {
    doubleClickCallback.reset(callback);
}

void MapCopy::SetDropCallback(Callbackk* callback) {
    dropCallback.reset(callback);
}

void MapCopy::SetRightClickCallback(Callbackk* callback) {
    rightClickCallback.reset(callback);
}

void MapCopy::SetRoamingMode() {
    TRACE_OP(1, "MapCopy::SetRoamingMode");
    roaming = true;
}

void MapCopy::SetSelectCallback(Callbackk* callback) {
    selectCallback.reset(callback);
}

void MapCopy::SetTopSpeedQuery(std::function<bool()> query) {
    topSpeed = std::move(query);
}

// With 12 columns of 32-pixel cells, index 14 is column 2, row 1, at (64, 32).
QPoint MapCopy::SymbolCellOrigin(int index) const {
    const int size = MapCopy::SymbolCellSize();
    return QPoint(size * (index % media::SymbolColumns), size * (index / media::SymbolColumns));
}

int MapCopy::SymbolCellSize() const {
    return viewMode == 2 && HasMagnifiedSymbols() ? media::SymbolCellMag : media::SymbolCell;
}

void MapCopy::WindowHexCounts(int& columns, int& rows) const {
    columns = std::min(viewport()->width() / ColumnPitch(), engine->width);
    rows = std::min(viewport()->height() / RowPitch(), engine->height);
}

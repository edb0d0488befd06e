/*
 * Scrolls a viewport by whole cells, with columnPos and rowPos as the position and the scroll bars
 * set to follow them. Bar actions, arrow keys and the auto-scroll timer all pass through OnHScroll
 * or OnVScroll, where ScrollTarget works out the wanted cell and ScrollToColumn or ScrollToRow
 * limits it, moves the picture and calls the listener. ScrollTo uses the same path except when
 * both axes change. The range setters supply the cell sizes and limits the rest relies on.
 */
#include "xmfc/XCScroller.h"

#include "Logging.h"
#include "xmfc/XCBandedStyle.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>

XCScroller::XCScroller(QWidget* parent)
    : QAbstractScrollArea(parent), timers_(this, [this](int id) { OnTimer(id); }) {
    TRACE_OP(1, "XCScroller::XCScroller");
    // The pause flag is shared by the whole program, so making a scroller also ends a pause set
    // elsewhere.
    qx::_pause_auto_scrollX = false;
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The scroller owns the style, made after the scroll bars and so deleted after them.
    auto* barStyle = new XCBandedStyle;
    barStyle->setParent(this);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setStyle(barStyle);
        // One step of a bar is one cell, as the bars count columns and rows, not pixels.
        bar->setSingleStep(1);
        const bool horizontal = bar == horizontalScrollBar();
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, horizontal](int action) { OnScrollBarAction(horizontal, action); });
    }
}

XCScroller::~XCScroller() {
    TRACE_OP(1, "XCScroller::~XCScroller");
}

// Called by ScrollToColumn once the pixels have moved, with columnPos already at the new column.
void XCScroller::AfterScrollX(int) {
    TRACE_OP(4, "XCScroller::AfterScrollX");
}

void XCScroller::AfterScrollY(int) {
    TRACE_OP(4, "XCScroller::AfterScrollY");
}

// One step scrolls at most one cell on one axis. The band rules test the client rectangle with its
// right and bottom edges outside it, as the cursor can never rest on them.
// Runs every 50 ms while auto-scroll is on, so it writes no trace.
void XCScroller::AutoScrollStep() {
    if (!autoScroll || qx::_pause_auto_scrollX)
        return;
    // Type 2 scrolls near the edges of the viewport; other types scroll at the edges of the
    // screen.
    if (qx::_scrolling_type == 2) {
        const QRect client = viewport()->rect();
        const QPoint at = viewport()->mapFromGlobal(CursorPosition());
        if (!client.contains(at))
            return;
        // The band comes from the profile, which may hold any number: the sums are taken in 64 bits.
        const int64_t band = edgeBand;
        // One past the last pixel. In a viewport 800 wide with a band of 20, x from 0 to 20
        // scrolls left and x from 780 to 799 scrolls right. The first match wins, so a corner goes
        // left before up or down, and up or down before right.
        const int64_t right = client.left() + client.width();
        const int64_t bottom = client.top() + client.height();
        if (at.x() <= client.left() + band)
            LineLeft();
        else if (at.y() <= client.top() + band)
            LineUp();
        else if (at.y() >= bottom - band)
            LineDown();
        else if (at.x() >= right - band)
            LineRight();
        return;
    }
    // Unlike the sums above, QRect's right and bottom are the last pixels inside: 1919 for a
    // screen 1920 wide starting at 0, which the cursor can reach.
    const QRect screen = ScreenRect();
    const QPoint at = CursorPosition();
    if (at.x() <= screen.left())
        LineLeft();
    else if (at.y() <= screen.top())
        LineUp();
    else if (at.x() >= screen.right())
        LineRight();
    else if (at.y() >= screen.bottom())
        LineDown();
}

void XCScroller::BeforeScrollX(int) {
    TRACE_OP(4, "XCScroller::BeforeScrollX");
}

void XCScroller::BeforeScrollY(int) {
    TRACE_OP(4, "XCScroller::BeforeScrollY");
}

int XCScroller::Create() {
    TRACE_OP(1, "XCScroller::Create");
    if (created_)
        return 0;
    // Set before OnCreate, so a call to Create from within it returns at once.
    created_ = true;
    return OnCreate();
}

// Runs every 50 ms while auto-scroll is on, so it writes no trace.
QPoint XCScroller::CursorPosition() const {
    return QCursor::pos();
}

// Returns true for an arrow key even when the view is already at its limit and does not move.
bool XCScroller::LineByArrowKey(int key) {
    TRACE_OP(4, "XCScroller::LineByArrowKey");
    switch (key) {
    case Qt::Key_Left:
        LineLeft();
        return true;
    case Qt::Key_Up:
        LineUp();
        return true;
    case Qt::Key_Right:
        LineRight();
        return true;
    case Qt::Key_Down:
        LineDown();
        return true;
    default:
        return false;
    }
}

void XCScroller::LineDown() {
    TRACE_OP(4, "XCScroller::LineDown");
    OnVScroll(SB_LINEDOWN, 0);
    // After a pixel shift the uncovered strip is painted at once, so that quick steps do not leave
    // it blank.
    if (!redrawWhole)
        UpdateWindow();
}

void XCScroller::LineLeft() {
    TRACE_OP(4, "XCScroller::LineLeft");
    // Both axes share one set of codes: line up means left here, and line down means right.
    OnHScroll(SB_LINEUP, 0);
    if (!redrawWhole)
        UpdateWindow();
}

void XCScroller::LineRight() {
    TRACE_OP(4, "XCScroller::LineRight");
    OnHScroll(SB_LINEDOWN, 0);
    if (!redrawWhole)
        UpdateWindow();
}

void XCScroller::LineUp() {
    TRACE_OP(4, "XCScroller::LineUp");
    OnVScroll(SB_LINEUP, 0);
    if (!redrawWhole)
        UpdateWindow();
}

int XCScroller::OnCreate() {
    TRACE_OP(1, "XCScroller::OnCreate");
    RestoreScrollBars();
    return 0;
}

// Codes outside the known range are ignored. The target may lie beyond the limits, since
// ScrollToColumn corrects it; thumbPosition counts only for the two thumb codes.
void XCScroller::OnHScroll(int code, int thumbPosition) {
    TRACE_OP(4, "XCScroller::OnHScroll");
    if (code != SB_ENDSCROLL && code >= SB_LINEUP && code <= SB_BOTTOM)
        ScrollToColumn(ScrollTarget(code, thumbPosition, columnPos, columnsPerPage, lastColumn));
}

// Qt moves a scroll bar's slider itself after reporting the action; it is set to where the view went.
void XCScroller::OnScrollBarAction(bool horizontal, int action) {
    TRACE_OP(4, "XCScroller::OnScrollBarAction");
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    int code = SB_ENDSCROLL;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    if (horizontal) {
        // Qt has already moved the slider position when it reports an action, but not yet the
        // value. Only a drag uses it; the other codes reckon from columnPos.
        OnHScroll(code, bar->sliderPosition());
        bar->setSliderPosition(columnPos);
    } else {
        OnVScroll(code, bar->sliderPosition());
        bar->setSliderPosition(rowPos);
    }
}

void XCScroller::OnTimer(int id) {
    TRACE_OP(4, "XCScroller::OnTimer");
    if (id == AutoScrollTimer)
        AutoScrollStep();
}

void XCScroller::OnVScroll(int code, int thumbPosition) {
    TRACE_OP(4, "XCScroller::OnVScroll");
    if (code != SB_ENDSCROLL && code >= SB_LINEUP && code <= SB_BOTTOM)
        ScrollToRow(ScrollTarget(code, thumbPosition, rowPos, rowsPerPage, lastRow));
}

// The timer keeps running while paused; AutoScrollStep returns early. The flag is shared, so this
// pauses every scroller.
void XCScroller::PauseAutoScroll(bool on) {
    TRACE_OP(1, "XCScroller::PauseAutoScroll");
    qx::_pause_auto_scrollX = on;
}

// With redrawWhole set, ScrollToColumn and ScrollToRow call this in place of shifting pixels, and
// ask for no other repaint themselves.
void XCScroller::RedrawAll() {
    TRACE_OP(1, "XCScroller::RedrawAll");
}

void XCScroller::RestoreScrollBars() {
    TRACE_OP(1, "XCScroller::RestoreScrollBars");
    // The range goes first, because a bar cuts a new value to the range it has at that moment.
    horizontalScrollBar()->setRange(0, lastColumn);
    horizontalScrollBar()->setPageStep(std::max(columnsPerPage, 1));
    horizontalScrollBar()->setValue(columnPos);
    verticalScrollBar()->setRange(0, lastRow);
    verticalScrollBar()->setPageStep(std::max(rowsPerPage, 1));
    verticalScrollBar()->setValue(rowPos);
}

// Runs every 50 ms while auto-scroll is on, so it writes no trace.
QRect XCScroller::ScreenRect() const {
    const QScreen* desktop = screen();
    return desktop ? desktop->geometry() : QRect();
}

// Qt calls this when a bar's value changes. The view has been moved by then, so the base class's
// full viewport update is left out.
void XCScroller::scrollContentsBy(int, int) {
    TRACE_OP(4, "XCScroller::scrollContentsBy");
}

// Gives the wanted cell without limiting it: page up from 2 with 10 cells a page gives -8, which
// the caller's scroll turns into 0. A viewport smaller than one cell has 0 cells a page, so paging
// stays put.
int XCScroller::ScrollTarget(int code, int thumbPosition, int position, int perPage, int last) const {
    TRACE_OP(4, "XCScroller::ScrollTarget");
    switch (code) {
    case SB_LINEUP:
        return position - 1;
    case SB_LINEDOWN:
        return position + 1;
    case SB_PAGEUP:
        return position - perPage;
    case SB_PAGEDOWN:
        return position + perPage;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return last;
    default:
        return thumbPosition;
    }
}

// Moves by one cell take the line methods, longer moves on one axis take a thumb code, and moves
// on both axes redraw the whole view.
void XCScroller::ScrollTo(int column, int row) {
    TRACE_OP(4, "XCScroller::ScrollTo");
    // Limited before the comparisons, so a request past the end can still count as one step: with
    // lastRow 50 and rowPos 49, row 60 becomes 50 and takes LineDown.
    column = std::min(column, lastColumn);
    row = std::min(row, lastRow);
    if (column == columnPos && row == rowPos + 1) {
        LineDown();
    } else if (column == columnPos && row == rowPos - 1) {
        LineUp();
    } else if (row == rowPos && column == columnPos + 1) {
        LineRight();
    } else if (row == rowPos && column == columnPos - 1) {
        LineLeft();
    } else if (column == columnPos) {
        // Also reached when neither axis changes; ScrollToRow then returns early and only waiting
        // paints are carried out.
        OnVScroll(SB_THUMBPOSITION, row);
        UpdateWindow();
    } else if (row != rowPos) {
        // Both positions are set before anything is drawn, so the view never shows the halfway
        // cell and the listener is called once, not twice.
        SetHorizontalPos(column);
        SetVerticalPos(row);
        RedrawAll();
        viewport()->update();
        UpdateWindow();
        if (scrollListener)
            scrollListener->Call();
    } else {
        OnHScroll(SB_THUMBPOSITION, column);
        UpdateWindow();
    }
}

void XCScroller::ScrollToColumn(int column) {
    TRACE_OP(4, "XCScroller::ScrollToColumn");
    if (column <= 0 || lastColumn <= 0)
        column = 0;
    else if (column > lastColumn)
        column = lastColumn;
    // A move that ends where it began, such as a step past the edge, repaints nothing and does not
    // call the listener.
    if (column == columnPos)
        return;
    // Negative when moving right: from column 5 to 7 at 32 pixels each, dx is 32 * (5 - 7) = -64
    // and the picture shifts 64 pixels left.
    const int dx = pixelsPerColumn * (columnPos - column);
    columnPos = column;
    if (redrawWhole) {
        RedrawAll();
    } else {
        // Runs while the pixels are still in their old place, though columnPos is already the new
        // one.
        BeforeScrollX(dx);
        viewport()->scroll(dx, 0);
        AfterScrollX(dx);
    }
    if (scrollListener)
        scrollListener->Call();
    horizontalScrollBar()->setValue(columnPos);
}

// Works as ScrollToColumn does, on the other axis: from row 10 to 9 at 20 pixels each, dy is +20
// and the picture moves down.
void XCScroller::ScrollToRow(int row) {
    TRACE_OP(4, "XCScroller::ScrollToRow");
    if (row <= 0 || lastRow <= 0)
        row = 0;
    else if (row > lastRow)
        row = lastRow;
    if (row == rowPos)
        return;
    const int dy = pixelsPerRow * (rowPos - row);
    rowPos = row;
    if (redrawWhole) {
        RedrawAll();
    } else {
        BeforeScrollY(dy);
        viewport()->scroll(0, dy);
        AfterScrollY(dy);
    }
    // The listener finds rowPos updated, but the bar's value is set only after it returns.
    if (scrollListener)
        scrollListener->Call();
    verticalScrollBar()->setValue(rowPos);
}

void XCScroller::SetAutoScroll(bool on) {
    TRACE_OP(1, "XCScroller::SetAutoScroll");
    autoScroll = on;
    if (on) {
        SetTimer(AutoScrollTimer, AutoScrollPeriod);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return;
    }
    KillTimer(AutoScrollTimer);
    // Range changes made during auto-scroll were not passed to the bars, so they are brought up to
    // date before they can show again.
    RestoreScrollBars();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Stores the cursor for later, and shows it now only if its index is the current one.
void XCScroller::SetCursorAt(int index, const QCursor& cursor) {
    TRACE_OP(4, "XCScroller::SetCursorAt");
    if (index < 0 || index >= CursorCount)
        return;
    cursors[static_cast<size_t>(index)] = cursor;
    if (index == cursorIndex)
        viewport()->setCursor(cursor);
}

void XCScroller::SetCursorIndex(int index) {
    TRACE_OP(4, "XCScroller::SetCursorIndex");
    if (index == cursorIndex || index < 0 || index >= CursorCount)
        return;
    cursorIndex = index;
    // An index with no cursor stored gives the viewport back its inherited cursor.
    if (const std::optional<QCursor>& cursor = cursors[static_cast<size_t>(index)])
        viewport()->setCursor(*cursor);
    else
        viewport()->unsetCursor();
}

// Changes the position without moving pixels or calling the hooks or the listener, so the caller
// must repaint, as ScrollTo does. std::clamp needs lastColumn to be at least 0, which
// SetHorizontalRange ensures.
void XCScroller::SetHorizontalPos(int column) {
    TRACE_OP(4, "XCScroller::SetHorizontalPos");
    columnPos = std::clamp(column, 0, lastColumn);
    horizontalScrollBar()->setValue(columnPos);
}

// A cell size below one pixel is taken as one, so that no page size divides by zero.
void XCScroller::SetHorizontalRange(int pixels, int last) {
    TRACE_OP(1, "XCScroller::SetHorizontalRange");
    pixelsPerColumn = std::max(pixels, 1);
    lastColumn = std::max(last, 0);
    columnPos = std::min(columnPos, lastColumn);
    // Counts whole columns only: 300 pixels at 32 each give 9. The width is the present one, so a
    // resize calls for this method again.
    columnsPerPage = viewport()->width() / pixelsPerColumn;
    if (!autoScroll) {
        horizontalScrollBar()->setRange(0, lastColumn);
        horizontalScrollBar()->setPageStep(std::max(columnsPerPage, 1));
    }
}

void XCScroller::SetScrollListener(Callbackk* listener) {
    TRACE_OP(1, "XCScroller::SetScrollListener");
    // The scroller owns its listener: the previous one is destroyed here, and null leaves none.
    scrollListener.reset(listener);
}

void XCScroller::SetVerticalPos(int row) {
    TRACE_OP(4, "XCScroller::SetVerticalPos");
    rowPos = std::clamp(row, 0, lastRow);
    verticalScrollBar()->setValue(rowPos);
}

void XCScroller::SetVerticalRange(int pixels, int last) {
    TRACE_OP(1, "XCScroller::SetVerticalRange");
    pixelsPerRow = std::max(pixels, 1);
    lastRow = std::max(last, 0);
    // A shorter range pulls the position back inside it, but nothing is repainted and the listener
    // is not told.
    rowPos = std::min(rowPos, lastRow);
    rowsPerPage = viewport()->height() / pixelsPerRow;
    if (!autoScroll) {
        verticalScrollBar()->setRange(0, lastRow);
        verticalScrollBar()->setPageStep(std::max(rowsPerPage, 1));
    }
}

void XCScroller::showEvent(QShowEvent* event) {
    TRACE_OP(1, "XCScroller::showEvent");
    QAbstractScrollArea::showEvent(event);
    // Reached at each show; Create's own flag lets only the first one do the work.
    Create();
}

// Paints what is waiting to be painted now, rather than at the next turn of the event loop.
void XCScroller::UpdateWindow() {
    TRACE_OP(4, "XCScroller::UpdateWindow");
    // Only the window's update requests are sent, so no key or mouse event is handled in the
    // middle of a scroll.
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

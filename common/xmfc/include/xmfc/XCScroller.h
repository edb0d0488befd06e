#pragma once
// A child window that scrolls in whole cells (hex columns and rows) instead of pixels. A scroll moves
// the picture already drawn by the cell size and lets the derived view draw only the strip it
// uncovered; a jump on both axes redraws everything. With edge auto-scroll on, the view scrolls by
// itself while the mouse cursor rests at the screen's edge or in a band along the view's edges,
// unless a message box or file dialog is open.
#include "TimerTable.h"
#include "xmfc/Callback.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <array>
#include <memory>
#include <optional>

class XCScroller : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The codes of a scroll request, the same for both axes (up and left, down and right).
    enum ScrollCode {
        SB_LINEUP,
        SB_LINEDOWN,
        SB_PAGEUP,
        SB_PAGEDOWN,
        SB_THUMBPOSITION, // the thumb was let go at a position
        SB_THUMBTRACK,    // the thumb is being dragged
        SB_TOP,
        SB_BOTTOM,
        SB_ENDSCROLL,
    };
    static constexpr int AutoScrollTimer = 1;
    static constexpr int AutoScrollPeriod = 50; // milliseconds
    static constexpr int CursorCount = 9;

    explicit XCScroller(QWidget* parent = nullptr);
    ~XCScroller() override;

    // Before a horizontal scroll by dx pixels (positive when the content moves right): move the view's
    // off-screen picture.
    virtual void BeforeScrollX(int dx);
    virtual void BeforeScrollY(int dy);
    // After the content moved by dx: draw the strip it uncovered.
    virtual void AfterScrollX(int dx);
    virtual void AfterScrollY(int dy);
    virtual void RedrawAll();
    // The window's creation: sets both scroll bars; -1 fails it. Create runs it once; the first
    // showing does too.
    virtual int OnCreate();
    // Runs the auto-scroll step for its timer; other ids are the derived view's.
    virtual void OnTimer(int id);

    int Create();
    // An arrow key scrolls one line its way; false for any other key.
    bool LineByArrowKey(int key);
    void LineDown();
    void LineLeft();
    void LineRight();
    void LineUp();
    void OnHScroll(int code, int thumbPosition);
    void OnVScroll(int code, int thumbPosition);
    static void PauseAutoScroll(bool on);
    void ScrollTo(int column, int row);
    void ScrollToColumn(int column);
    void ScrollToRow(int row);
    void SetAutoScroll(bool on);
    // Puts a cursor into the table; the selected one shows over the view.
    void SetCursorAt(int index, const QCursor& cursor);
    void SetCursorIndex(int index);
    void SetHorizontalPos(int column);
    void SetHorizontalRange(int pixelsPerColumn, int lastColumn);
    void SetRedrawWhole(bool on) { redrawWhole = on; }
    // The scroller owns the listener and calls it after every scroll.
    void SetScrollListener(Callbackk* listener);
    void SetVerticalPos(int row);
    void SetVerticalRange(int pixelsPerRow, int lastRow);

    // Arming an id again replaces it; the view's own timers share the table with the auto-scroll timer.
    void SetTimer(int id, int milliseconds) { timers_.Set(id, milliseconds); }
    bool KillTimer(int id) { return timers_.Kill(id); }
    qx::TimerTable& Timers() { return timers_; }

    int ColumnPos() const { return columnPos; }
    int ColumnsPerPage() const { return columnsPerPage; }
    int CursorIndex() const { return cursorIndex; }
    int EdgeBand() const { return edgeBand; }
    bool IsAutoScroll() const { return autoScroll; }
    bool IsRedrawWhole() const { return redrawWhole; }
    int LastColumn() const { return lastColumn; }
    int LastRow() const { return lastRow; }
    int PixelsPerColumn() const { return pixelsPerColumn; }
    int PixelsPerRow() const { return pixelsPerRow; }
    int RowPos() const { return rowPos; }
    int RowsPerPage() const { return rowsPerPage; }
    void SetEdgeBand(int pixels) { edgeBand = pixels; }

protected:
    // The mouse cursor in screen coordinates, and the screen it moves on.
    virtual QPoint CursorPosition() const;
    virtual QRect ScreenRect() const;

    void AutoScrollStep();
    // The scroll bars report what the user did; the view moves itself.
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

    int rowPos = 0;
    int pixelsPerRow = 1;
    int lastRow = 0;
    int rowsPerPage = 0;
    int columnPos = 0;
    int pixelsPerColumn = 1;
    int lastColumn = 0;
    int columnsPerPage = 0;
    bool autoScroll = false;
    bool redrawWhole = false;
    std::array<std::optional<QCursor>, CursorCount> cursors;
    int cursorIndex = 0;
    std::unique_ptr<Callbackk> scrollListener;
    int edgeBand = 48;

private:
    void OnScrollBarAction(bool horizontal, int action);
    void RestoreScrollBars();
    int ScrollTarget(int code, int thumbPosition, int position, int perPage, int last) const;
    void UpdateWindow();

    qx::TimerTable timers_;
    bool created_ = false;
};

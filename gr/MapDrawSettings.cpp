// MapDraw: the switches the settings and View commands turn, the reset for a newly loaded scenario, the
// scroll ranges that follow the view mode and the window, and the view-mode changes around a hex.
#include "Control.h"
#include "Logging.h"
#include "MapDraw.h"

#include <QPainter>
#include <algorithm>

QPoint MapDraw::CentreOrigin(int x, int y) const {
    TRACE_OP(3, "MapDraw::CentreOrigin");
    const QSize counts = ClientHexCounts();
    return QPoint(std::clamp(x - counts.width() / 2, 0, std::max(LastColumn(), 0)),
                  std::clamp(y - counts.height() / 2, 0, std::max(LastRow(), 0)));
}

// In 3D a row less, for the lift of the hills.
QSize MapDraw::ClientHexCounts() const {
    TRACE_OP(3, "MapDraw::ClientHexCounts");
    const int columns = viewport()->width() / ColumnPitch() - 1;
    const int rows = viewport()->height() / RowPitch() - (Is3D() ? 2 : 1);
    return QSize(std::clamp(columns, 0, engine->width), std::clamp(rows, 0, engine->height));
}

void MapDraw::JumpToPixel(int px, int py) {
    TRACE_OP(1, "MapDraw::JumpToPixel");
    int x = 0;
    int y = 0;
    PixelToHex(px, py, x, y);
    const QPoint origin = CentreOrigin(x, y);
    ScrollTo(origin.x(), origin.y());
    SetCurrentHex(x, y);
}

void MapDraw::ResetScrollRanges() {
    TRACE_OP(2, "MapDraw::ResetScrollRanges");
    const QSize counts = ClientHexCounts();
    SetHorizontalRange(ColumnPitch(), engine->width - counts.width());
    SetVerticalRange(RowPitch(), engine->height - counts.height());
    const QPoint origin = CentreOrigin(currentX, currentY);
    ScrollTo(origin.x(), origin.y());
}

void MapDraw::SetAltLabelStyle(bool on) {
    TRACE_OP(1, "MapDraw::SetAltLabelStyle");
    altLabelStyle = on;
    RedrawAll();
}

// The overview picture shows the area lines too.
void MapDraw::SetAreas(bool on) {
    TRACE_OP(1, "MapDraw::SetAreas");
    areas = on;
    FreeJumpBitmap();
    RedrawAll();
}

// Without the blink the outline stays: it is drawn into the buffer now and shows with the next copy.
void MapDraw::SetBlink(bool on) {
    TRACE_OP(1, "MapDraw::SetBlink");
    blink = on;
    if (on) {
        SetTimer(BlinkTimer, BlinkPeriod);
        return;
    }
    KillTimer(BlinkTimer);
    hotSpotShown = true;
    if (!backBuffer)
        return;
    FlushRedraws();
    UnshareBackBuffer();
    QPainter dc(backBuffer.get());
    dc.translate(-ScrollPixelX(), -ScrollPixelY());
    DrawHotSpot(dc);
}

// Elevation numbers and coordinates share the hex centre with the modifiers.
void MapDraw::SetCombatModifiers(bool on) {
    TRACE_OP(1, "MapDraw::SetCombatModifiers");
    combatModifiers = on;
    elevations = false;
    coordinates = false;
    RedrawAll();
}

void MapDraw::SetContours(bool on, bool redraw) {
    TRACE_OP(1, "MapDraw::SetContours");
    contours = on;
    if (redraw)
        RedrawAll();
}

void MapDraw::SetElevations(bool on) {
    TRACE_OP(1, "MapDraw::SetElevations");
    elevations = on;
    coordinates = false;
    combatModifiers = false;
    RedrawAll();
}

void MapDraw::SetGroundCondition(int condition, bool redraw) {
    TRACE_OP(1, "MapDraw::SetGroundCondition");
    if (condition == groundCondition)
        return;
    groundCondition = condition;
    LoadConditions();
    FreeJumpBitmap();
    if (redraw)
        RedrawAll();
}

void MapDraw::SetHexOutlines(bool on) {
    TRACE_OP(1, "MapDraw::SetHexOutlines");
    hexOutlines = on;
    RedrawAll();
}

// The compass goes to the window's top-left hex, a row lower in an odd column, never row 0.
void MapDraw::SetLabelMode(int mode, bool redraw) {
    TRACE_OP(1, "MapDraw::SetLabelMode");
    labelMode = mode;
    if (mode > 0) {
        labelAnchorX = ColumnPos() + 1;
        labelAnchorY = RowPos() + (ColumnPos() + 1) % 2;
        if (labelAnchorY == 0)
            labelAnchorY = 1;
    }
    if (redraw)
        RedrawAll();
}

void MapDraw::SetLinkGraph(bool on) {
    TRACE_OP(1, "MapDraw::SetLinkGraph");
    linkGraph = on;
    RedrawAll();
}

void MapDraw::SetNightShading(bool on) {
    TRACE_OP(1, "MapDraw::SetNightShading");
    nightShading = on;
    RedrawAll();
}

void MapDraw::SetSlopes(bool on, bool redraw) {
    TRACE_OP(1, "MapDraw::SetSlopes");
    slopes = on;
    if (redraw)
        RedrawAll();
}

void MapDraw::SetViewModeAt(int mode, int x, int y) {
    TRACE_OP(1, "MapDraw::SetViewModeAt");
    redrawEnabled = false;
    viewMode = mode;
    ResetScrollRanges();
    const QSize counts = ClientHexCounts();
    SetHorizontalPos(x - counts.width() / 2);
    SetVerticalPos(y - counts.height() / 2);
    redrawEnabled = true;
    RedrawAll();
}

// The cursor's offset from the window's corner is kept in the new pitches: the hex under it stays.
void MapDraw::SetViewModeKeepCursor(int mode) {
    TRACE_OP(1, "MapDraw::SetViewModeKeepCursor");
    redrawEnabled = false;
    const QPoint cursor = viewport()->mapFromGlobal(CursorPosition());
    int hx = 0;
    int hy = 0;
    PixelToHex(cursor.x() + ScrollPixelX(), cursor.y() + ScrollPixelY(), hx, hy);
    viewMode = mode;
    ResetScrollRanges();
    int lift = cursor.y() - HalfRowPitch();
    if (hx % 2 == 0)
        lift -= HalfRowPitch();
    if (Is3D())
        lift -= RowPitch();
    SetHorizontalPos(hx - (cursor.x() - HalfColumnPitch()) / ColumnPitch());
    SetVerticalPos(hy - lift / RowPitch());
    redrawEnabled = true;
    RedrawAll();
}

// A new map: the hot spot at the corner, no message or link graph, the compass at (1, 1), and the
// region's sheets when the region changed.
void MapDraw::Startup() {
    TRACE_OP(1, "MapDraw::Startup");
    redrawEnabled = false;
    currentX = 0;
    currentY = 0;
    targetX = 0;
    targetY = 0;
    ResetScrollRanges();
    labelAnchorX = 1;
    labelAnchorY = 1;
    message = "";
    messageX = -1;
    messageY = -1;
    if (engine->region != loadedRegion) {
        loadedRegion = engine->region;
        LoadBitmaps();
    }
    linkGraph = false;
    redrawEnabled = true;
    RedrawAll();
}

void MapDraw::ToggleCoordinates() {
    TRACE_OP(1, "MapDraw::ToggleCoordinates");
    coordinates = !coordinates;
    elevations = false;
    combatModifiers = false;
    RedrawAll();
}

#include "MapDraw.h"

#include "Logging.h"

MapDraw::MapDraw(Control* engine_, QWidget* parent)
    : Geometry(engine_, parent), layout(AltSheetLayout ? &media::AlternativeLayout : &media::DefaultLayout) {
    TRACE_OP(1, "MapDraw::MapDraw");
}

MapDraw::~MapDraw() {
    // The status bar may still ask for the shared sheet while the window closes.
    if (SharedSymbolSheet && SharedSymbolSheet == symbolsLarge.get())
        SharedSymbolSheet = nullptr;
}

bool MapDraw::BridgeDamaged(int x, int y, DirectionSet direction) const {
    return false;
}

void MapDraw::DrawLabels(QPainter& dc, bool wholeMap) {
    TRACE_OP(1, "MapDraw::DrawLabels");
}

// In 3D the hot spot lies under the counters the layers above draw.
void MapDraw::DrawLayers(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "MapDraw::DrawLayers");
    DrawHexByHex(dc, rect);
    if (Is3D() && hotSpotShown)
        DrawHotSpot(dc);
}

void MapDraw::FreeJumpBitmap() {}

bool MapDraw::HexBridgeWired(int x, int y) const {
    return false;
}

bool MapDraw::HexDamaged(int x, int y) const {
    return false;
}

bool MapDraw::HexRailOut(int x, int y) const {
    return false;
}

bool MapDraw::HexRubble(int x, int y) const {
    return false;
}

DirectionSet MapDraw::HexsideFerries(int x, int y) const {
    return DirectionSet(0);
}

DirectionSet MapDraw::HexsideTankDitches(int x, int y) const {
    return DirectionSet(0);
}

bool MapDraw::HexsideWiredBridge(int x, int y, DirectionSet direction) const {
    return false;
}

bool MapDraw::HexTrench(int x, int y) const {
    return false;
}

int MapDraw::HexValue(int x, int y) const {
    return -1;
}

// The old hex is redrawn without the outline, the new one with it.
void MapDraw::SetCurrentHex(int x, int y) {
    TRACE_OP(2, "MapDraw::SetCurrentHex");
    if (x != currentX || y != currentY) {
        const int oldX = currentX;
        const int oldY = currentY;
        currentX = x;
        currentY = y;
        hotSpotShown = true;
        RedrawHex(oldX, oldY);
    }
    RedrawHex(currentX, currentY);
}

void MapDraw::Startup() {
    TRACE_OP(1, "MapDraw::Startup");
}

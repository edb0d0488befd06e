#include "MapDraw.h"

#include "Logging.h"
#include "Misc.h"
#include "xmfc/Gdi.h"

namespace {

// Drawn without smoothing, as everything on the map: the texts keep their exact colours.
QFont Font(const char* face, int height, bool bold) {
    QFont font = *NewFont(face, height, 0, 0, 0, bold ? 700 : 0, 0, false, false, false, 0, 0, 0, 0);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

MapDraw::MapDraw(Control* engine_, QWidget* parent)
    : Geometry(engine_, parent), layout(AltSheetLayout ? &media::AlternativeLayout : &media::DefaultLayout) {
    TRACE_OP(1, "MapDraw::MapDraw");
    gridPen = IsWWI() ? QPen(QColor(122, 122, 122), 1) : QPen(QColor(99, 99, 99), 1);
    const QColor gold(255, 215, 0);
    const QColor light(244, 239, 239);
    framePens = {QPen(gold, 2), QPen(light, 2), QPen(gold, 1), QPen(light, 1)};
    messageFont = Font("MS Shell Dlg 2", 16, true);
    labelFonts = {Font("Arial", 16, false), Font("Arial", 20, true), Font("Arial", 24, true),
                  Font("Arial", 36, true)};
    smallFonts = {Font("Arial", 8, false), Font("Arial", 11, false), Font("Arial", 14, false)};
    // The window's picture comes whole from the back buffer: nothing under it needs painting first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

MapDraw::~MapDraw() {
    // The status bar may still ask for the shared sheet while the window closes.
    if (SharedSymbolSheet && SharedSymbolSheet == symbolsLarge.get())
        SharedSymbolSheet = nullptr;
}

bool MapDraw::BridgeDamaged(int x, int y, DirectionSet direction) const {
    return false;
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

#include "ForcesDraw.h"

#include "Control.h"
#include "Logging.h"

namespace {

// The engine sizes its grids when a battle is loaded; until then a hex may lie outside them.
template <class Grid> bool Holds(const Grid& grid, int x, int y) {
    return x >= 0 && y >= 0 && x < grid.Width() && y < grid.Height();
}

template <class Grid> DirectionSet SetAt(const Grid& grid, int x, int y) {
    return Holds(grid, x, y) ? grid(x, y) : DirectionSet(0);
}

} // namespace

ForcesDraw::ForcesDraw(Control* engine_, QWidget* parent) : MapCopy(engine_, parent) {
    TRACE_OP(1, "ForcesDraw::ForcesDraw");
}

ForcesDraw::~ForcesDraw() = default;

bool ForcesDraw::BridgeDamaged(int x, int y, DirectionSet direction) const {
    return SetAt(engine->bridgeDamage, x, y).Contains(direction);
}

int ForcesDraw::Flags(int x, int y) const {
    return Holds(engine->hexFlags, x, y) ? engine->hexFlags(x, y) : 0;
}

bool ForcesDraw::HexBridgeWired(int x, int y) const {
    return (Flags(x, y) & ::HexBridgeWired) != 0;
}

bool ForcesDraw::HexDamaged(int x, int y) const {
    return (Flags(x, y) & HexBridgeDamaged) != 0;
}

bool ForcesDraw::HexRailOut(int x, int y) const {
    return (Flags(x, y) & HexRailCut) != 0;
}

bool ForcesDraw::HexRubble(int x, int y) const {
    return (Flags(x, y) & ::HexRubble) != 0;
}

DirectionSet ForcesDraw::HexsideFerries(int x, int y) const {
    return SetAt(engine->ferries, x, y);
}

DirectionSet ForcesDraw::HexsideTankDitches(int x, int y) const {
    return SetAt(engine->tankDitches, x, y);
}

bool ForcesDraw::HexsideWiredBridge(int x, int y, DirectionSet direction) const {
    return SetAt(engine->wiredBridges, x, y).Contains(direction);
}

bool ForcesDraw::HexTrench(int x, int y) const {
    TRACE_OP(4, "ForcesDraw::HexTrench");
    return (Flags(x, y) & ::HexTrench) != 0 && engine->HexUnitsKnown(x, y);
}

void ForcesDraw::RegionDraw(QPainter& dc, int x0, int y0, int columns, int rows) {
    TRACE_OP(2, "ForcesDraw::RegionDraw");
}

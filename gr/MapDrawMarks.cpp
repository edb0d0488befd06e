// The shades and pontoons that the unit and overlay layers place on hexes.
#include "Control.h"
#include "Logging.h"
#include "MapDraw.h"

namespace {

constexpr int ShadeRow3D = 16;
constexpr int NightColumn = 1;
constexpr int ImpassableColumn = 3;
constexpr int DawnColumn = 4;
constexpr int DuskColumn = 5;

} // namespace

void MapDraw::DrawImpassableMark(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawImpassableMark");
    const bool alternative = layout == &media::AlternativeLayout;
    DrawShadeCell(dc, x, y, alternative && !Is3D() ? (viewMode == 1 ? 1 : 2) : ImpassableColumn);
}

void MapDraw::DrawNightShade(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawNightShade");
    int column = engine->IsDawnTurn() ? DawnColumn : engine->IsDuskTurn() ? DuskColumn : NightColumn;
    if (layout == &media::AlternativeLayout && !Is3D())
        column = viewMode == 1 ? 1 : 2;
    DrawShadeCell(dc, x, y, column);
}

void MapDraw::DrawPontoon(QPainter& dc, int x, int y, int direction) const {
    TRACE_OP(4, "MapDraw::DrawPontoon");
    if (!OnMap(x, y) || engine->Terrain(x, y) != TerrainWater)
        return;
    const int axis = direction == DirectionSet::Up          ? 0
                     : direction == DirectionSet::UpRight   ? 1
                     : direction == DirectionSet::DownRight ? 2
                                                            : -1;
    if (axis < 0)
        return;
    const bool damaged = HexDamaged(x, y);
    if (Is3D()) {
        DrawSprite(dc, SheetOf(LgBridges3D), HexCentreX(x, y), HexCentreY(x, y) - TileOffsetY(),
                   media::Cover3DWidth, media::Cover3DHeight, axis * media::Cover3DWidth,
                   (media::LgPontoonRow + (damaged ? 1 : 0)) * media::Cover3DHeight);
        return;
    }
    DrawFeature2D(dc, x, y, damaged ? axis + 3 : axis, layout->features.pontoon);
}

// 2D: centred on the hex, one pixel up for odd columns in mode 1 and left for odd rows in mode 0.
void MapDraw::DrawShadeCell(QPainter& dc, int x, int y, int column) const {
    TRACE_OP(4, "MapDraw::DrawShadeCell");
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    if (Is3D()) {
        DrawSprite(dc, SheetOf(Terrain3D), cx, (cy & ~1) + TileOffsetY(), media::Tile3DWidth,
                   media::Tile3DHeight, column * media::Tile3DWidth, ShadeRow3D * media::Tile3DHeight);
        return;
    }
    const int dx = viewMode == 0 && y % 2 == 1 ? -1 : 0;
    const int dy = viewMode == 1 && x % 2 == 1 ? -1 : 0;
    DrawSprite(dc, SheetOf(Features2D), cx + dx, cy + dy, layout->featureWidth, layout->featureHeight,
               column * layout->featureWidth, layout->features.shade * layout->featureHeight);
}

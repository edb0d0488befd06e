// The shades and pontoons that the unit and overlay layers place on hexes, and the cells of a hex in the
// overview picture.
#include "Control.h"
#include "Logging.h"
#include "MapDraw.h"

#include <algorithm>

namespace {

// Paints single hexes by copying cells out of sprite sheets, with the current layout giving the
// cell sizes and rows. The impassable and night marks only choose a column and leave the placing,
// and the choice between 2D and 3D sheet, to DrawShadeCell; pontoons look up their own cell. The
// overview cells read the half-scale sheets and fill a rectangle given by the caller: ground and
// water are plain copies, cover is a transparent one, so cover has to be painted after them. The
// last method draws nothing but scrolls the view to the hex under a pixel.
constexpr int ShadeRow3D = 16;
constexpr int NightColumn = 1;
constexpr int ImpassableColumn = 3;
constexpr int DawnColumn = 4;
constexpr int DuskColumn = 5;

// The 2DFeatures row that covers a terrain in the overview; -1 none.
int OverviewCoverRow(const media::SheetLayout& layout, int terrain) {
    switch (terrain) {
    case TerrainBrush:
        return layout.features.brush;
    case TerrainOrchard:
        return layout.features.orchard;
    case TerrainForest:
        return layout.features.forest;
    case TerrainJungle:
        return layout.features.jungle;
    case TerrainRough:
        return layout.features.rough;
    case TerrainBroken:
        return layout.features.broken;
    case TerrainVillage:
        return layout.features.village;
    case TerrainTown:
        return layout.features.town;
    case TerrainCity:
        return layout.features.city;
    case TerrainIndustrial:
        return layout.features.industrial;
    case TerrainField:
        return layout.features.field;
    case TerrainVineyard:
        return layout.features.vineyard;
    case TerrainMarsh:
        return layout.features.marsh;
    case TerrainSwamp:
        return layout.features.swamp;
    case TerrainBocage:
        return layout.features.bocage;
    // Water also ends here: it gets no cover row, as OverviewWaterCell paints it from the same
    // sheet.
    default:
        return -1;
    }
}

// The small ones show at half the cell.
bool HalfCover(int terrain) {
    return terrain == TerrainBrush || terrain == TerrainOrchard || terrain == TerrainBroken ||
           terrain == TerrainRough || terrain == TerrainVillage;
}

} // namespace

void MapDraw::DrawImpassableMark(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawImpassableMark");
    // The layout is recognised by its address, so an equal copy of AlternativeLayout would not
    // count.
    const bool alternative = layout == &media::AlternativeLayout;
    DrawShadeCell(dc, x, y, alternative && !Is3D() ? (viewMode == 1 ? 1 : 2) : ImpassableColumn);
}

void MapDraw::DrawNightShade(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawNightShade");
    int column = engine->IsDawnTurn() ? DawnColumn : engine->IsDuskTurn() ? DuskColumn : NightColumn;
    // In 2D the alternative layout drops the dawn, dusk and night columns and goes by view mode
    // alone. DrawImpassableMark picks the same columns there, so both marks look alike.
    if (layout == &media::AlternativeLayout && !Is3D())
        column = viewMode == 1 ? 1 : 2;
    DrawShadeCell(dc, x, y, column);
}

void MapDraw::DrawPontoon(QPainter& dc, int x, int y, int direction) const {
    TRACE_OP(4, "MapDraw::DrawPontoon");
    // The map test has to come first, as it keeps Terrain from being asked about a hex off the
    // map.
    if (!OnMap(x, y) || engine->Terrain(x, y) != TerrainWater)
        return;
    // Only these three directions have a picture; for the other three nothing is drawn, so the
    // caller must name the crossing by one of these.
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
    // In 2D the damaged pictures follow the whole ones in the same row, while in 3D they fill the
    // next row: a damaged UpRight pontoon is column 4 here, but column 1 one row down there.
    DrawFeature2D(dc, x, y, damaged ? axis + 3 : axis, layout->features.pontoon);
}

// 2D: centred on the hex, one pixel up for odd columns in mode 1 and left for odd rows in mode 0.
void MapDraw::DrawShadeCell(QPainter& dc, int x, int y, int column) const {
    TRACE_OP(4, "MapDraw::DrawShadeCell");
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    if (Is3D()) {
        // Clearing the lowest bit rounds the centre down to an even pixel, so 57 becomes 56.
        DrawSprite(dc, SheetOf(Terrain3D), cx, (cy & ~1) + TileOffsetY(), media::Tile3DWidth,
                   media::Tile3DHeight, column * media::Tile3DWidth, ShadeRow3D * media::Tile3DHeight);
        return;
    }
    const int dx = viewMode == 0 && y % 2 == 1 ? -1 : 0;
    const int dy = viewMode == 1 && x % 2 == 1 ? -1 : 0;
    DrawSprite(dc, SheetOf(Features2D), cx + dx, cy + dy, layout->featureWidth, layout->featureHeight,
               column * layout->featureWidth, layout->features.shade * layout->featureHeight);
}

void MapDraw::OverviewCoverCell(QPainter& dc, int x, int y, const QRect& dest) const {
    TRACE_OP(4, "MapDraw::OverviewCoverCell");
    const int terrain = engine->TerrainInCondition(x, y, groundCondition);
    const int row = OverviewCoverRow(*layout, terrain);
    const XCBitmap* sheet = SheetOf(Features2D).At(media::Scale50);
    // A row of -1 means bare ground and must stop here, or the source point would lie above the
    // sheet.
    if (row < 0 || !sheet)
        return;
    const int w = layout->featureWidth;
    const int h = layout->featureHeight;
    const int variant = SheetHash(x, y, media::FeatureColumns);
    // Small cover fills only the upper left quarter of the cell. QSize division rounds, so a cell
    // 5 pixels wide shows 3.
    const QRect shown = HalfCover(terrain) ? QRect(dest.topLeft(), dest.size() / 2) : dest;
    // The source point is the middle of the sheet cell, worked out at full size and then halved
    // for the half-scale sheet. With a width of 40, variant 2 gives (80 + 20) / 2 = 50, the middle
    // of the cell that starts at 40.
    sheet->BlitTransparent(dc, shown, QPoint((variant * w + w / 2) / 2, (row * h + h / 2) / 2));
}

void MapDraw::OverviewTerrainCell(QPainter& dc, int x, int y, const QRect& dest) const {
    TRACE_OP(4, "MapDraw::OverviewTerrainCell");
    const XCBitmap* sheet = SheetOf(Terrain2D).At(media::Scale50);
    if (!sheet)
        return;
    const int h = layout->terrainCellHeight;
    const int variant = SheetHash(x, y, layout->terrainVariants);
    // The cell width is the same for every layout; only the height and the number of variants come
    // from the layout.
    sheet->Blit(dc, dest,
                QPoint((variant * media::TerrainCellWidth + media::TerrainCellWidth / 2) / 2,
                       (LevelAt(x, y) * h + h / 2) / 2));
}

void MapDraw::OverviewWaterCell(QPainter& dc, int x, int y, const QRect& dest) const {
    TRACE_OP(4, "MapDraw::OverviewWaterCell");
    const XCBitmap* sheet = SheetOf(Features2D).At(media::Scale50);
    if (!sheet)
        return;
    const int w = layout->featureWidth;
    const int h = layout->featureHeight;
    const int variant = SheetHash(x, y, media::FeatureColumns);
    sheet->Blit(dc, dest, QPoint((variant * w + w / 2) / 2, (layout->features.water * h + h / 2) / 2));
}

void MapDraw::JumpToPixel(int px, int py) {
    TRACE_OP(1, "MapDraw::JumpToPixel");
    int x = 0;
    int y = 0;
    PixelToHex(px, py, x, y);
    const int columns = viewport()->width() / ColumnPitch();
    const int rows = viewport()->height() / RowPitch();
    // Half a window is taken off to centre the hex: with 20 columns in view, column 50 scrolls to
    // 40 and column 6 to 0. The inner max keeps the upper bound from falling below 0, which
    // std::clamp does not allow.
    ScrollTo(std::clamp(x - columns / 2, 0, std::max(lastColumn, 0)),
             std::clamp(y - rows / 2, 0, std::max(lastRow, 0)));
    // The current hex is the one under the pixel, not the clamped scroll position.
    SetCurrentHex(x, y);
}

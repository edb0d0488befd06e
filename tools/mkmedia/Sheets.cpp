/*
 * Describes the sprite sheets as specs and turns one spec at one scale into a picture. MapSheets
 * and NationSheets build the specs: a grid, the scales, a cell painter and, where needed, a
 * condition and a filter of used cells. RenderSheet walks the grid and hands each used cell to the
 * painter, while ProbeSheet fills the same grid with flat colours. Both take their positions from
 * CellRect and their size from SheetSize, so a change to the cell geometry reaches the two forms
 * together.
 */
#include "Sheets.h"

using namespace media;

// A spec with scales 0 has a single file at its nominal size, so the scale is ignored for it. Any
// scale other than 100 and 50 is treated as the doubled one.
QRect CellRect(const SheetSpec& spec, int scale, int col, int row) {
    if (spec.scales == 0 || scale == Scale100)
        return {col * spec.cellW, row * spec.cellH, spec.cellW, spec.cellH};
    // The product is halved, not the cell width, so that rounding does not add up along a row.
    // With cells 15 wide, column 1 starts at 15 / 2 = 7 and column 2 at 30 / 2 = 15; each is 7
    // wide, which leaves pixel 14 unpainted between them.
    if (scale == Scale50)
        return {col * spec.cellW / 2, row * spec.cellH / 2, spec.cellW / 2, spec.cellH / 2};
    return {2 * col * spec.cellW, 2 * row * spec.cellH, 2 * spec.cellW, 2 * spec.cellH};
}

// The far corner of the last cell gives the size, so cols and rows must be at least 1.
QSize SheetSize(const SheetSpec& spec, int scale) {
    const QRect last = CellRect(spec, scale, spec.cols - 1, spec.rows - 1);
    // QRect::right() and bottom() name the last pixel inside, hence the + 1: a cell at x = 30 with
    // width 15 has right() 44 and makes the sheet 45 wide.
    return {last.right() + 1, last.bottom() + 1};
}

// The scale indexes ScaleSuffix directly and must be a valid media::Scale, except for single-scale
// sheets, which get no suffix.
std::string SheetFileName(const SheetSpec& spec, int scale) {
    return spec.scales == 0 ? spec.name + ".bmp"
                            : spec.name + ScaleSuffix[static_cast<size_t>(scale)] + ".bmp";
}

namespace {

// The initialiser goes by position, so it must follow the field order of SheetSpec. The 0 is the
// condition and the last {} an empty filter, meaning all cells are drawn; callers change either
// through s.back() right after the push.
SheetSpec Spec(const char* name, int w, int h, int cols, int rows, unsigned scales, CellPainter paint) {
    return {name, w, h, cols, rows, scales, 0, std::move(paint), {}};
}

// The lambda copies its arguments, so the painter stays valid after the loop variable that
// supplied kind is gone.
CellPainter Piece(int kind, bool in3D) {
    return [kind, in3D](QPainter& p, const Cell& c) { PaintPiece(p, c, kind, in3D); };
}

CellPainter Course(int course) {
    return [course](QPainter& p, const Cell& c) { PaintWaterPiece3D(p, c, course); };
}

// Pieces are numbered row by row, and the last row may be partly filled: with 8 columns and 20
// pieces, row 2 would be used up to column 3.
bool PieceUsed(int col, int row) {
    return row * PieceColumns + col < PieceCount;
}

} // namespace

std::vector<SheetSpec> MapSheets(const SheetLayout& layout) {
    std::vector<SheetSpec> s;
    for (int cond = 0; cond < 4; ++cond) {
        s.push_back(Spec(Terrain2DNames[static_cast<size_t>(cond)], TerrainCellWidth,
                         layout.terrainCellHeight, layout.terrainVariants, layout.terrainRows, Scales2D,
                         PaintTerrain2D));
        // The four terrain sheets of a view share one painter; this number tells it which ground
        // condition to draw.
        s.back().condition = cond;
    }
    s.push_back(Spec("2DFeatures", layout.featureWidth, layout.featureHeight, FeatureColumns,
                     layout.featureRowCount, Scales2D, PaintFeature2D));
    // The index is passed on as the piece kind, so the names must stay in the order of PieceKind,
    // here and in pieces3D.
    const char* pieces2D[] = {"2DTrails", "2DSecondary", "2DPrimary", "2DRails", "2DDamage"};
    for (int kind = 0; kind < 5; ++kind) {
        s.push_back(Spec(pieces2D[kind], PieceWidth2D, PieceHeight2D, PieceColumns, PieceRows, Scales2D,
                         Piece(kind, false)));
        s.back().used = PieceUsed;
    }
    s.push_back(Spec("2DHexSides", layout.hexSideWidth, layout.hexSideHeight, HexSideColumns,
                     layout.hexSideRowCount, Scales2D, PaintHexSide2D));
    // Scales 0: the large, small and magnified symbols are separate sheets with names of their
    // own, not scales of one sheet. The flag given to the painter and to the filter must agree, or
    // cells would be drawn that the filter does not mean, or left out.
    s.push_back(Spec("2DSymbolsLg", SymbolCell, SymbolCell, SymbolColumns, Symbol2DRows, 0,
                     [](QPainter& p, const Cell& c) { PaintSymbol2D(p, c, false); }));
    s.back().used = [](int col, int row) { return SymbolCellUsed(row * SymbolColumns + col, false); };
    s.push_back(Spec("2DSymbolsSm", SymbolCell, SymbolCell, SymbolColumns, Symbol2DRows, 0,
                     [](QPainter& p, const Cell& c) { PaintSymbol2D(p, c, true); }));
    s.back().used = [](int col, int row) { return SymbolCellUsed(row * SymbolColumns + col, true); };
    s.push_back(Spec("2DSymbolsMag", SymbolCellMag, SymbolCellMag, SymbolColumns, Symbol2DRows, 0,
                     [](QPainter& p, const Cell& c) { PaintSymbol2D(p, c, false); }));
    s.back().used = [](int col, int row) { return SymbolCellUsed(row * SymbolColumns + col, false); };

    for (int cond = 0; cond < 4; ++cond) {
        s.push_back(Spec(Terrain3DNames[static_cast<size_t>(cond)], Tile3DWidth, Tile3DHeight, Tile3DColumns,
                         Tile3DRows, Scales3D, PaintTerrain3D));
        s.back().condition = cond;
    }
    s.push_back(Spec("3DTrees", Cover3DWidth, Cover3DHeight, 6, Trees3DRows, Scales3D, PaintTrees3D));
    s.push_back(Spec("3DTreesSnow", Cover3DWidth, Cover3DHeight, 6, Trees3DRows, Scales3D, PaintTrees3D));
    // The painter is the same as for "3DTrees"; condition 3 is what marks this sheet as the snow
    // one.
    s.back().condition = 3;
    s.push_back(Spec("3DWater", Water3DWidth, Water3DHeight, 6, 1, Scales3D, PaintWater3D));
    s.push_back(
        Spec("3DFeatures", Cover3DWidth, Cover3DHeight, 6, Features3DRows, Scales3D, PaintFeatures3D));
    const char* pieces3D[] = {"3DTrails", "3DSecondary", "3DPrimary", "3DRails", "3DDamage"};
    for (int kind = 0; kind < 5; ++kind) {
        s.push_back(Spec(pieces3D[kind], PieceWidth3D, PieceHeight3D, PieceColumns, PieceRows, Scales3D,
                         Piece(kind, true)));
        s.back().used = PieceUsed;
    }
    // Here the index is the WaterCourse value, so the order must match that enum.
    const char* courses[] = {"3DStreams", "3DRivers", "3DCanals", "3DGullies", "3DSandDunes"};
    for (int course = 0; course < 5; ++course)
        s.push_back(Spec(courses[course], WaterPieceWidth, WaterPieceHeight, WaterPieceColumns,
                         WaterPieceRows, Scales3D, Course(course)));
    s.push_back(Spec("3DWalls", Wall3DWidth, Wall3DHeight, 3, Walls3DRows, Scales3D, PaintWall3D));
    s.push_back(Spec("3DSmBridges", SmBridge3DWidth, SmBridge3DHeight, 3, SmBridges3DRows, Scales3D,
                     PaintSmBridge3D));
    s.push_back(
        Spec("3DLgBridges", Cover3DWidth, Cover3DHeight, 3, LgBridges3DRows, Scales3D, PaintLgBridge3D));
    s.push_back(Spec("3DDrops", Drops3DWidth, Drops3DHeight, 1, 1, Scales3D, PaintDrops3D));
    s.push_back(
        Spec("3DSymbols", SymbolCell, SymbolCell, SymbolColumns, Symbol3DRows, Scales3D, PaintSymbol3D));
    s.back().used = [](int col, int row) { return Symbol3DCellUsed(row * SymbolColumns + col); };
    // There is no nation for the map-wide slab, so -1 is passed in its place.
    s.push_back(Spec("3DCounters", CounterSlab, CounterSlab, 1, 1, Scales3D,
                     [](QPainter& p, const Cell& c) { PaintCounterSlab(p, c, -1); }));
    s.push_back(
        Spec("3DExplosions", FrameSize, FrameSize, SymbolColumns, ExplosionRows, Scales3D, PaintExplosion));
    // Row 0 is left blank, as are the columns past the last frame.
    s.back().used = [](int col, int row) { return row >= 1 && col < FrameCount; };
    s.push_back(Spec("3DFiring", FrameSize, FrameSize, SymbolColumns, FiringRows, Scales3D, PaintFiring));
    s.back().used = [](int col, int) { return col < FiringFrames; };
    return s;
}

std::vector<SheetSpec> NationSheets(int nation) {
    // One painter serves the three 2D sheets, with the nation copied into it.
    auto cell2D = [nation](QPainter& p, const Cell& c) { PaintNationCell2D(p, c, nation); };
    std::vector<SheetSpec> s;
    s.push_back(Spec("2DSymbolsSm", SymbolCell, SymbolCell, NationSheetCells, 1, 0, cell2D));
    // The small and the large sheet have the same cell size and painter, so the condition serves
    // as the mark of the small one here, not as a ground condition.
    s.back().condition = 1;
    s.push_back(Spec("2DSymbolsLg", SymbolCell, SymbolCell, NationSheetCells, 1, 0, cell2D));
    s.push_back(Spec("2DSymbolsMag", SymbolCellMag, SymbolCellMag, NationSheetCells, 1, 0, cell2D));
    s.push_back(Spec("3DSymbols", SymbolCell, SymbolCell, Nation3DSheetCells, 1, Scales3D,
                     [nation](QPainter& p, const Cell& c) { PaintNationCell3D(p, c, nation); }));
    s.push_back(Spec("3DCounters", CounterSlab, CounterSlab, CounterSlabCells, 1, Scales3D,
                     [nation](QPainter& p, const Cell& c) { PaintCounterSlab(p, c, nation); }));
    return s;
}

// Each cell is painted in its own coordinate system, with the origin at its centre and k as the
// factor for lengths.
QImage RenderSheet(const SheetSpec& spec, int scale, const SheetLayout& layout) {
    const QSize size = SheetSize(spec, scale);
    QImage canvas = NewCanvas(size.width(), size.height());
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < spec.rows; ++row) {
        for (int col = 0; col < spec.cols; ++col) {
            if (spec.used && !spec.used(col, row))
                continue;
            const QRect r = CellRect(spec, scale, col, row);
            Cell c;
            c.col = col;
            c.row = row;
            c.scale = spec.scales == 0 ? Scale100 : scale;
            // Single-scale sheets derive k from the cell width, 32 pixels being k = 1, so a
            // 48-pixel cell would get 1.5. The other sheets get k from the scale alone, whatever
            // their cell size.
            c.k = spec.scales == 0    ? spec.cellW / 32.0
                  : scale == Scale50  ? 0.5
                  : scale == Scale200 ? 2.0
                                      : 1.0;
            c.w = r.width();
            c.h = r.height();
            c.condition = spec.condition;
            c.layout = &layout;
            // The scale is not part of the seed, so a cell has the same seed in each of its scale
            // files.
            c.seed = Seed(spec.name, col, row, spec.condition);
            p.save();
            // The clip must come before the translation, since r is in sheet coordinates. It keeps
            // a painter from spilling into the neighbouring cells, and save and restore keep clip
            // and offset from carrying over to the next cell.
            p.setClipRect(r);
            p.translate(r.x() + r.width() / 2, r.y() + r.height() / 2);
            spec.paint(p, c);
            p.restore();
        }
    }
    // Painting is ended before the canvas is read for the conversion.
    p.end();
    return Flatten(canvas, true);
}

QImage ProbeSheet(const SheetSpec& spec, int scale, int code) {
    const QSize size = SheetSize(spec, scale);
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    for (int row = 0; row < spec.rows; ++row) {
        for (int col = 0; col < spec.cols; ++col) {
            // One pixel is taken off each side, so a 16 x 16 cell at the origin is filled from (1,
            // 1) with 14 x 14 pixels and adjoining cells show two magenta pixels between them. A
            // cell 2 pixels wide or high has nothing left and is skipped.
            const QRect r = CellRect(spec, scale, col, row).adjusted(1, 1, -1, -1);
            if (r.isValid())
                p.fillRect(r, QColor::fromRgb(ProbeColour(code, col, row)));
        }
    }
    return image;
}

// MapDraw: the ground of the map in its passes, the shades, marks and pontoons the layers above draw
// over it, and the cells of the overview picture.
#include "Control.h"
#include "Hex.h"
#include "Logging.h"
#include "MapDraw.h"

#include <QPainter>
#include <algorithm>
#include <initializer_list>

namespace {

// The 2DFeatures row of a terrain's cover; -1 none.
int CoverRow(const media::SheetLayout& layout, int terrain) {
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
        // BrokenCoverLayer moves Broken between two drawings: when set, it has a row here and none
        // in OverlayRow; when clear, the reverse. The two tests must stay opposite, or Broken
        // would be drawn twice or not at all.
        return MapDraw::BrokenCoverLayer ? layout.features.broken : -1;
    case TerrainVillage:
        return layout.features.village;
    case TerrainTown:
        return layout.features.town;
    case TerrainCity:
        return layout.features.city;
    case TerrainIndustrial:
        return layout.features.industrial;
    case TerrainImpassable:
        return layout.features.shade;
    default:
        return -1;
    }
}

// The 2DFeatures row of the overlay drawn over a terrain's tile; -1 none.
int OverlayRow(const media::SheetLayout& layout, int terrain) {
    switch (terrain) {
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
    case TerrainBeach:
    case TerrainSand:
        return layout.features.beach;
    case TerrainBroken:
        return MapDraw::BrokenCoverLayer ? -1 : layout.features.broken;
    default:
        return -1;
    }
}

// Whether the hex carries any of the features on any side: the ground condition only hides some and
// shows one as another, so a hex without any shows none in any condition.
bool AnyFeature(const Control& map, int x, int y, std::initializer_list<int> features) {
    // This reads the stored features, before the ground condition is applied. The drawing passes
    // use it as a first test and then ask FeatureInCondition for what is really shown.
    const Hex& hex = map.HexAt(x, y);
    for (int feature : features)
        if (!hex.features[feature].IsEmpty())
            return true;
    return false;
}

// The hex's own sides in 2D, in the order of their picture columns.
constexpr int OwnSides2D[] = {DirectionSet::Up, DirectionSet::UpRight, DirectionSet::DownRight};

// A 2DHexSides cell centred on the hex.
void DrawHexSide2D(const MapDraw& view, QPainter& dc, int x, int y, int column, int row) {
    const media::SheetLayout& layout = view.Layout();
    view.DrawSprite(dc, view.SheetOf(MapDraw::HexSides2D), view.HexCentreX(x, y), view.HexCentreY(x, y),
                    layout.hexSideWidth, layout.hexSideHeight, column * layout.hexSideWidth,
                    row * layout.hexSideHeight);
}

// The piece of a set of directions from a piece sheet, centred on the hex; nothing for an empty set.
void DrawPiece(const MapDraw& view, QPainter& dc, int x, int y, MapDraw::Sheet sheet, int set, int w, int h) {
    const int index = MapDraw::PieceIndex(set);
    if (index < 0)
        return;
    const QPoint cell = MapDraw::PieceCell(index);
    view.DrawSprite(dc, view.SheetOf(sheet), view.HexCentreX(x, y), view.HexCentreY(x, y), w, h, cell.x() * w,
                    cell.y() * h);
}

// The axis (0 Up, 1 Up Right, 2 Down Right) along which a road or trail crosses the hex straight; -1 none.
int CrossingAxis(const Control& map, int x, int y, bool trail) {
    // The axes are tried in order and the first match wins, so a hex crossed along two axes gets
    // one bridge picture of the kind asked for. The result doubles as a picture column.
    for (int axis = 0; axis < 3; ++axis) {
        const int side = OwnSides2D[axis];
        if (trail ? map.TrailThrough(x, y, side) : map.RoadThrough(x, y, side))
            return axis;
    }
    return -1;
}

// A cell of the view mode's map-wide symbol sheet centred on a point; the magnified mode doubles it,
// stretching the large sheet when the magnified one is missing.
void DrawSymbolAt(const MapDraw& view, QPainter& dc, int index, int px, int py) {
    const XCBitmap* sheet = view.SymbolSheet();
    if (!sheet)
        return;
    const int column = index % media::SymbolColumns;
    const int row = index / media::SymbolColumns;
    // The normal cell is read at its own size and written into a rectangle of the magnified size
    // around the same centre, so the symbol keeps its place whichever sheet is loaded.
    if (view.ViewMode() == 2 && !view.HasMagnifiedSymbols()) {
        const int size = media::SymbolCellMag;
        const int from = media::SymbolCell;
        sheet->StretchTransparent(dc, QRect(px - size / 2, py - size / 2, size, size),
                                  QRect(column * from, row * from, from, from));
        return;
    }
    const int size = view.ViewMode() == 2 ? media::SymbolCellMag : media::SymbolCell;
    sheet->BlitTransparent(dc, QRect(px - size / 2, py - size / 2, size, size),
                           QPoint(column * size, row * size));
}

// The smallest rectangle holding every pixel of a picture that is not clear.
QRect CoveredRect(const QImage& picture) {
    // The bounds start inside out, so the first pixel that is not clear replaces them. If none is
    // found, right stays -1 and the result is a null rectangle, which NightShadeStamp tests for.
    int left = picture.width();
    int right = -1;
    int top = picture.height();
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        // Reading a row as QRgb needs a picture of 32 bits a pixel. NightShadeStamp passes
        // ARGB32_Premultiplied, where the alpha sits in the same place as in plain ARGB32.
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // A QRect made from two points includes both corners, so a lone pixel at (5, 7) gives a
    // rectangle of one by one, not an empty one.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// Draws one cover picture for the hex: rubble if a built-up hex is ruined, else a version with
// gaps cut for its roads, else the plain cover. DrawRoads2D comes in a later pass and lays the
// roads into those gaps.
void MapDraw::DrawCover2D(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawCover2D");
    const int terrain = engine->TerrainInCondition(x, y, groundCondition);
    const int row = CoverRow(*layout, terrain);
    if (row < 0)
        return;
    const bool rubble = HexRubble(x, y);
    const int rubbleRow = layout->features.rubble;
    // Villages and towns pick from the first rubble columns, cities and industrial hexes from
    // those starting at RubbleCityColumn. Rubble on other terrain changes nothing here, and the
    // usual cover is drawn.
    if (rubble && (terrain == TerrainVillage || terrain == TerrainTown)) {
        DrawFeature2D(dc, x, y, SheetHash(x, y, 3), rubbleRow);
        return;
    }
    if (rubble && (terrain == TerrainCity || terrain == TerrainIndustrial)) {
        DrawFeature2D(dc, x, y, SheetHash(x, y, 3) + media::RubbleCityColumn, rubbleRow);
        return;
    }
    // The gaps depend on where something runs, not on its kind, so the four sets are merged: a
    // trail to one side and a rail to another give the piece for both sides.
    int roads = 0;
    for (int feature : {FeatureTrail, FeatureSecondary, FeaturePrimary, FeatureRail})
        roads |= engine->FeatureInCondition(x, y, feature, groundCondition);
    const int piece = PieceIndex(roads);
    int roadRow = -1;
    int variant = 0;
    // The test for a negative piece must come before the table lookup: a hex without roads has no
    // piece, and -1 cast to size_t would index far outside the gap table.
    if (piece >= 0 && terrain == TerrainForest) {
        roadRow = layout->features.forestRoads;
        variant = media::RoadGapVariant(media::ForestRoadGaps[static_cast<size_t>(piece)], x, y);
    } else if (piece >= 0 &&
               (terrain == TerrainBrush || terrain == TerrainOrchard || terrain == TerrainVillage)) {
        roadRow = terrain == TerrainBrush     ? layout->features.brushRoads
                  : terrain == TerrainOrchard ? layout->features.orchardRoads
                                              : layout->features.villageRoads;
        variant = media::RoadGapVariant(media::SmallRoadGaps[static_cast<size_t>(piece)], x, y);
    }
    // A variant can run past the end of a picture row, so the quotient moves it down: variant
    // FeatureColumns + 1 is column 1 of the next row. Without a road row the plain cover is used;
    // Impassable is held to column 0 because the same row also carries the impassable mark and the
    // night shades.
    if (roadRow >= 0)
        DrawFeature2D(dc, x, y, variant % media::FeatureColumns, roadRow + variant / media::FeatureColumns);
    else
        DrawFeature2D(dc, x, y, terrain == TerrainImpassable ? 0 : SheetHash(x, y, media::FeatureColumns),
                      row);
}

// Fords and bridges are drawn for the hex's own three sides, one cell per side, so a crossing on
// another side is left to the neighbour that owns it. This is the last pass of DrawHexRange, which
// puts crossings above the streams and roads.
void MapDraw::DrawCrossings2D(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawCrossings2D");
    const media::HexSideRows& rows = layout->sides;
    const struct {
        int feature, row;
    } crossings[] = {{FeatureFord, rows.ford},
                     {FeatureLtBridge, rows.ltBridge},
                     {FeatureMedBridge, rows.medBridge},
                     {FeatureHvyBridge, rows.hvyBridge}};
    if (AnyFeature(*engine, x, y, {FeatureFord, FeatureLtBridge, FeatureMedBridge, FeatureHvyBridge})) {
        for (const auto& crossing : crossings) {
            const DirectionSet set = engine->FeatureInCondition(x, y, crossing.feature, groundCondition);
            for (int k = 0; k < 3; ++k)
                if (set.Contains(OwnSides2D[k]))
                    DrawHexSide2D(*this, dc, x, y, k, crossing.row);
        }
    }
    // Ferries come from HexsideFerries and not from the hex's features, so they stand outside the
    // test above. They share the ford row, three columns on: Up is column 3, Up Right 4 and Down
    // Right 5.
    const DirectionSet ferries = HexsideFerries(x, y);
    for (int k = 0; k < 3; ++k)
        if (ferries.Contains(OwnSides2D[k]))
            DrawHexSide2D(*this, dc, x, y, 3 + k, rows.ford);
}

// Column and row count cells of the layout's feature size, not pixels. The cell is centred on the
// hex.
void MapDraw::DrawFeature2D(QPainter& dc, int x, int y, int column, int row) const {
    DrawSprite(dc, SheetOf(Features2D), HexCentreX(x, y), HexCentreY(x, y), layout->featureWidth,
               layout->featureHeight, column * layout->featureWidth, row * layout->featureHeight);
}

// In 2D each pass covers the whole range before the next, so that a later pass lies over a neighbour's
// earlier one. In 3D rows go from the top; in a row the odd columns stand higher and come first, so that
// the lower even columns overlap them.
void MapDraw::DrawHexRange(QPainter& dc, int x0, int y0, int columns, int rows) const {
    TRACE_OP(2, "MapDraw::DrawHexRange");
    if (Is3D()) {
        // With x0 = 4 the odd columns start at 5 and the even ones at 4; with x0 = 5 they start at
        // 5 and 6. This relies on x0 not being negative, since the remainder of a negative odd
        // number is -1.
        const int firstOdd = x0 + (x0 % 2 == 0 ? 1 : 0);
        const int firstEven = x0 + x0 % 2;
        for (int y = y0; y < y0 + rows; ++y) {
            for (int x = firstOdd; x < x0 + columns; x += 2)
                DrawHex3D(dc, x, y);
            for (int x = firstEven; x < x0 + columns; x += 2)
                DrawHex3D(dc, x, y);
        }
        return;
    }
    using Pass = void (MapDraw::*)(QPainter&, int, int) const;
    // The layout is compared by address, so slopes are drawn with the DefaultLayout object itself
    // and not with a copy of it.
    const bool withSlopes = slopes && layout == &media::DefaultLayout;
    // The list is the stacking order from bottom to top: ground, cover, slopes, water courses,
    // roads, side lines, crossings. Moving an entry changes what hides what.
    for (Pass pass :
         {&MapDraw::DrawTerrain2D, &MapDraw::DrawCover2D, &MapDraw::DrawSlopes2D, &MapDraw::DrawWaterSides2D,
          &MapDraw::DrawRoads2D, &MapDraw::DrawSideLines2D, &MapDraw::DrawCrossings2D}) {
        if (pass == &MapDraw::DrawSlopes2D && !withSlopes)
            continue;
        for (int x = x0; x < x0 + columns; ++x)
            for (int y = y0; y < y0 + rows; ++y)
                (this->*pass)(dc, x, y);
    }
}

// In 3D the mark and the night shade share a place; in 2D the alternative layout has no mark of its own.
void MapDraw::DrawImpassableMark(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawImpassableMark");
    if (Is3D()) {
        // Clearing the lowest bit puts the mark at an even height before the tile offset is added:
        // a centre at 37 becomes 36. DrawNightShade does the same, so the two match.
        DrawSprite(dc, SheetOf(Terrain3D), HexCentreX(x, y), (HexCentreY(x, y) & ~1) + TileOffsetY(),
                   media::Tile3DWidth, media::Tile3DHeight, media::ShadeImpassableMark * media::Tile3DWidth,
                   media::Tile3DImpassableRow * media::Tile3DHeight);
        return;
    }
    if (layout == &media::AlternativeLayout) {
        DrawNightShade(dc, x, y);
        return;
    }
    // Odd rows move one pixel left in view mode 0 and odd columns one pixel up in mode 1.
    // DrawNightShade makes the same shift; changing one alone would set the mark and the shade
    // apart.
    const int cx = HexCentreX(x, y) - (viewMode == 0 && y % 2 == 1 ? 1 : 0);
    const int cy = HexCentreY(x, y) - (viewMode == 1 && x % 2 == 1 ? 1 : 0);
    DrawSprite(dc, SheetOf(Features2D), cx, cy, layout->featureWidth, layout->featureHeight,
               media::ShadeImpassableMark * layout->featureWidth,
               layout->features.shade * layout->featureHeight);
}

// The shade's dark cells cover every other pixel of the grid drawn under it, which then all but
// vanishes: the shaded hexes' lines are drawn whole over the shade.
void MapDraw::DrawNightOutlines(QPainter& dc, int x, int y, int count) const {
    // Outlines count hexes down the column from y. Call it after the shades of those hexes are
    // drawn, or they would cover the lines again. The pen is restored because the painter belongs
    // to the caller.
    TRACE_OP(4, "MapDraw::DrawNightOutlines");
    if (!hexOutlines || count <= 0)
        return;
    dc.save();
    dc.setPen(nightGridPen);
    for (const int end = y + count; y < end; ++y)
        DrawHexOutline(dc, x, y);
    dc.restore();
}

void MapDraw::DrawNightShade(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawNightShade");
    const int column = NightShadeColumn();
    if (Is3D()) {
        DrawSprite(dc, SheetOf(Terrain3D), HexCentreX(x, y), (HexCentreY(x, y) & ~1) + TileOffsetY(),
                   media::Tile3DWidth, media::Tile3DHeight, column * media::Tile3DWidth,
                   media::Tile3DImpassableRow * media::Tile3DHeight);
        return;
    }
    const bool alternative = layout == &media::AlternativeLayout;
    // The alternative layout picks its night cell by view mode and ignores the dawn and dusk
    // columns, so its shade looks the same at those times as at night.
    const int shown = !alternative    ? column
                      : viewMode == 1 ? media::AltShadeNightMode1
                                      : media::AltShadeNightOther;
    const int cx = HexCentreX(x, y) - (viewMode == 0 && y % 2 == 1 ? 1 : 0);
    const int cy = HexCentreY(x, y) - (viewMode == 1 && x % 2 == 1 ? 1 : 0);
    DrawSprite(dc, SheetOf(Features2D), cx, cy, layout->featureWidth, layout->featureHeight,
               shown * layout->featureWidth, layout->features.shade * layout->featureHeight);
}

// In 2D the shades repeat down a column: whole runs come from a stamp.
void MapDraw::DrawNightShades(QPainter& dc, int x, int y, int count) const {
    TRACE_OP(4, "MapDraw::DrawNightShades");
    if (!Is3D()) {
        // Full runs are stamped and the loop below draws the remainder singly: a count of 2 *
        // ShadeRun + 3 gives two stamps and three single shades. Since y moves on with the runs,
        // the singles start right after the last stamp.
        for (; count >= ShadeRun; count -= ShadeRun, y += ShadeRun) {
            const RunStamp& stamp = NightShadeStamp(x, y);
            // The stamp's origin is where the first hex's centre lies inside the picture, so
            // subtracting it turns the centre on the map into the picture's top left corner.
            const int left = HexCentreX(x, y) - stamp.origin.x();
            const int top = HexCentreY(x, y) - stamp.origin.y();
            // The painter draws the picture itself when CopySprite reports that it did not. A null
            // picture means that the shade left no visible pixel, so the run is skipped and still
            // counts as done.
            if (!stamp.picture.isNull() && !CopySprite(dc, left, top, stamp.picture, stamp.picture.rect()))
                dc.drawImage(left, top, stamp.picture);
        }
    }
    for (; count > 0; --count, ++y)
        DrawNightShade(dc, x, y);
}

// Draws a pontoon across a Water hex along one of the three axes. The test uses the hex's own
// terrain, not its terrain in the ground condition.
void MapDraw::DrawPontoon(QPainter& dc, int x, int y, int direction) const {
    TRACE_OP(4, "MapDraw::DrawPontoon");
    if (engine->Terrain(x, y) != TerrainWater)
        return;
    // The direction must equal one of the three own sides exactly. An opposite direction or a set
    // of several leaves the axis at -1 and draws nothing.
    int axis = -1;
    for (int k = 0; k < 3; ++k)
        if (direction == OwnSides2D[k])
            axis = k;
    if (axis < 0)
        return;
    // Damage selects the next row of the 3D sheet but a later column of the 2D one; the axis gives
    // the column in both.
    const bool damaged = HexDamaged(x, y);
    if (Is3D()) {
        const int row = damaged ? media::LgPontoonRow + 1 : media::LgPontoonRow;
        DrawSprite(dc, SheetOf(LgBridges3D), HexCentreX(x, y), HexCentreY(x, y) - TileOffsetY(),
                   media::Cover3DWidth, media::Cover3DHeight, axis * media::Cover3DWidth,
                   row * media::Cover3DHeight);
        return;
    }
    DrawFeature2D(dc, x, y, damaged ? axis + media::DamagedAxisOffset : axis, layout->features.pontoon);
}

// Pieces never lie on Water: a road or trail crossing it straight shows its full-hex bridge instead.
void MapDraw::DrawRoads2D(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawRoads2D");
    const auto set = [&](int feature) { return engine->FeatureInCondition(x, y, feature, groundCondition); };
    const int trail = set(FeatureTrail);
    const int secondary = set(FeatureSecondary);
    const int primary = set(FeaturePrimary);
    const int rail = set(FeatureRail);
    const bool water = engine->Terrain(x, y) == TerrainWater;
    const int w = media::PieceWidth2D;
    const int h = media::PieceHeight2D;
    // Lower kinds also draw the arms of the next higher kind, so that they join, and the higher
    // kind then covers those arms. With a trail to Up and a secondary road to Down Right, the
    // trail sheet gives both arms and the secondary sheet then covers Down Right. The tests for
    // zero matter: without them a hex with a primary road alone would also get a secondary piece
    // under it.
    if (!water && (trail | secondary | primary | rail) != 0) {
        if (trail != 0)
            DrawPiece(*this, dc, x, y, Trails2D, trail | secondary, w, h);
        if (secondary != 0)
            DrawPiece(*this, dc, x, y, Secondary2D, secondary | primary, w, h);
        DrawPiece(*this, dc, x, y, Primary2D, primary, w, h);
        DrawPiece(*this, dc, x, y, HexRailOut(x, y) ? Damage2D : Rails2D, rail, w, h);
    }
    // The low three bits are the own sides, and each combination has one cell, numbered from the
    // set less one: 5 is cell 4. The test for zero keeps the cell number from becoming -1.
    const int ditches = HexsideTankDitches(x, y) & 7;
    if (ditches != 0)
        DrawHexSide2D(*this, dc, x, y, (ditches - 1) % media::HexSideColumns,
                      layout->sides.ditch + (ditches - 1) / media::HexSideColumns);
    // A road and a trail are looked up separately, so a Water hex can show a bridge for each, the
    // trail's on top. Damage to the hex shifts both to their damaged columns.
    if (water) {
        const int offset = HexDamaged(x, y) ? media::DamagedAxisOffset : 0;
        const int road = CrossingAxis(*engine, x, y, false);
        if (road >= 0)
            DrawFeature2D(dc, x, y, road + offset, layout->features.roadBridge);
        const int path = CrossingAxis(*engine, x, y, true);
        if (path >= 0)
            DrawFeature2D(dc, x, y, path + offset, layout->features.trailBridge);
    }
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    const int h2 = HalfRowPitch();
    const int w2 = HalfColumnPitch();
    // Each mark lies halfway to the neighbour across that side. With h2 = 20 and w2 = 14 the
    // offsets from the centre are (0, -20), (14, -10) and (14, 10). The order must match
    // OwnSides2D, as k indexes both.
    const QPoint marks[] = {{cx, cy - h2}, {cx + w2, cy - h2 / 2}, {cx + w2, cy + h2 / 2}};
    for (int k = 0; k < 3; ++k)
        if (BridgeDamaged(x, y, OwnSides2D[k]))
            DrawSymbolAt(*this, dc, media::CellBridgeDamage, marks[k].x(), marks[k].y());
}

void MapDraw::DrawSideLines2D(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawSideLines2D");
    if (!AnyFeature(*engine, x, y, {FeatureEmbank, FeatureEscarp, FeatureCliff, FeatureDike}))
        return;
    const media::HexSideRows& rows = layout->sides;
    const struct {
        int feature, row;
    } lines[] = {{FeatureEmbank, rows.embank},
                 {FeatureEscarp, rows.escarp},
                 {FeatureCliff, rows.cliff},
                 {FeatureDike, rows.dike}};
    for (const auto& line : lines) {
        const DirectionSet set = engine->FeatureInCondition(x, y, line.feature, groundCondition);
        if (set.IsEmpty())
            continue;
        // Unlike the water courses, these lines are drawn on whichever of the six sides the hex
        // itself carries, one cell per side, with the direction's index as the column.
        for (int index = 0; index < 6; ++index)
            if (set.Contains(DirectionSet::FromIndex(index)))
                DrawHexSide2D(*this, dc, x, y, index, line.row);
    }
}

// The higher hex draws the slope, inside its own edge cell: a hex at level 3 marks its side
// towards a level 2 neighbour and none towards another level 3.
void MapDraw::DrawSlopes2D(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawSlopes2D");
    const int level = LevelAt(x, y);
    if (level == 0)
        return; // nothing lies lower
    for (int index = 0; index < 6; ++index) {
        int nx = 0;
        int ny = 0;
        // Neighbour comes first because it fills nx and ny. Where it fails there is no hex to
        // compare, and the side stays bare.
        if (Neighbour(DirectionSet::FromIndex(index), x, y, nx, ny) && LevelAt(nx, ny) < level)
            DrawHexSide2D(*this, dc, x, y, index, layout->sides.slopes);
    }
}

void MapDraw::DrawTerrain2D(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawTerrain2D");
    const int terrain = engine->TerrainInCondition(x, y, groundCondition);
    // Water is a whole picture from the feature sheet, so it gets neither a level tile nor an
    // overlay.
    if (terrain == TerrainWater) {
        DrawFeature2D(dc, x, y, SheetHash(x, y, media::FeatureColumns), layout->features.water);
        return;
    }
    const bool sandy = terrain == TerrainBeach || terrain == TerrainSand;
    // The tile row is normally the hex's level, so height shows in the ground itself. Sand and
    // Beach in the alternative layout take a fixed row instead and show no level.
    const int row = sandy && layout == &media::AlternativeLayout ? media::AltBeachTerrainRow : LevelAt(x, y);
    const int height = layout->terrainCellHeight;
    DrawSprite(dc, SheetOf(Terrain2D), HexCentreX(x, y), HexCentreY(x, y) + 1, media::TerrainCellWidth,
               height, SheetHash(x, y, layout->terrainVariants) * media::TerrainCellWidth, row * height);
    const int overlay = OverlayRow(*layout, terrain);
    if (overlay >= 0)
        DrawFeature2D(dc, x, y, SheetHash(x, y, media::FeatureColumns), overlay);
}

// Only the hex's own sides: the others belong to the neighbours.
void MapDraw::DrawWaterSides2D(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawWaterSides2D");
    if (!AnyFeature(*engine, x, y, {FeatureStream, FeatureRiver, FeatureCanal, FeatureGully, FeatureDune}))
        return;
    const media::HexSideRows& rows = layout->sides;
    const struct {
        int feature, row;
    } courses[] = {{FeatureStream, rows.stream},
                   {FeatureRiver, rows.river},
                   {FeatureCanal, rows.canal},
                   {FeatureGully, rows.gully},
                   {FeatureDune, rows.dune}};
    for (const auto& course : courses) {
        // The three own sides form a number from 1 to 7 that selects one cell for the whole
        // combination, so joined courses come from a single picture. A value of 5 is cell 4,
        // wrapped into rows by HexSideColumns; 0 must be skipped, as it would give -1.
        const int own = engine->FeatureInCondition(x, y, course.feature, groundCondition) & 7;
        if (own != 0)
            DrawHexSide2D(*this, dc, x, y, (own - 1) % media::HexSideColumns,
                          course.row + (own - 1) / media::HexSideColumns);
    }
}

// Dawn is tested first, then dusk; other turns get the night column. NightShadeStamp uses the same
// answer to choose its stamp.
int MapDraw::NightShadeColumn() const {
    return engine->IsDawnTurn()   ? media::ShadeDawn
           : engine->IsDuskTurn() ? media::ShadeDusk
                                  : media::ShadeNight;
}

// A 2D hex's shade lies at a fixed place against its centre for its column's and row's parity, so a
// run drawn once on hexes of the same parity serves every column.
const MapDraw::RunStamp& MapDraw::NightShadeStamp(int x, int y) const {
    TRACE_OP(4, "MapDraw::NightShadeStamp");
    const int light = NightShadeColumn();
    const size_t light3 = light == media::ShadeDawn ? 1 : light == media::ShadeDusk ? 2 : 0;
    // The clamp keeps the index inside the table. Mode 1 at dusk, odd column, even row gives ((1 *
    // 3 + 2) * 2 + 1) * 2 + 0 = 22, and the highest index is 35, so shadeStamps needs 36 places.
    const size_t mode = static_cast<size_t>(std::clamp(viewMode, 0, 2));
    RunStamp& stamp =
        shadeStamps[((mode * 3 + light3) * 2 + static_cast<size_t>(x % 2)) * 2 + static_cast<size_t>(y % 2)];
    if (stamp.made)
        return stamp;
    // Set before drawing, so that a shade with nothing visible is remembered as well and not drawn
    // afresh on later calls.
    stamp.made = true;
    // Room for a doubled sprite around every centre.
    const int reach = 2 * std::max(layout->featureWidth, layout->featureHeight);
    // The height spans from the first centre to the last, plus the reach above and below: a run of
    // 4 at a pitch of 40 with a reach of 100 needs 3 * 40 + 200 = 320.
    QImage canvas(2 * reach, (ShadeRun - 1) * RowPitch() + 2 * reach, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // pixels are read. The shift puts the first hex's centre at (reach, reach), which the
        // origin below relies on.
        QPainter dc(&canvas);
        dc.translate(reach - HexCentreX(x % 2, y % 2), reach - HexCentreY(x % 2, y % 2));
        for (int k = 0; k < ShadeRun; ++k)
            DrawNightShade(dc, x % 2, y % 2 + k);
    }
    const QRect covered = CoveredRect(canvas);
    if (covered.isEmpty())
        return stamp;
    stamp.picture = canvas.copy(covered);
    // Cropping moves the centre, so the origin is taken from the cropped corner: with a reach of
    // 100 and a corner at (60, 70) it is (40, 30).
    stamp.origin = QPoint(reach, reach) - covered.topLeft();
    return stamp;
}

void MapDraw::OverviewCoverCell(QPainter& dc, int x, int y, const QRect& dest) const {
    TRACE_OP(4, "MapDraw::OverviewCoverCell");
    const XCBitmap* sheet = SheetOf(Features2D).At(media::Scale50);
    const int terrain = engine->TerrainInCondition(x, y, groundCondition);
    const int cover = CoverRow(*layout, terrain);
    // Cover goes before overlay, and one picture at most is drawn. Terrain with neither row leaves
    // the cell as the ground drew it.
    const int row = cover >= 0 ? cover : OverlayRow(*layout, terrain);
    if (!sheet || row < 0)
        return;
    const int variant = terrain == TerrainImpassable ? 0 : SheetHash(x, y, media::FeatureColumns);
    const int w = layout->featureWidth;
    const int h = layout->featureHeight;
    // These covers fill half the cell's width and height, from its top left corner, so that the
    // ground still shows beside them.
    const bool sparse = terrain == TerrainBrush || terrain == TerrainOrchard || terrain == TerrainBroken ||
                        terrain == TerrainRough || terrain == TerrainVillage;
    const QSize size = sparse ? dest.size() / 2 : dest.size();
    // The source point is the middle of the picture, halved for the 50 per cent sheet. With w = 80
    // and variant 2 it is (160 + 40) / 2 = 100, the middle of a cell that runs from 80 to 120
    // there.
    sheet->BlitTransparent(dc, QRect(dest.topLeft(), size),
                           QPoint((variant * w + w / 2) / 2, (row * h + h / 2) / 2));
}

// Beach and Sand, and Impassable, take their feature rows; the alternative layout has no Beach picture.
void MapDraw::OverviewTerrainCell(QPainter& dc, int x, int y, const QRect& dest) const {
    TRACE_OP(4, "MapDraw::OverviewTerrainCell");
    const int terrain = engine->TerrainInCondition(x, y, groundCondition);
    const int w = layout->featureWidth;
    const int h = layout->featureHeight;
    if (terrain == TerrainBeach || terrain == TerrainSand || terrain == TerrainImpassable) {
        const XCBitmap* features = SheetOf(Features2D).At(media::Scale50);
        const int row = terrain == TerrainImpassable ? layout->features.shade : layout->features.beach;
        if (!features || row < 0)
            return;
        // Impassable reads the middle of column 0, where (0 + w / 2) / 2 comes to w / 4. It must
        // stay in that column, as DrawCover2D does, because the others in the row hold different
        // shades.
        const int from =
            terrain == TerrainImpassable ? w / 4 : (SheetHash(x, y, media::FeatureColumns) * w + w / 2) / 2;
        features->Blit(dc, dest, QPoint(from, (row * h + h / 2) / 2));
        return;
    }
    const XCBitmap* tiles = SheetOf(Terrain2D).At(media::Scale50);
    if (!tiles)
        return;
    // The variant is chosen as in DrawTerrain2D, so the overview samples the same tile that the
    // map shows for the hex.
    const int variant = SheetHash(x, y, layout->terrainVariants);
    const int height = layout->terrainCellHeight;
    tiles->Blit(dc, dest,
                QPoint((variant * media::TerrainCellWidth + media::TerrainCellWidth / 2) / 2,
                       (LevelAt(x, y) * height + height / 2) / 2));
}

// The hex's terrain is not checked here: the cell is filled with water whatever the hex holds, so
// the caller must choose the hexes. Without the half-scale sheet the cell is left untouched.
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

// MapDraw: the sprite sheets, their loading by region and ground condition, and the one sprite blit.
#include "Auxiliary.h"
#include "Control.h"
#include "Hex.h"
#include "Logging.h"
#include "MapDraw.h"
#include "xmfc/DibFile.h"

#include <QPainter>

namespace {

struct SheetName {
    MapDraw::Sheet sheet;
    const char* name;
    bool withDoubled;
};

constexpr SheetName LoadOrder[] = {
    {MapDraw::Symbols3D, "3DSymbols", false},     {MapDraw::Features2D, "2DFeatures", true},
    {MapDraw::Trails2D, "2DTrails", true},        {MapDraw::Primary2D, "2DPrimary", true},
    {MapDraw::Secondary2D, "2DSecondary", true},  {MapDraw::Rails2D, "2DRails", true},
    {MapDraw::Damage2D, "2DDamage", true},        {MapDraw::HexSides2D, "2DHexSides", true},
    {MapDraw::Water3D, "3DWater", false},         {MapDraw::SmBridges3D, "3DSmBridges", false},
    {MapDraw::Rails3D, "3DRails", false},         {MapDraw::Damage3D, "3DDamage", false},
    {MapDraw::Drops3D, "3DDrops", false},         {MapDraw::Features3D, "3DFeatures", false},
    {MapDraw::Primary3D, "3DPrimary", false},     {MapDraw::Trails3D, "3DTrails", false},
    {MapDraw::LgBridges3D, "3DLgBridges", false}, {MapDraw::Secondary3D, "3DSecondary", false},
    {MapDraw::Streams3D, "3DStreams", false},     {MapDraw::Rivers3D, "3DRivers", false},
    {MapDraw::Canals3D, "3DCanals", false},       {MapDraw::Gullies3D, "3DGullies", false},
    {MapDraw::SandDunes3D, "3DSandDunes", false}, {MapDraw::Walls3D, "3DWalls", false},
};

// The road-gap variant of a hex from its piece's list; variant 0 (open on all sides) for an empty list.
template <size_t Width> int RoadGapVariant(const std::array<int, Width>& list, int x, int y) {
    size_t length = 0;
    while (length < Width && list[length] >= 0)
        ++length;
    return length == 0 ? 0 : list[static_cast<size_t>(MapDraw::SheetHash(x, y, static_cast<int>(length)))];
}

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

} // namespace

void MapDraw::DrawCover2D(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawCover2D");
    const int terrain = engine->TerrainInCondition(x, y, groundCondition);
    const int row = CoverRow(*layout, terrain);
    if (row < 0)
        return;
    const bool rubble = HexRubble(x, y);
    const int rubbleRow = layout->features.rubble;
    if (rubble && (terrain == TerrainVillage || terrain == TerrainTown)) {
        DrawFeature2D(dc, x, y, SheetHash(x, y, 3), rubbleRow);
        return;
    }
    if (rubble && (terrain == TerrainCity || terrain == TerrainIndustrial)) {
        DrawFeature2D(dc, x, y, SheetHash(x, y, 3) + media::RubbleCityColumn, rubbleRow);
        return;
    }
    int roads = 0;
    for (int feature : {FeatureTrail, FeatureSecondary, FeaturePrimary, FeatureRail})
        roads |= engine->FeatureInCondition(x, y, feature, groundCondition);
    const int piece = PieceIndex(roads);
    int roadRow = -1;
    int variant = 0;
    if (piece >= 0 && terrain == TerrainForest) {
        roadRow = layout->features.forestRoads;
        variant = RoadGapVariant(media::ForestRoadGaps[static_cast<size_t>(piece)], x, y);
    } else if (piece >= 0 &&
               (terrain == TerrainBrush || terrain == TerrainOrchard || terrain == TerrainVillage)) {
        roadRow = terrain == TerrainBrush     ? layout->features.brushRoads
                  : terrain == TerrainOrchard ? layout->features.orchardRoads
                                              : layout->features.villageRoads;
        variant = RoadGapVariant(media::SmallRoadGaps[static_cast<size_t>(piece)], x, y);
    }
    if (roadRow >= 0)
        DrawFeature2D(dc, x, y, variant % media::FeatureColumns, roadRow + variant / media::FeatureColumns);
    else
        DrawFeature2D(dc, x, y, terrain == TerrainImpassable ? 0 : SheetHash(x, y, media::FeatureColumns),
                      row);
}

void MapDraw::DrawFeature2D(QPainter& dc, int x, int y, int column, int row) const {
    DrawSprite(dc, SheetOf(Features2D), HexCentreX(x, y), HexCentreY(x, y), layout->featureWidth,
               layout->featureHeight, column * layout->featureWidth, row * layout->featureHeight);
}

// Each pass covers the whole range before the next, so that a later pass lies over a neighbour's earlier one.
void MapDraw::DrawHexRange(QPainter& dc, int x0, int y0, int columns, int rows) const {
    TRACE_OP(2, "MapDraw::DrawHexRange");
    if (Is3D())
        return;
    for (int x = x0; x < x0 + columns; ++x)
        for (int y = y0; y < y0 + rows; ++y)
            DrawTerrain2D(dc, x, y);
    for (int x = x0; x < x0 + columns; ++x)
        for (int y = y0; y < y0 + rows; ++y)
            DrawCover2D(dc, x, y);
}

void MapDraw::DrawSprite(QPainter& dc, const SheetSet& set, int cx, int cy, int w, int h, int sx,
                         int sy) const {
    TRACE_OP(4, "MapDraw::DrawSprite");
    const XCBitmap* picture = nullptr;
    if (viewMode == 0 || viewMode == 3) {
        picture = set.At(media::Scale50);
        w /= 2;
        h /= 2;
        sx /= 2;
        sy /= 2;
    } else if (viewMode == 2 && !set.At(media::Scale200)) {
        if (const XCBitmap* normal = set.At(media::Scale100))
            normal->StretchTransparent(dc, QRect(cx - w, cy - h, 2 * w, 2 * h), QRect(sx, sy, w, h));
        return;
    } else if (viewMode == 2) {
        picture = set.At(media::Scale200);
        w *= 2;
        h *= 2;
        sx *= 2;
        sy *= 2;
    } else {
        picture = set.At(media::Scale100);
    }
    if (picture)
        picture->BlitTransparent(dc, QRect(cx - w / 2, cy - h / 2, w, h), QPoint(sx, sy));
}

void MapDraw::DrawTerrain2D(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawTerrain2D");
    const int terrain = engine->TerrainInCondition(x, y, groundCondition);
    if (terrain == TerrainWater) {
        DrawFeature2D(dc, x, y, SheetHash(x, y, media::FeatureColumns), layout->features.water);
        return;
    }
    const bool sandy = terrain == TerrainBeach || terrain == TerrainSand;
    const int row = sandy && layout == &media::AlternativeLayout ? media::AltBeachTerrainRow : LevelAt(x, y);
    const int height = layout->terrainCellHeight;
    DrawSprite(dc, SheetOf(Terrain2D), HexCentreX(x, y), HexCentreY(x, y) + 1, media::TerrainCellWidth,
               height, SheetHash(x, y, layout->terrainVariants) * media::TerrainCellWidth, row * height);
    const int overlay = OverlayRow(*layout, terrain);
    if (overlay >= 0)
        DrawFeature2D(dc, x, y, SheetHash(x, y, media::FeatureColumns), overlay);
}

void MapDraw::LoadBitmaps() {
    TRACE_OP(1, "MapDraw::LoadBitmaps");
    for (SheetSet& set : sheets)
        set = SheetSet();
    for (const SheetName& entry : LoadOrder)
        LoadSet(entry.sheet, entry.name, entry.withDoubled);
    LoadConditions();
}

void MapDraw::LoadConditions() {
    TRACE_OP(1, "MapDraw::LoadConditions");
    const size_t condition = static_cast<size_t>(media::SheetConditionOf(groundCondition));
    LoadSet(Terrain2D, media::Terrain2DNames[condition], true);
    LoadSet(Terrain3D, media::Terrain3DNames[condition], false);
    LoadSet(Trees3D, media::Trees3DName(groundCondition), false);
}

void MapDraw::LoadSet(Sheet sheet, const char* name, bool withDoubled) {
    SheetSet& set = sheets[static_cast<size_t>(sheet)];
    for (int scale : {media::Scale100, media::Scale50, media::Scale200}) {
        if (scale == media::Scale200 && !withDoubled) {
            set.scales[media::Scale200].reset();
            continue;
        }
        set.scales[static_cast<size_t>(scale)] =
            LoadSheet(std::string(name) + media::ScaleSuffix[static_cast<size_t>(scale)] + ".bmp");
    }
}

std::unique_ptr<XCBitmap> MapDraw::LoadSheet(const std::string& fileName) const {
    TRACE_OP(2, "MapDraw::LoadSheet");
    const std::string folder = std::string(media::MapFolder) + "\\";
    std::string path;
    if (engine->region == RegionTropical || engine->region == RegionDesert) {
        path = qx::ResolvePath(folder + RegionName(engine->region) + "\\" + fileName);
        if (!FileExists(path.c_str()))
            path.clear();
    }
    if (path.empty())
        path = qx::ResolvePath(folder + fileName);
    if (!FileExists(path.c_str()))
        return nullptr;
    auto picture = std::make_unique<XCBitmap>(DibFile(path.c_str()));
    return picture->IsNull() ? nullptr : std::move(picture);
}

void MapDraw::LoadSymbolSheets() {
    TRACE_OP(1, "MapDraw::LoadSymbolSheets");
    symbolsLarge = LoadSheet("2DSymbolsLg.bmp");
    symbolsSmall = LoadSheet("2DSymbolsSm.bmp");
    symbolsMagnified = LoadSheet("2DSymbolsMag.bmp");
    SharedSymbolSheet = symbolsLarge.get();
}

QPoint MapDraw::PieceCell(int index) {
    return QPoint(index % media::PieceColumns, index / media::PieceColumns);
}

int MapDraw::PieceIndex(int directionSet) {
    return media::PieceIndex(directionSet);
}

int MapDraw::SheetHash(int x, int y, int n) {
    return media::SheetHash(x, y, n);
}

QPoint MapDraw::SymbolCellOrigin(int index) const {
    const int size = SymbolCellSize();
    return QPoint(size * (index % media::SymbolColumns), size * (index / media::SymbolColumns));
}

int MapDraw::SymbolCellSize() const {
    return viewMode == 3 ? media::SymbolCell3DSmall : media::SymbolCell;
}

const XCBitmap* MapDraw::SymbolSheet() const {
    switch (viewMode) {
    case 0:
        return symbolsSmall.get();
    case 2:
        return symbolsMagnified ? symbolsMagnified.get() : symbolsLarge.get();
    case 3:
        return SheetOf(Symbols3D).At(media::Scale50);
    case 4:
        return SheetOf(Symbols3D).At(media::Scale100);
    default:
        return symbolsLarge.get();
    }
}

int MapDraw::TileOffsetY() const {
    return viewMode == 3 ? 5 : 10;
}

int MapDraw::ZoomScaled(int value) const {
    return viewMode == 0 || viewMode == 3 ? value / 2 : value;
}

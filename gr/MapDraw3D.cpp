// MapDraw: the ground of the 3D views, one whole hex at a time: tile, walls and drops, trench, pieces,
// water courses, crossings and cover; and the base cells under the 3D counters.
#include "Control.h"
#include "Hex.h"
#include "Logging.h"
#include "MapDraw.h"

#include <QPainter>
#include <algorithm>

namespace {

using D = DirectionSet;

// A neighbour as the water courses see it.
struct Around {
    bool exists = false;
    int level = 0;
    bool water = false;
    DirectionSet has = 0; // the sides holding the course or its partner
    bool Higher(int than) const { return exists && level > than; }
    bool NotLower(int than) const { return !exists || level >= than; }
};

// The 3D tile row of a terrain; the elevation level for the terrains without a row of their own.
int TileRow(int terrain, int level) {
    switch (terrain) {
    case TerrainMarsh:
    case TerrainSwamp:
        return media::Tile3DMarshRow;
    case TerrainRough:
        return media::Tile3DRoughRow;
    case TerrainImpassable:
        return media::Tile3DImpassableRow;
    case TerrainBeach:
    case TerrainSand:
        return media::Tile3DBeachRow;
    default:
        return level;
    }
}

// The sheet and row of a terrain's 3D cover; sheet SheetCount for none.
struct CoverCell {
    MapDraw::Sheet sheet;
    int row;
};
CoverCell Cover3DOf(int terrain) {
    switch (terrain) {
    case TerrainBrush:
        return {MapDraw::Trees3D, media::TreesBrushRow};
    case TerrainOrchard:
        return {MapDraw::Trees3D, media::TreesOrchardRow};
    case TerrainForest:
    case TerrainSwamp:
        return {MapDraw::Trees3D, media::TreesForestRow};
    case TerrainField:
        return {MapDraw::Features3D, media::Feature3DFieldRow};
    case TerrainVineyard:
        return {MapDraw::Features3D, media::Feature3DVineyardRow};
    case TerrainJungle:
        return {MapDraw::Features3D, media::Feature3DJungleRow};
    case TerrainBroken:
        return {MapDraw::Features3D, media::Feature3DBrokenRow};
    case TerrainBocage:
        return {MapDraw::Features3D, media::Feature3DBocageRow};
    case TerrainVillage:
        return {MapDraw::Features3D, media::Feature3DVillageRow};
    case TerrainTown:
        return {MapDraw::Features3D, media::Feature3DTownRow};
    case TerrainCity:
        return {MapDraw::Features3D, media::Feature3DCityRow};
    case TerrainIndustrial:
        return {MapDraw::Features3D, media::Feature3DIndustrialRow};
    default:
        return {MapDraw::SheetCount, -1};
    }
}

// The covers drawn right after the tile, under the features; the others lie over them.
bool LowCover(int terrain) {
    return terrain == TerrainField || terrain == TerrainVineyard || terrain == TerrainBocage ||
           (terrain == TerrainBroken && !MapDraw::BrokenCoverLayer);
}

// The 3D water courses: the feature, its partner and the sheet of its pieces.
struct Course {
    int feature, partner;
    MapDraw::Sheet sheet;
};
constexpr Course Courses[] = {{FeatureGully, FeatureStream, MapDraw::Gullies3D},
                              {FeatureStream, FeatureRiver, MapDraw::Streams3D},
                              {FeatureRiver, FeatureStream, MapDraw::Rivers3D},
                              {FeatureCanal, FeatureStream, MapDraw::Canals3D},
                              {FeatureDune, FeatureDune, MapDraw::SandDunes3D}};

// The upper sides of a 3D hex, in the order of their wall, ditch and bridge pictures.
struct UpperSide {
    int side, wallColumn, bridgeColumn;
};
constexpr UpperSide UpperSides[] = {{D::UpLeft, 0, 2}, {D::Up, 1, 0}, {D::UpRight, 2, 1}};

} // namespace

void MapDraw::DrawBaseCell3D(QPainter& dc, int x, int y, media::BaseCell cell) const {
    TRACE_OP(4, "MapDraw::DrawBaseCell3D");
    DrawSprite(dc, SheetOf(Features3D), HexCentreX(x, y), HexCentreY(x, y) - TileOffsetY(),
               media::Cover3DWidth, media::Cover3DHeight, ((x + y) % 2 + cell.column) * media::Cover3DWidth,
               cell.row * media::Cover3DHeight);
}

// Roads through Orchard, Forest, Swamp and Village take a picture that leaves their directions open;
// rubble replaces built-up areas whatever runs through them.
void MapDraw::DrawCover3D(QPainter& dc, int x, int y, int terrain) const {
    TRACE_OP(4, "MapDraw::DrawCover3D");
    CoverCell cover = Cover3DOf(terrain);
    if (cover.row < 0)
        return;
    int column = SheetHash(x, y, media::FeatureColumns);
    const bool rubble = HexRubble(x, y);
    int roads = 0;
    for (int feature : {FeatureTrail, FeatureSecondary, FeaturePrimary, FeatureRail})
        roads |= engine->FeatureInCondition(x, y, feature, groundCondition);
    const int piece = PieceIndex(roads);
    const size_t p = static_cast<size_t>(piece);
    int variant = -1;
    if (rubble && (terrain == TerrainVillage || terrain == TerrainTown)) {
        cover = {Features3D, media::Feature3DRubbleRow};
        column = SheetHash(x, y, 3);
    } else if (rubble && (terrain == TerrainCity || terrain == TerrainIndustrial)) {
        cover = {Features3D, media::Feature3DRubbleRow};
        column = SheetHash(x, y, 3) + media::RubbleCityColumn;
    } else if (piece >= 0 && terrain == TerrainOrchard) {
        cover.row = media::TreesOrchardRoadsRow;
        variant = media::RoadGapVariant(media::SmallRoadGaps[p], x, y);
    } else if (piece >= 0 && (terrain == TerrainForest || terrain == TerrainSwamp)) {
        cover.row = media::TreesForestRoadsRow;
        variant = media::RoadGapVariant(media::ForestRoadGaps[p], x, y);
    } else if (piece >= 0 && terrain == TerrainVillage) {
        variant = media::RoadGapVariant(media::Village3DRoadGaps[p], x, y);
    }
    if (variant >= 0) {
        column = variant % media::FeatureColumns;
        cover.row += variant / media::FeatureColumns;
    }
    DrawSprite(dc, SheetOf(cover.sheet), HexCentreX(x, y), HexCentreY(x, y) - TileOffsetY(),
               media::Cover3DWidth, media::Cover3DHeight, column * media::Cover3DWidth,
               cover.row * media::Cover3DHeight);
}

// The face hangs below the hex's lower side towards a neighbour that lies lower and whose side facing
// the hex carries the feature; its height follows the difference in levels.
void MapDraw::DrawDrop3D(QPainter& dc, int x, int y, int feature, int base) const {
    TRACE_OP(4, "MapDraw::DrawDrop3D");
    const int level = LevelAt(x, y);
    if (level == 0)
        return; // nothing lies lower
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    const struct {
        int side, face, dx;
    } lower[] = {{D::DownLeft, 0, -37}, {D::Down, 1, 0}, {D::DownRight, 2, 37}};
    for (const auto& drop : lower) {
        int nx = 0;
        int ny = 0;
        if (!Neighbour(drop.side, x, y, nx, ny) || LevelAt(nx, ny) >= level)
            continue;
        if (!engine->FeatureInCondition(nx, ny, feature, groundCondition).Contains(D(drop.side).Opposite()))
            continue;
        const int difference = level - LevelAt(nx, ny);
        const media::DropBand& band = media::DropBands[static_cast<size_t>(std::min(difference, 3) - 1)];
        const media::DropFace& face = media::DropFaces[static_cast<size_t>(drop.face)];
        DrawSprite(dc, SheetOf(Drops3D), cx + ZoomScaled(drop.dx), cy + ZoomScaled(band.height / 2),
                   face.width, band.height, base + face.x, band.y);
    }
}

// Pieces never lie on Water, where a straight road or trail shows its full-hex bridge. A ditch, ford or
// bridge on a side whose neighbour lies lower is hidden behind the hex's own edge.
void MapDraw::DrawFeatures3D(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawFeatures3D");
    const auto set = [&](int feature) { return engine->FeatureInCondition(x, y, feature, groundCondition); };
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    const bool water = engine->Terrain(x, y) == TerrainWater;
    const int w = media::PieceWidth3D;
    const int h = media::PieceHeight3D;
    const auto piece = [&](Sheet sheet, int directions) {
        const int index = PieceIndex(directions);
        if (index < 0)
            return;
        const QPoint cell = PieceCell(index);
        DrawSprite(dc, SheetOf(sheet), cx, cy, w, h, cell.x() * w, cell.y() * h);
    };
    const int trail = set(FeatureTrail);
    const int secondary = set(FeatureSecondary);
    const int primary = set(FeaturePrimary);
    if (!water) {
        if (trail != 0)
            piece(Trails3D, trail | secondary);
        if (secondary != 0)
            piece(Secondary3D, secondary | primary);
        piece(Primary3D, primary);
    }
    for (const Course& course : Courses)
        DrawWaterCourse3D(dc, x, y, course.sheet, course.feature, course.partner);
    if (!water)
        piece(HexRailOut(x, y) ? Damage3D : Rails3D, set(FeatureRail));

    const int level = LevelAt(x, y);
    const auto hidden = [&](int side) {
        int nx = 0;
        int ny = 0;
        return Neighbour(side, x, y, nx, ny) && LevelAt(nx, ny) < level;
    };
    const int q16 = ZoomScaled(16);
    const QPoint wallAt[] = {
        {cx - HalfColumnPitch(), cy - q16}, {cx, cy - HalfRowPitch()}, {cx + HalfColumnPitch(), cy - q16}};
    const DirectionSet ditches = HexsideTankDitches(x, y);
    for (int k = 0; k < 3; ++k) {
        const UpperSide& side = UpperSides[k];
        if (!ditches.Contains(side.side) || hidden(side.side))
            continue;
        const int row = BridgeDamaged(x, y, side.side) ? media::WallDitchDamagedRow : media::WallDitchRow;
        DrawSprite(dc, SheetOf(Walls3D), wallAt[k].x(), wallAt[k].y(), media::Wall3DWidth,
                   media::Wall3DHeight, side.wallColumn * media::Wall3DWidth, row * media::Wall3DHeight);
    }

    // A ford has no damaged picture: the row after it is the light bridge's.
    const QPoint bridgeAt[] = {{cx - ZoomScaled(31), cy - ZoomScaled(6)},
                               {cx, cy - ZoomScaled(12)},
                               {cx + ZoomScaled(31), cy - ZoomScaled(6)}};
    const struct {
        int base;
        DirectionSet sides;
        bool damages;
    } crossings[] = {{media::SmFordRow, set(FeatureFord), false},
                     {media::SmLtBridgeRow, set(FeatureLtBridge), true},
                     {media::SmMedBridgeRow, set(FeatureMedBridge), true},
                     {media::SmHvyBridgeRow, set(FeatureHvyBridge), true},
                     {media::SmFerryRow, HexsideFerries(x, y), true}};
    for (const auto& crossing : crossings) {
        for (int side : {D::Up, D::UpRight, D::UpLeft}) {
            if (!crossing.sides.Contains(side) || hidden(side))
                continue;
            const int k = side == D::UpLeft ? 0 : side == D::Up ? 1 : 2;
            const int row = crossing.base + (crossing.damages && BridgeDamaged(x, y, side) ? 1 : 0);
            DrawSprite(dc, SheetOf(SmBridges3D), bridgeAt[k].x(), bridgeAt[k].y(), media::SmBridge3DWidth,
                       media::SmBridge3DHeight, UpperSides[k].bridgeColumn * media::SmBridge3DWidth,
                       row * media::SmBridge3DHeight);
        }
    }

    if (!water)
        return;
    const bool damaged = HexDamaged(x, y);
    const struct {
        bool trail;
        int row;
    } bridges[] = {{false, media::LgRoadRow}, {true, media::LgTrailRow}};
    for (const auto& bridge : bridges) {
        for (int axis = 0; axis < 3; ++axis) {
            const int side = axis == 0 ? D::Up : axis == 1 ? D::UpRight : D::DownRight;
            if (!(bridge.trail ? engine->TrailThrough(x, y, side) : engine->RoadThrough(x, y, side)))
                continue;
            DrawSprite(dc, SheetOf(LgBridges3D), cx, cy - TileOffsetY(), media::Cover3DWidth,
                       media::Cover3DHeight, axis * media::Cover3DWidth,
                       (bridge.row + (damaged ? 1 : 0)) * media::Cover3DHeight);
            break;
        }
    }
}

void MapDraw::DrawHex3D(QPainter& dc, int x, int y) const {
    TRACE_OP(4, "MapDraw::DrawHex3D");
    const int terrain = engine->TerrainInCondition(x, y, groundCondition);
    const bool lowCover = LowCover(terrain);
    if (terrain == TerrainWater) {
        DrawSprite(dc, SheetOf(Water3D), HexCentreX(x, y), HexCentreY(x, y), media::Water3DWidth,
                   media::Water3DHeight, SheetHash(x, y, media::FeatureColumns) * media::Water3DWidth, 0);
        DrawWalls3D(dc, x, y, FeatureDike, media::WallDikeRow);
    } else {
        DrawTile3D(dc, x, y, terrain);
        if (lowCover)
            DrawCover3D(dc, x, y, terrain);
    }
    if (HexTrench(x, y))
        DrawSprite(dc, SheetOf(Features3D), HexCentreX(x, y), HexCentreY(x, y) - TileOffsetY(),
                   media::Cover3DWidth, media::Cover3DHeight, (x + y) % 2 * media::Cover3DWidth,
                   media::Feature3DTrenchRow * media::Cover3DHeight);
    DrawFeatures3D(dc, x, y);
    if (!lowCover && terrain != TerrainWater)
        DrawCover3D(dc, x, y, terrain);
}

void MapDraw::DrawTile3D(QPainter& dc, int x, int y, int terrain) const {
    TRACE_OP(4, "MapDraw::DrawTile3D");
    const int column = terrain == TerrainImpassable ? 0 : SheetHash(x, y, media::Tile3DColumns);
    DrawSprite(dc, SheetOf(Terrain3D), HexCentreX(x, y), HexCentreY(x, y) + TileOffsetY(), media::Tile3DWidth,
               media::Tile3DHeight, column * media::Tile3DWidth,
               TileRow(terrain, LevelAt(x, y)) * media::Tile3DHeight);
    DrawWalls3D(dc, x, y, FeatureEmbank, media::WallEmbankRow);
    DrawWalls3D(dc, x, y, FeatureDike, media::WallDikeRow);
    DrawDrop3D(dc, x, y, FeatureEscarp, 0);
    DrawDrop3D(dc, x, y, FeatureCliff, media::CliffDropX);
}

// A wall the map keeps on both hexes of a side is drawn by one of them: on an upper side by the hex
// that is not lower than its neighbour, on a lower side only by the strictly higher one.
void MapDraw::DrawWalls3D(QPainter& dc, int x, int y, int feature, int row) const {
    TRACE_OP(4, "MapDraw::DrawWalls3D");
    const DirectionSet set = engine->FeatureInCondition(x, y, feature, groundCondition);
    if (set.IsEmpty())
        return;
    const bool mirrored = IsMirroredFeature(feature);
    const int level = LevelAt(x, y);
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    const int w2 = HalfColumnPitch();
    const int h2 = HalfRowPitch();
    const int q16 = ZoomScaled(16);
    const struct {
        int side, column;
        bool upper;
        QPoint at;
    } walls[] = {
        {D::UpLeft, 0, true, {cx - w2, cy - q16}},         {D::Up, 1, true, {cx, cy - h2}},
        {D::UpRight, 2, true, {cx + w2, cy - q16}},        {D::DownRight, 0, false, {cx + w2, cy + h2 - q16}},
        {D::DownLeft, 2, false, {cx - w2, cy + h2 - q16}}, {D::Down, 1, false, {cx, cy + h2}}};
    for (const auto& wall : walls) {
        if (!set.Contains(wall.side))
            continue;
        int nx = 0;
        int ny = 0;
        if (mirrored && Neighbour(wall.side, x, y, nx, ny)) {
            const int other = LevelAt(nx, ny);
            if (wall.upper ? level < other : level <= other)
                continue;
        }
        DrawSprite(dc, SheetOf(Walls3D), wall.at.x(), wall.at.y(), media::Wall3DWidth, media::Wall3DHeight,
                   wall.column * media::Wall3DWidth, row * media::Wall3DHeight);
    }
}

void MapDraw::DrawWaterCourse3D(QPainter& dc, int x, int y, Sheet sheet, int feature, int partner) const {
    TRACE_OP(4, "MapDraw::DrawWaterCourse3D");
    int chosen[8];
    const int count = WaterCourseSlots(x, y, feature, partner, chosen);
    if (count == 0)
        return;
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y);
    for (int k = 0; k < count; ++k) {
        const media::WaterSlot& slot = media::WaterSlots[static_cast<size_t>(chosen[k])];
        DrawSprite(dc, SheetOf(sheet), cx + ZoomScaled(slot.dx), cy + ZoomScaled(slot.dy),
                   media::WaterPieceWidth, media::WaterPieceHeight,
                   slot.cell % media::WaterPieceColumns * media::WaterPieceWidth,
                   slot.cell / media::WaterPieceColumns * media::WaterPieceHeight);
    }
}

media::BaseCell MapDraw::PillboxBaseCell(int x, int y) const {
    TRACE_OP(4, "MapDraw::PillboxBaseCell");
    const int terrain = engine->TerrainInCondition(x, y, groundCondition);
    const bool builtUp = terrain == TerrainTown || terrain == TerrainCity || terrain == TerrainIndustrial;
    return builtUp ? media::PillboxTownBase : media::PillboxBase;
}

// The pieces of a course along the hex's upper sides and where it falls over its lower corners. Each
// choice looks at the neighbours that meet the side: whether they exist, lie higher or lower, are Water,
// and carry the course (or its partner) on the sides that join it. The right half mirrors the left, its
// chosen 13 below.
int MapDraw::WaterCourseSlots(int x, int y, int feature, int partner, int* chosen) const {
    TRACE_OP(4, "MapDraw::WaterCourseSlots");
    const DirectionSet own = engine->FeatureInCondition(x, y, feature, groundCondition);
    if (own.IsEmpty())
        return 0;
    const auto has = [&](int hx, int hy) {
        return DirectionSet(engine->FeatureInCondition(hx, hy, feature, groundCondition) |
                            engine->FeatureInCondition(hx, hy, partner, groundCondition));
    };
    const int level = LevelAt(x, y);
    const DirectionSet here = has(x, y);
    Around around[6];
    for (int index = 0; index < 6; ++index) {
        int nx = 0;
        int ny = 0;
        Around& n = around[index];
        n.exists = Neighbour(DirectionSet::FromIndex(index), x, y, nx, ny);
        if (!n.exists)
            continue;
        n.level = LevelAt(nx, ny);
        n.water = engine->TerrainInCondition(nx, ny, groundCondition) == TerrainWater;
        n.has = has(nx, ny);
    }
    const Around& up = around[0];
    const Around& down = around[3];
    int count = 0;
    const auto add = [&](int slot) { chosen[count++] = slot; };
    // A neighbour that joins the course here: it exists, is dry ground and carries none of the sides.
    const auto dryWithout = [](const Around& n, int sides) {
        return n.exists && !n.water && !n.has.Contains(sides);
    };

    // The lower corners: the course falls where the side's neighbour is absent or higher.
    const auto falls = [&](int side) {
        const Around& s = around[DirectionIndex(side)];
        return own.Contains(side) && (!s.exists || s.level > level) && (!down.exists || down.level <= level);
    };
    if (falls(D::DownLeft))
        add(dryWithout(down, D::Up | D::UpLeft) ? 20 : 25);
    if (own.Contains(D::UpLeft) && around[5].NotLower(level))
        add(dryWithout(around[4], D::Up | D::UpRight) ? 2 : 11);

    // side: the upper side; across: its neighbour's side towards the Up neighbour; inner: the Up
    // neighbour's lower side towards it; back: the side neighbour's side towards the hex's other corner.
    const auto upper = [&](int side, int across, int inner, int back, int shift) {
        const Around& s = around[DirectionIndex(side)];
        const auto put = [&](int slot) { add(slot - shift); };
        if (own.Contains(side) && s.NotLower(level)) {
            if (here.Contains(D::Up) && up.NotLower(level)) {
                put(16);
                if (s.exists && s.has.Contains(across))
                    put(s.level > level ? 23 : 19);
            } else if (s.Higher(level)) {
                if (up.exists && s.has.Contains(across) && up.level >= s.level)
                    put(17);
                else if (dryWithout(up, inner | D::Down))
                    put(14);
                else
                    put(22);
            } else if (s.exists && up.exists && s.has.Contains(across) && up.level < s.level) {
                put(22);
            } else if (here.Contains(D::Up) || !up.exists || up.water) {
                put(22);
            } else if (!s.exists || s.water || s.has.Contains(across)) {
                put(17);
            } else {
                put(14);
            }
        } else if (own.Contains(D::Up) && up.NotLower(level)) {
            if (s.Higher(level)) {
                if (up.exists && s.has.Contains(across) && s.level <= up.level)
                    put(18);
                else if (dryWithout(up, inner))
                    put(13);
                else
                    put(21);
            } else {
                put(dryWithout(s, across | back) ? 13 : 18);
            }
        }
    };
    upper(D::UpLeft, D::UpRight, D::DownLeft, D::DownRight, 0);
    upper(D::UpRight, D::UpLeft, D::DownRight, D::DownLeft, 13);

    if (own.Contains(D::UpRight) && around[1].NotLower(level))
        add(dryWithout(around[2], D::Up | D::UpLeft) ? 15 : 24);
    if (falls(D::DownRight))
        add(dryWithout(down, D::Up | D::UpRight) ? 7 : 12);
    return count;
}

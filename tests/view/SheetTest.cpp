// The sprite sheets: the piece table and variant hash, loading by region and ground condition, and the
// one sprite blit at each scale, read back from the probe pictures at a hex centre.
#include "Auxiliary.h"
#include "HomeFolder.h"
#include "MediaLayout.h"
#include "TempFolder.h"
#include "ViewTestSupport.h"

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace media;
using viewtest::ViewFixture;

const std::string ProbeHome = std::string(QX_MEDIA_PROBE) + "/default";

// Sheet codes of the probe pictures: places in the generator's list of map sheets.
constexpr int Terrain2DCode = 0; // + sheet condition
// A desert sheet has this code plus DesertProbeOffset, which is how a test tells the region's
// folder from the map folder.
constexpr int Features2DCode = 4;
constexpr int Trees3DCode = 18;
constexpr int TreesSnow3DCode = 19;

using test_support::HomeFolder;

// Tests draw a single sprite or pass on a blank image and decode one pixel, which names the sheet
// and cell it came from. The code -1, -1, -1 stands for a pixel that no probe picture painted.
class SheetFixture : public ViewFixture {
protected:
    void SetUp() override { MakeMap(10, 8); }

    // Draws the 2DFeatures cell at the hex centre in the view's mode and decodes the pixel there.
    ProbeCode FeatureAtCentre(int column, int row, int x, int y) {
        QImage image(view->MapPixelWidth(), view->MapPixelHeight(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels. White is not a probe colour, so an undrawn centre
        // is recognised below and reported as -1.
        image.fill(Qt::white);
        const int cx = view->HexCentreX(x, y);
        const int cy = view->HexCentreY(x, y);
        {
            // The inner block destroys the painter, which ends the painting before the image is
            // read.
            QPainter dc(&image);
            const SheetLayout& layout = view->Layout();
            // No factor for the mode is applied to the cell's size or offset here; fitting them to
            // the sheet's scale is left to DrawSprite.
            view->DrawSprite(dc, view->SheetOf(MapDraw::Features2D), cx, cy, layout.featureWidth,
                             layout.featureHeight, column * layout.featureWidth, row * layout.featureHeight);
        }
        const uint32_t rgb = image.pixel(cx, cy) & 0xffffffu;
        if (!IsProbeColour(rgb))
            return {-1, -1, -1};
        return DecodeProbe(rgb);
    }

    // Three separate checks, so a failure shows whether the sheet, the column or the row is wrong.
    static void ExpectCode(const ProbeCode& code, int sheet, int column, int row) {
        EXPECT_EQ(code.sheet, sheet);
        EXPECT_EQ(code.column, column);
        EXPECT_EQ(code.row, row);
    }

    // Reads the middle of a cell straight from the loaded picture, without drawing. With cells 40
    // wide, column 1 is read at 40 + 20 = 60. A sheet that did not load gives -1 instead of a null
    // access.
    static ProbeCode CodeOfCell(const XCBitmap* picture, int cellW, int cellH, int column, int row) {
        if (!picture)
            return {-1, -1, -1};
        return DecodeProbe(picture->Image().pixel(column * cellW + cellW / 2, row * cellH + cellH / 2) &
                           0xffffffu);
    }
};

TEST(SheetTables, VariantHashAndPieceCells) {
    EXPECT_EQ(MapDraw::SheetHash(0, 0, 6), 4);
    EXPECT_EQ(MapDraw::SheetHash(1, 0, 6), 3);
    // The argument is a set of directions as bits, the result its place in the piece table. The
    // empty set has no piece and gives -1.
    EXPECT_EQ(MapDraw::PieceIndex(27), 0);
    EXPECT_EQ(MapDraw::PieceIndex(10), 7);
    EXPECT_EQ(MapDraw::PieceIndex(63), 62);
    EXPECT_EQ(MapDraw::PieceIndex(0), -1);
    // Six pieces to a row: 7 is column 7 % 6 = 1, row 7 / 6 = 1, and 62 is column 2, row 10.
    EXPECT_EQ(MapDraw::PieceCell(7), QPoint(1, 1));
    EXPECT_EQ(MapDraw::PieceCell(62), QPoint(2, 10));
    // Every one of the 63 sets has its own piece.
    std::set<int> pieces;
    for (int set = 1; set <= 63; ++set)
        pieces.insert(MapDraw::PieceIndex(set));
    // 63 different values with 0 the lowest and 62 the highest leave no gap and no piece used
    // twice.
    EXPECT_EQ(pieces.size(), 63u);
    EXPECT_EQ(*pieces.begin(), 0);
    EXPECT_EQ(*pieces.rbegin(), 62);
}

// The piece table row by row: a set's piece is its place in the table, and the piece's cell its column
// and row there.
TEST(SheetTables, PieceTableRowByRow) {
    // Eleven rows of six make 66 places for 63 sets; the three zeros at the end fill the places
    // without a piece.
    const int rows[PieceRows][PieceColumns] = {
        {27, 45, 43, 23, 46, 29}, {6, 10, 18, 34, 12, 2},   {3, 5, 9, 17, 33, 1},    {20, 36, 24, 40, 48, 4},
        {51, 39, 61, 59, 55, 47}, {52, 44, 21, 42, 49, 32}, {35, 7, 14, 28, 56, 54}, {19, 22, 26, 38, 37, 16},
        {25, 13, 11, 41, 50, 8},  {58, 53, 15, 30, 60, 57}, {31, 62, 63, 0, 0, 0},
    };
    for (int row = 0; row < PieceRows; ++row) {
        for (int column = 0; column < PieceColumns; ++column) {
            const int set = rows[row][column];
            // A filler, not a set: its index would be -1 and match no place.
            if (set == 0)
                continue;
            SCOPED_TRACE(set);
            // Set 42, for example, stands in row 5, column 3, so its index is 5 * 6 + 3 = 33.
            EXPECT_EQ(MapDraw::PieceIndex(set), row * PieceColumns + column);
            EXPECT_EQ(MapDraw::PieceCell(MapDraw::PieceIndex(set)), QPoint(column, row));
        }
    }
    // Six directions end at 63, so the first number above has no piece either.
    EXPECT_EQ(MapDraw::PieceIndex(64), -1);
}

TEST(SheetTables, VariantHashOverSomeHexes) {
    // The result is a sheet column and must lie between 0 and n - 1, for negative coordinates too:
    // -3, 0 with n = 5 gives 2. With n = 1 only 0 is left.
    const struct {
        int x, y, n, hash;
    } rows[] = {{0, 0, 6, 4}, {2, 3, 12, 4}, {5, 1, 3, 0}, {-3, 0, 5, 2}, {0, -3, 5, 4}, {7, 9, 1, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(MapDraw::SheetHash(row.x, row.y, row.n), row.hash)
            << row.x << "," << row.y << " mod " << row.n;
}

TEST_F(SheetFixture, ScaledValuesHalveInTheZoomOutModes) {
    // Indexed by mode. Modes 0 and 3 are the zoomed-out ones, where 31 becomes 15 because the half
    // is rounded down. The magnified mode 2 keeps the full values.
    const int offsets[] = {10, 10, 10, 5, 10};
    const int scaled[] = {15, 31, 31, 15, 31};
    for (int mode = 0; mode < 5; ++mode) {
        view->SetMode(mode);
        EXPECT_EQ(view->TileOffsetY(), offsets[mode]) << mode;
        EXPECT_EQ(view->ZoomScaled(31), scaled[mode]) << mode;
    }
}

TEST_F(SheetFixture, SpritesComeFromTheSheetOfTheModesScale) {
    HomeFolder home(ProbeHome);
    view->LoadBitmaps();
    const int column = MapDraw::SheetHash(3, 2, 6);
    const int water = view->Layout().features.water;
    // One code is expected in all five modes, so a cell offset that does not match the scale of
    // the sheet shows up as a wrong column or row.
    for (int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        view->SetMode(mode);
        ExpectCode(FeatureAtCentre(column, water, 3, 2), Features2DCode, column, water);
    }
}

TEST_F(SheetFixture, TheMagnifiedModeStretchesWithoutADoubledSheet) {
    // Declared before the home that points into it, so it is destroyed after it.
    test_support::TempFolder folder;
    // The copy does not create folders, so this comes first. The home ends up with one sheet at
    // one scale, and every other sheet the view looks for is absent.
    fs::create_directories(folder.Path() / "Map");
    fs::copy_file(fs::path(ProbeHome) / "Map" / "2DFeatures100.bmp",
                  folder.Path() / "Map" / "2DFeatures100.bmp");
    HomeFolder home(folder.Path().string());
    view->LoadBitmaps();
    ASSERT_NE(view->SheetOf(MapDraw::Features2D).At(Scale100), nullptr);
    EXPECT_EQ(view->SheetOf(MapDraw::Features2D).At(Scale200), nullptr);
    EXPECT_EQ(view->SheetOf(MapDraw::Trails2D).At(Scale100), nullptr);
    // Without a doubled sheet the blit takes the normal one and enlarges it, so the centre must
    // still decode to the same cell.
    view->SetMode(2);
    const int forest = view->Layout().features.forest;
    ExpectCode(FeatureAtCentre(2, forest, 4, 4), Features2DCode, 2, forest);
    // The zoom-out mode has no picture to draw from and leaves the ground as it was.
    view->SetMode(0);
    EXPECT_EQ(FeatureAtCentre(2, forest, 4, 4).sheet, -1);
}

TEST_F(SheetFixture, RegionFoldersComeFirstAndFallBackToTheMapFolder) {
    HomeFolder home(ProbeHome);
    // The order of the cases matters: the tropical region follows the desert and expects the map
    // folder's sheets, so the fallback has to replace the desert pictures and not just leave them
    // in place.
    const struct {
        int region, sheetOffset;
    } cases[] = {{RegionDefault, 0}, {RegionDesert, DesertProbeOffset}, {RegionTropical, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        engine.region = c.region;
        view->LoadBitmaps();
        ExpectCode(FeatureAtCentre(1, 0, 5, 5), Features2DCode + c.sheetOffset, 1, 0);
    }
}

TEST_F(SheetFixture, GroundConditionsPickTheirTerrainAndTreeSheets) {
    HomeFolder home(ProbeHome);
    // Conditions 3 and 4 share one terrain sheet and the snow trees. The unknown condition 9 takes
    // the normal sheets, and coming after 4 it also shows that the snow sheets are given up again.
    const struct {
        int condition, terrain, trees;
    } cases[] = {{0, 0, Trees3DCode},     {1, 1, Trees3DCode},     {2, 2, Trees3DCode},
                 {3, 3, TreesSnow3DCode}, {4, 3, TreesSnow3DCode}, {9, 0, Trees3DCode}};
    const SheetLayout& layout = view->Layout();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        // Sets the condition only; the LoadBitmaps that follows picks the sheets by it.
        view->SetGround(c.condition);
        view->LoadBitmaps();
        ExpectCode(CodeOfCell(view->SheetOf(MapDraw::Terrain2D).At(Scale100), TerrainCellWidth,
                              layout.terrainCellHeight, 1, 2),
                   Terrain2DCode + c.terrain, 1, 2);
        ExpectCode(
            CodeOfCell(view->SheetOf(MapDraw::Trees3D).At(Scale100), Cover3DWidth, Cover3DHeight, 0, 0),
            c.trees, 0, 0);
        // In the half-size picture both sides of a cell are halved, and the code in it stays the
        // same.
        ExpectCode(CodeOfCell(view->SheetOf(MapDraw::Trees3D).At(Scale50), Cover3DWidth / 2,
                              Cover3DHeight / 2, 0, 0),
                   c.trees, 0, 0);
    }
}

} // namespace

namespace {

TEST_F(SheetFixture, SymbolSheetsFollowTheModeAndTheSharedOneDiesWithTheView) {
    HomeFolder home(ProbeHome);
    view->LoadBitmaps();
    view->LoadSymbolSheets();
    EXPECT_TRUE(view->HasMagnifiedSymbols());
    ASSERT_NE(MapDraw::SharedSymbolSheet, nullptr);
    // Sheet codes: 11 large, 12 small, 13 magnified, 36 the 3D pair.
    const struct { int mode, sheet, size; } cases[] = {{0, 12, 32}, {1, 11, 32}, {3, 36, 16}, {4, 36, 32}};
    // Mode 2 is left out of the table, since its cells have another size; it is checked by the
    // sheet's width further down.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        view->SetMode(c.mode);
        // The qualified name calls MapDraw's own version, even if the view's class overrides it.
        EXPECT_EQ(view->MapDraw::SymbolCellSize(), c.size);
        const QPoint origin = view->MapDraw::SymbolCellOrigin(CellCompass);
        // The compass lies in column 0, row 2. With cells of 32 its origin is 0, 64 and the pixel
        // read below is 16, 80.
        EXPECT_EQ(origin, QPoint(0, 2 * c.size));
        ASSERT_NE(view->SymbolSheet(), nullptr);
        const uint32_t rgb =
            view->SymbolSheet()->Image().pixel(origin.x() + c.size / 2, origin.y() + c.size / 2) & 0xffffffu;
        ExpectCode(DecodeProbe(rgb), c.sheet, 0, 2);
    }
    view->SetMode(2);
    EXPECT_EQ(view->SymbolSheet()->Width(), SymbolCellMag * SymbolColumns);
    // Destroys the view before the test ends, so nothing after this line may use it. The shared
    // pointer is static and outlives the view, and must be null so that nobody follows it to a
    // deleted sheet.
    view.reset();
    EXPECT_EQ(MapDraw::SharedSymbolSheet, nullptr);
}

} // namespace

namespace {

class TerrainFixture : public SheetFixture {
protected:
    // Draws the hex's terrain pass and decodes the pixel at (cx, cy + dy).
    ProbeCode TerrainAt(int x, int y, int dy = 1) {
        QImage image(view->MapPixelWidth(), view->MapPixelHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter dc(&image);
            view->DrawTerrain2D(dc, x, y);
        }
        const uint32_t rgb = image.pixel(view->HexCentreX(x, y), view->HexCentreY(x, y) + dy) & 0xffffffu;
        return IsProbeColour(rgb) ? DecodeProbe(rgb) : ProbeCode{-1, -1, -1};
    }
    // Writes straight into the engine's hex. The next draw reads it, so no sheets need loading
    // again.
    void SetTerrain(int x, int y, int terrain) { engine.HexAt(x, y).terrain = terrain; }
};

TEST_F(TerrainFixture, TilesTakeTheVariantAndTheElevationRowAndWaterItsFeatureRow) {
    HomeFolder home(ProbeHome);
    view->LoadBitmaps();
    // The level chooses the sheet's row: hex 3, 2 must come from row 4, while hex 4, 4, left at
    // level 0, comes from row 0.
    SetLevel(3, 2, 4);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        view->SetMode(mode);
        ExpectCode(TerrainAt(3, 2), Terrain2DCode, MapDraw::SheetHash(3, 2, 6), 4);
        ExpectCode(TerrainAt(4, 4), Terrain2DCode, MapDraw::SheetHash(4, 4, 6), 0);
    }
    view->SetMode(1);
    // Water is drawn from the features sheet in place of a terrain tile, and its column still
    // comes from the variant hash.
    SetTerrain(5, 5, TerrainWater);
    ExpectCode(TerrainAt(5, 5, 0), Features2DCode, MapDraw::SheetHash(5, 5, 6),
               view->Layout().features.water);
}

TEST_F(TerrainFixture, OverlaysCoverTheTileAndSnowTurnsFieldsToClearGround) {
    HomeFolder home(ProbeHome);
    SetTerrain(2, 3, TerrainField);
    SetTerrain(6, 3, TerrainBroken);
    view->LoadBitmaps();
    const SheetLayout& layout = view->Layout();
    ExpectCode(TerrainAt(2, 3, 0), Features2DCode, MapDraw::SheetHash(2, 3, 6), layout.features.field);
    ExpectCode(TerrainAt(6, 3, 0), Features2DCode, MapDraw::SheetHash(6, 3, 6), layout.features.broken);
    // A static flag shared by all views. It is put back before the result is checked, so later
    // draws and tests find it off. While it is on, the terrain pass leaves broken ground as a bare
    // tile.
    MapDraw::BrokenCoverLayer = true;
    const ProbeCode broken = TerrainAt(6, 3, 0);
    MapDraw::BrokenCoverLayer = false;
    EXPECT_EQ(broken.sheet, Terrain2DCode);
    for (int condition : {3, 4}) {
        SCOPED_TRACE(condition);
        view->SetGround(condition);
        // Enough after a change of ground; the other sheets stay loaded. Both snow conditions give
        // terrain sheet 3, and row 0 is the plain tile at level 0.
        view->LoadConditions();
        ExpectCode(TerrainAt(2, 3, 0), Terrain2DCode + 3, MapDraw::SheetHash(2, 3, 6), 0);
    }
}

} // namespace

namespace {

class CoverFixture : public TerrainFixture {
protected:
    // Runs the cover pass alone on the white image, so a hex without any cover decodes to -1.
    ProbeCode CoverAt(int x, int y) {
        QImage image(view->MapPixelWidth(), view->MapPixelHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter dc(&image);
            view->DrawCover2D(dc, x, y);
        }
        const uint32_t rgb = image.pixel(view->HexCentreX(x, y), view->HexCentreY(x, y)) & 0xffffffu;
        return IsProbeColour(rgb) ? DecodeProbe(rgb) : ProbeCode{-1, -1, -1};
    }
    // Replaces the feature's whole direction set and leaves the hex's other features alone.
    void SetRoads(int x, int y, int feature, int set) {
        engine.HexAt(x, y).features[feature] = DirectionSet(set);
    }
};

TEST_F(CoverFixture, CoversTakeTheirRowAndRubbleReplacesBuiltUpAreas) {
    HomeFolder home(ProbeHome);
    view->LoadBitmaps();
    const FeatureRows& rows = view->Layout().features;
    const struct {
        int terrain, row;
    } cases[] = {
        {TerrainForest, rows.forest}, {TerrainTown, rows.town}, {TerrainIndustrial, rows.industrial}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terrain);
        SetTerrain(4, 3, c.terrain);
        ExpectCode(CoverAt(4, 3), Features2DCode, MapDraw::SheetHash(4, 3, 6), c.row);
    }
    SetTerrain(4, 3, TerrainImpassable);
    // Shading takes column 0 for any hex, not a column from the variant hash.
    ExpectCode(CoverAt(4, 3), Features2DCode, 0, rows.shade);
    SetTerrain(4, 3, TerrainClear);
    EXPECT_EQ(CoverAt(4, 3).sheet, -1);

    // The flag stays set for both checks below. The village also gets roads, yet plain rubble is
    // expected, so rubble goes before the choice by roads.
    engine.SetHexFlag(4, 3, HexRubble);
    SetTerrain(4, 3, TerrainVillage);
    SetRoads(4, 3, FeatureSecondary, DirectionSet::Up | DirectionSet::Down);
    ExpectCode(CoverAt(4, 3), Features2DCode, MapDraw::SheetHash(4, 3, 3), rows.rubble);
    SetTerrain(4, 3, TerrainCity);
    // Village and city share the rubble row with three variants each: the hash runs from 0 to 2,
    // and the city's columns begin at RubbleCityColumn.
    ExpectCode(CoverAt(4, 3), Features2DCode, MapDraw::SheetHash(4, 3, 3) + RubbleCityColumn, rows.rubble);
}

TEST_F(CoverFixture, CoversWithRoadsLeaveTheRoadsDirectionsOpen) {
    HomeFolder home(ProbeHome);
    view->LoadBitmaps();
    const FeatureRows& rows = view->Layout().features;
    // Trail up, road down right, rail down: every piece of the union must stay open.
    const int open = DirectionSet::Up | DirectionSet::DownRight | DirectionSet::Down;
    // Eight hexes with the same roads, because the choice among the fitting variants may differ
    // from hex to hex.
    for (int x = 1; x < 9; ++x) {
        SetRoads(x, 2, FeatureTrail, DirectionSet::Up);
        SetRoads(x, 2, FeaturePrimary, DirectionSet::DownRight);
        SetRoads(x, 2, FeatureRail, DirectionSet::Down);
        SetTerrain(x, 2, TerrainForest);
        const ProbeCode forest = CoverAt(x, 2);
        ASSERT_EQ(forest.sheet, Features2DCode) << x;
        // Variants run on across rows of six: the second row of forest road covers, column 1, is
        // variant 1 * 6 + 1 = 7.
        const int variant = (forest.row - rows.forestRoads) * 6 + forest.column;
        // Both bounds are asserted because the number indexes ForestRoadOpen next; a cell from a
        // row above forestRoads would make it negative.
        ASSERT_GE(variant, 0) << x;
        ASSERT_LT(variant, ForestRoadVariants) << x;
        // A variant may open more directions than the roads need, but none of the three may be
        // missing, so only the needed bits are compared.
        EXPECT_EQ(ForestRoadOpen[static_cast<size_t>(variant)] & open, open) << x;

        // The roads set above stay in place, as only the terrain changes.
        SetTerrain(x, 2, TerrainOrchard);
        const ProbeCode orchard = CoverAt(x, 2);
        // Stops before the column is used as an index: an undrawn cover has column -1.
        ASSERT_EQ(orchard.sheet, Features2DCode) << x;
        EXPECT_EQ(orchard.row, rows.orchardRoads) << x;
        // Orchards have a single row of road variants, so the column alone is the index.
        EXPECT_EQ(SmallRoadOpen[static_cast<size_t>(orchard.column)] & open, open) << x;
    }
}

} // namespace

// The ground's later 2D passes and its 3D form, read back from the probe pictures at the places each
// sprite covers: roads, rails, bridges, hexside lines and crossings; 3D tiles, covers, drawing order,
// drops, walls and the water courses' pieces; the shades, pontoons, base cells and overview cells.
#include "Auxiliary.h"
#include "MediaLayout.h"
#include "PictureProbe.h"
#include "ViewTestSupport.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace media;
using D = DirectionSet;

// QX_MEDIA_PROBE must expand to a string giving the directory of the generated pictures. The
// alternative sheets lie in a sibling of this subdirectory.
const std::string ProbeHome = std::string(QX_MEDIA_PROBE) + "/default";

// Sheet codes of the probe pictures: places in the generator's list of map sheets.
enum Code : int {
    // The gap after this code holds the same sheet for other ground: the frozen test expects
    // Terrain2DCode + 3. The numbers depend on the generator's order, so inserting a sheet there
    // shifts the codes that follow.
    Terrain2DCode = 0,
    Features2DCode = 4,
    Rails2DCode = 8,
    Damage2DCode = 9,
    HexSides2DCode = 10,
    SymbolsLgCode = 11,
    SymbolsSmCode = 12,
    SymbolsMagCode = 13,
    Terrain3DCode = 14,
    Trees3DCode = 18,
    TreesSnow3DCode = 19,
    Water3DCode = 20,
    Features3DCode = 21,
    Secondary3DCode = 23,
    Streams3DCode = 27,
    Walls3DCode = 32,
    SmBridges3DCode = 33,
    LgBridges3DCode = 34,
    Drops3DCode = 35,
};

// A decoded probe colour: sheet code, column, row; all -1 where no probe picture shows.
using Cell = std::tuple<int, int, int>;
// Decode returns this both outside the picture and on a colour that is no probe colour, such as
// the white background.
const Cell None = {-1, -1, -1};

// Gives -1 for None, so a comparison with a sheet code simply fails where nothing was drawn.
int SheetCode(const Cell& cell) {
    return std::get<0>(cell);
}

// Keeps one small map and one view on the probe pictures. Tests change the map through the
// setters, draw into a picture and decode single pixels back to sheet cells. Base classes are
// constructed before members, so ApplicationFirst comes before the view, and Qt needs its
// application object before the first widget.
class GroundFixture : public ::testing::Test, private viewtest::ApplicationFirst {
protected:
    // The old home is saved before it is replaced, and the probe home must be set before the two
    // loads so that they read the probe sheets.
    void SetUp() override {
        saved = qx::_GameHomeDirectory();
        qx::SetGameHomeDirectory(ProbeHome);
        Reset();
        view->LoadBitmaps();
        view->LoadSymbolSheets();
    }
    // GoogleTest also runs this after a failed assertion, so the process-wide home directory does
    // not leak into later tests, even from the test that switches to the alternative sheets.
    void TearDown() override { qx::SetGameHomeDirectory(saved); }

    // A fresh flat 10 x 8 map of Clear hexes with no features or states.
    void Reset() {
        // The grids are sized after the map and filled after that. The fills matter when a table
        // test calls this between its cases, as they wipe what the previous case set. The view is
        // left alone: its mode, ground and slope switch stay as they were.
        engine.Resize(10, 8);
        engine.SizeGrids();
        engine.hexes.Fill(Hex());
        engine.hexFlags.Fill(0);
        // These three sets live in grids of their own, so refilling the hexes would not clear
        // them.
        for (auto* sides : {&engine.bridgeDamage, &engine.tankDitches, &engine.ferries})
            sides->Fill(DirectionSet(0));
    }
    // Draws onto a white picture of the whole map.
    QImage Paint(const std::function<void(QPainter&)>& draw) const {
        // The picture has the size of the map in the current mode, so SetMode must come before
        // this call.
        QImage image(view->MapPixelWidth(), view->MapPixelHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter dc(&image);
        draw(dc);
        return image;
    }
    // The bounds are tested first because QImage::pixel gives no meaningful value outside the
    // picture. A white pixel yields None, which is how the tests recognise a place that nothing
    // covered.
    static Cell Decode(const QImage& image, int px, int py) {
        if (!image.rect().contains(px, py))
            return None;
        // QImage::pixel returns an opaque alpha byte for this format; without the mask it would be
        // part of the number and no code would match.
        const uint32_t rgb = image.pixel(px, py) & 0xffffffu;
        if (!IsProbeColour(rgb))
            return None;
        const ProbeCode code = DecodeProbe(rgb);
        return {code.sheet, code.column, code.row};
    }
    // The whole map drawn, read at a hex's centre moved by (dx, dy).
    Cell GroundAt(int x, int y, int dx = 0, int dy = 0) const {
        const QImage image =
            Paint([&](QPainter& dc) { view->DrawHexRange(dc, 0, 0, engine.width, engine.height); });
        return Decode(image, view->HexCentreX(x, y) + dx, view->HexCentreY(x, y) + dy);
    }
    void SetLevel(int x, int y, int level) { engine.HexAt(x, y).level = level; }
    void SetTerrain(int x, int y, int terrain) { engine.HexAt(x, y).terrain = terrain; }
    // Replaces the whole set of sides of that feature. Sides that belong together must be passed
    // in one call, since a second call drops the first ones.
    void SetFeature(int x, int y, int feature, int set) { engine.HexAt(x, y).features[feature] = D(set); }
    // A direction that leads off the map fails the test but does not stop it, and the returned
    // point may then be (-1, -1). Callers should therefore stay with hexes that have the
    // neighbour.
    QPoint NeighbourOf(int x, int y, int direction) const {
        int nx = -1;
        int ny = -1;
        EXPECT_TRUE(NeighbourHex(direction, x, y, nx, ny, engine.width, engine.height));
        return {nx, ny};
    }
    void SetNeighbourLevel(int x, int y, int direction, int level) {
        const QPoint n = NeighbourOf(x, y, direction);
        SetLevel(n.x(), n.y(), level);
    }
    // Raises the hex and all its neighbours to a level.
    void SetPlateau(int x, int y, int level) {
        // Needs a hex with six neighbours. Level surroundings rule out slopes and drops, so a test
        // can then lower one neighbour and get exactly one of them.
        SetLevel(x, y, level);
        for (int index = 0; index < 6; ++index)
            SetNeighbourLevel(x, y, D::FromIndex(index), level);
    }

    // Declared before the view, which holds its address: members are destroyed in reverse order,
    // so the view goes first.
    Control engine;
    std::unique_ptr<viewtest::TestView> view = std::make_unique<viewtest::TestView>(&engine);
    std::string saved;
};

// ---- 2D passes ----------------------------------------------------------------------------------------

TEST_F(GroundFixture, LaterPassesDrawFeaturesOverTheHexInTheirCells) {
    const SheetLayout& layout = view->Layout();
    const HexSideRows& sides = layout.sides;
    const int x = 4;
    const int y = 3;
    const QPoint rail = MapDraw::PieceCell(MapDraw::PieceIndex(D::Up | D::Down));
    // In each case the setter changes the fresh map and the centre of hex (4, 3) must then show
    // the expected cell. Since the sprites read here all cover the centre, the last one drawn
    // wins, which makes the table a test of drawing order too.
    const struct {
        const char* name;
        std::function<void()> set;
        // Worked out while the table is built, before any setter runs, so it may rest on
        // coordinates and layout rows but not on the map's state. Hexside columns fit the own
        // sides weighted Up 1, Up Right 2, Down Right 4, less 1: Up with Up Right gives 2, Down
        // Right alone gives 3. The stream's Down side adds nothing.
        Cell expected;
    } cases[] = {
        {"rail", [&] { SetFeature(x, y, FeatureRail, D::Up | D::Down); }, {Rails2DCode, rail.x(), rail.y()}},
        {"rail out",
         [&] {
             SetFeature(x, y, FeatureRail, D::Up | D::Down);
             engine.SetHexFlag(x, y, HexRailCut);
         },
         {Damage2DCode, rail.x(), rail.y()}},
        {"road over water",
         [&] {
             SetTerrain(x, y, TerrainWater);
             // A bridge's column is its axis: 0 for Up to Down, 1 for Up Right to Down Left, 2 for
             // Down Right to Up Left.
             SetFeature(x, y, FeatureSecondary, D::UpRight | D::DownLeft);
         },
         {Features2DCode, 1, layout.features.roadBridge}},
        {"damaged road bridge",
         [&] {
             SetTerrain(x, y, TerrainWater);
             // A railway shares the road bridge's row. Its axis is column 0, so the damaged
             // picture is at DamagedAxisOffset itself.
             SetFeature(x, y, FeatureRail, D::Up | D::Down);
             engine.SetHexFlag(x, y, HexBridgeDamaged);
         },
         {Features2DCode, DamagedAxisOffset, layout.features.roadBridge}},
        {"trail over water",
         [&] {
             SetTerrain(x, y, TerrainWater);
             SetFeature(x, y, FeatureTrail, D::DownRight | D::UpLeft);
         },
         {Features2DCode, 2, layout.features.trailBridge}},
        {"bent road over water stays water",
         [&] {
             SetTerrain(x, y, TerrainWater);
             // Up and Down Right are not opposite sides, so there is no axis for a bridge and the
             // water stays visible.
             SetFeature(x, y, FeaturePrimary, D::Up | D::DownRight);
         },
         {Features2DCode, MapDraw::SheetHash(x, y, 6), layout.features.water}},
        {"stream on two own sides",
         [&] { SetFeature(x, y, FeatureStream, D::Up | D::UpRight | D::Down); },
         {HexSides2DCode, 2, sides.stream}},
        {"canal on a side of the neighbour's",
         [&] { SetFeature(x, y, FeatureCanal, D::DownLeft); },
         {Terrain2DCode, MapDraw::SheetHash(x, y, 6), 0}},
        {"anti-tank ditch",
         [&] { engine.SetTankDitch(x, y, D::DownRight); },
         {HexSides2DCode, 3, sides.ditch}},
        {"embankment on any side",
         [&] { SetFeature(x, y, FeatureEmbank, D::DownLeft); },
         {HexSides2DCode, 4, sides.embank}},
        {"ford over stream and road",
         [&] {
             // Stream, road and cliff are set along with the ford so that the ford's cell at the
             // centre proves it is drawn after them.
             SetFeature(x, y, FeatureStream, D::Up);
             SetFeature(x, y, FeaturePrimary, D::Up | D::Down);
             SetFeature(x, y, FeatureCliff, D::Down);
             SetFeature(x, y, FeatureFord, D::Up);
         },
         {HexSides2DCode, 0, sides.ford}},
        {"heavy bridge",
         [&] { SetFeature(x, y, FeatureHvyBridge, D::UpRight); },
         {HexSides2DCode, 1, sides.hvyBridge}},
        {"ferry after the bridges",
         [&] {
             SetFeature(x, y, FeatureLtBridge, D::Up);
             // Ferries share the ford's row, three columns further right: Down Right is the third
             // axis, number 2, which gives column 5.
             engine.SetFerry(x, y, D::DownRight);
         },
         {HexSides2DCode, 5, sides.ford}},
        {"slope towards a lower neighbour",
         [&] {
             // The plateau comes first. A level 2 hex between neighbours at 0 would slope on all
             // sides, and it would be unclear which picture the centre shows.
             SetPlateau(x, y, 2);
             SetNeighbourLevel(x, y, D::DownLeft, 1);
         },
         {HexSides2DCode, 4, sides.slopes}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one map, so each has to start from a clean one; otherwise a water hex or
        // bridge flag would carry over into the next.
        Reset();
        c.set();
        EXPECT_EQ(GroundAt(x, y), c.expected);
    }
}

TEST_F(GroundFixture, SlopesFollowTheirSwitch) {
    SetPlateau(4, 3, 2);
    SetNeighbourLevel(4, 3, D::Up, 0);
    EXPECT_EQ(GroundAt(4, 3), (Cell{HexSides2DCode, 0, view->Layout().sides.slopes}));
    // Without slopes the plain terrain cell shows again. Its row is the hex's level, here 2, and
    // its column the variant hashed from the coordinates.
    view->SetSlopes(false, false);
    EXPECT_EQ(GroundAt(4, 3), (Cell{Terrain2DCode, MapDraw::SheetHash(4, 3, 6), 2}));
}

// Frozen ground shows rivers and canals as gullies and hides streams.
TEST_F(GroundFixture, FrozenWaterCoursesAreGullies) {
    SetFeature(4, 3, FeatureRiver, D::UpRight);
    SetFeature(6, 3, FeatureStream, D::UpRight);
    // The ground is chosen first and LoadConditions called after it, before anything is read back;
    // the snow test keeps the same order.
    view->SetGround(4);
    view->LoadConditions();
    EXPECT_EQ(GroundAt(4, 3), (Cell{HexSides2DCode, 1, view->Layout().sides.gully}));
    // With the stream hidden, only the frozen terrain sheet is left at the centre, so checking the
    // sheet is enough.
    EXPECT_EQ(SheetCode(GroundAt(6, 3)), Terrain2DCode + 3);
}

// Reading the map to draw it is no change of the map: what the engine works out from the map (the sight
// heights) stays valid.
TEST_F(GroundFixture, DrawingLeavesTheMapUnchanged) {
    SetLevel(4, 3, 3);
    SetFeature(4, 3, FeatureStream, D::Up);
    // Taken after the set-up, so the test's own changes to the map are not counted. Modes 1 and 4
    // then exercise both the 2D and the 3D drawing.
    const unsigned revision = engine.revision;
    for (int mode : {1, 4}) {
        view->SetMode(mode);
        GroundAt(4, 3);
    }
    EXPECT_EQ(engine.revision, revision);
}

// The mark sits on the middle of the damaged side, from the mode's symbol sheet.
TEST_F(GroundFixture, BridgeDamageMarksTheMiddleOfTheSide) {
    engine.SetBridgeDamage(4, 3, D::UpRight);
    const struct { int mode, sheet; } cases[] = {{0, SymbolsSmCode}, {1, SymbolsLgCode}, {2, SymbolsMagCode}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        view->SetMode(c.mode);
        // The Up Right side runs from the top corner to the right vertex. In mode 1 these are 8
        // and 18 pixels right of the centre, so the middle is at 13, the half column pitch, and
        // about half of the half row pitch up: -15 / 2 gives -7.
        EXPECT_EQ(GroundAt(4, 3, view->HalfColumnPitch(), -view->HalfRowPitch() / 2),
                  (Cell{c.sheet, CellBridgeDamage % SymbolColumns, CellBridgeDamage / SymbolColumns}));
    }
}

// ---- 3D -----------------------------------------------------------------------------------------------

TEST_F(GroundFixture, TilesTakeTheirRowsInTheThreeDModes) {
    const int x = 3;
    const int y = 2;
    const int variant = MapDraw::SheetHash(x, y, 6);
    // Clear and Forest take the row of their level, so Forest at level 5 shows row 5. The other
    // kinds have a fixed row at any level, and Impassable has one picture only, always in column
    // 0.
    const struct {
        int terrain, level;
        Cell expected;
    } cases[] = {
        {TerrainClear, 0, {Terrain3DCode, variant, 0}},
        {TerrainForest, 5, {Terrain3DCode, variant, 5}},
        {TerrainMarsh, 2, {Terrain3DCode, variant, Tile3DMarshRow}},
        {TerrainSwamp, 0, {Terrain3DCode, variant, Tile3DMarshRow}},
        {TerrainRough, 3, {Terrain3DCode, variant, Tile3DRoughRow}},
        {TerrainImpassable, 1, {Terrain3DCode, 0, Tile3DImpassableRow}},
        {TerrainBeach, 0, {Terrain3DCode, variant, Tile3DBeachRow}},
        {TerrainSand, 4, {Terrain3DCode, variant, Tile3DBeachRow}},
    };
    for (int mode : {3, 4}) {
        view->SetMode(mode);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " terrain " << c.terrain);
            SetTerrain(x, y, c.terrain);
            SetLevel(x, y, c.level);
            // Draws the tile by itself. A full redraw would put the Forest's trees over the very
            // pixel that is read.
            const QImage image = Paint([&](QPainter& dc) { view->DrawTile3D(dc, x, y, c.terrain); });
            // The centre is asked for after the level is set, because in 3D it rises with the
            // level.
            EXPECT_EQ(Decode(image, view->HexCentreX(x, y), view->HexCentreY(x, y) + view->TileOffsetY()),
                      c.expected);
        }
    }
    // Water takes its own sheet, on the hex centre.
    view->SetMode(4);
    SetTerrain(x, y, TerrainWater);
    SetLevel(x, y, 0);
    // Unlike the tiles, water is read without the tile offset. The whole hex is drawn, which shows
    // that no tile covers it.
    EXPECT_EQ(GroundAt(x, y), (Cell{Water3DCode, variant, 0}));
}

TEST_F(GroundFixture, CoversLieOverOrUnderTheRoadsByKind) {
    view->SetMode(4);
    const int x = 4;
    const int y = 3;
    // Read with the view already in mode 4, as the offset is used in pixels of that mode. Covers
    // and road pieces are compared at the same spot, T pixels from the centre, so whichever lies
    // on top is the one decoded.
    const int T = view->TileOffsetY();
    const int variant = MapDraw::SheetHash(x, y, 6);
    const int rubble = MapDraw::SheetHash(x, y, 3);
    const QPoint road = MapDraw::PieceCell(MapDraw::PieceIndex(D::Up | D::Down));
    const Cell roadPiece = {Secondary3DCode, road.x(), road.y()};
    // Brush and Town still show their own cell with a road through the hex; Field, Vineyard,
    // Bocage, Broken and Rough show the road piece. Rubble replaces a Village even with roads, and
    // an Industrial hex takes its rubble RubbleCityColumn further right.
    const struct {
        int terrain;
        bool roads, rubbled;
        Cell expected;
    } cases[] = {
        {TerrainForest, false, false, {Trees3DCode, variant, TreesForestRow}},
        {TerrainSwamp, false, false, {Trees3DCode, variant, TreesForestRow}},
        {TerrainBrush, true, false, {Trees3DCode, variant, TreesBrushRow}},
        {TerrainOrchard, false, false, {Trees3DCode, variant, TreesOrchardRow}},
        {TerrainTown, true, false, {Features3DCode, variant, Feature3DTownRow}},
        {TerrainJungle, false, false, {Features3DCode, variant, Feature3DJungleRow}},
        {TerrainField, true, false, roadPiece},
        {TerrainVineyard, true, false, roadPiece},
        {TerrainBocage, true, false, roadPiece},
        {TerrainBroken, true, false, roadPiece},
        {TerrainField, false, false, {Features3DCode, variant, Feature3DFieldRow}},
        {TerrainVillage, true, true, {Features3DCode, rubble, Feature3DRubbleRow}},
        {TerrainIndustrial, false, true, {Features3DCode, rubble + RubbleCityColumn, Feature3DRubbleRow}},
        {TerrainRough, true, false, roadPiece},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "terrain " << c.terrain << " roads " << c.roads);
        // Clears roads and rubble of the case before. Mode 4 survives this, so T stays valid.
        Reset();
        SetTerrain(x, y, c.terrain);
        if (c.roads)
            SetFeature(x, y, FeatureSecondary, D::Up | D::Down);
        if (c.rubbled)
            engine.SetHexFlag(x, y, HexRubble);
        EXPECT_EQ(GroundAt(x, y, 0, -T), c.expected);
    }
    // Broken ground as a cover lies over the roads.
    Reset();
    SetTerrain(x, y, TerrainBroken);
    SetFeature(x, y, FeatureSecondary, D::Up | D::Down);
    // A static switch outlives the test, so it is on just for this one drawing. The cell is stored
    // first and compared after the switch is off again.
    MapDraw::BrokenCoverLayer = true;
    const Cell broken = GroundAt(x, y, 0, -T);
    MapDraw::BrokenCoverLayer = false;
    EXPECT_EQ(broken, (Cell{Features3DCode, variant, Feature3DBrokenRow}));
}

TEST_F(GroundFixture, ThreeDCoversWithRoadsLeaveTheRoadsOpen) {
    view->SetMode(4);
    const int T = view->TileOffsetY();
    // The union of the sides used by trail, road and railway below. The cover has to leave a gap
    // for each of the three kinds, not only for the main road.
    const int open = D::Up | D::DownRight | D::Down;
    // Different columns give different hashes, so several variants are tried. Columns 0 and 9 are
    // left out, which keeps all six neighbours on the map.
    for (int x = 1; x < 9; ++x) {
        SCOPED_TRACE(x);
        SetFeature(x, 2, FeatureTrail, D::Up);
        SetFeature(x, 2, FeaturePrimary, D::DownRight);
        SetFeature(x, 2, FeatureRail, D::Down);
        SetTerrain(x, 2, TerrainForest);
        const Cell forest = GroundAt(x, 2, 0, -T);
        ASSERT_EQ(SheetCode(forest), Trees3DCode);
        // Turns the cell back into an index into ForestRoadOpen, at six variants a row: column 2
        // in the second row of the block is 1 × 6 + 2 = 8. The two assertions after it keep the
        // array access in range.
        const int variant = (std::get<2>(forest) - TreesForestRoadsRow) * 6 + std::get<1>(forest);
        ASSERT_GE(variant, 0);
        ASSERT_LT(variant, ForestRoadVariants);
        // The variant may be open on more sides than needed, so the test asks only that no used
        // side is closed.
        EXPECT_EQ(ForestRoadOpen[static_cast<size_t>(variant)] & open, open);

        SetTerrain(x, 2, TerrainVillage);
        const Cell village = GroundAt(x, 2, 0, -T);
        // Must be a fatal assertion: if nothing were drawn the column would be -1 and a huge index
        // once cast.
        ASSERT_EQ(SheetCode(village), Features3DCode);
        EXPECT_EQ(std::get<2>(village), Feature3DVillageRow);
        EXPECT_EQ(SmallRoadOpen[static_cast<size_t>(std::get<1>(village))] & open, open);
    }
    // Snow turns Swamp into Forest, with the snowy trees.
    view->SetGround(3);
    view->LoadConditions();
    SetTerrain(4, 4, TerrainSwamp);
    EXPECT_EQ(GroundAt(4, 4, 0, -T), (Cell{TreesSnow3DCode, MapDraw::SheetHash(4, 4, 6), TreesForestRow}));
}

// Where the tiles of an odd column and the lower even column beside it overlap, the even one shows,
// whichever way round the range is given.
TEST_F(GroundFixture, EvenColumnsLieOverOddOnes) {
    view->SetMode(4);
    const int cx = view->HexCentreX(3, 2);
    const int cy = view->HexCentreY(3, 2);
    // Hex (4, 2) lies 76 pixels right of (3, 2) and 22 lower. A point 38 right and 20 down is
    // halfway across, where both tiles reach.
    const auto overlap = [&] {
        const QImage image = Paint([&](QPainter& dc) { view->DrawHexRange(dc, 2, 1, 4, 3); });
        return Decode(image, cx + 38, cy + 20);
    };
    // Rough has a row of its own, so the row read back tells which of the two tiles lies on top.
    // Row 0 is the Clear tile of (4, 2); with the terrains swapped the Rough row must appear
    // instead.
    SetTerrain(3, 2, TerrainRough);
    EXPECT_EQ(overlap(), (Cell{Terrain3DCode, MapDraw::SheetHash(4, 2, 6), 0}));
    SetTerrain(3, 2, TerrainClear);
    SetTerrain(4, 2, TerrainRough);
    EXPECT_EQ(overlap(), (Cell{Terrain3DCode, MapDraw::SheetHash(4, 2, 6), Tile3DRoughRow}));
}

// The face of an escarpment hangs from the higher hex's centre line, as tall as the drop is deep (the
// deepest face's last row is the probe sheet's transparent frame).
TEST_F(GroundFixture, DropFacesGrowWithTheDifferenceInLevels) {
    const int x = 4;
    const int y = 3;
    const QPoint below = NeighbourOf(x, y, D::Down);
    // The escarpment is stored on the Up side of the lower hex, while the call below draws for the
    // upper one. The face therefore has to look up its neighbour's sides.
    SetFeature(below.x(), below.y(), FeatureEscarp, D::Up);
    // From three levels on, the face stops growing: in mode 4 a difference of 3 and of 6 both give
    // 39 pixels.
    const struct {
        int mode, difference, height;
    } cases[] = {{4, 1, 27}, {4, 2, 34}, {4, 3, 39}, {4, 6, 39}, {3, 1, 13}, {3, 2, 17}, {3, 5, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " difference " << c.difference);
        view->SetMode(c.mode);
        // Starting from level 7 leaves the lower hex at 1 or above even with a difference of 6.
        SetLevel(x, y, 7);
        SetLevel(below.x(), below.y(), 7 - c.difference);
        const QImage image = Paint([&](QPainter& dc) { view->DrawDrop3D(dc, x, y, FeatureEscarp, 0); });
        const int cx = view->HexCentreX(x, y);
        const int cy = view->HexCentreY(x, y);
        int top = -1;
        int height = 0;
        // Walks down the picture at the hex's centre column, counts the rows that show the drop
        // sheet and keeps the first one, which must be the centre line.
        for (int py = 0; py < image.height(); ++py) {
            if (SheetCode(Decode(image, cx, py)) != Drops3DCode)
                continue;
            top = top < 0 ? py : top;
            ++height;
        }
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(top, cy);
    }
    // No face where the lower hex's side does not carry it, or where the neighbour is not lower.
    view->SetMode(4);
    // The neighbour is still five levels lower from the last case, so only the missing side can
    // suppress the face. Afterwards the side is put back and the levels made equal, which tests
    // the other condition alone.
    SetFeature(below.x(), below.y(), FeatureEscarp, D::UpRight);
    QImage image = Paint([&](QPainter& dc) { view->DrawDrop3D(dc, x, y, FeatureEscarp, 0); });
    EXPECT_EQ(Decode(image, view->HexCentreX(x, y), view->HexCentreY(x, y) + 5), None);
    SetFeature(below.x(), below.y(), FeatureEscarp, D::Up);
    SetLevel(below.x(), below.y(), 7);
    image = Paint([&](QPainter& dc) { view->DrawDrop3D(dc, x, y, FeatureEscarp, 0); });
    EXPECT_EQ(Decode(image, view->HexCentreX(x, y), view->HexCentreY(x, y) + 5), None);
}

// A dike lies on both hexes of its side; one of them draws it. An embankment faces one way and is always
// drawn.
TEST_F(GroundFixture, MirroredDikeIsDrawnOnce) {
    view->SetMode(4);
    const int x = 4;
    const int y = 3;
    const QPoint below = NeighbourOf(x, y, D::Down);
    // The same side is recorded twice, as Down of the upper hex and as Up of the lower one.
    // Without a rule both hexes would draw the wall.
    SetFeature(x, y, FeatureDike, D::Down);
    SetFeature(below.x(), below.y(), FeatureDike, D::Up);
    // Draws the walls of one hex on an empty picture and tells whether they appear at height py in
    // its centre column. The last argument follows the feature: 0 for the dike and 1 for the
    // embankment.
    const auto drawsAt = [&](int hx, int hy, int feature, int py) {
        const QImage image = Paint(
            [&](QPainter& dc) { view->DrawWalls3D(dc, hx, hy, feature, feature == FeatureDike ? 0 : 1); });
        return SheetCode(Decode(image, view->HexCentreX(hx, hy), py)) == Walls3DCode;
    };
    // The higher hex draws the dike, so 3 over 1 is left to the upper one. At equal levels it
    // falls to the lower hex.
    const struct {
        int upper, lower;
        bool upperDraws, lowerDraws;
    } cases[] = {{0, 0, false, true}, {3, 1, true, false}, {1, 3, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.upper << " over " << c.lower);
        SetLevel(x, y, c.upper);
        SetLevel(below.x(), below.y(), c.lower);
        // The common side is half a row pitch below the upper centre and half a row pitch above
        // the lower one, so each hex is read on its own side of it.
        EXPECT_EQ(drawsAt(x, y, FeatureDike, view->HexCentreY(x, y) + view->HalfRowPitch()), c.upperDraws);
        EXPECT_EQ(drawsAt(below.x(), below.y(), FeatureDike,
                          view->HexCentreY(below.x(), below.y()) - view->HalfRowPitch()),
                  c.lowerDraws);
    }
    // The levels are equal again, the very case in which the upper hex left its dike to the hex
    // below.
    SetFeature(x, y, FeatureEmbank, D::Down);
    SetLevel(x, y, 0);
    SetLevel(below.x(), below.y(), 0);
    EXPECT_TRUE(drawsAt(x, y, FeatureEmbank, view->HexCentreY(x, y) + view->HalfRowPitch()));
}

// The crossings of the upper sides; a ford keeps its picture when its side is damaged, and a side whose
// neighbour lies lower shows none.
TEST_F(GroundFixture, ThreeDCrossingsOnTheUpperSides) {
    const int x = 4;
    const int y = 3;
    SetFeature(x, y, FeatureFord, D::Up);
    SetFeature(x, y, FeatureLtBridge, D::UpRight);
    engine.SetFerry(x, y, D::UpLeft);
    // Ford and bridge are both damaged, but only the bridge moves to the next row with its damaged
    // picture.
    engine.SetBridgeDamage(x, y, D::Up | D::UpRight);
    for (int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        view->SetMode(mode);
        // Offsets are written for mode 4 and scaled for the zoom-out mode, so one table of places
        // serves both.
        const auto at = [&](int dx, int dy) {
            return GroundAt(x, y, view->ZoomScaled(dx), view->ZoomScaled(dy));
        };
        EXPECT_EQ(at(0, -12), (Cell{SmBridges3DCode, 0, SmFordRow}));
        EXPECT_EQ(at(31, -6), (Cell{SmBridges3DCode, 1, SmLtBridgeRow + 1}));
        EXPECT_EQ(at(-31, -6), (Cell{SmBridges3DCode, 2, SmFerryRow}));
    }
    view->SetMode(4);
    // Up Right now lies two levels below the hex, so the bridge on that side must disappear
    // although the feature is still set.
    SetNeighbourLevel(x, y, D::UpRight, 0);
    SetLevel(x, y, 2);
    EXPECT_NE(SheetCode(GroundAt(x, y, 31, -6)), SmBridges3DCode);
}

TEST_F(GroundFixture, ThreeDRoadsOverWaterAreBridges) {
    view->SetMode(4);
    const int x = 4;
    const int y = 3;
    const int T = view->TileOffsetY();
    SetTerrain(x, y, TerrainWater);
    SetFeature(x, y, FeaturePrimary, D::DownRight | D::UpLeft);
    EXPECT_EQ(GroundAt(x, y, 0, -T), (Cell{LgBridges3DCode, 2, LgRoadRow}));
    // Damage moves the bridge one row down in the same column. Column 2 is the axis from Down
    // Right to Up Left, as in 2D.
    engine.SetHexFlag(x, y, HexBridgeDamaged);
    EXPECT_EQ(GroundAt(x, y, 0, -T), (Cell{LgBridges3DCode, 2, LgRoadRow + 1}));
    // Also removes the damage flag, without which the trail bridge would be expected in its
    // damaged row.
    Reset();
    SetTerrain(x, y, TerrainWater);
    SetFeature(x, y, FeatureTrail, D::Up | D::Down);
    EXPECT_EQ(GroundAt(x, y, 0, -T), (Cell{LgBridges3DCode, 0, LgTrailRow}));
    // A bent road draws neither bridge nor piece over the water.
    SetFeature(x, y, FeatureTrail, D::Up | D::DownRight);
    EXPECT_EQ(GroundAt(x, y), (Cell{Water3DCode, MapDraw::SheetHash(x, y, 6), 0}));
}

// ---- 3D water courses ---------------------------------------------------------------------------------

class CourseFixture : public GroundFixture {
protected:
    // An inner hex, so that all six neighbours exist and Around can set any of them.
    static constexpr int X = 4;
    static constexpr int Y = 3;
    // Returns the slots in the order the view writes them, and the tests compare that order too.
    // The buffer takes eight; the longest result in the table has four. The partner is the other
    // kind of course whose sides may join this one at a corner.
    std::vector<int> Slots(int feature = FeatureStream, int partner = FeatureRiver) const {
        int chosen[8];
        const int count = view->WaterCourseSlots(X, Y, feature, partner, chosen);
        return std::vector<int>(chosen, chosen + count);
    }
    void Stream(int set) { SetFeature(X, Y, FeatureStream, set); }
    // Sets level, terrain and stream sides of one neighbour together. Arguments left out go back
    // to level dry ground, so a second call for the same direction replaces the first instead of
    // adding to it.
    void Around(int direction, int level, int terrain = TerrainClear, int streamSides = 0) {
        const QPoint n = NeighbourOf(X, Y, direction);
        SetLevel(n.x(), n.y(), level);
        SetTerrain(n.x(), n.y(), terrain);
        SetFeature(n.x(), n.y(), FeatureStream, streamSides);
    }
};

TEST_F(CourseFixture, SlotsFollowTheNeighboursOfEachSide) {
    const struct {
        const char* name;
        std::function<void()> set;
        std::vector<int> chosen;
    } cases[] = {
        {"the Up side between dry neighbours", [&] { Stream(D::Up); }, {13, 0}},
        {"the Up side between water",
         [&] {
             // Each end of the Up side has its own slot: the first answers to the Up Left
             // neighbour, the second to Up Right. Water at both ends changes both, from 13 and 0
             // to 18 and 5.
             Stream(D::Up);
             Around(D::UpLeft, 0, TerrainWater);
             Around(D::UpRight, 0, TerrainWater);
         },
         {18, 5}},
        {"the Up side under higher neighbours",
         [&] {
             Stream(D::Up);
             Around(D::UpLeft, 2);
             // The Up Left side of the Up Right neighbour meets this hex's Up side at the corner.
             // Because a stream runs there, the right end becomes 5, while the left end keeps 13
             // under a neighbour that is just as high but has no stream.
             Around(D::UpRight, 2, TerrainClear, D::UpLeft);
             Around(D::Up, 3);
         },
         {13, 5}},
        {"the Up side under a higher neighbour beside water",
         [&] {
             Stream(D::Up);
             Around(D::UpLeft, 2);
             Around(D::Up, 0, TerrainWater);
         },
         {21, 0}},
        {"a junction of Up Left and Up", [&] { Stream(D::UpLeft | D::Up); }, {2, 16, 0}},
        {"a junction with a third arm from a higher neighbour",
         [&] {
             Stream(D::UpLeft | D::Up);
             // The Up Right side of this neighbour ends in the corner where Up Left and Up join,
             // as a third arm. It adds one slot to the junction: 23 when it comes from higher
             // ground, 19 from level ground.
             Around(D::UpLeft, 2, TerrainClear, D::UpRight);
         },
         {2, 16, 23, 0}},
        {"a junction with a third arm from a level neighbour",
         [&] {
             Stream(D::UpLeft | D::Up);
             Around(D::UpLeft, 0, TerrainClear, D::UpRight);
         },
         {2, 16, 19, 0}},
        {"a junction through the partner",
         [&] {
             Stream(D::UpLeft);
             // The river counts for the junction, so slot 16 appears, but the right end of the Up
             // side, slot 0, is missing because that side belongs to the river and not to the
             // stream asked for.
             SetFeature(X, Y, FeatureRiver, D::Up);
         },
         {2, 16}},
        {"Up Left alone", [&] { Stream(D::UpLeft); }, {2, 14}},
        {"Up Left ending in water below",
         [&] {
             Stream(D::UpLeft);
             // Up Left has its lower end at the corner shared with Down Left. Water there swaps
             // slot 2 for 11 and leaves the upper end at 14.
             Around(D::DownLeft, 0, TerrainWater);
         },
         {11, 14}},
        {"Up Left beside water",
         [&] {
             Stream(D::UpLeft);
             Around(D::UpLeft, 0, TerrainWater);
         },
         {2, 17}},
        {"Up Left under a higher neighbour",
         [&] {
             Stream(D::UpLeft);
             // Height alone changes nothing; the next case shows that the upper end turns to 17
             // once the higher neighbour's stream goes on beyond the corner.
             Around(D::UpLeft, 2);
         },
         {2, 14}},
        {"Up Left under a higher neighbour whose course goes on",
         [&] {
             Stream(D::UpLeft);
             Around(D::UpLeft, 2, TerrainClear, D::UpRight);
             Around(D::Up, 2);
         },
         {2, 17}},
        {"Up Left below a lower Up neighbour",
         [&] {
             // The hex, Up Left and Down Left share level 1, so the only step is towards Up at
             // level 0. The upper end then takes slot 22.
             SetLevel(X, Y, 1);
             Stream(D::UpLeft);
             Around(D::UpLeft, 1, TerrainClear, D::UpRight);
             Around(D::Up, 0);
             Around(D::DownLeft, 1);
         },
         {2, 22}},
        {"Up Right alone", [&] { Stream(D::UpRight); }, {1, 15}},
        {"Up Right ending in water below",
         [&] {
             Stream(D::UpRight);
             Around(D::DownRight, 0, TerrainWater);
         },
         {1, 24}},
        {"sides towards lower neighbours",
         [&] {
             // With the three upper neighbours one level lower, this hex draws no piece on those
             // sides and the list is empty.
             SetLevel(X, Y, 2);
             Stream(D::UpLeft | D::Up | D::UpRight);
             Around(D::UpLeft, 1);
             Around(D::Up, 1);
             Around(D::UpRight, 1);
         },
         {}},
        {"a fall at the Down Left corner",
         [&] {
             Stream(D::DownLeft);
             // The two lower sides yield nothing on level ground. Only when the neighbour across
             // stands higher does a fall appear at the bottom corner, slot 20, or 25 when the hex
             // below is water.
             Around(D::DownLeft, 2);
         },
         {20}},
        {"a fall at the Down Left corner into water",
         [&] {
             Stream(D::DownLeft);
             Around(D::DownLeft, 2);
             Around(D::Down, 0, TerrainWater);
         },
         {25}},
        {"no fall towards a level corner", [&] { Stream(D::DownLeft | D::DownRight); }, {}},
        {"a fall at the Down Right corner",
         [&] {
             Stream(D::DownRight);
             Around(D::DownRight, 1);
         },
         {7}},
        {"no fall over a higher Down neighbour",
         [&] {
             Stream(D::DownRight);
             Around(D::DownRight, 1);
             // Down is now as high as Down Right, so there is no step at their common corner and
             // no fall.
             Around(D::Down, 1);
         },
         {}},
        {"a fall at the Down Right corner onto a course",
         [&] {
             Stream(D::DownRight);
             Around(D::DownRight, 1);
             // The Up Right side of the Down neighbour starts at the corner where the fall lands,
             // so slot 12 takes the place of 7.
             Around(D::Down, 0, TerrainClear, D::UpRight);
         },
         {12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.set();
        EXPECT_EQ(Slots(), c.chosen);
    }
}

TEST_F(CourseFixture, MapEdgesCountAsAbsentNeighbours) {
    // Column 0 has no Down Left or Up Left neighbour.
    SetFeature(0, 3, FeatureStream, D::DownLeft | D::UpLeft);
    // The absent neighbours act like known cases: slot 20 is the fall from a higher Down Left hex,
    // while 11 and 17 are the ends that Up Left takes beside water.
    int chosen[8];
    const int count = view->WaterCourseSlots(0, 3, FeatureStream, FeatureRiver, chosen);
    EXPECT_EQ(std::vector<int>(chosen, chosen + count), (std::vector<int>{20, 11, 17}));
}

// Each slot's piece sits at its offset from the centre, halved in the zoom-out mode.
TEST_F(CourseFixture, PiecesAreDrawnAtTheirSlots) {
    Stream(D::Up);
    for (int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        view->SetMode(mode);
        // These are the two slots that an Up side between dry neighbours gives in the table above.
        for (int slot : {13, 0}) {
            const WaterSlot& s = WaterSlots[static_cast<size_t>(slot)];
            // A slot stores its picture as one number, split here into column and row of the piece
            // sheet.
            EXPECT_EQ(GroundAt(X, Y, view->ZoomScaled(s.dx), view->ZoomScaled(s.dy)),
                      (Cell{Streams3DCode, s.cell % WaterPieceColumns, s.cell / WaterPieceColumns}));
        }
    }
}

// ---- Services of the layers above ---------------------------------------------------------------------

TEST_F(GroundFixture, NightShadeAndImpassableMarkByTimeAndMode) {
    const int shade = view->Layout().features.shade;
    // The hours of dawn and dusk count only with this flag set. Hours 6 and 20 then hit the two
    // limits exactly and hour 2 lies in the night.
    engine.pdata.hasDawnDusk = true;
    engine.pdata.dawn = 6;
    engine.pdata.dusk = 20;
    const struct { int hour, column; } hours[] = {{2, ShadeNight}, {6, ShadeDawn}, {20, ShadeDusk}};
    for (const auto& h : hours) {
        SCOPED_TRACE(h.hour);
        engine.hour = h.hour;
        view->SetMode(1);
        QImage image = Paint([&](QPainter& dc) { view->DrawNightShade(dc, 4, 3); });
        EXPECT_EQ(Decode(image, view->HexCentreX(4, 3), view->HexCentreY(4, 3)),
                  (Cell{Features2DCode, h.column, shade}));
        view->SetMode(4);
        image = Paint([&](QPainter& dc) { view->DrawNightShade(dc, 4, 3); });
        // In 3D the shade is placed from the centre rounded down to an even row. In mode 3 the
        // centre of (4, 3) is at 21 + 63 + 31 = 115, so the place is reckoned from 114.
        const int cy = (view->HexCentreY(4, 3) & ~1) + view->TileOffsetY();
        EXPECT_EQ(Decode(image, view->HexCentreX(4, 3), cy),
                  (Cell{Terrain3DCode, h.column, Tile3DImpassableRow}));
    }
    view->SetMode(1);
    // The hour is still 20 from the loop, yet the mark has its own column and does not turn into
    // the dusk shade.
    QImage image = Paint([&](QPainter& dc) { view->DrawImpassableMark(dc, 4, 3); });
    EXPECT_EQ(Decode(image, view->HexCentreX(4, 3), view->HexCentreY(4, 3)),
              (Cell{Features2DCode, ShadeImpassableMark, shade}));
    view->SetMode(3);
    image = Paint([&](QPainter& dc) { view->DrawImpassableMark(dc, 4, 3); });
    EXPECT_EQ(Decode(image, view->HexCentreX(4, 3), (view->HexCentreY(4, 3) & ~1) + view->TileOffsetY()),
              (Cell{Terrain3DCode, ShadeImpassableMark, Tile3DImpassableRow}));
}

// Shades down a column come whole runs at a time: the same pixels as drawn hex by hex, at either parity
// of column and row, in each light and 2D mode and in 3D, under a clip and a translation.
TEST_F(GroundFixture, ColumnsOfShadesMatchTheShadesOneByOne) {
    // The map is made 30 rows high so that runs of 19 shades fit.
    engine.Resize(10, 30);
    engine.SizeGrids();
    engine.pdata.hasDawnDusk = true;
    engine.pdata.dawn = 6;
    engine.pdata.dusk = 20;
    for (int mode : {0, 1, 2, 4}) {
        view->SetMode(mode);
        for (int hour : {2, 6, 20}) {
            engine.hour = hour;
            // The four starts cover each pairing of odd or even column with odd or even row; the
            // counts give long runs and short ones.
            for (const auto& [x, y, count] : {std::tuple{3, 0, 19}, {4, 1, 19}, {4, 2, 8}, {3, 5, 7}}) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " hour " << hour << " hex " << x << ","
                                                << y << " count " << count);
                const auto shades = [&](bool oneByOne) {
                    return Paint([&](QPainter& dc) {
                        // Set before the translation, so the clip stays put while the shades move
                        // by (-3, 4). Its upper edge goes through the centre of the third hex,
                        // which cuts the run in the middle of a shade.
                        dc.setClipRect(QRect(5, view->HexCentreY(x, y + 2), 2000, 2000));
                        dc.translate(-3, 4);
                        if (!oneByOne)
                            view->DrawNightShades(dc, x, y, count);
                        for (int k = 0; oneByOne && k < count; ++k)
                            view->DrawNightShade(dc, x, y + k);
                    });
                };
                const QImage runs = shades(false);
                // Makes sure something was drawn at all, as two blank pictures would also be
                // equal.
                EXPECT_NE(runs, Paint([](QPainter&) {}));
                EXPECT_EQ(runs, shades(true));
            }
        }
    }
}

// The redraw copies sprites straight into the back buffer's pixels: it leaves the picture a painter
// drawing the same layers leaves, in each mode, over terrains, levels, roads, marks, the grid and the
// night shade, with sprites cut at the window's edge and at the redrawn rectangle's.
TEST_F(GroundFixture, TheRedrawLeavesWhatAPainterDraws) {
    engine.Resize(30, 24);
    engine.SizeGrids();
    engine.hexFlags.Fill(0);
    for (auto* sides : {&engine.bridgeDamage, &engine.tankDitches, &engine.ferries})
        sides->Fill(DirectionSet(0));
    const int terrains[] = {TerrainClear,   TerrainForest, TerrainField,
                            TerrainVillage, TerrainWater,  TerrainBrush};
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y) {
            engine.HexAt(x, y) = Hex();
            // The formula takes a column through all six terrains in turn; the levels next to it
            // run from 0 to 2, so drops and overlaps occur in many combinations.
            SetTerrain(x, y, terrains[(3 * x + y) % 6]);
            SetLevel(x, y, (x / 3 + y / 2) % 3);
            if (x == 6 || y == 9)
                SetFeature(x, y, FeatureSecondary, D::Up | D::Down | D::UpRight);
            if ((x + 2 * y) % 11 == 0)
                engine.SetHexFlag(x, y, HexImpassable);
        }
    engine.hour = 2;
    view->resize(300, 220);
    picture::ShowAndWait(*view);
    view->LoadBitmaps();
    // (-1, -1) is off the map, so no hex is current and no mark of it can spoil the comparison.
    view->SetCurrentHexQuiet(-1, -1);
    for (int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        view->SetMode(mode);
        // Pitches change with the mode, so ranges and scroll position are set again for each one
        // before the pixel offsets are read.
        view->SetHorizontalRange(view->ColumnPitch(), engine.width - 1);
        view->SetVerticalRange(view->RowPitch(), engine.height - 1);
        view->ScrollTo(2, 3);
        const int sx = view->ScrollPixelX();
        const int sy = view->ScrollPixelY();
        // Begins 5 pixels above the window and ends inside it, so sprites are cut at the window's
        // upper edge as well as at the rectangle's own sides.
        const QRect rect(sx + 7, sy - 5, 200, 150);
        // Copied before the redraw. Comparing whole pictures then also proves that pixels outside
        // the rectangle were left as they were.
        QImage expected = view->BackBuffer()->copy();
        {
            QPainter dc(&expected);
            // The clip is in window coordinates and has to be set before the painter is moved to
            // map coordinates: (7, -5, 200, 150) cut by the window leaves (7, 0, 200, 145).
            view->PushClip(dc, QRegion(rect.translated(-sx, -sy) & view->viewport()->rect()));
            dc.translate(-sx, -sy);
            view->DrawLayers(dc, rect);
            view->PopClip(dc);
        }
        view->RedrawRegion(rect);
        EXPECT_EQ(*view->BackBuffer(), expected);
    }
}

// The night shade's dark cells cover every other pixel of the grid under them: the grid of the shaded
// hexes is drawn again over the shade, so that at night each pixel of the grid still shows, in 2D and 3D
// alike, and the shade covers the ground as before.
TEST_F(GroundFixture, TheGridShowsWholeOverTheNightShade) {
    engine.pdata.hasDawnDusk = true;
    engine.pdata.dawn = 6;
    engine.pdata.dusk = 20;
    view->SetCurrentHexQuiet(-1, -1);
    for (const int hour : {2, 6}) {
        engine.hour = hour;
        for (const int mode : {1, 4}) {
            SCOPED_TRACE(testing::Message() << "hour " << hour << " mode " << mode);
            view->SetMode(mode);
            const QRect rect(0, 0, view->MapPixelWidth(), view->MapPixelHeight());
            // Draws the same layers with or without the grid. Where the two pictures differ, the
            // grid is visible.
            const auto layers = [&](bool outlines) {
                view->SetHexOutlines(outlines);
                return Paint([&](QPainter& dc) { view->DrawLayers(dc, rect); });
            };
            const QImage with = layers(true);
            const QImage without = layers(false);
            // The last drawing switched the grid off; it has to be on again for the picture of the
            // grid alone.
            view->SetHexOutlines(true);
            const QImage grid = Paint([&](QPainter& dc) { view->DrawOutlines(dc, rect); });
            int lines = 0;
            int hidden = 0;
            for (int py = 0; py < grid.height(); ++py)
                for (int px = 0; px < grid.width(); ++px) {
                    if (grid.pixel(px, py) == QColor(Qt::white).rgb())
                        continue;
                    ++lines;
                    // A grid pixel equal in both pictures is one that the shade has covered.
                    hidden += with.pixel(px, py) == without.pixel(px, py) ? 1 : 0;
                }
            // Without enough grid pixels the count of hidden ones would be 0 for no good reason.
            EXPECT_GT(lines, 100);
            EXPECT_EQ(hidden, 0) << "grid pixels the shade covers";
            const QPoint centre(view->HexCentreX(4, 3), view->HexCentreY(4, 3));
            EXPECT_EQ(with.pixel(centre), without.pixel(centre)) << "the hex itself stays shaded";
        }
    }
}

// In the normal 2D mode an odd column's shade sits one pixel higher: the row above the cell's upper
// frame is covered there and not in an even column.
TEST_F(GroundFixture, OddColumnsShadeOnePixelHigher) {
    view->SetMode(1);
    const int h = view->Layout().featureHeight;
    for (int x : {3, 4}) {
        SCOPED_TRACE(x);
        const QImage image = Paint([&](QPainter& dc) { view->DrawNightShade(dc, x, 3); });
        // The + 1 steps over the cell's empty frame row. For column 3 it cancels against x % 2, so
        // the shade starts at the centre less h / 2; for column 4 it starts one row lower.
        const int firstCovered = view->HexCentreY(x, 3) - h / 2 + 1 - (x % 2);
        EXPECT_EQ(SheetCode(Decode(image, view->HexCentreX(x, 3), firstCovered)), Features2DCode);
        EXPECT_EQ(Decode(image, view->HexCentreX(x, 3), firstCovered - 1), None);
    }
}

// The alternative sheets have one night shade per mode group, which also serves as the impassable mark,
// and no slope pictures.
TEST_F(GroundFixture, TheAlternativeSheetsShadeByModeAndDrawNoSlopes) {
    qx::SetGameHomeDirectory(std::string(QX_MEDIA_PROBE) + "/alternative");
    // The static switch is on just while the second view is constructed. That view keeps the
    // alternative rows afterwards, as the checks below show, and views made later get the default
    // sheets.
    MapDraw::AltSheetLayout = true;
    auto alternative = std::make_unique<viewtest::TestView>(&engine);
    MapDraw::AltSheetLayout = false;
    alternative->LoadBitmaps();
    const int shade = AlternativeLayout.features.shade;
    // Has its own picture because Paint takes its size from the fixture's view, whose mode does
    // not follow the alternative one.
    const auto shadeAt = [&](int mode, bool mark) {
        alternative->SetMode(mode);
        QImage image(alternative->MapPixelWidth(), alternative->MapPixelHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The block ends the painter before the picture is read.
            QPainter dc(&image);
            if (mark)
                alternative->DrawImpassableMark(dc, 4, 4);
            else
                alternative->DrawNightShade(dc, 4, 4);
        }
        return Decode(image, alternative->HexCentreX(4, 4), alternative->HexCentreY(4, 4));
    };
    EXPECT_EQ(shadeAt(1, false), (Cell{Features2DCode, AltShadeNightMode1, shade}));
    EXPECT_EQ(shadeAt(0, false), (Cell{Features2DCode, AltShadeNightOther, shade}));
    EXPECT_EQ(shadeAt(2, true), (Cell{Features2DCode, AltShadeNightOther, shade}));

    // The same ground as in the slope test, where the default sheets show a slope at this centre.
    SetPlateau(4, 3, 2);
    SetNeighbourLevel(4, 3, D::Up, 0);
    alternative->SetMode(1);
    const QImage image = Paint([&](QPainter& dc) { alternative->DrawHexRange(dc, 0, 0, 10, 8); });
    EXPECT_EQ(SheetCode(Decode(image, alternative->HexCentreX(4, 3), alternative->HexCentreY(4, 3))),
              Terrain2DCode);
}

TEST_F(GroundFixture, PontoonsCrossWaterOnTheirAxis) {
    const int pontoon = view->Layout().features.pontoon;
    const auto at = [&](int direction, int dy = 0) {
        const QImage image = Paint([&](QPainter& dc) { view->DrawPontoon(dc, 4, 3, direction); });
        return Decode(image, view->HexCentreX(4, 3), view->HexCentreY(4, 3) + dy);
    };
    EXPECT_EQ(at(D::UpRight), None); // dry ground
    SetTerrain(4, 3, TerrainWater);
    EXPECT_EQ(at(D::UpRight), (Cell{Features2DCode, 1, pontoon}));
    // The hex is water by now, so it is the direction that rules this out: the axis from Up to
    // Down is asked for as Up, as the last check does.
    EXPECT_EQ(at(D::Down), None);
    engine.SetHexFlag(4, 3, HexBridgeDamaged);
    EXPECT_EQ(at(D::DownRight), (Cell{Features2DCode, 2 + DamagedAxisOffset, pontoon}));
    view->SetMode(4);
    // The damage flag is still set, hence the row after LgPontoonRow.
    EXPECT_EQ(at(D::Up, -view->TileOffsetY()), (Cell{LgBridges3DCode, 0, LgPontoonRow + 1}));
}

TEST_F(GroundFixture, BaseCellsAlternateBetweenHexes) {
    view->SetMode(4);
    SetTerrain(4, 3, TerrainCity);
    const auto at = [&](int x, int y, BaseCell cell) {
        const QImage image = Paint([&](QPainter& dc) { view->DrawBaseCell3D(dc, x, y, cell); });
        return Decode(image, view->HexCentreX(x, y), view->HexCentreY(x, y) - view->TileOffsetY());
    };
    // Neighbouring hexes in a column take different pillbox cells, 3 and 0 here, while FortBase
    // fixes its cell in the trench row.
    EXPECT_EQ(at(4, 3, view->PillboxBaseCell(4, 3)), (Cell{Features3DCode, 3, Feature3DBaseRow}));
    EXPECT_EQ(at(4, 4, view->PillboxBaseCell(4, 4)), (Cell{Features3DCode, 0, Feature3DBaseRow}));
    EXPECT_EQ(at(5, 4, FortBase), (Cell{Features3DCode, 5, Feature3DTrenchRow}));
}

TEST_F(GroundFixture, OverviewCellsComeFromTheHalfSizeSheets) {
    const QRect dest(8, 8, 4, 4);
    const FeatureRows& rows = view->Layout().features;
    // Calls one of the overview functions through a member pointer and reads a pixel of its small
    // picture. The target covers pixels 8 to 11 each way, so (11, 11) is its last pixel and shows
    // that the cell is filled to the end.
    const auto at = [&](void (MapDraw::*cell)(QPainter&, int, int, const QRect&) const, int px, int py) {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter dc(&image);
            (view.get()->*cell)(dc, 4, 3, dest);
        }
        return Decode(image, px, py);
    };
    const int variant = MapDraw::SheetHash(4, 3, 6);
    SetLevel(4, 3, 3);
    EXPECT_EQ(at(&MapDraw::OverviewTerrainCell, 11, 11), (Cell{Terrain2DCode, variant, 3}));
    SetTerrain(4, 3, TerrainSand);
    EXPECT_EQ(at(&MapDraw::OverviewTerrainCell, 8, 8), (Cell{Features2DCode, variant, rows.beach}));
    SetTerrain(4, 3, TerrainImpassable);
    EXPECT_EQ(at(&MapDraw::OverviewTerrainCell, 8, 8), (Cell{Features2DCode, 0, rows.shade}));
    // The hex is still Impassable here: the water cell is drawn without asking for the terrain.
    EXPECT_EQ(at(&MapDraw::OverviewWaterCell, 11, 11), (Cell{Features2DCode, variant, rows.water}));
    SetTerrain(4, 3, TerrainForest);
    EXPECT_EQ(at(&MapDraw::OverviewCoverCell, 11, 11), (Cell{Features2DCode, variant, rows.forest}));
    // Sparse covers take a quarter of the cell.
    SetTerrain(4, 3, TerrainBrush);
    EXPECT_EQ(at(&MapDraw::OverviewCoverCell, 9, 9), (Cell{Features2DCode, variant, rows.brush}));
    // Of the 4 × 4 target only the upper left 2 × 2 pixels are covered, so 9 still shows Brush and
    // 10 is blank.
    EXPECT_EQ(at(&MapDraw::OverviewCoverCell, 10, 10), None);
    SetTerrain(4, 3, TerrainClear);
    EXPECT_EQ(at(&MapDraw::OverviewCoverCell, 9, 9), None);
}

// An empty road-gap list draws the cover that is open on every side rather than taking a remainder of
// nothing.
TEST(RoadGapVariants, AnEmptyListDrawsTheOpenCover) {
    // -1 marks an unused place in the list, so this one has no variant to choose from.
    std::array<int, 4> empty{};
    empty.fill(-1);
    EXPECT_EQ(RoadGapVariant(empty, 3, 5), 0);
    // Only the two leading entries count: the hash must be taken modulo 2, not 4, or it could land
    // on a -1.
    const std::array<int, 4> two = {7, 9, -1, -1};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(RoadGapVariant(two, x, 2), two[static_cast<size_t>(SheetHash(x, 2, 2))]) << x;
}

} // namespace

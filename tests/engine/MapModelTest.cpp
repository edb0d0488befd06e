/*
 * Exercises the map model in memory: size and clipping, shifting, hexside features, ground
 * conditions, elevations and labels. The tests build their own small Map or Hex, write raw values
 * into the grids through HexAt, letters, links and linkMarks, call an operation and read the
 * outcome back through the query methods, so no map passes from one test to the next. Labels are
 * made with Label and read back with LabelTexts, which shows their order in the list. The table
 * tests near the end pin the codes, names, letters and groups that the earlier tests rely on.
 */
#include "BaseTestSupport.h"
#include "Map.h"
#include "Misc.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using D = DirectionSet;

class MapModelTest : public base_test::QuietFixture {};

// Fields not passed in keep the defaults of MapLabel, so two calls with the same arguments give
// labels that AddLabel and RemoveLabel take as equal.
MapLabel Label(double x, double y, const char* text, int size = 0) {
    MapLabel label;
    label.x = x;
    label.y = y;
    label.size = size;
    label.text = text;
    return label;
}

// Walks the linked list from its head, so the result shows list order as well as content; the
// texts are copied into std::string to compare by value.
std::vector<std::string> LabelTexts(const Map& map) {
    std::vector<std::string> texts;
    for (const ListNode<MapLabel>* node = map.labels.head; node; node = node->next)
        texts.push_back(node->value.text.c_str());
    return texts;
}

TEST_F(MapModelTest, SizesAreRoundedToAnEvenWidth) {
    struct Case {
        int width, height, expectWidth, expectHeight;
    };
    // Both sides are raised to at least 1, then an odd width above 1 goes up to the next even
    // number: 3 x 0 becomes 4 x 1. A width of 1 is the exception and stays odd.
    for (const Case& c : {Case{3, 0, 4, 1}, Case{1, 5, 1, 5}, Case{-4, -1, 1, 1}, Case{10, 8, 10, 8}}) {
        const Map map(c.width, c.height);
        EXPECT_EQ(map.width, c.expectWidth) << c.width;
        EXPECT_EQ(map.height, c.expectHeight) << c.height;
        EXPECT_EQ(map.version, 4);
        EXPECT_EQ(map.Elevation(0, 0), 0);
        // The far corner shows that the letter grid was filled over the whole rounded size; -1
        // stands for a hex without a letter.
        EXPECT_EQ(map.letters(map.width - 1, map.height - 1), -1);
    }
    Map map(2, 2);
    map.Resize(5, 3);
    EXPECT_EQ(map.width, 6);
    EXPECT_EQ(map.height, 3);
    EXPECT_FALSE(map.OnMap(6, 0));
    EXPECT_TRUE(map.OnMap(5, 2));
    EXPECT_FALSE(map.OnMap(-1, 0));
}

TEST_F(MapModelTest, ResizeKeepsTheOverlapAndClipsLabelsAndLinks) {
    Map map(6, 4);
    map.HexAt(1, 1).terrain = TerrainForest;
    map.HexAt(5, 3).terrain = TerrainCity;
    map.letters(1, 1) = 3;
    map.linkMarks(1, 1) = 1;
    // One link target lies inside the coming 4 x 6 map and one in column 5, which is cut off. The
    // source hex survives, so its link list must be filtered, not just copied.
    map.links(1, 1) = {{2, 2}, {5, 3}};
    map.AddLabel(Label(1.5, 1.5, "Kept"));
    map.AddLabel(Label(4.5, 1.0, "Gone"));
    // The width shrinks while the height grows, so one call covers both cases: columns 4 and 5 go
    // with the label at x 4.5, and rows 4 and 5 appear as Clear hexes without letters.
    map.Resize(4, 6);
    EXPECT_EQ(map.Terrain(1, 1), TerrainForest);
    EXPECT_EQ(map.letters(1, 1), 3);
    EXPECT_EQ(map.letters(1, 5), -1);
    EXPECT_EQ(map.Terrain(3, 5), TerrainClear);
    ASSERT_EQ(map.links(1, 1).size(), 1u);
    EXPECT_EQ(map.links(1, 1)[0].x, 2);
    EXPECT_EQ(LabelTexts(map), std::vector<std::string>{"Kept"});
}

// Neighbouring columns are staggered by half a hex, so a shift by an odd number of columns would
// change which hexes touch. Rounding away from zero keeps the parity: 3 moves (2, 1) to (6, 1),
// and -3 with 2 rows moves that on to (2, 3).
TEST_F(MapModelTest, ShiftRoundsOddColumnsAwayFromZero) {
    Map map(10, 6);
    map.HexAt(2, 1).terrain = TerrainTown;
    map.Shift(3, 0);
    EXPECT_EQ(map.Terrain(6, 1), TerrainTown) << "moved by 4 columns";
    EXPECT_EQ(map.Terrain(5, 1), TerrainClear);
    map.Shift(-3, 2);
    EXPECT_EQ(map.Terrain(2, 3), TerrainTown) << "moved by (-4, 2)";
}

TEST_F(MapModelTest, ShiftDropsWhatLeavesTheMap) {
    Map map(6, 3);
    map.HexAt(0, 0).terrain = TerrainWater;
    map.HexAt(2, 1).terrain = TerrainForest;
    map.HexAt(2, 1).SetFeature(D::Down, FeatureRiver);
    map.letters(2, 1) = 4;
    map.letters(0, 0) = 1;
    map.linkMarks(2, 1) = 1;
    // Link targets move with the map just as the hexes do. Shifted by -2, the target (0, 0) would
    // land in column -2 and is dropped, while (3, 1) becomes (1, 1).
    map.links(2, 1) = {{0, 0}, {3, 1}};
    map.linkMarks(4, 1) = 1;
    map.links(4, 1) = {{5, 1}};
    map.AddLabel(Label(1.5, 0.0, "Gone"));
    map.AddLabel(Label(3.25, 2.0, "Moved"));
    map.Shift(-2, 0);
    EXPECT_EQ(map.Terrain(0, 1), TerrainForest);
    EXPECT_EQ(map.Feature(0, 1, FeatureRiver), D::Down);
    EXPECT_EQ(map.letters(0, 1), 4);
    EXPECT_EQ(map.linkMarks(0, 1), 1);
    ASSERT_EQ(map.links(0, 1).size(), 1u) << "the link to the dropped column goes";
    EXPECT_EQ(map.links(0, 1)[0].x, 1);
    ASSERT_EQ(map.links(2, 1).size(), 1u);
    EXPECT_EQ(map.links(2, 1)[0].x, 3);
    // Nothing moves into the last two columns, so they must be reset in every layer. Column 4 held
    // a mark and a link before the shift, which would show here if the old values were left
    // behind.
    for (int x : {4, 5}) {
        EXPECT_EQ(map.Terrain(x, 1), TerrainClear);
        EXPECT_EQ(map.letters(x, 1), -1);
        EXPECT_EQ(map.linkMarks(x, 1), 0);
        EXPECT_TRUE(map.links(x, 1).empty());
    }
    ASSERT_EQ(LabelTexts(map), std::vector<std::string>{"Moved"});
    // Labels have fractional positions and move by the same whole columns: 3.25 - 2 gives 1.25,
    // while the label at 1.5 would come to -0.5 and is removed.
    EXPECT_DOUBLE_EQ(map.labels.head->value.x, 1.25);
}

// Clear shrinks the map to a single hex and puts region, version and elevation table back to their
// defaults. Labels are clipped to the new size rather than wiped, so one inside the first hex's
// place survives.
TEST_F(MapModelTest, ClearKeepsOnlyTheFirstHexPlace) {
    Map map(6, 4);
    map.HexAt(0, 0).terrain = TerrainCity;
    map.region = RegionDesert;
    map.elevations[3] = 999;
    map.version = 2;
    map.AddLabel(Label(0.5, 0.25, "Stays"));
    map.AddLabel(Label(3.0, 0.0, "Goes"));
    map.Clear();
    EXPECT_EQ(map.width, 1);
    EXPECT_EQ(map.height, 1);
    EXPECT_EQ(map.version, 4);
    EXPECT_EQ(map.Terrain(0, 0), TerrainClear);
    EXPECT_EQ(map.region, RegionDefault);
    EXPECT_EQ(map.elevations[3], 150);
    EXPECT_EQ(LabelTexts(map), std::vector<std::string>{"Stays"});
}

TEST_F(MapModelTest, FeatureGroupsExcludeEachOtherOnASide) {
    Hex hex;
    hex.SetFeature(D::Up, FeatureCanal);
    hex.SetFeature(D::Up, FeatureTrail);
    // A feature holds a mask of sides, and setting one takes those sides from the others in its
    // group. The river claims Up from the canal, whose mask drops to 0, but leaves the trail
    // alone.
    hex.SetFeature(D::Up | D::Down, FeatureRiver);
    EXPECT_EQ(hex.features[FeatureCanal], 0);
    EXPECT_EQ(hex.features[FeatureRiver], D::Up | D::Down);
    EXPECT_EQ(hex.features[FeatureTrail], D::Up) << "another group";
    hex.SetFeature(D::Up, FeatureHvyBridge);
    hex.SetFeature(D::Up, FeatureFord);
    EXPECT_EQ(hex.features[FeatureHvyBridge], 0);
    hex.SetFeature(D::Down, FeatureCliff);
    hex.SetFeature(D::Down, FeatureDune);
    EXPECT_EQ(hex.features[FeatureCliff], 0);
    EXPECT_EQ(hex.features[FeatureDune], D::Down);
    for (int feature = 0; feature < FeatureCount; ++feature)
        EXPECT_EQ(FeatureIndex(FeatureLetter(feature)), feature);
    EXPECT_EQ(FeatureIndex('x'), -1);
    // The zero character needs its own check: a search such as strchr also matches a string's
    // terminator and would yield an index instead of -1.
    EXPECT_EQ(FeatureIndex('\0'), -1);
    EXPECT_STREQ(FeatureName(FeatureLtBridge), "Lt Bridge");
    EXPECT_TRUE(IsBridgeFeature(FeatureMedBridge));
    EXPECT_FALSE(IsBridgeFeature(FeatureFord));
    EXPECT_TRUE(IsRoadFeature(FeatureRail));
    EXPECT_FALSE(IsRoadFeature(FeatureStream));
}

TEST_F(MapModelTest, MirroringPutsSharedFeaturesOnBothHexes) {
    Map map(4, 4);
    map.HexAt(0, 0).SetFeature(D::DownRight, FeatureRiver);
    // This is the same hexside as the river above, seen from the other hex: Down Right of (0, 0)
    // is (1, 1). River and canal share a group, so only one can stay, and the hex visited first
    // wins.
    map.HexAt(1, 1).SetFeature(D::UpLeft, FeatureCanal);
    map.HexAt(2, 1).SetFeature(D::Down, FeatureCliff);
    map.HexAt(2, 1).SetFeature(D::Up, FeaturePrimary);
    map.MirrorAllFeatures();
    EXPECT_EQ(map.Feature(1, 1, FeatureRiver), D::UpLeft) << "the first hex in order imposes its feature";
    EXPECT_EQ(map.Feature(1, 1, FeatureCanal), 0);
    EXPECT_EQ(map.Feature(2, 2, FeatureCliff), 0) << "a cliff faces one way";
    EXPECT_EQ(map.Feature(2, 0, FeaturePrimary), D::Down);
    map.HexAt(3, 3).SetFeature(D::Down | D::DownRight, FeatureTrail);
    // Row 3 is the last row, so Down has no neighbour to write to; the call must leave the hex's
    // own mask untouched and not reach outside the grid.
    map.MirrorFeature(3, 3, D::Down);
    EXPECT_EQ(map.Feature(3, 3, FeatureTrail), D::Down | D::DownRight) << "nothing beyond the edge";
    EXPECT_FALSE(IsMirroredFeature(FeatureEmbank));
    EXPECT_TRUE(IsMirroredFeature(FeatureDike));
}

TEST_F(MapModelTest, TerrainAndFeaturesUnderGroundConditions) {
    Map map(2, 2);
    map.HexAt(0, 0).terrain = TerrainSwamp;
    // The four water features belong to one group and would displace each other on a shared side,
    // so each gets a side of its own. The trail can share Up with the gully because its group
    // differs.
    map.HexAt(0, 0).SetFeature(D::Up, FeatureGully);
    map.HexAt(0, 0).SetFeature(D::Down, FeatureRiver);
    map.HexAt(0, 0).SetFeature(D::UpRight, FeatureCanal);
    map.HexAt(0, 0).SetFeature(D::DownRight, FeatureStream);
    map.HexAt(0, 0).SetFeature(D::Up, FeatureTrail);
    EXPECT_EQ(map.TerrainInCondition(0, 0, ConditionFrozen), TerrainForest);
    EXPECT_EQ(map.TerrainInCondition(0, 0, ConditionSnow), TerrainForest);
    EXPECT_EQ(map.TerrainInCondition(0, 0, ConditionMud), TerrainSwamp);
    for (int terrain : {TerrainField, TerrainMarsh}) {
        map.HexAt(1, 0).terrain = terrain;
        EXPECT_EQ(map.TerrainInCondition(1, 0, ConditionSnow), TerrainClear) << TerrainName(terrain);
        EXPECT_EQ(map.TerrainInCondition(1, 0, ConditionMud), terrain) << TerrainName(terrain);
    }
    // Frost drops the gully's own side, Up, and reports the sides of river and canal as gullies
    // instead. The stream at Down Right is frozen away without becoming one.
    EXPECT_EQ(map.FeatureInCondition(0, 0, FeatureGully, ConditionFrozen), D::Down | D::UpRight)
        << "frozen canals and rivers replace the gullies";
    EXPECT_EQ(map.FeatureInCondition(0, 0, FeatureGully, ConditionSnow), D::Up);
    EXPECT_EQ(map.FeatureInCondition(0, 0, FeatureTrail, ConditionSnow), 0);
    EXPECT_EQ(map.FeatureInCondition(0, 0, FeatureTrail, ConditionFrozen), 0);
    EXPECT_EQ(map.FeatureInCondition(0, 0, FeatureTrail, ConditionMud), D::Up);
    EXPECT_EQ(map.FeatureInCondition(0, 0, FeatureStream, ConditionSnow), D::DownRight);
    EXPECT_EQ(map.FeatureInCondition(0, 0, FeatureStream, ConditionFrozen), 0);
    EXPECT_EQ(map.FeatureInCondition(0, 0, FeatureRiver, ConditionFrozen), 0);
    EXPECT_EQ(map.FeatureInCondition(0, 0, FeatureCanal, ConditionFrozen), 0);
}

// Every terrain and every hexside feature under each ground condition: snow and frost clear fields and
// marshes, turn swamps into forest and hide trails; frost also freezes streams, canals and rivers.
TEST_F(MapModelTest, GroundConditionsOverEveryTerrainAndFeature) {
    const auto wintry = [](int condition) {
        return condition == ConditionSnow || condition == ConditionFrozen;
    };
    // The loop counts on the condition codes being consecutive with ConditionFrozen last; a
    // condition added after it would not be covered.
    for (int condition = ConditionNormal; condition <= ConditionFrozen; ++condition) {
        for (int terrain = 0; terrain < TerrainCount; ++terrain) {
            Map map(2, 2);
            map.HexAt(0, 0).terrain = terrain;
            int expected = terrain;
            if (wintry(condition) && (terrain == TerrainField || terrain == TerrainMarsh))
                expected = TerrainClear;
            if (wintry(condition) && terrain == TerrainSwamp)
                expected = TerrainForest;
            EXPECT_EQ(map.TerrainInCondition(0, 0, condition), expected)
                << TerrainName(terrain) << " in " << ConditionName(condition);
        }
        for (int feature = 0; feature < FeatureCount; ++feature) {
            Map map(2, 2);
            map.HexAt(0, 0).SetFeature(D::Up, feature);
            bool gone = feature == FeatureTrail && wintry(condition);
            // A gully counts as gone under frost because its mask is then taken from the canals
            // and rivers, and this hex has neither.
            gone = gone ||
                   (condition == ConditionFrozen && (feature == FeatureStream || feature == FeatureCanal ||
                                                     feature == FeatureRiver || feature == FeatureGully));
            EXPECT_EQ(map.FeatureInCondition(0, 0, feature, condition), gone ? 0 : D::Up)
                << FeatureName(feature) << " in " << ConditionName(condition);
        }
    }
}

TEST_F(MapModelTest, BridgesCrossingsAndNarrowWater) {
    Map map(4, 4);
    map.HexAt(1, 1).terrain = TerrainWater;
    map.HexAt(1, 1).SetFeature(D::Up, FeaturePrimary);
    map.HexAt(1, 1).SetFeature(D::Down, FeatureRail);
    // The way through may change its kind: primary road enters at Up and rail leaves at Down, and
    // together they make a road bridge over the water hex.
    EXPECT_TRUE(map.RoadThrough(1, 1, D::Up));
    EXPECT_TRUE(map.IsRoadBridge(1, 1));
    map.HexAt(2, 1).terrain = TerrainWater;
    map.HexAt(2, 1).SetFeature(D::UpLeft | D::DownRight, FeatureTrail);
    EXPECT_FALSE(map.IsRoadBridge(2, 1)) << "trails do not count";
    EXPECT_TRUE(map.IsTrailBridge(2, 1));
    // The same sort of through road on a dry hex, so that only the terrain keeps it from being a
    // bridge.
    map.HexAt(3, 3).SetFeature(D::Up | D::Down, FeaturePrimary);
    EXPECT_FALSE(map.IsRoadBridge(3, 3)) << "not water";
    EXPECT_FALSE(map.IsTrailBridge(1, 1));
    // (2, 1) is even: Up Left leads to (1, 1), a water hex
    EXPECT_TRUE(map.IsTrailCrossing(2, 1, 1, 1));
    // From an even column Up Right keeps the row, so (3, 1) is a neighbour. The trail leaves by Up
    // Left and Down Right, which leads to (3, 2), so no crossing is found.
    EXPECT_FALSE(map.IsTrailCrossing(2, 1, 3, 1)) << "no trail that way";
    EXPECT_FALSE(map.IsTrailCrossing(2, 1, 0, 3)) << "not neighbours";
    // Down of (1, 0) is water (1, 1), beyond it (1, 2) is dry
    EXPECT_TRUE(map.IsNarrowWater(1, 0, D::Down));
    map.HexAt(1, 2).terrain = TerrainWater;
    EXPECT_FALSE(map.IsNarrowWater(1, 0, D::Down));
    // Narrow water needs a dry hex on the far side. Down of (0, 2) is the water in the last row,
    // (0, 3), and with no hex after it the answer is no.
    map.HexAt(0, 3).terrain = TerrainWater;
    EXPECT_FALSE(map.IsNarrowWater(0, 2, D::Down)) << "the hex beyond lies off the map";
    map.HexAt(2, 2).terrain = TerrainVillage;
    EXPECT_TRUE(map.IsBuiltUp(2, 2));
    // Bocage stands directly before Village in terrain code order, so this pair checks the lower
    // boundary of the built-up kinds.
    map.HexAt(2, 2).terrain = TerrainBocage;
    EXPECT_FALSE(map.IsBuiltUp(2, 2));
}

// A level is clamped when it is looked up, not when it is stored: 35 reads the last table entry,
// 650, and -40 the first, 0. ElevationLevel returns the raw number, so it must not be used as a
// table index unchecked.
TEST_F(MapModelTest, ElevationOfAnyStoredLevelStaysInTheTable) {
    Map map(2, 1);
    map.HexAt(0, 0).level = 35;
    map.HexAt(1, 0).level = -40;
    EXPECT_EQ(map.Elevation(0, 0), 650);
    EXPECT_EQ(map.Elevation(1, 0), 0);
    EXPECT_EQ(map.ElevationLevel(0, 0), 35) << "the stored level stays";
    map.HexAt(0, 0).level = 4;
    EXPECT_EQ(map.Elevation(0, 0), 200);
}

TEST_F(MapModelTest, ClampWindowAndAdjacent) {
    const Map map(10, 10);
    int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    map.ClampWindow(0, 0, 2, xmin, xmax, ymin, ymax);
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(xmax, 2);
    EXPECT_EQ(ymin, 0);
    EXPECT_EQ(ymax, 2);
    // The window is centre plus and minus radius, cut to the map with both ends inclusive: columns
    // 6 to 12 become 6 to 9, and the last row 11 becomes 9.
    map.ClampWindow(9, 8, 3, xmin, xmax, ymin, ymax);
    EXPECT_EQ(xmin, 6);
    EXPECT_EQ(xmax, 9);
    EXPECT_EQ(ymax, 9);
    int nx = 0, ny = 0;
    EXPECT_FALSE(map.Adjacent(D::UpRight, 9, 4, nx, ny));
    EXPECT_TRUE(map.Adjacent(D::UpLeft, 9, 4, nx, ny));
    EXPECT_EQ(nx, 8);
    EXPECT_EQ(ny, 3);
}

// A map file's labels keep the file's order, which need not be sorted: an equal label standing after a
// greater text is still found.
TEST_F(MapModelTest, AnEqualLabelIsRefusedWhereverItStands) {
    Map map(10, 10);
    // ListAppend bypasses the sorting of AddLabel to imitate a file's order. A search for
    // duplicates that stopped at the first greater text would end at "Zed" and add "Alpha" a
    // second time.
    ListAppend(map.labels, Label(1, 1, "Zed"));
    ListAppend(map.labels, Label(2, 2, "Alpha"));
    map.AddLabel(Label(2, 2, "Alpha"));
    EXPECT_EQ(ListCount(map.labels), 2);
}

TEST_F(MapModelTest, LabelsAreKeptInTextOrderWithoutDuplicates) {
    Map map(10, 10);
    map.AddLabel(Label(1, 1, "Bridge"));
    map.AddLabel(Label(2, 2, "Alpha"));
    map.AddLabel(Label(3, 3, "Cross"));
    EXPECT_EQ(LabelTexts(map), (std::vector<std::string>{"Alpha", "Bridge", "Cross"}));
    map.AddLabel(Label(2, 2, "Alpha"));
    EXPECT_EQ(ListCount(map.labels), 3) << "an equal label is refused";
    // Equal text alone does not make a duplicate; the position differs, so the label is accepted
    // and placed after its namesake.
    map.AddLabel(Label(5, 5, "Alpha"));
    ASSERT_EQ(LabelTexts(map), (std::vector<std::string>{"Alpha", "Alpha", "Bridge", "Cross"}));
    EXPECT_EQ(map.labels.head->next->value.x, 5.0) << "after the label of equal text";
    // The first byte is 196, which would be negative as a signed char and sort before "Alpha";
    // compared unsigned it comes last.
    map.AddLabel(Label(6, 6, "\xC4rea"));
    EXPECT_EQ(LabelTexts(map).back(), "\xC4rea") << "bytes compare unsigned";
    map.RemoveLabel(Label(1, 1, "Bridge"));
    map.RemoveLabel(Label(9, 9, "Nowhere"));
    EXPECT_EQ(ListCount(map.labels), 4);
    // An empty text turns ApplyLabel into a removal of the label at that place: "Cross" stood at
    // (3, 3) and goes. With a text, the same call adds a label.
    MapLabel removal = Label(3, 3, "");
    map.ApplyLabel(removal);
    EXPECT_EQ(LabelTexts(map), (std::vector<std::string>{"Alpha", "Alpha", "\xC4rea"}));
    map.ApplyLabel(Label(4, 4, "Delta"));
    EXPECT_EQ(ListCount(map.labels), 4);
    map.ApplyLabel(Label(7, 7, "", 2));
    EXPECT_EQ(ListCount(map.labels), 4) << "nothing matches";
}

// The terrain codes in code order with their names and the letters of the map file's terrain layer.
TEST_F(MapModelTest, TerrainTableRowByRow) {
    struct Row {
        const char* name;
        char letter;
    };
    const Row rows[] = {{"Clear", ' '},    {"Water", 'a'},   {"Field", 'b'},      {"Brush", 'c'},
                        {"Vineyard", 'd'}, {"Orchard", 'e'}, {"Forest", 'f'},     {"Marsh", 'g'},
                        {"Swamp", 'h'},    {"Jungle", 'i'},  {"Beach", 'j'},      {"Broken", 'k'},
                        {"Sand", 'l'},     {"Rough", 'm'},   {"Bocage", 'n'},     {"Village", 'o'},
                        {"Town", 'p'},     {"City", 'q'},    {"Industrial", 'r'}, {"Impassable", 'z'}};
    // The loop below uses the terrain code as index into the rows, so a wrong count has to end the
    // test before anything is read past the array.
    ASSERT_EQ(std::size(rows), static_cast<size_t>(TerrainCount));
    for (int terrain = 0; terrain < TerrainCount; ++terrain) {
        EXPECT_STREQ(TerrainName(terrain), rows[terrain].name) << terrain;
        EXPECT_EQ(TerrainFromLetter(rows[terrain].letter), terrain) << rows[terrain].letter;
        EXPECT_EQ(TerrainLetter(terrain), rows[terrain].letter) << terrain;
    }
    // Letters outside the table read as Impassable, among them those in the gap between 'r' and
    // 'z', so an unknown letter never yields a code out of range.
    for (const char other : {'s', 'y', 'A', '0'})
        EXPECT_EQ(TerrainFromLetter(other), TerrainImpassable) << other;
}

// The hexside features in code order: name, letter, group and whether the neighbour shares the side.
TEST_F(MapModelTest, FeatureTableRowByRow) {
    struct Row {
        const char* name;
        char letter;
        int group;
        bool mirrored;
    };
    const Row rows[] = {
        {"Trail", 't', 0, true},     {"Secondary", 's', 0, true},  {"Primary", 'p', 0, true},
        {"Rail", 'r', 0, true},      {"Stream", 'e', 1, true},     {"Gully", 'g', 1, true},
        {"Canal", 'c', 1, true},     {"River", 'v', 1, true},      {"Ford", 'f', 2, true},
        {"Lt Bridge", 'l', 2, true}, {"Med Bridge", 'm', 2, true}, {"Hvy Bridge", 'h', 2, true},
        {"Dune", 'u', 3, true},      {"Embank", 'b', 3, false},    {"Dike", 'k', 3, true},
        {"Escarp", 'a', 3, false},   {"Cliff", 'i', 3, false}};
    ASSERT_EQ(std::size(rows), static_cast<size_t>(FeatureCount));
    for (int feature = 0; feature < FeatureCount; ++feature) {
        const Row& row = rows[feature];
        EXPECT_STREQ(FeatureName(feature), row.name) << feature;
        EXPECT_EQ(FeatureIndex(row.letter), feature) << row.letter;
        // Trails belong to the road group and count as a road feature here, although IsRoadBridge
        // does not accept them.
        EXPECT_EQ(IsRoadFeature(feature), row.group == 0) << row.name;
        EXPECT_EQ(IsBridgeFeature(feature), feature >= 9 && feature <= 11) << row.name;
        EXPECT_EQ(IsMirroredFeature(feature), row.mirrored) << row.name;
        // A side keeps one feature of each group: a later one of the same group takes its place.
        for (int other = 0; other < FeatureCount; ++other) {
            Hex hex;
            hex.SetFeature(D::Up, feature);
            hex.SetFeature(D::Up, other);
            // The earlier feature survives if it is set again or if the second one is of another
            // group: Canal then River loses the canal, Canal then Ford keeps it.
            EXPECT_EQ(hex.features[feature] == D::Up, other == feature || rows[other].group != row.group)
                << row.name << " then " << rows[other].name;
        }
        Map map(2, 2);
        map.HexAt(0, 0).SetFeature(D::Down, feature);
        map.MirrorAllFeatures();
        EXPECT_EQ(map.Feature(0, 1, feature) == D::Up, row.mirrored) << row.name;
    }
}

TEST_F(MapModelTest, TerrainVocabulary) {
    EXPECT_EQ(TerrainFromLetter(' '), TerrainClear);
    EXPECT_EQ(TerrainFromLetter('a'), TerrainWater);
    EXPECT_EQ(TerrainFromLetter('r'), TerrainIndustrial);
    EXPECT_EQ(TerrainFromLetter('z'), TerrainImpassable);
    EXPECT_EQ(TerrainFromLetter('s'), TerrainImpassable);
    for (int terrain = 0; terrain < TerrainCount; ++terrain)
        EXPECT_EQ(TerrainFromLetter(TerrainLetter(terrain)), terrain);
    EXPECT_STREQ(TerrainName(TerrainBocage), "Bocage");
    EXPECT_STREQ(RegionName(RegionTropical), "Tropical");
    EXPECT_STREQ(RegionName(7), "Default");
    LinkList links = {{1, 1}, {2, 2}, {1, 1}};
    // Removal takes out each matching entry, not just the first, so both copies of (1, 1) go and
    // (2, 2) is left.
    RemoveLink(links, 1, 1);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].x, 2);
}

} // namespace

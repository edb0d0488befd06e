// The Hexes menu's rules without a window, on the engine kit's map: the placement modes painted and
// cleared hex by hex (mines none, obstacles, x1-x3 and back; a fortification clearing mines and keeping
// vacated; the contaminations excluding one another; impassable hexes at the edge with Shift and Ctrl),
// the toggles' preconditions, and the sides the wired-bridge and ferry dialogs offer.
#include "HexRules.h"

#include "Control.h"
#include "EngineKit.h"
#include "Misc.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <utility>

namespace {
using namespace edit::hexrules;
using D = DirectionSet;

class HexRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Control>();
        engine_test::BuildKit(*engine);
    }
    int Flags(int x, int y) const { return engine->HexFlags(x, y); }

    std::unique_ptr<Control> engine;
};

TEST(HexRulesTable, LeftClicksStepTheMinesAndRightClicksStepThemBack) {
    // Each row: the flags before, the mode, what a left click leaves, what a right click leaves.
    const struct {
        int before;
        int mode;
        int painted;
        int cleared;
    } rows[] = {
        {0, MinesMode, HexObstacles, 0},
        {HexObstacles, MinesMode, HexMines1, 0},
        {HexMines1, MinesMode, HexMines2, 0},
        {HexMines1 | HexBreach, MinesMode, HexMines2 | HexBreach, 0},
        {HexMines2, MinesMode, HexMines3, HexMines1},
        {HexMines3, MinesMode, HexMines3, HexMines2},
        {HexObstacles | HexBreach, MinesMode, HexMines1 | HexBreach, HexBreach},
        // Mines clear the fortifications and keep the vacated mark.
        {HexFort | HexVacated, MinesMode, HexObstacles | HexVacated, HexFort | HexVacated},
        {HexTrench | HexMines2, MinesMode, HexMines3, HexTrench | HexMines1},
        // A fortification replaces every fortification, mine and obstacle and clears penetrated.
        {HexMines2 | HexBreach, HexBunker, HexBunker, HexMines2 | HexBreach},
        {HexImproved | HexTrench | HexObstacles | HexVacated, HexFort, HexFort | HexVacated,
         HexImproved | HexTrench | HexObstacles},
        {HexBunker | HexVacated | HexRubble, HexBunker, HexBunker | HexVacated | HexRubble, HexRubble},
        // The contaminations exclude one another; a right click in any of their modes clears all three.
        {HexNonPersistentChemical | HexRadiation, HexPersistentChemical, HexPersistentChemical, 0},
        {HexPersistentChemical, HexNonPersistentChemical, HexNonPersistentChemical, 0},
        {HexPersistentChemical | HexNonPersistentChemical | HexTrench, HexRadiation, HexRadiation | HexTrench,
         HexTrench},
        {HexImpassable, ImpassableMode, HexImpassable, 0},
        // No mode: nothing changes.
        {HexMines2 | HexFort, 0, HexMines2 | HexFort, HexMines2 | HexFort},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.before << " mode " << row.mode);
        EXPECT_EQ(Painted(row.before, row.mode), row.painted);
        EXPECT_EQ(Cleared(row.before, row.mode), row.cleared);
    }
}

TEST_F(HexRulesTest, FiveLeftClicksThenThreeRightClicksWalkTheMineLevels) {
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        Paint(*engine, MinesMode, 3, 3, {});
        seen.push_back(Flags(3, 3));
    }
    engine->SetHexFlag(3, 3, HexBreach);
    for (int i = 0; i < 3; ++i) {
        Clear(*engine, MinesMode, 3, 3, {});
        seen.push_back(Flags(3, 3));
    }
    EXPECT_EQ(seen, (std::vector<int>{HexObstacles, HexMines1, HexMines2, HexMines3, HexMines3,
                                      HexMines2 | HexBreach, HexMines1 | HexBreach, 0}));
}

TEST_F(HexRulesTest, ImpassableReachesTheNeighboursOnTheMapWithShiftAndADiscWithCtrl) {
    const int last = engine_test::KitWidth - 1;
    const int bottom = engine_test::KitHeight - 1;
    // Each row: the hex, the keys, how many hexes the click reaches, whether the whole map is drawn.
    const struct {
        int x;
        int y;
        Keys keys;
        size_t reached;
        bool wholeMap;
    } rows[] = {
        {4, 4, {}, 1, false},
        {4, 4, {true, false}, 7, false},
        {last, 3, {true, false}, 5, false},
        {0, 0, {true, false}, 4, false},
        {last, bottom, {true, true}, 4, false}, // Shift wins over Ctrl
        {4, 4, {false, true}, 80, true},        // the whole kit map lies within ten hexes
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "(" << row.x << "," << row.y << ") shift " << row.keys.shift
                                        << " ctrl " << row.keys.ctrl);
        engine->ClearGrids();
        const Change painted = Paint(*engine, ImpassableMode, row.x, row.y, row.keys);
        EXPECT_EQ(painted.hexes.size(), row.reached);
        EXPECT_EQ(painted.wholeMap, row.wholeMap);
        EXPECT_TRUE(painted.wholeMapIn3D);
        int marked = 0;
        for (int x = 0; x < engine->width; ++x)
            for (int y = 0; y < engine->height; ++y)
                if (engine->HexFlag(x, y, HexImpassable)) {
                    ++marked;
                    EXPECT_LE(HexDistance(row.x, row.y, x, y), row.keys.shift ? 1 : ImpassableRadius);
                }
        EXPECT_EQ(static_cast<size_t>(marked), row.reached);
        const Change cleared = Clear(*engine, ImpassableMode, row.x, row.y, row.keys);
        EXPECT_EQ(cleared.hexes.size(), row.reached);
        for (int x = 0; x < engine->width; ++x)
            for (int y = 0; y < engine->height; ++y)
                EXPECT_FALSE(engine->HexFlag(x, y, HexImpassable));
    }
}

TEST(HexRulesDisc, CtrlMarksADiscOfRadiusTenOnALargerMap) {
    auto engine = std::make_unique<Control>();
    engine->Resize(40, 40);
    engine->SizeGrids();
    const Change change = Paint(*engine, ImpassableMode, 20, 20, {false, true});
    EXPECT_TRUE(change.wholeMap);
    std::set<std::pair<int, int>> reached;
    for (const HexPair& hex : change.hexes)
        reached.insert({hex.x, hex.y});
    EXPECT_EQ(reached.size(), change.hexes.size()) << "each hex once";
    // A hex disc of radius r holds 3r(r + 1) + 1 hexes.
    EXPECT_EQ(change.hexes.size(), 331u);
    EXPECT_TRUE(engine->HexFlag(20, 10, HexImpassable));
    EXPECT_FALSE(engine->HexFlag(20, 9, HexImpassable));
}

TEST_F(HexRulesTest, TheTogglesSetTheirMarksOnlyWhereTheirRulesAllow) {
    // The kit: Town at (2, 2), Clear elsewhere, Water at (8, 3) and (8, 4). A primary road through (8, 3)
    // makes it a road bridge; a trail through (8, 4) a trail bridge; a rail line leaves (1, 5).
    engine->HexAt(8, 3).SetFeature(D::Up | D::Down, FeaturePrimary);
    engine->HexAt(8, 4).SetFeature(D::UpRight | D::DownLeft, FeatureTrail);
    engine->HexAt(1, 5).SetFeature(D::Up, FeatureRail);
    engine->MirrorAllFeatures();
    const struct {
        const char* what;
        int id;
        int x;
        int y;
        int before;
        bool allowed;
        int after;
    } rows[] = {
        {"rubble on a clear hex", 514, 4, 4, 0, false, 0},
        {"rubble in a town", 514, 2, 2, 0, true, HexRubble},
        {"rubble's second level", 514, 2, 2, HexRubble, true, HexRubble | HexClearingRubble},
        {"rubble cleared", 514, 2, 2, HexRubble | HexClearingRubble, true, 0},
        {"rubble already there on a clear hex", 514, 4, 4, HexRubble, true, HexRubble | HexClearingRubble},
        {"vacated without a fortification", 515, 4, 4, HexMines1, false, HexMines1},
        {"vacated in a trench", 515, 4, 4, HexTrench, true, HexTrench | HexVacated},
        {"vacated in a fort", 515, 4, 4, HexFort, true, HexFort | HexVacated},
        {"vacated cleared anywhere", 515, 4, 4, HexVacated, true, 0},
        {"penetrated without mines", 516, 4, 4, HexTrench, false, HexTrench},
        {"penetrated in obstacles", 516, 4, 4, HexObstacles, true, HexObstacles | HexBreach},
        {"penetrated in mines x 3", 516, 4, 4, HexMines3, true, HexMines3 | HexBreach},
        {"penetrated cleared", 516, 4, 4, HexBreach, true, 0},
        {"rail damage without rail", 517, 4, 4, 0, false, 0},
        {"rail damage on a rail line", 517, 1, 5, 0, true, HexRailCut},
        {"rail damage on its neighbour", 517, 1, 4, 0, true, HexRailCut},
        {"full-hex damage on land", 519, 4, 4, 0, false, 0},
        {"full-hex damage on a road bridge", 519, 8, 3, HexBridgeWired, true, HexBridgeDamaged},
        {"full-hex damage on a trail bridge", 519, 8, 4, 0, true, HexBridgeDamaged},
        {"wired full-hex bridge on a trail bridge", 521, 8, 4, 0, false, 0},
        {"wired full-hex bridge on a road bridge", 521, 8, 3, HexBridgeDamaged, true, HexBridgeWired},
        {"wired full-hex bridge cleared", 521, 4, 4, HexBridgeWired, true, 0},
        {"congestion anywhere", 524, 4, 4, 0, true, HexCongestion},
        {"congestion cleared", 524, 4, 4, HexCongestion, true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        engine->hexFlags(row.x, row.y) = row.before;
        EXPECT_EQ(Toggle(*engine, row.id, row.x, row.y), row.allowed);
        EXPECT_EQ(Flags(row.x, row.y), row.after);
    }
}

TEST_F(HexRulesTest, TheWiredBridgeAndFerryDialogsOfferTheirSides) {
    // The river lies on the Down side of (4, 1); a light bridge crosses it.
    EXPECT_EQ(WiredBridgeSides(*engine, 4, 1), D());
    EXPECT_EQ(FerrySides(*engine, 4, 1), D(D::Down)) << "the river side only";
    EXPECT_EQ(FerrySides(*engine, 4, 2), D(D::Up));
    EXPECT_EQ(FerrySides(*engine, 4, 4), D()) << "no river, all neighbours on the map";
    // At the map edge the outer sides stay offered.
    EXPECT_EQ(FerrySides(*engine, 0, 4), D(D::DownLeft | D::UpLeft));
    EXPECT_EQ(FerrySides(*engine, 4, 0), D(D::Up));
    engine->HexAt(4, 1).SetFeature(D::Down, FeatureLtBridge);
    engine->MirrorAllFeatures();
    EXPECT_EQ(WiredBridgeSides(*engine, 4, 1), D(D::Down));
    EXPECT_EQ(WiredBridgeSides(*engine, 4, 2), D(D::Up));
    EXPECT_EQ(FerrySides(*engine, 4, 1), D()) << "a bridged river side takes no ferry";
}

TEST(HexRulesTable, ThePlacementCommandsAndTheirModes) {
    std::set<int> modes;
    for (const PlacementCommand& command : PlacementCommands)
        modes.insert(command.mode);
    EXPECT_EQ(modes.size(), std::size(PlacementCommands));
    EXPECT_TRUE(IsFortificationMode(HexFort));
    EXPECT_TRUE(IsFortificationMode(HexPillbox));
    EXPECT_FALSE(IsFortificationMode(MinesMode));
    EXPECT_FALSE(IsFortificationMode(ImpassableMode));
    EXPECT_TRUE(IsContaminationMode(HexRadiation));
    EXPECT_FALSE(IsContaminationMode(HexTrench));
}

} // namespace

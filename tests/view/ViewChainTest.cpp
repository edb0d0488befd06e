// The layers of the map view: the ground layer asks the engine-state questions of itself, answers
// "nothing" alone, and the units layer answers from the engine.
#include "MapDraw.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::ViewFixture;

// The flags and the damaged bridge are set on (1, 1) before the ground layer is built over the
// same engine, so its empty answers cannot come from an empty engine. A value of -1 and mode 1 are
// what the layer gives by itself.
TEST_F(ViewFixture, TheGroundLayerAloneAnswersNothing) {
    MakeMap(4, 4);
    engine.SetHexFlag(1, 1, HexRubble | HexRailCut | HexBridgeDamaged | HexBridgeWired | HexTrench);
    engine.SetBridgeDamage(1, 1, DirectionSet(DirectionSet::Up));
    MapDraw ground(&engine);
    EXPECT_FALSE(ground.HexRubble(1, 1));
    EXPECT_FALSE(ground.HexRailOut(1, 1));
    EXPECT_FALSE(ground.HexDamaged(1, 1));
    EXPECT_FALSE(ground.HexBridgeWired(1, 1));
    EXPECT_FALSE(ground.HexTrench(1, 1));
    EXPECT_FALSE(ground.BridgeDamaged(1, 1, DirectionSet::Up));
    EXPECT_EQ(ground.HexsideFerries(1, 1), 0);
    EXPECT_EQ(ground.HexValue(1, 1), -1);
    EXPECT_EQ(ground.ViewMode(), 1);
}

// The questions go through a reference to the base type, as the ground layer's own drawing code
// would ask them, so the test also proves that the units layer's answers are reached from there.
TEST_F(ViewFixture, TheViewAnswersTheEngineStateFromTheEngine) {
    MakeMap(4, 4);
    engine.SetHexFlag(1, 1, HexRubble | HexRailCut | HexBridgeDamaged | HexBridgeWired);
    engine.SetBridgeDamage(1, 1, DirectionSet(DirectionSet::Up | DirectionSet::Down));
    engine.SetTankDitch(2, 1, DirectionSet(DirectionSet::UpRight));
    engine.SetFerry(2, 2, DirectionSet(DirectionSet::DownLeft));
    engine.SetWiredBridge(3, 3, DirectionSet(DirectionSet::UpLeft));
    const MapDraw& ground = *view;
    EXPECT_TRUE(ground.HexRubble(1, 1));
    EXPECT_TRUE(ground.HexRailOut(1, 1));
    EXPECT_TRUE(ground.HexDamaged(1, 1));
    EXPECT_TRUE(ground.HexBridgeWired(1, 1));
    EXPECT_FALSE(ground.HexRubble(2, 2));
    EXPECT_TRUE(ground.BridgeDamaged(1, 1, DirectionSet::Down));
    // Up and Down are set together, so a direction outside the set must still answer false.
    EXPECT_FALSE(ground.BridgeDamaged(1, 1, DirectionSet::UpRight));
    EXPECT_EQ(ground.HexsideTankDitches(2, 1), DirectionSet::UpRight);
    EXPECT_EQ(ground.HexsideFerries(2, 2), DirectionSet::DownLeft);
    EXPECT_TRUE(ground.HexsideWiredBridge(3, 3, DirectionSet::UpLeft));
    EXPECT_FALSE(ground.HexsideWiredBridge(3, 3, DirectionSet::Up));
    // Hexes outside the engine's grids have no state.
    EXPECT_FALSE(ground.HexRubble(-1, 0));
    // On a map 4 wide, column 4 is the first one past the edge.
    EXPECT_FALSE(ground.HexRubble(4, 0));
    EXPECT_EQ(ground.HexsideFerries(0, 9), 0);
}

TEST_F(ViewFixture, ATrenchShowsOnlyWhereTheUnitsAreKnown) {
    MakeMap(4, 4);
    engine.SetHexFlag(1, 1, HexTrench);
    // Had the units been unknown, the next check would fail for a reason other than the trench
    // flag, so the test stops here.
    ASSERT_TRUE(engine.HexUnitsKnown(1, 1)); // no fog of war
    EXPECT_TRUE(view->HexTrench(1, 1));
    EXPECT_FALSE(view->HexTrench(2, 2));
}

} // namespace

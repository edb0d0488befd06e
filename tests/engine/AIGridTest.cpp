// The A/I's analysis grids on small maps: danger from the known enemy, the own front's spread behind
// its units, the gradient from the front edge, the side marks and the ground tests that read them.
#include "AIGridSupport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace ai_grid_test;

using D = DirectionSet;

// On ground with nothing in the way, the spread from a single enemy must equal the plain hex
// distance at every hex, 0 on its own hex included. Any shortcut or missed neighbour in the spread
// shows up as a difference somewhere on the map.
TEST_F(AIGridFixture, DangerCountsHexStepsFromTheEnemyOnOpenGround) {
    // The fixture has already built the grids for an empty map, and placing a counter does not
    // refresh them, so each change of units needs another MakeGradient before the grids are read.
    Place(*engine, KitInfantry1, 7, 3);
    engine->MakeGradient();
    for (int x = 0; x < KitWidth; ++x) {
        for (int y = 0; y < KitHeight; ++y)
            EXPECT_EQ(HexDistance(7, 3, x, y), engine->danger(x, y)) << x << "," << y;
    }
    // The grids hold one side's view, and gridSide records which side they were last built for.
    EXPECT_EQ(0, engine->gridSide);
    // Built for side 1, whose enemy has nothing on the map.
    engine->side = 1;
    engine->MakeGradient();
    EXPECT_EQ(1, engine->gridSide);
    // The infantry at (7, 3) is now an own unit, so it gives no danger. Its hex still counts as
    // reached, because the front starts on own units even where the danger is Unreached.
    EXPECT_EQ(AI::Unreached, engine->danger(7, 3));
    EXPECT_TRUE(engine->IsReached(7, 3));
}

// A column of water at x = 5 splits the map; the enemy stands east of it. The only way over is the
// water hex (5, 3), between (4, 2) and (6, 3).
TEST_F(AIGridFixture, DangerCrossesWaterOnlyAlongAnIntactRoadBridgeOrOverAPontoon) {
    // The flags combine: damage cancels the road's crossing, and a pontoon restores it or makes
    // one without a road.
    struct Case {
        const char* name;
        bool road;
        bool damaged;
        bool pontoon;
        bool crosses;
    } const cases[] = {
        {"open water", false, false, false, false},
        {"road bridge", true, false, false, true},
        {"damaged road bridge", true, true, false, false},
        {"damaged bridge spanned by a pontoon", true, true, true, true},
        {"pontoon alone", false, false, true, true},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so that no road, damage or engineer carries over from the
        // case before.
        OpenGround();
        for (int y = 0; y < KitHeight; ++y)
            engine->HexAt(5, y).terrain = TerrainWater;
        // The two directions point from (5, 3) to (4, 2) and (6, 3), which makes the road a bridge
        // across the column.
        if (c.road)
            Road(5, 3, D::UpLeft | D::DownRight);
        if (c.damaged)
            engine->SetHexFlag(5, 3, HexBridgeDamaged);
        // The engineer stands on the east bank at (6, 3) and faces the water hex (5, 3). It
        // belongs to side 0, yet the enemy's danger crosses its bridge as well.
        if (c.pontoon)
            LayBridge(6, 3, D::UpLeft);
        Place(*engine, KitInfantry1, 8, 3);
        engine->MakeGradient();
        // The near bank is reached in every case, which shows that the water alone decides what
        // follows. With the enemy at (8, 3) the danger is 2 at (6, 3), then 3 on the bridge at (5,
        // 3) and 4 at (4, 2).
        EXPECT_EQ(HexDistance(8, 3, 6, 3), engine->danger(6, 3)) << c.name;
        if (c.crosses) {
            EXPECT_EQ(engine->danger(6, 3) + 1, engine->danger(5, 3)) << c.name;
            EXPECT_EQ(engine->danger(6, 3) + 2, engine->danger(4, 2)) << c.name;
            EXPECT_LT(engine->danger(0, 0), AI::Unreached) << c.name;
        } else {
            // No other way round exists, because the water fills the column from top to bottom.
            // The whole western part, down to the corner (0, 0), therefore stays Unreached.
            EXPECT_EQ(AI::Unreached, engine->danger(4, 2)) << c.name;
            EXPECT_EQ(AI::Unreached, engine->danger(0, 0)) << c.name;
        }
        // Along the water, off the road's line, the spread never steps.
        EXPECT_EQ(AI::Unreached, engine->danger(5, 2)) << c.name;
        EXPECT_EQ(AI::Unreached, engine->danger(5, 4)) << c.name;
    }
}

// A hex can be closed by its terrain or by a flag, and both must stop the spread. Closed hexes
// keep Unreached themselves, although (6, 3) lies right beside the enemy.
TEST_F(AIGridFixture, ImpassableHexesStopTheSpreadAndRiverHexsidesDoNot) {
    Place(*engine, KitInfantry1, 7, 3);
    engine->HexAt(6, 3).terrain = TerrainImpassable;
    engine->SetHexFlag(6, 4, HexImpassable);
    // River hexsides leave the spread alone: the contour runs on across them.
    engine->HexAt(7, 5).SetFeature(D::Down, FeatureRiver);
    // The river was set on one hex only; mirroring gives the hex on the other side of the shared
    // hexside the same feature.
    engine->MirrorAllFeatures();
    engine->MakeGradient();
    EXPECT_EQ(AI::Unreached, engine->danger(6, 3));
    EXPECT_EQ(AI::Unreached, engine->danger(6, 4));
    // The straight way down column 7 takes three steps and crosses the river between (7, 5) and
    // (7, 6). The shortest detour, by (8, 3), (8, 4) and (8, 5), takes four, so a 3 proves that
    // the river was crossed.
    EXPECT_EQ(3, engine->danger(7, 6));
}

// The cases build on each other on one map: a broken enemy, then an own unit added, then an enemy
// group scheduled. Each must change only what it is meant to change.
TEST_F(AIGridFixture, OnlyKnownFightingEnemiesAndUnfoggedDueReinforcementsAreSources) {
    Counter& broken = Place(*engine, KitInfantry1, 7, 3);
    broken.flags |= CounterBroken;
    engine->MakeGradient();
    for (int x = 0; x < KitWidth; ++x) {
        for (int y = 0; y < KitHeight; ++y) {
            // An assertion that ends the test at the first wrong hex, since a broken unit acting
            // as a source would fail on the whole map.
            ASSERT_EQ(AI::Unreached, engine->danger(x, y)) << x << "," << y;
            EXPECT_FALSE(engine->IsReached(x, y)) << x << "," << y;
            // Without an own unit there is no front edge to count from, so the gradient is
            // Unreached rather than 0.
            EXPECT_EQ(AI::Unreached, engine->gradient(x, y)) << x << "," << y;
        }
    }
    // Own units are no source either; with no enemy in sight their spread goes nowhere, so their own
    // hex is the edge.
    Place(*engine, KitInfantry0, 2, 2);
    engine->MakeGradient();
    EXPECT_EQ(AI::Unreached, engine->danger(2, 2));
    EXPECT_TRUE(engine->IsFrontEdge(2, 2));
    EXPECT_FALSE(engine->IsReached(2, 3));
    EXPECT_EQ(0, engine->gradient(2, 2));
    // Hexes the front did not reach count downward from the edge: (2, 4) is two steps from (2, 2),
    // hence -2.
    EXPECT_EQ(-2, engine->gradient(2, 4));
    EXPECT_EQ(AI::Unreached, engine->danger(9, 7));

    ScheduleEnemy(*engine, 9, 7);
    engine->MakeGradient();
    // A scheduled group is a source at its arrival hex, with danger 0 there, though no counter
    // stands on the map.
    EXPECT_EQ(0, engine->danger(9, 7));
    EXPECT_EQ(HexDistance(9, 7, 0, 0), engine->danger(0, 0));

    // The same group in an engine whose fog applies to side 1: the reinforcement is hidden, so its
    // entry hex is no source.
    FoggyEngine foggy;
    BuildKit(foggy);
    foggy.side = 0;
    foggy.fogSide = 1;
    ScheduleEnemy(foggy, 9, 7);
    foggy.MakeGradient();
    EXPECT_EQ(AI::Unreached, foggy.danger(9, 7));
}

// The own infantry at (5, 3) stands four hexes from the enemy at (9, 3).
TEST_F(AIGridFixture, TheFrontSpreadsBackwardFromTheOwnUnitsAndTheGradientCountsFromItsEdge) {
    Place(*engine, KitInfantry1, 9, 3);
    Place(*engine, KitInfantry0, 5, 3);
    engine->MakeGradient();
    // An own unit's hex starts with its danger as the front value, here 4, and the source grid
    // passes that start value on to the hexes reached from it.
    EXPECT_DOUBLE_EQ(4.0, engine->frontline(5, 3));
    EXPECT_DOUBLE_EQ(4.0, engine->frontlineSource(5, 3));
    int spread = 0;
    for (D d = D::Up; d.More(); d.Next()) {
        const HexPair n = Neighbour(5, 3, d);
        // A step back gives 4 + 1 - 0.5 x 4 / 4 = 4.5. Only (4, 2) and (4, 3) have a danger of 5
        // and can take it; the hexes above and below have 4, less than 4.5, and so stay unreached
        // like those toward the enemy.
        if (engine->danger(n.x, n.y) >= 5) {
            EXPECT_DOUBLE_EQ(4.5, engine->frontline(n.x, n.y)) << int(d);
            EXPECT_DOUBLE_EQ(4.0, engine->frontlineSource(n.x, n.y)) << int(d);
            ++spread;
        } else {
            EXPECT_FALSE(engine->IsReached(n.x, n.y)) << int(d);
        }
    }
    EXPECT_EQ(2, spread);
    // Two steps back the value is 4.5 + 1 - 0.5 x 4 / 4.5.
    EXPECT_DOUBLE_EQ(4.5 + 1.0 - 2.0 / 4.5, engine->frontline(3, 3));
    for (int x = 0; x < KitWidth; ++x) {
        for (int y = 0; y < KitHeight; ++y) {
            // The rule behind the spread: a reached hex never has a front value above its danger.
            // This keeps the front from running sideways or forward toward the enemy.
            if (engine->IsReached(x, y)) {
                EXPECT_GE(engine->danger(x, y), engine->frontline(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(engine->IsFrontEdge(5, 3));
    EXPECT_FALSE(engine->IsFrontEdge(3, 3));
    // The gradient is 0 on the edge, negative on the unreached side toward the enemy, one less for
    // each step, and positive behind the front.
    EXPECT_EQ(0, engine->gradient(5, 3));
    EXPECT_EQ(-1, engine->gradient(6, 3));
    EXPECT_EQ(-3, engine->gradient(8, 3));
    EXPECT_GT(engine->gradient(0, 3), 0);
}

// Danger 0 under an own stack would start the front at 0, and the step formula divides the source
// by the front value, giving 0 / 0. The NaN check guards that; a front value of 0 also means not
// reached, so the stack's own hex is no edge either.
TEST_F(AIGridFixture, AnOwnStackOnTheEnemysEntryHexSpreadsNothing) {
    ScheduleEnemy(*engine, 4, 4);
    Place(*engine, KitInfantry0, 4, 4);
    engine->MakeGradient();
    EXPECT_EQ(0, engine->danger(4, 4));
    for (int x = 0; x < KitWidth; ++x) {
        for (int y = 0; y < KitHeight; ++y) {
            EXPECT_FALSE(std::isnan(engine->frontline(x, y))) << x << "," << y;
            EXPECT_FALSE(engine->IsReached(x, y)) << x << "," << y;
            EXPECT_FALSE(engine->IsFrontEdge(x, y)) << x << "," << y;
        }
    }
}

// Hand-set grids around (4, 4): a front edge needs a passable neighbour the spread did not reach.
TEST_F(AIGridFixture, APressedFrontIsNearTheEnemyOnTheEdgeAndFarAheadOfItsSource) {
    // The base case is pressed, and each other row spoils one condition. The front value must be
    // more than twice its source: 6.5 against 2 x 3 passes, exactly 6.0 does not. A source of 0 is
    // refused, although 6.5 is more than twice 0.
    struct Case {
        const char* name;
        int danger;
        double frontline;
        double source;
        bool pressed;
    } const cases[] = {
        {"far ahead of its source", 6, 6.5, 3.0, true},
        {"exactly twice", 6, 6.0, 3.0, false},
        {"beyond the front range", 9, 9.0, 3.0, false},
        {"no source", 6, 6.5, 0.0, false},
        {"not reached", 6, 0.0, 3.0, false},
    };
    for (const Case& c : cases) {
        // The rebuild comes before the hand-set values because it would overwrite them. With no
        // units on the map it leaves the neighbours unreached, so (4, 4) is an edge as soon as its
        // own front value is set.
        engine->MakeGradient();
        engine->danger(4, 4) = c.danger;
        engine->frontline(4, 4) = c.frontline;
        engine->frontlineSource(4, 4) = c.source;
        EXPECT_EQ(c.pressed, engine->IsPressedFront(4, 4)) << c.name;
    }
    // The range is inclusive: a danger of 9 passes with a range of 9, though the same values
    // failed above under the default range.
    engine->aiData.FrontRange[0] = 9;
    engine->danger(4, 4) = 9;
    engine->frontline(4, 4) = 9.0;
    engine->frontlineSource(4, 4) = 3.0;
    EXPECT_TRUE(engine->IsPressedFront(4, 4));
    // Every passable neighbour reached: no edge.
    for (D d = D::Up; d.More(); d.Next()) {
        const HexPair n = Neighbour(4, 4, d);
        // Any front value other than 0 counts as reached, so 1.0 is enough to take the edge away
        // while the values at (4, 4) stay as they were.
        engine->frontline(n.x, n.y) = 1.0;
    }
    EXPECT_FALSE(engine->IsPressedFront(4, 4));
}

TEST_F(AIGridFixture, SideMarksNameTheSideOfTheNearestStackWithinFiveAtMarkedHexesOnly) {
    // Marks are set before the build because nearestSide is filled by MakeGradient, and unmarked
    // hexes get -1.
    engine->linkMarks(1, 1) = 1;
    engine->linkMarks(9, 0) = 1;
    engine->linkMarks(5, 5) = 1;
    Place(*engine, KitInfantry0, 3, 1);
    Place(*engine, KitInfantry1, 4, 5);
    engine->MakeGradient();
    EXPECT_EQ(0, engine->nearestSide(1, 1));
    EXPECT_EQ(1, engine->nearestSide(5, 5));
    EXPECT_EQ(-1, engine->nearestSide(9, 0)); // the nearest stack is 6 away
    EXPECT_EQ(-1, engine->nearestSide(4, 5)); // not marked
    // ClosestSide reads the stacks directly, so no rebuild is needed after the placements below.
    // The enemy at (4, 5) is two away and the own unit at (3, 1) three, so side 1 is nearest.
    EXPECT_EQ(1, engine->ClosestSide(4, 3));
    // Two away each: the first found, columns then rows, wins.
    Place(*engine, KitInfantry0, 4, 1);
    // The new stack at (4, 1) ties with (4, 5) at two hexes. Both are in column 4, and row 1 is
    // scanned before row 5.
    EXPECT_EQ(0, engine->ClosestSide(4, 3));
    Place(*engine, KitInfantry1, 3, 3);
    // A stack one hex away beats both, so scan order matters only between equal distances.
    EXPECT_EQ(1, engine->ClosestSide(4, 3));
}

TEST_F(AIGridFixture, ChemicalsOrRadiationAnywhereMarkTheMapAsContaminated) {
    const int flags[] = {HexPersistentChemical, HexNonPersistentChemical, HexRadiation};
    for (int flag : flags) {
        engine->SetHexFlag(9, 7, flag);
        engine->MakeGradient();
        EXPECT_TRUE(engine->contaminationPresent) << flag;
        // Clearing the flag keeps each kind on its own, and leaves the hex clean for the last
        // check, where mines and an impassable flag must not count. That check also shows that a
        // rebuild resets the mark.
        engine->ClearHexFlag(9, 7, flag);
    }
    engine->SetHexFlag(9, 7, HexMines1 | HexImpassable);
    engine->MakeGradient();
    EXPECT_FALSE(engine->contaminationPresent);
}

// Ground that cannot be passed is poor as well, but marsh and swamp are poor while passable. Frost
// lifts this for marsh, and a damaged bridge flag alone changes neither test.
TEST_F(AIGridFixture, GroundTestsByTerrainFlagAndCondition) {
    struct Case {
        int terrain;
        int flags;
        int condition;
        bool notPassable;
        bool poor;
    } const cases[] = {
        {TerrainClear, 0, ConditionNormal, false, false},
        {TerrainWater, 0, ConditionNormal, true, true},
        {TerrainImpassable, 0, ConditionNormal, true, true},
        {TerrainClear, HexImpassable, ConditionNormal, true, true},
        {TerrainMarsh, 0, ConditionNormal, false, true},
        {TerrainSwamp, 0, ConditionNormal, false, true},
        {TerrainMarsh, 0, ConditionFrozen, false, false},
        {TerrainForest, HexBridgeDamaged, ConditionNormal, false, false},
    };
    for (const Case& c : cases) {
        engine->HexAt(3, 3).terrain = c.terrain;
        // The flags are assigned as a whole, so nothing remains from the previous row; terrain and
        // condition are also set every time.
        engine->hexFlags(3, 3) = c.flags;
        engine->condition = c.condition;
        EXPECT_EQ(c.notPassable, engine->NotPassable(3, 3)) << c.terrain << " " << c.flags;
        EXPECT_EQ(c.poor, engine->IsPoorGround(3, 3)) << c.terrain << " " << c.flags;
    }
}

// Only the ring at distance two is looked at. One hex there with a danger beyond the contact range
// is a way out: 3 is outside the default range, but inside a range of 4.
TEST_F(AIGridFixture, SurroundedWhenNoHexTwoAwayLiesOutsideContactRange) {
    engine->MakeGradient();
    engine->danger.Fill(1);
    EXPECT_TRUE(engine->Surrounded(4, 4));
    engine->danger(4, 2) = 3; // two hexes up
    EXPECT_FALSE(engine->Surrounded(4, 4));
    engine->aiData.ContactRange[0] = 4;
    EXPECT_TRUE(engine->Surrounded(4, 4));
    engine->danger(4, 3) = 9; // next to it: not on the ring
    EXPECT_TRUE(engine->Surrounded(4, 4));
}

// The river runs on the Down side of (4, 3); the enemy stands below it.
TEST_F(AIGridFixture, ABridgeIsWantedWhereTheGroundAcrossTheRiverLiesFartherFromTheEnemy) {
    // The river lies between (4, 3) and (4, 4), and WantsBridge must find it from either hex,
    // which is why the features are mirrored next.
    engine->HexAt(4, 3).SetFeature(D::Down, FeatureRiver);
    engine->MirrorAllFeatures();
    Place(*engine, KitInfantry1, 4, 7);
    engine->MakeGradient();
    // With the enemy at (4, 7) the danger is 3 at (4, 4) and 4 at (4, 3). From (4, 4) the far bank
    // is the safer one, so a bridge is wanted there and not in the other direction.
    EXPECT_TRUE(engine->WantsBridge(4, 4));
    EXPECT_FALSE(engine->WantsBridge(4, 3)); // the danger across is lower
    EXPECT_FALSE(engine->WantsBridge(2, 2)); // no river
    // A plotted engineer on the hex makes a bridge wanted even though the danger across is lower.
    // Counters are read as they stand, so the grids need no rebuild.
    Place(*engine, KitEngineer0, 4, 3).flags |= CounterPlotted;
    EXPECT_TRUE(engine->WantsBridge(4, 3));
    // One bridge laid from (4, 4) serves the hexside from both banks and also overrides the
    // plotted unit.
    LayBridge(4, 4, D::Up);
    EXPECT_FALSE(engine->WantsBridge(4, 4));
    EXPECT_FALSE(engine->WantsBridge(4, 3));
}

TEST_F(AIGridFixture, LineAndSecondBoxUnitsByKind) {
    struct Case {
        int unit;
        bool broken;
        bool line;
        bool secondBox;
    } const cases[] = {
        {KitInfantry0, false, true, true},   {KitArmour0, false, true, true},
        {KitHelicopter0, false, true, true}, {KitEngineer0, false, true, false},
        {KitSupply0, false, true, false},    {KitArtillery0, false, false, false},
        {KitDivHQ0, false, false, false},    {KitInfantry0, true, false, false},
    };
    for (const Case& c : cases) {
        Counter& counter = Place(*engine, c.unit, 3, 3);
        if (c.broken)
            counter.flags |= CounterBroken;
        // The last argument chooses whose units count: true for the side to move, false for its
        // enemy. Switching the side below must therefore turn the result round for the same
        // counter.
        EXPECT_EQ(c.line, engine->UsableLineUnits(3, 3, true)) << c.unit;
        EXPECT_EQ(c.secondBox, AI::IsSecondBoxUnit(counter)) << c.unit;
        engine->side = 1;
        EXPECT_FALSE(engine->UsableLineUnits(3, 3, true)) << c.unit;
        EXPECT_EQ(c.line, engine->UsableLineUnits(3, 3, false)) << c.unit;
        engine->side = 0;
        // Emptying the hex lets the next unit be judged alone. The counter reference above points
        // into this stack and must not be used afterwards.
        ListFreeAll(engine->stacks(3, 3));
    }
    Place(*engine, KitPartisan1, 3, 3);
    EXPECT_FALSE(engine->UsableLineUnits(3, 3, false));
    // The partisan is still in the stack, so one usable unit is enough whatever else stands there.
    Place(*engine, KitAntiTank1, 3, 3);
    EXPECT_TRUE(engine->UsableLineUnits(3, 3, false));
}

// Octants 0 to 3 split the map by the reference's row, 4 to 7 by its column. On the dividing line
// only one half belongs, the reference itself included. In octant 4, column 6 is in at row 0, but
// in column 5 row 4 is out and row 5 is in. The values 8 and -1 accept every hex tested.
TEST_F(AIGridFixture, InOctantHalfPlanes) {
    struct Case {
        int octant;
        int c;
        int d;
        bool in;
    } const cases[] = {
        // Reference (5, 5).
        {0, 5, 6, true},  {0, 6, 5, true},  {0, 4, 5, false}, {0, 9, 4, false}, {1, 4, 5, true},
        {1, 6, 5, false}, {2, 0, 4, true},  {2, 5, 5, true},  {3, 5, 5, true},  {3, 6, 5, false},
        {4, 6, 0, true},  {4, 5, 4, false}, {5, 4, 9, true},  {5, 5, 6, true},  {6, 5, 4, true},
        {6, 5, 6, false}, {7, 4, 0, true},  {7, 6, 9, false}, {8, 0, 0, true},  {-1, 9, 9, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.in, AI::InOctant(5, 5, c.c, c.d, c.octant)) << c.octant << ": " << c.c << "," << c.d;
}

// Each octant row of the table over the 3 by 3 square around the reference (5, 5): rows d = 4, 5, 6, and in
// each row c = 4, 5, 6; '1' where the hex is in the octant.
TEST_F(AIGridFixture, InOctantRowByRowAroundTheReference) {
    const struct {
        int octant;
        const char* in;
    } rows[] = {
        {0, "000011111"}, {1, "000110111"}, {2, "111011000"}, {3, "111110000"}, {4, "001011011"},
        {5, "100110110"}, {6, "011011001"}, {7, "110110100"}, {8, "111111111"}, {-1, "111111111"},
    };
    for (const auto& row : rows) {
        std::string in;
        // Rows are the outer loop so that the string reads like the map. For octant 4 it builds
        // 001, then 011, then 011.
        for (int d = 4; d <= 6; ++d)
            for (int c = 4; c <= 6; ++c)
                in += AI::InOctant(5, 5, c, d, row.octant) ? '1' : '0';
        EXPECT_EQ(in, row.in) << "octant " << row.octant;
    }
}

TEST_F(AIGridFixture, GridsFollowTheMapSize) {
    engine->Resize(12, 10);
    // Resizing the map comes first, since the grids take their size from it.
    engine->SizeGrids();
    engine->MakeGradient();
    EXPECT_EQ(12, engine->danger.Width());
    EXPECT_EQ(10, engine->nearestSide.Height());
    EXPECT_EQ(AI::Unreached, engine->gradient(11, 9));
    // Freeing drops the grids to width 0 but keeps the map's size: AllocateAll brings them back at
    // 12 by 10, with nearestSide already filled with -1 before a rebuild.
    engine->FreeAll();
    EXPECT_EQ(0, engine->frontline.Width());
    engine->AllocateAll();
    EXPECT_EQ(-1, engine->nearestSide(11, 9));
}

} // namespace

namespace {

using namespace ai_grid_test;

// What one call writes to the engine log at a level.
class AITraceFixture : public AIGridFixture {
protected:
    void SetUp() override {
        AIGridFixture::SetUp();
        // The logs go to the test's own folder, which the base SetUp must have prepared first.
        qx::SetLogPaths(folder / "error.log", folder / "engine.log", "");
    }
    void TearDown() override {
        // The log level is global, so it is reset here too, in case a test ended before LogOf
        // could do so.
        qx::_loglevel = 0;
        AIGridFixture::TearDown();
    }

    // The old log is closed before it is removed, so the result holds this call's lines only. The
    // level is raised just around the call, and the files are flushed before reading, or buffered
    // lines could be missing.
    std::string LogOf(int level, const std::function<void()>& call) {
        qx::CloseLogFiles();
        std::filesystem::remove(folder / "engine.log");
        qx::_loglevel = level;
        call();
        qx::_loglevel = 0;
        qx::FlushLogFiles();
        return base_test::ReadText(folder / "engine.log");
    }
};

// A rebuild runs over the whole map with both sides and a reinforcement present, so a per-hex
// trace at this level would add many lines. Exactly two newlines proves there is none.
TEST_F(AITraceFixture, ARebuildWritesOnlyItsOwnTwoLinesAtTheDefaultLevel) {
    Place(*engine, KitInfantry0, 2, 2);
    Place(*engine, KitInfantry1, 7, 3);
    ScheduleEnemy(*engine, 9, 7);
    const std::string written = LogOf(1, [this] { engine->MakeGradient(); });
    EXPECT_EQ(2, std::count(written.begin(), written.end(), '\n')) << written;
    EXPECT_NE(written.find("entering AI::MakeGradient()"), std::string::npos) << written;
    EXPECT_NE(written.find("exiting AI::MakeGradient()"), std::string::npos) << written;
}

TEST_F(AITraceFixture, PerHexTestsAndHexChoicesTraceFromLevelSeven) {
    Place(*engine, KitInfantry0, 2, 2);
    Place(*engine, KitInfantry1, 7, 3);
    // Two of the calls below read a list head without a check: the stack at (2, 2) and the orders
    // of side 0. Both must therefore hold an entry.
    ListAppend(engine->orders[0], Order());
    engine->MakeGradient();
    struct Case {
        const char* op;
        std::function<void(AI&)> call;
    } const cases[] = {
        {"AI::CanPassDanger", [](AI& e) { e.CanPassDanger(2, 2, 2, 3); }},
        {"AI::ClosestSide", [](AI& e) { e.ClosestSide(2, 2); }},
        {"AI::HasPlottedUnit", [](AI& e) { e.HasPlottedUnit(2, 2); }},
        {"AI::InOctant", [](AI&) { AI::InOctant(1, 1, 2, 2, 3); }},
        {"AI::IsFrontEdge", [](AI& e) { e.IsFrontEdge(2, 2); }},
        {"AI::IsPoorGround", [](AI& e) { e.IsPoorGround(2, 2); }},
        {"AI::IsPressedFront", [](AI& e) { e.IsPressedFront(2, 2); }},
        {"AI::IsReached", [](AI& e) { e.IsReached(2, 2); }},
        {"AI::IsSecondBoxUnit", [](AI& e) { AI::IsSecondBoxUnit(e.stacks(2, 2).head->value); }},
        {"AI::NotPassable", [](AI& e) { e.NotPassable(2, 2); }},
        {"AI::Surrounded", [](AI& e) { e.Surrounded(2, 2); }},
        {"AI::UsableLineUnits", [](AI& e) { e.UsableLineUnits(2, 2, true); }},
        {"AI::WantsBridge", [](AI& e) { e.WantsBridge(2, 2); }},
        {"AI::FirstScan",
         [](AI& e) {
             HexPair cursor;
             AI::FirstScan(cursor, 0, e.WholeMap());
         }},
        {"AI::NextScan", [](AI& e) { e.NextScan(); }},
        {"AI::AdvanceToward", [](AI& e) { e.AdvanceToward(2, 2); }},
        {"AI::AdvanceTarget", [](AI& e) { e.AdvanceTarget(2, 2); }},
        {"AI::UpdateAIBoxes", [](AI& e) { e.UpdateAIBoxes(2, 2); }},
        {"AI::UpdateAIBox", [](AI& e) { e.UpdateAIBox(2, 2, e.orders[0].head->value); }},
        {"Reinforce::Side", [](AI&) { Reinforce().Side(); }},
    };
    for (const Case& c : cases) {
        // The closing parentheses matter: without them a search for UpdateAIBox would also match
        // UpdateAIBoxes.
        const std::string entering = std::string("entering ") + c.op + "()";
        auto call = [this, &c] { c.call(*engine); };
        // Each operation runs twice, at level 6 and at level 7, so the pair pins the exact level
        // at which its trace begins.
        EXPECT_EQ(LogOf(6, call).find(entering), std::string::npos) << c.op << " at level 6";
        const std::string traced = LogOf(7, call);
        EXPECT_NE(traced.find("[TRACE ID 2041]"), std::string::npos) << c.op << ": " << traced;
        EXPECT_NE(traced.find(entering), std::string::npos) << c.op << " at level 7";
    }
}

} // namespace

// The A/I's scan of the map or a box in its eight orders, and the walks down the danger grid. Random
// choices come from fresh generators whose seeds the tests fix.
#include "AIGridSupport.h"

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

using namespace ai_grid_test;

using D = DirectionSet;

std::string Walk(int order, const BoundingBox& box) {
    std::ostringstream visited;
    HexPair cursor{-7, -7};
    AI::FirstScan(cursor, order, box);
    for (int guard = 0; cursor.x != -1 && guard < 100; ++guard) {
        visited << cursor.x << "," << cursor.y << " ";
        AI::NextScan(cursor, order, box);
    }
    visited << cursor.x << "," << cursor.y;
    return visited.str();
}

// Every fresh generator takes the next seed of a sequence.
class SeededScanFixture : public AIGridFixture {
protected:
    void SetUp() override {
        AIGridFixture::SetUp();
        qx::SetFreshSeedSource([this] { return seed_++; });
    }
    void TearDown() override {
        qx::SetFreshSeedSource(nullptr);
        AIGridFixture::TearDown();
    }

    // The distinct results of a walk over many seeds.
    template <class Call> std::set<std::pair<int, int>> Outcomes(Call call) {
        std::set<std::pair<int, int>> seen;
        for (int i = 0; i < 200; ++i) {
            seed_ = static_cast<uint32_t>(i) * 7919u;
            const HexPair at = call();
            seen.insert({at.x, at.y});
        }
        return seen;
    }

    uint32_t seed_ = 1;
};

TEST(AIScan, EachOrderVisitsTheBoxOnceFromItsCornerAndThenEnds) {
    const BoundingBox box(2, 1, 4, 2);
    const char* const expected[AI::ScanOrders] = {
        "2,1 3,1 4,1 2,2 3,2 4,2 -1,-1", "4,1 3,1 2,1 4,2 3,2 2,2 -1,-1", "2,2 3,2 4,2 2,1 3,1 4,1 -1,-1",
        "4,2 3,2 2,2 4,1 3,1 2,1 -1,-1", "2,1 2,2 3,1 3,2 4,1 4,2 -1,-1", "4,1 4,2 3,1 3,2 2,1 2,2 -1,-1",
        "2,2 2,1 3,2 3,1 4,2 4,1 -1,-1", "4,2 4,1 3,2 3,1 2,2 2,1 -1,-1",
    };
    for (int order = 0; order < AI::ScanOrders; ++order)
        EXPECT_EQ(expected[order], Walk(order, box)) << order;
    EXPECT_EQ("3,3 -1,-1", Walk(5, BoundingBox(3, 3, 3, 3)));
}

TEST(AIScan, AnOrderOutsideTheEightLeavesTheCursorAndAnEndedOrStrayCursorStaysEnded) {
    const BoundingBox box(0, 0, 9, 7);
    for (int order : {-1, 8}) {
        HexPair cursor{4, 4};
        AI::FirstScan(cursor, order, box);
        AI::NextScan(cursor, order, box);
        EXPECT_EQ(4, cursor.x);
        EXPECT_EQ(4, cursor.y);
    }
    HexPair ended;
    AI::NextScan(ended, 0, box);
    EXPECT_EQ(-1, ended.x);
    EXPECT_EQ(-1, ended.y);
    HexPair stray{12, 3};
    AI::NextScan(stray, 3, box);
    EXPECT_EQ(-1, stray.x);
    HexPair cursor{0, 0};
    AI::NextScan(cursor, 0, BoundingBox());
    EXPECT_EQ(-1, cursor.y);
}

TEST_F(SeededScanFixture, TheWholeMapScanDrawsItsOrderFromAFreshGeneratorAndCoversEveryHexOnce) {
    const uint32_t globalSeed = GlobalRandom().Seed();
    for (uint32_t seed : {1u, 40000u, 3000000u, 2000000000u}) {
        seed_ = seed;
        engine->FirstScan();
        const int order = static_cast<int>(std::floor(8 * RandomSC(seed).Next()));
        EXPECT_EQ(order, engine->scanOrder) << seed;
        seed_ = seed;
        engine->FirstScan();
        EXPECT_EQ(order, engine->scanOrder) << "the same seed draws the same order";
        std::set<std::pair<int, int>> seen;
        int visits = 0;
        for (; engine->scanCursor.x != -1 && visits <= KitWidth * KitHeight; ++visits) {
            seen.insert({engine->scanCursor.x, engine->scanCursor.y});
            engine->AI::NextScan(); // the whole-map scan, whatever later layers name alike
        }
        EXPECT_EQ(KitWidth * KitHeight, visits) << order;
        EXPECT_EQ(static_cast<size_t>(KitWidth * KitHeight), seen.size()) << order;
        EXPECT_EQ(-1, engine->scanCursor.y);
    }
    EXPECT_EQ(globalSeed, GlobalRandom().Seed());
}

TEST_F(SeededScanFixture, AStepTowardTheEnemyIsAnyLowerNeighbourOnGoodGround) {
    Place(*engine, KitInfantry1, 7, 3);
    engine->MakeGradient();
    std::set<std::pair<int, int>> lower;
    for (D d = D::Up; d.More(); d.Next()) {
        const HexPair n = Neighbour(4, 3, d);
        if (engine->danger(n.x, n.y) < engine->danger(4, 3))
            lower.insert({n.x, n.y});
    }
    ASSERT_EQ(2u, lower.size());
    EXPECT_EQ(lower, Outcomes([this] { return engine->AdvanceToEnemyStep(4, 3); }));
    // Marsh is poor ground: never stepped on.
    const std::pair<int, int> marsh = *lower.begin();
    engine->HexAt(marsh.first, marsh.second).terrain = TerrainMarsh;
    lower.erase(marsh);
    EXPECT_EQ(lower, Outcomes([this] { return engine->AdvanceToEnemyStep(4, 3); }));
    const HexPair reached = engine->AdvanceTowardDanger(0, 7);
    EXPECT_EQ(7, reached.x);
    EXPECT_EQ(3, reached.y);
    EXPECT_EQ(-1, engine->AdvanceToEnemyStep(7, 3).x);
}

TEST_F(SeededScanFixture, AdvanceTowardFallsBackToTheNearestEnemyOnGoodGroundOrStays) {
    // No known enemy: no step, no enemy hex, the hex itself.
    HexPair at = engine->AdvanceToward(2, 2);
    EXPECT_EQ(2, at.x);
    EXPECT_EQ(2, at.y);
    // On the enemy's own hex the walk makes no step and the nearest enemy hex is the hex itself.
    Place(*engine, KitInfantry1, 6, 3);
    Place(*engine, KitInfantry1, 2, 6);
    engine->MakeGradient();
    at = engine->AdvanceToward(6, 3);
    EXPECT_EQ(6, at.x);
    EXPECT_EQ(3, at.y);
    // Marsh is poor ground: the other enemy hex is taken.
    engine->HexAt(6, 3).terrain = TerrainMarsh;
    at = engine->AdvanceToward(6, 3);
    EXPECT_EQ(2, at.x);
    EXPECT_EQ(6, at.y);
    // Equally near enemies are each taken; a nearer one always.
    Place(*engine, KitInfantry1, 6, 6);
    EXPECT_EQ((std::set<std::pair<int, int>>{{2, 6}, {6, 6}}),
              Outcomes([this] { return engine->AdvanceToNearestEnemy(4, 5); }));
    Place(*engine, KitInfantry1, 5, 5);
    EXPECT_EQ((std::set<std::pair<int, int>>{{5, 5}}),
              Outcomes([this] { return engine->AdvanceToNearestEnemy(4, 5); }));
}

// A river on the Down side of (4, 3), bridged from (4, 3); the enemy at (4, 7).
class BridgeWalkFixture : public SeededScanFixture {
protected:
    void SetUp() override {
        SeededScanFixture::SetUp();
        BridgedRiver();
    }

    void BridgedRiver() {
        OpenGround();
        engine->HexAt(4, 3).SetFeature(D::Down, FeatureRiver);
        engine->MirrorAllFeatures();
        LayBridge(4, 3, D::Down);
        Place(*engine, KitInfantry1, 4, 7);
    }
};

TEST_F(BridgeWalkFixture, AdvanceTargetCrossesTheBridgeAndWalksDownToTheEnemy) {
    engine->MakeGradient();
    HexPair bridge = engine->CrossBridge(4, 3);
    EXPECT_EQ(4, bridge.x);
    EXPECT_EQ(4, bridge.y);
    EXPECT_EQ((std::set<std::pair<int, int>>{{4, 7}}),
              Outcomes([this] { return engine->AdvanceTarget(4, 3); }));
    // Back across the bridge the danger rises: no crossing, the hex itself.
    EXPECT_EQ(-1, engine->CrossBridge(4, 4).x);
    HexPair at = engine->AdvanceTarget(4, 4);
    EXPECT_EQ(4, at.x);
    EXPECT_EQ(4, at.y);
    // Without a bridge, nothing to cross.
    at = engine->AdvanceTarget(2, 2);
    EXPECT_EQ(2, at.x);
    EXPECT_EQ(2, at.y);
}

TEST_F(BridgeWalkFixture, TheTargetWalkStopsAtADitchOrARiverOnItsOnlyWayDown) {
    struct Case {
        const char* name;
        bool ditch;
    } const cases[] = {{"anti-tank ditch", true}, {"river", false}};
    for (const Case& c : cases) {
        BridgedRiver();
        if (c.ditch) {
            engine->SetTankDitch(4, 4, D::Down);
        } else {
            engine->HexAt(4, 4).SetFeature(D::Down, FeatureRiver);
            engine->MirrorAllFeatures();
        }
        engine->MakeGradient();
        EXPECT_EQ(-1, engine->AdvanceTargetStep(4, 4).x) << c.name;
        const HexPair at = engine->AdvanceTarget(4, 3);
        EXPECT_EQ(4, at.x) << c.name;
        EXPECT_EQ(4, at.y) << c.name;
    }
}

} // namespace

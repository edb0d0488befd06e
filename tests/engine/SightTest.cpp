// Line of sight: the turn's range, terrain, units and dikes along the three kinds of walk, checked
// against the plain geometry of hexes and lines.
#include "EngineKit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace engine_test;
using D = DirectionSet;

constexpr int Size = 14;
constexpr int Tall = 50; // "Terrain Elevations" of the kit's forest in these tests

// Sees only the units its test says it knows of.
class HiddenForcesEngine : public Control {
public:
    bool ForcesInHex(int, int) const override { return false; }
};

// An open, level 14 x 14 map in a day turn with visibility 20; terrain heights 0 except Forest.
class SightTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Open(*engine);
    }

    static void Open(Control& e) {
        e.Resize(Size, Size);
        for (int x = 0; x < Size; ++x) {
            for (int y = 0; y < Size; ++y) {
                e.HexAt(x, y) = Hex();
                e.HexAt(x, y).terrain = TerrainClear;
            }
        }
        for (int level = 0; level < Map::ElevationLevels; ++level)
            e.elevations[level] = 10 * level;
        e.SizeGrids();
        std::fill(std::begin(e.pdata.terrainElevations), std::end(e.pdata.terrainElevations), 0);
        e.pdata.terrainElevations[TerrainForest] = Tall;
        e.pdata.dawn = 4;
        e.pdata.dusk = 18;
        e.pdata.hasDawnDusk = true;
        e.hour = 10;
        e.visibility = 20;
        e.condition = ConditionNormal;
        e.groundFlags = 0;
    }

    void Forest(int x, int y) { engine->HexAt(x, y).terrain = TerrainForest; }
    void Level(int x, int y, int level) { engine->HexAt(x, y).level = level; }
    void Dike(int x, int y, int direction) { engine->HexAt(x, y).features[FeatureDike] |= direction; }
    bool Sees(int x1, int y1, int x2, int y2) { return engine->CanSee(x1, y1, x2, y2, true); }
    std::string Reason() const { return Sight::LOSText().c_str(); }
};

// ---- The geometry the walkers must agree with ----

struct Point {
    double x;
    double y;
};

// How far p lies inside the hex: the least distance to its six side lines, negative outside.
double Depth(int hx, int hy, Point p) {
    const double cx = HexCentreX(hx);
    const double cy = HexCentreY(hx, hy);
    const double r = 0.5773502691896257;
    const double h = 0.28867513459481287;
    const Point corners[6] = {{cx - r, cy}, {cx - h, cy - 0.5}, {cx + h, cy - 0.5},
                              {cx + r, cy}, {cx + h, cy + 0.5}, {cx - h, cy + 0.5}};
    double depth = 1e9;
    for (int i = 0; i < 6; ++i) {
        const Point a = corners[i];
        const Point b = corners[(i + 1) % 6];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double length = std::hypot(ex, ey);
        const double toPoint = (ex * (p.y - a.y) - ey * (p.x - a.x)) / length;
        const double toCentre = (ex * (cy - a.y) - ey * (cx - a.x)) / length;
        depth = std::min(depth, toCentre > 0 ? toPoint : -toPoint);
    }
    return depth;
}

// The deepest the segment between two hex centres reaches into a hex (depth is concave along it).
double SegmentDepth(int x1, int y1, int x2, int y2, int hx, int hy) {
    const Point a{HexCentreX(x1), HexCentreY(x1, y1)};
    const Point b{HexCentreX(x2), HexCentreY(x2, y2)};
    const auto at = [&](double t) { return Depth(hx, hy, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}); };
    double low = 0;
    double high = 1;
    for (int i = 0; i < 200; ++i) {
        const double m1 = low + (high - low) / 3;
        const double m2 = high - (high - low) / 3;
        if (at(m1) < at(m2))
            low = m1;
        else
            high = m2;
    }
    return at((low + high) / 2);
}

// The hexes the line between two centres passes well through, not next to either end, nearest to
// the first centre first.
std::vector<HexPair> DeepHexes(int x1, int y1, int x2, int y2) {
    std::vector<HexPair> found;
    for (int x = 0; x < Size; ++x) {
        for (int y = 0; y < Size; ++y) {
            if (HexDistance(x1, y1, x, y) >= 2 && HexDistance(x2, y2, x, y) >= 2 &&
                SegmentDepth(x1, y1, x2, y2, x, y) > 0.15)
                found.push_back(HexPair{x, y});
        }
    }
    std::sort(found.begin(), found.end(), [&](const HexPair& a, const HexPair& b) {
        return HexDistance(x1, y1, a.x, a.y) < HexDistance(x1, y1, b.x, b.y);
    });
    EXPECT_GE(found.size(), 2U);
    return found;
}

TEST_F(SightTest, LevelOpenGroundSeesEveryHexWithinRange) {
    for (int x1 = 0; x1 < Size; ++x1) {
        for (int y1 = 0; y1 < Size; ++y1) {
            for (int x2 = 0; x2 < Size; ++x2) {
                for (int y2 = 0; y2 < Size; ++y2)
                    ASSERT_TRUE(Sees(x1, y1, x2, y2)) << x1 << "," << y1 << " -> " << x2 << "," << y2;
            }
        }
    }
}

// One tall hex at a time: it must block exactly when the line passes through its inside. A line
// that only runs along its side or touches its corner passes, and so do the viewer's and target's
// own hexes.
TEST_F(SightTest, ASingleTallHexBlocksExactlyTheLinesThroughItsInside) {
    const HexPair viewers[] = {{6, 6}, {7, 6}, {6, 7}, {7, 7}, {0, 0}, {13, 13}};
    int vertexCases = 0;
    int blockedCases = 0;
    for (const HexPair& v : viewers) {
        for (int x2 = 0; x2 < Size; ++x2) {
            for (int y2 = 0; y2 < Size; ++y2) {
                const int n = HexDistance(v.x, v.y, x2, y2);
                if (n < 2)
                    continue;
                int first = 0;
                int second = 0;
                DirectionsTo(v.x, v.y, x2, y2, first, second);
                if (first != second)
                    ++vertexCases;
                for (int hx = 0; hx < Size; ++hx) {
                    for (int hy = 0; hy < Size; ++hy) {
                        if (HexDistance(v.x, v.y, hx, hy) >= n || HexDistance(x2, y2, hx, hy) >= n ||
                            (hx == v.x && hy == v.y))
                            continue;
                        const double depth = SegmentDepth(v.x, v.y, x2, y2, hx, hy);
                        if (std::abs(depth) < 1e-6 && first == second)
                            continue; // a general line grazing a corner: either verdict will do
                        Forest(hx, hy);
                        const bool seen = Sees(v.x, v.y, x2, y2);
                        engine->HexAt(hx, hy).terrain = TerrainClear;
                        ASSERT_EQ(seen, depth <= 1e-6) << v.x << "," << v.y << " -> " << x2 << "," << y2
                                                       << " over " << hx << "," << hy << " depth " << depth;
                        if (!seen) {
                            ++blockedCases;
                            const HexPair at = Sight::BlockingHex();
                            ASSERT_TRUE(at.x == hx && at.y == hy);
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(vertexCases, 50);
    EXPECT_GT(blockedCases, 1000);
}

// Beside a vertex line the two hexes that share the side it runs along block only together.
TEST_F(SightTest, VertexLinePairsBlockOnlyTogether) {
    struct Case {
        HexPair viewer, target, a, b;
    };
    // Right along row 5 from an even column; up right and down left at 60 degrees.
    const Case cases[] = {
        {{2, 5}, {6, 5}, {3, 5}, {3, 6}}, {{2, 5}, {4, 2}, {2, 4}, {3, 5}}, {{5, 5}, {3, 8}, {5, 6}, {4, 5}}};
    for (const Case& c : cases) {
        int first = 0;
        int second = 0;
        DirectionsTo(c.viewer.x, c.viewer.y, c.target.x, c.target.y, first, second);
        ASSERT_NE(first, second);
        Forest(c.a.x, c.a.y);
        EXPECT_TRUE(Sees(c.viewer.x, c.viewer.y, c.target.x, c.target.y));
        Forest(c.b.x, c.b.y);
        EXPECT_FALSE(Sees(c.viewer.x, c.viewer.y, c.target.x, c.target.y));
        const HexPair at = Sight::BlockingHex();
        EXPECT_TRUE((at.x == c.a.x && at.y == c.a.y) || (at.x == c.b.x && at.y == c.b.y));
        engine->HexAt(c.a.x, c.a.y).terrain = TerrainClear;
        engine->HexAt(c.b.x, c.b.y).terrain = TerrainClear;
    }
}

TEST_F(SightTest, PairPartnerOffTheMapCountsAsClear) {
    // Along row 0 from an odd column the line runs on the top edge of the map: the partners lie above.
    Forest(2, 0);
    EXPECT_TRUE(Sees(1, 0, 5, 0));
}

TEST_F(SightTest, RangeByTimeOfDayAndWeather) {
    struct Case {
        int hour;
        int visibility;
        bool storm;
        int range;
        const char* reason;
    };
    const Case cases[] = {
        {22, 20, false, 1, "Cannot see more than one hex during night turns"},
        {10, 20, true, 1, "Range exceeds maximum visibility"},
        {4, 3, false, 1, "Maximum visibility during dawn and dusk turns exceeded"},
        {4, 8, false, 4, "Maximum visibility during dawn and dusk turns exceeded"},
        {18, 1, false, 1, "Maximum visibility during dawn and dusk turns exceeded"},
        {10, 6, false, 6, "Range exceeds maximum visibility"},
    };
    for (const Case& c : cases) {
        engine->hour = c.hour;
        engine->visibility = c.visibility;
        engine->groundFlags = c.storm ? uint32_t{GroundStorm} : 0U;
        EXPECT_EQ(engine->MaxVisibility(), c.range) << c.hour;
        EXPECT_TRUE(Sees(6, 2, 6, 3)) << "a neighbour is always seen";
        EXPECT_TRUE(Sees(6, 2, 6, 2 + c.range));
        EXPECT_FALSE(Sees(6, 2, 6, 3 + c.range));
        EXPECT_EQ(Reason(), c.reason);
        EXPECT_EQ(Sight::BlockingHex().x, -1);
    }
}

TEST_F(SightTest, DuskWithoutDawnDuskTurnsIsNight) {
    engine->pdata.hasDawnDusk = false;
    engine->hour = 18;
    EXPECT_EQ(engine->MaxVisibility(), 1);
    engine->hour = 4;
    EXPECT_EQ(engine->MaxVisibility(), 20);
}

TEST_F(SightTest, ExplicitRangeOverridesTheTurn) {
    EXPECT_FALSE(engine->CanSee(6, 2, 6, 6, false, 3));
    EXPECT_TRUE(engine->CanSee(6, 2, 6, 6, false, 4));
}

TEST_F(SightTest, ReasonNamesTheFirstBlockingHexFromTheViewer) {
    Forest(6, 4);
    Forest(6, 7);
    EXPECT_FALSE(Sees(6, 2, 6, 9));
    EXPECT_EQ(Reason(), "Line-Of-Sight is blocked by terrain at (6,4)");
    EXPECT_FALSE(Sees(6, 9, 6, 2));
    EXPECT_EQ(Reason(), "Line-Of-Sight is blocked by terrain at (6,7)");
    // On a general line the hex nearer the viewer of two that block.
    int first = 0;
    int second = 0;
    DirectionsTo(2, 1, 11, 10, first, second);
    ASSERT_EQ(first, second);
    const std::vector<HexPair> deep = DeepHexes(2, 1, 11, 10);
    const HexPair near = deep.front();
    const HexPair far = deep.back();
    Forest(near.x, near.y);
    Forest(far.x, far.y);
    EXPECT_FALSE(Sees(2, 1, 11, 10));
    EXPECT_EQ(Reason(), "Line-Of-Sight is blocked by terrain" + AtHexText(near.x, near.y));
    EXPECT_EQ(Sight::BlockingHex().x, near.x);
    EXPECT_EQ(Sight::BlockingHex().y, near.y);
    EXPECT_FALSE(Sees(11, 10, 2, 1));
    EXPECT_EQ(Reason(), "Line-Of-Sight is blocked by terrain" + AtHexText(far.x, far.y));
}

TEST_F(SightTest, HasLOSLeavesNoBlockingHex) {
    Forest(6, 4);
    EXPECT_FALSE(engine->HasLOS(6, 2, 6, 6));
    EXPECT_EQ(Sight::BlockingHex().x, -1);
    EXPECT_EQ(Sight::BlockingHex().y, -1);
}

TEST_F(SightTest, UnitsBlockOnLevelGroundButNotInAValley) {
    Place(*engine, KitInfantry1, 6, 4);
    EXPECT_FALSE(Sees(6, 2, 6, 6));
    EXPECT_EQ(Reason(), "Line-Of-Sight is blocked by units at (6,4)");
    // Viewer and target on a ridge (level 3), the units 30 m below the line.
    Level(6, 2, 3);
    Level(6, 6, 3);
    EXPECT_TRUE(Sees(6, 2, 6, 6));
    // A forest in the valley stays below the line too, until it reaches it.
    Forest(6, 5);
    engine->pdata.terrainElevations[TerrainForest] = 30;
    engine->Changed(); // the terrain heights are prepared with the map
    EXPECT_TRUE(Sees(6, 2, 6, 6));
    engine->pdata.terrainElevations[TerrainForest] = 31;
    engine->Changed(); // the terrain heights are prepared with the map
    EXPECT_FALSE(Sees(6, 2, 6, 6));
}

TEST_F(SightTest, LookingDownFromAHill) {
    // Viewer 80 m up, target at 0, 4 hexes: at 2 hexes the line stands 40 m over the ground.
    Level(6, 2, 8);
    Forest(6, 4);
    engine->pdata.terrainElevations[TerrainForest] = 40;
    engine->Changed(); // the terrain heights are prepared with the map
    EXPECT_TRUE(Sees(6, 2, 6, 6));
    EXPECT_TRUE(Sees(6, 6, 6, 2)) << "sight is the same both ways";
    engine->pdata.terrainElevations[TerrainForest] = 41;
    engine->Changed(); // the terrain heights are prepared with the map
    EXPECT_FALSE(Sees(6, 2, 6, 6));
    // Units on the hill's flank at 40 m touch the line and block; at 30 m they do not.
    engine->pdata.terrainElevations[TerrainForest] = 0;
    engine->Changed(); // the terrain heights are prepared with the map
    Place(*engine, KitInfantry1, 6, 4);
    Level(6, 4, 4);
    EXPECT_FALSE(Sees(6, 2, 6, 6));
    Level(6, 4, 3);
    EXPECT_TRUE(Sees(6, 2, 6, 6));
}

TEST_F(SightTest, UnitsTheViewerDoesNotKnowOfBlockOnlyAsTrueStacks) {
    HiddenForcesEngine hidden;
    BuildKit(hidden);
    Open(hidden);
    Place(hidden, KitInfantry1, 6, 4);
    EXPECT_TRUE(hidden.CanSee(6, 2, 6, 6, false));
    hidden.TrueStacksBlock = true;
    EXPECT_FALSE(hidden.CanSee(6, 2, 6, 6, false));
}

TEST_F(SightTest, DikesAlongAColumn) {
    // The side between (6, 4) and (6, 5), held by (6, 4) alone so that one record counts.
    Dike(6, 4, D::Down);
    EXPECT_FALSE(Sees(6, 2, 6, 7));
    EXPECT_EQ(Reason(), "Line-Of-Sight is blocked by terrain at (6,4)");
    // A dike on a side of the viewer's or the target's own hex is never tested.
    EXPECT_TRUE(Sees(6, 2, 6, 5)) << "a side of the target's hex";
    EXPECT_TRUE(Sees(6, 5, 6, 2)) << "a side of the viewer's hex";
    EXPECT_TRUE(Sees(6, 4, 6, 7)) << "the viewer's hex";
    // Below the line it does not block.
    Level(6, 2, 2);
    Level(6, 7, 2);
    EXPECT_TRUE(Sees(6, 2, 6, 7));
}

TEST_F(SightTest, DikesOnAGeneralLine) {
    // Every side of a hex well inside the line: only the two sides it crosses block.
    const HexPair h = DeepHexes(2, 1, 11, 10)[1];
    double slope = 0;
    double intercept = 0;
    LineThroughHexes(2, 1, 11, 10, slope, intercept);
    int crossedSides = 0;
    for (int direction = D::Up; direction != D::None; direction <<= 1) {
        Dike(h.x, h.y, direction);
        const bool crossed = LineCrossesHexside(direction, h.x, h.y, slope, intercept);
        crossedSides += crossed ? 1 : 0;
        EXPECT_EQ(Sees(2, 1, 11, 10), !crossed) << DirectionName(direction);
        engine->HexAt(h.x, h.y).features[FeatureDike] = 0;
    }
    EXPECT_EQ(crossedSides, 2);
    Dike(h.x, h.y, D::All);
    EXPECT_FALSE(Sees(2, 1, 11, 10));
    EXPECT_EQ(Reason(), "Line-Of-Sight is blocked by terrain" + AtHexText(h.x, h.y));
}

TEST_F(SightTest, DikesAtAVertexBlockOnlyInPairs) {
    // Along row 5 from (2, 5) to (8, 5): (4, 5) has its centre on the line; the vertex where the line
    // leaves it lies between its Up Right and Down Right sides.
    Dike(4, 5, D::UpRight);
    EXPECT_TRUE(Sees(2, 5, 8, 5));
    Dike(4, 5, D::DownRight);
    EXPECT_FALSE(Sees(2, 5, 8, 5));
    EXPECT_EQ(Sight::BlockingHex().x, 4);
    engine->HexAt(4, 5).features[FeatureDike] = 0;
    // The same two sides as the straddling hexes (5, 5) and (5, 6) record them.
    Dike(5, 5, D::DownLeft);
    EXPECT_TRUE(Sees(2, 5, 8, 5));
    Dike(5, 6, D::UpLeft);
    EXPECT_FALSE(Sees(2, 5, 8, 5));
    // The vertex on the viewer's own hex is never tested.
    EXPECT_TRUE(Sees(4, 5, 8, 5));
}

TEST_F(SightTest, DikesAtASlantedVertex) {
    // Up right from (2, 9) to (5, 5): centres on the line at (3, 8) and (4, 6); the vertex above (3, 8)
    // lies between its Up and Up Right sides.
    int first = 0;
    int second = 0;
    DirectionsTo(2, 9, 5, 5, first, second);
    ASSERT_EQ(first, D::Up);
    ASSERT_EQ(second, D::UpRight);
    Dike(3, 8, D::Up);
    EXPECT_TRUE(Sees(2, 9, 5, 5));
    Dike(3, 8, D::UpRight);
    EXPECT_FALSE(Sees(2, 9, 5, 5));
    EXPECT_EQ(Sight::BlockingHex().x, 3);
    EXPECT_EQ(Sight::BlockingHex().y, 8);
    engine->HexAt(3, 8).features[FeatureDike] = 0;
    // The same vertex as the straddling hexes (3, 7) and (4, 7) record it: their Down and Down Left.
    Dike(3, 7, D::Down);
    EXPECT_TRUE(Sees(2, 9, 5, 5));
    Dike(4, 7, D::DownLeft);
    EXPECT_FALSE(Sees(2, 9, 5, 5));
}

// The walk over prepared heights answers as the walk that reads every hex from the map, blocking hex
// included, on random ground: elevations, forests of several heights, units and dikes, and again after
// hexes, terrain heights and the ground condition change.
TEST_F(SightTest, PreparedHeightsSeeAsThePlainWalkOnRandomMaps) {
    std::mt19937 random(20240305);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int units[] = {KitInfantry0, KitArmour0, KitArtillery0, KitInfantry1, KitArmour1, KitAntiTank1};
    engine->TrueStacksBlock = true;
    for (int map = 0; map < 6; ++map) {
        Open(*engine);
        // The last map's forests stand beyond the prepared grid's 16 bits.
        engine->pdata.terrainElevations[TerrainForest] = map == 5 ? 40000 + below(60) : 5 + below(60);
        engine->pdata.terrainElevations[TerrainTown] = below(30);
        for (int x = 0; x < Size; ++x) {
            for (int y = 0; y < Size; ++y) {
                Hex& hex = engine->HexAt(x, y);
                hex.level = below(6);
                hex.terrain = below(4) == 0 ? TerrainForest : below(8) == 0 ? TerrainTown : TerrainClear;
                hex.features[FeatureDike] = below(6) == 0 ? 1 << below(6) : 0;
            }
        }
        for (const int unit : units)
            Place(*engine, unit, below(Size), below(Size));
        engine->Changed();
        for (int change = 0; change < 3; ++change) {
            int checked = 0;
            for (int a = 0; a < Size * Size; ++a) {
                for (int b = 0; b < Size * Size; b += 1 + below(3)) {
                    const int x1 = a / Size;
                    const int y1 = a % Size;
                    const int x2 = b / Size;
                    const int y2 = b % Size;
                    const bool plain = engine->CanSeeUnprepared(x1, y1, x2, y2, true);
                    const HexPair plainBlock = Sight::BlockingHex();
                    const std::string plainReason = Reason();
                    ASSERT_EQ(engine->CanSee(x1, y1, x2, y2, true), plain)
                        << "map " << map << " change " << change << " from (" << x1 << "," << y1 << ") to ("
                        << x2 << "," << y2 << ")";
                    ASSERT_EQ(Sight::BlockingHex().x, plainBlock.x);
                    ASSERT_EQ(Sight::BlockingHex().y, plainBlock.y);
                    ASSERT_EQ(Reason(), plainReason);
                    checked += plain ? 0 : 1;
                }
            }
            EXPECT_GT(checked, 100) << "the map blocks too little to tell the walks apart";
            // Changes the prepared heights must follow.
            engine->HexAt(below(Size), below(Size)).level = 9;
            engine->HexAt(below(Size), below(Size)).terrain = TerrainForest;
            engine->condition = change == 0 ? ConditionSnow : ConditionNormal;
        }
    }
}

} // namespace

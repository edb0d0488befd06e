// Least-cost paths on the kit's map with the movement tests' cost table: Clear 2, Forest 4 at (5, 5),
// Water at (8, 3) and (8, 4) closed to land units.
#include "MoveSupport.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace move_test;

std::vector<HexPair> Hexes(const HexPositions& list) {
    std::vector<HexPair> hexes;
    for (const ListNode<HexPair>* node = list.head; node; node = node->next)
        hexes.push_back(node->value);
    return hexes;
}

bool Holds(const std::vector<HexPair>& hexes, int x, int y) {
    return std::any_of(hexes.begin(), hexes.end(), [&](const HexPair& h) { return h.x == x && h.y == y; });
}

// Each hex of the route is a neighbour of the one before.
bool Connected(const std::vector<HexPair>& hexes) {
    for (size_t i = 1; i < hexes.size(); ++i) {
        if (HexDistance(hexes[i - 1].x, hexes[i - 1].y, hexes[i].x, hexes[i].y) != 1)
            return false;
    }
    return true;
}

class MinPathTest : public MoveFixture {
protected:
    // The fewest steps between two hexes around the forest and the water (the river is not counted).
    int Steps(int x1, int y1, int x2, int y2) const {
        HexGrid<int> steps(KitWidth, KitHeight);
        steps.Fill(-1);
        std::vector<HexPair> ring{{x1, y1}};
        steps(x1, y1) = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const HexPair at = ring[i];
            for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
                HexPair n;
                if (!engine->Adjacent(d, at.x, at.y, n.x, n.y) || steps(n.x, n.y) >= 0 ||
                    engine->HexTerrain(n.x, n.y) == TerrainForest || engine->IsWater(n.x, n.y))
                    continue;
                steps(n.x, n.y) = steps(at.x, at.y) + 1;
                ring.push_back(n);
            }
        }
        return steps(x2, y2);
    }

    void TearDown() override {
        ListFreeAll(path);
        MoveFixture::TearDown();
    }

    // Infantry at the hex with the movement it has left.
    Counter& Infantry(int x, int y, int left) {
        Counter& c = Place(*engine, KitInfantry0, x, y);
        c.moved = engine->MovementAllowance(c) - left;
        return c;
    }

    const int first[1] = {1};
    HexPositions path;
};

TEST_F(MinPathTest, ASearchToItsOwnHexGivesTheDestinationAlone) {
    Infantry(3, 3, 10);
    EXPECT_EQ(0, engine->FastPath(3, 3, 3, 3, first, 1, path, false, true));
    const std::vector<HexPair> hexes = Hexes(path);
    ASSERT_EQ(1u, hexes.size());
    EXPECT_EQ(3, hexes[0].x);
    EXPECT_EQ(3, hexes[0].y);
}

TEST_F(MinPathTest, TheFastSearchKeepsStepsWithinTheRangeExceptIntoTheDestination) {
    Infantry(5, 3, 2);
    // Forest costs 4: only as the destination.
    ASSERT_EQ(0, engine->FastPath(5, 3, 5, 5, first, 1, path, false, true));
    EXPECT_EQ(3u, Hexes(path).size());
    ASSERT_EQ(0, engine->FastPath(5, 3, 5, 7, first, 1, path, false, true));
    std::vector<HexPair> hexes = Hexes(path);
    EXPECT_FALSE(Holds(hexes, 5, 5));
    EXPECT_TRUE(Connected(hexes));
    EXPECT_EQ(5, hexes.back().x);
    EXPECT_EQ(7, hexes.back().y);
    EXPECT_EQ(5, hexes.front().x);
    EXPECT_EQ(3, hexes.front().y);
    // With a range of 1 no step of 2 can be made: no route, nothing listed.
    engine->TopCounter(5, 3)->moved += 1;
    EXPECT_EQ(1, engine->FastPath(5, 3, 5, 7, first, 1, path, false, true));
    EXPECT_EQ(nullptr, path.head);
}

TEST_F(MinPathTest, TheSlowSearchFallsBackToTheCostWithoutRangeOrStacking) {
    Infantry(5, 3, 0);
    EXPECT_EQ(1, engine->FastPath(5, 3, 5, 7, first, 1, path, false, true));
    ASSERT_EQ(0, engine->SlowPath(5, 3, 5, 7, first, 1, path, false, true));
    const std::vector<HexPair> hexes = Hexes(path);
    EXPECT_EQ(5u, hexes.size());
    EXPECT_TRUE(Connected(hexes));
    // Water stays closed.
    EXPECT_EQ(1, engine->SlowPath(5, 3, 8, 3, first, 1, path, false, true));
}

TEST_F(MinPathTest, ASearchForAHexNoStepEntersEndsAfterItsFirstExpansion) {
    Infantry(2, 4, 20);
    // No land step enters the water at (8, 3): the flood back from it ends at once, and the search with
    // it, instead of touching every hex of the map first.
    for (const bool slow : {false, true}) {
        const int result = slow ? engine->SlowPath(2, 4, 8, 3, first, 1, path, false, true)
                                : engine->FastPath(2, 4, 8, 3, first, 1, path, false, true);
        EXPECT_EQ(1, result);
        EXPECT_EQ(nullptr, path.head);
        EXPECT_LE(engine->solver.NodesInUse(), 7) << slow;
    }
    // A reachable hex is still found by the search alone, as far as it must go.
    ASSERT_EQ(0, engine->FastPath(2, 4, 7, 3, first, 1, path, false, true));
    EXPECT_TRUE(Connected(Hexes(path)));
    EXPECT_EQ(7, Hexes(path).back().x);
}

TEST_F(MinPathTest, SearchesLeaveTheVerdictOfTheLastMoveCheckAsItWas) {
    Infantry(5, 3, 20);
    const int second[1] = {1};
    std::vector<PathHex> flood;
    // Every search below prices refused steps into the water.
    const std::vector<std::function<void()>> searches = {
        [&] { engine->FastPath(5, 3, 8, 3, first, 1, path, false, true); },
        [&] { engine->SlowPath(5, 3, 9, 4, first, 1, path, false, true); },
        [&] { engine->LegacyFastPath(5, 3, 8, 3, first, 1, path, false, true); },
        [&] { engine->ReachableHexes(5, 3, second, 1, flood); },
    };
    for (size_t i = 0; i < searches.size(); ++i) {
        engine->refusalText = "Movement allowance exceeded";
        searches[i]();
        EXPECT_STREQ("Movement allowance exceeded", engine->refusalText.c_str()) << i;
    }
}

TEST_F(MinPathTest, KnownMinesAreRefusedOrMultiplyTheStep) {
    Infantry(3, 3, 20);
    const HexPair mined = Next(3, 3, DirectionSet::Down);
    engine->SetHexFlag(mined.x, mined.y, HexMines3);
    engine->spotted[0](mined.x, mined.y) = 1;
    ASSERT_EQ(0, engine->FastPath(3, 3, 3, 6, first, 1, path, false, true));
    EXPECT_FALSE(Holds(Hexes(path), mined.x, mined.y));
    EXPECT_EQ(0, engine->StepCost(3, 3, mined.x, mined.y));
    engine->FastPath(3, 3, 3, 6, first, 1, path, false, false);
    EXPECT_EQ(2 * 16, engine->StepCost(3, 3, mined.x, mined.y));
}

// A mine clearer walks through known mines at their clearing price, while contamination stops even a
// mine clearer.
TEST_F(MinPathTest, MineClearersPayForKnownMinesAndAvoidContamination) {
    struct Case {
        const char* name;
        int unit;
        int flags;
        int cost;
    };
    const Case cases[] = {
        {"infantry, known mines", KitInfantry0, HexMines1, 0},
        {"mine clearer, known mines", KitEngineer0, HexMines2, 2 + 8},
        {"mine clearer, known contamination", KitEngineer0, HexPersistentChemical, 0},
    };
    // One column each, the mined hex below the unit.
    int x = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Counter& c = Place(*engine, k.unit, x, 3);
        if (k.unit == KitEngineer0)
            c.unit->flags |= UnitMineClear;
        const HexPair mined = Next(x, 3, DirectionSet::Down);
        engine->SetHexFlag(mined.x, mined.y, k.flags);
        engine->spotted[0](mined.x, mined.y) = 1;
        ASSERT_EQ(0, engine->FastPath(x, 3, mined.x, mined.y + 2, first, 1, path, false, true));
        EXPECT_EQ(k.cost, engine->StepCost(x, 3, mined.x, mined.y));
        if (k.cost == 0) {
            EXPECT_FALSE(Holds(Hexes(path), mined.x, mined.y));
        }
        ++x;
    }
}

// The slow search keeps a step that costs all the movement left at its price, and prices a dearer
// one as an empty hex would: here the zone of control triples a clear step to 6.
TEST_F(MinPathTest, TheSlowSearchPaysAFullAllowanceStepAtItsPrice) {
    const HexPair enemy = Next(3, 3, DirectionSet::UpRight);
    Place(*engine, KitInfantry1, enemy.x, enemy.y);
    engine->spotted[0](enemy.x, enemy.y) = 1;
    engine->pdata.zocMultiplier = 3;
    const HexPair up = Next(3, 3, DirectionSet::Up);
    Counter& c = Infantry(3, 3, 6);
    ASSERT_EQ(0, engine->SlowPath(3, 3, 3, 7, first, 1, path, false, true));
    EXPECT_EQ(6, engine->StepCost(3, 3, up.x, up.y));
    c.moved += 1;
    ASSERT_EQ(0, engine->SlowPath(3, 3, 3, 7, first, 1, path, false, true));
    EXPECT_EQ(2, engine->StepCost(3, 3, up.x, up.y));
}

TEST_F(MinPathTest, HazardFactorsByUnitAndHex) {
    Counter& c = Infantry(3, 3, 0);
    struct Case {
        int flags;
        uint32_t unitFlags;
        int nation;
        int factor;
    };
    const int american = c.unit->nation;
    const Case cases[] = {
        {HexMines1, 0, american, 4},
        {HexObstacles, 0, american, 4},
        {HexMines2, 0, american, 8},
        {HexMines3, 0, american, 16},
        {HexPersistentChemical, 0, american, 20},
        {HexMines3, 0x2, american, 1},
        {HexRadiation, 0x2, american, 20},
        {HexMines3, 0, 5, 2},
        {HexMines1, 0, 35, 2},
        {0, 0, american, 1},
    };
    const uint32_t savedFlags = c.unit->flags;
    for (const Case& k : cases) {
        c.unit->flags = k.unitFlags;
        c.unit->nation = k.nation;
        EXPECT_EQ(k.factor, MinPath::HazardFactor(k.flags, c))
            << k.flags << " " << k.unitFlags << " " << k.nation;
    }
    c.unit->flags = savedFlags;
    c.unit->nation = american;
}

TEST_F(MinPathTest, ReachableHexesCostWhatTheFloodPaidAndShowOneDearFirstStep) {
    Counter& c = Infantry(3, 3, 0);
    c.moved = 0;
    const int allowance = engine->MovementAllowance(c);
    engine->pdata.moveCost[TerrainForest][c.unit->mobility] = allowance + 5;
    Place(*engine, KitInfantry0, 5, 6); // the forest hex (5, 5) beside it
    const int second[1] = {1};
    std::vector<PathHex> flood;
    engine->ReachableHexes(5, 6, second, 1, flood);
    ASSERT_FALSE(flood.empty());
    EXPECT_EQ(5, flood[0].x);
    EXPECT_EQ(6, flood[0].y);
    bool forest = false;
    for (const PathHex& hex : flood) {
        if (hex.x == 5 && hex.y == 5) {
            forest = true;
            EXPECT_EQ(allowance + 5, hex.cost);
            EXPECT_EQ(0, hex.link);
        } else if (hex.link >= 0 && hex.y >= 3) { // clear of the river
            EXPECT_LE(hex.cost, allowance);
            EXPECT_EQ(2 * Steps(5, 6, hex.x, hex.y), hex.cost) << hex.x << "," << hex.y;
        }
    }
    EXPECT_TRUE(forest);
    // A moved unit sees only what its movement reaches.
    engine->TopCounter(5, 6)->moved = 1;
    engine->ReachableHexes(5, 6, second, 1, flood);
    EXPECT_TRUE(
        std::none_of(flood.begin(), flood.end(), [](const PathHex& h) { return h.x == 5 && h.y == 5; }));
    const PathHex& last = flood.back();
    MinPath::PathFrom(path, flood, 5, 6, last.x, last.y);
    const std::vector<HexPair> hexes = Hexes(path);
    EXPECT_EQ(static_cast<size_t>(last.cost / 2 + 1), hexes.size());
    EXPECT_TRUE(Connected(hexes));
    MinPath::PathFrom(path, flood, 5, 6, 8, 3);
    EXPECT_EQ(nullptr, path.head);
}

// The overlay offers every hex that the movement left pays for exactly, nothing dearer, and never a hex
// of known enemy units.
TEST_F(MinPathTest, ReachableHexesTakeTheExactAllowanceAndNoKnownEnemy) {
    Infantry(3, 3, 4);
    Place(*engine, KitInfantry1, 3, 2);
    std::vector<PathHex> flood;
    engine->ReachableHexes(3, 3, first, 1, flood);
    EXPECT_FALSE(
        std::any_of(flood.begin(), flood.end(), [](const PathHex& h) { return h.x == 3 && h.y == 2; }));
    bool exact = false;
    for (const PathHex& hex : flood) {
        EXPECT_LE(hex.cost, 4) << hex.x << "," << hex.y;
        exact = exact || (hex.x == 3 && hex.y == 5 && hex.cost == 4);
    }
    EXPECT_TRUE(exact) << "two clear steps for the four points left";
}

TEST_F(MinPathTest, TheLegacyFloodReachesOpenGroundAndStopsNearestToWater) {
    Infantry(5, 3, 20);
    GlobalRandom().SetSeed(14);
    EXPECT_EQ(0, engine->LegacyFastPath(5, 3, 2, 6, first, 1, path, false, true));
    std::vector<HexPair> hexes = Hexes(path);
    EXPECT_TRUE(Connected(hexes));
    EXPECT_EQ(2, hexes.back().x);
    EXPECT_EQ(6, hexes.back().y);
    EXPECT_EQ(static_cast<size_t>(HexDistance(5, 3, 2, 6) + 1), hexes.size());
    // Water cannot be entered: the route ends beside it.
    EXPECT_EQ(1, engine->LegacyFastPath(5, 3, 8, 3, first, 1, path, false, true));
    hexes = Hexes(path);
    EXPECT_TRUE(Connected(hexes));
    EXPECT_EQ(1, HexDistance(hexes.back().x, hexes.back().y, 8, 3));
}

} // namespace

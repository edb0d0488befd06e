// The prices a path search keeps for itself: the step prices it reuses within one search and the
// allowance of the stack it searches for. Nothing may outlive the search: the next search, or the
// next move, must see the map as it is then.
#include "MoveSupport.h"

#include <functional>
#include <vector>

namespace {

using namespace move_test;
using D = DirectionSet;

bool Steps(const HexPositions& route, HexPair from, HexPair to) {
    for (const ListNode<HexPair>* node = route.head; node && node->next; node = node->next) {
        const HexPair a = node->value;
        const HexPair b = node->next->value;
        if (a.x == from.x && a.y == from.y && b.x == to.x && b.y == to.y)
            return true;
    }
    return false;
}

HexPair Last(const HexPositions& route) {
    HexPair last{-1, -1};
    for (const ListNode<HexPair>* node = route.head; node; node = node->next)
        last = node->value;
    return last;
}

// A river between columns 3 and 4 from top to bottom, with a heavy bridge near the top and one near
// the bottom; infantry west of it, in travel mode for the searches, with its whole allowance.
class PathPricesTest : public MoveFixture {
protected:
    void SetUp() override {
        MoveFixture::SetUp();
        UseNeutralAssaultGround(*engine);
        for (int y = 0; y < KitHeight; ++y) {
            for (const int direction : {D::UpRight, D::DownRight}) {
                int nx = 0;
                int ny = 0;
                if (engine->Adjacent(direction, 3, y, nx, ny))
                    Side(3, y, direction, FeatureRiver);
            }
        }
        Side(3, 2, D::DownRight, FeatureHvyBridge);
        Side(3, 6, D::DownRight, FeatureHvyBridge);
        Place(*engine, KitInfantry0, 1, 2);
        engine->FirstScan();
    }

    void TearDown() override {
        ListFreeAll(route);
        MoveFixture::TearDown();
    }

    const int first[1] = {1};
    HexPositions route;
};

TEST_F(PathPricesTest, ABridgeBlownBetweenTwoSearchesOfOnePhaseIsNotCrossedByTheSecond) {
    const HexPair north{3, 2};
    const HexPair northBank{4, 2};
    const HexPair south{3, 6};
    const HexPair southBank{4, 6};
    const HexPair target{6, 2};
    struct Search {
        const char* name;
        std::function<int(Control&, HexPositions&)> run;
    };
    const UnitItem& kind = *engine->TopCounter(1, 2)->unit;
    const std::vector<Search> searches = {
        {"fast",
         [&](Control& e, HexPositions& out) { return e.FastPath(1, 2, 6, 2, first, 1, out, true, true); }},
        {"slow",
         [&](Control& e, HexPositions& out) { return e.SlowPath(1, 2, 6, 2, first, 1, out, true, true); }},
        {"fast by kind", [&](Control& e, HexPositions& out) { return e.FastPath(1, 2, 6, 2, kind, out); }},
        {"slow by kind", [&](Control& e, HexPositions& out) { return e.SlowPath(1, 2, 6, 2, kind, out); }},
    };
    for (const Search& search : searches) {
        engine->SetBridgeDamage(north.x, north.y, 0);
        ASSERT_EQ(0, search.run(*engine, route)) << search.name;
        EXPECT_TRUE(Steps(route, north, northBank)) << search.name;
        engine->SetBridgeDamage(north.x, north.y, D::DownRight);
        ASSERT_EQ(0, search.run(*engine, route)) << search.name;
        EXPECT_FALSE(Steps(route, north, northBank)) << search.name;
        EXPECT_TRUE(Steps(route, south, southBank)) << search.name;
        EXPECT_EQ(target.x, Last(route).x) << search.name;
        EXPECT_EQ(target.y, Last(route).y) << search.name;
    }
    // The greedy flood crosses by the northern bridge only while it stands.
    engine->SetBridgeDamage(north.x, north.y, 0);
    engine->LegacyFastPath(1, 2, 6, 2, first, 1, route, true, true);
    EXPECT_TRUE(Steps(route, north, northBank));
    engine->SetBridgeDamage(north.x, north.y, D::DownRight);
    engine->LegacyFastPath(1, 2, 6, 2, first, 1, route, true, true);
    EXPECT_FALSE(Steps(route, north, northBank));
}

TEST_F(PathPricesTest, ASearchLetsGoOfTheAllowanceItHeldForItsStack) {
    std::vector<PathHex> flood;
    const std::vector<std::function<void()>> searches = {
        [&] { engine->FastPath(1, 2, 6, 2, first, 1, route, true, true); },
        [&] { engine->LegacyFastPath(1, 2, 6, 2, first, 1, route, true, true); },
        [&] { engine->ReachableHexes(1, 2, first, 1, flood); },
    };
    for (size_t i = 0; i < searches.size(); ++i) {
        searches[i]();
        // The stack's prototype changes after the search: its allowance follows.
        engine->prototype.flags |= CounterRail;
        Counter fresh = engine->prototype;
        EXPECT_EQ(engine->MovementAllowance(fresh), engine->MovementAllowance(engine->prototype)) << i;
        EXPECT_EQ(2 * engine->pdata.railAllowance, engine->MovementAllowance(engine->prototype)) << i;
    }
}

} // namespace

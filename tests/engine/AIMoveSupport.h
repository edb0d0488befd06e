#pragma once
// The A/I movers' fixture: the kit's open ground with the movement tests' cost table, side 0 to move,
// fresh generators from a counted seed, a path search clock that stands still, and orders, enemies and
// neighbours by danger.
#include "AIGridSupport.h"
#include "MoveSupport.h"

#include <gtest/gtest.h>

namespace ai_move_test {

using namespace ai_grid_test;

class AIMoveFixture : public AIGridFixture {
protected:
    void SetUp() override {
        AIGridFixture::SetUp();
        Prepare();
        qx::SetFreshSeedSource([this] { return seed_++; });
    }
    void TearDown() override {
        qx::SetFreshSeedSource(nullptr);
        ListFreeAll(path);
        AIGridFixture::TearDown();
    }

    void OpenGround() {
        AIGridFixture::OpenGround();
        Prepare();
    }

    // The organisation's order to the destination, its box the whole map; it becomes the current order.
    Order& GiveOrder(int itemId, int x, int y, uint32_t flags = 0, HexPair hqAt = HexPair{}) {
        Order order(KitItem(*engine, itemId), x, y, 0, KitWidth - 1, 0, KitHeight - 1, Counter(), hqAt.x,
                    hqAt.y, flags);
        engine->AddNewOrder(order, false);
        Order* current = engine->CurrentOrder();
        EXPECT_NE(nullptr, current);
        return *current;
    }

    // An enemy at the hex, the grids rebuilt.
    void Enemy(int x, int y, int unitId = KitInfantry1) {
        Place(*engine, unitId, x, y);
        engine->MakeGradient();
    }

    // The first neighbour of the hex with the least (toward) or the greatest (away) danger.
    HexPair Neighbour(int x, int y, bool toward) const {
        HexPair best;
        int bestDanger = 0;
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int nx, ny;
            if (!engine->Adjacent(d, x, y, nx, ny))
                continue;
            const int value = engine->danger(nx, ny);
            if (best.x == -1 || (toward ? value < bestDanger : value > bestDanger)) {
                best = HexPair{nx, ny};
                bestDanger = value;
            }
        }
        return best;
    }

    // The hex the path ends at; none for an empty path.
    HexPair LastOfPath() const {
        const ListNode<HexPair>* last = path.head ? ListNodeAt(path, 0) : nullptr;
        return last ? last->value : HexPair{};
    }

    HexPositions path;
    uint32_t seed_ = 1;

private:
    void Prepare() {
        move_test::UseKitMoveCosts(engine->pdata);
        engine->solver.SetClock([] { return int64_t{0}; });
    }
};

// The movers' fixture with the A/I log kept, and the outputs of a mover that acts on units.
class LoggedMoverFixture : public AIMoveFixture {
protected:
    void SetUp() override {
        AIMoveFixture::SetUp();
        qx::SetLogPaths(folder / "error.log", "", folder / "ai.log");
    }

    // The A/I log's lines that hold the text, each from the text on.
    std::vector<std::string> AILines(const std::string& text) const {
        return base_test::LinesHolding(folder / "ai.log", text);
    }

    int units[128] = {};
    int count = 0;
};

} // namespace ai_move_test

#pragma once
// An engine for the A/I's orders: the kit's parameter data with a plain movement cost table and its
// header over an open map of any size, an order of battle with two divisions a side, each with its HQ,
// a rifle and a tank battalion; the A/I log kept for the test to read, side 0 to move in the Movement
// phase.
#include "EngineKit.h"
#include "Item.h"
#include "Logging.h"
#include "Pdata.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Hexes compare and print in the tests' expectations.
inline bool operator==(const HexPair& a, const HexPair& b) {
    return a.x == b.x && a.y == b.y;
}

inline std::ostream& operator<<(std::ostream& out, const HexPair& hex) {
    return out << hex.x << "," << hex.y;
}

namespace ai_orders_test {

using namespace engine_test;

enum OrdersUnit {
    Army0 = 1,
    ArmyHQ0 = 2,
    DivA0 = 3,
    DivAHQ0 = 4,
    DivAInf0 = 5,
    DivAArm0 = 6,
    DivB0 = 7,
    DivBHQ0 = 8,
    DivBInf0 = 9,
    DivBArm0 = 10,
    Army1 = 11,
    ArmyHQ1 = 12,
    DivA1 = 13,
    DivAHQ1 = 14,
    DivAInf1 = 15,
    DivAArm1 = 16,
    DivB1 = 17,
    DivBHQ1 = 18,
    DivBInf1 = 19,
    DivBArm1 = 20
};

inline const char* const OrdersOrderOfBattle =
    "2\n"
    "American A 1 0 1st Army\n"
    "  Begin\n"
    "  A. 2 HQ MOT 10 5 0 1 0 2 8 0 0 1 0 4 0 12 0 Army HQ, Staff\n"
    "  D 3 0 1st Infantry Division\n"
    "    Begin\n"
    "    D. 4 HQ MOT 8 5 0 1 0 1 6 0 0 1 0 3 0 12 0 Division HQ, Staff\n"
    "    B. 5 INF FT 600 4 0 1 0 6 1 0 0 1 0 5 6 4 0 1st Battalion, Rifles\n"
    "    B. 6 ARM TRK 30 4 12 3 0 8 2 0 0 1 0 10 8 10 0 70th Tank Battalion, M4\n"
    "    End\n"
    "  D 7 0 2nd Infantry Division\n"
    "    Begin\n"
    "    D. 8 HQ MOT 8 5 0 1 0 1 6 0 0 1 0 3 0 12 0 Division HQ, Staff\n"
    "    B. 9 INF FT 600 4 0 1 0 6 1 0 0 1 0 5 6 4 0 9th Battalion, Rifles\n"
    "    B. 10 ARM TRK 30 4 12 3 0 8 2 0 0 1 0 10 8 10 0 741st Tank Battalion, M4\n"
    "    End\n"
    "  End\n"
    "German A 11 0 7th Army\n"
    "  Begin\n"
    "  A. 12 HQ MOT 10 5 0 1 0 2 8 0 0 1 0 4 0 12 0 Army HQ, Stab\n"
    "  D 13 0 352nd Infantry Division\n"
    "    Begin\n"
    "    D. 14 HQ MOT 8 5 0 1 0 1 6 0 0 1 0 3 0 12 0 Division HQ, Stab\n"
    "    B. 15 INF FT 500 3 0 1 0 6 1 0 0 1 0 5 6 4 0 I/914, Grenadiers\n"
    "    B. 16 ARM TRK 20 4 12 3 0 8 2 0 0 1 0 10 8 10 0 I/3 Panzer, PzIV\n"
    "    End\n"
    "  D 17 0 716th Infantry Division\n"
    "    Begin\n"
    "    D. 18 HQ MOT 8 5 0 1 0 1 6 0 0 1 0 3 0 12 0 Division HQ, Stab\n"
    "    B. 19 INF FT 500 3 0 1 0 6 1 0 0 1 0 5 6 4 0 I/726, Grenadiers\n"
    "    B. 20 ARM TRK 20 4 12 3 0 8 2 0 0 1 0 10 8 10 0 II/3 Panzer, PzIV\n"
    "    End\n"
    "  End\n";

class OrdersFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        qx::SetLogPaths(folder / "error.log", "", folder / "ai.log");
        qx::_loglevel = 1;
        qx::SetFreshSeedSource([seed = 4711u]() mutable { return seed += 7919; });
        Open(20, 12);
    }
    void TearDown() override {
        qx::SetFreshSeedSource(nullptr);
        EngineFixture::TearDown();
    }

    // A fresh engine on an all-Clear map of the size, with the orders' order of battle.
    void Open(int width, int height) {
        engine = std::make_unique<Control>();
        BuildKit(*engine);
        engine->ob.Clear();
        std::istringstream text(OrdersOrderOfBattle);
        if (!engine->ob.Read(text))
            ADD_FAILURE() << "the order of battle does not read";
        engine->Resize(width, height);
        engine->SizeGrids();
        engine->AllocateAll();
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                engine->HexAt(x, y) = Hex();
        }
        engine->side = 0;
        engine->phase = MovementPhase;
        SetMoveCosts(engine->pdata);
        engine->MakeGradient();
    }

    // Every mobility pays 2 a hex and 1 along roads; Water and Impassable close the hex to land units.
    static void SetMoveCosts(Pdata& pdata) {
        for (int m = 0; m < Pdata::Mobilities; ++m) {
            for (int t = 0; t < Pdata::Terrains; ++t)
                pdata.moveCost[t][m] = 2;
            pdata.moveCost[TerrainWater][m] = m == MobilityNAV ? 1 : 0;
            pdata.moveCost[TerrainImpassable][m] = 0;
            for (int f = 0; f < Pdata::Features; ++f)
                pdata.moveCost[Pdata::Terrains + f][m] = -1;
            for (int f : {FeatureSecondary, FeaturePrimary, FeatureRail, FeatureFord})
                pdata.moveCost[Pdata::Terrains + f][m] = 1;
        }
    }

    Item* ItemOf(int id) const { return engine->ob.FindItem(id); }

    Counter& Put(int unitId, int x, int y) { return Place(*engine, unitId, x, y); }

    void SetObjective(int x, int y, int type, int ownerSide, int points = 100) {
        Objective& objective = engine->objectives(x, y);
        objective.type = type;
        objective.points = points;
        objective.nation = ItemOf(ownerSide == 0 ? Army0 : Army1)->nation;
    }

    const Order* OrderOf(int id) const {
        return OrderSet::Find(ItemOf(id), engine->orders[AI::OrderSide(ItemOf(id))]);
    }

    HexPair DestinationOf(int id) const {
        const Order* order = OrderOf(id);
        return order ? order->destination : HexPair{-100, -100};
    }

    // The A/I log's lines that hold the text, each from the text on.
    std::vector<std::string> AILines(const std::string& text) const {
        return base_test::LinesHolding(folder / "ai.log", text);
    }
};

} // namespace ai_orders_test

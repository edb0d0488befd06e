// The supply flood, isolated units and their report on the kit's map.
#include "Isolation.h"

#include "MoveSupport.h"

#include <functional>
#include <string>

namespace {

using namespace move_test;

class IsolationTest : public MoveFixture {
protected:
    void SetUp() override {
        MoveFixture::SetUp();
        engine->side = 0;
    }

    // Column 4 closed to supply: the map's east is cut off from its west.
    void Wall() {
        for (int y = 0; y < KitHeight; ++y)
            engine->SetHexFlag(4, y, HexImpassable);
    }

    std::string Report() {
        ListFreeAll(changed);
        return engine->IsolationReport(changed).c_str();
    }

    void TearDown() override {
        ListFreeAll(changed);
        MoveFixture::TearDown();
    }

    HexPositions changed;
};

TEST_F(IsolationTest, WithoutSourcesTheMapEdgesSupplyAtTheSupplyLevelWithoutLoss) {
    engine->supplyLevel[0] = 60;
    engine->optionFlags |= OptionVirtualSupplyTrucks; // no decay from map edges all the same
    Place(*engine, KitInfantry0, 3, 4);
    Place(*engine, KitInfantry0, 6, 2);
    EXPECT_EQ("", Report());
    EXPECT_EQ(6000, engine->supply(3, 4));
    EXPECT_EQ(60, engine->IsolationLevel(6, 2));
    // Hexes not held by the side keep no value.
    EXPECT_EQ(0, engine->supply(5, 5));
}

TEST_F(IsolationTest, VirtualTrucksLoseTwiceTheStepCostPerHexButNeverBelowOne) {
    engine->optionFlags |= OptionVirtualSupplyTrucks;
    engine->pdata.moveCost[TerrainClear][MobilityMOT] = 20;
    engine->supplySources(0, 3).side = 0;
    engine->supplySources(0, 3).value = 1; // 100
    const HexPair near = Next(0, 3, DirectionSet::Down);
    Place(*engine, KitInfantry0, near.x, near.y);
    Place(*engine, KitInfantry0, 7, 6);
    const int step = engine->SupplyStepCost(0, 3, near.x, near.y);
    EXPECT_EQ(40, step);
    EXPECT_EQ("", Report());
    EXPECT_EQ(100 - step, engine->supply(near.x, near.y));
    EXPECT_EQ(1, engine->supply(7, 6));
    EXPECT_EQ(1, engine->IsolationLevel(7, 6));
    // Without the rule every reached hex has the source's value.
    engine->optionFlags &= ~OptionVirtualSupplyTrucks;
    Report();
    EXPECT_EQ(100, engine->supply(7, 6));
}

// Supply crosses the river below (4, 1) by a crossing or a ferry, never over a bridge wired by its own
// side, and freely once the river is frozen.
TEST_F(IsolationTest, SupplyCrossesARiverByFerryOrCrossing) {
    struct Row {
        const char* name;
        std::function<void(Control&)> setup;
        int condition;
        bool down;
        bool up;
    };
    const Row rows[] = {
        {"the river", [](Control&) {}, ConditionNormal, false, false},
        {"a ferry", [](Control& e) { e.SetFerry(4, 1, DirectionSet::Down); }, ConditionNormal, true, true},
        {"a heavy bridge",
         [](Control& e) {
             e.HexAt(4, 1).features[FeatureHvyBridge] |= DirectionSet::Down;
             e.MirrorFeature(4, 1, DirectionSet::Down);
         },
         ConditionNormal, true, true},
        {"a bridge wired by the side in supply",
         [](Control& e) {
             e.HexAt(4, 1).features[FeatureHvyBridge] |= DirectionSet::Down;
             e.MirrorFeature(4, 1, DirectionSet::Down);
             e.pdata.wiredBridgeSide = 0;
             e.SetWiredBridge(4, 1, DirectionSet::Down);
         },
         ConditionNormal, false, false},
        {"the frozen river", [](Control&) {}, ConditionFrozen, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine->HexAt(4, 1).features[FeatureHvyBridge] = 0;
        engine->HexAt(4, 2).features[FeatureHvyBridge] = 0;
        engine->SetFerry(4, 1, 0);
        engine->SetWiredBridge(4, 1, 0);
        engine->pdata.wiredBridgeSide = -1;
        row.setup(*engine);
        engine->condition = row.condition;
        EXPECT_EQ(engine->SupplyLinkOK(4, 1, 4, 2), row.down);
        EXPECT_EQ(engine->SupplyLinkOK(4, 2, 4, 1), row.up);
    }
    EXPECT_FALSE(engine->SupplyLinkOK(4, 1, 4, 3)) << "not adjacent";
}

TEST_F(IsolationTest, EnemiesZonesOfControlAndMinesBlockSupply) {
    Place(*engine, KitInfantry1, 6, 3);
    const HexPair zoc = Next(6, 3, DirectionSet::Down);
    EXPECT_FALSE(engine->SupplyPassable(6, 3, 0));
    EXPECT_FALSE(engine->SupplyPassable(zoc.x, zoc.y, 0));
    EXPECT_TRUE(engine->SupplyPassable(zoc.x, zoc.y, 1));
    EXPECT_TRUE(engine->SupplyPassable(2, 5, 0));
    engine->SetHexFlag(2, 5, HexMines1);
    EXPECT_FALSE(engine->SupplyPassable(2, 5, 0));
    engine->SetHexFlag(2, 5, HexBreach);
    EXPECT_TRUE(engine->SupplyPassable(2, 5, 0));
    // A unit ringed by enemy zones of control is cut off from the edges.
    Place(*engine, KitInfantry0, 6, 4);
    for (int d : {DirectionSet::DownRight, DirectionSet::Down, DirectionSet::DownLeft, DirectionSet::UpLeft,
                  DirectionSet::UpRight}) {
        const HexPair ring = Next(6, 4, d);
        Place(*engine, KitInfantry1, ring.x, ring.y);
    }
    const std::string report = Report();
    EXPECT_NE(std::string::npos, report.find("*** The following units are isolated ***\n"));
    EXPECT_TRUE(engine->TopCounter(6, 4)->flags & CounterIsolated);
}

TEST_F(IsolationTest, FreeEngineersPassSupplyOnOnceInColumnOrder) {
    Wall();
    engine->supplySources(1, 3).side = 0;
    engine->supplySources(1, 3).value = 1;
    for (const HexPair& at : {HexPair{3, 3}, HexPair{4, 3}}) {
        Counter& engineer = Place(*engine, KitEngineer0, at.x, at.y);
        engineer.flags |= CounterSetUp; // engineers of this era need their boats to be free
    }
    Place(*engine, KitInfantry0, 5, 3);
    Place(*engine, KitInfantry0, 6, 3);
    Report();
    EXPECT_EQ(100, engine->supply(4, 3));
    EXPECT_EQ(100, engine->supply(5, 3));
    EXPECT_EQ(0, engine->supply(6, 3));
    EXPECT_TRUE(engine->TopCounter(6, 3)->flags & CounterIsolated);
    EXPECT_FALSE(engine->TopCounter(5, 3)->flags & CounterIsolated);
}

TEST_F(IsolationTest, TheReportListsIsolatableUnitsAndTheHexesThatChanged) {
    Wall();
    engine->supplySources(1, 3).side = 0;
    engine->supplySources(1, 3).value = 1;
    Place(*engine, KitInfantry0, 6, 2);
    Counter& kept = Place(*engine, KitArmour0, 7, 5);
    kept.unit->flags |= 0x20000; // never isolated
    const std::string infantry = KitUnitItem(*engine, KitInfantry0)->name.c_str();
    EXPECT_EQ("*** The following units are isolated ***\n    " + infantry + " at (6,2)\n", Report());
    ASSERT_NE(nullptr, changed.head);
    EXPECT_EQ(6, changed.head->value.x);
    EXPECT_EQ(nullptr, changed.head->next);
    EXPECT_FALSE(kept.flags & CounterIsolated);
    // Nothing changes the second time: no hex listed.
    Report();
    EXPECT_EQ(nullptr, changed.head);
    // Supplied again, the flag clears and the hex is listed.
    for (int y = 0; y < KitHeight; ++y)
        engine->ClearHexFlag(4, y, HexImpassable);
    EXPECT_EQ("", Report());
    EXPECT_FALSE(engine->TopCounter(6, 2)->flags & CounterIsolated);
    ASSERT_NE(nullptr, changed.head);
    EXPECT_EQ(6, changed.head->value.x);
}

} // namespace

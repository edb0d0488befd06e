// The supply flood, isolated units and their report on the kit's map.
#include "Isolation.h"

#include "MoveSupport.h"
#include "SupplyScan.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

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

// Random battles over water, rivers and canals with bridges, fords, ferries, wired and blown bridges,
// laid bridges, roads and trails through water, mines, breaches, impassable hexes and flags, under
// every ground condition, with and without sources and virtual trucks. The report reads the links
// through what it prepared once per map; the rules read hex by hex must supply the same hexes, also
// after the map, the ground and the crossings change between two reports.
class RandomSupplyTest : public IsolationTest, public ::testing::WithParamInterface<unsigned> {
protected:
    static constexpr int Width = 16;
    static constexpr int Height = 12;

    void SetUp() override {
        IsolationTest::SetUp();
        random_.seed(GetParam());
        engine->Resize(Width, Height);
        for (int x = 0; x < Width; ++x) {
            for (int y = 0; y < Height; ++y)
                engine->HexAt(x, y) = Hex();
        }
        engine->SizeGrids();
        for (int x = 0; x < Width; ++x) {
            for (int y = 0; y < Height; ++y)
                RandomHex(x, y);
        }
        const int units[] = {KitInfantry0, KitArmour0, KitEngineer0, KitSupply0,  KitHelicopter0,
                             KitInfantry1, KitArmour1, KitAntiTank1, KitPartisan1};
        const int count = 10 + Draw(30);
        for (int i = 0; i < count; ++i) {
            Counter& counter = Place(*engine, units[Draw(std::size(units))], Draw(Width), Draw(Height));
            counter.facing = DirectionSet::FromIndex(Draw(6));
            if (Chance(30))
                counter.flags |= CounterHasBridge;
            if (Chance(50))
                counter.flags |= CounterSetUp;
        }
        engine->side = Draw(2);
        engine->supplyLevel[0] = 1 + Draw(100);
        engine->supplyLevel[1] = 1 + Draw(100);
        const int sources = Chance(30) ? 0 : 1 + Draw(4);
        for (int i = 0; i < sources; ++i) {
            SupplySource& source = engine->supplySources(Draw(Width), Draw(Height));
            source.side = Draw(2);
            source.value = 1 + Draw(100);
        }
        if (Chance(50))
            engine->optionFlags |= OptionVirtualSupplyTrucks;
        engine->pdata.wiredBridgeSide = Draw(3) - 1;
        engine->condition = Draw(5);
    }

    bool Chance(int percent) { return static_cast<int>(random_() % 100) < percent; }
    int Draw(size_t n) { return static_cast<int>(random_() % n); }
    DirectionSet Sides(int percent) {
        int set = 0;
        for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1)
            set |= Chance(percent) ? d : 0;
        return set;
    }

    void RandomHex(int x, int y) {
        Hex& hex = engine->HexAt(x, y);
        hex.terrain = Chance(20) ? TerrainWater : Chance(4) ? TerrainImpassable : Draw(TerrainCount);
        const int features[] = {FeatureTrail,  FeatureSecondary, FeaturePrimary, FeatureRail,
                                FeatureStream, FeatureCanal,     FeatureRiver,   FeatureRiver,
                                FeatureFord,   FeatureLtBridge,  FeatureGully,   FeatureDike};
        for (int i = Draw(4); i > 0; --i) {
            const int feature = features[Draw(std::size(features))];
            const DirectionSet sides = Sides(30);
            for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
                if (sides.Contains(d))
                    Side(x, y, d, feature);
            }
        }
        const int flags[] = {HexMines1, HexBreach, HexImpassable, HexBridgeWired, HexBridgeDamaged};
        for (const int flag : flags) {
            if (Chance(5))
                engine->SetHexFlag(x, y, flag);
        }
        if (Chance(10))
            engine->SetBridgeDamage(x, y, Sides(30));
        if (Chance(10))
            engine->SetFerry(x, y, Sides(30));
        if (Chance(10))
            engine->SetWiredBridge(x, y, Sides(30));
    }

    void ExpectRulesSupply(const char* when) {
        Report();
        const HexGrid<int> expected = test_support::ScanSupply(*engine);
        for (int x = 0; x < Width; ++x) {
            for (int y = 0; y < Height; ++y)
                ASSERT_EQ(expected(x, y), engine->supply(x, y)) << when << " at " << x << ", " << y;
        }
    }

    std::mt19937 random_;
};

TEST_P(RandomSupplyTest, PreparedLinksSupplyAsTheRulesHexByHex) {
    ExpectRulesSupply("first report");
    // What the report prepared per map goes stale: terrain, watercourses and the ground condition.
    for (int i = 0; i < 6; ++i)
        RandomHex(Draw(Width), Draw(Height));
    engine->condition = (engine->condition + 1 + Draw(4)) % 5;
    ExpectRulesSupply("after the map and the ground changed");
    // What it reads as it runs: blown and built bridges, ferries, laid bridges, flags.
    for (int i = 0; i < 6; ++i) {
        const int x = Draw(Width);
        const int y = Draw(Height);
        engine->SetBridgeDamage(x, y, Sides(50));
        engine->SetFerry(x, y, Sides(50));
        engine->SetHexFlag(x, y, Chance(50) ? HexImpassable : HexBridgeDamaged);
        Counter& engineer = Place(*engine, Chance(50) ? KitEngineer0 : KitInfantry1, x, y);
        engineer.flags |= CounterHasBridge;
        engineer.facing = DirectionSet::FromIndex(Draw(6));
    }
    ExpectRulesSupply("after the crossings changed");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSupplyTest, ::testing::Range(1u, 61u));

// A frozen river no longer stops supply, and thaws again; water in place of land around a unit, made
// through the map, cuts it off.
TEST_F(IsolationTest, GroundConditionAndMapChangesRefreshThePreparedLinks) {
    engine->supplySources(1, 3).side = 0;
    engine->supplySources(1, 3).value = 1;
    Place(*engine, KitInfantry0, 7, 3);
    for (int y = 0; y < KitHeight; ++y) {
        Side(4, y, DirectionSet::UpRight, FeatureRiver);
        Side(4, y, DirectionSet::DownRight, FeatureRiver);
    }
    EXPECT_NE("", Report());
    engine->condition = ConditionFrozen;
    EXPECT_EQ("", Report());
    engine->condition = ConditionNormal;
    EXPECT_NE("", Report());
    // Land in the river's place: the banks lose the river with it.
    for (int y = 0; y < KitHeight; ++y) {
        engine->HexAt(4, y).features[FeatureRiver] = DirectionSet();
        engine->HexAt(5, y).features[FeatureRiver] = DirectionSet();
    }
    EXPECT_EQ("", Report());
    for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
        const HexPair ring = Next(7, 3, d);
        engine->HexAt(ring.x, ring.y).terrain = TerrainWater;
    }
    EXPECT_NE("", Report());
}

} // namespace

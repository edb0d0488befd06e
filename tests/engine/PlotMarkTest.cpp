// A side's target mark of a hex follows the counters of that side that plot the hex: set again from
// them when asked, cleared on every hex at once when the plans have been fired.
#include "EngineKit.h"
#include "UnitItem.h"

#include <gtest/gtest.h>

namespace {

using namespace engine_test;

class PlotMarkTest : public EngineFixture {};

int MarkOf(int side) {
    return side == 0 ? HexPlotMark0 : HexPlotMark1;
}

TEST_F(PlotMarkTest, TheMarkIsSetAgainOnlyFromThePlansOfTheSide) {
    struct Row {
        const char* name;
        int unit;
        bool plotted;       // the counter's plan flag
        HexPair plans;      // the hex its plan names
        uint32_t unitFlags; // added to the unit's flags
        int side;           // whose mark is asked for
        int markedBefore;   // marks the hex (5, 4) carries before
        int expected;       // marks it carries after
    };
    const HexPair target{5, 4};
    const Row rows[] = {
        {"a gun plotting the hex", KitArtillery0, true, target, 0, 0, 0, HexPlotMark0},
        {"the hex named without the plan flag", KitArtillery0, false, target, 0, 0, HexPlotMark0, 0},
        {"a plan on another hex", KitArtillery0, true, {6, 4}, 0, 0, HexPlotMark0, 0},
        {"an engineer's plan is a bridge", KitEngineer0, true, target, 0, 0, HexPlotMark0, 0},
        {"a bridge engineer's plan", KitArtillery0, true, target, UnitBridgeEngineer, 0, 0, 0},
        {"the other side's plan", KitArmour1, true, target, 0, 0, HexPlotMark1, HexPlotMark1},
        {"the other side's mark stays", KitArtillery0, true, target, 0, 1, HexPlotMark0 | HexPlotMark1,
         HexPlotMark0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ListFreeAll(engine->stacks(2, 5));
        UnitItem& unit = *KitUnitItem(*engine, row.unit);
        const uint32_t savedFlags = unit.flags;
        unit.flags |= row.unitFlags;
        Counter& counter = Place(*engine, row.unit, 2, 5);
        counter.flags = row.plotted ? uint32_t{CounterPlotted} : 0u;
        counter.plotted = row.plans;
        engine->ClearHexFlag(target.x, target.y, HexPlotMark0 | HexPlotMark1);
        engine->SetHexFlag(target.x, target.y, row.markedBefore);
        engine->UpdatePlotMark(target.x, target.y, row.side);
        EXPECT_EQ(engine->HexFlags(target.x, target.y) & (HexPlotMark0 | HexPlotMark1), row.expected);
        unit.flags = savedFlags;
    }
}

TEST_F(PlotMarkTest, HexesOffTheMapAndUnknownSidesChangeNothing) {
    Counter& gun = Place(*engine, KitArtillery0, 2, 5);
    gun.flags |= CounterPlotted;
    gun.plotted = HexPair{5, 4};
    engine->SetHexFlag(0, 0, HexPlotMark0);
    for (const HexPair hex : {HexPair{-1, 4}, HexPair{5, -1}, HexPair{KitWidth, 4}, HexPair{5, KitHeight}})
        engine->UpdatePlotMark(hex.x, hex.y, 0);
    engine->UpdatePlotMark(5, 4, 2);
    engine->ClearPlotMarks(-1);
    EXPECT_FALSE(engine->HexFlag(5, 4, HexPlotMark0 | HexPlotMark1));
    EXPECT_TRUE(engine->HexFlag(0, 0, HexPlotMark0));
}

TEST_F(PlotMarkTest, ClearingASideTakesItsMarkFromEveryHexAndLeavesTheOther) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        for (int x = 0; x < KitWidth; ++x)
            for (int y = 0; y < KitHeight; ++y)
                engine->SetHexFlag(x, y, HexPlotMark0 | HexPlotMark1 | HexTrench);
        engine->ClearPlotMarks(side);
        for (int x = 0; x < KitWidth; ++x)
            for (int y = 0; y < KitHeight; ++y)
                ASSERT_EQ(engine->HexFlags(x, y) & (HexPlotMark0 | HexPlotMark1 | HexTrench),
                          MarkOf(1 - side) | HexTrench);
    }
}

} // namespace

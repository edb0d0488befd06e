// The engine chain and the Units layer's life cycle: construction, Clear, SizeGrids, ClearGrids.
#include "AI.h"
#include "AIAir.h"
#include "AIAssault.h"
#include "AIFire.h"
#include "AIMove.h"
#include "AirMine.h"
#include "Ammo.h"
#include "Assault.h"
#include "CheckFire.h"
#include "Column.h"
#include "EngineKit.h"
#include "Fatigue.h"
#include "Isolation.h"
#include "MinPath.h"
#include "Move.h"
#include "Scenario.h"
#include "Sight.h"
#include "Spotted.h"
#include "Target.h"
#include "TripFire.h"
#include "Undo.h"
#include "Unknown.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <type_traits>

namespace {

using namespace engine_test;

// Most basic first; each layer derives from the one before it.
static_assert(std::is_base_of_v<Map, Units> && std::is_base_of_v<Phase, Units>);
// std::is_base_of also accepts an indirect base, so a new layer slipped between two of these still
// compiles. Swapping two layers or cutting one out of the chain stops the build here. A new layer
// therefore needs its own pair added by hand, or its place in the order goes unchecked.
static_assert(std::is_base_of_v<Units, Count> && std::is_base_of_v<Count, Undo> &&
              std::is_base_of_v<Undo, Unknown> && std::is_base_of_v<Unknown, Fatigue> &&
              std::is_base_of_v<Fatigue, Sight> && std::is_base_of_v<Sight, Spotted> &&
              std::is_base_of_v<Spotted, Move> && std::is_base_of_v<Move, CheckFire> &&
              std::is_base_of_v<CheckFire, Target> && std::is_base_of_v<Target, AirMine> &&
              std::is_base_of_v<AirMine, Assault> && std::is_base_of_v<Assault, TripFire> &&
              std::is_base_of_v<TripFire, Isolation> && std::is_base_of_v<Isolation, Ammo> &&
              std::is_base_of_v<Ammo, Scenario> && std::is_base_of_v<Scenario, MinPath> &&
              std::is_base_of_v<MinPath, Column> && std::is_base_of_v<Column, AI> &&
              std::is_base_of_v<AI, AIAssault> && std::is_base_of_v<AIAssault, AIAir> &&
              std::is_base_of_v<AIAir, AIFire> && std::is_base_of_v<AIFire, AIMove> &&
              std::is_base_of_v<AIMove, Control>);
// Deleting an engine through a Units pointer is defined only with a virtual destructor. Declared
// on Units, it makes the destructors of all layers down to Control virtual as well.
static_assert(std::has_virtual_destructor_v<Units>);

class UnitsLayerTest : public EngineFixture {};

// Builds an engine with no scenario read into it and checks the values it starts from. Loading
// code can rely on these for whatever a scenario leaves alone.
TEST_F(UnitsLayerTest, ANewEngineHoldsTheEmptyDefaults) {
    // The default visibility is static, shared by engines rather than kept in one, so it is saved
    // here and put back once the new engine stands. Otherwise the 7 would leak into later tests
    // that compare with Units::DefaultVisibility().
    const int saved = Units::DefaultVisibility();
    Units::SetDefaultVisibility(7);
    Control fresh;
    // Restored before the checks on purpose: the engine must still show 7 below, which proves that
    // it took the default over while it was constructed and does not look it up on each read.
    Units::SetDefaultVisibility(saved);
    EXPECT_EQ(Units::FormatVersion(), 29);
    EXPECT_EQ(fresh.formatVersion, 29);
    // The map starts as a single hex and not as an empty grid, so (0, 0) is a valid position, and
    // the only one, for the grid checks that follow.
    EXPECT_EQ(fresh.width * fresh.height, 1);
    EXPECT_EQ(fresh.stacks.Width(), 1);
    EXPECT_EQ(fresh.supplyLevel[0], 100);
    EXPECT_EQ(fresh.supplyLevel[1], 100);
    EXPECT_EQ(fresh.visibilityMin, 1);
    EXPECT_EQ(fresh.visibilityMax, 7);
    EXPECT_EQ(fresh.visibility, 7);
    EXPECT_TRUE(fresh.corpsAttachments);
    // Sides are numbered 0 and 1, so -1 marks a source that belongs to nobody. A zeroed cell would
    // instead give side 0 a supply source in every hex.
    EXPECT_EQ(fresh.supplySources(0, 0).side, -1);
    EXPECT_EQ(fresh.samSites(0, 0).side, -1);
    EXPECT_EQ(fresh.objectives(0, 0).type, ObjectiveNone);
    EXPECT_FALSE(fresh.ForcesInHex(0, 0));
    EXPECT_FALSE(fresh.IsAIFogOfWar(0));
    EXPECT_FALSE(fresh.IsAIControlled(1));
    for (int state : fresh.surrender)
        EXPECT_EQ(state, SurrenderNone);
}

// Reads the whole kit scenario first, so that Clear has something to remove, then checks both
// halves of its contract: what belongs to the map and the order of battle stays, what belongs to
// the battle goes.
TEST_F(UnitsLayerTest, ClearEmptiesTheBattleButKeepsMapOrderOfBattleAndModuleNames) {
    ASSERT_TRUE(ReadScenario(*engine, base_test::ReadText(ScenarioDataHome() + "/Scenarios/kit.scn")));
    Control& e = *engine;
    e.Clear();
    EXPECT_EQ(e.width, KitWidth);
    EXPECT_NE(e.ob.items.head, nullptr);
    EXPECT_STREQ(e.mapFile, "Scenarios\\kit.map");
    EXPECT_STREQ(e.aiFile, "");
    EXPECT_STREQ(e.title, "");
    EXPECT_EQ(e.turn, 1);
    EXPECT_EQ(e.supplyLevel[0], 100);
    // Compared with the maximum instead of a number, because the maximum itself comes from the
    // default visibility, which can be set.
    EXPECT_EQ(e.visibility, e.visibilityMax);
    EXPECT_EQ(e.surrender[0], SurrenderNone);
    EXPECT_EQ(e.losses[3], 0);
    EXPECT_EQ(e.groundFlags, 0u);
    // The lists hold different element types, so their heads are cast to const void* and one loop
    // can check them all. A new battle list on the engine has to be added here to be covered.
    for (const void* head :
         {static_cast<const void*>(e.scheduled.head), static_cast<const void*>(e.releases.head),
          static_cast<const void*>(e.withdrawals.head), static_cast<const void*>(e.reinforcements[1].head),
          static_cast<const void*>(e.exited.head), static_cast<const void*>(e.eliminated.head),
          static_cast<const void*>(e.airUnits.head), static_cast<const void*>(e.airAvailability.head),
          static_cast<const void*>(e.reassignments.head), static_cast<const void*>(e.supplyVariations.head),
          static_cast<const void*>(e.preOrders.head), static_cast<const void*>(e.aiBridgeCommands.head),
          static_cast<const void*>(e.aiDeployHexes.head), static_cast<const void*>(e.strategies.head)})
        EXPECT_EQ(head, nullptr);
    // Spot checks on the grids: Clear must reset the cells inside them while the map keeps its
    // size, so hexes far from (0, 0) are still there to ask about.
    EXPECT_EQ(e.stacks(2, 2).head, nullptr);
    EXPECT_EQ(e.hexLists(5, 5).head, nullptr);
    EXPECT_EQ(e.supplySources(0, 0).side, -1);
    EXPECT_TRUE(e.bridgeDamage(4, 1).IsEmpty());
    EXPECT_EQ(e.objectives(6, 3).type, ObjectiveNone);
}

// Every member of the layer's table, spoiled and then cleared: each row takes its starting value.
TEST_F(UnitsLayerTest, ClearPutsEveryMemberBackRowByRow) {
    // The engine is used through a Units reference, so only members reachable from this layer can
    // be spoiled here. What later layers add is outside this test.
    Units& e = *engine;
    e.formatVersion = 12;
    e.title = "spoiled";
    e.aiFile = "spoiled.ai";
    // Sets all the bits, so that an option which Clear failed to drop would show up whichever bit
    // it uses.
    e.optionFlags = ~0;
    e.firstSide = 1;
    for (int side = 0; side < 2; ++side) {
        // 7 is neither 0 nor 100, the two starting values expected of these arrays, so an entry
        // that Clear skips cannot pass by chance.
        e.supplyLevel[side] = e.missileExperience[side] = e.persistentChemicalLimit[side] = 7;
        e.nonPersistentChemicalLimit[side] = e.nuclearLimit[side] = e.artilleryMineLimit[side] = 7;
        e.railCapacity[side] = 7;
    }
    e.groundFlags = GroundStorm | GroundEarlyTermination;
    std::fill(std::begin(e.victoryLevels), std::end(e.victoryLevels), 7);
    e.visibilityMin = e.visibilityMax = e.visibility = 2;
    e.visibilityTrend = -1;
    e.advantage = 7;
    e.condition = ConditionSnow;
    e.bestCondition = ConditionSoft;
    e.worstCondition = ConditionFrozen;
    std::fill(std::begin(e.losses), std::end(e.losses), 7);
    std::fill(std::begin(e.lossValues), std::end(e.lossValues), 7);
    std::fill(std::begin(e.surrender), std::end(e.surrender), SurrenderDone);
    e.corpsAttachments = false;
    // One field stands for the whole parameter block: dawn goes from 1 back to its default of 4
    // only if Clear restores the parameter data too.
    e.pdata.dawn = 1;

    e.Clear();
    struct Row {
        const char* member;
        int value;
        int expected;
    };
    // Each row copies its member's value when the table is built, so the table has to come after
    // Clear. Built earlier, it would hold the spoiled values. The name goes into the failure
    // message, as the check in the loop cannot tell the members apart.
    const Row rows[] = {
        {"format version", e.formatVersion, 29},
        {"title", static_cast<int>(std::strlen(e.title)), 0},
        {"option flags", static_cast<int>(e.optionFlags), 0},
        {"first side", e.firstSide, 0},
        {"supply level 0", e.supplyLevel[0], 100},
        {"supply level 1", e.supplyLevel[1], 100},
        {"missile experience 0", e.missileExperience[0], 0},
        {"missile experience 1", e.missileExperience[1], 0},
        {"persistent chemical limit 0", e.persistentChemicalLimit[0], 0},
        {"persistent chemical limit 1", e.persistentChemicalLimit[1], 0},
        {"non-persistent chemical limit 0", e.nonPersistentChemicalLimit[0], 0},
        {"non-persistent chemical limit 1", e.nonPersistentChemicalLimit[1], 0},
        {"nuclear limit 0", e.nuclearLimit[0], 0},
        {"nuclear limit 1", e.nuclearLimit[1], 0},
        {"artillery mine limit 0", e.artilleryMineLimit[0], 0},
        {"artillery mine limit 1", e.artilleryMineLimit[1], 0},
        {"rail capacity 0", e.railCapacity[0], 0},
        {"rail capacity 1", e.railCapacity[1], 0},
        {"ground flags", static_cast<int>(e.groundFlags), 0},
        {"visibility minimum", e.visibilityMin, 1},
        {"visibility maximum", e.visibilityMax, Units::DefaultVisibility()},
        {"visibility", e.visibility, Units::DefaultVisibility()},
        {"visibility trend", e.visibilityTrend, 0},
        {"advantage", e.advantage, 0},
        {"condition", e.condition, ConditionNormal},
        {"best condition", e.bestCondition, ConditionNormal},
        {"worst condition", e.worstCondition, ConditionNormal},
        {"corps attachments", e.corpsAttachments, 1},
        {"parameter data", e.pdata.dawn, 4},
        {"A/I file", static_cast<int>(std::strlen(e.aiFile)), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.value, row.expected) << row.member;
    for (const int level : e.victoryLevels)
        EXPECT_EQ(level, 0);
    for (int slot = 0; slot < Units::LossSlots; ++slot) {
        EXPECT_EQ(e.losses[slot], 0) << slot;
        EXPECT_EQ(e.lossValues[slot], 0) << slot;
    }
    for (const int state : e.surrender)
        EXPECT_EQ(state, SurrenderNone);
}

// SizeGrids fits the layer's grids to the map size that Resize has set, so the two are called in
// that order. Both paths are tested: an equal number of cells, and a smaller one.
TEST_F(UnitsLayerTest, SizeGridsKeepsStorageOfTheSameCellCount) {
    Control& e = *engine;
    // The address of the first cell identifies the storage: it is compared after the resize to
    // show that nothing was allocated anew.
    const SupplySource* cells = &e.supplySources(0, 0);
    e.supplySources(3, 3).side = 1;
    Place(e, KitInfantry0, 1, 1);
    // Width and height change places, so the number of cells stays equal while the shape differs.
    // The storage may be reused, but the dimensions must follow and the old contents must go: the
    // source at (3, 3) and the stack at (1, 1) are both reset.
    e.Resize(KitHeight, KitWidth);
    e.SizeGrids();
    EXPECT_EQ(&e.supplySources(0, 0), cells);
    EXPECT_EQ(e.supplySources.Width(), KitHeight);
    EXPECT_EQ(e.supplySources.Height(), KitWidth);
    EXPECT_EQ(e.supplySources(3, 3).side, -1);
    EXPECT_EQ(e.stacks(1, 1).head, nullptr);
    // 4 x 3 makes 12 cells, fewer than the kit's map, as the last check confirms, so this time the
    // cell count does change.
    e.Resize(4, 3);
    e.SizeGrids();
    EXPECT_EQ(e.hexFlags.Width(), e.width);
    EXPECT_EQ(e.sideValues[1].Height(), e.height);
    EXPECT_LT(e.width * e.height, KitWidth * KitHeight);
}

// Addresses are compared, not contents: callers append to the returned list, so it must be the
// engine's own list and not a copy.
TEST_F(UnitsLayerTest, ReinforcementListOfMinusOneIsTheSideToMove) {
    engine->side = 1;
    EXPECT_EQ(&engine->ReinforcementList(-1), &engine->reinforcements[1]);
    EXPECT_EQ(&engine->ReinforcementList(0), &engine->reinforcements[0]);
    engine->SetOptionFlags(OptionExplicitSupply);
    EXPECT_EQ(engine->optionFlags, static_cast<int>(OptionExplicitSupply));
}

// Run under the sanitizers (scripts/test --sanitize) this shows the chain frees what it holds.
TEST_F(UnitsLayerTest, ControlIsCreatedLoadedClearedAndDestroyed) {
    const std::string text = base_test::ReadText(ScenarioDataHome() + "/Scenarios/kit.scn");
    // Two rounds cover creation after an earlier engine has been destroyed. Each control is
    // destroyed while loaded, since the scenario is read again after Clear, so the destructor has
    // full lists to free.
    for (int round = 0; round < 2; ++round) {
        auto control = std::make_unique<Control>();
        ASSERT_TRUE(ReadScenario(*control, text));
        // Writing back must give the very text that was read, so this also guards the reader and
        // the writer against dropping or reformatting a field.
        EXPECT_EQ(WriteScenario(*control), text);
        control->Clear();
        ASSERT_TRUE(ReadScenario(*control, text)) << "a cleared engine loads again";
    }
    std::istringstream in(text);
    ASSERT_TRUE(OpenScenario(*engine, in, OptionManualDefensiveFire));
    // The flags equal exactly the rules passed in: the rules chosen at opening replace the option
    // flags as a whole and are not merged with others.
    EXPECT_EQ(engine->optionFlags, static_cast<int>(OptionManualDefensiveFire));
    EXPECT_EQ(engine->eliminated.head, nullptr) << "a new battle starts without losses";
}

} // namespace

// Morale, morale checks, disruption and breaking, and the fatigue of fire and assault.
#include "EngineKit.h"
#include "UnitItem.h"

#include <gtest/gtest.h>

namespace {

using namespace engine_test;

// Tests that follow one counter in the clear hex (4, 4), mostly the kit's infantry, through
// changes of morale, flags and fatigue.
class FatigueTest : public EngineFixture {
protected:
    // The morale is set on the unit, not on the counter. Call this once per test, since each call
    // adds another counter to the hex.
    Counter& Infantry(int morale) {
        Counter& counter = Place(*engine, KitInfantry0, 4, 4);
        counter.unit->morale = morale;
        return counter;
    }
};

// Each row gives the morale left after deductions. Fatigue costs one point per full hundred, so
// 299 takes 6 to 4, until 300 costs four. Low fuel and low ammo together cost one point, not two.
// The result stops at 0: in the last row 6 less 4 for fatigue and 1 each for disruption,
// ammunition and isolation would be -1.
TEST_F(FatigueTest, MoraleTable) {
    struct Case {
        int morale;
        int fatigue;
        uint32_t flags;
        bool recovery;
        int expected;
    };
    const Case cases[] = {
        {6, 0, 0, false, 6},
        {6, 99, 0, false, 6},
        {6, 100, 0, false, 5},
        {6, 299, 0, false, 4},
        {6, 300, 0, false, 2}, // four points at the limit, not two
        {4, 0, CounterLowFuel, false, 3},
        {4, 0, CounterLowAmmo, false, 3},
        {4, 0, CounterLowAmmo | CounterLowFuel, false, 3},
        {4, 0, CounterDisrupted, false, 3},
        {4, 0, CounterBroken, true, 3},
        {1, 0, CounterBroken, false, 0},
        {1, 0, CounterBroken, true, 1}, // a morale-F unit's recovery ignores its disruption
        {4, 0, CounterIsolated, false, 3},
        {4, 0, CounterOutOfCommand, false, 4}, // only in the First World War
        {1, 300, CounterBroken | CounterLowFuel | CounterIsolated, false, 0},
        {6, 300, CounterDisrupted | CounterLowAmmo | CounterIsolated, false, 0},
    };
    Counter& counter = Infantry(4);
    // One counter serves all the rows, so each must overwrite morale, fatigue and flags or the
    // previous row would leak in.
    for (const Case& c : cases) {
        counter.unit->morale = c.morale;
        counter.fatigue = c.fatigue;
        counter.flags = c.flags;
        EXPECT_EQ(engine->Morale(counter, 4, 4, c.recovery), c.expected)
            << "morale " << c.morale << " fatigue " << c.fatigue << " flags " << c.flags;
    }
}

// In this era being out of command costs a point, 4 to 3, in both kinds of check. Putting the
// unit's nation on the list then costs one more in recovery only, giving 2.
TEST_F(FatigueTest, OutOfCommandInTheFirstWorldWar) {
    SetTitleEra(2);
    Counter& counter = Infantry(4);
    counter.flags = CounterOutOfCommand;
    EXPECT_EQ(engine->Morale(counter, 4, 4, false), 3);
    EXPECT_EQ(engine->Morale(counter, 4, 4, true), 3);
    const int nation = counter.unit->nation;
    SetNationListB(&nation, 1);
    ASSERT_TRUE(counter.unit->IsLowMoraleNation());
    EXPECT_EQ(engine->Morale(counter, 4, 4, false), 3);
    EXPECT_EQ(engine->Morale(counter, 4, 4, true), 2);
}

TEST_F(FatigueTest, ContaminatedHexCostsAPointOnTheMapOnly) {
    Counter& counter = Infantry(4);
    engine->SetHexFlag(4, 4, HexRadiation);
    EXPECT_EQ(engine->Morale(counter, 4, 4, false), 3);
    EXPECT_EQ(engine->Morale(counter, -1, -1, false), 4) << "an air unit checked without a hex";
    // Radiation is cleared before the mines are set, so the last check shows that mines alone cost
    // nothing.
    engine->ClearHexFlag(4, 4, HexRadiation);
    engine->SetHexFlag(4, 4, HexMines1);
    EXPECT_EQ(engine->Morale(counter, 4, 4, false), 4);
}

// A check passes when the die is no higher than the morale. The draw 0.34 gives 6 x 0.34 = 2.04,
// whole part plus one, so 3 passes against morale 3; 0.5 gives 4 and fails.
TEST_F(FatigueTest, MoraleChecksThrowOneDie) {
    Counter& counter = Infantry(3);
    ScriptedRandom dice({0.34, 0.5});
    EXPECT_TRUE(engine->MoraleCheck(counter, 4, 4));  // 3
    EXPECT_FALSE(engine->MoraleCheck(counter, 4, 4)); // 4
    // Morale 0 passes no check: the die shows 1 at least.
    counter.unit->morale = 1;
    counter.flags = CounterBroken;
    // Both draws show a 1. That fails against the broken unit's morale of 0 but passes in
    // recovery, where its morale stays 1.
    dice.Add({0.0, 0.0});
    EXPECT_FALSE(engine->MoraleCheck(counter, 4, 4));
    EXPECT_TRUE(engine->RecoveryMoraleCheck(counter, 4, 4));
    // With no value left over and no draw beyond the script, the four checks took exactly one draw
    // each.
    EXPECT_EQ(dice.Remaining(), 0U);
}

// Walks one counter from fresh to disrupted to broken. Disrupt returns true when the state changes
// and false when it does not: at fatigue 299 a disrupted unit stays as it is, at 300 it breaks,
// and a broken one can fall no further.
TEST_F(FatigueTest, DisruptionThenBreakingAtTheFatigueLimit) {
    Counter& counter = Infantry(4);
    // Flags are set beforehand to show what each step drops. Disruption ends digging in and the
    // work flags; breaking also removes the bridge flag and the patrol, and replaces the disrupted
    // flag instead of adding to it.
    counter.flags = CounterDiggingIn | CounterPlotted | CounterHasBridge;
    counter.flags2 = CounterPatrolling;
    counter.workFlags = WorkAssaultCommitted;
    EXPECT_TRUE(engine->Disrupt(counter, 4, 4));
    EXPECT_EQ(counter.flags, CounterDisrupted | CounterPlotted | CounterHasBridge);
    EXPECT_EQ(counter.workFlags, 0U);
    EXPECT_EQ(counter.flags2, CounterPatrolling);

    counter.fatigue = 299;
    // Set again because the first disruption cleared it; it shows that a refused call leaves the
    // work flags alone.
    counter.workFlags = WorkAssaultCommitted;
    EXPECT_FALSE(engine->Disrupt(counter, 4, 4));
    EXPECT_EQ(counter.flags, CounterDisrupted | CounterPlotted | CounterHasBridge)
        << "nothing changes at 299";
    EXPECT_EQ(counter.workFlags, WorkAssaultCommitted);

    counter.fatigue = 300;
    EXPECT_TRUE(engine->Disrupt(counter, 4, 4));
    EXPECT_EQ(counter.flags, CounterBroken | CounterPlotted) << "only engineers lose their bridge operation";
    EXPECT_EQ(counter.flags2, 0U);
    EXPECT_EQ(counter.workFlags, 0U);

    EXPECT_FALSE(engine->Disrupt(counter, 4, 4));
    EXPECT_EQ(counter.flags, CounterBroken | CounterPlotted);
}

// The counterpart of the infantry case above, which keeps CounterPlotted when it breaks. Starting
// from disrupted at 300, one call is enough.
TEST_F(FatigueTest, EngineersLoseTheirBridgeOperationWhenBroken) {
    Counter& counter = Place(*engine, KitEngineer0, 4, 4);
    counter.flags = CounterDisrupted | CounterPlotted;
    counter.fatigue = 300;
    EXPECT_TRUE(engine->Disrupt(counter, 4, 4));
    EXPECT_EQ(counter.flags, CounterBroken);
}

// Fatigue stands at the limit from the start, where a disrupted land unit would break on the
// second call. Here that call returns false and changes nothing.
TEST_F(FatigueTest, NavalUnitsAreDisruptedButNeverBroken) {
    Counter& counter = Infantry(4);
    counter.unit->mobility = MobilityNAV;
    counter.fatigue = 300;
    EXPECT_TRUE(engine->Disrupt(counter, 4, 4));
    EXPECT_EQ(counter.flags, CounterDisrupted);
    EXPECT_FALSE(engine->Disrupt(counter, 4, 4));
    EXPECT_EQ(counter.flags, CounterDisrupted);
}

TEST_F(FatigueTest, FirstWorldWarDisruptionInAnEnemyZoneCostsHalfTheAllowance) {
    Counter& counter = Infantry(4);
    Place(*engine, KitInfantry1, 4, 3);
    ASSERT_TRUE(engine->InEnemyZOC(4, 4, 0));
    // Taken before the counter is disrupted, so that the expected cost does not depend on the
    // state being tested.
    const int half = engine->MovementAllowance(counter) / 2;
    // With a half of 0 the last check could not tell a charge from none.
    ASSERT_GT(half, 0);
    EXPECT_TRUE(engine->Disrupt(counter, 4, 4));
    EXPECT_EQ(counter.moved, 0) << "not outside the First World War";
    SetTitleEra(2);
    // The counter must be fresh again, or the second call would find it already disrupted and
    // refuse.
    counter.flags = 0;
    EXPECT_TRUE(engine->Disrupt(counter, 4, 4));
    EXPECT_EQ(counter.moved, half);
}

// Under fog over the counter's side the disruption is stored at once, but Disrupt returns false
// and IsDisrupted denies it. The denial needs both the fog and the delayed mark: lifting the fog
// or clearing the mark reveals the state.
TEST_F(FatigueTest, DelayedDisruptionHiddenUnderTheFogOfWar) {
    FoggyEngine foggy;
    // The fixture built only its own engine, so this one needs the kit as well.
    BuildKit(foggy);
    foggy.optionFlags = OptionDelayedDisruption;
    Counter& counter = Place(foggy, KitInfantry0, 4, 4);
    foggy.fogSide = 0;
    EXPECT_FALSE(foggy.Disrupt(counter, 4, 4)) << "not reported now";
    EXPECT_EQ(counter.flags, CounterDisrupted);
    EXPECT_EQ(counter.flags2, CounterDelayedDisruption);
    EXPECT_FALSE(foggy.IsDisrupted(counter));
    foggy.fogSide = -1;
    EXPECT_TRUE(foggy.IsDisrupted(counter));
    foggy.fogSide = 0;
    counter.flags2 = 0;
    EXPECT_TRUE(foggy.IsDisrupted(counter));

    counter.flags = 0;
    // Fog over the other side does not hide this counter: the call reports true, though the
    // delayed mark is still set.
    foggy.fogSide = 1;
    EXPECT_TRUE(foggy.Disrupt(counter, 4, 4));
    EXPECT_EQ(counter.flags2, CounterDelayedDisruption);
    // Breaking is reported whatever the fog.
    counter.fatigue = 300;
    foggy.fogSide = 0;
    EXPECT_TRUE(foggy.Disrupt(counter, 4, 4));
}

// Two calls are needed to bring a broken unit back to order, since each undoes a single level.
TEST_F(FatigueTest, RecoverStepsBackOneLevel) {
    Counter& counter = Infantry(4);
    counter.flags = CounterBroken;
    engine->Recover(counter);
    EXPECT_EQ(counter.flags, CounterDisrupted);
    engine->Recover(counter);
    EXPECT_EQ(counter.flags, 0U);
}

TEST_F(FatigueTest, FireAndAssaultFatigue) {
    Counter& counter = Infantry(4);
    counter.fatigue = 250;
    // Adding 30 to 250 would give only 280, so the true argument costs more than the plain amount,
    // and the total ends at the limit of 300. With false, 100 becomes 130.
    engine->AssaultFatigue(counter, 30, true);
    EXPECT_EQ(counter.fatigue, 300);
    EXPECT_EQ(counter.flags, CounterMoved | CounterAssaulted | CounterMoveMark);
    counter.fatigue = 100;
    counter.flags = 0;
    engine->AssaultFatigue(counter, 30, false);
    EXPECT_EQ(counter.fatigue, 130);
    // Cleared so that the marks left by the assault cannot be mistaken for those of fire, which
    // does not set the moved flag.
    counter.flags = 0;
    engine->FireFatigue(counter, 15);
    EXPECT_EQ(counter.fatigue, 145);
    EXPECT_EQ(counter.flags, CounterFireMark | CounterMoveMark);
}

} // namespace

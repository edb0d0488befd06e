// The turn and phase sequence (termination, the banner, the clock), objectives and the victory
// balance, reading and clearing, the new-turn conditions and the stack cursor with deception
// deployment and the weapon choice.
#include "Misc.h"
#include "MoveSupport.h"
#include "SupplyRange.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>

namespace {

using namespace move_test;

// The size test has to come first: size() is unsigned, so for a text shorter than end the
// subtraction would wrap to a huge position and compare would throw std::out_of_range.
bool EndsWith(const CharString& text, const std::string& end) {
    const std::string whole(text);
    return whole.size() >= end.size() && whole.compare(whole.size() - end.size(), end.size(), end) == 0;
}

// Gives the tests one known starting point: first side to move, turn 1 of 15, 10 o'clock, no
// optional rules. A test then changes just the fields its rule depends on, so a new default here
// can shift the expected values of many tests at once.
class ScenarioFixture : public MoveFixture {
protected:
    // The base set-up runs first, so that the values assigned here have the last word over
    // whatever it leaves in the engine.
    void SetUp() override {
        MoveFixture::SetUp();
        engine->side = 0;
        engine->firstSide = 0;
        engine->phase = MovementPhase;
        engine->turn = 1;
        engine->lastTurn = 15;
        engine->hour = 10;
        engine->optionFlags = 0;
        engine->groundFlags = 0;
        // The four levels rise from major defeat to major victory. The termination tests compare
        // the balance with the outer two, -100 and 100; a balance between them lets the battle go
        // on.
        engine->victoryLevels[0] = -100;
        engine->victoryLevels[1] = -50;
        engine->victoryLevels[2] = 50;
        engine->victoryLevels[3] = 100;
    }

    // Overwrites the objective of the hex, so a second call for the same hex replaces its points
    // and does not add to them. By default the objective counts from turn 1, and a last turn of 0
    // means that it does not expire.
    void SetObjective(int x, int y, int points, int type, int nation, int first = 1, int last = 0) {
        Objective& objective = engine->objectives(x, y);
        objective.points = points;
        objective.type = type;
        objective.nation = nation;
        objective.firstTurn = first;
        objective.lastTurn = last;
    }

    // Objectives are held by a nation and not by a side number, so a test names the owner through
    // a kit unit: KitInfantry0 stands for the first side, KitInfantry1 for the second.
    int Nation(int unitId) const { return KitUnitItem(*engine, unitId)->nation; }
};

struct TerminationCase {
    int turn;
    int side;
    int phase;
    bool ends;
};

// With nuclear termination a 15-turn battle may end from turn 8, after the second side's Assault phase.
TEST_F(ScenarioFixture, HalfwayTermination) {
    engine->optionFlags = OptionNuclearTermination | OptionManualDefensiveFire;
    SetObjective(1, 1, 200, ObjectiveNormal, Nation(KitInfantry0)); // balance 200: a major victory
    // With lastTurn 15, turn 7 still lies in the first half and turn 8 is the first one past it.
    // The other rows change one condition at a time: the side, the phase, and a later turn that
    // must still end the battle.
    const TerminationCase cases[] = {
        {7, 1, AssaultPhase, false},       {8, 1, AssaultPhase, true},  {8, 0, AssaultPhase, false},
        {8, 1, OffensiveFirePhase, false}, {12, 1, AssaultPhase, true},
    };
    for (const TerminationCase& test : cases) {
        SCOPED_TRACE(test.turn);
        engine->turn = test.turn;
        engine->side = test.side;
        engine->phase = test.phase;
        EXPECT_EQ(engine->HalfwayTermination(), test.ends);
        // A balance of 200 is beyond the major victory level of 100, yet this check stays false
        // because GroundEarlyTermination is not set; the two ways of ending a battle are switched
        // on separately.
        EXPECT_FALSE(engine->EarlyTermination());
        if (test.ends) {
            // NextPhase applies the termination itself: it returns false and leaves phase and turn
            // as they were. It is called for the ending rows alone, since in the others it would
            // move the engine on.
            EXPECT_FALSE(engine->NextPhase());
            EXPECT_EQ(engine->phase, test.phase);
            EXPECT_EQ(engine->turn, test.turn);
        }
    }
    // Within the levels the battle goes on
    SetObjective(1, 1, 60, ObjectiveNormal, Nation(KitInfantry0));
    // Back to the turn, side and phase of a row that ended the battle, so that the balance is the
    // one difference: 60 is above the level of 50 but short of the 100 that a major victory needs.
    engine->turn = 8;
    engine->side = 1;
    engine->phase = AssaultPhase;
    EXPECT_FALSE(engine->HalfwayTermination());
}

TEST_F(ScenarioFixture, EarlyTerminationInNonPhasedPlay) {
    engine->groundFlags |= GroundEarlyTermination;
    SetObjective(1, 1, 150, ObjectiveNormal, Nation(KitInfantry1)); // owned by the second side: 0
    engine->side = 1;
    EXPECT_FALSE(engine->EarlyTermination());
    engine->losses[0] = 1000; // first side's men lost: a major defeat
    engine->lossValues[0] = 100 * 150;
    // The exact figure is left open; what matters is that the losses bring the balance down to
    // victoryLevels[0] or below, the condition for the next check to hold.
    EXPECT_LE(engine->VictoryBalance(), -100);
    EXPECT_TRUE(engine->EarlyTermination());
    // The balance is unchanged and still a major defeat, but the first side's turn does not end
    // the battle: both sides get the same number of turns.
    engine->side = 0;
    EXPECT_FALSE(engine->EarlyTermination());
}

// A balance exactly on the major-defeat or the major-victory level ends the battle; one point inside
// them does not.
TEST_F(ScenarioFixture, EarlyTerminationAtTheLevelsExactly) {
    engine->groundFlags |= GroundEarlyTermination;
    engine->side = 1;
    SetObjective(1, 1, 70, ObjectiveNormal, Nation(KitInfantry0));
    // The balance is read from the engine and the levels are laid around it, so the rows stay on
    // the edge even if the scoring of an objective changes.
    const int balance = engine->VictoryBalance();
    struct Row {
        int levels[4];
        bool ends;
    };
    // Were the balance 70, the rows would be 70..73, 69..72, 67..70 and 67..71. The first and
    // third put it exactly on an outer level and end the battle; the second and fourth leave it
    // one point inside. The levels rise in each row, as they do in the fixture.
    const Row rows[] = {
        {{balance, balance + 1, balance + 2, balance + 3}, true},      // on the major defeat
        {{balance - 1, balance, balance + 1, balance + 2}, false},     // one above it
        {{balance - 3, balance - 2, balance - 1, balance}, true},      // on the major victory
        {{balance - 3, balance - 2, balance - 1, balance + 1}, false}, // one below it
    };
    for (const Row& row : rows) {
        std::copy(std::begin(row.levels), std::end(row.levels), std::begin(engine->victoryLevels));
        EXPECT_EQ(engine->EarlyTermination(), row.ends) << row.levels[0] << ".." << row.levels[3];
    }
}

// Objective points from a file may sum beyond an int: the sum and the balance stop at the limit instead
// of turning into a defeat.
TEST_F(ScenarioFixture, ObjectivePointsAndBalanceHoldAtTheLimit) {
    // Three objectives and an exact comparison are both needed: with a 32-bit int that wraps, two
    // of them would give -2, but three would give INT_MAX - 2, which still looks like a victory.
    for (int x = 1; x <= 3; ++x)
        SetObjective(x, 1, INT_MAX, ObjectiveNormal, Nation(KitInfantry0));
    EXPECT_EQ(engine->ObjectivePoints(), INT_MAX);
    EXPECT_EQ(engine->VictoryBalance(), INT_MAX);
    engine->groundFlags |= GroundEarlyTermination;
    engine->side = 1;
    engine->victoryLevels[0] = -100;
    engine->victoryLevels[3] = 100;
    // The limited balance must still work as a number in the comparison: INT_MAX is above the
    // level of 100, so the battle ends as a victory.
    EXPECT_TRUE(engine->EarlyTermination());
}

TEST_F(ScenarioFixture, NextPhaseTakesTheHoursOfTheEndingTurn) {
    // With no option flags set, one call of NextPhase finishes a side's whole turn. Starting from
    // the second side therefore makes the call step the turn from 1 to 2.
    engine->side = 1;
    engine->hour = 10;
    ASSERT_TRUE(engine->NextPhase());
    EXPECT_EQ(engine->turn, 2);
    EXPECT_EQ(engine->hour, 12); // "Day Delta"
    // The turn change handed play to the first side, so the second side has to be set again for
    // the next call to end another turn.
    engine->side = 1;
    // The hour at which the turn ends selects the delta: 10 is day and adds 2, while 20 is night
    // and adds 4. 20 + 4 = 24 wraps to 0; the day delta would have given 22.
    engine->hour = 20;
    ASSERT_TRUE(engine->NextPhase());
    EXPECT_EQ(engine->hour, 0); // "Night Delta"
    // Within a turn the clock stands
    ASSERT_TRUE(engine->NextPhase());
    EXPECT_EQ(engine->side, 1);
    EXPECT_EQ(engine->hour, 0);
}

// The early termination line comes in the movement phase of turns 1, 11 and 21, that is every
// tenth turn counted from the first. The time-of-day lines also need the movement phase, and the
// corps attachment line goes with hour 0: at 22 there is the night line without it.
TEST_F(ScenarioFixture, TurnBanner) {
    engine->groundFlags |= GroundEarlyTermination;
    struct Case {
        int turn;
        int phase;
        int hour;
        const char* banner;
    } const cases[] = {
        {1, MovementPhase, 10, "*** Scenario has EARLY TERMINATION ***\n"},
        {11, MovementPhase, 10, "*** Scenario has EARLY TERMINATION ***\n"},
        {2, MovementPhase, 10, ""},
        {11, DefensiveFirePhase, 10, ""},
        {21, MovementPhase, 22, "*** Scenario has EARLY TERMINATION ***\n*** Night Turn ***\n"},
        {3, MovementPhase, 4, "*** Dawn Turn ***\n"},
        {3, MovementPhase, 18, "*** Dusk Turn ***\n"},
        {3, MovementPhase, 0, "*** Night Turn ***\n*** Corps Attachments are possible ***\n"},
        {3, DefensiveFirePhase, 22, ""},
    };
    engine->pdata.hasDawnDusk = true;
    for (const Case& test : cases) {
        // Packs turn and hour into one number for the failure message: 2122 is turn 21 at 22:00.
        SCOPED_TRACE(test.turn * 100 + test.hour);
        engine->turn = test.turn;
        engine->phase = test.phase;
        engine->hour = test.hour;
        EXPECT_STREQ(engine->TurnBanner(), test.banner);
    }
    // A deception unit of the side in a hidden list can be redeployed
    Counter decoy(KitUnitItem(*engine, KitInfantry0));
    decoy.unit->flags |= UnitDeception;
    ListAppend(engine->hexLists(4, 4), decoy);
    // The last row left turn 3 in the defensive fire phase at 22:00, where the banner is empty.
    // Midnight and the movement phase bring it back; other lines appear as well, hence the search
    // for one line instead of a full comparison.
    engine->hour = 0;
    engine->phase = MovementPhase;
    EXPECT_TRUE(Contains(engine->TurnBanner(), "*** Deception Units can be redeployed ***\n"));
}

// Exit objectives count one point per hundred with the fraction dropped, and count against the
// first side when the second holds them: 250 gives -2. The normal objective of 40 held by the
// second side adds nothing.
TEST_F(ScenarioFixture, ObjectivePointsAndReportOrder) {
    SetObjective(1, 1, 250, ObjectiveExit, Nation(KitInfantry1));
    SetObjective(2, 1, 40, ObjectiveNormal, Nation(KitInfantry1));
    EXPECT_EQ(engine->ObjectivePoints(), -2);
    SetObjective(3, 1, 250, ObjectiveExitNation, Nation(KitInfantry0));
    SetObjective(4, 1, 30, ObjectiveNormal, Nation(KitInfantry0));
    // The sum is -2 for the first exit objective, +2 for the one held by the first side's nation
    // and 30 for its normal objective. The second side's 40 still counts 0.
    EXPECT_EQ(engine->ObjectivePoints(), 30);

    // Expiry is announced from ten turns ahead. On turn 12 the last turns 12, 15 and 20 fall
    // within that span, while 25 is 13 turns away and stays out until turn 15.
    engine->turn = 12;
    SetObjective(1, 1, 10, ObjectiveNormal, -1, 1, 20);
    SetObjective(2, 2, 10, ObjectiveNormal, -1, 12, 0);
    SetObjective(3, 3, 10, ObjectiveNormal, -1, 1, 15);
    SetObjective(4, 4, 10, ObjectiveNormal, -1, 1, 25); // from turn 15 on
    SetObjective(5, 5, 10, ObjectiveNormal, -1, 1, 12); // expires on its own turn
    SetObjective(6, 6, 10, ObjectiveNone, -1, 12, 12);  // no objective: never announced
    HexPositions hexes;
    // New objectives come first, then the expiring ones by their last turn: 12, 15, 20. The hexes
    // run the other way, (5,5), (3,3), (1,1), so a plain walk over the map would fail here.
    EXPECT_STREQ(engine->ObjectivesReport(hexes), "*** New Objective at (2,2) ***\n"
                                                  "*** Objective at (5,5) expires on Turn 12 ***\n"
                                                  "*** Objective at (3,3) expires on Turn 15 ***\n"
                                                  "*** Objective at (1,1) expires on Turn 20 ***\n");
    EXPECT_EQ(ListCount(hexes), 4);
    // Turn 1 is silent for two reasons: objectives valid from the start are not announced as new,
    // and the nearest expiry, turn 12, is 11 turns away, one more than the span.
    engine->turn = 1;
    EXPECT_STREQ(engine->ObjectivesReport(hexes), "");
    // The report fills a list that belongs to the caller, so the test frees its nodes; the same
    // holds for the hex lists passed to the step methods further down.
    ListFreeAll(hexes);
}

TEST_F(ScenarioFixture, ClearKeepsThePlannedAssaultAndReadCancelsIt) {
    PlaceKitForces(*engine);
    // The text is taken while the forces are still in place and before a defending hex is set;
    // after Clear the engine could no longer supply it.
    const std::string text = WriteScenario(*engine);
    engine->defendX = 6;
    engine->defendY = 3;
    engine->cursorX = 2;
    // Clear resets the cursor to -1 but leaves the defending hex alone. Reading a battle does
    // reset it, since a planned assault would otherwise point into a different battle.
    engine->Clear();
    EXPECT_EQ(engine->defendX, 6);
    EXPECT_EQ(engine->cursorX, -1);
    ASSERT_TRUE(ReadScenario(*engine, text));
    EXPECT_EQ(engine->defendX, -1);
}

TEST_F(ScenarioFixture, StatusTextNamesTheTimeOfDay) {
    engine->hour = 10;
    EXPECT_TRUE(EndsWith(engine->StatusText(), ", Day"));
    engine->hour = 22;
    EXPECT_TRUE(EndsWith(engine->StatusText(), ", Night"));
    engine->pdata.hasDawnDusk = true;
    // The hour comes from the parameter data, so the check holds for whatever dawn hour is
    // configured. It needs hasDawnDusk, set just above, for the dawn name to be used.
    engine->hour = engine->pdata.dawn;
    EXPECT_TRUE(EndsWith(engine->StatusText(), ", Dawn"));
}

// ---- New-turn conditions ----

TEST_F(ScenarioFixture, ClearingTakesOneLevelPerTurn) {
    // Place returns a reference to the counter on the map, which lets the test watch its flags
    // change across the steps. No random draws are scripted: a step of clearing succeeds without a
    // roll.
    Counter& sappers = Place(*engine, KitEngineer0, 3, 3);
    sappers.flags |= CounterClearing;
    sappers.unit->flags |= UnitMineClear;
    // The mines go from level 3 to 2 to 1 to none in three calls. The breach mark and the unit's
    // clearing order last until the final level is gone and then fall together, so the fourth call
    // finds no work and reports nothing.
    engine->SetHexFlag(3, 3, HexMines3 | HexBreach);
    HexPositions hexes;
    const char* const line = "Unit clearing mines, obstacles,\n    or rubble at (3,3)\n";
    EXPECT_STREQ(engine->ClearingStep(hexes), line);
    EXPECT_TRUE(engine->HexFlag(3, 3, HexMines2));
    EXPECT_STREQ(engine->ClearingStep(hexes), line);
    EXPECT_TRUE(engine->HexFlag(3, 3, HexMines1));
    EXPECT_TRUE(engine->HexFlag(3, 3, HexBreach));
    EXPECT_TRUE(sappers.flags & CounterClearing);
    EXPECT_STREQ(engine->ClearingStep(hexes), line);
    EXPECT_FALSE(engine->HexFlag(3, 3, HexAnyMines | HexBreach));
    EXPECT_FALSE(sappers.flags & CounterClearing); // the work is done
    EXPECT_STREQ(engine->ClearingStep(hexes), "");
    ListFreeAll(hexes);
}

TEST_F(ScenarioFixture, DiggingInTurnsATrenchIntoABunker) {
    Counter& riflemen = Place(*engine, KitInfantry0, 3, 3);
    riflemen.flags |= CounterDiggingIn;
    engine->SetHexFlag(3, 3, HexTrench);
    engine->pdata.bunkerProb = 20; // "Bunker Prob" in a trench, x3 for a battalion: 0.6
    // Against the chance of 20 % x 3 = 0.6, the first draw of 0.9 fails and the second of 0.1
    // succeeds, one draw for each call.
    ScriptedRandom draws({0.9, 0.1});
    HexPositions hexes;
    EXPECT_STREQ(engine->ImprovedPositions(hexes), "");
    // The order is given again so that the second call has a digging unit whatever the failed
    // attempt did to the flag.
    riflemen.flags |= CounterDiggingIn;
    const std::string name(Count::CounterName(riflemen));
    EXPECT_EQ(std::string(engine->ImprovedPositions(hexes)),
              "1 improved position(s)\n    " + name + " at (3,3)\n");
    EXPECT_TRUE(engine->HexFlag(3, 3, HexBunker));
    // The bunker replaces the trench; a hex must not keep both marks after the improvement.
    EXPECT_FALSE(engine->HexFlag(3, 3, HexTrench));
    EXPECT_FALSE(riflemen.flags & CounterDiggingIn);
    ListFreeAll(hexes);
}

TEST_F(ScenarioFixture, FrozenGroundStopsDiggingAndMineLaying) {
    Counter& riflemen = Place(*engine, KitInfantry0, 3, 3);
    riflemen.flags |= CounterDiggingIn;
    Counter& sappers = Place(*engine, KitEngineer0, 4, 4);
    sappers.flags |= CounterLayingMines;
    engine->condition = ConditionFrozen;
    // A probability of 100 would lay the mines for certain, so an empty minefield at the end can
    // be put down to the frozen ground and not to an unlucky roll.
    engine->pdata.mineProb = 100;
    ScriptedRandom none;
    HexPositions hexes;
    EXPECT_STREQ(engine->ImprovedPositions(hexes), "");
    EXPECT_STREQ(engine->MineLayingStep(hexes), "");
    // Digging on frozen ground does not just pause: the order itself is dropped and has to be
    // given again after the thaw.
    EXPECT_FALSE(riflemen.flags & CounterDiggingIn);
    EXPECT_FALSE(engine->HexFlag(3, 3, HexImproved));
    EXPECT_FALSE(engine->HexFlag(4, 4, HexMines1));
    ListFreeAll(hexes);
}

TEST_F(ScenarioFixture, HeadquartersReturn) {
    Place(*engine, KitInfantry0, 3, 3); // of the HQ's division
    Counter hq(KitUnitItem(*engine, KitDivHQ0));
    hq.strength = hq.TotalStrength();
    hq.flags |= CounterBroken | CounterTravel;
    ListAppend(engine->eliminated, hq);
    const int morale = hq.unit->morale;
    // A roll above the morale: stays away
    ScriptedRandom draws({(morale + 0.5) / 12.0});
    HexPositions hexes;
    List<int> restored;
    EXPECT_STREQ(engine->RestoreHQs(hexes, restored), "");
    // At most the morale: back at 40-60 % strength, disrupted, on top of the stack
    draws.Add({0.0, 0.5});
    const std::string name(Count::CounterName(hq));
    EXPECT_EQ(std::string(engine->RestoreHQs(hexes, restored)), "Restore " + name + " at (3,3)\n");
    const Counter& back = *engine->TopCounter(3, 3);
    EXPECT_EQ(back.unit->id, KitDivHQ0);
    EXPECT_EQ(back.strength, static_cast<int>(0.5 * 0.2 * hq.strength + 0.4 * hq.strength));
    // Masks the three flags together, so one comparison proves that broken and travel were cleared
    // and that disrupted was set.
    EXPECT_EQ(back.flags & (CounterBroken | CounterTravel | CounterDisrupted), uint32_t(CounterDisrupted));
    // The headquarters is moved and not copied: it must leave the eliminated list when it returns
    // to the map.
    EXPECT_EQ(engine->eliminated.head, nullptr);
    ASSERT_NE(restored.head, nullptr);
    EXPECT_EQ(restored.head->value, 1);
    ListFreeAll(hexes);
    ListFreeAll(restored);
}

// Working units gain fatigue at night; a "Day Delta" of 0 would divide by zero and gives no gain.
TEST_F(ScenarioFixture, NightFatigueWithoutDayDelta) {
    Counter& sappers = Place(*engine, KitEngineer0, 3, 3);
    sappers.flags |= CounterLayingMines;
    engine->optionFlags = OptionNightFatigue;
    engine->pdata.hasDawnDusk = false;
    engine->hour = 23;
    // Without this precondition the fatigue step would not reach the night rule, and the checks
    // below would fail for a misleading reason.
    ASSERT_TRUE(engine->InNightWindow());
    {
        // The inner block ends this scripted source before the next one is created, so the two do
        // not overlap.
        ScriptedRandom draws({0.5});
        EXPECT_EQ(engine->FatigueStep(sappers), -1);
        // 4 / 2 is the night delta over the day delta. With a draw of 0.5 the product is 0.5 x 2 =
        // 1 times the recovery rate plus one, so a rate of 10 would give a gain of 11. The return
        // value of -1 marks a gain and 0 no change.
        EXPECT_EQ(sappers.fatigue, static_cast<int>(0.5 * (4 / 2) * (engine->pdata.fatigueRecovery + 1)));
    }
    sappers.fatigue = 0;
    engine->pdata.dayDelta = 0;
    ScriptedRandom none;
    EXPECT_EQ(engine->FatigueStep(sappers), 0);
    EXPECT_EQ(sappers.fatigue, 0);
}

// The parameter file may hold any int: extreme deltas and recovery neither trap nor overflow, and the
// night's gain keeps the fatigue within its scale; the rail capacity floor of the lowest int stops at the
// largest change a battle file carries, so that the battle saved still reads.
TEST_F(ScenarioFixture, ExtremeParametersGiveBoundedFatigueAndRailCapacity) {
    Counter& sappers = Place(*engine, KitEngineer0, 3, 3);
    sappers.flags |= CounterLayingMines;
    engine->optionFlags = OptionNightFatigue;
    engine->pdata.hasDawnDusk = false;
    engine->hour = 23;
    ASSERT_TRUE(engine->InNightWindow());
    // INT_MIN / -1 has no int result and can trap the processor, and INT_MAX as recovery overflows
    // as soon as one is added. The rows with 4 and 2 keep the deltas ordinary, so that the
    // recovery value is tested by itself.
    const struct {
        int night;
        int day;
        int recovery;
    } cases[] = {
        {INT_MIN, -1, 0}, {INT_MAX, 1, INT_MAX}, {INT_MIN, 1, INT_MAX}, {4, 2, INT_MAX}, {4, 2, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.night << " / " << c.day << ", recovery " << c.recovery);
        engine->pdata.nightDelta = c.night;
        engine->pdata.dayDelta = c.day;
        engine->pdata.fatigueRecovery = c.recovery;
        sappers.fatigue = 0;
        ScriptedRandom draws({0.5});
        engine->FatigueStep(sappers);
        EXPECT_LE(sappers.fatigue, Counter::MaxFatigue);
    }
    // The expected capacity is positive although the parameter is negative, and the negation of
    // INT_MIN does not fit an int, so the limit must be applied without forming that value as an
    // int.
    engine->pdata.railCapacity[0] = INT_MIN;
    engine->railCapacity[0] = 0;
    engine->ClampRailCapacity();
    EXPECT_EQ(engine->railCapacity[0], MaxSupplyValue);
}

// A "Fatigue Recovery" below 0 in the data recovers nothing, as the unit-recovery and replacement rates
// below 0 do: resting units, air units and units working at night keep the fatigue they had, and fatigue
// stays on its scale of 0 to 300 in play as the counter reader holds it.
TEST_F(ScenarioFixture, AFatigueRecoveryBelowZeroRecoversNothing) {
    Counter& riflemen = Place(*engine, KitInfantry0, 3, 3);
    Counter& sappers = Place(*engine, KitEngineer0, 4, 3);
    sappers.flags |= CounterLayingMines;
    // The air unit is not placed on the map; it is handed directly to AirUnitsRecover, while the
    // two ground units go through FatigueStep.
    Counter air(KitUnitItem(*engine, KitFighter0));
    engine->pdata.hasDawnDusk = false;
    // The rows mix day and night with the rules that alter recovery. A rate of -2 matters at night
    // because adding one still leaves it negative, and INT_MIN checks that scaling the rate does
    // not overflow into a positive one.
    const struct {
        int recovery;
        int hour;
        unsigned rules;
    } cases[] = {
        {-50, 10, 0},
        {-2, 23, 0},
        {-50, 10, OptionHigherFatigueRecovery},
        {INT_MIN, 23, OptionHigherFatigueRecovery | OptionNightFatigue},
        {INT_MIN, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "recovery " << c.recovery << " at " << c.hour << ":00, rules " << c.rules);
        engine->pdata.fatigueRecovery = c.recovery;
        engine->hour = c.hour;
        engine->optionFlags = static_cast<int>(c.rules);
        for (Counter* counter : {&riflemen, &sappers, &air}) {
            // The values stay off both ends of the scale on purpose: at 0 a wrong loss, and at 300
            // a wrong gain, would be hidden by the limits.
            for (const int fatigue : {1, 100, 299}) {
                counter->fatigue = fatigue;
                for (const double draw : {0.0, 0.5, 0.999}) {
                    // The same draw is scripted three times, so the outcome does not hinge on
                    // which of the draws a recovery path uses.
                    ScriptedRandom random({draw, draw, draw});
                    if (counter == &air)
                        engine->AirUnitsRecover(air);
                    else
                        EXPECT_EQ(engine->FatigueStep(*counter), 0);
                    EXPECT_EQ(counter->fatigue, fatigue) << "a draw of " << draw;
                }
            }
        }
    }
    riflemen.fatigue = 20;
    // 20 - 50 would be -30; the lower end of the scale holds it at 0.
    riflemen.AddFatigue(-50);
    EXPECT_EQ(riflemen.fatigue, 0) << "a fatigue factor below 0 takes fatigue down to 0 at most";
}

// On the first turn the ammunition layer's steps stand in for fatigue recovery.
TEST_F(ScenarioFixture, FatigueRecoveryFromTheSecondTurn) {
    Counter& riflemen = Place(*engine, KitInfantry0, 3, 3);
    riflemen.fatigue = 200;
    HexPositions hexes;
    List<int> restored;
    List<int> recovered;
    // ConditionSteps runs many steps with their own rolls, so a fixed seed of the real generator
    // keeps the run repeatable where a script of single draws would depend on their order.
    SetRandomSeed(3);
    engine->turn = 1;
    engine->ConditionSteps(hexes, restored, recovered);
    EXPECT_EQ(riflemen.fatigue, 200);
    engine->turn = 2;
    const std::string text(engine->ConditionSteps(hexes, restored, recovered));
    // The amount recovered depends on the generator, so the test asks just for a drop. The report
    // is searched for its line because other steps may add text of their own.
    EXPECT_LT(riflemen.fatigue, 200);
    EXPECT_NE(text.find("1 unit recovered fatigue\n"), std::string::npos) << text;
    ListFreeAll(hexes);
    ListFreeAll(restored);
    ListFreeAll(recovered);
}

TEST_F(ScenarioFixture, ContaminationDecaysOnlyForASideWithSpecialRounds) {
    engine->SetHexFlag(3, 3, HexNonPersistentChemical);
    // All three stocks of the side are set to 0, so that no special rounds remain: the
    // contamination then stays and the report is empty.
    engine->persistentChemicalLimit[0] = 0;
    engine->nonPersistentChemicalLimit[0] = 0;
    engine->nuclearLimit[0] = 0;
    HexPositions hexes;
    ScriptedRandom draws;
    EXPECT_STREQ(engine->WeaponRoundsReport(hexes), "");
    EXPECT_TRUE(engine->HexFlag(3, 3, HexNonPersistentChemical));
    // The stock is nuclear while the contamination is chemical: having one kind of special round
    // is enough for the decay to be rolled, here with the draw of 0.4.
    engine->nuclearLimit[0] = 2;
    draws.Add({0.4});
    EXPECT_STREQ(engine->WeaponRoundsReport(hexes), "Nuclear ammunition available: 2\n");
    EXPECT_FALSE(engine->HexFlag(3, 3, HexNonPersistentChemical));
    ASSERT_NE(hexes.head, nullptr);
    EXPECT_EQ(hexes.head->value.x * 10 + hexes.head->value.y, 33);
    ListFreeAll(hexes);
}

TEST_F(ScenarioFixture, CongestionExpires) {
    engine->pdata.congestionSide = 0;
    // With an expiration of 2 the mark outlives the first step and falls on the second. The age
    // returns to 0 along with it, so that later congestion in the hex is counted from the start.
    engine->pdata.congestionExpiration = 2;
    Place(*engine, KitInfantry0, 3, 3);
    engine->SetHexFlag(3, 3, HexCongestion);
    HexPositions hexes;
    engine->CongestionStep(hexes);
    EXPECT_TRUE(engine->HexFlag(3, 3, HexCongestion));
    engine->CongestionStep(hexes);
    EXPECT_FALSE(engine->HexFlag(3, 3, HexCongestion));
    EXPECT_EQ(engine->congestionAge(3, 3), 0);
    EXPECT_EQ(ListCount(hexes), 1);
    ListFreeAll(hexes);
}

TEST_F(ScenarioFixture, NightWindow) {
    engine->pdata.hasDawnDusk = false; // dusk 18, dawn 4, day 2, night 4
    struct Case {
        // Night starts at dusk plus the night delta, 18 + 4 = 22, and ends before dawn plus the
        // day delta, 4 + 2 = 6. The window runs over midnight, so 22, 0 and 5 are inside while 21
        // and 6 are not.
        int hour;
        bool night;
    } const cases[] = {{21, false}, {22, true}, {0, true}, {5, true}, {6, false}, {12, false}};
    for (const Case& test : cases) {
        engine->hour = test.hour;
        EXPECT_EQ(engine->InNightWindow(), test.night) << test.hour;
    }
}

// ---- Stack cursor and the small queries ----

// The column layer's own NextStack hides the cursor's, hence the qualified calls.
TEST_F(ScenarioFixture, StackCursorWalksColumnsAndOffersEachUnitOnce) {
    Place(*engine, KitInfantry0, 3, 2);
    Place(*engine, KitEngineer0, 3, 2);
    Place(*engine, KitInfantry0, 3, 5);
    Place(*engine, KitInfantry1, 3, 6); // the other side
    Place(*engine, KitEngineer0, 4, 0);
    // Without an out position each call moves on to another hex, so the two units at (3,2) give
    // one stop. The walk goes up a column before the next one, passes over the enemy at (3,6) and
    // ends with x = -1.
    const HexPair first = engine->NextStack(1, nullptr, nullptr);
    // Folds the hex into one number, x as the tens and y as the units, so 32 means (3,2). This is
    // unambiguous as long as y stays below 10.
    EXPECT_EQ(first.x * 10 + first.y, 32);
    const HexPair second = engine->NextStack(1, nullptr, nullptr);
    EXPECT_EQ(second.x * 10 + second.y, 35);
    const HexPair third = engine->NextStack(1, nullptr, nullptr);
    EXPECT_EQ(third.x * 10 + third.y, 40);
    EXPECT_EQ(engine->NextStack(1, nullptr, nullptr).x, -1);

    // With an out position the cursor stays while the hex has units to offer
    engine->cursorX = -1;
    engine->cursorY = -1;
    // The position is carried from call to call: it starts at -1, becomes 0 and then 1 for the two
    // units at (3,2), and when the stack is used up the cursor goes on to (3,5). The same variable
    // must therefore be passed each time.
    int position = -1;
    bool found = false;
    HexPair at = engine->NextStack(1, &position, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(at.x * 10 + at.y, 32);
    EXPECT_EQ(position, 0);
    at = engine->NextStack(1, &position, &found);
    EXPECT_EQ(at.x * 10 + at.y, 32);
    EXPECT_EQ(position, 1);
    at = engine->NextStack(1, &position, &found);
    EXPECT_EQ(at.x * 10 + at.y, 35);

    // Backwards from the last hex
    engine->cursorX = -1;
    engine->cursorY = -1;
    // From a cursor of -1 the backward walk starts at the far end of the map, so it meets (4,0)
    // first.
    at = engine->PrevStack(1, nullptr, nullptr);
    EXPECT_EQ(at.x * 10 + at.y, 40);
}

TEST_F(ScenarioFixture, DeceptionRanges) {
    engine->pdata.deceptionRange[0] = 2;
    Counter& decoy = Place(*engine, KitInfantry0, 0, 0);
    decoy.unit->flags |= UnitDeception;
    engine->hour = 0; // the midnight turn
    struct Case {
        int distance;
        bool redeploy;
        const char* refusal;
    } const cases[] = {
        {6, false, ""}, {7, false, "Distance exceeds valid range for deploying Deception Units"},
        {4, true, ""},  {5, true, "Distance exceeds valid range for deploying Deception Units"},
        {5, false, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.distance);
        // Cleared for each row, so that a refusal from the row before cannot be mistaken for the
        // result of an accepted one.
        engine->refusalText = "";
        engine->CanDeployDeception(decoy, 0, 0, 0, test.distance, test.redeploy);
        EXPECT_STREQ(engine->refusalText, test.refusal);
    }
    engine->hour = 10;
    // A distance of 1 is well within range, which leaves the hour as the reason for the refusal.
    EXPECT_FALSE(engine->CanDeployDeception(decoy, 0, 0, 0, 1, true));
    EXPECT_STREQ(engine->refusalText, "Deception Units can only be redeployed on midnight turn");
    // Deployed: into the hidden list of the hex, its movement spent
    EXPECT_STREQ(engine->DeployDeceptionCmd(decoy, 0, 0, 0, 3, false), "");
    EXPECT_EQ(engine->TopCounter(0, 0), nullptr);
    ASSERT_NE(engine->hexLists(0, 3).head, nullptr);
    EXPECT_GT(engine->hexLists(0, 3).head->value.moved, 0);
}

// The deployment checks in their order, each row also breaking the checks after its own.
TEST_F(ScenarioFixture, DeceptionRefusalsInOrder) {
    engine->pdata.deceptionRange[0] = 2;
    Counter& decoy = Place(*engine, KitInfantry0, 0, 0);
    struct Row {
        const char* name;
        uint32_t unitFlags;
        int distance;
        int moved;
        uint32_t flags;
        const char* refusal;
    };
    // Each row repairs the fault of the row above and keeps those below, so the message shows
    // which check ran first. Swapping two checks in CanDeployDeception changes the text for at
    // least one row. The distance of 4 is the longest redeployment the range of 2 allows.
    const Row rows[] = {
        {"not a deception unit", 0, 7, 1, CounterFixed, "Unit is not a Deception Unit"},
        {"too far", UnitDeception, 5, 1, CounterFixed,
         "Distance exceeds valid range for deploying Deception Units"},
        {"moved", UnitDeception, 4, 1, CounterFixed, "Deception Units cannot move and deploy in same turn"},
        {"fixed", UnitDeception, 4, 0, CounterFixed, "Fixed Deception Units cannot deploy"},
        {"not the midnight turn", UnitDeception, 4, 0, 0,
         "Deception Units can only be redeployed on midnight turn"},
    };
    // Ten o'clock breaks the midnight rule for the whole table; it is the last check, so it shows
    // up just in the final row.
    engine->hour = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Assigned and not added with |=, so that the first row can take UnitDeception away and no
        // flag survives from the row before.
        decoy.unit->flags = row.unitFlags;
        decoy.moved = row.moved;
        decoy.flags = row.flags;
        engine->refusalText = "";
        EXPECT_FALSE(engine->CanDeployDeception(decoy, 0, 0, 0, row.distance, true));
        EXPECT_STREQ(engine->refusalText, row.refusal);
    }
}

TEST_F(ScenarioFixture, WeaponChoiceCountsAnEmptyStock) {
    Place(*engine, KitInfantry0, 3, 3);
    Counter& gunners = Place(*engine, KitArtillery0, 3, 3);
    gunners.flags2 |= CounterNPChemical;
    // A limit of 0 is a stock that has run out and still offers the weapon as a choice, while -1,
    // set further down, means that there is nothing to choose.
    engine->nonPersistentChemicalLimit[0] = 0;
    const int positions[] = {1, 2};
    int kind = 0;
    EXPECT_EQ(engine->WeaponChoice(positions, 2, 3, 3, kind), 1);
    EXPECT_EQ(kind, 2);
    engine->nonPersistentChemicalLimit[0] = -1;
    EXPECT_EQ(engine->WeaponChoice(positions, 2, 3, 3, kind), -1);
    EXPECT_EQ(engine->WeaponChoice(positions, 0, 3, 3, kind), -1);
}

TEST_F(ScenarioFixture, FindCounterAndOrganisationCentre) {
    Place(*engine, KitInfantry0, 2, 2);
    Place(*engine, KitArmour0, 2, 2);
    Place(*engine, KitEngineer0, 4, 6);
    EXPECT_EQ(engine->FindCounter(2, 2, KitArmour0)->unit->id, KitArmour0);
    // The engineer is on the map but at (4,6): the search covers the given hex alone and returns
    // null when the unit is not there.
    EXPECT_EQ(engine->FindCounter(2, 2, KitEngineer0), nullptr);
    const HexPair centre = engine->OrgCentre(KitItem(*engine, KitDivision0));
    // The centre (3,4) is the midpoint of the hexes (2,2) and (4,6): (2 + 4) / 2 = 3 and (2 + 6) /
    // 2 = 4. The second counter at (2,2) does not pull it closer.
    EXPECT_EQ(centre.x * 10 + centre.y, 34);
    // No unit of this division has been placed, so there is no centre and x is -1; callers must
    // test for that before using the hex.
    EXPECT_EQ(engine->OrgCentre(KitItem(*engine, KitDivision1)).x, -1);
}

} // namespace

// A new battle, the advance of the phase and the new phase's report at the Units layer: the end test,
// the per-turn resets, surrender, explicit supply, single-use units and the status line.
#include "EngineKit.h"
#include "UnitItem.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>

namespace {

using namespace engine_test;

// Holds the five lists that NewPhase fills through references. One object can serve several calls
// within a test.
struct PhaseLists {
    List<int> reinforced;
    List<int> released;
    List<int> supplied;
    List<int> withdrawn;
    HexPositions hexes;

    // Freed in the destructor, so the lists also go when a failing ASSERT leaves the test early.
    ~PhaseLists() {
        ListFreeAll(reinforced);
        ListFreeAll(released);
        ListFreeAll(supplied);
        ListFreeAll(withdrawn);
        ListFreeAll(hexes);
    }
};

class UnitsPhaseTest : public EngineFixture {
protected:
    // The side names live outside the engine, so a new engine per test does not reset them. They
    // are copied before being replaced, and the fixed names let the status line be compared as
    // plain text.
    void SetUp() override {
        EngineFixture::SetUp();
        savedSides_[0] = SideName(0);
        savedSides_[1] = SideName(1);
        SetSideNames("Allies", "Axis");
    }
    void TearDown() override {
        // Puts the names back before the base fixture is torn down, so that tests in other files
        // see the names they expect.
        SetSideNames(savedSides_[0].c_str(), savedSides_[1].c_str());
        EngineFixture::TearDown();
    }

    Units& units() { return *engine; }
    // The nation number serves both as the holder of an objective and as the index into the
    // surrender array.
    int Nation(int unitId) { return KitUnitItem(units(), unitId)->nation; }

    // An objective records a nation and not a side, so a test hands it to the enemy by naming a
    // nation of the other side.
    void SetObjective(int x, int y, int type, int nation) {
        units().objectives(x, y).type = type;
        units().objectives(x, y).nation = nation;
    }

    // A Movement phase of side 1 (not the first side) on no new day draws nothing for the weather.
    std::string NewPhase(PhaseLists& lists, bool newDay = false) {
        // The text is copied into a std::string within the return statement, while the object that
        // c_str points into still exists.
        return units()
            .NewPhase(newDay, lists.reinforced, lists.released, lists.supplied, lists.withdrawn, lists.hexes)
            .c_str();
    }

    // Inside this fixture and those derived from it, the name Count means this function and hides
    // the engine layer of that name.
    template <class T> static int Count(const List<T>& list) { return ListCount(list); }

private:
    std::string savedSides_[2];
};

TEST_F(UnitsPhaseTest, StatusText) {
    // The cast assigns only the Date base of the engine and leaves all its other members as they
    // are.
    static_cast<Date&>(units()) = Date(1940, 5, 3, 8);
    units().side = 1;
    units().turn = 2;
    units().condition = ConditionMud;
    units().groundFlags = GroundStorm;
    // The qualified name switches off virtual dispatch, so this layer's own text is tested even if
    // a later layer overrides it.
    EXPECT_STREQ(units().Units::StatusText(),
                 "08:00 3 May 1940 Axis Turn, Turn 2 of 10, Mud Conditions STORM");

    // With manual defensive fire the line names the phase, \"Defensive Fire Phase\", where it said
    // just \"Turn\" before. STORM is gone because the flags were replaced, and the early
    // termination flag adds no text of its own.
    units().optionFlags = OptionManualDefensiveFire;
    units().phase = DefensiveFirePhase;
    units().condition = ConditionNormal;
    units().groundFlags = GroundEarlyTermination;
    EXPECT_STREQ(units().Units::StatusText(),
                 "08:00 3 May 1940 Axis Defensive Fire Phase, Turn 2 of 10, Normal Conditions");
}

// The battle goes on as long as some side has both forces and something to take. The steps below
// remove one condition at a time until neither side meets both.
TEST_F(UnitsPhaseTest, TheBattleGoesOnWhileASideHasForcesAndATarget) {
    EXPECT_TRUE(units().BattleGoesOn()) << "no objectives: the battle never ends this way";

    PlaceKitForces(units());
    SetObjective(1, 1, ObjectiveNormal, Nation(KitInfantry0));
    EXPECT_TRUE(units().BattleGoesOn()) << "side 1 has forces and side 0's objective to take";

    // Side 1 loses everything on the map; a scheduled group still keeps it in the battle.
    for (const auto& [x, y] : {std::pair{6, 3}, std::pair{6, 4}})
        ListFreeAll(units().stacks(x, y));
    // Units still to come count as forces, so a side with an empty map is not beaten while a group
    // is scheduled.
    Scheduled group;
    ListAppend(group.counters, Counter(KitUnitItem(units(), KitInfantry1)));
    ListAppend(units().scheduled, group);
    EXPECT_TRUE(units().BattleGoesOn());

    ListFreeAll(units().scheduled);
    // Side 1 has a target but no forces, side 0 has forces but holds the only objective itself, so
    // the battle ends.
    EXPECT_FALSE(units().BattleGoesOn());
    // Copies only the Date part of the engine, to compare with after the call.
    const Date before = units();
    // NextPhase makes the end test before it changes anything: it returns false with the side and
    // the date untouched, so the final position can still be shown and saved.
    EXPECT_FALSE(units().NextPhase(2, false));
    EXPECT_EQ(units().side, 0) << "the position does not advance";
    EXPECT_TRUE(static_cast<const Date&>(units()) == before);

    // An exit objective is a target for its own side.
    SetObjective(1, 1, ObjectiveExit, Nation(KitInfantry0));
    EXPECT_TRUE(units().BattleGoesOn());
}

TEST_F(UnitsPhaseTest, MovementPhasesResetTheTurnMarksAndTheAirUnits) {
    Counter& moved = Place(units(), KitInfantry0, 2, 2);
    // A mix of marks that last for a turn and one, CounterTravel, that must outlive it. The second
    // flag word below is mixed in the same way.
    moved.flags = CounterAssaulted | CounterFired | CounterSaveCosts | CounterDeploying | CounterTravel;
    moved.flags2 = CounterDelayedDisruption | CounterPatrolling;
    moved.moved = 3;
    Counter& still = Place(units(), KitArmour0, 2, 2);
    // The counters in hexLists are kept apart from the stacks, so the reset has to walk both
    // grids. This one shows that the second walk happens.
    ListAppend(units().hexLists(4, 4), Counter(KitUnitItem(units(), KitEngineer0)));
    units().hexLists(4, 4).head->value.moved = 5;
    units().airStrikes(3, 3) = 2;
    units().ferriesUsed(3, 3) = DirectionSet::Up;
    Counter fighter(KitUnitItem(units(), KitFighter0));
    // The fighter starts out fixed, and the entry below is what frees it when its date is reached.
    // An entry that has done its work leaves the list.
    fighter.flags = CounterFixed;
    ListAppend(units().airUnits, fighter);
    AirAvail release;
    release.date = Date(1944, 6, 6, 8);
    ListAppend(release.units, KitUnitItem(units(), KitFighter0));
    ListAppend(units().airAvailability, release);

    // Phased play: the resets wait for a Movement phase.
    ASSERT_TRUE(units().NextPhase(2, true));
    EXPECT_EQ(units().phase, DefensiveFirePhase);
    EXPECT_EQ(moved.moved, 3);
    EXPECT_EQ(ListCount(units().airAvailability), 1);

    // Set directly to the phase before the next Movement phase, which saves stepping through the
    // ones between.
    units().phase = AssaultPhase;
    ASSERT_TRUE(units().NextPhase(2, true));
    ASSERT_EQ(units().phase, MovementPhase);
    // Four marks are dropped and CounterTravel stays. The move mark is new: it is derived from the
    // 3 movement points spent, so it has to be worked out before moved goes back to 0.
    EXPECT_EQ(moved.flags, CounterTravel | CounterMoveMark);
    EXPECT_EQ(moved.flags2, uint32_t{CounterPatrolling});
    EXPECT_EQ(moved.moved, 0);
    EXPECT_EQ(still.flags & CounterMoveMark, 0u) << "a counter that did not move gets no move mark";
    EXPECT_EQ(units().hexLists(4, 4).head->value.moved, 0);
    EXPECT_EQ(units().airStrikes(3, 3), 0);
    EXPECT_EQ(units().ferriesUsed(3, 3), 0);
    EXPECT_EQ(units().airUnits.head->value.flags & CounterFixed, 0u);
    EXPECT_EQ(units().airAvailability.head, nullptr);
}

TEST_F(UnitsPhaseTest, ClearingTheFixedFlagMarksTheCountersFormerlyFixed) {
    Counter& counter = Place(units(), KitInfantry0, 2, 2);
    counter.flags = CounterFixed | CounterFired;
    // Clearing another flag first shows that the mark in flags2 depends on the fixed flag being
    // cleared and not on just any call.
    units().ClearCounterFlags(2, 2, CounterFired);
    EXPECT_EQ(counter.flags2, 0u);
    // Only here does the second flag word change. The fixed flag itself is gone afterwards, so the
    // new mark is what remembers it.
    units().ClearCounterFlags(2, 2, CounterFixed);
    EXPECT_EQ(counter.flags, 0u);
    EXPECT_EQ(counter.flags2, uint32_t{CounterFormerlyFixed});
}

// Follows a nation through its states: possible once marked, just now when its last surrender
// objective falls, done at the next phase change. Its forces go from the map and from the waiting
// groups, and are booked as losses.
TEST_F(UnitsPhaseTest, ANationSurrendersWhenItsLastSurrenderObjectiveIsLost) {
    const int german = Nation(KitInfantry1);
    PlaceKitForces(units());
    Place(units(), KitInfantry0, 6, 4); // below the German armour: the walk must survive the removal
    // Two objectives, so that losing the first can be told apart from losing the last.
    SetObjective(0, 0, ObjectiveSurrender, german);
    SetObjective(1, 0, ObjectiveSurrender, german);
    Counter fighter(KitUnitItem(units(), KitFighter0));
    ListAppend(units().airUnits, fighter);
    Reinforce arriving;
    ListAppend(arriving.counters, Counter(KitUnitItem(units(), KitArmour1)));
    ListAppend(units().reinforcements[1], arriving);
    Scheduled mixed;
    // A late date keeps the group waiting, so that the surrender and not an arrival decides what
    // is left in it. It mixes two nations: only the partisans may go.
    mixed.date = Date(1945, 1, 1, 0);
    ListAppend(mixed.counters, Counter(KitUnitItem(units(), KitPartisan1)));
    ListAppend(mixed.counters, Counter(KitUnitItem(units(), KitInfantry0)));
    ListAppend(units().scheduled, mixed);
    // Has to run while the nation still holds its surrender objectives. The nations marked here
    // are those that can give up later; the objectives change hands only afterwards.
    units().MarkSurrenderNations();
    EXPECT_EQ(units().surrender[german], SurrenderPossible);
    units().side = 1;

    PhaseLists lists;
    SetObjective(0, 0, ObjectiveSurrender, Nation(KitInfantry0));
    EXPECT_EQ(NewPhase(lists), "") << "one surrender objective is still held";

    SetObjective(1, 0, ObjectiveSurrender, Nation(KitInfantry0));
    const std::string line = std::string("*** ") + NationName(german) + " SURRENDER ***\n";
    // The second call finds no surrender objective left in the nation's hands, so the report has
    // the line, and the state becomes SurrenderJustNow.
    EXPECT_EQ(NewPhase(lists), line);
    EXPECT_EQ(units().surrender[german], SurrenderJustNow);
    EXPECT_EQ(units().stacks(6, 3).head, nullptr);
    // The American infantry shared this hex with the surrendering armour and must be the only
    // counter left, as the removal goes by nation and not by hex.
    ASSERT_EQ(Count(units().stacks(6, 4)), 1);
    EXPECT_EQ(units().stacks(6, 4).head->value.unit->id, KitInfantry0);
    EXPECT_EQ(Count(units().stacks(2, 2)), 2);
    EXPECT_EQ(Count(units().airUnits), 1) << "American air units stay";
    // The group held nothing but the surrendering armour, so it goes as a whole. The mixed group
    // below keeps its place in the list with one counter.
    EXPECT_EQ(units().reinforcements[1].head, nullptr) << "an emptied group is removed";
    ASSERT_EQ(Count(units().scheduled), 1);
    EXPECT_EQ(Count(units().scheduled.head->value.counters), 1);
    // The hexes that lost counters are returned for the caller, the untouched (2, 2) is not among
    // them.
    EXPECT_NE(HexList::Find(lists.hexes, 6, 3), nullptr);
    EXPECT_NE(HexList::Find(lists.hexes, 6, 4), nullptr);
    EXPECT_EQ(HexList::Find(lists.hexes, 2, 2), nullptr);
    // Infantry 500 + anti-tank 12 guns + armour 20 + 20 + partisans 50, all booked to side 1.
    EXPECT_EQ(units().losses[1 + 2 * ClassMen], 550);
    EXPECT_EQ(units().losses[1 + 2 * ClassGuns], 12);
    EXPECT_EQ(units().losses[1 + 2 * ClassVehicles], 40);

    // Reported again at the next phase change, then never again.
    units().phase = DefensiveFirePhase;
    EXPECT_EQ(NewPhase(lists), "") << "outside the Movement phase the line is lost";
    EXPECT_EQ(units().surrender[german], SurrenderDone);
    units().phase = MovementPhase;
    EXPECT_EQ(NewPhase(lists), "");
}

TEST_F(UnitsPhaseTest, TheNewPhaseReportStandsInItsOrder) {
    // The first side in its Movement phase on a new day is the case in which the weather is drawn,
    // so every section of the report can appear at once.
    units().side = 0;
    units().firstSide = 0;
    // Below the maximum of 8, so the improving trend has room to raise it, from 5 to 6.
    units().visibility = 5;
    units().visibilityMax = 8;
    units().groundFlags = GroundEarlyTermination;
    // A surrender that happened at the last phase change.
    units().surrender[Nation(KitInfantry1)] = SurrenderJustNow;
    SupplyVariation supply;
    // A probability of 100 together with a draw of 0.0 makes the change certain. The flag makes it
    // a change of the side's supply level instead of one tied to a place.
    supply.probability = 100;
    supply.side = 0;
    supply.change = 10;
    supply.flags = SupplyGlobal;
    ListAppend(units().supplyVariations, supply);
    Scheduled group;
    ListAppend(group.counters, Counter(KitUnitItem(units(), KitEngineer0)));
    ListAppend(units().scheduled, group);
    Release release;
    release.formation = KitItem(units(), KitDivision0);
    ListAppend(units().releases, release);
    Withdraw withdrawal;
    withdrawal.formation = KitItem(units(), KitArmy0);
    ListAppend(units().withdrawals, withdrawal);
    Place(units(), KitArmyHQ0, 1, 1);
    Place(units(), KitSingleUse1, 7, 7);
    // Two flags in one hex: the new phase clears the one left by fire and must leave the rubble
    // standing.
    units().SetHexFlag(5, 5, HexEmptiedByFire | HexRubble);
    units().phaseValues(4, 4) = 3;
    units().fireLoads(4, 4) = 9;

    // New day: the condition (no change), the visibility (a new improving trend), then the supply,
    // reinforcement, release and withdrawal draws.
    ScriptedRandom draws{0.5, 0.05, 0.4, 0.0, 0.0, 0.0, 0.0};
    PhaseLists lists;
    const std::string report = NewPhase(lists, true);
    // Nothing may be left over, which shows that no step skipped its draw.
    EXPECT_EQ(draws.Remaining(), 0u);
    // The order is fixed: weather, supply, surrender, arrivals, releases, withdrawals, single-use
    // units. Formation names are indented below their heading.
    const std::string expected = std::string("*** Visibility is improving ***\n"
                                             "*** Supply level has changed by 10 ***\n"
                                             "*** ") +
                                 NationName(Nation(KitInfantry1)) +
                                 " SURRENDER ***\n"
                                 "*** Reinforcements have arrived ***\n"
                                 "*** Units that have been released ***\n"
                                 "    1st Infantry Division\n"
                                 "*** Units that have been withdrawn ***\n"
                                 "    1st Army\n"
                                 "*** Single Use units have been removed ***\n";
    EXPECT_EQ(report, expected);
    EXPECT_EQ(units().visibility, 6);
    EXPECT_FALSE(units().HexFlag(5, 5, HexEmptiedByFire));
    EXPECT_TRUE(units().HexFlag(5, 5, HexRubble));
    // The hex whose flag was cleared is reported as changed, although no counter stood in it.
    EXPECT_NE(HexList::Find(lists.hexes, 5, 5), nullptr);
    EXPECT_EQ(units().phaseValues(4, 4), 0);
    EXPECT_EQ(units().fireLoads(4, 4), 0);
    EXPECT_EQ(ListCount(lists.supplied), 1);
    EXPECT_EQ(ListCount(lists.reinforced), 1);
    EXPECT_EQ(ListCount(lists.released), 1);
    EXPECT_EQ(ListCount(lists.withdrawn), 1);
    EXPECT_EQ(units().stacks(7, 7).head, nullptr);
}

TEST_F(UnitsPhaseTest, OtherPhasesReportNothingButSurrendersStillHappen) {
    units().optionFlags = OptionManualDefensiveFire;
    units().phase = OffensiveFirePhase;
    units().SetHexFlag(5, 5, HexEmptiedByFire);
    units().fireLoads(4, 4) = 9;
    // The objective is marked while its own nation holds it and handed over right after, so the
    // surrender falls due in this very call.
    SetObjective(0, 0, ObjectiveSurrender, Nation(KitInfantry1));
    units().MarkSurrenderNations();
    SetObjective(0, 0, ObjectiveSurrender, Nation(KitInfantry0));
    // The script is empty although the call announces a new day: outside the Movement phase
    // nothing may be drawn, neither weather nor arrivals.
    ScriptedRandom noDraws;
    PhaseLists lists;
    EXPECT_EQ(NewPhase(lists, true), "");
    // The text is empty but the state has advanced. The hex flag and the fire loads stay, as their
    // reset belongs to the Movement phase.
    EXPECT_EQ(units().surrender[Nation(KitInfantry1)], SurrenderJustNow);
    EXPECT_TRUE(units().HexFlag(5, 5, HexEmptiedByFire));
    EXPECT_EQ(units().fireLoads(4, 4), 9);
}

TEST_F(UnitsPhaseTest, SingleUseUnitsLeaveAtTheNewPhase) {
    // Single-use units stand on both sides of the infantry in the stack, so the removal is tried
    // at the head and at the tail of the list.
    Place(units(), KitSingleUse1, 4, 4);
    Place(units(), KitInfantry1, 4, 4);
    Place(units(), KitSingleUse1, 4, 4);
    HexPositions hexes;
    EXPECT_STREQ(units().SingleUseReport(hexes), "*** Single Use units have been removed ***\n");
    ASSERT_EQ(ListCount(units().stacks(4, 4)), 1);
    EXPECT_EQ(units().stacks(4, 4).head->value.unit->id, KitInfantry1);
    // Two counters left the hex, yet it is listed once. The second call finds nothing to remove
    // and returns an empty text without the heading.
    EXPECT_EQ(ListCount(hexes), 1);
    EXPECT_STREQ(units().SingleUseReport(hexes), "");
    // This list is a plain local and not part of PhaseLists, so it is freed by hand.
    ListFreeAll(hexes);
}

TEST_F(UnitsPhaseTest, CanReinforceOnlyInTheMovementPhaseWithGroupsWaiting) {
    EXPECT_FALSE(units().CanReinforce());
    Reinforce group;
    ListAppend(group.counters, Counter(KitUnitItem(units(), KitInfantry1)));
    // The group waits in side 1's list, so the answer depends on whose turn it is and then on the
    // phase: both are changed one at a time below.
    ListAppend(units().reinforcements[1], group);
    EXPECT_FALSE(units().CanReinforce()) << "side 0 is to move";
    units().side = 1;
    EXPECT_TRUE(units().CanReinforce());
    units().phase = AssaultPhase;
    EXPECT_FALSE(units().CanReinforce());
}

class UnitsNewTest : public UnitsPhaseTest {
protected:
    // The kit's battle written out and started again under the given rules.
    bool StartAgain(int rules) {
        // New reads into the engine that wrote the text, so only what the scenario format carries
        // survives. Counters and unit items from before the call are replaced: look them up again
        // and do not use earlier pointers or references.
        std::istringstream in(WriteScenario(*engine));
        return units().New(in, rules);
    }
};

TEST_F(UnitsNewTest, ExplicitSupplyIsClearedWhenNoSupplyUnitExists) {
    SupplyVariation variation;
    variation.side = 0;
    ListAppend(units().supplyVariations, variation);
    // The same source and variation as in the test where the variations are dropped. They stay
    // here because, with no supply unit in the battle, the rule is switched off first. The other
    // option passed is kept.
    units().supplySources(3, 3).side = 0;
    Place(units(), KitInfantry0, 2, 2);
    // Two draws, one for the condition and one for the visibility, both high enough to leave them
    // unchanged.
    ScriptedRandom draws{0.9, 0.9};
    ASSERT_TRUE(StartAgain(OptionExplicitSupply | OptionLockingZOC));
    EXPECT_EQ(units().optionFlags, OptionLockingZOC);
    EXPECT_EQ(ListCount(units().supplyVariations), 1);
}

// The kit has one supply unit, and a unit stands in one place: on the map, then in a mixed group, then
// in a group of its own.
TEST_F(UnitsNewTest, SupplyUnitsGoWhenExplicitSupplyIsOff) {
    // Each reading brings a new order of battle: a group names the units of the one in force.
    const auto group = [this](std::initializer_list<int> unitIds) {
        Scheduled made;
        made.date = Date(1944, 6, 7, 8);
        made.arrival = HexPair{0, 0};
        for (int id : unitIds)
            ListAppend(made.counters, Counter(KitUnitItem(units(), id)));
        return made;
    };
    const auto startAgain = [this] {
        // A fresh script for each start, since every start uses up two draws.
        ScriptedRandom draws{0.9, 0.9};
        return StartAgain(0);
    };
    Place(units(), KitSupply0, 2, 2);
    Place(units(), KitInfantry0, 2, 2);
    Strategy strategy;
    strategy.name = "Plan";
    strategy.side = 0;
    Operation operation;
    operation.name = "Supply first";
    // The operation holds only the supply unit. The group goes, but the operation and its strategy
    // stay, with an empty list.
    ListAppend(operation.scheduled, group({KitSupply0}));
    ListAppend(strategy.operations, operation);
    ListAppend(units().strategies, strategy);
    ASSERT_TRUE(startAgain());
    ASSERT_EQ(ListCount(units().stacks(2, 2)), 1);
    EXPECT_EQ(units().stacks(2, 2).head->value.unit->id, KitInfantry0);
    ASSERT_EQ(ListCount(units().strategies), 1) << "a strategy keeps its operations";
    EXPECT_EQ(units().strategies.head->value.operations.head->value.scheduled.head, nullptr);

    // The mixed group must lose the supply unit and keep the engineer. It is built after the
    // restart, as the units of the earlier order of battle are no longer in force.
    ListAppend(units().scheduled, group({KitSupply0, KitEngineer0}));
    ASSERT_TRUE(startAgain());
    ASSERT_EQ(ListCount(units().scheduled), 1);
    EXPECT_EQ(ListCount(units().scheduled.head->value.counters), 1);

    // Removes the engineer's group first, so the next check sees only the group that becomes empty
    // and is dropped whole.
    ListFreeAll(units().scheduled);
    ListAppend(units().scheduled, group({KitSupply0}));
    ASSERT_TRUE(startAgain());
    EXPECT_EQ(units().scheduled.head, nullptr);
}

TEST_F(UnitsNewTest, ExplicitSupplyWithSupplySourcesDropsTheSupplyVariations) {
    // The supply unit on the map keeps the rule in force, the counterpart of the test without one.
    // With a supply source present as well, the variations are dropped, while the unit itself
    // stays.
    Place(units(), KitSupply0, 2, 2);
    SupplyVariation variation;
    variation.side = 0;
    ListAppend(units().supplyVariations, variation);
    units().supplySources(3, 3).side = 0;
    ScriptedRandom draws{0.9, 0.9};
    ASSERT_TRUE(StartAgain(OptionExplicitSupply));
    EXPECT_EQ(units().optionFlags, OptionExplicitSupply);
    EXPECT_EQ(units().supplyVariations.head, nullptr);
    EXPECT_EQ(ListCount(units().stacks(2, 2)), 1);
}

TEST_F(UnitsNewTest, ANewBattleSetsUpFromTheScenario) {
    Counter gone(KitUnitItem(units(), KitInfantry1));
    // Both lists are filled so that New has something to empty: a battle starts without units that
    // left or were lost in an earlier one.
    ListAppend(units().eliminated, gone);
    ListAppend(units().exited, gone);
    Counter fighter(KitUnitItem(units(), KitFighter0));
    ListAppend(units().airUnits, fighter);
    AirAvail grounded;
    // The opposite of a release: once its date is reached, this entry grounds the fighter, which
    // then shows the fixed flag. New applies it at once and does not wait for the first phase
    // change.
    grounded.available = false;
    grounded.date = Date(1944, 6, 6, 8);
    ListAppend(grounded.units, KitUnitItem(units(), KitFighter0));
    ListAppend(units().airAvailability, grounded);
    // New marks the nation by itself, without a call to MarkSurrenderNations from here.
    SetObjective(4, 4, ObjectiveSurrender, Nation(KitInfantry1));
    units().condition = ConditionSoft;
    // The worst condition allows the step from soft to mud. The visibility goes from 4 to 3.
    units().worstCondition = ConditionMud;
    units().visibility = 4;
    // The condition worsens by one, the visibility starts to worsen.
    ScriptedRandom draws{0.1, 0.4, 0.4, 0.05, 0.5};
    ASSERT_TRUE(StartAgain(0));
    EXPECT_EQ(draws.Remaining(), 0u);
    EXPECT_EQ(units().exited.head, nullptr);
    EXPECT_EQ(units().eliminated.head, nullptr);
    EXPECT_EQ(units().airUnits.head->value.flags & CounterFixed, uint32_t{CounterFixed});
    EXPECT_EQ(units().surrender[Nation(KitInfantry1)], SurrenderPossible);
    EXPECT_EQ(units().condition, ConditionMud);
    EXPECT_EQ(units().visibility, 3);
}

// Chosen at the start, the rule strips the map's counters as a save and reload under it would.
TEST_F(UnitsNewTest, NoLowFuelEffectsStripsTheMapsCountersAtOnce) {
    // A second flag beside the low fuel one shows that only the low fuel flag is taken away.
    Place(units(), KitArmour0, 2, 2).flags |= CounterLowFuel | CounterLowAmmo;
    ListAppend(units().airUnits, Counter(KitUnitItem(units(), KitFighter0)));
    units().airUnits.head->value.flags |= CounterLowFuel;
    ScriptedRandom draws{0.9, 0.9};
    ASSERT_TRUE(StartAgain(OptionNoLowFuelEffects));
    EXPECT_EQ(units().stacks(2, 2).head->value.flags, CounterLowAmmo);
    EXPECT_EQ(units().airUnits.head->value.flags, CounterLowFuel) << "as the reader leaves them";
    // Saving, reading and saving again must give the same text. If New left a flag that the reader
    // strips, the second text would differ from the first.
    const std::string saved = WriteScenario(*engine);
    std::istringstream in(saved);
    ASSERT_TRUE(units().Read(in));
    EXPECT_EQ(WriteScenario(*engine), saved) << "the reloaded battle is the saved one";
}

TEST_F(UnitsNewTest, AScenarioThatDoesNotReadSetsNothingUp) {
    ScriptedRandom noDraws;
    // The text opens with 29, the number Units::FormatVersion gives, and breaks off into a line
    // that cannot be read. New then returns false, and the empty script has no draw to offer for
    // the weather.
    std::istringstream in("29\nBroken\n1944 6 6 8 0 0 1 10\nnonsense\n");
    EXPECT_FALSE(units().New(in, OptionLockingZOC));
    EXPECT_EQ(noDraws.Remaining(), 0u);
}

} // namespace

// Scheduled events: reinforcement chains, conditional and storm-bound groups, releases and release on
// contact, withdrawals, supply variations, air availability and strategies, with the positions that
// the peer applies the same events by.
#include "EngineKit.h"
#include "Item.h"
#include "SupplyRange.h"
#include "UnitItem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

// The kit's battle stands at 08:00 on 6 June 1944, side 0 to move.
const Date Past(1944, 6, 1, 0);
// The two dates lie on either side of the kit's clock: an entry dated Past is due as far as its
// date goes, one dated Future is not.
const Date Future(1944, 7, 1, 0);

std::vector<int> Values(const List<int>& list) {
    std::vector<int> values;
    for (const ListNode<int>* node = list.head; node; node = node->next)
        values.push_back(node->value);
    return values;
}

// Builds the records that the tests schedule and holds what the reports hand back. `positions`
// receives the 1-based place an entry has at the moment it is dealt with, counted in the list as
// it has shrunk by then: three groups taken from the front give 1, 1, 1 and not 1, 2, 3.
class UnitsScheduleTest : public EngineFixture {
protected:
    void TearDown() override {
        ListFreeAll(positions);
        ListFreeAll(hexes);
        EngineFixture::TearDown();
    }

    Units& units() { return *engine; }

    // There is no side to pass. A group belongs to the side of its unit, so a test gets one for
    // side 1 by naming a unit such as KitInfantry1.
    Scheduled Group(int unitId, int probability, const Date& date = Past) {
        Scheduled group;
        group.date = date;
        group.probability = probability;
        ListAppend(group.counters, Counter(KitUnitItem(units(), unitId)));
        return group;
    }

    // The unit ids of the first counters of the scheduled entries, in list order.
    std::vector<int> ScheduledUnits() {
        // Reads the first counter of each entry without a check, so it must not be called while a
        // group without counters is scheduled.
        std::vector<int> ids;
        for (const ListNode<Scheduled>* node = units().scheduled.head; node; node = node->next)
            ids.push_back(node->value.counters.head->value.unit->id);
        return ids;
    }

    std::string Reinforcements() { return units().ReinforcementReport(positions).c_str(); }

    Release ReleaseOf(int formationId, int probability, uint32_t flags = 0, const Date& date = Past) {
        Release release;
        release.date = date;
        release.probability = probability;
        release.formation = KitItem(units(), formationId);
        release.flags = flags;
        return release;
    }

    Withdraw WithdrawalOf(int formationId, const Date& date, int probability = 100) {
        Withdraw withdrawal;
        withdrawal.date = date;
        withdrawal.probability = probability;
        withdrawal.formation = KitItem(units(), formationId);
        return withdrawal;
    }

    std::string Withdrawals() { return units().WithdrawalReport(positions, hexes).c_str(); }

    // The defaults make a repeatable change for side 0 that goes to its sources; flags turn it
    // into a global, a one-time or a rail change.
    SupplyVariation Variation(int probability, int change, uint32_t flags = 0, int side = 0) {
        SupplyVariation variation;
        variation.date = Past;
        variation.probability = probability;
        variation.change = change;
        variation.flags = flags;
        variation.side = side;
        return variation;
    }

    void SetSource(int x, int y, int side, int value) {
        units().supplySources(x, y).side = side;
        units().supplySources(x, y).value = value;
    }

    List<int> positions;
    HexPositions hexes;
};

TEST_F(UnitsScheduleTest, GroupsWithoutAChanceFollowTheLastGroupWithOne) {
    for (const int probability : {50, 0, 0})
        ListAppend(units().scheduled, Group(KitInfantry0, probability));
    {
        // A draw succeeds when it lies below the probability in hundredths, so 0.5 against 50
        // fails and 0.49 arrives. One draw serves three groups: the two with probability 0 draw
        // nothing and share the fate of the first. The block ends this script before the next one
        // begins.
        ScriptedRandom draws{0.5};
        EXPECT_EQ(Reinforcements(), "");
    }
    EXPECT_EQ(ListCount(units().scheduled), 3);

    ScriptedRandom draws{0.49};
    EXPECT_EQ(Reinforcements(), "*** Reinforcements have arrived ***\n");
    // Each group was the first in the list when it was taken, hence 1 three times.
    EXPECT_EQ(Values(positions), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(units().scheduled.head, nullptr);
    EXPECT_EQ(ListCount(units().reinforcements[0]), 3);
}

TEST_F(UnitsScheduleTest, AChainBreaksAtTheNextGroupWithAChance) {
    ListAppend(units().scheduled, Group(KitSupply0, 0)); // no group before it arrived
    ListAppend(units().scheduled, Group(KitInfantry0, 50));
    ListAppend(units().scheduled, Group(KitArmour0, 0));
    ListAppend(units().scheduled, Group(KitInfantry1, 100)); // side 1's: not due
    ListAppend(units().scheduled, Group(KitArtillery0, 30));
    ListAppend(units().scheduled, Group(KitEngineer0, 0));
    // The draw of 0.4 brings in the infantry at position 2, behind the supply unit that has no
    // group to follow. The armour moves up to position 2 and follows. Side 1's group is passed
    // over without a draw. The artillery's 0.3 is not below 30 in a hundred, so it stays, and the
    // engineers, whose chain it now heads, stay with it.
    ScriptedRandom draws{0.4, 0.3};
    EXPECT_EQ(Reinforcements(), "*** Reinforcements have arrived ***\n");
    EXPECT_EQ(Values(positions), (std::vector<int>{2, 2}));
    EXPECT_EQ(ScheduledUnits(), (std::vector<int>{KitSupply0, KitInfantry1, KitArtillery0, KitEngineer0}));
    ASSERT_EQ(ListCount(units().reinforcements[0]), 2);
    EXPECT_EQ(units().reinforcements[0].head->value.counters.head->value.unit->id, KitInfantry0);
}

TEST_F(UnitsScheduleTest, AConditionalGroupIsCancelledWhenItsObjectiveIsNotHeld) {
    const int american = KitUnitItem(units(), KitInfantry0)->nation;
    const int german = KitUnitItem(units(), KitInfantry1)->nation;
    struct Case {
        const char* what;
        int type;
        int nation;
        bool cancelled;
    };
    // The objective must be of a kind that changes hands by holding for it to cancel anything: a
    // hex held by nobody counts as not held, while an exit objective in enemy hands is no
    // obstacle.
    const Case cases[] = {
        {"held by the enemy", ObjectiveNormal, german, true},
        {"surrender objective held by the enemy", ObjectiveSurrender, german, true},
        {"held by nobody", ObjectiveNormal, -1, true},
        {"held by the side to move", ObjectiveNormal, american, false},
        {"an exit objective does not count", ObjectiveExit, german, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListFreeAll(units().scheduled);
        ListFreeAll(positions);
        units().objectives(4, 4).type = c.type;
        units().objectives(4, 4).nation = c.nation;
        Scheduled group = Group(KitInfantry0, 100);
        group.conditional = HexPair{4, 4};
        ListAppend(units().scheduled, group);
        ListAppend(units().scheduled, Group(KitArmour0, 0)); // follows a chain only
        // A cancelled group is dropped before its chance is drawn, so the script stays empty.
        // Otherwise there is one draw, and 0.99 still lies below 100 in a hundred.
        ScriptedRandom draws;
        if (!c.cancelled)
            draws.Add({0.99});
        const std::string report = Reinforcements();
        EXPECT_EQ(report.empty(), c.cancelled);
        const std::vector<int> arrived = c.cancelled ? std::vector<int>() : std::vector<int>{1, 1};
        // The cancelled group has left the schedule without arriving and without an entry in
        // `positions`. It does not count as an arrival, so the armour with probability 0 has
        // nothing to follow and stays.
        const std::vector<int> left = c.cancelled ? std::vector<int>{KitArmour0} : std::vector<int>();
        EXPECT_EQ(Values(positions), arrived);
        EXPECT_EQ(ScheduledUnits(), left);
    }
}

TEST_F(UnitsScheduleTest, StormsHoldBackLandingsAndDailyGroupsWaitForTheirHour) {
    Scheduled glider = Group(KitInfantry0, 100);
    glider.flags = ReinforceGlider;
    ListAppend(units().scheduled, glider);
    Scheduled daily = Group(KitArmour0, 100, Date(1944, 6, 1, 9));
    daily.flags = ReinforceCheckDaily;
    ListAppend(units().scheduled, daily);
    ListAppend(units().scheduled, Group(KitEngineer0, 100, Future));
    // Nothing is drawn on this first call. The storm holds the glider, the daily group's hour is 9
    // while the clock stands at 8 although its day is past, and the engineers' date has not come.
    units().groundFlags = GroundStorm;
    {
        ScriptedRandom noDraws;
        EXPECT_EQ(Reinforcements(), "");
    }
    EXPECT_EQ(ListCount(units().scheduled), 3);

    units().groundFlags = 0;
    // With the storm over and the clock at 9, both conditions are met, and two draws are made. The
    // engineers still wait for their date.
    units().hour = 9;
    ScriptedRandom draws{0.0, 0.0};
    EXPECT_EQ(Reinforcements(), "*** Reinforcements have arrived ***\n");
    EXPECT_EQ(Values(positions), (std::vector<int>{1, 1}));
    EXPECT_EQ(ScheduledUnits(), (std::vector<int>{KitEngineer0}));
}

TEST_F(UnitsScheduleTest, TheApplyingOfAGroupByPosition) {
    Scheduled empty;
    ListAppend(units().scheduled, empty);
    ListAppend(units().scheduled, Group(KitInfantry1, 0));
    // The later position is applied first: applying a group takes it off the schedule, and in the
    // other order position 2 would no longer exist. Probability 0 plays no part, as the decision
    // to bring the group in has already been made.
    units().ApplyScheduledGroup(ListNodeAt(units().scheduled, 2));
    units().ApplyScheduledGroup(ListNodeAt(units().scheduled, 1));
    EXPECT_EQ(units().scheduled.head, nullptr);
    EXPECT_EQ(units().reinforcements[0].head, nullptr) << "an empty group adds nothing";
    EXPECT_EQ(ListCount(units().reinforcements[1]), 1);
}

TEST_F(UnitsScheduleTest, ReleasesAndFixes) {
    PlaceKitForces(units());
    units().stacks(2, 2).head->value.flags |= CounterFixed;
    ListAppend(units().releases, ReleaseOf(KitDivision1, 100));          // side 1's: skipped
    ListAppend(units().releases, ReleaseOf(KitDivision0, 100));          // releases
    ListAppend(units().releases, ReleaseOf(KitArmy0, 50, ReleaseFixes)); // fails its draw first
    ListAppend(units().releases, ReleaseOf(KitArmy0, 100, 0, Future));   // not yet
    {
        // Two draws for four records: side 1's and the one with a future date draw nothing. The
        // division's 0.0 succeeds, and the fix for the army fails because 0.5 is not below 50 in a
        // hundred.
        ScriptedRandom draws{0.0, 0.5};
        EXPECT_STREQ(units().ReleaseReport(positions, hexes),
                     "*** Units that have been released ***\n    1st Infantry Division\n");
    }
    EXPECT_EQ(Values(positions), std::vector<int>{2});
    EXPECT_EQ(units().stacks(2, 2).head->value.flags & CounterFixed, 0u);
    EXPECT_EQ(units().stacks(6, 3).head->value.flags & CounterFixed, 0u);
    // The hex of the division's HQ is listed although the test fixed no counter there, so the list
    // covers the formation's hexes and not just the one with the fixed counter.
    EXPECT_NE(HexList::Find(hexes, 3, 2), nullptr);
    EXPECT_EQ(HexList::Find(hexes, 6, 3), nullptr);
    EXPECT_EQ(ListCount(units().releases), 3);

    ListFreeAll(positions);
    ScriptedRandom draws{0.4};
    EXPECT_STREQ(units().ReleaseReport(positions, hexes),
                 "*** Units that have been fixed ***\n    1st Army\n");
    // The fix is again at position 2, because the release that stood there before has gone. It
    // reaches the infantry through the division, which belongs to the army, and fixes the whole
    // stack and not just its head.
    EXPECT_EQ(Values(positions), std::vector<int>{2});
    for (const ListNode<Counter>* node = units().stacks(2, 2).head; node; node = node->next)
        EXPECT_NE(node->value.flags & CounterFixed, 0u);
    EXPECT_EQ(units().stacks(6, 3).head->value.flags & CounterFixed, 0u) << "the other side's units stay";
}

TEST_F(UnitsScheduleTest, SpottedUnitsAreReleasedOnContact) {
    PlaceKitForces(units());
    Counter& spottedInfantry = units().stacks(2, 2).head->value;
    spottedInfantry.flags |= CounterFixed;
    Counter& divisionHQ = units().stacks(3, 2).head->value;
    divisionHQ.flags |= CounterFixed;
    Counter& engineer = Place(units(), KitEngineer0, 5, 5);
    // A unit that was fixed earlier and has been let go. The release of its division clears this
    // mark too and lists its hex, though nobody has spotted it.
    engineer.flags2 = CounterFormerlyFixed;
    units().spotted[1](2, 2) = 1;
    units().spotted[1](3, 2) = 2;
    units().spotted[0](6, 3) = 1; // side 1's units: not the side to move
    units().stacks(6, 3).head->value.flags |= CounterFixed;
    // Triggered records wait for contact, not for their date, so Future does not hold them back
    // and no draw is made. Side 1's army comes first in the list and stays there, because side 0
    // is to move; the division's record at position 2 is the one used up.
    ListAppend(units().releases, ReleaseOf(KitArmy1, 100, ReleaseTriggered, Future));
    ListAppend(units().releases, ReleaseOf(KitDivision0, 100, ReleaseTriggered, Future));
    ScriptedRandom noDraws;
    EXPECT_STREQ(units().SpottedUnitsReport(positions, hexes),
                 "*** Units that have been released ***\n    1st Infantry Division\n");
    EXPECT_EQ(Values(positions), std::vector<int>{2});
    EXPECT_EQ(spottedInfantry.flags & CounterFixed, 0u);
    EXPECT_EQ(divisionHQ.flags & CounterFixed, 0u) << "the whole formation is released";
    EXPECT_EQ(engineer.flags2, 0u);
    EXPECT_NE(HexList::Find(hexes, 5, 5), nullptr);
    EXPECT_NE(units().stacks(6, 3).head->value.flags & CounterFixed, 0u);
    EXPECT_EQ(ListCount(units().releases), 1);
}

// Only a hex the enemy has spotted (value 1) releases its fixed units; one merely detected (2) or
// unseen keeps them, and no release record is needed either way.
TEST_F(UnitsScheduleTest, FixedUnitsAreReleasedOnlyWhenSpotted) {
    for (const auto& [value, released] : {std::pair{0, false}, {1, true}, {2, false}, {3, false}}) {
        SCOPED_TRACE(value);
        // The pass before left its counter in the hex; without this a second one would be stacked
        // on it.
        units().EliminateHexCounters(4, 4);
        Counter& fixed = Place(units(), KitArmour0, 4, 4);
        fixed.flags |= CounterFixed;
        units().spotted[1](4, 4) = value;
        ScriptedRandom noDraws;
        // The text names formations with a release record. There is none here, so the report is
        // empty even when the unit is released, and the listed hex is the one sign of it.
        EXPECT_STREQ(units().SpottedUnitsReport(positions, hexes), "");
        EXPECT_EQ((fixed.flags & CounterFixed) == 0, released);
        EXPECT_EQ(HexList::Find(hexes, 4, 4) != nullptr, released);
        // A hex kept from the pass with value 1 would make the passes with 2 and 3 look like
        // releases.
        ListFreeAll(hexes);
    }
}

TEST_F(UnitsScheduleTest, WithdrawalsAreAnnouncedADayAhead) {
    Place(units(), KitInfantry0, 2, 2);
    // The clock stands at 08:00 on 6 June. Only the second record lies within a day, so it alone
    // is announced; neither is carried out, drawn for or taken off the list.
    ListAppend(units().withdrawals, WithdrawalOf(KitDivision0, Date(1944, 6, 7, 14))); // in 30 hours
    ListAppend(units().withdrawals, WithdrawalOf(KitDivision0, Date(1944, 6, 7, 8)));  // in 24 hours
    ScriptedRandom noDraws;
    EXPECT_EQ(Withdrawals(), "*** Withdrawal in 24 hours for ***\n    1st Infantry Division\n");
    EXPECT_EQ(ListCount(units().withdrawals), 2);
    EXPECT_EQ(positions.head, nullptr);
}

TEST_F(UnitsScheduleTest, AWithdrawalTakesTheFormationOffTheMap) {
    Place(units(), KitInfantry0, 2, 2);
    Place(units(), KitArmour0, 2, 2);
    Place(units(), KitInfantry1, 2, 3);
    Place(units(), KitArtillery0, 2, 3);
    Counter& cutOff = Place(units(), KitEngineer0, 4, 4);
    cutOff.flags |= CounterIsolated;
    ListAppend(units().withdrawals, WithdrawalOf(KitArmy1, Past));     // side 1's: no draw
    ListAppend(units().withdrawals, WithdrawalOf(KitDivision0, Past)); // happens
    ListAppend(units().withdrawals, WithdrawalOf(KitArmy0, Past, 50)); // fails its draw
    // Side 1's record draws nothing. 0.9 is below 100 in a hundred, so the division leaves; 0.5 is
    // not below 50, so the army's withdrawal stays pending. The report puts pending withdrawals
    // ahead of those carried out, whatever their order in the list.
    ScriptedRandom draws{0.9, 0.5};
    EXPECT_EQ(Withdrawals(), "*** Withdrawal is pending for ***\n    1st Army\n"
                             "*** Units that have been withdrawn ***\n    1st Infantry Division\n");
    EXPECT_EQ(Values(positions), std::vector<int>{2});
    EXPECT_EQ(units().stacks(2, 2).head, nullptr);
    // Removal goes by formation and not by hex: the artillery leaves the shared hex, while side
    // 1's infantry stays.
    ASSERT_EQ(ListCount(units().stacks(2, 3)), 1);
    EXPECT_EQ(units().stacks(2, 3).head->value.unit->id, KitInfantry1);
    EXPECT_EQ(ListCount(units().stacks(4, 4)), 1) << "a cut-off unit cannot leave";
    // One entry each for (2, 2) and (2, 3). The hex of the cut-off engineers did not change and is
    // not listed.
    EXPECT_EQ(ListCount(hexes), 2);
    EXPECT_EQ(units().withdrawals.head->value.formation->id, KitArmy1) << "the other side's record stays";
    EXPECT_EQ(ListCount(units().withdrawals), 2);
}

TEST_F(UnitsScheduleTest, AWithdrawalWaitsWhileAllItsUnitsAreCutOff) {
    Place(units(), KitInfantry0, 2, 2).flags |= CounterIsolated;
    ListAppend(units().withdrawals, WithdrawalOf(KitDivision0, Past));
    // The draw succeeds, yet nothing can leave, so the record is kept for a later turn and no text
    // is given.
    ScriptedRandom draws{0.0};
    EXPECT_EQ(Withdrawals(), "");
    EXPECT_EQ(ListCount(units().withdrawals), 1);
    EXPECT_EQ(ListCount(units().stacks(2, 2)), 1);

    // A group waiting to enter keeps the formation in the battle, but gives nothing to withdraw.
    ListFreeAll(units().stacks(2, 2));
    // The cast appends just the Reinforce part of the group, as this list holds groups that have
    // arrived and no longer need a date or a chance.
    ListAppend(units().reinforcements[0], static_cast<const Reinforce&>(Group(KitArmour0, 100)));
    ListFreeAll(units().withdrawals);
    ListAppend(units().withdrawals, WithdrawalOf(KitDivision0, Past, 50));
    {
        ScriptedRandom fails{0.5};
        EXPECT_EQ(Withdrawals(), "*** Withdrawal is pending for ***\n    1st Infantry Division\n");
    }
    {
        // The draw succeeds with nothing on the map to take off, so the record is used up without
        // a word. That differs from the cut-off unit above, where the record waited.
        ScriptedRandom succeeds{0.0};
        EXPECT_EQ(Withdrawals(), "");
        EXPECT_EQ(units().withdrawals.head, nullptr);
    }
    // Once the formation is gone from the map and the schedule, a record goes without a draw or a word.
    ListFreeAll(units().reinforcements[0]);
    ListAppend(units().withdrawals, WithdrawalOf(KitDivision0, Past, 50));
    ScriptedRandom noDraws;
    EXPECT_EQ(Withdrawals(), "");
    EXPECT_EQ(units().withdrawals.head, nullptr);
    // The kept record and the failed draw left no entry. The two dropped records were each at the
    // front of the list, hence 1 twice.
    EXPECT_EQ(Values(positions), (std::vector<int>{1, 1}))
        << "both dropped records, with nothing on the map and with nothing left, are reported for the peer's "
           "list";
}

TEST_F(UnitsScheduleTest, ManyPendingWithdrawalsEndInOneSummaryLine) {
    Place(units(), KitInfantry0, 2, 2);
    for (int i = 0; i < 11; ++i)
        ListAppend(units().withdrawals, WithdrawalOf(KitDivision0, Past, 10));
    // There is one draw per record, and 0.5 against a chance of 10 fails each time. Of the eleven
    // pending withdrawals nine are named, and the other two share the closing line.
    ScriptedRandom draws{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    std::string expected = "*** Withdrawal is pending for ***\n";
    for (int i = 0; i < 9; ++i)
        expected += "    1st Infantry Division\n";
    expected += "*** Other withdrawals pending ***\n";
    EXPECT_EQ(Withdrawals(), expected);
}

TEST_F(UnitsScheduleTest, SupplyVariationsChangeTheSourcesAndTheLevel) {
    struct Case {
        const char* what;
        uint32_t flags;
        int change;
        bool sources;
        int level;
        int source90;
        int source130;
        int source100;
    };
    // A global change moves level and sources alike. Without the flag the level stays, and a rise
    // is cut off there: 90 + 20 stops at 100, while 130 is above the level already and goes to
    // 150. A fall stops at 0, so 90 - 95 gives 0 and 130 - 95 gives 35. A side without sources has
    // its level changed instead, with or without the flag.
    const Case cases[] = {
        {"global rise", SupplyGlobal, 20, true, 120, 110, 150, 120},
        {"a rise stops at the level", 0, 20, true, 100, 100, 150, 100},
        {"a fall", 0, -95, true, 100, 0, 35, 5},
        {"no source: the level", 0, -30, false, 70, 0, 0, 0},
        {"no source, global", SupplyGlobal, -30, false, 70, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        units().supplyLevel[0] = 100;
        units().supplySources.Fill(SupplySource());
        if (c.sources) {
            SetSource(1, 1, 0, 90);
            SetSource(2, 1, 0, 130);
            SetSource(3, 1, 0, 100);
        }
        // Side 1's source is there in every case. In the rows without sources it must not count as
        // one of side 0's, and its value must not move.
        SetSource(4, 1, 1, 50);
        ListAppend(units().supplyVariations, Variation(50, c.change, c.flags));
        // The result tells whether the variation is used up. No case sets the one-time flag, so
        // the caller would keep the record.
        EXPECT_FALSE(units().ApplySupplyVariation(units().supplyVariations.head)) << "it can happen again";
        ListFreeAll(units().supplyVariations);
        EXPECT_EQ(units().supplyLevel[0], c.level);
        EXPECT_EQ(units().supplyLevel[1], 100);
        EXPECT_EQ(units().supplySources(4, 1).value, 50);
        if (c.sources) {
            EXPECT_EQ(units().supplySources(1, 1).value, c.source90);
            EXPECT_EQ(units().supplySources(2, 1).value, c.source130);
            EXPECT_EQ(units().supplySources(3, 1).value, c.source100);
        }
    }
}

// Changes that pile up stop at the bounds the reader admits, on either side, so that a saved battle
// reads back.
TEST_F(UnitsScheduleTest, PiledUpSupplyVariationsStayInRange) {
    struct Row {
        const char* what;
        uint32_t flags;
        int start;
        int change;
        int expected;
    };
    // Three rounds are applied to each row. Most pass the bound at once, such as -MaxSupplyValue +
    // 5 with -MaxSupplyValue added; the last one reaches it exactly on the first round and must
    // not move on with the next two.
    const Row rows[] = {
        {"level up", SupplyGlobal, MaxSupplyValue - 5, MaxSupplyValue, MaxSupplyValue},
        {"level down", SupplyGlobal, -MaxSupplyValue + 5, -MaxSupplyValue, -MaxSupplyValue},
        {"rail up", SupplyRailCapacity, MaxSupplyValue, 1, MaxSupplyValue},
        {"rail down", SupplyRailCapacity, -MaxSupplyValue + 1, -MaxSupplyValue, -MaxSupplyValue},
        {"rail inside", SupplyRailCapacity, -MaxSupplyValue + 1, -1, -MaxSupplyValue},
    };
    units().supplySources.Fill(SupplySource());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // One flag decides which of the two per-side arrays is set up and then checked, so rows
        // for level and rail can share the loop.
        const bool rail = row.flags & SupplyRailCapacity;
        (rail ? units().railCapacity : units().supplyLevel)[0] = row.start;
        for (int repeat = 0; repeat < 3; ++repeat) {
            ListAppend(units().supplyVariations, Variation(50, row.change, row.flags));
            units().ApplySupplyVariation(units().supplyVariations.head);
            ListFreeAll(units().supplyVariations);
        }
        EXPECT_EQ((rail ? units().railCapacity : units().supplyLevel)[0], row.expected);
    }
    // A source stops at the top as well, and never falls below 0.
    SetSource(1, 1, 0, MaxSupplyValue - 1);
    units().supplyLevel[0] = MaxSupplyValue;
    SetSource(2, 1, 0, 3);
    // Builds a global variation for side 0, applies it and drops it. The three calls below build
    // on each other's results, so their order matters.
    const auto apply = [&](int change) {
        ListAppend(units().supplyVariations, Variation(50, change, SupplyGlobal));
        units().ApplySupplyVariation(units().supplyVariations.head);
        ListFreeAll(units().supplyVariations);
    };
    apply(MaxSupplyValue);
    EXPECT_EQ(units().supplySources(1, 1).value, MaxSupplyValue);
    EXPECT_EQ(units().supplySources(2, 1).value, MaxSupplyValue);
    // From the top, half is taken off: sources and level both stand at MaxSupplyValue / 2. The
    // next call takes off the full amount, which brings the level down to -MaxSupplyValue / 2,
    // while the sources stop at 0. A level may go below 0, a source may not.
    apply(-MaxSupplyValue / 2);
    EXPECT_EQ(units().supplySources(2, 1).value, MaxSupplyValue / 2);
    apply(-MaxSupplyValue);
    EXPECT_EQ(units().supplyLevel[0], -MaxSupplyValue / 2);
    EXPECT_EQ(units().supplySources(1, 1).value, 0);
    EXPECT_EQ(units().supplySources(2, 1).value, 0);
}

TEST_F(UnitsScheduleTest, TheSupplyReport) {
    ListAppend(units().supplyVariations, Variation(100, 15, SupplyOneTime));
    ListAppend(units().supplyVariations, Variation(100, 4, SupplyRailCapacity));
    ListAppend(units().supplyVariations, Variation(100, 7, SupplyOneTime, 1)); // side 1's
    ListAppend(units().supplyVariations, Variation(30, 2));                    // fails its draw
    ListAppend(units().supplyVariations, Variation(100, 1, SupplyOneTime));
    {
        // Side 1's variation draws nothing, so four draws serve five records, and the 0.5 fails
        // against 30. The supply total is 15 + 1 = 16; the rail change of 4 is kept apart from it.
        ScriptedRandom draws{0.0, 0.0, 0.5, 0.0};
        EXPECT_STREQ(units().SupplyReport(positions),
                     "*** Supply has changed by 16, Rail has changed by 4 ***\n");
    }
    // The first record is one-time and leaves the list, which moves the rail change up to 1. That
    // one can recur and stays. The last record was fifth and now stands fourth. Side 1's and the
    // failed record are still there too, which makes three.
    EXPECT_EQ(Values(positions), (std::vector<int>{1, 1, 4}));
    EXPECT_EQ(units().supplyLevel[0], 116);
    EXPECT_EQ(units().railCapacity[0], 4);
    EXPECT_EQ(ListCount(units().supplyVariations), 3);

    ListFreeAll(positions);
    ListFreeAll(units().supplyVariations);
    ListAppend(units().supplyVariations, Variation(100, 4, SupplyRailCapacity));
    ScriptedRandom draws{0.0};
    EXPECT_STREQ(units().SupplyReport(positions), "*** Rail capacity has changed by 4 ***\n");
}

TEST_F(UnitsScheduleTest, StormPenaltyAndFairWeatherSupply) {
    // A storm penalty and a fair-weather supply, each without a chance of its own.
    for (const bool storm : {false, true}) {
        SCOPED_TRACE(storm);
        ListFreeAll(units().supplyVariations);
        ListFreeAll(positions);
        // The level is set back for each pass, since the variations change it directly when the
        // side has no source.
        units().supplyLevel[0] = 100;
        units().groundFlags = storm ? uint32_t{GroundStorm} : 0u;
        ListAppend(units().supplyVariations, Variation(0, -10));
        ListAppend(units().supplyVariations, Variation(0, 10));
        ScriptedRandom draws{0.0, 0.0};
        EXPECT_EQ(std::string(units().SupplyReport(positions)),
                  storm ? "*** Supply level has changed by -10 ***\n" : "");
        EXPECT_EQ(units().supplyLevel[0], storm ? 90 : 100);
        // On a calm day the penalty is not due, but standing in front it still holds back the
        // supply behind it, so both records remain. In a storm the penalty alone happens, and it
        // goes without having the one-time flag.
        EXPECT_EQ(ListCount(units().supplyVariations), storm ? 1 : 2) << "used up once it happened";
    }
    // Without a storm penalty before it, fair-weather supply arrives on a calm day.
    ListFreeAll(units().supplyVariations);
    units().groundFlags = 0;
    // The same two records in the other order: the supply now has no penalty in front of it.
    ListAppend(units().supplyVariations, Variation(0, 10));
    ListAppend(units().supplyVariations, Variation(0, -10));
    ScriptedRandom draws{0.0, 0.0};
    EXPECT_STREQ(units().SupplyReport(positions), "*** Supply level has changed by 10 ***\n");
}

// Without a chance of its own, an amount of 0 is fair-weather supply: due on a calm day and no storm
// penalty holding back the supply after it.
TEST_F(UnitsScheduleTest, AZeroAmountIsFairWeatherSupplyNotAStormPenalty) {
    for (const bool storm : {false, true}) {
        SCOPED_TRACE(storm);
        ListFreeAll(units().supplyVariations);
        ListFreeAll(positions);
        units().groundFlags = storm ? uint32_t{GroundStorm} : 0u;
        ListAppend(units().supplyVariations, Variation(0, 0));
        ListAppend(units().supplyVariations, Variation(0, 10));
        ScriptedRandom draws{0.0, 0.0};
        units().SupplyReport(positions);
        // Taken for a penalty, the 0 would be due in the storm and would block the 10 on the calm
        // day. As supply, both arrive in calm weather and neither in a storm.
        EXPECT_EQ(ListCount(positions), storm ? 0 : 2);
        EXPECT_EQ(ListCount(units().supplyVariations), storm ? 2 : 0);
    }
}

TEST_F(UnitsScheduleTest, AirUnitsBecomeAvailableOnTheirDate) {
    ListAppend(units().airUnits, Counter(KitUnitItem(units(), KitFighter0)));
    ListAppend(units().airUnits, Counter(KitUnitItem(units(), KitFighter0)));
    AirAvail grounded;
    grounded.date = Past;
    grounded.available = false;
    ListAppend(grounded.units, KitUnitItem(units(), KitFighter0));
    ListAppend(units().airAvailability, grounded);
    // Copied from the first record and then given another date and the opposite effect, so both
    // name the same unit and the date alone keeps this one from undoing the grounding.
    AirAvail later = grounded;
    later.date = Future;
    later.available = true;
    ListAppend(units().airAvailability, later);
    units().ApplyAirAvailability();
    // Being unavailable is marked with the same flag that fixes ground units. The record that set
    // it is used up, and the later one remains.
    EXPECT_EQ(units().airUnits.head->value.flags, uint32_t{CounterFixed});
    EXPECT_EQ(units().airUnits.head->next->value.flags, 0u) << "only the first counter of the unit";
    ASSERT_EQ(ListCount(units().airAvailability), 1);
    EXPECT_TRUE(units().airAvailability.head->value.available);
}

// Sets up three strategies, of which just the last is due for the side to move: the first lies in
// the future and the second is side 1's. Its one operation mixes groups that can arrive at once
// with others that have to wait.
class UnitsStrategyTest : public UnitsScheduleTest {
protected:
    void SetUp() override {
        UnitsScheduleTest::SetUp();
        Strategy later;
        later.name = "Later";
        later.side = 0;
        later.date = Future;
        ListAppend(units().strategies, later);
        // Copied before an operation is added, so side 1's strategy offers no choice;
        // ApplyStrategy is later called for it with a null operation.
        Strategy theirs = later;
        theirs.side = 1;
        theirs.date = Past;
        ListAppend(units().strategies, theirs);
        Strategy due = theirs;
        due.name = "Due";
        due.side = 0;
        Operation first;
        first.name = "Left hook";
        ListAppend(first.scheduled, Group(KitInfantry0, 50));
        ListAppend(first.scheduled, Group(KitArmour0, 0));
        ListAppend(first.scheduled, Group(KitEngineer0, 100, Future));
        ListAppend(first.scheduled, Group(KitInfantry1, 100)); // side 1's
        ListAppend(due.operations, first);
        ListAppend(units().strategies, due);
        // An entry already on the schedule, which puts the operation's groups at position 2 and
        // beyond.
        ListAppend(units().scheduled, Group(KitSupply0, 100, Future));
    }

    // Needs a strategy with at least one operation; the head is read without a check.
    Operation* FirstOperation(Strategy* strategy) { return &strategy->operations.head->value; }
};

TEST_F(UnitsStrategyTest, TheChosenOperationArrivesAtOnce) {
    Strategy* strategy = units().CurrentStrategy();
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(strategy->name, "Due");
    // One draw covers the arrivals: 0.3 is below 50 in a hundred for the infantry, and the armour
    // follows it. The engineers' date lies ahead and the last group is side 1's, so both go onto
    // the schedule undrawn.
    ScriptedRandom draws{0.3};
    units().StrategyReport(strategy, FirstOperation(strategy), positions);
    // The supply unit keeps position 1, so the infantry is taken at 2 and the armour, moving up,
    // at 2 again.
    EXPECT_EQ(Values(positions), (std::vector<int>{2, 2}));
    EXPECT_EQ(ScheduledUnits(), (std::vector<int>{KitSupply0, KitEngineer0, KitInfantry1}));
    EXPECT_EQ(ListCount(units().reinforcements[0]), 2);
    EXPECT_EQ(ListCount(units().strategies), 2);
    EXPECT_EQ(units().CurrentStrategy(), nullptr);
}

TEST_F(UnitsStrategyTest, ThePeerSchedulesTheOperationWithoutArrivals) {
    ScriptedRandom noDraws;
    Strategy* strategy = units().CurrentStrategy();
    // Unlike StrategyReport, this appends the operation's groups in their order and decides
    // nothing about who arrives. The strategy is used up all the same.
    units().ApplyStrategy(strategy, FirstOperation(strategy));
    EXPECT_EQ(ScheduledUnits(),
              (std::vector<int>{KitSupply0, KitInfantry0, KitArmour0, KitEngineer0, KitInfantry1}));
    EXPECT_EQ(units().reinforcements[0].head, nullptr);
    EXPECT_EQ(ListCount(units().strategies), 2);

    // A strategy left without a choice goes too.
    units().side = 1;
    // With side 1 to move, CurrentStrategy gives its strategy. The null operation adds no groups,
    // so the schedule still has five entries while the strategy goes.
    units().ApplyStrategy(units().CurrentStrategy(), nullptr);
    EXPECT_EQ(ListCount(units().strategies), 1);
    EXPECT_EQ(ListCount(units().scheduled), 5);
}

TEST_F(UnitsStrategyTest, PreOrdersFollowTheRemainingStrategies) {
    struct Order {
        int strategy;
        int operation;
    };
    for (const Order order : {Order{1, 1}, Order{1, 2}, Order{2, 1}, Order{-1, -1}, Order{3, 2}}) {
        PreOrder preOrder;
        preOrder.strategy = order.strategy;
        preOrder.operation = order.operation;
        ListAppend(units().preOrders, preOrder);
    }
    // Strategy 1 was carried out with its operation 1. The order for just that pair is marked with
    // -1 as its strategy, and the one for operation 2 is dropped. Orders for later strategies move
    // down by one, 2 to 1 and 3 to 2, keeping their operation, and an order of -1 stays as it is.
    units().RenumberPreOrders(1, 1);
    std::vector<std::pair<int, int>> left;
    for (const ListNode<PreOrder>* node = units().preOrders.head; node; node = node->next)
        left.emplace_back(node->value.strategy, node->value.operation);
    // The order of the operation not chosen is dropped: it would otherwise name strategy 2's operation.
    EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{-1, 1}, {1, 1}, {-1, -1}, {2, 2}}));
}

} // namespace

// The force assessment of the side to move: one record per formation above each counted unit, with its
// box, centre of gravity, headquarters and the reinforcement, fixed and entrenched flags.
#include "AIGridSupport.h"
#include "CompoundItem.h"
#include "UnitItem.h"

namespace {

using namespace ai_grid_test;

// The tests put counters on the kit map, let AssessForces fill the list for the side to move and
// then look up single formations in it. The list belongs to the fixture. A test that assesses
// twice frees it in between, so that the second run starts from an empty list and its records
// cannot be confused with the first run's.
class AIAssessFixture : public AIGridFixture {
protected:
    void TearDown() override {
        // The records point to organisations, so they go before the base fixture takes down its
        // own state.
        ListFreeAll(list);
        AIGridFixture::TearDown();
    }

    // The result is null when no counted unit stands below the organisation, so a test that
    // expects a record asserts on the pointer before it reads the fields.
    const Assess* Record(int organisation) const {
        return Assess::Find(KitItem(*engine, organisation), list);
    }

    List<Assess> list;
};

TEST_F(AIAssessFixture, EveryFormationAboveAUnitCountsItInTheOrderFirstMet) {
    Place(*engine, KitInfantry0, 2, 2);
    Place(*engine, KitArmour0, 6, 4);
    Place(*engine, KitInfantry1, 7, 1); // the enemy's
    // The two units of side 0 span x 2 to 6 and y 2 to 4, which puts the centre at ((2 + 6) / 2,
    // (2 + 4) / 2) = (4, 3). The enemy at (7, 1) would widen the box to x 7 and y 1 if it were
    // counted.
    engine->AssessForces(list);
    ASSERT_EQ(2, ListCount(list));
    // The order shows the walk upwards from a unit: the division is met first, then the army above
    // it.
    EXPECT_EQ(KitDivision0, list.head->value.organisation->id);
    EXPECT_EQ(KitArmy0, list.head->next->value.organisation->id);
    for (int organisation : {KitDivision0, KitArmy0}) {
        const Assess* record = Record(organisation);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(2, record->count);
        EXPECT_EQ(2, record->box.xmin);
        EXPECT_EQ(6, record->box.xmax);
        EXPECT_EQ(2, record->box.ymin);
        EXPECT_EQ(4, record->box.ymax);
        EXPECT_EQ(4, record->CentreOfGravity().x);
        EXPECT_EQ(3, record->CentreOfGravity().y);
        EXPECT_FALSE(record->reinforcement);
        EXPECT_EQ(-1, record->hqAt.x); // no HQ counted
    }
    EXPECT_EQ(nullptr, Record(KitDivision1));
    // A record that has counted no unit has no centre, and answers -1 instead of a hex.
    EXPECT_EQ(-1, Assess(KitItem(*engine, KitArmy0)).CentreOfGravity().x);
}

TEST_F(AIAssessFixture, ACapturedUnitCountsForNoFormation) {
    // Place returns the counter on the map, so the flag lands on the very counter that is
    // assessed.
    Place(*engine, KitInfantry0, 2, 2).flags |= CounterCaptured;
    Place(*engine, KitArmour0, 5, 5);
    engine->AssessForces(list);
    ASSERT_NE(nullptr, Record(KitDivision0));
    EXPECT_EQ(1, Record(KitDivision0)->count);
    // The low edge is 5 and not 2: a captured unit is left out of the box as well as the count.
    EXPECT_EQ(5, Record(KitDivision0)->box.xmin);
    EXPECT_EQ(1, Record(KitArmy0)->count);
}

// The army has no HQ of its own on the map: the division's stands in until the army's own is met.
TEST_F(AIAssessFixture, TheOwnHQWinsAndTheFirstHQBelowStandsInWithoutIt) {
    Place(*engine, KitDivHQ0, 3, 4);
    Place(*engine, KitInfantry0, 2, 2);
    engine->AssessForces(list);
    ASSERT_NE(nullptr, Record(KitArmy0));
    ASSERT_NE(nullptr, Record(KitArmy0)->hq.unit);
    EXPECT_EQ(KitDivHQ0, Record(KitArmy0)->hq.unit->id);
    EXPECT_EQ(3, Record(KitArmy0)->hqAt.x);
    ListFreeAll(list);

    Place(*engine, KitArmyHQ0, 8, 6);
    engine->AssessForces(list);
    EXPECT_EQ(KitArmyHQ0, Record(KitArmy0)->hq.unit->id);
    EXPECT_EQ(8, Record(KitArmy0)->hqAt.x);
    EXPECT_EQ(6, Record(KitArmy0)->hqAt.y);
    // The army's HQ does not displace the division's, since it does not belong below the division.
    EXPECT_EQ(KitDivHQ0, Record(KitDivision0)->hq.unit->id);
}

// Scheduled groups come after the map, the reinforcement list last; the flag is the last unit's.
TEST_F(AIAssessFixture, ReinforcementsCountAtTheirEntryHexAndTheLastUnitSetsTheFlag) {
    Place(*engine, KitInfantry0, 2, 2);
    Schedule(*engine, KitArmour0, 9, 7);
    Schedule(*engine, KitArmour1, 9, 0); // the enemy's group
    Reinforce group;
    ListAppend(group.counters, Counter(KitUnitItem(*engine, KitArmyHQ0)));
    group.arrival = HexPair{0, 7};
    ListAppend(engine->reinforcements[0], group);
    // This group gets no arrival hex, so its engineer is not counted: the division keeps 2 units,
    // the infantry and the armour, and the army has 3 with its HQ.
    Reinforce offMap;
    ListAppend(offMap.counters, Counter(KitUnitItem(*engine, KitEngineer0)));
    ListAppend(engine->reinforcements[0], offMap);
    engine->AssessForces(list);
    ASSERT_NE(nullptr, Record(KitDivision0));
    EXPECT_EQ(2, Record(KitDivision0)->count);
    // The infantry on the map is met before the scheduled armour, so the armour decides the flag.
    EXPECT_TRUE(Record(KitDivision0)->reinforcement);
    EXPECT_EQ(9, Record(KitDivision0)->box.xmax);
    EXPECT_EQ(3, Record(KitArmy0)->count);
    EXPECT_EQ(0, Record(KitArmy0)->hqAt.x);
    EXPECT_EQ(7, Record(KitArmy0)->hqAt.y);
    EXPECT_EQ(nullptr, Record(KitDivision1));

    ListFreeAll(list);
    // With both waiting lists empty only the infantry on the map is left, and the flag falls back
    // to false.
    ListFreeAll(engine->scheduled);
    ListFreeAll(engine->reinforcements[0]);
    engine->AssessForces(list);
    EXPECT_FALSE(Record(KitDivision0)->reinforcement);
}

TEST_F(AIAssessFixture, FixedNeedsEveryUnitFixedAndOneFortifiedHexEntrenches) {
    Place(*engine, KitInfantry0, 2, 2).flags |= CounterFixed;
    engine->SetHexFlag(2, 2, HexFort);
    engine->AssessForces(list);
    EXPECT_TRUE(Record(KitDivision0)->fixed);
    EXPECT_TRUE(Record(KitDivision0)->entrenched);
    ListFreeAll(list);

    // The unfixed armour alone ends the fixed state, while the entrenched flag goes because the
    // infantry's hex loses its fort.
    Place(*engine, KitArmour0, 4, 4);
    engine->ClearHexFlag(2, 2, HexFort);
    engine->AssessForces(list);
    EXPECT_FALSE(Record(KitDivision0)->fixed);
    EXPECT_FALSE(Record(KitDivision0)->entrenched);
}

// The army passes although its counted unit stands two levels below it. A null organisation is
// accepted and counts as not assessed.
TEST_F(AIAssessFixture, AnOrganisationIsAssessedWithItsOwnHQUnitAndSomethingCounted) {
    Place(*engine, KitInfantry0, 2, 2);
    engine->AssessForces(list);
    EXPECT_TRUE(Control::OrgAssessed(KitItem(*engine, KitDivision0), list));
    EXPECT_TRUE(Control::OrgAssessed(KitItem(*engine, KitArmy0), list));
    EXPECT_FALSE(Control::OrgAssessed(KitItem(*engine, KitDivision1), list));
    EXPECT_FALSE(Control::OrgAssessed(nullptr, list));
}

} // namespace

// Losses: the tallies by side and strength class, the fatigue a loss causes, victory points from the
// tallies, and the strength totals by formation and side.
#include "CompoundItem.h"
#include "EngineKit.h"
#include "UnitItem.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace engine_test;

class UnitsLossesTest : public EngineFixture {
protected:
    // Calls through a Units reference pick this layer's version of a non-virtual function, even
    // where a later layer declares the same name again.
    Units& units() { return *engine; }

    // A unit outside the order of battle, of the given type and mobility, fighting for side 1.
    UnitItem& LooseUnit(int type, int mobility, int strength) {
        // The nation is taken from a side 1 kit unit, which is what puts the new unit on side 1.
        // The null parent keeps it out of every formation.
        loose_.push_back(
            std::make_unique<UnitItem>(KitUnitItem(units(), KitInfantry1)->nation, EchelonB, nullptr));
        // This reference stays valid when loose_ grows: the vector moves only the pointers, and
        // the unit itself stays where it is on the heap.
        UnitItem& unit = *loose_.back();
        unit.type = type;
        unit.mobility = mobility;
        unit.strength = strength;
        unit.softAttack = 6;
        return unit;
    }

    // Owns the loose units. Counters in a test body point at them, and these locals are gone
    // before the fixture's members are destroyed.
    std::vector<std::unique_ptr<UnitItem>> loose_;
};

// Both tally arrays are indexed by side + 2 * class, so a class has two neighbouring slots, side 0
// in the even one and side 1 in the odd one.
TEST_F(UnitsLossesTest, LossesAreBookedBySideAndStrengthClass) {
    Counter infantry(KitUnitItem(units(), KitInfantry1));
    const int value = infantry.unit->PointValue();
    // ApplyLoss lowers the counter's strength, books the loss and returns whether the counter is
    // eliminated. Here 500 men lose 100, so 400 are left and the result is false. The booked value
    // is the loss times the unit's point value, without any division.
    EXPECT_FALSE(units().ApplyLoss(infantry, 100));
    EXPECT_EQ(infantry.strength, 400);
    EXPECT_EQ(units().losses[1 + 2 * ClassMen], 100);
    EXPECT_EQ(units().lossValues[1 + 2 * ClassMen], 100 * value);
    EXPECT_TRUE(units().ApplyLoss(infantry, 400)) << "a loss of all that is left eliminates";
    EXPECT_EQ(units().losses[1 + 2 * ClassMen], 500);

    Counter armour(KitUnitItem(units(), KitArmour0));
    // An armour loss of side 0 lands in the vehicles' even slot. The odd one must stay 0, which
    // would fail if side and class were mixed up in the index.
    units().ApplyLoss(armour, 3);
    EXPECT_EQ(units().losses[0 + 2 * ClassVehicles], 3);
    EXPECT_EQ(units().losses[1 + 2 * ClassVehicles], 0);
}

// A unit whose factors in the file add up below 0 still counts a point per strength point: its losses
// count against its own side and its strength for it.
TEST_F(UnitsLossesTest, AUnitWithFactorsBelowZeroCountsForItsOwnSide) {
    UnitItem& riflemen = *KitUnitItem(units(), KitInfantry1);
    // Two addends of INT_MIN do not fit in an int, so the pair also tries the sum of the factors
    // at its extreme. The unit still counts one point per strength point: 100 men lost give a
    // value of 100.
    riflemen.morale = INT_MIN;
    riflemen.assault = INT_MIN;
    Counter infantry(&riflemen);
    units().ApplyLoss(infantry, 100);
    EXPECT_EQ(units().lossValues[1 + 2 * ClassMen], 100);
    EXPECT_EQ(units().lossValues[0 + 2 * ClassMen], 0);

    Place(units(), KitInfantry1, 6, 3).strength = 300;
    Units::StrengthTallies tallies;
    int totals[2] = {0, 0};
    units().MapStrengthValues(tallies, totals);
    EXPECT_EQ(totals[1], 300);
    // The same totals are passed on without a reset, because these functions add to them: 300 for
    // the counter's present strength, then 500 for its full strength.
    units().MapFullValues(tallies, totals);
    EXPECT_EQ(totals[1], 300 + 500);
}

// Turrets count by unit and not by strength point. Losing 5 of 8 books no turret, but the value
// already grows by 5 times the point value. Losing all 8 then books one turret, not eight.
TEST_F(UnitsLossesTest, TurretsAreLostOnlyWithTheLastStrengthPoint) {
    UnitItem& destroyer = LooseUnit(TypeDES, MobilityNAV, 8);
    ASSERT_EQ(destroyer.StrengthClass(), ClassTurrets);
    const int slot = 1 + 2 * ClassTurrets;
    Counter damaged(&destroyer);
    EXPECT_FALSE(units().ApplyLoss(damaged, 5));
    EXPECT_EQ(units().losses[slot], 0);
    EXPECT_EQ(units().lossValues[slot], 5 * destroyer.PointValue());
    Counter sunk(&destroyer);
    EXPECT_TRUE(units().ApplyLoss(sunk, 8));
    EXPECT_EQ(units().losses[slot], 1);
}

// A unit of none of the strength classes has no tally: booking must not reach the members beside them.
TEST_F(UnitsLossesTest, AUnitWithoutAStrengthClassBooksNothing) {
    UnitItem& odd = LooseUnit(-1, MobilityFT, 10);
    ASSERT_EQ(odd.StrengthClass(), -1);
    // These members get values other than the cleared ones, so that a stray write beside the
    // tallies would show. The elimination must work all the same: ApplyLoss returns true and the
    // strength reaches 0.
    units().condition = ConditionSoft;
    units().bestCondition = ConditionNormal;
    units().worstCondition = ConditionMud;
    units().visibility = 6;
    Counter counter(&odd);
    EXPECT_TRUE(units().ApplyLoss(counter, 10));
    EXPECT_EQ(counter.strength, 0);
    for (int slot = 0; slot < Units::LossSlots; ++slot) {
        EXPECT_EQ(units().losses[slot], 0);
        EXPECT_EQ(units().lossValues[slot], 0);
    }
    EXPECT_EQ(units().condition, ConditionSoft);
    EXPECT_EQ(units().worstCondition, ConditionMud);
    EXPECT_EQ(units().visibility, 6);
}

TEST_F(UnitsLossesTest, FatigueFromALoss) {
    // Max factor 2.0 x 300; infantry of full strength 600 in men.
    Counter infantry(KitUnitItem(units(), KitInfantry0));
    Counter armour(KitUnitItem(units(), KitArmour0));
    ASSERT_DOUBLE_EQ(units().pdata.maxFatigueFactor, 2.0);
    struct Case {
        const char* what;
        const Counter& counter;
        int loss;
        double draw;
        int expected;
    };
    // Fatigue is the share of full strength lost, times 600, times the draw: 60 / 600 x 600 x 0.5
    // = 30. With a loss of 75 this gives 37.5, which becomes 38. The 30 vehicles of the armour
    // count as 300 men, so losing 3 gives 3 / 300 x 600 x 0.5 = 3.
    const Case cases[] = {
        {"a tenth of the men", infantry, 60, 0.5, 30},
        {"halves round away from zero", infantry, 75, 0.5, 38},
        {"below a half rounds down", infantry, 75, 0.49, 37},
        {"vehicles count ten men each", armour, 3, 0.5, 3},
        {"no draw, no fatigue", infantry, 60, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created inside the loop, so each case starts with its own single draw and none is left
        // over for the next one.
        ScriptedRandom draws{c.draw};
        EXPECT_EQ(units().FatigueLoss(c.counter, c.loss), c.expected);
    }
}

TEST_F(UnitsLossesTest, QualityScalesFatigueByMorale) {
    units().optionFlags = OptionQualityFatigue;
    UnitItem* unit = KitUnitItem(units(), KitInfantry0);
    Counter counter(unit);
    unit->morale = 4;
    // One draw for each of the three FatigueLoss calls, all equal, so that morale alone can change
    // the result. The outcomes are compared with the one for morale 4: half at morale 6, double at
    // morale 1.
    ScriptedRandom draws{0.5, 0.5, 0.5};
    const int steady = units().FatigueLoss(counter, 120);
    unit->morale = 6;
    EXPECT_EQ(units().FatigueLoss(counter, 120), steady / 2);
    unit->morale = 1;
    EXPECT_EQ(units().FatigueLoss(counter, 120), steady * 2);
    EXPECT_DOUBLE_EQ(Units::MoraleFatigueFactor(3), 1.25);
    EXPECT_DOUBLE_EQ(Units::MoraleFatigueFactor(5), 0.667);
    EXPECT_DOUBLE_EQ(Units::MoraleFatigueFactor(9), 1.0);
}

TEST_F(UnitsLossesTest, AUnitWithoutStrengthTakesNoFatigue) {
    UnitItem* unit = KitUnitItem(units(), KitInfantry0);
    // Full strength is what the loss is measured against, so 0 has to be caught before a division.
    // The script is empty because no draw is expected either.
    unit->strength = 0;
    Counter counter(unit);
    ScriptedRandom noDraws;
    EXPECT_EQ(units().FatigueLoss(counter, 10), 0);
}

TEST_F(UnitsLossesTest, VictoryPointsFromTheTallies) {
    // One value per class, chosen to show the weights and the rounding down: 250 / 100 gives 2, 25
    // x 10 / 100 gives 2, 39 x 10 / 100 gives 3, 5 x 50 / 100 gives 2, and the last two classes
    // count in full.
    const int values[StrengthClassCount] = {250, 25, 39, 5, 7, 9};
    for (int c = 0; c < StrengthClassCount; ++c) {
        units().losses[1 + 2 * c] = 10 + c;
        units().lossValues[1 + 2 * c] = values[c];
    }
    int counts[Units::LossSlots] = {};
    int points[Units::LossSlots] = {};
    units().LossTallies(counts, points);
    const int expected[StrengthClassCount] = {2, 2, 3, 2, 7, 9};
    for (int c = 0; c < StrengthClassCount; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(counts[2 * c + 1], 10 + c);
        EXPECT_EQ(points[1 + 2 * c], expected[c]);
        // Only side 1's slots were filled, so side 0 must come out with no points in any class.
        EXPECT_EQ(points[2 * c], 0);
    }
}

TEST_F(UnitsLossesTest, StrengthTotalsGatherEverythingTheSidesHave) {
    Place(units(), KitInfantry0, 2, 2).strength = 300;
    Place(units(), KitInfantry1, 6, 3);
    Reinforce group;
    ListAppend(group.counters, Counter(KitUnitItem(units(), KitArtillery0)));
    ListAppend(units().reinforcements[0], group);
    Scheduled later;
    ListAppend(later.counters, Counter(KitUnitItem(units(), KitArmour1)));
    ListAppend(units().scheduled, later);
    ListAppend(units().airUnits, Counter(KitUnitItem(units(), KitFighter0)));
    auto value = [&](int unitId) { return KitUnitItem(units(), unitId)->PointValue(); };

    // The tallies start with the wrong number of rows and a spoiled entry, the totals with 5.
    // StrengthTotals has to size the rows to the order of battle's ids and start from zero, unlike
    // the functions that add to what they are given.
    Units::StrengthTallies tallies(3);
    tallies[1].byClass[ClassShips] = 99;
    int totals[2] = {5, 5};
    units().StrengthTotals(tallies, totals);
    ASSERT_EQ(tallies.size(), static_cast<size_t>(units().ob.idCount));
    EXPECT_EQ(tallies[KitInfantry0].byClass[ClassMen], 300);
    // A counter is tallied in its own row and again in the rows of the formations above it, so the
    // 300 infantry show under the division too.
    EXPECT_EQ(tallies[KitDivision0].byClass[ClassMen], 300);
    EXPECT_EQ(tallies[KitDivision0].byClass[ClassGuns], 12);
    EXPECT_EQ(tallies[KitArmy0].byClass[ClassPlanes], 12);
    EXPECT_EQ(tallies[KitArmy0].byClass[ClassShips], 0) << "the rows start from zero";
    EXPECT_EQ(tallies[KitArmy1].byClass[ClassVehicles], 20);
    EXPECT_EQ(tallies[KitArmy1].byClass[ClassMen], 500);
    // The weights are 1 for men, 10 for guns and vehicles and 50 for planes. The division by 100
    // comes once, after the sum; dividing each unit's share separately would lose more to
    // rounding.
    EXPECT_EQ(totals[0],
              (300 * value(KitInfantry0) + 12 * value(KitArtillery0) * 10 + 12 * value(KitFighter0) * 50) /
                  100);
    EXPECT_EQ(totals[1], (500 * value(KitInfantry1) + 20 * value(KitArmour1) * 10) / 100);

    // Full strength counts what the counter could have; the eliminated are added undivided.
    Units::StrengthTallies full;
    int fullTotals[2] = {0, 0};
    units().MapFullValues(full, fullTotals);
    EXPECT_EQ(full[KitInfantry0].byClass[ClassMen], 600);
    ListAppend(units().eliminated, Counter(KitUnitItem(units(), KitArmour0)));
    // Adds to the rows and totals that MapFullValues has just filled: the 30 eliminated vehicles,
    // weighted by 10, join the 600 infantry. Neither part is divided by 100.
    units().EliminatedValues(full, fullTotals);
    EXPECT_EQ(full[KitDivision0].byClass[ClassVehicles], 30);
    EXPECT_EQ(fullTotals[0], 600 * value(KitInfantry0) + 30 * value(KitArmour0) * 10);
}

} // namespace

#pragma once
// The checks a scenario must pass before the game plays it, on its engine as read: every counter stands
// where the rules let it stand (a hex its mobility can enter, no enemy beside it, no overstacking), and
// every record names hexes and units that exist (each unit once, on the map or in one group; groups
// entering where their units can; formations of the order of battle; sources, objectives and wired
// sides that mean something). The demo data's tests and the editor's saved scenario share them.
#include "CompoundItem.h"
#include "Control.h"
#include "UnitItem.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace test_support {

inline std::string HexText(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

inline void ExpectCountersStandWhereTheyMay(const Control& engine) {
    const Pdata& rules = engine.pdata;
    int counters = 0;
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            const int side = engine.OccupyingSide(x, y);
            for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
                const UnitItem* unit = node->value.unit;
                ASSERT_NE(unit, nullptr) << HexText(x, y);
                EXPECT_NE(rules.moveCost[engine.Terrain(x, y)][unit->mobility], 0)
                    << unit->name << " cannot enter its hex " << HexText(x, y);
                EXPECT_EQ(node->value.Side(), side)
                    << unit->name << " stands with the enemy at " << HexText(x, y);
                ++counters;
            }
            EXPECT_LE(engine.HexPoints(x, y, true), rules.maxStacking) << "overstacked at " << HexText(x, y);
        }
    }
    EXPECT_GT(counters, 0);
}

// Every unit stands once, on the map, in one reinforcement group or in the air list; each group enters
// at a hex its units can enter.
inline void ExpectRecordsNameHexesAndUnits(const Control& e) {
    std::set<int> seen;
    auto countUnit = [&seen](const Counter& counter, const std::string& where) {
        ASSERT_NE(counter.unit, nullptr) << where;
        EXPECT_TRUE(seen.insert(counter.unit->id).second) << counter.unit->name << " stands twice";
    };
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            for (const ListNode<Counter>* node = e.stacks(x, y).head; node; node = node->next)
                countUnit(node->value, HexText(x, y));
        }
    }
    for (const ListNode<Counter>* node = e.airUnits.head; node; node = node->next)
        countUnit(node->value, "the air list");
    auto checkGroup = [&](const Reinforce& group) {
        const HexPair arrival = group.arrival;
        ASSERT_TRUE(e.OnMap(arrival.x, arrival.y)) << HexText(arrival.x, arrival.y);
        ASSERT_NE(group.counters.head, nullptr);
        for (const ListNode<Counter>* node = group.counters.head; node; node = node->next) {
            countUnit(node->value, "a group entering at " + HexText(arrival.x, arrival.y));
            EXPECT_NE(e.pdata.moveCost[e.Terrain(arrival.x, arrival.y)][node->value.unit->mobility], 0);
            EXPECT_EQ(node->value.Side(), group.Side());
        }
        const HexPair condition = group.conditional;
        if (condition.x != -1 || condition.y != -1) {
            ASSERT_TRUE(e.OnMap(condition.x, condition.y));
            const int type = e.objectives(condition.x, condition.y).type;
            EXPECT_TRUE(type == ObjectiveNormal || type == ObjectiveSurrender)
                << "no objective decides the group";
        }
    };
    for (const ListNode<Scheduled>* node = e.scheduled.head; node; node = node->next)
        checkGroup(node->value);
    for (const List<Reinforce>& groups : e.reinforcements) {
        for (const ListNode<Reinforce>* node = groups.head; node; node = node->next)
            checkGroup(node->value);
    }
    auto checkFormation = [&e](const Item* formation) {
        ASSERT_NE(formation, nullptr);
        EXPECT_EQ(e.ob.FindItem(formation->id), formation);
    };
    for (const ListNode<Release>* node = e.releases.head; node; node = node->next)
        checkFormation(node->value.formation);
    for (const ListNode<Withdraw>* node = e.withdrawals.head; node; node = node->next)
        checkFormation(node->value.formation);
    for (const ListNode<PreOrder>* node = e.preOrders.head; node; node = node->next) {
        checkFormation(node->value.formation);
        EXPECT_TRUE(e.OnMap(node->value.x, node->value.y) || node->value.direct);
    }
    for (const ListNode<SupplyVariation>* node = e.supplyVariations.head; node; node = node->next)
        EXPECT_TRUE(node->value.side == 0 || node->value.side == 1);
    for (const ListNode<AirAvail>* node = e.airAvailability.head; node; node = node->next) {
        ASSERT_NE(node->value.units.head, nullptr) << "an availability change of no unit";
        for (const ListNode<UnitItem*>* unit = node->value.units.head; unit; unit = unit->next) {
            ASSERT_NE(unit->value, nullptr);
            EXPECT_EQ(e.ob.FindItem(unit->value->id), unit->value);
        }
    }
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            const Objective& objective = e.objectives(x, y);
            if (objective.type != ObjectiveNone) {
                EXPECT_TRUE(objective.nation >= -1 && objective.nation < NationCount) << HexText(x, y);
            }
            const SupplySource& source = e.supplySources(x, y);
            EXPECT_TRUE(source.side >= -1 && source.side <= 1) << HexText(x, y);
            EXPECT_TRUE(source.side == -1 || source.value > 0) << HexText(x, y);
            DirectionSet bridges;
            for (int feature : {FeatureLtBridge, FeatureMedBridge, FeatureHvyBridge})
                bridges |= e.Feature(x, y, feature);
            EXPECT_EQ(e.wiredBridges(x, y) & ~bridges, 0)
                << "a wired side without a bridge at " << HexText(x, y);
        }
    }
}

} // namespace test_support

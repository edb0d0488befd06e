// Each way a scheduled or arrived group is left without counters: the group goes, so the saved battle
// reads back as the battle it was written from.
#include "CountingStreamBuffer.h"
#include "EngineKit.h"
#include "HeadlessAI.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

// The kit's battle stands at 08:00 on 6 June 1944, side 0 to move.
const Date Later(1944, 6, 8, 6);

class EmptyGroupTest : public EngineFixture {
public:
    // A fresh engine on the kit's scenario, without the kit's own strategy, which names a unit that
    // stands on the map, and with the supply unit the engineers carry free to be scheduled.
    void Open() {
        engine = std::make_unique<Control>();
        std::istringstream file(base_test::ReadText(ScenarioDataHome() + "/Scenarios/kit.scn"));
        ASSERT_TRUE(OpenScenario(*engine, file, 0));
        ListFreeAll(engine->strategies);
        ListFreeAll(engine->preOrders);
        Counter& engineers = engine->stacks(3, 3).head->value;
        ASSERT_EQ(engineers.unit->id, KitEngineer0);
        ListFreeAll(engineers.attached);
        engineers.flags &= ~CounterCombined;
        engineers.strength = engineers.unit->strength;
    }

    Scheduled Group(std::initializer_list<int> unitIds, const Date& date = Later) {
        Scheduled group;
        group.date = date;
        group.arrival = HexPair{9, 3};
        for (const int id : unitIds)
            ListAppend(group.counters, Counter(KitUnitItem(*engine, id)));
        return group;
    }

    // A strategy of the side to move, due now, whose one operation holds the group.
    Strategy* StrategyWith(const Scheduled& group) {
        Strategy strategy("Hold the Ford", engine->side, *engine);
        Operation operation("Counterattack");
        ListAppend(operation.scheduled, group);
        ListAppend(strategy.operations, operation);
        return &ListAppend(engine->strategies, strategy)->value;
    }

protected:
    static bool ReadBattle(Control& into, const std::string& text) {
        std::istringstream file(text);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        return into.Read(in);
    }

    // The groups of the scheduled and the arrived lists that hold no counter.
    int EmptyGroups() const {
        int empty = 0;
        for (const ListNode<Scheduled>* node = engine->scheduled.head; node; node = node->next)
            empty += node->value.counters.head ? 0 : 1;
        for (const List<Reinforce>& list : engine->reinforcements) {
            for (const ListNode<Reinforce>* node = list.head; node; node = node->next)
                empty += node->value.counters.head ? 0 : 1;
        }
        return empty;
    }
};

TEST_F(EmptyGroupTest, AGroupLeftWithoutCountersGoesAndTheSavedBattleReadsBackAsItWas) {
    struct Row {
        const char* name;
        std::function<void(EmptyGroupTest&, Control&)> act;
    };
    const Row rows[] = {
        {"the A/I chooses an operation whose group holds no counter",
         [](EmptyGroupTest& t, Control& e) {
             Strategy* strategy = t.StrategyWith(t.Group({}));
             List<int> arrived;
             e.StrategyReport(strategy, &strategy->operations.head->value, arrived);
             ListFreeAll(arrived);
         }},
        {"the peer applies that operation",
         [](EmptyGroupTest& t, Control& e) {
             Strategy* strategy = t.StrategyWith(t.Group({}));
             e.ApplyStrategy(strategy, &strategy->operations.head->value);
         }},
        {"the A/I places a group's last counter",
         [](EmptyGroupTest& t, Control& e) {
             Scheduled group = t.Group({KitSupply0});
             group.arrival = HexPair{0, 7};
             ListAppend(e.reinforcements[e.side], static_cast<const Reinforce&>(group));
             HexPositions path;
             HexPositions hexList;
             int units[AIMoveStep::MaxUnits] = {};
             int count = 0;
             int reinforcement = 0;
             EXPECT_TRUE(e.PlaceReinforcement(ListNodeAt(e.reinforcements[e.side], 0)->value, path, units,
                                              count, hexList, reinforcement));
             ListFreeAll(path);
             ListFreeAll(hexList);
         }},
        {"the nation of a group's every unit surrenders",
         [](EmptyGroupTest& t, Control& e) {
             ListAppend(e.scheduled, t.Group({KitInfantry0, KitArmour0}));
             HexPositions hexes;
             e.SurrenderNation(KitUnitItem(e, KitInfantry0)->nation, hexes);
             ListFreeAll(hexes);
         }},
        {"supply units leave a battle without explicit supply",
         [](EmptyGroupTest& t, Control& e) {
             ListAppend(e.scheduled, t.Group({KitSupply0}));
             e.optionFlags &= ~OptionExplicitSupply;
             e.CheckExplicitSupply();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open();
        row.act(*this, *engine);
        EXPECT_EQ(EmptyGroups(), 0);
        const std::string saved = test_support::SavedBattle(*engine);
        Control back;
        ASSERT_TRUE(ReadBattle(back, saved)) << ErrorLog();
        EXPECT_EQ(test_support::SavedBattle(back), saved);
    }
}

} // namespace

/*
 * Checks which units the dialog's tree offers for placing, on a demo scenario read anew for each
 * test. A test takes counters off the map or puts them into another place of the engine, such as a
 * hex list, a reinforcement group, the schedule or an operation, and calls Rebuild after the
 * change so that the tree takes it up. A unit found in two places is told through a message box,
 * which ui records; the records add up during a test, so the expected count covers every Rebuild
 * made so far.
 */
#include "UnitDialog.h"

#include "Control.h"
#include "CountingStreamBuffer.h"
#include "EditTestSupport.h"
#include "OrgTree.h"
#include "Scheduled.h"
#include "UnitItem.h"

#include <QTreeWidgetItemIterator>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using edit::UnitDialog;

namespace {

class UnitDialogTest : public edittest::HomeFixture {
protected:
    // The base SetUp runs first because home is used right after it. A failed ASSERT here keeps
    // the test body from running on a half-read scenario.
    void SetUp() override {
        edittest::HomeFixture::SetUp();
        std::ifstream file(home + "/Scenarios/Valcresse.scn", std::ios::binary);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        // The qualified name picks the Scenario's own Read, even if Control declares one too.
        ASSERT_TRUE(engine.Scenario::Read(in));
    }

    // The units the tree offers, in tree order.
    static std::vector<UnitItem*> Offered(const OrgTree& tree) {
        std::vector<UnitItem*> units;
        // The iterator takes only a non-const tree, hence the cast; the loop just reads. It visits
        // a parent before its children.
        for (QTreeWidgetItemIterator it(const_cast<OrgTree*>(&tree)); *it; ++it)
            if (Item* object = OrgTree::ObjectOf(*it); object && object->IsUnit())
                units.push_back(static_cast<UnitItem*>(object));
        return units;
    }

    static bool IsOffered(const OrgTree& tree, const UnitItem* unit) {
        return tree.FindItem(unit) != nullptr;
    }

    // The demo places every unit but its supply columns: the unit on top of a stack (the skip-th one
    // that is not a supply unit) leaves the map and so becomes free.
    UnitItem* FreeUnit(int skip) {
        // Columns are scanned from x = 0, each from y = 0, looking only at the top counter. The
        // skip count goes down only for tops that are not supply units, as the tests before it cut
        // the condition short: with skip 1 the first such top lowers it to 0 and the second is
        // taken. Null is returned when too few are found.
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                ListNode<Counter>* top = engine.stacks(x, y).head;
                if (top && top->value.unit->type != TypeSUP && skip-- == 0) {
                    // The pointer is copied out first, so nothing is read through top after the
                    // removal.
                    UnitItem* unit = top->value.unit;
                    ListRemove(engine.stacks(x, y), top);
                    return unit;
                }
            }
        return nullptr;
    }

    Control engine;
};

// No unit on the map is offered, supply units neither: the reader takes every unit in one place only, so
// a second counter of a supply column is a duplicate like any other.
TEST_F(UnitDialogTest, UnitsOnTheMapAreNotOffered) {
    UnitDialog dialog(&engine);
    UnitItem* free = FreeUnit(0);
    dialog.Rebuild(nullptr, nullptr);
    // Comparing whole vectors also rules out extra entries. A null from FreeUnit fails here too,
    // since Offered leaves nulls out.
    EXPECT_EQ(Offered(dialog.Tree()), std::vector<UnitItem*>{free}) << "the demo places every other unit";
    int onMap = 0;
    UnitItem* supply = nullptr;
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y)
            for (const ListNode<Counter>* c = engine.stacks(x, y).head; c; c = c->next, ++onMap) {
                EXPECT_FALSE(IsOffered(dialog.Tree(), c->value.unit)) << c->value.unit->name.c_str();
                if (c->value.unit->type == TypeSUP)
                    supply = c->value.unit;
            }
    // Without this an empty map would pass the loop above unchecked.
    EXPECT_GT(onMap, 0);
    EXPECT_TRUE(ui.Questions().empty());

    ASSERT_TRUE(supply);
    ListAppend(engine.stacks(0, 0), Counter(supply));
    dialog.Rebuild(nullptr, nullptr);
    EXPECT_FALSE(IsOffered(dialog.Tree(), supply));
    ASSERT_EQ(1u, ui.Questions().size());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows the name is left open.
    EXPECT_EQ(
        ui.Questions()[0].text.rfind(std::string("Duplicate unit in scenario: ") + supply->name.c_str(), 0),
        0u);
}

TEST_F(UnitDialogTest, UnitsInDeceptionListsAndReinforcementGroupsAreNotOffered) {
    UnitDialog dialog(&engine);
    UnitItem* hidden = FreeUnit(0);
    // The first call has already taken its unit off the map, so the same argument yields a
    // different unit.
    UnitItem* arriving = FreeUnit(0);
    ASSERT_TRUE(hidden && arriving);
    ListAppend(engine.hexLists(5, 6), Counter(hidden));
    Reinforce group;
    ListAppend(group.counters, Counter(arriving));
    group.arrival = {7, 8};
    ListAppend(engine.reinforcements[1], group);
    dialog.Rebuild(nullptr, nullptr);
    EXPECT_FALSE(IsOffered(dialog.Tree(), hidden));
    EXPECT_FALSE(IsOffered(dialog.Tree(), arriving));
    EXPECT_TRUE(ui.Questions().empty());

    // Used once more, each is a duplicate, told with the hex it is used at.
    ListAppend(engine.hexLists(9, 10), Counter(arriving));
    dialog.Rebuild(nullptr, nullptr);
    ASSERT_EQ(1u, ui.Questions().size());
    // The unit is now in the hex list at (9,10) and in the group arriving at (7,8). The group
    // counts as the repeated use, so its arrival hex is told.
    EXPECT_EQ(std::string("Duplicate unit in scenario: ") + arriving->name.c_str() + " at (7,8)",
              ui.Questions()[0].text);
    EXPECT_EQ("Scenario Error", ui.Questions()[0].caption);
}

TEST_F(UnitDialogTest, AScheduledDuplicateIsToldWithItsDate) {
    UnitDialog dialog(&engine);
    dialog.Rebuild(nullptr, nullptr);
    const ListNode<Counter>* placed = nullptr;
    // Both loop conditions test placed, so the scan ends at the first match.
    for (int x = 0; x < engine.width && !placed; ++x)
        for (int y = 0; y < engine.height && !placed; ++y)
            if (const ListNode<Counter>* top = engine.stacks(x, y).head;
                top && top->value.unit->type != TypeSUP)
                placed = top;
    ASSERT_TRUE(placed);
    Reinforce group;
    ListAppend(group.counters, Counter(placed->value.unit));
    group.arrival = {1, 1};
    const Date when(1914, 9, 23, 6);
    ListAppend(engine.scheduled, Scheduled(group, when, 100));
    dialog.Rebuild(nullptr, nullptr);
    ASSERT_EQ(1u, ui.Questions().size());
    // The unit stays on the map, which makes the scheduled group its second use. The message ends
    // with the date and leaves out the arrival hex (1,1).
    EXPECT_EQ(std::string("Duplicate unit in scenario: ") + placed->value.unit->name.c_str() + " " +
                  when.Text(),
              ui.Questions()[0].text);
}

TEST_F(UnitDialogTest, OperationsOfTheCurrentStrategyAreAlternatives) {
    UnitDialog dialog(&engine);
    UnitItem* unit = FreeUnit(0);
    UnitItem* other = FreeUnit(0);
    ASSERT_TRUE(unit && other);
    Reinforce group;
    ListAppend(group.counters, Counter(unit));
    Scheduled arrival(group, Date(1914, 9, 23, 6), 100);
    Strategy strategy("Flank", 0, Date(1914, 9, 22, 6));
    // Both operations schedule the same unit, which must not count as a duplicate, since only one
    // of them can be carried out.
    for (const char* name : {"North", "South"}) {
        Operation operation(name);
        ListAppend(operation.scheduled, arrival);
        ListAppend(strategy.operations, operation);
    }
    ListAppend(engine.strategies, strategy);
    Reinforce otherGroup;
    ListAppend(otherGroup.counters, Counter(other));
    ListAppend(engine.strategies.head->value.operations.head->next->value.scheduled,
               Scheduled(otherGroup, Date(1914, 9, 23, 6), 100));
    const Strategy* current = &engine.strategies.head->value;
    const Operation* north = &current->operations.head->value;

    dialog.Rebuild(current, north);
    EXPECT_FALSE(IsOffered(dialog.Tree(), unit));
    EXPECT_TRUE(IsOffered(dialog.Tree(), other)); // only the South operation uses it
    // With no current strategy the units of both operations count as used, so the South unit is
    // withheld as well.
    dialog.Rebuild(nullptr, nullptr);
    EXPECT_FALSE(IsOffered(dialog.Tree(), unit));
    EXPECT_FALSE(IsOffered(dialog.Tree(), other));
    EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(UnitDialogTest, RemovingTheSelectedUnitSelectsTheNextDeepestEntry) {
    UnitDialog dialog(&engine);
    UnitItem* unit = FreeUnit(0);
    ASSERT_TRUE(unit);
    dialog.Rebuild(nullptr, nullptr);
    dialog.Tree().setCurrentItem(dialog.Tree().FindItem(unit));
    dialog.RemoveSelected();
    EXPECT_FALSE(IsOffered(dialog.Tree(), unit));
    QTreeWidgetItem* current = dialog.Tree().currentItem();
    ASSERT_TRUE(current);
    // An entry without children is a deepest one, so the selection did not fall back to a
    // formation that still has entries below it.
    EXPECT_EQ(0, current->childCount());
}

} // namespace

// The Command and Engineer menus in the editor window on the demo: the value edits with Alt and Ctrl
// held, the placement defaults, moves by right click and keypad with the side check, placing from the
// unit dialog with its refusals, the tree after Remove From Map, the deception list, the selection
// dialog and the bridge toggle's refusal.
#include "EditTestSupport.h"
#include "HexInfo.h"
#include "ItemTables.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "OrgTree.h"
#include "SelectionDialog.h"
#include "UnitDialog.h"
#include "UnitItem.h"
#include "UnitList.h"

#include <gtest/gtest.h>

namespace {
using edittest::WindowFixture;

class UnitsMenuTest : public WindowFixture {
protected:
    Control& Engine() { return window->Engine(); }
    std::string Status() const { return window->StatusBar()->PaneText(0).toStdString(); }
    OrgTree& Tree() { return window->AvailableUnits()->Tree(); }
    bool Offered(const Item* item) { return Tree().FindItem(item) != nullptr; }

    // A hex whose top counter is a battalion of infantry of the side, standing alone or not.
    HexPair Battalion(int side) {
        const Control& engine = Engine();
        for (int x = 1; x < engine.width - 1; ++x)
            for (int y = 1; y < engine.height - 1; ++y) {
                const Counter* top = engine.TopCounter(x, y);
                if (top && top->Side() == side && top->unit->type == TypeINF)
                    return {x, y};
            }
        return {};
    }
    // An empty land hex next to no unit, away from the edge.
    HexPair Empty() {
        const Control& engine = Engine();
        for (int x = 2; x < engine.width - 2; ++x)
            for (int y = 2; y < engine.height - 2; ++y)
                if (!engine.stacks(x, y).head && engine.Terrain(x, y) == TerrainClear)
                    return {x, y};
        return {};
    }
    // The hex becomes the hot spot with the stack's first counters selected.
    void Select(HexPair hex, std::vector<int> lines) {
        window->SelectHex(hex.x, hex.y, false);
        window->UpdateHex(hex.x, hex.y, lines.data(), static_cast<int>(lines.size()));
    }
    Counter& Top(HexPair hex) { return Engine().stacks(hex.x, hex.y).head->value; }
};

TEST_F(UnitsMenuTest, StrengthAndFatigueStepWithTheKeysHeld) {
    StartOnDemoWithKeys();
    const HexPair hex = Battalion(0);
    ASSERT_NE(hex.x, -1);
    Counter& counter = Top(hex);
    const int full = counter.TotalStrength();
    counter.strength = full;
    counter.fatigue = 0;
    Select(hex, {0});
    // Each row: the command, Alt, Ctrl, the strength or fatigue after.
    const struct {
        int id;
        bool alt;
        bool ctrl;
        int strength;
        int fatigue;
    } rows[] = {
        {307, false, false, full, 0},      {308, false, true, full - 100, 0},
        {307, true, true, full - 90, 0},   {307, false, false, full - 89, 0},
        {308, true, false, full - 99, 0},  {309, true, false, full - 99, 10},
        {309, false, true, full - 99, 11}, {310, true, false, full - 99, 1},
        {310, true, false, full - 99, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.id << " alt " << row.alt << " ctrl " << row.ctrl);
        keys.alt = row.alt;
        keys.ctrl = row.ctrl;
        window->Commands().Execute(row.id);
        EXPECT_EQ(Top(hex).strength, row.strength);
        EXPECT_EQ(Top(hex).fatigue, row.fatigue);
        EXPECT_EQ(window->Panel()->SelectedIndices(), std::vector<int>{0}) << "the selection stays";
    }
    EXPECT_TRUE(window->IsModified());
}

TEST_F(UnitsMenuTest, TurningWithNothingSelectedTurnsThePlacementFacing) {
    StartOnDemo();
    const HexPair hex = Empty();
    window->SelectHex(hex.x, hex.y, false);
    EXPECT_EQ(window->PlacementFacing(), DirectionSet::Up);
    window->Commands().Execute(304);
    EXPECT_EQ(window->PlacementFacing(), DirectionSet::UpLeft);
    window->Commands().Execute(303);
    window->Commands().Execute(303);
    EXPECT_EQ(window->PlacementFacing(), DirectionSet::UpRight);
    EXPECT_TRUE(window->IsModified());
}

TEST_F(UnitsMenuTest, KeypadMovesTheSelectionOrOnlyTheHotSpot) {
    StartOnDemo();
    const HexPair hex = Battalion(0);
    const int stack = ListCount(Engine().stacks(hex.x, hex.y));
    window->SelectHex(hex.x, hex.y, false);
    window->Commands().Execute(1705); // keypad 8: Up, nothing selected
    EXPECT_EQ(HotX(), hex.x);
    EXPECT_EQ(HotY(), hex.y - 1);
    EXPECT_EQ(ListCount(Engine().stacks(hex.x, hex.y)), stack);
    EXPECT_FALSE(window->IsModified());

    Select(hex, {0});
    const int id = Top(hex).unit->id;
    const int below = ListCount(Engine().stacks(hex.x, hex.y + 1));
    window->Commands().Execute(1702); // keypad 2: Down
    EXPECT_EQ(HotY(), hex.y + 1);
    ASSERT_EQ(ListCount(Engine().stacks(hex.x, hex.y + 1)), below + 1);
    EXPECT_EQ(Engine().stacks(hex.x, hex.y + 1).head->value.unit->id, id) << "on top of the destination";
    EXPECT_EQ(Engine().stacks(hex.x, hex.y + 1).head->value.facing, DirectionSet::Down);
    EXPECT_EQ(window->Panel()->SelectedIndices(), std::vector<int>{0});
    EXPECT_TRUE(window->IsModified());
}

// The fault: a move made no placement check, so sides mixed in one hex.
TEST_F(UnitsMenuTest, AMoveOntoTheOtherSidesHexIsRefused) {
    StartOnDemo();
    const HexPair own = Battalion(0);
    const HexPair enemy = Battalion(1);
    ASSERT_NE(enemy.x, -1);
    const std::string before = edittest::EngineText(Engine());
    Select(own, {0});
    window->MoveSelectedUnits(enemy.x, enemy.y);
    EXPECT_EQ(Status(), "Cannot mix units from different sides in same hex");
    EXPECT_EQ(edittest::EngineText(Engine()), before);
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(HotX(), own.x);

    // By a right click in move mode too.
    window->Commands().Execute(1801);
    ASSERT_FALSE(window->IsPlaceMode());
    RightClick(enemy.x, enemy.y);
    EXPECT_EQ(edittest::EngineText(Engine()), before);
}

TEST_F(UnitsMenuTest, AUnitRemovedFromTheMapIsOfferedAgainAndPlacedFromTheTree) {
    StartOnDemo();
    const HexPair hex = Battalion(0);
    UnitItem* unit = Top(hex).unit;
    ASSERT_FALSE(Offered(unit));
    Select(hex, {0});
    ui.AnswerBox(IDYES);
    window->Commands().Execute(325);
    EXPECT_TRUE(Asked("OK to remove selected units from map?"));
    EXPECT_TRUE(Offered(unit)) << "the tree after Remove From Map";
    EXPECT_TRUE(window->IsModified());
    int x = -1;
    int y = -1;
    EXPECT_EQ(Engine().FindUnit(unit, x, y, false, false), 0);

    // A formation may not be placed.
    const HexPair empty = Empty();
    Tree().setCurrentItem(Tree().FindItem(unit->parent));
    RightClick(empty.x, empty.y);
    EXPECT_EQ(Status(), "Selection may not be placed on map");
    EXPECT_EQ(Engine().stacks(empty.x, empty.y).head, nullptr);

    // Nor onto the other side's hex; the tree keeps the unit.
    const HexPair enemy = Battalion(1);
    const int enemies = ListCount(Engine().stacks(enemy.x, enemy.y));
    Tree().setCurrentItem(Tree().FindItem(unit));
    RightClick(enemy.x, enemy.y);
    EXPECT_EQ(Status(), "Cannot mix units from different sides in same hex");
    EXPECT_EQ(ListCount(Engine().stacks(enemy.x, enemy.y)), enemies);
    EXPECT_TRUE(Offered(unit));

    // On an empty hex it is placed facing the placement facing and leaves the tree.
    window->Commands().Execute(303);
    RightClick(empty.x, empty.y);
    ASSERT_NE(Engine().stacks(empty.x, empty.y).head, nullptr);
    EXPECT_EQ(Top(empty).unit, unit);
    EXPECT_EQ(Top(empty).facing, DirectionSet::UpRight);
    EXPECT_EQ(Top(empty).strength, unit->strength);
    EXPECT_FALSE(Offered(unit));
    EXPECT_EQ(HotX(), empty.x);
    EXPECT_EQ(window->Panel()->SelectedIndices(), std::vector<int>{0});
}

// A unit stands in one place: the tree offers none that is on the map or scheduled, supply columns
// included, at start-up and after File > Open; and a right click refuses one that the scenario took
// after the tree was built, on the map, in the schedule, in the air list, combined into another counter,
// in an operation or in a group that has arrived.
TEST_F(UnitsMenuTest, AUnitAlreadyPlacedIsNeitherOfferedNorPlacedAgain) {
    StartOnDemo();
    UnitItem* column = Engine().ob.FindUnit(59);
    ASSERT_TRUE(column && column->type == TypeSUP);
    int x = -1;
    int y = -1;
    ASSERT_NE(Engine().FindUnit(column, x, y, false, false), 0);
    EXPECT_FALSE(Offered(column)) << "at start-up";
    ASSERT_TRUE(window->OpenScenario(edittest::DemoScenario.c_str()));
    // The order of battle was read anew: the item the tree would offer is the new one.
    column = Engine().ob.FindUnit(59);
    ASSERT_NE(column, nullptr);
    EXPECT_FALSE(Offered(column)) << "after File > Open";

    const HexPair empty = Empty();
    const auto takeBehindTheTree = [this, x, y](UnitItem* unit, int how) {
        Reinforce group;
        ListAppend(group.counters, Counter(unit));
        group.arrival = {1, 1};
        if (how == 0) {
            Engine().PlaceCounter(Counter(unit), 1, 1);
        } else if (how == 1) {
            ListAppend(Engine().scheduled, Scheduled(group, Date(1914, 9, 23, 6), 100));
        } else if (how == 2) {
            ListAppend(Engine().airUnits, Counter(unit));
        } else if (how == 3) { // combined into the supply column's counter
            Counter& host = Engine().stacks(x, y).head->value;
            host.flags |= CounterCombined;
            ListAppend(host.attached, unit);
        } else if (how == 4) { // in an operation, while no operation is current
            Operation operation("Op1");
            ListAppend(operation.scheduled, Scheduled(group, Date(1914, 9, 23, 6), 100));
            Strategy strategy("Plan A", 0, Date(1914, 9, 22, 6));
            ListAppend(strategy.operations, operation);
            ListAppend(Engine().strategies, strategy);
        } else { // in a group that has arrived and waits to be placed
            ListAppend(Engine().reinforcements[group.Side()], group);
        }
    };
    for (int how = 0; how < 6; ++how) {
        SCOPED_TRACE(how);
        const HexPair hex = Battalion(0);
        ASSERT_NE(hex.x, -1);
        Select(hex, {0});
        UnitItem* unit = Top(hex).unit;
        ui.AnswerBox(IDYES);
        window->Commands().Execute(325);
        ASSERT_TRUE(Offered(unit));
        Tree().setCurrentItem(Tree().FindItem(unit));
        takeBehindTheTree(unit, how);
        const std::string before = edittest::EngineText(Engine());
        RightClick(empty.x, empty.y);
        EXPECT_EQ(Status(),
                  std::string(unit->name.c_str()) + " is already on the map, scheduled or in an operation");
        EXPECT_EQ(edittest::EngineText(Engine()), before);
        EXPECT_FALSE(Offered(unit)) << "the tree is rebuilt";
    }
}

// Remove From Map with no unit highlighted, on a hex with units or on an empty one, asks nothing, says
// so, and leaves the scenario and its changed mark alone.
TEST_F(UnitsMenuTest, RemoveFromMapWithNothingHighlightedChangesNothing) {
    StartOnDemo();
    for (const HexPair hex : {Battalion(0), Empty()}) {
        SCOPED_TRACE(testing::Message() << hex.x << "," << hex.y);
        ASSERT_NE(hex.x, -1);
        Select(hex, {});
        const std::string before = edittest::EngineText(Engine());
        const size_t asked = ui.Questions().size();
        window->Commands().Execute(325);
        EXPECT_EQ(ui.Questions().size(), asked) << test_support::LastBox(ui).text;
        EXPECT_EQ(Status(), "No units are highlighted to remove from the map");
        EXPECT_EQ(edittest::EngineText(Engine()), before);
        EXPECT_FALSE(window->IsModified());
    }
}

TEST_F(UnitsMenuTest, AnActivePlacementModeMakesARightClickClearInsteadOfPlacing) {
    StartOnDemo();
    const HexPair empty = Empty();
    window->Engine().SetHexFlag(empty.x, empty.y, HexTrench);
    window->Commands().Execute(505);
    RightClick(empty.x, empty.y);
    EXPECT_FALSE(window->Engine().HexFlag(empty.x, empty.y, HexTrench));
    EXPECT_EQ(Engine().stacks(empty.x, empty.y).head, nullptr);
}

TEST_F(UnitsMenuTest, DeceptionUnitsAreStoredAtTheHexAndNotOfferedAgain) {
    StartOnDemo();
    const HexPair hex = Battalion(0);
    std::vector<UnitItem*> units;
    for (const ListNode<Counter>* node = Engine().stacks(hex.x, hex.y).head; node; node = node->next)
        units.push_back(node->value.unit);
    for (UnitItem* unit : units)
        unit->flags |= UnitDeception;
    const int count = static_cast<int>(units.size());
    std::vector<int> all(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        all[static_cast<size_t>(i)] = i;
    Select(hex, all);
    window->Commands().Execute(320);
    EXPECT_EQ(Engine().stacks(hex.x, hex.y).head, nullptr);
    EXPECT_EQ(ListCount(Engine().hexLists(hex.x, hex.y)), count);
    window->RebuildUnitDialog();
    for (const UnitItem* unit : units)
        EXPECT_FALSE(Offered(unit)) << unit->name;
    EXPECT_TRUE(ui.Questions().empty()) << "no duplicate reported";

    // Saved and read back, they stay at the hex and out of the tree.
    const std::string saved = edittest::EngineText(Engine());
    window->Commands().Execute(320);
    EXPECT_EQ(ListCount(Engine().stacks(hex.x, hex.y)), count);
    EXPECT_EQ(Engine().hexLists(hex.x, hex.y).head, nullptr);
    EXPECT_NE(saved.find("\n22 "), std::string::npos) << "record 22 written";
}

TEST_F(UnitsMenuTest, TheSelectionDialogListsTheStackAsTheAuthorSeesIt) {
    StartOnDemo();
    const HexPair empty = Empty();
    window->SelectHex(empty.x, empty.y, false);
    window->Commands().Execute(1802);
    EXPECT_EQ(Status(), "Hex is empty or contains unknown units");
    EXPECT_EQ(ui.DialogsRun(), 0);

    const HexPair hex = Battalion(0);
    Select(hex, {0});
    std::vector<std::string> lines;
    ui.AnswerDialog([&lines](QDialog& dialog) {
        auto& selection = static_cast<SelectionDialog&>(dialog);
        for (int row = 0; row < selection.Units()->count(); ++row)
            lines.push_back(selection.Units()->item(row)->text().toStdString());
        EXPECT_TRUE(selection.Units()->item(0)->isSelected());
        selection.Units()->item(0)->setSelected(false);
        selection.Units()->item(selection.Units()->count() - 1)->setSelected(true);
        return IDOK;
    });
    window->Commands().Execute(1802);
    const Counter& top = Top(hex);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "[" + std::to_string(top.strength) + " " + MoraleLetter(top.unit->morale) + "] " +
                            top.unit->name.c_str());
    EXPECT_EQ(window->Panel()->SelectedIndices(), std::vector<int>{static_cast<int>(lines.size()) - 1});
    EXPECT_FALSE(window->IsModified());
}

TEST_F(UnitsMenuTest, OnlyBridgeEngineersToggleBridges) {
    StartOnDemo();
    const HexPair hex = Battalion(0);
    Select(hex, {0});
    const std::string before = edittest::EngineText(Engine());
    window->Commands().Execute(402);
    EXPECT_EQ(Status(), "Can only toggle bridges for Bridge Engineer units");
    EXPECT_EQ(edittest::EngineText(Engine()), before);
    EXPECT_FALSE(window->IsModified());

    // A bridge engineer with its bridge laid only loses it, without a dialog.
    Top(hex).unit->flags |= UnitBridgeEngineer;
    Top(hex).flags |= CounterHasBridge;
    window->Commands().Execute(402);
    EXPECT_EQ(Top(hex).flags & CounterHasBridge, 0u);
    EXPECT_EQ(ui.DialogsRun(), 0);
    EXPECT_TRUE(window->IsModified());
}

TEST_F(UnitsMenuTest, AFlagToggleOnTheSelectionKeepsItSelected) {
    StartOnDemo();
    const HexPair hex = Battalion(0);
    Select(hex, {0});
    window->Commands().Execute(311);
    EXPECT_NE(Top(hex).flags & CounterDisrupted, 0u);
    window->Commands().Execute(315);
    EXPECT_NE(Top(hex).flags & CounterFixed, 0u);
    window->Commands().Execute(311);
    EXPECT_EQ(Top(hex).flags & CounterDisrupted, 0u);
    EXPECT_EQ(window->Panel()->SelectedIndices(), std::vector<int>{0});
}

} // namespace

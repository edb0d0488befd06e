// The Info menu on the demo: the objective and supply-source rows and their lists, the strength trees
// and their labels, the weather report, the removed units, the commands' keys, prompts and menu, their
// Help buttons, and the refusals inside a nested event pump.
#include "StatusMenu.h"

#include "CompoundItem.h"
#include "Draw.h"
#include "EventPump.h"
#include "ObjectiveDialog.h"
#include "SourceDialog.h"
#include "StrengthDialog.h"
#include "TabStopDelegate.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The unit list the removed-units command hands its counters to.
class RemovedUnitsWindow : public MainWindow {
public:
    using MainWindow::MainWindow;
    // Keeps the address of the list handed over and shows nothing, so the test can tell by
    // identity which list the command passed.
    void ShowCounterList(const List<Counter>& counters) override { shown.push_back(&counters); }
    std::vector<const List<Counter>*> shown;
};

// Most tests open the demo, run a command by its number with a script for the dialog it shows, and
// compare what the dialog holds with texts built from the engine. The helpers for rows and
// objectives need no window and are static.
class StatusMenuTest : public tvktest::WindowFixture {
protected:
    MainWindow& Demo() { return ShowDemo(MakeWindow()); }

    // Runs the command with a script for the modal dialog it shows; false when no dialog ran.
    template <class Dialog> bool Run(MainWindow& window, int id, std::function<void(Dialog&)> script) {
        // The count is taken before the command, so the result speaks of this command alone: a
        // refused command leaves it unchanged and gives false, and a second dialog opened by the
        // same command gives false too.
        const int before = ui.DialogsRun();
        // The script runs while the dialog is up. A dialog of another type fails the test here and
        // the script is skipped. An ASSERT inside a script leaves just the script: Run can still
        // return true, and the test goes on marked as failed.
        ui.AnswerDialog([script](QDialog& shown) {
            auto* dialog = dynamic_cast<Dialog*>(&shown);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                script(*dialog);
            return IDOK;
        });
        window.Commands().Execute(id);
        return ui.DialogsRun() == before + 1;
    }

    static std::vector<std::string> Rows(const QListWidget& list) {
        std::vector<std::string> rows;
        for (int row = 0; row < list.count(); ++row)
            rows.push_back(list.item(row)->text().toStdString());
        return rows;
    }

    // Sets the five fields a row is made from. A last turn of 0 stands for no last turn, and a
    // first turn of 1 with no last turn adds nothing to the row.
    static Objective MakeObjective(int points, int type, int nation, int first, int last) {
        Objective objective;
        objective.points = points;
        objective.type = type;
        objective.nation = nation;
        objective.firstTurn = first;
        objective.lastTurn = last;
        return objective;
    }

    // The nations of the demo's title: French (6 letters), Hungarian (9).
    static constexpr int French = 9;
    static constexpr int Hungarian = 3;
};

TEST_F(StatusMenuTest, ObjectiveRowsByTypeTurnsNameLengthAndFog) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    ASSERT_STREQ(NationName(French), "French");
    ASSERT_STREQ(NationName(Hungarian), "Hungarian");
    // Fog is set by side and objectives belong to nations, so the fog cases need the side the
    // French are on in the demo.
    const int frenchSide = SideOfNation(French);
    struct Case {
        Objective objective;
        int fogSide; // -1 none
        const char* row;
    };
    const Case cases[] = {
        {MakeObjective(50, ObjectiveNormal, French, 3, 0), -1, "French\t\t(  12,    7) \tvalue =  50 L3"},
        {MakeObjective(50, ObjectiveNormal, French, 1, 0), -1, "French\t\t(  12,    7) \tvalue =  50"},
        {MakeObjective(50, ObjectiveNormal, French, 1, 5), -1, "French\t\t(  12,    7) \tvalue =  50 L1-5"},
        {MakeObjective(50, ObjectiveNormal, French, 3, 7), -1, "French\t\t(  12,    7) \tvalue =  50 L3-7"},
        {MakeObjective(1250, ObjectiveNormal, Hungarian, 1, 0), -1, "Hungarian\t(  12,    7) \tvalue = 1250"},
        {MakeObjective(300, ObjectiveExit, French, 1, 0), -1, "French\t\t(  12,    7) \tvalue =   3 X"},
        {MakeObjective(399, ObjectiveExitNation, French, 1, 0), -1,
         "French\t\t(  12,    7) \tvalue =   3 XN"},
        {MakeObjective(300, ObjectiveExit, French, 1, 0), frenchSide,
         "French\t\t(  12,    7) \tvalue = ?? X"},
        {MakeObjective(300, ObjectiveExitNation, French, 2, 0), frenchSide,
         "French\t\t(  12,    7) \tvalue = ?? X L2"},
        {MakeObjective(300, ObjectiveExit, French, 1, 0), OtherSide(frenchSide),
         "French\t\t(  12,    7) \tvalue =   3 X"},
        {MakeObjective(40, ObjectiveSurrender, French, 1, 0), -1, "French\t\t(  12,    7) \tvalue =  40 S"},
        {MakeObjective(40, ObjectiveSurrender, French, 1, 0), frenchSide,
         "French\t\t(  12,    7) \tvalue =  40"},
        {MakeObjective(40, ObjectiveSurrender, French, 1, 0), OtherSide(frenchSide),
         "French\t\t(  12,    7) \tvalue =  40"},
    };
    for (const Case& c : cases) {
        // Both sides are set for each case, so no fog is left over from the case before; a fogSide
        // of -1 clears both.
        engine.SetFogOfWar(0, c.fogSide == 0);
        engine.SetFogOfWar(1, c.fogSide == 1);
        engine.objectives(12, 7) = c.objective;
        EXPECT_EQ(ObjectiveDialog::Row(engine, 12, 7), c.row);
    }
}

// An objective without a nation belongs to no side: its fog is looked up nowhere, so it never hides.
TEST_F(StatusMenuTest, AnObjectiveOfNoNationIsUnknownAndUnderNoFog) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    engine.SetFogOfWar(0, true);
    engine.SetFogOfWar(1, true);
    engine.objectives(12, 7) = MakeObjective(300, ObjectiveExit, -1, 1, 0);
    EXPECT_EQ(ObjectiveDialog::Row(engine, 12, 7), "Unknown\t\t(  12,    7) \tvalue =   3 X");
    engine.objectives(12, 7) = MakeObjective(40, ObjectiveSurrender, -1, 1, 0);
    EXPECT_EQ(ObjectiveDialog::Row(engine, 12, 7), "Unknown\t\t(  12,    7) \tvalue =  40 S");
}

TEST_F(StatusMenuTest, ObjectivesListTheMapInColumnOrderAndChoosingOneMovesThere) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // Starts the map on a hex that is none of the objectives checked below, so that a later
    // position of 14, 31 can come from the chosen row.
    window.MoveToHex(3, 3, false);
    ASSERT_TRUE(Run<ObjectiveDialog>(window, 702, [&](ObjectiveDialog& dialog) {
        const std::vector<std::string> rows = Rows(*dialog.List());
        ASSERT_EQ(rows.size(), 10u);
        // Rows go column by column and, within a column, from the lowest y up: x runs 0, 12, 14
        // and so on whatever the y, which is why 14, 31 stands before 22, 26.
        EXPECT_EQ(rows[0], "German\t\t(   0,   20) \tvalue =   3 X");
        EXPECT_EQ(rows[1], "French\t\t(  12,    8) \tvalue = 100");
        EXPECT_EQ(rows[2], "French\t\t(  14,   31) \tvalue = 100 L11");
        EXPECT_EQ(rows[4], "French\t\t(  22,   26) \tvalue = 100 L1-10");
        EXPECT_EQ(rows[5], "French\t\t(  27,   11) \tvalue = 100");
        EXPECT_EQ(rows[8], "French\t\t(  30,    3) \tvalue = 100");
        EXPECT_EQ(rows[9], "German\t\t(  31,   18) \tvalue = 100");
        for (int row = 0; row < dialog.List()->count(); ++row) {
            // Each item carries its hex beside its text. Rebuilding the row from that hex proves
            // that the two belong together, since choosing a row moves the map by the hex and not
            // by the text.
            const QPoint hex = dialog.List()->item(row)->data(HexListDialog::HexRole).toPoint();
            EXPECT_EQ(ObjectiveDialog::Row(engine, hex.x(), hex.y()), rows[static_cast<size_t>(row)]);
        }
        // Opening the dialog must leave no row current; otherwise the map would move before the
        // player chose anything.
        EXPECT_EQ(dialog.List()->currentRow(), -1);
        EXPECT_EQ(dialog.ChosenX(), -1);

        // Making a row current in code also selects it, and this is enough to move the map: the
        // dialog needs no OK for it.
        dialog.List()->setCurrentRow(2);
        EXPECT_EQ(dialog.ChosenX(), 14);
        EXPECT_EQ(dialog.ChosenY(), 31);
        EXPECT_EQ(window.View()->CurrentX(), 14);
        EXPECT_EQ(window.View()->CurrentY(), 31);
        EXPECT_TRUE(dialog.isVisible()) << "choosing a row keeps the dialog open";

        // No row: no hex, not the last row's.
        dialog.List()->setCurrentRow(-1);
        // Called directly as well, because the handler has to cope with no current row: the chosen
        // hex and the map both stay at 14, 31.
        dialog.OnSelChange();
        EXPECT_EQ(dialog.ChosenX(), 14);
        EXPECT_EQ(window.View()->CurrentX(), 14);
        EXPECT_EQ(window.View()->CurrentY(), 31);
        // A list that takes the focus makes a row current without selecting it: nothing is chosen.
        dialog.List()->setCurrentRow(3, QItemSelectionModel::NoUpdate);
        EXPECT_EQ(dialog.ChosenX(), 14);
        EXPECT_EQ(window.View()->CurrentY(), 31);

        // The signal is sent by hand in place of a mouse event. The result is read inside the
        // script, before the IDOK that Run hands back could hide a wrong one.
        emit dialog.List()->itemDoubleClicked(dialog.List()->item(0));
        EXPECT_FALSE(dialog.isVisible()) << "a double click is OK";
        EXPECT_EQ(dialog.result(), IDOK);
    }));

    // The kept dialog shows the engine's objectives as they are at each showing.
    engine.objectives(12, 8).type = ObjectiveNone;
    // One objective goes and another comes, so the count stays 10 and proves nothing by itself.
    // The rows do: 12, 8 is gone, and 1, 1 stands between columns 0 and 14.
    engine.objectives(1, 1) = MakeObjective(20, ObjectiveNormal, Hungarian, 1, 0);
    ASSERT_TRUE(Run<ObjectiveDialog>(window, 702, [&](ObjectiveDialog& dialog) {
        const std::vector<std::string> rows = Rows(*dialog.List());
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_EQ(rows[0], "German\t\t(   0,   20) \tvalue =   3 X");
        EXPECT_EQ(rows[1], "Hungarian\t(   1,    1) \tvalue =  20");
        EXPECT_EQ(rows[2], "French\t\t(  14,   31) \tvalue = 100 L11");
    }));
}

// Takes one source through its forms step by step on the same hex, so each expectation relies on
// the value, hex flag and option left by the lines before it.
TEST_F(StatusMenuTest, SourceRowsBySideNameValueAndPassage) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    ASSERT_TRUE(engine.optionFlags & OptionExplicitSupply) << "the demo shows sources by side name";
    ASSERT_STREQ(SideName(0), "Allied Powers");
    // The side's name is cut to eight characters, so that one tab lines up the hexes: "Allied
    // Powers" gives "Allied P", and the other side's name keeps the blank that is its eighth
    // character.
    EXPECT_EQ(SourceDialog::Row(engine, 0, 20), "Allied P\t(   0,   20)");
    // With explicit supply on, no value is printed, and brackets around the name mark a source
    // whose value is 0.
    engine.supplySources(0, 20).value = 0;
    EXPECT_EQ(SourceDialog::Row(engine, 0, 20), "[Allied P]\t(   0,   20)");
    // The mine flag on the source's hex puts a star in front of the name, outside the brackets.
    engine.SetHexFlag(0, 20, HexMines1);
    EXPECT_EQ(SourceDialog::Row(engine, 0, 20), "*[Allied P]\t(   0,   20)");
    engine.ClearHexFlag(0, 20, HexMines1);
    // The value is still 0 here, but the brackets go: without explicit supply the row prints the
    // value itself, padded to three places.
    engine.optionFlags &= ~OptionExplicitSupply;
    EXPECT_EQ(SourceDialog::Row(engine, 0, 20), "Allied P\t(   0,   20) \tvalue =   0");
    engine.supplySources(0, 20).value = 100;
    EXPECT_EQ(SourceDialog::Row(engine, 0, 20), "Allied P\t(   0,   20) \tvalue = 100");
    EXPECT_EQ(SourceDialog::Row(engine, 59, 5), "Central \t(  59,    5) \tvalue =  80");
}

TEST_F(StatusMenuTest, SourcesOfASideUnderFogAreLeftOut) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // Column order again puts the first side's three sources before the second side's. The fog
    // check below relies on this when it takes the first three rows as what must remain.
    const std::vector<std::string> both = {"Allied P\t(   0,   20)", "Allied P\t(   0,   27)",
                                           "Allied P\t(  11,    0)", "Central \t(  59,    5)",
                                           "Central \t(  59,   17)", "Central \t(  59,   29)"};
    ASSERT_TRUE(Run<SourceDialog>(window, 703, [&](SourceDialog& dialog) {
        EXPECT_EQ(Rows(*dialog.List()), both);
        dialog.List()->setCurrentRow(4);
        EXPECT_EQ(window.View()->CurrentX(), 59);
        EXPECT_EQ(window.View()->CurrentY(), 17);
        // Clearing the current row must leave the map where row 4 put it, at 59, 17.
        dialog.List()->setCurrentRow(-1);
        EXPECT_EQ(window.View()->CurrentY(), 17);
    }));
    engine.SetFogOfWar(1, true);
    ASSERT_TRUE(Run<SourceDialog>(window, 703, [&](SourceDialog& dialog) {
        EXPECT_EQ(Rows(*dialog.List()), std::vector<std::string>(both.begin(), both.begin() + 3));
    }));
    // A side number that names no side supplies nobody.
    engine.supplySources(5, 5).side = 7;
    // Fog is off again, so all six rows must come back, and the source at 5, 5 is left out because
    // of its side number alone.
    engine.SetFogOfWar(1, false);
    ASSERT_TRUE(
        Run<SourceDialog>(window, 703, [&](SourceDialog& dialog) { EXPECT_EQ(Rows(*dialog.List()), both); }));
}

TEST_F(StatusMenuTest, TabsStopEveryEightCharactersSoShortAndLongNamesLineUp) {
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const int stop = TabStopDelegate::StopWidth(metrics);
    // The fixed font must make nine letters at least as wide as one stop. Otherwise the single tab
    // after "Hungarian" would end at the first stop and the comparison below would mean nothing.
    ASSERT_GE(metrics.horizontalAdvance("Hungarian"), stop);
    const std::vector<int> shortName = TabStopDelegate::PieceStarts("French\t\t(x", metrics);
    const std::vector<int> longName = TabStopDelegate::PieceStarts("Hungarian\t(x", metrics);
    // One start for each piece between tabs. "French" ends before the first stop, so its two tabs
    // lead to stops 1 and 2; "Hungarian" has passed the first stop, so its one tab leads to stop 2
    // as well.
    EXPECT_EQ(shortName, (std::vector<int>{0, stop, 2 * stop}));
    EXPECT_EQ(longName, (std::vector<int>{0, 2 * stop}));
    // An empty text is still one piece at 0, and a lone tab separates two empty pieces.
    EXPECT_EQ(TabStopDelegate::PieceStarts("", metrics), (std::vector<int>{0}));
    EXPECT_EQ(TabStopDelegate::PieceStarts("\t", metrics), (std::vector<int>{0, stop}));
}

// The first unit of the order of battle on the map whose counter is its unit's only one.
struct PlacedUnit {
    // Points into the engine's data and owns nothing. Null, with -1 for both coordinates, means
    // that no unit was found.
    const UnitItem* unit = nullptr;
    int x = -1;
    int y = -1;
};

// Searches column by column and each stack from its head, and takes the first counter of the side
// whose unit has strength class 0. Callers assert that a unit was found before they go on, because
// CounterAt and PositionOf index the stacks with the coordinates returned.
PlacedUnit FirstPlacedUnit(const Control& engine, int side) {
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y)
            for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
                if (node->value.unit && node->value.Side() == side && node->value.unit->StrengthClass() == 0)
                    return {node->value.unit, x, y};
    return {};
}

// Finds the entry by the address of its item rather than by its text, as the text changes with
// strength and names may repeat. The whole tree is walked, not just its top level; null means the
// item has no entry.
QTreeWidgetItem* EntryOf(QTreeWidget& tree, const Item* item) {
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->data(0, StrengthDialog::ItemRole).value<void*>() == item)
            return *it;
    return nullptr;
}

// The text expected for a unit on the map: its present strength, with "Man" for exactly 1 and
// "Men" for other numbers, 0 included.
std::string Present(const Counter& counter) {
    return std::string(counter.unit->name.c_str()) + " (" + std::to_string(counter.strength) + " " +
           (counter.strength == 1 ? "Man" : "Men") + ")";
}

// The text expected for a lost unit. It gives the total strength, not what was left at the end,
// and has two blanks before the bracket where Present has one.
std::string Eliminated(const Counter& counter) {
    const int full = counter.TotalStrength();
    return std::string(counter.unit->name.c_str()) + " *** Eliminated ***  (" + std::to_string(full) + " " +
           (full == 1 ? "Man" : "Men") + ")";
}

// The pointer leads into the live stack, so it is good only until that stack changes. Tests that
// go on to move, fire at or eliminate the counter copy it first.
const Counter* CounterAt(const Control& engine, const PlacedUnit& placed) {
    for (const ListNode<Counter>* node = engine.stacks(placed.x, placed.y).head; node; node = node->next)
        if (node->value.unit == placed.unit)
            return &node->value;
    return nullptr;
}

// The unit's place in its stack, from 1.
int PositionOf(const Control& engine, const PlacedUnit& placed) {
    // Counts from 1 because RemoveCounters and Fire are given positions in that form: the counter
    // at the head is 1, the next is 2. A unit that is not in the stack gives 0.
    int position = 1;
    for (const ListNode<Counter>* node = engine.stacks(placed.x, placed.y).head; node;
         node = node->next, ++position)
        if (node->value.unit == placed.unit)
            return position;
    return 0;
}

// Counts items at every depth, formations as well as units: a formation with two units of its side
// makes 3. An item of another side is skipped together with all below it, so its children are not
// looked at.
int ItemsOfSide(const List<Item*>& items, int side) {
    int count = 0;
    for (const ListNode<Item*>* node = items.head; node; node = node->next) {
        if (!node->value || SideOfNation(node->value->nation) != side)
            continue;
        ++count;
        if (!node->value->IsUnit())
            count += ItemsOfSide(static_cast<const CompoundItem*>(node->value)->children, side);
    }
    return count;
}

void ExpectSortedSiblings(QTreeWidget& tree) {
    // A std::function because the check calls itself. A null parent stands for the top level,
    // whose items the tree holds itself.
    std::function<void(QTreeWidgetItem*)> check = [&](QTreeWidgetItem* parent) {
        const int count = parent ? parent->childCount() : tree.topLevelItemCount();
        for (int i = 0; i + 1 < count; ++i) {
            const QTreeWidgetItem* a = parent ? parent->child(i) : tree.topLevelItem(i);
            const QTreeWidgetItem* b = parent ? parent->child(i + 1) : tree.topLevelItem(i + 1);
            EXPECT_LE(QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive), 0)
                << a->text(0).toStdString() << " before " << b->text(0).toStdString();
        }
        // Goes down into each entry after its siblings are compared. Order is required among the
        // children of one parent only, not across the whole tree.
        for (int i = 0; i < count; ++i)
            check(parent ? parent->child(i) : tree.topLevelItem(i));
    };
    check(nullptr);
}

TEST_F(StatusMenuTest, StrengthTreesHoldEachSidesOrderOfBattleSortedWithTheirTotals) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const PlacedUnit placed = FirstPlacedUnit(engine, 0);
    ASSERT_NE(placed.unit, nullptr);
    ASSERT_TRUE(Run<StrengthDialog>(window, 701, [&](StrengthDialog& dialog) {
        for (int side = 0; side < 2; ++side) {
            QTreeWidget& tree = *dialog.Tree(side);
            // The label is rebuilt from the dialog's own total, so this checks the wording; that
            // the total is above 0 is checked separately below.
            EXPECT_EQ(dialog.Label(side)->text().toStdString(),
                      std::string(SideName(side)) +
                          " Strength (Total VP = " + std::to_string(dialog.VictoryPoints(side)) + ")");
            EXPECT_GT(dialog.VictoryPoints(side), 0);
            int entries = 0;
            for (QTreeWidgetItemIterator it(&tree); *it; ++it)
                ++entries;
            // The tree must hold an entry for each item of the side, those not on the map too, so
            // the count comes from the order of battle and not from the stacks.
            EXPECT_EQ(entries, ItemsOfSide(engine.ob.items, side));
            ExpectSortedSiblings(tree);
            ASSERT_GT(tree.topLevelItemCount(), 0);
            for (int i = 0; i < tree.topLevelItemCount(); ++i)
                EXPECT_TRUE(tree.topLevelItem(i)->isExpanded());
        }
        QTreeWidgetItem* entry = EntryOf(*dialog.Tree(0), placed.unit);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(0).toStdString(), Present(*CounterAt(engine, placed)));
        EXPECT_EQ(entry->childCount(), 0);
        EXPECT_EQ(dialog.Control(StrengthDialog::Tree0Id), dialog.Tree(0));
        EXPECT_EQ(dialog.Control(StrengthDialog::Tree1Id), dialog.Tree(1));
    }));

    // Under fog a side shows nothing: its tree is empty, and its label loses the total as well,
    // since that would give its losses away. The other side's tree stays filled.
    engine.SetFogOfWar(1, true);
    ASSERT_TRUE(Run<StrengthDialog>(window, 701, [&](StrengthDialog& dialog) {
        EXPECT_EQ(dialog.Tree(1)->topLevelItemCount(), 0);
        EXPECT_EQ(dialog.Label(1)->text().toStdString(), std::string(SideName(1)) + " Strength");
        EXPECT_GT(dialog.Tree(0)->topLevelItemCount(), 0);
    }));
}

TEST_F(StatusMenuTest, StrengthTextsOfEliminatedAndAbsentItems) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const PlacedUnit placed = FirstPlacedUnit(engine, 1);
    ASSERT_NE(placed.unit, nullptr);
    // A copy, since the counter is about to leave its stack and the expected text still needs its
    // name and total strength.
    const Counter before = *CounterAt(engine, placed);
    // Every unit of side 1 goes: those on the map are eliminated, the others dropped.
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y)
            while (engine.OccupyingSide(x, y) == 1)
                engine.EliminateCounter(x, y, engine.stacks(x, y).head->value);
    // Emptied without elimination, so these units count as not present rather than lost. The last
    // two lists are not kept by side and lose the other side's entries too, but only texts of side
    // 1 are checked.
    ListFreeAll(engine.reinforcements[1]);
    ListFreeAll(engine.scheduled);
    ListFreeAll(engine.airUnits);

    // Made directly and after the losses, without running it: the texts can be asked of the dialog
    // without showing it.
    StrengthDialog dialog(&window, engine);
    EXPECT_EQ(dialog.ItemText(*placed.unit), Eliminated(before));
    for (const ListNode<Item*>* top = engine.ob.items.head; top; top = top->next) {
        if (SideOfNation(top->value->nation) != 1)
            continue;
        const std::string text = dialog.ItemText(*top->value);
        const std::string name = top->value->name.c_str();
        // A formation's total is not worked out here, so for an eliminated one just the start of
        // the text is compared; the text for an absent one has no number and must match in full.
        EXPECT_TRUE(text.rfind(name + " *** Eliminated ***  (", 0) == 0 ||
                    text == name + " *** Not Present ***")
            << text;
    }

    // An item the tallies have no row for.
    UnitItem ghost(0, 0, nullptr);
    ghost.name = "Ghost";
    // Three ids without a row: one below 0, the id count itself, and one past the limit. Each must
    // give the text for an absent item rather than read outside the tallies.
    for (const int id : {-1, engine.ob.idCount, OB::IdLimit + 5}) {
        ghost.id = id;
        EXPECT_EQ(dialog.ItemText(ghost), "Ghost *** Not Present ***") << id;
    }
}

TEST_F(StatusMenuTest, StrengthAndObjectivesFollowTheEngineAfterAFire) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // A fixed seed makes the shots come out the same in each run, so the limit of 40 below does
    // not pass or fail by chance.
    SetRandomSeed(7);
    // A unit of the side to move stands next to the first enemy stack of men and fires at it until the
    // target loses some.
    const int firing = engine.side;
    PlacedUnit target = FirstPlacedUnit(engine, OtherSide(firing));
    const PlacedUnit firer = FirstPlacedUnit(engine, firing);
    ASSERT_NE(target.unit, nullptr);
    ASSERT_NE(firer.unit, nullptr);
    HexPair next{-1, -1};
    // Directions are single bits, 1 to 32, one for each of the six sides of a hex. The loop stops
    // at the first neighbour on the map that holds no counter, where the firer can stand alone.
    for (int direction = 1; direction <= 32 && next.x < 0; direction *= 2) {
        int nx = 0;
        int ny = 0;
        if (engine.Adjacent(direction, target.x, target.y, nx, ny) && !engine.TopCounter(nx, ny))
            next = HexPair{nx, ny};
    }
    ASSERT_GE(next.x, 0);
    // Copied before the removal, which takes away the counter that CounterAt points to; the copy
    // is what gets placed on the new hex.
    const Counter moved = *CounterAt(engine, firer);
    int positions[] = {PositionOf(engine, firer)};
    engine.RemoveCounters(firer.x, firer.y, positions, 1);
    engine.PlaceCounter(moved, next.x, next.y);
    // The firer is now alone in its new stack, so its position is 1 whatever it was before, and
    // the same array serves for the shots.
    positions[0] = 1;
    const Counter targetBefore = *CounterAt(engine, target);
    bool hit = false;
    for (int shot = 0; shot < 40 && !hit; ++shot) {
        // The target's position is looked up again for each shot. The loop ends with the first
        // loss, so a target that has been eliminated is not looked for in its stack.
        engine.Fire(next.x, next.y, target.x, target.y, positions, 1, PositionOf(engine, target), 0);
        const Counter* now = CounterAt(engine, target);
        hit = !now || now->strength != targetBefore.strength;
    }
    ASSERT_TRUE(hit) << "no fire of the demo hit";
    const Counter* after = CounterAt(engine, target);
    // Either outcome of the hit is accepted. A target still there shows its new strength; one that
    // is gone shows its total strength, taken from the copy made before the shots.
    const std::string expected = after ? Present(*after) : Eliminated(targetBefore);
    ASSERT_TRUE(Run<StrengthDialog>(window, 701, [&](StrengthDialog& dialog) {
        QTreeWidgetItem* entry = EntryOf(*dialog.Tree(OtherSide(engine.side)), target.unit);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(0).toStdString(), expected);
    }));
    ASSERT_TRUE(Run<ObjectiveDialog>(window, 702, [&](ObjectiveDialog& dialog) {
        int objectives = 0;
        // The expected count is taken from the map itself, so this check needs no fixed rows and
        // holds whatever the shots changed.
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                objectives += engine.objectives(x, y).type != ObjectiveNone ? 1 : 0;
        ASSERT_EQ(dialog.List()->count(), objectives);
        for (int row = 0; row < dialog.List()->count(); ++row) {
            const QPoint hex = dialog.List()->item(row)->data(HexListDialog::HexRole).toPoint();
            EXPECT_EQ(dialog.List()->item(row)->text().toStdString(),
                      ObjectiveDialog::Row(engine, hex.x(), hex.y()));
        }
    }));
}

TEST_F(StatusMenuTest, WeatherReportWithTomorrowsForecast) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    ASSERT_TRUE(engine.optionFlags & OptionProgrammedWeather);
    engine.year = 1914;
    engine.month = 9;
    engine.day = 22;
    engine.hour = 12;
    engine.condition = ConditionSoft;
    // Asked of the engine rather than written out, since it may change with the hour and condition
    // set above.
    const std::string visibility = "Visibility: " + std::to_string(engine.MaxVisibility()) + " km\n";
    window.Commands().Execute(707);
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0].caption, "Weather Report");
    EXPECT_EQ(ui.Questions()[0].type, static_cast<unsigned>(MB_OK));
    // The percentages add up to 100, and conditions with no chance are left out. The whole text is
    // compared, down to the two blanks before "km".
    EXPECT_EQ(ui.Questions()[0].text, "Current Weather: Soft Conditions\n" + visibility +
                                          "Tomorrow's Forecast: \n"
                                          "    75% chance of Normal Conditions\n"
                                          "    20% chance of Soft Conditions\n"
                                          "    5% chance of Mud Conditions\n"
                                          "    Visibility from 3 to 9  km, 10% chance of a storm\n");

    // 18:00 on the last day of September looks at 18:00 on the first of October.
    engine.day = 30;
    engine.hour = 18;
    engine.condition = ConditionNormal;
    EXPECT_EQ(StatusMenu::WeatherReport(engine),
              "Current Weather: Normal Conditions\nVisibility: " + std::to_string(engine.MaxVisibility()) +
                  " km\nTomorrow's Forecast: \n"
                  "    55% chance of Normal Conditions\n"
                  "    30% chance of Soft Conditions\n"
                  "    15% chance of Mud Conditions\n"
                  "    Visibility from 3 to 7  km, 10% chance of a storm\n");

    // Without programmed weather the current conditions and visibility are still reported; only
    // the forecast falls back to "None", on the same line as its heading.
    engine.optionFlags &= ~OptionProgrammedWeather;
    EXPECT_EQ(StatusMenu::WeatherReport(engine),
              "Current Weather: Normal Conditions\nVisibility: " + std::to_string(engine.MaxVisibility()) +
                  " km\nTomorrow's Forecast: None\n");
}

TEST_F(StatusMenuTest, ForecastFromTheWeatherTableOrNone) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // A row begins with day, month and year and holds from that date until the next row's. The
    // chances follow, Normal first, Soft second and Frozen fifth, then the lowest and highest
    // visibility and the chance of a storm.
    test_support::WriteText(home + "/Data/Weather.dat", "1 6 1944 0 100 0 0 0 2 4 0\n"
                                                        "1 7 1944 10 0 0 0 90 1 3 5\n");
    struct Case {
        int month;
        int day;
        const char* forecast;
    };
    // The forecast is for the day after. 30 May looks at 31 May, before the first row, and gives
    // none; 31 May reaches the row of 1 June; 29 June still has it on the 30th; 30 June reaches
    // the row of 1 July. A storm chance of 0 is not mentioned.
    const Case cases[] = {
        {5, 30, "None"},
        {5, 31, "\n    100% chance of Soft Conditions\n    Visibility from 2 to 4  km"},
        {6, 29, "\n    100% chance of Soft Conditions\n    Visibility from 2 to 4  km"},
        {6, 30,
         "\n    10% chance of Normal Conditions\n    90% chance of Frozen Conditions\n"
         "    Visibility from 1 to 3  km, 5% chance of a storm"},
    };
    engine.year = 1944;
    engine.hour = 8;
    for (const Case& c : cases) {
        engine.month = c.month;
        engine.day = c.day;
        std::ostringstream out;
        StatusMenu::WriteForecast(out, engine);
        EXPECT_EQ(out.str(), c.forecast) << c.month << "/" << c.day;
    }
    // The date is still 30 June 1944 from the last case, and this row covers the day after, so
    // "None" comes from the chance of 150 and not from a date outside the table.
    test_support::WriteText(home + "/Data/Weather.dat", "1 6 1944 150 0 0 0 0 2 4 0\n");
    std::ostringstream broken;
    StatusMenu::WriteForecast(broken, engine);
    EXPECT_EQ(broken.str(), "None") << "a table error";
    std::filesystem::remove(home + "/Data/Weather.dat");
    std::ostringstream missing;
    StatusMenu::WriteForecast(missing, engine);
    EXPECT_EQ(missing.str(), "None");
}

TEST_F(StatusMenuTest, RemovedUnitsAreTheEnginesExitedCounters) {
    WindowServices services;
    services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
    services.sender = std::make_unique<tvktest::RecordingSender>(sent);
    auto owned = std::make_unique<RemovedUnitsWindow>(std::move(services));
    // The reference is taken before ownership moves to the fixture, because the pointer is empty
    // afterwards.
    RemovedUnitsWindow& window = *owned;
    Keep(std::move(owned));
    ShowDemo(window);
    window.Commands().Execute(704);
    ASSERT_EQ(window.shown.size(), 1u);
    // Compares addresses: the window must be given the engine's own list, not a copy with the same
    // counters.
    EXPECT_EQ(window.shown[0], &window.Engine().exited);
}

TEST_F(StatusMenuTest, HelpOpensTheUserManualAtEachCaption) {
    MainWindow& window = Demo();
    Touch("Manuals/user.pdf");
    std::vector<std::string> opened;
    qx::SetOpenDocumentHook([&](const std::string& path, const std::string& destination) {
        EXPECT_NE(path.find("user.pdf"), std::string::npos) << path;
        opened.push_back(destination);
        return true;
    });
    // Takes the dialogs' common base, so one script serves all three commands. The button is found
    // by its control number, and the cast gives null if that control is missing or no button.
    const auto help = [](CSmartDialog& dialog) {
        auto* button = dynamic_cast<QAbstractButton*>(dialog.Control(9));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "Help");
        button->click();
    };
    ASSERT_TRUE(Run<StrengthDialog>(window, 701, help));
    ASSERT_TRUE(Run<ObjectiveDialog>(window, 702, help));
    ASSERT_TRUE(Run<SourceDialog>(window, 703, help));
    // The destinations come in the order the commands ran, each the caption of its own dialog, so
    // a Help button wired to another dialog's chapter is caught.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"Strength Dialog", "Objectives Dialog", "Supply Sources Dialog"}));
}

TEST_F(StatusMenuTest, InfoMenuKeysPromptsAndOrder) {
    MainWindow& window = Demo();
    struct Key {
        int id;
        Qt::Key key;
        const char* prompt;
    };
    const Key keys[] = {{701, Qt::Key_G, "Display current strengths (Alt+G)"},
                        {702, Qt::Key_O, "List Objectives (Alt+O)"},
                        {703, Qt::Key_P, "List Supply Sources (Alt+P)"},
                        {704, Qt::Key_R, "Display list of units that have been removed from map (Alt+R)"},
                        {705, Qt::Key_Y, "Display victory conditions (Alt+Y)"},
                        {706, Qt::Key_K, "Display command report (Alt+K)"},
                        {707, Qt::Key_W, "Display weather report (Alt+W)"}};
    for (const Key& key : keys)
        EXPECT_EQ(window.Commands().Prompt(key.id).toStdString(), key.prompt) << key.id;
    // Each key runs its command: the dialogs that go unanswered are cancelled.
    for (const Key& key : keys)
        EXPECT_TRUE(window.Commands().TranslateKey(QKeySequence(Qt::ALT | key.key))) << key.id;
    // Commands 701 to 705 each show one dialog. 707 asks through a message box, counted below, and
    // 706 adds to neither count.
    EXPECT_EQ(ui.DialogsRun(), 5) << "strength, objectives, supply sources, removed units and victory";
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0].caption, "Weather Report");
    // This dialog was cancelled by its key a moment ago; running it again shows that a cancelled
    // dialog can be opened anew.
    ASSERT_TRUE(Run<ObjectiveDialog>(window, 702, [](ObjectiveDialog&) {}));
    QMenu* info = nullptr;
    for (QAction* entry : window.Menu()->actions())
        if (entry->menu() && entry->text() == "Info")
            info = entry->menu();
    ASSERT_NE(info, nullptr);
    std::vector<std::string> texts;
    for (QAction* entry : info->actions())
        texts.push_back(entry->text().toStdString());
    // The menu's order is not that of the command numbers: Weather, 707, stands before Command
    // Report, 706.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Strength...\tAlt+G", "Objectives...\tAlt+O",
                                        "Supply Sources...\tAlt+P", "Removed Units...\tAlt+R",
                                        "Victory...\tAlt+Y", "Weather...\tAlt+W", "Command Report\tAlt+K"}));
}

// A report given inside a nested pump is kept, never refused, and opens once the pump is over.
TEST_F(StatusMenuTest, ViewsOpenUnderRemoteControlAndFromANestedPumpOnceItIsOver) {
    MainWindow& window = Demo();
    window.SetPlayMode(ModemMenu::HotSeat);
    // The local player gets the side that is not to move, so the window is not under local
    // control. The reports change nothing in the game and must open all the same.
    window.SetLocalSide(OtherSide(window.Engine().side));
    ASSERT_FALSE(window.IsLocalControl());
    for (const int id : {701, 702, 703}) {
        const int before = ui.DialogsRun();
        EXPECT_TRUE(window.Commands().Execute(id)) << id;
        EXPECT_EQ(ui.DialogsRun(), before + 1) << id;
    }
    EXPECT_TRUE(window.Commands().Execute(707));
    EXPECT_EQ(ui.Questions().size(), 1u);

    std::vector<int> refused;
    size_t questionsInside = 0;
    bool ran = false;
    // Queued with no delay, so it runs inside the pump started below. It only collects results
    // there; they are checked after the pump has ended.
    QTimer::singleShot(0, &window, [&]() {
        for (int id = 701; id <= 707; ++id)
            if (!window.Commands().Execute(id))
                refused.push_back(id);
        questionsInside = ui.Questions().size();
        ran = true;
    });
    // One limit of a minute covers both waits, so a report that never comes fails the test instead
    // of hanging it.
    const QDeadlineTimer deadline(60000);
    while (!ran && !deadline.hasExpired())
        qx::PumpEvents();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(refused.empty()) << testing::PrintToString(refused);
    // The one question is the report opened before the pump. Command 707 was accepted inside it,
    // yet its report had not been shown by then.
    EXPECT_EQ(questionsInside, 1u) << "no weather report inside the pump";
    // Plain event processing, outside the nested pump, gives the kept report its chance to open as
    // the second question.
    while (ui.Questions().size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ui.Questions().size(), 2u) << "the weather report once the pump is over";
}

} // namespace

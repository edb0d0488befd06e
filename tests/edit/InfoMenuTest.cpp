// The Info menu of the editor window on the demo: the game's strength, objectives and supply-source
// dialogs as the author reads them (formations only, "*** Not Present ***", both totals; objective
// values without fog-of-war forms; sources without the game's marks), and a chosen row moving the map.
#include "CompoundItem.h"
#include "EditTestSupport.h"
#include "ObjectiveDialog.h"
#include "SourceDialog.h"
#include "StrengthDialog.h"
#include "UnitItem.h"

#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
using edittest::WindowFixture;

// Runs Info menu commands 801 to 803 on the demo and compares what their dialogs list with texts
// built from the engine's own data. Each test first puts the engine into a known state, then hands
// ui.AnswerDialog a handler that reads the dialog while it is open, and only then executes the
// command, because the handler must be waiting when the dialog appears. Handlers copy the row
// texts into locals of the test, so most checks run after the dialog has closed. The helpers find
// a formation with all its units on the map and take them off.
class InfoMenuTest : public WindowFixture {
protected:
    // Takes every unit of the first formation whose children are all units off the map; the formation.
    const CompoundItem* EmptyFormation() {
        Control& engine = window->Engine();
        // The walk ends at the first top-level item that holds a match. Only the counters go; the
        // formation stays in the engine's item list, so the dialog still has it to show.
        for (const ListNode<Item*>* top = engine.ob.items.head; top; top = top->next) {
            if (const CompoundItem* found = LeafFormation(top->value)) {
                for (const ListNode<Item*>* child = found->children.head; child; child = child->next) {
                    int x = -1;
                    int y = -1;
                    // The position is looked up just before each removal, so that taking one unit
                    // off cannot leave a stale position for the next.
                    const int position = engine.FindUnit(child->value, x, y, false, false);
                    if (position > 0)
                        engine.RemoveCounters(x, y, &position, 1);
                }
                return found;
            }
        }
        return nullptr;
    }
    // A formation whose children are units, none of them scheduled to arrive.
    const CompoundItem* LeafFormation(const Item* item) {
        // Units end the recursion. Past this guard the item is not a unit, which is what the cast
        // below relies on.
        if (!item || item->IsUnit())
            return nullptr;
        const auto* formation = static_cast<const CompoundItem*>(item);
        // False for a childless formation, so an empty one never qualifies.
        bool units = formation->children.head != nullptr;
        for (const ListNode<Item*>* child = formation->children.head; child; child = child->next) {
            if (!child->value->IsUnit()) {
                // A child formation rules this one out, but the loop goes on, since a later child
                // may still hold a match deeper down.
                units = false;
                if (const CompoundItem* deeper = LeafFormation(child->value))
                    return deeper;
            } else {
                int x = -1;
                int y = -1;
                // One unit that is not found on the map is enough to rule the formation out, and
                // the && then spares the remaining lookups.
                units = units && window->Engine().FindUnit(child->value, x, y, false, false) > 0;
            }
        }
        return units ? formation : nullptr;
    }
};

TEST_F(InfoMenuTest, TheStrengthDialogShowsFormationsOnlyWithBothTotals) {
    StartOnDemo();
    const CompoundItem* gone = EmptyFormation();
    ASSERT_NE(gone, nullptr);
    Units::StrengthTallies tallies;
    int totals[2] = {0, 0};
    // Tallied after the units are gone and before the dialog opens, so both sides of the label
    // comparison describe the same state.
    window->Engine().StrengthTotals(tallies, totals);
    std::vector<std::string> labels;
    bool unitListed = false;
    std::string goneText;
    ui.AnswerDialog([&](QDialog& dialog) {
        auto& strength = static_cast<StrengthDialog&>(dialog);
        for (int side = 0; side < 2; ++side) {
            labels.push_back(strength.Label(side)->text().toStdString());
            // The iterator visits nested rows too, so a unit listed at any depth sets unitListed.
            for (QTreeWidgetItemIterator it(strength.Tree(side)); *it; ++it) {
                const auto* item =
                    static_cast<const Item*>((*it)->data(0, StrengthDialog::ItemRole).value<void*>());
                unitListed = unitListed || item->IsUnit();
                if (item == gone)
                    goneText = (*it)->text(0).toStdString();
            }
        }
        return IDOK;
    });
    window->Commands().Execute(801);
    // Stops here if the handler never ran, because the loop below indexes both labels.
    ASSERT_EQ(labels.size(), 2u);
    for (int side = 0; side < 2; ++side)
        EXPECT_EQ(labels[static_cast<size_t>(side)], std::string(SideName(side)) + " Strength (Total VP = " +
                                                         std::to_string(totals[side]) + ")");
    EXPECT_FALSE(unitListed);
    // goneText stays empty when the formation has no row, so a formation dropped from the tree
    // fails here as well.
    EXPECT_EQ(goneText, std::string(gone->name.c_str()) + " *** Not Present ***");
    EXPECT_FALSE(window->IsModified());
}

TEST_F(InfoMenuTest, ObjectivesShowTheirValuesWithoutFogForms) {
    StartOnDemo();
    Control& engine = window->Engine();
    const int nation = NationFromKeyword("French");
    // Each row: the type, the points, the value part the author reads.
    const struct {
        int type;
        // Exit objectives are listed in hundreds, the others as they are: 500 points read as 5 X
        // and 1200 as 12 XN, while 40 and 7 stay unchanged.
        int points;
        // The number fills four columns straight after the equals sign, hence two spaces before 40
        // and three before 5.
        const char* value;
    } rows[] = {
        {ObjectiveNormal, 40, "value =  40"},
        {ObjectiveExit, 500, "value =   5 X"},
        {ObjectiveExitNation, 1200, "value =  12 XN"},
        {ObjectiveSurrender, 7, "value =   7 S"},
    };
    for (const auto& row : rows) {
        // A reference into the engine, so every pass overwrites the same hex. The last pass leaves
        // a surrender objective of 7 points there, and that is the row looked for in the dialog
        // below.
        Objective& objective = engine.objectives(3, 4);
        objective.type = row.type;
        objective.points = row.points;
        objective.nation = nation;
        const std::string text = ObjectiveDialog::Row(engine, 3, 4, InfoReader::Author);
        EXPECT_NE(text.find(std::string("(   3,    4) \t") + row.value), std::string::npos) << text;
        // Searching backwards from position 0 can match only at the start, so the row has to begin
        // with the nation's name.
        EXPECT_EQ(text.rfind(NationName(nation), 0), 0u) << text;
    }
    // The window's list: a chosen row brings its hex into view while the dialog stays open.
    engine.objectives(3, 4).lastTurn = 0;
    // Puts the hot spot away from (3, 4), so that finding it there later shows that choosing the
    // row moved it.
    window->SelectHex(20, 20, false);
    std::vector<std::string> listed;
    ui.AnswerDialog([&](QDialog& dialog) {
        auto& objectives = static_cast<ObjectiveDialog&>(dialog);
        for (int row = 0; row < objectives.List()->count(); ++row)
            listed.push_back(objectives.List()->item(row)->text().toStdString());
        const QList<QListWidgetItem*> ours = objectives.List()->findItems(
            QString::fromStdString(ObjectiveDialog::Row(engine, 3, 4, InfoReader::Author)), Qt::MatchExactly);
        EXPECT_EQ(ours.size(), 1);
        // EXPECT_EQ does not stop the handler, so front() needs its own guard against an empty
        // result.
        if (!ours.isEmpty())
            objectives.List()->setCurrentItem(ours.front());
        EXPECT_EQ(HotX(), 3);
        EXPECT_EQ(HotY(), 4);
        EXPECT_TRUE(dialog.isVisible());
        return IDOK;
    });
    window->Commands().Execute(802);
    EXPECT_GT(listed.size(), 1u);
}

TEST_F(InfoMenuTest, SupplySourcesAreListedWithoutTheGamesMarks) {
    StartOnDemo();
    Control& engine = window->Engine();
    // A source of side 0 in a hex held by side 1: supply cannot pass it, which the game marks with "*".
    HexPair held;
    // Both loop conditions test held.x, so the search ends at the first hex that fits. A side of
    // -1 marks a hex without a supply source, so none of the demo's sources is overwritten.
    for (int x = 0; x < engine.width && held.x == -1; ++x)
        for (int y = 0; y < engine.height && held.x == -1; ++y)
            if (engine.OccupyingSide(x, y) == 1 && engine.supplySources(x, y).side == -1)
                held = {x, y};
    ASSERT_NE(held.x, -1);
    engine.SetSupplySource(held.x, held.y, 0, 25);
    engine.optionFlags |= OptionExplicitSupply;
    const std::string author = SourceDialog::Row(engine, held.x, held.y, InfoReader::Author);
    // The row shows at most eight characters of the side's name.
    const std::string name = std::string(SideName(0)).substr(0, 8);
    char place[64];
    std::snprintf(place, sizeof place, "\t(%4d, %4d) \tvalue =  25", held.x, held.y);
    EXPECT_EQ(author, name + place);
    // Shows that this hex does bring out the difference between the two readers; without it, the
    // author's row could lack the mark merely because the hex never earns one.
    const std::string player = SourceDialog::Row(engine, held.x, held.y, InfoReader::Player);
    EXPECT_NE(player, author) << "the game's form differs";

    std::vector<std::string> listed;
    ui.AnswerDialog([&listed](QDialog& dialog) {
        auto& sources = static_cast<SourceDialog&>(dialog);
        for (int row = 0; row < sources.List()->count(); ++row)
            listed.push_back(sources.List()->item(row)->text().toStdString());
        return IDOK;
    });
    window->Commands().Execute(803);
    EXPECT_NE(std::find(listed.begin(), listed.end(), author), listed.end());
    for (const std::string& row : listed)
        EXPECT_NE(row.front(), '*') << row;
}

} // namespace

// The parameter form as a person sees it, group by group and field by field, against the form's
// table: each group's caption, its fields' labels in order, which are real numbers, where rows
// break, and the place in the parameter-data file that each field's value is written to.
#include "QxparamTestSupport.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One expected field. The place counts lines and positions from 1. A set real flag calls for a
// DoubleField, and rowBreak means that the row ends after this field, not before it.
struct LeafRow {
    std::string label;
    FilePlace place;
    bool real = false;
    bool rowBreak = false;
};

// One expected group. The order of leaves is the order on the form, which need not be the order in
// the file.
struct GroupRow {
    std::string caption;
    int perRow;
    std::vector<LeafRow> leaves;
};

const char* const Terrains[] = {"Clear",  "Water",   "Field",  "Brush", "Vineyard",   "Orchard",   "Forest",
                                "Marsh",  "Swamp",   "Jungle", "Beach", "Broken",     "Sand",      "Rough",
                                "Bocage", "Village", "Town",   "City",  "Industrial", "Impassable"};
const char* const Features[] = {"Trail", "Secondary", "Primary", "Rail",      "Stream",     "Gully",
                                "Canal", "River",     "Ford",    "Lt Bridge", "Med Bridge", "Hvy Bridge",
                                "Dune",  "Embank",    "Dike",    "Escarp",    "Cliff"};
// Mobility m is a column in the file: its values stand at position m + 1 on every line of the move
// costs and move modifiers.
const char* const Mobilities[] = {"Foot",      "Ski",          "Bicycle",     "Horse",        "Motorcycle",
                                  "Motorized", "Soft Halftrk", "Armored Car", "Hard Halftrk", "Tracked",
                                  "Rail",      "Aircraft",     "Naval"};
const char* const Conditions[] = {"Normal Conditions", "Soft Conditions", "Mud Conditions", "Snow Conditions",
                                  "Frozen Conditions"};

// A real-number field that does not end its row.
LeafRow R(const char* label, int line, int position) {
    return {label, {line, position}, true, false};
}
// A whole-number field that does not end its row.
LeafRow I(const char* label, int line, int position) {
    return {label, {line, position}, false, false};
}
// A field that ends its row, a whole number unless the last argument says otherwise.
LeafRow B(const char* label, int line, int position, bool real = false) {
    return {label, {line, position}, real, true};
}

// Builds the expected form in the order of the root's children. Both tests pair groups and fields
// by index, so a row out of order fails even if its label and place are right. Groups with
// irregular places are written out, and those that follow a pattern in the file are made by loops.
std::vector<GroupRow> FormTable() {
    std::vector<GroupRow> groups = {
        {"Time Parameters",
         4,
         {I("Dawn", 3, 1), I("Dusk", 3, 2), I("Day Delta", 4, 1), I("Night Delta", 4, 2),
          I("Has Dawn Dusk", 3, 3)}},
        {"Stacking Values", 4, {I("Max Road", 5, 1), I("Max Stacking", 5, 2), I("Max Towed Guns", 90, 1)}},
        {"Misc Values",
         4,
         {I("Foot Speed", 5, 3),
          I("Infantry Defense Factor", 5, 4),
          R("Digging In", 6, 1),
          R("Bunker Prob", 6, 2),
          I("Mine Prob", 6, 3),
          I("Fatigue Recovery", 6, 4),
          B("Night Move Disruption", 6, 6),
          I("Side-A Air Availibility", 59, 1),
          I("Side-B Air Availibility", 59, 2),
          I("Side-A Air Interdiction", 62, 1),
          I("Side-B Air Interdiction", 62, 2),
          B("Interdiction Effect", 62, 3),
          I("Side-A Air Interception", 70, 1),
          I("Side-B Air Interception", 70, 2),
          I("Side-A Wireless Intercept", 83, 1),
          I("Side-B Wireless Intercept", 83, 2),
          I("Side-A WI HQ Reveal", 95, 1),
          I("Side-B WI HQ Reveal", 95, 2),
          I("Side-A Rail Capacity", 60, 2),
          I("Side-B Rail Capacity", 60, 3),
          I("Rail Allowance", 60, 1),
          I("Infantry Strength", 57, 7),
          B("Infantry Effectiveness", 57, 8),
          I("Side-A Unit Recovery", 64, 1),
          I("Side-B Unit Recovery", 64, 2),
          I("Rubble Fire Value", 65, 1),
          I("Fortification Rubble", 65, 2),
          I("Refuel Percentage", 68, 1),
          I("Side-A Dust Spotting", 72, 1),
          I("Side-B Dust Spotting", 72, 2),
          I("Side-A Breakdown", 74, 1),
          I("Side-B Breakdown", 74, 2),
          I("Side-A Air Drop Loss", 84, 1),
          I("Side-B Air Drop Loss", 84, 2),
          I("Congestion Side", 86, 1),
          I("Congestion Expiration", 86, 2),
          I("Side-A Frozen Penalty", 87, 1),
          I("Side-B Frozen Penalty", 87, 2),
          R("Max Fatigue Factor", 93, 1),
          B("Morale Check Multiplier", 93, 2),
          I("Invasion Side", 88, 1),
          I("Invasion Percent", 88, 2),
          B("Invasion Loss", 88, 3),
          R("Side-A Replacement", 92, 1),
          R("Side-B Replacement", 92, 2),
          I("Side-A Patrol Spot Dist", 94, 1),
          I("Side-B Patrol Spot Dist", 94, 2),
          I("Bombing Scatter Prob", 96, 1)}},
        {"Bridge Values",
         4,
         {I("Side-A Bridge Build", 57, 9), I("Side-B Bridge Build", 57, 10), I("Side-A Pontoon Wait", 81, 1),
          I("Side-B Pontoon Wait", 81, 2), I("Light Bridge Strength", 63, 1),
          I("Medium Bridge Strength", 63, 2), B("Heavy Bridge Strength", 63, 3),
          I("Wired Bridge Side", 85, 1), I("Small Bridge Wired Value", 85, 2),
          I("Big Bridge Wired Value", 85, 3)}},
        {"Air Limitation Values",
         4,
         {I("Visibility 1 Hex", 76, 1), I("Visibility 2 Hexes", 76, 2), I("Visibility 3 Hexes", 76, 3),
          I("Visibility 4 Hexes", 76, 4), B("Visibility 5 Hexes", 76, 5), I("Side-A Air Strike Limit", 82, 1),
          I("Side-B Air Strike Limit", 82, 2)}},
        {"Artillery Values",
         4,
         {I("Side-A Counterbattery", 61, 1), I("Side-B Counterbattery", 61, 2),
          I("Side-A Stockpiling", 66, 1), I("Side-B Stockpiling", 66, 2), I("Side-A Stockpiled Fire", 71, 1),
          I("Side-B Stockpiled Fire", 71, 2), I("Side-A Setting Up", 67, 1), I("Side-B Setting Up", 67, 2),
          I("Side-A Indirect Fire Mod", 69, 1), I("Side-B Indirect Fire Mod", 69, 2)}},
        {"Combat Values",
         4,
         {I("Fire Low Value", 57, 1), I("Fire High Value", 57, 2), I("Attacker Low Value", 57, 3),
          I("Attacker High Value", 57, 4), I("Defender Low Value", 57, 5), I("Defender High Value", 57, 6)}},
        {"Deception Values",
         4,
         {I("Side-A Deception Range", 77, 1), I("Side-B Deception Range", 77, 2),
          I("Side-A Deception Effect", 78, 1), I("Side-B Deception Effect", 78, 2),
          I("Side-A Deception Damage", 79, 1), I("Side-B Deception Damage", 79, 2),
          I("Side-A Deception Detect", 80, 1), I("Side-B Deception Detect", 80, 2)}},
    };
    GroupRow elevations{"Terrain Elevations", 4, {}};
    for (int t = 0; t < 20; ++t)
        elevations.leaves.push_back(I(Terrains[t], 2, t + 1));
    groups.push_back(elevations);
    for (int m = 0; m < 13; ++m) {
        GroupRow cost{std::string("Move Cost: ") + Mobilities[m], 5, {}};
        // The last terrain carries a row break. Twenty fields at five per row fill four rows
        // exactly, so the break falls on a row end and the features begin on the fifth row with no
        // gap.
        for (int t = 0; t < 20; ++t)
            cost.leaves.push_back(t == 19 ? B(Terrains[t], 14 + t, m + 1) : I(Terrains[t], 14 + t, m + 1));
        for (int f = 0; f < 17; ++f)
            cost.leaves.push_back(I(Features[f], 35 + f, m + 1));
        groups.push_back(cost);
    }
    for (int m = 0; m < 13; ++m) {
        GroupRow mod{std::string("Move Mod: ") + Mobilities[m], 5, {}};
        for (int c = 0; c < 5; ++c)
            mod.leaves.push_back(I(Conditions[c], 8 + c, m + 1));
        groups.push_back(mod);
    }
    groups.push_back(
        {"Movement Modifiers", 4, {I("ZOC Multiplier", 6, 5), I("Movement Elevation Mod", 53, 1)}});
    GroupRow terrain{"Terrain Combat Modifiers", 4, {}};
    // Unlike the move costs, these modifiers run along a single line, so the terrain picks the
    // position and not the line.
    for (int t = 0; t < 20; ++t)
        terrain.leaves.push_back(I(Terrains[t], 54, t + 1));
    groups.push_back(terrain);
    GroupRow hexside{"Hex Side Combat Modifiers", 4, {}};
    for (int f = 0; f < 17; ++f)
        hexside.leaves.push_back(I(Features[f], 55, f + 1));
    groups.push_back(hexside);
    groups.push_back(
        {"Combat Modifiers",
         4,
         {I("Improved Modifier", 58, 1), I("Trench Modifier", 58, 2), I("Bunker Modifier", 58, 3),
          I("Pillbox Modifier", 58, 4), I("Bunker Defense", 58, 5), I("Pillbox Defense", 58, 6),
          I("Elevation Modifier", 56, 1), R("Range Effect Modifier", 73, 1),
          R("Artillery Hard Target Mod", 90, 2), R("Quality Fire Mod", 91, 1)}});
    return groups;
}

// The value texts of one line of the file, from line 1.
std::vector<std::string> LineValues(const std::string& text, int line) {
    std::istringstream in(text);
    std::string wanted;
    for (int n = 0; n < line && std::getline(in, wanted); ++n) {
    }
    std::istringstream words(wanted);
    std::vector<std::string> values;
    // Splits at white space of any length, so position p of a line is element p - 1 here.
    for (std::string word; words >> word;)
        values.push_back(word);
    return values;
}

class FormTableTest : public qxparamtest::WindowFixture {};

// Every group shows its caption and its fields in the table's order, each field where the group's
// rows put it: a row holds the group's number of fields unless a row-break field ends it early.
TEST_F(FormTableTest, GroupsShowTheirFieldsInTheirRows) {
    Start();
    const std::vector<GroupRow> table = FormTable();
    const auto& groups = window->Root().Children();
    // Fatal, because the loop indexes both lists with one counter and a shorter form would be read
    // past its end.
    ASSERT_EQ(groups.size(), table.size());
    EXPECT_EQ(window->Root().Label(), CharString("Parameter Data"));
    for (size_t g = 0; g < table.size(); ++g) {
        const GroupRow& row = table[g];
        // The cast gives null if a plain field stands directly under the root, and the next check
        // then stops the test.
        const auto* group = dynamic_cast<const CompoundField*>(groups[g].get());
        ASSERT_NE(group, nullptr) << row.caption;
        EXPECT_EQ(group->Label(), CharString(row.caption.c_str()));
        ASSERT_EQ(group->Children().size(), row.leaves.size()) << row.caption;
        // Positions are measured from the group's own caption, so the check does not depend on
        // where the group lies in the window. Both labels have the same inset, which cancels out.
        const QPoint caption = group->LabelControl()->pos();
        int column = 0;
        int line = 0;
        for (size_t i = 0; i < row.leaves.size(); ++i) {
            const LeafRow& leaf = row.leaves[i];
            const ParamField& field = *group->Children()[i];
            EXPECT_EQ(field.Label(), CharString(leaf.label.c_str())) << row.caption << " #" << i;
            EXPECT_EQ(field.LabelControl()->text().toStdString(), leaf.label);
            // Compares in both directions: a real shown as a whole number fails, and so does the
            // reverse.
            EXPECT_EQ(dynamic_cast<const DoubleField*>(&field) != nullptr, leaf.real) << leaf.label;
            EXPECT_EQ(field.LabelControl()->pos() - caption, QPoint(50 + 211 * column, 18 + 18 * line))
                << row.caption << ": " << leaf.label;
            if (++column == row.perRow || leaf.rowBreak) {
                column = 0;
                ++line;
            }
        }
    }
}

// Each field, given a value of its own, is written at its place in the file.
TEST_F(FormTableTest, EachFieldIsWrittenAtItsPlace) {
    Start();
    const std::vector<GroupRow> table = FormTable();
    const auto& groups = window->Root().Children();
    ASSERT_EQ(groups.size(), table.size());
    // Numbers the fields across all groups. The second loop restarts it and must go through the
    // table in the same order, as the number is what links a field to its expected text.
    int n = 0;
    for (size_t g = 0; g < table.size(); ++g) {
        const auto& fields = dynamic_cast<const CompoundField&>(*groups[g]).Children();
        ASSERT_EQ(fields.size(), table[g].leaves.size());
        for (const auto& field : fields) {
            // Apart from the fifth field, every text is unique: field 8 gets 1008 if whole, and a
            // real field gets its number with .5. Two fields with swapped places therefore cannot
            // pass unnoticed.
            ++n;
            // The fifth field, "Has Dawn Dusk", is written as 0 or 1.
            const std::string text = dynamic_cast<const DoubleField*>(field.get()) ? std::to_string(n) + ".5"
                                     : n == 5                                      ? "1"
                                                                                   : std::to_string(1000 + n);
            QLineEdit* edit = dynamic_cast<const ValueField&>(*field).EditControl();
            // Selecting everything first makes insert replace the old text as typing would, which
            // also marks the box as modified.
            edit->selectAll();
            edit->insert(QString::fromStdString(text));
        }
    }
    // Carries the boxes' texts into the record, so it has to come before the record is turned into
    // text.
    window->FieldsToData();
    const std::string file = qxparamtest::RecordText(window->Record());
    n = 0;
    for (const GroupRow& group : table)
        for (const LeafRow& leaf : group.leaves) {
            ++n;
            // Repeats the rule used for filling, but takes the kind from the table instead of the
            // field's class.
            const std::string expected = leaf.real ? std::to_string(n) + ".5"
                                         : n == 5  ? "1"
                                                   : std::to_string(1000 + n);
            const auto values = LineValues(file, leaf.place.line);
            // Guards the index below: a line with too few values ends the test here instead of
            // being read past its end.
            ASSERT_LE(leaf.place.position, static_cast<int>(values.size())) << leaf.label;
            EXPECT_EQ(values[leaf.place.position - 1], expected)
                << group.caption << ": " << leaf.label << " at " << leaf.place.line << "."
                << leaf.place.position;
        }
    // Keeps the table itself complete: 97 fields in the eight groups written out first, 20
    // elevations, 13 * 37 move costs, 13 * 5 move modifiers, and 2 + 20 + 17 + 10 in the last four
    // groups.
    EXPECT_EQ(n, 712);
}

} // namespace

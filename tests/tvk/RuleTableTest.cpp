// The optional rules dialog against the table of rules: for each rule bit its box, its label, the
// templates that show it, whether the usual rules set it, and the help text that its box shows.
#include "RuleDialog.h"
#include "TvkTestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>

namespace {

// Opens the optional rules dialog from three templates and compares what it shows and returns with
// a table of expected rules. A fixture helper runs one dialog, hands it to a check while it is
// open, closes it with OK and returns the resulting mask. The tests use that helper to walk the
// boxes with their labels and help, the default button, and the electronic warfare wording. The
// flags here are separate bits, so a table row can name several templates at once: 5 means Full
// and Old but not Alt.
enum : int { Full = 1, Alt = 2, Old = 4 };

// The first three fields are three routes to the same rule and move together in the table: i, 1 <<
// i and 101 + i. Row 5, for instance, has index 5, bit 0x20 and control 106.
struct RuleRow {
    // Index passed to RuleDialog::Box. It equals the row's position in the table, which is what
    // lets a test write Rules[28] for the rule with index 28.
    int i;
    // Place of the rule in the value that Mask() returns.
    unsigned bit;
    // Number passed to Control(), which has to lead to the same widget as Box(i).
    int box;
    // Exact text expected on the box. The Alt template words rule 29 differently, and that
    // exception is held in the test rather than here.
    const char* label;
    // State expected after the default button is clicked, in the box and in the returned mask. It
    // applies to the mask even where the template has no box for the rule.
    bool usual;
    // A clear flag is as much a claim as a set one: in that template Box(i) must return null.
    int templates;
    // Whole help text, compared character for character. The string pieces join without a
    // separator, so the space that ends a piece is part of the text.
    const char* tip;
};

// Rows stay in index order without gaps, because they are also read by position. Each row has
// Full; Alt leaves out rules 5, 8 to 11, 26 and 27, and Old leaves out 2, 8 to 12, 21, 24, 26 and
// 27. The bits of the usual rows add up to 0x00DD7F00.
const RuleRow Rules[] = {
    {0, 0x1, 101, "Manual Defensive Fire", false, Full | Alt | Old,
     "When selected, the game engine advances by phases: Movement Phase, Defensive Fire Phase, Offensive "
     "Fire Phase, and Assault Phase. See the section 'Phased Play' in the User Manual for more details."},
    {1, 0x2, 102, "Automatic Defensive Fire", false, Full | Alt | Old,
     "This rule only applies if using Manual Defensive Fire in a PBEM (Play-By-E-Mail) game. When selected, "
     "the computer will conduct the Defensive Fire Phase for the enemy side. This cuts in half the number of "
     "email transfers required to play a game using PBEM with Manual Defensive Fire."},
    {2, 0x4, 103, "Indirect Fire And Air Strikes By The Map", false, Full | Alt,
     "When selected, it is possible to target Indirect Fire and Air Strikes against any hex regardless of "
     "whether it is spotted by a friendly unit. However, Indirect Fire against a hex not spotted by a "
     "friendly unit has its fire value quartered. While simplifying the game, this rule provides a less "
     "historically accurate simulation."},
    {3, 0x8, 104, "Optional Fire Results", false, Full | Alt | Old,
     "When selected, each combat fire result is calculated as the average of two normal fire results, "
     "reducing the variation in outcomes. For those more interested in a close game than in historical "
     "accuracy."},
    {4, 0x10, 105, "Optional Assault Results", false, Full | Alt | Old,
     "When selected, each assault result is calculated as the average of two normal assault results, "
     "reducing the variation in outcomes. For those more interested in a close game than in historical "
     "accuracy."},
    {5, 0x20, 106, "Locking Zones-Of-Control", false, Full | Old,
     "Selecting this rule prevents units moving through an enemy Zone-of-Control into an adjacent friendly "
     "occupied hex."},
    {6, 0x40, 107, "Counterbattery Fire", false, Full | Alt | Old,
     "When selected, there is a probability that units conducting Indirect Fire will be spotted by the "
     "enemy, even when there is no clear Line-Of-Sight to the firing unit. It does not result directly in "
     "any counterbattery fire but makes it a possible option for a player."},
    {7, 0x80, 108, "Higher Fatigue Recovery", false, Full | Alt | Old,
     "Under this rule, units with Low Fatigue will recover from fatigue at 3x the normal rate, units with "
     "Medium Fatigue at 2x the normal rate, and units with High Fatigue are not affected. For players "
     "interested in a faster game over historical accuracy."},
    {8, 0x100, 109, "Alternative Indirect Fire Resolution", true, Full,
     "When selected, Indirect Fire of non-mortar, non-heavy weapon units is doubled in fire value, but the "
     "movement point cost of firing is also doubled. Also, the value of such Indirect fire is scaled "
     "according to the size of the unit stack in the target hex, with larger stacks taking more damage and "
     "smaller stacks taking less."},
    {9, 0x200, 110, "Alternative Air Strike Resolution", true, Full,
     "When selected, the fire value of Air Strikes is scaled according to the size of the unit stack in the "
     "target hex, with larger stacks taking more damage and smaller stacks taking less."},
    {10, 0x400, 111, "Alternative Direct Fire Resolution", true, Full,
     "When selected, if the target unit is a Soft target, then the value of direct fire is scaled according "
     "to the size of the unit stack in the target hex, with larger stacks taking more damage and smaller "
     "stacks taking less."},
    {11, 0x800, 112, "Alternative Assault Resolution", true, Full,
     "Using this rule requires that a unit use its Hard attack strength instead of assault strength when "
     "assaulting vehicles that are Hard units. The effect of this rule is to make assaults more difficult "
     "against armored targets."},
    {12, 0x1000, 113, "Artillery Set Up", true, Full | Alt,
     "Units are no longer capable of indirect fire immediately after moving. Each turn after artillery has "
     "deployed from movement, the unit has a certain percentage chance of setting up for indirect fire."},
    {13, 0x2000, 114, "Night Fatigue", true, Full | Alt | Old,
     "When selected, units that are active during Night turns will accumulate fatigue. This is historical "
     "and discourages players from fighting day and night without rest."},
    {14, 0x4000, 115, "Recon Spotting", true, Full | Alt | Old,
     "When selected, a reconnaissance unit may use one third of its movement points to attempt to reveal "
     "concealed enemy units at a range of current visibility plus one hex."},
    {15, 0x8000, 116, "No Low Fuel Effects", false, Full | Alt | Old,
     "When selected, no Low Fuel effects are used in the game and no units become Low on Fuel."},
    {16, 0x10000, 117, "Virtual Supply Trucks", true, Full | Alt | Old,
     "When selected, the further you move from your supply base, the lower the supply you will receive, "
     "especially if you are in difficult terrain."},
    {17, 0x20000, 118, "Explicit Supply", false, Full | Alt | Old,
     "This rule provides an alternate way of representing supply by requiring the player to manage actual "
     "supply units. It is only available in those scenarios which state in their description that it is an "
     "option."},
    {18, 0x40000, 119, "Optional Surrender", true, Full | Alt | Old,
     "When selected, Broken units, which have been assaulted and have lost the assault but have no valid "
     "retreat, are eliminated. Not applicable for Fanatical Nations."},
    {19, 0x80000, 120, "Programmed Weather", true, Full | Alt | Old,
     "When selected, the weather will follow a set pattern of possible weather based on the historical "
     "record, rather than a variable set of parameters. If the historical weather patterns are not provided "
     "with the scenario, then selecting this rule has no effect."},
    {20, 0x100000, 121, "Low Visibility Air Effects", true, Full | Alt | Old,
     "This rule causes conditions of low visibility to result in reductions in air unit availability."},
    {21, 0x200000, 122, "Nuclear Scenario Termination", false, Full | Alt,
     "When selected, a premature termination of the scenario is possible if at least half the number of "
     "turns in the scenario have been played and one side in the scenario has a Major Victory, with the "
     "implication being that a global nuclear war has started. This rule is simply for entertainment and has "
     "no other effect on the game."},
    {22, 0x400000, 123, "Limited Air Recon", true, Full | Alt | Old,
     "When selected, enemy units spotted using air recon cannot be targeted for air or artillery attacks "
     "unless the enemy unit is also seen by a friendly ground unit that is eligible to spot for the attack."},
    {23, 0x800000, 124, "Quality Fatigue Modifier", true, Full | Alt | Old,
     "This rules enables differential accumulation rates of fatigue depending on a unit’s Quality. See the "
     "section 'Fatigue' in the User Manual for more details."},
    {24, 0x1000000, 125, "Blocking Helicopter Elimination", false, Full | Alt,
     "When selected, flying helicopters and non-man-carrying helicopters cannot block the retreat of ground "
     "units which are retreating as a result of an assault. When this happens, the helicopters are "
     "automatically eliminated."},
    {25, 0x2000000, 126, "Delayed Disruption Reporting", false, Full | Alt | Old,
     "This rule delays, until the following turn, the reporting of any Disruption results against an enemy "
     "unit."},
    {26, 0x4000000, 127, "Optional Amphibious Rules", false, Full,
     "This rule allows Amphibious units to move through a single water hex at the cost of their full "
     "Movement Allowance. They can only enter and exit the water hex via a non-water hex."},
    {27, 0x8000000, 128, "Extended Patrolling", false, Full,
     "When selected, patrolling units will cancel deception effects of both partisans and deployed deception "
     "units. If not selected, Patrolling only cancels the deception effects of partisans."},
    {28, 0x10000000, 129, "Low Ammo Prevents Firing", false, Full | Alt | Old,
     "This rule prevents Low Ammo units from firing at all, either defensively or offensively, in both "
     "phased and non-phased play. Low Ammo units can still assault and defend against assaults."},
    {29, 0x20000000, 130, "Use Wireless Intercept", false, Full | Alt | Old,
     "When selected, there is an effect in the game associated with radio communication based on the "
     "Wireless Intercept PDT values. These values determine your ability to detect enemy HQ units and "
     "potentially also the organization size."},
};

class RuleTableTest : public tvktest::WindowFixture {
protected:
    // Runs the dialog of a template, lets the check look at it while it is shown, and gives its mask.
    unsigned Shown(const char* templateName, bool electronicWarfare, std::function<void(RuleDialog&)> check) {
        // The last argument selects the electronic warfare wording of rule 29.
        RuleDialog dialog(templateName, nullptr, 0, false, electronicWarfare);
        // The answer has to be set up before DoModal, which does not return until the dialog is
        // closed. Capturing check by reference holds because the parameter outlives that call.
        ui.AnswerDialog([&check](QDialog& shown) {
            // The cast relies on the dialog answered here being the one run below; nothing checks
            // the type at run time.
            check(static_cast<RuleDialog&>(shown));
            return IDOK;
        });
        // The check runs inside this call, so the mask read afterwards includes whatever the check
        // clicked.
        dialog.DoModal();
        return dialog.Mask();
    }
};

// Walks all the rows in each template, so a box that appears where its row does not list it fails
// just like one that is absent.
TEST_F(RuleTableTest, EachTemplateShowsItsRulesWithTheirLabelsAndHelp) {
    const struct {
        const char* name;
        int flag;
    } templates[] = {{"RuleDialog", Full}, {"RuleDialogAlt", Alt}, {"RuleDialogOld", Old}};
    // A new dialog is built for each template, so no state carries over from one to the next.
    for (const auto& shownTemplate : templates)
        Shown(shownTemplate.name, false, [&](RuleDialog& dialog) {
            for (const RuleRow& rule : Rules) {
                // A failed ASSERT leaves only this lambda: the remaining rows of the template are
                // skipped, but the dialog is still answered and the next template still runs.
                ASSERT_EQ(rule.bit, 1u << rule.i);
                QCheckBox* box = dialog.Box(rule.i);
                // Rule 5 has templates 5 (Full and Old). Against Alt, 5 & 2 is 0, so no box is
                // expected; against Old, 5 & 4 is 4, so there must be one.
                const bool has = (rule.templates & shownTemplate.flag) != 0;
                EXPECT_EQ(box != nullptr, has) << shownTemplate.name << ": " << rule.label;
                // Presence has been judged by the line before, so a null box just ends the row
                // here and is not dereferenced below.
                if (!box)
                    continue;
                // Looks the widget up a second way, by control number, and compares pointers. Two
                // boxes with swapped numbers would pass the label checks but fail here.
                EXPECT_EQ(dialog.Control(rule.box), box) << rule.label;
                // The old wireless rule is electronic warfare in the later titles.
                const std::string label =
                    shownTemplate.flag == Alt && rule.i == 29 ? "Use Electronic Warfare" : rule.label;
                EXPECT_EQ(box->text().toStdString(), label) << shownTemplate.name;
                // The row's help text is expected even for rule 29 in Alt, where only the label
                // differs. toStdString gives UTF-8, so the curly apostrophe in the help of rule 23
                // matches only if this source is compiled with UTF-8 strings.
                EXPECT_EQ(box->toolTip().toStdString(), rule.tip) << shownTemplate.name << ": " << rule.label;
            }
        });
}

// Default checks the usual rules; a rule that the template does not show comes back as usual.
TEST_F(RuleTableTest, DefaultChecksTheUsualRules) {
    for (const char* name : {"RuleDialog", "RuleDialogAlt", "RuleDialogOld"}) {
        // The lambda checks the boxes while the dialog is open; the mask arrives after it has
        // closed with OK. Both are needed, as rules without a box can be seen only in the mask.
        const unsigned mask = Shown(name, false, [](RuleDialog& dialog) {
            // Control 1023 is the default button. It is clicked before the loop, so the boxes are
            // read in their new state.
            qobject_cast<QPushButton*>(dialog.Control(1023))->click();
            for (const RuleRow& rule : Rules) {
                // Box returns null for a rule that this template lacks; its bit is still covered
                // by the loop over the mask.
                if (dialog.Box(rule.i)) {
                    EXPECT_EQ(dialog.Box(rule.i)->isChecked(), rule.usual) << rule.label;
                }
            }
        });
        // Runs over all thirty rows whatever the template. With RuleDialogOld, bits 8 to 12 must
        // come back set and bit 21 clear, although none of them has a box there.
        for (const RuleRow& rule : Rules)
            EXPECT_EQ((mask & rule.bit) != 0, rule.usual) << name << ": " << rule.label;
    }
}

// Uses the Full template, whose wireless box reads "Use Wireless Intercept" when the flag is off,
// so the new wording can come only from the flag.
TEST_F(RuleTableTest, ElectronicWarfareChangesTheWirelessBox) {
    Shown("RuleDialog", true, [](RuleDialog& dialog) {
        EXPECT_EQ(dialog.Box(29)->text().toStdString(), "Use Electronic Warfare");
        // Here the help text changes along with the label, unlike in the Alt template without the
        // flag, which keeps the table's text.
        EXPECT_EQ(
            dialog.Box(29)->toolTip().toStdString(),
            "When selected, there are two effects in the game associated with the Electronic Warfare PDT "
            "values. These values determine your ability to detect enemy HQ units and potentially also the "
            "organization size. Additionally, your HQs may also be subject to enemy jamming effects.");
        // The neighbouring rule keeps its table text, which shows that the replacement is not
        // applied one row off.
        EXPECT_EQ(dialog.Box(28)->toolTip().toStdString(), Rules[28].tip);
    });
}

} // namespace

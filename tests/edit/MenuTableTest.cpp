// The editor's menus and keys against their tables: each command in its menu with its text, the
// status-line prompt and tool tip it shows, the order of the View menu, the items that every title
// trims away or renames, and the command each key of the accelerator table runs.
#include "EditTestSupport.h"
#include "MenuKeys.h"
#include "MenuRows.h"
#include "PassedKeys.h"

#include <QMenuBar>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <span>
#include <string>

namespace {

// One command of a menu table: the menus it lies in ("" for a command without an item), its text
// (none without an item) and its "prompt\ntip" (none where the table gives none).
struct MenuTableRow {
    int id;
    // Submenus are written as a path, such as "Settings > Scrolling". CheckRows compares this only
    // for rows that should have an item, so the empty string is never looked up.
    const char* menu;
    // The text before renaming and without mnemonic marks. A null text makes CheckRows demand that
    // the menu bar has no entry with this id.
    const char* text;
    // The status-line prompt and the tool tip, joined by a newline as CheckRows joins them: 601
    // gives "Display scheduled reinforcements", then "Reinforcements". Null skips the comparison;
    // it does not demand that both are empty.
    const char* prompt;
};

// The File and Scenario menus. No row has a prompt, so only the menu, the text and the presence of
// each item are checked.
const MenuTableRow FileRows[] = {
    {101, "File", "New...", nullptr},
    {102, "File", "Open...", nullptr},
    {103, "File", "Save", nullptr},
    {104, "File", "Save As...", nullptr},
    {105, "File", "Missing Unit Pictures...", nullptr},
    {106, "File", "Unreleased Units...", nullptr},
    {107, "File", "Uncommanded Units...", nullptr},
    {108, "File", "Filenames...", nullptr},
    {109, "File", "Scenario Summary...", nullptr},
    {110, "File", "Exit", nullptr},
    {201, "Scenario", "Header...", nullptr},
    {202, "Scenario", "Description...", nullptr},
    {203, "Scenario", "Air Support...", nullptr},
    {204, "Scenario", "Convert to Sub-Scenario...", nullptr},
};

// Rows are looked up by id, so their order here proves nothing about the order in the menu. 1204
// is listed once, under Settings; its second place, in the Scrolling submenu, is counted
// separately by the test that uses this table.
const MenuTableRow SettingsRows[] = {
    {1201, "Settings", "Prompt for Scenario", nullptr},
    {1202, "Settings", "Beep on Error", nullptr},
    {1203, "Settings", "Blink Hot Spot", nullptr},
    {1204, "Settings", "Smooth Scroll", nullptr},
    {1206, "Settings", "Wheel Zoom", nullptr},
    {1207, "Settings", "Graphical Unit Icons", nullptr},
    {1208, "Settings", "Hex Outlines", nullptr},
    {1209, "Settings", "Confirm Unit Removals", nullptr},
    {1210, "Settings", "Complete Toolbar", nullptr},
    {1211, "Settings", "Alternative Highlighting", nullptr},
    {1212, "Settings", "Alt Label Style", nullptr},
    {1213, "Settings", "Night Shading", nullptr},
    {1214, "Settings", "3D Counters", nullptr},
    {1215, "Settings > Scrolling", "Alternative Scrolling", nullptr},
    {1250, "Settings > Scrolling", "Window Edge", nullptr},
    {1251, "Settings > Scrolling", "Screen Edge", nullptr},
    {1252, "Settings > Scrolling", "Scroll Bar", nullptr},
    {1301, "Settings > Initial View", "Last View", nullptr},
    {1302, "Settings > Initial View", "2D Zoom-Out View", nullptr},
    {1303, "Settings > Initial View", "2D Normal View", nullptr},
    {1306, "Settings > Initial View", "2D Magnified View", nullptr},
    {1305, "Settings > Initial View", "3D Zoom-Out View", nullptr},
    {1304, "Settings > Initial View", "3D Normal View", nullptr},
    {1401, "Settings > Hex Info Area", "Left", nullptr},
    {1402, "Settings > Hex Info Area", "Right", nullptr},
    {1403, "Settings > Hex Info Area", "Top", nullptr},
    {1404, "Settings > Hex Info Area", "Bottom", nullptr},
};

// The Units and A/I menus. The texts of 607 and 608 are placeholders, as CheckRows puts the names
// of sides 0 and 1 in their place. 704 has no item but still has a prompt, which is checked like
// the others.
const MenuTableRow ReinfRows[] = {
    {601, "Units", "Scheduled", "Display scheduled reinforcements\nReinforcements"},
    {602, "Units", "Add Reinforcement", "Add reinforcement using selected units\nAdd Reinforcement"},
    {603, "Units", "Add Release", "Add release to current scenario\nAdd Release"},
    {604, "Units", "Releases", "Display scheduled releases\nReleases"},
    {605, "Units", "Supply Variations", "Add/Delete supply variations\nSupply Variations"},
    {606, "Units", "Withdrawals", "Add/Delete withdrawals\nWithdrawals"},
    {607, "Units > Corps Attachments", "Allied", "Display corps attachments\nCorps Attachments"},
    {608, "Units > Corps Attachments", "Axis", "Display corps attachments\nCorps Attachments"},
    {609, "Units", "Strategies", "View Reinforcement Strategies\nReinforcement Strategies"},
    {701, "A/I", "Add Active Order", "Add Active A/I Order\nAdd Active A/I Order"},
    {702, "A/I", "Add Hold Order", "Add Hold A/I Order\nAdd Hold A/I Order"},
    {703, "A/I", "View/Delete Orders", "View and delete A/I Orders\nView/Delete A/I Orders"},
    {704, "", nullptr, "View A/I Key Points\nView A/I Key Points"},
    {705, "A/I", "Add Bridge Order", "Add A/I Bridge Order\nA/I Bridge Order"},
    {706, "A/I", "View/Delete Bridge Orders",
     "View and delete A/I Bridge Orders\nView/Delete A/I Bridge Orders"},
    {707, "A/I", "Add Deception Deploy Hex", "Add A/I Deception Deploy Hex\nDeploy Hex"},
    {708, "A/I", "View/Delete Deploy Hexes",
     "View and delete A/I Deploy Hexes\nView/Delete A/I Deploy Hexes"},
    {709, "A/I", "Add Direct Order", "Add Direct A/I Order\nAdd Direct A/I Order"},
};

// Texts are those from before the window changes its menu: 503, 507, 508 and 509 are trimmed away,
// and 518 and 522 are renamed. Change Trimmed or Renamed for those, not the rows here, whose
// prompts are still compared.
const MenuTableRow HexRows[] = {
    {501, "Hexes", "Add/Remove Objective",
     "Add or remove Objectives in current hot spot hex\nAdd/Remove Objective"},
    {502, "Hexes", "Add/Remove Supply Source",
     "Add or remove Supply Source in current hot spot hex\nAdd/Remove Supply Source"},
    {503, "Hexes", "Add/Remove SAM Sites",
     "Add or remove SAM Site in current hot spot hex\nAdd/Remove SAM Site"},
    {504, "Hexes", "Add/Clear Improved", "Set/Clear Improved placement mode\nSet/Clear Improved"},
    {505, "Hexes", "Add/Clear Trenches", "Set/Clear Trench placement mode\nSet/Clear Trench"},
    {506, "Hexes", "Add/Clear Mines", "Set/Clear Mine placement mode\nSet/Clear Mines"},
    {507, "Hexes", "Add/Clear Persistent",
     "Set/Clear persistent chemical placement mode\nSet/Clear Persistent"},
    {508, "Hexes", "Add/Clear Non-Persistent",
     "Set/Clear non-persistent chemical placement mode\nSet/Clear Non-Persistent"},
    {509, "Hexes", "Add/Clear Radiation", "Set/Clear radiation placement mode\nSet/Clear Radiation"},
    {510, "Hexes", "Add/Clear Bunkers", "Set/Clear Bunker placement mode\nSet/Clear Bunker"},
    {511, "Hexes", "Add/Clear Pillboxes", "Set/Clear Pillbox placement mode\nSet/Clear Pillbox"},
    {512, "Hexes", "Add/Clear Forts", "Set/Clear Fort placement mode\nSet/Clear Fort"},
    {513, "Hexes", "Add/Clear Impassable Hexes", "Set/Clear Impassable placement mode\nSet/Clear Impassable"},
    {514, "Hexes", "Set/Clear Rubble", "Set/Clear Rubble hex\nSet/Clear Rubble"},
    {515, "Hexes", "Set/Clear Vacated", "Set/Clear Vacated hex\nSet/Clear Vacated"},
    {516, "Hexes", "Set/Clear Penetrated", "Set/Clear Penetrated hex\nSet/Clear Penetrated"},
    {517, "Hexes", "Set/Clear Rail Damage", "Set/Clear Rail Damage hex\nSet/Clear Rail Damage"},
    {518, "Hexes", "Establish Bridge/Ditch Damage",
     "Establish Bridge or other damage in current hex\nEstablish Bridge/Other Damage"},
    {519, "Hexes", "Set/Clear Full-Hex Bridge/Ferry Damage",
     "Set/Clear Full-Hex Bridge or Ferry Damage in current hex\nSet/Clear Full-Hex Bridge/Ferry Damage"},
    {520, "Hexes", "Establish Wired Bridges",
     "Establish Wired Bridges in current hex\nEstablish Wired Bridges"},
    {521, "Hexes", "Set/Clear Wired Full-Hex Bridge",
     "Set/Clear Wired Full-Hex Bridge in current hex\nSet/Clear Wired Full-Hex Bridge"},
    {522, "Hexes", "Establish Anti-Tank Ditches", "Establish hex sides in current hex\nEstablish Sides"},
    {523, "Hexes", "Establish Ferries", "Establish Ferries in current hex\nEstablish Ferries"},
    {524, "Hexes", "Set/Clear Congestion", "Set/Clear Congestion in current hex\nSet/Clear Congestion"},
    {525, "Hexes", "Shift Units on Map", "Shift unit position on map\nShift Units"},
};

// The Command and Engineer menus. 317, 321, 322, 323 and 401 are trimmed, and 324 has only a
// prompt. The last three rows have neither text nor prompt, so all that is checked is that they
// stay out of the menus; they are reached by keys, such as Home for 1707 and End for 1708.
const MenuTableRow UnitRows[] = {
    {301, "Command", "To Top of Stack", "Move selected units to top of stack\nTo Top"},
    {302, "Command", "To Bottom of Stack", "Move selected units to bottom of stack\nTo Bottom"},
    {303, "Command", "Turn Clockwise", "Turn selected units clockwise\nClockwise"},
    {304, "Command", "Turn Counterclockwise", "Turn selected units counterclockwise\nCounterclockwise"},
    {305, "Command", "Change Travel Mode", "Change Travel Mode of selected units\nChange Travel Mode"},
    {306, "Command", "Change Rail Mode", "Change Rail Mode of selected units\nChange Rail Mode"},
    {307, "Command", "Increase Strength", "Increase strength of selected units\nIncrease Strength"},
    {308, "Command", "Decrease Strength", "Decrease strength of selected units\nDecrease Strength"},
    {309, "Command", "Increase Fatigue", "Increase fatigue of selected units\nIncrease Fatigue"},
    {310, "Command", "Decrease Fatigue", "Decrease fatigue of selected units\nDecrease Fatigue"},
    {311, "Command", "Toggle Disrupted", "Toggle disrupted state of selected units\nToggle Disrupted"},
    {312, "Command", "Toggle Low Ammo", "Toggle low ammo state of selected units\nToggle Low Ammo"},
    {313, "Command", "Toggle Low Fuel", "Toggle low fuel state of selected units\nToggle Low Fuel"},
    {314, "Command", "Toggle Stockpiled", "Toggle stockpiled state of selected units\nToggle Stockpiled"},
    {315, "Command", "Toggle Fixed", "Toggle fixed state of selected units\nToggle Fixed"},
    {316, "Command", "Toggle Facing", "Toggle facing restriction state of selected units\nToggle Facing"},
    {317, "Command", "Toggle On-Foot", "Toggle on-foot state of selected units\nToggle On-Foot"},
    {318, "Command", "Toggle Patrolling", "Toggle patrol state of selected units\nToggle Patrol"},
    {319, "Command", "Combine/Breakdown", "Combine or Breakdown selected units\nCombine/Breakdown"},
    {320, "Command", "Deploy/Recall Deception", "Deploy or Recall Deception Units\nDeploy/Recall"},
    {321, "Command", "Toggle Has Chemical Weapon",
     "Toggle having persistent chemical weapon\nToggle Chemical"},
    {322, "Command", "Toggle Has NP Chemical Weapon",
     "Toggle having non-persistent chemical weapon\nToggle NP Chemical"},
    {323, "Command", "Toggle Has Nuclear Weapon", "Toggle having nuclear weapon\nToggle Nuclear"},
    {324, "", nullptr, "Toggle having UAV capability\nUAV Capability"},
    {325, "Command", "Remove From Map", "Remove selected units from map\nRemove Units"},
    {326, "Command", "Display Unit Dialog", "Display Unit Dialog\nUnit Dialog"},
    {401, "Engineer", "Toggle Clearing Mines",
     "Toggle Clearing Mines of selected units\nToggle Clearing Mines"},
    {402, "Engineer", "Toggle Bridge", "Establish or remove an engineer bridge\nToggle Bridge"},
    {403, "Engineer", "Toggle Has Boats", "Toggle has-boats state of selected units\nToggle Has-Boats"},
    {1707, "", nullptr, nullptr},
    {1708, "", nullptr, nullptr},
    {1802, "", nullptr, nullptr},
};

// The View menu's own items, without those of its submenus. The order of the rows is not compared;
// ViewAndInfoCommands has its own list for that. 921 is reached by a key alone, while 1600 and
// 1601 have no item but do have prompts.
const MenuTableRow ViewRows[] = {
    {901, "View", "Units Off", "Toggle display of units\nToggle Units"},
    {902, "View", "Unit Bases Off", "Toggle dipplay of 3D unit bases\nToggle Bases"},
    {903, "View", "Objectives", "Toggle display of Objectives\nObjectives"},
    {904, "View", "Supply Sources", "Toggle display of Supply Sources\nSupply Sources"},
    {905, "View", "Locations...", "Find locations on map\nLocations"},
    {906, "View", "Full Screen Map", "Toggle full-screen mode\nFull Screen"},
    {907, "View", "Map Contours", "Toggle display of map elevation contours\nContours"},
    {908, "View", "Show Organization...", "Toggle display of organization\nDisplay Org"},
    {909, "View", "Find Unit...", "Search for unit\nUnit Search"},
    {910, "View", "Jump Map", "Display Jump Map\nJump Map"},
    {911, "View", "Divisional Markings", "Display divisional markers on units\nDivisional Markings"},
    {912, "View", "Special Markers On Top", "Display special markers on top of counters\nSpecials On Top"},
    {913, "View", "Area Boundaries", "Display map area boundaries\nArea Boundaries"},
    {914, "View", "Hex By Coordinate...", "Display hex using map coordinate\nHex By Coordinate"},
    {915, "View", "Wired Bridges", "Display wired hexes\nWired Hexes"},
    {916, "View", "2D Zoom-Out View", "Display map in 2D zoom-out view\n2D Zoom-Out"},
    {917, "View", "2D Normal View", "Display map in 2D normal view\n2D Normal"},
    {920, "View", "2D Magnified View", "Display map in 2D magnified view\n2D Magnified"},
    {919, "View", "3D Zoom-Out View", "Display map in 3D zoom-out view\n3D Zoom-Out"},
    {918, "View", "3D Normal View", "Display map in 3D normal view\n3D Normal"},
    {921, "", nullptr, nullptr},
    {1600, "", nullptr, "Increase magnification of map\nZoom-In"},
    {1601, "", nullptr, "Decrease magnification of map\nZoom-Out"},
};

// 1003 is the one command of this group without an item: it must be missing from the submenu, yet
// keep its prompt and tip.
const MenuTableRow ShadeRows[] = {
    {1001, "View > Shade", "Visible Hexes", "Toggle display of visible hexes\nVisible Hexes"},
    {1002, "View > Shade", "Command Range", "Toggle display of command range\nCommand Range"},
    {1003, "", nullptr, "Toggle display of target hexes\nTarget Hexes"},
    {1004, "View > Shade", "Maximum Range", "Toggle display of maximum range\nMaximum Range"},
};

// The ids are neither in numerical order nor without gaps. That does not matter to CheckRows,
// which finds each one by id, but a new row needs the exact id of its command.
const MenuTableRow HighlightRows[] = {
    {1011, "View > Highlight", "Fixed Units", "Toggle highlighting of fixed units\nFixed Units"},
    {1015, "View > Highlight", "Low on Ammo or Fuel",
     "Toggle highlighting of units low ammo or fuel\nLow Ammo or Fuel"},
    {1007, "View > Highlight", "Disrupted or Broken Units",
     "Toggle highlighting of Disrupted or Broken units\nDisrupted or Broken Units"},
    {1008, "View > Highlight", "Headquarters", "Toggle highlighting of headquarters\nHQs"},
    {1009, "View > Highlight", "Engineer Units", "Toggle highlighting of engineers\nEngineers"},
    {1016, "View > Highlight", "High Fatigue Units",
     "Toggle highlighting of High-Fatigue units\nHigh-Fatigue Units"},
    {1010, "View > Highlight", "Non-Full Strength Units",
     "Toggle highlighting of non-full strength units\nNon-Full Strength Units"},
    {1013, "View > Highlight", "Organization", "Toggle highlighting based on organization\nHighlight Org"},
    {1022, "View > Highlight", "Indirect Fire Spotters",
     "Toggle highlighting of indirect-fire spotters\nIndirect-Fire Spotters"},
    {1020, "View > Highlight", "Road Stacking Limits",
     "Toggle highlighting of stacks that exceed road stacking limits\nHighlight Road Limits"},
    {1021, "View > Highlight", "Single Use Units",
     "Toggle highlighting of Single Use units\nSingle Use Units"},
    {1024, "View > Highlight", "Travel Mode Units",
     "Toggle highlighting of units in Travel Mode\nHighlight Travel Mode"},
    {1025, "View > Highlight", "Patrolling Units",
     "Toggle highlighting of patrolling units\nHighlight Patrolling"},
    {1023, "View > Highlight", "Selected Unit", "Toggle highlighting based on selcted unit\nHighlight Unit"},
};

// The commands whose dialogs InfoMenuTest opens by number; here only their items and prompts are
// checked.
const MenuTableRow InfoRows[] = {
    {801, "Info", "Strength...", "Display current strengths\nStrengths"},
    {802, "Info", "Objectives...", "List Objectives\nObjectives"},
    {803, "Info", "Supply Sources...", "List Supply Sources\nSupply Sources"},
};

// What every title's window does to the menu as it is made: items it removes and items it renames.
const int Trimmed[] = {503, 507, 508, 509, 317, 321, 322, 323, 401};
// Keyed by command id. The text here takes the place of the table's, so 522 is expected as
// "Establish High Walls" although HexRows calls it "Establish Anti-Tank Ditches". Prompts are not
// affected by a renaming.
const std::map<int, std::string> Renamed = {{522, "Establish High Walls"},
                                            {518, "Establish Bridge/Wall Damage"}};

// Compares the tables above with the live menu bar and presses keys against the window's command
// router. A test has to call StartOnDemo before anything else here, since both the menu bar and
// the router belong to the window it opens.
class EditMenuTableTest : public edittest::WindowFixture {
protected:
    void CheckRows(std::span<const MenuTableRow> rows) {
        // The whole menu bar is flattened once into rows of id, menu path and text, and every
        // table row is then looked up in that one list.
        const auto shown = test_support::MenuRows(window->menuBar());
        for (const MenuTableRow& row : rows) {
            // An id that is not in the menus comes back as an entry with id 0, which is what the
            // check for a missing item relies on.
            const test_support::MenuRow entry = test_support::MenuRowOf(shown, row.id);
            const bool trimmed =
                std::find(std::begin(Trimmed), std::end(Trimmed), row.id) != std::end(Trimmed);
            // A trimmed command counts as one without an item even though its row has a text: 503
            // has "Add/Remove SAM Sites" in the table and must still be absent. An item that comes
            // back therefore fails here until its id leaves Trimmed.
            if (!row.text || trimmed) {
                EXPECT_EQ(entry.id, 0) << row.id << " has no item";
            } else {
                const auto renamed = Renamed.find(row.id);
                // The renamed text wins over the table's. The side names below then replace either
                // one, so with row 608 the item must read SideName(1), whatever the table says.
                std::string text = renamed != Renamed.end() ? renamed->second : row.text;
                // The corps attachments of each side are named after the side.
                if (row.id == 607 || row.id == 608)
                    text = SideName(row.id - 607);
                // The menu and text checks that follow also run when the item is missing, and then
                // fail against the empty entry. This message gives the expected text, the later
                // ones the id.
                EXPECT_EQ(entry.id, row.id) << text;
                EXPECT_EQ(entry.menu, row.menu) << row.id;
                // The tables hold plain texts, so the marks for the Alt keys are taken out of the
                // item's text before the two are compared.
                EXPECT_EQ(test_support::WithoutMnemonics(QString::fromStdString(entry.text)), text) << row.id;
            }
            // Outside the branch above on purpose: a command that is trimmed, such as 503, or that
            // never had an item, such as 704, must still answer with its prompt and tip.
            if (row.prompt) {
                const QString prompt =
                    window->Commands().Prompt(row.id) + "\n" + window->Commands().Tip(row.id);
                EXPECT_EQ(prompt.toStdString(), row.prompt) << row.id;
            }
        }
    }
};

TEST_F(EditMenuTableTest, FileScenarioAndSettingsCommands) {
    StartOnDemo();
    CheckRows(FileRows);
    CheckRows(SettingsRows);
    // Smooth Scroll is in both Settings and its Scrolling submenu.
    int smooth = 0;
    // MenuRowOf returns a single entry for an id, so it cannot show that an item appears twice;
    // this walks all the entries instead. The whole && expression is the condition of the ?:, so
    // each match adds 1 and everything else 0.
    for (const auto& entry : test_support::MenuRows(window->menuBar()))
        smooth +=
            entry.id == 1204 && (entry.menu == "Settings" || entry.menu == "Settings > Scrolling") ? 1 : 0;
    EXPECT_EQ(smooth, 2);
}

// Covers 607 and 608 as well, whose expected texts depend on the names of the two sides and not on
// the table.
TEST_F(EditMenuTableTest, UnitsAndOrdersCommands) {
    StartOnDemo();
    CheckRows(ReinfRows);
}

// This table has both kinds of change to the menu, trimmed and renamed items, so it is the one to
// watch when Trimmed or Renamed is edited.
TEST_F(EditMenuTableTest, HexCommands) {
    StartOnDemo();
    CheckRows(HexRows);
}

// Besides the visible items, this makes sure that the commands meant for keys alone have not
// gained a menu entry.
TEST_F(EditMenuTableTest, UnitCommands) {
    StartOnDemo();
    CheckRows(UnitRows);
}

TEST_F(EditMenuTableTest, ViewAndInfoCommands) {
    StartOnDemo();
    CheckRows(ViewRows);
    CheckRows(ShadeRows);
    CheckRows(HighlightRows);
    CheckRows(InfoRows);
    // The View menu: 901-915, the two submenus, then the view modes from the most magnified.
    std::vector<int> order;
    // The exact comparison leaves out items whose path is "View > Shade" or "View > Highlight", so
    // only the menu's direct commands are put in order.
    for (const auto& entry : test_support::MenuRows(window->menuBar()))
        if (entry.menu == "View")
            order.push_back(entry.id);
    // A full comparison: an added, missing or moved item fails. The 2D views run from magnified
    // (920) through normal (917) to zoom-out (916), then the 3D ones from normal (918) to zoom-out
    // (919), which is not the order of their ids.
    EXPECT_EQ(order, (std::vector<int>{901, 902, 903, 904, 905, 906, 907, 908, 909, 910,
                                       911, 912, 913, 914, 915, 920, 917, 916, 918, 919}));
}

// The menu bar gives each menu its own Alt key, and each menu each of its items.
TEST_F(EditMenuTableTest, MenusAndTheirItemsHaveDistinctAltKeys) {
    StartOnDemo();
    // The helper returns the repeated keys, so an empty list is a pass and a failure prints the
    // clashes themselves.
    EXPECT_EQ(test_support::RepeatedAltKeys(window->menuBar()), std::vector<std::string>{});
}

// Each key of the accelerator table runs its command, whatever the command's state.

TEST_F(EditMenuTableTest, KeysRunTheirCommands) {
    // One key and the command it must run. Several keys may share an id, as D, Alt+D and Ctrl+D do
    // with 308, but each key has one row.
    struct KeyRow {
        QKeySequence key;
        int id;
    };
    // The keypad modifier is what tells the two sets of digits apart: Pad(Qt::Key_1) must run
    // 1701, while the plain Qt::Key_1 runs 916.
    const auto Pad = [](Qt::Key key) { return QKeySequence(Qt::KeypadModifier | key); };
    const KeyRow accelerators[] = {
        {QKeySequence(Qt::Key_A), 314},
        {QKeySequence(Qt::Key_B), 1708},
        {QKeySequence(Qt::Key_C), 319},
        {QKeySequence(Qt::Key_D), 308},
        {QKeySequence(Qt::ALT | Qt::Key_D), 308},
        {QKeySequence(Qt::CTRL | Qt::Key_D), 308},
        {QKeySequence(Qt::Key_E), 315},
        {QKeySequence(Qt::Key_F), 1707},
        {QKeySequence(Qt::Key_H), 1004},
        {QKeySequence(Qt::Key_I), 307},
        {QKeySequence(Qt::ALT | Qt::Key_I), 307},
        {QKeySequence(Qt::CTRL | Qt::Key_I), 307},
        {QKeySequence(Qt::Key_J), 910},
        {QKeySequence(Qt::Key_K), 309},
        {QKeySequence(Qt::ALT | Qt::Key_K), 309},
        {QKeySequence(Qt::Key_L), 310},
        {QKeySequence(Qt::ALT | Qt::Key_L), 310},
        {QKeySequence(Qt::Key_O), 1013},
        {QKeySequence(Qt::ALT | Qt::Key_O), 1013},
        {QKeySequence(Qt::Key_P), 908},
        {QKeySequence(Qt::Key_Q), 1008},
        {QKeySequence(Qt::Key_R), 306},
        {QKeySequence(Qt::Key_S), 1001},
        {QKeySequence(Qt::Key_T), 305},
        {QKeySequence(Qt::Key_V), 911},
        {QKeySequence(Qt::Key_W), 1022},
        {QKeySequence(Qt::Key_X), 325},
        {QKeySequence(Qt::Key_Z), 906},
        {Pad(Qt::Key_0), 305},
        {Pad(Qt::Key_1), 1701},
        {Pad(Qt::Key_2), 1702},
        {Pad(Qt::Key_3), 1703},
        {Pad(Qt::Key_4), 304},
        {Pad(Qt::Key_6), 303},
        {Pad(Qt::Key_7), 1704},
        {Pad(Qt::Key_8), 1705},
        {Pad(Qt::Key_9), 1706},
        {QKeySequence(Qt::Key_F1), 1501},
        {QKeySequence(Qt::Key_F2), 1502},
        {QKeySequence(Qt::Key_Delete), 304},
        {QKeySequence(Qt::Key_PageDown), 303},
        {QKeySequence(Qt::Key_Home), 1707},
        {QKeySequence(Qt::Key_End), 1708},
        {QKeySequence(Qt::Key_QuoteLeft), 921},
        {QKeySequence(Qt::Key_1), 916},
        {QKeySequence(Qt::Key_2), 917},
        {QKeySequence(Qt::Key_3), 919},
        {QKeySequence(Qt::Key_4), 918},
        {QKeySequence(Qt::Key_5), 920},
        {QKeySequence(Qt::Key_Space), 1802},
    };
    StartOnDemo();
    qx::CommandRouter& commands = window->Commands();
    // The id of the last handler that ran, or 0 when none has since the last reset.
    int ran = 0;
    for (const KeyRow& row : accelerators) {
        // Gives the command a handler that only notes its id, so that pressing a key does not
        // carry out the real work, such as removing units or opening a dialog. The id is captured
        // by value, as each handler must keep its own. Ids that occur in several rows are simply
        // registered again with the same effect.
        commands.Add(row.id, [&ran, id = row.id] { ran = id; });
        // Enables the command without looking at the scenario, so that the outcome depends on the
        // key's binding and not on what happens to be selected.
        commands.AddUpdate(row.id, [](qx::CommandUi& update) { update.Enable(); });
    }
    // Ten more commands, 1504 to 1513, one for each level from 0 to 9. They are kept out of the
    // table because their keys follow a pattern.
    for (int level = 0; level <= 9; ++level) {
        commands.Add(1504 + level, [&ran, id = 1504 + level] { ran = id; });
        commands.AddUpdate(1504 + level, [](qx::CommandUi& update) { update.Enable(); });
    }
    // A second loop, so that every handler is in place before the first key is pressed. A key
    // bound to the wrong command of the table then shows up as that command's id and does not set
    // off its real action.
    for (const KeyRow& row : accelerators) {
        // Without this reset, a dead key could pass on the result of the row before it: D and
        // Alt+D both expect 308, so an Alt+D that did nothing would still find 308 here.
        ran = 0;
        EXPECT_TRUE(commands.TranslateKey(row.key)) << row.key.toString().toStdString();
        EXPECT_EQ(ran, row.id) << row.key.toString().toStdString();
    }
    for (int level = 0; level <= 9; ++level) {
        ran = 0;
        // Qt numbers its digit keys consecutively, so adding the level to Key_0 gives the right
        // one: level 3 is Ctrl+Alt+3 and must run 1507. The return value is not looked at, as the
        // recorded id already tells whether the key worked.
        commands.TranslateKey(QKeySequence(Qt::CTRL | Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + level)));
        EXPECT_EQ(ran, 1504 + level);
    }
}

// Every key a menu shows, typed in the window as the keyboard gives it, runs the command of its entry.
// No title underlines a letter whose Alt key runs a command (Info's I once did) and each one's Alt key
// opens its menu.
TEST_F(EditMenuTableTest, EveryKeyTheMenusShowRunsItsCommandWhenTyped) {
    // The key as the menu writes it, one for each command. Other keys for the same command are
    // left out: 305 shows T although the keypad's 0 runs it too, and 304 shows Del although the
    // keypad's 4 does. A shortcut added to or dropped from a menu item needs a change here.
    const std::vector<std::pair<int, std::string>> table = {
        {303, "PgDown"}, {304, "Del"}, {305, "T"},  {306, "R"},  {307, "I"},  {308, "D"},   {309, "K"},
        {310, "L"},      {314, "A"},   {315, "E"},  {319, "C"},  {325, "X"},  {906, "Z"},   {908, "P"},
        {910, "J"},      {911, "V"},   {1001, "S"}, {1004, "H"}, {1008, "Q"}, {1013, "O"},  {1022, "W"},
        {920, "5"},      {917, "2"},   {916, "1"},  {918, "4"},  {919, "3"},  {1501, "F1"}, {1502, "F2"}};
    StartOnDemo();
    // The keys are typed into the window and not handed to the router, so the window has to be
    // active first. If it cannot be, the test stops here and does not report every key as broken.
    ASSERT_TRUE(test_support::Activated(*window));
    test_support::ExpectEveryShownKeyRuns(*window, window->Commands(), table);
}

// The keypad's keys, as the keyboard gives them with NumLock on (the digits) and off (the keys the digits
// stand for then), run their commands, never those of the top row's digits or of Home and End, which keep
// theirs. The keypad's signs, its decimal key whether it writes a point or a comma, and the keypad's digits
// with Shift run nothing; with NumLock off the decimal key is Delete.
TEST_F(EditMenuTableTest, KeypadKeysRunTheirCommandsAndTheTopRowsDigitsTheirViews) {
    const Qt::KeyboardModifier pad = Qt::KeypadModifier;
    // Each key with the id it must run, where 0 means that no command may run. Digits and their
    // NumLock-off partners must agree: the keypad's 7 and its Home both run 1704, whereas the
    // plain Home runs 1707. The keypad's 5 and its partner Clear are both 0. Shift with the
    // keypad's 1 or 4 is 0 as well, although the same digits without Shift run 1701 and 304.
    const std::vector<test_support::KeyCommand> table = {
        {pad | Qt::Key_0, 305},
        {pad | Qt::Key_1, 1701},
        {pad | Qt::Key_2, 1702},
        {pad | Qt::Key_3, 1703},
        {pad | Qt::Key_4, 304},
        {pad | Qt::Key_5, 0},
        {pad | Qt::Key_6, 303},
        {pad | Qt::Key_7, 1704},
        {pad | Qt::Key_8, 1705},
        {pad | Qt::Key_9, 1706},
        {pad | Qt::Key_Insert, 305},
        {pad | Qt::Key_End, 1701},
        {pad | Qt::Key_Down, 1702},
        {pad | Qt::Key_PageDown, 1703},
        {pad | Qt::Key_Left, 304},
        {pad | Qt::Key_Clear, 0},
        {pad | Qt::Key_Right, 303},
        {pad | Qt::Key_Home, 1704},
        {pad | Qt::Key_Up, 1705},
        {pad | Qt::Key_PageUp, 1706},
        {QKeyCombination(Qt::Key_1), 916},
        {QKeyCombination(Qt::Key_2), 917},
        {QKeyCombination(Qt::Key_3), 919},
        {QKeyCombination(Qt::Key_4), 918},
        {QKeyCombination(Qt::Key_5), 920},
        {QKeyCombination(Qt::Key_Home), 1707},
        {QKeyCombination(Qt::Key_End), 1708},
        {pad | Qt::Key_Period, 0},
        {pad | Qt::Key_Comma, 0},
        {pad | Qt::Key_Delete, 304},
        {pad | Qt::Key_Plus, 0},
        {pad | Qt::Key_Minus, 0},
        {pad | Qt::Key_Asterisk, 0},
        {pad | Qt::Key_Slash, 0},
        {pad | Qt::Key_Equal, 0},
        {pad | Qt::Key_Enter, 0},
        {QKeyCombination(Qt::ShiftModifier | pad, Qt::Key_1), 0},
        {QKeyCombination(Qt::ShiftModifier | pad, Qt::Key_4), 0},
        {QKeyCombination(Qt::Key_Delete), 304},
    };
    StartOnDemo();
    ASSERT_TRUE(test_support::Activated(*window));
    // The result lists only the keys that did something other than the table says, so one run
    // reports all the mismatches together, and an empty list is a pass.
    EXPECT_EQ(test_support::KeysRunningOtherCommands(*window, window->Commands(), table),
              std::vector<std::string>{});
}

// Keys that a non-modal dialog (the pre-order dialog) passes on to the window run what they run pressed in
// the window: the keypad's 1 and 2 with NumLock off (End and Down) their commands, and not the window's own
// Down as well (it would also scroll the map); the keypad's decimal key, bound to nothing, nothing whether
// it writes a point or a comma; the plain Down its scroll.
TEST_F(EditMenuTableTest, KeysADialogPassesOnRunWhatTheyRunInTheWindow) {
    // Marks a key as coming from the keypad. The last two rows of the table leave it out, so that
    // the same Home and Down keys are also tried from the main keyboard.
    const Qt::KeyboardModifier pad = Qt::KeypadModifier;
    StartOnDemo();
    ASSERT_TRUE(test_support::Activated(*window));
    // The plain Down key is expected to scroll by one row, which it cannot do with the map already
    // at its last row. Checking this first keeps a map that is too short from looking like a
    // broken key.
    ASSERT_LT(window->View()->RowPos(), window->View()->LastRow()) << "the map has no room to scroll";
    // Each row gives the key, the command it must run (0 for none) and how far the row position
    // must move, as read through the lambda. The keypad's Down must run 1702 and move the map by
    // 0, while the plain Down must run nothing and move it by 1. A key handled twice, as a command
    // and as a scroll, fails on the third value even though its command is right.
    EXPECT_EQ(test_support::PassedKeysRunningOtherCommands(*window, window->Commands(),
                                                           [this] { return window->View()->RowPos(); },
                                                           {
                                                               {pad | Qt::Key_Comma, 0, 0},
                                                               {pad | Qt::Key_Period, 0, 0},
                                                               {pad | Qt::Key_End, 1701, 0},
                                                               {pad | Qt::Key_Down, 1702, 0},
                                                               {pad | Qt::Key_Left, 304, 0},
                                                               {QKeyCombination(Qt::Key_Home), 1707, 0},
                                                               {QKeyCombination(Qt::Key_Down), 0, 1},
                                                           }),
              std::vector<std::string>{});
}

// A text field with the focus in the window keeps every letter a keypad key types into it, the keypad's
// digits with Shift (which gives them with NumLock off) included, though the digits run commands.
TEST_F(EditMenuTableTest, AFocusedFieldKeepsTheLettersOfTheKeypad) {
    StartOnDemo();
    // As in the other tests that type keys, the window must be active, since a field in an
    // inactive window does not receive the keyboard focus.
    ASSERT_TRUE(test_support::Activated(*window));
    // Returns the letters that did not stay with the field, so the list must be empty. The router
    // is passed along because the same digits are bound to commands in this window: the keypad's
    // 1, for instance, runs 1701 when no field has the focus, but here it has to end up as text.
    EXPECT_EQ(test_support::LettersTakenFromAField(test_support::FocusedFieldIn(*window), window->Commands(),
                                                   test_support::KeypadLetters()),
              std::vector<std::string>{});
}

} // namespace

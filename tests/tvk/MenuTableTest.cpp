// The game's View and Help menus against their tables: each command in its menu with its text and
// the key it shows, the keys that run it, and the prompts the tables give.
#include "Draw.h"
#include "MenuKeys.h"
#include "MenuRows.h"
#include "PassedKeys.h"
#include "TvkTestSupport.h"

#include <QMenuBar>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// A row serves two tests: one reads the built menu bar and compares place, text and order, the
// other sends the key to the command router and looks at which id ran. The menu side and the key
// side are kept in separate fields so that a command with a key but no menu entry, or a menu entry
// without a key, can still be listed.
struct MenuTableRow {
    // Must not be 0: the tests use 0 both for "no such menu entry" and for "no command ran".
    int id;
    // The path of titles from the menu bar down, joined with " > ", as in "View > Shade". Empty
    // for a command that stands in no menu.
    const char* menu;
    // Null marks a command that must be absent from the menu bar and is reached by its key alone,
    // such as 1703 on N.
    const char* text; // as shown, with the key after a tab
    // Held apart from the text because the menu's spelling of a key, such as "Alt \" or "Numpad
    // -", is meant for the reader and is not always what QKeySequence would write.
    QKeySequence key; // the key that runs it; empty when none
};

// Modifiers are part of the key's identity, the keypad flag included: Key(Qt::Key_Minus) is the
// key of 803, while the same key with Qt::KeypadModifier is that of 1006. With the default
// argument the key stands bare.
QKeySequence Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return QKeySequence(QKeyCombination(modifiers, key));
}

// The order of the rows is itself under test, so a new row goes where the menu shows it and not
// where its number would sort: 827 stands between 821 and 822, and 826 comes before 825 and 824.
// Rows the window removes stay listed, since IsPruned turns their check into one for absence. The
// last four rows have no text and take part only in the key test and the check that no menu shows
// them.
const MenuTableRow ViewRows[] = {
    {801, "View", "Units Off\tZ", Key(Qt::Key_Z)},
    {802, "View", "Unit Bases Off", {}},
    {803, "View", "Objectives\t-", Key(Qt::Key_Minus)},
    {804, "View", "Supply Sources\t=", Key(Qt::Key_Equal)},
    {805, "View", "Locations...\tAlt+L", Key(Qt::Key_L, Qt::AltModifier)},
    {806, "View", "Map Labels\t`", Key(Qt::Key_QuoteLeft)},
    {807, "View", "Full Screen Map\t\\", Key(Qt::Key_Backslash)},
    {808, "View", "Map Slopes\t]", Key(Qt::Key_BracketRight)},
    {809, "View", "Map Contours\t[", Key(Qt::Key_BracketLeft)},
    {810, "View", "Map Elevations\t.", Key(Qt::Key_Period)},
    {811, "View", "Map Coordinates\t,", Key(Qt::Key_Comma)},
    {812, "View", "Map Combat Modifiers\t/", Key(Qt::Key_Slash)},
    {813, "View", "Show Organization\tAlt+Q", Key(Qt::Key_Q, Qt::AltModifier)},
    {814, "View", "Find Unit...\tAlt \\", Key(Qt::Key_Backslash, Qt::AltModifier)},
    {815, "View", "Jump Map\tJ", Key(Qt::Key_J)},
    {816, "View", "Divisional Markings\tY", Key(Qt::Key_Y)},
    {817, "View", "Special Markers On Top\t'", Key(Qt::Key_Apostrophe)},
    {818, "View", "A/I Orders\t;", Key(Qt::Key_Semicolon)},
    {819, "View", "Local Supply Values", {}},
    {820, "View", "Area Boundaries", {}},
    {821, "View", "Hex By Coordinate...\tAlt ,", Key(Qt::Key_Comma, Qt::AltModifier)},
    {827, "View", "Map Danger Values", {}},
    {822, "View", "2D Zoom-Out View\t1", Key(Qt::Key_1)},
    {823, "View", "2D Normal View\t2", Key(Qt::Key_2)},
    {826, "View", "2D Magnified View\t3", Key(Qt::Key_3)},
    {825, "View", "3D Zoom-Out View\t4", Key(Qt::Key_4)},
    {824, "View", "3D Normal View\t5", Key(Qt::Key_5)},
    {901, "View > Shade", "Visible Hexes\tV", Key(Qt::Key_V)},
    {905, "View > Shade", "Reachable Hexes\tH", Key(Qt::Key_H)},
    {902, "View > Shade", "Command Range\tC", Key(Qt::Key_C)},
    {903, "View > Shade", "Target Hexes\tT", Key(Qt::Key_T)},
    {904, "View > Shade", "Maximum Range\tX", Key(Qt::Key_X)},
    {906, "View > Shade", "SAM Coverage", {}},
    {907, "View > Shade", "Air Strike Limits\tA", Key(Qt::Key_A)},
    {908, "View > Shade", "Protected Hexes", {}},
    {1007, "View > Highlight", "Fixed Units\tF", Key(Qt::Key_F)},
    {1001, "View > Highlight", "Spotted Units\tO", Key(Qt::Key_O)},
    {1011, "View > Highlight", "Low on Ammo or Fuel\tS", Key(Qt::Key_S)},
    {1002, "View > Highlight", "Units Using Movement Points\tM", Key(Qt::Key_M)},
    {1003, "View > Highlight", "Disrupted or Broken Units\tD", Key(Qt::Key_D)},
    {1004, "View > Highlight", "Headquarters\tL", Key(Qt::Key_L)},
    {1005, "View > Highlight", "Engineer Units\tE", Key(Qt::Key_E)},
    {1013, "View > Highlight", "Detached Units\tW", Key(Qt::Key_W)},
    {1012, "View > Highlight", "High Fatigue Units\tG", Key(Qt::Key_G)},
    {1008, "View > Highlight", "Isolated Units\tI", Key(Qt::Key_I)},
    {1006, "View > Highlight", "Non-Full Strength Units\tNumpad -", Key(Qt::Key_Minus, Qt::KeypadModifier)},
    {1009, "View > Highlight", "Organization\tQ", Key(Qt::Key_Q)},
    {1010, "View > Highlight", "Higher Organization\tCtrl+Q", Key(Qt::Key_Q, Qt::ControlModifier)},
    {1018, "View > Highlight", "Indirect Fire Spotters\tB", Key(Qt::Key_B)},
    {1016, "View > Highlight", "Road Stacking Limits\tNumpad /", Key(Qt::Key_Slash, Qt::KeypadModifier)},
    {1022, "View > Highlight", "High Density Stacks\tNumpad +", Key(Qt::Key_Plus, Qt::KeypadModifier)},
    {1017, "View > Highlight", "Single Use Units\tU", Key(Qt::Key_U)},
    {1015, "View > Highlight", "Commanded Units\tK", Key(Qt::Key_K)},
    {1020, "View > Highlight", "Travel Mode Units\tCtrl+I", Key(Qt::Key_I, Qt::ControlModifier)},
    {1021, "View > Highlight", "Patrolling Units\tCtrl+O", Key(Qt::Key_O, Qt::ControlModifier)},
    {1023, "View > Highlight", "Recon Units\tR", Key(Qt::Key_R)},
    {1024, "View > Highlight", "Units Digging in\tNumpad .", Key(Qt::Key_Period, Qt::KeypadModifier)},
    {1703, "", nullptr, Key(Qt::Key_N)},
    {1705, "", nullptr, Key(Qt::Key_N, Qt::ShiftModifier)},
    {1704, "", nullptr, Key(Qt::Key_P)},
    {1706, "", nullptr, Key(Qt::Key_P, Qt::ShiftModifier)},
};

// The other menus: each command in its menu with its text and key; the prompt where the table gives
// one ("prompt\ntip").
struct PromptRow {
    // Looked up by this number and not by text, since texts repeat: "Damage Rail" is both 309
    // under Command and 405 under Engineer.
    int id;
    // Compared whole with the entry's menu path; the rows here all lie directly in a top menu, so
    // there is no " > " in them.
    const char* menu;
    // Never null here, unlike in ViewRows: the key test builds a std::string from it without a
    // check. What follows the tab is also parsed into a real key there, so its spelling has to
    // stay readable to QKeySequence once "Numpad " is replaced.
    const char* text;
    // Null skips the prompt check for the row; it does not claim that the command has no prompt.
    const char* prompt;
};

// Only membership, text and prompt are checked for these rows, not their order, so moving an entry
// within its menu does not break a test. Adding or dropping a row that shows a key does change the
// count of 36 at the end of the key test.
const PromptRow OtherRows[] = {
    {101, "File", "New...", "Start new battle\nNew Battle"},
    {102, "File", "Open...", "Open old battle\nOld Battle"},
    {103, "File", "Save", "Save current battle\nSave Battle"},
    {104, "File", "Save As...", "Save current battle under different name\nSave Battle As"},
    {105, "File", "Selection...", "Display File Selection dialog\nFile Selection"},
    {106, "File", "Snapshot...", "Write copy of current map to file\nSnapshot"},
    {107, "File", "Replay...", "Replay recorded battle file\nReplay Battle"},
    {108, "File", "Exit", "Exit program\nExit"},
    {320, "Command", "Undo Last Movement\tCtrl+U", nullptr},
    {301, "Command", "To Top of Stack\tCtrl+Y", nullptr},
    {302, "Command", "To Bottom of Stack\tCtrl+Z", nullptr},
    {303, "Command", "Turn Clockwise", nullptr},
    {304, "Command", "Turn Counterclockwise", nullptr},
    {305, "Command", "Change Travel Mode\tCtrl+T", nullptr},
    {306, "Command", "Change Rail Mode\tCtrl+W", nullptr},
    {307, "Command", "Save Movement Costs\tCtrl+S", nullptr},
    {308, "Command", "Toggle Digging-In\tCtrl+D", nullptr},
    {309, "Command", "Damage Rail\tCtrl+Numpad *", nullptr},
    {310, "Command", "Damage Ferry\tCtrl+V", nullptr},
    {311, "Command", "Combine/Breakdown\tCtrl+C", nullptr},
    {312, "Command", "Recon Spotting\tCtrl+R", nullptr},
    {313, "Command", "Go On Foot\tCtrl+F", nullptr},
    {314, "Command", "Toggle Patrolling\tCtrl+L", nullptr},
    {315, "Command", "Remove From Map\tCtrl+X", nullptr},
    {316, "Command", "Artillery Dialog...\tCtrl+B", nullptr},
    {317, "Command", "Use Chemical/Nuclear Weapon", nullptr},
    {318, "Command", "Air Mission\tCtrl+A", nullptr},
    {319, "Command", "Use Alternate Fire", nullptr},
    {401, "Engineer", "Bridge Operations\tCtrl+H", nullptr},
    {402, "Engineer", "Clear Mines or Rubble\tCtrl+G", nullptr},
    {403, "Engineer", "Lay Mines\tCtrl+M", nullptr},
    {404, "Engineer", "Damage Bridge, Ferry or AT Ditch\tCtrl+E", nullptr},
    {405, "Engineer", "Damage Rail", nullptr},
    {406, "Engineer", "Damage Ferry", nullptr},
    {407, "Engineer", "Abandon Bridge", nullptr},
    {601, "Units", "Scheduled\tAlt+Z", "Display scheduled reinforcements (Alt+Z)\nReinforcements (Alt+Z)"},
    {602, "Units", "Arrived\tAlt+N",
     "Display reinforcements that have arrived (Alt+N)\nArrived Units (Alt+N)"},
    {603, "Units", "Releases\tAlt+J", "Display fixed-unit releases (Alt+J)\nReleases (Alt+J)"},
    {606, "Units", "Withdrawals\tAlt+X", "Display list of withdrawals (Alt+X)\nWithdrawals (Alt+X)"},
    {604, "Units", "Air Availability\tAlt+A",
     "Display air availability changes (Alt+A)\nAir Availability (Alt+A)"},
    {607, "Units", "Corps Attachments\tAlt+C",
     "Display corps attachments (Alt+C)\nCorps Attachments (Alt+C)"},
    {605, "Units", "Supply Variations\tAlt+S",
     "Display supply variations (Alt+S)\nSupply Variations (Alt+S)"},
    {609, "Units", "Deception Units\tAlt+D", "Deploy Deception Units (Alt+D)\nDeception Units (Alt+D)"},
    {610, "Units", "Strategies\tAlt+B", "View Reinforcement Strategies (Alt+B)\nStrategies (Alt+B)"},
    {701, "Info", "Strength...\tAlt+G", "Display current strengths (Alt+G)\nStrengths (Alt+G)"},
    {702, "Info", "Objectives...\tAlt+O", "List Objectives (Alt+O)\nObjectives (Alt+O)"},
    {703, "Info", "Supply Sources...\tAlt+P", "List Supply Sources (Alt+P)\nSupply Sources (Alt+P)"},
    {704, "Info", "Removed Units...\tAlt+R",
     "Display list of units that have been removed from map (Alt+R)\nRemoved Units (Alt+R)"},
    {705, "Info", "Victory...\tAlt+Y", "Display victory conditions (Alt+Y)\nVictory Conditions (Alt+Y)"},
    {707, "Info", "Weather...\tAlt+W", "Display weather report (Alt+W)\nWeather (Alt+W)"},
    {706, "Info", "Command Report\tAlt+K", "Display command report (Alt+K)\nCommand Report (Alt+K)"},
    {1201, "Mode", "Direct-Play Host", nullptr},
    {1202, "Mode", "Direct-Play Caller", nullptr},
    {1203, "Mode", "Play by E-Mail", nullptr},
    {1204, "Mode", "Two-Player Hot-Seat", nullptr},
    {1205, "Mode", "Record Battle", nullptr},
    {1212, "Mode", "Scroll to Enemy Action", nullptr},
};

// The Settings menu's commands in the menu's order, with the submenu each lies in and its text.
const struct {
    // The Settings test collects these numbers into the expected order, so the position of a row
    // counts as much as its content.
    int id;
    // Needed to tell entries apart, as texts repeat between submenus: "Small" is 1333 under
    // "Settings > Toolbar" and 1336 under "Settings > Cursor".
    const char* menu;
    // Holds no tab and no key: the Settings test compares it with the entry's text alone.
    const char* text;
} SettingsRows[] = {{1302, "Settings", "Prompt for Scenario"},
                    {1322, "Settings", "Auto Save"},
                    {1342, "Settings", "Ask Before Advancing"},
                    {1343, "Settings", "Continuous Action"},
                    {1303, "Settings", "Beep on Error"},
                    {1304, "Settings", "Blink Hot Spot"},
                    {1352, "Settings > Scrolling", "Scroll Bar"},
                    {1350, "Settings > Scrolling", "Window Edge"},
                    {1351, "Settings > Scrolling", "Screen Edge"},
                    {1353, "Settings > Scrolling", "Scrolling Buffer..."},
                    {1305, "Settings > Scrolling", "Smooth Scroll"},
                    {1346, "Settings > Scrolling", "Alternative Scrolling"},
                    {1307, "Settings", "Mouse Wheel Zoom"},
                    {1325, "Settings > Toolbar > Category", "All"},
                    {1326, "Settings > Toolbar > Category", "Unit"},
                    {1327, "Settings > Toolbar > Category", "Combat"},
                    {1328, "Settings > Toolbar > Category", "Engineer"},
                    {1329, "Settings > Toolbar > Category", "Report"},
                    {1330, "Settings > Toolbar > Category", "Map"},
                    {1331, "Settings > Toolbar > Category", "Highlight"},
                    {1324, "Settings > Toolbar > Category", "Static All"},
                    {1332, "Settings > Toolbar", "None"},
                    {1333, "Settings > Toolbar", "Small"},
                    {1334, "Settings > Toolbar", "Medium"},
                    {1335, "Settings > Toolbar", "Large"},
                    {1336, "Settings > Cursor", "Small"},
                    {1337, "Settings > Cursor", "Standard"},
                    {1338, "Settings > Cursor", "Large"},
                    {1313, "Settings", "Hex Outlines"},
                    {1314, "Settings > Hex Highlights", "Hex Shading"},
                    {1315, "Settings > Hex Highlights", "Hex Outline"},
                    {1316, "Settings > Map Contours > Colors", "Light"},
                    {1317, "Settings > Map Contours > Colors", "Medium"},
                    {1318, "Settings > Map Contours > Colors", "Dark"},
                    {1319, "Settings > Map Contours > Widths", "1"},
                    {1320, "Settings > Map Contours > Widths", "2"},
                    {1321, "Settings > Map Contours > Widths", "3"},
                    {1339, "Settings", "Alternative Highlighting"},
                    {1344, "Settings", "Alt Label Style"},
                    {1354, "Settings", "Night Shading"},
                    {1311, "Settings", "Graphical Unit Icons"},
                    {1345, "Settings", "3D Counters"},
                    {1301, "Settings", "Introduction"},
                    {1347, "Settings", "On Map Results"},
                    {1340, "Settings", "PBEM Encryption"},
                    {1341, "Settings", "PBEM No File Save"},
                    {1308, "Settings > Sound", "Sound Effects"},
                    {1309, "Settings > Sound", "Movement Sounds"},
                    {1310, "Settings > Sound", "Background Sound"},
                    {1401, "Settings > Initial View", "Last View"},
                    {1406, "Settings > Initial View", "2D Magnified View"},
                    {1403, "Settings > Initial View", "2D Normal View"},
                    {1402, "Settings > Initial View", "2D Zoom-Out View"},
                    {1404, "Settings > Initial View", "3D Normal View"},
                    {1405, "Settings > Initial View", "3D Zoom-Out View"},
                    {1501, "Settings > Hex Info Area", "Left"},
                    {1502, "Settings > Hex Info Area", "Right"},
                    {1503, "Settings > Hex Info Area", "Top"},
                    {1504, "Settings > Hex Info Area", "Bottom"},
                    {1348, "Settings", "Optional Rules..."},
                    {40001, "Settings", "Clear Settings..."}};

// What the window does to the menu as it is made: items it always removes, and one it renames.
const int Pruned[] = {319, 906, 317, 313, 309, 310, 402, 403, 827};
// Decides which way a row is checked: a listed id must be missing from the menu bar, others must
// be present. Removal concerns the menu only. The keys of 309, 310, 313, 402 and 403 are still
// expected to run their commands in the key test of the other menus.
bool IsPruned(int id) {
    return std::find(std::begin(Pruned), std::end(Pruned), id) != std::end(Pruned);
}
// Stands in for the table's text of 404 when the menu is compared. The key after the tab is the
// same in both, so the key test can go on reading the table's own text.
const char* const Renamed404 = "Damage Bridge or High Wall\tCtrl+E";

// Adds nothing to the window fixture; it gives these tests a suite name of their own.
class MenuTableTest : public tvktest::WindowFixture {};

// Every View command stands in its menu with its text and key, in the menu's order.
TEST_F(MenuTableTest, ViewCommandsStandInTheirMenusWithTheirKeys) {
    // The menu is read only after the window is made, because making it is what removes and
    // renames items.
    MainWindow& window = MakeWindow();
    // One flat list of the menu bar's entries, each with its id, menu path, text and key. The
    // lookups by id and the check of the order both work from this same list.
    const auto shown = test_support::MenuRows(window.menuBar());
    // The table's entries in the order the menu shows them (the menu holds a command of another
    // table, Roaming Mode, as well).
    std::vector<int> order;
    // A prefix match on the path takes in the submenus too, such as "View > Highlight". Entries
    // whose id is not in ViewRows are passed over, so a foreign command in the menu does not upset
    // the comparison of the order.
    for (const auto& entry : shown)
        if (entry.menu.rfind("View", 0) == 0 &&
            std::any_of(std::begin(ViewRows), std::end(ViewRows),
                        [&](const MenuTableRow& row) { return row.id == entry.id; }))
            order.push_back(entry.id);
    // Filled only with rows that should be visible, so removed and menu-less commands leave no gap
    // in the comparison at the end.
    std::vector<int> expected;
    for (const MenuTableRow& row : ViewRows) {
        // Two kinds of row must be absent: those without a text, such as 1703, and those the
        // window takes out, 906 and 827. A lookup that finds nothing yields an entry with id 0,
        // which is what the check relies on.
        if (!row.text || IsPruned(row.id)) {
            EXPECT_EQ(test_support::MenuRowOf(shown, row.id).id, 0) << row.id;
            continue;
        }
        // Recorded before the text checks, so that a wrong title is reported by itself and does
        // not show up again as a wrong order.
        expected.push_back(row.id);
        // When the command is missing, this is the entry with id 0, and the checks below fail with
        // the row's id in the message instead of stopping the test.
        const test_support::MenuRow entry = test_support::MenuRowOf(shown, row.id);
        EXPECT_EQ(entry.menu, row.menu) << row.id;
        // Puts the entry back into the table's form. For 801, "Units Off" and "Z" become "Units
        // Off\tZ"; for 802, which shows no key, no tab is added and the text stays "Unit Bases
        // Off".
        const std::string text = entry.key.empty() ? entry.text : entry.text + "\t" + entry.key;
        // Mnemonic marks are taken out first, so which letter a title underlines can change
        // without touching the table.
        EXPECT_EQ(test_support::WithoutMnemonics(QString::fromStdString(text)), row.text) << row.id;
    }
    // Catches what the checks by id cannot: two entries swapped, or a command standing in the menu
    // twice, which would put its id into the collected order twice.
    EXPECT_EQ(order, expected);
}

// Goes row by row through OtherRows. Each row is either confirmed absent or compared in menu path
// and text, and the rows that carry a prompt are then also checked against the command router.
TEST_F(MenuTableTest, OtherCommandsStandInTheirMenusWithTheirPrompts) {
    MainWindow& window = MakeWindow();
    const auto shown = test_support::MenuRows(window.menuBar());
    for (const PromptRow& row : OtherRows) {
        const test_support::MenuRow entry = test_support::MenuRowOf(shown, row.id);
        // This comes before the other checks because a removed command has no menu path or text to
        // compare.
        if (IsPruned(row.id)) {
            EXPECT_EQ(entry.id, 0) << row.id;
            continue;
        }
        EXPECT_EQ(entry.menu, row.menu) << row.id;
        // The same joining as for the View menu: 108 shows no key and stays "Exit", while 320
        // becomes "Undo Last Movement\tCtrl+U".
        const std::string text = entry.key.empty() ? entry.text : entry.text + "\t" + entry.key;
        EXPECT_EQ(test_support::WithoutMnemonics(QString::fromStdString(text)),
                  row.id == 404 ? Renamed404 : row.text)
            << row.id;
        // Prompt and tip are held apart by the router and in one string by the table, so the two
        // are joined with a newline first. For 101, "Start new battle" and "New Battle" give
        // "Start new battle\nNew Battle". A change in either half fails the check.
        if (row.prompt) {
            const QString prompt = window.Commands().Prompt(row.id) + "\n" + window.Commands().Tip(row.id);
            EXPECT_EQ(prompt.toStdString(), row.prompt) << row.id;
        }
    }
}

// Stricter than the View test: entries under Settings are collected without asking whether the
// table knows them, so a command added to this menu fails the test until it has a row in the right
// place.
TEST_F(MenuTableTest, SettingsCommandsStandInTheirSubmenusInTheMenusOrder) {
    MainWindow& window = MakeWindow();
    const auto shown = test_support::MenuRows(window.menuBar());
    // Ids as met while walking the menu, submenus included, since the prefix match accepts
    // "Settings > Sound" as well as "Settings".
    std::vector<int> order;
    for (const auto& entry : shown)
        if (entry.menu.rfind("Settings", 0) == 0)
            order.push_back(entry.id);
    // Ends up as the rows of SettingsRows less 1309, which is left out in the loop.
    std::vector<int> expected;
    for (const auto& row : SettingsRows) {
        const test_support::MenuRow entry = test_support::MenuRowOf(shown, row.id);
        // The movement sound's command is expected to be missing from the menu here. Skipping the
        // rest keeps its id out of the expected order, where it would cause a mismatch.
        if (row.id == 1309) {
            EXPECT_EQ(entry.id, 0) << "this home holds no movement sound";
            continue;
        }
        expected.push_back(row.id);
        EXPECT_EQ(entry.menu, row.menu) << row.id;
        // The key is not joined on here, since the table gives none.
        EXPECT_EQ(test_support::WithoutMnemonics(QString::fromStdString(entry.text)), row.text) << row.id;
    }
    // The speed changes' confirmation belongs to the A/I commands but stands in this menu too.
    std::erase(order, 1825);
    // Meaningful only after 1825 has been taken out of the collected ids: that command has no row
    // in the table, so leaving it in would make the two lists differ.
    EXPECT_EQ(order, expected);
}

// Each key runs its command, whatever the command's state.
TEST_F(MenuTableTest, ViewKeysRunTheirCommands) {
    // Nothing is typed in this test: the keys go straight to the router's TranslateKey, so the
    // window need not be active.
    MainWindow& window = MakeWindow();
    qx::CommandRouter& commands = window.Commands();
    // Written by the handlers below through a reference; it holds the id of the last command that
    // ran.
    int ran = 0;
    // All handlers are set before the first key is tried. If a key were bound to another row's
    // command, that command's id would then show up in the failure: J running 822 would report 822
    // against the expected 815.
    for (const MenuTableRow& row : ViewRows) {
        // The id is copied into the handler, while ran is shared by them all.
        commands.Add(row.id, [&ran, id = row.id] { ran = id; });
        // Enabling each command through its update handler takes the state of the game out of the
        // test, so what is left to fail is the binding of the key.
        commands.AddUpdate(row.id, [](qx::CommandUi& update) { update.Enable(); });
    }
    for (const MenuTableRow& row : ViewRows) {
        // Commands without a key, such as 802, have nothing to translate.
        if (row.key.isEmpty())
            continue;
        // Reset for each key. Otherwise a key that ran nothing would leave the previous row's id
        // behind and the failure message would mislead.
        ran = 0;
        EXPECT_TRUE(commands.TranslateKey(row.key)) << row.id;
        EXPECT_EQ(ran, row.id) << row.key.toString().toStdString();
    }
}

// Covers commands whose prompts the tables above do not hold. Some, such as 1701 and the 1600s,
// have no row in those tables at all, so this test says nothing about where they stand in the
// menus.
TEST_F(MenuTableTest, PromptsOfTheViewAndHelpCommands) {
    struct Row {
        int id;
        // Prompt and tip in one string with a newline between, the same form as in PromptRow.
        const char* prompt;
    };
    const Row rows[] = {
        {805, "Find locations on map (Alt+L)\nLocations (Alt+L)"},
        {814, "Search for unit (Alt \\)\nUnit Search (Alt \\)"},
        {821, "Display hex using map coordinate (Alt ,)\nHex By Coordinate (Alt ,)"},
        {1701, "Increase magnification of map\nZoom-In"},
        {1703, "Advance hot-spot to next available unit stack (N)\nNext Stack (N)"},
        {1705, "Advance hot-spot to next available unit (Shift+N)\nNext Unit (Shift+N)"},
        {824, "Display map in 3D normal view (4)\n3D Normal (4)"},
        {825, "Display map in 3D zoom-out view (5)\n3D Zoom-Out (5)"},
        {1601, "Display general help file (F1)\nGeneral Help (F1)"},
        {1602, "Display user manual (F2)\nUser Manual (F2)"},
        {1603, "Display parameter data values (F3)\nParameter Data (F3)"},
        {1604, "Display scenario notes help file (F4)\nScenario Notes (F4)"},
        {1605, "Display getting started file\nGetting Started"},
        {1606, "Display player guide\nPlayer Guide"},
        {1607, "Display changes file\nChanges File"},
        {1608, "Display information about program\nAbout"},
    };
    MainWindow& window = MakeWindow();
    for (const Row& row : rows) {
        const std::string prompt = row.prompt;
        // Compares the half before the newline with the router's prompt: for 1608 that is "Display
        // information about program", without "About". Each row needs its newline for the cut to
        // fall in the right place.
        EXPECT_EQ(window.Commands().Prompt(row.id).toStdString(), prompt.substr(0, prompt.find('\n')))
            << row.id;
    }
}

// The keys that the other menus show after their texts run their commands.
TEST_F(MenuTableTest, KeysShownInTheOtherMenusRunTheirCommands) {
    // Works like the View key test, but the keys are derived from the texts, so a text and its
    // binding cannot drift apart unnoticed.
    MainWindow& window = MakeWindow();
    qx::CommandRouter& commands = window.Commands();
    int ran = 0;
    for (const PromptRow& row : OtherRows) {
        // These replace what the commands would do, which matters here: the rows include Exit,
        // Save and commands that open dialogs.
        commands.Add(row.id, [&ran, id = row.id] { ran = id; });
        commands.AddUpdate(row.id, [](qx::CommandUi& update) { update.Enable(); });
    }
    // Counts the rows that really had a key tested.
    int keys = 0;
    for (const PromptRow& row : OtherRows) {
        const std::string text = row.text;
        const size_t tab = text.find('\t');
        // No tab means that the menu shows no key, as for "Turn Clockwise".
        if (tab == std::string::npos)
            continue;
        // Turns the menu's spelling into Qt's portable one, where the keypad is written "Num+".
        // "Damage Rail\tCtrl+Numpad *" gives "Ctrl+Numpad *", then "Ctrl+Num+*", which parses as
        // the asterisk with both Ctrl and the keypad flag.
        QString name = QString::fromStdString(text.substr(tab + 1));
        name.replace("Numpad ", "Num+");
        // Portable text does not depend on the language of the system, so the table reads the same
        // everywhere.
        const QKeySequence key = QKeySequence::fromString(name, QKeySequence::PortableText);
        // Stops the test at once, since sending an empty key would say nothing about the command.
        ASSERT_FALSE(key.isEmpty()) << text;
        ran = 0;
        EXPECT_TRUE(commands.TranslateKey(key)) << text;
        EXPECT_EQ(ran, row.id) << text;
        ++keys;
    }
    // Guards against a loop that quietly skips rows. The 36 are 16 under Command, 4 under
    // Engineer, 9 under Units and 7 under Info; the five removed commands that have keys are among
    // them.
    EXPECT_EQ(keys, 36);
}

// Every key a menu shows, typed in the window as the keyboard gives it, runs the command of its entry
// ("Air Availability\tAlt+A" runs it whatever the titles underline). No title underlines a letter whose
// Alt key runs a command (Assault, Command and Settings once did) and each one's Alt key opens its menu.
TEST_F(MenuTableTest, EveryKeyTheMenusShowRunsItsCommandWhenTyped) {
    // Keys are spelled as the menus show them, so "Alt \" and "Numpad -" stand here unchanged. The
    // list reaches beyond ViewRows and OtherRows, with commands such as 202, 504 and 1809, and
    // leaves out commands the window removes from the menu, such as 309, because an entry that is
    // not there shows no key.
    const std::vector<std::pair<int, std::string>> table = {
        {202, "Ctrl+N"},      {320, "Ctrl+U"},     {301, "Ctrl+Y"},    {302, "Ctrl+Z"},    {305, "Ctrl+T"},
        {306, "Ctrl+W"},      {307, "Ctrl+S"},     {308, "Ctrl+D"},    {311, "Ctrl+C"},    {312, "Ctrl+R"},
        {314, "Ctrl+L"},      {315, "Ctrl+X"},     {316, "Ctrl+B"},    {318, "Ctrl+A"},    {401, "Ctrl+H"},
        {404, "Ctrl+E"},      {504, "Ctrl+P"},     {502, "Ctrl+K"},    {601, "Alt+Z"},     {602, "Alt+N"},
        {603, "Alt+J"},       {606, "Alt+X"},      {604, "Alt+A"},     {607, "Alt+C"},     {605, "Alt+S"},
        {609, "Alt+D"},       {610, "Alt+B"},      {701, "Alt+G"},     {702, "Alt+O"},     {703, "Alt+P"},
        {704, "Alt+R"},       {705, "Alt+Y"},      {707, "Alt+W"},     {706, "Alt+K"},     {801, "Z"},
        {803, "-"},           {804, "="},          {805, "Alt+L"},     {806, "`"},         {807, "\\"},
        {808, "]"},           {809, "["},          {810, "."},         {811, ","},         {812, "/"},
        {813, "Alt+Q"},       {814, "Alt \\"},     {815, "J"},         {816, "Y"},         {817, "'"},
        {818, ";"},           {821, "Alt ,"},      {822, "1"},         {823, "2"},         {826, "3"},
        {825, "4"},           {824, "5"},          {901, "V"},         {905, "H"},         {902, "C"},
        {903, "T"},           {904, "X"},          {907, "A"},         {1007, "F"},        {1001, "O"},
        {1011, "S"},          {1002, "M"},         {1003, "D"},        {1004, "L"},        {1005, "E"},
        {1013, "W"},          {1012, "G"},         {1008, "I"},        {1006, "Numpad -"}, {1009, "Q"},
        {1010, "Ctrl+Q"},     {1018, "B"},         {1016, "Numpad /"}, {1022, "Numpad +"}, {1017, "U"},
        {1015, "K"},          {1020, "Ctrl+I"},    {1021, "Ctrl+O"},   {1023, "R"},        {1024, "Numpad ."},
        {1708, "Ctrl+Space"}, {1107, "Alt+;"},     {1809, "F8"},       {1810, "F7"},       {1811, "F6"},
        {1812, "F5"},         {1821, "Alt+Space"}, {1601, "F1"},       {1602, "F2"},       {1603, "F3"},
    };
    MainWindow& window = MakeWindow();
    // Typed keys reach shortcuts only in an active window. Without this stop, a desktop that
    // refuses activation would look like a long row of broken bindings.
    ASSERT_TRUE(test_support::Activated(window));
    test_support::ExpectEveryShownKeyRuns(window, window.Commands(), table);
}

// The keypad's move keys, as the keyboard gives them with NumLock on (the digits) and off (the keys the
// digits stand for then), run their moves, the digits of the top row their views: the keypad's 1 once ran
// the 2D Zoom-Out View of the top row's 1. The keypad's 4, 5 and 6 move nothing and show no view; with
// NumLock off they are the arrow keys, which scroll the map. The keypad's signs run their highlights, the
// decimal key Units Digging in whether it writes a point or a comma (or is Delete, NumLock off); a sign
// bound to nothing runs nothing, never the plain sign's view (the keypad's "," once ran Map Coordinates,
// its "=" Supply Sources).
TEST_F(MenuTableTest, KeypadKeysRunTheirMovesAndTheTopRowsDigitsTheirViews) {
    // Qt reports a keypad key as the ordinary key code with this flag added, which is all that
    // separates the keypad's 1 from the one in the top row.
    const Qt::KeyboardModifier pad = Qt::KeypadModifier;
    // Each entry pairs a key with the command it must run, and 0 means that it must run none. A
    // move appears twice, once per NumLock state: the keypad's 2 and its Down both give 1802.
    // Close neighbours are listed on purpose: the keypad comma runs 1024, the plain comma 811, Alt
    // with the plain comma 821, and Alt with the keypad comma nothing. Ctrl with the keypad
    // asterisk still runs 309, although the menu no longer shows that command.
    const std::vector<test_support::KeyCommand> table = {
        {pad | Qt::Key_1, 1801},
        {pad | Qt::Key_2, 1802},
        {pad | Qt::Key_3, 1803},
        {pad | Qt::Key_4, 0},
        {pad | Qt::Key_5, 0},
        {pad | Qt::Key_6, 0},
        {pad | Qt::Key_7, 1804},
        {pad | Qt::Key_8, 1805},
        {pad | Qt::Key_9, 1806},
        {pad | Qt::Key_End, 1801},
        {pad | Qt::Key_Down, 1802},
        {pad | Qt::Key_PageDown, 1803},
        {pad | Qt::Key_Left, 0},
        {pad | Qt::Key_Clear, 0},
        {pad | Qt::Key_Right, 0},
        {pad | Qt::Key_Home, 1804},
        {pad | Qt::Key_Up, 1805},
        {pad | Qt::Key_PageUp, 1806},
        {pad | Qt::Key_Period, 1024},
        {pad | Qt::Key_Comma, 1024},
        {pad | Qt::Key_Delete, 1024},
        {pad | Qt::Key_Plus, 1022},
        {pad | Qt::Key_Minus, 1006},
        {pad | Qt::Key_Slash, 1016},
        {pad | Qt::Key_Asterisk, 0},
        {QKeyCombination(Qt::ControlModifier | pad, Qt::Key_Asterisk), 309},
        {pad | Qt::Key_Equal, 0},
        {pad | Qt::Key_Enter, 0},
        {pad | Qt::Key_Insert, 0},
        {QKeyCombination(Qt::AltModifier | pad, Qt::Key_Comma), 0},
        {QKeyCombination(Qt::ShiftModifier | pad, Qt::Key_1), 0},
        {QKeyCombination(Qt::ShiftModifier | pad, Qt::Key_Period), 0},
        {QKeyCombination(Qt::Key_1), 822},
        {QKeyCombination(Qt::Key_2), 823},
        {QKeyCombination(Qt::Key_3), 826},
        {QKeyCombination(Qt::Key_4), 825},
        {QKeyCombination(Qt::Key_5), 824},
        {QKeyCombination(Qt::Key_Period), 810},
        {QKeyCombination(Qt::Key_Comma), 811},
        {QKeyCombination(Qt::AltModifier, Qt::Key_Comma), 821},
        {QKeyCombination(Qt::Key_Minus), 803},
        {QKeyCombination(Qt::Key_Equal), 804},
        {QKeyCombination(Qt::Key_Slash), 812},
    };
    MainWindow& window = MakeWindow();
    ASSERT_TRUE(test_support::Activated(window));
    // The helper returns a description of each key that went wrong, so comparing with an empty
    // list makes a failure name all the offending keys at once.
    EXPECT_EQ(test_support::KeysRunningOtherCommands(window, window.Commands(), table),
              std::vector<std::string>{});
}

// Keys that a non-modal dialog (the phases, an order, the artillery) passes on to the window run what they
// run pressed in the window: the keypad's decimal key Units Digging in whether it writes a point or a comma,
// the keypad's 1 and 2 with NumLock off (End and Down) their moves, and not the window's own End or Down as
// well (Down would also scroll the map); a keypad sign bound to nothing runs nothing, never the plain
// sign's view; the plain "," its view, the plain Down its scroll.
TEST_F(MenuTableTest, KeysADialogPassesOnRunWhatTheyRunInTheWindow) {
    const Qt::KeyboardModifier pad = Qt::KeypadModifier;
    // A battle has to be on display here, because the test also measures how far the map scrolls.
    MainWindow& window = ShowDemo(MakeWindow());
    ASSERT_TRUE(test_support::Activated(window));
    // Down is expected to move the map by one row, which it cannot do when the view already stands
    // on the last one. Stopping here keeps a map that is too small from looking like a key that
    // was not passed on.
    ASSERT_LT(window.View()->RowPos(), window.View()->LastRow()) << "the map has no room to scroll";
    // The row position is handed over as a function so that it can be read afresh around each key.
    // In the entries, the second value is the command that must run, 0 for none, and the third the
    // number of rows the map must move. The keypad's Down is {1802, 0}, a move without scrolling,
    // while the plain Down is {0, 1}, scrolling without a command.
    EXPECT_EQ(test_support::PassedKeysRunningOtherCommands(window, window.Commands(),
                                                           [&window] { return window.View()->RowPos(); },
                                                           {
                                                               {pad | Qt::Key_Comma, 1024, 0},
                                                               {pad | Qt::Key_Period, 1024, 0},
                                                               {pad | Qt::Key_Delete, 1024, 0},
                                                               {pad | Qt::Key_End, 1801, 0},
                                                               {pad | Qt::Key_Down, 1802, 0},
                                                               {pad | Qt::Key_2, 1802, 0},
                                                               {pad | Qt::Key_Equal, 0, 0},
                                                               {QKeyCombination(Qt::Key_Comma), 811, 0},
                                                               {QKeyCombination(Qt::Key_Down), 0, 1},
                                                           }),
              std::vector<std::string>{});
}

// A text field with the focus in the window keeps every letter a keypad key types into it, the keypad's
// digits with Shift (which gives them with NumLock off) included, though the keys run moves and views.
TEST_F(MenuTableTest, AFocusedFieldKeepsTheLettersOfTheKeypad) {
    MainWindow& window = MakeWindow();
    // Activation comes before the field is made, since Qt gives a widget the keyboard focus only
    // while its window is active.
    ASSERT_TRUE(test_support::Activated(window));
    // Lists the letters that did not stay with the field, so an empty result means that typing won
    // over the shortcuts for each key tried.
    EXPECT_EQ(test_support::LettersTakenFromAField(test_support::FocusedFieldIn(window), window.Commands(),
                                                   test_support::KeypadLetters()),
              std::vector<std::string>{});
}

} // namespace

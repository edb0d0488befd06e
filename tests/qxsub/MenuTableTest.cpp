// The submap editor's commands against their table: each command in its menu with its text and
// its status-line prompt and tool tip; the view commands and their keys with the zoom level each
// sets; the settings with their defaults.
#include "MenuKeys.h"
#include "MenuRows.h"
#include "Profile.h"
#include "QxsubTestSupport.h"

#include <QMenuBar>
#include <gtest/gtest.h>
#include <string>

namespace {

class QxsubMenuTableTest : public qxsubtest::WindowFixture {};

TEST_F(QxsubMenuTableTest, CommandsStandInTheirMenusWithTheirPrompts) {
    struct Row {
        int id;
        const char* menu; // empty: on the tool bar only
        const char* text;
        const char* status;
    };
    const Row rows[] = {
        {101, "File", "New", "Create new map\nNew Map"},
        {102, "File", "Open...", "Open old map\nOld Map"},
        {103, "File", "Save", "Save current map\nSave Map"},
        {104, "File", "Save As...", "Save current map under different name\nSave Map As"},
        {105, "File", "Exit", "Exit map editor\nExit"},
        {501, "Mode", "Corner Add/Move", "Select corner add/move mode\nCorner Add/Move"},
        {502, "Mode", "Label Add/Delete", "Select label add/delete mode\nLabel Add/Delete"},
        {1401, "", "", "Toggle between corner and label mode\nCorner/Label Mode"},
        {901, "Display", "Map Labels", "Display labels\nLabels"},
        {902, "Display", "Jump Map...", "Display jump map\nJump Map"},
        {903, "Display", "2D Normal", "Display normal 2D map\nNormal 2D"},
        {904, "Display", "2D Zoom-Out", "Display zoom-out 2D map\nZoom-Out 2D"},
        {905, "Display", "3D Normal", "Display normal 3D map\nNormal 3D"},
        {906, "Display", "3D Zoom-Out", "Display zoom-out 3D map\nZoom-Out 3D"},
        {1001, "Options", "Prompt for Map", "Prompt for map on program startup\nPrompt Map"},
        {1002, "Options", "Hex Outlines", "Display hex outlines\nOutlines"},
        {1003, "Options", "Blink Hot Spot", "Toggle blinking of hot spot\nBlink Hot Spot"},
        {1004, "Options", "Auto Scroll", "Autoscroll map\nAutoscroll"},
        {1201, "Help", "Contents (F1)", "Display help file contents\nHelp File"},
        {1202, "Help", "About", "Display info about program\nAbout"},
        {1501, "", "", "Increase magnification of map\nZoom-In"},
        {1502, "", "", "Decrease magnification of map\nZoom-Out"},
    };
    profile->SetInt("Options", "prompt", 0);
    Start();
    const auto shown = test_support::MenuRows(window->menuBar());
    size_t inMenus = 0;
    for (const Row& row : rows) {
        const test_support::MenuRow entry = test_support::MenuRowOf(shown, row.id);
        if (*row.menu) {
            ++inMenus;
            ASSERT_EQ(entry.id, row.id) << row.text;
            EXPECT_EQ(entry.menu, row.menu) << row.id;
            EXPECT_EQ(test_support::WithoutMnemonics(QString::fromStdString(entry.text)), row.text) << row.id;
            // Menu order is the table's order.
            EXPECT_EQ(shown[inMenus - 1].id, row.id);
        } else {
            EXPECT_EQ(entry.id, 0) << row.id << " is on the tool bar only";
        }
        const QString status = window->Commands().Prompt(row.id) + "\n" + window->Commands().Tip(row.id);
        EXPECT_EQ(status.toStdString(), row.status) << row.id;
    }
    EXPECT_EQ(shown.size(), inMenus);
}

// Each view command sets its zoom level and alone carries the check mark; its key does the same.
// The menu bar gives each menu its own Alt key, and each menu each of its items.
TEST_F(QxsubMenuTableTest, MenusAndTheirItemsHaveDistinctAltKeys) {
    profile->SetInt("Options", "prompt", 0);
    Start();
    EXPECT_EQ(test_support::RepeatedAltKeys(window->menuBar()), std::vector<std::string>{});
}

TEST_F(QxsubMenuTableTest, ViewCommandsAndTheirKeysSetTheirZoomLevels) {
    struct Row {
        int id;
        Qt::Key key;
        int zoomLevel;
    };
    const Row rows[] = {{903, Qt::Key_2, 1}, {904, Qt::Key_1, 0}, {905, Qt::Key_4, 4}, {906, Qt::Key_3, 3}};
    StartOnDemoMap();
    qx::CommandRouter& commands = window->Commands();
    for (const Row& row : rows) {
        commands.Execute(rows[(&row - rows + 1) % 4].id);
        ASSERT_NE(window->View()->ViewMode(), row.zoomLevel);
        EXPECT_TRUE(commands.TranslateKey(QKeySequence(row.key)));
        EXPECT_EQ(window->View()->ViewMode(), row.zoomLevel) << row.id;
        commands.Execute(rows[(&row - rows + 1) % 4].id);
        commands.Execute(row.id);
        EXPECT_EQ(window->View()->ViewMode(), row.zoomLevel) << row.id;
        for (const Row& other : rows) {
            commands.Update(other.id);
            EXPECT_EQ(commands.Action(other.id)->isChecked(), other.id == row.id)
                << row.id << " shown, " << other.id;
        }
    }
}

// An empty profile gives each setting its default; each is written back as 0 or 1.
TEST_F(QxsubMenuTableTest, SettingsHaveTheirDefaults) {
    struct Row {
        const char* key;
        int id;
        int defaultValue;
    };
    const Row rows[] = {{"prompt", 1001, 1}, {"outlines", 1002, 1}, {"blink", 1003, 1}, {"auto", 1004, 0}};
    Start();
    qx::CommandRouter& commands = window->Commands();
    for (const Row& row : rows) {
        commands.Update(row.id);
        EXPECT_EQ(commands.Action(row.id)->isChecked(), row.defaultValue == 1) << row.key;
    }
    EXPECT_EQ(ui.FileRequests().size(), 1u) << "prompt is on";
    EXPECT_TRUE(window->View()->ShowsHexOutlines());
    EXPECT_TRUE(window->View()->ShowsBlink());
    EXPECT_FALSE(window->View()->IsAutoScroll());
    for (const Row& row : rows)
        commands.Execute(row.id);
    window->SetModified(false);
    window.reset();
    for (const Row& row : rows)
        EXPECT_EQ(profile->GetInt("Options", row.key, -1), 1 - row.defaultValue) << row.key;
}

// Every key a menu shows, typed in the window as the keyboard gives it, runs the command of its entry;
// the Alt key of every title opens its menu.
TEST_F(QxsubMenuTableTest, EveryKeyTheMenusShowRunsItsCommandWhenTyped) {
    const std::vector<std::pair<int, std::string>> table = {
        {903, "2"}, {904, "1"}, {905, "4"}, {906, "3"}, {1201, "F1"}};
    profile->SetInt("Options", "prompt", 0);
    Start();
    ASSERT_TRUE(test_support::Activated(*window));
    test_support::ExpectEveryShownKeyRuns(*window, window->Commands(), table);
}

// The keypad's digits run none of the top row's views; with NumLock off the keypad's arrows scroll as the
// arrow keys do. The keypad's signs and its digits with Shift run nothing.
TEST_F(QxsubMenuTableTest, KeypadDigitsRunNoneOfTheTopRowsViews) {
    const Qt::KeyboardModifier pad = Qt::KeypadModifier;
    const std::vector<test_support::KeyCommand> table = {
        {pad | Qt::Key_1, 0},
        {pad | Qt::Key_2, 0},
        {pad | Qt::Key_3, 0},
        {pad | Qt::Key_4, 0},
        {pad | Qt::Key_Left, 1303},
        {pad | Qt::Key_Up, 1301},
        {pad | Qt::Key_Down, 1302},
        {pad | Qt::Key_Right, 1304},
        {pad | Qt::Key_Period, 0},
        {pad | Qt::Key_Comma, 0},
        {pad | Qt::Key_Delete, 0},
        {pad | Qt::Key_Plus, 0},
        {pad | Qt::Key_Minus, 0},
        {pad | Qt::Key_Asterisk, 0},
        {pad | Qt::Key_Slash, 0},
        {pad | Qt::Key_Equal, 0},
        {pad | Qt::Key_Enter, 0},
        {QKeyCombination(Qt::ShiftModifier | pad, Qt::Key_1), 0},
        {QKeyCombination(Qt::Key_1), 904},
        {QKeyCombination(Qt::Key_2), 903},
        {QKeyCombination(Qt::Key_3), 906},
        {QKeyCombination(Qt::Key_4), 905},
    };
    profile->SetInt("Options", "prompt", 0);
    Start();
    ASSERT_TRUE(test_support::Activated(*window));
    EXPECT_EQ(test_support::KeysRunningOtherCommands(*window, window->Commands(), table),
              std::vector<std::string>{});
}

// A text field with the focus in the window keeps every letter a keypad key types into it, the keypad's
// digits with Shift (which gives them with NumLock off) included.
TEST_F(QxsubMenuTableTest, AFocusedFieldKeepsTheLettersOfTheKeypad) {
    profile->SetInt("Options", "prompt", 0);
    Start();
    ASSERT_TRUE(test_support::Activated(*window));
    EXPECT_EQ(test_support::LettersTakenFromAField(test_support::FocusedFieldIn(*window), window->Commands(),
                                                   test_support::KeypadLetters()),
              std::vector<std::string>{});
}

} // namespace

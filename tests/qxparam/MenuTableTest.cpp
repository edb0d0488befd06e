// The editor's menu and keys against their table: each command in its menu with its text, and the
// status-line prompt and tool tip it shows.
#include "MenuKeys.h"
#include "MenuRows.h"
#include "QxparamTestSupport.h"
#include "ValueField.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <string>

namespace {

class MenuTableTest : public qxparamtest::WindowFixture {};

TEST_F(MenuTableTest, CommandsStandInTheirMenusWithTheirTexts) {
    struct Row {
        int id;
        const char* menu;
        const char* text;
        const char* status;
    };
    const Row rows[] = {
        {101, "File", "New...", "Start new parameter data file\nNew Parameter Data"},
        {102, "File", "Open...", "Open old parameter data file\nOld Parameter Data"},
        {103, "File", "Save", "Save current parameter data\nSave Parameter Data"},
        {104, "File", "Save As...",
         "Save current parameter data under different name\nSave Parameter Data As"},
        {105, "File", "Exit", "Exit program\nExit"},
        {201, "Help", "General Help (F1)", "Display general help file\nGeneral Help"},
        {202, "Help", "About ", "Display information about program\nAbout"},
    };
    Start();
    const auto shown = test_support::MenuRows(window->menuBar());
    ASSERT_EQ(shown.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(shown[i].id, row.id) << row.text;
        EXPECT_EQ(shown[i].menu, row.menu) << row.id;
        EXPECT_EQ(test_support::WithoutMnemonics(QString::fromStdString(shown[i].text)), row.text) << row.id;
        const QString status = window->Commands().Prompt(row.id) + "\n" + window->Commands().Tip(row.id);
        EXPECT_EQ(status.toStdString(), row.status) << row.id;
    }
}

// The menu bar gives each menu its own Alt key, and each menu each of its items.
TEST_F(MenuTableTest, MenusAndTheirItemsHaveDistinctAltKeys) {
    Start();
    EXPECT_EQ(test_support::RepeatedAltKeys(window->menuBar()), std::vector<std::string>{});
}

TEST_F(MenuTableTest, KeysRunTheirCommands) {
    Start();
    qx::CommandRouter& commands = window->Commands();
    ASSERT_TRUE(commands.TranslateKey(QKeySequence(Qt::Key_F1)));
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_NE(ui.Questions()[0].text.find("qxparam.pdf"), std::string::npos);
    for (int level = 0; level <= 9; ++level) {
        qx::_loglevel = level == 0 ? 1 : 0;
        ASSERT_TRUE(commands.TranslateKey(
            QKeySequence(Qt::CTRL | Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + level))));
        EXPECT_EQ(qx::_loglevel, level);
    }
    qx::_loglevel = 0;
}

// Every key a menu shows, typed in the window as the keyboard gives it (the focus in a field of the
// form), runs the command of its entry; every title underlines a letter (none did once), whose Alt key
// opens its menu.
TEST_F(MenuTableTest, EveryKeyTheMenusShowRunsItsCommandWhenTyped) {
    const std::vector<std::pair<int, std::string>> table = {{201, "F1"}};
    Start();
    ASSERT_TRUE(test_support::Activated(*window));
    test_support::ExpectEveryShownKeyRuns(*window, window->Commands(), table);
}

// A field of the form keeps every letter a keypad key types into it, the keypad's digits with Shift (which
// gives them with NumLock off) included: the window once took those as keys of its own and ran nothing.
TEST_F(MenuTableTest, AFieldOfTheFormKeepsTheLettersOfTheKeypad) {
    Start();
    ASSERT_TRUE(test_support::Activated(*window));
    ASSERT_FALSE(window->Leaves().empty());
    QLineEdit* field = static_cast<ValueField&>(window->Leaves().front().Field()).EditControl();
    field->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(test_support::LettersTakenFromAField(*field, window->Commands(), test_support::KeypadLetters()),
              std::vector<std::string>{});
}

} // namespace

#pragma once
// The keys a window's menus show beside their entries, pressed in the window as the keyboard gives them
// (not through the command router): each runs the command of its entry, and each menu-bar title whose
// Alt key runs no command opens its menu.
#include "CommandRouter.h"
#include "MenuRows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// A key as the menus write it ("Alt+A", "Alt ;", "Numpad 5", "F1"); empty when the text names no key.
inline QKeySequence KeyNamed(QString name) {
    name.replace("Numpad ", "Num+");
    name.replace(' ', '+');
    const QKeySequence key = QKeySequence::fromString(name, QKeySequence::PortableText);
    if (key.count() != 1 || key[0].key() == Qt::Key_unknown)
        return QKeySequence();
    return key;
}

struct ShownKey {
    int id = 0;
    std::string entry; // "menu > text", mnemonics left out
    std::string key;   // as the menu shows it
};

// Every key a menu shows: after the entry's tab ("Air Availability\tAlt+A"), or in brackets at the end of
// its text ("General Help (F1)").
inline std::vector<ShownKey> ShownKeys(const QMenuBar* bar) {
    std::vector<ShownKey> keys;
    for (const MenuRow& row : MenuRows(bar)) {
        std::string key = row.key;
        const std::string& text = row.text;
        const size_t open = text.rfind(" (");
        if (key.empty() && open != std::string::npos && text.back() == ')') {
            key = text.substr(open + 2, text.size() - open - 3);
            if (KeyNamed(QString::fromStdString(key)).isEmpty())
                key.clear();
        }
        if (!key.empty())
            keys.push_back({row.id, row.menu + " > " + WithoutMnemonics(QString::fromStdString(text)), key});
    }
    return keys;
}

// The id and the key of each, to set against a table.
inline std::vector<std::pair<int, std::string>> IdsAndKeys(const std::vector<ShownKey>& keys) {
    std::vector<std::pair<int, std::string>> pairs;
    for (const ShownKey& key : keys)
        pairs.emplace_back(key.id, key.key);

    return pairs;
}

// The window in front and active, as a person at the keyboard has it: its window shortcuts hear keys.
inline bool Activated(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    const QDeadlineTimer deadline(30000);
    while (QApplication::activeWindow() != &window && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == &window;
}

// A key that holds one of the modifiers.
inline Qt::Key ModifierKey(Qt::KeyboardModifiers held) {
    if (held.testFlag(Qt::AltModifier))
        return Qt::Key_Alt;
    if (held.testFlag(Qt::ControlModifier))
        return Qt::Key_Control;
    if (held.testFlag(Qt::MetaModifier))
        return Qt::Key_Meta;
    return Qt::Key_Shift;
}

// One key typed in the window, press and release, through the window system's shortcut handling. The
// release of a modifier carries the modifier, as the keyboard gives it, and off a window system the
// application takes the keys held from the last key event: a release with none held lets the keys go, or
// Alt or Ctrl would stay down for every later click and key of the process.
inline void Type(QWidget& window, const QKeySequence& key) {
    const Qt::KeyboardModifiers held = key[0].keyboardModifiers();
    QTest::keyClick(&window, key[0].key(), held);
    if (held != Qt::NoModifier)
        QTest::keyRelease(&window, ModifierKey(held));
    QCoreApplication::processEvents();
}

// Types each shown key in the window, every command's handler replaced by one that notes that it ran and
// every update handler by one that enables it. What went wrong, one line a key: the key ran another
// command or none.
inline std::vector<std::string> KeysNotRunningTheirCommands(QWidget& window, qx::CommandRouter& router,
                                                            const std::vector<ShownKey>& keys) {
    int ran = 0;
    for (const ShownKey& shown : keys) {
        router.Add(shown.id, [&ran, id = shown.id] { ran = id; });
        router.AddUpdate(shown.id, [](qx::CommandUi& update) { update.Enable(); });
    }
    std::vector<std::string> wrong;
    for (const ShownKey& shown : keys) {
        ran = 0;
        Type(window, KeyNamed(QString::fromStdString(shown.key)));
        if (ran != shown.id)
            wrong.push_back(shown.entry + " (" + shown.key + "): ran " +
                            (ran ? std::to_string(ran) : "nothing"));
    }
    return wrong;
}

// Types the Alt key of each menu-bar title that no command takes: its menu opens. What went wrong, one
// line a title.
inline std::vector<std::string> TitlesNotOpeningTheirMenus(QWidget& window, const qx::CommandRouter& router,
                                                           QMenuBar* bar) {
    std::vector<std::string> wrong;
    for (QAction* title : bar->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(title->text());
        if (key.isEmpty() || router.KeyCommand(key) != 0 || !title->menu())
            continue;
        Type(window, key);
        QMenu* menu = title->menu();
        const QDeadlineTimer deadline(10000);
        while (!menu->isVisible() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!menu->isVisible())
            wrong.push_back(WithoutMnemonics(title->text()) + " (" +
                            key.toString(QKeySequence::PortableText).toStdString() + ")");
        menu->hide();
        QCoreApplication::processEvents();
    }
    return wrong;
}

// The check every program makes of its menus: the keys they show are the table's, each typed in the window
// runs its command, and the Alt key of every other title opens its menu.
inline void ExpectEveryShownKeyRuns(QMainWindow& window, qx::CommandRouter& router,
                                    const std::vector<std::pair<int, std::string>>& table) {
    const std::vector<ShownKey> keys = ShownKeys(window.menuBar());
    EXPECT_EQ(IdsAndKeys(keys), table);
    EXPECT_EQ(KeysNotRunningTheirCommands(window, router, keys), std::vector<std::string>{});
    EXPECT_EQ(TitlesNotOpeningTheirMenus(window, router, window.menuBar()), std::vector<std::string>{});
    EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier) << "a key stays held after typing";
}

} // namespace test_support

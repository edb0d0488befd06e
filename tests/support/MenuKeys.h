#pragma once
// The keys a window's menus show beside their entries, pressed in the window as the keyboard gives them
// (not through the command router): each runs the command of its entry, and each menu-bar title's Alt
// key, which no command and no other title takes, opens its menu.
#include "CommandRouter.h"
#include "MenuRows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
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
    // The keypad's mark comes with its own keys: no key holds it.
    const Qt::KeyboardModifiers held = key[0].keyboardModifiers() & ~Qt::KeypadModifier;
    QTest::keyClick(&window, key[0].key(), key[0].keyboardModifiers());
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

// A key as the keyboard gives it and the command it is to run; 0 for none.
struct KeyCommand {
    QKeyCombination key;
    int id;
};

// True when the window takes the key for itself when asked whether a shortcut may have it: the window
// system's shortcut matching never sees it. On X that matching leaves the keypad out of every key, so that
// a keypad key left to it runs the plain key's command.
inline bool TakenBeforeShortcuts(QWidget& window, QKeyCombination key) {
    QKeyEvent question(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
    question.ignore();
    QApplication::sendEvent(&window, &question);
    return question.isAccepted();
}

// Types each key in the window, each command of the table replaced by one that notes that it ran and
// enabled. What went wrong, one line a key: the key ran another command or none, or the window leaves a
// keypad key that runs a command to the window system's shortcuts.
inline std::vector<std::string> KeysRunningOtherCommands(QWidget& window, qx::CommandRouter& router,
                                                         const std::vector<KeyCommand>& table) {
    int ran = 0;
    for (const KeyCommand& row : table) {
        if (row.id == 0)
            continue;
        router.Add(row.id, [&ran, id = row.id] { ran = id; });
        router.AddUpdate(row.id, [](qx::CommandUi& update) { update.Enable(); });
    }
    std::vector<std::string> wrong;
    for (const KeyCommand& row : table) {
        const std::string name = QKeySequence(row.key).toString(QKeySequence::PortableText).toStdString();
        const bool keypad = row.key.keyboardModifiers().testFlag(Qt::KeypadModifier);
        if (keypad && row.id != 0 && !TakenBeforeShortcuts(window, row.key))
            wrong.push_back(name + ": left to the window system's shortcuts");
        ran = 0;
        Type(window, QKeySequence(row.key));
        if (ran != row.id)
            wrong.push_back(name + ": ran " + (ran ? std::to_string(ran) : "nothing") + ", not " +
                            (row.id ? std::to_string(row.id) : "nothing"));
    }
    return wrong;
}

// The Alt key of a menu-bar title's letter ("Co&mmand": Alt+M); empty when it shows none.
inline QKeySequence TitleKey(const QString& title) {
    return QKeySequence::mnemonic(title);
}

// What is wrong with the letters of a menu bar's titles, one line a title: a letter whose Alt key runs a
// command or is another title's too, or a title without a letter although one of its own is free.
inline std::vector<std::string> TitleLettersTaken(const qx::CommandRouter& router, const QMenuBar* bar) {
    std::vector<std::string> wrong;
    const QList<QAction*> titles = bar->actions();
    const auto takenByTitle = [&titles](const QKeySequence& key, const QAction* besides) {
        for (const QAction* other : titles)
            if (other != besides && TitleKey(other->text()) == key)
                return WithoutMnemonics(other->text());
        return std::string();
    };
    for (const QAction* title : titles) {
        const std::string name = WithoutMnemonics(title->text());
        const QKeySequence key = TitleKey(title->text());
        const std::string keyName = key.toString(QKeySequence::PortableText).toStdString();
        if (key.isEmpty()) {
            for (const QChar letter : title->text())
                if (letter.isLetterOrNumber()) {
                    const QKeySequence free = TitleKey(QString("&") + letter);
                    if (router.KeyCommand(free) == 0 && takenByTitle(free, title).empty()) {
                        wrong.push_back(name + ": no letter, though " +
                                        free.toString(QKeySequence::PortableText).toStdString() + " is free");
                        break;
                    }
                }
        } else if (const int id = router.KeyCommand(key)) {
            wrong.push_back(name + " (" + keyName + "): runs " + std::to_string(id));
        } else if (const std::string other = takenByTitle(key, title); !other.empty()) {
            wrong.push_back(name + " (" + keyName + "): also " + other);
        }
    }
    return wrong;
}

// Types the Alt key of each menu-bar title with a letter: its menu opens. What went wrong, one line a
// title.
inline std::vector<std::string> TitlesNotOpeningTheirMenus(QWidget& window, QMenuBar* bar) {
    std::vector<std::string> wrong;
    for (QAction* title : bar->actions()) {
        const QKeySequence key = TitleKey(title->text());
        if (key.isEmpty() || !title->menu())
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
// runs its command, every title's letter is its own and typed with Alt opens its menu.
inline void ExpectEveryShownKeyRuns(QMainWindow& window, qx::CommandRouter& router,
                                    const std::vector<std::pair<int, std::string>>& table) {
    const std::vector<ShownKey> keys = ShownKeys(window.menuBar());
    EXPECT_EQ(IdsAndKeys(keys), table);
    EXPECT_EQ(TitleLettersTaken(router, window.menuBar()), std::vector<std::string>{});
    EXPECT_EQ(KeysNotRunningTheirCommands(window, router, keys), std::vector<std::string>{});
    EXPECT_EQ(TitlesNotOpeningTheirMenus(window, window.menuBar()), std::vector<std::string>{});
    EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier) << "a key stays held after typing";
}

} // namespace test_support

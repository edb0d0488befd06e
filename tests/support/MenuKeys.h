#pragma once
// The keys a window's menus show beside their entries, pressed in the window as the keyboard gives them
// (not through the command router): each runs the command of its entry, and each menu-bar title's Alt
// key, which no command and no other title takes, opens its menu.
#include "CommandRouter.h"
#include "MenuRows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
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

// True when the widget with the focus, or the window around it, answers for the key itself when asked
// whether a shortcut may have it (the question put with the letter the key types): the window system's
// shortcut matching never sees it.
inline bool TakenBeforeShortcuts(QWidget& focus, QKeyCombination key) {
    const char letter = QTest::keyToAscii(key.key());
    QKeyEvent question(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers(),
                       letter ? QString(QChar::fromLatin1(letter)) : QString());
    question.ignore();
    QApplication::sendEvent(&focus, &question);
    return question.isAccepted();
}

// The command a keypad key runs on X when the window leaves it to the window system's shortcuts: their
// matching leaves the keypad out of every key, so that the plain key's shortcut runs. Whether the test
// platform's matching does the same depends on the Qt version, so typing the key there may not show it.
// -1 when the key is no keypad key or the window answers for it; 0 when no plain key's shortcut runs.
inline int CommandOnX(QWidget& focus, const qx::CommandRouter& router, QKeyCombination key) {
    const Qt::KeyboardModifiers held = key.keyboardModifiers();
    if (!held.testFlag(Qt::KeypadModifier) || TakenBeforeShortcuts(focus, key))
        return -1;
    return router.KeyCommand(QKeySequence(QKeyCombination(held & ~Qt::KeypadModifier, key.key())));
}

// Types each key in the window, each command of the table replaced by one that notes that it ran and
// enabled. What went wrong, one line a key: the key ran another command or none, or the window leaves a
// keypad key to the window system's shortcuts where on X they would run another command than its own.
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
        const std::string expected = row.id ? std::to_string(row.id) : "nothing";
        if (const int onX = CommandOnX(window, router, row.key); onX >= 0 && onX != row.id)
            wrong.push_back(name + ": left to the window system's shortcuts, which on X run " +
                            (onX ? std::to_string(onX) : "nothing") + ", not " + expected);
        ran = 0;
        Type(window, QKeySequence(row.key));
        if (ran != row.id)
            wrong.push_back(name + ": ran " + (ran ? std::to_string(ran) : "nothing") + ", not " + expected);
    }
    return wrong;
}

// The keys of the keypad that type a letter, with and without Shift.
inline std::vector<QKeyCombination> KeypadLetters() {
    std::vector<QKeyCombination> keys;
    for (const Qt::Key key : {Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6,
                              Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_Period, Qt::Key_Comma, Qt::Key_Plus,
                              Qt::Key_Minus, Qt::Key_Asterisk, Qt::Key_Slash, Qt::Key_Equal})
        for (const Qt::KeyboardModifiers held :
             {Qt::KeyboardModifiers(Qt::KeypadModifier), Qt::ShiftModifier | Qt::KeypadModifier})
            keys.push_back(QKeyCombination(held, key));
    return keys;
}

// A text field of the window, shown, with the focus; the window's until it closes.
inline QLineEdit& FocusedFieldIn(QWidget& window) {
    auto* field = new QLineEdit(&window);
    field->show();
    field->setFocus();
    QCoreApplication::processEvents();
    return *field;
}

// Types each keypad key into a text field that has the focus, every command of the field's window replaced
// by one that notes that it ran. What went wrong, one line a key: the field lost the letter, a command
// ran, or the key is left to the window system's shortcuts, which on X run the plain key's command.
inline std::vector<std::string> LettersTakenFromAField(QLineEdit& field, qx::CommandRouter& router,
                                                       const std::vector<QKeyCombination>& keys) {
    int ran = 0;
    for (const auto& [key, id] : router.Keys()) {
        router.Add(id, [&ran, id = id] { ran = id; });
        router.AddUpdate(id, [](qx::CommandUi& update) { update.Enable(); });
    }
    std::vector<std::string> wrong;
    for (const QKeyCombination key : keys) {
        const std::string name = QKeySequence(key).toString(QKeySequence::PortableText).toStdString();
        if (QApplication::focusWidget() != &field)
            wrong.push_back(name + ": the field lost the focus");
        if (const int onX = CommandOnX(field, router, key); onX > 0)
            wrong.push_back(name + ": left to the window system's shortcuts, which on X run " +
                            std::to_string(onX));
        field.clear();
        ran = 0;
        Type(field, QKeySequence(key));
        const std::string letter(1, QTest::keyToAscii(key.key()));
        if (field.text().toStdString() != letter)
            wrong.push_back(name + ": the field holds \"" + field.text().toStdString() + "\", not \"" +
                            letter + "\"");
        if (ran != 0)
            wrong.push_back(name + ": ran " + std::to_string(ran));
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

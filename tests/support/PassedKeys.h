#pragma once
// Keys a non-modal dialog passes on to its window: each runs what it runs pressed in the window.
#include "CommandRouter.h"
#include "PlatformTypes.h"
#include "xmfc/SmartDialog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTest>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

// A key passed on to the window by a non-modal dialog, the command it is to run (0 for none) and the rows
// the window's own handling of the key scrolls its map by.
struct PassedKey {
    QKeyCombination key;
    int id;
    int rows;
};

// Presses each key in a non-modal dialog of the window that keeps only Return, which passes the others on
// to the window, each command of the table replaced by one that notes that it ran and enabled. What went
// wrong, one line a key: the key ran another command or none, or the map scrolled by other rows (a key
// that ran a command is not the window's own key as well).
inline std::vector<std::string> PassedKeysRunningOtherCommands(QWidget& window, qx::CommandRouter& router,
                                                               const std::function<int()>& row,
                                                               const std::vector<PassedKey>& table) {
    int ran = 0;
    for (const PassedKey& passed : table) {
        if (passed.id == 0)
            continue;
        router.Add(passed.id, [&ran, id = passed.id] { ran = id; });
        router.AddUpdate(passed.id, [](qx::CommandUi& update) { update.Enable(); });
    }
    CSmartDialogNonModal dialog(0.5f, 0.5f, 3, &window);
    const int kept[] = {qx::VK_RETURN};
    dialog.SetKeptKeys(std::begin(kept), std::end(kept));
    dialog.ShowWindow(SW_SHOW);
    std::vector<std::string> wrong;
    // The person presses the keys in the dialog, which is then the active window.
    dialog.activateWindow();
    const QDeadlineTimer deadline(30000);
    while (QApplication::activeWindow() != &dialog && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (QApplication::activeWindow() != &dialog)
        wrong.push_back("the dialog is not the active window");
    for (const PassedKey& passed : table) {
        const std::string name = QKeySequence(passed.key).toString(QKeySequence::PortableText).toStdString();
        const std::string expected = passed.id ? std::to_string(passed.id) : "nothing";
        ran = 0;
        const int before = row();
        QTest::keyClick(&dialog, passed.key.key(), passed.key.keyboardModifiers());
        QCoreApplication::processEvents();
        if (ran != passed.id)
            wrong.push_back(name + ": ran " + (ran ? std::to_string(ran) : "nothing") + ", not " + expected);
        if (row() - before != passed.rows)
            wrong.push_back(name + ": scrolled " + std::to_string(row() - before) + " rows, not " +
                            std::to_string(passed.rows));
    }
    dialog.ShowWindow(SW_HIDE);
    return wrong;
}

} // namespace test_support

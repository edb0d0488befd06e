#pragma once
// The entries of a window's menu bar as a person sees them: each command with its id, the titles of
// the menus it lies in, and its text (without the key shown after a tab), in display order.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <set>
#include <string>
#include <vector>

namespace test_support {

struct MenuRow {
    int id = 0;
    std::string menu; // the menu titles down to the entry, joined by " > ", mnemonics ('&') left out
    std::string text; // the entry's text as shown, mnemonics kept
    std::string key;  // the key shown after the text's tab; empty when none
};

inline std::string WithoutMnemonics(const QString& text) {
    QString plain = text;
    plain.remove(QRegularExpression("&(?!&)"));
    return plain.toStdString();
}

inline void CollectMenuRows(const QList<QAction*>& actions, const std::string& path,
                            std::vector<MenuRow>& rows) {
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        if (QMenu* sub = action->menu()) {
            const std::string title = WithoutMnemonics(action->text());
            CollectMenuRows(sub->actions(), path.empty() ? title : path + " > " + title, rows);
            continue;
        }
        const QVariant id = action->property("qxCommandId");
        rows.push_back({id.isValid() ? id.toInt() : 0, path, action->text().section('\t', 0, 0).toStdString(),
                        action->text().section('\t', 1).toStdString()});
    }
}

inline std::vector<MenuRow> MenuRows(const QMenuBar* bar) {
    std::vector<MenuRow> rows;
    CollectMenuRows(bar->actions(), "", rows);
    return rows;
}

// Each entry, as "menu path: text", whose Alt key (the letter after its '&') an earlier entry of the same
// row of entries gives already: the menu bar's titles, and every menu's items down to the last submenu.
inline void CollectRepeatedAltKeys(const QList<QAction*>& actions, const std::string& path,
                                   std::vector<std::string>& repeated) {
    std::set<int> keys;
    for (QAction* action : actions) {
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        if (!key.isEmpty() && !keys.insert(key[0].toCombined()).second)
            repeated.push_back(path + ": " + action->text().toStdString());
        if (QMenu* sub = action->menu()) {
            const std::string title = WithoutMnemonics(action->text());
            CollectRepeatedAltKeys(sub->actions(), path.empty() ? title : path + " > " + title, repeated);
        }
    }
}

inline std::vector<std::string> RepeatedAltKeys(const QMenuBar* bar) {
    std::vector<std::string> repeated;
    CollectRepeatedAltKeys(bar->actions(), "", repeated);
    return repeated;
}

// The first row of a command; a row with id 0 when the menus do not show it.
inline MenuRow MenuRowOf(const std::vector<MenuRow>& rows, int id) {
    for (const MenuRow& row : rows)
        if (row.id == id)
            return row;
    return {};
}

} // namespace test_support

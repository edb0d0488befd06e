#pragma once
// Commands keep their numeric ids. One router per window holds, per id, the handler, the update
// handler, the QAction, the keys and the "prompt\ntip" text; menus, tool bars and accelerators are
// built from tables of ids. Update handlers run before a menu shows, before a command runs, and on
// an idle timer for the commands on tool bars.
#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <vector>

class QKeyEvent;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace qx {

// What an update handler may change of a command's entries.
class CommandUi {
public:
    CommandUi(int id, QAction* action) : id_(id), action_(action) {}
    int Id() const { return id_; }
    void Enable(bool on = true);
    // 0 clears the check mark, anything else sets it.
    void SetCheck(int check = 1);
    void SetText(const QString& text);

private:
    int id_;
    QAction* action_;
};

// One entry of a menu table. id 0 is a separator; MenuPopup opens a submenu titled by text and
// MenuPopupEnd closes it. Text after a tab is the key shown beside the entry ("&Next\tCtrl+N").
struct MenuEntry {
    int id;
    const char* text;
};
constexpr int MenuSeparator = 0;
constexpr int MenuPopup = -1;
constexpr int MenuPopupEnd = -2;

// One key of an accelerator table.
struct Accelerator {
    QKeySequence key;
    int id;
};

// The "prompt\ntip" text of one command, as the menus' prompt tables list them.
struct CommandPrompt {
    int id;
    const char* text;
};

class CommandRouter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using RangeHandler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CommandUi& ui)>;

    // The router becomes a child of the window; actions are added to the window so that their keys
    // work without a menu. It looks at the key presses of the whole program, so that its keys come
    // before the menu bar's Alt keys.
    explicit CommandRouter(QWidget* window);

    // The router of a window (or of the window a widget lies in); none when it has none.
    static CommandRouter* Of(QWidget* widget);

    // Adding an id again replaces its handler: a later window layer overrides an earlier one.
    void Add(int id, Handler handler);
    void AddRange(int first, int last, RangeHandler handler);
    void AddUpdate(int id, UpdateHandler handler);
    void AddUpdateRange(int first, int last, UpdateHandler handler);
    // Binds keys (window shortcuts); a key bound before to another id moves to this one.
    void AddAccelerator(int id, const QKeySequence& key);
    void AddAccelerators(std::span<const Accelerator> table);
    // The status-line prompt and, after a line feed, the tool tip.
    void SetPrompt(int id, const QString& promptAndTip);
    void SetPrompts(std::span<const CommandPrompt> table);
    // The commands that change the game: refused while the nested event pump runs.
    void MarkGameChanging(int first, int last);
    // Refuses such a command, as while the nested event pump runs, whenever it answers true for its id;
    // never one kept while the pump runs, which is taken at any other moment.
    void SetRefusing(std::function<bool(int id)> refusing) { refusing_ = std::move(refusing); }
    // The commands that hand the game back to the person, stop what runs by itself, or only leave, keep or
    // show the game: given while the nested event pump runs, they are kept and run, in the order given,
    // once it is over.
    void MarkKeptWhileBusy(int first, int last);
    bool IsGameChanging(int id) const;
    bool IsKeptWhileBusy(int id) const;
    // Runs with the id of a command kept while the nested event pump runs.
    void SetKeptWhileBusy(RangeHandler kept) { keptWhileBusy_ = std::move(kept); }
    // Kept commands also wait while it answers true (the window is in the middle of something that no
    // command may cut into, such as a step of the computer's).
    void SetHoldingKept(std::function<bool()> holding) { holdingKept_ = std::move(holding); }
    // Runs the kept commands unless the nested event pump runs, a command runs or the window holds them;
    // true when any ran.
    bool RunKept();
    // Runs before every command that runs (the editors clear the last refusal shown).
    void SetBeforeCommand(Handler before) { before_ = std::move(before); }
    // Runs with the id of a command that changes the game and was refused, so that the window can say
    // that it was not taken.
    void SetRefusedWhileBusy(RangeHandler refused) { refusedWhileBusy_ = std::move(refused); }

    // The action of an id, made on first use (disabled until an update says otherwise).
    QAction* Action(int id);
    bool Has(int id) const;
    QString Prompt(int id) const;
    // The tool tip; a key it names is the one bound to the command, or is left out when none is.
    QString Tip(int id) const;

    // Runs the update handler, then the handler when the command is enabled and allowed; false when
    // nothing ran.
    bool Execute(int id);
    // Runs the command bound to a key; false when the key is bound to nothing.
    bool TranslateKey(const QKeySequence& key);
    // Every key bound and its command.
    const std::map<QKeySequence, int>& Keys() const { return keys_; }
    // The command a key is bound to; 0 when none.
    int KeyCommand(const QKeySequence& key) const {
        const auto found = keys_.find(key);
        return found == keys_.end() ? 0 : found->second;
    }

    // Fills a menu bar or a menu from a table; menus run their update handlers before they show.
    void BuildMenuBar(QMenuBar* bar, std::span<const MenuEntry> entries);
    void BuildMenu(QMenu* menu, std::span<const MenuEntry> entries);
    // Adds the ids' actions to a tool bar (0 = separator) and keeps them updated while idle.
    void BuildToolBar(QToolBar* bar, std::span<const int> ids);
    // Keeps an id updated while idle (tool buttons not made by BuildToolBar).
    void WatchIdle(int id);

    // One update: enabled when a handler exists, then the update handler decides.
    void Update(int id);
    void UpdateMenu(QMenu* menu);
    void UpdateIdle();
    int IdleInterval() const { return idle_.interval(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Command {
        RangeHandler handler;
        UpdateHandler update;
        QAction* action = nullptr;
        QString prompt;
    };
    Command& Entry(int id);
    // A key bound to the command, preferred when it is one of them; empty when none is.
    QKeySequence KeyOf(int id, const QKeySequence& preferred) const;
    void BuildInto(QMenu* menu, std::span<const MenuEntry> entries, size_t& index);
    // The bound key a keypad key pressed stands for: itself, or with NumLock off the keypad's digit or
    // the key it is then.
    QKeySequence KeypadKey(QKeyCombination pressed) const;
    static bool OnKeypad(QKeyCombination key);
    // True when a title of the window's menu bar takes the key as its Alt key ("&Assault", Alt+A).
    bool OpensMenu(const QKeySequence& key) const;
    // A key that both runs a command and opens a menu runs the command, as a person used to such
    // windows expects: the window takes the key before the menu bar's shortcut sees it, which would
    // find two owners and run neither. So are the keypad's keys, which no shortcut hears. True when the
    // event was the window's.
    bool TakeKey(QObject* receiver, QKeyEvent& event);
    // True when the key types a letter into the text field that has the focus in the window.
    bool TypesIntoField(const QKeyEvent& event) const;

    QWidget* window_;
    std::map<int, Command> commands_;
    std::map<QKeySequence, int> keys_;
    std::vector<std::pair<int, int>> gameChanging_;
    std::vector<std::pair<int, int>> keptRanges_;
    std::vector<int> kept_;
    // The commands running now, one inside another when a command waits in an event loop of its own.
    int running_ = 0;
    std::set<int> idleIds_;
    Handler before_;
    std::function<bool(int id)> refusing_;
    std::function<bool()> holdingKept_;
    RangeHandler refusedWhileBusy_;
    RangeHandler keptWhileBusy_;
    QTimer idle_;
    // Looks whether the nested event pump is over while commands are kept.
    QTimer keptTimer_;
    // The key taken before the menu bar, whose press is to run its command.
    QKeySequence takenKey_;
};

} // namespace qx

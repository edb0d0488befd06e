#include "CommandRouter.h"

#include "EventPump.h"
#include "Logging.h"
#include "UiServices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QWidget>

namespace {
// The property that names a command's id on its action.
constexpr const char* CommandIdProperty = "qxCommandId";
// Tool buttons are brought up to date this often while the program is idle.
constexpr int IdleMilliseconds = 250;
// How often kept commands look whether the nested event pump is over.
constexpr int KeptRecheck = 10;

bool InRanges(const std::vector<std::pair<int, int>>& ranges, int id) {
    for (const auto& [first, last] : ranges)
        if (id >= first && id <= last)
            return true;
    return false;
}
} // namespace

namespace qx {

CommandRouter::CommandRouter(QWidget* window) : QObject(window), window_(window) {
    TRACE_OP(3, "CommandRouter::CommandRouter");
    idle_.setInterval(IdleMilliseconds);
    connect(&idle_, &QTimer::timeout, this, &CommandRouter::UpdateIdle);
    keptTimer_.setInterval(KeptRecheck);
    connect(&keptTimer_, &QTimer::timeout, this, [this]() { RunKept(); });
    // The focus may lie in any widget of the window: its key presses reach it before the window.
    QCoreApplication::instance()->installEventFilter(this);
}

QAction* CommandRouter::Action(int id) {
    TRACE_OP(3, "CommandRouter::Action");
    Command& command = Entry(id);
    if (!command.action) {
        command.action = new QAction(window_);
        command.action->setProperty(CommandIdProperty, id);
        command.action->setEnabled(static_cast<bool>(command.handler));
        const int tab = command.prompt.indexOf('\n');
        command.action->setStatusTip(tab < 0 ? command.prompt : command.prompt.left(tab));
        command.action->setToolTip(Tip(id));
        window_->addAction(command.action);
        // The action's state is only a cache of the update handler, so a click goes through Execute,
        // which asks the update handler again.
        connect(command.action, &QAction::triggered, this, [this, id]() { Execute(id); });
    }
    return command.action;
}

void CommandRouter::Add(int id, Handler handler) {
    TRACE_OP(3, "CommandRouter::Add");
    AddRange(id, id, [handler = std::move(handler)](int) {
        if (handler)
            handler();
    });
}

void CommandRouter::AddAccelerator(int id, const QKeySequence& key) {
    TRACE_OP(3, "CommandRouter::AddAccelerator");
    // A key is a shortcut of its own rather than of the action: a disabled action would swallow the
    // key before its update handler had a chance to enable it again. A keypad key is none: the window
    // system's shortcut matching drops the keypad from the key (X does so always), so that the keypad's
    // 1 would run the command of the plain 1. The router takes those keys itself (TakeKey).
    if (!keys_.count(key) && !OnKeypad(key[0])) {
        auto* shortcut = new QShortcut(key, window_);
        connect(shortcut, &QShortcut::activated, this, [this, key]() { TranslateKey(key); });
    }
    const auto bound = keys_.find(key);
    const int before = bound == keys_.end() ? 0 : bound->second;
    keys_[key] = id;
    // The tips name the keys that run their commands.
    for (int changed : {before, id})
        if (const auto found = commands_.find(changed); changed != 0 && found != commands_.end())
            if (QAction* action = found->second.action)
                action->setToolTip(Tip(changed));
}

void CommandRouter::AddAccelerators(std::span<const Accelerator> table) {
    TRACE_OP(3, "CommandRouter::AddAccelerators");
    for (const Accelerator& accelerator : table)
        AddAccelerator(accelerator.id, accelerator.key);
}

void CommandRouter::AddRange(int first, int last, RangeHandler handler) {
    TRACE_OP(3, "CommandRouter::AddRange");
    for (int id = first; id <= last; ++id)
        Entry(id).handler = handler;
}

void CommandRouter::AddUpdate(int id, UpdateHandler handler) {
    TRACE_OP(3, "CommandRouter::AddUpdate");
    Entry(id).update = std::move(handler);
}

void CommandRouter::AddUpdateRange(int first, int last, UpdateHandler handler) {
    TRACE_OP(3, "CommandRouter::AddUpdateRange");
    for (int id = first; id <= last; ++id)
        Entry(id).update = handler;
}

void CommandRouter::BuildInto(QMenu* menu, std::span<const MenuEntry> entries, size_t& index) {
    TRACE_OP(3, "CommandRouter::BuildInto");
    while (index < entries.size()) {
        const MenuEntry& entry = entries[index++];
        if (entry.id == MenuPopupEnd)
            return;
        if (entry.id == MenuSeparator) {
            menu->addSeparator();
        } else if (entry.id == MenuPopup) {
            QMenu* popup = menu->addMenu(QString::fromUtf8(entry.text));
            connect(popup, &QMenu::aboutToShow, this, [this, popup]() { UpdateMenu(popup); });
            BuildInto(popup, entries, index);
        } else {
            QAction* action = Action(entry.id);
            action->setText(QString::fromUtf8(entry.text));
            menu->addAction(action);
        }
    }
}

void CommandRouter::BuildMenu(QMenu* menu, std::span<const MenuEntry> entries) {
    TRACE_OP(3, "CommandRouter::BuildMenu");
    connect(menu, &QMenu::aboutToShow, this, [this, menu]() { UpdateMenu(menu); });
    size_t index = 0;
    BuildInto(menu, entries, index);
}

void CommandRouter::BuildMenuBar(QMenuBar* bar, std::span<const MenuEntry> entries) {
    TRACE_OP(3, "CommandRouter::BuildMenuBar");
    size_t index = 0;
    while (index < entries.size()) {
        const MenuEntry& entry = entries[index++];
        if (entry.id != MenuPopup) {
            if (qx::_loglevel >= 2)
                LOG_AT(LOG_ENGINE, false, DEBUG, 0, "CommandRouter::BuildMenuBar",
                       "in %s(), menu bar entry %d is not a popup", "CommandRouter::BuildMenuBar", entry.id);
            continue;
        }
        QMenu* menu = bar->addMenu(QString::fromUtf8(entry.text));
        connect(menu, &QMenu::aboutToShow, this, [this, menu]() { UpdateMenu(menu); });
        BuildInto(menu, entries, index);
    }
}

void CommandRouter::BuildToolBar(QToolBar* bar, std::span<const int> ids) {
    TRACE_OP(3, "CommandRouter::BuildToolBar");
    for (int id : ids) {
        if (id == MenuSeparator) {
            bar->addSeparator();
            continue;
        }
        bar->addAction(Action(id));
        WatchIdle(id);
    }
}

CommandRouter::Command& CommandRouter::Entry(int id) {
    TRACE_OP(4, "CommandRouter::Entry");
    return commands_[id];
}

bool CommandRouter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    return TakeKey(watched, static_cast<QKeyEvent&>(*event));
}

bool CommandRouter::Execute(int id) {
    TRACE_OP(2, "CommandRouter::Execute");
    const auto found = commands_.find(id);
    if (found == commands_.end() || !found->second.handler)
        return false;
    if (PumpBusy() && IsKeptWhileBusy(id)) {
        if (qx::_loglevel >= 2)
            LOG_AT(LOG_ENGINE, false, DEBUG, 0, "CommandRouter::Execute",
                   "in %s(), command %d kept while busy", "CommandRouter::Execute", id);
        kept_.push_back(id);
        keptTimer_.start();
        if (keptWhileBusy_)
            keptWhileBusy_(id);
        return true;
    }
    if (IsGameChanging(id) && (PumpBusy() || (refusing_ && !IsKeptWhileBusy(id) && refusing_(id)))) {
        if (qx::_loglevel >= 2)
            LOG_AT(LOG_ENGINE, false, DEBUG, 0, "CommandRouter::Execute", "in %s(), command %d refused",
                   "CommandRouter::Execute", id);
        Ui().Beep();
        if (refusedWhileBusy_)
            refusedWhileBusy_(id);
        return false;
    }
    Update(id);
    if (found->second.action && !found->second.action->isEnabled())
        return false;
    const RangeHandler handler = found->second.handler; // the handler may replace itself
    if (before_)
        before_();
    // A command kept meanwhile waits for this one's end: its timer would fire in a box this one shows.
    ++running_;
    handler(id);
    --running_;
    return true;
}

bool CommandRouter::Has(int id) const {
    TRACE_OP(4, "CommandRouter::Has");
    const auto found = commands_.find(id);
    return found != commands_.end() && found->second.handler;
}

bool CommandRouter::IsGameChanging(int id) const {
    TRACE_OP(4, "CommandRouter::IsGameChanging");
    return InRanges(gameChanging_, id);
}

bool CommandRouter::IsKeptWhileBusy(int id) const {
    TRACE_OP(4, "CommandRouter::IsKeptWhileBusy");
    return InRanges(keptRanges_, id);
}

QKeySequence CommandRouter::KeyOf(int id, const QKeySequence& preferred) const {
    TRACE_OP(4, "CommandRouter::KeyOf");
    if (const auto found = keys_.find(preferred); found != keys_.end() && found->second == id)
        return preferred;
    for (const auto& [key, bound] : keys_)
        if (bound == id)
            return key;
    return QKeySequence();
}

// Pressed with NumLock off, a keypad key comes as the key it stands for then (End, Down, Page Down, ...),
// still marked as the keypad's: it runs the command bound to the keypad's digit unless it is bound itself,
// as a person who presses the keypad's 1 expects, NumLock on or off; with the digit bound to nothing it is
// the key it stands for. The decimal key writes a comma where the layout's numbers do: it is the keypad's
// point all the same. A digit or a sign of the keypad is never the top row's.
QKeySequence CommandRouter::KeypadKey(QKeyCombination pressed) const {
    TRACE_OP(4, "CommandRouter::KeypadKey");
    const QKeySequence key(pressed);
    if (keys_.count(key))
        return key;
    if (pressed.key() == Qt::Key_Comma) {
        const QKeySequence point(QKeyCombination(pressed.keyboardModifiers(), Qt::Key_Period));
        return keys_.count(point) ? point : key;
    }
    static constexpr std::pair<Qt::Key, Qt::Key> Digits[] = {
        {Qt::Key_Insert, Qt::Key_0},   {Qt::Key_End, Qt::Key_1},        {Qt::Key_Down, Qt::Key_2},
        {Qt::Key_PageDown, Qt::Key_3}, {Qt::Key_Left, Qt::Key_4},       {Qt::Key_Clear, Qt::Key_5},
        {Qt::Key_Right, Qt::Key_6},    {Qt::Key_Home, Qt::Key_7},       {Qt::Key_Up, Qt::Key_8},
        {Qt::Key_PageUp, Qt::Key_9},   {Qt::Key_Delete, Qt::Key_Period}};
    for (const auto& [numLockOff, digit] : Digits) {
        if (pressed.key() != numLockOff)
            continue;
        const QKeySequence asDigit(QKeyCombination(pressed.keyboardModifiers(), digit));
        const QKeySequence plain(
            QKeyCombination(pressed.keyboardModifiers() & ~Qt::KeypadModifier, numLockOff));
        return keys_.count(asDigit) ? asDigit : keys_.count(plain) ? plain : key;
    }
    return key;
}

void CommandRouter::MarkGameChanging(int first, int last) {
    TRACE_OP(3, "CommandRouter::MarkGameChanging");
    gameChanging_.emplace_back(first, last);
}

void CommandRouter::MarkKeptWhileBusy(int first, int last) {
    TRACE_OP(3, "CommandRouter::MarkKeptWhileBusy");
    keptRanges_.emplace_back(first, last);
}

CommandRouter* CommandRouter::Of(QWidget* widget) {
    TRACE_OP(4, "CommandRouter::Of");
    for (QWidget* window = widget; window; window = window->parentWidget())
        if (auto* router = window->findChild<CommandRouter*>(QString(), Qt::FindDirectChildrenOnly))
            return router;
    return nullptr;
}

bool CommandRouter::OnKeypad(QKeyCombination key) {
    return key.keyboardModifiers().testFlag(Qt::KeypadModifier);
}

bool CommandRouter::OpensMenu(const QKeySequence& key) const {
    TRACE_OP(4, "CommandRouter::OpensMenu");
    for (const QMenuBar* bar : window_->findChildren<QMenuBar*>())
        for (const QAction* action : bar->actions())
            if (action->isVisible() && QKeySequence::mnemonic(action->text()) == key)
                return true;
    return false;
}

QString CommandRouter::Prompt(int id) const {
    TRACE_OP(4, "CommandRouter::Prompt");
    const auto found = commands_.find(id);
    if (found == commands_.end())
        return QString();
    const QString& text = found->second.prompt;
    const int feed = text.indexOf('\n');
    return feed < 0 ? text : text.left(feed);
}

bool CommandRouter::RunKept() {
    TRACE_OP(3, "CommandRouter::RunKept");
    if (PumpBusy() || kept_.empty() || running_ > 0 || (holdingKept_ && holdingKept_()))
        return false;
    keptTimer_.stop();
    const std::vector<int> kept = std::move(kept_);
    kept_.clear();
    for (int id : kept)
        Execute(id);
    return true;
}

void CommandRouter::SetPrompt(int id, const QString& promptAndTip) {
    TRACE_OP(3, "CommandRouter::SetPrompt");
    Entry(id).prompt = promptAndTip;
    if (QAction* action = commands_[id].action) {
        action->setStatusTip(Prompt(id));
        action->setToolTip(Tip(id));
    }
}

void CommandRouter::SetPrompts(std::span<const CommandPrompt> table) {
    TRACE_OP(3, "CommandRouter::SetPrompts");
    for (const CommandPrompt& prompt : table)
        SetPrompt(prompt.id, prompt.text);
}

bool CommandRouter::TakeKey(QObject* receiver, QKeyEvent& event) {
    TRACE_OP(4, "CommandRouter::TakeKey");
    const auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != window_)
        return false;
    const QKeyCombination pressed = event.keyCombination();
    const bool keypad = OnKeypad(pressed);
    const QKeySequence key = keypad ? KeypadKey(pressed) : QKeySequence(pressed);
    if (event.type() == QEvent::KeyPress) {
        if (takenKey_.isEmpty() || key != takenKey_)
            return false;
        takenKey_ = QKeySequence();
        TranslateKey(key);
        return true;
    }
    // Asked first whether a shortcut may have the key, the widget with the focus and those around it
    // have not claimed it for themselves when the question reaches the window. Accepted here, the key
    // comes as a press, which the window takes above when it runs a command. The window answers for every
    // keypad key: the window system's shortcut matching leaves the keypad out of the key (X does so
    // always), so that the keypad's "," left to it would run the plain ","'s command. A keypad key bound
    // here, as itself or as what it stands for, runs its command; one bound to nothing, or a letter it
    // types into a focused text field, goes on as a press to the widget with the focus.
    takenKey_ = QKeySequence();
    if (receiver != window_)
        return false;
    const bool bound = keys_.count(key) > 0;
    if (keypad) {
        if (bound && !TypesIntoField(event))
            takenKey_ = key;
        event.accept();
        return true;
    }
    if (!bound || !OpensMenu(key))
        return false;
    takenKey_ = key;
    event.accept();
    return true;
}

// The prompt tables name a key at the end of a tip, "Resolve Assault (Ctrl+P)", in a form of their own
// ("Alt ;") and whether or not this window binds it: the tip names the key that really runs the command,
// in the keyboard's usual form, or none.
QString CommandRouter::Tip(int id) const {
    TRACE_OP(4, "CommandRouter::Tip");
    const auto found = commands_.find(id);
    if (found == commands_.end())
        return QString();
    const QString& text = found->second.prompt;
    const int feed = text.indexOf('\n');
    const QString tip = feed < 0 ? text : text.mid(feed + 1);
    const int open = tip.lastIndexOf(" (");
    if (open < 0 || !tip.endsWith(')'))
        return tip;
    QString named = tip.mid(open + 2, tip.size() - open - 3);
    named.replace("Numpad ", "Num+");
    named.replace(' ', '+');
    const QKeySequence note = QKeySequence::fromString(named, QKeySequence::PortableText);
    if (note.isEmpty() || note[0].key() == Qt::Key_unknown)
        return tip; // words in brackets, not a key
    const QKeySequence key = KeyOf(id, note);
    const QString base = tip.left(open);
    return key.isEmpty() ? base : base + " (" + key.toString(QKeySequence::NativeText) + ")";
}

bool CommandRouter::TranslateKey(const QKeySequence& key) {
    TRACE_OP(2, "CommandRouter::TranslateKey");
    const auto found = keys_.find(key);
    return found != keys_.end() && Execute(found->second);
}

// A field the person types text into (an editable line, text box, spin box or combo box) keeps the letters
// typed into it, whatever keys they are bound to; a key held with Ctrl, Alt or the Meta key types none.
bool CommandRouter::TypesIntoField(const QKeyEvent& event) const {
    TRACE_OP(4, "CommandRouter::TypesIntoField");
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window_ || !focus->testAttribute(Qt::WA_InputMethodEnabled))
        return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

void CommandRouter::Update(int id) {
    TRACE_OP(4, "CommandRouter::Update");
    QAction* action = Action(id);
    const Command& command = commands_[id];
    action->setEnabled(static_cast<bool>(command.handler));
    if (command.update) {
        CommandUi ui(id, action);
        command.update(ui);
    }
}

void CommandRouter::UpdateIdle() {
    TRACE_OP(4, "CommandRouter::UpdateIdle");
    if (!window_->isVisible())
        return;
    for (int id : idleIds_)
        Update(id);
}

void CommandRouter::UpdateMenu(QMenu* menu) {
    TRACE_OP(4, "CommandRouter::UpdateMenu");
    for (QAction* action : menu->actions()) {
        const QVariant id = action->property(CommandIdProperty);
        if (id.isValid())
            Update(id.toInt());
    }
}

void CommandRouter::WatchIdle(int id) {
    TRACE_OP(3, "CommandRouter::WatchIdle");
    idleIds_.insert(id);
    if (!idle_.isActive())
        idle_.start();
}

} // namespace qx

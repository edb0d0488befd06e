// The game window's status bar: made with the window, refreshed from the battle's state, and the word
// on a command that the window could not take.
#include "ApplWindow.h"
#include "CommandRouter.h"
#include "Control.h"
#include "EventPump.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MapStatus.h"

#include <QTimer>

namespace {

// How often the word on a refused command looks whether the action on the map is over.
constexpr int NotTakenRecheck = 100;

} // namespace

// A command given while the map shows an action and kept until the action is over says so at once.
void ApplWindow::CommandKept(int id) {
    TRACE_OP(1, "ApplWindow::CommandKept");
    ShowRefusal(CommandName(id) + " follows once the action on the map is over");
}

// The name a person knows a command by: its menu entry, else its tool tip, else the name its layer gave
// the key; each with the key that runs it.
QString ApplWindow::CommandName(int id) {
    TRACE_OP(2, "ApplWindow::CommandName");
    qx::CommandRouter& router = Commands();
    if (router.Has(id)) {
        const QString text = router.Action(id)->text();
        const QString entry = text.section('\t', 0, 0).remove('&');
        const QString key = text.section('\t', 1);
        if (!entry.isEmpty())
            return key.isEmpty() ? entry : entry + " (" + key + ")";
    }
    const QString tip = router.Tip(id);
    if (!tip.isEmpty())
        return tip;
    const auto named = commandNames_.find(id);
    return named != commandNames_.end() ? named->second : QString("The command");
}

// The command router refuses a command given while the map shows an action (trip fire, a move): the
// status line says so at once, and again once the action is over, since the steps that end it write
// their own texts there. While the computer plays, the next action would refuse the command again: the
// person learns how to stop it instead.
void ApplWindow::CommandNotTaken(int id, bool computerPlays) {
    TRACE_OP(1, "ApplWindow::CommandNotTaken");
    notTaken_ = CommandName(id) +
                (computerPlays ? " was not taken: it cannot be given while the computer plays (Esc pauses it)"
                               : " was not taken: the map was still showing an action. Give it again now.");
    ShowRefusal(notTaken_);
    RepeatNotTaken();
}

void ApplWindow::MakeStatusBar() {
    TRACE_OP(1, "ApplWindow::MakeStatusBar");
    status_ = new MapStatus(this);
    setStatusBar(status_);
}

void ApplWindow::NameCommand(int id, const QString& name) {
    commandNames_[id] = name;
}

void ApplWindow::RepeatNotTaken() {
    QTimer::singleShot(NotTakenRecheck, this, [this]() {
        if (notTaken_.isEmpty())
            return;
        if (qx::PumpBusy()) {
            RepeatNotTaken();
            return;
        }
        ShowRefusal(notTaken_);
        notTaken_.clear();
    });
}

// The status line shows the battle's state again in place of a refusal, and a refusal still waiting for
// its action's end is dropped.
void ApplWindow::RestoreStatus() {
    TRACE_OP(4, "ApplWindow::RestoreStatus");
    notTaken_.clear();
    if (refusalShown_)
        UpdateStatus();
}

void ApplWindow::ShowRefusal(const QString& text) {
    TRACE_OP(2, "ApplWindow::ShowRefusal");
    if (status_)
        status_->SetPaneText(0, text);
    refusalShown_ = true;
}

void ApplWindow::UpdateStatus() {
    TRACE_OP(4, "ApplWindow::UpdateStatus");
    if (!status_)
        return;
    CharString text;
    GetStatusText(text);
    status_->SetPaneText(0, qx::FromFileText(text.c_str()));
    refusalShown_ = false;
    const Pdata& pdata = engine_->pdata;
    const int turnLength = engine_->IsDayTurn() ? pdata.dayDelta : pdata.nightDelta;
    status_->SetTimeBar(engine_->hour, turnLength, pdata.dawn, pdata.dusk,
                        pdata.hasDawnDusk ? pdata.dayDelta : 0);
}

// The game window's status bar: made with the window, refreshed from the battle's state, and the word
// on a command that the window could not take.
#include "ApplWindow.h"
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

// The command router refuses a command given while the map shows an action (trip fire, a move): the
// status line says so at once, and again once the action is over, since the steps that end it write
// their own texts there.
void ApplWindow::CommandNotTaken(int id) {
    TRACE_OP(1, "ApplWindow::CommandNotTaken");
    const QString name = Commands().Tip(id);
    notTaken_ = (name.isEmpty() ? QString("The command") : name) +
                " was not taken: the map was still showing an action. Give it again now.";
    if (status_)
        status_->SetPaneText(0, notTaken_);
    RepeatNotTaken();
}

void ApplWindow::MakeStatusBar() {
    TRACE_OP(1, "ApplWindow::MakeStatusBar");
    status_ = new MapStatus(this);
    setStatusBar(status_);
}

void ApplWindow::RepeatNotTaken() {
    QTimer::singleShot(NotTakenRecheck, this, [this]() {
        if (notTaken_.isEmpty())
            return;
        if (qx::PumpBusy()) {
            RepeatNotTaken();
            return;
        }
        if (status_)
            status_->SetPaneText(0, notTaken_);
        notTaken_.clear();
    });
}

void ApplWindow::UpdateStatus() {
    TRACE_OP(4, "ApplWindow::UpdateStatus");
    if (!status_)
        return;
    CharString text;
    GetStatusText(text);
    status_->SetPaneText(0, qx::FromFileText(text.c_str()));
    const Pdata& pdata = engine_->pdata;
    const int turnLength = engine_->IsDayTurn() ? pdata.dayDelta : pdata.nightDelta;
    status_->SetTimeBar(engine_->hour, turnLength, pdata.dawn, pdata.dusk,
                        pdata.hasDawnDusk ? pdata.dayDelta : 0);
}

// The game window's status bar: made with the window, refreshed from the battle's state.
#include "ApplWindow.h"
#include "Control.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MapStatus.h"

void ApplWindow::MakeStatusBar() {
    TRACE_OP(1, "ApplWindow::MakeStatusBar");
    status_ = new MapStatus(this);
    setStatusBar(status_);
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

/*
 * Pairs the constructor's SetWaitCursor(true) with a single false: active_ turns the destructor's
 * Restore into a no-op after an early one.
 */
#include "WaitCursor.h"

#include "Logging.h"
#include "UiServices.h"

WaitCursor::WaitCursor() : active_(true) {
    TRACE_OP(4, "WaitCursor::WaitCursor");
    qx::Ui().SetWaitCursor(true);
}

WaitCursor::~WaitCursor() {
    TRACE_OP(4, "WaitCursor::~WaitCursor");
    Restore();
}

void WaitCursor::Restore() {
    TRACE_OP(4, "WaitCursor::Restore");
    if (!active_)
        return;
    active_ = false;
    qx::Ui().SetWaitCursor(false);
}

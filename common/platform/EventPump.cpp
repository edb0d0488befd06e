/*
 * Counts nested pumps in one function-local depth, so that a pump started by an event inside
 * another leaves the busy state set until the outermost ends.
 */
#include "EventPump.h"

#include "Logging.h"

#include <QCoreApplication>

namespace {
int& Depth() {
    static int depth = 0;
    return depth;
}
} // namespace

namespace qx {

bool PumpBusy() {
    TRACE_OP(4, "PumpBusy");
    return Depth() > 0;
}

void PumpEvents() {
    TRACE_OP(4, "PumpEvents");
    if (!QCoreApplication::instance())
        return;
    ++Depth();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --Depth();
}

} // namespace qx

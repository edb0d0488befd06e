/*
 * Keeps repeating Qt timers in a map under ids the caller chooses. Set arms an entry, Qt delivers
 * each expiry to timerEvent, and that looks up the entry by Qt's own timer id and hands the
 * caller's id to the handler. An id counts as active exactly while it has an entry in the map.
 */
#include "TimerTable.h"

#include "Logging.h"

#include <QTimerEvent>
#include <algorithm>

namespace qx {

TimerTable::TimerTable(QObject* owner, Handler handler) : QObject(owner), handler_(std::move(handler)) {
    TRACE_OP(3, "TimerTable::TimerTable");
}

int TimerTable::Interval(int id) const {
    TRACE_OP(4, "TimerTable::Interval");
    const auto found = timers_.find(id);
    // -1 cannot be mistaken for a real delay, since Set stores nothing below 0.
    return found == timers_.end() ? -1 : found->second.milliseconds;
}

bool TimerTable::IsActive(int id) const {
    TRACE_OP(4, "TimerTable::IsActive");
    return timers_.count(id) != 0;
}

bool TimerTable::Kill(int id) {
    TRACE_OP(4, "TimerTable::Kill");
    const auto found = timers_.find(id);
    if (found == timers_.end())
        return false;
    found->second.timer.stop();
    timers_.erase(found);
    return true;
}

void TimerTable::KillAll() {
    TRACE_OP(3, "TimerTable::KillAll");
    for (auto& [id, timer] : timers_)
        timer.timer.stop();
    timers_.clear();
}

void TimerTable::Set(int id, int milliseconds) {
    TRACE_OP(4, "TimerTable::Set");
    Timer& timer = timers_[id];
    timer.milliseconds = std::max(milliseconds, 0);
    // Starting again stops the running timer of the id: its pending expiry never arrives.
    timer.timer.start(timer.milliseconds, this);
}

void TimerTable::timerEvent(QTimerEvent* event) {
    TRACE_OP(4, "TimerTable::timerEvent");
    for (const auto& [id, timer] : timers_) {
        if (timer.timer.timerId() == event->timerId()) {
            const int fired = id; // the handler may kill or re-arm timers
            if (handler_)
                handler_(fired);
            // The handler may have erased the entry the loop stands on, so the loop must end here
            // without advancing.
            return;
        }
    }
    QObject::timerEvent(event);
}

} // namespace qx

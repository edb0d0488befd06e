/*
 * Hands out the clock for waits: an installed one, or a function-local steady clock whose time
 * does not jump when the system time is changed.
 */
#include "WaitClock.h"

#include <thread>

namespace {

class SteadyClock : public qx::WaitClock {
public:
    Duration Now() override {
        return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
    }
    void Sleep(Duration span) override { std::this_thread::sleep_for(span); }
};

qx::WaitClock*& Installed() {
    static qx::WaitClock* installed = nullptr;
    return installed;
}

} // namespace

namespace qx {

// The clock is borrowed and must outlive its installation.
void SetWaitClock(WaitClock* clock) {
    Installed() = clock;
}

WaitClock& TheWaitClock() {
    static SteadyClock steady;
    return Installed() ? *Installed() : steady;
}

} // namespace qx

#pragma once
// A wait clock that moves only when a wait sleeps: a wait then takes no real time, whatever the load
// on the machine, and a test sees each sleep it took.
#include "WaitClock.h"

#include <functional>
#include <vector>

namespace test_support {

class ManualClock : public qx::WaitClock {
public:
    ManualClock() { qx::SetWaitClock(this); }
    ~ManualClock() override { qx::SetWaitClock(nullptr); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    Duration Now() override { return now; }
    void Sleep(Duration span) override {
        sleeps.push_back(span);
        now += span;
        if (afterSleep)
            afterSleep();
    }

    Duration now{1000};
    std::vector<Duration> sleeps;
    std::function<void()> afterSleep; // what the world does while the wait sleeps
};

} // namespace test_support

#pragma once
// The time that waits measure and the sleeps they take. Programs wait on the steady clock; a test
// installs a clock of its own, so that a wait takes no real time and its steps can be checked.
#include <chrono>

namespace qx {

class WaitClock {
public:
    using Duration = std::chrono::milliseconds;

    virtual ~WaitClock() = default;
    // Time since some fixed start.
    virtual Duration Now() = 0;
    virtual void Sleep(Duration span) = 0;
};

// The clock every wait uses; null puts the steady clock back.
void SetWaitClock(WaitClock* clock);
WaitClock& TheWaitClock();

} // namespace qx

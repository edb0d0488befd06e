/*
 * Arms, re-arms and kills timers known by integer ids, and checks which ids reach the handler.
 * Expiries arrive only while the event loop is turned, which the tests do themselves. Where
 * something must happen they wait on a condition with a deadline; where nothing may happen they
 * turn the loop a few times and look again.
 */
#include "EventPump.h"
#include "PlatformTestSupport.h"
#include "TimerTable.h"

#include <QObject>
#include <vector>

namespace {

// Longer than any test can run, however slow the machine: such a timer never fires during one.
constexpr int Day = 24 * 3600 * 1000;

class TimerTableTest : public platformtest::ScriptedFixture {
protected:
    QObject owner;
    std::vector<int> fired;
    // Declared last so that it is destroyed first, while the vector its handler writes to still
    // exists.
    qx::TimerTable timers{&owner, [this](int id) { fired.push_back(id); }};
};

TEST_F(TimerTableTest, ZeroMillisecondsFiresAtTheNextTurnOfTheLoop) {
    timers.Set(7, 0);
    EXPECT_TRUE(fired.empty()) << "arming must not call the handler itself";
    QCoreApplication::processEvents();
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.front(), 7);
}

TEST_F(TimerTableTest, ReArmingAnIdReplacesItsTimer) {
    timers.Set(3, Day);
    timers.Set(3, 0);
    EXPECT_EQ(timers.Interval(3), 0);
    ASSERT_TRUE(platformtest::RunUntil([&] { return !fired.empty(); }));
    timers.Kill(3);
    // Only the new timer ever ran: one id, one table entry.
    EXPECT_EQ(fired.front(), 3);
    EXPECT_FALSE(timers.IsActive(3));

    fired.clear();
    timers.Set(4, 0);
    timers.Set(4, Day); // re-armed before it fired: the immediate expiry never arrives
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTableTest, TimersRepeatUntilKilledAndIdsAreIndependent) {
    timers.Set(1, 5);
    timers.Set(2, Day);
    ASSERT_TRUE(platformtest::RunUntil([&] { return fired.size() >= 3; }));
    EXPECT_TRUE(timers.IsActive(2));
    EXPECT_TRUE(timers.Kill(1));
    // The second call finds no such timer and says so; Interval likewise answers -1 for an id that
    // is gone.
    EXPECT_FALSE(timers.Kill(1));
    for (int id : fired)
        EXPECT_EQ(id, 1);
    const size_t count = fired.size();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(fired.size(), count);
    EXPECT_EQ(timers.Interval(1), -1);
}

TEST_F(TimerTableTest, HandlerMayKillItsOwnTimer) {
    qx::TimerTable* self = nullptr;
    int calls = 0;
    qx::TimerTable once(&owner, [&](int id) {
        ++calls;
        self->Kill(id);
    });
    // The handler needs the table it belongs to, so the pointer is filled in after construction
    // and before any turn of the loop can call it.
    self = &once;
    once.Set(9, 0);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

} // namespace

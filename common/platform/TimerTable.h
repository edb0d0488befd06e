#pragma once
// Window timers kept by numeric id: arming an id again replaces it, 0 ms fires at the next turn of
// the event loop, and a timer repeats until it is killed.
#include <QBasicTimer>
#include <QObject>
#include <functional>
#include <map>

namespace qx {

class TimerTable : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int id)>;

    // The table is a child of its owner and calls the handler with the id of each expiry.
    TimerTable(QObject* owner, Handler handler);

    // Arms (or re-arms) an id; a negative delay counts as 0.
    void Set(int id, int milliseconds);
    // False when the id was not armed.
    bool Kill(int id);
    void KillAll();
    bool IsActive(int id) const;
    // The delay of an armed id, -1 when not armed.
    int Interval(int id) const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Timer {
        QBasicTimer timer;
        int milliseconds = 0;
    };
    Handler handler_;
    std::map<int, Timer> timers_;
};

} // namespace qx

#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class TimedEvent;

// Timed events that fire their handlers on the user-interface thread. The list switches all of them on
// or off at once; each event can also be switched on and off by itself (a handler does so while it runs).
class TimerList : public QObject {
    Q_OBJECT
public:
    explicit TimerList(QObject* parent = nullptr);
    ~TimerList() override;

    bool Active() const { return active_; }
    void setActive(bool active);

private:
    friend class TimedEvent;
    void attach(TimedEvent* e);
    void detach(TimedEvent* e);

    std::vector<TimedEvent*> events_;
    bool active_ = true;
};

// One event of a TimerList. It fires while both it and its list are on and its interval is positive;
// an interval of zero or less never fires.
class TimedEvent {
public:
    TimedEvent(TimerList* list, int intervalMs, std::function<void()> handler);
    ~TimedEvent();
    TimedEvent(const TimedEvent&) = delete;
    TimedEvent& operator=(const TimedEvent&) = delete;

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int Interval() const { return interval_; }
    void setInterval(int intervalMs);
    // The timer is counting towards its next firing.
    bool Running() const;

private:
    friend class TimerList;
    friend class ManualTimers;
    void update();

    TimerList* list_;
    QTimer timer_;
    std::function<void()> handler_;
    int interval_;
    bool enabled_ = true;
    // Under ManualTimers: counting, and the milliseconds left to the next firing.
    bool manualRunning_ = false;
    int remaining_ = 0;
};

// While one exists, timed events do not use the event loop's timers: time passes only through
// advance(), which fires every event that falls due, in order, on the calling thread.
class ManualTimers {
public:
    ManualTimers();
    ~ManualTimers();
    ManualTimers(const ManualTimers&) = delete;
    ManualTimers& operator=(const ManualTimers&) = delete;

    static bool active();
    void advance(qint64 ms);
};

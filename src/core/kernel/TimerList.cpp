/*
 * Drives repeating timed events from one of two clocks: each event's own QTimer, or a millisecond
 * count moved by hand through ManualTimers::advance(). Switching a list or an event, changing an
 * interval and swapping clocks all end in TimedEvent::update(), which works out whether the event
 * should count and brings the clock in use into line. The manualTimers flag and the allEvents()
 * registry are shared by the whole process without a lock, so events are to be used from one
 * thread.
 */
#include "TimerList.h"

#include <algorithm>

namespace {

bool manualTimers = false;

// Every live event, for ManualTimers::advance.
std::vector<TimedEvent*>& allEvents() {
    static std::vector<TimedEvent*> events;
    return events;
}

} // namespace

TimerList::TimerList(QObject* parent) : QObject(parent) {}

TimerList::~TimerList() {
    // An event may outlive its list: with a null list_ its destructor skips detach() and update()
    // finds it not runnable.
    for (TimedEvent* e : events_)
        e->list_ = nullptr;
}

void TimerList::setActive(bool active) {
    active_ = active;
    for (TimedEvent* e : events_)
        e->update();
}

void TimerList::attach(TimedEvent* e) {
    events_.push_back(e);
}

void TimerList::detach(TimedEvent* e) {
    events_.erase(std::remove(events_.begin(), events_.end(), e), events_.end());
}

TimedEvent::TimedEvent(TimerList* list, int intervalMs, std::function<void()> handler)
    : list_(list), handler_(std::move(handler)), interval_(intervalMs) {
    timer_.setSingleShot(false);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (handler_) handler_();
    });
    if (list_) list_->attach(this);
    allEvents().push_back(this);
    update();
}

TimedEvent::~TimedEvent() {
    if (list_) list_->detach(this);
    auto& all = allEvents();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool TimedEvent::Running() const {
    return manualTimers ? manualRunning_ : timer_.isActive();
}

void TimedEvent::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    update();
}

void TimedEvent::setInterval(int intervalMs) {
    if (interval_ == intervalMs) return;
    interval_ = intervalMs;
    update();
}

void TimedEvent::update() {
    const bool run = enabled_ && list_ && list_->Active() && interval_ > 0;
    if (manualTimers) {
        timer_.stop();
        // A fresh start gets a whole interval; an event already counting keeps its time unless the
        // new interval is shorter. With 80 ms left, an interval of 50 cuts it to 50, while 200
        // leaves it at 80.
        if (run && (!manualRunning_ || remaining_ > interval_)) remaining_ = interval_;
        manualRunning_ = run;
        return;
    }
    if (!run) {
        timer_.stop();
        return;
    }
    // QTimer::start() would begin the interval again, so a timer already running at this interval
    // is left alone.
    if (timer_.isActive() && timer_.interval() == interval_) return;
    timer_.start(interval_);
}

ManualTimers::ManualTimers() {
    manualTimers = true;
    for (TimedEvent* e : allEvents()) {
        // Cleared first, so that update() sees a fresh start and gives the event its whole
        // interval.
        e->manualRunning_ = false;
        e->update();
    }
}

ManualTimers::~ManualTimers() {
    manualTimers = false;
    for (TimedEvent* e : allEvents()) {
        e->manualRunning_ = false;
        e->update();
    }
}

bool ManualTimers::active() {
    return manualTimers;
}

// Moves time in steps, each up to the next firing. One event of 30 ms under advance(100) fires at
// 30, 60 and 90 and is left with 20 ms to go. Of events due together, the one created first fires
// first, and the other follows in a step of zero.
void ManualTimers::advance(qint64 ms) {
    for (;;) {
        // The next event to fall due; a handler may switch events on or off, or delete them.
        TimedEvent* next = nullptr;
        for (TimedEvent* e : allEvents())
            if (e->manualRunning_ && (!next || e->remaining_ < next->remaining_)) next = e;
        const qint64 step = next && next->remaining_ <= ms ? next->remaining_ : ms;
        for (TimedEvent* e : allEvents())
            if (e->manualRunning_) e->remaining_ -= static_cast<int>(step);
        ms -= step;
        if (!next || next->remaining_ > 0) return;
        // Rearmed before the handler runs, because the handler may delete the event; nothing
        // touches it afterwards.
        next->remaining_ = next->interval_;
        if (next->handler_) next->handler_();
    }
}

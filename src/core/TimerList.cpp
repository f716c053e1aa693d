/*
 * Runs periodic callbacks that can be switched on and off together. A TimedEvent attaches itself
 * to its list when built and detaches when destroyed; setActive makes the attached events work out
 * again whether their timers run. The list does not own them.
 */
#include "TimerList.h"

#include <algorithm>

TimerList::TimerList(QObject* parent) : QObject(parent) {}

TimerList::~TimerList() {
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
    update();
}

TimedEvent::~TimedEvent() {
    if (list_) list_->detach(this);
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
    if (!run) {
        timer_.stop();
        return;
    }
    // A timer already running at this interval is left alone, because start would begin the wait
    // again and put off the next call.
    if (timer_.isActive() && timer_.interval() == interval_) return;
    timer_.start(interval_);
}

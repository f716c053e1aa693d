#include "FixedClock.h"

#include "Clock.h"

FixedClock::FixedClock(const QDateTime& moment) : wasFixed_(Clock::isFixed()), previous_(Clock::now()) {
    Clock::setFixed(moment);
}

FixedClock::~FixedClock() {
    if (wasFixed_)
        Clock::setFixed(previous_);
    else
        Clock::reset();
}

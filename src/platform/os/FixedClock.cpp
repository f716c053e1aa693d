/*
 * Restoring the saved state on destruction lets fixings nest, provided they end in reverse order
 * of creation.
 */
#include "FixedClock.h"

#include "Clock.h"

namespace os {

FixedClock::FixedClock(const QDateTime& moment) : wasFixed_(Clock::isFixed()), previous_(Clock::now()) {
    Clock::setFixed(moment);
}

FixedClock::~FixedClock() {
    if (wasFixed_)
        Clock::setFixed(previous_);
    else
        Clock::reset();
}

} // namespace os

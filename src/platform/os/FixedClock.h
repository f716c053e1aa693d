#pragma once

#include <QDateTime>

namespace os {

// Fixes the clock for the life of the object, then puts back what was there before.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& moment);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    bool wasFixed_;
    QDateTime previous_;
};

} // namespace os

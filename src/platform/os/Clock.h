#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace os {

// The one source of "today" and "now". Runs on the system clock unless a test fixes it.
class Clock {
public:
    static QDateTime now();
    static QDate today();
    static QTime time();

    // From here on every reading returns this moment (it does not advance).
    static void setFixed(const QDateTime& moment);
    // Back to the system clock.
    static void reset();
    static bool isFixed();
};

} // namespace os

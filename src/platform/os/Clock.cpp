/*
 * Readings come from one mutex-guarded moment whose invalid state means the system clock runs, so
 * setFixed() with an invalid moment acts as reset().
 */
#include "Clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace os {

namespace {

QMutex mutex;
QDateTime fixed;

} // namespace

QDateTime Clock::now() {
    QMutexLocker lock(&mutex);
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

// Separate today() and time() calls can straddle midnight; take both from one now() when they must
// match.
QDate Clock::today() {
    return now().date();
}

QTime Clock::time() {
    return now().time();
}

void Clock::setFixed(const QDateTime& moment) {
    QMutexLocker lock(&mutex);
    fixed = moment;
}

void Clock::reset() {
    setFixed(QDateTime());
}

bool Clock::isFixed() {
    QMutexLocker lock(&mutex);
    return fixed.isValid();
}

} // namespace os

/*
 * Takes the date pattern from a process-wide override when one is set, otherwise from the system
 * locale. An empty override means none, which is how reset() works.
 */
#include "RegionalDateFormat.h"

#include "Clock.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

namespace os {

namespace {

QMutex mutexRegionalDateFormat;
QString overridden;

} // namespace

QString RegionalDateFormat::shortFormat() {
    {
        // Released before the locale is asked. The mutex is not recursive, so do not call
        // setOverride() while holding it.
        QMutexLocker lock(&mutexRegionalDateFormat);
        if (!overridden.isEmpty()) return overridden;
    }
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QString RegionalDateFormat::format(const QDate& date) {
    return QLocale::system().toString(date, shortFormat());
}

QString RegionalDateFormat::today() {
    return format(Clock::today());
}

void RegionalDateFormat::setOverride(const QString& format) {
    QMutexLocker lock(&mutexRegionalDateFormat);
    overridden = format;
}

void RegionalDateFormat::reset() {
    setOverride(QString());
}

} // namespace os

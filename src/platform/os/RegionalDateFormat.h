#pragma once

#include <QDate>
#include <QString>

namespace os {

// The short date format of the system's regional settings, which the program writes and reads dates
// with. Tests may set another format in its place.
class RegionalDateFormat {
public:
    // A Qt date format string such as "dd/MM/yyyy".
    static QString shortFormat();
    // The date written in that format.
    static QString format(const QDate& date);
    // Today (from Clock) written in that format.
    static QString today();

    static void setOverride(const QString& format);
    // Back to the system's format.
    static void reset();
};

} // namespace os

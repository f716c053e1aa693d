#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// Texts of the settings windows, without widgets.

// A typed number as the configuration stores it: no thousands separator, the given decimal separator, at
// most two decimals (rounded half away from zero) and no trailing zeros; "," and "." are both read as the
// decimal point. Zero gives "0"; an empty or unreadable text gives an empty text.
QString configNumberText(const QString& typed, QChar decimalPoint);
// The same with the locale's decimal separator.
QString configNumberText(const QString& typed);

// The text without one trailing backslash.
QString withoutTrailingBackslash(const QString& text);

// "major.minor." followed by the day, month and two-digit year of the date: "7.2.0.0" on 08/09/2005
// gives "7.2.080905". A version without a minor part keeps what it has.
QString versionWithDate(const QString& fileVersion, const QDate& date);

// The date of the running program's file.
QDate programFileDate();

#pragma once

#include "Money.h"

#include <QLocale>
#include <QString>
#include <QVariant>

namespace report {

// Display formats of report fields. Numbers take masks such as "#,##0.00" (sections
// "positive;negative;zero", '0' a digit always shown, '#' a digit shown when needed, ',' grouping,
// '.' the decimal point, text in quotes kept as is); the locale gives the separators, so pt-BR
// shows 1.234,56. Dates and times take Qt formats such as "dd/MM/yyyy".
class DisplayFormat {
public:
    static QString format(const QVariant& value, const QString& mask, const QLocale& locale);
    static QString formatNumber(double value, const QString& mask, const QLocale& locale);
    // An amount as formatNumber gives it, its digits taken exactly from the amount.
    static QString formatAmount(db::Money value, const QString& mask, const QLocale& locale);
    static bool isNumeric(const QVariant& value);
    // The digits of |value| rounded half away from zero at `decimals` places, from the 15
    // significant digits the user sees (1.005 gives 1.01).
    static void roundDecimal(double value, int decimals, QString& integerDigits, QString& fractionDigits);
};

} // namespace report

#include "AmountText.h"

namespace ui {

AmountValidator::AmountValidator(int decimals, QObject* parent) : QValidator(parent), decimals_(decimals) {}

QValidator::State AmountValidator::validate(QString& input, int&) const {
    bool comma = false;
    int whole = 0;
    int fraction = 0;
    for (const QChar c : input) {
        if (c.isDigit() && c.unicode() < 128) {
            if (comma) {
                if (++fraction > decimals_) return Invalid;
            } else if (++whole > kMaxWholeDigits) {
                return Invalid;
            }
        } else if (c == QLatin1Char(',')) {
            if (comma || decimals_ == 0) return Invalid;
            comma = true;
        } else if (c == QLatin1Char('.')) {
            if (comma) return Invalid;
        } else {
            return Invalid;
        }
    }
    return Acceptable;
}

QVariant amountFromText(const QString& text) {
    QString t = text.trimmed();
    bool negative = t.startsWith(QLatin1Char('-'));
    if (negative) t.remove(0, 1);
    // Without a comma, one "." followed by one or two digits is the decimal point ("12.5");
    // any other "." groups thousands ("1.234" and "1.234,56").
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const bool dotIsDecimal = !t.contains(QLatin1Char(',')) && dot >= 0 &&
                              dot == t.lastIndexOf(QLatin1Char('.')) && t.size() - dot - 1 >= 1 &&
                              t.size() - dot - 1 <= 2;
    QString number;
    bool any = false;
    for (const QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            any = true;
        } else if (c == QLatin1Char(',') || (c == QLatin1Char('.') && dotIsDecimal)) {
            number += QLatin1Char('.');
        }
    }
    if (!any) return {};
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok) return {};
    return negative ? -v : v;
}

WholeNumberValidator::WholeNumberValidator(qint64 maximum, QObject* parent)
    : QValidator(parent), maximum_(maximum) {}

QValidator::State WholeNumberValidator::validate(QString& input, int&) const {
    for (const QChar c : input)
        if (!c.isDigit() || c.unicode() >= 128) return Invalid;
    if (input.isEmpty()) return Acceptable;
    bool ok = false;
    const qulonglong v = input.toULongLong(&ok);
    if (!ok || v > qulonglong(maximum_)) return Invalid;
    return Acceptable;
}

} // namespace ui

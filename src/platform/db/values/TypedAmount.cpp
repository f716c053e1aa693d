/*
 * Reads a user's typed text into an exact whole number plus a count of decimals, and a Money
 * derived from both. readTypedAmount() first rejects foreign characters, then takes one of three
 * paths: a comma, no separator, or dots that may be groups or a decimal point. On each path
 * sized() checks the digit count before amount() accumulates digits, which keeps the 64-bit sum
 * from overflowing. Text that more typing could complete is Partial, so it can be told apart from
 * Invalid while the user types.
 */
#include "TypedAmount.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace db {

namespace {

using State = TypedAmount::State;

// ASCII digits only: QChar::isDigit() also accepts digits of other scripts, which the subtraction
// of '0' in amount() would turn into wrong values.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

enum class Grouping { Complete, Open, Bad };

// Thousands groups: "1.500.000" is complete, "1.500.0" open (more digits complete it), "1.5000" bad.
Grouping groupingOf(QStringView whole) {
    const QList<QStringView> groups = whole.split(QLatin1Char('.'));
    const QStringView first = groups.first();
    // A leading zero cannot start a grouped number, so "0.500" is Bad here rather than 500.
    if (first.isEmpty() || first.size() > 3 || first.front() == QLatin1Char('0')) return Grouping::Bad;
    for (qsizetype i = 1; i + 1 < groups.size(); ++i)
        if (groups[i].size() != 3) return Grouping::Bad;
    const qsizetype last = groups.last().size();
    if (last > 3) return Grouping::Bad;
    return last == 3 ? Grouping::Complete : Grouping::Open;
}

// Counts digits without the dots, so "1.500.000" uses 7 of the allowed whole digits; leading zeros
// count too.
qsizetype digitCount(QStringView s) {
    return std::count_if(s.begin(), s.end(), isDigit);
}

// Dots in `whole` are skipped: "1.500" and "25" give exact 150025 with 2 decimals, that is
// 1500,25. The caller must have checked the length first.
TypedAmount amount(bool negative, QStringView whole, QStringView fraction) {
    qint64 v = 0;
    for (QStringView part : {whole, fraction})
        for (QChar c : part)
            if (isDigit(c)) v = v * 10 + (c.unicode() - '0');
    TypedAmount r;
    r.state = State::Amount;
    r.exact = negative ? -v : v;
    r.decimals = int(fraction.size());
    r.value = Money::fromScaled(r.exact, -r.decimals);
    return r;
}

} // namespace

// With 8 decimals at most 10 whole digits are taken; with 2 decimals the cap is 14.
int AmountFormat::wholeDigitsTaken() const {
    const int places = std::clamp(decimals, 0, kMaxDecimals);
    // 14 whole digits and 4 decimals still fit in Money; 18 digits in the exact amount.
    return std::clamp(wholeDigits, 1, std::min(14, 18 - places));
}

double TypedAmount::toDouble() const {
    // the decimal text converted once, correctly rounded
    const std::string s = std::to_string(exact) + "e-" + std::to_string(decimals);
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

TypedAmount readTypedAmount(const QString& text, const AmountFormat& format) {
    const int decimals = std::clamp(format.decimals, 0, AmountFormat::kMaxDecimals);
    const int wholeDigits = format.wholeDigitsTaken();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    QStringView body(trimmed);
    const bool negative = body.front() == QLatin1Char('-');
    if (negative) {
        if (!format.negative) return {State::Invalid, {}};
        body = body.mid(1);
    }
    if (body.isEmpty()) return {State::Partial, {}};
    for (QChar c : body)
        if (!isDigit(c) && c != QLatin1Char('.') && c != QLatin1Char(',')) return {State::Invalid, {}};

    // Gives a final result, or nothing when the caller may go on to amount(). Too many digits
    // outrank Partial, since more typing cannot shorten the number.
    auto sized = [&](QStringView whole, State state) -> std::optional<TypedAmount> {
        if (digitCount(whole) > wholeDigits) return TypedAmount{State::TooLong, {}};
        if (state != State::Amount) return TypedAmount{state, {}};
        return std::nullopt;
    };

    const qsizetype comma = body.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QStringView whole = body.left(comma);
        const QStringView fraction = body.mid(comma + 1);
        // Surplus decimals are refused, not rounded: with two decimals, "1,234" is Invalid.
        if (decimals == 0 || fraction.contains(QLatin1Char(',')) || fraction.contains(QLatin1Char('.')) ||
            fraction.size() > decimals)
            return {State::Invalid, {}};
        // The comma closes the whole part, so an open group such as "1.5,25" can no longer be
        // completed.
        if (whole.contains(QLatin1Char('.')) && groupingOf(whole) != Grouping::Complete)
            return {State::Invalid, {}};
        if (whole.isEmpty() && fraction.isEmpty()) return {State::Partial, {}};
        if (const auto r = sized(whole, State::Amount)) return *r;
        return amount(negative, whole, fraction);
    }

    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        if (const auto r = sized(body, State::Amount)) return *r;
        return amount(negative, body, {});
    }
    // One "." followed by one or two digits is the decimal point.
    const bool oneDot = body.lastIndexOf(QLatin1Char('.')) == dot;
    const qsizetype after = body.size() - dot - 1;
    // Tested before grouping: "1.50" is 1,50, while one more zero makes "1.500", which is 1500.
    if (oneDot && after >= 1 && after <= std::min(2, decimals)) {
        if (const auto r = sized(body.left(dot), State::Amount)) return *r;
        return amount(negative, body.left(dot), body.mid(dot + 1));
    }
    switch (groupingOf(body)) {
    case Grouping::Complete:
        if (const auto r = sized(body, State::Amount)) return *r;
        return amount(negative, body, {});
    case Grouping::Open:
        // Dereferencing is fine because sized() returns a result for every state except Amount.
        return *sized(body, State::Partial);
    case Grouping::Bad:
        break;
    }
    // "1234." on its way to "1234.5".
    if (oneDot && after == 0 && decimals > 0) return *sized(body.left(dot), State::Partial);
    return {State::Invalid, {}};
}

} // namespace db

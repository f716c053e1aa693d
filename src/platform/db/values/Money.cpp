/*
 * Does exact decimal arithmetic on amounts kept as a 64-bit count of ten-thousandths. Products,
 * quotients and scalings are worked out in 128 bits, rounded, and narrowed back, so a result that
 * does not fit throws instead of wrapping around. Doubles and texts come in as decimal digits
 * through unitsOf, which keeps binary error out of the amounts. Rounding is half away from zero,
 * except in the two half-even operations.
 */
#include "Money.h"

#include "DbError.h"

#include <charconv>
#include <cmath>
#include <string>

namespace db {

namespace {

using Wide = __int128;

// The last entry is 10^18, the largest power of ten that fits in 64 bits, so a shift has to be
// checked against 18 before it is used as an index.
constexpr qint64 kPow10[] = {1,
                             10,
                             100,
                             1000,
                             10000,
                             100000,
                             1000000,
                             10000000,
                             100000000,
                             1000000000,
                             10000000000,
                             100000000000,
                             1000000000000,
                             10000000000000,
                             100000000000000,
                             1000000000000000,
                             10000000000000000,
                             100000000000000000,
                             1000000000000000000};

[[noreturn]] void outOfRange() {
    throw DbError(QString::fromUtf8("Valor fora do intervalo permitido."), 0, 0, DbError::kOutOfRangeState);
}

qint64 narrow(Wide v) {
    if (v > Wide(INT64_MAX) || v < Wide(INT64_MIN)) outOfRange();
    return qint64(v);
}

// n / d rounded half away from zero; d > 0.
Wide divideRounded(Wide n, Wide d) {
    // Division cuts toward zero and the remainder takes the sign of n, so the size of the
    // remainder is compared and the step follows n: -25 / 10 gives -2, remainder -5, and ends at
    // -3.
    const Wide q = n / d;
    const Wide r = n % d;
    if (2 * (r < 0 ? -r : r) >= d) return n < 0 ? q - 1 : q + 1;
    return q;
}

// n / d rounded half to even; d > 0.
Wide divideHalfEven(Wide n, Wide d) {
    Wide q = n / d;
    const Wide r = n % d;
    const Wide twice = 2 * (r < 0 ? -r : r);
    // An exact half moves only when the quotient is odd: 25 / 10 stays 2, while 35 / 10 goes from
    // 3 to 4.
    if (twice > d || (twice == d && q % 2 != 0)) q += n < 0 ? -1 : 1;
    return q;
}

// Ten-thousandths of a / b (both in ten-thousandths), rounded by `round`.
Wide moneyQuotient(qint64 a, qint64 b, Wide (*round)(Wide, Wide)) {
    if (b == 0) throw DbError(QString::fromUtf8("Divisão por zero."));
    // Dividing two counts cancels their scale, so it is put back first: 1 / 3 is 100000000 /
    // 30000, which gives 3333, or 0.3333.
    Wide n = Wide(a) * Money::kOne;
    Wide d = b;
    // Both rounding functions need a positive divisor, so its sign moves to the numerator.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return round(n, d);
}

// Ten-thousandths of digits * 10^exponent, rounded half away from zero; false when out of range.
bool unitsOf(bool negative, const std::string& digits, int exponent, qint64& out) {
    // Digits 123456 with exponent -5 (1.23456) give shift -1, so five are used: 12345, and the
    // dropped 6 makes it 12346, or 1.2346.
    const int shift = exponent + Money::kDecimals;
    Wide v = 0;
    const int used = shift >= 0 ? int(digits.size()) : int(digits.size()) + shift;
    for (int i = 0; i < used; ++i) {
        v = v * 10 + (digits[size_t(i)] - '0');
        // Checked at each digit, so a text of any length stops long before 128 bits could
        // overflow.
        if (v > Wide(INT64_MAX)) return false;
    }
    for (int i = 0; i < shift; ++i) {
        v *= 10;
        if (v > Wide(INT64_MAX)) return false;
    }
    // When used is negative the value is below a tenth of a unit and stays zero; at zero, the
    // first digit alone decides the rounding.
    if (used >= 0 && used < int(digits.size()) && digits[size_t(used)] >= '5') ++v;
    if (v > Wide(INT64_MAX)) return false;
    out = qint64(negative ? -v : v);
    return true;
}

const bool registered = [] {
    QMetaType::registerConverter<Money, double>(&Money::toDouble);
    QMetaType::registerConverter<Money, QString>([](const Money& m) { return m.toString(); });
    return true;
}();

} // namespace

Money Money::fromScaled(qint64 value, int scale) {
    // 1250 at scale -2 gives shift 2 and 125000 units, which is 12.5.
    const int shift = scale + kDecimals;
    if (shift >= 0) {
        if (shift > 18) {
            // Zero fits at any scale, while any other value times 10^19 or more is beyond 64 bits.
            if (value == 0) return {};
            outOfRange();
        }
        return fromUnits(narrow(Wide(value) * kPow10[shift]));
    }
    if (-shift > 18) return {};
    return fromUnits(qint64(divideRounded(value, kPow10[-shift])));
}

Money Money::fromDouble(double value) {
    if (!std::isfinite(value)) outOfRange();
    if (value == 0) return {};
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string s(buf, res.ptr); // [-]d.ddde[+-]xx
    const bool negative = s[0] == '-';
    const size_t e = s.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    int exp10 = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp10);
    qint64 units = 0;
    // The exponent belongs to the first digit and unitsOf wants that of the last: 12.5 is
    // 1.25e+01, so 125 goes in with 1 - 3 + 1 = -1.
    if (!unitsOf(negative, digits, exp10 - int(digits.size()) + 1, units)) outOfRange();
    return fromUnits(units);
}

std::optional<Money> Money::fromStoredText(const QString& text) {
    QString s = text.trimmed();
    if (s.contains(',')) {
        s.remove('.');
        s.replace(',', '.');
    }
    bool negative = false;
    if (s.startsWith('-') || s.startsWith('+')) {
        negative = s.startsWith('-');
        s.remove(0, 1);
    }
    const qsizetype dot = s.indexOf('.');
    const QString whole = dot < 0 ? s : s.left(dot);
    const QString fraction = dot < 0 ? QString() : s.mid(dot + 1);
    // An empty text, a lone sign or a lone separator is no number, but ",5" and "5," are read.
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    std::string digits;
    for (const QString& part : {whole, fraction})
        for (QChar c : part) {
            // Also refuses a second dot, a second sign and an exponent.
            if (c < '0' || c > '9') return std::nullopt;
            digits += char(c.unicode());
        }
    qint64 units = 0;
    // Out of range gives no value here instead of an error, leaving the choice to the caller.
    if (!unitsOf(negative, digits, -int(fraction.size()), units)) return std::nullopt;
    return fromUnits(units);
}

qint64 Money::scaledTo(int decimals) const {
    const int shift = decimals - kDecimals;
    if (shift >= 0) {
        if (shift > 18) {
            if (units_ == 0) return 0;
            outOfRange();
        }
        return narrow(Wide(units_) * kPow10[shift]);
    }
    if (-shift > 18) return 0;
    // 12.5 to 0 decimals is 125000 / 10000, an exact half, and gives 13.
    return qint64(divideRounded(units_, kPow10[-shift]));
}

Money Money::rounded(int decimals) const {
    if (decimals >= kDecimals) return *this;
    const int shift = kDecimals - decimals;
    if (shift > 18) return {};
    // Multiplying back keeps the result in ten-thousandths; rounding up near the limit can leave
    // 64 bits, hence narrow.
    return fromUnits(narrow(divideRounded(units_, kPow10[shift]) * kPow10[shift]));
}

QString Money::toString(int decimals) const {
    // A negative count asks for the shortest text: 125000 units give "12,5", while 2 decimals give
    // "12,50".
    const int places = decimals < 0 ? kDecimals : decimals;
    const qint64 v = decimals < 0 ? units_ : scaledTo(decimals);
    const bool negative = v < 0;
    // Magnitude as unsigned so INT64_MIN has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(v) : quint64(v);
    QString digits = QString::number(magnitude);
    // Ensures a digit before the comma: 500 units become "00500", then "0,05".
    while (digits.size() <= places)
        digits.prepend('0');
    QString whole = digits.left(digits.size() - places);
    QString fraction = digits.right(places);
    if (decimals < 0)
        while (fraction.endsWith('0'))
            fraction.chop(1);
    QString out = fraction.isEmpty() ? whole : whole + ',' + fraction;
    return negative && (magnitude != 0) ? '-' + out : out;
}

Money Money::operator-() const {
    // The lowest 64-bit value has no positive counterpart, so the sign changes in 128 bits and
    // narrow throws.
    return fromUnits(narrow(-Wide(units_)));
}
Money Money::operator+(Money o) const {
    return fromUnits(narrow(Wide(units_) + o.units_));
}
Money Money::operator-(Money o) const {
    return fromUnits(narrow(Wide(units_) - o.units_));
}
Money Money::operator*(Money o) const {
    // A product of two counts carries the scale twice, so one is divided out: 25000 * 10100 /
    // 10000 is 25250, or 2.525.
    return fromUnits(narrow(divideRounded(Wide(units_) * o.units_, kOne)));
}
Money Money::operator/(Money o) const {
    return fromUnits(narrow(moneyQuotient(units_, o.units_, divideRounded)));
}

Money Money::timesHalfEven(Money o) const {
    // 0.0001 times 0.5 is half a unit and gives 0 here, where operator* gives 0.0001.
    return fromUnits(narrow(divideHalfEven(Wide(units_) * o.units_, kOne)));
}
Money Money::dividedHalfEven(Money o) const {
    // 0.0001 / 2 gives 0 and 0.0003 / 2 gives 0.0002, since a half goes to the even neighbour.
    return fromUnits(narrow(moneyQuotient(units_, o.units_, divideHalfEven)));
}

} // namespace db

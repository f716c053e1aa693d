#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <optional>

namespace db {

// An amount as a whole number of ten-thousandths: NUMERIC values of up to four decimals are read,
// computed and bound through it without a binary double. Overflow throws a range error (DbError).
class Money {
public:
    static constexpr int kDecimals = 4;
    static constexpr qint64 kOne = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) {
        Money m;
        m.units_ = units;
        return m;
    }
    // value * 10^scale (a NUMERIC as stored: 1250 at scale -2 is 12,50); more than four decimals are
    // rounded half away from zero.
    static Money fromScaled(qint64 value, int scale);
    static Money fromInt(qint64 whole) { return fromScaled(whole, 0); }
    // The decimal value the double stands for (its shortest text: 1.005 is 1,005, not 1,00499...);
    // NaN, infinity and values out of range throw.
    static Money fromDouble(double value);
    // A number text the program stored or made (a setting, a column read as text, an XML value), never a
    // user's: "1.234,56", "1234,56", "1234.56", "-0,5" ("1.500" is 1,5); more than four decimals round
    // half away from zero. Empty when the text is not a number or out of range. What a user types
    // becomes an amount only through db::readTypedAmount.
    static std::optional<Money> fromStoredText(const QString& text);

    constexpr qint64 units() const { return units_; }
    // The value times 10^decimals as a whole number, rounded half away from zero.
    qint64 scaledTo(int decimals) const;
    // Rounded half away from zero to `decimals` places (negative: tens, hundreds...).
    Money rounded(int decimals) const;
    // For display scaling and charts only.
    double toDouble() const { return double(units_) / double(kOne); }
    // Comma as decimal separator, no grouping; decimals < 0 gives the shortest exact text.
    QString toString(int decimals = -1) const;

    Money operator-() const;
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    // Products and quotients are rounded half away from zero to four decimals.
    Money operator*(Money o) const;
    Money operator/(Money o) const;
    // The same with halves to even at the fourth decimal (0,00005 -> 0,0000; 0,00015 -> 0,0002).
    Money timesHalfEven(Money o) const;
    Money dividedHalfEven(Money o) const;
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }

    constexpr bool operator==(const Money&) const = default;
    constexpr auto operator<=>(const Money&) const = default;

private:
    qint64 units_ = 0;
};

// Whether a NUMERIC of this scale is held as Money (up to four decimals).
constexpr bool isMoneyScale(int scale) {
    return scale < 0 && scale >= -Money::kDecimals;
}

} // namespace db

Q_DECLARE_METATYPE(db::Money)

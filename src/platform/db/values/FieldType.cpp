/*
 * Converts values between the forms a field holds, the text shown for them and the whole numbers
 * of scaled columns. toFieldValue chooses a converter by column type and scale, and the converter
 * then branches on the type the QVariant really carries, with Money tested ahead of that switch.
 * Doubles are turned into decimals by their shortest text instead of their binary value, so a
 * typed half rounds as a person expects. The numeric and date converters throw a DbError naming
 * the field, and a value out of range is told apart from one that is not a number.
 */
#include "FieldType.h"

#include "DbError.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace db::convert {

namespace {

[[noreturn]] void bad(const QVariant& v, const QString& name, const char* what) {
    // All three texts go into one arg call, so a "%2" inside the value is not taken for a
    // placeholder.
    throw DbError(
        QString("'%1' não é %2 válido para o campo %3.").arg(v.toString(), QString::fromUtf8(what), name));
}

[[noreturn]] void outOfRange(const QString& name) {
    // The state is what lets toMoney and toScaled recognise this error through isOutOfRange() and
    // word it again with the field's name.
    throw DbError(QString::fromUtf8("Valor fora do intervalo para o campo %1.").arg(name), 0, 0,
                  DbError::kOutOfRangeState);
}

// Compares meta types because a custom type gets its id at run time, so it cannot be a case label
// in the switches below.
bool isMoney(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Money>();
}

// Largest magnitude a double may have to become a 64-bit whole number.
constexpr double kInt64Limit = 9.2233720368547748e18;

// A number text the program stored or made, for a double: "1.234,56" and "1234,56" (Brazilian) or
// "1234.56". Never a user's text: bound inputs read that through db::readTypedAmount.
QString storedNumberText(QString s) {
    s = s.trimmed();
    // A comma marks the Brazilian form, in which dots only group thousands. Without one the dot is
    // the decimal point, so "1.234" is a little over one, not 1234.
    if (s.contains(',')) {
        s.remove('.');
        s.replace(',', '.');
    }
    return s;
}

} // namespace

QString numberText(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), value);
    QString s = QString::fromLatin1(buf, int(res.ptr - buf));
    // to_chars picks the exponent form when it is shorter, so 100000 arrives as 1e+05. Ten fixed
    // places are written instead, and the zeros go before the dot: "100000.0000000000" becomes
    // "100000." and then "100000". Removing the dot first would let the zeros of the whole part go
    // too.
    if (s.contains('e') || s.contains('E'))
        s = QString::number(value, 'f', 10)
                .remove(QRegularExpression("0+$"))
                .remove(QRegularExpression("\\.$"));
    s.replace('.', ',');
    return s;
}

QVariant shownValue(const QVariant& v) {
    if (isMoney(v)) return v.value<Money>().toDouble();
    return v;
}

qint64 scaleDecimal(double value, int decimals) {
    // Tested before any digit is gathered, since the 64-bit total would overflow. NaN needs its
    // own test because it compares false with the limit.
    if (!std::isfinite(value) || std::fabs(value) * std::pow(10.0, decimals) >= kInt64Limit)
        throw DbError(QString::fromUtf8("Valor fora do intervalo permitido."), 0, 0,
                      DbError::kOutOfRangeState);
    // Fast path: far from a half, the binary value rounds the same way as its decimal text.
    if (decimals >= 0 && decimals <= 9) {
        static const double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        const double x = value * powers[decimals];
        // Near 1e15 neighbouring doubles are 0.125 apart, too coarse to judge the distance to a
        // half. 1.005 at 2 decimals gives about 100.49999999999999, too close to a half, and goes
        // on to the text below.
        if (std::fabs(x) < 1e15) {
            const double frac = std::fabs(x - std::trunc(x));
            if (std::fabs(frac - 0.5) > 1e-6) return qint64(std::llround(x));
        }
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    // d.ddddde[+-]xx
    std::string s(buf, res.ptr);
    const bool neg = s[0] == '-';
    if (neg) s.erase(0, 1);
    const size_t e = s.find('e');
    int exp = 0;
    // from_chars does not accept a leading plus sign, so it is stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    // value = 0.digits * 10^(exp+1); keep digits up to position exp+1+decimals
    const int keep = exp + 1 + decimals;
    // 1.005 at 2 decimals has digits 1005 and exponent 0, so 3 digits are kept: 100, and the next
    // digit, 5, makes it 101. A negative count means the first digit lies beyond the rounding
    // digit, so the value is under a tenth of a unit.
    if (keep < 0) return 0;
    qint64 whole = 0;
    // Positions past the last digit count as zeros.
    for (int i = 0; i < keep; ++i)
        whole = whole * 10 + (i < int(digits.size()) ? digits[size_t(i)] - '0' : 0);
    if (keep < int(digits.size()) && digits[size_t(keep)] >= '5') ++whole;
    // The sign returns after rounding, which makes a half go away from zero on both sides.
    return neg ? -whole : whole;
}

QString scaledText(qint64 value, int scale) {
    if (scale >= 0) return QString::number(value);
    const bool neg = value < 0;
    QString digits = QString::number(neg ? -(value) : value);
    const int dec = -scale;
    // Leaves at least one digit before the comma: 5 at scale -2 is padded to "005" and gives
    // "0,05".
    while (digits.size() <= dec)
        digits.prepend('0');
    QString s = digits.left(digits.size() - dec) + ',' + digits.right(dec);
    return neg ? '-' + s : s;
}

qint64 toInt64(const QVariant& v, const QString& name) {
    if (isMoney(v)) return v.value<Money>().scaledTo(0);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= kInt64Limit) outOfRange(name);
        return qint64(std::llround(d));
    }
    case QMetaType::QString: {
        bool ok = false;
        const QString s = v.toString().trimmed();
        qint64 r = s.toLongLong(&ok);
        if (ok) return r;
        const QString digits = s.startsWith('-') || s.startsWith('+') ? s.mid(1) : s;
        if (!digits.isEmpty() &&
            std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
            outOfRange(name); // a whole number beyond 64 bits
        // Text with decimals passes only when they are zero: "12,00" gives 12 and "12,50" is
        // refused. A double is rounded instead, so 12.5 gives 13.
        const double d = storedNumberText(s).toDouble(&ok);
        if (ok && !std::isfinite(d)) outOfRange(name);
        if (ok && std::fabs(d) >= kInt64Limit) outOfRange(name);
        if (ok && d == std::floor(d)) return qint64(d);
        bad(v, name, "um valor inteiro");
    }
    default: {
        bool ok = false;
        qint64 r = v.toLongLong(&ok);
        if (!ok) bad(v, name, "um valor inteiro");
        return r;
    }
    }
}

double toDouble(const QVariant& v, const QString& name) {
    if (isMoney(v)) return v.value<Money>().toDouble();
    bool ok = false;
    // QVariant's own conversion of a string does not read the decimal comma, so texts go through
    // storedNumberText first.
    const double d =
        v.typeId() == QMetaType::QString ? storedNumberText(v.toString()).toDouble(&ok) : v.toDouble(&ok);
    if (!ok) bad(v, name, "um valor numérico");
    if (!std::isfinite(d)) outOfRange(name);
    return d;
}

Money toMoney(const QVariant& v, const QString& name) {
    if (isMoney(v)) return v.value<Money>();
    try {
        switch (v.typeId()) {
        case QMetaType::QString:
            // Plain digits are read exactly. A text this refuses, such as "1e3" or an amount too
            // large, goes through a double, which either converts it or throws the fitting error.
            if (const auto m = Money::fromStoredText(v.toString())) return *m;
            return Money::fromDouble(toDouble(v, name));
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return Money::fromInt(v.toLongLong());
        default:
            return Money::fromDouble(toDouble(v, name));
        }
    } catch (const DbError& e) {
        // Money's own error does not know the field, so it is thrown again with the name.
        if (e.isOutOfRange()) outOfRange(name);
        throw;
    }
}

qint64 toScaled(const QVariant& v, int decimals, const QString& name) {
    try {
        // Money keeps four decimals, so a column with more takes its digits from the double
        // directly; a value that is Money already has no further digits to lose.
        if (decimals <= Money::kDecimals || isMoney(v)) return toMoney(v, name).scaledTo(decimals);
        return scaleDecimal(toDouble(v, name), decimals);
    } catch (const DbError& e) {
        if (e.isOutOfRange()) outOfRange(name);
        throw;
    }
}

QDate toDate(const QVariant& v, const QString& name) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        // The first format that gives a valid date wins, so the order decides how a text is read:
        // day before month whenever slashes are used.
        for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd/MM/yy", "dd.MM.yyyy"}) {
            QDate d = QDate::fromString(s, f);
            if (d.isValid()) {
                // Qt reads a two-digit year as 19yy. Years before 1950 move on a century, so 24
                // becomes 2024 and 75 stays 1975.
                if (QString(f) == "dd/MM/yy" && d.year() < 1950) d = d.addYears(100);
                return d;
            }
        }
        bad(v, name, "uma data");
    }
    default:
        bad(v, name, "uma data");
    }
}

QTime toTime(const QVariant& v, const QString& name) {
    switch (v.typeId()) {
    case QMetaType::QTime:
        return v.toTime();
    case QMetaType::QDateTime:
        return v.toDateTime().time();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        for (const char* f : {"hh:mm:ss", "hh:mm", "h:mm", "hh:mm:ss.zzz"}) {
            const QTime t = QTime::fromString(s, f);
            if (t.isValid()) return t;
        }
        bad(v, name, "uma hora");
    }
    default:
        bad(v, name, "uma hora");
    }
}

QDateTime toDateTime(const QVariant& v, const QString& name) {
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        for (const char* f :
             {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss"}) {
            const QDateTime d = QDateTime::fromString(s, f);
            if (d.isValid()) return d;
        }
        // A text without a time is taken as midnight of its date; toDate throws if it is not a
        // date either.
        return QDateTime(toDate(v, name), QTime(0, 0));
    }
    default:
        bad(v, name, "uma data e hora");
    }
}

bool toBool(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        // Other text, an empty one included, counts as false and raises no error.
        return s == "S" || s == "T" || s == "TRUE" || s == "1" || s == "Y";
    }
    return v.toBool();
}

QVariant toFieldValue(const QVariant& v, FieldType type, int scale, const QString& name) {
    // NULL stays NULL for each type; past this point the numeric and date converters would refuse
    // it.
    if (!v.isValid() || v.isNull()) return {};
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Numeric:
        // Scales are negative, -2 meaning two decimals. The amount is rounded to the column's
        // places on the way in, so 1.005 is held as 1.01, the value the column can store. Scales
        // beyond Money's stay as double.
        if (isMoneyScale(scale)) return QVariant::fromValue(toMoney(v, name).rounded(-scale));
        if (scale < 0) return toDouble(v, name);
        return toInt64(v, name);
    case FieldType::Float:
    case FieldType::Double:
        return toDouble(v, name);
    case FieldType::Date:
        return toDate(v, name);
    case FieldType::Time:
        return toTime(v, name);
    case FieldType::Timestamp:
        return toDateTime(v, name);
    case FieldType::Octets:
    case FieldType::BinaryBlob:
        if (v.typeId() == QMetaType::QByteArray) return v;
        // Latin-1 turns each character up to U+00FF into the one byte of the same value; UTF-8
        // would make two bytes of those above 127.
        return v.toString().toLatin1();
    case FieldType::Boolean:
        return toBool(v);
    case FieldType::Char:
    case FieldType::VarChar:
    case FieldType::TextBlob:
        // Dates and doubles are written out here because QVariant's own text would be an ISO date
        // and a decimal point, not dd/MM/yyyy and a comma.
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString("dd/MM/yyyy");
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString("dd/MM/yyyy hh:mm:ss");
        if (v.typeId() == QMetaType::Double) return numberText(v.toDouble());
        if (isMoney(v)) return v.value<Money>().toString();
        if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
        return v.toString();
    case FieldType::Unknown:
        return v;
    }
    return v;
}

QString toString(const QVariant& v, FieldType type, int scale) {
    if (!v.isValid() || v.isNull()) return {};
    if (isMoney(v)) return v.value<Money>().toString();
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (scale < 0 && (type == FieldType::Numeric || type == FieldType::SmallInt ||
                          type == FieldType::Integer || type == FieldType::BigInt)) {
            // Shortest text of the exact decimal value
            const double p = std::pow(10.0, -scale);
            // Rounding at the column's scale drops binary noise: 0.30000000000000004 at scale -5
            // becomes 30000, then 0.3, and shows as "0,3".
            const double scaled = std::round(d * p);
            return numberText(scaled / p);
        }
        return numberText(d);
    }
    case QMetaType::QDate:
        return v.toDate().toString("dd/MM/yyyy");
    case QMetaType::QTime:
        return v.toTime().toString("hh:mm:ss");
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight is left out, so a timestamp made from a bare date shows as that date again.
        if (dt.time() == QTime(0, 0)) return dt.date().toString("dd/MM/yyyy");
        return dt.toString("dd/MM/yyyy hh:mm:ss");
    }
    case QMetaType::QByteArray:
        // Text blobs are read as UTF-8; other bytes map one to one to characters, the reverse of
        // what toFieldValue does for them.
        if (type == FieldType::TextBlob) return QString::fromUtf8(v.toByteArray());
        return QString::fromLatin1(v.toByteArray());
    case QMetaType::Bool:
        return v.toBool() ? "True" : "False";
    default:
        return v.toString();
    }
}

} // namespace db::convert

#pragma once

#include "Money.h"

#include <QString>
#include <QVariant>

namespace db {

enum class FieldType {
    Unknown,
    SmallInt,
    Integer,
    BigInt,
    Numeric, // scaled integer: NUMERIC/DECIMAL
    Float,
    Double,
    Date,
    Time,
    Timestamp,
    Char,
    VarChar,
    Octets, // CHAR/VARCHAR of character set OCTETS: bytes kept exactly
    TextBlob,
    BinaryBlob,
    Boolean,
};

// Values are held as: qint64 (whole numbers), Money (NUMERIC of up to four decimals), double (other
// numeric and floating), QDate, QTime, QDateTime, QString (texts), QByteArray (bytes), bool; an invalid
// QVariant is NULL.
namespace convert {

// The value as a field shows it (Field::Value, grids): Money as double, for display and old callers.
QVariant shownValue(const QVariant& v);

// The value in the form a field of the type holds; throws DbError when it cannot be converted.
QVariant toFieldValue(const QVariant& v, FieldType type, int scale, const QString& fieldName);

QString toString(const QVariant& v, FieldType type, int scale);
// Out-of-range values (BIGINT overflow, infinity, NaN) throw a DbError with isOutOfRange().
qint64 toInt64(const QVariant& v, const QString& name);
// The value as ten-thousandths, exactly from a Money or a decimal text, from a double's shortest text.
Money toMoney(const QVariant& v, const QString& name);
// The value times 10^decimals, rounded half away from zero (a NUMERIC parameter of that scale).
qint64 toScaled(const QVariant& v, int decimals, const QString& name);
double toDouble(const QVariant& v, const QString& name);
QDate toDate(const QVariant& v, const QString& name);
QTime toTime(const QVariant& v, const QString& name);
QDateTime toDateTime(const QVariant& v, const QString& name);
bool toBool(const QVariant& v);

// The value times 10^decimals as a whole number, rounded half away from zero on the shortest decimal
// text of the double (1.005 gives 101 at 2 decimals, not the 100 of its binary value).
qint64 scaleDecimal(double value, int decimals);

// Shortest decimal text of a number, with a comma as decimal separator.
QString numberText(double value);
// Exact text of a scaled integer with a comma ("12,50" for 1250 at scale -2).
QString scaledText(qint64 value, int scale);

} // namespace convert
} // namespace db

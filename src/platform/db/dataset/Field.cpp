/*
 * Reads and writes one column on the current row of a query, and turns values into display text.
 * The typed getters take the value from the query, which decides whether it comes from the edit
 * buffer or a stored row, and hand it to the convert functions, with null becoming zero, false or
 * an empty value. Writes go through one setter that refuses read-only fields and leaves
 * conversion, change detection and notification to the query. Display text is built from masks,
 * with exact amounts formatted apart from binary doubles.
 */
#include "Field.h"

#include "DbError.h"
#include "Query.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace db {

QVariant Field::Value() const {
    return convert::shownValue(query_->currentValue(index_));
}

// During an edit this reads the snapshot taken when the edit began. A row being inserted has no
// earlier value, so the result is null, and in browse state old and current are the same.
QVariant Field::OldValue() const {
    if (query_->State() == DataSetState::Edit) return convert::shownValue(query_->oldBuf_[size_t(index_)]);
    if (query_->State() == DataSetState::Insert) return {};
    return Value();
}

// Reads the query's value directly instead of through Value(), so an exact amount is not first
// changed into its shown form.
Money Field::AsMoney() const {
    const QVariant v = query_->currentValue(index_);
    if (!v.isValid()) return {};
    return convert::toMoney(v, name_);
}

void Field::setAsMoney(Money v) {
    setValue(QVariant::fromValue(v));
}

bool Field::isNumeric() const {
    switch (type_) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Double:
        return true;
    default:
        return false;
    }
}

bool Field::isText() const {
    return type_ == FieldType::Char || type_ == FieldType::VarChar || type_ == FieldType::TextBlob;
}

QString Field::AsString() const {
    return convert::toString(Value(), type_, scale_);
}

int Field::AsInteger() const {
    const QVariant v = Value();
    if (!v.isValid()) return 0;
    return int(convert::toInt64(v, name_));
}

qint64 Field::AsLargeInt() const {
    const QVariant v = Value();
    if (!v.isValid()) return 0;
    return convert::toInt64(v, name_);
}

double Field::AsFloat() const {
    const QVariant v = Value();
    if (!v.isValid()) return 0.0;
    return convert::toDouble(v, name_);
}

// Scales by 10000, rounds and scales back: 1.23456 becomes 12345.6, then 12346, then 1.2346.
double Field::AsCurrency() const {
    return std::round(AsFloat() * 10000.0) / 10000.0;
}

QDate Field::AsDate() const {
    const QVariant v = Value();
    if (!v.isValid()) return {};
    return convert::toDate(v, name_);
}

QTime Field::AsTime() const {
    const QVariant v = Value();
    if (!v.isValid()) return {};
    return convert::toTime(v, name_);
}

QDateTime Field::AsDateTime() const {
    const QVariant v = Value();
    if (!v.isValid()) return {};
    return convert::toDateTime(v, name_);
}

// Anything that is not a byte array is given as the UTF-8 bytes of its text, so null yields an
// empty array.
QByteArray Field::AsBytes() const {
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    return v.toString().toUtf8();
}

bool Field::AsBoolean() const {
    const QVariant v = Value();
    return v.isValid() && convert::toBool(v);
}

// Takes the unconverted value, so that formatValue can still recognise a Money and format it
// exactly.
QString Field::DisplayText() const {
    const QVariant v = query_->currentValue(index_);
    if (DisplayFormat.isEmpty()) return convert::toString(v, type_, scale_);
    return formatValue(v, DisplayFormat, type_, scale_);
}

void Field::setValue(const QVariant& v) {
    if (ReadOnly) throw DbError("O campo " + DisplayLabel + " não pode ser modificado.");
    query_->setFieldValue(index_, v);
}

namespace {

// Number with a Delphi-style mask: "#,##0.00", "0.000", "#,##0", "0".
QString formatNumber(double value, const QString& format) {
    QString fmt = format;
    QString prefix, suffix;
    // literal text around the digits (e.g. "R$ #,##0.00" or "0.00 %")
    int first = int(fmt.indexOf(QRegularExpression("[#0]")));
    int last = int(fmt.lastIndexOf(QRegularExpression("[#0]")));
    // A mask without any digit placeholder is returned as it stands, and the value does not
    // appear.
    if (first < 0) return fmt;
    prefix = fmt.left(first);
    suffix = fmt.mid(last + 1);
    const QString core = fmt.mid(first, last - first + 1);
    const int dot = int(core.indexOf('.'));
    // Decimals are the characters after the dot: "#,##0.00" has 8 characters with the dot at 5,
    // which gives 2.
    const int decimals = dot < 0 ? 0 : int(core.size()) - dot - 1;
    const bool grouping = core.contains(',');
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString text = br.toString(std::abs(value), 'f', decimals);
    if (!grouping) text.remove(br.groupSeparator());
    // The sign is judged after rounding, so -0.004 with two decimals shows "0,00" and not "-0,00".
    const bool negative = value < 0 && std::round(std::abs(value) * std::pow(10, decimals)) != 0;
    return prefix + (negative ? "-" : "") + text + suffix;
}

// The same masks over an exact amount, rounded half away from zero on its decimal value.
QString formatMoney(Money value, const QString& format) {
    const int first = int(format.indexOf(QRegularExpression("[#0]")));
    const int last = int(format.lastIndexOf(QRegularExpression("[#0]")));
    if (first < 0) return format;
    const QString core = format.mid(first, last - first + 1);
    const int dot = int(core.indexOf('.'));
    const int decimals = dot < 0 ? 0 : int(core.size()) - dot - 1;
    QString text = value.toString(std::min(decimals, 18));
    const bool negative = text.startsWith('-');
    if (negative) text.remove(0, 1);
    const qsizetype comma = text.indexOf(',');
    QString whole = comma < 0 ? text : text.left(comma);
    const QString fraction = comma < 0 ? QString() : text.mid(comma);
    // A comma groups thousands when it stands before the dot. Points go in from the right: 1234567
    // becomes 1234.567, then 1.234.567.
    if (core.contains(',') && (dot < 0 || core.indexOf(',') < dot))
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, '.');
    return format.left(first) + (negative ? "-" : "") + whole + fraction + format.mid(last + 1);
}

} // namespace

QString formatValue(const QVariant& v, const QString& format, FieldType type, int scale) {
    if (!v.isValid()) return {};
    if (v.metaType() == QMetaType::fromType<Money>()) return formatMoney(v.value<Money>(), format);
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(
            QString(format).replace("mm", "MM").replace("DD", "dd").replace("YYYY", "yyyy"));
    // The order of replacements matters: months become "MM" before "nn" becomes "mm", otherwise
    // minutes would be turned into months. "dd/mm/yyyy hh:nn" ends as "dd/MM/yyyy hh:mm".
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QString(format)
                                           .replace("mm", "MM")
                                           .replace("nn", "mm")
                                           .replace("DD", "dd")
                                           .replace("YYYY", "yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QString(format).replace("nn", "mm"));
    case QMetaType::Double:
        // An amount shown as a double is formatted on its decimal value.
        if (type == FieldType::Numeric && isMoneyScale(scale) && std::isfinite(v.toDouble()) &&
            std::fabs(v.toDouble()) < 1e14)
            return formatMoney(Money::fromDouble(v.toDouble()), format);
        // Reached by doubles that are not money columns, and by amounts that are not finite or
        // reach 1e14 in size.
        return formatNumber(v.toDouble(), format);
    case QMetaType::LongLong:
    case QMetaType::Int:
        return formatNumber(v.toDouble(), format);
    default:
        return convert::toString(v, type, scale);
    }
}

} // namespace db

/*
 * Converts between QVariant and the raw bytes of Firebird messages. On the way in, textBytes()
 * gives the bytes of text and blob values and writeInput() places one value and its null flag. On
 * the way out, loadBlobs() must first swap the blob ids of a fetched row for slots in a vector,
 * and then readColumn() decodes each column, taking blob contents from that vector. Type codes are
 * expected without their null bit, or the switches would not recognise them.
 */
#include "MessageCodec.h"

#include "Blob.h"
#include "DbError.h"
#include "Money.h"

#include <cmath>
#include <cstring>

namespace db::codec {

using namespace Firebird;

namespace {

constexpr int kDateJulianBase = 2400001; // ISC_DATE 0 is 17 Nov 1858

// Example: day 51544 plus the base is Julian day 2451545, which is 1 January 2000.
QDate decodeIscDate(ISC_DATE d) {
    return QDate::fromJulianDay(qint64(d) + kDateJulianBase);
}
ISC_DATE encodeIscDate(const QDate& d) {
    return ISC_DATE(d.toJulianDay() - kDateJulianBase);
}
// ISC_TIME counts ten-thousandths of a second, so the division drops the last digit: 36000005
// becomes 3600000 ms, or 01:00:00.000.
QTime decodeIscTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}
ISC_TIME encodeIscTime(const QTime& t) {
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

double pow10(int n) {
    // The table covers each number of decimals a 64-bit integer can use, with exact doubles; other
    // exponents go through std::pow.
    static const double table[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    return (n >= 0 && n <= 18) ? table[n] : std::pow(10.0, n);
}

// A scaled integer as the dataset holds it: Money up to four decimals, else a double.
QVariant scaledValue(qint64 v, int scale) {
    if (scale >= 0) return QVariant(v);
    if (isMoneyScale(scale)) return QVariant::fromValue(Money::fromScaled(v, scale));
    // A negative scale counts decimals: 1234567 with scale -6 is divided by 1e6 and gives
    // 1.234567.
    return QVariant(double(v) / pow10(-scale));
}

[[noreturn]] void outOfRange(const QString& name) {
    throw DbError(QString::fromUtf8("Valor fora do intervalo para o parâmetro ") + name + ".", 0, 0,
                  DbError::kOutOfRangeState);
}

} // namespace

// An integer type with a negative scale is a NUMERIC or DECIMAL stored as a scaled integer, so
// SQL_LONG with scale -2 is Numeric and not Integer. Character set 1 is OCTETS, whose bytes
// readColumn() must hand back without decoding.
FieldType fieldTypeOf(unsigned sqlType, int subType, int scale, unsigned charSet) {
    switch (sqlType) {
    case SQL_SHORT:
        return scale < 0 ? FieldType::Numeric : FieldType::SmallInt;
    case SQL_LONG:
        return scale < 0 ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64:
        return scale < 0 ? FieldType::Numeric : FieldType::BigInt;
    case SQL_FLOAT:
        return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Double;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_TIMESTAMP:
        return FieldType::Timestamp;
    case SQL_TEXT:
        return charSet == 1 ? FieldType::Octets : FieldType::Char;
    case SQL_VARYING:
        return charSet == 1 ? FieldType::Octets : FieldType::VarChar;
    case SQL_BLOB:
        return subType == 1 ? FieldType::TextBlob : FieldType::BinaryBlob;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    default:
        return FieldType::Unknown;
    }
}

// SQL_NULL, the type of the parameter in "? IS NULL", counts as text because InputBinder sends it
// as a VARCHAR.
bool isTextType(unsigned type) {
    return type == SQL_TEXT || type == SQL_VARYING || type == SQL_NULL;
}

QByteArray textBytes(const QVariant& v) {
    // Byte arrays go through untouched; a detour through QString could change bytes that are not
    // valid UTF-8.
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    // A decimal comma in the Money text becomes the point that SQL expects.
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toString().replace(',', '.').toUtf8();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString("yyyy-MM-dd").toUtf8();
    case QMetaType::QDateTime:
        return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toUtf8();
    case QMetaType::QTime:
        return v.toTime().toString("hh:mm:ss.zzz").toUtf8();
    case QMetaType::Double:
        // Seventeen significant digits let a double be read back unchanged, at the price of texts
        // such as 0.10000000000000001 for 0.1.
        return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return v.toBool() ? "TRUE" : "FALSE";
    default:
        return v.toString().toUtf8();
    }
}

// Sets the null flag first and then writes the value in the form its type asks for. Values are
// copied with memcpy, which needs no alignment of the target. A number that does not fit its
// column is refused with the parameter's name.
void writeInput(IAttachment* att, ITransaction* tra, unsigned type, int scale, unsigned offset,
                unsigned nullOffset, unsigned char* buf, const QVariant& value, const QByteArray& text,
                const QString& name) {
    short* nullFlag = reinterpret_cast<short*>(buf + nullOffset);
    // Only the flag is written for a NULL; the data bytes keep the zeros that bind() put there.
    if (!value.isValid() || value.isNull()) {
        *nullFlag = -1;
        return;
    }
    *nullFlag = 0;
    unsigned char* p = buf + offset;
    // The integer a numeric column stores: with scale -2, toScaled is asked for two decimals, so
    // 12.34 travels as 1234. An out-of-range failure is thrown again with this codec's own
    // message, and other errors pass unchanged.
    auto scaled = [&]() -> qint64 {
        try {
            if (scale < 0) return convert::toScaled(value, -scale, name);
            return convert::toInt64(value, name);
        } catch (const DbError& e) {
            if (e.isOutOfRange()) outOfRange(name);
            throw;
        }
    };
    switch (type) {
    case SQL_SHORT: {
        const qint64 v = scaled();
        // The check must come before the cast: 40000 would otherwise be stored as -25536.
        if (v < INT16_MIN || v > INT16_MAX) outOfRange(name);
        const ISC_SHORT s = ISC_SHORT(v);
        std::memcpy(p, &s, sizeof s);
        break;
    }
    case SQL_LONG: {
        const qint64 v = scaled();
        if (v < INT32_MIN || v > INT32_MAX) outOfRange(name);
        const ISC_LONG s = ISC_LONG(v);
        std::memcpy(p, &s, sizeof s);
        break;
    }
    case SQL_INT64: {
        const ISC_INT64 s = scaled();
        std::memcpy(p, &s, sizeof s);
        break;
    }
    case SQL_FLOAT: {
        const double d = convert::toDouble(value, name);
        // The limit lies just under the largest float, about 3.4028e38, so the cast cannot give
        // infinity.
        if (std::fabs(d) > 3.4e38) outOfRange(name);
        const float f = float(d);
        std::memcpy(p, &f, sizeof f);
        break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        const double d = convert::toDouble(value, name);
        std::memcpy(p, &d, sizeof d);
        break;
    }
    case SQL_TYPE_DATE: {
        const ISC_DATE d = encodeIscDate(convert::toDate(value, name));
        std::memcpy(p, &d, sizeof d);
        break;
    }
    case SQL_TYPE_TIME: {
        const ISC_TIME t = encodeIscTime(convert::toTime(value, name));
        std::memcpy(p, &t, sizeof t);
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime dt = convert::toDateTime(value, name);
        ISC_TIMESTAMP ts;
        ts.timestamp_date = encodeIscDate(dt.date());
        ts.timestamp_time = encodeIscTime(dt.time());
        std::memcpy(p, &ts, sizeof ts);
        break;
    }
    case SQL_BOOLEAN:
        *p = convert::toBool(value) ? 1 : 0;
        break;
    case SQL_BLOB: {
        // The content is stored as a blob first, within the given transaction, and the message
        // carries only its id.
        const ISC_QUAD id = blob::write(att, tra, textBytes(value));
        std::memcpy(p, &id, sizeof id);
        break;
    }
    case SQL_VARYING: {
        // A VARCHAR is a two-byte length followed by the bytes. The length fits because bind()
        // refuses texts above kMaxText. CHAR parameters arrive here too, since rebuild() declares
        // them as SQL_VARYING.
        const ISC_USHORT len = ISC_USHORT(text.size());
        std::memcpy(p, &len, sizeof len);
        std::memcpy(p + sizeof len, text.constData(), size_t(text.size()));
        break;
    }
    default:
        throw DbError("Tipo de parâmetro não suportado: " + name + ".");
    }
}

QVariant readColumn(const char* row, const Column& c, const std::vector<QByteArray>& blobs) {
    short nul;
    std::memcpy(&nul, row + c.nullOffset, sizeof nul);
    // Any nonzero flag means NULL and gives an invalid QVariant; the data bytes are then not
    // looked at.
    if (nul) return {};
    const char* p = row + c.offset;
    switch (c.sqlType) {
    case SQL_SHORT: {
        ISC_SHORT v;
        std::memcpy(&v, p, sizeof v);
        return scaledValue(v, c.scale);
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, p, sizeof v);
        return scaledValue(v, c.scale);
    }
    case SQL_INT64: {
        ISC_INT64 v;
        std::memcpy(&v, p, sizeof v);
        return scaledValue(v, c.scale);
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, p, sizeof v);
        return double(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, p, sizeof v);
        return decodeIscDate(v);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, p, sizeof v);
        return decodeIscTime(v);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, p, sizeof v);
        return QDateTime(decodeIscDate(v.timestamp_date), decodeIscTime(v.timestamp_time));
    }
    case SQL_TEXT: {
        // CHAR: the buffer is padded with blanks to its byte length.
        int len = int(c.length);
        // Binary data keeps its full length, as a trailing 0x20 may belong to it.
        if (c.type == FieldType::Octets) return QByteArray(p, len);
        // Blanks stored on purpose at the end cannot be told from the padding and are dropped as
        // well.
        while (len > 0 && p[len - 1] == ' ')
            --len;
        return QString::fromUtf8(p, len);
    }
    case SQL_VARYING: {
        ISC_USHORT len;
        std::memcpy(&len, p, sizeof len);
        if (c.type == FieldType::Octets) return QByteArray(p + sizeof len, len);
        return QString::fromUtf8(p + sizeof len, len);
    }
    case SQL_BLOB: {
        // The field holds the index that loadBlobs() wrote over the blob id, so `blobs` must be
        // the same vector, with its order unchanged.
        qint64 slot;
        std::memcpy(&slot, p, sizeof slot);
        const QByteArray& b = blobs[size_t(slot)];
        if (c.type == FieldType::TextBlob) return QString::fromUtf8(b);
        return b;
    }
    case SQL_BOOLEAN:
        return bool(*p);
    default:
        return {};
    }
}

// Works in place and once per row: on a second pass the slots would be taken for blob ids. New
// contents are appended, so slots of rows loaded earlier into the same vector stay valid.
void loadBlobs(IAttachment* att, ITransaction* tra, char* row, const std::vector<Column>& columns,
               std::vector<QByteArray>& blobs) {
    for (const Column& c : columns) {
        if (c.sqlType != SQL_BLOB) continue;
        short nul;
        std::memcpy(&nul, row + c.nullOffset, sizeof nul);
        // A null blob takes no slot; readColumn() returns on the same flag before it would look
        // for one.
        if (nul) continue;
        ISC_QUAD id;
        std::memcpy(&id, row + c.offset, sizeof id);
        blobs.push_back(blob::read(att, tra, id));
        const qint64 slot = qint64(blobs.size() - 1);
        // The slot has the eight bytes of an ISC_QUAD, so it replaces the id exactly. With two
        // blobs already loaded, the next one gets slot 2.
        std::memcpy(row + c.offset, &slot, sizeof slot);
    }
}

} // namespace db::codec

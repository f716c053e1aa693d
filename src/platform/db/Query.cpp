/*
 * Runs one SQL statement through the Firebird API and keeps its result on the client as an
 * editable row set. ensurePrepared prepares it and builds the fields, the binder packs the
 * parameter values, and fetchAll copies the rows and blobs. Fetched rows stay raw until read,
 * while a posted row carries its own values; rowValue chooses between them. Edit, Insert and
 * Append fill editBuf_ and oldBuf_, and Post passes their difference to update_ for the SQL that
 * executeUpdate runs. Closing drops the rows but keeps the statement and the fields for the next
 * Open.
 */
#include "Query.h"

#include "Database.h"
#include "FbApi.h"
#include "Transaction.h"
#include "UpdateSql.h"

#include <cmath>
#include <cstring>

namespace db {

using namespace Firebird;

namespace {

// 1 January 2000 is Julian day 2451545, so its ISC_DATE is 51544.
constexpr int kDateJulianBase = 2400001; // ISC_DATE 0 is 17 Nov 1858

QDate decodeIscDate(ISC_DATE d) {
    return QDate::fromJulianDay(qint64(d) + kDateJulianBase);
}
ISC_DATE encodeIscDate(const QDate& d) {
    return ISC_DATE(d.toJulianDay() - kDateJulianBase);
}
// ISC_TIME counts tenths of a millisecond: noon is 432000000 there and 43200000 ms in QTime.
// Reading drops the last digit, which QTime cannot hold.
QTime decodeIscTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}
ISC_TIME encodeIscTime(const QTime& t) {
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

// Expects sqlType with its nullable bit already cleared. A negative scale marks a decimal stored
// as an integer, character set 1 marks raw bytes, and blob subtype 1 is text. A type outside the
// list becomes Unknown, which decodeRaw reads as null.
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

// The table covers the exponents 0 to 18, enough for the digits of a 64-bit integer; others go
// through std::pow.
double pow10(int n) {
    static const double table[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    return (n >= 0 && n <= 18) ? table[n] : std::pow(10.0, n);
}

QByteArray readBlob(IAttachment* att, ITransaction* tra, ISC_QUAD id) {
    fb::Status st;
    IBlob* blob = att->openBlob(&st, tra, &id, 0, nullptr);
    QByteArray out;
    char buf[32768];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(&st, sizeof(buf), buf, &got);
        // RESULT_SEGMENT means the buffer filled up before the segment ended. The bytes received
        // are kept and the next call continues the same segment, so segments longer than the
        // buffer are joined again.
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
            out.append(buf, int(got));
            continue;
        }
        break;
    }
    blob->close(&st);
    return out;
}

ISC_QUAD writeBlob(IAttachment* att, ITransaction* tra, const QByteArray& data) {
    fb::Status st;
    ISC_QUAD id;
    IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
    // Data is sent in pieces of at most 32768 bytes: 70000 bytes go out as 32768, 32768 and 4464.
    // Empty data writes no segment but still creates a blob, which differs from a null.
    for (qsizetype pos = 0; pos < data.size(); pos += 32768) {
        const qsizetype n = std::min<qsizetype>(32768, data.size() - pos);
        blob->putSegment(&st, unsigned(n), data.constData() + pos);
    }
    blob->close(&st);
    return id;
}

// The bytes of a value sent as text or as blob content. Dates and times take a fixed ISO-like form
// that does not depend on the locale, and 17 significant digits let a double be read back exactly.
// A byte array passes through without conversion.
QByteArray textBytes(const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString("yyyy-MM-dd").toUtf8();
    case QMetaType::QDateTime:
        return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toUtf8();
    case QMetaType::QTime:
        return v.toTime().toString("hh:mm:ss.zzz").toUtf8();
    case QMetaType::Double:
        return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return v.toBool() ? "TRUE" : "FALSE";
    default:
        return v.toString().toUtf8();
    }
}

// Writes one input value at its place in a message buffer; `text` holds the bytes of a text value.
void writeInput(IAttachment* att, ITransaction* tra, unsigned type, int scale, unsigned offset,
                unsigned nullOffset, unsigned char* buf, const QVariant& value, const QByteArray& text,
                const QString& name) {
    short* nullFlag = reinterpret_cast<short*>(buf + nullOffset);
    // A null sets the flag and leaves the value bytes alone; bind has already zeroed them.
    if (!value.isValid() || value.isNull()) {
        *nullFlag = -1;
        return;
    }
    *nullFlag = 0;
    unsigned char* p = buf + offset;
    // Integer columns with a negative scale hold decimals, so with scale -2 the value goes to
    // scaleDecimal with 2 places. Scale 0 converts straight to an integer.
    auto scaled = [&]() -> qint64 {
        if (scale < 0) return convert::scaleDecimal(convert::toDouble(value, name), -scale);
        return convert::toInt64(value, name);
    };
    switch (type) {
    case SQL_SHORT: {
        const qint64 v = scaled();
        // The range is checked before the cast, which would otherwise cut the number down
        // silently.
        if (v < -32768 || v > 32767) throw DbError("Valor fora do intervalo para o parâmetro " + name + ".");
        const ISC_SHORT s = ISC_SHORT(v);
        std::memcpy(p, &s, sizeof s);
        break;
    }
    case SQL_LONG: {
        const qint64 v = scaled();
        if (v < INT32_MIN || v > INT32_MAX)
            throw DbError("Valor fora do intervalo para o parâmetro " + name + ".");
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
        const float f = float(convert::toDouble(value, name));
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
    case SQL_BOOLEAN: {
        const unsigned char b = convert::toBool(value) ? 1 : 0;
        *p = b;
        break;
    }
    case SQL_BLOB: {
        // The content is written as a blob of its own in the same transaction, and the message
        // carries just its id. This happens while binding, before the statement runs.
        const ISC_QUAD id = writeBlob(att, tra, textBytes(value));
        std::memcpy(p, &id, sizeof id);
        break;
    }
    // Text is a 16-bit byte count followed by the bytes. SQL_TEXT has no case of its own because
    // rebuild declares text parameters as SQL_VARYING.
    case SQL_VARYING: {
        const ISC_USHORT len = ISC_USHORT(text.size());
        std::memcpy(p, &len, sizeof len);
        std::memcpy(p + sizeof len, text.constData(), size_t(text.size()));
        break;
    }
    default:
        throw DbError("Tipo de parâmetro não suportado: " + name + ".");
    }
}

} // namespace

namespace {

// SQL_NULL is the type Firebird gives the parameter of "? IS NULL"; it has no data type of its own
// and is sent as text here.
bool isTextType(unsigned type) {
    return type == SQL_TEXT || type == SQL_VARYING || type == SQL_NULL;
}

} // namespace

// The input message of a statement: text parameters travel as VARCHAR of the length they need. The layout
// is kept between executions and rebuilt only when a text no longer fits.
class InputBinder {
public:
    ~InputBinder() { reset(); }
    // Clearing stmtTypes_ makes the next bind read the parameter types again, which a newly
    // prepared statement needs.
    void reset() {
        if (meta_) meta_->release();
        meta_ = nullptr;
        stmtTypes_.clear();
    }
    // Fills the message for one execution and returns its layout, or null when the statement takes
    // no parameters; callers then pass a null buffer as well. The binder keeps ownership of the
    // layout. A missing or null entry in values is sent as a null. The pointers in values must
    // stay valid during the call, and data() is to be read after it, since a rebuild can move the
    // buffer.
    IMessageMetadata* bind(fb::Status& st, IAttachment* att, ITransaction* tra, IMessageMetadata* stmtMeta,
                           const QStringList& order, const std::vector<const QVariant*>& values) {
        if (stmtTypes_.empty()) {
            const unsigned count = stmtMeta->getCount(&st);
            stmtTypes_.resize(count);
            stmtLens_.resize(count);
            for (unsigned i = 0; i < count; ++i) {
                // The lowest bit of a Firebird type code is the nullable flag; clearing it lets
                // the code be compared with the SQL_ constants.
                stmtTypes_[i] = stmtMeta->getType(&st, i) & ~1u;
                stmtLens_[i] = stmtMeta->getLength(&st, i);
            }
            lens_.assign(count, 0);
        }
        const unsigned count = unsigned(stmtTypes_.size());
        if (count == 0) return nullptr;
        static const QVariant none;
        texts_.resize(count);
        bool fits = meta_ != nullptr;
        auto valueAt = [&](unsigned i) -> const QVariant& {
            return i < values.size() && values[i] ? *values[i] : none;
        };
        // Texts are converted before anything is written, because their byte lengths decide
        // whether the present layout will do. With room for 40 bytes, a text of 60 forces a
        // rebuild, and a later one of 50 fits the enlarged place.
        for (unsigned i = 0; i < count; ++i) {
            if (isTextType(stmtTypes_[i])) {
                const QVariant& v = valueAt(i);
                const bool null = !v.isValid() || v.isNull();
                texts_[i] = null ? QByteArray() : textBytes(v);
                if (unsigned(texts_[i].size()) > lens_[i]) fits = false;
            }
        }
        if (!fits) rebuild(st, stmtMeta);
        // Zeroing removes the bytes of the previous execution, such as the tail of a longer text.
        std::fill(buffer_.begin(), buffer_.end(), 0);
        for (unsigned i = 0; i < count; ++i)
            writeInput(att, tra, types_[i], scales_[i], offsets_[i], nullOffsets_[i], buffer_.data(),
                       valueAt(i), texts_[i],
                       i < unsigned(order.size()) ? order[int(i)] : QString::number(i + 1));
        return meta_;
    }
    unsigned char* data() { return buffer_.data(); }

private:
    // Makes a new layout from the statement's own description, then reads the types, scales and
    // offsets back from it, since a changed text length can move the parameters that follow. It
    // needs texts_ to be filled for the current execution.
    void rebuild(fb::Status& st, IMessageMetadata* stmtMeta) {
        const unsigned count = unsigned(stmtTypes_.size());
        IMetadataBuilder* b = stmtMeta->getBuilder(&st);
        IMessageMetadata* meta = nullptr;
        try {
            for (unsigned i = 0; i < count; ++i) {
                const unsigned type = stmtTypes_[i];
                if (isTextType(type)) {
                    const unsigned need = std::max<unsigned>(1, unsigned(texts_[i].size()));
                    // The length is the largest of the text, the earlier length and the declared
                    // one, so it does not shrink between rebuilds. A null or empty text still gets
                    // at least 1 byte.
                    unsigned len = std::max({need, lens_[i], type == SQL_NULL ? 1u : stmtLens_[i]});
                    // Bit 1 declares the parameter nullable, so a null can be sent even where the
                    // statement describes a value that cannot be null.
                    b->setType(&st, i, SQL_VARYING | 1u);
                    // Character set 4 is UTF-8, the encoding textBytes produces.
                    if (type == SQL_NULL) b->setCharSet(&st, i, 4);
                    b->setLength(&st, i, len);
                    lens_[i] = len;
                } else {
                    b->setType(&st, i, type | 1u);
                }
            }
            meta = b->getMetadata(&st);
        } catch (...) {
            b->release();
            throw;
        }
        b->release();
        if (meta_) meta_->release();
        meta_ = meta;
        types_.resize(count);
        scales_.resize(count);
        offsets_.resize(count);
        nullOffsets_.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            types_[i] = meta_->getType(&st, i) & ~1u;
            scales_[i] = meta_->getScale(&st, i);
            offsets_[i] = meta_->getOffset(&st, i);
            nullOffsets_[i] = meta_->getNullOffset(&st, i);
        }
        buffer_.assign(meta_->getMessageLength(&st), 0);
    }

    IMessageMetadata* meta_ = nullptr;
    std::vector<unsigned> stmtTypes_, stmtLens_, lens_, types_, offsets_, nullOffsets_;
    std::vector<int> scales_;
    std::vector<QByteArray> texts_;
    std::vector<unsigned char> buffer_;
};

Query::Query(Database* database, Transaction* transaction, QObject* parent)
    : QObject(parent), database_(database), transaction_(transaction),
      binder_(std::make_unique<InputBinder>()) {}

// Frees the statement without firing the close events.
Query::~Query() {
    if (transaction_) transaction_->detach(this);
    releaseStatement();
}

// A statement belongs to the connection that prepared it, so the rows and the statement go before
// the pointer changes. Setting the same database again leaves an open query open.
void Query::setDatabase(Database* d) {
    if (d == database_) return;
    closeInternal(true);
    releaseStatement();
    database_ = d;
}

void Query::setTransaction(Transaction* t) {
    if (t == transaction_) return;
    closeInternal(true);
    if (transaction_) transaction_->detach(this);
    transaction_ = t;
}

// Replaces the statement, closing the rows and dropping a pending edit. Parameters whose names
// survive keep their values; new names start as fresh Param objects. The fields stay until
// buildFields matches them with the new columns. Setting an identical text does nothing, so the
// query then stays open.
void Query::setSQL(const QString& sql) {
    if (sql == sql_) return;
    closeInternal(true);
    releaseStatement();
    sql_ = sql;
    parsed_ = parseParams(sql);
    // The new list is built apart because findParam still searches the old params_. The final move
    // invalidates references obtained earlier from ParamByName.
    std::vector<Param> kept;
    for (const QString& n : parsed_.uniqueNames) {
        const Param* old = findParam(n);
        kept.push_back(old ? *old : Param(n));
    }
    params_ = std::move(kept);
    // Maps each occurrence to its parameter: paramOrder X, X, Y with uniqueNames X, Y gives the
    // slots 0, 0, 1, so one value serves both places of X.
    paramSlots_.clear();
    for (const QString& n : parsed_.paramOrder)
        paramSlots_.push_back(int(parsed_.uniqueNames.indexOf(n)));
}

// Each added line passes through setSQL and so closes the query and releases the statement.
// Parameter values already set are carried over by name.
void Query::SQLAdd(const QString& line) {
    setSQL(sql_.isEmpty() ? line : sql_ + "\n" + line);
}

Param& Query::ParamByName(const QString& name) {
    for (Param& p : params_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return p;
    throw DbError("Parâmetro " + name + " não encontrado.");
}

const Param* Query::findParam(const QString& name) const {
    for (const Param& p : params_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

// One pointer for each occurrence in the statement, in the order the server expects. They point
// into params_ and hold until that list is replaced.
std::vector<const QVariant*> Query::paramValues() const {
    std::vector<const QVariant*> out;
    out.reserve(paramSlots_.size());
    for (int slot : paramSlots_)
        out.push_back(&params_[size_t(slot)].Value());
    return out;
}

bool Query::HasParam(const QString& name) const {
    return findParam(name) != nullptr;
}

// The binder goes first because its layout was derived from this statement. Open rows must be
// closed beforehand, since decodeRaw still asks outMeta_ for CHAR lengths. The fields survive, so
// labels and other settings last until the next preparation.
void Query::releaseStatement() {
    if (binder_) binder_->reset();
    if (outMeta_) outMeta_->release();
    if (inMeta_) inMeta_->release();
    outMeta_ = inMeta_ = nullptr;
    if (stmt_) {
        // A successful free also gives up the interface. When it throws, release() drops the
        // handle instead, and stmt_ ends up null in both cases.
        try {
            fb::Status st;
            stmt_->free(&st);
        } catch (...) {
            stmt_->release();
        }
        stmt_ = nullptr;
    }
}

void Query::Prepare() {
    ensurePrepared();
}

void Query::Unprepare() {
    closeInternal(true);
    releaseStatement();
}

// Prepares once and returns at once while a statement exists. The transaction is started first
// because prepare needs its handle. The missing pieces are checked in order: connection,
// transaction, SQL text.
void Query::ensurePrepared() {
    if (stmt_) return;
    if (!database_ || !database_->Connected()) throw DbError("Banco de dados não conectado.");
    if (!transaction_) throw DbError("Transação não definida para a consulta.");
    if (sql_.trimmed().isEmpty()) throw DbError("Comando SQL vazio.");
    transaction_->ensureStarted();
    transaction_->attach(this);
    fb::guarded([&] {
        fb::Status st;
        const QByteArray text = parsed_.sql.toUtf8();
        // Length 0 tells Firebird that the text ends at its zero byte, and 3 is the SQL dialect.
        // Prefetching brings the type and both descriptions along with the prepare call.
        stmt_ = database_->handle()->prepare(&st, transaction_->handle(), 0, text.constData(), 3,
                                             IStatement::PREPARE_PREFETCH_METADATA);
        stmtType_ = stmt_->getType(&st);
        inMeta_ = stmt_->getInputMetadata(&st);
        outMeta_ = stmt_->getOutputMetadata(&st);
    });
    buildFields();
}

// Matches the output columns with the existing Field objects by name, ignoring case. A match keeps
// its address and its label, Required and alignment settings, while position, type, scale and size
// are read anew. Fields without a matching column are destroyed, so pointers to them end here.
// offsets_, nullOffsets_ and sqlTypes_ run parallel to fields_.
void Query::buildFields() {
    fb::guarded([&] {
        fb::Status st;
        const unsigned count = outMeta_->getCount(&st);
        std::vector<std::unique_ptr<Field>> old = std::move(fields_);
        fields_.clear();
        fieldIndex_.clear();
        offsets_.assign(count, 0);
        nullOffsets_.assign(count, 0);
        sqlTypes_.assign(count, 0);
        blobField_.assign(count, -1);
        for (unsigned i = 0; i < count; ++i) {
            QString name = QString::fromUtf8(outMeta_->getAlias(&st, i)).trimmed();
            if (name.isEmpty()) name = QString::fromUtf8(outMeta_->getField(&st, i)).trimmed();
            const QString upper = name.toUpper();
            std::unique_ptr<Field> f;
            // A matched field is moved out of the old list, so a second column of the same name
            // gets a new object.
            for (auto& o : old)
                if (o && o->name_.toUpper() == upper) {
                    f = std::move(o);
                    break;
                }
            const bool fresh = !f;
            if (fresh) f = std::make_unique<Field>(this, int(i));
            f->index_ = int(i);
            f->name_ = name;
            f->relation_ = QString::fromUtf8(outMeta_->getRelation(&st, i)).trimmed();
            f->originField_ = QString::fromUtf8(outMeta_->getField(&st, i)).trimmed();
            const unsigned type = outMeta_->getType(&st, i) & ~1u;
            const int sub = outMeta_->getSubType(&st, i);
            const int scale = outMeta_->getScale(&st, i);
            const unsigned cs = outMeta_->getCharSet(&st, i);
            f->type_ = fieldTypeOf(type, sub, scale, cs);
            f->scale_ = scale;
            const unsigned len = outMeta_->getLength(&st, i);
            // UTF-8 lengths are reported at 4 bytes per character, so a VARCHAR(40) arrives as 160
            // and becomes 40 again.
            f->size_ = (type == SQL_TEXT || type == SQL_VARYING) ? int(cs == 4 ? len / 4 : len) : int(len);
            if (fresh) {
                f->DisplayLabel = name;
                f->Required = !outMeta_->isNullable(&st, i);
                if (f->isNumeric()) f->Alignment = Qt::AlignRight;
            }
            offsets_[i] = outMeta_->getOffset(&st, i);
            nullOffsets_[i] = outMeta_->getNullOffset(&st, i);
            sqlTypes_[i] = type;
            // When two columns share a name, the later one replaces the earlier in the index; the
            // first stays reachable by position.
            fieldIndex_.insert(upper, int(i));
            fields_.push_back(std::move(f));
        }
        const unsigned len = outMeta_->getMessageLength(&st);
        // Rounds the row size up to a multiple of 8, so 13 bytes become 16.
        msgLen_ = (len + 7u) & ~7u;
    });
}

// Does nothing when already open. BeforeOpen runs before the preparation, so a handler can still
// change the SQL or the parameters. The position and state are complete before the signals go out,
// and an empty result leaves cur_ at -1 with both bof_ and eof_ true.
void Query::Open() {
    if (Active()) return;
    fire(BeforeOpen);
    ensurePrepared();
    if (stmtType_ != isc_info_sql_stmt_select && stmtType_ != isc_info_sql_stmt_select_for_upd &&
        stmtType_ != isc_info_sql_stmt_exec_procedure)
        throw DbError("O comando não retorna registros.");
    // A statement prepared earlier makes ensurePrepared return at once, so the transaction may
    // have ended since and is started again here.
    transaction_->ensureStarted();
    fetchAll();
    state_ = DataSetState::Browse;
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    emit rowsReset();
    emit stateChanged();
    emit currentChanged();
    fire(AfterOpen);
    fire(AfterScroll);
}

// Reads the entire result into arena_, so scrolling later needs no cursor. Blobs are read along
// with their row, while the transaction that can open their ids is at hand.
void Query::fetchAll() {
    rows_.clear();
    arena_.clear();
    blobs_.clear();
    bool hasBlobs = false;
    for (unsigned t : sqlTypes_)
        hasBlobs |= (t == SQL_BLOB);
    fb::guarded([&] {
        fb::Status st;
        IAttachment* att = database_->handle();
        ITransaction* tra = transaction_->handle();
        IMessageMetadata* in = binder_->bind(st, att, tra, inMeta_, parsed_.paramOrder, paramValues());
        // A procedure delivers its single output row through execute, without a cursor.
        if (stmtType_ == isc_info_sql_stmt_exec_procedure) {
            arena_.reset(msgLen_);
            char* out = arena_.next();
            std::memset(out, 0, msgLen_);
            stmt_->execute(&st, tra, in, in ? binder_->data() : nullptr, outMeta_, out);
            arena_.commit();
            if (hasBlobs) {
                for (size_t f = 0; f < sqlTypes_.size(); ++f) {
                    if (sqlTypes_[f] != SQL_BLOB) continue;
                    char* row = arena_.row(0);
                    short nul;
                    std::memcpy(&nul, row + nullOffsets_[f], sizeof nul);
                    if (nul) continue;
                    ISC_QUAD id;
                    std::memcpy(&id, row + offsets_[f], sizeof id);
                    blobs_.push_back(readBlob(att, tra, id));
                    const qint64 slot = qint64(blobs_.size() - 1);
                    // The 8 bytes of the blob id are overwritten with the position of its content
                    // in blobs_; decodeRaw relies on this.
                    std::memcpy(row + offsets_[f], &slot, sizeof slot);
                }
            }
            rows_.push_back(Row{0, nullptr});
            return;
        }
        IResultSet* rs = stmt_->openCursor(&st, tra, in, in ? binder_->data() : nullptr, outMeta_, 0);
        size_t n = 0;
        arena_.reset(msgLen_);
        try {
            for (;;) {
                // next() supplies the place for a row and commit() keeps it. The place used by the
                // fetch that meets the end is not committed.
                char* row = arena_.next();
                if (rs->fetchNext(&st, row) != IStatus::RESULT_OK) break;
                if (hasBlobs) {
                    for (size_t f = 0; f < sqlTypes_.size(); ++f) {
                        if (sqlTypes_[f] != SQL_BLOB) continue;
                        short nul;
                        std::memcpy(&nul, row + nullOffsets_[f], sizeof nul);
                        // A null blob has no content to read and takes no slot. If a row's first
                        // blob is null and its second is not, the second gets the next free
                        // number.
                        if (nul) continue;
                        ISC_QUAD id;
                        std::memcpy(&id, row + offsets_[f], sizeof id);
                        blobs_.push_back(readBlob(att, tra, id));
                        const qint64 slot = qint64(blobs_.size() - 1);
                        std::memcpy(row + offsets_[f], &slot, sizeof slot);
                    }
                }
                arena_.commit();
                ++n;
            }
            rs->close(&st);
        } catch (...) {
            rs->release();
            throw;
        }
        // A fetched row is just its index in the arena; its values are decoded when asked for.
        rows_.resize(n);
        for (size_t i = 0; i < n; ++i)
            rows_[i].raw = int(i);
    });
}

// Runs a statement for its effect, closing an open result first. A SELECT is passed on to Open
// with its usual events. Output of other statements becomes a one-row result and puts the query in
// Browse without BeforeOpen or AfterOpen.
void Query::ExecSQL() {
    if (Active()) closeInternal(true);
    ensurePrepared();
    transaction_->ensureStarted();
    if (stmtType_ == isc_info_sql_stmt_select || stmtType_ == isc_info_sql_stmt_select_for_upd) {
        Open();
        return;
    }
    fb::guarded([&] {
        fb::Status st;
        IAttachment* att = database_->handle();
        ITransaction* tra = transaction_->handle();
        IMessageMetadata* in = binder_->bind(st, att, tra, inMeta_, parsed_.paramOrder, paramValues());
        const bool hasOutput = !fields_.empty();
        std::vector<char> outBuf(hasOutput ? msgLen_ : 0);
        stmt_->execute(&st, tra, in, in ? binder_->data() : nullptr, hasOutput ? outMeta_ : nullptr,
                       hasOutput ? outBuf.data() : nullptr);
        rowsAffected_ = -1; // asked of the statement when wanted
        if (hasOutput) {
            // Output of EXECUTE PROCEDURE / RETURNING stays readable through the fields.
            arena_.reset(msgLen_);
            std::memcpy(arena_.next(), outBuf.data(), msgLen_);
            arena_.commit();
            blobs_.clear();
            rows_.assign(1, Row{0, nullptr});
            cur_ = 0;
            bof_ = true;
            eof_ = false;
            state_ = DataSetState::Browse;
        }
    });
    if (Active()) {
        emit rowsReset();
        emit stateChanged();
    }
}

void Query::Close() {
    closeInternal(true);
}

// The count is asked of the statement while rowsAffected_ holds -1, and without a statement the
// answer is 0. The value is not stored, so a later call asks again.
int Query::RowsAffected() const {
    if (rowsAffected_ >= 0 || !stmt_) return std::max(rowsAffected_, 0);
    return fb::guarded([&] {
        fb::Status st;
        return int(stmt_->getAffectedRecords(&st));
    });
}

// Returns early when inactive, so BeforeClose and AfterClose do not fire for a closed query. A
// pending edit is discarded, not posted. BeforeClose runs while the rows are still there. The
// fields and the prepared statement are left for the next Open.
void Query::closeInternal(bool /*keepFields*/) {
    if (state_ == DataSetState::Inactive) return;
    fire(BeforeClose);
    rows_.clear();
    arena_.clear();
    blobs_.clear();
    editBuf_.clear();
    oldBuf_.clear();
    cur_ = -1;
    bof_ = eof_ = true;
    state_ = DataSetState::Inactive;
    emit rowsReset();
    emit stateChanged();
    fire(AfterClose);
}

// Posts a pending edit, then runs the statement again. The position is restored by index and not
// by key, so the same place may hold another record. If the old index is past the new end, the
// first row stays current.
void Query::Refresh() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    const int pos = cur_;
    closeInternal(true);
    Open();
    if (pos >= 0 && pos < int(rows_.size())) scrollTo(pos);
}

void Query::transactionEnding() {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        editBuf_.clear();
        oldBuf_.clear();
    }
    closeInternal(true);
}

void Query::transactionGone() {
    closeInternal(true);
    // With the pointer cleared, the destructor does not try to detach from a transaction that is
    // gone.
    transaction_ = nullptr;
}

// The statement depends on the connection and is freed along with the rows; a later Open prepares
// it again.
void Query::databaseClosing() {
    closeInternal(true);
    releaseStatement();
}

void Query::requireActive() const {
    if (state_ == DataSetState::Inactive) throw DbError("A consulta não está aberta.");
}

// ---- navigation ----

void Query::scrollTo(int index, bool notify) {
    // Moving to the current row is no move: neither the signal nor the scroll events fire.
    if (index == cur_) return;
    if (notify) fire(BeforeScroll);
    cur_ = index;
    emit currentChanged();
    if (notify) fire(AfterScroll);
}

// Navigation posts a pending edit first, so an exception from Post leaves the position unchanged.
// The bof_ and eof_ flags are set before scrollTo, so scroll handlers see the new ones, and they
// change even when the row stays the same.
void Query::First() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    bof_ = true;
    eof_ = rows_.empty();
    if (!rows_.empty()) scrollTo(0);
}

void Query::Last() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    eof_ = true;
    bof_ = rows_.empty();
    if (!rows_.empty()) scrollTo(int(rows_.size()) - 1);
}

void Query::Next() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    // On the last row the position stays and eof_ turns true. A loop that runs until the end
    // therefore handles the last row too: with 3 rows, the third Next() sets the flag while cur_
    // remains 2.
    if (cur_ + 1 >= int(rows_.size())) {
        eof_ = true;
        return;
    }
    bof_ = false;
    eof_ = false;
    scrollTo(cur_ + 1);
}

void Query::Prior() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    // The mirror of Next: bof_ turns true on the attempt to go before the first row, not on
    // arriving there.
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = false;
    eof_ = false;
    scrollTo(cur_ - 1);
}

// Stops once an end flag is set. From the first of 3 rows, MoveBy(5) moves twice, sets eof_ on the
// third step and drops the other two.
void Query::MoveBy(int distance) {
    for (; distance > 0 && !eof_; --distance)
        Next();
    for (; distance < 0 && !bof_; ++distance)
        Prior();
}

void Query::setRecNo(int recNo) {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    if (rows_.empty()) return;
    // Record numbers start at 1 and are limited to the existing rows: with 4 rows, 10 leads to
    // index 3 and 0 to index 0.
    const int idx = std::clamp(recNo - 1, 0, int(rows_.size()) - 1);
    bof_ = idx == 0;
    eof_ = false;
    scrollTo(idx);
}

// Searches from the first row and stops at the first one where the listed fields match. Field
// names are separated by semicolons, with one value for each. When nothing matches, the position
// stays where it was. An unknown field name throws through FieldByName.
bool Query::Locate(const QString& fieldList, const QVariantList& values, int options) {
    requireActive();
    const QStringList names = fieldList.split(';', Qt::SkipEmptyParts);
    if (names.size() != values.size()) throw DbError("Locate: número de campos e valores diferente.");
    std::vector<int> idx;
    for (const QString& n : names)
        idx.push_back(FieldByName(n.trimmed()).Index());
    const bool ci = options & int(LocateOption::CaseInsensitive);
    const bool partial = options & int(LocateOption::PartialKey);
    for (int r = 0; r < int(rows_.size()); ++r) {
        bool all = true;
        for (size_t k = 0; k < idx.size() && all; ++k) {
            const QVariant v = rowValue(rows_[size_t(r)], idx[k]);
            const QVariant& want = values[int(k)];
            // A null in the search values matches a null field and nothing else.
            if (!want.isValid() || want.isNull()) {
                all = !v.isValid();
                continue;
            }
            if (!v.isValid()) {
                all = false;
                continue;
            }
            const Field& f = *fields_[size_t(idx[k])];
            // The case and partial-key options apply to text fields alone; partial means that the
            // field starts with the wanted text.
            if (f.isText()) {
                const QString a = v.toString();
                const QString b = want.toString();
                const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                all = partial ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
            } else {
                QVariant w;
                // The wanted value is converted to the field's type so that like is compared with
                // like. A value that cannot be converted counts as no match and does not end the
                // search with an error.
                try {
                    w = convert::toFieldValue(want, f.type_, f.scale_, f.name_);
                } catch (const DbError&) {
                    all = false;
                    continue;
                }
                // Decimals are divided out of integers when decoded, so they are compared with a
                // tolerance of 1e-9 and not bit for bit.
                if (v.typeId() == QMetaType::Double)
                    all = std::abs(v.toDouble() - w.toDouble()) < 1e-9;
                else
                    all = v == w;
            }
        }
        if (all) {
            if (state_ != DataSetState::Browse) Post();
            bof_ = r == 0;
            eof_ = false;
            scrollTo(r);
            return true;
        }
    }
    return false;
}

// ---- fields ----

Field& Query::FieldByName(const QString& name) {
    Field* f = FindField(name);
    if (!f) throw DbError("Campo '" + name + "' não encontrado.");
    return *f;
}

Field* Query::FindField(const QString& name) {
    // Prepares on demand, so fields can be reached and configured before Open. If something needed
    // for that is missing, the search covers the fields already there.
    if (!stmt_ && !sql_.trimmed().isEmpty() && database_ && database_->Connected() && transaction_)
        ensurePrepared();
    auto it = fieldIndex_.find(name.toUpper());
    if (it == fieldIndex_.end()) return nullptr;
    return fields_[size_t(it.value())].get();
}

QStringList Query::FieldNames() const {
    QStringList out;
    for (const auto& f : fields_)
        out << f->name_;
    return out;
}

// Reads one value from a fetched row, using the offsets buildFields took from the output
// description. A null comes back as an invalid QVariant. Integers are widened to qint64 and scaled
// ones become doubles: 1250 with scale -2 reads as 12.5. The bytes are copied with memcpy, so the
// buffer needs no particular alignment.
QVariant Query::decodeRaw(int raw, int f) const {
    const char* row = arena_.row(size_t(raw));
    short nul;
    std::memcpy(&nul, row + nullOffsets_[size_t(f)], sizeof nul);
    if (nul) return {};
    const char* p = row + offsets_[size_t(f)];
    const Field& fld = *fields_[size_t(f)];
    switch (sqlTypes_[size_t(f)]) {
    case SQL_SHORT: {
        ISC_SHORT v;
        std::memcpy(&v, p, sizeof v);
        return fld.scale_ < 0 ? QVariant(double(v) / pow10(-fld.scale_)) : QVariant(qint64(v));
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, p, sizeof v);
        return fld.scale_ < 0 ? QVariant(double(v) / pow10(-fld.scale_)) : QVariant(qint64(v));
    }
    case SQL_INT64: {
        ISC_INT64 v;
        std::memcpy(&v, p, sizeof v);
        return fld.scale_ < 0 ? QVariant(double(v) / pow10(-fld.scale_)) : QVariant(qint64(v));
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
        int len = 0;
        fb::guarded([&] {
            fb::Status st;
            len = int(outMeta_->getLength(&st, unsigned(f)));
        });
        // Octets keep their full length because trailing bytes may be data. For text the padding
        // goes: a two-character code in a 12-byte buffer loses its 10 blanks.
        if (fld.type_ == FieldType::Octets) return QByteArray(p, len);
        while (len > 0 && p[len - 1] == ' ')
            --len;
        return QString::fromUtf8(p, len);
    }
    case SQL_VARYING: {
        ISC_USHORT len;
        std::memcpy(&len, p, sizeof len);
        if (fld.type_ == FieldType::Octets) return QByteArray(p + sizeof len, len);
        return QString::fromUtf8(p + sizeof len, len);
    }
    case SQL_BLOB: {
        // fetchAll has put an index into blobs_ where the blob id was.
        qint64 slot;
        std::memcpy(&slot, p, sizeof slot);
        const QByteArray& b = blobs_[size_t(slot)];
        if (fld.type_ == FieldType::TextBlob) return QString::fromUtf8(b);
        return b;
    }
    case SQL_BOOLEAN:
        return bool(*p);
    default:
        return {};
    }
}

QVariant Query::rowValue(const Row& r, int f) const {
    // Values saved by Post take the place of the fetched bytes, and an inserted row has no raw
    // bytes at all.
    if (r.values) return (*r.values)[size_t(f)];
    return decodeRaw(r.raw, f);
}

// During an edit or insert the buffer is read, so handlers see values not yet posted. An open
// query without a current row gives an invalid value, while a closed one throws.
QVariant Query::currentValue(int f) const {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return editBuf_[size_t(f)];
    if (state_ == DataSetState::Inactive) throw DbError("A consulta não está aberta.");
    if (cur_ < 0 || cur_ >= int(rows_.size())) return {};
    return rowValue(rows_[size_t(cur_)], f);
}

QVariant Query::valueAt(int row, int f) const {
    if (row < 0 || row >= int(rows_.size())) return {};
    // Only Edit needs the buffer here: a record being inserted is not in rows_ yet, and cur_ still
    // points at another row.
    if (row == cur_ && state_ == DataSetState::Edit) return editBuf_[size_t(f)];
    return rowValue(rows_[size_t(row)], f);
}

// Reads the stored row, not the edit buffer. Without a current row the values are invalid.
std::vector<QVariant> Query::currentRowValues() const {
    std::vector<QVariant> out(fields_.size());
    if (cur_ >= 0 && cur_ < int(rows_.size()))
        for (size_t i = 0; i < fields_.size(); ++i)
            out[i] = rowValue(rows_[size_t(cur_)], int(i));
    return out;
}

void Query::setFieldValue(int f, const QVariant& v) {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw DbError("A consulta não está em modo de edição ou inclusão.");
    Field& fld = *fields_[size_t(f)];
    // Converting first gives both sides of the comparison the field's own type. Setting an equal
    // value ends quietly, so an OnChange handler that sets the same value again does not start
    // another round.
    const QVariant value = convert::toFieldValue(v, fld.type_, fld.scale_, fld.name_);
    QVariant& slot = editBuf_[size_t(f)];
    if (slot.isValid() == value.isValid() && (!value.isValid() || slot == value)) return;
    slot = value;
    emit fieldChanged(f);
    if (fld.OnChange) fld.OnChange(fld);
}

// ---- editing ----

void Query::setState(DataSetState s) {
    if (state_ == s) return;
    state_ = s;
    emit stateChanged();
}

void Query::requireBrowseRow(const char* action) const {
    requireActive();
    if (rows_.empty() || cur_ < 0) throw DbError(QString("Não há registro para %1.").arg(action));
}

// Does nothing if an edit or insert is already under way. The row is copied after BeforeEdit.
// oldBuf_ keeps the original for ChangedFields and for the OLD_ parameters, while editBuf_ takes
// the changes.
void Query::Edit() {
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    requireBrowseRow("alterar");
    fire(BeforeEdit);
    oldBuf_ = currentRowValues();
    editBuf_ = oldBuf_;
    setState(DataSetState::Edit);
    fire(AfterEdit);
}

// Begins a record placed before the current one. cur_ does not move until Post, and
// curBeforeInsert_ lets Cancel restore it. The empty oldBuf_ makes each value that is set count as
// changed. OnNewRecord fires once the state is Insert, because setFieldValue refuses defaults in
// other states.
void Query::Insert() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    fire(BeforeInsert);
    curBeforeInsert_ = cur_;
    insertPos_ = cur_ < 0 ? 0 : cur_;
    oldBuf_.assign(fields_.size(), QVariant());
    editBuf_.assign(fields_.size(), QVariant());
    setState(DataSetState::Insert);
    emit currentChanged();
    fire(OnNewRecord);
    fire(AfterInsert);
}

void Query::Append() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    fire(BeforeInsert);
    curBeforeInsert_ = cur_;
    // The one difference from Insert: the new row goes after the last one.
    insertPos_ = int(rows_.size());
    oldBuf_.assign(fields_.size(), QVariant());
    editBuf_.assign(fields_.size(), QVariant());
    setState(DataSetState::Insert);
    emit currentChanged();
    fire(OnNewRecord);
    fire(AfterInsert);
}

bool Query::Modified() const {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return false;
    return !ChangedFields().isEmpty();
}

// Compares the buffers and not a history of assignments, so a rate changed from 12 to 18 and back
// to 12 is not listed. A null against a value counts as a change.
QStringList Query::ChangedFields() const {
    QStringList out;
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return out;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const QVariant& a = editBuf_[i];
        const QVariant& b = oldBuf_[i];
        if (a.isValid() != b.isValid() || (a.isValid() && a != b)) out << fields_[i]->name_;
    }
    return out;
}

// Writes the pending record to the database first and updates the local rows afterwards, so if a
// statement fails, the buffers and the Edit or Insert state remain for another attempt or Cancel.
// An edit without changes sends nothing to the server.
void Query::Post() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    fire(BeforePost);
    const bool inserting = state_ == DataSetState::Insert;
    // Taken after BeforePost so that values a handler sets there are written too.
    const QStringList changed = ChangedFields();
    if (update_) {
        if (inserting) {
            executeUpdate(update_->insertStatement(*this), editBuf_, oldBuf_);
        } else if (!changed.isEmpty()) {
            const QString sql = update_->modifyStatement(*this, changed);
            if (!sql.isEmpty()) executeUpdate(sql, editBuf_, oldBuf_);
        }
        // Reads the stored row back, so values the server filled in or altered reach the client.
        const QString refresh = update_->refreshStatement(*this);
        if (!refresh.isEmpty() && (inserting || !changed.isEmpty())) refreshRow(refresh, editBuf_);
    } else if (inserting || !changed.isEmpty()) {
        throw DbError("Esta consulta não pode gravar registros.");
    }
    auto values = std::make_shared<std::vector<QVariant>>(std::move(editBuf_));
    editBuf_.clear();
    oldBuf_.clear();
    if (inserting) {
        // The new row stays where it was inserted, whatever the ORDER BY says, until the query is
        // run again. Raw index -1 marks that it has no place in the arena.
        rows_.insert(rows_.begin() + insertPos_, Row{-1, values});
        cur_ = insertPos_;
        bof_ = false;
        eof_ = false;
        state_ = DataSetState::Browse;
        emit rowsReset();
    } else {
        rows_[size_t(cur_)].values = values;
        state_ = DataSetState::Browse;
    }
    emit stateChanged();
    emit currentChanged();
    fire(AfterPost);
}

// Drops the buffers, leaving the stored row as it was. After an insert the former position
// returns, which is -1 if the result was empty.
void Query::Cancel() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    fire(BeforeCancel);
    const bool inserting = state_ == DataSetState::Insert;
    editBuf_.clear();
    oldBuf_.clear();
    if (inserting) cur_ = curBeforeInsert_;
    setState(DataSetState::Browse);
    emit currentChanged();
    fire(AfterCancel);
}

// During an insert this just cancels the new record and deletes nothing. During an edit the
// changes are dropped first, so the delete statement works with the stored values.
void Query::Delete() {
    requireActive();
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (state_ == DataSetState::Edit) Cancel();
    requireBrowseRow("excluir");
    fire(BeforeDelete);
    if (!update_) throw DbError("Esta consulta não pode excluir registros.");
    const std::vector<QVariant> current = currentRowValues();
    // Old and new values are the same here, so :CODIGO and :OLD_CODIGO would both give the stored
    // key.
    executeUpdate(update_->deleteStatement(*this), current, current);
    // Removed locally once the server has accepted the delete. The following row becomes current;
    // after the last of 4 rows is deleted, cur_ goes from 3 to 2, and an emptied result gives -1.
    rows_.erase(rows_.begin() + cur_);
    if (cur_ >= int(rows_.size())) cur_ = int(rows_.size()) - 1;
    eof_ = rows_.empty();
    bof_ = rows_.empty() || cur_ == 0;
    emit rowsReset();
    emit currentChanged();
    fire(AfterDelete);
    fire(AfterScroll);
}

void Query::executeUpdate(const QString& sql, const std::vector<QVariant>& newValues,
                          const std::vector<QVariant>& oldValues) {
    if (sql.trimmed().isEmpty()) throw DbError("Comando de atualização não definido.");
    const ParsedSql parsed = parseParams(sql);
    transaction_->ensureStarted();
    // Looks a name up in order: OLD_ plus a field gives the old value, a plain field name the new
    // one, and then come the query's own parameters. A name found nowhere throws. An OLD_ name
    // whose remainder is no field goes on to the later steps.
    auto valueOf = [&](const QString& name) -> QVariant {
        if (name.startsWith("OLD_")) {
            auto it = fieldIndex_.find(name.mid(4));
            if (it != fieldIndex_.end()) return oldValues[size_t(it.value())];
        }
        auto it = fieldIndex_.find(name);
        if (it != fieldIndex_.end()) return newValues[size_t(it.value())];
        if (const Param* p = findParam(name)) return p->Value();
        throw DbError("Parâmetro " + name + " sem campo correspondente.");
    };
    fb::guarded([&] {
        fb::Status st;
        IAttachment* att = database_->handle();
        ITransaction* tra = transaction_->handle();
        const QByteArray text = parsed.sql.toUtf8();
        IStatement* stmt = att->prepare(&st, tra, 0, text.constData(), 3, 0);
        fb::Releaser<IStatement> guard{stmt};
        IMessageMetadata* in = stmt->getInputMetadata(&st);
        fb::Releaser<IMessageMetadata> inGuard{in};
        std::vector<QVariant> values;
        for (const QString& n : parsed.paramOrder)
            values.push_back(valueOf(n));
        // Pointers are taken after values is complete, since growing the vector would move its
        // elements.
        std::vector<const QVariant*> pointers;
        for (const QVariant& v : values)
            pointers.push_back(&v);
        // A binder of its own, because binder_ holds the layout of the query's main statement.
        InputBinder binder;
        IMessageMetadata* msg = binder.bind(st, att, tra, in, parsed.paramOrder, pointers);
        stmt->execute(&st, tra, msg, msg ? binder.data() : nullptr, nullptr, nullptr);
        // A successful free already gives up the interface, so the guard is emptied to prevent a
        // second release.
        stmt->free(&st);
        guard.p = nullptr;
    });
}

// Fetches the record again through a second query in the same transaction, which therefore sees
// the uncommitted change. Columns of the result replace the values of the same name, and columns
// this query does not have are ignored.
void Query::refreshRow(const QString& sql, std::vector<QVariant>& values) {
    Query q(database_, transaction_);
    q.setSQL(sql);
    for (const QString& n : q.ParamNames()) {
        QVariant v;
        // Both X and OLD_X take the value just written, so a record whose key was changed is found
        // under its new key.
        const QString base = n.startsWith("OLD_") ? n.mid(4) : n;
        auto it = fieldIndex_.find(base);
        if (it != fieldIndex_.end()) v = values[size_t(it.value())];
        q.ParamByName(n).setValue(v);
    }
    q.Open();
    // If no row comes back, the values stay as they were posted.
    if (q.IsEmpty()) return;
    for (int i = 0; i < q.FieldCount(); ++i) {
        auto it = fieldIndex_.find(q.Fields(i).FieldName().toUpper());
        if (it != fieldIndex_.end()) values[size_t(it.value())] = q.Fields(i).Value();
    }
}

} // namespace db

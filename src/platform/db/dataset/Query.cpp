/*
 * Runs a Firebird statement, holds its whole result in memory and lets the caller move through the
 * rows, edit them and write them back. Setting the SQL parses its parameters, preparing borrows a
 * statement from the database's pool and builds the fields, and opening copies every row into an
 * arena. A row is decoded from the arena on demand until calculation or posting gives it its own
 * value vector. Edits live in a pair of buffers, new and old, until Post sends them through the
 * update statements. Writes are put to the transaction's write guard before they run.
 */
#include "Query.h"

#include "Database.h"
#include "FbApi.h"
#include "InputBinder.h"
#include "MessageCodec.h"
#include "Money.h"
#include "Statement.h"
#include "StatementPool.h"
#include "Transaction.h"
#include "UpdateSql.h"

#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace db {

using namespace Firebird;

using convert::shownValue;

Query::Query(Database* database, Transaction* transaction, QObject* parent)
    : QObject(parent), database_(database), transaction_(transaction),
      binder_(std::make_unique<InputBinder>()) {}

// The refresher works on the same database and transaction, so it goes first. The query then
// leaves its transaction and hands its statement back. No close events are fired on this path.
Query::~Query() {
    refresher_.reset();
    if (transaction_) transaction_->detach(this);
    releaseStatement();
}

// The statement was prepared on the old database, so it is released before the pointer changes.
// The refresher holds the old pointer too and is rebuilt by refreshRow when next needed.
void Query::setDatabase(Database* d) {
    if (d == database_) return;
    closeInternal(true);
    releaseStatement();
    refresher_.reset();
    database_ = d;
}

void Query::setTransaction(Transaction* t) {
    if (t == transaction_) return;
    closeInternal(true);
    // The refresher was built with the old transaction, so it cannot be kept.
    refresher_.reset();
    if (transaction_) transaction_->detach(this);
    transaction_ = t;
}

// Setting the same text again changes nothing: the query stays open and keeps its statement and
// declaration. A different text closes it and gives the statement back before the new text is
// parsed.
void Query::setSQL(const QString& sql) {
    if (sql == sql_) return;
    closeInternal(true);
    releaseStatement();
    sql_ = sql;
    // what the last statement declared it writes is its own
    declared_.reset();
    programOwn_ = false;
    parsed_ = parseParams(sql);
    std::vector<Param> kept;
    for (const QString& n : parsed_.uniqueNames) {
        // A parameter whose name also occurs in the new text keeps its value, compared without
        // regard to case.
        const Param* old = findParam(n);
        kept.push_back(old ? *old : Param(n));
    }
    params_ = std::move(kept);
    paramSlots_.clear();
    // Each occurrence in the text gets the position of its parameter. With unique names X and Y
    // used in the order X, Y, X, the slots are 0, 1, 0, so one value serves both places.
    for (const QString& n : parsed_.paramOrder)
        paramSlots_.push_back(int(parsed_.uniqueNames.indexOf(n)));
}

// Each added line goes through setSQL, so the text is parsed again and an open query is closed.
// Values already set survive as long as their names remain in the text.
void Query::SQLAdd(const QString& line) {
    setSQL(sql_.isEmpty() ? line : sql_ + "\n" + line);
}

// Tries an exact match first and falls back to one that ignores case. The reference points into
// params_, so it must not be kept across a change of SQL, which replaces that list.
Param& Query::ParamByName(const QString& name) {
    // Names are kept in upper case, as callers mostly write them.
    for (Param& p : params_)
        if (p.Name() == name) return p;
    for (Param& p : params_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return p;
    throw DbError("Parâmetro " + name + " não encontrado.");
}

const Param* Query::findParam(const QString& name) const {
    for (const Param& p : params_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

namespace {

// A text too long for its column: the first text parameter longer than the engine's limit names it.
void nameLongText(DbError& e, const QStringList& order, const std::vector<const QVariant*>& values) {
    // Acts on truncation errors whose column is still unknown; a column the error already names is
    // left alone.
    if (!e.isStringTruncation() || !e.column().isEmpty()) return;
    static const QRegularExpression limite(QStringLiteral("expected length ([0-9]+)"));
    const QRegularExpressionMatch m = limite.match(e.message());
    if (!m.hasMatch()) return;
    const qsizetype maximo = m.captured(1).toLongLong();
    // The names and values run in parallel, one pair per occurrence. With a limit of 20, a
    // 25-character text bound to OLD_NAME sets the column to NAME. Limit and size are compared in
    // QString units.
    for (size_t i = 0; i < values.size() && i < size_t(order.size()); ++i) {
        const QVariant& v = *values[i];
        if (v.typeId() == QMetaType::QString && v.toString().size() > maximo) {
            const QString& nome = order[qsizetype(i)];
            e.setColumn(nome.startsWith(QStringLiteral("OLD_")) ? nome.mid(4) : nome);
            return;
        }
    }
}

} // namespace

// Returns pointers into params_ in the order of the placeholders. They are meant for immediate
// binding, since changing the SQL replaces the objects they point to.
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

// Gives the statement back for reuse unless its last execution failed, in which case it is
// destroyed. The pool is held weakly: if it no longer exists, the statement is simply freed. The
// binder is reset first, so nothing bound for this statement carries over to the next.
void Query::releaseStatement() {
    if (binder_) binder_->reset();
    const std::shared_ptr<StatementPool> pool = stmtPool_.lock();
    if (pool && stmt_ && !stmtFailed_) pool->give(std::move(stmt_));
    stmt_.reset();
    stmtPool_.reset();
    stmtFailed_ = false;
}

void Query::Prepare() {
    ensurePrepared();
}

// Prepares the statement when necessary, so it can throw like Prepare. An insert, update or delete
// with RETURNING that the engine prepares as a procedure still counts as a data change.
Query::StatementKind Query::Kind() {
    ensurePrepared();
    if (stmt_->isSelect()) return StatementKind::Select;
    switch (stmt_->type()) {
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_exec_procedure:
        return StatementKind::DataChange;
    default:
        return StatementKind::Other;
    }
}

bool Query::PreparedAsProcedure() {
    ensurePrepared();
    return stmt_->type() == isc_info_sql_stmt_exec_procedure;
}

void Query::Unprepare() {
    closeInternal(true);
    releaseStatement();
}

// The single way to obtain a statement; callers may use stmt_ and the fields after it returns. A
// prepared query returns at once, without repeating the checks. The transaction is started before
// the statement is taken, because preparing needs its handle.
void Query::ensurePrepared() {
    if (stmt_) return;
    if (!database_ || !database_->Connected()) throw DbError("Banco de dados não conectado.");
    if (!transaction_) throw DbError("Transação não definida para a consulta.");
    if (sql_.trimmed().isEmpty()) throw DbError("Comando SQL vazio.");
    transaction_->ensureStarted();
    transaction_->attach(this);
    stmt_ = database_->statements().take(database_->handle(), transaction_->handle(), parsed_.sql.toUtf8(),
                                         IStatement::PREPARE_PREFETCH_METADATA);
    // The pool is remembered together with the statement, so releaseStatement returns it to where
    // it came from.
    stmtPool_ = database_->statementPool();
    stmtFailed_ = false;
    buildFields();
}

// Rebuilds the fields and the column layout from the statement's output description. Field, Column
// and index entries share the same position, which is what lets a field index address a decoded
// value.
void Query::buildFields() {
    fb::guarded([&] {
        fb::Status st;
        IMessageMetadata* outMeta_ = stmt_->output();
        const unsigned count = outMeta_->getCount(&st);
        // Earlier fields are matched by name and moved over, so display settings and Field
        // pointers held by callers survive a new prepare. Fields whose name is gone are destroyed
        // when this block ends.
        std::vector<std::unique_ptr<Field>> old = std::move(fields_);
        fields_.clear();
        fieldIndex_.clear();
        columns_.assign(count, codec::Column{});
        for (unsigned i = 0; i < count; ++i) {
            QString name = QString::fromUtf8(outMeta_->getAlias(&st, i)).trimmed();
            if (name.isEmpty()) name = QString::fromUtf8(outMeta_->getField(&st, i)).trimmed();
            const QString upper = name.toUpper();
            std::unique_ptr<Field> f;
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
            // The lowest bit of a Firebird type code marks a nullable column; clearing it lets the
            // code compare equal to the SQL_ constants.
            const unsigned type = outMeta_->getType(&st, i) & ~1u;
            const int sub = outMeta_->getSubType(&st, i);
            const int scale = outMeta_->getScale(&st, i);
            const unsigned cs = outMeta_->getCharSet(&st, i);
            f->type_ = codec::fieldTypeOf(type, sub, scale, cs);
            f->scale_ = scale;
            const unsigned len = outMeta_->getLength(&st, i);
            // Text lengths arrive in bytes. For character set 4 they are divided by four, so 120
            // bytes give a size of 30; other text keeps its byte length.
            f->size_ = (type == SQL_TEXT || type == SQL_VARYING) ? int(cs == 4 ? len / 4 : len) : int(len);
            // Defaults are set just for new fields; doing it for reused ones would overwrite
            // labels and alignment chosen by the caller.
            if (fresh) {
                f->DisplayLabel = name;
                f->Required = !outMeta_->isNullable(&st, i);
                if (f->isNumeric()) f->Alignment = Qt::AlignRight;
            }
            codec::Column& c = columns_[i];
            c.sqlType = type;
            c.type = f->type_;
            c.scale = scale;
            c.offset = outMeta_->getOffset(&st, i);
            c.nullOffset = outMeta_->getNullOffset(&st, i);
            c.length = len;
            // The key is in upper case, so each lookup has to convert the name in the same way.
            fieldIndex_.insert(upper, int(i));
            fields_.push_back(std::move(f));
        }
        const unsigned len = outMeta_->getMessageLength(&st);
        // Rounds the row length up to a multiple of eight, so 21 becomes 24. Rows of that size
        // laid end to end keep the alignment of the first.
        msgLen_ = (len + 7u) & ~7u;
    });
}

// Does nothing on an open query. BeforeOpen fires ahead of preparing, so its handler can still set
// parameters. The state becomes Browse after fetching and calculation have succeeded, so an
// exception in either leaves the query inactive.
void Query::Open() {
    if (Active()) return;
    fire(BeforeOpen);
    ensurePrepared();
    // A procedure is accepted besides a select, and its output becomes a single row.
    if (!stmt_->isSelect() && stmt_->type() != isc_info_sql_stmt_exec_procedure)
        throw DbError("O comando não retorna registros.");
    // The guard is asked before anything runs, because executing a procedure may already write.
    askStatement();
    transaction_->ensureStarted();
    fetchAll();
    calcFields();
    state_ = DataSetState::Browse;
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    // Cursor, flags and state are complete before the first signal, so listeners can read the
    // current row.
    emit rowsReset();
    emit stateChanged();
    emit currentChanged();
    fire(AfterOpen);
    fire(AfterScroll);
}

void Query::fetchAll() {
    rows_.clear();
    arena_.clear();
    blobs_.clear();
    bool hasBlobs = false;
    for (const codec::Column& c : columns_)
        hasBlobs |= (c.sqlType == SQL_BLOB);
    // Marked as failed up front and cleared on success, so any exception on the way keeps this
    // statement from returning to the pool.
    stmtFailed_ = true;
    try {
        fetchRows(hasBlobs);
    } catch (const DbError& e) {
        // a procedure that writes
        refuseReadOnly(e, WriteKind::Modify);
        throw;
    }
    stmtFailed_ = false;
}

// Runs the statement and copies the complete result into memory. Blobs are loaded along with each
// row, while the cursor is still at work, so later reads of a value need no further fetch.
void Query::fetchRows(bool hasBlobs) {
    fb::guarded([&] {
        fb::Status st;
        IAttachment* att = database_->handle();
        ITransaction* tra = transaction_->handle();
        IMessageMetadata* in = binder_->bind(st, att, tra, stmt_->input(), parsed_.paramOrder, paramValues());
        if (stmt_->type() == isc_info_sql_stmt_exec_procedure) {
            arena_.reset(msgLen_);
            char* out = arena_.next();
            std::memset(out, 0, msgLen_);
            stmt_->handle()->execute(&st, tra, in, in ? binder_->data() : nullptr, stmt_->output(), out);
            arena_.commit();
            if (hasBlobs) codec::loadBlobs(att, tra, arena_.row(0), columns_, blobs_);
            rows_.push_back(Row{0, nullptr});
            return;
        }
        IResultSet* rs =
            stmt_->handle()->openCursor(&st, tra, in, in ? binder_->data() : nullptr, stmt_->output(), 0);
        size_t n = 0;
        arena_.reset(msgLen_);
        try {
            for (;;) {
                // The slot counts as a row after commit(). The final fetch finds nothing and
                // leaves its slot uncommitted, so the arena holds exactly n rows.
                char* row = arena_.next();
                if (rs->fetchNext(&st, row) != IStatus::RESULT_OK) break;
                if (hasBlobs) codec::loadBlobs(att, tra, row, columns_, blobs_);
                arena_.commit();
                ++n;
            }
            rs->close(&st);
        } catch (...) {
            // A successful close also releases the cursor, so the explicit release belongs to the
            // failure path alone.
            rs->release();
            throw;
        }
        // Rows store just their arena number here; values are decoded when somebody asks for them.
        rows_.resize(n);
        for (size_t i = 0; i < n; ++i)
            rows_[i].raw = int(i);
    });
}

// Lets the handler fill or replace values in each row after a fetch. The state is still inactive
// at this point, so reading through the fields would throw; the handler has to work on the vector
// it receives.
void Query::calcFields() {
    if (!OnCalcFields) return;
    for (Row& r : rows_) {
        std::vector<QVariant> before(fields_.size());
        for (size_t f = 0; f < fields_.size(); ++f)
            before[f] = decodeRaw(r.raw, int(f));
        auto values = std::make_shared<std::vector<QVariant>>(before);
        OnCalcFields(*this, *values);
        for (size_t f = 0; f < fields_.size(); ++f) {
            QVariant& v = (*values)[f];
            // Values the handler touched are converted to the type of their field, and the others
            // stay as decoded. Becoming null or ceasing to be null counts as a change.
            if (v.isValid() != before[f].isValid() || (v.isValid() && v != before[f])) {
                const Field& fld = *fields_[f];
                v = convert::toFieldValue(v, fld.type_, fld.scale_, fld.name_);
            }
        }
        // From here on the row answers from this vector and its arena copy is no longer read.
        r.values = std::move(values);
    }
}

// Executes a statement that changes something; a select is passed on to Open instead. An open
// result is closed first, so its rows do not mix with the output of the new run.
void Query::ExecSQL() {
    if (Active()) closeInternal(true);
    ensurePrepared();
    transaction_->ensureStarted();
    if (stmt_->isSelect()) {
        Open();
        return;
    }
    // A cached statement must not hold what the DDL changes.
    if (stmt_->type() == isc_info_sql_stmt_ddl) {
        database_->statements().clear();
    } else {
        askStatement();
    }
    // Set before the run for the same reason as in fetchAll: a failed statement is not pooled.
    stmtFailed_ = true;
    try {
        execute();
    } catch (DbError& e) {
        // The column is added to the error before the guard is asked, so whoever catches the
        // rethrown error finds it.
        nameLongText(e, parsed_.paramOrder, paramValues());
        const unsigned type = stmt_->type();
        refuseReadOnly(e, type == isc_info_sql_stmt_insert   ? WriteKind::Insert
                          : type == isc_info_sql_stmt_delete ? WriteKind::Delete
                                                             : WriteKind::Modify);
        throw;
    }
    stmtFailed_ = false;
    // The query is active at this point if the statement returned output, which execute() keeps as
    // one row.
    if (Active()) {
        emit rowsReset();
        emit stateChanged();
    }
}

void Query::execute() {
    fb::guarded([&] {
        fb::Status st;
        IAttachment* att = database_->handle();
        ITransaction* tra = transaction_->handle();
        IMessageMetadata* in = binder_->bind(st, att, tra, stmt_->input(), parsed_.paramOrder, paramValues());
        // Output columns exist when preparing built fields, so the field list tells whether an
        // output buffer is needed.
        const bool hasOutput = !fields_.empty();
        std::vector<char> outBuf(hasOutput ? msgLen_ : 0);
        stmt_->handle()->execute(&st, tra, in, in ? binder_->data() : nullptr,
                                 hasOutput ? stmt_->output() : nullptr, hasOutput ? outBuf.data() : nullptr);
        rowsAffected_ = -1; // asked of the statement when wanted
        if (hasOutput) {
            // Output of EXECUTE PROCEDURE / RETURNING stays readable through the fields.
            arena_.reset(msgLen_);
            // The output is copied into the arena after the execution has succeeded, so a failure
            // leaves no half-filled row behind.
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
}

void Query::Close() {
    closeInternal(true);
}

// A stored count of -1 means the statement has to be asked. Without a statement that becomes 0.
int Query::RowsAffected() const {
    if (rowsAffected_ >= 0 || !stmt_) return std::max(rowsAffected_, 0);
    return int(stmt_->affectedRecords());
}

// Drops rows, blobs and unsaved edits but keeps the fields and the prepared statement, so
// reopening skips the preparation. The argument has no effect. An inactive query returns at once
// and fires no events.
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

void Query::Refresh() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    // Taken after Post, because posting an insert moves the cursor to the new row.
    const int pos = cur_;
    closeInternal(true);
    Open();
    // Returns to the same position, which need not be the same record. With position 7 and five
    // rows left, the cursor stays on the first row.
    if (pos >= 0 && pos < int(rows_.size())) scrollTo(pos);
}

// Pending edits are discarded, not posted, when the transaction ends. The query's own statement
// stays prepared for the next opening; the refresher's goes back.
void Query::transactionEnding() {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        editBuf_.clear();
        oldBuf_.clear();
    }
    closeInternal(true);
    // Back to the pool, freed once the transaction has ended.
    if (refresher_) refresher_->releaseStatement();
}

void Query::transactionGone() {
    closeInternal(true);
    // With the pointer cleared, the destructor does not try to detach from a transaction that is
    // gone.
    transaction_ = nullptr;
}

// The statement belongs to the connection, so it is released while that still exists. The SQL text
// and the parameter values remain for a later prepare.
void Query::databaseClosing() {
    closeInternal(true);
    releaseStatement();
}

void Query::requireActive() const {
    if (state_ == DataSetState::Inactive) throw DbError("A consulta não está aberta.");
}

// ---- navigation ----

void Query::scrollTo(int index, bool notify) {
    if (index == cur_) return;
    if (notify) fire(BeforeScroll);
    cur_ = index;
    emit currentChanged();
    if (notify) fire(AfterScroll);
}

void Query::First() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    // The flags are set before scrolling, so scroll handlers already see the final position.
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

// The end flag is raised by trying to step beyond the last row, not by reaching it. With three
// rows, the third call from the first row leaves the cursor on index 2 and sets eof_, so a loop
// that runs until the end also handles the last row.
void Query::Next() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    if (cur_ + 1 >= int(rows_.size())) {
        eof_ = true;
        return;
    }
    bof_ = false;
    eof_ = false;
    scrollTo(cur_ + 1);
}

// The mirror of Next: bof_ is raised by a step back from the first row, while arriving there
// leaves it false.
void Query::Prior() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = false;
    eof_ = false;
    scrollTo(cur_ - 1);
}

// Moves one row at a time, so each row passed fires its scroll events. From index 1 of four rows,
// a distance of 5 stops at index 3 once eof_ is set.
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
    // Record numbers start at 1 and are clamped to the rows present: 10 with four rows selects
    // index 3, and 0 selects the first.
    const int idx = std::clamp(recNo - 1, 0, int(rows_.size()) - 1);
    bof_ = idx == 0;
    eof_ = false;
    scrollTo(idx);
}

// Searches the stored rows from the first one on, whatever the current position. A failed search
// leaves the cursor and any pending edit as they were. A field list and value list of different
// length is an error.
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
            // A null search value matches null columns and nothing else.
            if (!want.isValid() || want.isNull()) {
                all = !v.isValid();
                continue;
            }
            if (!v.isValid()) {
                all = false;
                continue;
            }
            const Field& f = *fields_[size_t(idx[k])];
            if (f.isText()) {
                const QString a = v.toString();
                const QString b = want.toString();
                const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                all = partial ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
            } else {
                QVariant w;
                try {
                    // The wanted value is brought to the field's type first, so the text "12" can
                    // match a whole number 12. A value that cannot be converted means no match,
                    // not an error.
                    w = convert::toFieldValue(want, f.type_, f.scale_, f.name_);
                } catch (const DbError&) {
                    all = false;
                    continue;
                }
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

// Prepares the statement when everything needed for that is there, so fields can be configured
// before opening. That step can throw; an unknown name itself gives a null pointer.
Field* Query::FindField(const QString& name) {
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

QVariant Query::decodeRaw(int raw, int f) const {
    return codec::readColumn(arena_.row(size_t(raw)), columns_[size_t(f)], blobs_);
}

// A row's own values take precedence over the arena. Rows inserted by Post have -1 as their raw
// number and exist only through that vector.
QVariant Query::rowValue(const Row& r, int f) const {
    if (r.values) return (*r.values)[size_t(f)];
    return decodeRaw(r.raw, f);
}

// While editing or inserting, the buffer answers in place of the stored row. An inactive query
// throws, but an open one without a current row gives null, so empty results can be read without a
// check.
QVariant Query::currentValue(int f) const {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return editBuf_[size_t(f)];
    if (state_ == DataSetState::Inactive) throw DbError("A consulta não está aberta.");
    if (cur_ < 0 || cur_ >= int(rows_.size())) return {};
    return rowValue(rows_[size_t(cur_)], f);
}

// Reads any row without moving the cursor, and out-of-range rows give null. The row under edit
// shows its unsaved values; a row being inserted has no place in rows_ until it is posted.
QVariant Query::valueAt(int row, int f) const {
    if (row < 0 || row >= int(rows_.size())) return {};
    if (row == cur_ && state_ == DataSetState::Edit) return shownValue(editBuf_[size_t(f)]);
    return shownValue(rowValue(rows_[size_t(row)], f));
}

// Reads the stored row and not the edit buffer. Edit relies on this for its snapshot and Delete
// for the values it sends.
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
    const QVariant value = convert::toFieldValue(v, fld.type_, fld.scale_, fld.name_);
    QVariant& slot = editBuf_[size_t(f)];
    // Compared after conversion, so assigning the text "5" to a whole number 5 is no change.
    // Stopping here also ends the recursion when an OnChange handler assigns the value that is
    // already there.
    if (slot.isValid() == value.isValid() && (!value.isValid() || slot == value)) return;
    slot = value;
    // The value is stored before the notifications, so listeners and OnChange read the new one.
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

// Has no effect when an edit or insert is already under way. Otherwise the guard is asked before
// any event fires or buffer is filled, so a refusal leaves the query browsing.
void Query::Edit() {
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    requireBrowseRow("alterar");
    if (update_) checkWrite(WriteKind::Modify);
    fire(BeforeEdit);
    // Two copies of the row are kept: the old one serves to find changes and to fill OLD_
    // parameters, the other takes the new values.
    oldBuf_ = currentRowValues();
    editBuf_ = oldBuf_;
    setState(DataSetState::Edit);
    fire(AfterEdit);
}

void Query::Insert() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    if (update_) checkWrite(WriteKind::Insert);
    fire(BeforeInsert);
    // Cancel returns to this position. The new row will go in before the current one, or at index
    // 0 when there are no rows.
    curBeforeInsert_ = cur_;
    insertPos_ = cur_ < 0 ? 0 : cur_;
    oldBuf_.assign(fields_.size(), QVariant());
    editBuf_.assign(fields_.size(), QVariant());
    setState(DataSetState::Insert);
    emit currentChanged();
    // Fires in insert state, so the handler can assign default values. They count as changes,
    // because the old buffer is all null.
    fire(OnNewRecord);
    fire(AfterInsert);
}

void Query::Append() {
    requireActive();
    if (state_ != DataSetState::Browse) Post();
    if (update_) checkWrite(WriteKind::Insert);
    fire(BeforeInsert);
    curBeforeInsert_ = cur_;
    // The difference from Insert: the new row goes after the last one.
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

// Compares the two buffers, so a field set back to its original value is not reported. Two nulls
// are equal; a null against a value is a change.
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

// Writes the pending row to the database and then into the row list. If a statement throws, the
// state and both buffers stay as they are, so the user can correct the values and post again or
// cancel.
void Query::Post() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    fire(BeforePost);
    const bool inserting = state_ == DataSetState::Insert;
    // Computed after BeforePost, so values set by its handler are written as well.
    const QStringList changed = ChangedFields();
    if (update_) {
        if (inserting) {
            // Returned columns, such as a generated key, go back into the edit buffer. Reading and
            // filling the same buffer works because the parameter values are copied before
            // execution.
            executeUpdate(update_->insertStatement(*this), editBuf_, oldBuf_, &editBuf_, WriteKind::Insert);
        } else if (!changed.isEmpty()) {
            const QString sql = update_->modifyStatement(*this, changed);
            if (!sql.isEmpty()) executeUpdate(sql, editBuf_, oldBuf_);
        }
        // The row is read again after the write, so the buffer also takes values the database
        // itself produced. This follows the insert, whose returned key may be needed to find the
        // row.
        const QString refresh = update_->refreshStatement(*this);
        if (!refresh.isEmpty() && (inserting || !changed.isEmpty())) refreshRow(refresh, editBuf_);
    } else if (inserting || !changed.isEmpty()) {
        throw DbError("Esta consulta não pode gravar registros.");
    }
    auto values = std::make_shared<std::vector<QVariant>>(std::move(editBuf_));
    editBuf_.clear();
    oldBuf_.clear();
    if (inserting) {
        // The new row has no copy in the arena, hence -1, and lives in its value vector.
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

// Drops the buffers without touching the database. After an insert, the cursor goes back to where
// it stood before.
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

// During an insert there is no stored row yet, so deleting just cancels. During an edit the
// changes are dropped first, and then the stored row is deleted.
void Query::Delete() {
    requireActive();
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (state_ == DataSetState::Edit) Cancel();
    requireBrowseRow("excluir");
    if (update_) checkWrite(WriteKind::Delete);
    fire(BeforeDelete);
    if (!update_) throw DbError("Esta consulta não pode excluir registros.");
    const std::vector<QVariant> current = currentRowValues();
    // The stored row serves as both new and old values, so ID and OLD_ID in the statement receive
    // the same value.
    executeUpdate(update_->deleteStatement(*this), current, current, nullptr, WriteKind::Delete);
    // The row leaves the list after the database has accepted the deletion. Removing the last of
    // three rows moves the cursor from 2 to 1; removing the only row gives -1.
    rows_.erase(rows_.begin() + cur_);
    if (cur_ >= int(rows_.size())) cur_ = int(rows_.size()) - 1;
    eof_ = rows_.empty();
    bof_ = rows_.empty() || cur_ == 0;
    emit rowsReset();
    emit currentChanged();
    fire(AfterDelete);
    fire(AfterScroll);
}

// Asks about a row write before the user starts typing or the row is deleted. A declared kind
// replaces the one of the operation, and queries marked as the program's own are not asked.
void Query::checkWrite(WriteKind kind) const {
    if (programOwn_) return;
    // a dataset whose code declared what its rows write is asked that
    const Write write{this, declared_ ? declared_->kind : kind, true, declared_ ? declared_->screen : 0,
                      declared_.has_value()};
    if (WriteGuard* guard = guardOf(write)) guard->checkWrite(write);
}

WriteGuard* Query::guardOf(const Write& write) const {
    if (!transaction_) return nullptr;
    WriteGuard* guard = transaction_->writeGuard();
    // Reports a write that no declared action and no transaction guard accounts for. The report
    // comes on top of the check: the write guard is returned either way.
    if (guard && !transaction_->guard() && !ActionScope::current())
        reportUndeclaredWrite(QString("%1 sem ação declarada, na transação de ninguém: %2")
                                  .arg(write.kind == WriteKind::Insert   ? "Inclusão"
                                       : write.kind == WriteKind::Modify ? "Alteração"
                                                                         : "Exclusão",
                                       sql_.simplified().left(200)));
    return guard;
}

namespace {

// The kind of an insert, update or delete that the engine prepared as a procedure because it returns what it
// wrote: its first word, past blanks and comments.
std::optional<WriteKind> returningKind(const QString& sql) {
    int i = 0;
    for (;;) {
        while (i < sql.size() && sql.at(i).isSpace())
            ++i;
        if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < sql.size() && sql.at(i) != '\n')
                ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int fim = sql.indexOf(QLatin1String("*/"), i + 2);
            // A block comment that is not closed swallows the rest of the text, which leaves no
            // verb and gives no kind.
            i = fim < 0 ? int(sql.size()) : fim + 2;
        } else {
            break;
        }
    }
    int fim = i;
    while (fim < sql.size() && sql.at(fim).isLetter())
        ++fim;
    const QString verbo = sql.mid(i, fim - i).toUpper();
    if (verbo == QLatin1String("INSERT")) return WriteKind::Insert;
    if (verbo == QLatin1String("DELETE")) return WriteKind::Delete;
    if (verbo == QLatin1String("UPDATE") || verbo == QLatin1String("MERGE")) return WriteKind::Modify;
    return std::nullopt;
}

} // namespace

// Asks about the statement itself before Open or ExecSQL runs it. A declaration decides when it
// applies; otherwise the kind comes from the statement type. Types outside the switch, selects
// among them, pass without a question unless declared.
void Query::askStatement() const {
    if (programOwn_ || !transaction_ || !transaction_->writeGuard()) return;
    // a dataset's declaration is about the rows it writes, not the select that reads them
    std::optional<Write> write = update_ && stmt_->isSelect() ? std::nullopt : declared_;
    if (!write) {
        switch (stmt_->type()) {
        case isc_info_sql_stmt_insert:
            write = Write{this, WriteKind::Insert};
            break;
        case isc_info_sql_stmt_update:
            write = Write{this, WriteKind::Modify};
            break;
        case isc_info_sql_stmt_delete:
            write = Write{this, WriteKind::Delete};
            break;
        case isc_info_sql_stmt_exec_procedure:
            // the engine prepares a statement that returns what it wrote (RETURNING) as a procedure: its verb
            // tells which
            if (const std::optional<WriteKind> dml = returningKind(sql_)) {
                write = Write{this, *dml};
                break;
            }
            // a procedure or block whose code said nothing of what it writes: asked as a change
            reportUndeclaredWrite("Procedimento sem declarar o que grava: " + sql_.simplified().left(200));
            write = Write{this, WriteKind::Modify};
            break;
        default:
            return;
        }
    }
    // A declaration is copied here, so the copy is pointed at this query before it is passed on.
    write->query = this;
    if (WriteGuard* guard = guardOf(*write)) guard->checkWrite(*write);
}

// Returns quietly unless the engine refused a write because the transaction is read-only and that
// transaction has a guard. Callers rethrow the engine's error afterwards, so returning does not
// hide it.
void Query::refuseReadOnly(const DbError& e, WriteKind kind) const {
    if (!e.isReadOnlyTransaction() || !transaction_ || !transaction_->guard()) return;
    Write write = declared_.value_or(Write{this, kind});
    write.query = this;
    transaction_->guard()->checkWrite(write);
}

// Runs one insert, update, delete or refresh-free write for a single row. Parameters are filled
// from the row's values by name, RETURNING columns are copied back when asked for, and an update
// or delete that reached no row becomes an error.
void Query::executeUpdate(const QString& sql, const std::vector<QVariant>& newValues,
                          const std::vector<QVariant>& oldValues, std::vector<QVariant>* returned,
                          WriteKind kind) {
    if (sql.trimmed().isEmpty()) throw DbError("Comando de atualização não definido.");
    const ParsedSql parsed = parseParams(sql);
    transaction_->ensureStarted();
    // OLD_ID takes the old value of ID. If no such field exists, the full name is tried as a
    // field, then as a parameter of this query; a name found nowhere is an error.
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
    std::vector<QVariant> values;
    for (const QString& n : parsed.paramOrder)
        values.push_back(valueOf(n));
    // Pointers are taken after the vector is complete, since growing it could move the values they
    // refer to.
    std::vector<const QVariant*> pointers;
    for (const QVariant& v : values)
        pointers.push_back(&v);
    IAttachment* att = database_->handle();
    ITransaction* tra = transaction_->handle();
    // Freed, not returned, when the execution fails.
    std::unique_ptr<Statement> lent = database_->statements().take(att, tra, parsed.sql.toUtf8(), 0);
    Statement& stmt = *lent;
    std::vector<codec::Column> out;
    std::vector<QString> outNames;
    enum class SemLinha { Nao, Alterada, Excluida };
    SemLinha semLinha = SemLinha::Nao;
    try {
        fb::guarded([&] {
            fb::Status st;
            IMessageMetadata* outMeta = stmt.output();
            const unsigned count = outMeta->getCount(&st);
            for (unsigned i = 0; i < count; ++i) {
                codec::Column c;
                c.sqlType = outMeta->getType(&st, i) & ~1u;
                c.scale = outMeta->getScale(&st, i);
                c.type = codec::fieldTypeOf(c.sqlType, outMeta->getSubType(&st, i), c.scale,
                                            outMeta->getCharSet(&st, i));
                c.offset = outMeta->getOffset(&st, i);
                c.nullOffset = outMeta->getNullOffset(&st, i);
                c.length = outMeta->getLength(&st, i);
                out.push_back(c);
                QString name = QString::fromUtf8(outMeta->getAlias(&st, i)).trimmed();
                if (name.isEmpty()) name = QString::fromUtf8(outMeta->getField(&st, i)).trimmed();
                outNames.push_back(name.toUpper());
            }
            std::vector<char> outBuf(out.empty() ? 0 : outMeta->getMessageLength(&st));
            InputBinder binder;
            IMessageMetadata* msg = binder.bind(st, att, tra, stmt.input(), parsed.paramOrder, pointers);
            stmt.handle()->execute(&st, tra, msg, msg ? binder.data() : nullptr,
                                   out.empty() ? nullptr : outMeta, out.empty() ? nullptr : outBuf.data());
            // A row changed or deleted meanwhile by someone else is not saved over in silence.
            const unsigned kind = stmt.type();
            if ((kind == isc_info_sql_stmt_update || kind == isc_info_sql_stmt_delete) &&
                stmt.affectedRecords() == 0) {
                // The outcome is noted and raised later, not thrown here: the execution itself
                // succeeded, so the statement can still go back to the pool.
                semLinha = kind == isc_info_sql_stmt_update ? SemLinha::Alterada : SemLinha::Excluida;
                return;
            }
            if (!returned || out.empty()) return;
            std::vector<QByteArray> blobs;
            // RETURNING may include blob columns, so their contents are loaded before the values
            // are read.
            codec::loadBlobs(att, tra, outBuf.data(), out, blobs);
            for (size_t i = 0; i < out.size(); ++i) {
                auto it = fieldIndex_.find(outNames[i]);
                if (it == fieldIndex_.end()) {
                    // RETURNING names the table's column; the dataset may call it by an alias.
                    for (const auto& f : fields_)
                        if (f->originField_.compare(outNames[i], Qt::CaseInsensitive) == 0 &&
                            f->relation_.compare(update_ ? update_->table() : QString(),
                                                 Qt::CaseInsensitive) == 0) {
                            it = fieldIndex_.find(f->name_.toUpper());
                            break;
                        }
                }
                // A returned column that belongs to no field of the dataset is ignored.
                if (it == fieldIndex_.end()) continue;
                const Field& f = *fields_[size_t(it.value())];
                (*returned)[size_t(it.value())] = convert::toFieldValue(
                    codec::readColumn(outBuf.data(), out[i], blobs), f.type_, f.scale_, f.name_);
            }
        });
    } catch (DbError& e) {
        nameLongText(e, parsed.paramOrder, pointers);
        refuseReadOnly(e, kind);
        throw;
    }
    database_->statements().give(std::move(lent));
    if (semLinha == SemLinha::Nao) return;
    // An update guarded by the values read touched nothing: the row is still there when only its values
    // changed, so the user is told it was changed, not deleted.
    if (semLinha == SemLinha::Alterada && rowStillThere(oldValues))
        throw DbError(QString::fromUtf8("Registro alterado por outro usuário!"), 0, 0,
                      DbError::kChangedRowState);
    // Reached by a delete that found no row, and by an update when the row is gone or cannot be
    // looked up.
    throw DbError(QString::fromUtf8("Registro alterado ou excluído por outro usuário!"), 0, 0,
                  DbError::kNoRowState);
}

// Looks the row up in the same transaction by its old values, after an update that matched
// nothing. Without a lookup statement the answer is false, which leads to the more general error.
bool Query::rowStillThere(const std::vector<QVariant>& oldValues) {
    const QString sql = update_ ? update_->existsStatement() : QString();
    if (sql.isEmpty()) return false;
    Query q(database_, transaction_);
    q.setSQL(sql);
    for (const QString& n : q.ParamNames()) {
        // Names with and without the OLD_ prefix both take the old value here; a name without a
        // field is bound as null.
        auto it = fieldIndex_.find(n.startsWith("OLD_") ? n.mid(4) : n);
        q.ParamByName(n).setValue(it != fieldIndex_.end() ? oldValues[size_t(it.value())] : QVariant());
    }
    q.Open();
    return !q.IsEmpty();
}

void Query::refreshRow(const QString& sql, std::vector<QVariant>& values) {
    // The refresher is kept between posts. With unchanged SQL, setSQL returns early and the
    // prepared statement is used again.
    if (!refresher_) refresher_ = std::make_unique<Query>(database_, transaction_);
    Query& q = *refresher_;
    // Closing comes first because Open does nothing on an active query and setSQL does not close
    // it when the text is the same.
    q.Close();
    q.setSQL(sql);
    for (const QString& n : q.ParamNames()) {
        QVariant v;
        const QString base = n.startsWith("OLD_") ? n.mid(4) : n;
        auto it = fieldIndex_.find(base);
        // Both NAME and OLD_NAME take the current value, since the row has already been written
        // with it.
        if (it != fieldIndex_.end()) v = values[size_t(it.value())];
        q.ParamByName(n).setValue(v);
    }
    q.Open();
    // If the row is not found, the values stay as posted. Columns are matched by name, and those
    // this dataset does not have are skipped.
    if (!q.IsEmpty())
        for (int i = 0; i < q.FieldCount(); ++i) {
            auto it = fieldIndex_.find(q.Fields(i).FieldName().toUpper());
            if (it != fieldIndex_.end()) values[size_t(it.value())] = q.currentValue(i);
        }
    q.Close();
}

} // namespace db

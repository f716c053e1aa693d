#pragma once

#include "DbError.h"
#include "Field.h"
#include "Param.h"
#include "RowStore.h"
#include "SqlText.h"
#include "Transaction.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class Database;
class InputBinder;
class Statement;
class StatementPool;
namespace codec {
struct Column;
}
class UpdateSql;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };

// A statement with :NAME parameters and, for a select, a buffered scrollable result that can be
// edited through an UpdateSql. Rows are fetched whole at Open.
class Query : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(Query&)>;

    explicit Query(Database* database = nullptr, Transaction* transaction = nullptr,
                   QObject* parent = nullptr);
    ~Query() override;

    void setDatabase(Database* d);
    void setTransaction(Transaction* t);
    Database* database() const { return database_; }
    Transaction* transaction() const { return transaction_; }

    // SQL text; lines are kept as given.
    void setSQL(const QString& sql);
    QString SQL() const { return sql_; }
    void SQLClear() { setSQL(QString()); }
    void SQLAdd(const QString& line);

    Param& ParamByName(const QString& name);
    bool HasParam(const QString& name) const;
    QStringList ParamNames() const { return parsed_.uniqueNames; }

    void Prepare();
    void Unprepare();
    bool Prepared() const { return bool(stmt_); }
    // What the statement does: reads rows, changes rows (insert, update, delete, a procedure), or
    // anything else (schema changes, generators, transaction statements). Prepares it when needed.
    enum class StatementKind { Select, DataChange, Other };
    StatementKind Kind();
    // Prepared as a procedure to run: EXECUTE PROCEDURE, EXECUTE BLOCK, or a change that returns what it
    // wrote.
    bool PreparedAsProcedure();

    void Open();
    void Close();
    // Runs a statement that returns no result set (or only one row of output, read through the fields).
    void ExecSQL();
    bool Active() const { return state_ != DataSetState::Inactive; }
    int RowsAffected() const;
    // Closes and opens again, keeping the current position when the row is still there.
    void Refresh();

    // Navigation
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return rows_.empty() && state_ != DataSetState::Insert; }
    int RecNo() const { return cur_ + 1; }
    void setRecNo(int recNo);
    int RecordCount() const { return int(rows_.size()); }
    // Row the record being inserted will take (grids show it there); -1 when not inserting.
    int InsertPosition() const { return state_ == DataSetState::Insert ? insertPos_ : -1; }
    bool Locate(const QString& fields, const QVariantList& values, int options = 0);
    bool Locate(const QString& field, const QVariant& value, int options = 0) {
        return Locate(field, QVariantList{value}, options);
    }

    // Fields
    int FieldCount() const { return int(fields_.size()); }
    Field& FieldByName(const QString& name);
    Field* FindField(const QString& name);
    Field& Fields(int index) { return *fields_.at(size_t(index)); }
    QStringList FieldNames() const;

    // Editing
    DataSetState State() const { return state_; }
    bool Modified() const;
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void setUpdateObject(UpdateSql* u) { update_ = u; }
    UpdateSql* updateObject() const { return update_; }
    // Asks the transaction's guard whether this query may write `kind` now (Insert, Append, Edit and Delete
    // of a query that writes ask it themselves); a refusal throws after telling the user why.
    void checkWrite(WriteKind kind) const;
    // What this statement writes, as its own code says (after setSQL, which forgets the last one's): `kind`
    // on the rows of `screen` (0: those of the window its transaction answers to). Without it a statement is
    // taken as the engine prepares it (an insert, an update, a delete); a procedure or a block that writes
    // declares what it writes. A dataset that declares it is asked it for every row it writes.
    void declareWrite(WriteKind kind, int screen = 0) { declared_ = Write{this, kind, false, screen, true}; }
    // The statement writes nothing of the user's: a lock the program takes by touching a row, a mark of its
    // own. No rights are asked of it.
    void declareProgramOwn() { programOwn_ = true; }
    // Names of the fields changed since Edit/Insert.
    QStringList ChangedFields() const;

    // Reading a row other than the current one (grids).
    QVariant valueAt(int row, int field) const;

    // Handlers of the windows; a Before handler stops the action by throwing (db::Abort()).
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforePost, AfterPost, BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Event BeforeDelete, AfterDelete, BeforeCancel, AfterCancel, BeforeScroll, AfterScroll, OnNewRecord;
    // Calculated columns, placeholders of the select ("CAST(NULL AS NUMERIC(18,2)) AS TOTAL"): at Open the
    // handler gets each fetched row's values by field index and writes its own into them.
    std::function<void(Query&, std::vector<QVariant>& values)> OnCalcFields;

    // Called by Transaction and Database.
    void transactionEnding();
    void transactionGone();
    void databaseClosing();

signals:
    void stateChanged();               // Inactive/Browse/Edit/Insert changed
    void rowsReset();                  // opened, closed, row inserted or deleted, refreshed
    void currentChanged();             // moved to another row
    void fieldChanged(int fieldIndex); // a field's value changed on the current row

private:
    friend class Field;
    struct Row {
        int raw = -1;                                  // row in the fetch buffer
        std::shared_ptr<std::vector<QVariant>> values; // when the row was written by this query
    };

    void ensurePrepared();
    void releaseStatement();
    void buildFields();
    void fetchAll();
    void calcFields();
    // Runs a statement of the UpdateSql; an update or delete must touch a row. Columns the statement
    // returns (RETURNING) are written into `returned`.
    void executeUpdate(const QString& sql, const std::vector<QVariant>& newValues,
                       const std::vector<QVariant>& oldValues, std::vector<QVariant>* returned = nullptr,
                       WriteKind kind = WriteKind::Modify);
    // The statement's execution and the fetch of its rows, after the statement is prepared.
    void execute();
    void fetchRows(bool hasBlobs);
    void refreshRow(const QString& sql, std::vector<QVariant>& values);
    // Whether the row read as `oldValues` is still stored under its key.
    bool rowStillThere(const std::vector<QVariant>& oldValues);
    QVariant decodeRaw(int raw, int field) const;
    QVariant currentValue(int field) const;
    QVariant rowValue(const Row& r, int field) const;
    void setFieldValue(int field, const QVariant& v);
    std::vector<QVariant> currentRowValues() const;
    // A statement the read-only transaction refused: the guard tells it as the rights refuse `kind`.
    void refuseReadOnly(const DbError& e, WriteKind kind) const;
    // A statement that writes asks the guard of its transaction by its kind before it runs: the kind its code
    // declared, else the engine's.
    void askStatement() const;
    // Who answers for a write now (Transaction::writeGuard); a write made for no action while a window acts
    // is told as undeclared.
    WriteGuard* guardOf(const Write& write) const;
    void requireActive() const;
    void requireBrowseRow(const char* action) const;
    void scrollTo(int index, bool notify = true);
    void setState(DataSetState s);
    void fire(const Event& e) {
        if (e) e(*this);
    }
    void closeInternal(bool keepFields);

    Database* database_ = nullptr;
    Transaction* transaction_ = nullptr;
    UpdateSql* update_ = nullptr;
    QString sql_;
    ParsedSql parsed_;
    std::vector<Param> params_;   // each name once
    std::vector<int> paramSlots_; // the parameter of each '?'
    const Param* findParam(const QString& name) const;
    std::vector<const QVariant*> paramValues() const;

    std::unique_ptr<InputBinder> binder_;
    std::unique_ptr<Statement> stmt_;
    // The pool stmt_ was lent by; it goes back there unless its last execution failed.
    std::weak_ptr<StatementPool> stmtPool_;
    bool stmtFailed_ = false;
    std::optional<Write> declared_;
    bool programOwn_ = false;
    // Re-reads rows after a post; kept so its statement and fields are made once.
    std::unique_ptr<Query> refresher_;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> fieldIndex_;
    std::vector<codec::Column> columns_;
    unsigned msgLen_ = 0;

    RowStore arena_;
    std::vector<QByteArray> blobs_;
    std::vector<Row> rows_;
    int cur_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    int rowsAffected_ = 0;

    DataSetState state_ = DataSetState::Inactive;
    std::vector<QVariant> editBuf_;
    std::vector<QVariant> oldBuf_;
    int insertPos_ = -1;
    int curBeforeInsert_ = -1;
};

} // namespace db

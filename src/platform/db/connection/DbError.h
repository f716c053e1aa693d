#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// One error type for every database failure: Firebird's message, SQLCODE, GDS code and SQLSTATE.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int sqlCode = 0, long gdsCode = 0, const QString& sqlState = {});

    QString message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    long gdsCode() const { return gdsCode_; }
    QString sqlState() const { return sqlState_; }

    // A delete or update refused because other rows refer to the row.
    bool isForeignKeyViolation() const;
    bool isUniqueViolation() const;
    // A row another transaction holds (still held after the wait, or changed by it meanwhile).
    bool isUpdateConflict() const;
    // A write refused because its transaction was started read-only.
    bool isReadOnlyTransaction() const;
    // A value a CHECK constraint of the table refuses.
    bool isCheckViolation() const;
    // The attachment is gone: the connection was shut down or lost, or the database was shut down.
    bool isConnectionLost() const;
    // A text longer than its column allows (SQLSTATE 22001).
    bool isStringTruncation() const { return sqlState_ == kTruncationState; }
    // A required value left empty: the engine names the table and the column.
    bool isNotNull() const;
    // The column the failing value was for, when the statement's parameter that carried it is known (a
    // text too long); empty otherwise.
    QString column() const { return column_; }
    void setColumn(const QString& column) { column_ = column; }
    // A number that does not fit its column or parameter (SQLSTATE 22003).
    bool isOutOfRange() const { return sqlState_ == kOutOfRangeState; }
    // A save that touched no row: the record was changed or deleted meanwhile (SQLSTATE 02000), or is
    // known to be still there with other values (isRecordChanged).
    bool isRecordGone() const { return sqlState_ == kNoRowState || sqlState_ == kChangedRowState; }
    // A save that touched no row of a record still stored: another workstation changed it meanwhile.
    bool isRecordChanged() const { return sqlState_ == kChangedRowState; }

    // What the user reads for a row another workstation holds, and for a number too large to compute
    // or store.
    static constexpr const char* kRecordLockedText =
        "O registro está sendo alterado em outra estação; tente novamente.";
    static constexpr const char* kOverflowText =
        "Valor numérico grande demais para ser calculado ou gravado; confira os valores digitados.";

    static constexpr const char* kOutOfRangeState = "22003";
    static constexpr const char* kTruncationState = "22001";
    static constexpr const char* kNoRowState = "02000";
    static constexpr const char* kChangedRowState = "02001";

private:
    QString message_;
    int sqlCode_;
    long gdsCode_;
    QString sqlState_;
    QString column_;
};

// The silent abort: ends the running handler without a message.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void Abort();

} // namespace db

#pragma once

// Internal: a prepared statement with its input and output metadata, released together.
#include <QByteArray>
#include <firebird/Interface.h>

namespace db {

class Statement {
public:
    // Prepares `sql` (dialect 3); throws DbError.
    Statement(Firebird::IAttachment* att, Firebird::ITransaction* tra, const QByteArray& sql, unsigned flags);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Firebird::IStatement* handle() const { return stmt_; }
    Firebird::IMessageMetadata* input() const { return in_; }
    Firebird::IMessageMetadata* output() const { return out_; }
    unsigned type() const { return type_; }
    bool isSelect() const;
    // Rows inserted, updated or deleted by the last execution.
    unsigned affectedRecords() const;

    // Set by the StatementPool that prepared it.
    QByteArray poolKey;
    quint64 poolGeneration = 0;

private:
    void release();

    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IMessageMetadata* in_ = nullptr;
    Firebird::IMessageMetadata* out_ = nullptr;
    unsigned type_ = 0;
};

} // namespace db

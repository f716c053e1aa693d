#pragma once

// Internal: statements prepared on one attachment, kept for reuse so the same text is not prepared
// again. A statement is lent to one user at a time (its cursor is that user's alone) and comes back
// when the user is done with it. Idle statements are kept only while a transaction of the
// attachment runs, at most kCapacity of them (the least recently used are freed first), and are all
// freed when a transaction ends, before DDL and when the attachment closes, so an idle statement
// never holds a table that a DROP or ALTER wants, here or on another attachment.
#include "Statement.h"

#include <QByteArray>
#include <QHash>
#include <functional>
#include <list>
#include <memory>

namespace db {

class StatementPool {
public:
    static constexpr size_t kCapacity = 96;

    // `keepIdle` says whether a statement coming back may stay idle (a transaction runs).
    explicit StatementPool(std::function<bool()> keepIdle = {}) : keepIdle_(std::move(keepIdle)) {}
    ~StatementPool();
    StatementPool(const StatementPool&) = delete;
    StatementPool& operator=(const StatementPool&) = delete;

    // An idle statement prepared earlier from `sql` with `flags`, or a newly prepared one; throws DbError.
    std::unique_ptr<Statement> take(Firebird::IAttachment* att, Firebird::ITransaction* tra,
                                    const QByteArray& sql, unsigned flags);
    // Takes back a lent statement, its cursor closed. DDL, statements lent before clear() and those
    // that cannot stay idle now are freed.
    void give(std::unique_ptr<Statement> statement);
    // Frees the idle statements.
    void dropIdle();
    // Frees the idle statements; the lent ones are freed when they come back.
    void clear();

    size_t idleCount() const { return idle_.size(); }
    // Statements prepared through the pool since it was made.
    quint64 preparedCount() const { return prepared_; }

private:
    using Idle = std::list<std::unique_ptr<Statement>>;
    static QByteArray keyOf(const QByteArray& sql, unsigned flags);

    std::function<bool()> keepIdle_;
    Idle idle_; // most recently returned first
    QMultiHash<QByteArray, Idle::iterator> index_;
    quint64 generation_ = 1;
    quint64 prepared_ = 0;
};

} // namespace db

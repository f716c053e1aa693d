/*
 * Lends prepared statements and takes them back, keyed by SQL text and flags. The list idle_ owns
 * the idle ones in order of return, and index_ holds iterators into it, so both must change
 * together.
 */
#include "StatementPool.h"

#include "FbApi.h"

namespace db {

StatementPool::~StatementPool() {
    dropIdle();
}

QByteArray StatementPool::keyOf(const QByteArray& sql, unsigned flags) {
    QByteArray key = sql;
    // The zero byte keeps text and flags apart: "A1" with flags 2 and "A" with flags 12 would
    // otherwise share a key.
    key.append('\0');
    key.append(QByteArray::number(flags));
    return key;
}

std::unique_ptr<Statement> StatementPool::take(Firebird::IAttachment* att, Firebird::ITransaction* tra,
                                               const QByteArray& sql, unsigned flags) {
    const QByteArray key = keyOf(sql, flags);
    if (auto it = index_.find(key); it != index_.end()) {
        const Idle::iterator at = it.value();
        index_.erase(it);
        std::unique_ptr<Statement> s = std::move(*at);
        idle_.erase(at);
        return s;
    }
    auto s = std::make_unique<Statement>(att, tra, sql, flags);
    ++prepared_;
    s->poolKey = key;
    s->poolGeneration = generation_;
    return s;
}

void StatementPool::give(std::unique_ptr<Statement> statement) {
    if (!statement) return;
    // clear() raises generation_, so a statement lent under generation 1 and returned under 2 is
    // freed.
    if (statement->poolGeneration != generation_ || statement->type() == isc_info_sql_stmt_ddl ||
        statement->poolKey.isEmpty() || (keepIdle_ && !keepIdle_()))
        return; // freed here
    idle_.push_front(std::move(statement));
    index_.insert(idle_.front()->poolKey, idle_.begin());
    while (idle_.size() > kCapacity) {
        const Idle::iterator last = std::prev(idle_.end());
        // Several idle statements may share a key, so the entry is removed by key and iterator,
        // before the node it points to goes.
        index_.remove((*last)->poolKey, last);
        idle_.erase(last);
    }
}

void StatementPool::dropIdle() {
    index_.clear();
    idle_.clear();
}

void StatementPool::clear() {
    dropIdle();
    ++generation_;
}

} // namespace db

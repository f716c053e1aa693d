/*
 * Runs Firebird transactions and works out which window's rights answer for a write.
 * StartTransaction turns isolation, guard and lock settings into a parameter block; queries attach
 * themselves and are closed before a commit or rollback ends the handle, while the retaining
 * variants keep both handle and queries. The anonymous-namespace variables hold the acting window
 * and stacks of events and actions, filled and emptied by scope objects. writeGuard reads them
 * when the transaction has no guard of its own, so those scopes must enclose the handler that
 * writes.
 */
#include "Transaction.h"

#include "Database.h"
#include "FbApi.h"
#include "Query.h"

#include <algorithm>
#include <vector>

namespace db {

using namespace Firebird;

namespace {
WriteGuard* acting = nullptr;
// the events being handled, innermost last, each by a number of its own
std::vector<unsigned long long> events{0};
// Grows only, so a number is not reused after its event ends. The 0 at the bottom of the stack
// stands for code outside any event and keeps back() valid; the first event opened gets 1.
unsigned long long lastEvent = 0;
// the actions declared, innermost last
std::vector<ActionScope*> actions;
std::function<void(const QString&)> undeclaredHandler;
} // namespace

ActingGuard::ActingGuard(WriteGuard* guard, bool newEvent) : previous_(acting), newEvent_(newEvent) {
    acting = guard;
    if (newEvent_) events.push_back(++lastEvent);
}

ActingGuard::~ActingGuard() {
    acting = previous_;
    if (newEvent_) events.pop_back();
}

WriteGuard* ActingGuard::current() {
    return acting;
}

// Binds the action to the event running now. An action made in event 1 is not seen while a nested
// loop handles event 2, and is seen again once event 2 is popped.
ActionScope::ActionScope(WriteGuard* window) : window_(window), event_(events.back()) {
    actions.push_back(this);
}

ActionScope::~ActionScope() {
    actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
}

ActionScope* ActionScope::current() {
    return !actions.empty() && actions.back()->event_ == events.back() ? actions.back() : nullptr;
}

bool ActionScope::covered(int screen, WriteKind kind) {
    // Walks inward to outward and stops at the first action of another event, so declarations
    // further out do not count.
    for (auto it = actions.rbegin(); it != actions.rend() && (*it)->event_ == events.back(); ++it)
        if ((*it)->declares(screen, kind)) return true;
    return false;
}

void setUndeclaredWriteHandler(std::function<void(const QString&)> handler) {
    undeclaredHandler = std::move(handler);
}

void reportUndeclaredWrite(const QString& what) {
    if (undeclaredHandler) undeclaredHandler(what);
}

// The order decides: own guard, then exemptions, then the innermost action, then the acting
// window. An action made with a null window yields nullptr here; the acting window is not tried
// after it.
WriteGuard* Transaction::writeGuard() const {
    if (guard_) return guard_;
    if (programOwn_ || !database_ || !database_->answersToWindows()) return nullptr;
    if (ActionScope* a = ActionScope::current()) return a->window();
    return ActingGuard::current();
}

Transaction::Transaction(Database* database, Isolation isolation, QObject* parent)
    : QObject(parent), database_(database), isolation_(isolation) {
    if (database_) database_->attach(this);
}

Transaction::~Transaction() {
    for (Query* q : queries_)
        q->transactionGone();
    queries_.clear();
    // No exception may leave a destructor, so a failed rollback just releases the handle. The
    // ended signal is not emitted on this path.
    if (handle_) {
        try {
            fb::Status st;
            handle_->rollback(&st);
        } catch (...) {
            handle_->release();
        }
        handle_ = nullptr;
        if (database_) database_->transactionEnded();
    }
    if (database_) database_->detach(this);
}

void Transaction::StartTransaction() {
    if (handle_) throw DbError("A transação já está ativa.");
    if (!database_ || !database_->Connected()) throw DbError("Banco de dados não conectado.");
    fb::guarded([&] {
        fb::Status st;
        IXpbBuilder* tpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        const bool readOnly =
            isolation_ == Isolation::ReadOnlyReadCommitted || (guard_ && !guard_->mayWrite());
        tpb->insertTag(&st, readOnly ? isc_tpb_read : isc_tpb_write);
        if (isolation_ == Isolation::Snapshot) {
            tpb->insertTag(&st, isc_tpb_concurrency);
        } else {
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isolation_ == Isolation::ReadCommittedNoRecVersion ? isc_tpb_no_rec_version
                                                                                   : isc_tpb_rec_version);
        }
        // A row another workstation holds is waited for a while: most saves end within it.
        if (wait_ || lockTimeout_ > 0) {
            // With the default of 5 seconds and no setWait, this gives wait plus a lock timeout of
            // 5. setWait(true) drops the timeout, and 0 without it gives nowait.
            tpb->insertTag(&st, isc_tpb_wait);
            if (!wait_) tpb->insertInt(&st, isc_tpb_lock_timeout, lockTimeout_);
        } else {
            tpb->insertTag(&st, isc_tpb_nowait);
        }
        if (noAutoUndo_) tpb->insertTag(&st, isc_tpb_no_auto_undo);
        try {
            handle_ =
                database_->handle()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
            readOnly_ = readOnly;
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
    });
}

void Transaction::setGuard(WriteGuard* guard) {
    guard_ = guard;
    // The mode already fits when readOnly_ equals "may not write". Started writable (false) under
    // a guard that may write nothing (true), they differ, and the transaction is committed so the
    // next start is read-only.
    if (!handle_ || !guard_ || readOnly_ == !guard_->mayWrite() ||
        isolation_ == Isolation::ReadOnlyReadCommitted)
        return;
    for (const Query* q : queries_)
        if (q->Active()) return;
    Commit();
}

void Transaction::ensureStarted() {
    if (!handle_) StartTransaction();
}

void Transaction::Commit() {
    if (!handle_) throw DbError("A transação não está ativa.");
    closeQueries();
    fb::guarded([&] {
        fb::Status st;
        handle_->commit(&st);
        // Reached only when the commit succeeded: after a throw the handle stays, so Rollback is
        // still possible, though the queries are already closed.
        handle_ = nullptr;
    });
    if (database_) {
        database_->transactionCommitted();
        database_->transactionEnded();
    }
    emit ended();
}

void Transaction::Rollback() {
    if (!handle_) throw DbError("A transação não está ativa.");
    closeQueries();
    fb::guarded([&] {
        fb::Status st;
        handle_->rollback(&st);
        handle_ = nullptr;
    });
    if (database_) database_->transactionEnded();
    emit ended();
}

void Transaction::CommitRetaining() {
    if (!handle_) throw DbError("A transação não está ativa.");
    fb::guarded([&] {
        fb::Status st;
        handle_->commitRetaining(&st);
    });
    if (database_) database_->transactionCommitted();
}

void Transaction::RollbackRetaining() {
    if (!handle_) throw DbError("A transação não está ativa.");
    fb::guarded([&] {
        fb::Status st;
        handle_->rollbackRetaining(&st);
    });
    // Rows buffered by open queries may now show undone work: they stay as read, as the grid shows them.
}

void Transaction::attach(Query* q) {
    if (std::find(queries_.begin(), queries_.end(), q) == queries_.end()) queries_.push_back(q);
}

void Transaction::detach(Query* q) {
    queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end());
}

void Transaction::closeQueries() {
    // Loops over a copy, so a query that detaches itself during the call cannot invalidate the
    // iteration.
    const auto open = queries_;
    for (Query* q : open)
        q->transactionEnding();
}

void Transaction::closeForDatabase() {
    const auto open = queries_;
    for (Query* q : open)
        q->databaseClosing();
    if (handle_) {
        try {
            fb::Status st;
            handle_->rollback(&st);
        } catch (...) {
            handle_->release();
        }
        handle_ = nullptr;
        emit ended();
    }
}

} // namespace db

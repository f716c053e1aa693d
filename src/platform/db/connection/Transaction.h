#pragma once

#include <QObject>

namespace Firebird {
class ITransaction;
}

namespace db {

class Database;
class Query;

// What a write asks of the rights it is made under.
enum class WriteKind { Insert, Modify, Delete };

// Answers for the writes of a transaction: the rights of the window they are made for. A transaction whose
// guard may write nothing runs read-only, so the database itself refuses any statement written on it.
class WriteGuard {
public:
    virtual ~WriteGuard() = default;
    // False when nothing may be written.
    virtual bool mayWrite() const = 0;
    // Called before `query` writes `kind` through its rows (nullptr for a statement the read-only
    // transaction refused); a refusal tells the user why and throws.
    virtual void checkWrite(const Query* query, WriteKind kind) = 0;
};

// The window acting: while one of a window's events runs (or its creation), that window answers for the
// writes of every transaction that names no guard of its own and is not the program's own. Scopes nest; the
// innermost holds.
class ActingGuard {
public:
    explicit ActingGuard(WriteGuard* guard);
    ~ActingGuard();
    ActingGuard(const ActingGuard&) = delete;
    ActingGuard& operator=(const ActingGuard&) = delete;
    // nullptr when no window acts (the start, the main window's menus, a timer of none).
    static WriteGuard* current();

private:
    WriteGuard* previous_;
};

enum class Isolation {
    ReadCommitted, // read_committed rec_version: sees what others committed (the default)
    Snapshot,      // one consistent view for the whole transaction (reports)
    ReadOnlyReadCommitted,
    // read_committed no_rec_version: a row another transaction changed and has not committed is a
    // conflict, not its committed version (isql's DDL transaction)
    ReadCommittedNoRecVersion,
};

// One Firebird transaction. A transaction still running when destroyed is rolled back.
class Transaction : public QObject {
    Q_OBJECT
public:
    explicit Transaction(Database* database, Isolation isolation = Isolation::ReadCommitted,
                         QObject* parent = nullptr);
    ~Transaction() override;

    void setIsolation(Isolation isolation) { isolation_ = isolation; }
    Isolation isolation() const { return isolation_; }
    // Wait for a conflicting lock for as long as it is held instead of failing after the lock timeout.
    void setWait(bool wait) { wait_ = wait; }
    // Seconds a statement waits for a row another transaction holds before it fails (0: fails at once).
    // Started transactions keep what they started with.
    void setLockTimeout(int seconds) { lockTimeout_ = seconds; }
    int lockTimeout() const { return lockTimeout_; }
    static constexpr int kDefaultLockTimeout = 5;
    // No undo log of the statements run: a rollback marks the transaction dead (its changes are
    // never seen) instead of undoing them one by one. For bulk work on many rows.
    void setNoAutoUndo(bool noAutoUndo) { noAutoUndo_ = noAutoUndo; }

    void StartTransaction();
    void Commit();
    void Rollback();
    void CommitRetaining();
    void RollbackRetaining();
    bool InTransaction() const { return handle_ != nullptr; }
    // Starts the transaction when it is not running.
    void ensureStarted();
    // The rights its writes are checked against (none: every write goes through). A guard that may write
    // nothing makes the next start read-only; a transaction already running in the other mode, with no rows
    // open on it, ends so that its next start takes the mode (a window prepares its statements before its
    // rights are known).
    void setGuard(WriteGuard* guard);
    WriteGuard* guard() const { return guard_; }
    // The program's own writes, made for no window (the login, the start routines, the locks and marks the
    // program keeps): no window's rights answer for them, whichever acts.
    void setProgramOwn(bool own) { programOwn_ = own; }
    bool programOwn() const { return programOwn_; }
    // Who answers for a write on it now: its own guard, else the window acting; none for the program's own.
    WriteGuard* writeGuard() const {
        return guard_ ? guard_ : programOwn_ ? nullptr : ActingGuard::current();
    }
    // Started read-only (the isolation asked for it, or the guard may write nothing).
    bool ReadOnly() const { return handle_ && readOnly_; }

    Database* database() const { return database_; }
    Firebird::ITransaction* handle() const { return handle_; }

    // Queries on this transaction are closed when it ends, as their cursors end with it.
    void attach(Query* q);
    void detach(Query* q);
    void closeForDatabase();
    void databaseGone() { database_ = nullptr; }

signals:
    void ended();

private:
    void closeQueries();

    Database* database_;
    Isolation isolation_;
    bool wait_ = false;
    int lockTimeout_ = kDefaultLockTimeout;
    bool noAutoUndo_ = false;
    WriteGuard* guard_ = nullptr;
    bool programOwn_ = false;
    bool readOnly_ = false;
    Firebird::ITransaction* handle_ = nullptr;
    std::vector<Query*> queries_;
};

} // namespace db

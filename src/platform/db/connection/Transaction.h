#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace Firebird {
class ITransaction;
}

namespace db {

class Database;
class Query;

// What a write asks of the rights it is made under.
enum class WriteKind { Insert, Modify, Delete };

// One write a guard is asked about before it runs.
struct Write {
    const Query* query = nullptr; // the dataset or statement; nullptr for a statement a read-only
                                  // transaction refused
    WriteKind kind = WriteKind::Modify;
    bool row = false;      // a dataset's own row (its Edit, Insert or Delete), not a statement
    int screen = 0;        // the screen whose rows the statement's code declared it writes (0: its window's)
    bool declared = false; // its code said what it writes (Query::declareWrite)
};

// Answers for the writes of a transaction: the rights of the window they are made for. A transaction whose
// guard may write nothing runs read-only, so the database itself refuses any statement written on it.
class WriteGuard {
public:
    virtual ~WriteGuard() = default;
    // False when nothing may be written.
    virtual bool mayWrite() const = 0;
    // Called before `write` runs; a refusal tells the user why and throws.
    virtual void checkWrite(const Write& write) = 0;
};

// The event being handled: the window it is for acts (nullptr: an event for no window, such as a timer's,
// acts as no window). Each event opened with `newEvent` sees none of the actions of the events around it
// (ActionScope): a loop an action opens runs its own events apart. Scopes nest; the innermost holds.
class ActingGuard {
public:
    explicit ActingGuard(WriteGuard* guard, bool newEvent = true);
    ~ActingGuard();
    ActingGuard(const ActingGuard&) = delete;
    ActingGuard& operator=(const ActingGuard&) = delete;
    // nullptr when no window acts (the start, the main window's menus, a timer).
    static WriteGuard* current();

private:
    WriteGuard* previous_;
    bool newEvent_;
};

// A user action (a save, a button, a key) that said what it writes, while its handler runs: a transaction
// that names no guard of its own answers to its window, and a guard lets through what an action of the
// event running declared. Seen by the event that runs it alone.
class ActionScope {
public:
    explicit ActionScope(WriteGuard* window);
    virtual ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;
    WriteGuard* window() const { return window_; }
    // Whether the action declared `kind` on the rows of `screen`.
    virtual bool declares(int screen, WriteKind kind) const = 0;
    // The innermost action of the event running now; nullptr for none.
    static ActionScope* current();
    // Whether an action of the event running now declared `kind` on `screen`.
    static bool covered(int screen, WriteKind kind);

private:
    WriteGuard* window_;
    unsigned long long event_;
};

// A write that no action declared, made inside an action or while a window acts: it is asked by its own kind
// all the same, and told to the handler (the tests fail on it, so that the declaration is completed).
void setUndeclaredWriteHandler(std::function<void(const QString& what)> handler);
void reportUndeclaredWrite(const QString& what);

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
    // Who answers for a write on it now: its own guard, else the window of the action running, else the
    // window acting; none for the program's own, nor on an attachment that answers to no window.
    WriteGuard* writeGuard() const;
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

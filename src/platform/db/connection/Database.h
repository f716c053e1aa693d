#pragma once

#include "Login.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace db {

class StatementPool;
class Transaction;

struct ConnectParams {
    QString database; // a local file (embedded engine) or "host:path" (server)
    QString user = DefaultLogin::user;
    QString password = DefaultLogin::password;
    QString role;
    QString charset = "UTF8";
    int dialect = 3;
};

// One attachment to a Firebird database.
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    void Open(const ConnectParams& params);
    void Close();
    bool Connected() const { return attachment_ != nullptr; }
    const ConnectParams& params() const { return params_; }
    // The program's own attachment, whose writes answer to the windows' rights (Transaction::writeGuard).
    // Any other (another workstation's, the update's, the postal codes') answers to no window.
    void setAnswersToWindows(bool answers) { answersToWindows_ = answers; }
    bool answersToWindows() const { return answersToWindows_; }

    // Creates a new database file (default character set UTF8) and stays attached to it.
    void Create(const ConnectParams& params, int pageSize = 8192);
    // Drops the attached database.
    void Drop();

    QString ServerVersion();
    // User names of every attachment to the database, this one included.
    QStringList UserNames();
    // Attachments other than this one.
    int OtherAttachmentCount();

    // Runs one statement outside any dataset, in its own transaction (DDL and the like).
    void ExecuteImmediate(const QString& sql);

    Firebird::IAttachment* handle() const { return attachment_; }

    // Transactions register so that a closing database ends them first.
    void attach(Transaction* t);
    void detach(Transaction* t);
    // Called by a transaction that committed or rolled back.
    void transactionEnded();
    // Called by a transaction that committed, also keeping its context.
    void transactionCommitted() { committed_ = true; }
    // Whether a transaction on this attachment committed since the last call.
    bool takeCommitted() { return std::exchange(committed_, false); }

    // Statements prepared on this attachment, lent for reuse.
    StatementPool& statements() { return *statements_; }
    std::weak_ptr<StatementPool> statementPool() const { return statements_; }

private:
    bool answersToWindows_ = false;
    Firebird::IAttachment* attachment_ = nullptr;
    ConnectParams params_;
    std::vector<Transaction*> transactions_;
    std::shared_ptr<StatementPool> statements_;
    bool committed_ = false;
};

} // namespace db

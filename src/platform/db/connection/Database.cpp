/*
 * Holds one Firebird attachment from opening or creating it to closing or dropping it.
 * Transactions register themselves here as plain pointers that the object does not own, and both
 * ways of ending the attachment end those transactions first, then clear the pooled statements,
 * then let the engine's handle go. The pool reaches back through a callback to ask whether a
 * registered transaction is active. The small queries at the end each work in a Transaction of
 * their own, so they leave the callers' transactions alone.
 */
#include "Database.h"

#include "FbApi.h"
#include "Query.h"
#include "StatementPool.h"
#include "Transaction.h"

#include <algorithm>

namespace db {

using namespace Firebird;

Database::Database(QObject* parent)
    : QObject(parent), statements_(std::make_shared<StatementPool>([this] {
          return std::any_of(transactions_.begin(), transactions_.end(),
                             [](const Transaction* t) { return t->InTransaction(); });
      })) {}

Database::~Database() {
    // Close() can throw when the engine refuses the detach, and an exception leaving a destructor
    // would end the program.
    try {
        Close();
    } catch (...) {
    }
    // Transactions may outlive this object, so those still registered are told that their database
    // is gone. The loop runs over a copy: a call to detach() made meanwhile would change
    // transactions_ and invalidate its iterators.
    const auto open = transactions_;
    for (Transaction* t : open)
        t->databaseGone();
}

namespace {

// The caller owns the returned builder and must dispose of it. Empty user, password and role are
// left out of the block; character set and dialect are written in every case.
IXpbBuilder* makeDpb(fb::Status& st, const ConnectParams& p) {
    IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    if (!p.user.isEmpty()) dpb->insertString(&st, isc_dpb_user_name, p.user.toUtf8().constData());
    if (!p.password.isEmpty()) dpb->insertString(&st, isc_dpb_password, p.password.toUtf8().constData());
    if (!p.role.isEmpty()) dpb->insertString(&st, isc_dpb_sql_role_name, p.role.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, p.charset.toUtf8().constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, p.dialect);
    // In this process's own engine, old row versions are cleared by whoever reads them: the engine's
    // background collector would otherwise race a bulk job (an index build after mass updates) for the
    // same pages. A server keeps its own setting.
    const bool local = p.database.startsWith('/') || !p.database.contains(':');
    // A leading slash settles it before the colon is looked at: "/data/a:b.fdb" and "test.fdb"
    // count as local, "server:/data/a.fdb" does not.
    if (local) dpb->insertString(&st, isc_dpb_config, "GCPolicy = cooperative");
    return dpb;
}

} // namespace

void Database::Open(const ConnectParams& params) {
    Close();
    fb::guarded([&] {
        fb::Status st;
        IXpbBuilder* dpb = makeDpb(st, params);
        const QByteArray path = params.database.toUtf8();
        try {
            attachment_ = fb::provider()->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                                         dpb->getBuffer(&st));
        } catch (...) {
            // The builder is not freed by scope, so it is disposed of on the failing path as well
            // as after a successful attach.
            dpb->dispose();
            throw;
        }
        dpb->dispose();
    });
    // Assigned only once the attach succeeded: after a failed Open the object is disconnected and
    // params() still gives the previous values.
    params_ = params;
}

void Database::Create(const ConnectParams& params, int pageSize) {
    Close();
    fb::guarded([&] {
        fb::Status st;
        IXpbBuilder* dpb = makeDpb(st, params);
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        // The connection's character set also becomes the new database's default, the one its text
        // columns take when they name none.
        dpb->insertString(&st, isc_dpb_set_db_charset, params.charset.toUtf8().constData());
        const QByteArray path = params.database.toUtf8();
        try {
            attachment_ = fb::provider()->createDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                                         dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
    });
    params_ = params;
}

void Database::Close() {
    if (!attachment_) return;
    // End open transactions first; what was not committed is rolled back.
    const auto open = transactions_;
    for (Transaction* t : open)
        t->closeForDatabase();
    // Prepared statements belong to the attachment, so they go while it still exists, and after
    // the transactions that may be using them.
    statements_->clear();
    fb::guarded([&] {
        fb::Status st;
        try {
            attachment_->detach(&st);
        } catch (...) {
            // A successful detach releases the interface by itself; after a failed one the
            // reference is still held here. Either way attachment_ ends null, so a second Close()
            // returns at once.
            attachment_->release();
            attachment_ = nullptr;
            throw;
        }
        attachment_ = nullptr;
    });
}

void Database::Drop() {
    if (!attachment_) return;
    const auto open = transactions_;
    for (Transaction* t : open)
        t->closeForDatabase();
    statements_->clear();
    fb::guarded([&] {
        fb::Status st;
        // If the engine refuses the drop, attachment_ keeps its value and Connected() stays true,
        // but the transactions have already been ended and the pool cleared.
        attachment_->dropDatabase(&st);
        attachment_ = nullptr;
    });
}

void Database::attach(Transaction* t) {
    // Registering twice keeps one entry, so closing ends each transaction once.
    if (std::find(transactions_.begin(), transactions_.end(), t) == transactions_.end())
        transactions_.push_back(t);
}

void Database::detach(Transaction* t) {
    transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), t), transactions_.end());
}

void Database::transactionEnded() {
    statements_->dropIdle();
}

QString Database::ServerVersion() {
    Transaction t(this);
    // Declared after the transaction it uses, so it is destroyed before it, also when an exception
    // leaves the function.
    Query q(this, &t);
    q.setSQL("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') AS V FROM RDB$DATABASE");
    q.Open();
    return q.FieldByName("V").AsString();
}

QStringList Database::UserNames() {
    // Firebird fixes what the MON$ tables show at a transaction's first read of them; a new
    // transaction for each call gives the present state.
    Transaction t(this);
    Query q(this, &t);
    q.setSQL(
        "SELECT MON$USER AS U FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 ORDER BY MON$ATTACHMENT_ID");
    q.Open();
    QStringList names;
    // One name per attachment, in order of attachment id: a user connected twice appears twice.
    // The trim removes the padding of a fixed-length column.
    for (q.First(); !q.Eof(); q.Next())
        names << q.FieldByName("U").AsString().trimmed();
    return names;
}

int Database::OtherAttachmentCount() {
    Transaction t(this);
    Query q(this, &t);
    q.setSQL("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
             "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    q.Open();
    return q.FieldByName("N").AsInteger();
}

void Database::ExecuteImmediate(const QString& sql) {
    if (!attachment_) throw DbError("Banco de dados não conectado.");
    // A statement kept prepared can hold the table or procedure it names in use, and the engine
    // may then refuse to alter or drop it.
    statements_->clear();
    Transaction t(this);
    t.StartTransaction();
    fb::guarded([&] {
        fb::Status st;
        const QByteArray text = sql.toUtf8();
        // The length 0 makes the engine read the text up to its terminating zero, which
        // constData() supplies.
        attachment_->execute(&st, t.handle(), 0, text.constData(), unsigned(params_.dialect), nullptr,
                             nullptr, nullptr, nullptr);
    });
    t.Commit();
}

} // namespace db

/*
 * Prepares one SQL text and holds the statement handle with its metadata until destruction.
 * Failures while preparing or counting rows leave as DbError through fb::guarded, whereas a
 * failure to free the statement is swallowed, because the destructor runs that path.
 */
#include "Statement.h"

#include "FbApi.h"

namespace db {

using namespace Firebird;

Statement::Statement(IAttachment* att, ITransaction* tra, const QByteArray& sql, unsigned flags) {
    fb::guarded([&] {
        fb::Status st;
        stmt_ = att->prepare(&st, tra, 0, sql.constData(), 3, flags);
        try {
            type_ = stmt_->getType(&st);
            in_ = stmt_->getInputMetadata(&st);
            out_ = stmt_->getOutputMetadata(&st);
        } catch (...) {
            // The destructor does not run when a constructor throws, so the handles obtained so
            // far are released here.
            release();
            throw;
        }
    });
}

Statement::~Statement() {
    release();
}

void Statement::release() {
    if (in_) in_->release();
    if (out_) out_->release();
    in_ = out_ = nullptr;
    if (!stmt_) return;
    try {
        fb::Status st;
        // A successful free() also gives up the interface; release() is needed only when it
        // throws.
        stmt_->free(&st);
    } catch (...) {
        stmt_->release();
    }
    stmt_ = nullptr;
}

bool Statement::isSelect() const {
    return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

unsigned Statement::affectedRecords() const {
    return fb::guarded([&] {
        fb::Status st;
        return unsigned(stmt_->getAffectedRecords(&st));
    });
}

} // namespace db

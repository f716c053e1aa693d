#include "FbApi.h"

#include <ibase.h>

namespace db::fb {

Firebird::IMaster* master() {
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    return master()->getUtilInterface();
}

namespace {

// The client library answers SIGINT and SIGTERM on a thread of its own by shutting every attachment
// down; the program ends itself on those signals (saving first), so the library's shutdown is refused.
int refuseSignalShutdown(const int reason, const int, void*) {
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

Firebird::IProvider* provider() {
    static Firebird::IProvider* p = [] {
        fb_shutdown_callback(nullptr, refuseSignalShutdown, fb_shut_confirmation, nullptr);
        return master()->getDispatcher();
    }();
    return p;
}

namespace {

// True when the status vector names `code` anywhere, not only first.
bool names(const intptr_t* status, intptr_t code) {
    for (const intptr_t* p = status; *p != isc_arg_end;) {
        if (p[0] == isc_arg_gds && p[1] == code) return true;
        p += p[0] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// The user's text for failures the engine words for a developer.
QString userMessage(const intptr_t* status, const QString& state, const QString& engineText) {
    for (intptr_t code : {isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_lock_timeout})
        if (names(status, code)) return QString::fromUtf8(DbError::kRecordLockedText);
    if (state == DbError::kOutOfRangeState) return QString::fromUtf8(DbError::kOverflowText);
    return engineText;
}

} // namespace

DbError toDbError(const Firebird::FbException& e) {
    const Firebird::IStatus* st = e.getStatus();
    char buf[2048];
    util()->formatStatus(buf, sizeof(buf), const_cast<Firebird::IStatus*>(st));
    const intptr_t* errors = st->getErrors();
    const int sqlCode = isc_sqlcode(errors);
    long gds = 0;
    if (errors[0] == isc_arg_gds) gds = long(errors[1]);
    char state[6] = {0};
    fb_sqlstate(state, errors);
    const QString sqlState = QString::fromLatin1(state, 5);
    return DbError(userMessage(errors, sqlState, QString::fromUtf8(buf).trimmed()), sqlCode, gds, sqlState);
}

} // namespace db::fb

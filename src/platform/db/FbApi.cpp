/*
 * Gives access to the Firebird client's entry interfaces and turns its exceptions into DbError.
 * The master and provider pointers are fetched once and kept in statics.
 */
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

Firebird::IProvider* provider() {
    static Firebird::IProvider* p = master()->getDispatcher();
    return p;
}

DbError toDbError(const Firebird::FbException& e) {
    const Firebird::IStatus* st = e.getStatus();
    char buf[2048];
    util()->formatStatus(buf, sizeof(buf), const_cast<Firebird::IStatus*>(st));
    const intptr_t* errors = st->getErrors();
    const int sqlCode = isc_sqlcode(errors);
    long gds = 0;
    // The status vector holds tag and value pairs, so errors[1] is an error code just when
    // errors[0] is isc_arg_gds; otherwise gds stays 0.
    if (errors[0] == isc_arg_gds) gds = long(errors[1]);
    char state[6] = {0};
    fb_sqlstate(state, errors);
    return DbError(QString::fromUtf8(buf).trimmed(), sqlCode, gds, QString::fromLatin1(state, 5));
}

} // namespace db::fb

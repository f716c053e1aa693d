#pragma once

#include "Transaction.h"

#include <utility>

namespace db {
class Database;
}

// Runs `work` on a new transaction of `database` and commits it. Anything thrown, a db::Abort
// included, rolls the whole of it back and goes on to the caller.
template <class Work> void allOrNothing(db::Database* database, Work&& work) {
    db::Transaction t(database);
    try {
        std::forward<Work>(work)(t);
        t.Commit();
    } catch (...) {
        if (t.InTransaction()) t.Rollback();
        throw;
    }
}

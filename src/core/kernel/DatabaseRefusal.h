#pragma once

#include "GeralU.h"

#include <QString>

namespace db {
class DbError;
}

// What the user reads for a database error: a deletion refused because other rows refer to the row, the
// "vinculado" text; a rule of the database (a named exception), its sentence alone; a row changed or
// deleted on another workstation since it was read, that its change was not written; otherwise the
// engine's message, as an error.
struct DatabaseRefusal {
    QString text;
    MessageKind kind = MessageKind::Erro;

    static const QString kVinculado;
    static const QString kAlteradoEmOutraEstacao;
    static const QString kExcluidoEmOutraEstacao;

    static DatabaseRefusal of(const db::DbError& e);
    // Shows it.
    static void tell(const db::DbError& e);
    // A refused deletion: a beep, then the text.
    static void tellDeletion(const db::DbError& e);
};

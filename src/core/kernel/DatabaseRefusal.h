#pragma once

#include "GeralU.h"

#include <QString>

namespace db {
class DbError;
}

// What the user reads for a database error, in Portuguese, saying what was not done and what to do: a
// deletion refused because other rows refer to the row, the "vinculado" text; a row written with a
// reference to a row deleted on another workstation; a value repeated where the table allows it once; a
// value a table's check refuses, with the check's rule; a required value left empty, naming its column; a
// text too long, with its limit and, when known, its column; a write on a read-only transaction; the
// connection to the database lost; a rule of the database (a named
// exception), its sentence alone; a row changed or deleted on another workstation since it was read, that
// its change was not written; otherwise the engine's message, as an error.
struct DatabaseRefusal {
    QString text;
    MessageKind kind = MessageKind::Erro;

    static const QString kVinculado;
    static const QString kAlteradoEmOutraEstacao;
    static const QString kExcluidoEmOutraEstacao;
    static const QString kReferenciaExcluida;
    static const QString kRepetido;
    static const QString kForaDoPermitido;
    static const QString kConexaoPerdida;
    static const QString kSoLeitura;

    static QString obrigatorio(const QString& tabela, const QString& coluna);
    // `coluna` empty when not known.
    static QString longoDemais(const QString& coluna, int limite);
    // `regra` empty: the check's rule could not be read.
    static QString foraDoPermitido(const QString& tabela, const QString& regra);
    // A check's stored source ("CHECK (X BETWEEN -99.99 AND 99.99)") as the user reads it.
    static QString regraEmPortugues(QString fonte);

    static DatabaseRefusal of(const db::DbError& e);
    // Shows it.
    static void tell(const db::DbError& e);
    // A refused deletion: a beep, then the text.
    static void tellDeletion(const db::DbError& e);
};

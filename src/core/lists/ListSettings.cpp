/*
 * Loads and stores what a user has set for a list screen, keyed by screen number and user number.
 * The page size and the simple filter are read through a query the caller has prepared, which is
 * closed again afterwards; the other functions build their own query on the given transaction.
 * Every save ends in CommitRetaining, so other work pending on that transaction is committed with
 * it.
 */
#include "ListSettings.h"

#include "Query.h"
#include "Transaction.h"

#include <QObject>
#include <QVariant>

namespace {

// The matching columns decide between update and insert: a second save for the same screen and
// user overwrites the first row instead of adding another.
const char* const SQL_GRAVA_QTDLINHAS =
    "update or insert into TBL_GRID_QTDLINHAS (N_TELA, COD_USUARIO, QTD_REGISTROS)\n"
    "values (:N_TELA, :COD_USUARIO, :QTD_REGISTROS)\n"
    "matching (N_TELA, COD_USUARIO)";
const char* const SQL_GRAVA_FILTRO =
    "update or insert into TBL_FILTRO_SIMPLES (NUM_TELA, CHUSUARIO, CAMPO, VALOR1, "
    "VALOR2)\n"
    "values (:NUM_TELA, :CHUSUARIO, :CAMPO, :VALOR1, :VALOR2)\n"
    "matching (NUM_TELA, CHUSUARIO)";

// The insert below gives CODIGO no value, so the column order read back rests on the database
// numbering the rows as they are inserted.
const char* const SQL_GRID_COLUNAS = "select CAMPO, HABILITADO from TBL_GRID_COLUNAS\n"
                                     "where N_TELA = :N_TELA and COD_USUARIO = :COD_USUARIO\n"
                                     "order by CODIGO";
const char* const SQL_APAGA_COLUNAS = "delete from TBL_GRID_COLUNAS\n"
                                      "where N_TELA = :N_TELA and COD_USUARIO = :COD_USUARIO";
const char* const SQL_GRAVA_COLUNA = "insert into TBL_GRID_COLUNAS (N_TELA, COD_USUARIO, HABILITADO, CAMPO)\n"
                                     "values (:N_TELA, :COD_USUARIO, :HABILITADO, :CAMPO)";

// A default QVariant is null, so an empty filter value is stored as NULL and not as an empty
// string.
QVariant textOrNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

namespace ListSettings {

// A property that is missing, zero or not a number converts to 0 and means the list's own screen.
// For screen 12, a property of 57 gives 57 and an unset one gives 12.
int screenOf(const QObject& list, int screen) {
    const int own = list.property("Tela_Configuracao").toInt();
    return own != 0 ? own : screen;
}

// The query may still be open from an earlier call, so it is closed before its parameters change.
// No row gives nullopt, which leaves the default to the caller.
std::optional<int> pageSize(db::Query& q, int screen, int user) {
    q.Close();
    q.ParamByName("N_TELA").setAsInteger(screen);
    q.ParamByName("COD_USUARIO").setAsInteger(user);
    q.Open();
    std::optional<int> size;
    if (!q.IsEmpty()) size = q.FieldByName("QTD_REGISTROS").AsInteger();
    q.Close();
    return size;
}

void savePageSize(db::Database& db, db::Transaction& t, int screen, int user, int size) {
    db::Query q(&db, &t);
    q.setSQL(SQL_GRAVA_QTDLINHAS);
    q.ParamByName("N_TELA").setAsInteger(screen);
    q.ParamByName("COD_USUARIO").setAsInteger(user);
    q.ParamByName("QTD_REGISTROS").setAsInteger(size);
    q.ExecSQL();
    t.CommitRetaining();
}

std::optional<SimpleFilter> loadFilter(db::Query& q, int screen, int user) {
    q.Close();
    q.ParamByName("cod_usuario").setAsInteger(user);
    q.ParamByName("n_tela").setAsInteger(screen);
    q.Open();
    std::optional<SimpleFilter> saved;
    if (!q.IsEmpty())
        saved = SimpleFilter{q.FieldByName("CAMPO").AsString(), q.FieldByName("VALOR1").AsString(),
                             q.FieldByName("VALOR2").AsString()};
    // The values were copied into saved above, so nothing depends on the open row any more.
    q.Close();
    return saved;
}

void saveFilter(db::Database& db, db::Transaction& t, int screen, int user, const SimpleFilter& filter) {
    db::Query q(&db, &t);
    q.setSQL(SQL_GRAVA_FILTRO);
    q.ParamByName("NUM_TELA").setAsInteger(screen);
    q.ParamByName("CHUSUARIO").setAsInteger(user);
    // The field label is written as it is, even when empty; only the two values turn into NULL.
    q.ParamByName("CAMPO").setValue(filter.campo);
    q.ParamByName("VALOR1").setValue(textOrNull(filter.valor1));
    q.ParamByName("VALOR2").setValue(textOrNull(filter.valor2));
    q.ExecSQL();
    t.CommitRetaining();
}

QList<GridColumnChoice> loadColumns(db::Database& db, db::Transaction& t, int screen, int user) {
    db::Query q(&db, &t);
    q.setSQL(SQL_GRID_COLUNAS);
    q.ParamByName("N_TELA").setAsInteger(screen);
    q.ParamByName("COD_USUARIO").setAsInteger(user);
    q.Open();
    QList<GridColumnChoice> out;
    // Only an exact "N" hides a column; other contents count as shown. A user without saved rows
    // gets an empty list.
    for (q.First(); !q.Eof(); q.Next())
        out.append({q.FieldByName("CAMPO").AsString(), q.FieldByName("HABILITADO").AsString() != "N"});
    q.Close();
    return out;
}

void saveColumns(db::Database& db, db::Transaction& t, int screen, int user,
                 const QList<GridColumnChoice>& columns) {
    // The delete and the inserts share one transaction and are committed together at the end, so a
    // failed insert cannot lose the old choice. An empty list simply removes the user's rows.
    try {
        db::Query q(&db, &t);
        q.setSQL(SQL_APAGA_COLUNAS);
        q.ParamByName("N_TELA").setAsInteger(screen);
        q.ParamByName("COD_USUARIO").setAsInteger(user);
        q.ExecSQL();
        q.setSQL(SQL_GRAVA_COLUNA);
        for (const GridColumnChoice& c : columns) {
            q.ParamByName("N_TELA").setAsInteger(screen);
            q.ParamByName("COD_USUARIO").setAsInteger(user);
            q.ParamByName("HABILITADO").setAsString(c.habilitado ? "S" : "N");
            q.ParamByName("CAMPO").setAsString(c.campo);
            q.ExecSQL();
        }
        t.CommitRetaining();
    } catch (...) {
        // The rollback also undoes anything else uncommitted on this transaction. It is skipped
        // when none is active, so that the first error is the one passed on.
        if (t.InTransaction()) t.RollbackRetaining();
        throw;
    }
}

} // namespace ListSettings

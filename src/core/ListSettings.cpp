/*
 * Reads and writes two settings kept per screen and user: a list's number of rows and its simple
 * filter. Reads run on a query whose SQL the caller has already set, and leave it closed; writes
 * build their own query on the caller's transaction and commit at once. Both upserts match on
 * screen and user, so saving again overwrites the earlier values.
 */
#include "ListSettings.h"

#include "Query.h"
#include "Transaction.h"

namespace {

const char* const SQL_GRAVA_QTDLINHAS =
    "update or insert into TBL_GRID_QTDLINHAS (N_TELA, COD_USUARIO, QTD_REGISTROS)\n"
    "values (:N_TELA, :COD_USUARIO, :QTD_REGISTROS)\n"
    "matching (N_TELA, COD_USUARIO)";
const char* const SQL_GRAVA_FILTRO =
    "update or insert into TBL_FILTRO_SIMPLES (NUM_TELA, CHUSUARIO, CAMPO, VALOR1, "
    "VALOR2)\n"
    "values (:NUM_TELA, :CHUSUARIO, :CAMPO, :VALOR1, :VALOR2)\n"
    "matching (NUM_TELA, CHUSUARIO)";

QVariant textOrNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

namespace ListSettings {

// An empty optional means no row is stored, which stays distinct from a stored 0.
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
    // Commits everything pending on t, not just this row, while keeping the transaction context
    // open for the caller.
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
    q.Close();
    return saved;
}

void saveFilter(db::Database& db, db::Transaction& t, int screen, int user, const SimpleFilter& filter) {
    db::Query q(&db, &t);
    q.setSQL(SQL_GRAVA_FILTRO);
    q.ParamByName("NUM_TELA").setAsInteger(screen);
    q.ParamByName("CHUSUARIO").setAsInteger(user);
    q.ParamByName("CAMPO").setValue(filter.campo);
    // With valor1 "10" and valor2 empty, VALOR1 gets "10" and VALOR2 gets NULL; campo above is
    // bound unchanged, even when empty.
    q.ParamByName("VALOR1").setValue(textOrNull(filter.valor1));
    q.ParamByName("VALOR2").setValue(textOrNull(filter.valor2));
    q.ExecSQL();
    t.CommitRetaining();
}

} // namespace ListSettings

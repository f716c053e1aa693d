#pragma once

#include <QList>
#include <QString>

#include <optional>

class QObject;

namespace db {
class Database;
class Query;
class Transaction;
} // namespace db

// A user's settings of a list screen: the page size (TBL_GRID_QTDLINHAS) and the default simple filter
// (TBL_FILTRO_SIMPLES). Each is written with one upsert on the given transaction, which is then committed
// keeping it open.
namespace ListSettings {

// The number a list's settings are kept under: its screen, unless the list names another in its property
// "Tela_Configuracao" (set by one of two lists that share a screen).
int screenOf(const QObject& list, int screen);

// The rows per page saved for the screen, or nullopt. `q` selects the user's row (:N_TELA, :COD_USUARIO).
std::optional<int> pageSize(db::Query& q, int screen, int user);
void savePageSize(db::Database& db, db::Transaction& t, int screen, int user, int size);

struct SimpleFilter {
    QString campo; // display label of the field, or "Todos"
    QString valor1;
    QString valor2;
};
// The saved default filter; `q` is the data module's qryFiltroSimples (:cod_usuario, :n_tela).
std::optional<SimpleFilter> loadFilter(db::Query& q, int screen, int user);
void saveFilter(db::Database& db, db::Transaction& t, int screen, int user, const SimpleFilter& filter);

// The column choice (TBL_GRID_COLUNAS): the field name of each grid column and whether it is shown.
struct GridColumnChoice {
    QString campo;
    bool habilitado = true;
};
QList<GridColumnChoice> loadColumns(db::Database& db, db::Transaction& t, int screen, int user);
// Replaces the user's rows for the screen, all or nothing: on a failure the transaction is rolled back
// (keeping it open) and the error goes on.
void saveColumns(db::Database& db, db::Transaction& t, int screen, int user,
                 const QList<GridColumnChoice>& columns);

} // namespace ListSettings

#pragma once

#include "Money.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Query;
}

// The running account of a contract (TBL_CONTRATO_FAC_ITENS): the page's filters, their statements and
// the totals over the rows shown.
namespace contrato_itens {

// The page's radio buttons, in their order.
enum class Filtro { Pendente, Todos, Bordero, MovBaixado, MovAberto };

struct FiltroDef {
    Filtro filtro;
    QString rotulo;      // the radio button's caption
    QString condicao;    // besides the contract; empty: none
    QStringList ocultas; // grid columns (field names) hidden under the filter
};

const QList<FiltroDef>& filtros();
const FiltroDef& filtro(Filtro f);

// The item statement for the contract in :contrato under a filter, ordered by the item's code; without a
// filter (none chosen yet) the items not paid and not in a borderô.
QString sql(std::optional<Filtro> f);

struct Totais {
    db::Money credito;
    db::Money debito;
    db::Money diferenca() const { return credito - debito; }
};
// Walks the rows from the first and leaves the query on its first row.
Totais soma(db::Query& itens);
// "#,###,##0.00".
QString formata(db::Money valor);

// The item as stored now: its borderô and its movement group (0: none); nullopt when it is gone.
struct Vinculos {
    int bordero = 0;
    int movimento = 0;
};
std::optional<Vinculos> vinculos(db::Query& leitura, int item);

QString recusaBordero(int bordero);
extern const QString kRecusaExclusao;
// An item in a borderô or with its own movement keeps its kind, amount and taxed mark.
extern const QString kRecusaAlteracao;

} // namespace contrato_itens

#pragma once

#include "Money.h"

#include <QString>
#include <QVariant>

namespace db {
class Query;
}

// The installments of one invoice: the borderô title rows sharing CHCODIGOITEM_PARCELA, by CODIGO, with
// their title's NUMERO, NUMERO_NF, SITUACAO, STATUS and TIPO.
namespace bordero_parcelas {

// The statement, with the head row's code in :parcela.
QString sql();
// Opens the query (set on its database and transaction) on the group; a row of no group opens empty.
void Abre(db::Query& parcelas, const QVariant& itemParcela);
// The sum of VL_ORIGINAL over the rows; leaves the query on its first row.
db::Money Total(db::Query& parcelas);

} // namespace bordero_parcelas

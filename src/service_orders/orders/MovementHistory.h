#pragma once

#include <QList>
#include <QString>

namespace db {
class Transaction;
}

// The history text of a service order's new movement.
namespace movement_history {

// "N.F.: " + each number padded with zeros to 6 digits (never cut), joined by " / ", + " (OS-n)";
// without numbers "Entrada O.S. Nº. n".
QString texto(const QList<qint64>& numeros, int codigo);

// The printed-note numbers billed from the order, chosen by TOTALIZADO_NF ("TODAS": the sheets of
// TBL_FORMULARIO through TBL_ITENS_NF; otherwise TBL_NF_2 through TBL_ITENS_NF_2), in ascending order.
QList<qint64> numerosNF(db::Transaction& t, int codigo);

// Both together: the text for order `codigo`.
QString Historico_OS(db::Transaction& t, int codigo);

} // namespace movement_history

/*
 * Builds the warning about slips cancelled inside the caller's transaction: one query selects
 * them, the loop turns each row into a sentence, and a closing line of advice is added only when
 * at least one row was found.
 */
#include "BoletosCancelados.h"

#include "Field.h"
#include "Query.h"
#include "Transaction.h"

#include <QStringList>

namespace {

const QString kCancelados =
    "select CODIGO, DATA_VENC, VALOR - coalesce(DESCONTO, 0) + coalesce(VL_ACRESCIMO, 0) as TOTAL,\n"
    "  MOTIVO_CANCELAMENTO\n"
    "from TBL_BOLETO where TX_CANCELAMENTO = CURRENT_TRANSACTION\n"
    "order by CODIGO";

} // namespace

QString Aviso_Boletos_Cancelados(db::Transaction& t) {
    // The query filters on CURRENT_TRANSACTION, so it has to run inside t itself; run in another
    // transaction it would compare against that one's number and miss these slips.
    t.ensureStarted();
    db::Query q(t.database(), &t);
    q.setSQL(kCancelados);
    q.Open();
    QStringList linhas;
    for (; !q.Eof(); q.Next())
        linhas << QString("O boleto nº %1 (vencimento %2, valor %3) foi cancelado: %4.")
                      .arg(q.FieldByName("CODIGO").AsInteger())
                      .arg(q.FieldByName("DATA_VENC").AsDate().toString("dd/MM/yyyy"),
                           db::formatValue(q.FieldByName("TOTAL").Value(), "#,##0.00", db::FieldType::Numeric,
                                           2),
                           q.FieldByName("MOTIVO_CANCELAMENTO").AsString());
    if (linhas.isEmpty()) return {};
    linhas << "Um boleto cancelado não pode ser impresso nem enviado; se preciso, gere um novo boleto com o "
              "valor e o vencimento de agora.";
    return linhas.join('\n');
}

/*
 * Turns the pending slip notices into one Portuguese text and forgets them in the same
 * transaction, so a failure rolls the deletions back and the notices wait for another reading.
 * Le_Aviso_Boletos sorts the slips into cancelled and still open while it walks the cursor, and
 * joins the lines only after the commit. Avisa_Boletos shows that text, so the message appears
 * once the rows are already gone.
 */
#include "AvisoBoletos.h"

#include "AllOrNothing.h"
#include "Field.h"
#include "GeralU.h"
#include "Query.h"

#include <QStringList>

namespace {

// The left join keeps a notice whose slip row no longer exists. A null discount or surcharge
// counts as 0: a value of 100 with no discount and a surcharge of 2.50 totals 102.50.
const QString kAvisos = "select A.CHBOLETO, A.TIPO, A.MOTIVO, B.DATA_VENC, B.DATA_IMPRESSAO,\n"
                        "  B.VALOR - coalesce(B.DESCONTO, 0) + coalesce(B.VL_ACRESCIMO, 0) as TOTAL\n"
                        "from TBL_BOLETO_AVISO A\n"
                        "left join TBL_BOLETO B on (B.CODIGO = A.CHBOLETO)\n"
                        "order by A.TIPO desc, A.CHBOLETO";
const QString kEsquece = "delete from TBL_BOLETO_AVISO where CHBOLETO = :cod";

const QString kConselhoCancelado =
    "Um boleto cancelado não pode ser impresso nem enviado; se preciso, gere um novo boleto com o valor e o "
    "vencimento de agora.";
const QString kConselhoImpresso =
    "Um boleto cancelado depois de impresso ou enviado ainda pode ser pago no banco: peça a baixa dele ao "
    "banco e avise o sacado para não pagá-lo; se o banco o receber mesmo assim, marque-o como \"Baixado\", "
    "com a data e o valor recebidos.";
const QString kConselhoAberto =
    "Um boleto em aberto ainda pode ser pago no banco: se foi o banco que o recebeu, marque-o como "
    "\"Baixado\"; se não, peça a baixa dele ao banco, para que o sacado não pague duas vezes.";

} // namespace

QString Le_Aviso_Boletos(db::Database& banco) {
    QStringList cancelados, abertos;
    bool impresso = false;
    allOrNothing(&banco, [&](db::Transaction& t) {
        // the notices an action left are the program's bookkeeping
        t.setProgramOwn(true);
        db::Query q(&banco, &t);
        q.setSQL(kAvisos);
        q.Open();
        db::Query esquece(&banco, &t);
        esquece.setSQL(kEsquece);
        for (; !q.Eof(); q.Next()) {
            const int boleto = q.FieldByName("CHBOLETO").AsInteger();
            const bool cancelado = q.FieldByName("TIPO").AsString() == "C";
            QString dados = QString("vencimento %1, valor %2")
                                .arg(q.FieldByName("DATA_VENC").AsDate().toString("dd/MM/yyyy"),
                                     db::formatValue(q.FieldByName("TOTAL").Value(), "#,##0.00",
                                                     db::FieldType::Numeric, 2));
            const db::Field& impressao = q.FieldByName("DATA_IMPRESSAO");
            // One printed slip among the cancelled ones is enough to add the advice on printed
            // slips, which is given once for them all.
            if (cancelado && !impressao.IsNull()) {
                dados += ", impresso em " + impressao.AsDate().toString("dd/MM/yyyy");
                impresso = true;
            }
            const QString inicio = QString("O boleto nº %1 (%2) ").arg(boleto).arg(dados);
            const QString motivo = q.FieldByName("MOTIVO").AsString();
            if (cancelado)
                cancelados << inicio + "foi cancelado: " + motivo + ".";
            else
                abertos << inicio + "continua em aberto no banco: " + motivo + ".";
            // Deletes by slip, so every notice row of this slip goes, not just the one being read.
            esquece.ParamByName("cod").setAsInteger(boleto);
            esquece.ExecSQL();
        }
    });
    QStringList linhas;
    // Each group is followed by its advice. Two cancelled slips, one of them printed, and none
    // open give four lines: the two slips, then the two pieces of advice.
    if (!cancelados.isEmpty()) linhas << cancelados << kConselhoCancelado;
    if (impresso) linhas << kConselhoImpresso;
    if (!abertos.isEmpty()) linhas << abertos << kConselhoAberto;
    return linhas.join('\n');
}

void Avisa_Boletos(db::Database& banco) {
    const QString aviso = Le_Aviso_Boletos(banco);
    if (!aviso.isEmpty()) Mensagem(aviso, MessageKind::Alerta);
}

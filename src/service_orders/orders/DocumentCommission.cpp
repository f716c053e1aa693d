/*
 * Finds the commission payment that stands in the way of deleting an order or a sale, and words
 * the refusal. Each public lookup passes its own row query to one shared function, which ranks the
 * rows by payment state and returns the first. The text is built separately from the payment
 * number and state, so a caller looks up first and then asks for the message.
 */
#include "DocumentCommission.h"

#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"

namespace document_commission {

namespace {

// Reduces a payment to one letter, and expects the payment table under the alias C. PAG 'S' wins
// whatever the movement; otherwise CHMOVIMENTO 57 gives 'M', while null or 0 gives 'N'.
const QString kEstado = "iif(C.PAG = 'S', 'S', iif(coalesce(C.CHMOVIMENTO, 0) >= 1, 'M', 'N'))";
// The second half reaches the order through the service line, since TBL_SERVFUNC is tied to
// TBL_SERVICO and that one to the order. Both halves use the same COD parameter.
const QString kOrdem = "  select 'V' as TIPO, V.CHCOMISSAOVEND as PAGAMENTO, " + kEstado +
                       " as ESTADO\n"
                       "  from TBL_VENDEDORES_OS V join TBL_COMISSAOVEND C on C.CODIGO = V.CHCOMISSAOVEND\n"
                       "  where V.CHOS = :COD\n"
                       "  union all\n"
                       "  select 'F', F.CHCOMISSAOFUNC, " +
                       kEstado +
                       "\n"
                       "  from TBL_SERVFUNC F join TBL_SERVICO S on S.CODIGO = F.CHSERVICO\n"
                       "  join TBL_COMISSAOFUNC C on C.CODIGO = F.CHCOMISSAOFUNC\n"
                       "  where S.CHOS = :COD and (C.PAG = 'S' or coalesce(C.CHMOVIMENTO, 0) >= 1)";
// The names TIPO, PAGAMENTO and ESTADO must stay, because the query wrapped around this one sorts
// and selects by them.
const QString kVenda =
    "  select 'V' as TIPO, V.CHCOMISSAOVEND as PAGAMENTO, " + kEstado +
    " as ESTADO\n"
    "  from TBL_VENDEDORES_VENDA V join TBL_COMISSAOVEND C on C.CODIGO = V.CHCOMISSAOVEND\n"
    "  where V.CHVENDA = :COD";

// The first payment the rows of `linhas` name: a paid one first, then one handed on, then a draft.
Pagamento primeiro(db::Transaction& t, const QString& linhas, int documento) {
    // Runs on the caller's transaction, so the answer belongs to the same view of the data as the
    // caller's other work there.
    db::Query q(&Modulo->Conect, &t);
    // Within one state 'V' sorts before 'F', then the lowest payment number wins. With a handed-on
    // 'V' payment 3 and a paid 'F' payment 12, the result is 12.
    q.setSQL("select first 1 TIPO, PAGAMENTO, ESTADO from (\n" + linhas +
             ")\norder by iif(ESTADO = 'S', 0, iif(ESTADO = 'M', 1, 2)), TIPO desc, PAGAMENTO");
    q.ParamByName("COD").setAsInteger(documento);
    q.Open();
    Pagamento p;
    // No row leaves codigo at 0 but estado at its default, Pago, so callers must test codigo
    // before looking at estado.
    if (q.IsEmpty()) return p;
    p.codigo = q.Fields(1).AsInteger();
    const QString estado = q.Fields(2).AsString();
    p.estado = estado == "S" ? Estado::Pago : estado == "M" ? Estado::ComMovimento : Estado::Rascunho;
    p.comissao = q.Fields(0).AsString() == "V" ? "comissão de vendedor" : "comissão de mecânico";
    return p;
}

} // namespace

QString recusaExclusao(const QString& documento, const QString& comissao, int pagamento, Estado estado) {
    const QString numero = QString::number(pagamento);
    const QString inicio = "Exclusão não permitida pois " + documento + " tem " + comissao;
    switch (estado) {
    case Estado::Rascunho:
        return inicio + " no pagamento de comissão nº " + numero +
               ", ainda não pago! Retire-a desse pagamento (\"Remover Registro\") para liberá-la.";
    case Estado::ComMovimento:
        return inicio + " no pagamento de comissão nº " + numero +
               ", que já gerou movimentação financeira! Para liberá-la, abra esse pagamento, use \"Excluir "
               "Parcelas\" e retire-a dele (\"Remover Registro\").";
    // Leaves the switch for the paid text below, which the function returns for a state not
    // handled above.
    case Estado::Pago:
        break;
    }
    return inicio + " já paga (pagamento de comissão nº " + numero +
           ")! A comissão paga fica registrada com ela. Se o pagamento foi lançado por engano, desfaça a "
           "baixa das parcelas dele no movimento (\"Baixado\": Não), use \"Excluir Parcelas\" no pagamento "
           "e retire-a dele (\"Remover Registro\").";
}

Pagamento daOrdem(db::Transaction& t, int os) {
    return primeiro(t, kOrdem, os);
}

Pagamento daVenda(db::Transaction& t, int venda) {
    return primeiro(t, kVenda, venda);
}

} // namespace document_commission

/*
 * Completes a movement whose header the caller has just inserted, on the caller's own transaction.
 * The item goes in first because the split reads it back from the table. Then come either the
 * condition's installments or the generation figures of an unsplit movement, and last the
 * document's state, which depends on those rows. A refusal can come after the item was written, so
 * the caller has to roll back on any result that is not done.
 */
#include "EntregaMovimento.h"

#include "Field.h"
#include "Query.h"
#include "SituacaoDocumento.h"
#include "Transaction.h"

namespace {

const QString kInsereItem = "insert into TBL_ITENS_MOV (VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO)\n"
                            "values (:VALOR, :CONTA, :MOVIMENTO, 'N')";

} // namespace

namespace entrega_movimento {

namespace {

QString valor(db::Money m) {
    return db::formatValue(QVariant::fromValue(m), "#,##0.00", db::FieldType::Numeric, 2);
}

} // namespace

ResultadoParcelas Grava(db::Transaction& t, int codMovimento, Item& item, db::Money mostrado, int condicao,
                        const Documento& documento) {
    // A value different from the one shown was set apart from the document's total, so it is kept
    // and the stored total is not read.
    if (!documento.colunaTotal.isEmpty() && documento.chave != 0 && item.valor == mostrado) {
        const std::optional<db::Money> total =
            Total_Documento(t, documento.origem, documento.chave, documento.colunaTotal);
        if (total) {
            if (*total <= db::Money())
                return {false,
                        "O movimento não foi gerado porque o total do documento passou a ser " +
                            valor(*total) + " em outra estação.",
                        MessageKind::Alerta, ResultadoParcelas::Foco::Nenhum};
            item.valor = *total;
        }
    }
    db::Query insere(t.database(), &t);
    insere.setSQL(kInsereItem);
    insere.ParamByName("VALOR").setAsMoney(item.valor);
    insere.ParamByName("CONTA").setAsInteger(item.conta);
    insere.ParamByName("MOVIMENTO").setAsInteger(codMovimento);
    insere.ExecSQL();
    if (condicao != 0) {
        const ResultadoParcelas r =
            ParcelasMovimento(*t.database(), t).gerarPorCondicao(codMovimento, condicao);
        if (!r.feito) return r;
    } else {
        // Without a split the value before and after generation is the same, so both figures get
        // it.
        ParcelasMovimento::gravaGeracao(t, codMovimento, item.valor, item.valor);
    }
    Grava_Situacao_Documento(t, codMovimento, documento.chave);
    return ResultadoParcelas::ok();
}

QString totalAlterado(db::Money mostrado, db::Money gravado) {
    return "O total do documento foi alterado em outra estação: o movimento foi gerado com " +
           valor(gravado) + ", o total gravado agora, e não com os " + valor(mostrado) +
           " que estavam na tela.";
}

} // namespace entrega_movimento

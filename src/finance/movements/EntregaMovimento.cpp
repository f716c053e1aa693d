#include "EntregaMovimento.h"

#include "Query.h"
#include "SituacaoDocumento.h"
#include "Transaction.h"

namespace {

const QString kInsereItem = "insert into TBL_ITENS_MOV (VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO)\n"
                            "values (:VALOR, :CONTA, :MOVIMENTO, 'N')";

} // namespace

namespace entrega_movimento {

ResultadoParcelas Grava(db::Transaction& t, int codMovimento, const Item& item, int condicao, int chOrigem) {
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
        ParcelasMovimento::gravaGeracao(t, codMovimento, item.valor, item.valor);
    }
    Grava_Situacao_Documento(t, codMovimento, chOrigem);
    return ResultadoParcelas::ok();
}

} // namespace entrega_movimento

/*
 * Locks an installment, one of its items and, for a transfer, the other half before a save writes,
 * then carries the new total over to that half. One transaction of the caller's runs through all
 * of it: Trava_Item first, then the caller's own write, then Espelha_Transferencia with the
 * TravaItem it got back. The locks hold until that transaction ends, so what was checked stays
 * true while the save writes.
 */
#include "ItemMovimentoTrava.h"

#include "MovimentoOrigem.h"
#include "Query.h"
#include "Transaction.h"

namespace movimento {

namespace {

const QString kTravaParcela = "select EXCLUSAO from TBL_MOVIMENTO where COD_MOVIMENTO = :COD with lock";
const QString kTravaItem = "select EXCLUSAO from TBL_ITENS_MOV where COD_ITENS_MOV = :ITEM with lock";
// Returns the rows instead of a count because a locking select cannot aggregate; the caller counts
// them.
const QString kTravaItensPar = "select COD_ITENS_MOV from TBL_ITENS_MOV\n"
                               "where CH_COD_MOVIMENTO = :COD and EXCLUSAO = 'N' with lock";
const QString kTotalParcela = "select VALOR_TOTAL from TBL_MOVIMENTO where COD_MOVIMENTO = :COD";
const QString kItemPar = "select I.VALOR, M.BAIXA from TBL_ITENS_MOV I\n"
                         "join TBL_MOVIMENTO M on M.COD_MOVIMENTO = I.CH_COD_MOVIMENTO\n"
                         "where I.COD_ITENS_MOV = :ITEM";
const QString kGravaItemPar = "update TBL_ITENS_MOV set VALOR = :VALOR where COD_ITENS_MOV = :ITEM";

// Whether the row the lock statement reads is there and live.
bool vivo(db::Transaction& t, const QString& sql, const QString& param, int codigo) {
    db::Query q(t.database(), &t);
    q.setSQL(sql);
    q.ParamByName(param).setAsInteger(codigo);
    q.Open();
    // A missing row and a row flagged as deleted get the same answer, so callers cannot tell them
    // apart.
    return !q.IsEmpty() && q.Fields(0).AsString() == "N";
}

} // namespace

bool Trava_Parcela(db::Transaction& t, int codMovimento) {
    return vivo(t, kTravaParcela, "COD", codMovimento);
}

TravaItem Trava_Item(db::Transaction& t, int codMovimento, int codItem) {
    TravaItem trava;
    if (!vivo(t, kTravaParcela, "COD", codMovimento)) {
        trava.recusa = kMovimentoExcluidoItem;
        trava.excluido = true;
        return trava;
    }
    if (codItem != 0 && !vivo(t, kTravaItem, "ITEM", codItem)) {
        trava.recusa = kItemExcluido;
        trava.excluido = true;
        return trava;
    }
    const int par = Par_Transferencia(t, codMovimento);
    // a half left alone by an older deletion moves no other account
    if (par == 0 || !vivo(t, kTravaParcela, "COD", par)) return trava;
    db::Query itens(t.database(), &t);
    itens.setSQL(kTravaItensPar);
    itens.ParamByName("COD").setAsInteger(par);
    itens.Open();
    // No item is refused just as two are: the mirrored total needs exactly one row to land on.
    // With items of 60,00 and 40,00 over there, a new total of 120,00 would have no single place
    // to go.
    if (itens.RecordCount() != 1) {
        trava.recusa = kTransferenciaSemItemUnico;
        return trava;
    }
    trava.parcelaPar = par;
    trava.itemPar = itens.Fields(0).AsInteger();
    return trava;
}

bool Espelha_Transferencia(db::Transaction& t, int codMovimento, const TravaItem& trava, int usuario) {
    // A refused TravaItem also has 0 here, so the caller must test recusa itself before writing.
    if (trava.itemPar == 0) return false;
    db::Query q(t.database(), &t);
    q.setSQL(kTotalParcela);
    q.ParamByName("COD").setAsInteger(codMovimento);
    q.Open();
    // Read back from the installment, so the caller's write must already be reflected in
    // VALOR_TOTAL on this transaction.
    const db::Money total = q.Fields(0).AsMoney();
    q.Close();
    q.setSQL(kItemPar);
    q.ParamByName("ITEM").setAsInteger(trava.itemPar);
    q.Open();
    const db::Money anterior = q.Fields(0).AsMoney();
    const bool baixado = q.Fields(1).AsString() == "S";
    q.Close();
    // Both at 150,00: nothing is written or logged. With 150,00 against 180,00 the item becomes
    // 180,00, and the result is true even when Alteracao_Anotada wants no log entry.
    if (anterior == total) return false;
    q.setSQL(kGravaItemPar);
    q.ParamByName("VALOR").setAsMoney(total);
    q.ParamByName("ITEM").setAsInteger(trava.itemPar);
    q.ExecSQL();
    if (Alteracao_Anotada(anterior, total)) Anota_Alteracao(t, trava.itemPar, baixado, usuario);
    return true;
}

} // namespace movimento

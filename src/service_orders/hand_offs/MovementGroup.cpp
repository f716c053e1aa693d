/*
 * Soft-deletes a group of installments with their items and refuses to do so while a live
 * installment is settled. A deletion first calls settledRefused, which reads without locking and
 * tells the user, then refuseSettled inside its own transaction, which locks and throws, and
 * finally softDelete. Both checks share settledOf and build their text with settledRefusal.
 * Everything runs in the transaction passed in, so the locks and the updates end with it.
 */
#include "MovementGroup.h"

#include "FormRegistry.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"

#include <QStringList>
#include <algorithm>

namespace {

const QString kContaItens = "select count(*) from TBL_ITENS_MOV I\n"
                            "join TBL_MOVIMENTO M on M.COD_MOVIMENTO = I.CH_COD_MOVIMENTO\n"
                            "where M.CH_MOV_PARC1 = :GRUPO";
const QString kApagaItens = "update TBL_ITENS_MOV set EXCLUSAO = 'S', DT_EXCLUSAO = :AGORA\n"
                            "where CH_COD_MOVIMENTO in (select COD_MOVIMENTO from TBL_MOVIMENTO\n"
                            "  where CH_MOV_PARC1 = :GRUPO)";
const QString kApagaParcelas =
    "update TBL_MOVIMENTO set EXCLUSAO = 'S', DT_EXCLUSAO = :AGORA where CH_MOV_PARC1 = :GRUPO";
const QString kParcelasVivas = "select PARCELA, COD_MOVIMENTO, BAIXA from TBL_MOVIMENTO\n"
                               "where CH_MOV_PARC1 = :GRUPO and coalesce(EXCLUSAO, 'N') <> 'S'";

// BAIXA is tested in the loop and not in the query because "with lock" locks the rows the query
// returns: filtering there would leave unsettled installments free to be settled meanwhile. The
// loop therefore has to read through to the last row.
QList<std::pair<int, int>> settledOf(db::Transaction& t, int group, bool lock) {
    db::Query q(t.database(), &t);
    q.setSQL(lock ? kParcelasVivas + "\nwith lock" : kParcelasVivas);
    q.ParamByName("GRUPO").setAsInteger(group);
    q.Open();
    QList<std::pair<int, int>> settled;
    for (; !q.Eof(); q.Next())
        if (q.FieldByName("BAIXA").AsString() == "S")
            settled << std::pair{q.FieldByName("PARCELA").AsInteger(),
                                 q.FieldByName("COD_MOVIMENTO").AsInteger()};
    // Pairs compare by installment first, then by movement: (2, 51) and (1, 50) come out as (1,
    // 50), (2, 51).
    std::sort(settled.begin(), settled.end());
    return settled;
}

} // namespace

namespace movement_group {

bool hasItems(db::Transaction& t, int group) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kContaItens);
    q.ParamByName("GRUPO").setAsInteger(group);
    q.Open();
    // count(*) returns one row even for a group without items, so no empty check is needed.
    return q.Fields(0).AsInteger() > 0;
}

Direito deletionRight() {
    return {FormRegistry::screenOf("TFCadMovimento"), db::WriteKind::Delete};
}

QList<Direito> deletionRights(int group) {
    if (group == 0) return {};
    return {deletionRight()};
}

void softDelete(db::Transaction& t, int group, const QDateTime& when) {
    // Both updates find their rows through CH_MOV_PARC1, which neither of them changes, so the
    // first does not affect what the second reaches.
    for (const QString& sql : {kApagaItens, kApagaParcelas}) {
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        // marked deleted: a deletion of the movement editor's rows
        const Direito d = deletionRight();
        // The kind of write and its screen are declared before ExecSQL runs the statement.
        q.declareWrite(d.tipo, d.tela);
        q.ParamByName("GRUPO").setAsInteger(group);
        q.ParamByName("AGORA").setAsDateTime(when);
        q.ExecSQL();
    }
}

QList<std::pair<int, int>> lockSettled(db::Transaction& t, int group) {
    return settledOf(t, group, true);
}

QString settledRefusal(const QList<std::pair<int, int>>& settled) {
    QStringList nomes;
    for (const auto& [parcela, movimento] : settled)
        nomes << QString("%1 (Cód. Movimento %2)").arg(parcela).arg(movimento);
    // The list must not be empty, since takeLast below needs an element; callers here check first.
    // The pairs (1, 50) and (3, 52) read "as parcelas 1 (Cód. Movimento 50) e 3 (Cód. Movimento
    // 52)".
    if (nomes.size() == 1)
        return "Não é possível excluir as parcelas: a parcela " + nomes.first() + " já foi baixada!";
    const QString ultima = nomes.takeLast();
    return "Não é possível excluir as parcelas: as parcelas " + nomes.join(", ") + " e " + ultima +
           " já foram baixadas!";
}

bool settledRefused(db::Transaction& t, int group) {
    if (group == 0) return false;
    const QList<std::pair<int, int>> settled = settledOf(t, group, false);
    if (settled.isEmpty()) return false;
    Mensagem(settledRefusal(settled), MessageKind::Alerta);
    return true;
}

void refuseSettled(db::Transaction& t, int group) {
    const QList<std::pair<int, int>> settled = lockSettled(t, group);
    // The exception does not end the transaction: the locks stay until the caller ends it.
    if (!settled.isEmpty()) throw Settled(settledRefusal(settled));
}

} // namespace movement_group

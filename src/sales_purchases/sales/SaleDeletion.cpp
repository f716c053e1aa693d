/*
 * Deletes a sale with its lines and its financial movement in two stages. confirm checks rights
 * and obstacles and asks the user, changing nothing. execute reads the sale again and repeats the
 * blocking checks inside one transaction, because the answers may be out of date by then. A
 * refusal there leaves by an exception, so allOrNothing keeps none of the steps already done.
 */
#include "SaleDeletion.h"

#include "AllOrNothing.h"
#include "Clock.h"
#include "DbError.h"
#include "DocumentCommission.h"
#include "DocumentNFe.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "MovementGroup.h"
#include "Query.h"
#include "Transaction.h"

namespace {

const QString kLeVenda = "select CHNF_2, CHCOD_MOVIMENTO from TBL_VENDA where CODIGO = :COD";
const QString kContaItensSaleDeletion = "select count(*) from TBL_ITENS_VENDA where CHVENDA = :COD";
const QString kApagaItensSaleDeletion = "delete from TBL_ITENS_VENDA where CHVENDA = :COD";
const QString kDesvinculaMovimento =
    "update TBL_VENDA set CHCOD_MOVIMENTO = null, PAG = 'N', DATAPAG = null where CODIGO = :COD";
const QString kApagaVenda = "delete from TBL_VENDA where CODIGO = :COD";
const QString kMovimento = "Para excluir o registro é necessário excluir a movimentação financeira, deseja "
                           "continuar com a exclusão?";
const QString kItensSaleDeletion =
    "Para excluir o registro é necessário excluir itens da venda, deseja continuar com a exclusão?";
const QString kNaoExisteSaleDeletion = "Esta Venda não existe mais no Banco de Dados.";

// Zero stands for none: group 0 is a sale without a movement, and a commission.codigo of 0 means
// that no payment holds it.
struct SaleState {
    bool exists = false;
    bool hasNFe = false;
    int group = 0;
    document_commission::Pagamento commission; // the payment holding a salesperson row
};

// A missing sale comes back with the defaults, which look like a sale free of obstacles; execute
// therefore tests exists before anything else.
SaleState readSale(db::Transaction& t, int codigo) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kLeVenda);
    q.ParamByName("COD").setAsInteger(codigo);
    q.Open();
    SaleState s;
    if (q.IsEmpty()) return s;
    s.exists = true;
    s.hasNFe = q.FieldByName("CHNF_2").AsInteger() != 0;
    s.group = q.FieldByName("CHCOD_MOVIMENTO").AsInteger();
    s.commission = document_commission::daVenda(t, codigo);
    return s;
}

// Runs one statement whose only parameter is COD. The result is the count read when select is
// true, otherwise the number of rows changed.
int runSaleDeletion(db::Transaction& t, const QString& sql, int codigo, bool select = false) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    // the sale's movement unlinked as the sale goes: part of the deletion
    if (sql == kDesvinculaMovimento) q.declareWrite(db::WriteKind::Delete);
    q.ParamByName("COD").setAsInteger(codigo);
    if (select) {
        q.Open();
        return q.Fields(0).AsInteger();
    }
    q.ExecSQL();
    return q.RowsAffected();
}

// Does not return: Abort throws, so the lines after a call run only when there was no refusal.
void refuseSaleDeletion(const QString& text) {
    Mensagem(text, MessageKind::Alerta);
    db::Abort();
}

} // namespace

const QString SaleDeletion::kComNFe = Recusa_Com_NFe(MudancaComNFe::Exclusao, "Venda");

QString SaleDeletion::comissaoPaga(int pagamento, Pagamento estado) {
    return document_commission::recusaExclusao("esta Venda", "comissão de vendedor", pagamento, estado);
}

// The rights are worked out on the first call and kept in acao_; later calls give the same answer
// without reading the sale again.
bool SaleDeletion::pedeDireitos(TForm* janela) {
    // the document's own rows go, and its movement's
    if (!acao_) acao_.emplace(janela, QList<Direito>{{0, db::WriteKind::Delete}} + direitos());
    return bool(*acao_);
}

// Obstacles are tested before questions, so the user is not asked to agree to a deletion that
// would then be refused. False means stop, whether by a refusal or by a "no".
bool SaleDeletion::confirm(TForm* janela) {
    if (!pedeDireitos(janela)) return false;
    db::Transaction t(&Modulo->Conect);
    const SaleState sale = readSale(t, codigo_);
    if (sale.hasNFe) {
        Mensagem(kComNFe, MessageKind::Alerta);
        return false;
    }
    if (sale.commission.codigo != 0) {
        Mensagem(comissaoPaga(sale.commission.codigo, sale.commission.estado), MessageKind::Alerta);
        return false;
    }
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SemMecanicos)) return false;
    if (movement_group::settledRefused(t, sale.group)) return false;
    if (sale.group != 0 && movement_group::hasItems(t, sale.group) && Confirma(kMovimento) != Answer::Sim)
        return false;
    // Asked only when there are lines: a sale with 3 raises the question, one with 0 goes straight
    // on.
    if (runSaleDeletion(t, kContaItensSaleDeletion, codigo_, true) > 0 &&
        Confirma(kItensSaleDeletion) != Answer::Sim)
        return false;
    return true;
}

// Uses a short read-only transaction of its own, as it runs before confirm opens one.
QList<Direito> SaleDeletion::direitos() const {
    db::Transaction t(&Modulo->Conect, db::Isolation::ReadOnlyReadCommitted);
    return movement_group::deletionRights(readSale(t, codigo_).group);
}

void SaleDeletion::execute() {
    try {
        allOrNothing(&Modulo->Conect, [this](db::Transaction& t) {
            // What another workstation did since the questions counts.
            const SaleState sale = readSale(t, codigo_);
            if (!sale.exists) refuseSaleDeletion(kNaoExisteSaleDeletion);
            if (sale.hasNFe) refuseSaleDeletion(kComNFe);
            if (sale.commission.codigo != 0)
                refuseSaleDeletion(comissaoPaga(sale.commission.codigo, sale.commission.estado));
            // A settled movement leaves through the Settled exception, which is caught outside
            // allOrNothing.
            if (sale.group != 0) movement_group::refuseSettled(t, sale.group);
            // The lines go before the sale they point to, and the movement is deleted and unlinked
            // before the sale's row disappears.
            runSaleDeletion(t, kApagaItensSaleDeletion, codigo_);
            if (sale.group != 0) {
                movement_group::softDelete(t, sale.group, os::Clock::now());
                runSaleDeletion(t, kDesvinculaMovimento, codigo_);
            }
            // No row deleted means that the sale vanished after it was read; the refusal then also
            // undoes the deletion of the lines and the movement.
            if (runSaleDeletion(t, kApagaVenda, codigo_) == 0) refuseSaleDeletion(kNaoExisteSaleDeletion);
        });
    } catch (const movement_group::Settled& recebida) {
        // told once everything is rolled back
        refuseSaleDeletion(recebida.refusal());
    }
}

/*
 * Deletes a service order together with its part lines, service lines, check list and financial
 * movement. The caller runs confirm first, which asks for the rights, applies the refusals and
 * puts the questions, and then execute, which does the writing in one transaction. The two use
 * separate transactions, so execute reads the order again and repeats the refusals that depend on
 * stored data. The rights obtained by pedeDireitos stay in the object between the two calls.
 */
#include "ServiceOrderDeletion.h"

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

const QString kLeOrdem = "select CHNF_2, CHCOD_MOVIMENTO from TBL_OS where CODIGO = :COD";
const QString kContaPecas = "select count(*) from TBL_PECA where CHOS = :COD";
const QString kContaServicos = "select count(*) from TBL_SERVICO where CHOS = :COD";
const QString kContaChecagemServiceOrderDeletion = "select count(*) from TBL_CHECAGEM where CH_COD_OS = :COD";
const QString kApagaPecas = "delete from TBL_PECA where CHOS = :COD";
const QString kApagaServicos = "delete from TBL_SERVICO where CHOS = :COD";
const QString kApagaChecagem = "delete from TBL_CHECAGEM where CH_COD_OS = :COD";
const QString kDesvinculaMovimento =
    "update TBL_OS set CHCOD_MOVIMENTO = null, PAG = 'N', DATAPAG = null where CODIGO = :COD";
const QString kApagaOrdem = "delete from TBL_OS where CODIGO = :COD";

const QString kPecasServiceOrderDeletion =
    "Para excluir o registro é necessário excluir as peças, deseja continuar com a exclusão?";
const QString kServicosServiceOrderDeletion =
    "Para excluir o registro é necessário excluir os serviços, deseja continuar com a exclusão?";
const QString kChecagem =
    "Para excluir o registro é necessário excluir o CHECK LIST, deseja continuar com a exclusão?";
const QString kMovimento = "Para excluir o registro é necessário excluir a movimentação financeira, deseja "
                           "continuar com a exclusão?";
const QString kNaoExisteServiceOrderDeletion = "Esta O.S. não existe mais no Banco de Dados.";

// The defaults describe an order that was not found: no NF-e and group 0, which stands for no
// movement. A commission code of 0 likewise means that no payment holds one.
struct OrderState {
    bool exists = false;
    bool hasNFe = false;
    int group = 0;
    document_commission::Pagamento commission; // a payment holding a commission row of the order
};

// A missing order comes back with the defaults instead of an error. confirm does not test
// `exists`, so an order already gone is reported by execute.
OrderState readOrder(db::Transaction& t, int codigo) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kLeOrdem);
    q.ParamByName("COD").setAsInteger(codigo);
    q.Open();
    OrderState s;
    if (q.IsEmpty()) return s;
    s.exists = true;
    // Null and 0 both count as having no NF-e.
    s.hasNFe = !q.FieldByName("CHNF_2").IsNull() && q.FieldByName("CHNF_2").AsInteger() != 0;
    s.group = q.FieldByName("CHCOD_MOVIMENTO").AsInteger();
    s.commission = document_commission::daOrdem(t, codigo);
    return s;
}

int count(db::Transaction& t, const QString& sql, int codigo) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    q.ParamByName("COD").setAsInteger(codigo);
    q.Open();
    return q.Fields(0).AsInteger();
}

// Returns the number of rows touched. Zero is normal for the dependents, and only the deletion of
// the order itself checks it.
int runServiceOrderDeletion(db::Transaction& t, const QString& sql, int codigo) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    // the order's movement unlinked as the order goes: part of the deletion
    if (sql == kDesvinculaMovimento) q.declareWrite(db::WriteKind::Delete);
    q.ParamByName("COD").setAsInteger(codigo);
    q.ExecSQL();
    return q.RowsAffected();
}

// Callers rely on this not returning: the abort is what leaves the transaction block and keeps the
// later deletes from running.
void refuseServiceOrderDeletion(const QString& text, MessageKind kind = MessageKind::Alerta) {
    Mensagem(text, kind);
    db::Abort();
}

QString commissionRefusal(const document_commission::Pagamento& p) {
    return document_commission::recusaExclusao("esta O.S.", p.comissao, p.codigo, p.estado);
}

} // namespace

// The hand-off to the movement uses this same text, so an order with an NF-e is refused in the
// same words there.
const QString ServiceOrderDeletion::kComNFe = Recusa_Com_NFe(MudancaComNFe::Exclusao, "O.S.");

// The action is created once and kept. A caller may ask for the rights early and confirm then
// reuses the answer, whether granted or refused, without asking again.
bool ServiceOrderDeletion::pedeDireitos(TForm* janela) {
    // the document's own rows go, and its movement's
    if (!acao_) acao_.emplace(janela, QList<Direito>{{0, db::WriteKind::Delete}} + direitos());
    return bool(*acao_);
}

bool ServiceOrderDeletion::confirm(TForm* janela) {
    if (!pedeDireitos(janela)) return false;
    db::Transaction t(&Modulo->Conect);
    const OrderState order = readOrder(t, codigo_);
    // The refusals come before the questions, so the user is not asked about dependents of an
    // order that cannot be deleted anyway.
    if (order.hasNFe) {
        Mensagem(kComNFe, MessageKind::Alerta);
        return false;
    }
    if (order.commission.codigo != 0) {
        Mensagem(commissionRefusal(order.commission), MessageKind::Alerta);
        return false;
    }
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SoAdministrador)) return false;
    if (movement_group::settledRefused(t, order.group)) return false;
    const struct {
        const QString& sql;
        const QString& question;
    } dependents[] = {{kContaPecas, kPecasServiceOrderDeletion},
                      {kContaServicos, kServicosServiceOrderDeletion},
                      {kContaChecagemServiceOrderDeletion, kChecagem}};
    // One question for each kind that has rows: an order with 3 part lines, no services and a
    // check list gets two. The first answer other than "Sim" ends the deletion with nothing
    // written.
    for (const auto& d : dependents)
        if (count(t, d.sql, codigo_) > 0 && Confirma(d.question) != Answer::Sim) return false;
    // A group without items raises no question, yet execute still soft-deletes it and unlinks it
    // from the order.
    if (order.group != 0 && movement_group::hasItems(t, order.group) && Confirma(kMovimento) != Answer::Sim)
        return false;
    return true;
}

// Uses a short read-only transaction of its own, because pedeDireitos calls this before confirm
// has opened one.
QList<Direito> ServiceOrderDeletion::direitos() const {
    db::Transaction t(&Modulo->Conect, db::Isolation::ReadOnlyReadCommitted);
    return movement_group::deletionRights(readOrder(t, codigo_).group);
}

void ServiceOrderDeletion::execute() {
    try {
        allOrNothing(&Modulo->Conect, [this](db::Transaction& t) {
            // What another workstation did since the questions counts.
            const OrderState order = readOrder(t, codigo_);
            if (!order.exists) refuseServiceOrderDeletion(kNaoExisteServiceOrderDeletion);
            if (order.hasNFe) refuseServiceOrderDeletion(kComNFe);
            if (order.commission.codigo != 0) refuseServiceOrderDeletion(commissionRefusal(order.commission));
            // A settled installment is raised as an exception and caught outside allOrNothing,
            // unlike the refusals above, which show their message on the spot.
            if (order.group != 0) movement_group::refuseSettled(t, order.group);
            // The rows that point to the order go first and the order last, so no step leaves
            // lines whose order is already gone.
            runServiceOrderDeletion(t, kApagaPecas, codigo_);
            runServiceOrderDeletion(t, kApagaServicos, codigo_);
            runServiceOrderDeletion(t, kApagaChecagem, codigo_);
            if (order.group != 0) {
                // every installment of the group, with items or without
                movement_group::softDelete(t, order.group, os::Clock::now());
                runServiceOrderDeletion(t, kDesvinculaMovimento, codigo_);
            }
            // Zero rows means the order disappeared after it was read above; aborting here also
            // undoes the deletes already made in this transaction.
            if (runServiceOrderDeletion(t, kApagaOrdem, codigo_) == 0)
                refuseServiceOrderDeletion(kNaoExisteServiceOrderDeletion);
        });
    } catch (const movement_group::Settled& recebida) {
        // told once everything is rolled back
        refuseServiceOrderDeletion(recebida.refusal());
    }
}

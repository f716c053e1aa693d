/*
 * Deletes a purchase together with its lines and its movement group, in one phase that reads and
 * asks and another that writes. fromList drives both for a list's current row: confirm collects
 * the rights and the answers, then execute writes everything in one all-or-nothing transaction.
 * execute takes over nothing that confirm read except the key: it reads the group again, because
 * the data can change while the questions are open. In both phases a group of 0 stands for a
 * purchase without a movement.
 */
#include "PurchaseDeletion.h"

#include "AllOrNothing.h"
#include "Clock.h"
#include "DatabaseRefusal.h"
#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "MovementGroup.h"
#include "Query.h"
#include "Transaction.h"

#include <optional>

namespace {

const QString kLeCompra = "select CHCOD_MOVIMENTO from TBL_COMPRA where CODIGO = :COD";
const QString kContaItens = "select count(*) from TBL_ITENS_COMPRA where CHCOMPRA = :COD";
const QString kApagaItens = "delete from TBL_ITENS_COMPRA where CHCOMPRA = :COD";
const QString kApagaCompra = "delete from TBL_COMPRA where CODIGO = :COD";
const QString kNaoExiste = "Esta compra não existe mais no Banco de Dados.";

// The purchase's movement group; nullopt when the purchase is gone.
std::optional<int> readGroup(db::Transaction& t, int codigo) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kLeCompra);
    q.ParamByName("COD").setAsInteger(codigo);
    q.Open();
    if (q.IsEmpty()) return std::nullopt;
    return q.Fields(0).AsInteger();
}

// With `select` it returns the first field of the first row, which a count query always has.
// Otherwise it returns the rows affected, so 0 from the purchase's delete means the row was no
// longer there.
int run(db::Transaction& t, const QString& sql, int codigo, bool select = false) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    q.ParamByName("COD").setAsInteger(codigo);
    if (select) {
        q.Open();
        return q.Fields(0).AsInteger();
    }
    q.ExecSQL();
    return q.RowsAffected();
}

} // namespace

const QString PurchaseDeletion::kMovimento = "Para excluir o registro é necessário excluir a movimentação "
                                             "financeira, deseja continuar com a exclusão?";
const QString PurchaseDeletion::kItens =
    "Para excluir o registro é necessário excluir itens da compra, deseja continuar com a exclusão?";

// The action is built on the first call and kept in acao_, so confirm's own call reuses it when
// the caller has already asked.
bool PurchaseDeletion::pedeDireitos(TForm* janela) {
    // the document's own rows go, and its movement's
    if (!acao_) acao_.emplace(janela, QList<Direito>{{0, db::WriteKind::Delete}} + direitos());
    return bool(*acao_);
}

bool PurchaseDeletion::confirm(TForm* janela) {
    if (!pedeDireitos(janela)) return false;
    // A key of 0 has no stored rows to ask about, so the rights alone decide.
    if (codigo_ == 0) return true;
    db::Transaction t(&Modulo->Conect);
    // A purchase already gone gives 0 here, like one without a movement; it is execute that
    // reports the missing row.
    const int group = readGroup(t, codigo_).value_or(0);
    if (movement_group::settledRefused(t, group)) return false;
    if (group != 0 && movement_group::hasItems(t, group) && Confirma(kMovimento) != Answer::Sim) return false;
    if (run(t, kContaItens, codigo_, true) > 0 && Confirma(kItens) != Answer::Sim) return false;
    return true;
}

QList<Direito> PurchaseDeletion::direitos() const {
    db::Transaction t(&Modulo->Conect, db::Isolation::ReadOnlyReadCommitted);
    return movement_group::deletionRights(readGroup(t, codigo_).value_or(0));
}

void PurchaseDeletion::execute() {
    try {
        allOrNothing(&Modulo->Conect, [this](db::Transaction& t) {
            // What another workstation did since the questions counts.
            const std::optional<int> group = readGroup(t, codigo_);
            if (!group) {
                Mensagem(kNaoExiste, MessageKind::Alerta);
                db::Abort();
            }
            if (*group != 0) {
                movement_group::refuseSettled(t, *group);
                movement_group::softDelete(t, *group, os::Clock::now());
            }
            run(t, kApagaItens, codigo_);
            // No row deleted means it went after readGroup saw it; the abort then also undoes the
            // soft delete and the removal of the lines above.
            if (run(t, kApagaCompra, codigo_) == 0) {
                Mensagem(kNaoExiste, MessageKind::Alerta);
                db::Abort();
            }
        });
    } catch (const movement_group::Settled& recebida) {
        // told once everything is rolled back
        Mensagem(recebida.refusal(), MessageKind::Alerta);
        // The caller gets the same abort as for a missing purchase, and fromList answers both by
        // reopening the list.
        db::Abort();
    }
}

void PurchaseDeletion::fromList(TForm* janela, db::Query& list, const std::function<void()>& reopen) {
    // every check before the first question, every question before the first write
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SemMecanicos)) return;
    if (!list.Active() || list.IsEmpty()) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        return;
    }
    PurchaseDeletion exclusao(list.FieldByName("CODIGO").AsInteger());
    if (!exclusao.confirm(janela)) return;
    if (Confirma("Tem certeza que deseja excluir?") != Answer::Sim) return;
    try {
        exclusao.execute();
    } catch (const db::EAbort&) {
        // gone on another workstation meanwhile: show the list as it now stands
        reopen();
        throw;
    } catch (const db::DbError& e) {
        // The refused transaction changed nothing, so the list is not reopened.
        DatabaseRefusal::tellDeletion(e);
        return;
    }
    reopen();
}

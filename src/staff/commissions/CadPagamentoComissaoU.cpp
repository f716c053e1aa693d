/*
 * Guards a commission payment against changes once it has a movement, and runs the work that ties
 * or releases its rows. That work is gated by prepara, which saves the payment and checks the
 * movement again, and then runs in vincula, which commits or rolls back. A listing also takes
 * inicioListagem before the save, calls recusaSemLinhas inside the work and mostraRecusaSemLinhas
 * after it. These steps share the transaction ibtTabela and the current record of qryTabela.
 */
#include "CadPagamentoComissaoU.h"

#include "Clock.h"
#include "CommissionTies.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementGroup.h"
#include "MovementHandOff.h"
#include "Query.h"
#include "UserAction.h"

#include <QPushButton>
#include <QStringList>
#include <QToolButton>

const QString TFCadPagamentoComissao::kComMovimentoAbrir =
    "Não é possível abrir, movimentação financeira já gerada!";
const QString TFCadPagamentoComissao::kComMovimentoExcluir =
    "Não é possível excluir, movimentação financeira já gerada!";

// Returns 0 when the record has no valid key, which prepara takes as nothing to work on.
int TFCadPagamentoComissao::codigo() {
    const QVariant k = Chave_Valida(Valor("CODIGO"));
    return k.isValid() ? k.toInt() : 0;
}

// A null link converts to 0 and so counts as no movement.
bool TFCadPagamentoComissao::temMovimento() {
    return Valor("CHMOVIMENTO").toInt() >= 1;
}

void TFCadPagamentoComissao::mostraPagamento(std::initializer_list<TLookupField*> consultas) {
    sbMovimento->show();
    for (TLookupField* lk : consultas)
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    registroMostrado();
}

void TFCadPagamentoComissao::FormClose() {
    TFCadDocumento::FormClose();
    Movimento->Fecha();
}

void TFCadPagamentoComissao::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    qryTabela.FieldByName("DT_CADASTRO").setValue(os::Clock::today());
    qryTabela.FieldByName("CHUSUARIO").setValue(Cod_Usuario);
    qryTabela.FieldByName("PAG").setValue("N");
}

void TFCadPagamentoComissao::registroMostrado() {
    reabre();
    Movimento->Documento_Mostrado();
}

void TFCadPagamentoComissao::qryTabelaBeforePost() {
    TFCadDocumento::qryTabelaBeforePost();
    // Only an edit can drop a stored link; an insert has none yet.
    if (qryTabela.State() != db::DataSetState::Edit) return;
    db::Field& link = qryTabela.FieldByName("CHMOVIMENTO");
    const int grupo = link.OldValue().toInt();
    // Goes on only when the stored link was set and the new one is not: 57 changed to null is
    // checked, while null changed to 57 returns here.
    if (grupo < 1 || link.AsInteger() >= 1) return;
    // the installments as stored now, held so none is settled before the soft deletion is committed
    const QList<std::pair<int, int>> baixadas = movement_group::lockSettled(ibtTabela, grupo);
    if (baixadas.isEmpty()) return;
    Mensagem(parcelasBaixadas(baixadas), MessageKind::Alerta);
    db::Abort();
}

QString TFCadPagamentoComissao::parcelasBaixadas(const QList<std::pair<int, int>>& parcelas) {
    return movement_group::settledRefusal(parcelas);
}

// The movement is tested twice: first on the record as shown, so that a refusal saves nothing,
// then on the record read again after the save. A false return must stop the caller before
// vincula.
bool TFCadPagamentoComissao::prepara(const QString& mensagem) {
    // tying or releasing rows changes the payment
    const UserAction acao(this, {Direito_Registro()});
    if (!acao || !Alteracao_Permitida()) return false;
    if (temMovimento()) {
        Mensagem(mensagem, MessageKind::Alerta);
        return false;
    }
    if (!Salva_Documento()) return false;
    // a movement made meanwhile on another workstation refuses too
    Rele_Documento();
    if (temMovimento()) {
        Mensagem(mensagem, MessageKind::Alerta);
        return false;
    }
    return codigo() != 0;
}

// The commit sits inside the try, so a failed commit is rolled back like failed work. A movement
// made meanwhile is an expected refusal and returns false; any other exception is rethrown once
// the rows are read again.
bool TFCadPagamentoComissao::vincula(const QString& mensagem, const std::function<void()>& work) {
    try {
        work();
        commitRetaining();
        return true;
    } catch (const CommissionTies::MovementMade&) {
        if (ibtTabela.InTransaction()) ibtTabela.RollbackRetaining();
        // Read after the rollback, so the screen shows the stored payment and not the undone work.
        Rele_Documento();
        registroMostrado();
        Mensagem(mensagem, MessageKind::Alerta);
        return false;
    } catch (...) {
        if (ibtTabela.InTransaction()) ibtTabela.RollbackRetaining();
        reabre();
        throw;
    }
}

TFCadPagamentoComissao::Listagem TFCadPagamentoComissao::inicioListagem() {
    Listagem inicio;
    // Saving ends the Insert state, so a call after the save would take a new payment for an old
    // one.
    if (qryTabela.State() != db::DataSetState::Insert) return inicio;
    inicio.novo = true;
    // the person (the record's first field), the condition and the note
    for (const QString& campo : {qryTabela.Fields(0).FieldName(), QString("CHCONDPAG"), QString("OBS")})
        inicio.valores.append({campo, qryTabela.FieldByName(campo).Value()});
    return inicio;
}

bool TFCadPagamentoComissao::recusaSemLinhas(const Listagem& inicio, bool semLinhas,
                                             const QStringList& tomadas) {
    // An existing payment without rows is refused only if chosen rows were taken by others; with
    // nothing chosen it is left alone. A new payment without rows is refused either way.
    if (!semLinhas || (tomadas.isEmpty() && !inicio.novo)) return false;
    if (inicio.novo) {
        db::Query q(&Modulo->Conect, &ibtTabela);
        // Runs on the work's own transaction, so the deletion stands or falls with vincula's
        // commit. A payment that already has a movement is not deleted.
        q.setSQL("delete from " + upTabela.table() + " where CODIGO = :COD and CHMOVIMENTO is null");
        q.ParamByName("COD").setAsInteger(codigo());
        q.ExecSQL();
    }
    return true;
}

void TFCadPagamentoComissao::mostraRecusaSemLinhas(const Listagem& inicio, const QStringList& tomadas,
                                                   bool semAbertas) {
    if (inicio.novo) {
        // nothing of it stays: the closing records no insertion
        forgetInsertion();
        // Reopening drops the deleted payment from the dataset. The typed values go in last,
        // because Append starts a fresh record that would not carry them.
        qryTabela.Close();
        qryTabela.Open();
        qryTabela.Append();
        LimpaEdit();
        for (const auto& [campo, valor] : inicio.valores)
            qryTabela.FieldByName(campo).setValue(valor);
    }
    registroMostrado();
    // Rows taken by others are reported first. When neither case holds, the picker was left
    // without a choice and no message appears.
    if (!tomadas.isEmpty())
        Mensagem(CommissionTies::nothingLeftMessage(tomadas), MessageKind::Alerta);
    else if (semAbertas)
        Mensagem(CommissionTies::kNothingToPay, MessageKind::Alerta);
}

void TFCadPagamentoComissao::acExcluirExecute() {
    // The fresh read is made only for a stored record that is not being edited; otherwise the base
    // class handles the request directly.
    if (qryTabela.Active() && !qryTabela.IsEmpty() && !isEditing()) {
        // what another workstation linked since the payment was read counts too
        Rele_Documento();
        if (temMovimento()) {
            Mensagem(kComMovimentoExcluir, MessageKind::Alerta);
            return;
        }
    }
    TFCadDocumento::acExcluirExecute();
}

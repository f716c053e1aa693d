/*
 * Edits one financial account and keeps account 1 from being changed or deleted. The protection
 * has two layers: codigoMostrado makes the boxes read-only and shows a note whenever the current
 * row changes, while the before-edit and before-delete steps refuse the operation itself. Both
 * rely on Conta_Protegida, which the account list also uses. The balance is displayed but not
 * typed: it starts at zero on insert and is read back after each save.
 */
#include "CadContaFinU.h"

#include "CaixasLeitura.h"
#include "DbCurrencyEdit.h"
#include "FieldGrid.h"
#include "GeralU.h"

#include <QLabel>

const QString TFCadContaFin::Msg_Protegida =
    "Esta Conta Bancária não pode ser alterada ou excluída caso deseje criar uma nova clique em Incluir";

const EditorSpec& TFCadContaFin::Spec() {
    static const EditorSpec spec{"Cadastro de Contas",
                                 39,
                                 "select DESCRICAO, COD_CONTAS_FIN, OUTROS, SALDO, NUM_AGENCIA, NUM_CONTA "
                                 "from  TBL_CONTAS_FIN\nwhere COD_CONTAS_FIN = :cod",
                                 "TBL_CONTAS_FIN",
                                 "COD_CONTAS_FIN",
                                 "COD_CONTAS_FIN"};
    return spec;
}

// A null or non-numeric key converts to 0 with ok false, so it is not protected; neither is the 0
// given to a new row.
bool TFCadContaFin::Conta_Protegida(const QVariant& codigo) {
    bool ok = false;
    return codigo.toLongLong(&ok) == 1 && ok;
}

TFCadContaFin::TFCadContaFin() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "COD_CONTAS_FIN");
    caixasSoLeitura({edCodigo});
    edDescricao = grid.field("Banco", "DESCRICAO");
    edDescricao->setMaxLength(40);
    edAgencia = grid.field("Nr. da  Agência", "NUM_AGENCIA");
    edConta = grid.beside("Nr. da Conta", "NUM_CONTA");
    edOutros = grid.field("Outras Informações", "OUTROS");
    edSaldo = grid.field<ui::DbCurrencyEdit>("Saldo", "SALDO");
    // The balance box is read-only for every account, not just the protected one, so
    // codigoMostrado leaves it out of its loop.
    caixasSoLeitura({edSaldo});
    lbObs = grid.add(QString(), new QLabel("Obs: Esta Conta Bancária não pode ser alterada ou excluída\n"
                                           "caso deseje criar uma nova clique em Incluir"));
    lbObs->setObjectName("lbObs");
    lbObs->setStyleSheet("color: blue;");
    lbObs->hide();
    field("DESCRICAO").Required = true;
    field("SALDO").DisplayFormat = "#0.00";
    // Both signals are needed: the rows may be replaced as a whole, or the current row may change
    // within them.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { codigoMostrado(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { codigoMostrado(); }); });
}

void TFCadContaFin::codigoMostrado() {
    // With a closed or empty query there is no row whose key could be read, so the boxes count as
    // unlocked.
    const bool locked = qryTabela.Active() && !qryTabela.IsEmpty() && Conta_Protegida(keyField().Value());
    for (ui::DbEdit* e : {edDescricao, edOutros, edAgencia, edConta})
        e->link().setReadOnly(locked);
    if (locked == lbObs->isVisible()) return;
    // The note makes the window taller so that it fits.
    if (locked) alturaNormal_ = height();
    lbObs->setVisible(locked);
    if (locked)
        resize(width(), height() + lbObs->sizeHint().height() + 8);
    else if (alturaNormal_ > 0)
        resize(width(), alturaNormal_);
}

void TFCadContaFin::qryTabelaBeforeEdit() {
    // The refusal comes before the base step, so that nothing of the edit is started for account
    // 1.
    if (Conta_Protegida(keyField().Value())) {
        Mensagem(Msg_Protegida, MessageKind::Informacao);
        db::Abort();
    }
    TFCadModelo::qryTabelaBeforeEdit();
}

void TFCadContaFin::qryTabelaBeforeDelete() {
    // Here the base step runs first, the reverse of the edit, and account 1 is refused after it.
    TFCadModelo::qryTabelaBeforeDelete();
    if (Conta_Protegida(keyField().Value())) {
        Mensagem(Msg_Protegida, MessageKind::Informacao);
        db::Abort();
    }
}

void TFCadContaFin::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // Key 0 differs from the protected 1, so the boxes of a new account stay open for typing.
    keyField().setValue(0);
    field("SALDO").setAsMoney(db::Money());
}

void TFCadContaFin::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // The balance shown is the database's, whatever another window wrote meanwhile.
    qryTabela.Refresh();
}

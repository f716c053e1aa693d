/*
 * Edits one item of a movement in a small dialog whose inputs are bound straight to the movement
 * editor's item query, so nothing has to be copied back. Each show rebuilds the account search for
 * the movement's type. Saving goes through the movement editor's Grava_Item, or through the
 * Confere callback when one is set.
 */
#include "CadAuxItensMovU.h"

#include "CadMovimentoU.h"
#include "DbCurrencyEdit.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "SqlText.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

bool itemEditando(const db::Query& q) {
    return q.State() == db::DataSetState::Edit || q.State() == db::DataSetState::Insert;
}

} // namespace

TFCadAuxItensMov::TFCadAuxItensMov(TFCadMovimento& movimento) : movimento_(movimento) {
    setWindowTitle("Cadastro de Itens do Movimento");
    spOk->setText("Salvar");
    spCancela->setText("Fechar");
    auto* form = new QFormLayout(Panel1);
    edConta = new TLookupField(Panel1);
    edConta->setObjectName("edConta");
    edConta->bind(&movimento.qryItensMov, "CH_COD_CONTA");
    edConta->Colunas = "Descricao;Grupo";
    edConta->CampoChave = "COD_CONTA";
    edConta->CampoLocalizar = "Descricao";
    edConta->TituloPesquisa = "Contas Selecionadas";
    edConta->Rotulo = "Conta";
    edConta->TabelaDescricao = "TBL_CONTAS";
    edConta->CampoDescricao = "DESCRICAO";
    edConta->CampoChaveDescricao = "COD_CONTA";
    edConta->ClasseEditor = "TFCadConta";
    form->addRow("Conta", edConta);
    edValor = new ui::DbCurrencyEdit(Panel1);
    edValor->setObjectName("VALOR");
    edValor->bind(&movimento.qryItensMov, "VALOR");
    form->addRow("Valor", edValor);
    // a chosen or newly included entry goes on to the value
    connect(edConta, &TLookupField::chaveAlterada, this, [this](const QVariant& chave) {
        if (chave.isValid() && !chave.isNull()) edValor->setFocus();
    });
    resize(520, 160);
}

void TFCadAuxItensMov::FormShow() {
    TFRelModelo::FormShow();
    db::Query& mov = movimento_.qryTabela;
    const QString tipo = mov.Active() && !mov.IsEmpty() ? mov.FieldByName("TIPO_DC").AsString() : QString();
    // Keeps the accounts whose group has the movement's TIPO_DC; built at each show because it
    // depends on the movement open at that moment.
    edConta->SqlPesquisa = "Select M.COD_CONTA, M.DESCRICAO AS Descricao, G.DESCRICAO AS Grupo\r"
                           "FROM TBL_CONTAS M, tbl_grupo_rd G\r"
                           "WHERE G.COD_GRUPO_RD=M.CH_COD_GRUPO_RD AND\r"
                           "G.TIPO = " +
                           db::quoteLiteral(tipo) +
                           " AND\r"
                           "M.DESCRICAO LIKE %1\r"
                           "ORDER BY M.DESCRICAO";
    edConta->sbNovo->setEnabled(FormRegistry::has(edConta->ClasseEditor));
    edConta->Atualiza();
    edConta->edLookup->setFocus();
}

void TFCadAuxItensMov::spOkClick() {
    // a typed name is searched before the post
    if (edConta->edLookup->hasFocus()) edValor->setFocus();
    Registro_Alterado = 1;
    db::Query& item = movimento_.qryItensMov;
    if (!itemEditando(item)) return;
    // With Confere set, Grava_Item is not reached: an accepted item closes the dialog, a refused
    // one stays on screen for correction.
    if (Confere) {
        if (Confere()) CloseForm();
        return;
    }
    // Read before the save, since a key assigned there would make a new item look like an existing
    // one. Null and 0 both count as new.
    const QVariant codigo = item.FieldByName("COD_ITENS_MOV").Value();
    const bool novo = codigo.isNull() || codigo.toInt() == 0;
    if (!movimento_.Grava_Item()) {
        // an item or movement deleted meanwhile leaves nothing to save
        if (!itemEditando(item)) CloseForm();
        return;
    }
    if (!novo) {
        CloseForm();
        return;
    }
    edConta->edLookup->setFocus();
    // Leaves a fresh pending row for the next item, which "Fechar" then cancels.
    item.Append();
    edConta->Atualiza();
}

void TFCadAuxItensMov::spCancelaClick() {
    db::Query& item = movimento_.qryItensMov;
    // The query belongs to the movement editor and outlives this dialog, so a pending row must be
    // cancelled here or it would stay in edit there.
    if (itemEditando(item)) item.Cancel();
    CloseForm();
}

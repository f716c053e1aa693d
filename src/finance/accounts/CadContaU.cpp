/*
 * Edits one chart-of-accounts entry, its name and its group, and blocks the entries that
 * protecao_contas reports as protected. codigoMostrado adapts the display to the current row, and
 * recusaProtegida stops an edit or a deletion before it takes place. These use two separate tests
 * of that namespace, both given the key and the name. The group is picked through a lookup that
 * stores only its key in the entry.
 */
#include "CadContaU.h"

#include "CaixasLeitura.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "ProtecaoContas.h"

#include <QLabel>
#include <QToolButton>

namespace {

// %1 stands for the text searched. The aliases Grupo and R/D have to match the names set in
// Colunas and CampoLocalizar below, so rename them together. A group whose TIPO is none of the
// three letters shows no kind.
const QString kPesquisaGrupo = "Select M.COD_GRUPO_RD, M.DESCRICAO AS Grupo,\r"
                               "CASE M.TIPO WHEN 'D' THEN 'DESPESAS' WHEN 'C' THEN 'RECEITAS' "
                               "WHEN 'I' THEN 'INVESTIMENTOS' END AS \"R/D\"\r"
                               "FROM TBL_GRUPO_RD M\r"
                               "WHERE M.DESCRICAO LIKE %1\r"
                               "ORDER BY M.DESCRICAO";

} // namespace

const EditorSpec& TFCadConta::Spec() {
    static const EditorSpec spec{"Cadastro de Contas",
                                 45,
                                 "select DESCRICAO, COD_CONTA, CH_COD_GRUPO_RD from TBL_CONTAS\n"
                                 "where COD_CONTA=:cod",
                                 "TBL_CONTAS",
                                 "COD_CONTA",
                                 "COD_CONTA"};
    return spec;
}

TFCadConta::TFCadConta() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "COD_CONTA");
    caixasSoLeitura({edCodigo});
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edDescricao->setCharCase(ui::DbEdit::CharCase::Upper);
    edGrupo = grid.add("Grupo", new TLookupField(Panel2));
    edGrupo->setObjectName("edGrupo");
    // The entry keeps only the group's key. The search query finds groups by name, while
    // TabelaDescricao, CampoDescricao and CampoChaveDescricao name where the description of a
    // stored key is found.
    edGrupo->bind(&qryTabela, "CH_COD_GRUPO_RD");
    edGrupo->SqlPesquisa = kPesquisaGrupo;
    edGrupo->Colunas = "Grupo;R/D";
    edGrupo->CampoChave = "COD_GRUPO_RD";
    edGrupo->CampoLocalizar = "Grupo";
    edGrupo->TituloPesquisa = "Grupos Selecionados";
    edGrupo->Rotulo = "Grupo";
    edGrupo->TabelaDescricao = "TBL_GRUPO_RD";
    edGrupo->CampoDescricao = "DESCRICAO";
    edGrupo->CampoChaveDescricao = "COD_GRUPO_RD";
    edGrupo->ClasseEditor = "TFCadGrupoRD";
    lbObs = grid.add(QString(), new QLabel("Obs: Esta conta não pode ser alterada\n"
                                           "ou excluída caso deseje criar uma\n"
                                           "nova clique em Incluir"));
    lbObs->setObjectName("lbObs");
    lbObs->setStyleSheet("color: blue;");
    lbObs->hide();
    // The name has no label of its own in the required-field message.
    field("DESCRICAO").Required = true;
    field("DESCRICAO").DisplayLabel = "DESCRICAO";
    field("CH_COD_GRUPO_RD").Required = true;
    field("CH_COD_GRUPO_RD").DisplayLabel = "Grupo";
    // Replacing all rows and moving to another row both change the entry on display, so either one
    // renews the lock.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { codigoMostrado(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { codigoMostrado(); }); });
}

void TFCadConta::FormShow() {
    TFCadModelo::FormShow();
    // A new group can be created from here only when an editor is registered under the name in
    // ClasseEditor. This is looked up each time the form is shown.
    edGrupo->sbNovo->setEnabled(FormRegistry::has(edGrupo->ClasseEditor));
}

void TFCadConta::codigoMostrado() {
    // The order of the tests matters: key and name are read only once the query is known to be
    // open and to have a row.
    const bool locked =
        qryTabela.Active() && !qryTabela.IsEmpty() &&
        protecao_contas::Conta_Bloqueada_Exibicao(keyField().Value(), field("DESCRICAO").AsString());
    edDescricao->link().setReadOnly(locked);
    edGrupo->setEnabled(!locked);
    // The note follows the same flag as the two inputs, so it is shown exactly while they are
    // locked.
    lbObs->setVisible(locked);
}

void TFCadConta::recusaProtegida() {
    // Reads the key and name of the current row, then warns and aborts. Callers depend on the
    // abort to stop their operation, as nothing is returned.
    if (protecao_contas::Conta_Protegida(keyField().Value(), field("DESCRICAO").AsString())) {
        Mensagem(protecao_contas::Msg_Conta, MessageKind::Informacao);
        db::Abort();
    }
}

void TFCadConta::qryTabelaBeforeEdit() {
    // At this point the name is still the stored one, so the test judges the saved entry and not
    // what the user is about to type.
    recusaProtegida();
    TFCadModelo::qryTabelaBeforeEdit();
}

void TFCadConta::qryTabelaBeforeDelete() {
    TFCadModelo::qryTabelaBeforeDelete();
    // The deletion is refused after the base step, whereas the edit is refused before it.
    recusaProtegida();
}

void TFCadConta::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // Set after the base step, so this 0 is the key the new row is left with here.
    keyField().setValue(0);
}

void TFCadConta::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // The saved name may be a protected one.
    codigoMostrado();
}

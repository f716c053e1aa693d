/*
 * Edits one financial group: its name, its type and, for an expense, whether it is fixed or
 * variable. tipoMostrado follows the row and its fields to enable the expense kind, and
 * recusaProtegido stops edits and deletions of protected groups. Unlike the chart-of-accounts
 * editor, protection depends on the name alone and the inputs are not locked in advance; the
 * refusal comes when the edit begins.
 */
#include "CadGrupoRDU.h"

#include "CaixasLeitura.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "ProtecaoContas.h"

const EditorSpec& TFCadGrupoRD::Spec() {
    static const EditorSpec spec{"Grupos Financeiros",
                                 43,
                                 "select DESCRICAO, COD_GRUPO_RD, TIPO, TIPO_DESPESA from TBL_GRUPO_RD \n"
                                 "where COD_GRUPO_RD = :cod",
                                 "TBL_GRUPO_RD",
                                 "COD_GRUPO_RD",
                                 "GEN_COD_GRUPO_RD"};
    return spec;
}

TFCadGrupoRD::TFCadGrupoRD() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "COD_GRUPO_RD");
    caixasSoLeitura({edCodigo});
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edDescricao->setCharCase(ui::DbEdit::CharCase::Upper);
    // Labels and stored letters pair up by position: "Investimento" is I, "Receita" is C and
    // "Despesa" is D. Reordering one list without the other would store the wrong type.
    rgTipo = grid.add(QString(), new ui::DbRadioGroup(" Tipo ", {"Investimento", "Receita", "Despesa"},
                                                      {"I", "C", "D"}, 3));
    rgTipo->setObjectName("TIPO");
    rgTipo->bind(&qryTabela, "TIPO");
    rgTipoDespesa =
        grid.add(QString(), new ui::DbRadioGroup(" Tipo de Despesa ", {"Fixa", "Variável"}, {"F", "V"}, 2));
    rgTipoDespesa->setObjectName("TIPO_DESPESA");
    rgTipoDespesa->bind(&qryTabela, "TIPO_DESPESA");
    field("DESCRICAO").Required = true;
    field("TIPO").Required = true;
    field("TIPO").DisplayLabel = "Tipo";
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { tipoMostrado(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { tipoMostrado(); }); });
    // Without this signal, choosing "Despesa" would not free the expense kind until the row
    // changed.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this] { runGuarded([this] { tipoMostrado(); }); });
}

// The expense kind is chosen only for an expense; disabled, it keeps what is stored.
void TFCadGrupoRD::tipoMostrado() {
    // TIPO is required but may still be empty in a new row; anything other than D, including
    // empty, disables the expense kind.
    const bool despesa = qryTabela.Active() && !qryTabela.IsEmpty() && field("TIPO").AsString() == "D";
    rgTipoDespesa->setEnabled(despesa);
}

void TFCadGrupoRD::recusaProtegido() {
    // The name tested when an edit begins is the stored one, so retyping it cannot lift the
    // protection.
    if (protecao_contas::Grupo_Protegido(field("DESCRICAO").AsString())) {
        Mensagem(protecao_contas::Msg_Grupo, MessageKind::Informacao);
        db::Abort();
    }
}

void TFCadGrupoRD::qryTabelaBeforeEdit() {
    recusaProtegido();
    TFCadModelo::qryTabelaBeforeEdit();
}

void TFCadGrupoRD::qryTabelaBeforeDelete() {
    TFCadModelo::qryTabelaBeforeDelete();
    // Comes after the base step, while the edit is refused before it.
    recusaProtegido();
}

void TFCadGrupoRD::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    keyField().setValue(0);
}

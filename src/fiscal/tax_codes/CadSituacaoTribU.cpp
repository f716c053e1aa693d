/*
 * Edits one row of TBL_SITUACAO_TRIB: code, description and the tax the code is for. The
 * constructor applies the spec and then binds its inputs to the base editor's query.
 */
#include "CadSituacaoTribU.h"

#include "DbEdit.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"

const EditorSpec& TFCadSituacaoTrib::Spec() {
    static const EditorSpec spec{"Cadastro de Situações Trib.",
                                 125,
                                 "select CST, CODIGO, DESCRICAO, IMP_TRIBUTACAO from TBL_SITUACAO_TRIB\n"
                                 "Where Codigo = :cod",
                                 "TBL_SITUACAO_TRIB",
                                 "CODIGO",
                                 "COD_SITUACAO_TRIB"};
    return spec;
}

TFCadSituacaoTrib::TFCadSituacaoTrib() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCST = grid.field("C.S.T.", "CST");
    edCST->setMaxLength(3);
    edDescricao = grid.field("Descrição", "DESCRICAO");
    // The second list holds the values that go with the captions. They must stay as they are,
    // because the tax group editors filter IMP_TRIBUTACAO by these same words: the caption "ICMS
    // CSOSN" goes with ICMS_CSOSN, with an underscore.
    DBRadioGroup1 = grid.add(QString(), new ui::DbRadioGroup("DBRadioGroup1",
                                                             {"ICMS", "IPI", "PIS", "COFINS", "ICMS CSOSN"},
                                                             {"ICMS", "IPI", "PIS", "COFINS", "ICMS_CSOSN"}));
    DBRadioGroup1->setObjectName("IMP_TRIBUTACAO");
    DBRadioGroup1->bind(&qryTabela, "IMP_TRIBUTACAO");
    field("IMP_TRIBUTACAO").DisplayLabel = "Tributação Por (Imp)";
}

void TFCadSituacaoTrib::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    keyField().setValue(0);
}

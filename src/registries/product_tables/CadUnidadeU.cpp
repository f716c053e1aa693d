/*
 * Provides the editor window for one unit of measure, with its code, description and abbreviation
 * bound to qryTabela. The code is read-only, and leaving the description during an edit warns when
 * it is already taken. Columns such as ESTOQUE have no input here and get their starting value on
 * insert.
 */
#include "CadUnidadeU.h"

#include "DbEdit.h"
#include "DescricaoRepetida.h"
#include "FieldGrid.h"
#include "FocusWatch.h"

const EditorSpec& TFCadUnidade::Spec() {
    static const EditorSpec spec{
        "Cadastro de Unidades",
        14,
        "select U.DESCRICAO, U.CODIGO, U.SIGLA, U.QUANTIDADE, U.ESTOQUE, U.MULTIPLICATIVO,\n"
        "U.CHUNIDADE_BASE, U.PESOLIQUIDO, U.PESOBRUTO from TBL_UNIDADE U\n"
        "Where U.Codigo = :cod",
        "TBL_UNIDADE",
        "CODIGO",
        "COD_UNIDADE"};
    return spec;
}

TFCadUnidade::TFCadUnidade() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    edCodigo->link().setReadOnly(true);
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edSigla = grid.field("Sigla", "SIGLA");
    watchFocus(edDescricao, {}, [this] {
        if (isEditing() &&
            Descricao_Repetida(ibtTabela, "TBL_UNIDADE", edDescricao->text(), keyField().Value()))
            warnAndRefocus("Unidade já cadastrada !", edDescricao);
    });
}

void TFCadUnidade::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // No input in this window shows these three columns, so the values set here are the ones a new
    // unit starts with.
    qryTabela.FieldByName("QUANTIDADE").setAsInteger(1);
    qryTabela.FieldByName("ESTOQUE").setAsString("1");
    qryTabela.FieldByName("MULTIPLICATIVO").setAsInteger(1);
}

/*
 * Edits one row of TBL_NF_ORIGEM_MERCADORIA, found by its CODIGO. The constructor applies the spec
 * first and then builds its two inputs on the query of the base editor.
 */
#include "CadOrigemMercadoriaU.h"

#include "DbEdit.h"
#include "FieldGrid.h"

const EditorSpec& TFCadOrigemMercadoria::Spec() {
    static const EditorSpec spec{"Cadastro Origem Mercadoria",
                                 238,
                                 "select NUMERO, CODIGO, DESCRICAO from TBL_NF_ORIGEM_MERCADORIA\n"
                                 "Where Codigo = :cod",
                                 "TBL_NF_ORIGEM_MERCADORIA",
                                 "CODIGO",
                                 "GEN_COD_NF_ORIGEM_MERCADORIA"};
    return spec;
}

TFCadOrigemMercadoria::TFCadOrigemMercadoria() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edNumero = grid.field("Código", "NUMERO");
    edNumero->setMaxLength(2);
    edDescricao = grid.field("Descrição", "DESCRICAO");
}

void TFCadOrigemMercadoria::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // Only the internal key is preset to 0; the two-character code the user sees is NUMERO, a
    // separate column.
    keyField().setValue(0);
}

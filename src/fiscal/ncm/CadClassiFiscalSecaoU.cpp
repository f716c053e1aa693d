/*
 * Edits one NCM/SH section: Spec gives the base editor its query, table, key and generator, and
 * the constructor binds three inputs to the fields which that query selects, with the code
 * read-only.
 */
#include "CadClassiFiscalSecaoU.h"

#include "CaixasLeitura.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "FieldGrid.h"

const EditorSpec& TFCadClassiFiscalSecao::Spec() {
    static const EditorSpec spec{"Cadastro NCM/SH (Seção)",
                                 240,
                                 "select SECAO, CODIGO, NOTAS from TBL_CLASSIF_FISCAL_SECAO\n"
                                 "Where Codigo = :cod",
                                 "TBL_CLASSIF_FISCAL_SECAO",
                                 "CODIGO",
                                 "GEN_COD_CLASSIF_FISCAL_SECAO"};
    return spec;
}

TFCadClassiFiscalSecao::TFCadClassiFiscalSecao() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Num. Seção", "CODIGO");
    caixasSoLeitura({edCodigo});
    edSecao = grid.field("Desc. Seção", "SECAO");
    mmNotas = grid.field<ui::DbMemo>("Notas", "NOTAS");
}

void TFCadClassiFiscalSecao::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // Comes after the base's handler so that a new record's key ends up as 0.
    keyField().setValue(0);
}

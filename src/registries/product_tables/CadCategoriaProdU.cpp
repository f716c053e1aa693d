/*
 * Sets up the product category editor from a static EditorSpec and binds one description box to
 * the query; applySpec runs first, before the box is bound to qryTabela.
 */
#include "CadCategoriaProdU.h"

#include "FieldGrid.h"

const EditorSpec& TFCadCategoriaProd::Spec() {
    static const EditorSpec spec{
        "Cadastro de Categorias de Prod.",
        200,
        "select C.DESCRICAO, C.CODIGO from TBL_CATEGORIA_PROD C\nWhere C.Codigo = :cod",
        "TBL_CATEGORIA_PROD",
        "CODIGO",
        "COD_CATEGORIA_PROD"};
    return spec;
}

TFCadCategoriaProd::TFCadCategoriaProd() {
    applySpec(Spec());
    recordsHistory = false;
    FieldGrid grid(Panel2, &qryTabela);
    edDescricao = grid.field("Descrição da Categoria", "DESCRICAO");
}

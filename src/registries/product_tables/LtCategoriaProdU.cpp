/*
 * Configures the list window of product categories: its query, its one named column, its delete
 * statement and the editor class it opens.
 */
#include "LtCategoriaProdU.h"

// The lambda runs once, on the first call; later calls return the same object.
const ListSpec& TFLtCategoriaProd::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Categorias de Prod.";
        s.screen = 126;
        s.query.select = "C.*";
        s.query.from = "TBL_CATEGORIA_PROD C";
        s.query.orderBy = "C.DESCRICAO";
        s.table = "TBL_CATEGORIA_PROD";
        s.generator = "COD_CATEGORIA_PROD";
        s.columns = {{"DESCRICAO", "Categoria de Produto", SearchKind::Text, 40}};
        s.namedColumnsOnly = true;
        s.deleteSql = "delete from TBL_CATEGORIA_PROD\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadCategoriaProd";
        return s;
    }();
    return spec;
}

TFLtCategoriaProd::TFLtCategoriaProd() : TFLtModelo(Spec()) {}

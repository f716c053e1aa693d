/*
 * Configures the list window of product brands, shown by code and description in description
 * order, with TFCadMarca as its editor.
 */
#include "LtMarcaU.h"

// Built on the first call and then kept, so the reference given to the base constructor stays
// valid.
const ListSpec& TFLtMarca::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Marcas";
        s.screen = 11;
        s.query.select = "M.*";
        s.query.from = "TBL_MARCA M";
        s.query.orderBy = "M.DESCRICAO";
        s.table = "TBL_MARCA";
        s.generator = "COD_MARCA";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 40}};
        s.deleteSql = "delete from TBL_MARCA\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadMarca";
        return s;
    }();
    return spec;
}

TFLtMarca::TFLtMarca() : TFLtModelo(Spec()) {}

/*
 * Describes the list of goods origins, ordered by NUMERO. The spec is built once, on first use,
 * and shared by later windows.
 */
#include "LtOrigemMercadoriaU.h"

const ListSpec& TFLtOrigemMercadoria::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Origem Mercadoria";
        s.screen = 237;
        s.query.select = "*";
        s.query.from = "TBL_NF_ORIGEM_MERCADORIA";
        s.query.orderBy = "NUMERO";
        s.table = "TBL_NF_ORIGEM_MERCADORIA";
        s.generator = "GEN_COD_NF_ORIGEM_MERCADORIA";
        s.columns = {{"NUMERO", "Código", SearchKind::Text, 6},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 80}};
        s.editorClass = "TFCadOrigemMercadoria";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

// False also blocks "Editar", so the editor class named in the spec is not opened through that
// action.
TFLtOrigemMercadoria::TFLtOrigemMercadoria() : ListaCodigosNacionais(Spec(), false) {}

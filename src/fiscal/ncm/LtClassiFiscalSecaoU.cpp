/*
 * Describes the list of NCM/SH sections, read from a single table in code order, and builds the
 * list from it.
 */
#include "LtClassiFiscalSecaoU.h"

const ListSpec& TFLtClassiFiscalSecao::Spec() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem NCM/SH (Seção)";
        s.screen = 239;
        s.query.select = "*";
        s.query.from = "TBL_CLASSIF_FISCAL_SECAO";
        s.query.orderBy = "CODIGO";
        s.table = "TBL_CLASSIF_FISCAL_SECAO";
        s.generator = "GEN_COD_CLASSIF_FISCAL_SECAO";
        s.columns = {{"CODIGO", "Num. Seção", SearchKind::WholeNumber, 8},
                     {"SECAO", "Desc. Seção", SearchKind::Text, 80}};
        s.editorClass = "TFCadClassiFiscalSecao";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtClassiFiscalSecao::TFLtClassiFiscalSecao() : ListaCodigosNacionais(Spec(), false) {}

/*
 * Configures the list window of units of measure, each shown with the description of its base
 * unit. The constructor also takes one inherited button out of use.
 */
#include "LtUnidadeU.h"

const ListSpec& TFLtUnidade::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Unidades";
        s.screen = 13;
        s.query.select = "U.*, UB.DESCRICAO AS UNID_BASE";
        s.query.from = "tbl_unidade U";
        // A left join, so units without a base unit still appear, with UNID_BASE null.
        s.query.joins = {"LEFT JOIN TBL_UNIDADE_BASE UB ON (UB.CODIGO = U.CHUNIDADE_BASE)"};
        s.query.orderBy = "U.descricao";
        s.table = "TBL_UNIDADE";
        s.generator = "COD_UNIDADE";
        // Both joined tables have a DESCRICAO column, so the unit's own is given with its U.
        // prefix to keep it unambiguous.
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DESCRICAO", "Unidade", SearchKind::Text, 30, "U.DESCRICAO"},
                     {"SIGLA", "Sigla", SearchKind::Text, 6, "U.SIGLA"},
                     {"QUANTIDADE", "Qtd."},
                     {"ESTOQUE", "Estoque"},
                     {"MULTIPLICATIVO", "Multiplicativo"},
                     {"UNID_BASE", "Unidade Base"}};
        s.namedColumnsOnly = true;
        s.offeredColumns = {"QUANTIDADE", "ESTOQUE", "MULTIPLICATIVO", "UNID_BASE"};
        s.deleteSql = "delete from TBL_UNIDADE\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadUnidade";
        return s;
    }();
    return spec;
}

TFLtUnidade::TFLtUnidade() : TFLtModelo(Spec()) {
    spbtn_listarel->hide();
    spbtn_listarel->setEnabled(false);
}

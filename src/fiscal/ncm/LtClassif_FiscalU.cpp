/*
 * Describes the list of NCM/SH codes, reaching the section through the chapter, and builds the
 * list from it. Unlike the chapter and section lists it derives from the general list and has a
 * delete statement.
 */
#include "LtClassif_FiscalU.h"

const ListSpec& TFLtClassif_Fiscal::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem NCM/SH";
        s.screen = 100;
        s.query.select =
            "F.CODIGO, F.CH_CLASSIF_FISCAL_CAPITULO, F.CL_FISC, F.DESCRICAO, F.PERC_IPI, F.SIGLA, "
            "C.CAPITULO, C.CODIGO AS NUM_CAPITULO, S.SECAO, S.CODIGO AS NUM_SECAO";
        s.query.from = "TBL_CLASSIF_FISCAL F";
        // Both joins are inner: a code without a matching chapter, or whose chapter lacks its
        // section, is left out.
        s.query.joins = {
            "INNER JOIN TBL_CLASSIF_FISCAL_CAPITULO C ON (C.CODIGO = F.CH_CLASSIF_FISCAL_CAPITULO)",
            "INNER JOIN TBL_CLASSIF_FISCAL_SECAO S ON (S.CODIGO = C.CH_CLASSIF_FISCAL_SECAO)"};
        s.query.orderBy = "F.CODIGO DESC";
        s.table = "TBL_CLASSIF_FISCAL";
        s.generator = "COD_CLASSIF_FISCAL";
        // CODIGO exists in all three joined tables, so each column names its table to avoid an
        // ambiguous reference.
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8, "F.CODIGO"},
                     {"CL_FISC", "NCM/SH", SearchKind::Text, 12, "F.CL_FISC"},
                     {"DESCRICAO", "Descrição (NCM/SH)", SearchKind::Text, 50, "F.DESCRICAO"},
                     {"NUM_CAPITULO", "Num. Capítulo", SearchKind::WholeNumber, 8, "C.CODIGO"},
                     {"CAPITULO", "Desc. Capítulo", SearchKind::Text, 30, "C.CAPITULO"},
                     {"NUM_SECAO", "Num. Seção", SearchKind::WholeNumber, 8, "S.CODIGO"},
                     {"SECAO", "Desc. Seção", SearchKind::Text, 30, "S.SECAO"}};
        // Deletes by key alone, whatever the row's other columns hold.
        s.deleteSql = "delete from TBL_CLASSIF_FISCAL\nwhere\n  CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadClassif_Fiscal";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtClassif_Fiscal::TFLtClassif_Fiscal() : TFLtModelo(Spec()) {}

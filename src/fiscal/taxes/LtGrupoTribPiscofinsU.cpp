/*
 * Describes the PIS/COFINS tax-group list as data: the query, its columns, the delete statement
 * and the editor class name. Spec() fills a static ListSpec on its first call and returns the same
 * object afterwards, which the constructor passes to TFLtModelo.
 */
#include "LtGrupoTribPiscofinsU.h"

const ListSpec& TFLtGrupoTribPiscofins::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Grupo Tributário PIS / COFINS";
        s.screen = 250;
        // The aliases CST_CONFINS_ENTRADA and CST_CONFINS_SAIDA are repeated letter for letter in
        // the column list below, so a rename must change both places.
        s.query.select = "G.*, CE.CST AS CST_CONFINS_ENTRADA, CS.CST AS CST_CONFINS_SAIDA,PE.CST AS "
                         "CST_PIS_ENTRADA,PS.CST AS CST_PIS_SAIDA";
        s.query.from = "TBL_NF_GRUPOTRIB_PISCOFINS G";
        // One situation table is joined four times, once for each tax and direction. As the joins
        // are inner, a group must have a match for its four codes to be listed; one missing code
        // hides the whole group.
        s.query.joins = {"INNER JOIN TBL_SITUACAO_TRIB CE ON (CE.CODIGO = G.CH_CST_COFINS_ENTRADA)",
                         "INNER JOIN TBL_SITUACAO_TRIB CS ON (CS.CODIGO = G.CH_CST_COFINS_SAIDA)",
                         "INNER JOIN TBL_SITUACAO_TRIB PE ON (PE.CODIGO = G.CH_CST_PIS_ENTRADA)",
                         "INNER JOIN TBL_SITUACAO_TRIB PS ON (PS.CODIGO = G.CH_CST_PIS_SAIDA)"};
        s.query.orderBy = "G.CODIGO";
        s.table = "TBL_NF_GRUPOTRIB_PISCOFINS";
        s.generator = "GEN_COD_NF_GRUPOTRIB_PISCOFINS";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 30},
                     {"CST_PIS_SAIDA", "CST PIS Saída", SearchKind::None, 8},
                     {"PORC_PIS_SAIDA", "% PIS Saída", SearchKind::None, 8},
                     {"CST_PIS_ENTRADA", "CST PIS Entrada", SearchKind::None, 8},
                     {"PORC_PIS_ENTRADA", "% PIS Entrada", SearchKind::None, 8},
                     {"CST_CONFINS_SAIDA", "CST COFINS Saída", SearchKind::None, 8},
                     {"PORC_COFINS_SAIDA", "% COFINS Saída", SearchKind::None, 8},
                     {"CST_CONFINS_ENTRADA", "CST COFINS Entrada", SearchKind::None, 8},
                     {"PORC_COFINS_ENTRADA", "% COFINS Entrada", SearchKind::None, 8}};
        s.deleteSql = "delete from TBL_NF_GRUPOTRIB_PISCOFINS\nwhere\n  CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadGrupoTribPiscofins";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtGrupoTribPiscofins::TFLtGrupoTribPiscofins() : TFLtModelo(Spec()) {}

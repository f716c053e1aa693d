/*
 * Describes the IPI tax-group list as data: a ListSpec built once, on the first Spec() call, and
 * passed by the constructor to TFLtModelo.
 */
#include "LtGrupoTribIpiU.h"

const ListSpec& TFLtGrupoTribIpi::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Grupo Tributário IPI";
        s.screen = 252;
        s.query.select = "G.*, SE.CST AS CST_IPI_ENTRADA, SS.CST AS CST_IPI_SAIDA";
        s.query.from = "TBL_NF_GRUPOTRIB_IPI G";
        // TBL_SITUACAO_TRIB is joined twice, as SE for the entry code and SS for the exit code.
        // Both joins are inner, so a group missing either match does not appear in the list.
        s.query.joins = {"INNER JOIN TBL_SITUACAO_TRIB SE ON (SE.CODIGO = G.CH_CST_IPI_ENTRADA)",
                         "INNER JOIN TBL_SITUACAO_TRIB SS ON (SS.CODIGO = G.CH_CST_IPI_SAIDA)"};
        s.query.orderBy = "G.CODIGO";
        s.table = "TBL_NF_GRUPOTRIB_IPI";
        s.generator = "GEN_COD_NF_GRUPOTRIB_IPI";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 40},
                     {"CST_IPI_SAIDA", "CST IPI Saída", SearchKind::None, 10},
                     {"PORC_IPI_ENTRADA", "% IPI Entrada", SearchKind::None, 10},
                     {"CST_IPI_ENTRADA", "CST IPI Entrada", SearchKind::None, 10},
                     {"PORC_IPI_SAIDA", "% IPI Saída", SearchKind::None, 10}};
        // In Query::executeUpdate the OLD_ prefix selects the row's original value, here that of
        // CODIGO.
        s.deleteSql = "delete from TBL_NF_GRUPOTRIB_IPI\nwhere\n  CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadGrupoTribIpi";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtGrupoTribIpi::TFLtGrupoTribIpi() : TFLtModelo(Spec()) {}

/*
 * Describes the ICMS tax-group list as data: one ListSpec holds the query parts, grid columns,
 * delete statement and editor class name. Spec() builds it in a function-local static on the first
 * call, and the constructor hands that same object to TFLtModelo.
 */
#include "LtGrupoTribIcmsU.h"

const ListSpec& TFLtGrupoTribIcms::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Grupo Tributário (ICMS)";
        s.screen = 248;
        s.query.select =
            "GI.* , OM.DESCRICAO AS DESC_ORIGEM_MERCADORIA, OM.NUMERO AS NUM_ORIGEM_MERCADORIA,  "
            "ST.CST, ST.DESCRICAO AS DESC_CST";
        s.query.from = "TBL_NF_GRUPOTRIB_ICMS GI";
        // The inner join drops a group whose origin code has no match, while the left join keeps a
        // group without a CST and leaves CST and DESC_CST null.
        s.query.joins = {"INNER JOIN TBL_NF_ORIGEM_MERCADORIA OM ON (GI.CH_ORIGEM_MERCADORIA_N11=OM.CODIGO)",
                         "LEFT JOIN TBL_SITUACAO_TRIB ST ON (GI.CH_CST_N12=ST.CODIGO)"};
        s.query.orderBy = "GI.CODIGO";
        s.table = "TBL_NF_GRUPOTRIB_ICMS";
        s.generator = "GEN_COD_NF_GRUPOTRIB_ICMS";
        // Names here must match GI.* columns or the aliases selected above, such as
        // NUM_ORIGEM_MERCADORIA for OM.NUMERO.
        s.columns = {{"DESCRICAO", "Descrição do Grupo Tributário (ICMS)", SearchKind::Text, 40},
                     {"NUM_ORIGEM_MERCADORIA", "Origem Mercadoria", SearchKind::None, 8},
                     {"CST", "CST / CSOSN", SearchKind::None, 8},
                     {"PICMS_N16", "Aliquota ICMS (%)", SearchKind::None, 10},
                     {"PICMSREDUZIDO", "Aliquota ICMS Reduzido (%)", SearchKind::None, 10},
                     {"TIPO_GRUPO", "Tipo Grupo Tributário", SearchKind::None, 8}};
        s.deleteSql = "delete from TBL_NF_GRUPOTRIB_ICMS\nwhere\n  CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadGrupoTribIcms";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtGrupoTribIcms::TFLtGrupoTribIcms() : TFLtModelo(Spec()) {}

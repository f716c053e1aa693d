/*
 * Describes and shows the service list, with the names of group, sub-group and unit joined in. The
 * spec is built once and serves both the base constructor and showSpecColumns; the constructor
 * then adds the status filter, the shading and the price format.
 */
#include "LtServicoU.h"

#include "SpecColumns.h"

const ListSpec& TFLtServico::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Serviços";
        s.screen = 23;
        s.query.select = "S.CODIGO, S.*, G.Descricao as Grupo, SG.Descricao as SubGrupo, U.Sigla";
        s.query.from = "TBL_SERVICOP S";
        // Left joins keep a service in the list when it has no group, sub-group or unit.
        s.query.joins = {"Left join tbl_grupo_serv G on (G.codigo = S.ChGrupo_Serv)",
                         "Left join tbl_subgrupo_serv SG on (SG.codigo = S.ChSubGrupo_Serv)",
                         "Left join tbl_Unidade U on (U.codigo = S.ChUnidade)"};
        s.query.orderBy = "S.Codigo desc";
        s.table = "TBL_SERVICOP";
        s.generator = "COD_SERVP";
        // The joined columns carry a fifth value with the qualified column, since a WHERE clause
        // cannot refer to a select alias such as GRUPO.
        s.columns = {{"CODIGO", "Codigo", SearchKind::WholeNumber, 8},
                     {"REFERENCIA", "Referência", SearchKind::Text, 12},
                     {"NOME", "Nome", SearchKind::Text, 40},
                     {"PRECO", "Preço", SearchKind::WholeNumber, 10},
                     {"SITUACAO", "Situação", SearchKind::Text, 8},
                     {"SIGLA", "Un.", SearchKind::Text, 5, "U.SIGLA"},
                     {"GRUPO", "Grupo", SearchKind::Text, 20, "G.DESCRICAO"},
                     {"SUBGRUPO", "Sub-Grupo", SearchKind::Text, 20, "SG.DESCRICAO"}};
        s.deleteSql = "delete from TBL_SERVICOP\nwhere\n  CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadServico";
        return s;
    }();
    return spec;
}

TFLtServico::TFLtServico() : TFLtModelo(Spec()) {
    showSpecColumns(this, Spec());
    // The conditions use the alias S of the query above; "Todas" has an empty one and so restricts
    // nothing.
    Monta_Selecao({{"Todas", ""}, {"Ativo", "S.SITUACAO='A'"}, {"Inativo", "S.SITUACAO='I'"}},
                  {{"Inativo", Cor3DClara(), Qt::black, 2}, {"Ativo", Qt::white, Qt::black, 1}});
    Cores_Linhas("SITUACAO", {{"I", Cor3DClara()}});
    field("PRECO").DisplayFormat = "#0.00";
}

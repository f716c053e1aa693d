/*
 * Configures the list window for kits: its query, columns, delete statement and the editor it
 * opens, all handed to the base list through one ListSpec. The constructor then formats the
 * totals, and deletion gets a permission check before the base class runs it.
 */
#include "LtKitU.h"

#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"

const ListSpec& TFLtKit::Spec() {
    // Built on the first call and shared afterwards, so the reference returned stays valid for the
    // base constructor.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Kits";
        s.screen = 231;
        s.query.select = "K.*";
        s.query.from = "TBL_KIT K";
        s.query.orderBy = "K.CODIGO DESC";
        s.table = "TBL_KIT";
        s.generator = "GEN_COD_KIT";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DESCRICAO", "Descrição (Kit)", SearchKind::Text, 40},
                     {"TIPO", "Tipo", SearchKind::Text, 4},
                     {"ATIVO", "Ativo", SearchKind::Text, 4},
                     {"VLTOTAL_PROD", "Vl. Total Prod.", SearchKind::None, 12},
                     {"VLTOTAL_SERV", "Vl. Total Serv.", SearchKind::None, 12},
                     {"VLTOTAL", "Vl. Total", SearchKind::None, 12}};
        s.namedColumnsOnly = true;
        s.deleteSql = "delete from TBL_KIT\nwhere\n  CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadKit";
        return s;
    }();
    return spec;
}

TFLtKit::TFLtKit() : TFLtModelo(Spec()) {
    for (const char* name : {"VLTOTAL_PROD", "VLTOTAL_SERV", "VLTOTAL"})
        field(name).DisplayFormat = "#0.00";
}

void TFLtKit::spExcluirClick() {
    // Abort throws, so the base deletion is never reached without permission.
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SoAdministrador)) db::Abort();
    TFLtModelo::spExcluirClick();
}

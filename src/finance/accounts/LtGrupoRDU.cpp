/*
 * Lists the financial groups with their type and expense kind merged into one readable column.
 * Spec() supplies the query, the columns and the editor, and the constructor hides the raw letters
 * and adds the selection by type. A protected group is refused at deletion, judged by its name.
 */
#include "LtGrupoRDU.h"

#include "GeralU.h"
#include "LtOSU.h"
#include "ProtecaoContas.h"
#include "SelecaoTiposGrupo.h"

namespace {

// The first matching WHEN wins, so the two expense kinds must precede the plain D test. D with F
// gives 'DESPESA FIXA', and D with no kind falls through to 'DESPESA'. A revenue group that still
// stores F shows 'RECEITA'.
const QString kSelectGrupos = "G.COD_GRUPO_RD, G.DESCRICAO, G.TIPO, G.TIPO_DESPESA, "
                              "CASE WHEN G.TIPO = 'D' AND G.TIPO_DESPESA = 'F' THEN 'DESPESA FIXA' "
                              "WHEN G.TIPO = 'D' AND G.TIPO_DESPESA = 'V' THEN 'DESPESA VARIÁVEL' "
                              "WHEN G.TIPO = 'D' THEN 'DESPESA' WHEN G.TIPO = 'C' THEN 'RECEITA' "
                              "WHEN G.TIPO = 'I' THEN 'INVESTIMENTO' END AS C_TIPO";

} // namespace

const ListSpec& TFLtGrupoRD::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Grupos Financeiros";
        s.screen = 42;
        s.query.select = kSelectGrupos;
        s.query.from = "TBL_GRUPO_RD G";
        s.query.orderBy = "G.cod_grupo_rd DESC";
        s.table = "TBL_GRUPO_RD";
        s.key = "COD_GRUPO_RD";
        s.generator = "GEN_COD_GRUPO_RD";
        // C_TIPO exists only as an alias in the select, and the column is not searchable.
        s.columns = {{"COD_GRUPO_RD", "Código", SearchKind::WholeNumber, 8},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 30},
                     {"C_TIPO", "Tipo", SearchKind::None, 18}};
        s.deleteSql = "delete from TBL_GRUPO_RD\nwhere\n  COD_GRUPO_RD = :OLD_COD_GRUPO_RD";
        s.editorClass = "TFCadGrupoRD";
        return s;
    }();
    return spec;
}

TFLtGrupoRD::TFLtGrupoRD() : TFLtModelo(Spec()) {
    field("TIPO").Visible = false;
    field("TIPO_DESPESA").Visible = false;
    // Only one table is read, so no join condition is passed, in contrast to the chart-of-accounts
    // list.
    selecao_tipos_grupo::Monta(*this, QString(), "TIPO");
}

void TFLtGrupoRD::qryPrincipalBeforeDelete() {
    TFLtModelo::qryPrincipalBeforeDelete();
    // Runs after the base step and aborts, which keeps the row from being deleted.
    if (protecao_contas::Grupo_Protegido_Lista(qryPrincipal.FieldByName("DESCRICAO").AsString())) {
        Mensagem(protecao_contas::Msg_Grupo, MessageKind::Informacao);
        db::Abort();
    }
}

// The list is read again only after a save, a new record or a deletion, not after an unchanged closing.
TFCadModelo* TFLtGrupoRD::createEditor() {
    return TFLtOS::Editor_OS(*this, TFLtModelo::createEditor());
}

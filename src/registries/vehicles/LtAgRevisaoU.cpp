/*
 * Describes the list of scheduled revisions to the base list window: its joined query, its columns
 * and the editor it opens. The spec is built once, and the constructor and FormShow add what it
 * does not carry: the hidden key and the fixed filter.
 */
#include "LtAgRevisaoU.h"

#include "Field.h"

const ListSpec& TFLtAgRevisao::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Agendamento de Revisões";
        s.screen = 21;
        s.query.select = "V.PLACA, C.NOME, A.DATA_ABERTURA, A.DESCRICAO, A.DATA_RETORNAR, A.DATA_RETORNO, "
                         "A.CODIGO";
        s.query.from = "TBL_AGREVISAO A, TBL_CLIENTE C, TBL_VEICULO V";
        // Both joins are inner, so a revision without a matching vehicle, or whose vehicle has no
        // matching owner, is not listed.
        s.query.where = "A.ChVeiculo = V.Codigo and V.ChCliente = C.Codigo";
        s.query.orderBy = "A.Data_Retornar";
        s.table = "TBL_AGREVISAO";
        s.generator = "GEN_COD_AGREVISAO";
        s.columns = {{"PLACA", "Placa", SearchKind::Text, 9},
                     {"NOME", "Nome", SearchKind::Text, 30},
                     {"DATA_ABERTURA", "Dt. Abert.", SearchKind::Date},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 40},
                     {"DATA_RETORNAR", "Dt. Retornar", SearchKind::Date},
                     {"DATA_RETORNO", "Dt. Retorno", SearchKind::Date}};
        s.deleteSql = "delete from TBL_AGREVISAO\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadAgRevisao2";
        return s;
    }();
    return spec;
}

TFLtAgRevisao::TFLtAgRevisao() : TFLtModelo(Spec()) {
    // The key stays in the select because the delete statement needs :OLD_CODIGO, but the user
    // does not see it.
    field("CODIGO").Visible = false;
}

void TFLtAgRevisao::FormShow() {
    // User filters keep the vehicle's and owner's joins.
    Filtro_Fixo = "(A.ChVeiculo = V.Codigo and V.ChCliente = C.Codigo)";
    TFLtModelo::FormShow();
}

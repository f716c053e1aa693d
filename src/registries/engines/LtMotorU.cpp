/*
 * Describes the engine list as data: Spec() holds the query, columns, delete statement and editor
 * class, and the constructor hands it to the base list.
 */
#include "LtMotorU.h"

const ListSpec& TFLtMotor::Spec() {
    // Built on the first call and shared by reference afterwards, so a later call sees the same
    // spec.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Motores";
        s.screen = 264;
        s.query.select = "*";
        s.query.from = "TBL_MOTOR";
        s.query.orderBy = "DESCRICAO";
        s.table = "TBL_MOTOR";
        s.generator = "COD_MOTOR";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 40},
                     {"CILINDRO", "Cilind.", SearchKind::WholeNumber, 8},
                     {"DIAMETRO", "Diâmetro", SearchKind::None, 10}};
        s.deleteSql = "delete from TBL_MOTOR\nwhere\n  CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadMotor";
        s.filterBar = false;
        return s;
    }();
    return spec;
}

TFLtMotor::TFLtMotor() : TFLtModelo(Spec()) {
    field("DIAMETRO").DisplayFormat = "#0.00";
}

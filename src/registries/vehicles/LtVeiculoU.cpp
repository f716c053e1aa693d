/*
 * Describes the vehicle list to the base list window: the query joined with the owners, the
 * columns, the delete statement and the editor class. FormShow sets the fixed filter before the
 * base runs, so the join is in place when the base shows the list.
 */
#include "LtVeiculoU.h"

const ListSpec& TFLtVeiculo::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Veículos";
        s.screen = 3;
        s.query.select = "V.CODIGO, V.PLACA, C.NOME, V.MODELO, V.FABRICANTE, V.ANOMOD, V.COR, V.CHASSI";
        s.query.from = "TBL_VEICULO V, TBL_CLIENTE C";
        // An inner join: a vehicle whose CHCLIENTE matches no contact is not listed.
        s.query.where = "V.CHCLIENTE = C.CODIGO";
        // The highest codes come first, so vehicle 58 stands above 57.
        s.query.orderBy = "V.CODIGO desc";
        s.table = "TBL_VEICULO";
        s.generator = "COD_VEICULO";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"PLACA", "Placa", SearchKind::Text, 9},
                     {"NOME", "Nome", SearchKind::Text, 30},
                     {"MODELO", "Modelo", SearchKind::Text, 20},
                     {"FABRICANTE", "Fabricante", SearchKind::Text, 15},
                     {"ANOMOD", "Ano/Mod.", SearchKind::Text, 6},
                     {"COR", "Cor", SearchKind::Text, 12},
                     {"CHASSI", "Chassi", SearchKind::Text, 20}};
        // OLD_CODIGO is the key of the listed row, so CODIGO must stay in the select.
        s.deleteSql = "delete from TBL_VEICULO\nwhere\n  CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadVeiculo";
        return s;
    }();
    return spec;
}

TFLtVeiculo::TFLtVeiculo() : TFLtModelo(Spec()) {}

void TFLtVeiculo::FormShow() {
    // User filters keep the owner's join.
    Filtro_Fixo = "(V.CHCLIENTE = C.CODIGO)";
    TFLtModelo::FormShow();
}

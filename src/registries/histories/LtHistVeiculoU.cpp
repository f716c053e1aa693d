/*
 * Describes the service orders of one vehicle for ServiceOrderHistoryList: the joined query, the
 * visible columns, the drop-down that picks the vehicle and the columns that can be withheld. The
 * base fills the drop-down from the chooser query and puts the picked CODIGO into :cod before it
 * reads the list.
 */
#include "LtHistVeiculoU.h"

namespace {

ServiceOrderHistorySpec historySpecLtHistVeiculo() {
    ServiceOrderHistorySpec s;
    s.list = TFLtHistVeiculo::Spec();
    // FormShow installs this as Filtro_Fixo. It repeats the join and the :cod condition of the
    // list's own where, so a change to one belongs in both.
    s.fixedFilter = "(O.CHCLIENTE = C.CODIGO) AND \r(O.CHVEICULO = V.CODIGO) AND (O.CHVEICULO = :cod)";
    // DISTINCT covers the whole row, not PLACA alone: two vehicles with the same plate but
    // different CODIGO both stay in the drop-down.
    s.chooserSql = "select DISTINCT(V.PLACA), V.CODIGO\nfrom TBL_VEICULO V\norder by V.PLACA";
    s.chooserLabel = "Selecione o Veículo:";
    // These must match field names in the column list. For group "F" the ten columns shrink to
    // six.
    s.valueColumns = {"VLTOTAL_PROD", "VLTOTAL_SERV", "VLTOTAL", "PAG"};
    return s;
}

} // namespace

const ListSpec& TFLtHistVeiculo::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Histórico do Veículo";
        s.screen = 51;
        s.query.select =
            "O.CODIGO, O.DATAIN, O.DATAOUT, V.PLACA, V.MODELO, C.NOME, O.VLPECA, O.VLSERVICO, "
            "O.PAG,O.VL_DESC_PECA, O.VL_DESC_SERV, O.VL_FRETE, O.VL_SEGURO, O.VL_OUTRASDESPESAS, "
            "O.VLTOTAL, O.VLCOM_DESC_PROD, O.VLTOTAL_PROD, O.VLTOTAL_SERV, O.VLCOM_DESC_SERV";
        // The comma joins are inner joins, so an order without a matching client or vehicle does
        // not appear.
        s.query.from = "TBL_OS O, TBL_CLIENTE C, TBL_VEICULO V";
        s.query.where = "O.CHCLIENTE = C.CODIGO AND O.CHVEICULO = V.CODIGO AND O.CHVEICULO = :cod";
        s.query.orderBy = "O.CODIGO DESC";
        s.table = "TBL_OS";
        s.columns = {{"CODIGO", "Cód. O.S.", SearchKind::WholeNumber, 8, "O.CODIGO"},
                     {"DATAIN", "Data Ent.", SearchKind::Date, 10, "O.DATAIN"},
                     {"DATAOUT", "Data Saída", SearchKind::Date, 10, "O.DATAOUT"},
                     {"PLACA", "Placa", SearchKind::Text, 9, "V.PLACA"},
                     {"MODELO", "Modelo", SearchKind::Text, 20, "V.MODELO"},
                     {"NOME", "Nome do Cliente", SearchKind::Text, 30, "C.NOME"},
                     {"VLTOTAL_PROD", "Vl Total Prod.", SearchKind::WholeNumber, 12, "O.VLTOTAL_PROD"},
                     {"VLTOTAL_SERV", "Vl. Total Serv.", SearchKind::WholeNumber, 12, "O.VLTOTAL_SERV"},
                     {"VLTOTAL", "Total O.S", SearchKind::WholeNumber, 12, "O.VLTOTAL"},
                     {"PAG", "Pag.", SearchKind::Text, 5, "O.PAG"}};
        s.editorClass = ServiceOrderHistoryList::Classe_Editor;
        return s;
    }();
    return spec;
}

TFLtHistVeiculo::TFLtHistVeiculo() : ServiceOrderHistoryList(historySpecLtHistVeiculo()) {}

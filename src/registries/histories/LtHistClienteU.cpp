/*
 * Configures ServiceOrderHistoryList to list the service orders of one contact. Spec() supplies
 * the query and columns, historySpec() adds the chooser and the fixed filter, and the behaviour is
 * left to the base class.
 */
#include "LtHistClienteU.h"

namespace {

ServiceOrderHistorySpec historySpec() {
    ServiceOrderHistorySpec s;
    s.list = TFLtHistCliente::Spec();
    // Carries the same two conditions as query.where in Spec(), so a change to the join or to :cod
    // concerns both places.
    s.fixedFilter = "(O.CHCLIENTE = C.CODIGO) AND (O.CHCLIENTE = :cod)";
    s.chooserSql = "select DISTINCT(C.NOME), C.CODIGO\nfrom TBL_CLIENTE C\norder by C.NOME";
    s.chooserLabel = "Selecione o Cliente:";
    s.valueColumns = {"VLTOTAL_PROD", "VLTOTAL_SERV", "VLTOTAL", "PAG"};
    return s;
}

} // namespace

const ListSpec& TFLtHistCliente::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Histórico do Cliente";
        s.screen = 50;
        s.query.select = "O.CODIGO, O.DATAIN, O.DATAOUT,C.NOME, O.VLPECA, O.VLSERVICO, O.PAG, O.VLTOTAL, "
                         "O.VLCOM_DESC_PROD, O.VLTOTAL_PROD, O.VLTOTAL_SERV, O.VLCOM_DESC_SERV";
        s.query.from = "TBL_OS O, TBL_CLIENTE C";
        // The tables are joined here and not in the from clause; without the first condition each
        // order would be paired with every contact.
        s.query.where = "O.CHCLIENTE = C.CODIGO AND O.CHCLIENTE = :cod";
        s.query.orderBy = "O.CODIGO DESC";
        s.table = "TBL_OS";
        // The last entry of each column is its qualified name: CODIGO exists in both tables, so
        // the bare name would be ambiguous in a condition.
        s.columns = {{"CODIGO", "Cód. O.S.", SearchKind::WholeNumber, 8, "O.CODIGO"},
                     {"DATAIN", "Data Ent.", SearchKind::Date, 10, "O.DATAIN"},
                     {"DATAOUT", "Data Saída", SearchKind::Date, 10, "O.DATAOUT"},
                     {"NOME", "Nome Cliente", SearchKind::Text, 35, "C.NOME"},
                     {"VLTOTAL_PROD", "Vl. Total Prod.", SearchKind::WholeNumber, 12, "O.VLTOTAL_PROD"},
                     {"VLTOTAL_SERV", "Vl. Total Serv.", SearchKind::WholeNumber, 12, "O.VLTOTAL_SERV"},
                     {"VLTOTAL", "Total O.S", SearchKind::WholeNumber, 12, "O.VLTOTAL"},
                     {"PAG", "Pag.", SearchKind::Text, 5, "O.PAG"}};
        s.editorClass = ServiceOrderHistoryList::Classe_Editor;
        return s;
    }();
    return spec;
}

TFLtHistCliente::TFLtHistCliente() : ServiceOrderHistoryList(historySpec()) {}

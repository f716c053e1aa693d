/*
 * Supplies the query, the columns and the catalogue search for the history of one service, while
 * ProcedureHistoryList does the picking and reading. The constructor passes the assembled spec to
 * the base and then hides one field. Spec() builds its list once, and historySpecLtHistServico
 * takes a copy of it.
 */
#include "LtHistServicoU.h"

namespace {

ProcedureHistorySpec historySpecLtHistServico() {
    ProcedureHistorySpec s;
    s.list = TFLtHistServico::Spec();
    s.codeParam = "Cod_Serv";
    // setCodigo reads NOME and REFERENCIA from this table by CODIGO, so a replacement table needs
    // all three columns.
    s.table = "TBL_SERVICOP";
    s.nameLabel = "Serviço: ";
    // Inactive services are found too.
    s.searchHead = "Select P.REFERENCIA AS Ref,P.CODIGO AS Codigo, \r"
                   "P.Nome AS Nome\r"
                   "FROM TBL_SERVICOP P\r";
    // Ref and Nome are aliases from the search's select. The base also passes them as lookup
    // fields, so renaming one means changing it in all three places.
    s.pickColumns = "Ref;Nome";
    s.pickCaption = "Serviços Selecionados";
    return s;
}

} // namespace

const ListSpec& TFLtHistServico::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Histórico do Serviço";
        s.screen = 172;
        s.query.select = "*";
        s.query.from = "HIST_SERVICO (:Cod_Serv, :dt_inicial, :dt_final)";
        s.query.where = "Origem <> ''";
        s.query.orderBy = "Data Desc, NUMERO, Servico";
        s.key = "NUMERO";
        s.filterBar = false;
        s.columns = {{"ORIGEM", "Origem", SearchKind::Text, 7, "ORIGEM"},
                     {"NUMERO", "Número", SearchKind::Text, 10, "NUMERO"},
                     {"DATA", "Data", SearchKind::Date, 10, "DATA"},
                     {"CLIENTE_FORN", "Cliente", SearchKind::Text, 35, "CLIENTE_FORN"},
                     {"SERVICO", "Serviço", SearchKind::Text, 35, "SERVICO"},
                     {"QTD", "Qtd.", SearchKind::WholeNumber, 8, "QTD"},
                     {"PRECO", "Preço", SearchKind::WholeNumber, 10, "PRECO"},
                     {"RVLSEM_DESC", "Vl. S/Desc.", SearchKind::WholeNumber, 10, "RVLSEM_DESC"},
                     {"RVL_DESC", "Vl. Desc.", SearchKind::WholeNumber, 10, "RVL_DESC"},
                     {"RVLCOM_DESC", "Vl. C/Desc.", SearchKind::WholeNumber, 10, "RVLCOM_DESC"},
                     {"RVLTOTAL", "Vl. Total", SearchKind::WholeNumber, 10, "RVLTOTAL"}};
        return s;
    }();
    return spec;
}

TFLtHistServico::TFLtHistServico() : ProcedureHistoryList(historySpecLtHistServico()) {
    field("REFERENCIA").Visible = false; // read for the choice, not shown
}

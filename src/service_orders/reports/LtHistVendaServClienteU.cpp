/*
 * Lists the services sold to one client, read from a procedure that takes the client and a date
 * range. Spec describes the query and columns, the constructor hands it to the base list and sets
 * the money formats, and bindContact fills the parameters whenever a contact is bound.
 */
#include "LtHistVendaServClienteU.h"

namespace {

const char* const kOrigem = "Origem <> ''";

// The whole history: from the zero date to 30/12/2050.
const QDate kDataInicial(1899, 12, 30);
const QDate kDataFinal(2050, 12, 30);

} // namespace

// The description is built on the first call and kept for the life of the program, so the returned
// reference stays valid and every window shares it.
const ListSpec& TFLtHistVendaServCliente::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Histórico de Vendas (Serviços) por Cliente";
        s.screen = 173;
        s.query.select = "*";
        s.query.from = "HIST_VENDA_SERVICO(:Cod_Cli, :dt_inicial, :dt_final)";
        s.query.where = kOrigem;
        // Newest sales first; within one date the lines of the same number stay together, sorted
        // by service.
        s.query.orderBy = "Data_Venda Desc, NUM_VENDA_OS, SERVICO";
        s.key = "NUM_VENDA_OS";
        s.filterBar = false;
        s.columns = {{"ORIGEM", "Origem", SearchKind::Text, 6, "ORIGEM"},
                     {"NUM_VENDA_OS", "Número", SearchKind::Text, 10, "NUM_VENDA_OS"},
                     {"DATA_VENDA", "Data", SearchKind::Date, 10, "DATA_VENDA"},
                     {"CLIENTE", "Cliente", SearchKind::Text, 35, "CLIENTE"},
                     {"SERVICO", "Serviço", SearchKind::Text, 35, "SERVICO"},
                     {"QTD", "Qtd.", SearchKind::WholeNumber, 8, "QTD"},
                     {"PR_UNIT", "Pr. Unit.", SearchKind::WholeNumber, 10, "PR_UNIT"},
                     {"RVLSEM_DESC", "Vl. S/Desc.", SearchKind::None, 10},
                     {"RVL_DESC", "Vl. Desc.", SearchKind::None, 10},
                     {"RVLCOM_DESC", "Vl. C/Desc.", SearchKind::None, 10},
                     {"RVLTOTAL", "Vl. Total", SearchKind::None, 10}};
        return s;
    }();
    return spec;
}

TFLtHistVendaServCliente::TFLtHistVendaServCliente()
    : ContactHistoryList(Spec(), "spLocCliente", "Filtrar", "Filtrar") {
    // A second name for the base's button, not another button.
    spLocCliente = sbCliente;
    for (const char* f : {"PR_UNIT", "RVLSEM_DESC", "RVL_DESC", "RVLCOM_DESC", "RVLTOTAL"})
        field(f).DisplayFormat = "#0.00";
}

// The base runs first with the contact's code; this override then supplies the two dates the
// procedure also takes, fixed here because the window asks for no period.
void TFLtHistVendaServCliente::bindContact(int codigo) {
    ContactHistoryList::bindContact(codigo);
    qryPrincipal.ParamByName("dt_inicial").setAsDate(kDataInicial);
    qryPrincipal.ParamByName("dt_final").setAsDate(kDataFinal);
}

/*
 * Lists what a contact bought by selecting from the HIST_VENDA procedure. Spec describes the query
 * and columns, ContactHistoryList supplies the choice of contact, and bindContact completes the
 * procedure's parameters with a fixed, wide date range.
 */
#include "LtHistVendaClienteU.h"

namespace {

// From the zero date to 30/12/2050: every sale and order.
const QDate kInicio(1899, 12, 30);
const QDate kFim(2050, 12, 30);

// The order must match titulos in Spec, since the two are paired by index: position 3 joins
// RVL_FRETE to "Vl. Frete". The constructor also formats these fields with two decimals.
const char* const kValores[] = {"RVLSEM_DESC", "RVL_DESC",           "RVLCOM_DESC", "RVL_FRETE",
                                "RVL_SEGURO",  "RVL_OUTRASDESPESAS", "RVLTOTAL"};

} // namespace

const ListSpec& TFLtHistVendaCliente::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Histórico de Vendas (Produtos) por Cliente";
        s.screen = 196;
        s.query.select = "*";
        s.query.from = "HIST_VENDA(:Cod_Cli, :dt_inicial, :dt_final)";
        s.query.where = "Origem <> ''";
        // Number and product follow the date, so sales of the same day do not mix their lines.
        s.query.orderBy = "Data_Venda Desc, NUM_VENDA_OS, Produto";
        s.key = "NUM_VENDA_OS";
        s.filterBar = false;
        s.columns = {{"ORIGEM", "Origem", SearchKind::Text, 6, "ORIGEM"},
                     {"NUM_VENDA_OS", "Número", SearchKind::WholeNumber, 10, "NUM_VENDA_OS"},
                     {"DATA_VENDA", "Data", SearchKind::Date, 10, "DATA_VENDA"},
                     {"CLIENTE", "Nome Cliente", SearchKind::Text, 35, "CLIENTE"},
                     {"PRODUTO", "Produto", SearchKind::Text, 35, "PRODUTO"},
                     {"QTD", "Qtd.", SearchKind::WholeNumber, 8, "QTD"},
                     {"PR_UNIT", "Pr. Unit.", SearchKind::WholeNumber, 10, "PR_UNIT"}};
        const char* const titulos[] = {"Vl. S/Desc.", "Vl. Desc.",        "Vl. C/Desc.", "Vl. Frete",
                                       "Vl. Seguro",  "Vl. Outras Desp.", "Vl. Total"};
        // The bound is the length of both arrays; a new amount needs an entry in each and a higher
        // bound.
        for (int i = 0; i < 7; ++i)
            s.columns.append({kValores[i], titulos[i], SearchKind::WholeNumber, 10, kValores[i]});
        return s;
    }();
    return spec;
}

TFLtHistVendaCliente::TFLtHistVendaCliente()
    : ContactHistoryList(Spec(), "spLocCliente", "Filtrar", "Filtrar") {
    spLocCliente = sbCliente;
    field("PR_UNIT").DisplayFormat = "#0.00";
    for (const char* f : kValores)
        field(f).DisplayFormat = "#0.00";
}

// The contact goes to the base, and only the two dates are bound here.
void TFLtHistVendaCliente::bindContact(int codigo) {
    ContactHistoryList::bindContact(codigo);
    qryPrincipal.ParamByName("dt_inicial").setAsDate(kInicio);
    qryPrincipal.ParamByName("dt_final").setAsDate(kFim);
}

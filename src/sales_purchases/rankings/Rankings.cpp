/*
 * Describes five ABC rankings as constant data, which one dialog and one print class read instead
 * of having code per ranking. Each function builds its description on the first call and returns
 * the same object afterwards, so callers may keep the reference. Column names tie the parts
 * together: the dialog selects the name column and `figuras`, and the criteria, print columns,
 * shares and charts refer to those names. The entries are positional and must follow the member
 * order of RankingSpec. The shared lists are ordinary globals copied on that first call, so no
 * static initializer of another source file may call these functions.
 */
#include "Rankings.h"

namespace {

using S = RankingSpec::Soma;

// Masks for the column sums: this one has no thousands groups, the next two have. It is not kept
// for quantities, as clienteEstServ() uses it for two money sums.
const char* const kQtd = "#0.00";
const char* const kVenda = "##,###,##0.00";
const char* const kValorRankings = "#,###,##0.00";
// The filter lists bring whole tables. The dialog shows DESCRICAO and takes the key from the
// column named in `filtroChave`, so both columns must be in the result.
const char* const kListaGrupo = "select * from tbl_grupo_prod\norder by DESCRICAO";
const char* const kListaCategoria = "select * from tbl_categoria\norder by DESCRICAO";
// The period caption tells which documents a ranking draws on: this one goes with the three
// rankings that include products, the next with the two of services alone.
const char* const kPeriodoOSVendas = " Período de Realização (O.S. e Vendas) ";
const char* const kPeriodoOS = " Período de Realização (O.S) ";

// The dialog appends the chosen clause to its "Select first n", so a criterion decides which rows
// are listed and not just their order. All are descending, which makes the first n the largest.
// Lower and upper case may mix because unquoted SQL names ignore case.
const std::vector<RankingSpec::Criterio> kCriteriosProdutos = {
    {"Por Quantidade", "order by QTD Desc"},
    {"Por Vl. Venda", "order by vl_total_venda Desc"},
    {"Por Vl. Compra", "order by vl_total_compra Desc"},
    {"Por Vl. Lucro", "order by vl_total_lucro Desc"}};

// Columns shared by the product and customer rankings, which differ only in the name column. Each
// left edge is the previous left plus its width plus 1: 0 + 76 + 1 = 77, then 77 + 16 + 1 = 94,
// and so on up to 164. Widening one column means moving all those after it.
std::vector<RankingSpec::Coluna> colunasProdutos(const char* tituloNome, const char* nome) {
    return {{tituloNome, nome, 0, 76, S::Outro, ""},
            {"Qtd.", "QTD", 77, 16, S::Quantidade, kQtd},
            {"Vl. Custo (Compra)", "VL_TOTAL_COMPRA", 94, 30, S::Outro, kValorRankings},
            {"Vl. Vendas (O.S/Vendas)", "VL_TOTAL_VENDA", 125, 38, S::Venda, kVenda},
            {"Lucro", "VL_TOTAL_LUCRO", 164, 26, S::Outro, kValorRankings}};
}

// Each share divides a listed sum by a column of the sum query. Profit takes its reference as
// sales minus cost: with SOMA_VENDA 500 and SOMA_COMPRA 300 the reference is 200, so a listed
// profit of 50 is 25 %.
const std::vector<RankingSpec::Porcentagem> kPorcentagensProdutos = {
    {"Total - Qtd.", "QTD", "SOMA_QTD"},
    {"Total - Vl. Custo(Compra)", "VL_TOTAL_COMPRA", "SOMA_COMPRA"},
    {"Total - Vl. Vendas (O.S/Vendas)", "VL_TOTAL_VENDA", "SOMA_VENDA"},
    {"Total - Lucro", "VL_TOTAL_LUCRO", "SOMA_VENDA", "SOMA_COMPRA", -1}};

// These go into the select list after the name column. A figure used by a criterion, column, share
// or chart has to be here as well.
const QStringList kFigurasProdutos = {"QTD", "VL_TOTAL_VENDA", "VL_TOTAL_COMPRA", "VL_TOTAL_LUCRO"};

} // namespace

// Products ranked by quantity, sales, cost or profit, filtered by product group. The dialog
// derives the sum procedure by adding "_SOMA" to the procedure name, so the spelling given here
// has to match two procedures in the database.
const RankingSpec& RankingSpec::estoque() {
    static const RankingSpec s{
        213,
        "Curva ABC de Estoque - Mais Vendidos",
        "Grupo (Produtos)",
        kListaGrupo,
        "CODIGO",
        kPeriodoOSVendas,
        "CURVA_ABC_ESSTOQUE",
        "PRODUTO",
        true,
        kFigurasProdutos,
        "Tipo de retorno da curva ABC de Estoque",
        kCriteriosProdutos,
        "Curva ABC de Estoque",
        false,
        "Curva ABC Estoque",
        colunasProdutos("Nome do Produto", "PRODUTO"),
        "Total do Grupo",
        {"produtos listados representam as seguintes", "porcentagens em relação ao seu grupo."},
        "Total Estoque do Grupo e suas porcentagens",
        "Total do Estoque",
        {"produtos listados representam as seguintes", "porcentagens em relação ao estoque geral."},
        "Total Estoque Geral e suas porcentagens",
        kPorcentagensProdutos,
        {{"Gráfico - Porcentagem QTD. dos produtos Listados", "QTD"},
         {"Gráfico - Porcentagem VL. Venda dos produtos Listados", "VL_TOTAL_VENDA"},
         {"Gráfico - Porcentagem Vl. Compra dos produtos Listados", "VL_TOTAL_COMPRA"},
         {"Gráfico - Porcentagem Vl. Lucro dos produtos Listados", "VL_TOTAL_LUCRO"}}};
    return s;
}

// Customers ranked by the products they bought, filtered by category. Figures, criteria and shares
// are the same lists as in estoque(), so a change to those lists alters both rankings; only the
// name column, the filter and the texts are its own.
const RankingSpec& RankingSpec::cliente() {
    static const RankingSpec s{
        214,
        "Curva ABC de Clientes (Produtos) ",
        "Categoria",
        kListaCategoria,
        "COD_CATEGORIA",
        kPeriodoOSVendas,
        "CURVA_ABC_CLIENTE",
        "NOME",
        true,
        kFigurasProdutos,
        "Tipo de retorno da curva ABC de Clientes",
        kCriteriosProdutos,
        "Curva ABC de Clientes (Produtos)",
        false,
        "Curva ABC Clientes (Produtos)",
        colunasProdutos("Nome / Nome Fantasia", "NOME"),
        "Total da Categoria",
        {"clientes listados representam as seguintes", "porcentagens em relação a sua categoria"},
        "Total Clientes da Categoria e suas porcentagens",
        "Total de Clientes",
        {"clientes listados representam as seguintes", "porcentagens em relação ao Total Clientes"},
        "Total Clientes Geral e suas porcentagens",
        kPorcentagensProdutos,
        {{"Gráfico - Porcentagem QTD de Clientes", "QTD"},
         {"Gráfico - Porcentagem VL. Venda dos Clientes Listados", "VL_TOTAL_VENDA"},
         {"Gráfico - Porcentagem Vl. Compra dos Clientes Listados", "VL_TOTAL_COMPRA"},
         {"Gráfico - Porcentagem Vl. Lucro dos Clientes Listados", "VL_TOTAL_LUCRO"}}};
    return s;
}

// Customers ranked by products and services together. Six columns reaching 226 + 51 = 277 call for
// the landscape page, names are not cut to 35 characters, and the empty last list means no charts.
// Two shares add their references: with SOMA_VENDA 600 and SOMA_SERVICO 400, a listed
// VL_TOTAL_VEN_SERV of 250 is 25 % of 1000. The dialog compares this procedure name literally to
// find the sum procedure, so renaming it means changing Monta_SQL() too.
const RankingSpec& RankingSpec::clienteEstServ() {
    static const RankingSpec s{
        217,
        "Curva ABC de Clientes (Produtos e Serviços)",
        "Categoria",
        kListaCategoria,
        "COD_CATEGORIA",
        kPeriodoOSVendas,
        "CURVA_ABC_CLIENTE_EST_SERVICO",
        "NOME",
        false,
        {"VL_TOTAL_VENDA", "VL_TOTAL_LUCRO", "VL_TOTAL_SERVICO", "VL_TOTAL_LUC_SERV", "VL_TOTAL_VEN_SERV"},
        "Tipo de retorno da curva ABC de Clientes",
        {{"Por Vl. Venda (Produtos)", "order by VL_TOTAL_VENDA Desc"},
         {"Por Vl. Lucro (Produtos)", "order by VL_TOTAL_LUCRO Desc"},
         {"Por Vl. Venda (Serviços)", "order by VL_TOTAL_SERVICO Desc"},
         {"Por Vl. Lucro + Vl.Venda(Serviços)", "order by VL_TOTAL_LUC_SERV Desc"},
         {"Por Vl. Venda(Produtos) + Vl.Venda(Serviços)", "order by VL_TOTAL_VEN_SERV Desc"}},
        "Curva ABC de Clientes (Produtos e Serviços)",
        true,
        "Curva ABC Clientes (Produtos e Serviços)",
        // The two sums' long titles take room from the name.
        {{"Nome / Nome Fantasia", "NOME", 0, 96, S::Outro, ""},
         {"Vl. Produtos", "VL_TOTAL_VENDA", 98, 28, S::Venda, kQtd},
         {"Vl. Serviço", "VL_TOTAL_SERVICO", 127, 26, S::Outro, kValorRankings},
         {"Vl. Produto + Vl. Serviço", "VL_TOTAL_VEN_SERV", 155, 36, S::Outro, kValorRankings},
         {"Vl. Lucro (Produtos)", "VL_TOTAL_LUCRO", 193, 31, S::Outro, kValorRankings},
         {"Vl. Lucro (Produtos) + Vl. Serviços", "VL_TOTAL_LUC_SERV", 226, 51, S::Outro, kQtd}},
        "Total da Categoria",
        {"clientes listados representam as seguintes", "porcentagens em relação a sua categoria"},
        "Total Clientes da Categoria e suas porcentagens",
        "Total de Clientes",
        {"clientes listados representam as seguintes", "porcentagens em relação ao Total Clientes"},
        "Total Clientes Geral e suas porcentagens",
        {{"Total - Vl. Produtos", "VL_TOTAL_VENDA", "SOMA_VENDA"},
         {"Total - Vl. Serviços", "VL_TOTAL_SERVICO", "SOMA_SERVICO"},
         {"Total - Vl. Produto + Vl. Serviço", "VL_TOTAL_VEN_SERV", "SOMA_VENDA", "SOMA_SERVICO", 1},
         {"Total - Lucro (Produto)", "VL_TOTAL_LUCRO", "SOMA_LUCRO"},
         {"Total - Vl.Lucro(Prod.) + Vl.Serv.", "VL_TOTAL_LUC_SERV", "SOMA_LUCRO", "SOMA_SERVICO", 1}},
        {}};
    return s;
}

// Customers ranked by services alone, with a quantity and one amount. The service amount is
// measured against SOMA_VENDA here, while clienteEstServ() measures the same column against
// SOMA_SERVICO: each sum procedure has its own column names.
const RankingSpec& RankingSpec::clienteServico() {
    static const RankingSpec s{
        215,
        "Curva ABC de Clientes (Serviços)",
        "Categoria",
        kListaCategoria,
        "COD_CATEGORIA",
        kPeriodoOS,
        "CURVA_ABC_CLIENTE_SERVICO",
        "NOME",
        true,
        {"QTD_S", "VL_TOTAL_SERVICO"},
        "Tipo de retorno da curva ABC de Clientes",
        {{"Por Quantidade", "order by QTD_S Desc"}, {"Por Vl. Serviço", "order by VL_TOTAL_SERVICO desc"}},
        "Curva ABC de Clientes (Serviços)",
        false,
        "Curva ABC Clientes (Serviços)",
        {{"Nome / Nome Fantasia", "NOME", 0, 110, S::Outro, ""},
         {"Qtd.", "QTD_S", 112, 25, S::Quantidade, kQtd},
         {"Vl. Vendas (O.S)", "VL_TOTAL_SERVICO", 140, 40, S::Venda, kVenda}},
        "Total da Categoria",
        {"clientes listados representam as seguintes", "porcentagens em relação a sua categoria"},
        "Total Clientes da Categoria e suas porcentagens",
        "Total de Clientes",
        {"clientes listados representam as seguintes", "porcentagens em relação ao Total Clientes"},
        "Total Clientes Geral e suas porcentagens",
        {{"Total - Qtd.", "QTD_S", "SOMA_QTD"},
         {"Total - Vl. Vendas (O.S)", "VL_TOTAL_SERVICO", "SOMA_VENDA"}},
        {{"Gráfico - Porcentagem QTD de Clientes", "QTD_S"},
         {"Gráfico - Porcentagem VL. Venda dos Clientes Listados", "VL_TOTAL_SERVICO"}}};
    return s;
}

// Services ranked by quantity or amount. Its filter reads the service groups, a table no other
// ranking uses, which is why the SQL stands here and not among the shared lists. The amount is
// called VL_TOTAL_VENDA, as in the product rankings, and not VL_TOTAL_SERVICO.
const RankingSpec& RankingSpec::servico() {
    static const RankingSpec s{
        216,
        "Curva ABC de Serviços",
        "Grupo Serviço",
        "select * from tbl_grupo_serv\norder by DESCRICAO",
        "CODIGO",
        kPeriodoOS,
        "CURVA_ABC_SERVICO",
        "SERVICO",
        true,
        {"QTD", "VL_TOTAL_VENDA"},
        "Tipo de retorno da curva ABC de Serviço",
        {{"Por Quantidade", "order by QTD Desc"}, {"Por Vl. Serviço", "order by vl_total_venda desc"}},
        "Curva ABC de Serviços",
        false,
        "Curva ABC Clientes (Serviços)",
        {{"Nome Serviço", "SERVICO", 0, 110, S::Outro, ""},
         {"Qtd.", "QTD", 112, 25, S::Quantidade, kQtd},
         {"Vl. Vendas (O.S)", "VL_TOTAL_VENDA", 140, 40, S::Venda, kVenda}},
        "Total do Grupo",
        {"clientes listados representam as seguintes", "porcentagens em relação ao seu grupo"},
        "Total Serviços do Grupo e suas porcentagens",
        "Total de Serviços",
        {"Serviços listados representam as seguintes", "porcentagens em relação ao Total Serviços"},
        "Total Serviços Geral e suas porcentagens",
        {{"Total - Qtd.", "QTD", "SOMA_QTD"}, {"Total - Vl. Vendas (O.S)", "VL_TOTAL_VENDA", "SOMA_VENDA"}},
        {{"Gráfico - Porcentagem  QTD de Serviços", "QTD"},
         {"Gráfico - Porcentagem  VL. Venda dos serviços Listados", "VL_TOTAL_VENDA"}}};
    return s;
}

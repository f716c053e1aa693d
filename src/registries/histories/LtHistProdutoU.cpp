/*
 * Describes the history of one product as data: the query and columns of the list, and the
 * catalogue search that picks the product. The constructor hands both to ProcedureHistoryList,
 * which runs the search, fills the query's parameters and shows the rows. The two halves must
 * agree on names, because the base finds parameters, result fields and catalogue columns by the
 * text given here.
 */
#include "LtHistProdutoU.h"

namespace {

ProcedureHistorySpec historySpecLtHistProduto() {
    ProcedureHistorySpec s;
    s.list = TFLtHistProduto::Spec();
    s.codeParam = "Cod_Prod";
    s.table = "TBL_PRODUTO";
    s.nameLabel = "Produto: ";
    // The base appends WHERE and ORDER BY on P.REFERENCIA or P.NOME, so the alias P and the
    // closing line break must stay. The left join keeps products without a category in the search.
    s.searchHead = "Select P.REFERENCIA AS Ref,P.CODIGO AS Codigo, \r"
                   "P.Nome AS Nome, C.Descricao AS Categoria\r"
                   "FROM TBL_PRODUTO P\r"
                   "Left Join TBL_CATEGORIA_PROD C ON (C.CODIGO = P.CHCATEGORIA_PROD)\r";
    s.pickColumns = "Ref;Nome;Categoria";
    s.pickCaption = "Produtos Selecionados";
    return s;
}

} // namespace

const ListSpec& TFLtHistProduto::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Histórico do Produto";
        s.screen = 197;
        s.query.select = "*";
        // Parameters are matched by name: :Cod_Prod must equal codeParam above, and setCodigo
        // fills dt_inicial and dt_final under exactly these names.
        s.query.from = "HIST_PRODUTO (:Cod_Prod, :dt_inicial, :dt_final)";
        s.query.where = "Origem <> ''";
        s.query.orderBy = "Data Desc, NUMERO, Produto";
        s.key = "NUMERO";
        s.columns = {{"ORIGEM", "Origem", SearchKind::Text, 7, "ORIGEM"},
                     {"NUMERO", "Número", SearchKind::Text, 10, "NUMERO"},
                     {"DATA", "Data", SearchKind::Date, 10, "DATA"},
                     {"CLIENTE_FORN", "Cliente / Fornecedor", SearchKind::Text, 35, "CLIENTE_FORN"},
                     {"REFERENCIA", "Ref.", SearchKind::Text, 12, "REFERENCIA"},
                     {"PRODUTO", "Produto", SearchKind::Text, 35, "PRODUTO"},
                     {"QTD", "Qtd.", SearchKind::None, 8},
                     {"PRECO", "Preço", SearchKind::None, 10},
                     {"RVLSEM_DESC", "Vl. S/Desc.", SearchKind::None, 10},
                     {"RVL_DESC", "Vl. Desc.", SearchKind::None, 10},
                     {"RVLCOM_DESC", "Vl. C/Desc.", SearchKind::None, 10},
                     {"RVL_FRETE", "Vl. Frete", SearchKind::None, 10},
                     {"RVL_SEGURO", "Vl. Seguro", SearchKind::None, 10},
                     {"RVL_OUTRASDESPESAS", "Vl. Outras Desp.", SearchKind::None, 12},
                     {"RVLTOTAL", "Vl. Total", SearchKind::None, 10}};
        return s;
    }();
    return spec;
}

TFLtHistProduto::TFLtHistProduto() : ProcedureHistoryList(historySpecLtHistProduto()) {}

/*
 * Configures the window that links products and suppliers, which can be worked from either side.
 * config() fills one VinculoProdConfig with the queries, field names and texts, and
 * TFCadVinculoProd receives it in the constructor. Spec() returns the editor part of that same
 * object.
 */
#include "CadFornProdU.h"

namespace {

// Built on first use and kept for the rest of the program, so the references given out stay valid.
const VinculoProdConfig& config() {
    static const VinculoProdConfig c = [] {
        VinculoProdConfig v;
        v.spec = {"Cadastro de Fornecedores do Produto",
                  203,
                  "Select FP.CHFORNECEDOR, FP.CODIGO, FP.CHPRODUTO, FP.PRECO, P.NOME AS NOME_PROD, "
                  "F.NOME AS NOME_FORN\n"
                  "from TBL_FORN_PROD FP\n"
                  "left join TBL_PRODUTO P on (FP.ChProduto = P.Codigo)\n"
                  "left join TBL_CLIENTE F ON (FP.ChFornecedor = F.Codigo)\n"
                  "Where (FP.CHProduto = :codProd or FP.CHFornecedor = :codForn)\n"
                  "Order by P.NOME, F.NOME, FP.CODIGO",
                  "TBL_FORN_PROD",
                  "CODIGO",
                  "COD_FORNPROD"};
        v.parceiroCampo = "CHFORNECEDOR";
        v.parceiroRotulo = "Fornecedor";
        // Has to match the :codForn parameter in the query above.
        v.parceiroParam = "codForn";
        v.parceiroTabela = "TBL_CLIENTE";
        v.parceiroDescricao = "NOME";
        // Suppliers are the rows of TBL_CLIENTE marked TP_FORNECEDOR='S'.
        v.parceiroPesquisa = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                             "WHERE F.TP_FORNECEDOR='S' AND\rF.NOME LIKE %1\rORDER BY F.NOME";
        v.parceiroTitulo = "Fornecedores Selecionados";
        v.parceiroEditor = "TFCadCliente";
        v.parceiroBloqueia = "Bloqueia_Produtos";
        v.produtoBloqueia = "Bloqueia_Fornecedores";
        // The last condition leaves out the row being saved: link 7 does not clash with itself,
        // but link 9 with the same supplier and product does.
        v.duplicadoSql = "Select codigo from tbl_forn_prod\n"
                         "where (chfornecedor = :PARCEIRO and chproduto = :PRODUTO) and\n"
                         "CODIGO <> :CODIGO";
        v.preco = true;
        v.colunas = {{"NOME_PROD", "Produto", 40}, {"NOME_FORN", "Fornecedor", 40}, {"PRECO", "Preço", 12}};
        // In each of these pairs, entry 0 is worded for the products of a supplier and entry 1 for
        // the suppliers of a product.
        v.titulo[0] = "Cadastro de Produtos de Fornecedores";
        v.titulo[1] = "Cadastro de Fornecedores do Produto";
        v.tituloGrade[0] = "Relação de Produtos do Fornecedor";
        v.tituloGrade[1] = "Relação Fornecedores do Produto";
        v.duplicado[0] = "Produto já cadastrado!";
        v.duplicado[1] = "Fornecedor já cadastrado!";
        return v;
    }();
    return c;
}

} // namespace

const EditorSpec& TFCadFornProd::Spec() {
    return config().spec;
}

TFCadFornProd::TFCadFornProd() : TFCadVinculoProd(config()) {}

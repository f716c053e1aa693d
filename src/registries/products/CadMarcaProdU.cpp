/*
 * Configures the window that links products and brands, from either side. configCadMarcaProd()
 * fills one VinculoProdConfig, the constructor passes it to TFCadVinculoProd, and Spec() returns
 * its editor part.
 */
#include "CadMarcaProdU.h"

namespace {

// Built on first use and then shared by each window of this class.
const VinculoProdConfig& configCadMarcaProd() {
    static const VinculoProdConfig c = [] {
        VinculoProdConfig v;
        v.spec = {
            "Cadastro de Marcas do Produto",
            202,
            "Select MP.CHMARCA, MP.CODIGO, MP.CHPRODUTO, P.NOME AS NOME_PROD, M.DESCRICAO AS NOME_MARCA\n"
            "from TBL_MARCA_PROD MP\n"
            "left join TBL_PRODUTO P on (MP.ChProduto = P.Codigo)\n"
            "left join TBL_MARCA M ON (MP.ChMarca = M.Codigo)\n"
            "Where (MP.CHProduto = :codProd or MP.CHMarca = :codMarca)\n"
            "Order by P.NOME, M.DESCRICAO, MP.CODIGO",
            "TBL_MARCA_PROD",
            "CODIGO",
            "COD_MARCAPROD"};
        v.parceiroCampo = "CHMARCA";
        v.parceiroRotulo = "Marca";
        // Has to match the :codMarca parameter in the query above.
        v.parceiroParam = "codMarca";
        v.parceiroTabela = "TBL_MARCA";
        v.parceiroDescricao = "DESCRICAO";
        v.parceiroPesquisa = "Select M.CODIGO AS Codigo, M.Descricao AS Nome\rFROM TBL_MARCA M\r"
                             "WHERE M.DESCRICAO LIKE %1\rORDER BY M.DESCRICAO";
        v.parceiroTitulo = "Marcas Selecionadas";
        v.parceiroEditor = "TFCadMarca";
        v.parceiroBloqueia = "Bloqueia_Produtos";
        v.produtoBloqueia = "Bloqueia_Marcas";
        // A brand and product pair may exist once. The CODIGO test leaves out the row being saved,
        // so saving an unchanged link finds no duplicate.
        v.duplicadoSql = "Select codigo from tbl_Marca_prod\n"
                         "where (chMarca = :PARCEIRO and chproduto = :PRODUTO) and\n"
                         "CODIGO <> :CODIGO";
        // The names are the aliases and columns of the query above; it selects no price, and
        // v.preco keeps its default.
        v.colunas = {{"NOME_MARCA", "Marca", 40}, {"NOME_PROD", "Produto", 40}};
        // Entry 0 of each pair is worded for the products of a brand, entry 1 for the brands of a
        // product.
        v.titulo[0] = "Cadastro de Produtos da Marca";
        v.titulo[1] = "Cadastro de Marcas do Produto";
        v.tituloGrade[0] = "Relação de Produtos da Marca";
        v.tituloGrade[1] = "Relação Marcas do Produto";
        v.duplicado[0] = "Produto já cadastrado!";
        v.duplicado[1] = "Marca já cadastrada!";
        return v;
    }();
    return c;
}

} // namespace

const EditorSpec& TFCadMarcaProd::Spec() {
    return configCadMarcaProd().spec;
}

TFCadMarcaProd::TFCadMarcaProd() : TFCadVinculoProd(configCadMarcaProd()) {}

/*
 * Builds small record editors over two test tables, one of brands and one of vehicles. Each
 * constructor gives its window a query, the table and key that updates go to, a key generator and
 * the edits laid out on Panel2. The vehicle windows place a TLookupField on CHMARCA, which
 * searches the brand table and names TFCadMarcaTeste as its editor.
 */
#include "LookupWindows.h"

#include "FieldGrid.h"

namespace {
const char* const SQL_MARCA = "select M.NOME, M.CODIGO from TESTE_MARCA M\nwhere M.CODIGO = :cod";
const char* const SQL_VEICULO =
    "select V.PLACA, V.CODIGO, V.CHMARCA from TESTE_VEICULO V\nwhere V.CODIGO = :cod";
const char* const SQL_MARCA_PRIMEIRO =
    "select V.CHMARCA, V.CODIGO, V.PLACA from TESTE_VEICULO V\nwhere V.CODIGO = :cod";
// The aliases Codigo and Marca are the names that Colunas, CampoChave and CampoLocalizar use, so
// they must change together. %1 stands without quotes, so the text put there has to be a complete
// SQL operand.
const char* const SQL_PESQUISA_MARCA = "Select M.CODIGO AS Codigo, M.NOME AS Marca\rFROM TESTE_MARCA M\r"
                                       "WHERE M.NOME LIKE %1\rORDER BY M.NOME";
} // namespace

TFCadMarcaTeste::TFCadMarcaTeste() {
    setWindowTitle("Cadastro de Marcas");
    Tag = 910;
    qryTabela.setSQL(SQL_MARCA);
    upTabela.setTable("TESTE_MARCA", {"CODIGO"});
    keyGenerator = "GEN_COD_TESTE_MARCA";
    FieldGrid grid(Panel2, &qryTabela);
    edNome = grid.field("Marca:", "NOME");
}

namespace {
// Leaves the data field to the caller, which names CHMARCA when it adds the lookup to the grid.
void setUpBrandLookup(TLookupField* lk) {
    lk->SqlPesquisa = SQL_PESQUISA_MARCA;
    lk->Colunas = "Codigo;Marca";
    lk->CampoChave = "CODIGO";
    lk->CampoLocalizar = "MARCA";
    lk->TituloPesquisa = "Marcas";
    lk->Rotulo = "Marca";
    lk->TabelaDescricao = "TESTE_MARCA";
    lk->CampoDescricao = "NOME";
    lk->ClasseEditor = "TFCadMarcaTeste";
}
} // namespace

TFCadVeiculoTeste::TFCadVeiculoTeste() {
    setWindowTitle("Cadastro de Veículos");
    Tag = 911;
    qryTabela.setSQL(SQL_VEICULO);
    upTabela.setTable("TESTE_VEICULO", {"CODIGO"});
    keyGenerator = "GEN_COD_TESTE_VEICULO";
    FieldGrid grid(Panel2, &qryTabela);
    edPlaca = grid.field("Placa:", "PLACA");
    lkMarca = grid.add("Marca:", new TLookupField);
    lkMarca->bind(&qryTabela, "CHMARCA");
    lkMarca->SqlPesquisa = SQL_PESQUISA_MARCA;
    lkMarca->Colunas = "Codigo;Marca";
    lkMarca->CampoChave = "CODIGO";
    lkMarca->CampoLocalizar = "MARCA";
    lkMarca->TituloPesquisa = "Marcas";
    lkMarca->Rotulo = "Marca";
    lkMarca->TabelaDescricao = "TESTE_MARCA";
    lkMarca->CampoDescricao = "NOME";
    lkMarca->ClasseEditor = "TFCadMarcaTeste";
}

void TFCadVeiculoPadraoTeste::qryTabelaAfterInsert() {
    TFCadVeiculoTeste::qryTabelaAfterInsert();
    // Runs after the base handler, so the default brand replaces a value set there; an invalid
    // QVariant leaves CHMARCA as it was.
    if (marcaPadrao.isValid()) qryTabela.FieldByName("CHMARCA").setValue(marcaPadrao);
}

TFCadMarcaPrimeiroTeste::TFCadMarcaPrimeiroTeste() {
    setWindowTitle("Cadastro de Veículos por Marca");
    Tag = 911;
    qryTabela.setSQL(SQL_MARCA_PRIMEIRO);
    upTabela.setTable("TESTE_VEICULO", {"CODIGO"});
    keyGenerator = "GEN_COD_TESTE_VEICULO";
    FieldGrid grid(Panel2, &qryTabela);
    lkMarca = grid.field<TLookupField>("Marca", "CHMARCA");
    setUpBrandLookup(lkMarca);
    edPlaca = grid.field("Placa:", "PLACA");
    field("CHMARCA").Required = true;
}

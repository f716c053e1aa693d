/*
 * Sets up a one-table record editor by binding the query, update key and generator before the
 * fields are laid out over that query.
 */
#include "CadRegistroU.h"

#include "DbMemo.h"
#include "FieldGrid.h"

namespace {
const char* const SQL_TABELA = "select R.NOME, R.CODIGO, R.CIDADE, R.OBS, R.HORA from TBL_REGISTRO R\n"
                               "where R.CODIGO = :cod";
} // namespace

TFCadRegistro::TFCadRegistro() {
    setWindowTitle("Cadastro de Registros");
    Tag = 900;
    qryTabela.setSQL(SQL_TABELA);
    upTabela.setTable("TBL_REGISTRO", {"CODIGO"});
    keyGenerator = "GEN_COD_REGISTRO";

    FieldGrid grid(Panel2, &qryTabela);
    edNome = grid.field("Nome:", "NOME");
    edCodigo = grid.beside("Código:", "CODIGO");
    edCidade = grid.field("Cidade:", "CIDADE");
    edHora = grid.beside("Hora:", "HORA");
    edObs = grid.field<ui::DbMemo>("Obs.:", "OBS");
}

void TFCadRegistro::qryTabelaAfterPost() {
    // Must precede the base handler, so a hook that throws keeps that handler from running;
    // calling an empty std::function would itself throw.
    if (afterWrite) afterWrite();
    TFCadModelo::qryTabelaAfterPost();
}

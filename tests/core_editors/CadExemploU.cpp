#include "CadExemploU.h"

#include "DbCheckBox.h"
#include "FieldGrid.h"

#include <QLineEdit>

namespace {
const char* const SQL_TABELA = "select E.NOME, E.CODIGO, E.CIDADE, E.OBS, E.ATIVO from TBL_EXEMPLO E\n"
                               "where E.CODIGO = :cod";
} // namespace

TFCadExemplo::TFCadExemplo() {
    setWindowTitle("Cadastro de Exemplos");
    Tag = 900;
    qryTabela.setSQL(SQL_TABELA);
    upTabela.setTable("TBL_EXEMPLO", {"CODIGO"});
    keyGenerator = "GEN_COD_EXEMPLO";

    FieldGrid grid(Panel2, &qryTabela);
    edNome = grid.field("Nome:", "NOME");
    edCodigo = grid.beside("Código:", "CODIGO");
    edCidade = grid.field("Cidade:", "CIDADE");
    edObs = grid.field("Obs.:", "OBS");
    cbAtivo = grid.field<ui::DbCheckBox>("Ativo:", "ATIVO");
    edDescricao = grid.add("Descrição:", new QLineEdit);
    edCodigo->link().setReadOnly(true);
    field("CIDADE").Required = true;
}

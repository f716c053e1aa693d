#include "CadLtExemploU.h"

#include "DbIntegerEdit.h"
#include "FieldGrid.h"

namespace {
const char* const SQL_TABELA = "select E.NOME, E.CODIGO, E.QTD, E.CIDADE from TBL_LT_EXEMPLO E\n"
                               "where E.CODIGO = :cod";
} // namespace

TFCadLtExemplo::TFCadLtExemplo() {
    setWindowTitle("Cadastro de Exemplos da Lista");
    Tag = 951;
    qryTabela.setSQL(SQL_TABELA);
    upTabela.setTable("TBL_LT_EXEMPLO", {"CODIGO"});
    keyGenerator = "GEN_LT_EXEMPLO";

    FieldGrid grid(Panel2, &qryTabela);
    edNome = grid.field("Nome:", "NOME");
    edCodigo = grid.beside("Código:", "CODIGO");
    edQtd = grid.field<ui::DbIntegerEdit>("Qtd.:", "QTD");
    edCidade = grid.field("Cidade:", "CIDADE");
    edCodigo->link().setReadOnly(true);
}

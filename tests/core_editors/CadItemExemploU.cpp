/*
 * Edits one TBL_EXEMPLO_ITEM row, binding two inputs to its query and stamping the owning record's
 * key on a new row.
 */
#include "CadItemExemploU.h"

#include "FieldGrid.h"

namespace {
const char* const SQL_TABELA = "select I.DESCRICAO, I.CODIGO, I.CH_EXEMPLO, I.QTD from TBL_EXEMPLO_ITEM I\n"
                               "where I.CODIGO = :cod";
} // namespace

TFCadItemExemplo::TFCadItemExemplo() {
    setWindowTitle("Item do Exemplo");
    Tag = 902;
    qryTabela.setSQL(SQL_TABELA);
    upTabela.setTable("TBL_EXEMPLO_ITEM", {"CODIGO"});
    keyGenerator = "GEN_COD_EXEMPLO_ITEM";

    FieldGrid grid(Panel2, &qryTabela);
    edDescricao = grid.field("Descrição:", "DESCRICAO");
    edQtd = grid.field("Qtd.:", "QTD");
}

// Cod_Exemplo must be set before showing; an existing item keeps its stored CH_EXEMPLO.
void TFCadItemExemplo::FormShow() {
    TFCadSubModelo::FormShow();
    if (Inclusao) qryTabela.FieldByName("CH_EXEMPLO").setValue(Cod_Exemplo);
}

#include "CadLtExemploU.h"

#include "DbIntegerEdit.h"
#include "FieldGrid.h"

const EditorSpec& TFCadLtExemplo::Spec() {
    static const EditorSpec spec{.caption = "Cadastro de Exemplos da Lista",
                                 .screen = 951,
                                 .select = "select E.NOME, E.CODIGO, E.QTD, E.CIDADE from TBL_LT_EXEMPLO E\n"
                                           "where E.CODIGO = :cod",
                                 .table = "TBL_LT_EXEMPLO",
                                 .generator = "GEN_LT_EXEMPLO"};
    return spec;
}

TFCadLtExemplo::TFCadLtExemplo() {
    setWindowTitle(Spec().caption);
    Tag = Spec().screen;
    qryTabela.setSQL(Spec().select);
    upTabela.setTable(Spec().table, {Spec().key});
    keyGenerator = Spec().generator;

    FieldGrid grid(Panel2, &qryTabela);
    edNome = grid.field("Nome:", "NOME");
    edCodigo = grid.beside("Código:", "CODIGO");
    edQtd = grid.field<ui::DbIntegerEdit>("Qtd.:", "QTD");
    edCidade = grid.field("Cidade:", "CIDADE");
    edCodigo->link().setReadOnly(true);
}

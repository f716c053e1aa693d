/*
 * Sets up the record editor for TBL_LT_EXEMPLO: one shared spec supplies its select, table and
 * generator, and the constructor applies it before binding four inputs to columns of that select.
 */
#include "CadLtExemploU.h"

#include "DbIntegerEdit.h"
#include "FieldGrid.h"

const EditorSpec& TFCadLtExemplo::Spec() {
    static const EditorSpec spec = [] {
        EditorSpec s;
        s.caption = "Cadastro de Exemplos da Lista";
        s.screen = 951;
        s.select = "select E.NOME, E.CODIGO, E.QTD, E.CIDADE from TBL_LT_EXEMPLO E\n"
                   "where E.CODIGO = :cod";
        s.table = "TBL_LT_EXEMPLO";
        s.generator = "GEN_LT_EXEMPLO";
        return s;
    }();
    return spec;
}

TFCadLtExemplo::TFCadLtExemplo() {
    applySpec(Spec());

    FieldGrid grid(Panel2, &qryTabela);
    edNome = grid.field("Nome:", "NOME");
    edCodigo = grid.beside("Código:", "CODIGO");
    edQtd = grid.field<ui::DbIntegerEdit>("Qtd.:", "QTD");
    edCidade = grid.field("Cidade:", "CIDADE");
    // The key is displayed, but the user cannot edit it.
    edCodigo->link().setReadOnly(true);
}

/*
 * Sets up an editor for one TBL_EXEMPLO record: one shared spec supplies title, query and key,
 * then five inputs bind to query fields and a sixth stays unbound.
 */
#include "CadExemploU.h"

#include "DbCheckBox.h"
#include "FieldGrid.h"

#include <QLineEdit>

const EditorSpec& TFCadExemplo::Spec() {
    // CODIGO must stay the second selected column, because an editor whose declared key is not its
    // query's second field is refused.
    static const EditorSpec spec{"Cadastro de Exemplos",
                                 900,
                                 "select E.NOME, E.CODIGO, E.CIDADE, E.OBS, E.ATIVO from TBL_EXEMPLO E\n"
                                 "where E.CODIGO = :cod",
                                 "TBL_EXEMPLO",
                                 "CODIGO",
                                 "GEN_COD_EXEMPLO"};
    return spec;
}

TFCadExemplo::TFCadExemplo() {
    applySpec(Spec());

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

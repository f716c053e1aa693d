/*
 * Sets up an editor for one TBL_NATUREZA_OP record on top of TFCadModelo. Spec supplies the query,
 * table and key, the constructor applies it and binds the inputs to qryTabela, and the two
 * overrides adjust what the base does on state changes and inserts.
 */
#include "CadNatureza_OpU.h"

#include "DbEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"

#include <QAction>
#include <QToolButton>

// The static local is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const EditorSpec& TFCadNatureza_Op::Spec() {
    static const EditorSpec spec{
        "Cadastro de Natureza da Op.",
        103,
        "select CFOP, CODIGO, DESCRICAO, TIPO, APLICACAO, ATIVO from TBL_NATUREZA_OP\n"
        "Where CODIGO = :cod",
        "TBL_NATUREZA_OP",
        "CODIGO",
        "COD_NATUREZA_OP"};
    return spec;
}

TFCadNatureza_Op::TFCadNatureza_Op() {
    // Comes before the inputs are bound, since they refer to fields of the query described by the
    // specification.
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edDescricao = grid.field("Natureza da Operação", "DESCRICAO");
    edDescricao->link().setReadOnly(true);
    edCFOP = grid.field("CFOP", "CFOP");
    edCFOP->link().setReadOnly(true);
    // Captions and stored codes pair up by position: the second caption, \"Saída dentro Estado\",
    // stores SDE. Reorder both lists together.
    rgTipo = grid.add(QString(), new ui::DbRadioGroup(" Tipo ",
                                                      {"Entrada dentro Estado", "Saída dentro Estado",
                                                       "Entrada fora Estado", "Saída fora Estado",
                                                       "Entrada Exterior", "Saída Exterior"},
                                                      {"EDE", "SDE", "EFE", "SFE", "EEX", "SEX"}, 2));
    rgTipo->setObjectName("TIPO");
    rgTipo->bind(&qryTabela, "TIPO");
    // Shows the kind without letting the user change it, as the read-only links do for the two
    // edits above.
    rgTipo->setEnabled(false);
    mmAplicacao = grid.field<ui::DbMemo>("Aplicação", "APLICACAO");
    rgAtivo = grid.add(QString(), new ui::DbRadioGroup("Ativo", {"Ativo", "Inativo"}, {"A", "I"}, 2));
    rgAtivo->setObjectName("ATIVO");
    rgAtivo->bind(&qryTabela, "ATIVO");
    spIncluir->hide();
    spExcluir->hide();
}

// The base runs first so that whatever it does to these actions on a state change, they end up
// disabled.
void TFCadNatureza_Op::dsTabelaStateChange() {
    TFCadModelo::dsTabelaStateChange();
    acIncluir->setEnabled(false);
    acExcluir->setEnabled(false);
}

// The base sets its own values first; the key and kind assigned here then take precedence.
void TFCadNatureza_Op::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    keyField().setValue(0);
    field("TIPO").setValue("S");
}

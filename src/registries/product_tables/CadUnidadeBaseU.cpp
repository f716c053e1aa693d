/*
 * Provides the editor window for one base unit: a description and three check boxes for the
 * measures it uses. The constructor applies Spec() first, then binds the inputs to qryTabela
 * through a FieldGrid laid out on Panel2. A new row starts with all three measures off.
 */
#include "CadUnidadeBaseU.h"

#include "DbCheckBox.h"
#include "DbEdit.h"
#include "DescricaoRepetida.h"
#include "FieldGrid.h"
#include "FocusWatch.h"

#include <QLabel>

const EditorSpec& TFCadUnidadeBase::Spec() {
    static const EditorSpec spec{"Cadastro de Unidades Base",
                                 285,
                                 "select B.DESCRICAO, B.CODIGO, B.UTILIZA_COMPRIMENTO, B.UTILIZA_LARGURA,\n"
                                 "B.UTILIZA_ALTURA from TBL_UNIDADE_BASE B\nWhere B.Codigo = :cod",
                                 "TBL_UNIDADE_BASE",
                                 "CODIGO",
                                 "COD_UNIDADE_BASE"};
    return spec;
}

TFCadUnidadeBase::TFCadUnidadeBase() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edDescricao = grid.field("Descrição da Unidade", "DESCRICAO");
    grid.section(" Medidas Utilizadas para Proporção: ");
    cbComprimento = grid.field<ui::DbCheckBox>("", "UTILIZA_COMPRIMENTO");
    cbComprimento->setText("Comprimento");
    cbLargura = grid.beside<ui::DbCheckBox>("", "UTILIZA_LARGURA");
    cbLargura->setText("Largura");
    cbAltura = grid.beside<ui::DbCheckBox>("", "UTILIZA_ALTURA");
    cbAltura->setText("Altura");
    auto* aviso =
        grid.add("", new QLabel("Atenção! aconselha-se utilizar a proporção em medidas que possuam mais "
                                "de uma variável. Ex: Área e Volume"));
    aviso->setWordWrap(true);
    // Leaving the description during an edit looks its text up in TBL_UNIDADE_BASE, along with
    // this record's key; a hit warns and returns the focus to the input.
    watchFocus(edDescricao, {}, [this] {
        if (isEditing() &&
            Descricao_Repetida(ibtTabela, "TBL_UNIDADE_BASE", edDescricao->text(), keyField().Value()))
            warnAndRefocus("Unidade Base já cadastrada !", edDescricao);
    });
}

// The base handler runs first, then the three flags get "N", so a new row starts with a definite
// value in each of them instead of null.
void TFCadUnidadeBase::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    for (const char* f : {"UTILIZA_COMPRIMENTO", "UTILIZA_LARGURA", "UTILIZA_ALTURA"})
        qryTabela.FieldByName(f).setAsString("N");
}

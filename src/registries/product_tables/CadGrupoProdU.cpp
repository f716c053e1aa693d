/*
 * Sets up the product group editor from a static EditorSpec, with a read-only code and a
 * description checked for repeats on leaving the box. The check lives in a focus callback and runs
 * only while the record is being edited.
 */
#include "CadGrupoProdU.h"

#include "DbEdit.h"
#include "DescricaoRepetida.h"
#include "FieldGrid.h"
#include "FocusWatch.h"
#include "GeralU.h"

const EditorSpec& TFCadGrupoProd::Spec() {
    static const EditorSpec spec{"Cadastro de Grupos de Produtos",
                                 16,
                                 "select G.DESCRICAO, G.CODIGO from TBL_GRUPO_PROD G\nWhere G.Codigo = :cod",
                                 "TBL_GRUPO_PROD",
                                 "CODIGO",
                                 "COD_GRUPO_PROD"};
    return spec;
}

TFCadGrupoProd::TFCadGrupoProd() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    edCodigo->link().setReadOnly(true);
    edDescricao = grid.field("Descrição", "DESCRICAO");
    watchFocus(edDescricao, {}, [this] {
        // The record's own key goes along with the typed text. This callback warns and returns
        // focus, but doesn't abort anything.
        if (isEditing() &&
            Descricao_Repetida(ibtTabela, "TBL_GRUPO_PROD", edDescricao->text(), keyField().Value()))
            warnAndRefocus("Grupo já cadastrado!", edDescricao);
    });
}

/*
 * Configures the list window of base units, with the description and one column for each measure.
 * The constructor hands Spec() to the base class and then centres the three measure columns.
 */
#include "LtUnidadeBaseU.h"

const ListSpec& TFLtUnidadeBase::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Unidades Base";
        s.screen = 284;
        s.query.select = "B.*";
        s.query.from = "TBL_UNIDADE_BASE B";
        s.query.orderBy = "B.DESCRICAO";
        s.table = "TBL_UNIDADE_BASE";
        s.generator = "COD_UNIDADE_BASE";
        s.columns = {{"DESCRICAO", "Descrição da Unidade Base", SearchKind::Text, 40},
                     {"UTILIZA_COMPRIMENTO", "Comprimento?"},
                     {"UTILIZA_LARGURA", "Largura?"},
                     {"UTILIZA_ALTURA", "Altura?"}};
        s.namedColumnsOnly = true;
        s.deleteSql = "delete from TBL_UNIDADE_BASE\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadUnidadeBase";
        return s;
    }();
    return spec;
}

TFLtUnidadeBase::TFLtUnidadeBase() : TFLtModelo(Spec()) {
    // Columns are looked up by name, so these names have to stay the same as those in Spec() and
    // in the table.
    for (const char* name : {"UTILIZA_COMPRIMENTO", "UTILIZA_LARGURA", "UTILIZA_ALTURA"})
        field(name).Alignment = Qt::AlignCenter;
}

#include "LtTipoFaturaU.h"

#include "LtOSU.h"

const ListSpec& TFLtTipoFatura::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Tipos de Faturas";
        s.screen = 46;
        s.query.select = "*";
        s.query.from = "TBL_TIPO_FATURA";
        s.table = "TBL_TIPO_FATURA";
        s.key = "COD_TIPO_FATURA";
        s.generator = "GEN_COD_TIPO_FATURA";
        s.columns = {{"COD_TIPO_FATURA", "Código", SearchKind::WholeNumber, 8},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 40}};
        s.deleteSql = "delete from TBL_TIPO_FATURA\nwhere\n  COD_TIPO_FATURA = :OLD_COD_TIPO_FATURA";
        s.editorClass = "TFCadTipoFatura";
        s.filterBar = false;
        return s;
    }();
    return spec;
}

TFLtTipoFatura::TFLtTipoFatura() : TFLtModelo(Spec()) {
    field("FATURA_ABRV").Visible = false;
}

// The list is read again only after a save, a new record or a deletion, not after an unchanged closing.
TFCadModelo* TFLtTipoFatura::createEditor() {
    return TFLtOS::Editor_OS(*this, TFLtModelo::createEditor());
}

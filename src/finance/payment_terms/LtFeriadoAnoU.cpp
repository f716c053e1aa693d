#include "LtFeriadoAnoU.h"

#include "LtOSU.h"

const ListSpec& TFLtFeriadoAno::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Feriados (Ano)";
        s.screen = 276;
        s.query.select = "F.CODIGO, F.ANO";
        s.query.from = "TBL_FERIADO_ANO F";
        s.query.orderBy = "F.CODIGO DESC";
        s.table = "TBL_FERIADO_ANO";
        s.generator = "GEN_COD_FERIADO_ANO";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"ANO", "Ano", SearchKind::WholeNumber, 8}};
        s.deleteSql = "delete from TBL_FERIADO_ANO\nwhere\n  CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadFeriadoAno";
        return s;
    }();
    return spec;
}

TFLtFeriadoAno::TFLtFeriadoAno() : TFLtModelo(Spec()) {}

// The list is read again only after a save, a new record or a deletion, not after an unchanged closing.
TFCadModelo* TFLtFeriadoAno::createEditor() {
    return TFLtOS::Editor_OS(*this, TFLtModelo::createEditor());
}

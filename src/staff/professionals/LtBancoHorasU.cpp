/*
 * Lists hour-bank entries with the name of the contact behind each pay record. Cod_Func_Pgt
 * narrows the list to one record and is passed on to the editors opened from it. It must be set
 * before FormShow, where the filter is built.
 */
#include "LtBancoHorasU.h"

#include "CadModeloU.h"

namespace {
// The property's default of 0 means no record chosen, as do NULL and an invalid value.
bool umProfissional(const QVariant& v) {
    return v.isValid() && !v.isNull() && v.toLongLong() != 0;
}
} // namespace

const ListSpec& TFLtBancoHoras::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Banco de Horas";
        s.screen = 175;
        s.query.select = "B.*, C.NOME_FANTASIA AS PROFISSIONAL";
        s.query.from = "TBL_BANCOHORAS B";
        // Both joins are inner, so an entry whose pay record or contact is absent does not appear.
        s.query.joins = {"INNER JOIN TBL_FUNC_PGT F ON (F.COD_FUNC_PGT=B.CH_COD_FUNC_PGT)",
                         "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=F.CH_COD_CLIENTE)"};
        s.query.orderBy = "B.CH_COD_FUNC_PGT DESC";
        s.table = "TBL_BANCOHORAS";
        s.key = "COD_BANCOHORAS";
        // PROFISSIONAL is only an alias of the select, so its column also carries the real name,
        // C.NOME_FANTASIA.
        s.columns = {{"CH_COD_FUNC_PGT", "Código", SearchKind::Text, 8},
                     {"DT_CADASTRO", "Dt. Cadastro", SearchKind::Date, 16},
                     {"PROFISSIONAL", "Nome Profissional", SearchKind::Text, 30, "C.NOME_FANTASIA"},
                     {"QTD_HORAS_EXTRA_NORM", "Qtd. Horas Extra (Normal)", SearchKind::WholeNumber, 10},
                     {"QTD_HORAS_EXTRA_FORA", "Qtd. Horas Extra (Fora)", SearchKind::WholeNumber, 10},
                     {"DT_HORA_EXTRA", "Dt. Hora Extra", SearchKind::Date, 10},
                     {"HR_INI", "Hr. Inicial", SearchKind::None, 6},
                     {"HR_FIM", "Hr. Final", SearchKind::None, 6}};
        s.namedColumnsOnly = true;
        s.deleteSql = "delete from TBL_BANCOHORAS\nwhere\nCOD_BANCOHORAS = :OLD_COD_BANCOHORAS";
        s.editorClass = "TFCadBancoHoras";
        return s;
    }();
    return spec;
}

TFLtBancoHoras::TFLtBancoHoras() : TFLtModelo(Spec()) {}

void TFLtBancoHoras::FormShow() {
    // Assigned in both cases, so an earlier filter does not linger; code 12 gives
    // "ch_cod_func_pgt=12".
    Filtro_Fixo = umProfissional(Cod_Func_Pgt)
                      ? "ch_cod_func_pgt=" + QString::number(Cod_Func_Pgt.toLongLong())
                      : QString();
    TFLtModelo::FormShow();
}

TFCadModelo* TFLtBancoHoras::createEditor() {
    TFCadModelo* editor = TFLtModelo::createEditor();
    // Set by property name, which spares this list from knowing the editor's class.
    if (editor && umProfissional(Cod_Func_Pgt)) editor->setProperty("Cod_Func_Pgt", Cod_Func_Pgt);
    return editor;
}

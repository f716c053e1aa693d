/*
 * Describes a list over TBL_LT_VALOR as one ListSpec, built on first use and then shared. Each
 * list hands the TFLtModelo base its own copy of it, with the filter toolbar on or off. The
 * display formats come afterwards, in the constructor body, because they are set on the fields of
 * the finished base.
 */
#include "LtValoresU.h"

const ListSpec& TFLtValores::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Valores";
        s.screen = 953;
        s.query.select = "V.CODIGO, V.NOME, V.DATA, V.V1, V.V2, V.V3, V.V4, V.V5, V.V6, V.V7, V.TAXA, V.OBS";
        s.query.from = "TBL_LT_VALOR V";
        s.query.orderBy = "V.CODIGO";
        s.table = "TBL_LT_VALOR";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"NOME", "Nome", SearchKind::Text, 20},
                     {"DATA", "Data", SearchKind::Date, 10}};
        for (int i = 1; i <= 7; ++i)
            s.columns.append({"V" + QString::number(i), "Valor " + QString::number(i), SearchKind::None, 10});
        s.columns.append({"TAXA", "Taxa", SearchKind::None, 8});
        s.columns.append({"OBS", "Obs.", SearchKind::None, 20});
        return s;
    }();
    return spec;
}

namespace {

// Changes a copy, so the shared static spec stays as built.
ListSpec withFilterBar(bool filtros) {
    ListSpec s = TFLtValores::Spec();
    s.filterBar = filtros;
    return s;
}

} // namespace

TFLtValores::TFLtValores(bool filtros) : TFLtModelo(withFilterBar(filtros)) {
    for (int i = 1; i <= 7; ++i)
        field("V" + QString::number(i)).DisplayFormat = "#,###,##0.00";
    field("TAXA").DisplayFormat = "0.00";
}

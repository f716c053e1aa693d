/*
 * Describes a list window as data: one shared spec holds the query, columns, delete statement and
 * editor class, and each window hands the base list its own adjusted copy.
 */
#include "LtExemploU.h"

namespace {

ListSpec variant(int screen, const QString& caption, bool filtros) {
    // Copies the shared static, so these overrides stay with one window.
    ListSpec s = TFLtExemplo::Spec();
    s.screen = screen;
    s.caption = caption;
    s.filterBar = filtros;
    return s;
}

} // namespace

const ListSpec& TFLtExemplo::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Exemplos";
        s.screen = 950;
        s.query.select = "E.CODIGO, E.NOME, E.QTD, E.DATA, E.CIDADE, G.DESCRICAO as GRUPO";
        s.query.from = "TBL_LT_EXEMPLO E";
        s.query.joins = {"left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)"};
        // Applies only without the filter toolbar; with it, the fixed condition replaces this one,
        // so 250 test rows show instead of 125.
        s.query.where = "E.QTD < 5";
        s.query.orderBy = "E.CODIGO";
        s.table = "TBL_LT_EXEMPLO";
        s.generator = "GEN_LT_EXEMPLO";
        s.columns = {
            {"CODIGO", "Código", SearchKind::WholeNumber, 8}, {"NOME", "Nome", SearchKind::Text, 30},
            {"QTD", "Qtd.", SearchKind::WholeNumber, 6},      {"DATA", "Data", SearchKind::Date, 10},
            {"CIDADE", "Cidade", SearchKind::None, 20},       {"GRUPO", "Grupo", SearchKind::Text, 12}};
        s.deleteSql = "delete from TBL_LT_EXEMPLO\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadLtExemplo";
        return s;
    }();
    return spec;
}

TFLtExemplo::TFLtExemplo(int screen, const QString& caption, bool filtros)
    : TFLtModelo(variant(screen, caption, filtros)) {}

void TFLtExemplo::FormShow() {
    // Copied before the base handler runs, so `fixo` must be set before showing.
    Filtro_Fixo = fixo;
    TFLtModelo::FormShow();
}

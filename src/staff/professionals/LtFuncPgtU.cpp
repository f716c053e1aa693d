/*
 * Lists pay records, highest code first, each with its contact's trade name. One static
 * specification drives the base list, and the constructor then replaces the grid's columns to
 * change a single title.
 */
#include "LtFuncPgtU.h"

#include "DbGrid.h"

const ListSpec& TFLtFuncPgt::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Profissionais Pgt.";
        s.screen = 174;
        s.query.select = "F.*, C.NOME_FANTASIA";
        s.query.from = "TBL_FUNC_PGT F";
        // An inner join: a pay record without a matching contact is left out of the list.
        s.query.joins = {"INNER JOIN TBL_CLIENTE C ON (C.CODIGO=F.CH_COD_CLIENTE)"};
        s.query.orderBy = "F.COD_FUNC_PGT DESC";
        s.table = "TBL_FUNC_PGT";
        s.key = "COD_FUNC_PGT";
        s.columns = {{"COD_FUNC_PGT", "Código", SearchKind::WholeNumber, 8},
                     {"DT_CADASTRO", "Dt. Cadastro", SearchKind::Date, 16},
                     {"NOME_FANTASIA", "Nome Funcionário", SearchKind::Text, 40},
                     {"QTD_HORAS_EXTRA_FORA", "Qtd. Hr. Extra Fora (h)", SearchKind::WholeNumber, 12},
                     {"QTD_HORAS_EXTRA_NORM", "Qtd. Hr. Extra Normal (h)", SearchKind::WholeNumber, 12}};
        s.namedColumnsOnly = true;
        s.deleteSql = "delete from TBL_FUNC_PGT\nwhere\nCOD_FUNC_PGT = :OLD_COD_FUNC_PGT";
        s.editorClass = "TFCadFuncPgt";
        return s;
    }();
    return spec;
}

TFLtFuncPgt::TFLtFuncPgt() : TFLtModelo(Spec()) {
    // the name is searched as "Nome Funcionário" and titled "Nome Profissional" in the grid
    QList<ui::GridColumn> columns;
    // Follows the specification's columns in order. Only NOME_FANTASIA gets a title here, the
    // others pass an empty one; the shared specification stays unchanged, so the search keeps its
    // own caption.
    for (const ListColumn& c : Spec().columns)
        columns << ui::GridColumn{
            c.field, c.field == "NOME_FANTASIA" ? "Nome Profissional" : QString(), 0, {}, {}};
    Grid1->setColumns(columns);
}

void TFLtFuncPgt::FormShow() {
    // Cleared before the base class shows the list, so no fixed filter carries over from an
    // earlier showing.
    Filtro_Fixo.clear();
    TFLtModelo::FormShow();
}

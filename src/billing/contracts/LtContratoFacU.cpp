/*
 * Defines the list of factoring contracts and the columns of its grid. Spec gives the query, the
 * searchable columns, the delete statement and the name of the editor class. The constructor
 * passes it to TFLtModelo and then derives the grid's columns from the same list, so a column
 * added there also shows in the grid.
 */
#include "LtContratoFacU.h"

#include "DbGrid.h"
#include "Field.h"
#include "QueryTableModel.h"

const ListSpec& TFLtContratoFac::Spec() {
    // The lambda runs once, on the first call; the base class and the loop in the constructor then
    // read the same object.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Contrato Factoring";
        s.screen = 272;
        s.query.select = "CF.CODIGO, CF.DT_CADASTRO, CF.DT_VALIDADE, CF.TX_COMPRA, CF.VL_LIMITE_CREDITO, "
                         "CF.CHCONTRATANTE, C.NOME_FANTASIA, C.NOME, C.CGC, C.CPF, C.TIPOPESSOA, CF.OBS";
        s.query.from = "TBL_CONTRATO_FAC CF";
        s.query.joins = {"INNER JOIN TBL_CLIENTE C ON (C.CODIGO=CF.CHCONTRATANTE)"};
        s.query.orderBy = "CF.CODIGO DESC";
        s.table = "TBL_CONTRATO_FAC";
        s.generator = "GEN_COD_CONTRATO_FAC";
        s.columns = {{"CODIGO", "Código / Contrato", SearchKind::WholeNumber},
                     {"DT_CADASTRO", "Dt. Cadastro", SearchKind::Date},
                     {"DT_VALIDADE", "Dt. Validade", SearchKind::Date},
                     {"TX_COMPRA", "Tx. Compra", SearchKind::WholeNumber},
                     {"VL_LIMITE_CREDITO", "Vl. Limite Crédito", SearchKind::WholeNumber},
                     {"NOME", "Contratante", SearchKind::Text},
                     {"CGC", "CNPJ", SearchKind::Text},
                     {"CPF", "CPF", SearchKind::Text},
                     {"TIPOPESSOA", "Tipo Pessoa", SearchKind::Text},
                     {"OBS", "Observação", SearchKind::Text}};
        s.deleteSql = "delete from TBL_CONTRATO_FAC\nwhere\nCODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadContratoFac";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtContratoFac::TFLtContratoFac() : TFLtModelo(Spec()) {
    // the memo is searched, not shown
    QList<ui::GridColumn> columns;
    // Of the ten columns nine reach the grid, in the order of the spec, with just the field name
    // set and the remaining values left empty or 0.
    for (const ListColumn& c : Spec().columns)
        if (c.field != "OBS") columns << ui::GridColumn{c.field, {}, 0, {}, {}};
    Grid1->setColumns(columns);
    for (const char* campo : {"TX_COMPRA", "VL_LIMITE_CREDITO"})
        field(campo).DisplayFormat = "#0.00";
}

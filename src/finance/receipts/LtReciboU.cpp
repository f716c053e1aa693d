/*
 * Configures the generic list form for receipts: one ListSpec holds the query, the columns, the
 * delete statement and the editor's class name, and the constructor hands it to the base. The rest
 * adjusts two columns, clears the fixed filter on showing and marks the editor.
 */
#include "LtReciboU.h"

#include "CadModeloU.h"

const ListSpec& TFLtRecibo::Spec() {
    // Built on the first call and shared afterwards; being static, it is available before the base
    // is constructed.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Recibos";
        s.screen = kScreen;
        s.query.select =
            "R.CODIGO, R.CHCLIENTE,  R.DATA, R.DESCRICAO, R.ORIGEM, R.VALOR, R.DATA_VENC, C.NOME, "
            "R.TIPO, R.NUM_DOC";
        s.query.from = "TBL_RECIBO R";
        s.query.joins = {"INNER JOIN TBL_CLIENTE C ON (R.CHCLIENTE = C.CODIGO)"};
        s.query.orderBy = "R.CODIGO desc";
        s.table = "TBL_RECIBO";
        s.generator = "COD_RECIBO";
        using K = SearchKind;
        // NOME gives its qualified name too, as it comes from the joined table.
        s.columns = {{"CODIGO", "Código", K::WholeNumber, 8}, {"NUM_DOC", "Número", K::Text, 12},
                     {"DATA", "Data", K::Date, 10},           {"NOME", "Cliente", K::Text, 40, "C.NOME"},
                     {"ORIGEM", "Origem", K::Text, 16},       {"DATA_VENC", "Dt. Venc.", K::Date, 10},
                     {"VALOR", "Valor", K::WholeNumber, 10},  {"TIPO", "Tipo", K::Text, 4},
                     {"DESCRICAO", "Descrição", K::Text, 40}};
        s.namedColumnsOnly = true;
        s.deleteSql = "delete from TBL_RECIBO\nwhere\nCODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadRecibo";
        return s;
    }();
    return spec;
}

TFLtRecibo::TFLtRecibo() : TFLtModelo(Spec()) {
    field("VALOR").DisplayFormat = "#0.00";
    field("TIPO").Alignment = Qt::AlignHCenter;
}

void TFLtRecibo::FormShow() {
    // Emptied before the base's FormShow, so no earlier filter is in place when that runs.
    Filtro_Fixo.clear();
    TFLtModelo::FormShow();
}

TFCadModelo* TFLtRecibo::createEditor() {
    TFCadModelo* editor = TFLtModelo::createEditor();
    // Only a new receipt takes it.
    if (editor) editor->setProperty("Origem", QStringLiteral("LISTAGEM"));
    return editor;
}

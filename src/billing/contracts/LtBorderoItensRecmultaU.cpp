/*
 * Defines a list of contract items, each joined to its contract and the contract's client, for
 * looking up and not for editing. Spec describes the query, the table and the columns, and the
 * constructor hands it to TFLtModelo. Changes are shut off twice: FormShow hides and disables the
 * buttons, and the click handlers are overridden with empty bodies.
 */
#include "LtBorderoItensRecmultaU.h"

#include "Field.h"

#include <QToolButton>

const ListSpec& TFLtBorderoItensRecmulta::Spec() {
    // Built on the first call and kept until the program ends, so the reference handed to the base
    // class stays valid.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Consulta itens recompra multa e etc";
        s.screen = 283;
        s.query.select =
            "I.CODIGO, I.CHBORDERO, I.CHBORDEROITENS, I.CHCHEQUE, I.CHCOD_MOVIMENTO, "
            "I.CHCONTRATO_FAC, I.DATAPAG, I.DESCRICAO, I.DT_CADASTRO, I.DT_VENCIMENTO, I.OBS, I.PAG, "
            "I.TIPO_RD, I.TRIBUTADO, I.VL_TOTAL, C.NOME";
        s.query.from = "TBL_CONTRATO_FAC_ITENS I";
        // Both joins are inner, so an item whose contract or client is missing does not appear.
        s.query.joins = {"INNER JOIN TBL_CONTRATO_FAC CF ON (CF.CODIGO = I.CHCONTRATO_FAC)",
                         "INNER JOIN TBL_CLIENTE C ON (C.CODIGO = CF.CHCONTRATANTE)"};
        s.query.orderBy = "I.CODIGO DESC";
        s.table = "TBL_CONTRATO_FAC_ITENS";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber},
                     {"CHBORDERO", "Cod. Bordero", SearchKind::WholeNumber},
                     {"CHBORDEROITENS", "Cod. Item Bordero", SearchKind::WholeNumber},
                     {"CHCONTRATO_FAC", "Cod. Contrato", SearchKind::WholeNumber},
                     {"NOME", "Contratante", SearchKind::Text, 0, "C.NOME"},
                     {"CHCHEQUE", "Cod. Título", SearchKind::WholeNumber},
                     {"DT_CADASTRO", "Dt. Cadastro", SearchKind::Date},
                     {"DT_VENCIMENTO", "Dt. Vencimento", SearchKind::Date},
                     {"TIPO_RD", "Tipo Débito / Crédito", SearchKind::Text},
                     {"VL_TOTAL", "Vl. Total", SearchKind::WholeNumber},
                     {"TRIBUTADO", "Tributado", SearchKind::Text},
                     {"PAG", "Pag?", SearchKind::Text},
                     {"DATAPAG", "Dt. Pag.", SearchKind::Date},
                     {"CHCOD_MOVIMENTO", "Cod. Mov.", SearchKind::WholeNumber},
                     {"DESCRICAO", "Descrição", SearchKind::Text},
                     {"OBS", "Obs.", SearchKind::Text}};
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtBorderoItensRecmulta::TFLtBorderoItensRecmulta() : TFLtModelo(Spec()) {
    setObjectName("FLtBorderoItensRecmulta");
    field("VL_TOTAL").DisplayFormat = "#0.00";
}

void TFLtBorderoItensRecmulta::FormShow() {
    TFLtModelo::FormShow();
    for (QToolButton* b : {spIncluir, spEditar, spExcluir}) {
        // Hiding alone would leave an enabled button that code can still click; disabling it stops
        // that as well.
        b->hide();
        b->setEnabled(false);
    }
}

// None of the three handlers calls the base, so a request that arrives by another way than the
// buttons does nothing either.
void TFLtBorderoItensRecmulta::spIncluirClick() {}

void TFLtBorderoItensRecmulta::spEditarClick() {}

void TFLtBorderoItensRecmulta::spExcluirClick() {}

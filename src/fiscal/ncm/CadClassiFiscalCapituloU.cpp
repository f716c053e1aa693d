/*
 * Edits one NCM/SH chapter and lets the user pick the section it belongs to. Spec describes the
 * record to the base editor, the constructor binds the inputs to its fields, and qrySecao feeds
 * the section combo. That query is opened before the base shows the form and closed after the base
 * has closed it, so the combo has its list for as long as the record is on screen.
 */
#include "CadClassiFiscalCapituloU.h"

#include "CaixasLeitura.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "FieldGrid.h"
#include "ModuloU.h"

#include <QComboBox>

namespace {
// CODSECAO exists for display: section 5 reads "5 - " followed by its SECAO text, while the combo
// stores the CODIGO.
const char* const kCapituloSelectSecoes =
    "select CODIGO, NOTAS, SECAO, (cast(codigo as varchar(9)) || ' - ' || secao) as codsecao  from "
    "TBL_CLASSIF_FISCAL_SECAO\nORDER BY CODIGO";
}

const EditorSpec& TFCadClassiFiscalCapitulo::Spec() {
    static const EditorSpec spec{"Cadastro NCM/SH (Capítulo)",
                                 242,
                                 "select CAPITULO, CODIGO, NOTAS, CH_CLASSIF_FISCAL_SECAO from "
                                 "TBL_CLASSIF_FISCAL_CAPITULO\nWhere Codigo = :cod",
                                 "TBL_CLASSIF_FISCAL_CAPITULO",
                                 "CODIGO",
                                 "GEN_COD_CLASSIF_FISCAL_CAPITULO"};
    return spec;
}

TFCadClassiFiscalCapitulo::TFCadClassiFiscalCapitulo() : qrySecao(&Modulo->Conect, &ibtTabela) {
    applySpec(Spec());
    qrySecao.setSQL(kCapituloSelectSecoes);
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Num. Capítulo", "CODIGO");
    caixasSoLeitura({edCodigo});
    edCapitulo = grid.field("Desc. Capítulo", "CAPITULO");
    cbSecao = grid.field<ui::DbLookupCombo>("Seção", "CH_CLASSIF_FISCAL_SECAO");
    cbSecao->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbSecao->setMinimumContentsLength(45);
    cbSecao->setListSource(&qrySecao, "CODIGO", "CODSECAO");
    mmNotas = grid.field<ui::DbMemo>("Notas", "NOTAS");
}

void TFCadClassiFiscalCapitulo::FormShow() {
    runGuarded([this] {
        if (!qrySecao.Active()) qrySecao.Open();
    });
    TFCadModelo::FormShow();
}

void TFCadClassiFiscalCapitulo::FormClose() {
    TFCadModelo::FormClose();
    runGuarded([this] { qrySecao.Close(); });
}

void TFCadClassiFiscalCapitulo::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // Set after the base's handler, so 0 is what remains in a new record's key.
    keyField().setValue(0);
}

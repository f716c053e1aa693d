/*
 * Edits one invoice type in a single-record form: a read-only code, a name in upper case and a
 * short name for reports. The spec gives the base window its title, query, table, key and
 * generator, and the constructor then binds the boxes to the query's fields.
 */
#include "CadTipoFaturaU.h"

#include "CaixasLeitura.h"
#include "FieldGrid.h"

#include <QLabel>

const EditorSpec& TFCadTipoFatura::Spec() {
    static const EditorSpec spec{"Tipos de Faturas",
                                 47,
                                 "select DESCRICAO, COD_TIPO_FATURA, FATURA_ABRV from TBL_TIPO_FATURA \n"
                                 "where COD_TIPO_FATURA = :cod ",
                                 "TBL_TIPO_FATURA",
                                 "COD_TIPO_FATURA",
                                 "GEN_COD_TIPO_FATURA"};
    return spec;
}

TFCadTipoFatura::TFCadTipoFatura() {
    applySpec(Spec());
    recordsHistory = false;
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "COD_TIPO_FATURA");
    caixasSoLeitura({edCodigo});
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edDescricao->setCharCase(ui::DbEdit::CharCase::Upper);
    edFaturaAbrv = grid.field("Descrição Abreviada", "FATURA_ABRV");
    lbObs = grid.add(QString(), new QLabel("Obs: Descrição Abreviada para Relatórios.\n"
                                           "Ex: Nota Fiscal de Serviços  - N.F. Serv"));
    lbObs->setObjectName("lbObs");
    lbObs->setStyleSheet("color: blue;");
    // The name has no label of its own in the required-field message.
    field("DESCRICAO").Required = true;
    field("DESCRICAO").DisplayLabel = "DESCRICAO";
}

void TFCadTipoFatura::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // Set after the base handler, so that 0 is the key the new row starts with whatever the base
    // put there.
    keyField().setValue(0);
}

/*
 * Declares the editor form of a single chapter record, with a second query that supplies the
 * choices for its section.
 */
#pragma once

#include "CadModeloU.h"
#include "Query.h"

// An NCM/SH chapter: its number, description, notes and section.
class TFCadClassiFiscalCapitulo : public TFCadModelo {
    Q_OBJECT
public:
    TFCadClassiFiscalCapitulo();
    static const EditorSpec& Spec();

    ui::DbEdit* edCodigo;
    ui::DbEdit* edCapitulo;
    ui::DbMemo* mmNotas;
    ui::DbLookupCombo* cbSecao;
    // Shares the form's transaction; open only while the form is shown.
    db::Query qrySecao;

protected:
    void FormShow() override;
    void FormClose() override;
    void qryTabelaAfterInsert() override;
};

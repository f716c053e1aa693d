#pragma once

#include "CadModeloU.h"

// An NCM/SH section: its number, description and notes.
class TFCadClassiFiscalSecao : public TFCadModelo {
    Q_OBJECT
public:
    TFCadClassiFiscalSecao();
    static const EditorSpec& Spec();

    ui::DbEdit* edCodigo;
    ui::DbEdit* edSecao;
    ui::DbMemo* mmNotas;

protected:
    void qryTabelaAfterInsert() override;
};

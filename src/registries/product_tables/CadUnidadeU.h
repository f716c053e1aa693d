#pragma once

#include "CadModeloU.h"

// A unit of measure: description and abbreviation; a new unit counts 1 of itself and moves stock.
class TFCadUnidade : public TFCadModelo {
    Q_OBJECT
public:
    TFCadUnidade();
    static const EditorSpec& Spec();

    ui::DbEdit* edCodigo;
    ui::DbEdit* edDescricao;
    ui::DbEdit* edSigla;

protected:
    void qryTabelaAfterInsert() override;
};

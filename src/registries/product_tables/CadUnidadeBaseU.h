#pragma once

#include "CadModeloU.h"

// A base unit: which measures (length, width, height) a measured product's line asks for.
class TFCadUnidadeBase : public TFCadModelo {
    Q_OBJECT
public:
    TFCadUnidadeBase();
    static const EditorSpec& Spec();

    ui::DbEdit* edDescricao;
    ui::DbCheckBox* cbComprimento;
    ui::DbCheckBox* cbLargura;
    ui::DbCheckBox* cbAltura;

protected:
    void qryTabelaAfterInsert() override;
};

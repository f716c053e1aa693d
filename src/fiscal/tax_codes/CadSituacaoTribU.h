#pragma once

#include "CadModeloU.h"

namespace ui {
class DbRadioGroup;
}

// A tax situation code: the code as printed, its description and the tax it belongs to.
class TFCadSituacaoTrib : public TFCadModelo {
    Q_OBJECT
public:
    TFCadSituacaoTrib();
    static const EditorSpec& Spec();

    ui::DbEdit* edCST;
    ui::DbEdit* edDescricao;
    ui::DbRadioGroup* DBRadioGroup1;

protected:
    void qryTabelaAfterInsert() override;
};

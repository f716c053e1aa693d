#pragma once

#include "CadModeloU.h"

namespace ui {
class DbRadioGroup;
}

// An operation nature: its CFOP, description and kind come with the database; the user only annotates
// when to use it and activates or deactivates it.
class TFCadNatureza_Op : public TFCadModelo {
    Q_OBJECT
public:
    TFCadNatureza_Op();
    static const EditorSpec& Spec();

    ui::DbEdit* edDescricao;
    ui::DbEdit* edCFOP;
    ui::DbRadioGroup* rgTipo;
    ui::DbMemo* mmAplicacao;
    ui::DbRadioGroup* rgAtivo;

protected:
    void dsTabelaStateChange() override;
    void qryTabelaAfterInsert() override;
};

#pragma once

#include "CadModeloU.h"
#include "WindowSpec.h"

namespace ui {
class DbEdit;
class DbIntegerEdit;
} // namespace ui

// The record editor the example list opens, over the scratch table TBL_LT_EXEMPLO.
class TFCadLtExemplo : public TFCadModelo {
    Q_OBJECT
public:
    static const EditorSpec& Spec();
    TFCadLtExemplo();

    ui::DbEdit* edNome;
    ui::DbEdit* edCodigo;
    ui::DbIntegerEdit* edQtd;
    ui::DbEdit* edCidade;
};

#pragma once

#include "CadModeloU.h"

// A product group; a repeated description is warned about on leaving it.
class TFCadGrupoProd : public TFCadModelo {
    Q_OBJECT
public:
    TFCadGrupoProd();
    static const EditorSpec& Spec();

    ui::DbEdit* edCodigo;
    ui::DbEdit* edDescricao;
};

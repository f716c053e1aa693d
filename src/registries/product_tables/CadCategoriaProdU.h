/*
 * Declares the product category editor, whose only own field is its description.
 */
#pragma once

#include "CadModeloU.h"

// A product category.
class TFCadCategoriaProd : public TFCadModelo {
    Q_OBJECT
public:
    TFCadCategoriaProd();
    static const EditorSpec& Spec();

    ui::DbEdit* edDescricao;
};

/*
 * Declares the list window of product categories, configured by Spec().
 */
#pragma once

#include "LtModeloU.h"

// The product categories.
class TFLtCategoriaProd : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtCategoriaProd();
};

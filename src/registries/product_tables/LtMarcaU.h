/*
 * Declares the list window of product brands, configured by Spec().
 */
#pragma once

#include "LtModeloU.h"

// The product brands.
class TFLtMarca : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtMarca();
};

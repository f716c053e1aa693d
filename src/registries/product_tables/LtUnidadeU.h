#pragma once

#include "LtModeloU.h"

// The units of measure, with their base unit.
class TFLtUnidade : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtUnidade();
};

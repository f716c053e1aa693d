#pragma once

#include "LtModeloU.h"

// The base units and the measures each asks for.
class TFLtUnidadeBase : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtUnidadeBase();
};

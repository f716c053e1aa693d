#pragma once

#include "LtModeloU.h"

// The service catalogue, newest first; "Seleciona:" all, active or inactive services, inactive rows shaded.
class TFLtServico : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtServico();
};

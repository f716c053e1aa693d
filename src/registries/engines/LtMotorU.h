#pragma once

#include "LtModeloU.h"

// The engines, ordered by a clicked title only.
class TFLtMotor : public TFLtModelo {
    Q_OBJECT
public:
    TFLtMotor();
    static const ListSpec& Spec();
};

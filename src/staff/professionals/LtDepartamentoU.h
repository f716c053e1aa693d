#pragma once

#include "LtModeloU.h"

// The departments, by description.
class TFLtDepartamento : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtDepartamento();
};

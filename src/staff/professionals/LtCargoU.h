#pragma once

#include "LtModeloU.h"

// The job titles, by description.
class TFLtCargo : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtCargo();
};

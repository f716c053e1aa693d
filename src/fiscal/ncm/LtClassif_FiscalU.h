#pragma once

#include "LtModeloU.h"

// The NCM/SH codes with their chapters and sections, newest first.
class TFLtClassif_Fiscal : public TFLtModelo {
    Q_OBJECT
public:
    TFLtClassif_Fiscal();
    static const ListSpec& Spec();
};

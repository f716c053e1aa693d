#pragma once

#include "LtModeloU.h"

// The IPI tax groups with their two CST codes.
class TFLtGrupoTribIpi : public TFLtModelo {
    Q_OBJECT
public:
    TFLtGrupoTribIpi();
    static const ListSpec& Spec();
};

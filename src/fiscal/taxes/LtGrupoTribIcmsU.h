#pragma once

#include "LtModeloU.h"

// The ICMS tax groups with their origin and in-state CST.
class TFLtGrupoTribIcms : public TFLtModelo {
    Q_OBJECT
public:
    TFLtGrupoTribIcms();
    static const ListSpec& Spec();
};

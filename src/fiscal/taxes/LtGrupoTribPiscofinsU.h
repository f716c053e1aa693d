#pragma once

#include "LtModeloU.h"

// The PIS/COFINS tax groups with their four CST codes.
class TFLtGrupoTribPiscofins : public TFLtModelo {
    Q_OBJECT
public:
    TFLtGrupoTribPiscofins();
    static const ListSpec& Spec();
};

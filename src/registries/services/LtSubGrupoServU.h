#pragma once

#include "LtGrupoServU.h"

// The service sub-groups, the same list on their own table.
class TFLtSubGrupoServ : public TFLtGrupoServ {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtSubGrupoServ();
};

#pragma once

#include "CadGrupoServU.h"

// A service sub-group; sub-groups do not belong to a group and may have no description.
class TFCadSubGrupoServ : public TFCadGrupoServ {
    Q_OBJECT
public:
    TFCadSubGrupoServ();
    static const EditorSpec& Spec();
};

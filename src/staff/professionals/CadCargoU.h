#pragma once

#include "CadDescricaoStaffU.h"

// A job title of the staff: its description only.
class TFCadCargo : public TFCadDescricaoStaff {
    Q_OBJECT
public:
    TFCadCargo();
    static const EditorSpec& Spec();
};

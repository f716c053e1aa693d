#pragma once

#include "CadDescricaoStaffU.h"

// A department of the staff: its description only.
class TFCadDepartamento : public TFCadDescricaoStaff {
    Q_OBJECT
public:
    TFCadDepartamento();
    static const EditorSpec& Spec();
};

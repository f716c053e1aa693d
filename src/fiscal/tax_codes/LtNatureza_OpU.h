#pragma once

#include "ListaCodigosNacionais.h"

// The operation natures (CFOP): they are only activated, deactivated and annotated, through "Editar".
class TFLtNatureza_Op : public ListaCodigosNacionais {
    Q_OBJECT
public:
    TFLtNatureza_Op();
    static const ListSpec& Spec();
};

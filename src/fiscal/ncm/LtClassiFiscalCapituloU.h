#pragma once

#include "ListaCodigosNacionais.h"

// The NCM/SH chapters with their sections, for consultation.
class TFLtClassiFiscalCapitulo : public ListaCodigosNacionais {
    Q_OBJECT
public:
    TFLtClassiFiscalCapitulo();
    static const ListSpec& Spec();
};

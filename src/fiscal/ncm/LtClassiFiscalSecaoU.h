#pragma once

#include "ListaCodigosNacionais.h"

// The NCM/SH sections, for consultation.
class TFLtClassiFiscalSecao : public ListaCodigosNacionais {
    Q_OBJECT
public:
    TFLtClassiFiscalSecao();
    static const ListSpec& Spec();
};

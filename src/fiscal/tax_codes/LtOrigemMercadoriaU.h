#pragma once

#include "ListaCodigosNacionais.h"

// The goods origins of the NF-e layout, for consultation.
class TFLtOrigemMercadoria : public ListaCodigosNacionais {
    Q_OBJECT
public:
    TFLtOrigemMercadoria();
    static const ListSpec& Spec();
};

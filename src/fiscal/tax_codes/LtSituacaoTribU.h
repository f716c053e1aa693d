#pragma once

#include "ListaCodigosNacionais.h"

// The tax situation codes (CST and CSOSN), for consultation.
class TFLtSituacaoTrib : public ListaCodigosNacionais {
    Q_OBJECT
public:
    TFLtSituacaoTrib();
    static const ListSpec& Spec();
};

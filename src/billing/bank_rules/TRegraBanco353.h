#pragma once

#include "TRegraClasseBanco.h"

#include <QString>

// Its nosso-número digit is a text of one or two characters ("01" for 10).
class TRegraBanco353 : public TRegraClasseBanco {
public:
    VELK_REGRA_BANCO_OPERACOES
};

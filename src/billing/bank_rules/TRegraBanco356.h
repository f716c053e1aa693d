/*
 * Rule of bank 356; it keeps no state between calls.
 */
#pragma once

#include "TRegraClasseBanco.h"

#include <QString>

class TRegraBanco356 : public TRegraClasseBanco {
public:
    VELK_REGRA_BANCO_OPERACOES
};

/*
 * Rule of bank 341; it keeps no state between calls.
 */
#pragma once

#include "TRegraClasseBanco.h"

#include <QString>

class TRegraBanco341 : public TRegraClasseBanco {
public:
    VELK_REGRA_BANCO_OPERACOES
};

/*
 * Rule of bank 409; it keeps no state between calls.
 */
#pragma once

#include "TRegraClasseBanco.h"

#include <QString>

class TRegraBanco409 : public TRegraClasseBanco {
public:
    VELK_REGRA_BANCO_OPERACOES
};

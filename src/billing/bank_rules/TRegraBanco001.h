/*
 * Declares the bank 001 rule; its operations come from the shared macro.
 */
#pragma once

#include "TRegraClasseBanco.h"

#include <QChar>
#include <QString>

class TRegraBanco001 : public TRegraClasseBanco {
public:
    VELK_REGRA_BANCO_OPERACOES
};

/*
 * Declares the bank 033 rule; its operations come from the shared macro.
 */
#pragma once

#include "TRegraClasseBanco.h"

#include <QChar>
#include <QString>

class TRegraBanco033 : public TRegraClasseBanco {
public:
    VELK_REGRA_BANCO_OPERACOES
};

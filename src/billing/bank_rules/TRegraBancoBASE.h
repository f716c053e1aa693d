#pragma once

#include "TRegraClasseBanco.h"

#include <QChar>
#include <QString>

// The template of a bank rule: the generic checks, and empty texts everywhere else.
class TRegraBancoBASE : public TRegraClasseBanco {
public:
    VELK_REGRA_BANCO_OPERACOES
};

#pragma once

#include "TRegraClasseBanco.h"

#include <QChar>
#include <QString>

class TRegraBanco104 : public TRegraClasseBanco {
public:
    VELK_REGRA_BANCO_OPERACOES

private:
    QString carteira_;
    // The SIGCB number of wallet SR2 and its last part, fixed by the checks.
    QString sequencia3_;
    QString numeroSigcb_;
};

#pragma once

#include "TRegraClasseBanco.h"

#include <QString>

class TRegraBanco748 : public TRegraClasseBanco {
public:
    VELK_REGRA_BANCO_OPERACOES

private:
    // The year of the generation, read once.
    QString ano_;
    QString ano();
};

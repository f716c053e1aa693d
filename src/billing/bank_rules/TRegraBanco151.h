/*
 * Rule of bank 151, which keeps one modality character between calls.
 */
#pragma once

#include "TRegraClasseBanco.h"

#include <QChar>
#include <QString>

class TRegraBanco151 : public TRegraClasseBanco {
public:
    VELK_REGRA_BANCO_OPERACOES

private:
    QChar digitoModalidade_;
};

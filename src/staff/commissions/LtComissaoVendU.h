#pragma once

#include "LtComissaoFuncU.h"

// The salespeople's commission payments, newest first; as the employees' list.
class TFLtComissaoVend : public TFLtComissaoFunc {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtComissaoVend();
};

#pragma once

#include "LtModeloU.h"

// The factoring contracts, newest first, with their client; a contract whose client is gone is not listed.
class TFLtContratoFac : public TFLtModelo {
    Q_OBJECT
public:
    TFLtContratoFac();
    static const ListSpec& Spec();
};

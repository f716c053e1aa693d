#pragma once

#include "SpreadDialog.h"

// Spreads a purchase's amounts over its lines.
class TFCadDescCompra : public SpreadDialog {
    Q_OBJECT
public:
    TFCadDescCompra();
    static const SpreadKind& Tipo();
};

#pragma once

#include "SpreadDialog.h"

// Spreads a sale's amounts over its lines.
class TFCadDescVenda : public SpreadDialog {
    Q_OBJECT
public:
    TFCadDescVenda();
    static const SpreadKind& Tipo();
};

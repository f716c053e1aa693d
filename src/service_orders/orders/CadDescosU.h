#pragma once

#include "SpreadDialog.h"

// Spreads a service order's amounts over its lines.
class TFCadDescos : public SpreadDialog {
    Q_OBJECT
public:
    TFCadDescos();
    static const SpreadKind& Tipo();
};

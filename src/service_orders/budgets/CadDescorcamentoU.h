#pragma once

#include "SpreadDialog.h"

// Spreads a budget's amounts over its lines.
class TFCadDescorcamento : public SpreadDialog {
    Q_OBJECT
public:
    TFCadDescorcamento();
    static const SpreadKind& Tipo();
};

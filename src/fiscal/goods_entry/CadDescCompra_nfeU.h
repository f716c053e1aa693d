#pragma once

#include "SpreadDialog.h"

// Spreads a goods entry's discount, freight, insurance or other expenses over its lines: the purchase's
// table and columns, the word in Campo_Rateio.
class TFCadDescCompra_nfe : public SpreadDialog {
    Q_OBJECT
public:
    TFCadDescCompra_nfe();
};

#pragma once

#include "LtModeloU.h"

// The financial accounts with their balances, every row, read again on each activation; negative
// balances in red. "Relatório(s)" opens the balance listing.
class TFLtContasFin : public TFLtModelo {
    Q_OBJECT
public:
    TFLtContasFin();
    static const ListSpec& Spec();

protected:
    TFCadModelo* createEditor() override;
    void FormActivate() override;
    void qryPrincipalBeforeDelete() override;
};

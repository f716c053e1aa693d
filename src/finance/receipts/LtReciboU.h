#pragma once

#include "LtModeloU.h"

class TFCadModelo;

// The receipts, newest first, with their contact; "Novo" begins a receipt of the list ("LISTAGEM") and
// "Editar" opens the row's.
class TFLtRecibo : public TFLtModelo {
    Q_OBJECT
public:
    TFLtRecibo();
    static const ListSpec& Spec();
    static constexpr int kScreen = 108;

protected:
    void FormShow() override;
    TFCadModelo* createEditor() override;
};

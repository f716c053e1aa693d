#pragma once

#include "ServiceOrderPrint.h"

// The work sheet of an order for the workshop: what must be done, without any values.
class TFImpFichaExecucao : public ServiceOrderPrint {
    Q_OBJECT
public:
    explicit TFImpFichaExecucao(QWidget* parent = nullptr);

    report::Band* DetailBand1 = nullptr;
    report::SubDetail* SubPecas = nullptr;
    report::SubDetail* SubServicos = nullptr;
    report::Band* ObsBand = nullptr;
};

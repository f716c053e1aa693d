#pragma once

#include "SaleDocumentPrint.h"

// A sale or sale quote on a page: customer, product lines, totals, observations and the confirmation
// block.
class TFImpVendaConsolid : public SaleDocumentPrint {
    Q_OBJECT
public:
    explicit TFImpVendaConsolid(QWidget* parent = nullptr);

    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;
};

#pragma once

#include "SaleDocumentPrint.h"

// The sale twice on a sheet: the customer's copy, a cut line with the issuer's title, and the issuer's
// copy. The customer's copy shows the confirmation block only when asked; the issuer's always does.
class TFImpVendaConsolid2vias : public SaleDocumentPrint {
    Q_OBJECT
public:
    explicit TFImpVendaConsolid2vias(QWidget* parent = nullptr);

    report::Label* lbVia = nullptr;
    report::Label* lbTitulo2 = nullptr;
    report::Label* lbRodape2 = nullptr;
    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;
};

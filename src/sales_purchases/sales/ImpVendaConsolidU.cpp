/*
 * Prints a sale in a single copy, adding the customer block, lines and confirmation of
 * SaleDocumentPrint in printing order.
 */
#include "ImpVendaConsolidU.h"

using namespace report;

TFImpVendaConsolid::TFImpVendaConsolid(QWidget* parent) : SaleDocumentPrint(parent) {
    setObjectName("FImpVendaConsolid");
    DetailBand1 = &Qr.addBand(BandKind::Detail, 0);
    DetailBand1->setHeight(addCustomerBlock(*DetailBand1, 0.5, true));
    addLines();
    SummaryBand1 = &Qr.addBand(BandKind::Summary, 17);
    addConfirmation(*SummaryBand1, 1, true);
}

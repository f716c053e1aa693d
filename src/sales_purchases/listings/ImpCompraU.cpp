/*
 * Lays out the purchases listing and totals it as it prints: the detail band's handler counts and
 * sums the rows, the summary band's handler writes the results, and QrBeforePrint clears them for
 * the next run.
 */
#include "ImpCompraU.h"

#include "Label.h"
#include "RotinasU.h"

using namespace report;

TFImpCompra::TFImpCompra(db::Query* compras, QWidget* parent)
    : OrderReportPrint("Listagem de Compras", compras, false, parent) {
    setObjectName("FImpCompra");
    addColumns({{"Cód.", "CODIGO", 0, 14, "", false},
                {"N. Nota Fiscal", "NUM_NF", 15, 24, "", false},
                {"Fornecedor", "FORNECEDOR", 40, 62, "", false},
                {"Cond. Pag.", "CONDPAG", 103, 40, "", false},
                {"Data", "DATA", 144, 20, "dd/MM/yyyy", false},
                {"Valor", "TOTAL", 165, 25, "#0.00", true}});
    DetailBand1->setAfterPrint([this](Band&, bool printed) {
        // A row whose band was not printed stays out of both figures, so they agree with the lines
        // on paper.
        if (!printed) return;
        ++Total_Compras;
        Soma_Compras.add(money("TOTAL"));
    });
    summaryLabel(QRectF(0, 2, 32, 5), "Total de Compras");
    lbTotal = &summaryLabel(QRectF(33, 2, 20, 5), QString());
    lbTotal->setName("lbTotal");
    summaryLabel(QRectF(110, 2, 40, 5), "Soma das Compras :");
    lbSoma = &summaryLabel(QRectF(150, 1.5, 40, 6), QString(), true);
    lbSoma->setName("lbSoma");
    lbSoma->setFont(QFont("Arial", 11, QFont::Bold));
    // The totals are complete only after the last detail row, so the captions, created empty, are
    // filled here.
    SummaryBand1->setBeforePrint([this](Band&, bool&) {
        lbTotal->setCaption(QString::number(Total_Compras));
        lbSoma->setCaption(formatted(RoundN(Soma_Compras.total(), 2), "#.00"));
    });
}

void TFImpCompra::QrBeforePrint() {
    OrderReportPrint::QrBeforePrint();
    // Without this, a second run of the same form would go on from the first: 3 purchases would be
    // reported as 6.
    Total_Compras = 0;
    Soma_Compras.reset();
}

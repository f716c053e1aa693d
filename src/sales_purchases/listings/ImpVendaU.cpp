/*
 * Lays out the sales or quotes listing and totals it while printing. Each printed detail row adds
 * to a count and to a sum worked out by valorVenda, the summary band shows both, and QrBeforePrint
 * clears them before a run.
 */
#include "ImpVendaU.h"

#include "Label.h"
#include "RotinasU.h"

using namespace report;

TFImpVenda::TFImpVenda(db::Query* vendas, bool consolidada, QWidget* parent)
    : OrderReportPrint("Listagem de Vendas", vendas, false, parent) {
    setObjectName("FImpVenda");
    // The preview takes the title label as the report's title; the heading reads "Listagem de Vendas".
    const QString titulo =
        consolidada ? "Listagem de Vendas Consolidadas" : "Listagem de Orçamentos de Venda";
    lbTitulo->setCaption(titulo);
    Qr.setTitle(titulo);
    // The member is pointed at the converted band, so later uses of TitleBand1 reach the page
    // header.
    TitleBand1 = &Qr.changeBandKind(BandKind::Title, BandKind::PageHeader);

    addColumns({{"Cód.", "CODIGO", 0, 14, "", false},
                {"N. Nota Fiscal", "NUM_NF", 15, 24, "", false},
                {"Data", "DATA", 40, 18, "dd/MM/yyyy", false},
                {"Cliente", "CLIENTE", 59, 50, "", false},
                {"Vendedor", "VENDEDOR", 110, 30, "", false},
                {"Cond. Pag.", "CONDPAG", 141, 28, "", false},
                {"Valor", "TOTAL", 170, 20, "#0.00", true}});
    DetailBand1->setAfterPrint([this](Band&, bool printed) {
        if (!printed) return;
        ++Total_Vendas;
        // The column prints TOTAL but the sum needs these three fields, so the query must supply
        // all four.
        Soma_Vendas.add(valorVenda(money("VLSEM_DESC"), money("VL_DESC"), money("VL_DESC_FINAL")));
    });
    summaryLabel(QRectF(0, 2, 30, 5), "Total de Vendas");
    lbTotal = &summaryLabel(QRectF(31, 2, 20, 5), QString());
    lbTotal->setName("lbTotal");
    summaryLabel(QRectF(110, 2, 40, 5), "Soma das Vendas :");
    lbSoma = &summaryLabel(QRectF(150, 1.5, 40, 6), QString(), true);
    lbSoma->setName("lbSoma");
    lbSoma->setFont(QFont("Arial", 11, QFont::Bold));
    SummaryBand1->setBeforePrint([this](Band&, bool&) {
        lbTotal->setCaption(QString::number(Total_Vendas));
        lbSoma->setCaption(formatted(RoundN(Soma_Vendas.total(), 2), "#.00"));
    });
}

db::Money TFImpVenda::valorVenda(db::Money semDesc, db::Money desc, db::Money descFinal) {
    // Rounding comes before subtracting: 10.00 less 0.004 and 0.004 gives 10.00, where rounding
    // the difference would give 9.99.
    return RoundN(semDesc, 2) - RoundN(desc, 2) - RoundN(descFinal, 2);
}

void TFImpVenda::QrBeforePrint() {
    OrderReportPrint::QrBeforePrint();
    // Count and sum belong to one run; left standing, they would be added to by the next.
    Total_Vendas = 0;
    Soma_Vendas.reset();
}

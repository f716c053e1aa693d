/*
 * Prints, per product, the figures of service orders beside those of sales and works out three
 * profits that the query does not deliver as columns. The detail handler computes them for the
 * current row, fills the labels and adds to three sums, which the summary prints. The sums are
 * members cleared at the start of each run, so the handlers depend on that reset coming first.
 */
#include "ImpLucroProdU.h"

#include "Label.h"
#include "ReportColumns.h"
#include "ReportFigures.h"
#include "RotinasU.h"

using namespace report;

namespace {
const QString kTituloImpLucroProd = "Lucro com Produtos";
const QString kFormato = "#0.00";
} // namespace

TFImpLucroProd::TFImpLucroProd(db::Query* produtos, QWidget* parent)
    : TFImpModelo(parent), dsProdutos(produtos), produtos_(produtos) {
    setObjectName("FImpLucroProd");
    Qr.setTitle(kTituloImpLucroProd);
    Qr.setDataSource(&dsProdutos);

    // Two lines high: the group titles stand at 0.5 and the column captions below them at 5.5.
    // "Qtd.", "Custo" and "Preço" occur twice, and only the group title tells them apart.
    Band& header = Qr.addBand(BandKind::ColumnHeader, 11);
    ReportColumns::text(header, QRectF(50, 0.5, 60, 4.5), "Saídas com O.S.", 7, true);
    ReportColumns::text(header, QRectF(110, 0.5, 60, 4.5), "Saídas com Vendas", 7, true);
    DetailBand1 = &Qr.addBand(BandKind::Detail, 4.5);
    ReportColumns::add(header, 5.5, *DetailBand1,
                       {{"Nome do Produto", "PRODUTO", 0, 48},
                        {"Qtd.", "QTD_OS", 49, 12, "#0.00"},
                        {"Custo", "PR_CUSTO_OS", 62, 15, "#0.00"},
                        {"Preço", "VL_UNIT_OS", 78, 15, "#0.00"},
                        {"Qtd.", "QTD_VENDA", 110, 12, "#0.00"},
                        {"Custo", "PR_CUSTO_VENDA", 123, 15, "#0.00"},
                        {"Preço", "VL_UNIT_VENDA", 139, 15, "#0.00"}},
                       6.5);
    // The computed columns have no field, so their captions and labels are placed by hand in the
    // gaps of the list above. The order price ends at 93 and its profit takes 94 to 109; the sale
    // price ends at 154 and its profit takes 155 to 170.
    ReportColumns::number(header, QRectF(94, 5.5, 15, 4.5), 6.5, true).setCaption("Lucro");
    ReportColumns::number(header, QRectF(155, 5.5, 15, 4.5), 6.5, true).setCaption("Lucro");
    ReportColumns::number(header, QRectF(171, 5.5, 19, 4.5), 6.5, true).setCaption("  Lucro Total");
    CLucroOS = &ReportColumns::number(*DetailBand1, QRectF(94, 0.3, 15, 4), 6.5);
    CLucroVenda = &ReportColumns::number(*DetailBand1, QRectF(155, 0.3, 15, 4), 6.5);
    CLucroTotal = &ReportColumns::number(*DetailBand1, QRectF(171, 0.3, 19, 4), 6.5);
    CLucroOS->setName("CLucroOS");
    CLucroVenda->setName("CLucroVenda");
    CLucroTotal->setName("CLucroTotal");
    // Profit is price less cost of the current row; the quantities take no part. A price of 10.00
    // with a cost of 6.50 on orders gives 3.50, and 12.00 with 7.25 on sales gives 4.75, so the
    // row's total is 8.25.
    DetailBand1->setBeforePrint([this](Band&, bool&) {
        auto money = [this](const char* f) { return produtos_->FieldByName(f).AsMoney(); };
        // Rounding comes before the adding, so the total is the sum of the two profits as printed,
        // and the column sums agree with the lines above them.
        const db::Money os = RoundN(money("VL_UNIT_OS") - money("PR_CUSTO_OS"), 2);
        const db::Money venda = RoundN(money("VL_UNIT_VENDA") - money("PR_CUSTO_VENDA"), 2);
        const db::Money total = os + venda;
        CLucroOS->setCaption(ReportFigures::formatted(os, kFormato));
        CLucroVenda->setCaption(ReportFigures::formatted(venda, kFormato));
        CLucroTotal->setCaption(ReportFigures::formatted(total, kFormato));
        Soma_LucroOS += os;
        Soma_LucroVenda += venda;
        Soma_LucroTotal += total;
    });

    SummaryBand1 = &Qr.addBand(BandKind::Summary, 8);
    ReportColumns::text(*SummaryBand1, QRectF(0, 2, 60, 5), "Lucro Total --------------->", 7, true);
    lbSomaLucroOS = &ReportColumns::number(*SummaryBand1, QRectF(90, 2, 19, 5), 7, true);
    lbSomaLucroVenda = &ReportColumns::number(*SummaryBand1, QRectF(151, 2, 19, 5), 7, true);
    lbSomaLucroTotal = &ReportColumns::number(*SummaryBand1, QRectF(171, 2, 19, 5), 7, true);
    lbSomaLucroOS->setName("lbSomaLucroOS");
    lbSomaLucroVenda->setName("lbSomaLucroVenda");
    lbSomaLucroTotal->setName("lbSomaLucroTotal");
    // No rounding is needed here, since only values already rounded to two places were added.
    SummaryBand1->setBeforePrint([this](Band&, bool&) {
        lbSomaLucroOS->setCaption(ReportFigures::formatted(Soma_LucroOS, kFormato));
        lbSomaLucroVenda->setCaption(ReportFigures::formatted(Soma_LucroVenda, kFormato));
        lbSomaLucroTotal->setCaption(ReportFigures::formatted(Soma_LucroTotal, kFormato));
    });
}

// Clears the sums of an earlier run, which would otherwise be carried into this one.
void TFImpLucroProd::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    Soma_LucroOS = Soma_LucroVenda = Soma_LucroTotal = {};
}

// Sets the caption last, so it replaces whatever the base handler may have put there.
void TFImpLucroProd::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(kTituloImpLucroProd);
}

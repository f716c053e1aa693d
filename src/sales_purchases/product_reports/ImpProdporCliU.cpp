/*
 * Prints one landscape line per product sold and the sum of the line totals. The values come ready
 * from the query, and the only figure computed here is the sum, which the detail handler gathers
 * row by row and the summary shows. It is cleared before each run.
 */
#include "ImpProdporCliU.h"

#include "Label.h"
#include "ReportColumns.h"
#include "ReportFigures.h"
#include "RotinasU.h"

using namespace report;

namespace {
const QString kTituloImpProdporCli = "Listagem de Vendas de Produtos";
const char* const kValorImpProdporCli = "#,###,##0.00";
} // namespace

// The period arrives as finished text and is printed as it stands; nothing here filters the rows
// by it, so it has to match the query that was passed.
TFImpProdporCli::TFImpProdporCli(db::Query* vendas, const QString& periodo, QWidget* parent)
    : TFImpModelo(parent), dsVendas(vendas), vendas_(vendas) {
    setObjectName("FImpProdporCli");
    Qr.setTitle(kTituloImpProdporCli);
    Qr.setDataSource(&dsVendas);
    ReportColumns::landscape(*this);

    Band& header = Qr.addBand(BandKind::ColumnHeader, 11);
    lbPeriodo = &ReportColumns::text(header, QRectF(0, 0.5, 150, 5), periodo, 9, true);
    lbPeriodo->setName("lbPeriodo");
    DetailBand1 = &Qr.addBand(BandKind::Detail, 4);
    // The columns fill the width up to 277 with gaps of 1, so widening one means moving those to
    // its right. The label of the sum also ends at 277, under "Vl. Total".
    ReportColumns::add(header, 6, *DetailBand1,
                       {{"Nr Doc", "NUM_VENDA_OS", 0, 12},
                        {"Origem", "ORIGEM", 13, 10},
                        {"Data", "DATA_VENDA", 24, 15},
                        {"Cliente", "CLIENTE", 40, 45},
                        {"Produto", "PRODUTO", 86, 50},
                        {"Qtd", "QTD", 137, 10, "#0.00"},
                        {"Vl. Unit.", "PR_UNIT", 148, 14, kValorImpProdporCli},
                        {"Vl. S/Desc.", "RVLSEM_DESC", 163, 15, kValorImpProdporCli},
                        {"Vl. Desc.", "RVL_DESC", 179, 13, kValorImpProdporCli},
                        {"Vl. C/Desc.", "RVLCOM_DESC", 193, 15, kValorImpProdporCli},
                        {"Vl. Frete", "RVL_FRETE", 209, 13, kValorImpProdporCli},
                        {"Vl. Seguro", "RVL_SEGURO", 223, 13, kValorImpProdporCli},
                        {"Vl. Outras Desp.", "RVL_OUTRASDESPESAS", 237, 20, kValorImpProdporCli},
                        {"Vl. Total", "RVLTOTAL", 258, 19, kValorImpProdporCli}},
                       5.5);
    // Adds the total unrounded, before the line is drawn.
    DetailBand1->setBeforePrint(
        [this](Band&, bool&) { Soma_Vendas += vendas_->FieldByName("RVLTOTAL").AsMoney(); });

    SummaryBand1 = &Qr.addBand(BandKind::Summary, 8);
    ReportColumns::text(*SummaryBand1, QRectF(200, 2, 35, 5), "Soma das Vendas :", 8, true);
    lbSoma = &ReportColumns::number(*SummaryBand1, QRectF(237, 2, 40, 5), 8, true);
    lbSoma->setName("lbSoma");
    // Rounded once, at the end: three totals of 0.004 make 0.012 and show as 0.01, although each
    // line by itself shows 0.00.
    SummaryBand1->setBeforePrint([this](Band&, bool&) {
        lbSoma->setCaption(ReportFigures::formatted(RoundN(Soma_Vendas, 2), "#.00"));
    });
}

// Without this reset a second run would start from the sum of the first.
void TFImpProdporCli::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    Soma_Vendas = {};
}

// The caption follows the base handler, so that it has the last word on the title.
void TFImpProdporCli::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(kTituloImpProdporCli);
}

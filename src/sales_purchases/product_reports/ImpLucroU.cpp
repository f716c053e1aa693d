/*
 * Prints the movement of products in a period, with six number columns and their totals.
 * Quantities, amounts and the profit all come ready from the query; the code only adds them up.
 * The detail handler and the summary walk the same six positions, so fields, left edges, rounding
 * flags, sums and labels are tied together by index. Each run starts with the sums at zero.
 */
#include "ImpLucroU.h"

#include "Label.h"
#include "ReportColumns.h"
#include "ReportFigures.h"
#include "RotinasU.h"

using namespace report;

namespace {

const QString kTituloImpLucro = "Demonstrativo de Movimentação de Produtos";
// The position in this list is the index for kLefts, kQuantidade, Somas and lbSomas too. Index 3,
// for instance, is QTD_SAIDA, placed at 123 and added unrounded. A new or moved column must change
// in all of them, and in the detail columns below.
const char* const kCampos[] = {"QTD_ENTRADA", "VALOR_T_ENTRADA", "PRECO_COMPRA",
                               "QTD_SAIDA",   "VALOR_T_SAIDA",   "VALOR_LUCRO"};
const qreal kLefts[] = {60, 80, 101, 123, 144, 166};
// Quantities are added as they come; amounts rounded to cents.
const bool kQuantidade[] = {true, false, false, true, false, false};

} // namespace

TFImpLucro::TFImpLucro(db::Query* movimento, const QDate& inicio, const QDate& fim, QWidget* parent)
    : TFImpModelo(parent), dsMovimento(movimento), movimento_(movimento) {
    setObjectName("FImpLucro");
    Qr.setTitle(kTituloImpLucro);
    Qr.setDataSource(&dsMovimento);

    Band& header = Qr.addBand(BandKind::ColumnHeader, 16);
    // The dates are written once, at construction. An invalid date, such as the default one, gives
    // an empty string, leaving just the words around it.
    lbPeriodo = &ReportColumns::text(
        header, QRectF(0, 0.5, 120, 5),
        "Período:" + inicio.toString("dd/MM/yyyy") + " a " + fim.toString("dd/MM/yyyy"), 9, true);
    lbPeriodo->setName("lbPeriodo");
    ReportColumns::text(header, QRectF(0, 5.5, 190, 4.5),
                        "Lucro Médio = (Valor Total de Saída) - (Qtde de Saída x Custo Méd Un)", 7);
    DetailBand1 = &Qr.addBand(BandKind::Detail, 4.5);
    ReportColumns::add(header, 11, *DetailBand1,
                       {{"Nome do Produto", "NOME_PROD", 0, 58},
                        {"Qtd. Entr.", "QTD_ENTRADA", kLefts[0], 18, "#0.00"},
                        {"Vl.Total Pago", "VALOR_T_ENTRADA", kLefts[1], 20, "#0.00"},
                        {"Custo Méd Un.", "PRECO_COMPRA", kLefts[2], 21, "#0.00"},
                        {"Qtd. Saída", "QTD_SAIDA", kLefts[3], 18, "#0.00"},
                        {"Vl. Total Saída", "VALOR_T_SAIDA", kLefts[4], 20, "#0.00"},
                        {"Lucro Médio", "VALOR_LUCRO", kLefts[5], 24, "#0.00"}});
    // Rounding each amount makes the total match the printed lines: two amounts of 10.004 add up
    // to 20.00, where rounding only the sum would give 20.01.
    DetailBand1->setBeforePrint([this](Band&, bool&) {
        for (int i = 0; i < 6; ++i) {
            const db::Money v = movimento_->FieldByName(kCampos[i]).AsMoney();
            Somas[i] += kQuantidade[i] ? v : RoundN(v, 2);
        }
    });

    SummaryBand1 = &Qr.addBand(BandKind::Summary, 8);
    ReportColumns::text(*SummaryBand1, QRectF(0, 2, 60, 5), "TOTAIS ======>", 7, true);
    for (int i = 0; i < 6; ++i) {
        // A total starts 4 to the left of its column, which leaves room for longer numbers: the
        // third column covers 101 to 122 and its total 97 to 122.
        lbSomas[i] = &ReportColumns::number(
            *SummaryBand1, QRectF(kLefts[i] - 4, 2, i == 5 ? 28 : (i == 2 ? 25 : 22), 5), 7, true);
        lbSomas[i]->setName(QString("lbSoma_") + kCampos[i]);
    }
    // The rounding here matters for the quantities, which were added with all their decimals; the
    // amounts are already in cents.
    SummaryBand1->setBeforePrint([this](Band&, bool&) {
        for (int i = 0; i < 6; ++i)
            lbSomas[i]->setCaption(ReportFigures::formatted(RoundN(Somas[i], 2), "#,###,##0.00"));
    });
}

// Empties all six sums, so that running the report again does not double them.
void TFImpLucro::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    Somas.fill(db::Money());
}

void TFImpLucro::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(kTituloImpLucro);
}

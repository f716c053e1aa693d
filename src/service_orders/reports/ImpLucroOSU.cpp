/*
 * Prints the profit of each order on one line and totals the value columns below a row of labels,
 * followed by a legend. For each record the hook before the detail band works out the profits and
 * keeps them in lucro_; the hook after it adds those same figures to the sums. The summary hook
 * then turns the sums into captions. The value columns, the sums and the total labels share one
 * index order, which has to stay the same in all of them.
 */
#include "ImpLucroOSU.h"

#include "Label.h"
#include "Query.h"

using namespace report;

namespace {

const QString kValor = "#,###,##0.00";

// Left and width (mm) of the eight value columns, in the order of the sums: room for sums past ten
// million, a millimetre apart.
constexpr double kValores[8][2] = {{86, 18},  {105, 18}, {124, 18}, {143, 18},
                                   {162, 30}, {193, 18}, {212, 32}, {245, 32}};

// One entry per printed line; the length of this array also sets the height of the summary band.
const char* const kLegenda[] = {"Legenda:",
                                "- C. Prod.: Custo total de produtos.",
                                "- V. Prod.: Total de vendas de produtos.",
                                "- L. Prod.: Lucro total com produtos.",
                                "- L. Serv: Lucro total serviço",
                                "- L. Total: Lucro Total",
                                "- D.Comissão func.: Comissão dos funcionários sobre o serviço",
                                "- V.Serv: Total dos serviços",
                                "- D.Comissão Vend.: Comissão dos vendedores sobre a O.S."};

} // namespace

TFImpLucroOS::TFImpLucroOS(db::Query* ordens, QWidget* parent)
    : OrderReportPrint("Relatório de Lucro com O.S.", ordens, true, parent) {
    setObjectName("FImpLucroOS");
    const char* v = "#,###,##0.00";
    // The three columns without a field name have no value of their own in the query. Their labels
    // come back in column order, so lucros[0] is L. Prod, lucros[1] L. Serv and lucros[2] Lucro
    // Total; adding or moving such a column shifts these indexes.
    const QList<Label*> lucros =
        addColumns({{"N. O.S.", "CODIGO", 0, 12, "", false},
                    {"Data Ent.", "DATAIN", 13, 17, "dd/MM/yyyy", false},
                    {"Placa", "PLACA", 31, 17, "", false},
                    {"Cliente", "NOME", 49, 36, "", false},
                    {"C. Prod", "VLTOTALCUSTO", kValores[0][0], kValores[0][1], v, true},
                    {"V. Prod", "VLTOTAL_PROD", kValores[1][0], kValores[1][1], v, true},
                    {"L. Prod", "", kValores[2][0], kValores[2][1], v, true},
                    {"V. Serv", "VLTOTAL_SERV", kValores[3][0], kValores[3][1], v, true},
                    {"D.Comissão Func.", "VLTOTALCOMISSAO", kValores[4][0], kValores[4][1], v, true},
                    {"L. Serv", "", kValores[5][0], kValores[5][1], v, true},
                    {"D. Comissão Vend.", "VL_COMISSAO_TOTAL_VEND", kValores[6][0], kValores[6][1], v, true},
                    {"Lucro Total", "", kValores[7][0], kValores[7][1], v, true}});
    // The list is captured by value because the hook runs after the constructor's local variable
    // is gone.
    DetailBand1->setBeforePrint([this, lucros](Band&, bool&) {
        // Kept in a member so that the hook after printing adds the very figures shown on the
        // line, without working them out again.
        lucro_ =
            OrderReportFigures::lucro(money("VLTOTAL_PROD"), money("VLTOTALCUSTO"), money("VLTOTAL_SERV"),
                                      money("VLTOTALCOMISSAO"), money("VL_COMISSAO_TOTAL_VEND"));
        lucros[0]->setCaption(formatted(lucro_.produtos, kValor));
        lucros[1]->setCaption(formatted(lucro_.servicos, kValor));
        lucros[2]->setCaption(formatted(lucro_.total, kValor));
    });
    DetailBand1->setAfterPrint([this](Band&, bool printed) {
        // A line that was not printed stays out of the sums, so the totals match the lines on
        // paper.
        if (!printed) return;
        // Same order as kValores: the value at index 3, V. Serv, goes to Totais[3] and is shown by
        // lbTotais[3] under the column at 143.
        const db::Money valores[8] = {money("VLTOTALCUSTO"),
                                      money("VLTOTAL_PROD"),
                                      lucro_.produtos,
                                      money("VLTOTAL_SERV"),
                                      money("VLTOTALCOMISSAO"),
                                      lucro_.servicos,
                                      money("VL_COMISSAO_TOTAL_VEND"),
                                      lucro_.total};
        for (int i = 0; i < 8; ++i)
            Totais[i].add(valores[i]);
    });

    SummaryBand1->setHeight(8 + 4 * std::size(kLegenda));
    summaryLabel(QRectF(49, 2, 36, 5), "Totais.......:");
    for (int i = 0; i < 8; ++i) {
        // Taking left and width from kValores keeps each total under its column; the names run
        // from lbTotal1 to lbTotal8, one above the index.
        lbTotais[i] = &summaryLabel(QRectF(kValores[i][0], 2, kValores[i][1], 5), QString(), true);
        lbTotais[i]->setName(QString("lbTotal%1").arg(i + 1));
    }
    double top = 9;
    for (const char* linha : kLegenda) {
        SummaryBand1->add<Label>(QRectF(0, top, 150, 4), QString::fromUtf8(linha)).setFont(QFont("Arial", 7));
        top += 4;
    }
    SummaryBand1->setBeforePrint([this](Band&, bool&) {
        for (int i = 0; i < 8; ++i)
            lbTotais[i]->setCaption(formatted(Totais[i].total(), kValor));
    });
}

void TFImpLucroOS::QrBeforePrint() {
    OrderReportPrint::QrBeforePrint();
    // Clears the sums of an earlier run, which would otherwise be counted again.
    for (auto& t : Totais)
        t.reset();
}

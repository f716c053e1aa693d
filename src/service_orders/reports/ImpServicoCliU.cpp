/*
 * Prints the services done, one line each, with the period under the title and the sum of the line
 * totals at the end. The sum grows as detail lines are printed, is written into its label just
 * before the summary band and is cleared before each run.
 */
#include "ImpServicoCliU.h"

#include "Label.h"
#include "Query.h"

using namespace report;

TFImpServicoCli::TFImpServicoCli(db::Query* servicos, const QStringList& periodo, QWidget* parent)
    : OrderReportPrint("Listagem de Serviços Realizados (O.S.)", servicos, true, parent) {
    setObjectName("FImpServicoCli");
    // The old height is read before the band grows by 6, so the period line lands in the added
    // strip, below what the title band already holds.
    const double top = TitleBand1->height();
    TitleBand1->setHeight(top + 6);
    lbPeriodo = &TitleBand1->add<Label>(QRectF(lbTitulo->geometry().left(), top, 150, 5),
                                        periodo.size() == 2 ? "Período: " + periodo[0] + " a " + periodo[1]
                                                            : QString("Período: TODOS "));
    lbPeriodo->setName("lbPeriodo");
    lbPeriodo->setFont(QFont("Arial", 9, QFont::Bold));

    const char* v = "#,##0.00";
    addColumns({{"Data", "DT_INCLUSAO", 0, 18, "dd/MM/yyyy", false},
                {"Num O.S", "NUM_OS", 19, 15, "", false},
                {"Cliente", "NOME_CLI", 35, 60, "", false},
                {"Serviço", "NOME_SERVICO", 96, 65, "", false},
                {"Qtd", "QTD", 162, 14, v, true},
                {"Vl. Unit.", "PRECO", 177, 19, v, true},
                {"Vl. S/Desc.", "VLSEM_DESC", 197, 20, v, true},
                {"Vl. Desc.", "VL_DESC", 218, 18, v, true},
                {"Vl. C/Desc.", "VLCOM_DESC", 237, 20, v, true},
                {"Vl. Total", "VLTOTAL", 258, 19, v, true}});
    DetailBand1->setAfterPrint([this](Band&, bool printed) {
        if (printed) Soma_Servicos.add(money("VLTOTAL"));
    });
    summaryLabel(QRectF(200, 2, 37, 5), "Soma dos Serviços:");
    lbSoma = &summaryLabel(QRectF(238, 2, 39, 5), QString(), true);
    // The box ends at 238 + 39 = 277, the same right edge as the Vl. Total column (258 + 19).
    lbSoma->setName("lbSoma");
    SummaryBand1->setBeforePrint(
        [this](Band&, bool&) { lbSoma->setCaption(formatted(Soma_Servicos.total(), "#.00")); });
}

void TFImpServicoCli::QrBeforePrint() {
    OrderReportPrint::QrBeforePrint();
    // Starts each run from zero, so printing again does not double the sum.
    Soma_Servicos.reset();
}

/*
 * Prints one line per order and, while doing so, gathers the figures for the summary. The
 * constructor lays out the columns and hooks the bands: the detail hook counts and adds after a
 * line has printed, and the summary hook writes the results into its labels. QrBeforePrint clears
 * the counters.
 */
#include "ImpListOSsintU.h"

#include "Label.h"
#include "Query.h"

using namespace report;

namespace {

const QString kTotalImpListOSsint = "#.00";

} // namespace

TFImpListOSsint::TFImpListOSsint(db::Query* ordens, QWidget* parent)
    : OrderReportPrint("Listagem de O.S.", ordens, false, parent) {
    setObjectName("FImpListOSsint");
    addColumns({{"O.S.", "CODIGO", 0, 14, "", false},
                {"Data Ent.", "DATAIN", 15, 19, "dd/MM/yyyy", false},
                {"Placa", "PLACA", 35, 18, "", false},
                {"Cliente", "NOME", 54, 56, "", false},
                {"Vl. Prod.", "VLTOTAL_PROD", 111, 19, "#,##0.00", true},
                {"Vl. Serv.", "VLTOTAL_SERV", 131, 19, "#,##0.00", true},
                {"Total", "TOTAL", 151, 19, "#,##0.00", true},
                {"Dt. Pag", "DATAPAG", 172, 18, "dd/MM/yyyy", false}});
    // The payment date decides the sum, so an order falls in exactly one of the two: 100.00 with a
    // date and 50.00 with a null DATAPAG give a count of 2, 100.00 paid and 50.00 not paid.
    DetailBand1->setAfterPrint([this, ordens](Band&, bool printed) {
        if (!printed) return;
        ++Qtde_OS;
        const db::Money total = ordens->FieldByName("TOTAL").AsMoney();
        if (ordens->FieldByName("DATAPAG").IsNull())
            Total_Nao_Pago.add(total);
        else
            Total_Pago.add(total);
    });

    summaryLabel(QRectF(0, 2, 22, 5), "Total de OS:");
    lbQtde = &summaryLabel(QRectF(22, 2, 15, 5), "0");
    lbQtde->setName("lbQtde");
    summaryLabel(QRectF(45, 2, 22, 5), "Total Pago:");
    lbTotalPago = &summaryLabel(QRectF(67, 2, 30, 5), QString());
    lbTotalPago->setName("lbTotalPago");
    summaryLabel(QRectF(105, 2, 28, 5), "Total Não Pago:");
    lbTotalNaoPago = &summaryLabel(QRectF(133, 2, 30, 5), QString());
    lbTotalNaoPago->setName("lbTotalNaoPago");
    // The captions are set here because the sums are still empty when the constructor creates the
    // labels.
    SummaryBand1->setBeforePrint([this](Band&, bool&) {
        lbQtde->setCaption(QString::number(Qtde_OS));
        lbTotalPago->setCaption(formatted(Total_Pago.total(), kTotalImpListOSsint));
        lbTotalNaoPago->setCaption(formatted(Total_Nao_Pago.total(), kTotalImpListOSsint));
    });
}

void TFImpListOSsint::QrBeforePrint() {
    OrderReportPrint::QrBeforePrint();
    // Without these resets a second run of the same object would add to the figures of the first.
    Qtde_OS = 0;
    Total_Pago.reset();
    Total_Nao_Pago.reset();
}

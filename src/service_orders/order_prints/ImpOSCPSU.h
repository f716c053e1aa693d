#pragma once

#include "ServiceOrderPrint.h"

// The order with its parts and services, one copy: customer and vehicle, parts with their subtotals,
// services with theirs, totals, the observations when there are any and the signature block.
class TFImpOSCPS : public ServiceOrderPrint {
    Q_OBJECT
public:
    explicit TFImpOSCPS(QWidget* parent = nullptr);

    // Height of one line of the order's observations.
    static constexpr qreal kObsLinha = 16 * 25.4 / 96;

    report::Band* DetailBand1 = nullptr;   // customer and vehicle
    report::SubDetail* SubPecas = nullptr; // parts header, rows and subtotal
    report::SubDetail* SubServicos = nullptr;
    report::Band* TotaisBand = nullptr;
    report::Band* ObsBand = nullptr;
    report::Band* AssinaturaBand = nullptr;
    report::Label* lbObsOS = nullptr;
    report::QueryDataField* qrObs = nullptr;

    // "Somente com Serviços": no parts header, rows nor subtotal.
    void Somente_Servicos();

protected:
    void QrBeforePrint() override;

private:
    void ObsBandBeforePrint(bool& printBand);
    QString obsOS_;
    std::array<report::ReportItem*, 2> condicao_{}; // "Condição de Pagto:" and its value, under the memo
};

#pragma once

#include "ServiceOrderPrint.h"

// The customer's copy of one budget: vehicle and customer, parts and services (their headers and footers
// also without lines), the totals, the validity and payment condition, the observations and the signature
// block. The opener sets Cod_Orcamento.
class TFImpOrcamento : public ServiceOrderPrint {
    Q_OBJECT
    Q_PROPERTY(int Cod_Orcamento MEMBER Cod_Orcamento)
public:
    explicit TFImpOrcamento(QWidget* parent = nullptr);

    int Cod_Orcamento = 0;

    // Height of one line of the budget's observations.
    static constexpr qreal kObsLinha = 16 * 25.4 / 96;

    report::Band* DetailBand1 = nullptr;       // vehicle and customer
    report::SubDetail* QRSubDetail1 = nullptr; // parts
    report::SubDetail* QRSubDetail2 = nullptr; // services
    report::Band* qrResumo = nullptr;
    report::Band* qrValidade = nullptr;
    report::Band* qrObservacao = nullptr;
    report::Band* qrAssinatura = nullptr;
    report::Label* lbValidade = nullptr;
    report::Label* lbObsOrc = nullptr;
    report::QueryDataField* qrObs = nullptr;

protected:
    void QrBeforePrint() override;

private:
    void qrValidadeBeforePrint(bool& printBand);
    void qrObservacaoBeforePrint(bool& printBand);
    QString obsOrc_;
};

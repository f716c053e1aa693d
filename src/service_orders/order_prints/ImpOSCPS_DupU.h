#pragma once

#include "ServiceOrderPrint.h"

#include <memory>

// The order with its parts and services in two copies on one report: the customer's copy, the footer
// text between the copies when it is set, then the issuer's copy with its own header. Neither copy
// prints the order's observations nor the signature block.
class TFImpOSCPS_Dup : public ServiceOrderPrint {
    Q_OBJECT
public:
    explicit TFImpOSCPS_Dup(QWidget* parent = nullptr);
    ~TFImpOSCPS_Dup() override;

    report::Label* lbVia = nullptr; // "Via do Cliente"
    report::Band* EmitenteBand = nullptr;
    report::Label* lbTituloEmitente = nullptr;
    report::Band* DetailBand1 = nullptr;
    report::SubDetail* SubPecas = nullptr;
    report::SubDetail* SubServicos = nullptr;
    report::Band* FechamentoBand = nullptr;
    report::Band* RodapeViaBand = nullptr;
    report::Label* lbRodapeVia = nullptr;

    // "Somente com Serviços": no parts header nor rows in either copy.
    void Somente_Servicos();

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    std::unique_ptr<report::ReportDataSource> vias_;
};

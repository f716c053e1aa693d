#pragma once

#include "CartaBoletoTextos.h"
#include "ImpModeloU.h"
#include "MemoryDataSource.h"

class TQRRotuloGirado;
namespace report {
class Label;
} // namespace report

// The postal return receipt ("AR") that goes with the registered letter of a title: one framed band laid
// out like the post office's form, the title's issuer as recipient and the company as return address.
class TFImpArcorreios : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpArcorreios(QWidget* parent = nullptr);

    void prepara(const carta_boleto::Dados& dados);

    // The envelope drawn in the receipt's header.
    static QImage figura();

    report::MemoryDataSource dsAr;
    report::Band* DetailBand1 = nullptr;
    report::Label* lbConteudo = nullptr;
    TQRRotuloGirado* lbCola = nullptr;

protected:
    void QrBeforePrint() override;

private:
    carta_boleto::Dados dados_;
    // The two addresses' lines as they print.
    QString destinatario_, enderecoCob_, bairroCob_, cepCob_, cidadeCob_, cidadeEmpresa_;
};

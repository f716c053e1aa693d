#pragma once

#include "CartaBoletoTextos.h"
#include "ImpModeloU.h"
#include "MemoryDataSource.h"

namespace report {
class Label;
} // namespace report

// The letter to a title's debtor: the contracted factoring company now collects the title and the slips
// are enclosed. A4 portrait with the company header; the detail texts are worked out as it prints.
class TFImpCartaBoleto : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpCartaBoleto(QWidget* parent = nullptr);

    // The title, its installments and the parties, and the letter's mode.
    void prepara(const carta_boleto::Dados& dados, carta_boleto::TipoCarta tipo);

    report::MemoryDataSource dsCarta;
    report::Band* GroupHeaderBand1 = nullptr;
    report::Band* DetailBand1 = nullptr;
    report::Band* GroupFooterBand1 = nullptr;
    report::Label* lbAssunto = nullptr;
    report::Label* lbParagrafo = nullptr;
    report::Label* lbCabecalho = nullptr;
    report::Label* lbNumeros = nullptr;
    report::Label* lbVencimentos = nullptr;
    report::Label* lbValores = nullptr;
    report::Label* lbLocalData = nullptr;
    report::Label* lbDtVencimento = nullptr;
    report::Label* lbNumeroNf = nullptr;
    report::Label* lbId = nullptr;

protected:
    void QrBeforePrint() override;
    void QrPreview() override;

private:
    carta_boleto::Dados dados_;
    // The parties' names and the mailing address as they print.
    QString emitente_, enderecoCob_, bairroCob_, cepCob_, cidadeCob_, numeroNf_, cliente_, cgcCliente_,
        representante_, contratada_;
    carta_boleto::TipoCarta tipo_ = carta_boleto::TipoCarta::Individual;
};

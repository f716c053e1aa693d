#pragma once

#include "ImpModeloU.h"

#include <functional>

class TFCadComissaoFunc;

// The contact block under a commission payment's title: name, phones, address and document.
struct CommissionContactBlock {
    // The texts as they print.
    QString nome, fones, endereco, bairro, cidade, uf, cep, documento;
    // Adds the block below the band's contents, captioned `rotulo` ("Vendedor:"); it grows with its texts.
    void monta(report::Band& band, const QString& rotulo);
    // Fills the block from the payment record's columns.
    void preenche(const std::function<QString(const QString&)>& valor);
};

// The printed commission payment: the employee, the tied rows, the total, the condition, the
// observation and the receipt lines. It reads the editor's record and tied rows.
class TFImpComissaoFunc : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpComissaoFunc(TFCadComissaoFunc* editor = nullptr, QWidget* parent = nullptr);

    static const QString kRecibo3;

    report::QueryDataSource dsServicos;
    report::Label* lbTotal = nullptr;
    report::Label* lbCondPag = nullptr;
    report::Label* lbObs = nullptr;
    report::Band* DetailBand1 = nullptr;

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    QString valor(const QString& campo) const;
    TFCadComissaoFunc* editor_;
    CommissionContactBlock contato_;
};

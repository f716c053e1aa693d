#pragma once

#include "ImpComissaoFuncU.h"
#include "ImpModeloU.h"
#include "QueryDataSource.h"

class TFCadComissaoVend;

// The printed salesperson payment: the contact, the tied sale rows and order rows each in its section
// with its total, the totals line, the condition, the observation and the receipt lines. It reads the
// editor's record and both pages' rows.
class TFImpComissaoVend : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpComissaoVend(TFCadComissaoVend* editor = nullptr, QWidget* parent = nullptr);

    report::QueryDataSource dsPagamento;
    report::QueryDataSource dsVendas;
    report::QueryDataSource dsOS;
    CommissionContactBlock contato;
    report::Label* lbTotalVendas = nullptr;
    report::Label* lbTotalOS = nullptr;
    report::Label* lbSomaVendas = nullptr;
    report::Label* lbSomaOS = nullptr;
    report::Label* lbTotal = nullptr;
    report::Label* lbCondPag = nullptr;
    report::Label* lbObs = nullptr;

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    QString valor(const QString& campo) const;
    QString soma(const QString& campo) const;
    TFCadComissaoVend* editor_;
};

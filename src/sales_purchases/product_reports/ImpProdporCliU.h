#pragma once

#include "ImpModeloU.h"

// The printed products sold per customer: one line per sold line and the sum of the totals.
class TFImpProdporCli : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpProdporCli(db::Query* vendas = nullptr, const QString& periodo = {},
                             QWidget* parent = nullptr);

    report::QueryDataSource dsVendas;
    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;
    report::Label* lbPeriodo = nullptr;
    report::Label* lbSoma = nullptr;
    db::Money Soma_Vendas;

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    db::Query* vendas_;
};

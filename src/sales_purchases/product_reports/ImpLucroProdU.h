#pragma once

#include "ImpModeloU.h"

// The printed profit with products: per product its order and sale exits with costs, prices and profits,
// and the sums of the three profit columns.
class TFImpLucroProd : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpLucroProd(db::Query* produtos = nullptr, QWidget* parent = nullptr);

    report::QueryDataSource dsProdutos;
    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;
    report::Label* CLucroOS = nullptr;
    report::Label* CLucroVenda = nullptr;
    report::Label* CLucroTotal = nullptr;
    report::Label* lbSomaLucroOS = nullptr;
    report::Label* lbSomaLucroVenda = nullptr;
    report::Label* lbSomaLucroTotal = nullptr;
    db::Money Soma_LucroOS, Soma_LucroVenda, Soma_LucroTotal;

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    db::Query* produtos_;
};

#pragma once

#include "ImpModeloU.h"
#include "ReportColumns.h"

// The printed product list (retail and wholesale prices, or one of them): one line per product of the
// filter dialog's query and the number of products printed.
class TFImpProdutos : public TFImpModelo {
    Q_OBJECT
public:
    // `produtos` is the dialog's open query; it stays the dialog's.
    explicit TFImpProdutos(db::Query* produtos = nullptr, QWidget* parent = nullptr);

    report::QueryDataSource dsProdutos;
    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;
    report::Label* lbTotal = nullptr;
    int Qtde_Produtos = 0;

protected:
    enum class Precos { Ambos, Varejo, Atacado };
    TFImpProdutos(db::Query* produtos, Precos precos, const QString& titulo, QWidget* parent);
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    QString titulo_;
};

class TFImpProdutosVarejo : public TFImpProdutos {
    Q_OBJECT
public:
    explicit TFImpProdutosVarejo(db::Query* produtos = nullptr, QWidget* parent = nullptr);
};

class TFImpProdutosAtacado : public TFImpProdutos {
    Q_OBJECT
public:
    explicit TFImpProdutosAtacado(db::Query* produtos = nullptr, QWidget* parent = nullptr);
};

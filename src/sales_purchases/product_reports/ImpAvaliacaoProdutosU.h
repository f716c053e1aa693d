/*
 * Holds the state of one valuation report: the borrowed query, the labels that its handlers
 * refill, and the totals. The labels belong to the bands' layout and are set by the constructor,
 * while the count and the sums are valid only after a run has passed its detail rows.
 */
#pragma once

#include "ImpModeloU.h"
#include "ReportFigures.h"

// The printed stock valuation: each product's stock at retail, wholesale and purchase prices, their
// sums and the two profits.
class TFImpAvaliacaoProdutos : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpAvaliacaoProdutos(db::Query* produtos = nullptr, QWidget* parent = nullptr);

    report::QueryDataSource dsProdutos;
    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;
    report::Label* lbEstVarejo = nullptr;
    report::Label* lbEstAtacado = nullptr;
    report::Label* lbEstCompra = nullptr;
    report::Label* lbTotal = nullptr;
    report::Label* lbSomaVarejo = nullptr;
    report::Label* lbSomaAtacado = nullptr;
    report::Label* lbSomaCompra = nullptr;
    report::Label* lbLucroVarejo = nullptr;
    report::Label* lbLucroAtacado = nullptr;
    int Qtde_Produtos = 0;
    ReportFigures::StockValuation Somas;

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    // The same query that dsProdutos wraps, kept to read the current row's fields in the detail
    // handler. The class does not delete it.
    db::Query* produtos_;
};

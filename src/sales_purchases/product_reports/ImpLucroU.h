#pragma once

#include "ImpModeloU.h"

#include <QDate>

#include <array>

// The printed product movement: one line per product of LUCRO_PRODUTO and the column totals.
class TFImpLucro : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpLucro(db::Query* movimento = nullptr, const QDate& inicio = {}, const QDate& fim = {},
                        QWidget* parent = nullptr);

    report::QueryDataSource dsMovimento;
    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;
    report::Label* lbPeriodo = nullptr;
    // The six number columns' sums and their labels, left to right.
    std::array<db::Money, 6> Somas{};
    std::array<report::Label*, 6> lbSomas{};

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    db::Query* movimento_;
};

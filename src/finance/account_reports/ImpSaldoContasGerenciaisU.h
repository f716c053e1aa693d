#pragma once

#include "ImpModeloU.h"

// The printed balance listing: a block per account with its name, branch, number, settled and
// projected balances and a line of other information. No totals.
class TFImpSaldoContasGerenciais : public TFImpModelo {
    Q_OBJECT
public:
    // `contas` is the dialog's open query; the dates as typed in the dialog.
    TFImpSaldoContasGerenciais(db::Query* contas, const QString& saldoPrevisto, const QString& saldoBancario,
                               QWidget* parent = nullptr);

    report::QueryDataSource dsContas;
    report::Band* DetailBand1 = nullptr;
    report::Label* lbSaldo = nullptr;
    report::Label* lbSaldoPrevisto = nullptr;

protected:
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    db::Query* contas_;
};

#pragma once

#include "ImpModeloU.h"
#include "MemoryDataSource.h"

class TFRelFluxodeCaixa;

// The printed cash flow: one row per installment with its entry or exit and the running balance, which
// starts again from the opening balance at every pass; "Saldo Atual" closes it, and the balances of every
// account follow when asked for. `comConta` adds the account column (landscape); without it the page is
// portrait and a dotted line marks each change of due date.
class ImpFluxoCaixa : public TFImpModelo {
    Q_OBJECT
public:
    ImpFluxoCaixa(TFRelFluxodeCaixa* dialogo, bool comConta, QWidget* parent);

    // The dialog's rows with each one's entry, exit and balance, and whether its due date differs from
    // the row before; gives the final balance.
    static db::Money preenche(db::Query& linhas, db::Money saldoAnterior, report::MemoryDataSource& destino);

    report::MemoryDataSource dsFluxo;
    report::Label* lbSaldoAtual = nullptr;
    report::Label* lbQuebra = nullptr;

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    TFRelFluxodeCaixa* dialogo_;
    bool todos_; // the situation "Todos": no balances
    QString titulo_;
};

class TFImpFluxodeCaixa : public ImpFluxoCaixa {
    Q_OBJECT
public:
    explicit TFImpFluxodeCaixa(TFRelFluxodeCaixa* dialogo = nullptr, QWidget* parent = nullptr)
        : ImpFluxoCaixa(dialogo, true, parent) {
        setObjectName("FImpFluxodeCaixa");
    }
};

class TFImpFluxodeCaixa2 : public ImpFluxoCaixa {
    Q_OBJECT
public:
    explicit TFImpFluxodeCaixa2(TFRelFluxodeCaixa* dialogo = nullptr, QWidget* parent = nullptr)
        : ImpFluxoCaixa(dialogo, false, parent) {
        setObjectName("FImpFluxodeCaixa2");
    }
};

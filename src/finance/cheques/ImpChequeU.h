#pragma once

#include "ImpModeloU.h"
#include "MemoryDataSource.h"
#include "SituacaoCheque.h"

// The printed cheques listing: one line per title with its origin, then the totals per state and the
// legend of the codes.
class TFImpCheque : public TFImpModelo {
    Q_OBJECT
public:
    // `titulos` is the dialog's open query.
    explicit TFImpCheque(db::Query* titulos = nullptr, QWidget* parent = nullptr);

    // The query's rows as printed, adding each value to the total of its state.
    static void preenche(db::Query& titulos, report::MemoryDataSource& destino, TotaisCheque& totais);

    report::MemoryDataSource dsCheques;
    TotaisCheque Totais;
    report::Label* lbTotalSF = nullptr;
    report::Label* lbTotalPD = nullptr;
    report::Label* lbTotalOK = nullptr;
    report::Label* lbTotalRP = nullptr;

protected:
    void FormShow() override;
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    void mostraTotais();
    db::Query* titulos_;
};

#pragma once

#include "ImpModeloU.h"
#include "MemoryDataSource.h"

// The printed cash book: each day with its opening balance, inflows, outflows and balance and, unless
// synthetic, the day's lines under their heading.
class TFImpCaixa : public TFImpModelo {
    Q_OBJECT
public:
    // `linhas` is the dialog's open query of the period's lines joined to their sheets.
    explicit TFImpCaixa(db::Query* linhas = nullptr, bool sintetico = true, QWidget* parent = nullptr);

    bool Sintetico = true;

    // The query's rows with each day's balance, as the print walks them.
    static void preenche(db::Query& linhas, report::MemoryDataSource& destino);

    report::MemoryDataSource dsCaixa;
    report::Band* DetailBand1 = nullptr;
    report::Band* GrupoDia = nullptr;
    report::Band* CabecalhoLinhas = nullptr;

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    db::Query* linhas_;
};

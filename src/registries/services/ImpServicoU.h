#pragma once

#include "ImpModeloU.h"

#include "QueryDataSource.h"

// The printed service catalogue: one line per service of the report dialog's query and the count of
// lines printed in each run.
class TFImpServico : public TFImpModelo {
    Q_OBJECT
public:
    // `servicos` is the dialog's open query; it stays the dialog's.
    explicit TFImpServico(db::Query* servicos = nullptr, QWidget* parent = nullptr);

    report::QueryDataSource dsServicos;
    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;
    report::Label* lbTotal = nullptr;
    int Qtde_Servicos = 0;

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;
};

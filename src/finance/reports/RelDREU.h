#pragma once

#include "DemonstrativoResultado.h"
#include "ImpModeloU.h"
#include "RelModeloU.h"

class QLineEdit;

// The income statement's period: "OK" previews the financial groups of the period in their four blocks
// (transfers between accounts left out) with the result lines.
class TFRelDemoResultado : public TFRelModelo {
    Q_OBJECT
public:
    TFRelDemoResultado();
    static constexpr int kScreen = 233;

    QLineEdit* edDataInicial;
    QLineEdit* edDataFinal;

    void spOkClick() override;

protected:
    void FormShow() override;
};

// The printed income statement: a band per block with its total and "100,00", its groups with their
// share, and the four result lines from the block totals printed in this pass.
class TFImpDemoResultadoU : public TFImpModelo {
    Q_OBJECT
public:
    // `grupos` is the dialog's open query; the dates as typed.
    TFImpDemoResultadoU(db::Query* grupos, const QString& inicio, const QString& fim,
                        QWidget* parent = nullptr);

    report::QueryDataSource dsGrupos;
    DemonstrativoResultado Totais; // the block totals seen in the current pass

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    db::Query* grupos_;
};

#pragma once

#include "ImpModeloU.h"

// The printed chart of accounts: a band per financial group with its entries' code, name and kind.
class TFImpContas : public TFImpModelo {
    Q_OBJECT
public:
    // `contas` is the dialog's open query; `grupo` the chosen group's name, empty for every group.
    explicit TFImpContas(db::Query* contas = nullptr, const QString& grupo = QString(),
                         QWidget* parent = nullptr);

    // The kind of a group type: "DESPESA", "RECEITA" or "INVESTIMENTO".
    static QString C_Tipo(const QString& tipo);

    report::QueryDataSource dsContas;
    report::Label* lbGrupo = nullptr;
    report::Label* lbTipo = nullptr;
    report::Band* DetailBand1 = nullptr;

protected:
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    db::Query* contas_;
};

#pragma once

#include "ContratoFacAberto.h"
#include "ImpModeloU.h"
#include "MemoryDataSource.h"

namespace report {
class Label;
} // namespace report

// A factoring contract's titles with its miscellaneous debits and credits and their summary, for one
// flavour; everything it prints was read and added before the layout.
class TFImpContratoFacAberto : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpContratoFacAberto(QWidget* parent = nullptr);

    // The data to print and its flavour.
    void prepara(const ContratoFacAberto& dados, ContratoFacAberto::Tipo tipo);

    report::MemoryDataSource dsContrato;
    report::MemoryDataSource dsItens;
    report::MemoryDataSource dsTitulos;
    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;
    report::Label* lbTotalDebitos = nullptr;
    report::Label* lbTotalCreditos = nullptr;
    report::Label* lbTotalTitulos = nullptr;
    report::Label* lbResumoTitulos = nullptr;
    report::Label* lbResumoDebitos = nullptr;
    report::Label* lbResumoCreditos = nullptr;
    report::Label* lbLegendaTotal = nullptr;
    report::Label* lbResumoTotal = nullptr;

protected:
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    QString titulo_;
};

#pragma once

#include "ImpModeloU.h"
#include "MemoryDataSource.h"

// Address labels on Letter sheets of two columns of ten 25.4 mm labels, filled down the first column and
// then down the second; no company header or footer.
class TFImpEtiquetaContato : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpEtiquetaContato(db::Query* contatos = nullptr);

    static constexpr const char* Titulo = "Etiquetas de Endereçamento";
    static constexpr int kLinhas = 10;      // labels down a column
    static constexpr double kAltura = 25.4; // of a label, mm
    static constexpr double kColuna = 97.0; // width of a column, mm
    static constexpr double kEntre = 5.2;   // between the columns, mm

    // The label sheet: Letter, portrait, the labels' margins.
    static void applyPage(report::PageSetup& page);

    db::Query* contatos;
    // One row a sheet line: the four lines of its left and right labels.
    report::MemoryDataSource dsEtiquetas;

protected:
    void QrPreview() override;
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;
};

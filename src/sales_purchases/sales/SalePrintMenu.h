#pragma once

#include <QObject>

class TFCadVenda;

// The sale's "Imprimir" button and its menu: the sale saved, then its prints opened by name with the
// sale's key, its kind, its first salesperson and the authorisation flag; the text receipts and the
// dot-matrix page, hidden.
class SalePrintMenu : public QObject {
    Q_OBJECT
public:
    // Builds the editor's sbImprimir, beside the record buttons, and its menu pmImprimir.
    explicit SalePrintMenu(TFCadVenda& venda);

    void sbImprimirClick();

private:
    TFCadVenda& venda_;
};

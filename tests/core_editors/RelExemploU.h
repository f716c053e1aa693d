#pragma once

#include "RelModeloU.h"

class QLineEdit;

// A report dialog: a name filter and a barcode input; OK runs qryPrincipal.
class TFRelExemplo : public TFRelModelo {
    Q_OBJECT
public:
    TFRelExemplo();

    QLineEdit* edNome;
    QLineEdit* edBarras;
    int Linhas = -1; // rows found by the last OK

    void spOkClick() override;
};

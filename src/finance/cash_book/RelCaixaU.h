#pragma once

#include "RelModeloU.h"

class QLineEdit;
class RadioChoice;

// The daily cash report's choices: the period and the kind (one line per day, or the days with their
// lines); "OK" previews the days of the period that have lines.
class TFRelCaixa : public TFRelModelo {
    Q_OBJECT
public:
    TFRelCaixa();
    static constexpr int kScreen = 61;

    QLineEdit* edDataInicio;
    QLineEdit* edDataFinal;
    RadioChoice* rgTipo; // "Sintético", "Analítico"

    void spOkClick() override;
    void spCancelaClick() override;

protected:
    void FormShow() override;
};

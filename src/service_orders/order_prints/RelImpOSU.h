#pragma once

#include "RelModeloU.h"

class QLineEdit;
class RadioChoice;

// Prints an order by its number, on an ordinary printer with or without its parts and services. The
// window stays open for the next number.
class TFRelImpOS : public TFRelModelo {
    Q_OBJECT
public:
    TFRelImpOS();
    static constexpr int kScreen = 56;

    RadioChoice* rgImpressora; // "Matricial", "A Jato"
    RadioChoice* rgRelatorio;  // "Com Peças e Serv.", "Sem Peças e Serv."
    QLineEdit* edNumero;

    void spOkClick() override;
};

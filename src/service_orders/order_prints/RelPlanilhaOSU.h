#pragma once

#include "RelModeloU.h"

class QSpinBox;
class RadioChoice;

// "Imprimir O.S. para Anotações": its choices only; "OK" prints nothing.
class TFRelPlanilhaOS : public TFRelModelo {
    Q_OBJECT
public:
    TFRelPlanilhaOS();
    static constexpr int kScreen = 54;

    RadioChoice* rgImpressao; // "Matricial" (chosen), "A Jato" (disabled)
    QSpinBox* edCopias;
};

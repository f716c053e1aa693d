#pragma once

#include "CadBasicoModeloU.h"

class QLineEdit;

// A basic dialog with two plain inputs.
class TFCadBasicoExemplo : public TFCadBasicoModelo {
    Q_OBJECT
public:
    TFCadBasicoExemplo();

    QLineEdit* edPrimeiro;
    QLineEdit* edSegundo;
};

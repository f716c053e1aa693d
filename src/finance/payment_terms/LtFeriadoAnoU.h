#pragma once

#include "LtModeloU.h"

// The years of the holiday calendar, newest code first.
class TFLtFeriadoAno : public TFLtModelo {
    Q_OBJECT
public:
    TFLtFeriadoAno();
    static const ListSpec& Spec();

protected:
    TFCadModelo* createEditor() override;
};

#pragma once

#include "LtModeloU.h"

// The bank slips, newest first, with their total; a new slip needs a slip configuration.
class TFLtBoleto : public TFLtModelo {
    Q_OBJECT
public:
    TFLtBoleto();
    static const ListSpec& Spec();

protected:
    void spIncluirClick() override;
    TFCadModelo* createEditor() override;
};

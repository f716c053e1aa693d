#pragma once

#include "LtModeloU.h"

// The employees' commission payments, newest first; paid ones on the light 3-D colour.
class TFLtComissaoFunc : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtComissaoFunc();

protected:
    // A payment with a movement is refused; any other goes to the base's deletion.
    void spExcluirClick() override;
    // The salespeople's payments share the look and the refusal.
    explicit TFLtComissaoFunc(const ListSpec& spec);
};

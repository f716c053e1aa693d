#pragma once

#include "LtModeloU.h"

// The vehicles with their owners.
class TFLtVeiculo : public TFLtModelo {
    Q_OBJECT
public:
    TFLtVeiculo();
    static const ListSpec& Spec();

protected:
    void FormShow() override;
};

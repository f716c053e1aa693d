#pragma once

#include "LtModeloU.h"

// The kits with their totals; only administrators delete them.
class TFLtKit : public TFLtModelo {
    Q_OBJECT
public:
    TFLtKit();
    static const ListSpec& Spec();

protected:
    void spExcluirClick() override;
};

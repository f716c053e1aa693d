#pragma once

#include "LtModeloU.h"

// The invoice types, every row, without filter toolbar and paging.
class TFLtTipoFatura : public TFLtModelo {
    Q_OBJECT
public:
    TFLtTipoFatura();
    static const ListSpec& Spec();

protected:
    TFCadModelo* createEditor() override;
};

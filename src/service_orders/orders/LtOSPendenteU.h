#pragma once

#include "LtModeloU.h"

// "O.S. Pendentes": the open orders (no exit date), newest first. Orders are edited as in the main list and
// deleted only by a group "A", through the order's own deletion.
class TFLtOSPendente : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtOSPendente();

protected:
    void spIncluirClick() override;
    void spExcluirClick() override;
    void FormShow() override;
    TFCadModelo* createEditor() override;
};

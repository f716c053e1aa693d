#pragma once

#include "LtModeloU.h"

// The scheduled vehicle revisions, by the day the vehicle should come back.
class TFLtAgRevisao : public TFLtModelo {
    Q_OBJECT
public:
    TFLtAgRevisao();
    static const ListSpec& Spec();

protected:
    void FormShow() override;
};

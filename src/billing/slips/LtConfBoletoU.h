#pragma once

#include "LtModeloU.h"

// The slip configurations, newest first; a new one only after the responsibility notice.
class TFLtConfBoleto : public TFLtModelo {
    Q_OBJECT
public:
    TFLtConfBoleto();
    static const ListSpec& Spec();

protected:
    void spIncluirClick() override;
};

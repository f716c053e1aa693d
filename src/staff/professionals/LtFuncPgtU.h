#pragma once

#include "LtModeloU.h"

// The employees' pay records, newest first, with the contact's trade name.
class TFLtFuncPgt : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtFuncPgt();

protected:
    void FormShow() override;
};

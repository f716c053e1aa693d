#pragma once

#include "LtModeloU.h"

// The payment conditions by code; the system conditions 1 to 10 are not deleted.
class TFLtCondPag : public TFLtModelo {
    Q_OBJECT
public:
    TFLtCondPag();
    static const ListSpec& Spec();

protected:
    TFCadModelo* createEditor() override;
    void qryPrincipalBeforeDelete() override;
};

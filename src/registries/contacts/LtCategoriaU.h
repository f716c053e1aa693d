#pragma once

#include "LtModeloU.h"

// The contact categories; the system categories 1 to 8 are not deleted.
class TFLtcategoria : public TFLtModelo {
    Q_OBJECT
public:
    TFLtcategoria();
    static const ListSpec& Spec();

protected:
    void qryPrincipalBeforeDelete() override;
};

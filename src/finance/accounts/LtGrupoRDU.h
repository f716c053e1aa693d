#pragma once

#include "LtModeloU.h"

// The financial groups, newest first, coloured and selected by type; the transfer group is not deleted.
class TFLtGrupoRD : public TFLtModelo {
    Q_OBJECT
public:
    TFLtGrupoRD();
    static const ListSpec& Spec();

protected:
    TFCadModelo* createEditor() override;
    void qryPrincipalBeforeDelete() override;
};

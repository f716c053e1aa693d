#pragma once

#include "LtModeloU.h"

// "Atualizações via Scripts": the update scripts already applied; administrators may delete a row so
// that its script runs again at the next start.
class TFLtScripts : public TFLtModelo {
    Q_OBJECT
public:
    TFLtScripts();
    static const ListSpec& Spec();

protected:
    void spIncluirClick() override;
    void spExcluirClick() override;
    void FormShow() override;
};

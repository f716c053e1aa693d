#pragma once

#include "LtModeloU.h"

// "Atualizações via Scripts": the update scripts already applied; administrators may delete a row so
// that its script runs again at the next start.
class TFLtScripts : public TFLtModelo {
    Q_OBJECT
public:
    TFLtScripts();
    static const ListSpec& Spec();

    void spIncluirClick() override;
    void spExcluirClick() override;

protected:
    void FormShow() override;
};

#pragma once

#include "LtModeloU.h"

// Every item of the contracts' running accounts with the contract's client, newest first; read only.
class TFLtBorderoItensRecmulta : public TFLtModelo {
    Q_OBJECT
public:
    TFLtBorderoItensRecmulta();
    static const ListSpec& Spec();

protected:
    void spIncluirClick() override;
    void spEditarClick() override;
    void spExcluirClick() override;
    void FormShow() override;
};

#pragma once

#include "LtModeloU.h"

// The users with their group.
class TFLtUsuario : public TFLtModelo {
    Q_OBJECT
public:
    TFLtUsuario();
    static const ListSpec& Spec();

    void spEditarClick() override;
    void spExcluirClick() override;

protected:
    void FormShow() override;
};

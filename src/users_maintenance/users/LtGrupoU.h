#pragma once

#include "LtModeloU.h"

class QToolButton;

// The user groups with their type word.
class TFLtGrupo : public TFLtModelo {
    Q_OBJECT
public:
    TFLtGrupo();
    static const ListSpec& Spec();

    QToolButton* spPermissoes;

    void spPermissoesClick();

protected:
    void spExcluirClick() override;
    void FormShow() override;
};

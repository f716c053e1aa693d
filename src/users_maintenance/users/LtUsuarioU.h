/*
 * Declares the user list, which overrides showing, editing and deleting of the base list.
 */
#pragma once

#include "LtModeloU.h"

// The users with their group.
class TFLtUsuario : public TFLtModelo {
    Q_OBJECT
public:
    TFLtUsuario();
    static const ListSpec& Spec();

protected:
    void spEditarClick() override;
    void spExcluirClick() override;
    void FormShow() override;
};

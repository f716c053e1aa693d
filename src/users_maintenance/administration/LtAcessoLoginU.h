#pragma once

#include "LtModeloU.h"

// Every login with its moments of access and exit, newest first.
class TFLtAcessoLogin : public TFLtModelo {
    Q_OBJECT
public:
    TFLtAcessoLogin();
    static const ListSpec& Spec();

protected:
    void FormShow() override;
};

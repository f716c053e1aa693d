#pragma once

#include "LtModeloU.h"

class QLabel;

// Every insertion, change and deletion the record editors recorded, per login, newest first.
class TFLtHistCadastros : public TFLtModelo {
    Q_OBJECT
public:
    TFLtHistCadastros();
    static const ListSpec& Spec();

    QLabel* lbObs;

protected:
    void FormShow() override;
};

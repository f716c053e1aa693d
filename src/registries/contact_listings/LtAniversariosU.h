#pragma once

#include "LtModeloU.h"

class QPushButton;
class QSpinBox;

// The contacts whose birthday falls in the coming days, by whole months, and their print.
class TFLtAniversarios : public TFLtModelo {
    Q_OBJECT
public:
    TFLtAniversarios();
    static const ListSpec& Spec();

    QSpinBox* seDias;
    QPushButton* btOk;
    QPushButton* btImprimir;

    // Lists the birthdays of the days ahead in the spin box.
    void btOkClick();
    void btImprimirClick();

protected:
    void FormShow() override;
};

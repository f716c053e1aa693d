#pragma once

#include "LtModeloU.h"

// The hour-bank entries, of every employee or of the one pay record that opened the list.
class TFLtBancoHoras : public TFLtModelo {
    Q_OBJECT
    Q_PROPERTY(QVariant Cod_Func_Pgt MEMBER Cod_Func_Pgt)
public:
    static const ListSpec& Spec();
    TFLtBancoHoras();

    QVariant Cod_Func_Pgt = 0;

protected:
    void FormShow() override;
    TFCadModelo* createEditor() override;
};

#pragma once

#include "CadModeloU.h"

// An editor of a table that holds one row, CODIGO 1: no navigation, and neither "Novo" nor "Excluir"
// (nothing adds or removes that row).
class SingleRowEditor : public TFCadModelo {
    Q_OBJECT
public:
    explicit SingleRowEditor(QWidget* parent = nullptr);

protected:
    void FormShow() override;
    void dsTabelaStateChange() override;
};

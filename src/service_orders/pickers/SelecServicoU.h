#pragma once

#include "ItemPicker.h"

// "Filtro para Serviços": active catalogue services by group and sub-group.
class TFSelecServico : public ItemPicker {
    Q_OBJECT
public:
    TFSelecServico();

protected:
    void FormShow() override;
    QString listSql() const override;
    void formatList() override;
};

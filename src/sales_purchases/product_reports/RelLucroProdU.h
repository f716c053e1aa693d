#pragma once

#include "RelModeloU.h"

class PeriodBox;
class QComboBox;
class QPushButton;
class RadioChoice;

// The profit made with products in service orders and consolidated sales, per product.
class TFRelLucroProd : public TFRelModelo {
    Q_OBJECT
public:
    TFRelLucroProd();
    static constexpr int kScreen = 199;

    RadioChoice* rgGrupo; // "Todos", "Selecionar"
    QComboBox* cbgrupo;
    PeriodBox* gbPeriodo;
    QComboBox* Cb_Ordem;
    QPushButton* Botao_Des;
    QPushButton* Botao_Asc;
    QString Ordem; // "", "Desc" or "Asc"
    db::Query qryGrupo;

    void spOkClick() override;
    void Monta_SQL();

protected:
    void FormShow() override;
    void FormClose() override;
};

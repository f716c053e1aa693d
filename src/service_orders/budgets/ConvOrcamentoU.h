#pragma once

#include "RelModeloU.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "Converte Orçamento em O.S.": the budget handed over by its editor and, once converted, the order made
// from it. Grouped by mechanic, the employee chosen here gets the order and the commission rows.
class TFConvOrcamento : public TFRelModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Orcamento MEMBER Cod_Orcamento)
public:
    TFConvOrcamento();

    int Cod_Orcamento = 0;

    db::Query qryOS;
    db::Query qryFuncionarios;

    QLineEdit* edCodOrcamento; // "Código do Orçamento: ", read only
    QLabel* lbMecanico;
    QComboBox* cbMecanico; // employees by trade name
    QLabel* lbNota;

    void spOkClick() override;
    // Loads the budget of the code edit and, when converted, its last order; false when none was found.
    bool spLocOrcClick();

protected:
    void FormShow() override;
    void FormClose() override;
};

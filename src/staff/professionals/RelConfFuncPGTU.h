#pragma once

#include "Money.h"
#include "RelModeloU.h"

#include <array>

class QLineEdit;
class QPushButton;

// The pay settings: the base salary and the meal and transport voucher units that the pay record's
// automatic calculation copies, one row with key 1. The row opens in edit; "OK" saves and stays,
// "Cancelar" puts the stored values back, and both end the edit that typing starts again; "Fechar" asks
// to save while the row is in edit, then closes.
class TFRelConfFuncPGT : public TFRelModelo {
    Q_OBJECT
public:
    TFRelConfFuncPGT();
    static constexpr int kScreen = 178;

    QLineEdit* edSalMin;
    QLineEdit* edUnitRefeicao;
    QLineEdit* edUnitTransporte;
    QPushButton* spCancelar;

    void spOkClick() override;
    void spCancelaClick() override;
    void spCancelarClick();

protected:
    void FormShow() override;

private:
    // Saves the typed values as row 1; false (after the message) when one is not a number.
    bool grava();
    void mostra();
    std::array<QLineEdit*, 3> caixas() const { return {edSalMin, edUnitRefeicao, edUnitTransporte}; }

    std::array<db::Money, 3> gravados_{};
    bool emEdicao_ = false; // since the opening, or typed into since the last "OK" or "Cancelar"
};

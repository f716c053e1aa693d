#pragma once

#include "Money.h"
#include "RelModeloU.h"

#include <array>

class QLineEdit;
class QPushButton;

// The pay settings: the base salary and the meal and transport voucher units that the pay record's
// automatic calculation copies, one row with key 1. "OK" saves and stays, "Fechar" asks to save pending
// changes and closes, "Cancelar" puts the stored values back.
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
    // Values typed and not yet saved.
    bool pendente() const;

protected:
    void FormShow() override;

private:
    // Saves the typed values as row 1; false (after the message) when one is not a number.
    bool grava();
    void mostra();
    std::array<QLineEdit*, 3> caixas() const { return {edSalMin, edUnitRefeicao, edUnitTransporte}; }

    std::array<db::Money, 3> gravados_{};
};

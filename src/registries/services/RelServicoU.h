#pragma once

#include "RelModeloU.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class RadioChoice;

// The catalogue report's choices: group, sub-group, employee, price and order; "OK" previews the list.
class TFRelServico : public TFRelModelo {
    Q_OBJECT
public:
    TFRelServico();
    static constexpr int kScreen = 184;

    RadioChoice* rgGrupo;
    QComboBox* cbGrupo;
    RadioChoice* rgSubGrupo;
    QComboBox* cbSubGrupo;
    RadioChoice* rgFuncionario;
    QComboBox* cbFuncionario;
    RadioChoice* rgValor; // "Todos", ">", "=", "<"
    QLineEdit* edValor;
    RadioChoice* rgOrdem;
    QPushButton* btnDesc;
    QPushButton* btnAsc;
    QString Ordem_Direcao; // "" ascending, "Desc"

    db::Query qryGrupo;
    db::Query qrySubGrupo;
    db::Query qryFuncionario;

    void spOkClick() override;
    // Builds the statement of the chosen filters and order into qryPrincipal, with its parameters; false
    // (after telling the user) when the typed amount is no number.
    bool Monta_SQL();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // A "Todos"/"Selecionar" choice with its combo.
    RadioChoice* choice(const QString& title, QComboBox*& combo, const QString& name);
    void updateInputs();
};

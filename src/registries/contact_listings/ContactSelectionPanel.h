#pragma once

#include "ContactSelection.h"

#include <QGroupBox>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class RadioChoice;
namespace db {
class Query;
}

// The choices of the contact listing and labels: city, state, category, street, district, birth period,
// the order column and its direction. The drop-downs read their values the first time they are chosen.
class ContactSelectionPanel : public QGroupBox {
    Q_OBJECT
public:
    // `lookup` reads the drop-down values.
    ContactSelectionPanel(db::Query* lookup, QWidget* parent = nullptr);

    RadioChoice* rgCidade;
    QComboBox* cbCidade;
    RadioChoice* rgEstado;
    QComboBox* cbEstado;
    RadioChoice* rgCategoria;
    QComboBox* cbCategoria;
    RadioChoice* rgEndereco;
    QLineEdit* edEndereco;
    RadioChoice* rgBairro;
    QLineEdit* edBairro;
    RadioChoice* rgNascimento;
    QLineEdit* edDiaInicial;
    QLineEdit* edMesInicial;
    QLineEdit* edDiaFinal;
    QLineEdit* edMesFinal;
    QComboBox* cbOrdem;
    QToolButton* sbAscendente;
    QToolButton* sbDescendente;
    QLabel* lbDirecao;

    // The choices after the checks, in their order; none when a check stopped (told, focus on the input).
    std::optional<ContactSelection> selecao();

private:
    void choose(RadioChoice* group, QWidget* input, QComboBox* values, const QString& sql);

    db::Query* lookup_;
    bool descendente_ = false;
};

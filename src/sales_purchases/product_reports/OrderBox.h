#pragma once

#include <QGroupBox>
#include <QStringList>

class QComboBox;
class QPushButton;

// "Ordenado por:" with the order combo (empty at the start) and the two direction buttons.
class OrderBox : public QGroupBox {
    Q_OBJECT
public:
    OrderBox(const QStringList& ordens, QWidget* parent);

    QComboBox* Cb_Ordem;
    QPushButton* Botao_Des; // "Ordenar em DESCENDENTE"
    QPushButton* Botao_Asc; // "Ordenar em ASCENDENTE"
};

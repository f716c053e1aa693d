/*
 * Lays out the sort combo and the two direction buttons in one row. It connects no signals:
 * whoever owns the box reacts to the choice and the clicks.
 */
#include "OrderBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

OrderBox::OrderBox(const QStringList& ordens, QWidget* parent) : QGroupBox("Ordenado por:", parent) {
    setObjectName("gbOrdem");
    auto* layout = new QHBoxLayout(this);
    Cb_Ordem = new QComboBox(this);
    Cb_Ordem->setObjectName("Cb_Ordem");
    Cb_Ordem->addItems(ordens);
    // Must come after addItems, because filling an empty combo selects its first item.
    Cb_Ordem->setCurrentIndex(-1);
    Botao_Des = new QPushButton("Ordenar em DESCENDENTE", this);
    Botao_Des->setObjectName("Botao_Des");
    Botao_Asc = new QPushButton("Ordenar em ASCENDENTE", this);
    Botao_Asc->setObjectName("Botao_Asc");
    layout->addWidget(Cb_Ordem, 1);
    layout->addWidget(Botao_Des);
    layout->addWidget(Botao_Asc);
}

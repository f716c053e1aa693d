#pragma once

#include "LtModeloU.h"

class QToolButton;

// "Listagem - Devolução mercadorias / Entrada": the goods entries and returns (never purchases) with their
// contact and condition, newest first; all, paid or unpaid ones, coloured by their payment; the payables
// list and the deletion of a document with its movement and lines.
class TFLtCompra_nfe : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtCompra_nfe();

    // The fixed condition of every selection: the condition and contact joined, goods entries only.
    static const QString Filtro_Entradas;

    QToolButton* SpOsareceber; // "Compras à Pagar"

    void SpOsareceberClick();

protected:
    void spExcluirClick() override;
    void FormShow() override;
};

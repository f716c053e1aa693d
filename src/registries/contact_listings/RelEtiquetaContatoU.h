#pragma once

#include "RelModeloU.h"

class ContactSelectionPanel;
class QToolButton;
class RadioChoice;

// Address labels of the chosen contacts, main or billing address.
class TFRelEtiquetaContato : public TFRelModelo {
    Q_OBJECT
public:
    TFRelEtiquetaContato();
    static constexpr int Tela = 265;

    db::Query qryValores; // the drop-downs' values
    ContactSelectionPanel* pnSelecao;
    RadioChoice* rgEndereco; // " Endereço a Imprimir "
    QToolButton* sbSugestao;

    void spOkClick() override;
};

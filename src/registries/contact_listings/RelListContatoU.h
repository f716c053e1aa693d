#pragma once

#include "RelModeloU.h"

class ContactSelectionPanel;

// The contact listing: the chosen contacts, three lines each.
class TFRelListContato : public TFRelModelo {
    Q_OBJECT
public:
    TFRelListContato();
    static constexpr int Tela = 96;

    db::Query qryValores; // the drop-downs' values
    ContactSelectionPanel* pnSelecao;

    void spOkClick() override;
};

#pragma once

#include "ContactHistoryList.h"

// Every service a contact was sold, newest first, as HIST_VENDA_SERVICO gives it over the whole history.
// The opener may fix the contact; otherwise the user searches one by name.
class TFLtHistVendaServCliente : public ContactHistoryList {
    Q_OBJECT
public:
    TFLtHistVendaServCliente();
    static const ListSpec& Spec();

    QToolButton* spLocCliente; // "Filtrar"
    void spLocClienteClick() { searchContact(); }

protected:
    void bindContact(int codigo) override;
};

#pragma once

#include "ContactHistoryList.h"

// Every product a contact bought, from sales and service orders, newest first, as HIST_VENDA gives it over
// the whole history. The opener may fix the contact; otherwise the user searches one by name.
class TFLtHistVendaCliente : public ContactHistoryList {
    Q_OBJECT
public:
    TFLtHistVendaCliente();
    static const ListSpec& Spec();

    QToolButton* spLocCliente; // "Filtrar"

protected:
    void bindContact(int codigo) override;
};

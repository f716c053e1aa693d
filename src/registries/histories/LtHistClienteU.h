#pragma once

#include "ServiceOrderHistoryList.h"

// The service orders of one contact.
class TFLtHistCliente : public ServiceOrderHistoryList {
    Q_OBJECT
public:
    TFLtHistCliente();
    static const ListSpec& Spec();
};

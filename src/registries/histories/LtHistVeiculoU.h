#pragma once

#include "ServiceOrderHistoryList.h"

// The service orders of one vehicle.
class TFLtHistVeiculo : public ServiceOrderHistoryList {
    Q_OBJECT
public:
    TFLtHistVeiculo();
    static const ListSpec& Spec();
};

#pragma once

#include "ServiceOrderPrint.h"

// The order's header alone, over ruled blank space for writing the parts and services by hand.
class TFImpOSSPS : public ServiceOrderPrint {
    Q_OBJECT
public:
    explicit TFImpOSSPS(QWidget* parent = nullptr);

    static constexpr int kLinhas = 30; // ruled lines

    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;
};

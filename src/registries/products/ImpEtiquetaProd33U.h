#pragma once

#include "ImpEtiquetaProdU.h"

// The product labels on A4 sheets of 3 columns by 11 rows.
class TFImpEtiquetaProd33 : public TFImpEtiquetaProd {
    Q_OBJECT
public:
    TFImpEtiquetaProd33();
};

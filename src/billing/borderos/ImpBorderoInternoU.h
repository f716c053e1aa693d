#pragma once

#include "ImpBorderoBaseU.h"

// The internal statement of the operation ("Borderô de Operação"), landscape: the borderô's rates, the
// two-column statement, the consumed items and every title with its computed values.
class TFImpBorderoInterno : public TFImpBorderoBase {
    Q_OBJECT
public:
    explicit TFImpBorderoInterno(QWidget* parent = nullptr);
};

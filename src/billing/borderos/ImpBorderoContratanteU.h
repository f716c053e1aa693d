#pragma once

#include "ImpBorderoBaseU.h"

// The amendment to the factoring contract the client signs ("Termo Aditivo"): the purchase, the
// operation's statement, the consumed items, the declaration, place and date and the signatures.
class TFImpBorderoContratante : public TFImpBorderoBase {
    Q_OBJECT
public:
    explicit TFImpBorderoContratante(QWidget* parent = nullptr);

    report::Label* lbTermo = nullptr;
    report::Label* lbTitulosBordero = nullptr;

protected:
    void preparado() override;
};

#pragma once

#include <QWidget>

class TFCadBoleto;

// The slip editor's fields: document, dates, value, user and drawee, the fine, interest, discount and
// addition with the total they make, the slip type, its message and the bank data ("Inf. Boleto"). Its
// inputs are the editor's members of their names.
class BoletoCabecalho : public QWidget {
public:
    BoletoCabecalho(TFCadBoleto& editor, QWidget* parent);

    // Shows the value less the discount plus the addition of the slip shown.
    void Mostra_Total();

private:
    TFCadBoleto& editor_;
};

#pragma once

#include <QWidget>

class TFCadCliente;

// The "Inf. NFe" page of the contact editor: the destination address of the contact's NF-e with its
// municipality and country, and the SUFRAMA registration. Its inputs are the editor's.
class CadClienteNFe : public QWidget {
public:
    explicit CadClienteNFe(TFCadCliente* editor);

    // The state of the municipality on screen.
    void showMunicipality();

private:
    // A municipality in Brazil sets the country to Brazil.
    void municipalityChosen(const QVariant& key);

    TFCadCliente* editor_;
};

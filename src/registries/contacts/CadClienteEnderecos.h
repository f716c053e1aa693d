#pragma once

#include <QWidget>

class TFCadCliente;

// The "Endereços" page of the contact editor: the main and billing addresses, each with its postal-code
// search, and the copy of the address into "Inf. NFe". Its inputs are the editor's.
class CadClienteEnderecos : public QWidget {
public:
    explicit CadClienteEnderecos(TFCadCliente* editor);
};

#pragma once

#include <QWidget>

class TFCadCliente;

// The "Outros (Pessoa Física)" page of the contact editor: marital status, nationality, profession,
// birthplace and the spouse's data. Its inputs are the editor's.
class CadClienteOutros : public QWidget {
public:
    explicit CadClienteOutros(TFCadCliente* editor);
};

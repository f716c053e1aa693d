#pragma once

#include "LtModeloU.h"

// A list of a national code table delivered with the database. The actions the table does not allow
// ("Novo" and "Excluir", and "Editar" where the user may change nothing) are hidden and disabled, and
// neither their keys, the double click nor the empty-list notice reach them.
class ListaCodigosNacionais : public TFLtModelo {
    Q_OBJECT
public:
    ListaCodigosNacionais(const ListSpec& spec, bool editar);

protected:
    void spIncluirClick() override;
    void spEditarClick() override;
    void spExcluirClick() override;
    void FormShow() override;

private:
    bool editar_;
};

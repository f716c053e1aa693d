#pragma once

#include "RotCorrecaoU.h"

namespace db {
class Transaction;
}

// "Unifica Fornecedores com Cliente": the suppliers of the old supplier table become contacts of
// category 2 and the prices and purchases point to them.
class TFRotUnificaFornec : public TFRotUnifica {
    Q_OBJECT
public:
    TFRotUnificaFornec();
    static constexpr int kScreen = 71;

    // The suppliers' migration (marker AJ_CORR_FORNEC).
    static UnificaContatos::Migracao Fornecedores();
    // The contact of an old supplier, found by name or made.
    int RetCodCli_do_Fornec(db::Transaction& t, int cod_fornec);
};

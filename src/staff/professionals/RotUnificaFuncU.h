#pragma once

#include "RotCorrecaoU.h"

namespace db {
class Transaction;
}

// "Unifica Funcionários com Cliente": the mechanics of the old mechanics table become contacts of
// category 3 and the orders, service lines and catalogue services point to them.
class TFRotUnificaFunc : public TFRotUnifica {
    Q_OBJECT
public:
    TFRotUnificaFunc();
    static constexpr int kScreen = 72;

    // The mechanics' migration (marker AJ_CORR_MEC).
    static UnificaContatos::Migracao Funcionarios();
    // The contact of an old mechanic, found by name or made.
    int RetCodCli_do_Func(db::Transaction& t, int cod_func);
};

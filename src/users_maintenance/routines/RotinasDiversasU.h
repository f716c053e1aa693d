#pragma once

#include <functional>

namespace db {
class Database;
} // namespace db

// The repair routines of the maintenance window, without user interface. Each runs on a transaction
// of its own and commits before it returns; a database error rolls it back and goes on to the caller.
class RotinasDiversas {
public:
    explicit RotinasDiversas(db::Database* database);

    // Rows walked so far of `total` (0 when a walk begins), for a progress bar.
    std::function<void(int posicao, int total)> onProgresso;

    // Cheques: a missing key from COD_CHEQUE; a missing contact from the movement or the origin
    // document (service order, purchase or sale); every row written back.
    void Ajusta_Cheques();
    // The account's balance from its settled, not deleted movements; 0 without any.
    void Ajusta_Saldo(int conta);
    // Movements of origin 1, 3 or 4 without their document's key: the document pointing to the
    // movement gives it, or the origin becomes 0. Other origins are left as they are.
    void Corrige_Origens();
    // Every product's physical stock from CONTA_ESTOQUE, in small batches, each on a short transaction of
    // its own so that other workstations' documents go on meanwhile; progress reported in hundredths of
    // the walk. Products whose row another transaction holds are left and named in the error thrown at
    // the end.
    void Ajusta_Estoque();
    // Each order part line's inclusion and change dates set to its order's entry date.
    void Ajusta_Datas_Pecas();

private:
    void progresso(int posicao, int total);
    db::Database* database_;
};

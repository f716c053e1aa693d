#pragma once

#include <QString>

namespace db {
class Transaction;
}

// A commission payment holding a commission row of a sale or an order, and what keeps the document from
// being deleted while it does.
namespace document_commission {

// The payment's state: paid, its movement made, or a draft.
enum class Estado { Pago, ComMovimento, Rascunho };

struct Pagamento {
    int codigo = 0; // 0: none
    Estado estado = Estado::Pago;
    QString comissao; // "comissão de vendedor", "comissão de mecânico"
};

// The refusal of deleting `documento` ("esta Venda", "esta O.S.") while payment `pagamento` holds its
// commission: how to free it in that payment; a paid one stays with the document unless paid by mistake.
QString recusaExclusao(const QString& documento, const QString& comissao, int pagamento, Estado estado);

// The payment holding a commission row of order `os`, read as stored now, a paid one first, then one
// handed on, then a draft: a salesperson row in any payment, a mechanic's only in one handed on (a draft
// lets it go with its line). Nothing when none holds one.
Pagamento daOrdem(db::Transaction& t, int os);
// The same for sale `venda`: the payment holding a salesperson row of it.
Pagamento daVenda(db::Transaction& t, int venda);

} // namespace document_commission

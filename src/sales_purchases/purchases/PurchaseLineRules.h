#pragma once

#include "Money.h"

#include <QString>
#include <QStringList>

namespace db {
class Query;
class Transaction;
} // namespace db

// The rules of every post of a purchase line (TBL_ITENS_COMPRA), whoever posts it: the line dialog, the
// spreading of a header amount over the lines and the import of a supplier's XML. In this order:
//   1. a line without product is refused (the product is required);
//   2. the amounts named in zeroWhenEmpty() that are empty are stored as 0;
//   3. only on insert: a product already in the purchase is refused (counted against the purchase's key);
//   4. CHCOMPRA takes the purchase's key and CODIGO the next COD_ITENS_COMPRA when they are empty or 0;
//   5. a quantity not above 0 is refused;
//   6. a discount above RoundN(quantity x unit price, 2) is refused.
// A refusal is shown (Mensagem, kind 1) and aborts the post, leaving the line in its state.
class PurchaseLineRules {
public:
    static const QString kProdutoRepetido;
    static const QString kQtdZero;
    static const QString kDescMaior;
    static const QString kSemProduto;

    // VL_UNIT, VL_DESC, VL_FRETE, VL_SEGURO, VL_OUTRASDESPESAS, VL_BASE_ICMS, VL_ICMS, PORC_IPI, PORC_ICMS.
    static const QStringList& zeroWhenEmpty();

    // The amount rules alone (5 and 6): the refusal's text, empty when the amounts pass.
    static QString amountRefusal(db::Money qtd, db::Money unitPrice, db::Money discount);

    // Runs the rules on the current line of `line` (in insert or edit state) for the purchase `compra`;
    // the duplicate count reads through `t`.
    static void beforePost(db::Query& line, db::Transaction& t, int compra);
};

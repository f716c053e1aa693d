#pragma once

#include "Money.h"

#include <QString>
#include <QVariantList>

namespace db {
class Query;
class Transaction;
} // namespace db

// The rules of every post of a sale line (TBL_ITENS_VENDA), whoever posts it: the line dialog, the grid's
// check mark, the product picker, the kit and the value spreading. In this order:
//   1. a sale with an NF-e refuses every change of its lines;
//   2. a line without product is refused;
//   3. the amounts VL_UNIT, VL_DESC, VL_FRETE, VL_SEGURO, VL_OUTRASDESPESAS that are empty become 0;
//   4. only on insert: a product the sale already has is refused;
//   5. PERC_DESC 0 when empty, CHVENDA the sale, CONF "1" when empty, CODIGO the next COD_ITENS_VENDA;
//   6. a quantity not above 0 is refused;
//   7. a discount above RoundN(quantity × unit price, 2) is refused.
// A refusal is shown (Mensagem, kind 1) and aborts the post, leaving the line in its state.
class SaleLineRules {
public:
    explicit SaleLineRules(int codVenda) : codVenda_(codVenda) {}

    void beforePost(db::Query& line, db::Transaction& transaction) const;
    // Inserting and deleting lines: refused (message, abort) once the sale has an NF-e.
    void beforeInsert(db::Transaction& transaction) const;
    void beforeDelete(db::Transaction& transaction) const;
    // Whether the sale has an NF-e, as stored now.
    bool temNFe(db::Transaction& transaction) const;

    // The amount rules alone (6 and 7): the refusal's text, empty when the amounts pass.
    static QString amountRefusal(db::Money qtd, db::Money unitPrice, db::Money discount);
    // The discount the picker gives a new line: RoundN(RoundN(perc, 2) × RoundN(price, 2) / 100, 2).
    static db::Money pickerDiscount(db::Money percDesc, db::Money price);
    // The grid's product text: the name, then " " + length, " x " + width, " x " + height for each
    // measure set, and " (" + unit + ")" when any was (3 decimals, decimal comma).
    static QString productText(const QString& nome, const QString& sigla, const QVariantList& medidas);

    static const QString kComNFeEdicao;
    static const QString kComNFeInclusao;
    static const QString kComNFeExclusao;
    static const QString kProdutoRepetido;
    static const QString kSemProduto;
    static const QString kQtdZero;
    static const QString kDescMaior;

private:
    int codVenda_;
};

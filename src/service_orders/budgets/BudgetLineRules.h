#pragma once

#include "Money.h"

#include <QString>
#include <QVariant>

namespace db {
class Query;
class Transaction;
} // namespace db

// The posting rules of a budget's part lines (TBL_PECA_OR) and service lines (TBL_SERVICO_OR), rows of the
// caller's line query in insert or edit: empty amounts stored as 0, one line per product on insert, the
// defaults of a new line, the key and the budget at the first store, a quantity above zero and a discount
// no larger than quantity × price. Used by the budget editor's lists, the line windows, the listings and
// the kit; a refusal shows its message and aborts the post.
class BudgetLineRules {
public:
    explicit BudgetLineRules(qint64 codOrcamento) : codOrcamento_(codOrcamento) {}

    void beforePostPart(db::Query& line, db::Transaction& transaction) const;
    void beforePostService(db::Query& line, db::Transaction& transaction) const;

    // A part line without quantity takes its unit's QUANTIDADE, without price the product's retail price.
    static void InsereDadosPadrao(db::Query& line, db::Transaction& transaction);
    // A service line not yet stored: quantity 1 when none, the catalogue price when it has none.
    static void InsereDadosServPadrao(db::Query& line, db::Transaction& transaction);

    // The product as the part list shows it: the name, then each measure set (" ", then " x " between
    // them) rounded to 2 and written with 3 decimals in the locale, then " (unit)" when any was added.
    static QString produtoTexto(const QString& nome, const QString& sigla, const QVariantList& medidas);
    // The product discount of a listed part line: R(perc × R(price, 2) / 100, 2).
    static db::Money descontoListado(db::Money percDesc, db::Money preco);
    // A whole-number quantity of 0 (what the line windows treat as none).
    static bool semQuantidade(db::Money qtd);

private:
    void checkAmounts(db::Query& line) const;
    qint64 codOrcamento_;
};

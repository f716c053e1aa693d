#pragma once

#include "Money.h"

#include <QString>
#include <QStringList>

namespace db {
class Transaction;
}

// The NF-e's item rows: the check every item post passes, and the import of an origin document's lines.
namespace NfeItens {

// The note an import writes to.
struct Nota {
    int codigo = 0;
    int tipoNF = 1;  // TPNF_B11
    QString destino; // NFE_DESTINO
    int tela = 0;    // whose rows the items are: the screen of the note's editor (0: the window's acting)
};

// Empty when the note `nota` still takes item changes ("N" or "G"); otherwise the message refusing them.
QString recusa(db::Transaction& t, int nota);

// VPROD_I11: quantity × unit price, rounded once to the cent.
db::Money valorProduto(db::Money quantidade, db::Money preco);

struct Importacao {
    int linhas = 0;
    // Once per NCM and state whose row has no ST rate for a line with ST: that line's ST value is 0.
    QStringList semAliquotaSt;
    // The notice naming them; empty when there is none.
    QString aviso() const;
};

// One item row per line of the document: "O" the order's parts, "V" the sale's lines, "C" the goods
// entry's lines. Each row is checked as an item post is, its taxes computed (the credit sentences go to
// the note) and written on `t`; nothing is committed.
Importacao importa(db::Transaction& t, const QString& origem, int chOrigem, const Nota& nota);

} // namespace NfeItens

#pragma once

#include "Money.h"

#include <QList>
#include <QString>

// What one spreading word touches: the line table, the header column of the reference total and the
// line column that takes the shares.
struct SpreadWord {
    QString word;
    QString lines;
    QString total;
    QString target;
};

// One document kind: its header table, the column that ties every line to it, its words, the NF-e
// message of a kind whose lines are locked by a note (empty: none) and whether the lines' quantity and
// discount are checked as the kind's editor checks them.
struct SpreadKind {
    QString header;
    QString document;
    QList<SpreadWord> words;
    QString nfeMessage;
    bool lineChecks = false;

    const SpreadWord* find(const QString& word) const;
};

// Spreads an amount over a document's lines (Rateia_Valor) and writes the shares: the header, the
// lines and every check are read in the one transaction that writes them all, so a refusal or a failure
// leaves every line as it was.
class DocumentSpread {
public:
    DocumentSpread(const SpreadKind& kind, int documento) : kind_(kind), documento_(documento) {}

    // False when refused, after the message: an NF-e, a discount above the total ("<rotulo> não pode ser
    // maior que o Vl.Total!", `rotulo` being the dialog's label), a line failing its checks, lines
    // changed by another workstation meanwhile. A word the kind does not take writes nothing (true).
    bool run(const QString& word, db::Money valor, const QString& rotulo);

    static const QString kQtdInvalida;
    static const QString kDescontoAcima;
    static const QString kAlteradoOutraEstacao;

private:
    const SpreadKind& kind_;
    int documento_;
};

#pragma once

#include "Money.h"

#include <QObject>
#include <QString>

class QVBoxLayout;
class TFCadBoleto;
namespace db {
class Transaction;
}

// The slip editor's "Composição": the movement installments the slip collects (the editor's qryItens),
// a movement typed by its code added with its total, an item deleted, or its movement opened in
// "TFCadMovimento". Every change is written in one transaction that keeps the slip worth more than zero.
// Its grid, movement box and buttons are the editor's members of their names.
class BoletoComposicao : public QObject {
public:
    static const QString kInsereItem;

    // Builds the block into the editor's body, below what `corpo` already holds.
    BoletoComposicao(TFCadBoleto& editor, QVBoxLayout* corpo);

    // A live movement installment that may go on a slip: a receivable on no slip yet (a cancelled slip does
    // not count). Otherwise tells why
    // and aborts. With `trava` its row stays locked until `t` ends, so no other slip takes it meanwhile.
    static db::Money Movimento_Livre(db::Transaction& t, int movimento, bool trava);

    // Adds the movement typed in edMovimento with its total, the slip saved first.
    void spIncluirItemClick();
    void spExcluirItemClick();
    void spEditarItemClick();

private:
    TFCadBoleto& editor_;
};

#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Transaction;
}

// The partial settlement of an installment: a value paid below its total keeps the installment at the
// value paid and puts the difference into a new installment of the same group. Money is compared after
// RoundN to 2 decimals.
namespace baixa_parcial {

// Where the focus goes after a refusal.
enum class Foco { ValorPago, DataVencimento };

struct Recusa {
    QString mensagem;
    Foco foco;
};

// The save of an installment: its value paid, total, live items and the due date of the difference.
struct Pagamento {
    int codMovimento = 0;
    db::Money valorPago;
    db::Money total; // as the window read it; the save splits the total stored when it runs
    int itens = 0;
    QDate vencimento;
    int usuario = 0; // who the item's change log names
};

// Whether the payment splits the installment: "Valor Pago" not 0 and different from the total.
bool Divide(db::Money valorPago, db::Money total);

// The refusal of a payment that splits the installment, in the order the save checks them; none when it
// may split (or does not split at all).
std::optional<Recusa> Confere(const Pagamento& p);

struct Resultado {
    std::optional<Recusa> recusa; // refused: nothing written
    int novaParcela = 0;          // COD_MOVIMENTO of the difference; 0 when the payment does not split
    QString mensagem;             // what the user is told about the difference
};

// On the caller's transaction, after the installment's own post and before its commit: the refusals,
// then the item set to the value paid (its change log named with the settled state and the user), a new
// installment of the group numbered one above its highest PARCELA (deleted rows included) with one item
// of the difference on the same account. The item is read locked, so the difference comes from the total
// stored, whatever another window or workstation wrote after this one read it. Nothing commits here; a
// failure throws and the caller's rollback leaves every row as it was.
Resultado Executa(db::Transaction& t, const Pagamento& p);

// Custody of a payment below the total scales each live item: the ratio paid / total (each rounded,
// the quotient rounded to 2 decimals) times the item's value, rounded to 2 decimals. A total of 0 keeps
// the value.
db::Money Escala_Custodia(db::Money valorItem, db::Money valorPago, db::Money total);

} // namespace baixa_parcial

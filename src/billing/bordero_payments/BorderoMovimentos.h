#pragma once

#include "Money.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Transaction;
}

// The money side of a borderô kept in the database: the payment forms' sum, the rows still without a
// movement, and the soft deletion of the generated movements with the unlinking of their title or form.
// Nothing here commits: the caller's transaction holds each step together with the rest of its action.
namespace bordero_movimentos {

inline constexpr int kOrigemTitulo = 10;
inline constexpr int kOrigemForma = 13;
inline constexpr int kOrigemSecBordero = 14;

// The borderô's generated installments that are not deleted (origins 10 and 13); the later
// installments of a group are found through the group's first one, which carries the borderô.
extern const char* const kSelMovimentos;

// Sum of VALOR over the borderô's payment forms (0 without forms).
db::Money Soma_Formas(db::Transaction& t, int bordero);
// VL_LIQUIDO_LIBERADO as stored (0 when empty).
db::Money Liquido_Liberado(db::Transaction& t, int bordero);

// What a movement is made from.
struct Pendente {
    int codigo = 0;  // title or form
    int cheque = 0;  // the title's cheque (0 for a form)
    QDate data;      // DT_PREVBAIXA of a title, DT_VENCIMENTO of a form
    db::Money valor; // VL_ORIGINAL of a title, VALOR of a form
    int conta = 0;   // the form's CHCONTASFIN
};
// Open ("AB") titles without a movement whose row still holds its title, by CODIGO.
QList<Pendente> Titulos_Sem_Movimento(db::Transaction& t, int bordero);
// Payment forms without a movement, by CODIGO.
QList<Pendente> Formas_Sem_Movimento(db::Transaction& t, int bordero);

// The title is still open, without a movement and held by the row, as stored now.
bool Titulo_Pendente(db::Transaction& t, int titulo);

// The form already has a generated movement (as stored).
bool Forma_Tem_Movimento(db::Transaction& t, int forma);

// Soft-deletes the whole group of the installment `codMovimento` (its own group key is read, so any
// installment of the group will do) and unlinks the title (cheque back to "AB"/"PD" without settlement
// date; an extended one stays "PO") or the form ("N", no payment date). False when the installment is not
// there.
bool Exclui_Parcela(db::Transaction& t, int codMovimento, const QDateTime& quando);
// The same for every linked title and form of the borderô; unlinked rows stay as they are.
void Exclui_Todas(db::Transaction& t, int bordero, const QDateTime& quando);

} // namespace bordero_movimentos

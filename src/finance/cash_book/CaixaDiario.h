#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The rules of the daily cash book that need no window: a line's checks and sign, a sheet's balance and
// the "#.00" text of its amounts (kept as floating point by the database, computed here exactly).
namespace CaixaDiario {

// The first field a line may not be posted with, in the order the lines are checked.
enum class Falha { Nenhuma, Tipo, Descricao, Valor };
Falha confere(const QString& tipo, const QString& descricao, db::Money valor);
// The error each refusal shows; empty for Nenhuma.
QString mensagem(Falha falha);
// A credit is stored positive, a debit negative, whatever sign was typed.
db::Money valorComSinal(const QString& tipo, db::Money valor);
// A floating-point column as an amount of four decimals; null is 0.
db::Money valor(const QVariant& coluna);
// The day's balance: the opening balance plus the inflows plus the (negative) outflows.
db::Money saldo(const QVariant& anterior, const QVariant& entrada, const QVariant& saida);
// The weekday of a sheet as its header names it: "Domingo", "Segunda-Feira" … "Sábado".
QString diaSemana(const QDate& data);
// An amount in the format "#.00" (half a real is ",50").
QString texto(db::Money valor);

} // namespace CaixaDiario

#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Transaction;
}

// A cancelled slip the bank collected anyway is settled with the date and the amount the bank received;
// what it collected (its installments, its borderô title or its order or sale) is not settled with it, so
// the clerk is told which, to settle it by the amount received or refund the payer.
namespace baixa_banco {

// What slip `boleto` collected, as the notices name it: "a parcela 1 (Cód. Movimento 600) e a parcela 2
// (Cód. Movimento 601)", "o título nº 123", "a O.S. nº 7", "a venda nº 9"; empty for a slip of its own.
QString O_Que_Cobrava(db::Transaction& t, int boleto);

// The question asked before such a settlement.
QString Pergunta(int boleto, const QString& motivo, const QString& cobrava);
QString Pergunta_Data(int boleto);
QString Pergunta_Valor(int boleto);
inline const QString kDataInvalida = "Data inválida: informe o dia em que o banco recebeu o boleto, como "
                                     "dd/mm/aaaa, até hoje.";
inline const QString kValorInvalido = "Valor inválido: informe o valor que o banco recebeu, maior que zero.";

// A typed date (dd/mm/aaaa) no later than `hoje`.
std::optional<QDate> Le_Data(const QString& texto, const QDate& hoje);
// A typed amount (the strict reader) greater than zero.
std::optional<db::Money> Le_Valor(const QString& texto);

} // namespace baixa_banco

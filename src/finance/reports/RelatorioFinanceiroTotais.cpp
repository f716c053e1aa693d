/*
 * Adds up values by kind for the movement report and keeps the running balance of the cash-flow
 * report, rounding each value first.
 */
#include "RelatorioFinanceiroTotais.h"

#include "RotinasU.h"

void TotaisMovimento::soma(const QString& tipoDC, db::Money valor) {
    // Rounding comes before adding: 1.004 twice gives 2.00, not 2.01.
    const db::Money centavos = RoundN(valor, 2);
    if (tipoDC == "D")
        despesas_ += centavos;
    else if (tipoDC == "C")
        receitas_ += centavos;
    else
        investimentos_ += centavos;
}

db::Money SaldoFluxo::entrada(const QString& tipoDC, db::Money valor) {
    return tipoDC == "C" ? RoundN(valor, 2) : db::Money();
}

db::Money SaldoFluxo::saida(const QString& tipoDC, db::Money valor) {
    return tipoDC == "D" || tipoDC == "I" ? RoundN(valor, 2) : db::Money();
}

db::Money SaldoFluxo::soma(const QString& tipoDC, db::Money valor) {
    saldo_ = saldo_ + entrada(tipoDC, valor) - saida(tipoDC, valor);
    return saldo_;
}

#pragma once

#include "Money.h"

#include <QString>

// The figures of the movement report: item values added by kind, each rounded to the cent.
class TotaisMovimento {
public:
    void soma(const QString& tipoDC, db::Money valor);
    db::Money despesas() const { return despesas_; }
    db::Money receitas() const { return receitas_; }
    db::Money investimentos() const { return investimentos_; }

private:
    db::Money despesas_, receitas_, investimentos_;
};

// The running balance of the cash-flow report: it starts at the balance realized before the period;
// a receivable's value comes in, a payable's or an investment's goes out, each rounded to the cent.
class SaldoFluxo {
public:
    explicit SaldoFluxo(db::Money inicial = {}) : saldo_(inicial) {}

    static db::Money entrada(const QString& tipoDC, db::Money valor);
    static db::Money saida(const QString& tipoDC, db::Money valor);
    // Adds a row and gives the balance after it.
    db::Money soma(const QString& tipoDC, db::Money valor);
    db::Money saldo() const { return saldo_; }

private:
    db::Money saldo_;
};

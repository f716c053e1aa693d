#pragma once

#include "GraficoBase.h"
#include "Query.h"
#include "Transaction.h"

class RadioChoice;

// A chart window of the financial movements: its own query on its own transaction, refreshed (commit
// keeping it open) before each drawing.
class TFGrFinanceiro : public TFGraficoBase {
    Q_OBJECT
public:
    explicit TFGrFinanceiro(bool periodo);

    db::Transaction ibtGrafico;
    db::Query qryGrafico;

protected:
    // Commits keeping the transaction open, so rows committed elsewhere are seen, and reopens the query
    // on `sql` with the period as INIDAT and FIMDAT when the statement has them.
    void reabre(const QString& sql, const QDate& inicio = {}, const QDate& fim = {});
    void FormClose() override;
};

// Signed sums (receivables up, payables and investments down) of the settled or in-custody movements
// per financial account, by settlement or custody date within the period: one bar per account.
class TFGrContasFin : public TFGrFinanceiro {
    Q_OBJECT
public:
    TFGrContasFin();
    static constexpr int kScreen = 63;
    QChartView* Grafico;
    void spOkClick() override;

protected:
    QChartView* graficoSalvo() const override { return Grafico; }
    // Each account's name under its bar, upright over two lines with forty of them.
    QSize tamanhoAbertura() const override { return {1366, 700}; }
};

// The balance of every financial account as horizontal bars, drawn as the window shows.
class TFGrSaldoContasFin : public TFGrFinanceiro {
    Q_OBJECT
public:
    TFGrSaldoContasFin();
    static constexpr int kScreen = 64;
    QChartView* Grafico;
    void spOkClick() override;

protected:
    QChartView* graficoSalvo() const override { return Grafico; }
    // Forty accounts named beside their rows, each balance whole past its bar.
    QSize tamanhoAbertura() const override { return {1366, 700}; }
    void FormShow() override;
};

// Receivables, payables and investments of the period as a pie: settled ones by settlement date, or
// (open) the open ones by due date.
class TFGrRDPIZ : public TFGrFinanceiro {
    Q_OBJECT
public:
    TFGrRDPIZ();
    static constexpr int kScreen = 66;
    QChartView* Grafico;
    void spOkClick() override;

protected:
    explicit TFGrRDPIZ(bool aberto);
    QChartView* graficoSalvo() const override { return Grafico; }

private:
    bool aberto_;
};

class TFGrRDPIZABERTO : public TFGrRDPIZ {
    Q_OBJECT
public:
    TFGrRDPIZABERTO();
    static constexpr int kScreen = 67;
};

// Receivables, payables and investments per day, month or year of the period, settled, open or both,
// from the RECEITA_DESPESA procedures: bars above, lines below.
class TFGrRD : public TFGrFinanceiro {
    Q_OBJECT
public:
    TFGrRD();
    static constexpr int kScreen = 65;

    RadioChoice* rgTipo;      // "Diário", "Mensal", "Anual"
    RadioChoice* rgRD;        // "Baixado", "Aberto", "Baixado e Aberto"
    QChartView* GraficoBarra; // upper: bars
    QChartView* Grafico;      // lower: lines

    // The procedure of a choice (rgRD, rgTipo) and the statement the chart runs over it.
    static QString procedimento(int rd, int tipo);
    static QString sql(int rd, int tipo, const QDate& inicio, const QDate& fim);
    static QString titulo(int rd, int tipo);

    void spOkClick() override;

protected:
    QChartView* graficoSalvo() const override { return GraficoBarra; }
    // Forty days of three bars with their marks, each day's label whole.
    QSize tamanhoAbertura() const override { return {1366, 700}; }

private:
    void atualizaObs();
};

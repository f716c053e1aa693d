/*
 * Checks the purchase-rate and expected-settlement-date calculations with tables of worked cases,
 * without a database. Each rate case turns its text figures into exact decimals, calls the
 * calculation and compares both the resulting value and the percentage. The date cases pass a
 * holiday lookup that also records the dates it was asked about, so those can be checked once all
 * cases have run. Inputs that cannot be computed must give an empty result, while a missing lookup
 * must throw.
 */
#include "BorderoCalculo.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

db::Money ftM(const char* texto) {
    // The result is dereferenced without a check, so every literal passed here must parse;
    // decimals are written with a comma.
    return *db::Money::fromStoredText(QString::fromLatin1(texto));
}

struct FtTaxaCaso {
    const char* tipo;
    const char* valor;
    const char* taxaMes;
    int dias;
    // Expected value after interest: "C" and "S" divide by the growth factor, "D" and "T" multiply
    // by it. At 3 % over 45 days, "S" gives 1000 / 1,045 = 956,9378 and "T" gives 1000 x 1,045 =
    // 1045.
    const char* intermediario;
    // Expected percentage of the original value, positive for discounts too: (1000 - 956,9378) /
    // 1000 is 4,3062 %.
    const char* taxa;
};

} // namespace

TEST(FtBorderoCalculo, TaxaPorTipoDeJuros) {
    const FtTaxaCaso casos[] = {
        // 1000.00 at 3.00 % over 45 days.
        {"C", "1000", "3", 45, "956,6304", "4,3370"},
        {"D", "1000", "3", 45, "1045,3358", "4,5336"},
        {"S", "1000", "3", 45, "956,9378", "4,3062"},
        {"T", "1000", "3", 45, "1045", "4,5"},
        // One month at 2.00 %.
        {"T", "1000", "2", 30, "1020", "2"},
        {"D", "1000", "2", 30, "1020", "2"},
        {"C", "1000", "2", 30, "980,3922", "1,9608"},
        {"S", "1000", "2", 30, "980,3922", "1,9608"},
        // Halves at the fifth decimal go to the even digit: 3,84615 up, 0,82645 down, 97,65625 down.
        {"S", "1000", "2", 60, "961,5385", "3,8462"},
        {"S", "1000", "2,5", 10, "991,7355", "0,8264"},
        {"S", "100", "1,6", 45, "97,6562", "2,3438"},
        // No days: nothing charged.
        {"C", "500", "3", 0, "500", "0"},
        {"T", "500", "3", 0, "500", "0"},
        // The fraction of a month counts in the compound power: 15 days at 4 % is sqrt(1,04).
        {"D", "1000", "4", 15, "1019,8039", "1,9804"},
        {"C", "250,50", "1,75", 90, "237,796", "5,0715"},
    };
    for (const FtTaxaCaso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.valor + " " + c.taxaMes + " " + std::to_string(c.dias));
        const auto r = Calcula_Tx_Compra_Total(c.tipo, ftM(c.valor), ftM(c.taxaMes), c.dias);
        // Must stop the test here, since the lines below dereference the result.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->valor, ftM(c.intermediario)) << r->valor.toString().toStdString();
        EXPECT_EQ(r->taxa, ftM(c.taxa)) << r->taxa.toString().toStdString();
    }
}

// An empty result differs from a rate of 0, which is what a term of 0 days gives.
TEST(FtBorderoCalculo, TaxaNaoCalculadaDeixaATaxa) {
    // Another kind, a value of zero or below, and a simple-discount divisor that vanishes.
    EXPECT_FALSE(Calcula_Tx_Compra_Total("X", ftM("1000"), ftM("3"), 45).has_value());
    EXPECT_FALSE(Calcula_Tx_Compra_Total("", ftM("1000"), ftM("3"), 45).has_value());
    // The kind is case-sensitive.
    EXPECT_FALSE(Calcula_Tx_Compra_Total("c", ftM("1000"), ftM("3"), 45).has_value());
    for (const char* tipo : {"C", "D", "S", "T"}) {
        EXPECT_FALSE(Calcula_Tx_Compra_Total(tipo, ftM("0"), ftM("3"), 45).has_value()) << tipo;
        EXPECT_FALSE(Calcula_Tx_Compra_Total(tipo, ftM("-10"), ftM("3"), 45).has_value()) << tipo;
    }
    EXPECT_FALSE(Calcula_Tx_Compra_Total("S", ftM("1000"), ftM("-100"), 30).has_value());
    // The compound divisor vanishes as well: (1 - 1) to the power 30/30 is 0.
    EXPECT_FALSE(Calcula_Tx_Compra_Total("C", ftM("1000"), ftM("-100"), 30).has_value());
}

namespace {

struct FtBaixaCaso {
    QDate vencimento;
    // Business days to add; a negative count returns the due date untouched, even on a Saturday.
    int flt;
    QDate esperado;
    const char* caso;
};

} // namespace

TEST(FtBorderoCalculo, DataPrevistaDeBaixaEmDiasUteis) {
    // 2026-03-07 is a Saturday; 2026-04-20 a Monday made a holiday, 2026-04-21 (Tiradentes) too.
    const QSet<QDate> feriados{QDate(2026, 4, 20), QDate(2026, 4, 21)};
    QList<QDate> consultados;
    const HolidayLookup consulta = [&](const QDate& d) {
        consultados << d;
        return feriados.contains(d);
    };
    // A due date on a day off moves to the next business day before counting starts: Saturday the
    // 7th + 1 goes to Monday the 9th, then Tuesday the 10th.
    const FtBaixaCaso casos[] = {
        {QDate(2026, 3, 7), 0, QDate(2026, 3, 9), "sábado + 0: segunda"},
        {QDate(2026, 3, 7), 1, QDate(2026, 3, 10), "sábado + 1: terça"},
        {QDate(2026, 3, 4), 2, QDate(2026, 3, 6), "quarta + 2: sexta"},
        {QDate(2026, 3, 5), 2, QDate(2026, 3, 9), "quinta + 2: segunda, sem o fim de semana"},
        {QDate(2026, 3, 4), 0, QDate(2026, 3, 4), "dia útil + 0: ele mesmo"},
        {QDate(2026, 4, 18), 0, QDate(2026, 4, 22), "sábado antes de segunda e terça feriados"},
        {QDate(2026, 4, 17), 1, QDate(2026, 4, 22), "sexta + 1 sobre o fim de semana e os feriados"},
        {QDate(2026, 4, 20), 0, QDate(2026, 4, 22), "vencimento num feriado"},
        {QDate(2026, 3, 7), -1, QDate(2026, 3, 7), "contagem negativa: o vencimento"},
        {QDate(2026, 3, 4), -3, QDate(2026, 3, 4), "contagem negativa num dia útil"},
    };
    for (const FtBaixaCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(Calcula_Dt_PrevBaixa(c.vencimento, c.flt, consulta), c.esperado);
    }
    // Weekends never reach the holiday table.
    for (const QDate& d : consultados)
        EXPECT_LT(d.dayOfWeek(), int(Qt::Saturday)) << d.toString().toStdString();
}

TEST(FtBorderoCalculo, DataPrevistaPedeAConsultaDeFeriados) {
    // A Wednesday with 0 days to add still needs the lookup, because the due date itself could be
    // a holiday.
    EXPECT_THROW(Calcula_Dt_PrevBaixa(QDate(2026, 3, 4), 0, HolidayLookup()), std::logic_error);
}

#include "BorderoEncargos.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

namespace {

db::Money rcM(const char* texto) {
    return *db::Money::fromStoredText(QString::fromUtf8(texto));
}

struct RcEncargosCaso {
    const char* tipo;
    const char* valor;
    const char* taxa;
    const char* multa;
    int dias;
    const char* esperado; // empty: no charges computed
};

} // namespace

TEST(RcBorderoEncargos, ChargesByKindRoundedToFourDecimalsHalvesToEven) {
    const RcEncargosCaso casos[] = {
        {"D", "1000", "4", "2", 30, "60,8"},
        {"D", "1000", "4", "2", 45, "81,808"},
        {"T", "1000", "4", "2", 45, "81,2"},
        // Discount kinds ignore the fine and give a negative amount.
        {"C", "1000", "4", "2", 45, "-57,134"},
        {"S", "1000", "4", "2", 45, "-56,6038"},
        {" D", "1000", "4", "0", 0, "0"},
        // 1000,0003 × 1,5 = 1500,00045: the half goes to the even 1500,0004.
        {"T", "1000,0003", "50", "0", 30, "500,0001"},
        // The fine's step alone: W = 1000,0003 × 1,5 = 1500,00045 → 1500,0004, no interest.
        {"T", "1000,0003", "0", "50", 30, "500,0001"},
        {"D", "1000,0003", "0", "50", 30, "500,0001"},
        {"X", "1000", "4", "2", 30, ""},
        {"", "1000", "4", "2", 30, ""},
        // A divisor that vanishes computes nothing.
        {"S", "1000", "-100", "0", 30, ""},
    };
    for (const RcEncargosCaso& c : casos) {
        const auto r = Calcula_Encargos(c.tipo, rcM(c.valor), rcM(c.taxa), rcM(c.multa), c.dias);
        const QString obtido = r ? r->toString() : QString();
        EXPECT_EQ(obtido, QString(c.esperado)) << c.tipo << " " << c.valor << " " << c.dias;
    }
}

TEST(RcBorderoEncargos, Round4RoundsExtendedValuesToFourDecimals) {
    EXPECT_EQ(Round4(1.23456L).toString(), "1,2346");
    EXPECT_EQ(Round4(1.23454L).toString(), "1,2345");
    EXPECT_EQ(Round4(-1.23456L).toString(), "-1,2346");
}

TEST(RcBorderoEncargos, TheDialogOffersOnlyInterestKinds) {
    EXPECT_EQ(Tipo_Encargos("C"), "D");
    EXPECT_EQ(Tipo_Encargos("S"), "T");
    EXPECT_EQ(Tipo_Encargos("D"), "D");
    EXPECT_EQ(Tipo_Encargos("T "), "T");
}

TEST(RcBorderoEncargos, ExtensionDatesAndTheirRefusals) {
    const auto feriados = [](const QDate& d) { return d == QDate(2026, 4, 20); };
    // Due on Saturday 18th with no float days: Monday 20th is a holiday, so Tuesday 21st.
    Prorrogacao p = Calcula_Prorrogacao(QDate(2026, 4, 18), QDate(2026, 3, 24), 0, feriados);
    EXPECT_EQ(p.recusa, Prorrogacao::Recusa::Nenhuma);
    EXPECT_EQ(p.novaPrevBaixa, QDate(2026, 4, 21));
    EXPECT_EQ(p.dias, 28);

    EXPECT_EQ(Calcula_Prorrogacao(QDate(), QDate(2026, 3, 24), 0, feriados).recusa,
              Prorrogacao::Recusa::Vencimento);
    // A forecast on or before the original one.
    EXPECT_EQ(Calcula_Prorrogacao(QDate(2026, 3, 24), QDate(2026, 3, 24), 0, feriados).recusa,
              Prorrogacao::Recusa::PrevBaixa);
    EXPECT_EQ(Calcula_Prorrogacao(QDate(2026, 3, 1), QDate(2026, 3, 24), 0, feriados).recusa,
              Prorrogacao::Recusa::PrevBaixa);
    // Saturday 21st settles on Monday 23rd, after Friday 20th: one business day is enough.
    p = Calcula_Prorrogacao(QDate(2026, 3, 21), QDate(2026, 3, 20), 0, feriados);
    EXPECT_EQ(p.novaPrevBaixa, QDate(2026, 3, 23));
    EXPECT_EQ(p.dias, 3);
    EXPECT_EQ(Calcula_Prorrogacao(QDate(2026, 3, 21), QDate(), 0, feriados).recusa,
              Prorrogacao::Recusa::PrevBaixa);
}

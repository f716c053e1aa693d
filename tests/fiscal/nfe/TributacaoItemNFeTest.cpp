/*
 * Exercises the item tax rules on plain structures, with no database: a test fills an EntradaItem,
 * calls the rule for one tax or Calcula_Tributos_Item for the whole line, and compares amounts
 * mostly as text with two decimals. The helper entrada gives a complete sale, and each case
 * changes the parts it is about. The tables go code by code and list both what must be filled in
 * and what must be cleared. The taxes are not independent: the IPI value enters the ST base, so
 * the direct ICMS tests pass it in as an argument.
 */
#include "TributacaoItemNFe.h"

#include <gtest/gtest.h>

using namespace fiscal;

namespace {

// Reads text with a decimal comma; empty text is zero. A literal that cannot be read throws, so a
// typo stops the test and does not turn into a zero.
Money m(const char* text) {
    if (!*text) return Money();
    const std::optional<Money> v = Money::fromStoredText(QString::fromUtf8(text));
    if (!v) throw std::invalid_argument(text);
    return *v;
}

QString txt(Money v) {
    return v.toString(2);
}

QString txt(const std::optional<Money>& v) {
    // An absent value prints "-" and a written zero prints "0,00". The IPI table depends on
    // telling the two apart.
    return v ? v->toString(2) : QString("-");
}

// Base / rate / quantity / per unit / value.
QString valores(const PisItem& p) {
    return QStringList{txt(p.VBC_PIS_Q07), txt(p.PPIS_PIS_Q08), txt(p.QBCPROD_PIS_Q10),
                       txt(p.VALIQPROD_PIS_Q11), txt(p.VPIS_PIS_Q09)}
        .join(" / ");
}

// The field numbers run differently here: COFINS has its quantity in S09 and its value in S11, PIS
// has them in Q10 and Q09. Both overloads print the value last, so one expected text can serve
// both taxes.
QString valores(const CofinsItem& k) {
    return QStringList{txt(k.VBC_COFINS_S07), txt(k.PCOFINS_COFINS_S08), txt(k.QBCPROD_COFINS_S09),
                       txt(k.VALIQPROD_COFINS_S10), txt(k.VCOFINS_COFINS_S11)}
        .join(" / ");
}

// VBC / QUNID / VUNID / PIPI / VIPI, "-" for a value not written.
QString valores(const IpiItem& r) {
    return QStringList{txt(r.VBC_IPI_O10), txt(r.QUNID_IPI_O11), txt(r.VUNID_IPI_O12), txt(r.PIPI_IPI_O13),
                       txt(r.VIPI_IPI_O14)}
        .join(" / ");
}

// The rates set here are non-zero, so a code that must drop one is caught if it keeps it. PREDBCST
// is not set; a case that needs an ST reduction sets it itself. The 33,33 reduction leaves 66,67 %
// of the base.
ConjuntoIcms conjunto(const QString& cst, int cfopSaida, int cfopEntrada) {
    ConjuntoIcms c;
    c.CST = cst;
    c.MODBC = "3";
    c.MODBST = "4";
    c.PREDBC = m("33,33");
    c.PICMS = m("18");
    c.PBCOP = m("10");
    c.PCREDSN = m("2,5");
    c.CFOP_SAIDA = cfopSaida;
    c.CFOP_ENTRADA = cfopEntrada;
    return c;
}

// Six different CFOPs, one for each column set and direction, so the CFOP in a result shows which
// set was picked and whether its outgoing or incoming column was read.
GrupoTribIcms grupo(int codigo, const QString& cst, int origem = 0) {
    GrupoTribIcms g;
    g.CODIGO = codigo;
    g.ORIGEM_MERCADORIA = origem;
    g.dentroEstado = conjunto(cst, 5102, 1102);
    g.foraEstado = conjunto(cst, 6102, 2102);
    g.exterior = conjunto(cst, 7102, 3102);
    return g;
}

// A sale in the issuer's state to a reseller; the state row names group 11 for it.
EntradaItem entrada(const QString& cstIcms) {
    EntradaItem e;
    e.CPROD_I02 = "77";
    e.base = m("100");
    e.quantidade = m("1");
    e.TIPO_CONSUMIDORFINAL = "N";
    e.TIPO_SAIDA = "V";
    e.Destino_NFe = "DE";
    e.Tipo_NF = 1;
    // Only the ST group is filled; the consumer and return groups stay empty, and a test of those
    // cases adds its own.
    LinhaNcmEstado l;
    l.IVA_N19 = m("40");
    l.ALIQUOTA_ICMS_INTERNO_DESTINO = m("18");
    l.grupoSt = grupo(11, cstIcms, 2);
    e.linhaNcm = l;
    return e;
}

// The reference points into the optionals of e, so the state row and its ST group must both be
// present. It has to be fetched again after e is assigned a new value.
ConjuntoIcms& conjuntoSt(EntradaItem& e) {
    return e.linhaNcm->grupoSt->dentroEstado;
}

// What the ICMS part holds when no rule has touched it. 999 marks a mode or a relief reason as
// empty, because 0 is a real mode; amounts are zero and texts empty.
void expectInicial(const IcmsItem& r) {
    EXPECT_EQ(r.ORIGEM_MERCADORIA_N11, 0);
    EXPECT_EQ(r.CST_N12, "");
    EXPECT_EQ(r.CH_NATOPE_CFOP_I08, 0);
    EXPECT_EQ(r.MODBC_ICMS_N13, 999);
    EXPECT_EQ(r.MODBST_ICMS_N18, 999);
    EXPECT_EQ(r.MOTDESICMS_ICMS_N28, 999);
    EXPECT_EQ(r.UFST_ICMS_N24, "");
    for (Money v : {r.PREDBC_ICMS_N14, r.VBC_ICMS_N15, r.PICMS_N16, r.VL_ICMS_N17, r.PMVAST_ICMS_N19,
                    r.PREDBCST_ICMS_N20, r.VBCST_ICMS_N21, r.PICMSST_ICMS_N22, r.VICMSST_ICMS_N23,
                    r.PBCOP_ICMS_N25, r.VBCSTRET_ICMS_N26, r.VICMSSTRET_ICMS_N27, r.PCREDSN_ICMS_N29,
                    r.VCREDICMSSN_ICMS_N30, r.VBCSTDEST_ICMS_N31, r.VICMSSTDEST_ICMS_N32})
        EXPECT_EQ(v, Money());
    EXPECT_EQ(r.creditoInfClp, "");
}

} // namespace

// ---- ICMS by code ----

struct CasoIcms {
    // Amounts are text for m. An empty ipi is different from "0": the test then passes no IPI
    // value at all.
    const char* cst;
    const char* base;
    const char* ipi;
    const char* quantidade;
    const char* picms;  // group's ICMS rate
    const char* redSt;  // group's ST reduction
    const char* mva;    // state row
    const char* stRate; // state row
    // Results: own base, own value, ST base, ST value, retained base, retained value, credit.
    const char* valores;
    // Kept: base reduction, ICMS rate, MVA, ST reduction, ST rate, own share, credit rate.
    const char* mantidos;
    int modoBc;
    int modoSt;
};

// GoogleTest finds this function through the type of its argument and uses it to describe a
// failing case in place of raw bytes, so it must stay in the namespace of the struct.
void PrintTo(const CasoIcms& c, std::ostream* os) {
    *os << "CST " << c.cst;
}

class IcmsPorCodigo : public ::testing::TestWithParam<CasoIcms> {};

TEST_P(IcmsPorCodigo, ValoresMantidosEModos) {
    const CasoIcms& c = GetParam();
    EntradaItem e = entrada(c.cst);
    e.base = m(c.base);
    e.quantidade = m(c.quantidade);
    // Filled for every code, so that a code picking them up wrongly would show. Codes 60 and 500
    // multiply them by the quantity: 3 x 12,35 = 37,05 and 3 x 2,22 = 6,66.
    e.produto.VL_BASE_ST_ULTIMO_ITEM_COMPRA = m("12,35");
    e.produto.VL_ICMS_ST_ULTIMO_ITEM_COMPRA = m("2,22");
    conjuntoSt(e).PICMS = m(c.picms);
    conjuntoSt(e).PREDBCST = m(c.redSt);
    e.linhaNcm->IVA_N19 = m(c.mva);
    e.linhaNcm->ALIQUOTA_ICMS_INTERNO_DESTINO = m(c.stRate);

    const IcmsItem r = calcula_n_icms_st(e, *c.ipi ? std::optional<Money>(m(c.ipi)) : std::nullopt);

    const QStringList valores{txt(r.VBC_ICMS_N15),        txt(r.VL_ICMS_N17),
                              txt(r.VBCST_ICMS_N21),      txt(r.VICMSST_ICMS_N23),
                              txt(r.VBCSTRET_ICMS_N26),   txt(r.VICMSSTRET_ICMS_N27),
                              txt(r.VCREDICMSSN_ICMS_N30)};
    EXPECT_EQ(valores.join(" / "), QString::fromUtf8(c.valores)) << c.cst;
    const QStringList mantidos{txt(r.PREDBC_ICMS_N14),   txt(r.PICMS_N16),        txt(r.PMVAST_ICMS_N19),
                               txt(r.PREDBCST_ICMS_N20), txt(r.PICMSST_ICMS_N22), txt(r.PBCOP_ICMS_N25),
                               txt(r.PCREDSN_ICMS_N29)};
    EXPECT_EQ(mantidos.join(" / "), QString::fromUtf8(c.mantidos)) << c.cst;
    EXPECT_EQ(r.MODBC_ICMS_N13, c.modoBc) << c.cst;
    EXPECT_EQ(r.MODBST_ICMS_N18, c.modoSt) << c.cst;
    // Whatever the code: the group's origin, CST and CFOP, and the fixed columns.
    EXPECT_EQ(r.ORIGEM_MERCADORIA_N11, 2);
    EXPECT_EQ(r.CST_N12, c.cst);
    EXPECT_EQ(r.CH_NATOPE_CFOP_I08, 5102);
    EXPECT_EQ(r.MOTDESICMS_ICMS_N28, 999);
    EXPECT_EQ(r.UFST_ICMS_N24, "");
    EXPECT_EQ(r.VBCSTDEST_ICMS_N31, Money());
    EXPECT_EQ(r.VICMSSTDEST_ICMS_N32, Money());
    // Both sides are true when no sentence is due, so the check works in both directions: 101 and
    // 201 must have one, and the others, including 202 with its ST, must not.
    EXPECT_EQ(r.creditoInfClp.isEmpty(), QString(c.cst) != "101" && QString(c.cst) != "201");
}

// In the first row for code 10 the ST base is (100 + 10 of IPI) x 1,40 = 154,00 and the ST value
// 18 % of it less the own 18,00, so 9,72. Code 30 reports no own base or value, yet deducts the
// same 18,00. Code 10 leaves the group's 33,33 reduction unused and reports it as 0,00; codes 20
// and 51 apply it, 200 becoming 133,34, and 18 % of that is 24,0012, so 24,00. Code 201 gives 18 %
// of 140,00 less 7,00, so 18,20, with a credit of 2,5 % of 100.
INSTANTIATE_TEST_SUITE_P(
    Tabela, IcmsPorCodigo,
    ::testing::Values(CasoIcms{"00", "100", "10", "1", "18", "0", "40", "18",
                               "100,00 / 18,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00",
                               "0,00 / 18,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00", 3, 999},
                      CasoIcms{"10", "100", "10", "1", "18", "0", "40", "18",
                               "100,00 / 18,00 / 154,00 / 9,72 / 0,00 / 0,00 / 0,00",
                               "0,00 / 18,00 / 40,00 / 0,00 / 18,00 / 0,00 / 0,00", 3, 4},
                      // Two roundings: R(10,01 x 1,3333) = 13,35, then R(0,9 x 13,35) = 12,015 -> 12,02 (one
                      // would give 12,01); ST value R(18 % of 12,02 - 1,80) = 0,3636.
                      CasoIcms{"10", "10,01", "", "1", "18", "10", "33,33", "18",
                               "10,01 / 1,80 / 12,02 / 0,36 / 0,00 / 0,00 / 0,00",
                               "0,00 / 18,00 / 33,33 / 10,00 / 18,00 / 0,00 / 0,00", 3, 4},
                      CasoIcms{"20", "200", "10", "1", "18", "0", "40", "18",
                               "133,34 / 24,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00",
                               "33,33 / 18,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00", 3, 999},
                      CasoIcms{"51", "200", "10", "1", "18", "0", "40", "18",
                               "133,34 / 24,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00",
                               "33,33 / 18,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00", 3, 999},
                      CasoIcms{"30", "100", "10", "1", "18", "0", "40", "18",
                               "0,00 / 0,00 / 154,00 / 9,72 / 0,00 / 0,00 / 0,00",
                               "0,00 / 0,00 / 40,00 / 0,00 / 18,00 / 0,00 / 0,00", 999, 4},
                      CasoIcms{"40", "100", "10", "1", "18", "0", "40", "18",
                               "0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00",
                               "0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00", 999, 999},
                      CasoIcms{"60", "100", "10", "3", "18", "0", "40", "18",
                               "0,00 / 0,00 / 0,00 / 0,00 / 37,05 / 6,66 / 0,00",
                               "0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00", 999, 999},
                      // Base R(100 x 0,6667) = 66,67; ICMS R(12,0006) = 12,00; ST base R(0,9 x 154) = 138,60;
                      // ST R(24,948 - 12,00) = 12,95.
                      CasoIcms{"70", "100", "10", "1", "18", "10", "40", "18",
                               "66,67 / 12,00 / 138,60 / 12,95 / 0,00 / 0,00 / 0,00",
                               "33,33 / 18,00 / 40,00 / 10,00 / 18,00 / 0,00 / 0,00", 3, 4},
                      CasoIcms{"101", "100", "10", "1", "18", "0", "40", "18",
                               "0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 2,50",
                               "0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 2,50", 999, 999},
                      CasoIcms{"102", "100", "10", "1", "18", "0", "40", "18",
                               "0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00",
                               "0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00", 999, 999},
                      CasoIcms{"201", "100", "", "1", "7", "0", "40", "18",
                               "0,00 / 0,00 / 140,00 / 18,20 / 0,00 / 0,00 / 2,50",
                               "0,00 / 0,00 / 40,00 / 0,00 / 18,00 / 0,00 / 2,50", 999, 4},
                      // One rounding: (18 x 140,10 - 7 x 100,07) / 100 = 18,2131 -> 18,21 (the own ICMS
                      // rounded first, 7,00, would give 18,22).
                      CasoIcms{"202", "100,07", "", "1", "7", "0", "40", "18",
                               "0,00 / 0,00 / 140,10 / 18,21 / 0,00 / 0,00 / 0,00",
                               "0,00 / 0,00 / 40,00 / 0,00 / 18,00 / 0,00 / 0,00", 999, 4},
                      CasoIcms{"500", "100", "10", "3", "18", "0", "40", "18",
                               "0,00 / 0,00 / 0,00 / 0,00 / 37,05 / 6,66 / 0,00",
                               "0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00", 999, 999},
                      // Outside the table: every loaded value stays, nothing is computed.
                      CasoIcms{"90", "100", "10", "1", "18", "5", "40", "18",
                               "0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00",
                               "33,33 / 18,00 / 40,00 / 5,00 / 18,00 / 10,00 / 2,50", 3, 4},
                      CasoIcms{"900", "100", "10", "1", "18", "5", "40", "18",
                               "0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00 / 0,00",
                               "33,33 / 18,00 / 40,00 / 5,00 / 18,00 / 10,00 / 2,50", 3, 4}),
    [](const ::testing::TestParamInfo<CasoIcms>& i) {
        // The index keeps the names unique, which GoogleTest requires: code 10 appears twice in
        // the table.
        return "CST_" + std::string(i.param.cst) + "_" + std::to_string(i.index);
    });

TEST(TributacaoIcms, ModosVaziosFicamEm999) {
    EntradaItem e = entrada("10");
    conjuntoSt(e).MODBC = "";
    // A lone blank counts as empty just as "" does, so both modes come back as 999.
    conjuntoSt(e).MODBST = " ";
    const IcmsItem r = calcula_n_icms_st(e, std::nullopt);
    EXPECT_EQ(r.MODBC_ICMS_N13, 999);
    EXPECT_EQ(r.MODBST_ICMS_N18, 999);
    // A mode "0" is a mode, not an empty one.
    conjuntoSt(e).MODBC = "0";
    conjuntoSt(e).MODBST = "0";
    const IcmsItem z = calcula_n_icms_st(e, std::nullopt);
    EXPECT_EQ(z.MODBC_ICMS_N13, 0);
    EXPECT_EQ(z.MODBST_ICMS_N18, 0);
}

// An ST value below zero would lower the note's total: it stays 0. A state row without an ST rate is
// marked, so that the import can name it; an ST rate below the own rate is not.
TEST(TributacaoIcms, ValorStNuncaNegativo) {
    // With rate 0 the ST value would be 0 - 18,00. With rate 4 and margin 0 it would be 4 % of
    // 110,00, that is 4,40, less 18,00 = -13,60. Both end at 0,00, while the ST base is still
    // reported in full.
    const struct {
        const char* cst;
        const char* stRate;
        const char* mva;
        const char* baseSt;
        bool semAliquota;
    } casos[] = {
        {"10", "0", "40", "154,00", true},  {"30", "0", "40", "154,00", true},
        {"70", "0", "40", "154,00", true},  {"201", "0", "40", "154,00", true},
        {"202", "0", "40", "154,00", true}, {"203", "0", "40", "154,00", true},
        {"10", "4", "0", "110,00", false},  {"201", "4", "0", "110,00", false},
    };
    for (const auto& c : casos) {
        EntradaItem e = entrada(c.cst);
        // With no reductions, code 70 has the same own ICMS of 18,00 and the same ST base as the
        // other codes, so the expected bases depend on the margin alone.
        conjuntoSt(e).PREDBC = Money();
        conjuntoSt(e).PREDBCST = Money();
        e.linhaNcm->ALIQUOTA_ICMS_INTERNO_DESTINO = m(c.stRate);
        e.linhaNcm->IVA_N19 = m(c.mva);
        const IcmsItem r = calcula_n_icms_st(e, m("10"));
        EXPECT_EQ(txt(r.VICMSST_ICMS_N23), "0,00") << c.cst << " " << c.stRate;
        EXPECT_EQ(txt(r.VBCST_ICMS_N21), c.baseSt) << c.cst;
        EXPECT_EQ(r.semAliquotaSt, c.semAliquota) << c.cst << " " << c.stRate;
    }
    // Codes without ST are never marked, whatever the state row holds.
    EntradaItem e = entrada("00");
    // Two ways of staying unmarked: code 00 without an ST rate in the row, and code 10 with the
    // row's 18 %.
    e.linhaNcm->ALIQUOTA_ICMS_INTERNO_DESTINO = Money();
    EXPECT_FALSE(calcula_n_icms_st(e, std::nullopt).semAliquotaSt);
    EXPECT_FALSE(calcula_n_icms_st(entrada("10"), std::nullopt).semAliquotaSt);
}

TEST(TributacaoIcms, FracaoDeMeioCentavoSobeAfastandoDoZero) {
    // 18 % of 5,25 is 0,945 exactly: 0,95 (a binary double holds 0,94499... and would give 0,94).
    EntradaItem e = entrada("00");
    e.base = m("5,25");
    EXPECT_EQ(txt(calcula_n_icms_st(e, std::nullopt).VL_ICMS_N17), "0,95");
    // A negative base (discount above the value) rounds away from zero too.
    e.base = m("-5,25");
    // 18 % of -5,25 is exactly -0,945; rounding halves towards plus infinity would give -0,94
    // here.
    EXPECT_EQ(txt(calcula_n_icms_st(e, std::nullopt).VL_ICMS_N17), "-0,95");
}

TEST(TributacaoIcms, CreditoDoSimplesNaInformacaoComplementar) {
    // The sentence opens with a carriage return, which separates it from the text it is appended
    // to. The 77 is the CPROD_I02 given by entrada.
    const QString prefixo =
        QString(QChar(13)) +
        QString::fromUtf8(" * Valor do Crédito de ICMS que pode ser aproveitado: Código Produto 77 "
                          "Valor: ");
    EntradaItem e = entrada("201");
    EXPECT_EQ(calcula_n_icms_st(e, std::nullopt).creditoInfClp, prefixo + "2,5 R$ * ");
    e = entrada("101");
    conjuntoSt(e).PCREDSN = m("1,25");
    e.base = m("1234");
    // 15,425 -> 15,43; no thousands separator, no trailing zeros.
    EXPECT_EQ(calcula_n_icms_st(e, std::nullopt).creditoInfClp, prefixo + "15,43 R$ * ");
    // 1,25 % of 800 is exactly 10, and of 1000000 it is 12500: whole amounts are printed without a
    // comma, unlike the two fixed decimals used in the other checks.
    e.base = m("800");
    EXPECT_EQ(calcula_n_icms_st(e, std::nullopt).creditoInfClp, prefixo + "10 R$ * ");
    e.base = m("1000000");
    EXPECT_EQ(calcula_n_icms_st(e, std::nullopt).creditoInfClp, prefixo + "12500 R$ * ");
}

// ---- Group, column set and CFOP ----

struct CasoGrupo {
    const char* tipoSaida;
    const char* consumidorFinal;
    const char* cst; // CST of the chosen group
    // It follows the recipient and not the group applied: 11 for N and 12 for S, even for a
    // return, whose rates come from group 13. The 0 stands for an absent value, through
    // value_or(0) in the check.
    int crt;         // CH_GRUPOTRIB_ICMS_CRT02_03, 0 empty
};

TEST(TributacaoIcms, GrupoPelaSaidaEPeloConsumidorFinal) {
    const CasoGrupo casos[] = {
        {"V", "N", "00", 11},                     // reseller
        {"V", "S", "10", 12},                     // final consumer
        {"D", "N", "20", 11},                     // a return takes the return group whoever the recipient is
        {"D", "S", "20", 12}, {"X", "N", "", 11}, // neither sale nor return: no group
        {"V", "", "", 0},                         // no final-consumer mark
    };
    for (const CasoGrupo& c : casos) {
        EntradaItem e = entrada("00");
        // Each group has its own CST, and the ST group has origin 2 where these two have 1, so the
        // origin confirms the choice a second time.
        e.linhaNcm->grupoConsFinal = grupo(12, "10", 1);
        e.linhaNcm->grupoDevolucao = grupo(13, "20", 1);
        e.TIPO_SAIDA = c.tipoSaida;
        e.TIPO_CONSUMIDORFINAL = c.consumidorFinal;
        const IcmsItem r = calcula_n_icms_st(e, std::nullopt);
        const QString caso = QString("%1/%2").arg(c.tipoSaida, c.consumidorFinal);
        EXPECT_EQ(r.CST_N12, c.cst) << caso.toStdString();
        EXPECT_EQ(r.CH_GRUPOTRIB_ICMS_CRT02_03.value_or(0), c.crt) << caso.toStdString();
        if (*c.cst) {
            EXPECT_EQ(r.CH_NATOPE_CFOP_I08, 5102) << caso.toStdString();
            // && binds tighter than ?:, so origin 2 is expected just for the sale to a reseller,
            // and 1 when the consumer or return group applies.
            EXPECT_EQ(r.ORIGEM_MERCADORIA_N11, c.crt == 11 && QString(c.tipoSaida) == "V" ? 2 : 1);
        } else {
            // In the X/N case the result still names group 11, but nothing of that group is taken
            // over: CFOP, origin, base and mode keep their initial values.
            EXPECT_EQ(r.CH_NATOPE_CFOP_I08, 0) << caso.toStdString();
            EXPECT_EQ(r.ORIGEM_MERCADORIA_N11, 0) << caso.toStdString();
            EXPECT_EQ(r.VBC_ICMS_N15, Money()) << caso.toStdString();
            EXPECT_EQ(r.MODBC_ICMS_N13, 999) << caso.toStdString();
        }
    }
}

TEST(TributacaoIcms, ConjuntoDoDestinoECfopDoTipoDaNota) {
    struct Caso {
        const char* destino;
        // 1 reads the outgoing CFOP of the column set and 0 the incoming one.
        int tipoNf;
        const char* cst;
        int cfop;
        const char* icms; // 18 % in the state, 12 % to another state, 0 abroad
    };
    // For "FE" the base of 100 is reduced by 33,33 % to 66,67, and 12 % of that is 8,0004, so
    // 8,00. An unknown destination picks no column set, so CST, CFOP and ICMS stay empty. An
    // unknown note type costs only the CFOP: the CST and the 18,00 are still there.
    const Caso casos[] = {
        {"DE", 1, "00", 5102, "18,00"}, {"DE", 0, "00", 1102, "18,00"}, {"FE", 1, "20", 6102, "8,00"},
        {"FE", 0, "20", 2102, "8,00"},  {"EX", 1, "41", 7102, "0,00"},  {"EX", 0, "41", 3102, "0,00"},
        {"XX", 1, "", 0, "0,00"},       {"DE", 2, "00", 0, "18,00"},
    };
    for (const Caso& c : casos) {
        EntradaItem e = entrada("00");
        GrupoTribIcms& g = *e.linhaNcm->grupoSt;
        g.foraEstado.CST = "20";
        g.foraEstado.PICMS = m("12");
        // The foreign set keeps its 18 % rate, so the 0,00 abroad comes from code 41 and not from
        // a missing rate.
        g.exterior.CST = "41";
        e.Destino_NFe = c.destino;
        e.Tipo_NF = c.tipoNf;
        const IcmsItem r = calcula_n_icms_st(e, std::nullopt);
        const std::string caso = std::string(c.destino) + "/" + std::to_string(c.tipoNf);
        EXPECT_EQ(r.CST_N12, c.cst) << caso;
        EXPECT_EQ(r.CH_NATOPE_CFOP_I08, c.cfop) << caso;
        EXPECT_EQ(txt(r.VL_ICMS_N17), c.icms) << caso;
    }
}

TEST(TributacaoIcms, SemLinhaDoEstadoNemGrupo) {
    EntradaItem e = entrada("10");
    e.linhaNcm.reset();
    // A purchase base is at hand, but it must not reach the result: expectInicial asks for zero in
    // the retained ST columns too.
    e.produto.VL_BASE_ST_ULTIMO_ITEM_COMPRA = m("12,35");
    const TributosItem t = Calcula_Tributos_Item(e);
    expectInicial(t.icms);
    EXPECT_FALSE(t.icms.CH_GRUPOTRIB_ICMS_CRT02_03.has_value());

    // A row that names no group for the recipient: no CST, no CFOP, no amounts.
    e = entrada("10");
    // The row keeps its margin of 40 and rate of 18, and an IPI value is passed in, so the figures
    // for an ST base are there. It must stay zero all the same, because without a group no code
    // asks for it.
    e.linhaNcm->grupoSt.reset();
    const IcmsItem r = calcula_n_icms_st(e, m("10"));
    EXPECT_EQ(r.CST_N12, "");
    EXPECT_EQ(r.CH_NATOPE_CFOP_I08, 0);
    EXPECT_EQ(r.MODBC_ICMS_N13, 999);
    EXPECT_EQ(r.MODBST_ICMS_N18, 999);
    for (Money v : {r.VBC_ICMS_N15, r.VL_ICMS_N17, r.VBCST_ICMS_N21, r.VICMSST_ICMS_N23, r.VBCSTRET_ICMS_N26,
                    r.VICMSSTRET_ICMS_N27, r.VCREDICMSSN_ICMS_N30})
        EXPECT_EQ(v, Money());
}

// ---- PIS and COFINS ----

struct CasoPisCofins {
    const char* cst;
    const char* base;
    const char* quantidade;
    // A percentage of the base, where porUnidade is an amount for each unit. Both are supplied in
    // each row, so the rule has to pick by code and report the unused one as zero.
    const char* aliquota;
    const char* porUnidade;
    const char* esperado; // base / rate / quantity / per unit / value
};

void PrintTo(const CasoPisCofins& c, std::ostream* os) {
    *os << "CST " << c.cst;
}

class PisCofinsPorCst : public ::testing::TestWithParam<CasoPisCofins> {};

TEST_P(PisCofinsPorCst, PisECofinsPelaMesmaRegra) {
    const CasoPisCofins& c = GetParam();
    EntradaItem e = entrada("00");
    e.base = m(c.base);
    e.quantidade = m(c.quantidade);
    // The field order is PIS code, COFINS code, PIS rate, COFINS rate. Both taxes get the same
    // input here, so a swap between them would go unnoticed; the test with separate codes and
    // rates covers that.
    e.produto.grupoPisCofins = GrupoTribPisCofins{c.cst, c.cst, m(c.aliquota), m(c.aliquota)};
    e.produto.ALIQUOTA_PIS_REAIS = m(c.porUnidade);
    e.produto.ALIQUOTA_COFINS_REAIS = m(c.porUnidade);

    const PisItem p = calcula_n_pis(e);
    EXPECT_EQ(p.CST_PIS_Q06, c.cst);
    EXPECT_EQ(valores(p), c.esperado);
    const CofinsItem k = calcula_n_cofins(e);
    EXPECT_EQ(k.CST_COFINS_S06, c.cst);
    EXPECT_EQ(valores(k), c.esperado);
}

// Codes 01, 02 and 99 take the percentage: 1,65 % of 123,45 is 2,036925, so 2,04. Code 03 goes by
// quantity: 10 x 0,12 = 1,20. The other rows, among them an empty code, give zeros although rates
// are loaded, and the code itself is still carried into the result.
INSTANTIATE_TEST_SUITE_P(
    Tabela, PisCofinsPorCst,
    ::testing::Values(
        CasoPisCofins{"01", "123,45", "2", "1,65", "0,12", "123,45 / 1,65 / 0,00 / 0,00 / 2,04"},
        // 1,005 exactly: 1,01.
        CasoPisCofins{"02", "100,50", "2", "1", "0,12", "100,50 / 1,00 / 0,00 / 0,00 / 1,01"},
        // 0,00495 exactly: 0,00 (rounded first to four places it would become 0,0050 and 0,01).
        CasoPisCofins{"99", "0,30", "2", "1,65", "0,12", "0,30 / 1,65 / 0,00 / 0,00 / 0,00"},
        CasoPisCofins{"03", "123,45", "10", "1,65", "0,12", "0,00 / 0,00 / 10,00 / 0,12 / 1,20"},
        CasoPisCofins{"04", "123,45", "10", "1,65", "0,12", "0,00 / 0,00 / 0,00 / 0,00 / 0,00"},
        CasoPisCofins{"09", "123,45", "10", "1,65", "0,12", "0,00 / 0,00 / 0,00 / 0,00 / 0,00"},
        CasoPisCofins{"49", "123,45", "10", "1,65", "0,12", "0,00 / 0,00 / 0,00 / 0,00 / 0,00"},
        CasoPisCofins{"", "123,45", "10", "1,65", "0,12", "0,00 / 0,00 / 0,00 / 0,00 / 0,00"}),
    [](const ::testing::TestParamInfo<CasoPisCofins>& i) { return "linha_" + std::to_string(i.index); });

TEST(TributacaoPisCofins, CadaUmComSeuCstESuaAliquota) {
    EntradaItem e = entrada("00");
    e.quantidade = m("10");
    // Different codes and rates expose a swap: PIS is 1,65 % of 100, while COFINS goes by
    // quantity, 10 x 0,55 = 5,50, and so reports its loaded 7,6 % as 0,00.
    e.produto.grupoPisCofins = GrupoTribPisCofins{"01", "03", m("1,65"), m("7,6")};
    e.produto.ALIQUOTA_PIS_REAIS = m("0,12");
    e.produto.ALIQUOTA_COFINS_REAIS = m("0,55");
    const TributosItem t = Calcula_Tributos_Item(e);
    EXPECT_EQ(t.pis.CST_PIS_Q06, "01");
    EXPECT_EQ(txt(t.pis.VPIS_PIS_Q09), "1,65");
    EXPECT_EQ(t.cofins.CST_COFINS_S06, "03");
    EXPECT_EQ(txt(t.cofins.VCOFINS_COFINS_S11), "5,50");
    EXPECT_EQ(txt(t.cofins.PCOFINS_COFINS_S08), "0,00");
}

TEST(TributacaoPisCofins, LinhasSeguidasNaoCompartilhamNada) {
    EntradaItem primeira = entrada("10");
    primeira.produto.grupoPisCofins = GrupoTribPisCofins{"01", "01", m("1,65"), m("7,6")};
    const TributosItem a = Calcula_Tributos_Item(primeira);
    EXPECT_EQ(txt(a.pis.VPIS_PIS_Q09), "1,65");

    // Runs after a line that produced amounts. With code 49 and no state row this one has none of
    // its own, so a value kept from the call before would show up as non-zero.
    EntradaItem segunda = entrada("10");
    segunda.produto.grupoPisCofins = GrupoTribPisCofins{"49", "49", m("1,65"), m("7,6")};
    segunda.linhaNcm.reset();
    const TributosItem b = Calcula_Tributos_Item(segunda);
    EXPECT_EQ(valores(b.pis), "0,00 / 0,00 / 0,00 / 0,00 / 0,00");
    expectInicial(b.icms);

    // Without a PIS/COFINS group: empty CSTs and zeros.
    segunda.produto.grupoPisCofins.reset();
    const TributosItem c = Calcula_Tributos_Item(segunda);
    EXPECT_EQ(c.pis.CST_PIS_Q06, "");
    EXPECT_EQ(c.cofins.CST_COFINS_S06, "");
    EXPECT_EQ(c.pis.VPIS_PIS_Q09, Money());
    EXPECT_EQ(c.cofins.VCOFINS_COFINS_S11, Money());
}

// ---- IPI ----

struct CasoIpi {
    const char* sujeito;
    const char* porUnidade; // CALCULO_IPI_POR_UNIDADE
    const char* cst;        // nullptr: no IPI group
    const char* base;
    const char* quantidade;
    // VBC / QUNID / VUNID / PIPI / VIPI, "-" not written
    const char* esperado;
};

TEST(TributacaoIpi, PorCstEForma) {
    // There are three outcomes. Codes 50, 99, 00 and 49 compute, either 10 % of the base or the
    // quantity times 1,25 (4 units give 5,00, 3 units 3,75). Codes 01, 05 and 55 write zeros. Code
    // 60 and a missing group write no amounts at all.
    const CasoIpi casos[] = {
        {"S", "S", "50", "100", "4", "0,00 / 4,00 / 1,25 / 0,00 / 5,00"},
        {"S", "N", "99", "100", "4", "100,00 / 0,00 / 0,00 / 10,00 / 10,00"},
        {"S", "N", "00", "100,15", "4", "100,15 / 0,00 / 0,00 / 10,00 / 10,02"}, // 10,015 -> 10,02
        {"S", "S", "49", "100", "3", "0,00 / 3,00 / 1,25 / 0,00 / 3,75"},
        {"S", "N", "01", "100", "4", "0,00 / 0,00 / 0,00 / 0,00 / 0,00"},
        {"S", "S", "05", "100", "4", "0,00 / 0,00 / 0,00 / 0,00 / 0,00"},
        {"S", "N", "55", "100", "4", "0,00 / 0,00 / 0,00 / 0,00 / 0,00"},
        {"S", "N", "60", "100", "4", "- / - / - / - / -"},
        {"S", "N", nullptr, "100", "4", "- / - / - / - / -"},
    };
    for (const CasoIpi& c : casos) {
        EntradaItem e = entrada("00");
        e.base = m(c.base);
        e.quantidade = m(c.quantidade);
        e.produto.SUJEITO_IPI = c.sujeito;
        e.produto.CALCULO_IPI_POR_UNIDADE = c.porUnidade;
        e.produto.ALIQUOTA_IPI_REAIS = m("1,25");
        if (c.cst) e.produto.grupoIpi = GrupoTribIpi{c.cst, m("10")};
        const IpiItem r = calcula_ipi(e);
        const std::string caso = std::string(c.cst ? c.cst : "sem grupo") + "/" + c.porUnidade;
        // The part counts as written even where its amounts are absent: the product is subject to
        // IPI, so the CENQ code and the two flags are set with or without a group.
        EXPECT_TRUE(r.escrito) << caso;
        EXPECT_EQ(r.CENQ_IPI_O06, "999") << caso;
        EXPECT_EQ(r.CST_IPI_O09, c.cst ? c.cst : "") << caso;
        EXPECT_EQ(r.SUJEITO_IPI_O01, "S") << caso;
        EXPECT_EQ(r.CALCULO_IPI_POR_UNIDADE_O01, c.porUnidade) << caso;
        EXPECT_EQ(valores(r), c.esperado) << caso;
    }
}

// The IPI has to be known before the ICMS is worked out. Its 10,00 raises the ST base by 10 x 1,40
// = 14,00, from 140,00 to 154,00, and the ST value by 18 % of that, 2,52, from 7,20 to 9,72.
TEST(TributacaoIpi, ProdutoSemIpiNaoEscreveNadaENaoEntraNaBaseSt) {
    EntradaItem e = entrada("10");
    e.produto.grupoIpi = GrupoTribIpi{"99", m("10")};
    e.produto.CALCULO_IPI_POR_UNIDADE = "N";

    e.produto.SUJEITO_IPI = "S";
    const TributosItem com = Calcula_Tributos_Item(e);
    EXPECT_EQ(txt(com.ipi.VIPI_IPI_O14), "10,00");
    EXPECT_EQ(txt(com.icms.VBCST_ICMS_N21), "154,00");
    EXPECT_EQ(txt(com.icms.VICMSST_ICMS_N23), "9,72");

    e.produto.SUJEITO_IPI = "N";
    const TributosItem sem = Calcula_Tributos_Item(e);
    EXPECT_FALSE(sem.ipi.escrito);
    EXPECT_EQ(sem.ipi.CENQ_IPI_O06, "");
    EXPECT_EQ(sem.ipi.CST_IPI_O09, "");
    EXPECT_EQ(sem.ipi.SUJEITO_IPI_O01, "");
    // This tests presence and not amount: an optional that holds zero counts as true and would
    // fail the check, so "not written" cannot be replaced by zeros.
    EXPECT_FALSE(sem.ipi.VIPI_IPI_O14 || sem.ipi.VBC_IPI_O10 || sem.ipi.PIPI_IPI_O13 ||
                 sem.ipi.QUNID_IPI_O11 || sem.ipi.VUNID_IPI_O12);
    EXPECT_EQ(txt(sem.icms.VBCST_ICMS_N21), "140,00");
    EXPECT_EQ(txt(sem.icms.VICMSST_ICMS_N23), "7,20");
}

// The arguments go by position: goods, insurance, other charges, freight, discount. The discount
// is passed as a positive amount and subtracted inside, so swapping it with another argument would
// change the sum.
TEST(TributacaoItem, BaseDaLinha) {
    // 3 x 3,33 = 9,99; + 0,50 insurance + 0,25 other charges + 2,00 freight - 1,00 discount.
    EXPECT_EQ(txt(Base_Calculo(m("9,99"), m("0,5"), m("0,25"), m("2"), m("1"))), "11,74");
}

/*
 * Computes the IPI, PIS, COFINS and ICMS of one note item from an EntradaItem that is already
 * filled. Calcula_Tributos_Item runs the four calculations in order, because the IPI value feeds
 * the ICMS ST base. Products of amounts are held as 128-bit integers at 10^-8 and pass through R,
 * which rounds to cents or raises a range error. For ICMS, the kind of note and of recipient
 * choose a group from the state row, the destination chooses a column set in it, and that set's
 * CST picks the rule that decides what is computed and which loaded percentages are written.
 */
#include "TributacaoItemNFe.h"

#include "DbError.h"

#include <QChar>
#include <initializer_list>

namespace fiscal {

namespace {

// Exact intermediates: a product of two amounts is a whole number of 10^-8.
using Wide = __int128;

[[noreturn]] void foraDoIntervalo() {
    throw db::DbError(QString::fromUtf8("Valor fora do intervalo permitido."), 0, 0,
                      db::DbError::kOutOfRangeState);
}

// Both factors are widened before multiplying, and two 64-bit counts of 10^-4 fit in 128 bits.
// 2.50 × 3.00 is 25000 × 30000 = 750000000, that is 7.5 at 10^-8.
Wide produto(Money a, Money b) {
    return Wide(a.units()) * Wide(b.units());
}

// Lifts an amount from 10^-4 to the 10^-8 scale of produto, so that it can be subtracted from a
// product.
Wide valor(Money a) {
    return Wide(a.units()) * Money::kOne;
}

// Signed overflow would be undefined behaviour, so it is caught and raised as the range error.
Wide menos(Wide a, Wide b) {
    Wide r;
    if (__builtin_sub_overflow(a, b, &r)) foraDoIntervalo();
    return r;
}

// R(n / divisor), n in 10^-8: one rounding to 2 decimals, halves away from zero.
Money R(Wide n, qint64 divisor = 1) {
    // One cent is 10^6 units of 10^-8. Percentages pass 100 as divisor, so that their division and
    // the rounding are one step: 18 % of 123.45 is 222210000000 / 10^8 = 2222 with a remainder
    // below half, so 22.22.
    const Wide den = Wide(1000000) * divisor;
    Wide q = n / den;
    const Wide resto = n % den;
    // Integer division truncates toward zero and the remainder takes the sign of n, hence the
    // absolute value and the step away from zero: 1.005 gives 1.01 and -1.005 gives -1.01.
    if (2 * (resto < 0 ? -resto : resto) >= den) q += n < 0 ? -1 : 1;
    // q counts cents while Money counts 10^-4, so the limit is a hundredth of the 64-bit range.
    if (q > Wide(INT64_MAX) / 100 || q < Wide(INT64_MIN) / 100) foraDoIntervalo();
    return Money::fromScaled(qint64(q), -2);
}

// R(percent % of x)
Money porcento(Money percent, Money x) {
    return R(produto(percent, x), 100);
}

const Money kCem = Money::fromInt(100);

bool umDe(const QString& codigo, std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
        if (codigo == QLatin1String(c)) return true;
    return false;
}

// A mode as stored ("0".."5"); an empty or unreadable one leaves the code as it is.
int modo(const QString& texto, int atual) {
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? v : atual;
}

// The same rule for PIS and COFINS.
struct PisCofins {
    Money base, aliquota, valor, quantidade, porUnidade;
};

// "01", "02" and "99" tax the base by percentage; "03" taxes the quantity by an amount per unit,
// so 10 units at 0.1234 give 1.234, rounded to 1.23. Other codes, and the empty one of a product
// without a group, return zeros.
PisCofins calculaPisCofins(const QString& cst, Money aliquotaGrupo, Money porUnidade, Money B, Money Q) {
    PisCofins r;
    if (umDe(cst, {"01", "02", "99"})) {
        r.base = B;
        r.aliquota = aliquotaGrupo;
        r.valor = porcento(aliquotaGrupo, B);
    } else if (cst == QLatin1String("03")) {
        r.quantidade = Q;
        r.porUnidade = porUnidade;
        r.valor = R(produto(Q, porUnidade));
    }
    return r;
}

// ICMS rules by code: what is computed, which loaded values stay, which modes stay.
enum Mantido : unsigned {
    kRedBc = 1,
    kPicms = 2,
    kMva = 4,
    kRedSt = 8,
    kPicmsSt = 16,
    kPbcop = 32,
    kCredSn = 64,
    kTodos = 127,
};

enum class ValorSt {
    Nenhum,
    MenosIcmsLinha,   // R(ST rate % of ST base - VL_ICMS_N17)
    MenosIcmsProprio, // R(ST rate % of ST base - R(ICMS rate % of B)); the own ICMS is dropped
    Simples,          // R((ST rate x ST base - ICMS rate x B) / 100)
};

struct RegraIcms {
    const char* codigos; // separated by spaces
    bool icmsProprio;
    bool baseReduzida;
    ValorSt st;
    bool retido;
    bool credito;
    // Decides only what is written to the item, not what the calculation may use: code "30"
    // subtracts the own ICMS at the loaded rate, yet its PICMS_N16 is written as 0.
    unsigned mantidos;
    bool modoBc;
    bool modoSt;
};

const RegraIcms kRegras[] = {
    {"00", true, false, ValorSt::Nenhum, false, false, kPicms, true, false},
    {"10", true, false, ValorSt::MenosIcmsLinha, false, false, kPicms | kMva | kRedSt | kPicmsSt, true, true},
    {"20 51", true, true, ValorSt::Nenhum, false, false, kRedBc | kPicms, true, false},
    {"30", false, false, ValorSt::MenosIcmsProprio, false, false, kMva | kRedSt | kPicmsSt, false, true},
    {"40 41 50", false, false, ValorSt::Nenhum, false, false, 0, false, false},
    {"60 500", false, false, ValorSt::Nenhum, true, false, 0, false, false},
    {"70", true, true, ValorSt::MenosIcmsLinha, false, false, kRedBc | kPicms | kMva | kRedSt | kPicmsSt,
     true, true},
    {"101", false, false, ValorSt::Nenhum, false, true, kCredSn, false, false},
    {"102 103 300 400", false, false, ValorSt::Nenhum, false, false, 0, false, false},
    {"201", false, false, ValorSt::Simples, false, true, kMva | kRedSt | kPicmsSt | kCredSn, false, true},
    {"202 203", false, false, ValorSt::Simples, false, false, kMva | kRedSt | kPicmsSt, false, true},
};

// Codes outside the table keep every loaded value and compute nothing.
const RegraIcms kOutroCodigo{"", false, false, ValorSt::Nenhum, false, false, kTodos, true, true};

// The code is searched with a space on each side, so that "10" does not match inside "101" or
// "102". The lists must therefore keep single spaces between their codes.
const RegraIcms& regraIcms(const QString& cst) {
    const QString procurado = QString(" %1 ").arg(cst);
    for (const RegraIcms& r : kRegras)
        if (QString(" %1 ").arg(QLatin1String(r.codigos)).contains(procurado)) return r;
    return kOutroCodigo;
}

// A sale ("V") takes its group by the kind of recipient, a "D" note takes the return group whoever
// the recipient is. Without a state row, with another kind of note or with an empty group the
// result is null. The pointer goes into `e` and is valid only as long as `e` lives.
const GrupoTribIcms* grupoIcms(const EntradaItem& e) {
    if (!e.linhaNcm) return nullptr;
    const LinhaNcmEstado& l = *e.linhaNcm;
    const std::optional<GrupoTribIcms>* g = nullptr;
    if (e.TIPO_SAIDA == QLatin1String("V") && e.TIPO_CONSUMIDORFINAL == QLatin1String("N"))
        g = &l.grupoSt;
    else if (e.TIPO_SAIDA == QLatin1String("V") && e.TIPO_CONSUMIDORFINAL == QLatin1String("S"))
        g = &l.grupoConsFinal;
    else if (e.TIPO_SAIDA == QLatin1String("D"))
        g = &l.grupoDevolucao;
    return g && *g ? &**g : nullptr;
}

const ConjuntoIcms* conjunto(const GrupoTribIcms& g, const QString& destino) {
    if (destino == QLatin1String("DE")) return &g.dentroEstado;
    if (destino == QLatin1String("FE")) return &g.foraEstado;
    if (destino == QLatin1String("EX")) return &g.exterior;
    return nullptr;
}

// The leading carriage return separates the sentence from the text it is appended to, since
// several items of a note may each add one.
QString textoCredito(const QString& cprod, Money credito) {
    return QString(QChar(13)) +
           QString::fromUtf8(" * Valor do Crédito de ICMS que pode ser aproveitado: Código Produto ") +
           cprod + " Valor: " + credito.toString() + " R$ * ";
}

} // namespace

Money Base_Calculo(Money vprod, Money seguro, Money outrasDesp, Money frete, Money desconto) {
    return vprod + seguro + outrasDesp + frete - desconto;
}

IpiItem calcula_ipi(const EntradaItem& e) {
    const ProdutoTrib& p = e.produto;
    IpiItem r;
    // `escrito` stays false here, which tells the caller that the product has no IPI group to
    // write.
    if (p.SUJEITO_IPI != QLatin1String("S")) return r;
    r.escrito = true;
    r.CENQ_IPI_O06 = "999";
    r.SUJEITO_IPI_O01 = p.SUJEITO_IPI;
    r.CALCULO_IPI_POR_UNIDADE_O01 = p.CALCULO_IPI_POR_UNIDADE;
    // Without a tax group the identification fields are still filled, but the CST stays empty and
    // the five values stay unset.
    if (!p.grupoIpi) return r;
    r.CST_IPI_O09 = p.grupoIpi->CST_IPI_SAIDA;
    const QString& cst = r.CST_IPI_O09;
    if (umDe(cst, {"00", "49", "50", "99"})) {
        if (p.CALCULO_IPI_POR_UNIDADE == QLatin1String("S")) {
            r.QUNID_IPI_O11 = e.quantidade;
            r.VUNID_IPI_O12 = p.ALIQUOTA_IPI_REAIS;
            r.VIPI_IPI_O14 = R(produto(e.quantidade, p.ALIQUOTA_IPI_REAIS));
            // The pair that does not apply is set to zero rather than left unset, so that these
            // codes have all five values in both ways of calculating.
            r.VBC_IPI_O10 = Money();
            r.PIPI_IPI_O13 = Money();
        } else {
            r.VBC_IPI_O10 = e.base;
            r.PIPI_IPI_O13 = p.grupoIpi->PORC_IPI_SAIDA;
            r.VIPI_IPI_O14 = porcento(p.grupoIpi->PORC_IPI_SAIDA, e.base);
            r.QUNID_IPI_O11 = Money();
            r.VUNID_IPI_O12 = Money();
        }
    } else if (umDe(cst, {"01", "02", "03", "04", "05", "51", "52", "53", "54", "55"})) {
        // These codes have no tax but still get explicit zeros; a code in neither list leaves the
        // five values unset, and the ST base then counts the IPI as 0.
        r.VBC_IPI_O10 = r.QUNID_IPI_O11 = r.VUNID_IPI_O12 = r.PIPI_IPI_O13 = r.VIPI_IPI_O14 = Money();
    }
    return r;
}

PisItem calcula_n_pis(const EntradaItem& e) {
    const auto& g = e.produto.grupoPisCofins;
    PisItem r;
    r.CST_PIS_Q06 = g ? g->CST_PIS_SAIDA : QString();
    const PisCofins v = calculaPisCofins(r.CST_PIS_Q06, g ? g->PORC_PIS_SAIDA : Money(),
                                         e.produto.ALIQUOTA_PIS_REAIS, e.base, e.quantidade);
    r.VBC_PIS_Q07 = v.base;
    r.PPIS_PIS_Q08 = v.aliquota;
    r.VPIS_PIS_Q09 = v.valor;
    r.QBCPROD_PIS_Q10 = v.quantidade;
    r.VALIQPROD_PIS_Q11 = v.porUnidade;
    return r;
}

CofinsItem calcula_n_cofins(const EntradaItem& e) {
    const auto& g = e.produto.grupoPisCofins;
    CofinsItem r;
    r.CST_COFINS_S06 = g ? g->CST_CONFINS_SAIDA : QString();
    const PisCofins v = calculaPisCofins(r.CST_COFINS_S06, g ? g->PORC_COFINS_SAIDA : Money(),
                                         e.produto.ALIQUOTA_COFINS_REAIS, e.base, e.quantidade);
    r.VBC_COFINS_S07 = v.base;
    r.PCOFINS_COFINS_S08 = v.aliquota;
    r.QBCPROD_COFINS_S09 = v.quantidade;
    r.VALIQPROD_COFINS_S10 = v.porUnidade;
    r.VCOFINS_COFINS_S11 = v.valor;
    return r;
}

IcmsItem calcula_n_icms_st(const EntradaItem& e, std::optional<Money> vipi) {
    IcmsItem r;
    const Money B = e.base;
    const Money Q = e.quantidade;

    if (e.linhaNcm) {
        const LinhaNcmEstado& l = *e.linhaNcm;
        // This group depends on the recipient alone. On a "D" note it can therefore differ from
        // the group that grupoIcms returns and the taxes are computed from.
        const std::optional<GrupoTribIcms>* crt = nullptr;
        if (e.TIPO_CONSUMIDORFINAL == QLatin1String("N")) crt = &l.grupoSt;
        if (e.TIPO_CONSUMIDORFINAL == QLatin1String("S")) crt = &l.grupoConsFinal;
        if (crt && *crt) r.CH_GRUPOTRIB_ICMS_CRT02_03 = (*crt)->CODIGO;
    }

    // Values loaded from the group's column set and the state row.
    int modoBc = 999;
    int modoSt = 999;
    Money redBc, picms, redSt, pbcop, credSn;
    const Money mva = e.linhaNcm ? e.linhaNcm->IVA_N19 : Money();
    const Money picmsSt = e.linhaNcm ? e.linhaNcm->ALIQUOTA_ICMS_INTERNO_DESTINO : Money();
    if (const GrupoTribIcms* g = grupoIcms(e)) {
        r.ORIGEM_MERCADORIA_N11 = g->ORIGEM_MERCADORIA;
        if (const ConjuntoIcms* c = conjunto(*g, e.Destino_NFe)) {
            r.CST_N12 = c->CST;
            modoBc = modo(c->MODBC, modoBc);
            modoSt = modo(c->MODBST, modoSt);
            redBc = c->PREDBC;
            picms = c->PICMS;
            redSt = c->PREDBCST;
            pbcop = c->PBCOP;
            credSn = c->PCREDSN;
            if (e.Tipo_NF == 1) r.CH_NATOPE_CFOP_I08 = c->CFOP_SAIDA;
            if (e.Tipo_NF == 0) r.CH_NATOPE_CFOP_I08 = c->CFOP_ENTRADA;
        }
    }

    // When no group or column set was found the CST is empty and the fallback rule applies:
    // nothing is computed, but the state row's IVA and internal rate are still written.
    const RegraIcms& regra = regraIcms(r.CST_N12);
    if (regra.icmsProprio) {
        // The reduction is the percentage taken off the base: with B 200.00 and a reduction of 40,
        // the base is 200 × 60 / 100 = 120.00.
        r.VBC_ICMS_N15 = regra.baseReduzida ? R(produto(B, kCem - redBc), 100) : B;
        r.VL_ICMS_N17 = porcento(picms, r.VBC_ICMS_N15);
    }
    if (regra.st != ValorSt::Nenhum) {
        // The IPI joins the base before the margin is added. With B 1000, IPI 50 and a margin of
        // 40, `bruta` is 1050 × 140 / 100 = 1470.00.
        const Money bruta = R(produto(B + vipi.value_or(Money()), kCem + mva), 100);
        const Money baseSt = R(produto(kCem - redSt, bruta), 100);
        r.VBCST_ICMS_N21 = baseSt;
        switch (regra.st) {
        case ValorSt::MenosIcmsLinha:
            // The rate times the base is still 100 times too large, so the own ICMS is scaled by
            // 100 before the subtraction and R divides both. With an ST rate of 18 on 1470.00 and
            // an own ICMS of 120.00 the result is 264.60 - 120.00 = 144.60.
            r.VICMSST_ICMS_N23 = R(menos(produto(picmsSt, baseSt), valor(r.VL_ICMS_N17) * 100), 100);
            break;
        case ValorSt::MenosIcmsProprio:
            r.VICMSST_ICMS_N23 = R(menos(produto(picmsSt, baseSt), valor(porcento(picms, B)) * 100), 100);
            break;
        case ValorSt::Simples:
            // The own ICMS enters unrounded here. With B 10.03, an ST base of 14.06 and both rates
            // 18, this is 2.5308 - 1.8054 = 0.7254, so 0.73; subtracting a rounded 1.81 would give
            // 0.72.
            r.VICMSST_ICMS_N23 = R(menos(produto(picmsSt, baseSt), produto(picms, B)), 100);
            break;
        case ValorSt::Nenhum:
            break;
        }
        // What the own operation paid already is never given back through the ST value.
        if (r.VICMSST_ICMS_N23 < Money()) r.VICMSST_ICMS_N23 = Money();
        r.semAliquotaSt = picmsSt == Money();
    }
    if (regra.retido) {
        // The product holds the retained base and tax of its last purchase per unit, so both are
        // multiplied by the item's quantity.
        r.VBCSTRET_ICMS_N26 = R(produto(Q, e.produto.VL_BASE_ST_ULTIMO_ITEM_COMPRA));
        r.VICMSSTRET_ICMS_N27 = R(produto(Q, e.produto.VL_ICMS_ST_ULTIMO_ITEM_COMPRA));
    }
    if (regra.credito) {
        r.VCREDICMSSN_ICMS_N30 = porcento(credSn, B);
        r.creditoInfClp = textoCredito(e.CPROD_I02, r.VCREDICMSSN_ICMS_N30);
    }

    // Masks the loaded percentages only after all calculations have used them. Under "101" just
    // PCREDSN survives, so a loaded PICMS of 18 is written as 0.
    const auto mantido = [&](unsigned m, Money v) { return (regra.mantidos & m) ? v : Money(); };
    r.PREDBC_ICMS_N14 = mantido(kRedBc, redBc);
    r.PICMS_N16 = mantido(kPicms, picms);
    r.PMVAST_ICMS_N19 = mantido(kMva, mva);
    r.PREDBCST_ICMS_N20 = mantido(kRedSt, redSt);
    r.PICMSST_ICMS_N22 = mantido(kPicmsSt, picmsSt);
    r.PBCOP_ICMS_N25 = mantido(kPbcop, pbcop);
    r.PCREDSN_ICMS_N29 = mantido(kCredSn, credSn);
    r.MODBC_ICMS_N13 = regra.modoBc ? modoBc : 999;
    r.MODBST_ICMS_N18 = regra.modoSt ? modoSt : 999;
    return r;
}

TributosItem Calcula_Tributos_Item(const EntradaItem& e) {
    TributosItem t;
    t.ipi = calcula_ipi(e);
    t.pis = calcula_n_pis(e);
    t.cofins = calcula_n_cofins(e);
    // Must follow the IPI calculation, whose value is passed in; an unset one counts as 0.
    t.icms = calcula_n_icms_st(e, t.ipi.VIPI_IPI_O14);
    t.SIGLA_UF = e.SIGLA_UF;
    return t;
}

} // namespace fiscal

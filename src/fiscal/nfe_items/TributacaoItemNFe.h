#pragma once

#include "Money.h"

#include <QString>
#include <optional>

// Taxes of one NF-e item, computed once from plain inputs: the product's tax data and groups, the
// recipient, the note and the NCM row of the recipient's state. Fields carry the names of the columns
// they come from or go to. Amounts are exact; every R is RoundN's rule (2 decimals, halves away from
// zero) applied to the exact value, never to an already rounded intermediate.
namespace fiscal {

using db::Money;

// IPI group of the product: its output CST text and rate.
struct GrupoTribIpi {
    QString CST_IPI_SAIDA;
    Money PORC_IPI_SAIDA;
};

// PIS/COFINS group of the product: the output CST texts and rates.
struct GrupoTribPisCofins {
    QString CST_PIS_SAIDA;
    QString CST_CONFINS_SAIDA;
    Money PORC_PIS_SAIDA;
    Money PORC_COFINS_SAIDA;
};

// One destination's column set of an ICMS group; the CST is the text of its key, the modes as stored
// ("0".."5", empty when not set).
struct ConjuntoIcms {
    QString CST;
    QString MODBC;
    Money PREDBC;
    Money PICMS;
    QString MODBST;
    Money PREDBCST;
    Money PBCOP;
    Money PCREDSN;
    int CFOP_SAIDA = 0;
    int CFOP_ENTRADA = 0;
};

struct GrupoTribIcms {
    int CODIGO = 0;
    int ORIGEM_MERCADORIA = 0; // the origin's number
    ConjuntoIcms dentroEstado; // "DE"
    ConjuntoIcms foraEstado;   // "FE"
    ConjuntoIcms exterior;     // "EX"
};

// The NCM's row for the recipient's state, with the groups it names.
struct LinhaNcmEstado {
    Money IVA_N19;
    Money ALIQUOTA_ICMS_INTERNO_DESTINO;
    std::optional<GrupoTribIcms> grupoSt;        // CH_GRUPOTRIBICMS_ST
    std::optional<GrupoTribIcms> grupoConsFinal; // CH_GRUPOTRIBICMS_CONSFINAL
    std::optional<GrupoTribIcms> grupoDevolucao; // CH_GRUPOTRIBICMS_DEVOLUCAO
};

struct ProdutoTrib {
    QString SUJEITO_IPI;
    QString CALCULO_IPI_POR_UNIDADE;
    Money ALIQUOTA_IPI_REAIS;
    Money ALIQUOTA_PIS_REAIS;
    Money ALIQUOTA_COFINS_REAIS;
    Money VL_BASE_ST_ULTIMO_ITEM_COMPRA;
    Money VL_ICMS_ST_ULTIMO_ITEM_COMPRA;
    std::optional<GrupoTribIpi> grupoIpi;
    std::optional<GrupoTribPisCofins> grupoPisCofins;
};

// Everything one line's taxes are computed from.
struct EntradaItem {
    ProdutoTrib produto;
    QString CPROD_I02;            // product code shown on the note
    Money base;                   // B
    Money quantidade;             // Q, QTD_COM_I10
    QString TIPO_CONSUMIDORFINAL; // of the recipient
    QString TIPO_SAIDA;           // of the note
    QString Destino_NFe;          // "DE", "FE", "EX"
    int Tipo_NF = 1;              // 1 output note, 0 input note
    QString SIGLA_UF;             // the recipient's state, whose NCM row is linhaNcm
    std::optional<LinhaNcmEstado> linhaNcm;
};

// Group O. Written only for a product subject to IPI; the five values only for the CSTs that have them.
struct IpiItem {
    bool escrito = false;
    QString SUJEITO_IPI_O01;
    QString CALCULO_IPI_POR_UNIDADE_O01;
    QString CENQ_IPI_O06;
    QString CST_IPI_O09;
    std::optional<Money> VBC_IPI_O10;
    std::optional<Money> QUNID_IPI_O11;
    std::optional<Money> VUNID_IPI_O12;
    std::optional<Money> PIPI_IPI_O13;
    std::optional<Money> VIPI_IPI_O14;
};

struct PisItem {
    QString CST_PIS_Q06;
    Money VBC_PIS_Q07;
    Money PPIS_PIS_Q08;
    Money VPIS_PIS_Q09;
    Money QBCPROD_PIS_Q10;
    Money VALIQPROD_PIS_Q11;
};

struct CofinsItem {
    QString CST_COFINS_S06;
    Money VBC_COFINS_S07;
    Money PCOFINS_COFINS_S08;
    Money QBCPROD_COFINS_S09;
    Money VALIQPROD_COFINS_S10;
    Money VCOFINS_COFINS_S11;
};

// Group N, the CFOP and the group the NCM row names for the recipient.
struct IcmsItem {
    int ORIGEM_MERCADORIA_N11 = 0;
    QString CST_N12;
    int MODBC_ICMS_N13 = 999;
    Money PREDBC_ICMS_N14;
    Money VBC_ICMS_N15;
    Money PICMS_N16;
    Money VL_ICMS_N17;
    int MODBST_ICMS_N18 = 999;
    Money PMVAST_ICMS_N19;
    Money PREDBCST_ICMS_N20;
    Money VBCST_ICMS_N21;
    Money PICMSST_ICMS_N22;
    Money VICMSST_ICMS_N23;
    QString UFST_ICMS_N24;
    Money PBCOP_ICMS_N25;
    Money VBCSTRET_ICMS_N26;
    Money VICMSSTRET_ICMS_N27;
    int MOTDESICMS_ICMS_N28 = 999;
    Money PCREDSN_ICMS_N29;
    Money VCREDICMSSN_ICMS_N30;
    Money VBCSTDEST_ICMS_N31;
    Money VICMSSTDEST_ICMS_N32;
    int CH_NATOPE_CFOP_I08 = 0;
    std::optional<int> CH_GRUPOTRIB_ICMS_CRT02_03;
    // For "101" and "201": the sentence to append to the note's INFCLP_Z03; empty otherwise.
    QString creditoInfClp;
    // A code with ST whose state row has no ST rate: the ST value is 0, never below.
    bool semAliquotaSt = false;
};

struct TributosItem {
    IpiItem ipi;
    PisItem pis;
    CofinsItem cofins;
    IcmsItem icms;
    QString SIGLA_UF; // of the recipient, as the line was computed
};

// B: VPROD_I11 + VL_SEGURO_I16 + VL_OUTRAS_DESP_I17A + VL_FRETE_I15 - VDESC_I17.
Money Base_Calculo(Money vprod, Money seguro, Money outrasDesp, Money frete, Money desconto);

IpiItem calcula_ipi(const EntradaItem& e);
PisItem calcula_n_pis(const EntradaItem& e);
CofinsItem calcula_n_cofins(const EntradaItem& e);
// VIPI_IPI_O14 of the line (empty counts as 0) enters the ST base.
IcmsItem calcula_n_icms_st(const EntradaItem& e, std::optional<Money> vipi);

// The four in their order: IPI, PIS, COFINS, ICMS.
TributosItem Calcula_Tributos_Item(const EntradaItem& e);

} // namespace fiscal

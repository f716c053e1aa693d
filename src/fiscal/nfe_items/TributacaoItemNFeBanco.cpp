/*
 * Fills an EntradaItem from the database, has the taxes computed from it, and appends the ICMS
 * credit sentence to the note when there is one. Le_Entrada_Item goes from the product to its IPI
 * and PIS/COFINS groups, then from the note to the recipient's state, and finally to the NCM row
 * of that state and its three ICMS groups. Each step that finds no row leaves its part of the
 * entry at the defaults, and the calculation copes with the gaps. All statements run on the
 * caller's transaction, and nothing is committed here.
 */
#include "TributacaoItemNFeBanco.h"

#include "Query.h"
#include "Transaction.h"

namespace fiscal {

namespace {

const char* const SQL_PRODUTO =
    "select CHCLASSIF_FISCAL_SAI, SUJEITO_IPI, CALCULO_IPI_POR_UNIDADE, ALIQUOTA_IPI_REAIS, "
    "CH_GRUPO_TRIB_IPI, "
    "CH_GRUPO_TRIB_PISCOFINS, ALIQUOTA_PIS_REAIS, ALIQUOTA_COFINS_REAIS, VL_BASE_ST_ULTIMO_ITEM_COMPRA, "
    "VL_ICMS_ST_ULTIMO_ITEM_COMPRA "
    "from TBL_PRODUTO where CODIGO = :cod";

// The left join keeps the group's rate available even when its CST key points to no row.
const char* const SQL_GRUPO_IPI = "select ST.CST, G.PORC_IPI_SAIDA "
                                  "from TBL_NF_GRUPOTRIB_IPI G "
                                  "left join TBL_SITUACAO_TRIB ST on (ST.CODIGO = G.CH_CST_IPI_SAIDA) "
                                  "where G.CODIGO = :cod";

const char* const SQL_GRUPO_PISCOFINS =
    "select PS.CST as CST_PIS_SAIDA, CS.CST as CST_CONFINS_SAIDA, "
    "G.PORC_PIS_SAIDA, G.PORC_COFINS_SAIDA "
    "from TBL_NF_GRUPOTRIB_PISCOFINS G "
    "left join TBL_SITUACAO_TRIB PS on (PS.CODIGO = G.CH_CST_PIS_SAIDA) "
    "left join TBL_SITUACAO_TRIB CS on (CS.CODIGO = G.CH_CST_COFINS_SAIDA) "
    "where G.CODIGO = :cod";

// The left joins still return the note's TIPO_SAIDA when the recipient or the municipality is not
// found; the state is then empty and the NCM row is not looked up.
const char* const SQL_NOTA_DESTINATARIO =
    "select N.TIPO_SAIDA, C.TIPO_CONSUMIDORFINAL, M.SIGLA_UF "
    "from TBL_NFE N "
    "left join TBL_CLIENTE C on (C.CODIGO = N.CHCLIENTE) "
    "left join TBL_NF_MUNICIPIO_IBGE M on (M.MUNICIPIO = C.ENDDEST_CODMUNICIPIO_E10) "
    "where N.CODIGO = :cod";

const char* const SQL_LINHA_NCM = "select IVA_N19, ALIQUOTA_ICMS_INTERNO_DESTINO, CH_GRUPOTRIBICMS_ST, "
                                  "CH_GRUPOTRIBICMS_CONSFINAL, CH_GRUPOTRIBICMS_DEVOLUCAO "
                                  "from TBL_NF_NCM_ITENS_TRIBICMS "
                                  "where CH_CLASFISCAL_NCM = :ncm and ESTADO = :uf";

// G.* is needed because leConjunto builds the column names at run time. TBL_SITUACAO_TRIB is
// joined three times, once for the CST of each destination.
const char* const SQL_GRUPO_ICMS =
    "select G.*, O.NUMERO as NUM_ORIGEM, S1.CST as CST_DE, S2.CST as CST_FE, S3.CST as CST_EX "
    "from TBL_NF_GRUPOTRIB_ICMS G "
    "left join TBL_NF_ORIGEM_MERCADORIA O on (O.CODIGO = G.CH_ORIGEM_MERCADORIA_N11) "
    "left join TBL_SITUACAO_TRIB S1 on (S1.CODIGO = G.CH_CST_N12) "
    "left join TBL_SITUACAO_TRIB S2 on (S2.CODIGO = G.CH_CST_FE_N12) "
    "left join TBL_SITUACAO_TRIB S3 on (S3.CODIGO = G.CH_CST_EX_N12) "
    "where G.CODIGO = :cod";

// In SQL, null || text is null, so an empty INFCLP_Z03 is first turned into an empty text.
// Appending inside the statement keeps the sentences that earlier lines of the same note have
// added.
const char* const SQL_CREDITO = "update TBL_NFE set INFCLP_Z03 = coalesce(INFCLP_Z03, '') || "
                                "cast(:texto as blob sub_type text) "
                                "where CODIGO = :cod";

// A key column: 0 when empty.
int chave(db::Query& q, const QString& campo) {
    const db::Field& f = q.FieldByName(campo);
    return f.IsNull() ? 0 : f.AsInteger();
}

// An empty amount or percentage counts as zero, so the calculation needs no null checks.
Money valor(db::Query& q, const QString& campo) {
    const db::Field& f = q.FieldByName(campo);
    return f.IsNull() ? Money() : f.AsMoney();
}

// Reads one destination's column set. `s` is the infix that tells the destinations apart: with
// "_FE" the rate column becomes PICMS_FE_N16. The CST and CFOP columns do not follow that pattern
// and are passed by their full names.
ConjuntoIcms leConjunto(db::Query& q, const QString& cst, const QString& s, const QString& cfopSaida,
                        const QString& cfopEntrada) {
    ConjuntoIcms c;
    c.CST = q.FieldByName(cst).AsString();
    c.MODBC = q.FieldByName("MODBC_ICMS" + s + "_N13").AsString();
    c.PREDBC = valor(q, "PREDBC_ICMS" + s + "_N14");
    c.PICMS = valor(q, "PICMS" + s + "_N16");
    c.MODBST = q.FieldByName("MODBST_ICMS" + s + "_N18").AsString();
    c.PREDBCST = valor(q, "PREDBCST_ICMS" + s + "_N20");
    c.PBCOP = valor(q, "PBCOP_ICMS" + s + "_N25");
    c.PCREDSN = valor(q, "PCREDSN_ICMS" + s + "_N29");
    c.CFOP_SAIDA = chave(q, cfopSaida);
    c.CFOP_ENTRADA = chave(q, cfopEntrada);
    return c;
}

// An empty key arrives as 0 and gives no group without a query; a key whose row is gone gives none
// either.
std::optional<GrupoTribIcms> leGrupoIcms(db::Database& banco, db::Transaction& t, int codigo) {
    if (codigo <= 0) return std::nullopt;
    db::Query q(&banco, &t);
    q.setSQL(SQL_GRUPO_ICMS);
    q.ParamByName("cod").setAsInteger(codigo);
    q.Open();
    if (q.IsEmpty()) return std::nullopt;
    GrupoTribIcms g;
    g.CODIGO = codigo;
    // The number is stored as text; toInt returns 0 when it is empty or not numeric.
    g.ORIGEM_MERCADORIA = q.FieldByName("NUM_ORIGEM").AsString().trimmed().toInt();
    g.dentroEstado = leConjunto(q, "CST_DE", "", "CH_CFOP_S_DEST_I08", "CH_CFOP_E_DEST_I08");
    g.foraEstado = leConjunto(q, "CST_FE", "_FE", "CH_CFOP_S_FEST_I08", "CH_CFOP_E_FEST_I08");
    g.exterior = leConjunto(q, "CST_EX", "_EX", "CH_CFOP_S_EXT_I08", "CH_CFOP_E_EXT_I08");
    return g;
}

} // namespace

EntradaItem Le_Entrada_Item(db::Database& banco, db::Transaction& transacao, const LinhaNFe& linha) {
    EntradaItem e;
    // The product's key serves as the code shown on the note, and so also in the credit sentence.
    e.CPROD_I02 = QString::number(linha.CHPRODUTO);
    e.base = linha.base;
    e.quantidade = linha.quantidade;
    e.Destino_NFe = linha.Destino_NFe;
    e.Tipo_NF = linha.Tipo_NF;

    db::Query q(&banco, &transacao);
    q.setSQL(SQL_PRODUTO);
    q.ParamByName("cod").setAsInteger(linha.CHPRODUTO);
    q.Open();
    // Declared outside the product block because the NCM row can be looked up only once the
    // recipient's state is known. It stays 0 when the product is not found, which ends the reading
    // before the NCM query.
    int ncm = 0;
    if (!q.IsEmpty()) {
        ProdutoTrib& p = e.produto;
        ncm = chave(q, "CHCLASSIF_FISCAL_SAI");
        p.SUJEITO_IPI = q.FieldByName("SUJEITO_IPI").AsString();
        p.CALCULO_IPI_POR_UNIDADE = q.FieldByName("CALCULO_IPI_POR_UNIDADE").AsString();
        p.ALIQUOTA_IPI_REAIS = valor(q, "ALIQUOTA_IPI_REAIS");
        p.ALIQUOTA_PIS_REAIS = valor(q, "ALIQUOTA_PIS_REAIS");
        p.ALIQUOTA_COFINS_REAIS = valor(q, "ALIQUOTA_COFINS_REAIS");
        p.VL_BASE_ST_ULTIMO_ITEM_COMPRA = valor(q, "VL_BASE_ST_ULTIMO_ITEM_COMPRA");
        p.VL_ICMS_ST_ULTIMO_ITEM_COMPRA = valor(q, "VL_ICMS_ST_ULTIMO_ITEM_COMPRA");
        const int grupoIpi = chave(q, "CH_GRUPO_TRIB_IPI");
        const int grupoPisCofins = chave(q, "CH_GRUPO_TRIB_PISCOFINS");

        // One query object serves both group reads, so the first is closed before the SQL is
        // replaced.
        db::Query g(&banco, &transacao);
        if (grupoIpi > 0) {
            g.setSQL(SQL_GRUPO_IPI);
            g.ParamByName("cod").setAsInteger(grupoIpi);
            g.Open();
            if (!g.IsEmpty())
                p.grupoIpi = GrupoTribIpi{g.FieldByName("CST").AsString(), valor(g, "PORC_IPI_SAIDA")};
            g.Close();
        }
        if (grupoPisCofins > 0) {
            g.setSQL(SQL_GRUPO_PISCOFINS);
            g.ParamByName("cod").setAsInteger(grupoPisCofins);
            g.Open();
            if (!g.IsEmpty())
                p.grupoPisCofins = GrupoTribPisCofins{
                    g.FieldByName("CST_PIS_SAIDA").AsString(), g.FieldByName("CST_CONFINS_SAIDA").AsString(),
                    valor(g, "PORC_PIS_SAIDA"), valor(g, "PORC_COFINS_SAIDA")};
            g.Close();
        }
    }
    q.Close();

    q.setSQL(SQL_NOTA_DESTINATARIO);
    q.ParamByName("cod").setAsInteger(linha.Cod_NFe);
    q.Open();
    QString uf;
    if (!q.IsEmpty()) {
        // Trimmed because grupoIcms compares for equality: a padded "V " would select no group.
        e.TIPO_SAIDA = q.FieldByName("TIPO_SAIDA").AsString().trimmed();
        e.TIPO_CONSUMIDORFINAL = q.FieldByName("TIPO_CONSUMIDORFINAL").AsString().trimmed();
        uf = q.FieldByName("SIGLA_UF").AsString().trimmed();
    }
    q.Close();
    // Set before the early returns below, so that the result carries the state even when no NCM
    // row exists for it.
    e.SIGLA_UF = uf;

    // The NCM row is keyed by classification and state together. Without either, linhaNcm stays
    // empty, and the item gets no ICMS group and no ST rate.
    if (ncm <= 0 || uf.isEmpty()) return e;
    q.setSQL(SQL_LINHA_NCM);
    q.ParamByName("ncm").setAsInteger(ncm);
    q.ParamByName("uf").setAsString(uf);
    q.Open();
    if (q.IsEmpty()) return e;
    LinhaNcmEstado l;
    l.IVA_N19 = valor(q, "IVA_N19");
    l.ALIQUOTA_ICMS_INTERNO_DESTINO = valor(q, "ALIQUOTA_ICMS_INTERNO_DESTINO");
    // The three keys are copied out before q is closed, because the groups are read afterwards
    // with queries of their own.
    const int st = chave(q, "CH_GRUPOTRIBICMS_ST");
    const int consFinal = chave(q, "CH_GRUPOTRIBICMS_CONSFINAL");
    const int devolucao = chave(q, "CH_GRUPOTRIBICMS_DEVOLUCAO");
    q.Close();
    l.grupoSt = leGrupoIcms(banco, transacao, st);
    l.grupoConsFinal = leGrupoIcms(banco, transacao, consFinal);
    l.grupoDevolucao = leGrupoIcms(banco, transacao, devolucao);
    // Set whenever the row exists, even if none of its groups does: the margin and the internal
    // rate are used without a group too.
    e.linhaNcm = l;
    return e;
}

TributosItem Calcula_Tributos_Item_NFe(db::Database& banco, db::Transaction& transacao,
                                       const LinhaNFe& linha) {
    // Reading and calculating come first and change nothing; the only write of this function is
    // the credit sentence below.
    const TributosItem t = Calcula_Tributos_Item(Le_Entrada_Item(banco, transacao, linha));
    // The sentence is filled only by the rules that grant a credit, so for other codes the note's
    // text is not touched.
    if (!t.icms.creditoInfClp.isEmpty()) {
        db::Query q(&banco, &transacao);
        q.setSQL(SQL_CREDITO);
        // the note's credit sentence follows its items' taxes: the program's, not a change typed
        q.declareProgramOwn();
        q.ParamByName("texto").setAsString(t.icms.creditoInfClp);
        q.ParamByName("cod").setAsInteger(linha.Cod_NFe);
        q.ExecSQL();
    }
    return t;
}

} // namespace fiscal

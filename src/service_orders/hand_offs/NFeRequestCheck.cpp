/*
 * Checks that a customer and each product line hold the data an NF-e needs, and returns the
 * message of the first gap, or an empty string when none is found. verifica reads the customer,
 * the state and the lines through the caller's transaction and fills plain structs; cliente and
 * produto apply the rules to those structs without touching the database. A customer, product or
 * tax row that is not found raises no error of its own: its fields stay empty and the rules judge
 * them so. The order of the rules therefore decides which message the user sees.
 */
#include "NFeRequestCheck.h"

#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"

namespace {

const char* const kClienteNFeRequestCheck =
    "select TIPOPESSOA, CPF, CGC, NOME, NOME_FANTASIA, TIPO_CONSUMIDORFINAL, ENDDEST_LOGRADOURO_E06, "
    "ENDDEST_NUMERO_E07, ENDDEST_BAIRRO_E09, ENDDEST_CODMUNICIPIO_E10 from TBL_CLIENTE where CODIGO = :COD";
const char* const kMunicipio =
    "select MUNICIPIO, MUNICIPIO_NOME, NOME_UF, SIGLA_UF from TBL_NF_MUNICIPIO_IBGE where MUNICIPIO = :MUN";
// The unit is left joined so that a product without one still returns its row; its empty SIGLA is
// then reported as the missing unit.
const char* const kProdutoNFeRequestCheck =
    "select P.NOME, U.SIGLA, P.CHCLASSIF_FISCAL_SAI, P.CH_GRUPO_TRIB_PISCOFINS, P.ALIQUOTA_PIS_REAIS, "
    "P.ALIQUOTA_COFINS_REAIS, P.SUJEITO_IPI, P.CH_GRUPO_TRIB_IPI, P.CALCULO_IPI_POR_UNIDADE, "
    "P.ALIQUOTA_IPI_REAIS\n"
    "from TBL_PRODUTO P\n"
    "left join TBL_UNIDADE U on U.CODIGO = P.CHUNIDADE\n"
    "where P.CODIGO = :COD";
const char* const kIcms =
    "select CH_GRUPOTRIBICMS_CONSFINAL, CH_GRUPOTRIBICMS_ST from TBL_NF_NCM_ITENS_TRIBICMS "
    "where CH_CLASFISCAL_NCM = :NCM and ESTADO = :UF";
// The group with its four situations, of which the output ones are read.
const char* const kPisCofins = "select SP.CST as CST_PIS_SAIDA, SC.CST as CST_CONFINS_SAIDA\n"
                               "from TBL_NF_GRUPOTRIB_PISCOFINS G\n"
                               "inner join TBL_SITUACAO_TRIB SP on SP.CODIGO = G.CH_CST_PIS_SAIDA\n"
                               "inner join TBL_SITUACAO_TRIB SPE on SPE.CODIGO = G.CH_CST_PIS_ENTRADA\n"
                               "inner join TBL_SITUACAO_TRIB SC on SC.CODIGO = G.CH_CST_COFINS_SAIDA\n"
                               "inner join TBL_SITUACAO_TRIB SCE on SCE.CODIGO = G.CH_CST_COFINS_ENTRADA\n"
                               "where G.CODIGO = :GRUPO";

// Leaves a parenthesis and an angle bracket open; each product message closes them after naming
// its field.
const QString kIncompleto = " - Incompletos para emissão da NFe (campo <";

// A text or key as the checks see it: blanks count as empty, and so does a key 0.
QString texto(const db::Field& f) {
    return f.IsNull() ? QString() : f.AsString().trimmed();
}
QString chave(const db::Field& f) {
    const QString t = texto(f);
    return t == "0" ? QString() : t;
}

} // namespace

// Runs the same rules with a default Parte, which supplies the wording; verifica uses this form.
QString NFeRequestCheck::cliente(const NFeCliente& c) {
    return cliente(c, Parte{});
}

QString NFeRequestCheck::cliente(const NFeCliente& c, const Parte& parte) {
    const QString prefixo = parte.dados + " Incompletos para emissão da NFe (campo <";
    const auto vazio = [](const QString& s) { return s.trimmed().isEmpty(); };
    // Length is counted after trimming, so " A " has one character and is refused.
    const auto curto = [](const QString& s) { return s.trimmed().size() < 2; };
    // Only the document that belongs to the person type is required. A type other than "F" or "J"
    // passes both of these checks.
    if (c.tipoPessoa == "F" && vazio(c.cpf))
        return prefixo + "CPF> não pode ser vazio para " + parte.tipo + " do tipo pessoa física)!!!";
    if (c.tipoPessoa == "J" && vazio(c.cgc))
        return prefixo + "CNPJ> não pode ser vazio para " + parte.tipo + " do tipo pessoa jurídica)!!!";
    if (curto(c.nome)) return prefixo + "Nome> não pode ser vazio ou menor que 2 caracteres)!!!";
    if (curto(c.nomeFantasia))
        return prefixo + "Nome Fantasia> não pode ser vazio ou menor que 2 caracteres)!!!";
    if (parte.tipoConsumidor && vazio(c.tipoConsumidorFinal))
        return prefixo + "Tipo Consumidor> não pode ser vazio)!!!";
    if (curto(c.logradouro))
        return prefixo + "End. Logradouro> do End. Destino não pode ser vazio ou menor que 2 caracteres)!!!";
    if (vazio(c.numero)) return prefixo + "Número> do End. Destino não pode ser vazio)!!!";
    if (vazio(c.bairro)) return prefixo + "Bairro> do End. Destino não pode ser vazio)!!!";
    if (vazio(c.codMunicipio)) return prefixo + "Município> do End. Destino não pode ser vazio)!!!";
    return {};
}

QString NFeRequestCheck::produto(const NFeProduto& p, const QString& tipoConsumidorFinal,
                                 const QString& siglaUf) {
    const QString inicio = "Dados do Produto de Cod.Prod.: " + p.codigo + kIncompleto;
    const auto vazio = [](const QString& s) { return s.trimmed().isEmpty(); };
    if (vazio(p.nome)) return inicio + "Nome> do Produto não pode ser vazio)!!!";
    if (vazio(p.sigla))
        return inicio + "Desc.Unid.> do Produto não pode ser vazio, a sigla deve estar informada)!!!";
    if (vazio(p.ncm)) return inicio + "Descrição NCM/SH> do Produto não pode ser vazio)!!!";
    // Built once, up to the state, because the two checks below differ only in their ending.
    const QString icms =
        inicio +
        "Descrição NCM/SH> nos itens dos Tipos de Grupo Tributário ICMS do NCM/SH não possui nenhum "
        "grupo selecionado para o estado de destino " +
        siglaUf;
    // The consumer type selects which ICMS group must exist: "S" the final consumer's, "N" the
    // substitution one. The other group may be empty, and another type requires neither.
    if (tipoConsumidorFinal == "S" && vazio(p.icmsConsumidorFinal)) return icms + " do consumidor final)!!!";
    if (tipoConsumidorFinal == "N" && vazio(p.icmsSubstituicao)) return icms + " do distribuidor)!!!";
    if (vazio(p.grupoPisCofins))
        return inicio + "Grupo Tributário PIS / COFINS> do Produto não pode ser vazio)!!!";
    // Code 03 needs a rate in reais above zero; with another code a zero rate passes. The same
    // holds for COFINS below.
    if (p.cstPis.trimmed() == "03" && p.aliquotaPis <= db::Money())
        return inicio +
               "Alíquota do PIS (em reais)> do Produto não pode ser vazio para o CST do PIS igual a 03)!!!";
    if (p.cstCofins.trimmed() == "03" && p.aliquotaCofins <= db::Money())
        return inicio + "Alíquota do COFINS (em reais)> do Produto não pode ser vazio para o CST do COFINS "
                        "igual a 03)!!!";
    // The IPI fields count only for a product subject to IPI, and the rate only when the tax is
    // calculated per unit.
    if (p.sujeitoIpi == "S") {
        if (vazio(p.grupoIpi)) return inicio + "Grupo Tributário IPI> do Produto não pode ser vazio)!!!";
        if (p.calculoIpiPorUnidade == "S" && p.aliquotaIpi <= db::Money())
            return inicio + "Aliquota IPI (em reais)> do Produto não pode ser vazio)!!!";
    }
    return {};
}

// An unknown code returns an empty struct. cliente then refuses it at the name, since an empty
// person type skips the CPF and CNPJ checks.
NFeCliente NFeRequestCheck::leCliente(db::Transaction& transaction, const QVariant& codigo) {
    db::Query q(&Modulo->Conect, &transaction);
    q.setSQL(kClienteNFeRequestCheck);
    q.ParamByName("COD").setValue(codigo);
    q.Open();
    NFeCliente c;
    if (!q.IsEmpty()) {
        // The values are assigned by position, so this order must follow the declaration of
        // NFeCliente. A swap between two text fields would still compile.
        c = {texto(q.FieldByName("TIPOPESSOA")),
             texto(q.FieldByName("CPF")),
             texto(q.FieldByName("CGC")),
             texto(q.FieldByName("NOME")),
             texto(q.FieldByName("NOME_FANTASIA")),
             texto(q.FieldByName("TIPO_CONSUMIDORFINAL")),
             texto(q.FieldByName("ENDDEST_LOGRADOURO_E06")),
             texto(q.FieldByName("ENDDEST_NUMERO_E07")),
             texto(q.FieldByName("ENDDEST_BAIRRO_E09")),
             texto(q.FieldByName("ENDDEST_CODMUNICIPIO_E10"))};
    }
    return c;
}

// The caller's linhasSql must take a DOC parameter and return a CHPRODUTO column; this lets
// different kinds of document share the check.
QString NFeRequestCheck::verifica(db::Transaction& transaction, const QVariant& codCliente,
                                  const QString& linhasSql, const QVariant& documento,
                                  const QString& semLinhas) {
    db::Database* banco = &Modulo->Conect;
    db::Query q(banco, &transaction);
    const NFeCliente c = leCliente(transaction, codCliente);
    // Stopping here also means that the municipality code is not blank when it is used below.
    if (QString erro = cliente(c); !erro.isEmpty()) return erro;

    q.setSQL(kMunicipio);
    q.ParamByName("MUN").setValue(c.codMunicipio);
    q.Open();
    const QString uf = q.IsEmpty() ? QString() : texto(q.FieldByName("SIGLA_UF"));
    q.Close();

    // The lines need their own query: they stay open through the loop while q is reused for the
    // lookups of each product.
    db::Query linhas(banco, &transaction);
    linhas.setSQL(linhasSql);
    linhas.ParamByName("DOC").setValue(documento);
    linhas.Open();
    if (linhas.IsEmpty()) return semLinhas;
    for (; !linhas.Eof(); linhas.Next()) {
        // A new struct for each line keeps one product's tax data from carrying over to the next
        // when a lookup finds nothing.
        NFeProduto p;
        // Set before the lookup, so a product that is not found is still named by its code in the
        // message about its empty name.
        p.codigo = linhas.FieldByName("CHPRODUTO").AsString();
        q.setSQL(kProdutoNFeRequestCheck);
        q.ParamByName("COD").setValue(linhas.FieldByName("CHPRODUTO").Value());
        q.Open();
        if (!q.IsEmpty()) {
            p.nome = texto(q.FieldByName("NOME"));
            p.sigla = texto(q.FieldByName("SIGLA"));
            p.ncm = chave(q.FieldByName("CHCLASSIF_FISCAL_SAI"));
            p.grupoPisCofins = chave(q.FieldByName("CH_GRUPO_TRIB_PISCOFINS"));
            p.aliquotaPis = q.FieldByName("ALIQUOTA_PIS_REAIS").AsMoney();
            p.aliquotaCofins = q.FieldByName("ALIQUOTA_COFINS_REAIS").AsMoney();
            p.sujeitoIpi = texto(q.FieldByName("SUJEITO_IPI"));
            p.grupoIpi = chave(q.FieldByName("CH_GRUPO_TRIB_IPI"));
            p.calculoIpiPorUnidade = texto(q.FieldByName("CALCULO_IPI_POR_UNIDADE"));
            p.aliquotaIpi = q.FieldByName("ALIQUOTA_IPI_REAIS").AsMoney();
        }
        q.Close();
        // Without an NCM there is nothing to look up, and produto reports the missing NCM before
        // it reaches the ICMS groups.
        if (!p.ncm.isEmpty()) {
            q.setSQL(kIcms);
            q.ParamByName("NCM").setValue(p.ncm.toLongLong());
            q.ParamByName("UF").setValue(uf);
            q.Open();
            if (!q.IsEmpty()) {
                p.icmsConsumidorFinal = chave(q.FieldByName("CH_GRUPOTRIBICMS_CONSFINAL"));
                p.icmsSubstituicao = chave(q.FieldByName("CH_GRUPOTRIBICMS_ST"));
            }
            q.Close();
        }
        // Skipped for an empty group, which produto reports before it looks at either CST.
        if (!p.grupoPisCofins.isEmpty()) {
            q.setSQL(kPisCofins);
            q.ParamByName("GRUPO").setValue(p.grupoPisCofins.toLongLong());
            q.Open();
            // The inner joins need all four situations of the group to exist; otherwise there is
            // no row and both codes stay empty.
            if (!q.IsEmpty()) {
                p.cstPis = texto(q.FieldByName("CST_PIS_SAIDA"));
                p.cstCofins = texto(q.FieldByName("CST_CONFINS_SAIDA"));
            }
            q.Close();
        }
        // Checked inside the loop, so the first incomplete product ends the run and later lines
        // are not read.
        if (QString erro = produto(p, c.tipoConsumidorFinal, uf); !erro.isEmpty()) return erro;
    }
    return {};
}

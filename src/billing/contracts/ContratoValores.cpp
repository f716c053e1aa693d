/*
 * Turns a factoring contract into the texts that fill its document. ContratoDados::doRegistro
 * copies a contract row into plain data, and ContratoValores::tags combines that data with the
 * contacts it looks up by key to build the ordered list of tag names and values. The contacts go
 * through partyValues, which picks and names the fields by the party's role, while amounts, rates
 * and periods go through small text helpers. rodape builds the footer text from the same data
 * without touching the database.
 */
#include "ContratoValores.h"

#include "Database.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

#include <QLocale>
#include <QStringList>

#include <optional>
#include <utility>

namespace contrato_valores {

// The role decides which suffixes partyValues gives out: a company gets its registration data, a
// person CPF, RG and marital status, and a guarantor the spouse's fields as well.
enum class Papel { Empresa, Representante, Fiador };

const QString kContato = "select NOME, CGC, CPF, RG, INSCEST, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, FONE1,\n"
                         "FONE2, ESTADOCIVIL, PROFISSAO, NACIONALIDADE, DIA_NASC, MES_NASC, ANO_NASC,\n"
                         "NOME_CONJUGE, RG_CONJUGE, CPF_CONJUGE\n"
                         "from TBL_CLIENTE where CODIGO = :cod";
const QString kConfig = "select CHCONTRATADA, CHCONTRATADA_REP1 from TBL_CONFIG_FAC where CODIGO = 1";

// The suffixes of a party in their order, each with the value of the contact's row.
QList<QPair<QString, QString>> partyValues(db::Query& q, Papel papel) {
    // With no row each column reads as an empty text, so the party's full set of tags still comes
    // out. The joined values keep their separators then: the city becomes " - " and the date "//".
    const bool found = !q.IsEmpty();
    auto col = [&](const char* name) { return found ? q.FieldByName(name).AsString() : QString(); };
    const QString cidade = col("CIDADE") + " - " + col("ESTADO");
    const QString data = col("DIA_NASC") + "/" + col("MES_NASC") + "/" + col("ANO_NASC");
    if (papel == Papel::Empresa)
        return {{"NOME", col("NOME")},    {"CNPJ", col("CGC")},      {"INSEST", col("INSCEST")},
                {"END", col("ENDERECO")}, {"BAIRRO", col("BAIRRO")}, {"CIDADE", cidade},
                {"CEP", col("CEP")},      {"FONE", col("FONE1")},    {"FAX", col("FONE2")},
                {"FUNDAC", data},         {"PROF", col("PROFISSAO")}};
    QList<QPair<QString, QString>> values{
        {"NOME", col("NOME")},    {"CPF", col("CPF")},        {"RG", col("RG")},
        {"END", col("ENDERECO")}, {"BAIRRO", col("BAIRRO")},  {"CIDADE", cidade},
        {"CEP", col("CEP")},      {"FONE", col("FONE1")},     {"ESTCIVIL", col("ESTADOCIVIL")},
        {"DATANASC", data},       {"PROF", col("PROFISSAO")}, {"NACIO", col("NACIONALIDADE")}};
    // A guarantor extends the person's twelve values to fifteen, with the spouse's last.
    if (papel == Papel::Fiador)
        values += {{"CON_NOME", col("NOME_CONJUGE")},
                   {"CON_RG", col("RG_CONJUGE")},
                   {"CON_CPF", col("CPF_CONJUGE")}};
    return values;
}

QString horas(int quantidade) {
    return QString::number(quantidade) + " (" + Numero_Extenso(quantidade) + ") horas";
}

QString porCento(db::Money taxa) {
    // Digits and words both start from the rate at two decimals, so they agree: 2.5 scales to 250,
    // which gives "2,50%" and passes 2.5 to Numero_Extenso.
    return ContratoValores::valorTexto(taxa) + "% (" + Numero_Extenso(double(taxa.scaledTo(2)) / 100.0) +
           " por cento)";
}

} // namespace contrato_valores

using namespace contrato_valores;

odt::TagValues ContratoValores::tags(const ContratoDados& contrato, const QDate& hoje) {
    // The configuration and the contacts are read in one transaction, committed once the last
    // party is done; the contract's own tags need no query.
    db::Transaction t(&banco_);
    t.StartTransaction();
    db::Query config(&banco_, &t);
    config.setSQL(kConfig);
    config.Open();
    // Without a configuration row both keys fall back to 0, the key of an empty party.
    const int chContratada = config.IsEmpty() ? 0 : config.FieldByName("CHCONTRATADA").AsInteger();
    const int chContratadaRep = config.IsEmpty() ? 0 : config.FieldByName("CHCONTRATADA_REP1").AsInteger();

    db::Query contato(&banco_, &t);
    contato.setSQL(kContato);
    odt::TagValues tags;
    // One query serves each party in turn: it is closed, given the new key and opened again. The
    // values are appended under the prefix, so "VENDREP1_" and "NOME" give VENDREP1_NOME. The city
    // is returned because the contract's date line needs it.
    auto party = [&](const QString& prefixo, int chave, Papel papel) {
        contato.Close();
        contato.ParamByName("cod").setAsInteger(chave);
        contato.Open();
        for (const auto& [sufixo, valor] : partyValues(contato, papel))
            tags.append({prefixo + sufixo, valor});
        return contato.IsEmpty() ? QString() : contato.FieldByName("CIDADE").AsString();
    };
    // The company goes first because its city opens DATA_CONTRATO, which is appended straight
    // after its values. The order of the calls that follow is the order of the list.
    const QString cidade = party("CONTRATADA_", chContratada, Papel::Empresa);
    tags.append(
        {"DATA_CONTRATO",
         cidade + ", " + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(hoje, QLocale::LongFormat)});
    party("COMPREP1_", chContratadaRep, Papel::Representante);
    party("CONTRATANTE_", contrato.chContratante, Papel::Empresa);
    for (int i = 0; i < 5; ++i)
        party(QString("VENDREP%1_").arg(i + 1), contrato.chRepresentantes[size_t(i)], Papel::Representante);
    party("FIADOR1_", contrato.chFiador1, Papel::Fiador);
    party("FIADOR2_", contrato.chFiador2, Papel::Fiador);
    t.Commit();

    // An unsaved contract has no number to print, so its tag is empty rather than "0".
    tags.append({"NUM_CONTRATO", contrato.codigo ? QString::number(contrato.codigo) : QString()});
    tags.append({"PRAZO_NOTIFICACAO_HORAS", horas(contrato.prazoNotificacaoHoras)});
    tags.append({"MULTA_DEVOLUCAO", porCento(contrato.multaDevolucao)});
    tags.append({"JUROS_MORATORIOS", porCento(contrato.jurosMoratorios)});
    tags.append({"PRAZO_RECOMPRATITULOS_HORAS", horas(contrato.prazoRecompraTitulosHoras)});
    tags.append({"TX_ADVALOREM_INFERIOR", valorTexto(contrato.txAdvaloremInferior) + "%"});
    tags.append({"TX_ADVALOREM_SUPERIOR", valorTexto(contrato.txAdvaloremSuperior) + "%"});
    tags.append({"VL_CONTRATO",
                 "R$ " + valorTexto(contrato.vlContrato) + " (" + Valor_Extenso(contrato.vlContrato) + ")"});
    tags.append({"DATA_VALIDADE", dataTexto(contrato.dtValidade)});
    tags.append({"TEMPO_CONTRATO", QString::number(tempoContrato(contrato.dtCadastro, contrato.dtValidade))});
    return tags;
}

ContratoDados ContratoDados::doRegistro(db::Query& registro) {
    auto inteiro = [&](const char* campo) { return registro.FieldByName(campo).AsInteger(); };
    auto valor = [&](const char* campo) { return registro.FieldByName(campo).AsMoney(); };
    ContratoDados c;
    c.codigo = inteiro("CODIGO");
    c.dtCadastro = registro.FieldByName("DT_CADASTRO").AsDate();
    c.dtValidade = registro.FieldByName("DT_VALIDADE").AsDate();
    c.chContratante = inteiro("CHCONTRATANTE");
    // Index 0 reads CHCONTRATANTE_REP1 and index 4 CHCONTRATANTE_REP5. The temporary byte array
    // behind constData() lives until the end of the full expression, long enough for the call.
    for (int i = 0; i < 5; ++i)
        c.chRepresentantes[size_t(i)] =
            inteiro(QString("CHCONTRATANTE_REP%1").arg(i + 1).toLatin1().constData());
    c.chFiador1 = inteiro("CH_FIADOR1");
    c.chFiador2 = inteiro("CH_FIADOR2");
    c.prazoNotificacaoHoras = inteiro("PRAZO_NOTIFICACAO_HORAS");
    c.multaDevolucao = valor("MULTA_DEVOLUCAO");
    c.jurosMoratorios = valor("JUROS_MORATORIOS");
    c.prazoRecompraTitulosHoras = inteiro("PRAZO_RECOMPRATITULOS_HORAS");
    c.txAdvaloremInferior = valor("TX_ADVALOREM_INFERIOR");
    c.txAdvaloremSuperior = valor("TX_ADVALOREM_SUPERIOR");
    c.vlContrato = valor("VL_CONTRATO");
    return c;
}

QString ContratoValores::valorTexto(db::Money valor) {
    // The sign is set apart and the digits come from the absolute value, since -5 / 100 is 0 and
    // would lose it. An amount of -1234.5 scales to -123450, then gives "-", 1234 and 50, so
    // "-1234,50"; 0.05 gives "0,05" through the padding to two digits.
    const qint64 centavos = valor.scaledTo(2);
    const qint64 inteiro = (centavos < 0 ? -centavos : centavos);
    return QString("%1%2,%3")
        .arg(centavos < 0 ? "-" : "")
        .arg(inteiro / 100)
        .arg(inteiro % 100, 2, 10, QChar('0'));
}

int ContratoValores::tempoContrato(const QDate& cadastro, const QDate& validade) {
    // A contract still without one of its dates has no duration; the test keeps invalid dates out
    // of Calcula_Idade.
    if (!cadastro.isValid() || !validade.isValid()) return 0;
    return Calcula_Idade(validade, cadastro).years;
}

QString ContratoValores::dataTexto(const QDate& data) {
    return data.isValid() ? data.toString("dd/MM/yyyy") : QString();
}

QString ContratoValores::rodape(const ContratoDados& contrato, const QString& nomeContratante) {
    return QString::fromUtf8("CONTRATO DE FOMENTO MERCANTIL Nº ") + QString::number(contrato.codigo) + " - " +
           nomeContratante + QString::fromUtf8(" - Válido até ") + dataTexto(contrato.dtValidade);
}

/*
 * Checks the wording and the file paths that the functions of bordero_textos build from a title's
 * data. The text tests start from one sample title, change a field where another case is wanted,
 * and compare the resulting strings. Mail bodies separate their lines with a lone carriage return,
 * so the tests join or split on that character. The path test puts a recording operating system in
 * place first, because the paths start at the home folder it reports.
 */
#include "BorderoItensTextos.h"
#include "OsServices.h"
#include "RecordingOs.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace bordero_textos;

namespace {

// The awkward values are deliberate: emitente holds double quotes and a CR LF pair, cliente an
// apostrophe, rastreio a line feed. The amount is 123405 scaled by -2, so 1234.05, which the texts
// print as "1234,05" without a thousands separator.
DadosTitulo exDados() {
    DadosTitulo d;
    d.numero = "D-77";
    d.numeroNf = "4512";
    d.emitente = QString::fromUtf8("JOÃO \"PEÇAS\"\r\nLTDA");
    d.cliente = "OFICINA D'AVILA";
    d.cgcCliente = "12.345.678/0001-90";
    d.contratada = "FOMENTO SA";
    d.id = 31;
    d.vencimento = QDate(2026, 4, 5);
    d.valor = db::Money::fromScaled(123405, -2);
    d.rastreio = "BR123\nX";
    d.cobrancaTipo = "EE";
    return d;
}

QString exCr(const QStringList& linhas) {
    return linhas.join(QChar(u'\r'));
}

} // namespace

// Quotes stay as typed; a line break inside a name never splits a line of the text.
TEST(ExBorderoItensTextos, TheMemosAndTheSlipNoteKeepQuotesAndFoldLineBreaksOfNames) {
    const DadosTitulo d = exDados();
    EXPECT_EQ(Texto_Boleto(d), "Ref: Duplicata n. D-77 NFse n. 4512 emitido pela OFICINA D'AVILA");
    // CR and LF are folded one by one into a blank, so "PEÇAS" is followed by two blanks before
    // LTDA. A fold that treated the pair as one break would fail here.
    EXPECT_EQ(
        Texto_Corpo_Email(d),
        exCr({QString::fromUtf8("Fatura referente a duplicata nº D-77 emitido pela OFICINA D'AVILA"),
              "",
              QString::fromUtf8("À "),
              "",
              QString::fromUtf8("JOÃO \"PEÇAS\"  LTDA"),
              "",
              QString::fromUtf8("Assunto: Informativo de operações de cobrança da OFICINA D'AVILA."),
              "",
              QString::fromUtf8("A FOMENTO SA através desta vem informar que está realizando as operações "
                                "de cobrança dos títulos negociados com a OFICINA D'AVILA, abaixo segue "
                                "os dados referente ao título em questão. Estamos a disposição para "
                                "quaisquer dúvidas e esclarecimentos que se façam necessários."),
              "",
              QString::fromUtf8("Obs.: Em anexo boleto referente ao título (Duplicata Nº D-77)."),
              "",
              QString::fromUtf8("Dados do Título (Id: 31):"),
              "",
              QString::fromUtf8("Duplicata Nº: D-77"),
              QString::fromUtf8("Nota Fiscal Nº: 4512"),
              "Emissor: OFICINA D'AVILA",
              "CNPJ: 12.345.678/0001-90",
              "Dt. Vencimento: 05/04/2026",
              "Valor (R$): 1234,05",
              "",
              "Favor confirmar o recebimento deste email."}));
    EXPECT_FALSE(Texto_Corpo_Email(d).contains(QChar(u'\n')));
    EXPECT_EQ(Descricao_Boleto(d), QString::fromUtf8("Título nº D-77 e código item bordero 31"));
    EXPECT_EQ(Observacao_Boleto(d),
              exCr({QString::fromUtf8("Referência (Id: 31):"), QString::fromUtf8(" - Duplicata nº D-77"),
                    QString::fromUtf8(" - Nota fiscal nº 4512"), " - Emitido pela OFICINA D'AVILA"}));
}

TEST(ExBorderoItensTextos, TheSubjectsNameTheDueDayAndAnEmptyDateStaysEmpty) {
    DadosTitulo d = exDados();
    EXPECT_EQ(Assunto_Boleto(d),
              QString::fromUtf8("Fatura vencimento dia 05/04/2026 referente a duplicata nº D-77 emitido pela "
                                "OFICINA D'AVILA"));
    EXPECT_EQ(
        Assunto_Aviso(d),
        QString::fromUtf8("Lembrete vencimento dia 05/04/2026 referente a duplicata nº D-77 emitido pela "
                          "OFICINA D'AVILA"));
    // A null date formats to nothing while the blanks on both sides stay, hence the two blanks
    // after "dia".
    d.vencimento = QDate();
    EXPECT_TRUE(Assunto_Aviso(d).startsWith("Lembrete vencimento dia  referente"));
}

// The postal sentence follows the reminder's subject line only for the route "EC"; the tracking code is
// one line too.
TEST(ExBorderoItensTextos, ThePostalSentenceIsOnlyForThePostalRoute) {
    DadosTitulo d = exDados();
    // The subject line keeps its trailing blank even when no postal sentence follows, so the
    // sentence can be appended to it directly.
    const QString assunto =
        QString::fromUtf8("Assunto: Lembrete vencimento Duplicata Nº D-77 para dia 05/04/2026. ");
    const QString frase = QString::fromUtf8(
        "Foi enviado a JOÃO \"PEÇAS\"  LTDA através dos correios (carta registrada) o boleto "
        "juntamente com cópia da Nota Fiscal referente a esta duplicata. Código de rastreio "
        "dos correios de Nº BR123 X.");
    // Index 4 is the subject line: the greeting, a blank line, the debtor's name and another blank
    // line come before it. The empty route counts as not postal too.
    for (const char* rota : {"EE", "EB", "SC", ""}) {
        d.cobrancaTipo = rota;
        EXPECT_EQ(Corpo_Aviso(d).split(QChar(u'\r')).value(4), assunto) << rota;
    }
    d.cobrancaTipo = "EC";
    const QStringList linhas = Corpo_Aviso(d).split(QChar(u'\r'));
    EXPECT_EQ(linhas.value(4), assunto + frase);
    // The body ends with the title data and a line of one blank; the slip mail with the request to confirm.
    EXPECT_EQ(linhas.last(), " ");
    EXPECT_EQ(linhas.value(linhas.size() - 2), "Valor (R$): 1234,05");
    EXPECT_TRUE(Corpo_Boleto(d).endsWith("\r\rFavor confirmar o recebimento deste email."));
    EXPECT_FALSE(Corpo_Boleto(d).contains("Foi enviado"));
}

// The files live under the program's folder in the user's home folder; a number typed with a folder
// separator names no other folder.
TEST(ExBorderoItensTextos, TheFilesOfATitleAreInTheProgramsFolder) {
    // The recorder is a local object, so the previous services must be put back before it goes out
    // of scope. The checks between are EXPECT, which carry on after a failure; an ASSERT would
    // return early and leave a dangling pointer installed.
    os::RecordingOs os;
    os.setHomeFolder("/home/oficina");
    os::OsServices* anterior = os::OsServices::install(&os);
    EXPECT_EQ(Arquivo_Boleto(31), "/home/oficina/VELKORA/boletos/boleto_id_31.pdf");
    EXPECT_EQ(Pasta_Bordero(4), "/home/oficina/VELKORA/borderos_gerados/bordero_4");
    EXPECT_EQ(Arquivo_Anexo_NF(4, "4512"),
              "/home/oficina/VELKORA/borderos_gerados/bordero_4/ANEXO_NF_4512.pdf");
    EXPECT_EQ(Arquivo_Anexo_Dup(4, "D-77"),
              "/home/oficina/VELKORA/borderos_gerados/bordero_4/ANEXO_DUP_D-77.pdf");
    // Each slash becomes an underscore and the dots stay, so "../1/2" gives ".._1_2", a plain file
    // name inside the folder of borderô 4.
    EXPECT_EQ(Arquivo_Anexo_Dup(4, "../1/2"),
              "/home/oficina/VELKORA/borderos_gerados/bordero_4/ANEXO_DUP_.._1_2.pdf");
    os::OsServices::install(anterior);
}

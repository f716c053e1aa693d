#include "Clock.h"
#include "CoreFixture.h"
#include "DotMatrixSupport.h"
#include "ImpMatricialDocumentosU.h"
#include "ImpMatricialU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "PreviewMatricialU.h"

#include <QFile>
#include <QTest>

namespace {

// A payer with CPF, a slip configuration and slips of 100,00 due 2024-06-10; today is 20/05/2024.
class BpBoletoMatricialTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30, 15)));
        // The doubled apostrophe stores D'AVILA. The payer has both a CPF and a CGC, so the
        // printed number reveals which one TIPOPESSOA selected, and a test can switch to a company
        // by changing that column alone.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CPF, CGC, "
             "ENDERECO, BAIRRO, CEP, CIDADE, ESTADO) VALUES (1, 'JOÃO D''AVILA', 'JOAO', 1, 'F', "
             "'123.456.789-00', '11.222.333/0001-44', 'RUA A, 10', 'CENTRO', '13010-000', 'CAMPINAS', 'SP')");
        exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
             "ACEITE) VALUES (1, 6, 'ITAU', 'S', 'OFICINA', 0, 0, 'N')");
        // Stored with accents; the form prints it without them, as the first test checks on
        // lines[2].
        Modulo->Grava_Config("LOCAL_PAG_BOL", "QUALQUER AGÊNCIA ATÉ O VENCIMENTO");
        Modulo->Grava_Config("ESPECIE_DOC_BOL", "DM");
        Modulo->Grava_Config("ACEITE_BOL", "N");
    }
    // Closes the page file and releases the fixed clock before the base class tears down, so the
    // next test does not inherit 20/05/2024.
    void TearDown() override {
        closePrintFile();
        os::Clock::reset();
        CoreTest::TearDown();
    }
    // Slip `codigo` with the fine and daily interest percentages and its observation lines.
    void slip(int codigo, const QString& multa, const QString& juro, const QStringList& observacao,
              const QString& cliente = "1") {
        // Builds one SQL expression: {"A", "B"} becomes 'A' || ascii_char(13) || ascii_char(10) ||
        // 'B', a text with a CR LF between its lines. Apostrophes are not doubled here, so the
        // lines passed in must not contain one.
        QString obs = "'" + observacao.join("' || ascii_char(13) || ascii_char(10) || '") + "'";
        exec(QString("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                     "NUM_DOC, PORC_MULTA, PORC_JURO, OBSERVACAO, CHCONFBOLETO) VALUES (%1, %2, 1, "
                     "'2024-05-15', '2024-06-10', 100, '42', %3, %4, %5, 1)")
                 .arg(codigo)
                 .arg(cliente, multa, juro, obs));
    }
    // Prints the slip; the preview is closed at once. Returns the page file.
    QByteArray run(int codigo, int banco) {
        // The Escape step is queued before the print call, because that call opens the preview
        // modally and returns only once it is closed.
        PreviewDialogs dialogs;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = qobject_cast<TFPreviewMatricial*>(w);
            // A failed ASSERT leaves only this lambda, not the test, and then no Escape is sent.
            ASSERT_NE(f, nullptr);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        Imprime_Boleto_Matricial(codigo, banco);
        // A message box during printing counts as a failure, and its text goes into the report.
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join("\n").toStdString();
        return readBytes(printFilePath());
    }
    static QStringList shown(const QByteArray& page) {
        return Retira_Codigos_Impressora(pageFileLines(page));
    }
    // With VELK_WRITE_GOLDEN set, the page first overwrites the stored file and is then compared
    // as usual. Bytes are compared, so printer codes and line ends count too.
    void expectGolden(const QByteArray& page, const QString& name) {
        if (qEnvironmentVariableIsSet("VELK_WRITE_GOLDEN")) {
            QFile f(QStringLiteral(VELK_SOURCE_DIR "/tests/core_dotmatrix/golden/") + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(page);
        }
        EXPECT_EQ(page, goldenFile(name)) << name.toStdString();
    }
};

} // namespace

TEST_F(BpBoletoMatricialTest, Banks104And341FillTheirFormsWithThePayerOnLine28) {
    slip(7, "2", "0", {"NAO RECEBER APOS 30 DIAS", "REFERENTE À O.S. 7", "OBRIGADO"});
    const struct {
        int banco;
        const char* golden;
    } casos[] = {{104, "boleto_104.txt"}, {341, "boleto_341.txt"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        const QByteArray page = run(7, c.banco);
        expectGolden(page, c.golden);
        const QString esc = QString(QChar(27));
        // Checked on the raw bytes, since shown() removes printer codes. The closing ESC F ends
        // the bold that ESC E starts here.
        EXPECT_TRUE(page.startsWith((QString(QChar(18)) + esc + "M" + esc + "1" + esc + "E").toLatin1()));
        EXPECT_TRUE(page.endsWith((esc + "F").toLatin1())) << "no form feed";
        const QStringList lines = shown(page);
        // ASSERT rather than EXPECT: the checks below index up to lines[29], which must exist.
        ASSERT_GE(lines.size(), 30);
        EXPECT_TRUE(lines[2].startsWith("QUALQUER AGENCIA ATE O VENCIMENTO"));
        EXPECT_TRUE(lines[2].contains("10/06/2024"));
        // 2 % of 100,00 is 2,00. With no interest, the sentence ends after the fine.
        EXPECT_TRUE(lines[14].startsWith("Apos Venc Multa de R$2,00.")) << lines[14].toStdString();
        // Observation lines take every second row, here 16, 18 and 20.
        EXPECT_EQ(lines[16].trimmed(), "NAO RECEBER APOS 30 DIAS");
        EXPECT_EQ(lines[18].trimmed(), "REFERENTE A O.S. 7");
        EXPECT_EQ(lines[20].trimmed(), "OBRIGADO");
        EXPECT_TRUE(lines[27].startsWith("JOAO D'AVILA")) << lines[27].toStdString();
        EXPECT_EQ(lines[27].mid(52).trimmed(), "123.456.789-00");
        EXPECT_EQ(lines[29].trimmed(), "RUA A, 10 CENTRO 13010-000 CAMPINAS SP");
    }
}

// Checks the sentence twice for each pair of percentages: as returned by instrucaoBoletoMatricial,
// with accents, and as printed on lines[14], without them. For interest, 0.033 % of 100,00 is
// 0,033 and shows as 0,03 a day.
TEST_F(BpBoletoMatricialTest, TheInstructionLineByFineAndInterest) {
    const db::Money cem = db::Money::fromInt(100);
    const struct {
        const char* multa;
        const char* juro;
        QString linha;
    } casos[] = {
        {"2", "0", "Após Venc Multa de R$2,00."},
        {"0", "0.033", "Após Venc Juros de R$0,03 a.d."},
        {"2", "0.033", "Após Venc Multa de R$2,00 e Juros de R$0,03 a.d."},
        {"0", "0", ""},
    };
    // Slips pile up in the table during the loop, so each case takes a new key, 21 to 24.
    int codigo = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        EXPECT_EQ(instrucaoBoletoMatricial(cem, *db::Money::fromStoredText(c.multa),
                                           *db::Money::fromStoredText(c.juro)),
                  c.linha);
        slip(++codigo, c.multa, c.juro, {"UMA LINHA"});
        const QStringList lines = shown(run(codigo, 341));
        ASSERT_GE(lines.size(), 28);
        // With neither fine nor interest this row is blank, yet the observation stays on row 16:
        // the rows are fixed and do not move up.
        EXPECT_EQ(lines[14].trimmed(), Retira_Acentos(c.linha));
        EXPECT_EQ(lines[16].trimmed(), "UMA LINHA");
        EXPECT_TRUE(lines[27].startsWith("JOAO D'AVILA"));
    }
}

TEST_F(BpBoletoMatricialTest, ALongObservationStopsWhereTheFormEndsAndACompanyShowsItsCgc) {
    exec("UPDATE TBL_CLIENTE SET TIPOPESSOA = 'J' WHERE CODIGO = 1");
    QStringList obs;
    for (int i = 1; i <= 9; ++i)
        obs << QString("LINHA %1").arg(i);
    slip(8, "0", "0", obs);
    const QStringList lines = shown(run(8, 104));
    ASSERT_GE(lines.size(), 28);
    // Rows 16, 18, 20, 22 and 24 hold five of the nine lines. A sixth would fall on row 26,
    // directly above the payer on row 27, so that row must be blank.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[16 + 2 * i].trimmed(), QString("LINHA %1").arg(i + 1));
    EXPECT_EQ(lines[26].trimmed(), "");
    EXPECT_FALSE(lines.join("\n").contains("LINHA 6"));
    EXPECT_TRUE(lines[27].startsWith("JOAO D'AVILA"));
    EXPECT_EQ(lines[27].mid(52).trimmed(), "11.222.333/0001-44");
}

TEST_F(BpBoletoMatricialTest, AnotherBankIsRefusedAndNothingIsPrinted) {
    slip(9, "2", "0", {"X"});
    // A page left by an earlier print would make the final check on the file fail.
    QFile::remove(printFilePath());
    PreviewDialogs dialogs;
    ModalScript modal; // no preview may open
    prompter.expect(Banco_Nao_Disponivel_Boleto);
    EXPECT_FALSE(Imprime_Boleto_Matricial(9, 237));
    // Zero pending means that the expected message was really shown, not merely allowed.
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(prompter.titles.value(0), "Alerta");
    EXPECT_FALSE(QFile::exists(printFilePath()));
    EXPECT_TRUE(dialogs.offered.isEmpty());
}

/*
 * Tests the three prints of a borderô and the sending of their files by e-mail. The fixture writes
 * one validated borderô with fixed amounts, so the expected figures can be worked out by hand.
 * Most tests open the editor on it, click its buttons, and read the result from the preview's
 * texts, the PDF files in the borderô's folder, the request row in TBL_TEMP_NFE or the list of
 * started programs. Global report variables carry state between those steps and are cleared around
 * each test.
 */
#include "BorderoEnvio.h"
#include "BorderoImpressao.h"
#include "CadBorderoU.h"
#include "Clock.h"
#include "FaFactoringFixture.h"
#include "GeralU.h"
#include "GlobaisRelatorioU.h"
#include "GlobaisU.h"
#include "ModalScript.h"
#include "PageRenderer.h"
#include "PreviewU.h"
#include "RealWorkshop.h"
#include "ReportPages.h"
#include "SiblingPrograms.h"
#include "WindowInput.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The order matters: imprime() uses a kind's position here as the index into the editor's
// acImprime, so "Interno" triggers entry 2. The same words form the file names.
const char* const kBiVias[] = {"TermoAditivo", "Bordero", "Interno"};

// Writes a stand-alone file, making its parent folders first and replacing older content. The
// one-byte default is enough where a test needs a file merely to exist.
void biEscreve(const QString& caminho, const QByteArray& conteudo = "x") {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// A file that cannot be opened reads as empty, so a check on its first bytes fails instead of
// stopping the run.
QByteArray biLe(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Borderô 12, validated, of client 1 (a company with a quote and a line break in its trade name) on two
// titles of a person (issuer 21) and three consumed items; the contracted company 30 in Curitiba.
class BiBorderoImpressaoTest : public FaFactoringTest {
protected:
    // The rows go in by dependency: clients first, then the borderô, then its titles and items,
    // and last the update that marks it validated. NUM_NFSE 345 is the number expected later in
    // the invoice e-mail.
    void SetUp() override {
        FaFactoringTest::SetUp();
        workshop::writeCompany();
        // December is far from the borderô's own date of 02/02/2026, so a print that took today's
        // date instead would miss the expected texts.
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        setRights(275, "X", "X", "X", "X");
        // The trade name holds quotes and a CR LF pair to exercise the e-mail text, which must
        // come out on one line. Both CGC and CPF are filled, so the client's type alone decides
        // which of them is printed.
        exec("UPDATE TBL_CLIENTE SET NOME = 'CLIENTE \"FACTORING\" COMERCIO DE PECAS AUTOMOTIVAS LTDA', "
             "NOME_FANTASIA = 'CLIENTE \"ABC\"' "
             "|| "
             "ASCII_CHAR(13) || ASCII_CHAR(10) || 'FILIAL', CGC = '11.222.333/0001-81', CPF = "
             "'111.444.777-35', "
             "EMAIL = 'cliente@exemplo.com.br', ENDERECO = 'RUA DAS FLORES, 10', BAIRRO = 'CENTRO', CIDADE = "
             "'LONDRINA', ESTADO = 'PR', CEP = '86010-000', FONE1 = '(43) 3333-4444' WHERE CODIGO = 1");
        // The issuer is a person with a CGC filled in as well; the title list is expected to show
        // the CPF, 222.333.444-05.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CPF, CGC) "
             "VALUES "
             "(21, 'JOSE SACADO', 'JOSE', 1, 'F', '222.333.444-05', '99.999.999/0001-99')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CGC, CIDADE, "
             "CONTATO) VALUES (30, 'FOMENTO CONTRATADA S.A.', 'FOMENTO', 1, 'J', '44.555.666/0001-77', "
             "'Curitiba', 'Maria \"Mana\" Souza')");
        exec("UPDATE TBL_CONFIG_FAC SET CHCONTRATADA = 30 WHERE CODIGO = 1");
        bordero(12);
        titulo(51, "1001-A", "1000");
        titulo(52, "1002-B", "500");
        // Two debits and one credit, one of each item type: 50 as "S" (Diversos), 20 as "R"
        // (Recompra) and 15 as "N" (Amort.). Together they take 55 off the amount paid out.
        item(41, 12, "D", "S", "50");
        item(42, 12, "D", "R", "20");
        item(43, 12, "C", "N", "15");
        exec("UPDATE TBL_BORDERO SET VALIDADO = 'S', NUM_NFSE = 345 WHERE CODIGO = 12");
        Arquivo_PDF.clear();
    }
    void TearDown() override {
        // Tests leave their editors open, so the remaining windows are deleted here, before the
        // base fixture ends.
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        Arquivo_PDF.clear();
        os::Clock::reset();
        FaFactoringTest::TearDown();
    }
    // One code serves as the cheque's key, the item's key and the link between them. The cheque
    // has to exist first, because the update only fills in a row already there. Each title carries
    // 3% purchase, 1% ad valorem and 4.25 of expenses, so two titles give expenses of 8.50.
    void titulo(int codigo, const char* numero, const char* valor) {
        cheque(codigo);
        exec(QString("UPDATE TBL_CHEQUE SET NUMERO = '%1', BANCO = '341', CHEMITENTE = 21 WHERE CODIGO = %2")
                 .arg(numero)
                 .arg(codigo));
        exec(QString("INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, CARTEIRA, DT_VENCIMENTO, "
                     "DT_PREVBAIXA, QTD_DIAS_TOTAL, TX_COMPRA_TOTAL, TX_ADVALOREM, VL_ORIGINAL, VL_DESPESAS) "
                     "VALUES (%1, 12, %1, 'D', '2026-03-20', '2026-03-22', 48, 3, 1, %2, 4.25)")
                 .arg(codigo)
                 .arg(valor));
    }
    // The callback passes the record code with Inclusao off, so the editor shows a stored borderô
    // and not a new one.
    TFCadBordero* abre(int codigo) {
        return input::showForm<TFCadBordero>([codigo](TFCadBordero& f) {
            f.Inclusao = false;
            f.Cod_Registro = codigo;
        });
    }
    // The folder name is fixed to borderô 12, so this and relatorio() serve that record only. The
    // root is the fixture's program folder.
    QString pasta() const { return copy.folder() + "/VELKORA/borderos_gerados/bordero_12/"; }
    QString relatorio(const QString& tipo) const { return pasta() + "Rel_" + tipo + "_12.pdf"; }

    // "Imprimir", then the menu entry of the kind: the preview's texts; the page kept as an image and the
    // PDF saved through "Gera Bordero PDF" when asked.
    QStringList imprime(TFCadBordero* f, const QString& tipo, bool geraPdf, const QString& imagem = {}) {
        QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
        // The click on "Imprimir" sets the target folder that the later save relies on, so it is
        // checked before an entry is triggered.
        EXPECT_EQ(Arquivo_PDF, pasta());
        f->pmImprimir->hide();
        QStringList textos;
        {
            // The script must be in place before trigger(), which does not return until the
            // preview is closed. The preview's texts are gathered inside it, while the window
            // still exists.
            ModalScript modal;
            modal.then([&](QDialog* w) {
                auto* p = qobject_cast<TFPreview*>(w);
                ASSERT_NE(p, nullptr);
                for (const TextAt& t : allTexts(*p->pages()))
                    textos << t.text;
                if (!imagem.isEmpty()) {
                    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
                    EXPECT_TRUE(report::PageRenderer::image(p->pages()->page(0), 110)
                                    .save(VELK_BINARY_DIR "/test-artifacts/" + imagem));
                }
                EXPECT_TRUE(p->sb_gera_bordero->isVisible());
                // The save has to come before Esc, since the button belongs to the preview that
                // Esc closes.
                if (geraPdf) QTest::mouseClick(p->sb_gera_bordero, Qt::LeftButton);
                QTest::keyClick(p, Qt::Key_Escape);
            });
            // For "Bordero" the search stops at the second element and gives 1. A kind not in
            // kBiVias would give 3, past the three menu entries.
            const int via =
                int(std::find(std::begin(kBiVias), std::end(kBiVias), tipo) - std::begin(kBiVias));
            f->acImprime.at(via)->trigger();
        }
        // No event loop runs here, so deletions posted by the closed preview are carried out by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // a second print starts again from "Imprimir"
        EXPECT_TRUE(Arquivo_PDF.isEmpty());
        return textos;
    }
    // The program writes the text to standard output because of the "-" argument. simplified()
    // then turns runs of spaces and line breaks into one space, so a sentence wrapped over two
    // lines of the page can still be found whole.
    static QString textoPdf(const QString& caminho) {
        return runProgram("pdftotext", {"-layout", caminho, "-"}).simplified();
    }
    // The request lives in the row with code 1. Its columns come back joined by "|" in this order,
    // which the expected strings below follow.
    QStringList solicitacao() {
        return rows("SELECT MENU_ACESSO, COD_NFE, ID_TABELA, ASSUNTO_RELATORIO, EMAIL_RELATORIO, "
                    "CLIENTE_RELATORIO, CORPO_RELATORIO FROM TBL_TEMP_NFE WHERE CODIGO = 1");
    }
};

TEST_F(BiBorderoImpressaoTest,
       TheTitleListAndTheAmendmentAreSavedInTheBorderosFolderAndAnotherSaveReplacesThem) {
    TFCadBordero* f = abre(12);
    ASSERT_TRUE(f->sbImprimir->isEnabled());
    // Checked before the first click, so the folder found afterwards can only come from
    // "Imprimir".
    EXPECT_FALSE(QFileInfo::exists(pasta()));
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    // the folder is made with its parents before the menu pops up
    EXPECT_TRUE(QFileInfo(pasta()).isDir());
    EXPECT_EQ(Cod_Bordero, 12);
    QStringList entradas;
    for (QAction* a : f->acImprime)
        entradas << a->text();
    EXPECT_EQ(entradas, (QStringList{"Via Contratante (Termo Aditivo)", "Via Contratante (Borderô)",
                                     "Via Contratada (Interno)"}));
    EXPECT_TRUE(f->pmImprimir->isVisible());
    f->pmImprimir->hide();

    // Each kind is saved under its own name, so after two saves the folder holds the title list
    // and the amendment, and the internal statement is still absent.
    imprime(f, "Bordero", true, "billing_bordero_itens.png");
    EXPECT_EQ(Tipo_Relatorio_Bordero, "Bordero");
    ASSERT_TRUE(QFileInfo(relatorio("Bordero")).isFile());
    imprime(f, "TermoAditivo", true, "billing_bordero_termo.png");
    ASSERT_TRUE(QFileInfo(relatorio("TermoAditivo")).isFile());
    EXPECT_FALSE(QFileInfo::exists(relatorio("Interno")));
    EXPECT_TRUE(
        textoPdf(relatorio("Bordero")).contains(QString::fromUtf8("Relação de títulos encaminhados")));
    EXPECT_TRUE(textoPdf(relatorio("TermoAditivo")).contains("CONTRATANTE-VENDEDORA"));

    // an older file of the same name is replaced
    biEscreve(relatorio("Bordero"), "antigo");
    imprime(f, "Bordero", true);
    // A PDF begins with "%PDF", so this shows that the placeholder text was overwritten and not
    // kept or added to.
    EXPECT_TRUE(biLe(relatorio("Bordero")).startsWith("%PDF"));
    // previewing alone writes nothing
    imprime(f, "Interno", false);
    EXPECT_FALSE(QFileInfo::exists(relatorio("Interno")));
}

TEST_F(BiBorderoImpressaoTest, AnOpenBorderoCannotPrintAndAValidatedOneBeingEditedIsSavedFirst) {
    // Overrides the validated state the fixture left, before the editor reads the row.
    exec("UPDATE TBL_BORDERO SET VALIDADO = 'N' WHERE CODIGO = 12");
    TFCadBordero* f = abre(12);
    EXPECT_FALSE(f->sbImprimir->isEnabled());
    // A click on the disabled button must have no effect at all: neither menu nor folder.
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    EXPECT_FALSE(f->pmImprimir->isVisible());
    EXPECT_FALSE(QFileInfo::exists(pasta()));

    // Answering "Sim" validates the borderô in the open editor, and the print button must become
    // enabled without reopening it.
    prompter.expect(TFCadBordero::kMsgValidar, "Sim");
    QTest::mouseClick(f->sb_validabordero, Qt::LeftButton);
    ASSERT_TRUE(f->sbImprimir->isEnabled());
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    EXPECT_TRUE(f->pmImprimir->isVisible());
    f->pmImprimir->hide();
    // Read from the database, not from the form, to show that the validation is stored by the time
    // the menu is up.
    EXPECT_EQ(rows("SELECT VALIDADO FROM TBL_BORDERO WHERE CODIGO = 12"), QStringList{"S"});
    EXPECT_TRUE(QFileInfo(pasta()).isDir());

    // a group refused the button is told so and gets no menu
    QDir(pasta()).removeRecursively();
    // The folder was removed just above, so its absence after the refused click proves that the
    // refusal comes before the folder is made.
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, 'sbImprimir', "
         "'F', 275)");
    prompter.expect(Msg_Nao_Autorizado);
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    EXPECT_FALSE(f->pmImprimir->isVisible());
    EXPECT_FALSE(QFileInfo::exists(pasta()));
}

// The released amount follows from the fixture: 1500 of face value less 45 of purchase (3%), 15 of
// ad valorem (1%) and 8.50 of expenses gives 1431.50. Debits of 50 and 20 and the credit of 15
// bring it to 1376.50.
TEST_F(BiBorderoImpressaoTest, TheAmendmentPrintsThePurchaseTheStatementTheItemsAndTheSignatures) {
    TFCadBordero* f = abre(12);
    const QStringList t = imprime(f, "TermoAditivo", true);
    // Each text must equal one whole text of the preview, but its place and the number of times it
    // occurs are not compared. The dated line joins the contracted company's city with the
    // borderô's date, a Monday.
    for (const char* esperado :
         {"Termo Aditivo",
          "Termo aditivo ao contrato de fomento mercantil nº 1 firmado em 05/01/2026, do qual passa a fazer "
          "parte integrante",
          "COMPRA DE CRÉDITOS PAGAMENTO À VISTA",
          "Vendedora - Contratante:",
          "CLIENTE \"FACTORING\" COMERCIO DE PECAS AUTOMOTIVAS LTDA",
          "Compradora - Contratada:",
          "FOMENTO CONTRATADA S.A.",
          "Títulos Discriminados no Borderô nº 12 (02/02/2026), em anexo.",
          "DEMONSTRATIVO DE OPRERAÇÃO DE FOMENTO MERCANTIL - FACTORING",
          "Quantidade de Títulos:",
          "Qtd.:",
          "2",
          "( + ) Valor de Face dos Títulos:",
          "1500,00",
          "( - ) Valor de Compra:",
          "45,00",
          "( - ) Valor de Ad-valorem:",
          "15,00",
          "( - ) Valor de Despesas:",
          "8,50",
          "( = ) Valor Líquido Liberado (Pago a Contratante):",
          "1376,50",
          "Detalhes: Débitos e Créditos Diversos",
          "Código",
          "Descrição",
          "Tipo",
          "Débito / Crédito",
          "Vl. Total",
          "Diversos",
          "Recompra",
          "Amort.",
          "Débito",
          "Crédito",
          "Vl. Total Débitos Diversos:",
          "Vl. Total Recompra Títulos:",
          "50,00",
          "20,00",
          "15,00",
          "Curitiba, segunda-feira, 2 de fevereiro de 2026",
          "CNPJ: 11.222.333/0001-81",
          "CONTRATANTE-VENDEDORA",
          "CNPJ: 44.555.666/0001-77",
          "CONTRATADA-COMPRADORA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    // the page header keeps the page number only
    EXPECT_FALSE(std::any_of(t.begin(), t.end(), [](const QString& s) { return s.startsWith("Hora: "); }));
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const QString& s) { return s.startsWith("Pág.: "); }));
    // Searched in the PDF as one line of text, where fragments of long paragraphs match wherever
    // the page wraps them.
    const QString pdf = textoPdf(relatorio("TermoAditivo"));
    for (const char* esperado :
         {"A CONTRATADA recebe, neste ato, a documentação referente aos títulos",
          "celebrado na data expressa acima.", "é pago neste ato pela CONTRATADA.", "OPRERAÇÃO", "1376,50"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado;
}

// The first part prints the title list once for each carteira; the second checks the internal
// statement, which is printed with carteira "C", the last one the loop stored.
TEST_F(BiBorderoImpressaoTest, TheTitleListShowsTheCarteirasColumnsAndTheInternalStatementEveryTitle) {
    struct Caso {
        const char* carteira;
        const char* primeira;
        const char* nome;
        // Whether the bank column is expected: its heading and the titles' bank 341 must both
        // appear for cheques and both be missing for duplicatas.
        bool banco;
    } casos[] = {{"D", "Nº Título (Duplicata)", "Sacado", false},
                 {"C", "Nº Título (Cheque)", "Emissor", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carteira);
        // Stored before the editor opens, so the form loads the carteira under test.
        exec(QString("UPDATE TBL_BORDERO SET CARTEIRA = '%1' WHERE CODIGO = 12").arg(c.carteira));
        TFCadBordero* f = abre(12);
        const QStringList t = imprime(f, "Bordero", true);
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.primeira)));
        EXPECT_TRUE(t.contains(c.nome));
        EXPECT_EQ(t.contains("Banco"), c.banco);
        EXPECT_EQ(t.contains("341"), c.banco);
        for (const char* esperado : {"Borderô",
                                     "Borderô Nº",
                                     "12",
                                     "Contratante:",
                                     "CNPJ:",
                                     "11.222.333/0001-81",
                                     "Endereço:",
                                     "RUA DAS FLORES, 10",
                                     "Bairro:",
                                     "CENTRO",
                                     "LONDRINA",
                                     "86010-000",
                                     "(43) 3333-4444",
                                     "Relação de títulos encaminhados para negócio em",
                                     "02/02/2026",
                                     "1001-A",
                                     "JOSE SACADO",
                                     "222.333.444-05",
                                     "20/03/2026",
                                     "1000,00",
                                     "Total Títulos R$:",
                                     "1500,00",
                                     "Total Líquido Operação R$:",
                                     "1376,50",
                                     "CONTRATADA-COMPRADORA"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
        const QString pdf = textoPdf(relatorio("Bordero"));
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(c.primeira))) << pdf.toStdString();
        EXPECT_EQ(pdf.contains("Banco"), c.banco);
        // The editor is removed so that the next round works on one freshly loaded with the new
        // carteira.
        delete f;
    }

    TFCadBordero* f = abre(12);
    const QStringList t = imprime(f, "Interno", true, "billing_bordero_interno.png");
    // For the 1000 title: less 30 of purchase is 970.00, and less 10 of ad valorem and 4.25 of
    // expenses is 955.75. The 500 title ends at 475.75 in the same way, so the totals are 1455.00
    // and 1431.50. The base of 60.00 is purchase 45 plus ad valorem 15, and the partial 1381.50 is
    // 1431.50 less the debit of 50. The 48 days run from 02/02 to 22/03/2026.
    for (const char* esperado : {"Borderô de Operação",
                                 "Nº Borderô:",
                                 "Dt. da Operação:",
                                 "Cliente (Contratante):",
                                 "Nº Contrato:",
                                 "Tx. Compra (%):",
                                 "3,00",
                                 "Tx. IOF ao dia (%):",
                                 "0,004100",
                                 "Tx. IOF Adic.(%):",
                                 "0,380000",
                                 "Tipo Cálculo:",
                                 "Qtde. Títulos:",
                                 "Tx. Advalorem (%):",
                                 "Carteira:",
                                 "DEMONSTRATIVO DOS VALORES APURADOS NA OPERAÇÃO",
                                 "IOF e Base Cálculo PIS e COFINS: ",
                                 "( = ) Base Cálculo PIS / COFINS:",
                                 "60,00",
                                 "( = ) Valor Líquido Operação (Parcial)",
                                 "1381,50",
                                 "( = ) Vl. Líquido Liberado (Pago à Contratante):",
                                 "1376,50",
                                 "DETALHES: DÉBITOS E CRÉDITOS DIVERSOS",
                                 "DOCUMENTOS DA OPERAÇÃO",
                                 "Nº Título",
                                 "Dt. Prev. Baixa",
                                 "Face-Compra",
                                 "Vl.Adval",
                                 "Vl. Líquido",
                                 "22/03/2026",
                                 "48",
                                 "970,00",
                                 "955,75",
                                 "475,75",
                                 "Total R$:",
                                 "1455,00",
                                 "1431,50"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_TRUE(textoPdf(relatorio("Interno")).contains("DOCUMENTOS DA OPERA"));
}

// Only the type changes; the CGC stays in the row, so its absence from the prints shows that the
// type picks the document.
TEST_F(BiBorderoImpressaoTest, AClientOfTypeFPrintsCpfInEveryPrint) {
    exec("UPDATE TBL_CLIENTE SET TIPOPESSOA = 'F' WHERE CODIGO = 1");
    TFCadBordero* f = abre(12);
    for (const char* via : kBiVias) {
        SCOPED_TRACE(via);
        const QStringList t = imprime(f, via, false);
        EXPECT_FALSE(t.contains("11.222.333/0001-81"));
        EXPECT_FALSE(t.contains("CNPJ: 11.222.333/0001-81"));
        // The amendment prints label and number as one text, while the other two prints keep them
        // as separate texts.
        if (QByteArray(via) == "TermoAditivo") {
            EXPECT_TRUE(t.contains("CPF: 111.444.777-35"));
        } else {
            EXPECT_TRUE(t.contains("CPF:"));
            EXPECT_TRUE(t.contains("111.444.777-35"));
        }
    }
}

// The files are looked for in the order title list, internal statement, amendment, and the first
// one missing is named. With nothing present the title list is reported, although all three are
// absent.
TEST_F(BiBorderoImpressaoTest, SendingTheBorderosStopsAtTheFirstMissingFileAndLeavesTheRequestAlone) {
    // Puts a recognisable request in row 1, whether or not the row exists, so that an unwanted
    // write would show up as a difference.
    exec("UPDATE OR INSERT INTO TBL_TEMP_NFE (CODIGO, MENU_ACESSO, ASSUNTO_RELATORIO) VALUES (1, 'antes', "
         "'anterior') MATCHING (CODIGO)");
    const QStringList antes = solicitacao();
    TFCadBordero* f = abre(12);
    struct Caso {
        QStringList presentes;
        const char* alerta;
    } casos[] = {{{}, "Arquivo Bordero não gerado!!!"},
                 {{"Interno", "TermoAditivo"}, "Arquivo Bordero não gerado!!!"},
                 {{"Bordero", "TermoAditivo"}, "Arquivo Rel Interno não gerado!!!"},
                 {{"Bordero", "Interno"}, "Arquivo Termo Aditivo não gerado!!!"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alerta);
        // Clears what the previous case left, so only the files listed in this case are present.
        QDir(pasta()).removeRecursively();
        for (const QString& tipo : c.presentes)
            biEscreve(relatorio(tipo));
        prompter.expect(QString::fromUtf8(c.alerta));
        QTest::mouseClick(f->sbenvia_borderos, Qt::LeftButton);
        // Zero means the expected message was really shown, not just that no other one appeared.
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(solicitacao(), antes);
    }
    // The folder still holds two reports from the last case, but no invoice file, so the invoice
    // button has its own message.
    prompter.expect(bordero_envio::kMsgSemNfse);
    QTest::mouseClick(f->sbenvia_nfse, Qt::LeftButton);
    EXPECT_EQ(solicitacao(), antes);
    EXPECT_TRUE(os.startedPrograms().isEmpty());
}

// Covers the whole path of a sending: files present, request row written, sender started, report
// variables emptied. The second half repeats it for the invoice with the sender missing.
TEST_F(BiBorderoImpressaoTest, SendingTheBorderosWritesTheRequestAndStartsTheSenderOnce) {
    for (const char* tipo : kBiVias)
        biEscreve(relatorio(tipo));
    // Filled with leftovers on purpose, so the check that they are empty after the sending has
    // something to prove.
    Numero_Relatorio = "9";
    Assunto_Relatorio = "a";
    Email_Relatorio = "e";
    Cliente_Relatorio = "c";
    TFCadBordero* f = abre(12);
    QTest::mouseClick(f->sbenvia_borderos, Qt::LeftButton);
    // The CR LF inside the trade name has become a single space here, while the body's own line
    // breaks are bare "\r" characters.
    const QString corpo = QString::fromUtf8(
        "À \r\rCLIENTE \"ABC\" FILIAL\r\r"
        "Assunto: Bordero 12, em anexo segue 3 arquivos referentes ao desconto deste borderô.\r\r"
        " - Anexo \"Rel_bordero_12\": Assinar de acordo com o contrato (mesma assinatura do contrato);\r"
        " - Anexo \"Rel_TermoAditivo_12\": Assinar de acordo com o contrato (mesma assinatura do contrato); "
        "\r"
        " - Anexo \"Rel_Interno_12\": Assinar de acordo com o contrato (mesma assinatura do contrato), "
        "assinar "
        "no final da folha.\r\r"
        "Todas as duplicatas devem estar assinadas na frente e no verso (verso duas vezes).\r\r"
        "Favor confirmar o recebimento deste email.");
    // The address is the client's, while the closing line names the contact of the contracted
    // company.
    EXPECT_EQ(solicitacao(),
              QStringList{"email_factoring_enviabordero|1|12|Bordero 12|cliente@exemplo.com.br|"
                          "Atenciosamente, \r\rMaria \"Mana\" Souza|" +
                          corpo});
    EXPECT_EQ(rows("SELECT NOME_SISTEMA_CURTO FROM TBL_TEMP_NFE WHERE CODIGO = 1"),
              QStringList{Nome_Sistema_Curto});
    ASSERT_EQ(os.startedPrograms().size(), 1);
    EXPECT_EQ(os.startedPrograms().at(0).program, sibling::kEnviaEmail);
    EXPECT_EQ(os.startedPrograms().at(0).arguments, QStringList{"QWOLMIKP"});
    for (const QString* v : {&Numero_Relatorio, &Assunto_Relatorio, &Email_Relatorio, &Cliente_Relatorio})
        EXPECT_TRUE(v->isEmpty());

    // the service invoice, and a sender missing: it is named, the request stays written
    biEscreve(pasta() + "bordero_12_nfse.pdf");
    // The request is compared after the message about the missing program, which shows that a
    // failed start does not undo the row.
    os.setMissingProgram(sibling::kEnviaEmail);
    prompter.expect("O programa vuvazuvuze.exe não foi encontrado na pasta " +
                    QDir::toNativeSeparators(copy.folder()) + ".");
    QTest::mouseClick(f->sbenvia_nfse, Qt::LeftButton);
    EXPECT_EQ(
        solicitacao(),
        QStringList{QString::fromUtf8(
            "email_factoring_envianfse|1|12|Anexo NFse Nº 345 referente ao Bordero 12|cliente@exemplo.com.br|"
            "Atenciosamente, \r\rMaria \"Mana\" Souza|À \r\rCLIENTE \"ABC\" FILIAL\r\r"
            "Assunto: Anexo NFse Nº 345 referente ao Bordero 12.\r\r"
            "NFse referente ao valor de Ad-valorem do bordero 12.\r\r"
            "Favor confirmar o recebimento deste email.")});
}

// Calls the text functions directly on hand-made data, with no window or database.
TEST(BiBorderoEnvio, TheChequesNoteAndTheTextsOfTheDataOnOneLine) {
    bordero_envio::Dados d;
    d.codigo = 7;
    d.carteira = "C";
    // The line feed and the tab must each come out as one space, giving "A B C" in the greeting.
    d.nomeFantasia = "A\nB\tC";
    const QString corpo = bordero_envio::corpoBorderos(d);
    EXPECT_TRUE(corpo.startsWith(QString::fromUtf8("À \r\rA B C\r\r")));
    EXPECT_TRUE(
        corpo.endsWith(QString::fromUtf8("Todos os cheques devem estar no verso com o carimbo da empresa e "
                                         "a assinatura (mesma assinatura do contrato).\r\r"
                                         "Favor confirmar o recebimento deste email.")));
    struct Caso {
        const char* tipo;
        const char* cgc;
        const char* cpf;
        const char* rotulo;
        // Only "J" selects the first number under the label CNPJ; "F" and an empty type both
        // select the second under CPF.
        const char* numero;
    } casos[] = {{"J", "1", "2", "CNPJ", "1"}, {"F", "1", "2", "CPF", "2"}, {"", "1", "2", "CPF", "2"}};
    for (const Caso& c : casos) {
        const BorderoImpressao::Parte p = BorderoImpressao::documento(c.tipo, c.cgc, c.cpf);
        EXPECT_EQ(p.rotulo, c.rotulo);
        EXPECT_EQ(p.numero, c.numero);
    }
    EXPECT_EQ(BorderoImpressao::tipoItem("R"), "Recompra");
    EXPECT_EQ(BorderoImpressao::tipoItem("S"), "Diversos");
    EXPECT_EQ(BorderoImpressao::tipoItem("N"), "Amort.");
    // A letter outside the three known ones gives an empty word, not an error.
    EXPECT_EQ(BorderoImpressao::tipoItem("X"), "");
}

// At the limits of what the windows take (an item's description of 300 characters, a title of 9.999.999,99
// with its fees past a million, the statement's sums past ten million) the three borderô prints keep every
// description and figure whole in its box (the layout check every preview passes).
TEST_F(BiBorderoImpressaoTest, AtTheirLimitsTheBorderoPrintsKeepTheirDescriptionsAndFiguresWhole) {
    // The running length is put into each piece, so the pieces differ: "DEBITO 0", "DEBITO 52",
    // "DEBITO 105" and so on. Six pieces reach 321 characters, and the cut to 300 falls inside a
    // word, so trimmed() removes nothing.
    QString descricao;
    while (descricao.size() < 300)
        descricao += QString("DEBITO %1 DE TARIFA BANCARIA SOBRE TITULO DEVOLVIDO; ").arg(descricao.size());
    descricao = descricao.left(300).trimmed();
    exec(
        QString("UPDATE TBL_CONTRATO_FAC_ITENS SET DESCRICAO = '%1', VL_TOTAL = 9999999.99 WHERE CODIGO = 41")
            .arg(descricao));
    // Only title 51 is raised. Title 52 keeps its 500, so the two face values add up to
    // 10,000,499.99, one digit more than either title alone.
    exec("UPDATE TBL_BORDERO_ITENS SET VL_ORIGINAL = 9999999.99, VL_COMPRA = 9999999.99, VL_ORI_COMPRA = "
         "9999999.99, VL_IOF = 1234567.89, VL_ADVALOREM = 1234567.89, VL_DESPESAS = 1234567.89, VL_DESC = "
         "1234567.89, VL_ACRESCIMO = 1234567.89, VL_LIQUIDO = 9999999.99 WHERE CODIGO = 51");
    TFCadBordero* f = abre(12);
    for (const char* via : kBiVias) {
        SCOPED_TRACE(via);
        const QStringList t = imprime(f, via, false, QString("billing_bordero_limites_%1.png").arg(via));
        // The title list is left out because it does not print the item descriptions. For the
        // other two the text must match as a single piece, so a shortened or split description
        // fails.
        if (QByteArray(via) != "Bordero") EXPECT_TRUE(t.contains(descricao)) << t.join(" | ").toStdString();
        EXPECT_TRUE(t.contains("9999999,99")) << t.join(" | ").toStdString();
    }
}

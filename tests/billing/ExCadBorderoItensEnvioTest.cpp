/*
 * Drives the title editor with real mouse clicks on a stored title and checks what comes out: the
 * request row for the mail sender, the started program, the copied attachments and the slip
 * editor's opening values. The fixture stores the title and its parties, then abre() opens a
 * session on it and shows the editor. Message boxes are answered from a queue, so an answer has to
 * be queued before the click that raises the question. The slip editor and the attachment dialog
 * are replaced by fakes that report through static or global variables, which SetUp empties before
 * a test.
 */
#include "BorderoSessao.h"
#include "BorderoTituloTeste.h"
#include "CadBorderoItensSubretU.h"
#include "CadBorderoItensU.h"
#include "DbEdit.h"
#include "FaFactoringFixture.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GlobaisRelatorioU.h"
#include "ModalScript.h"
#include "Money.h"
#include "OsServices.h"
#include "Query.h"
#include "TFormU.h"
#include "TempDir.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Stands in for the slip editor: notes the opener's fields and the report target while it is shown.
class ExBoletoFalso : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(QVariant Chave_Salva MEMBER Chave_Salva)
    Q_PROPERTY(int Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(int Ch_Origem MEMBER Ch_Origem)
    Q_PROPERTY(QDate Dt_Vencimento MEMBER Dt_Vencimento)
    Q_PROPERTY(db::Money Valor MEMBER Valor)
    Q_PROPERTY(QStringList Lista_Movimentos MEMBER Lista_Movimentos)
    Q_PROPERTY(QString Descricao MEMBER Descricao)
    Q_PROPERTY(QString Observacao MEMBER Observacao)
    Q_PROPERTY(QString Origem_Geral MEMBER Origem_Geral)
public:
    bool Inclusao = false;
    QVariant Cod_Registro;
    QVariant Chave_Salva = 0;
    int Cod_Cliente = 0;
    int Ch_Origem = 0;
    QDate Dt_Vencimento;
    db::Money Valor;
    // Starts with a marker so that the empty part in the recorded line proves the opener replaced
    // the list, not that it left it alone.
    QStringList Lista_Movimentos{"nada"};
    QString Descricao, Observacao, Origem_Geral;

    // Static because the editor creates the form through the registry and the test holds no
    // pointer to it. An opening appends three entries: the joined fields, then Descricao, then
    // Observacao, so value(0) is the joined line of the first opening since the last clear().
    static inline QStringList vistos; // one line per opening
    static inline bool pastaExistia = false;

protected:
    // Records at show time, when the opener has already set the properties and the global
    // Arquivo_PDF still holds its target. A new slip gives, for example,
    // "I||2|5|20/03/2026|100,00|C||" plus the path: the second part is empty as there is no record
    // yet, the eighth as the list is empty.
    void FormShow() override {
        vistos << QString("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                      .arg(Inclusao ? "I" : "E", Cod_Registro.toString())
                      .arg(Cod_Cliente)
                      .arg(Ch_Origem)
                      .arg(Dt_Vencimento.toString("dd/MM/yyyy"), Valor.toString(2), Origem_Geral,
                           Lista_Movimentos.join(","), Arquivo_PDF);
        vistos << Descricao << Observacao;
        // Taken while the form is open, to prove that the opener creates the PDF's folder before
        // showing the editor.
        pastaExistia = QFileInfo(QFileInfo(Arquivo_PDF).absolutePath()).isDir();
        // The zero timer fires once control is back in the event loop, so the form is fully shown
        // before it accepts itself and the opener's modal call returns.
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
    }
};

// The file the attachment dialog hands back, and what it was asked.
QString exEscolhido;
QStringList exPedidos;

// Has the signature of the editor's dialog hook. An empty exEscolhido plays a cancelled dialog;
// the folder and filter asked for are kept as "folder|filter".
QString exEscolhe(QWidget*, const QString& pasta, const QString& filtro) {
    exPedidos << pasta + "|" + filtro;
    return exEscolhido;
}

} // namespace

// A stored duplicata title (row 5 of borderô 1) whose issuer has a quote and a line break in the name,
// the contract's client and the contracted company with their e-mail data, and the title editor open on
// it as the borderô editor opens it.
class ExCadBorderoItensEnvioTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        setRights(279, "X", "X", "X", "X");
        setRights(278, "X", "X", "X", "X"); // the open invoices a repurchase or an extension bills
        FormRegistry::add<TFCadBorderoItens>();
        // Registers the fake under the slip editor's name, so the editor under test opens it
        // without knowing the difference.
        FormRegistry::add("TFCadBoleto", 99, [] { return static_cast<TForm*>(new ExBoletoFalso()); });
        ExBoletoFalso::vistos.clear();
        anteriorEscolhe = TFCadBorderoItens::setEscolheAnexo(exEscolhe);
        exEscolhido.clear();
        exPedidos.clear();
        // The doubled apostrophe is SQL quoting, while \n is a real line break in the stored name.
        // The texts must show it as "SACADO D'OURO LTDA", with one blank. This client's address
        // comes first in the mail's recipients.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, EMAIL) VALUES "
             "(2, "
             "'SACADO D''OURO\nLTDA', 'SACADO', 1, 'J', 'sacado@ex.com.br')");
        // Client 3 becomes the contracted company through CHCONTRATADA below. Its CONTATO, MARIA,
        // signs the mails.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CONTATO) "
             "VALUES (3, "
             "'FOMENTO SA', 'FOMENTO', 1, 'J', 'MARIA')");
        exec("UPDATE TBL_CLIENTE SET CGC = '12.345.678/0001-90', EMAIL = 'cliente@ex.com.br' WHERE CODIGO = "
             "1");
        exec("UPDATE TBL_CONFIG_FAC SET CHCONTRATADA = 3 WHERE CODIGO = 1");
        cheque(10);
        // Links the title to debtor 2 and to invoice 555, the number that later names the file
        // ANEXO_NF_555.pdf.
        exec("UPDATE TBL_CHEQUE SET CHEMITENTE = 2, NUMERO_NF = '555' WHERE CODIGO = 10");
        // Carteira 'D' and route 'EE' are the plain case: a duplicata that may be mailed and gets
        // no postal sentence. Tests that need another case update this row before calling abre().
        exec("INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, CARTEIRA, DT_VENCIMENTO, "
             "DT_VENC_ORI, "
             "DT_BASE, QTD_DIAS_FLT, TIPO_JUROS, TX_COMPRA_MES, TX_IOF, TX_IOF_ADIC, TX_ADVALOREM, "
             "VL_ORIGINAL, "
             "VL_DESPESAS, STATUS_CALC, COBRANCA_CLIENTE_TIPO, RASTREIOCORREIOS) VALUES (5, 1, 10, 'D', "
             "'2026-03-20', '2026-03-20', '2026-02-02', 2, 'C', 3, 0.0041, 0.38, 1, 100, 0, 'F', 'EE', "
             "'BR123')");
        // The old values make it visible which columns a request overwrites: 'antes' and 'velho'
        // must disappear, while '77' must survive.
        exec("UPDATE TBL_TEMP_NFE SET MENU_ACESSO = 'antes', NUMERO_RELATORIO = '77', CORPO_RELATORIO = "
             "'velho' "
             "WHERE CODIGO = 1");
        // Spelled out here instead of asking the path functions, so a change of the naming rule
        // shows up as a failure.
        pdf = os.homeFolder() + "/VELKORA/boletos/boleto_id_5.pdf";
        pasta = os.homeFolder() + "/VELKORA/borderos_gerados/bordero_1";
    }
    // Forms go first because they work on the session's data, then the session, the query and last
    // the transaction, rolled back if still open. A form that was already destroyed has a null
    // QPointer, and deleting null does nothing. The dialog hook and Arquivo_PDF outlive the test,
    // so they are reset by hand.
    void TearDown() override {
        for (QPointer<TForm>& f : janelas)
            delete f.data();
        sessao.reset();
        bordero.reset();
        if (transacao && transacao->InTransaction()) transacao->Rollback();
        transacao.reset();
        TFCadBorderoItens::setEscolheAnexo(anteriorEscolhe);
        Arquivo_PDF.clear();
        FaFactoringTest::TearDown();
    }

    // The borderô editor's session on row 5, the row put in edit and the title editor shown.
    TFCadBorderoItens* abre() {
        abreSessaoBordero1(transacao, bordero, sessao);
        // Plays the borderô editor's part when the title editor reports a written title: commit,
        // open the list again and return to the same title. Without it the later checks of the
        // stored row would have no committed change to rely on.
        QObject::connect(sessao.get(), &BorderoSessao::tituloGravado, [this](int codigo) {
            sessao->Commit();
            sessao->Abre_Titulos();
            sessao->Seleciona_Titulo(codigo);
        });
        // The order matters: the cursor must stand on title 5 before Edit(), and the row must be
        // in edit before the title editor is created on it.
        sessao->Seleciona_Titulo(5);
        sessao->qryTitulos.Edit();
        TForm* f = criaEditorTitulo(*sessao, false);
        // Noted before it is shown, so TearDown destroys the form even if showing it fails and the
        // test stops at its ASSERT.
        janelas << f;
        return mostraEditorTitulo(f);
    }
    // The click is delivered synchronously, so a modal box or dialog it opens runs inside this
    // call. Answers and scripts therefore have to be ready beforehand. processEvents() then
    // handles what the click left queued.
    static void clica(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Controls of another page are not visible until their page is current, so a test turns to the
    // page before clicking on it. A name that matches no tab leaves the current page as it is.
    static void pagina(TFCadBorderoItens* f, const QString& nome) {
        for (int i = 0; i < f->pcPaginas->count(); ++i)
            if (f->pcPaginas->tabText(i) == nome) f->pcPaginas->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    // Creates missing folders and overwrites an existing file. A failed ASSERT here leaves just
    // this helper; the calling test goes on with the failure recorded.
    static void grava(const QString& arquivo, const QByteArray& conteudo) {
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // A file that is missing or can't be opened reads as empty, so comparing with real content
    // also proves that the file exists.
    static QByteArray le(const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The request row, one column per line.
    QStringList solicitacao() {
        QStringList r;
        // The order fixes the positions the tests compare: for instance, index 4 is the
        // recipients, 6 the subject and 7 the body.
        for (const char* c :
             {"MENU_ACESSO", "COD_NFE", "ID_TABELA", "NUMERO_RELATORIO", "EMAIL_RELATORIO",
              "CLIENTE_RELATORIO", "ASSUNTO_RELATORIO", "CORPO_RELATORIO", "NOME_SISTEMA_CURTO"})
            r << scalar(QString("select %1 from TBL_TEMP_NFE where CODIGO = 1").arg(c)).toString();
        return r;
    }
    // Ready to be mailed: the slip printed and the invoice attached.
    void prontoParaEnvio() {
        // Meets the two conditions the mails check besides the carteira: the slip's PDF exists on
        // disk, and LOCAL_NF is filled. No invoice file is created, as the stored path is enough.
        // Call it before abre(), so that the session reads the row with the path in it.
        grava(pdf, "%PDF-boleto");
        exec("UPDATE TBL_BORDERO_ITENS SET LOCAL_NF = '/anexos/ANEXO_NF_555.pdf' WHERE CODIGO = 5");
    }

    std::unique_ptr<db::Transaction> transacao;
    std::unique_ptr<db::Query> bordero;
    std::unique_ptr<BorderoSessao> sessao;
    QList<QPointer<TForm>> janelas;
    TFCadBorderoItens::EscolheAnexo anteriorEscolhe = nullptr;
    QString pdf, pasta;
};

namespace {

QString exLinhasCr(const QStringList& linhas) {
    return linhas.join(QChar(u'\r'));
}

// The blocks as the debtor reads them, for the title of the fixture.
QStringList exDestinatario() {
    // The greeting keeps its trailing blank, and these four lines put the subject line at index 4
    // of the body.
    return {QString::fromUtf8("À "), "", "SACADO D'OURO LTDA", ""};
}

// Shared by the reminder and the slip mail, which both carry this block and differ in what stands
// around it.
QStringList exDadosTitulo() {
    return {QString::fromUtf8("Dados do Título (Id: 5):"),
            "",
            QString::fromUtf8("Duplicata Nº: 10"),
            QString::fromUtf8("Nota Fiscal Nº: 555"),
            "Emissor: CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA",
            "CNPJ: 12.345.678/0001-90",
            "Dt. Vencimento: 20/03/2026",
            "Valor (R$): 100,00"};
}

// The sentence is glued to the subject line; passing an empty one leaves that line ending in a
// blank. The closing line is a single blank, not an empty string.
QString exAviso(const QString& frase) {
    return exLinhasCr(
        exDestinatario() +
        QStringList{QString::fromUtf8("Assunto: Lembrete vencimento Duplicata Nº 10 para dia 20/03/2026. ") +
                        frase,
                    "",
                    QString::fromUtf8("Obs.: Em anexo 2º via boleto e cópia da NFe (Nota Fiscal "
                                      "Eletrônica) referente ao título (Duplicata Nº 10)."),
                    QString::fromUtf8("Caso não consiga abrir o anexo e necessite de uma segunda via do "
                                      "boleto favor nos retornar neste email com a solicitação, iremos "
                                      "enviar uma segunda via do boleto através de email."),
                    ""} +
        exDadosTitulo() + QStringList{" "});
}

} // namespace

TEST_F(ExCadBorderoItensEnvioTest, TheReminderAndTheSlipMailWriteTheRequestRowAndStartTheSenderOnceEach) {
    prontoParaEnvio();
    // Leftovers in the report globals: they must not leak into the request row and must be empty
    // after the request. NUMERO_RELATORIO, for instance, has to stay "77" and not become "N".
    Numero_Relatorio = "N";
    Assunto_Relatorio = "A";
    Email_Relatorio = "E";
    Cliente_Relatorio = "C";
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->sp_aviso_venc->isEnabled());

    clica(f->sp_aviso_venc);
    const QString fimCliente = QString::fromUtf8("Atenciosamente, \r\rMARIA");
    // The 5 is the title's code. The recipients are the debtor and then the contract's client,
    // joined by a semicolon, and the signature travels in CLIENTE_RELATORIO, not at the end of the
    // body.
    EXPECT_EQ(
        solicitacao(),
        (QStringList{"email_avisovenc_factoring", "1", "5", "77", "sacado@ex.com.br;cliente@ex.com.br",
                     fimCliente,
                     QString::fromUtf8("Lembrete vencimento dia 20/03/2026 referente a duplicata nº 10 "
                                       "emitido pela CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA"),
                     exAviso(""), "VELKORA"}));
    ASSERT_EQ(os.startedPrograms().size(), 1);
    EXPECT_EQ(os.startedPrograms()[0].program, "vuvazuvuze.exe");
    EXPECT_EQ(os.startedPrograms()[0].arguments, QStringList{"QWOLMIKP"});
    // The sender is started without waiting, so the editor is not blocked while the mail goes out.
    EXPECT_FALSE(os.startedPrograms()[0].waited);
    for (const QString* g : {&Numero_Relatorio, &Assunto_Relatorio, &Email_Relatorio, &Cliente_Relatorio})
        EXPECT_TRUE(g->isEmpty());

    // The second mail reuses the same request row. Only the menu word, the subject and the body
    // differ from the reminder; recipients, signature and the 77 are the same.
    clica(f->sp_envia_boleto);
    const QString corpo = exLinhasCr(
        exDestinatario() +
        QStringList{
            QString::fromUtf8("Assunto: Informativo de operações de cobrança da CLIENTE FACTORING COMERCIO "
                              "DE PECAS AUTOMOTIVAS LTDA."),
            "",
            QString::fromUtf8("A FOMENTO SA através desta vem informar que está realizando as operações "
                              "de cobrança dos títulos negociados com a CLIENTE FACTORING COMERCIO DE PECAS "
                              "AUTOMOTIVAS LTDA, abaixo segue "
                              "os dados referente ao título em questão. Estamos a disposição para "
                              "quaisquer dúvidas e esclarecimentos que se façam necessários."),
            "",
            QString::fromUtf8("Obs.: Em anexo boleto e cópia da NFe (Nota Fiscal Eletrônica) referente ao "
                              "título (Duplicata Nº 10)."),
            ""} +
        exDadosTitulo() + QStringList{"", "Favor confirmar o recebimento deste email."});
    EXPECT_EQ(
        solicitacao(),
        (QStringList{"email_relatorios_factoring", "1", "5", "77", "sacado@ex.com.br;cliente@ex.com.br",
                     fimCliente,
                     QString::fromUtf8("Fatura vencimento dia 20/03/2026 referente a duplicata nº 10 "
                                       "emitido pela CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA"),
                     corpo, "VELKORA"}));
    // The recorder is not emptied between the clicks, so two means one start for each mail.
    EXPECT_EQ(os.startedPrograms().size(), 2);
}

TEST_F(ExCadBorderoItensEnvioTest, ThePostalRouteAddsTheSentenceAndAMissingSenderIsNamed) {
    prontoParaEnvio();
    exec("UPDATE TBL_BORDERO_ITENS SET COBRANCA_CLIENTE_TIPO = 'EC' WHERE CODIGO = 5");
    // The request row is still written and the globals are still emptied when the program can't be
    // found; the user gets a message that names the program and its folder.
    os.setMissingProgram("vuvazuvuze.exe");
    Email_Relatorio = "E";
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    prompter.expect("O programa vuvazuvuze.exe não foi encontrado na pasta " +
                    QDir::toNativeSeparators(os::OsServices::current().programFolder()) + ".");
    clica(f->sp_aviso_venc);
    EXPECT_EQ(
        solicitacao().value(7),
        exAviso(QString::fromUtf8("Foi enviado a SACADO D'OURO LTDA através dos correios (carta "
                                  "registrada) o boleto juntamente com cópia da Nota Fiscal referente a "
                                  "esta duplicata. Código de rastreio dos correios de Nº BR123.")));
    EXPECT_TRUE(Email_Relatorio.isEmpty());
}

// Each refusal leaves the request row as the last request left it and starts nothing.
TEST_F(ExCadBorderoItensEnvioTest, TheThreeRefusalsWriteNothing) {
    // Each case breaks one condition and keeps the other two, so the message shows which check
    // refused. localNf is a piece of SQL with its own quotes, which lets the last case pass a bare
    // NULL.
    const struct {
        const char* caso;
        bool boleto;
        const char* localNf;
        const char* carteira;
        QString mensagem;
    } casos[] = {
        {"cheque", true, "'/a.pdf'", "C",
         QString::fromUtf8(
             "Não pode ser gerado pois a carteira é do tipo Cheque, para envio dever ser do tipo "
             "Duplicata!!!")},
        {"sem boleto", false, "'/a.pdf'", "D",
         QString::fromUtf8("Boleto não gerado, primeiro gerar boleto impresso (pdf)!!!")},
        {"sem NF", true, "NULL", "D", QString::fromUtf8("NF não anexada, primeiro anexar a NF!!!")},
    };
    const QStringList antes = solicitacao();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Removes the PDF a former round may have written. Without this the "sem boleto" case
        // would find the slip of the "cheque" case and not be refused.
        QFile::remove(pdf);
        if (c.boleto) grava(pdf, "%PDF");
        exec(QString("UPDATE TBL_BORDERO_ITENS SET LOCAL_NF = %1, CARTEIRA = '%2' WHERE CODIGO = 5")
                 .arg(c.localNf, c.carteira));
        TFCadBorderoItens* f = abre();
        ASSERT_NE(f, nullptr);
        // Both buttons must refuse with the same message, so the answer is queued again before
        // each click.
        for (QPushButton* b : {f->sp_envia_boleto, f->sp_aviso_venc}) {
            prompter.expect(c.mensagem);
            clica(b);
        }
        EXPECT_EQ(solicitacao(), antes);
        EXPECT_TRUE(os.startedPrograms().isEmpty());
        // Ends the round completely: form first, then session and query, then the open
        // transaction. The next round changes the row and opens a new session on it, which must
        // not see the edit state of this one.
        f->close();
        delete f;
        janelas.clear();
        sessao.reset();
        bordero.reset();
        if (transacao->InTransaction()) transacao->Rollback();
    }
}

// The second attachment asks before replacing: "Não" keeps the first file, "Sim" replaces it.
TEST_F(ExCadBorderoItensEnvioTest, AttachingTwiceAsksBeforeReplacingTheFile) {
    TempDir origem;
    const QString a = origem.file("primeira.pdf"), b = origem.file("segunda.pdf");
    grava(a, "%PDF-A");
    grava(b, "%PDF-B");
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    pagina(f, "Geral");
    ASSERT_TRUE(f->sp_seleciona_nf->isVisible());
    const QString alvo = pasta + "/ANEXO_NF_555.pdf";

    // A cancelled dialog does nothing.
    clica(f->sp_seleciona_nf);
    // The dialog is asked to start in the folder of the borderô and to offer PDF files.
    // exEscolhido is still empty here, so nothing may be copied.
    EXPECT_EQ(exPedidos, QStringList{pasta + "|PDF (*.pdf)"});
    EXPECT_FALSE(QFile::exists(alvo));

    exEscolhido = a;
    prompter.expect("Nf salva!");
    clica(f->sp_seleciona_nf);
    // A saved attachment shows in three places: the file under its ruled name, whatever the source
    // was called, the LOCAL_NF column and the path label on the page.
    EXPECT_EQ(le(alvo), "%PDF-A");
    EXPECT_EQ(scalar("select LOCAL_NF from TBL_BORDERO_ITENS where CODIGO = 5").toString(), alvo);
    EXPECT_EQ(f->edLocalNf->text(), alvo);

    exEscolhido = b;
    // Two messages in a row: the answer "Não" to the question leads to the notice that nothing was
    // saved. The file must still hold the first content.
    prompter
        .expect(QString::fromUtf8("O arquivo ANEXO_NF_555.pdf já existe, deseja substituí-lo?"),
                QString::fromUtf8("Não"))
        .expect(QString::fromUtf8("Não foi salvo a NF!"));
    clica(f->sp_seleciona_nf);
    EXPECT_EQ(le(alvo), "%PDF-A");

    prompter.expect(QString::fromUtf8("O arquivo ANEXO_NF_555.pdf já existe, deseja substituí-lo?"), "Sim")
        .expect("Nf salva!");
    clica(f->sp_seleciona_nf);
    EXPECT_EQ(le(alvo), "%PDF-B");

    // The duplicata goes by the title's number.
    const QString dup = pasta + "/ANEXO_DUP_10.pdf";
    exEscolhido = a;
    prompter.expect("Duplicata salva!");
    clica(f->sp_seleciona_dup);
    EXPECT_EQ(le(dup), "%PDF-A");
    prompter.expect(QString::fromUtf8("já existe"), QString::fromUtf8("Não"))
        .expect(QString::fromUtf8("Não foi salvo a Duplicata!"));
    clica(f->sp_seleciona_dup);
    EXPECT_EQ(scalar("select LOCAL_DUP from TBL_BORDERO_ITENS where CODIGO = 5").toString(), dup);

    // A copy that fails is not called saved.
    os.setCopyError("disco cheio");
    // The user agrees to replace the file, but the copy fails. The old content must survive, so
    // the existing file may not be lost before the new one is in place.
    exEscolhido = b;
    prompter.expect(QString::fromUtf8("já existe"), "Sim")
        .expect(QString::fromUtf8("Não foi salvo a Duplicata!"));
    clica(f->sp_seleciona_dup);
    EXPECT_EQ(le(dup), "%PDF-A");
}

// The underlined path opens the attachment named by the rule, not the stored text.
TEST_F(ExCadBorderoItensEnvioTest, ThePathLabelOpensTheAttachmentOrSaysWhyNot) {
    // Both stored paths differ on purpose from the ruled names. They make the labels clickable,
    // while the file to open is worked out from the borderô and the numbers.
    exec("UPDATE TBL_BORDERO_ITENS SET LOCAL_NF = '/outro/lugar.pdf', LOCAL_DUP = '/x.pdf' WHERE CODIGO = 5");
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    pagina(f, "Geral");
    prompter.expect("The specified file was not found.");
    clica(f->edLocalNf);
    EXPECT_TRUE(os.openedDocuments().isEmpty());

    // The same click now succeeds although LOCAL_NF still says '/outro/lugar.pdf', and the
    // recorded document is the one under the ruled name.
    grava(pasta + "/ANEXO_NF_555.pdf", "%PDF");
    clica(f->edLocalNf);
    EXPECT_EQ(os.openedDocuments(), QStringList{pasta + "/ANEXO_NF_555.pdf"});

    grava(pasta + "/ANEXO_DUP_10.pdf", "%PDF");
    os.setOpenDocumentResult(false);
    prompter.expect("There is no application associated with the given filename extension.");
    clica(f->edLocalDup);
    // The recorder notes the attempt even when opening fails, so the invoice and the refused
    // duplicata make two.
    EXPECT_EQ(os.openedDocuments().size(), 2);
}

TEST_F(ExCadBorderoItensEnvioTest, GeraTextoFillsBothMemos) {
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    pagina(f, "Texto Email / Boleto");
    clica(f->sp_gera_texto);
    EXPECT_EQ(
        f->mmTextoBoleto->toPlainText(),
        "Ref: Duplicata n. 10 NFse n. 555 emitido pela CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA");
    // The text is built with carriage returns, but the memo turns them into its own line breaks
    // and toPlainText() gives them back as line feeds, so the split is on '\n'.
    const QStringList linhas = f->mmTextoEmail->toPlainText().split('\n');
    EXPECT_EQ(linhas.value(0), QString::fromUtf8("Fatura referente a duplicata nº 10 emitido pela CLIENTE "
                                                 "FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA"));
    EXPECT_EQ(linhas.value(4), "SACADO D'OURO LTDA");
    EXPECT_EQ(linhas.last(), "Favor confirmar o recebimento deste email.");
    // Blank lines count: 14 lines up to the blank one after "Dados do Título", six of title data,
    // one blank and the closing request make 22.
    EXPECT_EQ(linhas.size(), 22);
}

// Without a slip configuration nothing opens; a new slip is prefilled from the title with the PDF target
// set while it is open and emptied afterwards; an existing one is offered.
TEST_F(ExCadBorderoItensEnvioTest, GeraBoletoOpensTheSlipEditorWithTheTitlesPdfPath) {
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->sp_boleto->isEnabled());
    EXPECT_EQ(f->sp_boleto->text(), "Gera Boleto");
    prompter.expect(
        QString::fromUtf8("Nenhuma configuração de boleto registrada, para configurar vá em (Sistema - "
                          "Configura Boleto)!!!"));
    clica(f->sp_boleto);
    EXPECT_TRUE(ExBoletoFalso::vistos.isEmpty());

    // Added while the editor is already open: the next click finds it, so the configuration has to
    // be looked up at click time, not when the window opens.
    exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
         "ACEITE) "
         "VALUES (1, 6, 'ITAU', 'S', 'OFICINA', 1, 2, 'N')");
    clica(f->sp_boleto);
    // The slip is for client 2, the debtor, and points back to the title through Ch_Origem 5 and
    // origin C. The description and the note follow as separate entries.
    EXPECT_EQ(
        ExBoletoFalso::vistos,
        (QStringList{
            "I||2|5|20/03/2026|100,00|C||" + pdf, QString::fromUtf8("Título nº 10 e código item bordero 5"),
            QString::fromUtf8("Referência (Id: 5):\r - Duplicata nº 10\r - Nota fiscal nº 555\r - "
                              "Emitido pela CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA")}));
    EXPECT_TRUE(ExBoletoFalso::pastaExistia);
    // Arquivo_PDF is global, so a path left behind would direct a later report to this title's
    // slip file.
    EXPECT_TRUE(Arquivo_PDF.isEmpty());

    // Two slips of the row: the newest is offered.
    for (const auto& [codigo, data] : {std::pair{7, "2026-03-01"}, std::pair{8, "2026-03-09"}})
        exec(QString("INSERT INTO TBL_BOLETO (CODIGO, DATA_DOC, CHCLIENTE, CHUSUARIO, DATA_VENC, VALOR, "
                     "PORC_MULTA, PORC_JURO, CH_ORIGEM, ORIGEM_GERAL, CHCONFBOLETO) VALUES (%1, '%2', 2, 1, "
                     "'2026-03-20', 100, 2, 1, 5, 'C', 1)")
                 .arg(codigo)
                 .arg(data));
    // The fake editor stores nothing, so the two slips were inserted by hand; emptying the notes
    // makes value(0) the next opening.
    ExBoletoFalso::vistos.clear();
    prompter.expect(QString::fromUtf8("Atenção! Boleto já cadastrado, deseja visualizá-las?"),
                    QString::fromUtf8("Não"));
    clica(f->sp_boleto);
    EXPECT_TRUE(ExBoletoFalso::vistos.isEmpty());
    EXPECT_TRUE(Arquivo_PDF.isEmpty());
    prompter.expect(QString::fromUtf8("Atenção! Boleto já cadastrado, deseja visualizá-las?"), "Sim");
    clica(f->sp_boleto);
    // Takes the first two parts of the line: opened for an existing record, number 8. That slip is
    // dated 2026-03-09, slip 7 2026-03-01.
    EXPECT_EQ(ExBoletoFalso::vistos.value(0).section('|', 0, 1), "E|8");
    EXPECT_TRUE(ExBoletoFalso::vistos.value(0).endsWith(pdf));
    EXPECT_EQ(f->sp_boleto->text(), "Boleto Gerado");
    EXPECT_TRUE(Arquivo_PDF.isEmpty());
}

// An extension moves the title's due date: its slip, made with the old date, is cancelled and named, is
// neither offered nor mailed again, and "Gera Boleto" makes a new slip on the new date in place of the
// old slip's file.
TEST_F(ExCadBorderoItensEnvioTest, AnExtensionCancelsTheTitlesSlipWhichIsNeitherOfferedNorMailedAgain) {
    prontoParaEnvio();
    setRights(279, "X", "X", "X", "X");
    setRights(278, "X", "X", "X", "X"); // the open invoices a repurchase or an extension bills
    exec("UPDATE TBL_BORDERO_ITENS SET DT_PREVBAIXA = '2026-03-24' WHERE CODIGO = 5");
    exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
         "ACEITE) VALUES (1, 6, 'ITAU', 'S', 'OFICINA', 1, 2, 'N')");
    // CH_ORIGEM 5 with ORIGEM_GERAL 'C' ties slip 8 to the title, which is why the button already
    // reads "Boleto Gerado" when the editor opens.
    exec(
        "INSERT INTO TBL_BOLETO (CODIGO, DATA_DOC, CHCLIENTE, CHUSUARIO, DATA_VENC, VALOR, PORC_MULTA, "
        "PORC_JURO, CH_ORIGEM, ORIGEM_GERAL, CHCONFBOLETO) VALUES (8, '2026-03-01', 2, 1, '2026-03-20', 100, "
        "2, 1, 5, 'C', 1)");
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->sp_boleto->text(), "Boleto Gerado");
    // The same sentence must appear in the notice, in MOTIVO_CANCELAMENTO and in the refusal to
    // mail, so it is written once.
    const QString motivo =
        QString::fromUtf8("o vencimento do título nº 10 passou de 20/03/2026 para 17/04/2026");
    {
        // The script must be in place before sp_prorrogar is clicked, because that click does not
        // return until the modal dialog is closed.
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* d = input::activeAs<TFCadBorderoItens_subret>(w);
            ASSERT_NE(d, nullptr);
            input::retype(d->ed_dtvenc, "17/04/2026");
            clica(d->sp_calcula);
            // Typed after sp_calcula so that 0 is the value in the field when the dialog is
            // confirmed, whatever the calculation put there.
            input::retype(d->ed_valor, "0");
            clica(d->sp_descok);
        });
        // The messages are queued in the order they appear: the question, the result of the
        // extension, then the notice of the cancelled slip with its old date and value.
        prompter.expect(QString::fromUtf8("Deseja realmente Prorrogar o título?"), "Sim");
        prompter.expect(QString::fromUtf8("Título prorrogado, foi gerado o valor dos encargos"));
        prompter.expect(
            QString::fromUtf8("O boleto nº 8 (vencimento 20/03/2026, valor 100,00) foi cancelado: ") +
            motivo + ".\n" +
            QString::fromUtf8("Um boleto cancelado não pode ser impresso nem enviado; se preciso, "
                              "gere um novo boleto com o valor e o vencimento de agora."));
        clica(f->sp_prorrogar);
        // Proves that the three messages really came up; one left in the queue would otherwise
        // pass unnoticed.
        EXPECT_EQ(prompter.pending(), 0);
    }
    EXPECT_EQ(rows("select CANCELADO, MOTIVO_CANCELAMENTO from TBL_BOLETO where CODIGO = 8"),
              QStringList{"S|" + motivo});
    EXPECT_EQ(f->sp_boleto->text(), "Gera Boleto");

    // the slip the debtor holds is of the old date: it is sent by neither mail
    const QStringList antes = solicitacao();
    // The PDF from prontoParaEnvio() is still on disk and the invoice is attached, so the
    // cancelled slip alone is the reason for the refusal.
    for (QPushButton* b : {f->sp_envia_boleto, f->sp_aviso_venc}) {
        prompter.expect(QString::fromUtf8("O boleto nº 8 deste título foi cancelado (") + motivo +
                        QString::fromUtf8("); gere e imprima um novo boleto antes de enviá-lo!"));
        clica(b);
    }
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(solicitacao(), antes);
    EXPECT_TRUE(os.startedPrograms().isEmpty());

    // a new slip on the new date, without the old slip's file
    clica(f->sp_boleto);
    // Slip 8 is still stored, but no question is queued as it must not be offered. The editor
    // opens for a new record with the extended date.
    EXPECT_EQ(ExBoletoFalso::vistos.value(0), "I||2|5|17/04/2026|100,00|C||" + pdf);
    // The fake writes no PDF, so the missing file means that the old slip's file was removed
    // before the new one was made.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ExCadBorderoItensEnvioTest, TheWindowWithItsNewPageStillFitsTheScreen) {
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    // Measured with the "Geral" page current, the one with the attachment controls. The frame
    // geometry includes the title bar and borders, so the limits hold for the whole window and not
    // just its contents.
    pagina(f, "Geral");
    EXPECT_LE(f->frameGeometry().width(), 1366);
    EXPECT_LE(f->frameGeometry().height(), 700);
}

#include "ExCadBorderoItensEnvioTest.moc"

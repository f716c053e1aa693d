/*
 * Drives the title editor's letter and receipt buttons against a real database and checks both the
 * preview texts and the printed PDF. SetUp stores the parties and four titles, then opens the
 * session that the editor windows work on; abre shows an editor and imprime clicks a button, reads
 * the preview and prints it. The last test skips the windows and calls the reading functions
 * directly. The session, its transaction and the windows are shared members, so TearDown has to
 * release them in dependency order.
 */
#include "BorderoSessao.h"
#include "BorderoTituloTeste.h"
#include "CadBorderoItensU.h"
#include "CartaBoletoTextos.h"
#include "Clock.h"
#include "FaFactoringFixture.h"
#include "FormRegistry.h"
#include "ImpArcorreiosU.h"
#include "ImpCartaBoletoU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "PageRenderer.h"
#include "PreviewU.h"
#include "Query.h"
#include "RealWorkshop.h"
#include "ReportPages.h"
#include "ReportSupport.h"
#include "ScriptedPrompter.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

// The title editor's letters and return receipt, from the button to the printed page: a borderô title
// heading three installments of one invoice (the second settled), the issuer with a billing address, the
// contracted company and its representative in the settings, the company row with its logo.
class ClCartasTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        // Fixed before anything prints, because the letter spells out today's date: this day gives
        // "segunda-feira, 14 de dezembro de 2026".
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        setRights(279, "X", "X", "X", "X");
        setRights(278, "X", "X", "X", "X"); // the open invoices a repurchase or an extension bills
        FormRegistry::add<TFCadBorderoItens>();
        workshop::writeCompany();
        {
            // The logo is drawn in memory and encoded as PNG bytes, so the test needs no image
            // file on disk.
            QImage logo(120, 80, QImage::Format_RGB32);
            logo.fill(Qt::darkBlue);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            logo.save(&buffer, "PNG");
            // The logo is bound as a parameter because binary data cannot be written into the SQL
            // text; the commit makes it visible to the transactions opened later.
            db::Transaction t(&Modulo->Conect);
            db::Query q(&Modulo->Conect, &t);
            q.setSQL("UPDATE TBL_DADOS SET LOGOTIPO = :LOGO");
            q.ParamByName("LOGO").setValue(bytes);
            q.ExecSQL();
            t.Commit();
        }
        exec("UPDATE TBL_CLIENTE SET CGC = '11.222.333/0001-81' WHERE CODIGO = 1");
        // Client 2 is the contracted company, whose city opens the letter's date line; client 3
        // signs as its representative. The settings row updated below ties both to the letter.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CIDADE) VALUES "
             "(2, 'FOMENTO SUL', 'FOMENTO', 1, 'J', 'Curitiba')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (3, "
             "'REPRESENTANTE UM', 'REP', 1, 'F')");
        // The billing address carries double quotes and the name an apostrophe (doubled for SQL),
        // so the printed texts also prove that such characters come through unchanged.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, ENDERECO_COB, "
             "BAIRRO_COB, CEP_COB, CIDADE_COB, ESTADO_COB) VALUES (4, 'SACADO D''AVILA', 'SACADO', 1, 'J', "
             "'RUA \"B\" 20', 'VILA NOVA', '86000-000', 'LONDRINA', 'PR')");
        exec("UPDATE TBL_CONFIG_FAC SET CHCONTRATADA = 2, CHCONTRATADA_REP1 = 3 WHERE CODIGO = 1");
        for (int c : {10, 11, 12, 13})
            cheque(c);
        // Without a WHERE clause this reaches all cheques, so it must follow the loop that creates
        // them. They then share one payer and one invoice number.
        exec("UPDATE TBL_CHEQUE SET CHEMITENTE = 4, NUMERO_NF = '4455'");
        // Cheque 11 belongs to item 501, so the second installment is the one printed as "11
        // Pago".
        exec("UPDATE TBL_CHEQUE SET SITUACAO = 'OK' WHERE CODIGO = 11");
        // Stored out of order: the installments are listed by code.
        item(502, 12, "500", "2026-05-20", "102");
        // Item 500 names itself as head of the group, so the title counts among its own three
        // installments. Item 503 has NULL there and stands for a title without installments.
        item(500, 10, "500", "2026-03-20", "100");
        item(501, 11, "500", "2026-04-20", "101");
        item(503, 13, "NULL", "2026-06-20", "103");

        abreSessaoBordero1(transacao, bordero, sessao);
        // QImage::save and the PDF printing do not create missing folders, so the output folder
        // has to exist before the first print.
        QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    }
    // The windows go first because they were built on the session; then the session, the query and
    // the transaction, which is rolled back if still open. A window already destroyed has a null
    // QPointer, and deleting null does nothing. Pending deferred deletions are flushed before the
    // clock and the base fixture are reset.
    void TearDown() override {
        for (QPointer<TForm>& f : janelas)
            delete f.data();
        sessao.reset();
        bordero.reset();
        if (transacao->InTransaction()) transacao->Rollback();
        transacao.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        os::Clock::reset();
        FaFactoringTest::TearDown();
    }

    // The parcela text goes into the SQL unquoted, so "500" becomes a number and "NULL" a real
    // null, while the dates are placed between quotes. %4 appears twice: the due date and the
    // original due date get the same value. For example, item(501, 11, "500", "2026-04-20", "101")
    // stores the second installment of head 500.
    void item(int codigo, int cheque, const char* parcela, const char* vencimento, const char* valor) {
        exec(QString("INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, CARTEIRA, DT_VENCIMENTO, "
                     "DT_VENC_ORI, DT_BASE, QTD_DIAS_FLT, TIPO_JUROS, TX_COMPRA_MES, TX_IOF, TX_IOF_ADIC, "
                     "TX_ADVALOREM, VL_ORIGINAL, VL_DESPESAS, STATUS_CALC, CHCODIGOITEM_PARCELA) VALUES (%1, "
                     "1, %2, 'D', '%4', '%4', '2026-02-02', 2, 'C', 3, 0.0041, 0.38, 1, %5, 0, 'F', %3)")
                 .arg(codigo)
                 .arg(cheque)
                 .arg(parcela, vencimento, valor));
    }

    // The title editor on a stored title, as the borderô editor's "Editar" opens it, or (0) on a new title
    // as "Incluir" opens it.
    TFCadBorderoItens* abre(int titulo) {
        // An existing title must be selected before Edit, since Edit acts on the current row. A
        // failed selection is recorded without stopping the test, so callers also check the
        // returned editor for null.
        if (titulo) {
            EXPECT_TRUE(sessao->Seleciona_Titulo(titulo));
            sessao->qryTitulos.Edit();
        } else {
            sessao->Novo_Titulo();
        }
        TForm* f = criaEditorTitulo(*sessao, titulo == 0);
        // Registered before it is shown, so TearDown deletes the window even when the test stops
        // early.
        janelas << f;
        return mostraEditorTitulo(f);
    }

    // Clicks the button, takes the preview's texts, keeps the first page's image and prints it to a PDF
    // whose text is handed back in `pdfTexto`.
    QStringList imprime(QPushButton* botao, const QString& nome, QString* pdfTexto) {
        // A mouse click on a hidden or disabled button would open no preview, so both states are
        // checked first to make the cause of a failure clear.
        EXPECT_TRUE(botao->isVisible());
        EXPECT_TRUE(botao->isEnabled());
        ReportDialogs dialogs;
        const QString pdf = VELK_BINARY_DIR "/test-artifacts/" + nome + ".pdf";
        // A PDF left by an earlier run would let a failed print pass, so it is removed first.
        QFile::remove(pdf);
        QStringList textos;
        {
            ModalScript modal;
            // The handler is queued before the click because the preview is modal: the click
            // returns once the preview closes. Its reference captures stay valid for that reason,
            // as the locals outlive the click. ASSERT_NE leaves just the lambda, not imprime.
            modal.then([&](QDialog* w) {
                auto* p = qobject_cast<TFPreview*>(w);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->pages()->pageCount(), 1);
                for (const TextAt& t : allTexts(*p->pages()))
                    textos << t.text;
                EXPECT_TRUE(report::PageRenderer::image(p->pages()->page(0), 110)
                                .save(VELK_BINARY_DIR "/test-artifacts/" + nome + ".png"));
                // The print target must be set before the print button is clicked; Escape then
                // closes the preview and lets the outer click return.
                dialogs.printToPdf = pdf;
                QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
                QTest::keyClick(p, Qt::Key_Escape);
            });
            QTest::mouseClick(botao, Qt::LeftButton);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The "-" argument makes pdftotext write to standard output, which becomes the returned
        // text. Callers that pass null skip this step.
        if (pdfTexto) *pdfTexto = runProgram("pdftotext", {pdf, "-"});
        return textos;
    }

    // Looks for whole text items, not fragments: "11" does not match " | 10 | 11 Pago | 12". Order
    // and additional texts are not checked, so a text that must be absent needs its own assertion.
    static void contem(const QStringList& textos, const QStringList& esperados) {
        for (const QString& e : esperados)
            EXPECT_TRUE(textos.contains(e))
                << e.toStdString() << "\nin: " << textos.join(" / ").toStdString();
    }

    std::unique_ptr<db::Transaction> transacao;
    std::unique_ptr<db::Query> bordero;
    std::unique_ptr<BorderoSessao> sessao;
    // QPointer turns null when its window is destroyed elsewhere, which keeps TearDown from
    // deleting it twice.
    QList<QPointer<TForm>> janelas;
};

TEST_F(ClCartasTest, TheInstallmentsLetterListsEveryInstallmentWithTheSettledOneMarked) {
    // Item 500 heads the group of cheques 10, 11 and 12. They print in code order although 502 was
    // inserted first.
    TFCadBorderoItens* f = abre(500);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->sp_carta->text(), "Carta boleto Parcelas");
    QString pdf;
    const QStringList textos = imprime(f->sp_carta, "billing_carta_boleto_parcelas", &pdf);
    EXPECT_EQ(f->Tipo_Carta, 1);
    contem(textos, {QString::fromUtf8("À"),
                    QString::fromUtf8("SACADO D'AVILA"),
                    QString::fromUtf8("Assunto: Informativo de operações de cobrança da CLIENTE FACTORING "
                                      "COMERCIO DE PECAS AUTOMOTIVAS LTDA."),
                    QString::fromUtf8("Dados dos Títulos - 3 Boletos em anexo."),
                    " | 10 | 11 Pago | 12",
                    " | 20/03/2026 | 20/04/2026 Pago | 20/05/2026",
                    " | 100,00 | 101,00 Pago | 102,00",
                    QString::fromUtf8("Duplicata Nº:"),
                    "Dt. Vencimento:",
                    "Valor Duplicata (R$):",
                    QString::fromUtf8("Nota Fiscal Nº:"),
                    "4455",
                    "Emissor:",
                    "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA",
                    "CNPJ:",
                    "11.222.333/0001-81",
                    "Curitiba, segunda-feira, 14 de dezembro de 2026",
                    "Atenciosamente,",
                    "REPRESENTANTE UM",
                    "FOMENTO SUL",
                    "Email:",
                    workshop::kEmail,
                    "Fone:",
                    workshop::kFone1,
                    QString::fromUtf8("Destinatário"),
                    "RUA \"B\" 20",
                    "VILA NOVA",
                    "86000-000",
                    "LONDRINA - PR",
                    "20/03/2026",
                    QString::fromUtf8("Nº Nota Fiscal:"),
                    "Id:",
                    "500",
                    workshop::kFantasia});
    // The sentence sits inside a longer paragraph, so filter searches by substring where contem
    // would demand the whole text. The size check also rules out a second copy.
    EXPECT_TRUE(
        textos.filter(QString::fromUtf8("Em anexo 3 boletos referentes a Nota Fiscal Nº 4455.")).size() == 1);
    // The company header only: no report title, date or page.
    EXPECT_FALSE(textos.contains("Carta Boleto"));
    EXPECT_TRUE(textos.filter(QString::fromUtf8("Pág.")).isEmpty());
    for (const char* t : {"Dados dos Títulos - 3 Boletos em anexo.", "Pago", "SACADO D'AVILA",
                          "LONDRINA - PR", "Curitiba, segunda-feira, 14 de dezembro de 2026"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t << "\n" << pdf.toStdString();
}

TEST_F(ClCartasTest, TheIndividualLetterAndAParcelasLetterOfATitleAloneShowOneTitle) {
    struct Caso {
        int titulo;
        bool parcelas;
        const char *numero, *vencimento, *valor, *nome;
    };
    // Title 501 belongs to the group of three, yet the individual letter shows just its own
    // figures. Title 503 has no group, so the installments letter falls back to the single-title
    // wording.
    const Caso casos[] = {{501, false, "11", "20/04/2026", "101,00", "billing_carta_boleto_individual"},
                          {503, true, "13", "20/06/2026", "103,00", "billing_carta_boleto_sem_parcelas"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TFCadBorderoItens* f = abre(c.titulo);
        ASSERT_NE(f, nullptr);
        QString pdf;
        const QStringList textos = imprime(c.parcelas ? f->sp_carta : f->sp_carta_2, c.nome, &pdf);
        EXPECT_EQ(f->Tipo_Carta, c.parcelas ? 1 : 2);
        contem(textos,
               {c.numero, c.vencimento, c.valor, QString::fromUtf8("Dados do Título - 1 Boleto em anexo.")});
        // The list form starts with " | ", so no text may begin that way when a single title is
        // shown.
        for (const QString& t : textos)
            EXPECT_FALSE(t.startsWith(" | ")) << t.toStdString();
        EXPECT_TRUE(
            textos.filter(QString::fromUtf8("Em anexo 1 boleto referente a Nota Fiscal Nº 4455.")).size() ==
            1);
        EXPECT_TRUE(pdf.contains(QString::fromUtf8("Dados do Título - 1 Boleto em anexo.")))
            << pdf.toStdString();
        // Closes this editor before the next case opens another on the same session.
        f->close();
    }
}

TEST_F(ClCartasTest, TheReturnReceiptDeclaresTheSlipsAndShowsThePostalFormsBoxes) {
    // The breaks are stored in the payer's row before the editor opens. On the receipt the CRLF in
    // the name is expected as a single space, whereas the letter's subject line turns CR and LF
    // into one space each.
    exec("UPDATE TBL_CLIENTE SET NOME = 'SACADO D''AVILA' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'FILIAL', "
         "ENDERECO_COB = 'RUA \"B\"' || ASCII_CHAR(10) || '20' WHERE CODIGO = 4");
    TFCadBorderoItens* f = abre(500);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->sp_ar->text(), "AR Correios");
    QString pdf;
    const QStringList textos = imprime(f->sp_ar, "billing_ar_correios", &pdf);
    const QString conteudo = QString::fromUtf8("3 Boleto(s) Ref.: Nota Fiscal Nº4455 - id:500");
    contem(textos, {"AVISO DE",
                    "RECEBIMENTO",
                    "AR",
                    QString::fromUtf8("DESTINATÁRIO"),
                    "SACADO D'AVILA FILIAL", // the line break prints as a space
                    "RUA \"B\" 20",
                    "VILA NOVA",
                    "86000-000",
                    "- LONDRINA - PR",
                    QString::fromUtf8("(CÓDIGO DE BARRAS OU Nº DE REGISTRO DO OBJETO)"),
                    QString::fromUtf8("ENDEREÇO PARA DEVOLUÇÃO DO AR"),
                    workshop::kFantasia,
                    workshop::kEndereco,
                    workshop::kBairro,
                    workshop::kCep,
                    "- " + workshop::kCidade + " - " + workshop::kUf,
                    QString::fromUtf8("(ÁREA DE COLA NO VERSO)"),
                    "TENTATIVAS DE ENTREGA",
                    QString::fromUtf8("1ª"),
                    QString::fromUtf8("2ª"),
                    QString::fromUtf8("3ª"),
                    "_______/_______/_______   ______:______h",
                    QString::fromUtf8("DECLARAÇÃO DE CONTEÚDO (SUJEITO À VERIFICAÇÃO)"),
                    conteudo,
                    QString::fromUtf8("MOTIVO DE DEVOLUÇÃO"),
                    "Mudou-se",
                    QString::fromUtf8("Endereço insuficiente"),
                    QString::fromUtf8("Não existe o número"),
                    "Desconhecido",
                    "Recusado",
                    QString::fromUtf8("Não procurado"),
                    "Ausente",
                    "Falecido",
                    "Outros",
                    "DATA DE POSTAGEM",
                    "UNIDADE DE POSTAGEM",
                    "CARIMBO",
                    "UNIDADE DE ENTREGA",
                    QString::fromUtf8("RUBRICA E MATRÍCULA DO"),
                    "CARTEIRO",
                    "DATA DE ENTREGA",
                    QString::fromUtf8("Nº DOC. DE IDENTIDADE"),
                    "ASSINATURA DO RECEBEDOR",
                    QString::fromUtf8("NOME LEGÍVEL DO RECEBEDOR")});
    // The title band is off: no company header on the receipt.
    EXPECT_FALSE(textos.contains("AR Correios"));
    // One number for each of the nine return reasons listed above, from Mudou-se to Outros. The
    // match is on the whole text, so "1ª" from the delivery attempts cannot stand in for "1".
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(textos.contains(QString::number(i))) << i;
    for (const QString& t : {conteudo, QString::fromUtf8("MOTIVO DE DEVOLUÇÃO"), QString("- LONDRINA - PR")})
        EXPECT_TRUE(pdf.contains(t)) << t.toStdString() << "\n" << pdf.toStdString();
}

TEST_F(ClCartasTest, ANewTitleShowsTheReceiptButtonDisabledAndNothingPrintsWithoutItsTitle) {
    // Zero takes the new-title path, where the two letter buttons are hidden while the receipt
    // button stays visible but disabled.
    TFCadBorderoItens* f = abre(0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->sp_ar->isVisible());
    EXPECT_FALSE(f->sp_ar->isEnabled());
    EXPECT_FALSE(f->sp_carta->isVisible());
    EXPECT_FALSE(f->sp_carta_2->isVisible());
    // Reached by no button while the title is new: no preview opens, the user is told why.
    ScriptedPrompter prompter;
    prompter.expect(QString::fromUtf8("Título do borderô não informado!"));
    // The handler is called directly because a disabled button takes no mouse click, so the
    // handler's own check is what gets tested.
    f->sp_arClick();
    // Zero pending means the expected message was really shown, not just queued.
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(ClCartasTest, TheInstallmentsAreTheRowsOfTheSameInvoiceInAnyBorderoWithTheirTitles) {
    using namespace carta_boleto;
    // Moving 502 to another borderô and giving cheque 11 a different invoice number must not drop
    // either from the list: what joins the rows is the head code 500 in CHCODIGOITEM_PARCELA.
    exec("UPDATE TBL_BORDERO_ITENS SET CHBORDERO = 2 WHERE CODIGO = 502");
    exec("UPDATE TBL_CHEQUE SET NUMERO_NF = 'NF ''9''' WHERE CODIGO = 11");
    db::Transaction t(&Modulo->Conect);
    QStringList lidas;
    for (const Parcela& x : leParcelas(Modulo->Conect, t, 500))
        lidas << x.numero + "|" + x.vencimento.toString("dd/MM/yyyy") + "|" + x.valor.toString(2) + "|" +
                     x.situacao;
    EXPECT_EQ(lidas,
              QStringList({"10|20/03/2026|100,00|AB", "11|20/04/2026|101,00|OK", "12|20/05/2026|102,00|AB"}));
    // A null or zero head yields an empty list, so rows stored without a group, such as 503, are
    // not gathered as installments of one another.
    EXPECT_TRUE(leParcelas(Modulo->Conect, t, QVariant()).isEmpty());
    EXPECT_TRUE(leParcelas(Modulo->Conect, t, 0).isEmpty());

    Dados d;
    // The key here is the cheque code, 11, while leParcelas above takes the item code of the
    // group's head, 500.
    ASSERT_TRUE(leTitulo(Modulo->Conect, t, 11, d));
    EXPECT_EQ(d.numero, "11");
    EXPECT_EQ(d.numeroNf, "NF '9'");
    EXPECT_EQ(d.emitente, "SACADO D'AVILA");
    EXPECT_EQ(d.enderecoCob, "RUA \"B\" 20");
    EXPECT_EQ(cidadeEstado(d.cidadeCob, d.estadoCob), "LONDRINA - PR");
    // Differs from item 501's own due date, 20/04/2026, so this field must not be filled from that
    // item's row.
    EXPECT_EQ(d.dtVencimentoTitulo, QDate(2026, 3, 20));
    // An unknown code is reported through the false return, so callers must test it before using
    // the data.
    EXPECT_FALSE(leTitulo(Modulo->Conect, t, 999, d));
    t.Commit();
}

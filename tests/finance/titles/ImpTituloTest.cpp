/*
 * Prints trade bills and promissory notes through the print preview and reads the pages back as
 * texts, images and rectangles in millimetres. The central step is preview(), which arms a modal
 * script, runs the action that opens the preview, copies what it shows and closes it with Escape.
 * Tests reach it either through the editor's print buttons or by creating a report form, setting
 * its title code and opening it directly. The checks then find values by the caption drawn before
 * them, count whole texts to tell the number of copies, and compare positions. The fixed clock and
 * the Impressao_NP global are shared with the code under test, so the fixture sets both before
 * each test.
 */
#include "Clock.h"
#include "GlobaisRelatorioU.h"
#include "ImpDuplicataTextos.h"
#include "ImpDuplicataU.h"
#include "ImpNotapromissoriaU.h"
#include "PageRenderer.h"
#include "PreviewU.h"
#include "RealWorkshop.h"
#include "ReportLayoutCheck.h"
#include "ReportPages.h"
#include "ReportSupport.h"
#include "TituloFixture.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

// Trade bills and notes with everything their prints show: the company with its logo, a person and a
// company drawee, a company beneficiary of its own, the date of printing fixed.
class ImpTitTest : public TituloTest {
protected:
    void SetUp() override {
        TituloTest::SetUp();
        // The issue dates expected below, "13/12/2026" on bills and "13 de Dezembro de 2026" on
        // notes, come from this clock and not from the titles.
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        // Cleared so that a value seen during a preview was put there by that print.
        Impressao_NP.clear();
        workshop::writeCompany();
        {
            // The image is binary, so it goes in as a query parameter instead of through the
            // literal SQL that exec() takes. The block ends the transaction's scope, after its
            // commit, before the following updates run.
            db::Transaction t(&Modulo->Conect);
            db::Query q(&Modulo->Conect, &t);
            q.setSQL("UPDATE TBL_DADOS SET LOGOTIPO = :LOGO");
            q.ParamByName("LOGO").setValue(ImpTitLogo());
            q.ExecSQL();
            t.Commit();
        }
        // Contact 1 is a person who nevertheless has a state registration stored. A bill must
        // leave that "ISENTO" out, and the test on persons relies on it being there.
        exec("UPDATE TBL_CLIENTE SET CPF = '123.456.789-09', FONE1 = '(41) 9999-0000', INSCEST = 'ISENTO' "
             "WHERE CODIGO = 1");
        workshop::writeCustomerAddress(1);
        // Contact 2 becomes a company with a full address, used as company drawee and as second
        // guarantor.
        exec("UPDATE TBL_CLIENTE SET CGC = '22.333.444/0001-55', INSCEST = '987.654', ENDERECO = 'AV B 200', "
             "BAIRRO = 'REBOUCAS', CIDADE = 'CURITIBA', ESTADO = 'PR', CEP = '80200-000' WHERE CODIGO = 2");
        // Contact 3 needs only a CPF, as it serves as guarantor and as a person beneficiary.
        exec("UPDATE TBL_CLIENTE SET CPF = '987.654.321-00' WHERE CODIGO = 3");
        // Contact 4 is a company whose number, registration and address differ from all the
        // others, so its data on a page can only come from the beneficiary.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CGC, INSCEST, "
             "ENDERECO, BAIRRO, CIDADE, ESTADO, FONE1) VALUES (4, 'MECANICA SUL LTDA', 'MECANICA SUL', 1, "
             "'J', "
             "'33.444.555/0001-66', '555.666', 'RUA C 30', 'AMERICA', 'JOINVILLE', 'SC', '(47) 3000-1000')");
    }
    void TearDown() override {
        // The clock is global; without the reset, later tests in the same run would still see the
        // fixed date.
        os::Clock::reset();
        // Objects marked with deleteLater are destroyed only when their DeferredDelete event is
        // delivered. Sending it explicitly removes the report forms before the base fixture is
        // torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TituloTest::TearDown();
    }

    // Encodes a plain 129 by 92 image as BMP in memory, so the fixture needs no image file on
    // disk. The buffer has to be open for writing before the image is saved into it.
    static QByteArray ImpTitLogo() {
        QImage logo(129, 92, QImage::Format_RGB32);
        logo.fill(QColor(30, 90, 160));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "BMP");
        return bytes;
    }

    // What the preview showed: each page's texts in order, its images, and the report globals.
    struct Impresso {
        // paginas and imagens run in parallel: entry i of each describes page i.
        std::vector<QStringList> paginas;
        std::vector<int> imagens;
        // Shared ownership keeps the pages alive after the preview has closed, so positions and
        // rectangles can still be examined.
        std::shared_ptr<const report::PageList> pages;
        // The value of Impressao_NP while the preview was open.
        QString np;
        // Joins the texts of all pages in page order, for checks that do not care where a page
        // ends.
        QStringList todos() const {
            QStringList r;
            for (const QStringList& p : paginas)
                r << p;
            return r;
        }
    };
    // Runs `acao`, which opens a print preview, and reads the preview.
    Impresso preview(const std::function<void()>& acao) {
        // Filled by the callback through a reference. If no preview opens it stays empty, and the
        // page count asserted by the callers is then zero.
        Impresso s;
        ModalScript modal;
        // The callback runs while acao() is still blocked in the modal preview. Everything needed
        // is taken from the form here, because it may be gone once acao() returns.
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            s.pages = p->pages();
            s.np = Impressao_NP;
            for (int i = 0; i < s.pages->pageCount(); ++i) {
                QStringList textos;
                int imagens = 0;
                for (const auto& item : s.pages->page(i).items) {
                    if (item.kind == report::DisplayItem::Kind::Text) textos << item.text;
                    if (item.kind == report::DisplayItem::Kind::Image) ++imagens;
                }
                s.paginas.push_back(textos);
                s.imagens.push_back(imagens);
            }
            // Closing the preview is what lets acao() return.
            QTest::keyClick(p, Qt::Key_Escape);
        });
        acao();
        // Destroys forms waiting for deletion now, so that a following preview in the same test
        // does not meet the previous ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return s;
    }
    // A click on the print button and on the menu entry `entrada`.
    Impresso imprime(TFCadDuplicata* f, const QString& entrada) {
        // The menu is only offered if the editor could save, so its visibility is checked before
        // an entry is searched.
        click(f->spImprimir);
        EXPECT_TRUE(f->pmImprimir->isVisible());
        QAction* alvo = nullptr;
        for (QAction* a : f->pmImprimir->actions())
            if (a->text() == entrada) alvo = a;
        EXPECT_NE(alvo, nullptr) << entrada.toStdString();
        // An expectation does not stop the function, so the missing entry has to end it here; the
        // code below needs a real action to find the click position.
        if (!alvo) return {};
        // Triggering the entry opens the modal preview, so the click itself is the action passed
        // to preview(). It falls on the centre of the entry's rectangle inside the menu.
        return preview([&] {
            QTest::mouseClick(f->pmImprimir, Qt::LeftButton, {},
                              f->pmImprimir->actionGeometry(alvo).center());
        });
    }
    // Keeps an image of the first page in the build directory for inspection by eye. It reads page
    // 0 without a check, so callers assert the page count first.
    static void guarda(const Impresso& s, const char* nome) {
        QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
        EXPECT_TRUE(report::PageRenderer::image(s.pages->page(0), 110)
                        .save(QString(VELK_BINARY_DIR "/test-artifacts/") + nome));
    }
    // The `n` texts that are not empty after the first `rotulo`.
    static QStringList apos(const QStringList& textos, const QString& rotulo, int n = 1) {
        // Starts after the first text equal to the caption and skips empty ones. An unknown
        // caption gives index -1, so i starts at 0 and the condition i > 0 ends the loop at once
        // with an empty list. Captions and values alternate, so asking for 3 texts after "CNPJ:"
        // returns the number, the next caption and its value.
        QStringList out;
        for (qsizetype i = textos.indexOf(rotulo) + 1; i > 0 && i < textos.size() && out.size() < n; ++i)
            if (!textos[i].isEmpty()) out << textos[i];
        return out;
    }
    // Counts whole texts, not parts of them. "DUPLICATA" is therefore the heading alone and gives
    // the number of copies, while "NF-FATF/ DUPLICATA - Valor" does not count.
    static qsizetype vezes(const QStringList& textos, const QString& texto) { return textos.count(texto); }
    // The first drawn text equal to `texto` on page `pagina`.
    static QRectF onde(const Impresso& s, const QString& texto, int pagina = 0) {
        // A text that is not found gives a null rectangle, which callers can test with isNull().
        for (const TextAt& t : textsOnPage(*s.pages, pagina))
            if (t.text == texto) return t.rect;
        return {};
    }
    // The left edge of the rightmost text equal to `texto` on the first page (mm on the page).
    static qreal maisADireita(const Impresso& s, const QString& texto) {
        // Stays at -1 if the text is absent, which fails a check for a minimum distance but would
        // pass one for a maximum; a caller interested in both needs both bounds.
        qreal x = -1;
        for (const TextAt& t : textsOnPage(*s.pages, 0))
            if (t.text == texto) x = std::max(x, t.rect.left());
        return x;
    }
    // Sets the kind of issuer and the contact behind it. A chemitente of 0 is written as NULL. The
    // first arg() fills %1 and %2 together and the second fills %3.
    void beneficiario(int codigo, const QString& tipoEmissao, int chemitente) {
        exec(QString("UPDATE TBL_DUPLICATAS SET TIPO_EMISSAO = '%1', CHEMITENTE = %2 WHERE CODIGO = %3")
                 .arg(tipoEmissao, chemitente ? QString::number(chemitente) : "NULL")
                 .arg(codigo));
    }

    // As a member it is constructed with the fixture, before SetUp clears the global.
    ScopedValue<QString> ImpTitNp{Impressao_NP};
    ReportDialogs dialogs;
};

// The acceptance clause of a mercantile bill, with the company's name joined in. It is one drawn
// text, so the name inside it is not counted by vezes() as another occurrence of the name.
const QString kImpTitAceiteM = QString::fromUtf8("Reconheço(emos) a exatidão desta DUPLICATA DE VENDA "
                                                 "MERCANTIL na importância acima que pagarei(emos) à ") +
                               workshop::kNome + " ou a sua ordem na praça e vencimento acima indicados.";

} // namespace

// ---- the texts ---------------------------------------------------------------------------------

TEST(ImpTitTextos, DueDatesAndPromisesInWords) {
    // The day is written without a leading zero, and an invalid date gives an empty text instead
    // of a broken sentence.
    EXPECT_EQ(imp_titulo::dataPorExtenso(QDate(2025, 3, 15)), QString::fromUtf8("15 de Março de 2025"));
    EXPECT_EQ(imp_titulo::dataPorExtenso(QDate(2025, 3, 1)), QString::fromUtf8("1 de Março de 2025"));
    EXPECT_EQ(imp_titulo::dataPorExtenso(QDate()), "");
    DadosTitulo t;
    // The stored text uses a comma and a single decimal; it must print with two, as "R$
    // 1.234.567,80".
    t.valor = *db::Money::fromStoredText("1234567,8");
    t.vencimento = QDate(2025, 3, 1);
    t.numOrdem = "7 - 1/1";
    t.sacado = {"SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA",
                "RUA A",
                "BATEL",
                "CURITIBA",
                "PR",
                "80000-000",
                "",
                "123",
                "",
                "",
                "F"};
    ScriptedPrompter prompter;
    // The amount is too large for the words, so textosNota raises this message and goes on; the
    // words then come out as "()", while the figures stay complete.
    prompter.expect("O valor está fora do intervalo permitido.");
    const TextosNota n =
        imp_titulo::textosNota(t, QDate(2026, 12, 13), QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(n.valor, "R$ 1.234.567,80");
    EXPECT_EQ(n.quantia, QString::fromUtf8("()  EM MOEDA CORRENTE DESTE PAÍS"));
    // The comparison is exact, spaces included: two after the day and two before the closing
    // bracket belong to the expected text.
    EXPECT_EQ(n.aos, QString::fromUtf8("( Um  dias do mês de Março do ano de Dois Mil e Vinte e Cinco  )"));
    EXPECT_EQ(n.endereco, "RUA A, BATEL  CURITIBA-PR CEP:80000-000");
    // This is the date passed as second argument, the day of printing, and not the due date.
    EXPECT_EQ(n.dataEmissao, "13 de Dezembro de 2026");
    EXPECT_EQ(n.avalista1, "CPF/CNPJ: ");
    // a due day whose words end the group: no blank after the year 2000
    t.valor = *db::Money::fromStoredText("10");
    t.vencimento = QDate(2000, 1, 20);
    // No message is expected this time because the amount of 10 can be put into words.
    EXPECT_EQ(imp_titulo::textosNota(t, QDate(2026, 12, 13), QLocale()).aos,
              QString::fromUtf8("( Vinte  dias do mês de Janeiro do ano de Dois Mil )"));
}

// ---- trade bills -------------------------------------------------------------------------------

// From the editor, as a user: the print button saves the change first, the menu prints one copy with the
// company as issuer beside its logo and a person drawee; two copies share one page with one cut line.
TEST_F(ImpTitTest, ATradeBillPrintsTheCompanyAndAPersonDraweeInOneOrTwoCopies) {
    titulo(7, "D", "1500.25", "2025-01-10");
    // The discount and its limit date are needed for the "2,5%" line; they are set by SQL on the
    // finished title.
    exec("UPDATE TBL_DUPLICATAS SET DESCONTO = 2.5, DT_PAG_ATE = '2025-01-05' WHERE CODIGO = 7");
    TFCadDuplicata* f = openEditor<TFCadDuplicata>(false, 7);
    EXPECT_TRUE(f->spImprimir->isEnabled());
    ctrl(f, Qt::Key_E);
    // The change is left unsaved on purpose. It must reach both the table and the printed page
    // through the print button alone.
    input::retype(input<QLineEdit>(f, "DESCRICAO"), "PAGAR NO BANCO");
    const Impresso s = imprime(f, "Duplicata (1 via)");
    EXPECT_EQ(rows("select DESCRICAO from TBL_DUPLICATAS where CODIGO = 7"), QStringList{"PAGAR NO BANCO"});
    ASSERT_EQ(s.paginas.size(), 1u);
    const QStringList& p = s.paginas[0];
    // A single bill leaves the global empty, whereas notes and the print of a whole group set it
    // to "NP".
    EXPECT_EQ(s.np, "");
    EXPECT_EQ(vezes(p, "DUPLICATA"), 1);
    EXPECT_EQ(vezes(p, "Destaque aqui"), 0);
    EXPECT_EQ(s.imagens[0], 1) << "the company's logo";
    EXPECT_TRUE(p.contains(workshop::kNome));
    // Three texts are requested so that the registration is tied to its caption and not merely
    // present somewhere on the page.
    EXPECT_EQ(apos(p, "CNPJ:", 3), (QStringList{workshop::kCnpj, "Insc.Estadual:", workshop::kInscEst}));
    EXPECT_TRUE(p.contains("Mun. " + workshop::kCidade + " - Est. " + workshop::kUf));
    EXPECT_TRUE(p.contains(workshop::kEndereco + " - " + workshop::kBairro + " / " + workshop::kCidade +
                           " - " + workshop::kUf + " / Fone: " + workshop::kFone1));
    EXPECT_TRUE(p.contains(QString::fromUtf8("Data de Emissão: 13/12/2026")));
    EXPECT_EQ(apos(p, "NF-FATF/ DUPLICATA - Valor"), QStringList{"R$ 1.500,25"});
    EXPECT_EQ(apos(p, QString::fromUtf8("NF Fatura nº")), QStringList{"7"});
    EXPECT_EQ(apos(p, QString::fromUtf8("Duplicata - nº de ordem")), QStringList{"7 - 1/1"});
    EXPECT_EQ(apos(p, "Vencimento"), QStringList{"10/01/2025"});
    EXPECT_TRUE(p.contains(QString::fromUtf8("PARA USO DA INSTITUIÇÃO FINANCEIRA")));
    // The amount of the discount and its date are separate texts that follow one caption, so both
    // are read from there.
    EXPECT_EQ(apos(p, "Desconto de:", 2),
              (QStringList{"2,5%", QString::fromUtf8("p/ pagamento até: 05/01/2025")}));
    EXPECT_EQ(apos(p, QString::fromUtf8("Condições Especiais")), QStringList{"PAGAR NO BANCO"});
    EXPECT_EQ(apos(p, "Nome do Sacado:"), QStringList{"SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA"});
    EXPECT_EQ(apos(p, QString::fromUtf8("Endereço:"), 3),
              (QStringList{workshop::kRuaCliente, "Bairro:", workshop::kBairroCliente}));
    EXPECT_EQ(apos(p, QString::fromUtf8("Município:"), 5),
              (QStringList{workshop::kCidadeCliente, "Estado:", "PR", "CEP:", workshop::kCepCliente}));
    EXPECT_EQ(apos(p, QString::fromUtf8("Praça Pagamento:"), 3),
              (QStringList{"CURITIBA", "Fone:", "(41) 9999-0000"}));
    EXPECT_EQ(apos(p, "CPF:"), QStringList{"123.456.789-09"});
    // The drawee is a person: only the CPF is shown, although contact 1 has a registration stored.
    // The drawee's caption "Insc. Estadual:" has a space that the issuer's "Insc.Estadual:" lacks,
    // so the two are not confused.
    EXPECT_FALSE(p.contains("Insc. Estadual:"));
    EXPECT_FALSE(p.contains("ISENTO"));
    EXPECT_EQ(apos(p, "VALOR POR EXTENSO"),
              QStringList{"(Um Mil e Quinhentos Reais e Vinte e Cinco Centavos.)"});
    EXPECT_TRUE(p.contains(kImpTitAceiteM));
    EXPECT_TRUE(p.contains("Em  _____ /_____/_____"));
    EXPECT_TRUE(p.contains("Data do Aceite"));
    EXPECT_TRUE(p.contains("Assinatura do Sacado"));
    // the issuer turned along the left edge, left of everything else
    const QRectF girado = onde(s, "CNPJ: " + workshop::kCnpj);
    EXPECT_FALSE(girado.isNull());
    EXPECT_LT(girado.left(), onde(s, "Nome do Sacado:").left());
    // Once in the issuer block and once in the strip along the edge.
    EXPECT_EQ(vezes(p, workshop::kNome), 2);
    // the name beside the logo
    EXPECT_GT(maisADireita(s, workshop::kNome), 50);
    guarda(s, "finance_duplicata.png");

    // The same editor prints again, so this also shows that a print leaves it ready for another.
    const Impresso duas = imprime(f, "Duplicata (2 vias)");
    ASSERT_EQ(duas.paginas.size(), 1u);
    EXPECT_EQ(vezes(duas.paginas[0], "DUPLICATA"), 2);
    EXPECT_EQ(vezes(duas.paginas[0], "Destaque aqui"), 1);
    EXPECT_EQ(vezes(duas.paginas[0], "7 - 1/1"), 2);
    // The logo is drawn once per copy.
    EXPECT_EQ(duas.imagens[0], 2);
    // the cut line lies between the copies
    const auto copias = textsEqual(*duas.pages, "DUPLICATA");
    const auto corte = textsEqual(*duas.pages, "Destaque aqui");
    ASSERT_EQ(copias.size(), 2u);
    ASSERT_EQ(corte.size(), 1u);
    EXPECT_GT(corte[0].rect.top(), copias[0].rect.top());
    EXPECT_LT(corte[0].rect.top(), copias[1].rect.top());
    EXPECT_EQ(prompter.pending(), 0);
}

// A company drawee shows its CNPJ and state registration; a "C" title names the contact as issuer at the
// left edge without the logo; a services bill says so; any other kind of issuer prints the company.
TEST_F(ImpTitTest, CompanyDraweeContactIssuerAndServicesBill) {
    // The last argument makes contact 2, the company, the drawee.
    titulo(8, "D", "2000.00", "2025-02-01", {}, 0, 1, 2);
    exec("UPDATE TBL_DUPLICATAS SET TIPO = 'S' WHERE CODIGO = 8");
    // Kind "C" takes the issuer from contact 4 and not from the workshop's own data.
    beneficiario(8, "C", 4);
    TFCadDuplicata* f = openEditor<TFCadDuplicata>(false, 8);
    const Impresso s = imprime(f, "Duplicata (1 via)");
    ASSERT_EQ(s.paginas.size(), 1u);
    const QStringList& p = s.paginas[0];
    EXPECT_EQ(s.imagens[0], 0) << "no logo for a contact issuer";
    // The workshop may appear nowhere as a text of its own, neither in the issuer block nor in the
    // strip.
    EXPECT_FALSE(p.contains(workshop::kNome));
    EXPECT_EQ(apos(p, "CNPJ:", 3), (QStringList{"33.444.555/0001-66", "Insc.Estadual:", "555.666"}));
    EXPECT_TRUE(p.contains("Mun. JOINVILLE - Est. SC"));
    EXPECT_TRUE(p.contains("RUA C 30 - AMERICA / JOINVILLE - SC / Fone: (47) 3000-1000"));
    // Together the two limits place the name between 15 and 25 mm, against more than 50 mm beside
    // a logo. The lower one keeps it clear of the turned strip.
    EXPECT_LT(maisADireita(s, "MECANICA SUL LTDA"), 25) << "the issuer moves to the left edge";
    EXPECT_GT(maisADireita(s, "MECANICA SUL LTDA"), 15);
    EXPECT_TRUE(p.contains("CNPJ: 33.444.555/0001-66")) << "the turned strip";
    EXPECT_EQ(apos(p, "Nome do Sacado:"), QStringList{"OFICINA MECANICA SAO CRISTOVAO LTDA ME"});
    EXPECT_TRUE(p.contains("22.333.444/0001-55"));
    EXPECT_EQ(apos(p, "Insc. Estadual:"), QStringList{"987.654"});
    EXPECT_FALSE(p.contains("CPF:"));
    EXPECT_EQ(apos(p, "VALOR POR EXTENSO"), QStringList{"(Dois Mil Reais.)"});
    EXPECT_TRUE(p.contains(QString::fromUtf8(
        "Reconheço(emos) a exatidão desta DUPLICATA DE PRESTAÇÃO DE SERVIÇOS na importância acima que "
        "pagarei(emos) à MECANICA SUL LTDA ou a sua ordem na praça e vencimento acima indicados.")));
    // The remaining cases change the row by SQL and open the report form directly, so the editor
    // is closed first.
    f->close();
    QCoreApplication::processEvents();

    // a contact issuer that is gone leaves the issuer empty; an unknown kind prints the company
    exec("ALTER TABLE TBL_DUPLICATAS DROP CONSTRAINT FK_TBL_DUPLICATAS_EMITENTE");
    beneficiario(8, "C", 99);
    auto* vazio = createForm<TFImpDuplicata>(nullptr);
    // The code tells the report which title to print and must be set before the form opens.
    vazio->Cod_Duplicata = 8;
    const Impresso semEmitente = preview([&] { Abre_Form(vazio, 3); });
    ASSERT_EQ(semEmitente.paginas.size(), 1u);
    EXPECT_FALSE(semEmitente.paginas[0].contains("MECANICA SUL LTDA"));
    // The captions for town and state remain, joined without their values, so the page keeps its
    // form even without an issuer.
    EXPECT_TRUE(semEmitente.paginas[0].contains("Mun. - Est."));
    // Contact 4 is filled in again but must be ignored, since only kind "C" looks at it.
    beneficiario(8, "X", 4);
    auto* outro = createForm<TFImpDuplicata>(nullptr);
    outro->Cod_Duplicata = 8;
    const Impresso empresa = preview([&] { Abre_Form(outro, 3); });
    ASSERT_EQ(empresa.paginas.size(), 1u);
    EXPECT_TRUE(empresa.paginas[0].contains(workshop::kNome));
    EXPECT_EQ(empresa.imagens[0], 1);
    EXPECT_FALSE(empresa.paginas[0].contains("MECANICA SUL LTDA"));
}

// "Impressão Parcelas": a page of two copies per installment, in installment order whatever the codes.
TEST_F(ImpTitTest, TheGroupOfThreeInstallmentsPrintsThreePagesInInstallmentOrder) {
    // The installments are inserted as 3, 1, 2, so pages in order of insertion would fail. Each
    // amount is ten times the installment number, which ties the figures on a page to its place in
    // the group.
    titulo(12, "D", "30.00", "2025-03-10", "M", 50, 3);
    titulo(10, "D", "10.00", "2025-01-10", "M", 50, 1);
    titulo(11, "D", "20.00", "2025-02-10", "M", 50, 2);
    titulo(13, "D", "99.00", "2025-02-10", "M", 51, 1); // another group
    // Gives the group its numbers "50 - 1/3" to "50 - 3/3"; the title of group 51 keeps its own.
    exec("UPDATE TBL_DUPLICATAS SET NUM_ORDEM = '50 - ' || PARCELA || '/3' WHERE CH_ORIGEM = 50");
    // Opened on the second installment, to show that the button prints the whole group whichever
    // member is on screen.
    TFCadDuplicata* f = openEditor<TFCadDuplicata>(false, 11);
    ASSERT_TRUE(f->spImpressaoParcelas->isEnabled());
    const Impresso s = preview([&] { click(f->spImpressaoParcelas); });
    ASSERT_EQ(s.paginas.size(), 3u);
    EXPECT_EQ(s.np, "NP");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QStringList& p = s.paginas[static_cast<std::size_t>(i)];
        EXPECT_EQ(vezes(p, "DUPLICATA"), 2);
        EXPECT_EQ(vezes(p, "Destaque aqui"), 1);
        // On the second page i is 1, so "50 - 2/3" and "R$ 20,00" are expected, each twice because
        // a page carries two copies.
        EXPECT_EQ(vezes(p, QString("50 - %1/3").arg(i + 1)), 2);
        EXPECT_EQ(vezes(p, QString("R$ %1,00").arg((i + 1) * 10)), 2);
    }
    EXPECT_FALSE(s.todos().contains("R$ 99,00"));
    EXPECT_FALSE(s.todos().contains("Texto Rodapé"));
    guarda(s, "finance_duplicata_parcelas.png");
}

// The print button saves first: a refused save shows why and offers no print.
TEST_F(ImpTitTest, ARefusedSaveOffersNoPrint) {
    titulo(7, "D", "10.00", "2025-01-10");
    TFCadDuplicata* f = openEditor<TFCadDuplicata>(false, 7);
    ctrl(f, Qt::Key_E);
    // An empty required field makes the save that comes before printing fail.
    input::retype(input<QLineEdit>(f, "PRACA_PAGAMENTO"), "");
    prompter.expect(QString::fromUtf8("O campo \"Praça Pagamento\" é de preenchimento obrigatório!"));
    click(f->spImprimir);
    EXPECT_FALSE(f->pmImprimir->isVisible());
    // The first announcement was used up by the other button, so the message is announced again.
    // Both buttons save before they print.
    prompter.expect(QString::fromUtf8("O campo \"Praça Pagamento\" é de preenchimento obrigatório!"));
    click(f->spImpressaoParcelas);
    EXPECT_EQ(prompter.pending(), 0);
    // The table still holds the old place of payment, so the refused change was not stored in
    // part.
    EXPECT_EQ(rows("select PRACA_PAGAMENTO from TBL_DUPLICATAS where CODIGO = 7"), QStringList{"CURITIBA"});
}

// An amount beyond words is told once per title; the print goes on with empty words.
TEST_F(ImpTitTest, AnAmountBeyondWordsIsToldAndPrintsEmptyWords) {
    titulo(7, "D", "1000000.00", "2025-01-10");
    auto* f = createForm<TFImpDuplicata>(nullptr);
    f->Cod_Duplicata = 7;
    f->Duas_Vias = true;
    // Announced once although two copies are printed: the words are made per title and then drawn
    // on each copy.
    prompter.expect("O valor está fora do intervalo permitido.");
    const Impresso s = preview([&] { Abre_Form(f, 3); });
    ASSERT_EQ(s.paginas.size(), 1u);
    // The empty words appear as a bare pair of brackets on both copies, while the amount in
    // figures is unaffected.
    EXPECT_EQ(vezes(s.paginas[0], "()"), 2);
    EXPECT_EQ(vezes(s.paginas[0], "R$ 1.000.000,00"), 2);
    EXPECT_EQ(prompter.pending(), 0);
}

// ---- promissory notes --------------------------------------------------------------------------

// A note due on 1 March 2025 from the editor: the dates and the amount in words, the maker, the company
// as beneficiary, the guarantors' strip; one, two or three notes with their cut lines.
TEST_F(ImpTitTest, ANoteDueOnTheFirstOfMarchInOneTwoOrThreeCopies) {
    titulo(20, "N", "2000.00", "2025-03-01");
    // Adds a company as second guarantor. The first one is contact 3, whose CPF is expected in the
    // strip further down.
    exec("UPDATE TBL_DUPLICATAS SET CH_COD_AVALISTA2 = 2 WHERE CODIGO = 20");
    TFCadDuplicata* f = openEditor<TFCadNotapromissoria>(false, 20);
    QStringList entradas;
    // The menu is read without opening it, to check that a note offers its own entries, with a
    // third copy that the bill lacks in its tests.
    for (QAction* a : f->pmImprimir->actions())
        entradas << a->text();
    EXPECT_EQ(entradas, (QStringList{QString::fromUtf8("Nota Promissória (1 via)"),
                                     QString::fromUtf8("Nota Promissória (2 vias)"),
                                     QString::fromUtf8("Nota Promissória (3 vias)")}));
    const Impresso s = imprime(f, QString::fromUtf8("Nota Promissória (1 via)"));
    ASSERT_EQ(s.paginas.size(), 1u);
    EXPECT_EQ(s.np, "NP");
    const QStringList& p = s.paginas[0];
    EXPECT_EQ(vezes(p, QString::fromUtf8("NOTA PROMISSÓRIA")), 1);
    // A single note carries a cut line, unlike a single bill.
    EXPECT_EQ(vezes(p, "Destaque aqui"), 1);
    EXPECT_TRUE(p.contains(QString::fromUtf8("Vencimento 1 de Março de 2025")));
    EXPECT_EQ(apos(p, QString::fromUtf8("NOTA PROMISSÓRIA Nº:"), 2),
              (QStringList{"20 - 1/1", "R$ 2.000,00"}));
    EXPECT_EQ(apos(p, "Ao(s)"), QStringList{QString::fromUtf8(
                                    "( Um  dias do mês de Março do ano de Dois Mil e Vinte e Cinco  )")});
    EXPECT_TRUE(p.contains(QString::fromUtf8(" pagarei por esta única via de NOTA PROMISSÓRIA")));
    // The caption is the one-letter text "a", matched as a whole, so words that contain the letter
    // do not interfere.
    EXPECT_EQ(apos(p, "a", 2), (QStringList{workshop::kNome, "CNPJ/CPF: " + workshop::kCnpj}));
    EXPECT_EQ(apos(p, QString::fromUtf8("ou à sua ordem, a quantia de ")),
              QStringList{QString::fromUtf8("(Dois Mil Reais.)  EM MOEDA CORRENTE DESTE PAÍS")});
    EXPECT_EQ(apos(p, QString::fromUtf8("Pagável em:")), QStringList{"CURITIBA"});
    // The maker of the note is the title's drawee, here a person, hence the caption "CPF:".
    EXPECT_EQ(apos(p, "Emitente:", 3),
              (QStringList{"SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA", "CPF:", "123.456.789-09"}));
    EXPECT_EQ(apos(p, QString::fromUtf8("Endereço:")),
              QStringList{workshop::kRuaCliente + ", " + workshop::kBairroCliente + " " +
                          workshop::kCidadeCliente + "-PR CEP:" + workshop::kCepCliente});
    EXPECT_TRUE(p.contains("13 de Dezembro de 2026"));
    EXPECT_EQ(vezes(p, "SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA"), 2)
        << "the maker, and again under the signature";
    // the strip: guarantor 1 a person, guarantor 2 a company; no names
    EXPECT_TRUE(p.contains(QString::fromUtf8("REPÚBLICA FEDERATIVA DO BRASIL")));
    EXPECT_TRUE(p.contains("AVALISTA(S)"));
    EXPECT_TRUE(p.contains("CPF/CNPJ: 987.654.321-00"));
    EXPECT_TRUE(p.contains("CPF/CNPJ: 22.333.444/0001-55"));
    // The guarantors are identified by their document alone, so the names of contacts 2 and 3 must
    // not be found.
    EXPECT_FALSE(p.contains("COSTA"));
    EXPECT_FALSE(p.contains("OFICINA MECANICA SAO CRISTOVAO LTDA ME"));
    guarda(s, "finance_nota_promissoria.png");

    const Impresso duas = imprime(f, QString::fromUtf8("Nota Promissória (2 vias)"));
    ASSERT_EQ(duas.paginas.size(), 1u);
    EXPECT_EQ(vezes(duas.paginas[0], QString::fromUtf8("NOTA PROMISSÓRIA")), 2);
    EXPECT_EQ(vezes(duas.paginas[0], "Destaque aqui"), 1);
    const auto notas = textsEqual(*duas.pages, QString::fromUtf8("NOTA PROMISSÓRIA"));
    const auto corte = textsEqual(*duas.pages, "Destaque aqui");
    ASSERT_EQ(notas.size(), 2u);
    ASSERT_EQ(corte.size(), 1u);
    // One line between two notes: below the heading of the upper and above the heading of the
    // lower.
    EXPECT_GT(corte[0].rect.top(), notas[0].rect.top());
    EXPECT_LT(corte[0].rect.top(), notas[1].rect.top());

    const Impresso tres = imprime(f, QString::fromUtf8("Nota Promissória (3 vias)"));
    ASSERT_EQ(tres.paginas.size(), 1u);
    EXPECT_EQ(vezes(tres.paginas[0], QString::fromUtf8("NOTA PROMISSÓRIA")), 3);
    // Three notes of one title need two lines, one in each gap.
    EXPECT_EQ(vezes(tres.paginas[0], "Destaque aqui"), 2);
    EXPECT_EQ(prompter.pending(), 0);
}

// The note's value sits inside its box clear of the frame, the largest value a note takes as whole as a
// small one.
TEST_F(ImpTitTest, TheNotesValueStaysWholeInsideItsBoxClearOfTheFrame) {
    // Pairs a stored amount with its printed form, from the widest to the narrowest, since the
    // widest is the most likely to touch the frame.
    const struct {
        const char* valor;
        const char* impresso;
    } casos[] = {{"9999999.99", "R$ 9.999.999,99"},
                 {"999999.99", "R$ 999.999,99"},
                 {"123456.78", "R$ 123.456,78"},
                 {"0.50", "R$ 0,50"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.impresso);
        // Each pass uses code 40 again, so the previous title has to be removed first.
        exec("DELETE FROM TBL_DUPLICATAS");
        titulo(40, "N", c.valor, "2025-03-01");
        auto* f = createForm<TFImpNotapromissoria>(nullptr);
        // The limit is read off the length of the text: "9999999.99" has 10 characters and raises
        // the message, "999999.99" has 9 and does not.
        f->Cod_Duplicata = 40;
        // beyond the words, as a bill's amount
        if (QString(c.valor).size() > 9) prompter.expect("O valor está fora do intervalo permitido.");
        const Impresso s = preview([&] { Abre_Form(f, 3); });
        ASSERT_EQ(s.paginas.size(), 1u);
        const report::DisplayItem* valor = nullptr;
        for (const auto& item : s.pages->page(0).items)
            if (item.kind == report::DisplayItem::Kind::Text && item.text == c.impresso) valor = &item;
        ASSERT_NE(valor, nullptr);
        // Measured on the ink that is really drawn, because the item's own rectangle may be larger
        // than the visible figures.
        const QRectF tinta = inkOf(*valor);
        // the smallest frame around the value
        QRectF caixa;
        // Several frames can enclose the value, the note's outer one among them. Taking the
        // narrowest rectangle that contains the centre of the ink finds the innermost box.
        for (const auto& item : s.pages->page(0).items)
            if (item.kind == report::DisplayItem::Kind::Rectangle && item.rect.contains(tinta.center()) &&
                (caixa.isNull() || item.rect.width() < caixa.width()))
                caixa = item.rect;
        ASSERT_FALSE(caixa.isNull());
        EXPECT_LT(caixa.width(), 60) << "the value's own box";
        // At least 1 mm must remain at the sides and half a millimetre above and below.
        EXPECT_GE(tinta.left() - caixa.left(), 1.0);
        EXPECT_GE(caixa.right() - tinta.right(), 1.0);
        EXPECT_GE(tinta.top() - caixa.top(), 0.5);
        EXPECT_GE(caixa.bottom() - tinta.bottom(), 0.5);
    }
}

// The note's own number for a six-digit invoice ("123456 - 12/12") prints whole beside its caption, on a
// single note and on a group's notes three a page.
TEST_F(ImpTitTest, TheNotesOwnNumberStaysWholeSingleAndThreeAPage) {
    // Gives codes 41, 42 and 52 for installments 1, 2 and 12. The last has the longest number and
    // the gap in the sequence does no harm.
    for (int parcela : {1, 2, 12})
        titulo(40 + parcela, "N", "999999.99", "2025-04-01", "M", 123456, parcela);
    exec("UPDATE TBL_DUPLICATAS SET NUM_ORDEM = '123456 - ' || PARCELA || '/12' WHERE CH_ORIGEM = 123456");
    auto* f = createForm<TFImpNotapromissoria>(nullptr);
    // Code 52 is installment 12, the longest number, alone on its page.
    f->Cod_Duplicata = 52;
    const Impresso uma = preview([&] { Abre_Form(f, 3); });
    ASSERT_EQ(uma.paginas.size(), 1u);
    EXPECT_TRUE(uma.paginas[0].contains("123456 - 12/12"));
    // The same notes as a group: opened on the first, printed three on one page.
    TFCadDuplicata* e = openEditor<TFCadNotapromissoria>(false, 41);
    const Impresso grupo = preview([&] { click(e->spImpressaoParcelas); });
    ASSERT_EQ(grupo.paginas.size(), 1u);
    // Each number is matched as a whole text, so a clipped or split one would not count.
    for (const char* numero : {"123456 - 1/12", "123456 - 2/12", "123456 - 12/12"})
        EXPECT_EQ(vezes(grupo.paginas[0], numero), 1) << numero;
    EXPECT_EQ(vezes(grupo.paginas[0], "R$ 999.999,99"), 3);
    guarda(grupo, "finance_notas_numero_longo.png");
}

// A contact as beneficiary names its CPF or CNPJ; a guarantor not found leaves its value empty.
TEST_F(ImpTitTest, NoteBeneficiaryContactsAndMissingGuarantors) {
    titulo(21, "N", "0.50", "2025-03-15", {}, 0, 1, 2);
    // Guarantor 98 does not exist, so the foreign key must be dropped before the title can point
    // to it.
    exec("ALTER TABLE TBL_DUPLICATAS DROP CONSTRAINT FK_TBL_DUPLICATAS_AVALISTA1");
    exec("UPDATE TBL_DUPLICATAS SET CH_COD_AVALISTA1 = 98 WHERE CODIGO = 21");
    // One person and one company, because the caption before the number depends on which it is.
    // The workshop as beneficiary uses the joint "CNPJ/CPF:" instead.
    const struct {
        int contato;
        const char* nome;
        const char* documento;
    } casos[] = {{3, "COSTA", "CPF: 987.654.321-00"}, {4, "MECANICA SUL LTDA", "CNPJ: 33.444.555/0001-66"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the beneficiary changes between passes; the title, its drawee and its guarantors
        // stay as they are.
        beneficiario(21, "C", c.contato);
        auto* f = createForm<TFImpNotapromissoria>(nullptr);
        f->Cod_Duplicata = 21;
        const Impresso s = preview([&] { Abre_Form(f, 3); });
        ASSERT_EQ(s.paginas.size(), 1u);
        const QStringList& p = s.paginas[0];
        EXPECT_EQ(apos(p, "a", 2), (QStringList{c.nome, c.documento}));
        EXPECT_EQ(apos(p, "Emitente:", 3),
                  (QStringList{"OFICINA MECANICA SAO CRISTOVAO LTDA ME", "CNPJ:", "22.333.444/0001-55"}));
        EXPECT_TRUE(p.contains(QString::fromUtf8("Vencimento 15 de Março de 2025")));
        EXPECT_TRUE(p.contains(
            QString::fromUtf8("( Quinze  dias do mês de Março do ano de Dois Mil e Vinte e Cinco  )")));
        EXPECT_TRUE(p.contains(QString::fromUtf8("(Cinquenta Centavos.)  EM MOEDA CORRENTE DESTE PAÍS")));
        // With no value the caption is the whole text, trailing space included, so it is counted
        // twice, once for each guarantor.
        EXPECT_EQ(vezes(p, "CPF/CNPJ: "), 2) << "neither guarantor found";
    }
}

// "Impressão Parcelas" of a note: one note and its cut line per installment, three a page, in order.
TEST_F(ImpTitTest, TheNotesOfAGroupPrintThreeAPageInInstallmentOrder) {
    // The rows are inserted out of order. Installment 3, for example, gets code 33, the amount
    // 300.00 and the due date 2025-04-03.
    for (int parcela : {4, 2, 1, 3})
        titulo(30 + parcela, "N", QString::number(parcela * 100) + ".00",
               "2025-04-0" + QString::number(parcela), "M", 60, parcela);
    TFCadDuplicata* f = openEditor<TFCadNotapromissoria>(false, 33);
    const Impresso s = preview([&] { click(f->spImpressaoParcelas); });
    ASSERT_EQ(s.paginas.size(), 2u);
    EXPECT_EQ(s.np, "NP");
    EXPECT_EQ(vezes(s.paginas[0], QString::fromUtf8("NOTA PROMISSÓRIA")), 3);
    // In a group each note has its own line, the last on the page included, so three notes give
    // three lines where three copies of one note give two.
    EXPECT_EQ(vezes(s.paginas[0], "Destaque aqui"), 3);
    EXPECT_EQ(vezes(s.paginas[1], QString::fromUtf8("NOTA PROMISSÓRIA")), 1);
    QStringList valores;
    // Collects every printed amount across both pages. Four values in rising order prove the
    // sequence and that each installment prints once.
    for (const QString& t : s.todos())
        if (t.startsWith("R$ ")) valores << t;
    EXPECT_EQ(valores, (QStringList{"R$ 100,00", "R$ 200,00", "R$ 300,00", "R$ 400,00"}));
    guarda(s, "finance_notas_parcelas.png");
}

// On a wider page the frames widen and the right-hand items move by the difference; a shorter page
// still takes two bills or three notes.
TEST_F(ImpTitTest, AWiderPageWidensTheFramesAndALetterPageKeepsItsCopies) {
    titulo(7, "D", "10.00", "2025-01-10");
    titulo(20, "N", "10.00", "2025-01-10");
    // Returns the widths of the first page's rectangles in rising order, so the widest frame is
    // the last element whatever the order of drawing.
    auto larguras = [](const Impresso& s) {
        std::vector<qreal> r;
        for (const auto& item : s.pages->page(0).items)
            if (item.kind == report::DisplayItem::Kind::Rectangle) r.push_back(item.rect.width());
        std::sort(r.begin(), r.end());
        return r;
    };
    std::vector<qreal> a4, carta;
    qreal tituloA4 = 0;
    // The default page must come first, since the second pass compares its heading with the
    // position remembered from it.
    for (const bool letra : {false, true}) {
        auto* f = createForm<TFImpDuplicata>(nullptr);
        f->Cod_Duplicata = 7;
        f->Duas_Vias = true;
        // The paper is changed before the form opens, so the layout is made for the new size.
        if (letra) f->Qr.pageSetup().setPaperSize(216, 279);
        const Impresso s = preview([&] { Abre_Form(f, 3); });
        ASSERT_EQ(s.paginas.size(), 1u);
        EXPECT_EQ(vezes(s.paginas[0], "DUPLICATA"), 2);
        (letra ? carta : a4) = larguras(s);
        if (!letra)
            tituloA4 = maisADireita(s, "DUPLICATA");
        else
            EXPECT_NEAR(maisADireita(s, "DUPLICATA") - tituloA4, 6, 0.01);
    }
    // The wider page may change widths only; the number of frames has to stay the same.
    ASSERT_EQ(a4.size(), carta.size());
    ASSERT_FALSE(a4.empty());
    // An A4 page is 210 mm wide and its frame 180 mm. The other page has 216 mm, so the frame
    // grows by the same 6 mm to 186 and the heading moves right by 6.
    EXPECT_NEAR(a4.back(), 180, 0.01) << "the copy's frame";
    EXPECT_NEAR(carta.back(), 186, 0.01);

    auto* n = createForm<TFImpNotapromissoria>(nullptr);
    n->Cod_Duplicata = 20;
    n->Vias = 3;
    // 279 mm is 18 mm shorter than A4, and three notes still have to fit on the one page.
    n->Qr.pageSetup().setPaperSize(216, 279);
    const Impresso notas = preview([&] { Abre_Form(n, 3); });
    ASSERT_EQ(notas.paginas.size(), 1u);
    EXPECT_EQ(vezes(notas.paginas[0], QString::fromUtf8("NOTA PROMISSÓRIA")), 3);
}

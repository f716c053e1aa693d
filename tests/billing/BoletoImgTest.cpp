/*
 * Follows a bank slip from its barcode pattern and its texts to the printed page, the preview, the
 * PDF and the dot matrix file. The first tests call the encoders and text builders directly; the
 * others store slip 12345678 in the database and print it through the print form alone, through
 * the editor's print button or through Abre_Form. The global Arquivo_PDF decides whether the
 * preview offers to save a PDF, so the fixture clears it around each test. Scripts for modal
 * windows and expected messages must be set up before the action that raises them, because that
 * action does not return until its window is closed.
 */
#include "AvisoBoletos.h"
#include "BillingSlips.h"
#include "BoletoImgTextos.h"
#include "BoletoImgU.h"
#include "BorderoItensTextos.h"
#include "CadBoletoU.h"
#include "Clock.h"
#include "CodigoBarrasI25.h"
#include "ConfiguracaoU.h"
#include "DbMemo.h"
#include "DisplayItem.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisRelatorioU.h"
#include "ImpMatricialDocumentosU.h"
#include "ImpMatricialU.h"
#include "Label.h"
#include "LayoutUnits.h"
#include "MainFixture.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "PageRenderer.h"
#include "PreviewMatricialU.h"
#include "PreviewU.h"
#include "RealWorkshop.h"
#include "RegistraBoletosU.h"
#include "ReportPages.h"
#include "TempDir.h"
#include "WindowInput.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

// The place of payment expected on a slip whose configuration gives none.
const QString kBpPagavel = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";

// The start and stop around 22 digit pairs of 4 wide and 6 narrow elements each.
TEST(BpCodigoBarras, PatternsAndWidths) {
    // Width of this symbol: a wide element counts 3 units and a narrow one 1, so a pair takes 4*3
    // + 6 = 18. With 4 for the start and 3 + 1 + 1 for the stop, 22 pairs give 4 + 396 + 5 = 405.
    const QString barras44 = "34193448300000150001091234567841234123456000";
    const struct {
        QString digitos;
        QString padrao; // empty: not checked
        int largura;
        // The length of the pattern, one character per element. For a refused text it is 4, the
        // length of the word "Erro" itself.
        int elementos;
    } casos[] = {
        {barras44, {}, 405, 4 + 22 * 10 + 3},
        {"", "0000100", 9, 7},
        {"12", "0000" + QString("1001000011") + "100", 4 + 18 + 5, 17},
        // An odd count takes a leading zero: "0123" is the pairs 01 and 23.
        {"123", "0000" + QString("0100101001") + QString("0111000010") + "100", 4 + 36 + 5, 27},
        {"12A4", "Erro", 0, 4},
        {"1 2", "Erro", 0, 4},
    };
    // In "12" the bars carry the 1 (10001) and the spaces the 2 (01001); taken in turn they give
    // 1001000011, the middle of the expected pattern.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitos.toStdString());
        const QString padrao = CodificarI25(c.digitos);
        if (!c.padrao.isEmpty()) EXPECT_EQ(padrao, c.padrao);
        EXPECT_EQ(padrao.size(), c.elementos);
        const BarrasI25 img = ImagemCodigoBarras(c.digitos);
        EXPECT_EQ(img.largura, c.largura);
        if (c.padrao == "Erro") {
            EXPECT_EQ(img.texto, "Erro");
            EXPECT_TRUE(img.barras.isEmpty());
            // A refused text has no bars, and the checks below read the last one.
            continue;
        }
        EXPECT_TRUE(img.texto.isEmpty());
        // Bars at the even elements, 50 units high, never touching, ending with the stop's last bar.
        EXPECT_EQ(img.barras.size(), (padrao.size() + 1) / 2);
        // QRect::right() is one less than the real edge, so right() + 1 is where the bar ends. The
        // next bar must begin beyond that, which leaves at least one light unit between them.
        for (int i = 1; i < img.barras.size(); ++i)
            EXPECT_GT(img.barras[i].left(), img.barras[i - 1].right() + 1);
        for (const QRect& r : img.barras)
            EXPECT_EQ(r.height(), 50);
        EXPECT_EQ(img.barras.last().right() + 1, img.largura);
    }
    EXPECT_EQ(CodificarI25("3"), CodificarI25("03"));
    // One unit is 1/96 inch: 405 * 25.4 / 96 = 107.16 mm wide and 50 * 25.4 / 96 = 13.23 mm high.
    EXPECT_NEAR(ImagemCodigoBarras(barras44).larguraMm(), 107.16, 0.01);
    EXPECT_NEAR(ImagemCodigoBarras(barras44).alturaMm(), 13.23, 0.01);
}

// One trailing separator of either kind is replaced by a single forward slash, and the backslashes
// inside the folder stay. An empty folder gives an empty path instead of a file at the root.
TEST(BpCodigoBarras, LogoFileOfTheImageFolder) {
    const struct {
        QString pasta, arquivo;
    } casos[] = {
        {"C:\\imagens", "C:\\imagens/237.jpg"},
        {"C:\\imagens\\", "C:\\imagens/237.jpg"},
        {"C:/imagens/", "C:/imagens/237.jpg"},
        {"/srv/logos", "/srv/logos/237.jpg"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TfrmBoletoImg::Arquivo_Logo_Banco(c.pasta, "237"), c.arquivo) << c.pasta.toStdString();
}

// The slip as the print reads it: bank 341, 150,00 due 2010-01-15, a payer with CPF.
DadosBoleto bpDados(const QString& banco = "341") {
    DadosBoleto d;
    d.numBanco = banco;
    d.agencia = "1234";
    d.contaCorrente = "12345";
    d.digitoConta = "6";
    d.carteira = "109";
    d.cedente = "OFICINA MODELO LTDA";
    d.codCedente = "12345";
    // The slip's code becomes its number at the bank: with carteira 109 it prints as
    // 109/12345678-4.
    d.codigo = 12345678;
    d.dataDoc = QDate(2010, 1, 5);
    d.dataVenc = QDate(2010, 1, 15);
    d.numDoc = "777";
    d.total = db::Money::fromInt(150);
    d.nome = "MARIA D'ÁVILA";
    d.endereco = "RUA A, 10";
    d.bairro = "CENTRO";
    d.cep = "13010-000";
    d.cidade = "CAMPINAS";
    d.estado = "SP";
    // CPF and CGC are both filled in, so the type alone decides which one prints: "F" takes the
    // CPF, "J" the CGC.
    d.tipoPessoa = "F";
    d.cpf = "111.444.777-35";
    d.cgc = "11.222.333/0001-44";
    return d;
}

TEST(BpTextosBoleto, TheTextsOfTheSlipFromItsGeneration) {
    TGeradorBoleto g;
    DadosBoleto d = bpDados();
    d.aceite = "N";
    d.especieDoc = "DM";
    d.porcMulta = db::Money::fromInt(2);
    // 33 thousandths, 0.033, which the instruction shows with two decimals as 0,03%.
    d.porcJuro = db::Money::fromScaled(33, -3);
    d.observacao = "NAO RECEBER APOS 30 DIAS\r\nREFERENTE A O.S. 7";
    const TextosBoletoImg t = TextosBoletoImg::Monta(g, d, QDate(2010, 1, 6));
    EXPECT_EQ(t.linhaDigitavel, "34191.09123 34567.841233 41234.560005 3 44830000015000");
    // The parts in order: 3419, the check digit 3, the due factor 4483, the amount 0000015000,
    // then 109, 12345678 with its digit 4, agency 1234, account 12345 with its digit 6, and 000.
    EXPECT_EQ(t.codigoBarras, "34193448300000150001091234567841234123456000");
    EXPECT_EQ(t.codigoBancoComDigito, "341-7");
    EXPECT_EQ(t.nossoNumero, "109/12345678-4");
    EXPECT_EQ(t.agenciaCodigoCedente, "1234/12345-6");
    EXPECT_EQ(t.valor, "150,00");
    EXPECT_EQ(t.vencimento, "15/01/2010");
    EXPECT_EQ(t.dataDocumento, "05/01/2010");
    EXPECT_EQ(t.dataProcessamento, "06/01/2010");
    EXPECT_EQ(t.localPagamento, kBpPagavel);
    EXPECT_EQ(t.especie, "R$");
    EXPECT_EQ(t.especieDoc, "DM");
    EXPECT_EQ(t.aceite, "N");
    EXPECT_EQ(t.sacado, "MARIA D'ÁVILA");
    EXPECT_EQ(t.enderecoSacado, "RUA A, 10 CENTRO");
    EXPECT_EQ(t.cepSacado, "13010-000 CAMPINAS SP");
    EXPECT_EQ(t.cpfCnpj, "111.444.777-35");
    // The whole observation is one entry, its line break kept inside it.
    EXPECT_EQ(g.Instrucoes.size(), 2);
    EXPECT_EQ(t.instrucoes, "Sr. Caixa, cobrar multa de 2,00% após o vencimento e juros de 0,03% ao dia.\n"
                            "NAO RECEBER APOS 30 DIAS\r\nREFERENTE A O.S. 7");

    // Fine and interest 0: the message alone; a company pays by its CGC.
    d.porcMulta = d.porcJuro = db::Money();
    d.tipoPessoa = "J";
    // The generator is the one already used above, so this also shows that the fine line of the
    // first run does not stay in its instructions.
    const TextosBoletoImg s = TextosBoletoImg::Monta(g, d, QDate(2010, 1, 6));
    EXPECT_EQ(s.instrucoes, "NAO RECEBER APOS 30 DIAS\r\nREFERENTE A O.S. 7");
    EXPECT_EQ(s.cpfCnpj, "11.222.333/0001-44");
    d.observacao.clear();
    EXPECT_EQ(TextosBoletoImg::Monta(g, d, QDate(2010, 1, 6)).instrucoes, "");
    // One rate above zero is enough for the fine line, which then shows the other as 0,00%.
    // Without a message it is the only entry.
    d.porcJuro = db::Money::fromScaled(1, -2);
    EXPECT_EQ(Instrucoes_Boleto(d.porcMulta, d.porcJuro, {}),
              QStringList{"Sr. Caixa, cobrar multa de 0,00% após o vencimento e juros de 0,01% ao dia."});
}

// A configured place of payment wins and an empty one becomes the common text. The last check
// reuses the generator after a slip with a place of its own, which must not carry over to the next
// slip.
TEST(BpTextosBoleto, ThePlaceOfPaymentIsTheConfigurationsOrTheCommonOneAlsoForBank748) {
    os::FixedClock relogio(QDateTime(QDate(2010, 6, 1), QTime(10, 0)));
    DadosBoleto d748 = bpDados("748");
    d748.agencia = "071001";
    d748.codCedente = "12345";
    d748.codigo = 123;
    TGeradorBoleto g;
    EXPECT_EQ(TextosBoletoImg::Monta(g, d748, QDate(2010, 6, 1)).localPagamento, kBpPagavel);
    d748.localPagamento = "NA COOPERATIVA";
    EXPECT_EQ(TextosBoletoImg::Monta(g, d748, QDate(2010, 6, 1)).localPagamento, "NA COOPERATIVA");
    EXPECT_EQ(TextosBoletoImg::Monta(g, bpDados(), QDate(2010, 6, 1)).localPagamento, kBpPagavel);
}

// The slip windows over the main window's fixture: a payer with CPF, a slip configuration of bank 341
// without place of payment and slip 12345678 of 150,00 less 10,00 plus 10,00 due 2010-01-15.
class BpBoletoImgTest : public MainTest {
protected:
    // Stores the rows that the print joins: the payer, the configuration the slip names and the
    // slip itself. The base fixture goes first, since the statements below need its database.
    void SetUp() override {
        MainTest::SetUp();
        Registra_Boletos();
        loginAs(1, 1, "A", "ADMINISTRADOR");
        workshop::writeCompany();
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CPF, CGC, "
             "ENDERECO, BAIRRO, CEP, CIDADE, ESTADO) VALUES (1, 'MARIA D''AVILA', 'MARIA', 1, 'F', "
             "'111.444.777-35', '11.222.333/0001-44', 'RUA A, 10', 'CENTRO', '13010-000', 'CAMPINAS', 'SP')");
        // The second argument is the key of the bank's row, not the bank's number: key 6 prints as
        // bank 341, and key 10, used further down, as bank 748.
        conf(1, 6, "1234", "12345", "6", "109");
        // The message is spliced into a quoted SQL literal, so this text closes the quote, appends
        // CR and LF through ascii_char and opens the quote again for its second line.
        slip(12345678, 1, "2", "1",
             "NAO RECEBER APOS 30 DIAS' || ascii_char(13) || ascii_char(10) || "
             "'REFERENTE A O.S. 7");
        Arquivo_PDF.clear();
    }
    void TearDown() override {
        Arquivo_PDF.clear();
        // Forms that a test leaves open, such as the editor of the borderô test, are deleted while
        // the base fixture is still up.
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        MainTest::TearDown();
    }
    void conf(int codigo, int banco, const QString& agencia, const QString& conta, const QString& digito,
              const QString& carteira, const QString& local = "NULL") {
        // The single-value calls of arg fill the lowest marker left, so their order matters: %1
        // (used twice), then %2; the last call fills %3 to %7 at once. The place of payment goes
        // in without quotes so that the default NULL works; a real text has to bring its own
        // quotes.
        exec(QString("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, "
                     "COD_CEDENTE, JUROS, MULTA, ACEITE, ESPECIE_DOC, AGENCIA, CONTACORRENTE, "
                     "DIGITO_CONTACORRENTE, CARTEIRA, LOCAL_PAGAMENTO) VALUES (%1, %2, 'CONF %1', 'S', "
                     "'OFICINA MODELO LTDA', '12345', 1, 2, 'N', 'DM', '%3', '%4', '%5', '%6', %7)")
                 .arg(codigo)
                 .arg(banco)
                 .arg(agencia, conta, digito, carteira, local));
    }
    void slip(int codigo, int conf, const QString& multa, const QString& juro, const QString& observacao) {
        // The value less the discount plus the addition is 150 - 10 + 10, so the slip still prints
        // 150,00. The message sits between quotes in the statement, which is what lets a caller
        // splice SQL into it.
        exec(QString(
                 "INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                 "DESCONTO, VL_ACRESCIMO, NUM_DOC, PORC_MULTA, PORC_JURO, OBSERVACAO, CHCONFBOLETO) VALUES "
                 "(%1, 1, 1, '2010-01-05', '2010-01-15', 150, 10, 10, '777', %2, %3, '%4', %5)")
                 .arg(codigo)
                 .arg(multa, juro, observacao)
                 .arg(conf));
    }
    // The print of a slip generated without preview.
    std::shared_ptr<report::PageList> gera(int codigo) {
        auto* f = createForm<TfrmBoletoImg>(nullptr);
        // The code has to be set before generate, which looks the slip up by it.
        f->Cod_Boleto = codigo;
        // The pages are held by a shared pointer and stay valid after the form is deleted.
        std::shared_ptr<report::PageList> pages = f->Qr.generate();
        delete f;
        return pages;
    }
    // "Imprimir" of an open editor; `work` runs in its one-page preview, which is closed afterwards. The
    // pages previewed.
    std::shared_ptr<const report::PageList> imprime(TFCadBoleto* f,
                                                    const std::function<void(TFPreview*)>& work = {}) {
        EXPECT_TRUE(f->spImprimir->isEnabled());
        std::shared_ptr<const report::PageList> pages;
        {
            // The inner block limits the script to this one click. It is registered before the
            // click because the modal preview holds the click until the script has closed it.
            ModalScript modal;
            modal.then([&](QDialog* w) {
                auto* p = qobject_cast<TFPreview*>(w);
                // An ASSERT in here leaves only the lambda, not the test. The pages then stay
                // null, which the check after the click reports.
                ASSERT_NE(p, nullptr);
                pages = p->pages();
                ASSERT_TRUE(pages);
                EXPECT_EQ(pages->pageCount(), 1);
                if (work) work(p);
                // Escape closes the preview and lets the click return. Whatever `work` does must
                // come before it.
                QTest::keyClick(p, Qt::Key_Escape);
            });
            QTest::mouseClick(f->spImprimir, Qt::LeftButton);
        }
        EXPECT_TRUE(pages) << "no preview";
        // No event loop runs between the steps of a test, so windows waiting for a deferred delete
        // are destroyed here, before the caller goes on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pages;
    }
    // The same, saved by the preview's "Gera Boleto PDF" as `arquivo`.
    std::shared_ptr<const report::PageList> imprimePdf(TFCadBoleto* f, const QString& arquivo) {
        // The path must be in place before the preview opens, because the PDF button shows only
        // when it is set. It is cleared afterwards so that a later print in the same test is a
        // plain one.
        Arquivo_PDF = arquivo;
        auto pages = imprime(f, [](TFPreview* p) { QTest::mouseClick(p->sb_gera_boleto, Qt::LeftButton); });
        Arquivo_PDF.clear();
        return pages;
    }
    // The instruction texts of a printed page, each with the lines the engine draws of it.
    static std::vector<std::pair<report::DisplayItem, QStringList>>
    instrucoes(const report::PageList& pages) {
        std::vector<std::pair<report::DisplayItem, QStringList>> r;
        for (const auto& item : pages.page(0).items) {
            // The instruction boxes are told from the other texts by height alone, 15 mm or more.
            // The callers assert that exactly two are found, so a change of layout that breaks
            // this rule shows up there.
            if (item.kind != report::DisplayItem::Kind::Text || item.rect.height() < 15) continue;
            QStringList linhas;
            // The lines are laid out again with the item's own font, width and flags, so the
            // result includes wrapping and not just the breaks stored in the text.
            for (const auto& l :
                 report::units::layOutLines(item.text, item.font, item.rect.width(), item.flags))
                linhas << l.text;
            r.emplace_back(item, linhas);
        }
        return r;
    }
    static QStringList textos(const report::PageList& pages) {
        QStringList r;
        for (const TextAt& t : allTexts(pages))
            r << t.text;
        return r;
    }
};

// The width one line of the text takes as the engine draws it.
double bpLarguraMm(const report::DisplayItem& t) {
    const QFontMetricsF fm(report::units::drawingFont(t.font), report::units::drawingDevice());
    // The font metrics measure in units of the drawing device; dividing by its units per
    // millimetre makes the width comparable with the item's box.
    return fm.horizontalAdvance(t.text) / report::units::kPerMm;
}

TEST_F(BpBoletoImgTest, TheSlipPrintsEveryBlockOnOneA4PageWithoutOverlaps) {
    // Fixing the day at January 6 keeps the processing date apart from the document date, January
    // 5, so that each can be looked for by itself.
    os::FixedClock relogio(QDateTime(QDate(2010, 1, 6), QTime(9, 0)));
    const auto pages = gera(12345678);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->pageCount(), 1);
    const QStringList t = textos(*pages);
    // The list is searched for whole items, not for parts of them: "N" or "109" counts only when
    // it is printed as a text of its own.
    for (const QString& esperado :
         {QString("34191.09123 34567.841233 41234.560005 3 44830000015000"),
          QString("341-7"),
          QString("MARIA D'AVILA"),
          QString("111.444.777-35"),
          kBpPagavel,
          QString("150,00"),
          QString("109/12345678-4"),
          QString("1234/12345-6"),
          QString("15/01/2010"),
          QString("06/01/2010"),
          QString("05/01/2010"),
          QString("777"),
          QString("DM"),
          QString("N"),
          QString("R$"),
          QString("109"),
          QString("RUA A, 10 CENTRO"),
          QString("13010-000 CAMPINAS SP"),
          QString("OFICINA MODELO LTDA"),
          QString("Recibo do Sacado").prepend("- "),
          QString("Ficha de Compensação").prepend("Autenticação mecânica - "),
          QString("Dados do Sacado"),
          QString("Autenticação mecânica"),
          QString("Local de Pagamento"),
          QString("Código de Baixa"),
          QString("Recebimento através do cheque núm."),
          QString("do banco"),
          QString("Este recibo somente terá validade com a autenticação mecânica ou acompanhado do recibo "
                  "de pagamento emitido pelo Banco."),
          QString("Esta quitação só terá validade após o pagamento do cheque pelo banco sacado."),
          QString("Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do "
                  "cedente.)"),
          QString("Sr. Caixa, cobrar multa de 2,00% após o vencimento e juros de 1,00% ao dia.\n"
                  "NAO RECEBER APOS 30 DIAS\r\nREFERENTE A O.S. 7")})
        EXPECT_TRUE(t.contains(esperado)) << esperado.toStdString();
    // Both blocks carry the slip's data.
    for (const QString& duas : {QString("MARIA D'AVILA"), QString("109/12345678-4"), QString("150,00"),
                                QString("Endereço"), QString("RUA A, 10 CENTRO")})
        EXPECT_EQ(t.count(duas), 2) << duas.toStdString();
    EXPECT_FALSE(t.contains("Pág.: ")) << "no title band";

    // Every text fits its box, with the fonts this machine draws, and no two texts overlap.
    std::vector<report::DisplayItem> itens;
    for (const auto& item : pages->page(0).items)
        if (item.kind == report::DisplayItem::Kind::Text && !item.text.isEmpty()) itens.push_back(item);
    // The layout is measured with the fonts of the machine at hand, so a substituted font that is
    // wider or taller fails here instead of printing over its neighbour.
    for (const auto& i : itens) {
        const auto linhas = report::units::layOutLines(i.text, i.font, i.rect.width(), i.flags);
        EXPECT_LE(report::units::heightOf(linhas), i.rect.height() + 0.01) << i.text.toStdString();
        // A wrapping text is folded to its box, so width says something only about the others; for
        // a wrapped one the height check above does the work.
        if (!(i.flags & Qt::TextWordWrap)) EXPECT_LE(bpLarguraMm(i), i.rect.width()) << i.text.toStdString();
        EXPECT_GE(i.rect.left(), 5 - 0.01) << i.text.toStdString();
        EXPECT_LE(i.rect.right(), 200 + 0.01) << i.text.toStdString();
    }
    // Each pair is compared once. Boxes that share just an edge do not count as intersecting, so
    // adjoining fields are allowed.
    for (size_t a = 0; a < itens.size(); ++a)
        for (size_t b = a + 1; b < itens.size(); ++b)
            EXPECT_FALSE(itens[a].rect.intersects(itens[b].rect))
                << itens[a].text.toStdString() << " / " << itens[b].text.toStdString();

    // The barcode: black bars 107 mm wide, 13 mm high, on the page image at 300 dpi.
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    const QImage img = report::PageRenderer::image(pages->page(0), 300);
    EXPECT_TRUE(img.save(VELK_BINARY_DIR "/test-artifacts/billing_boleto_laser.png"));
    // The union of the black rectangles is the outline of the barcode. Another black rectangle on
    // the page would stretch it and fail the size checks.
    QRectF barras;
    for (const auto& item : pages->page(0).items)
        if (item.kind == report::DisplayItem::Kind::Rectangle && item.fill == QColor(Qt::black))
            barras = barras.isNull() ? item.rect : barras.united(item.rect);
    EXPECT_NEAR(barras.width(), 107.16, 0.05);
    EXPECT_NEAR(barras.height(), 13.23, 0.05);
    // An A4 page is 297 mm high, so at least 10 mm stay free under the bars.
    EXPECT_LE(barras.bottom(), 287);
    const double pxPorMm = img.width() / 210.0;
    // The row through the middle of the bars is scanned for its first and last dark pixel. This
    // checks the rendered image itself, where the checks above saw only the list of items.
    const int y = int((barras.center().y()) * pxPorMm);
    int primeiro = -1, ultimo = -1;
    // The scan stops 130 mm from the left edge, so ink further right cannot widen the measured
    // span.
    for (int x = 0; x < int(130 * pxPorMm); ++x)
        if (qGray(img.pixel(x, y)) < 128) {
            if (primeiro < 0) primeiro = x;
            ultimo = x;
        }
    ASSERT_GE(primeiro, 0);
    EXPECT_NEAR((ultimo - primeiro + 1) / pxPorMm, 107, 1);
}

// Bank 748 would put its own place of payment; the print fills the common one first. Without fine and
// interest only the message is an instruction.
TEST_F(BpBoletoImgTest, Bank748PrintsTheCommonPlaceOfPaymentAndOnlyTheMessage) {
    os::FixedClock relogio(QDateTime(QDate(2010, 6, 1), QTime(10, 0)));
    // A second configuration beside the fixture's. Only slip 123 names it, so slip 12345678 keeps
    // bank 341.
    conf(2, 10, "071001", "12345", "6", "1");
    slip(123, 2, "0", "0", "SOMENTE A MENSAGEM");
    const auto pages = gera(123);
    ASSERT_TRUE(pages);
    const QStringList t = textos(*pages);
    // The place of payment belongs to one block of the page, whereas the message is printed in
    // both.
    EXPECT_EQ(t.count(kBpPagavel), 1) << t.join(" | ").toStdString();
    EXPECT_EQ(t.count("SOMENTE A MENSAGEM"), 2);
    // By modulo 11 the sum 8*2 + 4*3 + 7*4 = 56 leaves 1, which makes 10; that digit is printed as
    // X.
    EXPECT_TRUE(t.contains("748-X"));
    EXPECT_FALSE(t.join("\n").contains("Sr. Caixa"));
    EXPECT_TRUE(t.contains("MARIA D'AVILA"));
    EXPECT_TRUE(t.contains("111.444.777-35"));
}

TEST_F(BpBoletoImgTest, TheBankLogoIsTheFolderFileWhenItExistsElseTheBuiltInPicture) {
    TempDir dir;
    const auto logoDesenhado = [&](const QString& pasta) {
        // The folder is written to the settings before the form is created, so the setting is
        // there whenever the form reads it.
        Grava_Ini("DATABASE", "PATH_IMAGEM", pasta);
        auto* f = createForm<TfrmBoletoImg>(nullptr);
        f->Cod_Boleto = 12345678;
        const auto pages = f->Qr.generate();
        delete f;
        QList<QImage> imagens;
        for (const auto& item : pages->page(0).items)
            if (item.kind == report::DisplayItem::Kind::Image) imagens << item.image();
        return imagens;
    };
    QImage logo(60, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The file is named after the bank's number, the name the print looks for in the folder.
    ASSERT_TRUE(logo.save(dir.path() + "/341.jpg"));
    for (const QString& pasta : {dir.path(), dir.path() + "/"}) {
        const QList<QImage> imagens = logoDesenhado(pasta);
        int vermelhas = 0;
        // JPEG does not keep colours exactly, so the centre pixel is compared with thresholds
        // instead of pure red. The size is tested first, which also guarantees that pixel (30, 10)
        // exists.
        for (const QImage& i : imagens)
            if (i.size() == logo.size() && qRed(i.pixel(30, 10)) > 200 && qGreen(i.pixel(30, 10)) < 60)
                ++vermelhas;
        EXPECT_EQ(vermelhas, 2) << "receipt and compensation form: " << pasta.toStdString();
    }
    // Two ways of having no file: no folder configured, and a folder that does not exist. Both
    // fall back to the built-in picture without a message.
    for (const QString& pasta : {QString(), dir.path() + "/faltando"}) {
        int padrao = 0;
        // Comparing two QImages also compares their formats, so the drawn picture is converted to
        // RGB32 first.
        for (const QImage& i : logoDesenhado(pasta))
            if (i.convertToFormat(QImage::Format_RGB32) == TfrmBoletoImg::logoPadrao()) ++padrao;
        EXPECT_EQ(padrao, 2) << pasta.toStdString();
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(BpBoletoImgTest, TheEditorsPrintOffersThePdfOnlyWhenAPathIsSetAndWritesIt) {
    TempDir dir;
    const auto imprimeNoEditor = [&](const std::function<void(TFPreview*)>& work) {
        // The callback sets the record's code before the editor is shown, so it opens on that
        // slip.
        TFCadBoleto* f = input::showForm<TFCadBoleto>([](TFCadBoleto& e) { e.Cod_Registro = 12345678; });
        imprime(f, work);
        delete f;
    };
    // SetUp left Arquivo_PDF empty, so this first preview must not offer the button.
    imprimeNoEditor([](TFPreview* p) { EXPECT_FALSE(p->sb_gera_boleto->isVisible()); });

    Arquivo_PDF = dir.path() + "/boleto_id_9.pdf";
    imprimeNoEditor([](TFPreview* p) {
        EXPECT_TRUE(p->sb_gera_boleto->isVisible());
        QTest::mouseClick(p->sb_gera_boleto, Qt::LeftButton);
        // Saving the PDF counts as printing: the preview marks itself as printed without a printer
        // being used.
        EXPECT_TRUE(p->Impresso);
    });
    EXPECT_EQ(pdfPageCount(Arquivo_PDF), 1);
    // The text is read back from the file by an outside program; the final "-" sends it to
    // standard output, where runProgram picks it up.
    const QString texto = runProgram("pdftotext", {"-layout", Arquivo_PDF, "-"});
    EXPECT_TRUE(texto.contains("34191.09123 34567.841233 41234.560005 3 44830000015000"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("MARIA D'AVILA"));
    EXPECT_TRUE(texto.contains("111.444.777-35"));
    EXPECT_TRUE(texto.contains(kBpPagavel));
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join("\n").toStdString();
}

// A slip printed or saved to be sent from its editor keeps the day (a preview closed without either stamps
// nothing); cancelled afterwards, its notice says when it was printed and to have it withdrawn at the bank.
TEST_F(BpBoletoImgTest, APrintedSlipKeepsTheDayAndItsCancellationSaysToWithdrawItAtTheBank) {
    // The instalment behind the slip, with the same due date and value. The link in
    // TBL_ITENS_BOLETO below is what lets a later change of the instalment reach the slip.
    exec("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, NUM_DOC, TIPO_DC, PARCELA, CH_COD_CONTATO, "
         "CH_COD_TIPO_FATURA, BAIXA, CUSTODIA, EXCLUSAO, DT_VENCIMENTO) VALUES (90, 90, 'DOC90', 'C', 1, 1, "
         "2, "
         "'N', 'N', 'N', '2010-01-15')");
    exec("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (90, 150, "
         "15, "
         "90)");
    exec("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (12345678, 90, 150)");
    // The coalesce turns a missing date into an empty text, so "not stamped" reads as one empty
    // row.
    const QString impressao = "select coalesce(DATA_IMPRESSAO, '') from TBL_BOLETO where CODIGO = 12345678";
    TFCadBoleto* f = input::showForm<TFCadBoleto>([](TFCadBoleto& e) { e.Cod_Registro = 12345678; });
    imprime(f);
    EXPECT_EQ(rows(impressao), QStringList{""}) << "closed without printing";
    TempDir dir;
    imprimePdf(f, dir.path() + "/boleto.pdf");
    // This test fixes no clock of its own, so the expected day is the one the tests run under by
    // default.
    EXPECT_EQ(rows(impressao), QStringList{"2026-05-04"});
    // The open editor shows the stamp as well, without being reopened, and its dataset is not left
    // in an unsaved edit.
    EXPECT_EQ(f->qryTabela.FieldByName("DATA_IMPRESSAO").AsDate(), QDate(2026, 5, 4));
    EXPECT_NE(f->qryTabela.State(), db::DataSetState::Edit);
    delete f;

    // Moving the instalment's due date is enough: by the time the notice is read the slip is
    // cancelled, and the notice names the old and the new date.
    exec("UPDATE TBL_MOVIMENTO SET DT_VENCIMENTO = '2010-01-20' WHERE COD_MOVIMENTO = 90");
    EXPECT_EQ(
        Le_Aviso_Boletos(Modulo->Conect),
        "O boleto nº 12345678 (vencimento 15/01/2010, valor 150,00, impresso em 04/05/2026) foi "
        "cancelado: o vencimento da parcela 1 (Cód. Movimento 90) passou de 15/01/2010 para 20/01/2010.\n"
        "Um boleto cancelado não pode ser impresso nem enviado; se preciso, gere um novo boleto com o "
        "valor e o vencimento de agora.\n"
        "Um boleto cancelado depois de impresso ou enviado ainda pode ser pago no banco: peça a baixa "
        "dele ao banco e avise o sacado para não pagá-lo; se o banco o receber mesmo assim, marque-o "
        "como \"Baixado\", com a data e o valor recebidos.");
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join("\n").toStdString();
}

TEST_F(BpBoletoImgTest, ARefusalOfTheBankShowsItsMessageAndNoPreview) {
    // An account of four digits is refused by bank 341 while the band is prepared.
    exec("UPDATE TBL_CONFBOLETO SET CONTACORRENTE = '1234' WHERE CODIGO = 1");
    // The message is announced before the form opens. If it never comes it stays pending, and the
    // check further down fails.
    prompter.expect("A conta corrente deve ter 5 caracteres!");
    ModalScript modal; // no preview may open
    auto* f = createForm<TfrmBoletoImg>(nullptr);
    f->Cod_Boleto = 12345678;
    // The guarded pointer turns null when the form is destroyed, so the last check shows that the
    // form goes away by itself even when the print is refused.
    QPointer<TfrmBoletoImg> guarda(f);
    Abre_Form(f, 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_FALSE(TFPreview::lastPrinted());
    EXPECT_TRUE(FPreview.isNull());
    EXPECT_FALSE(guarda);
}

// The print reads the slip as stored: one cancelled since its window read it is refused with its reason.
TEST_F(BpBoletoImgTest, ACancelledSlipIsRefusedWithItsReasonAndNoPreview) {
    // The stored reason is appended as it is after the colon of the refusal, so the user reads why
    // the slip was cancelled.
    exec("UPDATE TBL_BOLETO SET CANCELADO = 'S', MOTIVO_CANCELAMENTO = 'a parcela nº 9 foi excluída' WHERE "
         "CODIGO = 12345678");
    prompter.expect(
        "O boleto nº 12345678 está cancelado e não pode ser impresso: a parcela nº 9 foi excluída.");
    ModalScript modal; // no preview may open
    auto* f = createForm<TfrmBoletoImg>(nullptr);
    f->Cod_Boleto = 12345678;
    QPointer<TfrmBoletoImg> guarda(f);
    Abre_Form(f, 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_FALSE(TFPreview::lastPrinted());
    EXPECT_TRUE(FPreview.isNull());
    EXPECT_FALSE(guarda);
}

TEST_F(BpBoletoImgTest, TheDotMatrixEntryStampsTodaySavesAndPrintsForTheConfiguredAccount) {
    os::FixedClock relogio(QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
    // One full run: open the editor on the slip, start the dot matrix print, check that nothing is
    // left unsaved and destroy the editor. The action is hidden, so it is triggered directly and
    // not by a click.
    const auto aciona = [&] {
        TFCadBoleto* f = input::showForm<TFCadBoleto>([](TFCadBoleto& e) { e.Cod_Registro = 12345678; });
        EXPECT_FALSE(f->actImpressaoMatricial->isVisible());
        f->actImpressaoMatricial->trigger();
        QCoreApplication::processEvents();
        EXPECT_NE(f->qryTabela.State(), db::DataSetState::Edit);
        delete f;
    };
    // Without BANCO_BOL the account is "0": no bank, so the slip is saved and refused.
    prompter.expect(Banco_Nao_Disponivel_Boleto);
    aciona();
    EXPECT_EQ(prompter.pending(), 0);
    // The day is saved although the print was refused and nothing was printed.
    EXPECT_EQ(scalar("select DATA_IMPRESSAO from TBL_BOLETO where CODIGO = 12345678").toDate(),
              QDate(2024, 5, 20));

    // The stamp is cleared and the clock moved on a day, so the date checked below can come only
    // from the second run.
    exec("UPDATE TBL_BOLETO SET DATA_IMPRESSAO = NULL");
    os::FixedClock depois(QDateTime(QDate(2024, 5, 21), QTime(9, 0)));
    Modulo->Grava_Config("BANCO_BOL", "105"); // the account of bank 104
    ModalScript modal;
    // The checks inside the script run only if a preview opens; this flag makes the test fail when
    // none does.
    bool mostrado = false;
    modal.then([&](QDialog* w) {
        auto* p = qobject_cast<TFPreviewMatricial*>(w);
        ASSERT_NE(p, nullptr);
        mostrado = true;
        QTest::keyClick(p, Qt::Key_Escape);
    });
    aciona();
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(scalar("select DATA_IMPRESSAO from TBL_BOLETO where CODIGO = 12345678").toDate(),
              QDate(2024, 5, 21));
    QFile arquivo(printFilePath());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The printer's control codes are removed first, so the lines can be compared as plain text.
    const QStringList linhas = Retira_Codigos_Impressora(pageFileLines(arquivo.readAll()));
    // Stops the test before the indexes below run past the end: index 27 is the 28th line.
    ASSERT_GE(linhas.size(), 28);
    // Document number 777 comes out filled with zeros to five places.
    EXPECT_TRUE(linhas[8].contains("00777")) << "the document number as bank 104 prints it";
    EXPECT_TRUE(linhas[27].startsWith("MARIA D'AVILA"));
    EXPECT_EQ(prompter.shown.size(), 1) << "only the refusal of the first run";
}

// A message stored with Windows line breaks, with bare carriage returns (as the slip editor joins the
// configuration's lines) or with line feeds (as typed in the memo) prints one line per line in both blocks.
TEST_F(BpBoletoImgTest, EachLineOfTheMessagePrintsOnALineOfItsOwnWhateverItsBreak) {
    os::FixedClock relogio(QDateTime(QDate(2010, 1, 6), QTime(9, 0)));
    const struct {
        const char* nome;
        QString sql;
    } quebras[] = {
        {"CR LF", "ascii_char(13) || ascii_char(10)"}, {"CR", "ascii_char(13)"}, {"LF", "ascii_char(10)"}};
    // The first line is built from the slip's own rates, 2 and 1; the other two are the stored
    // message.
    const QStringList esperadas{"Sr. Caixa, cobrar multa de 2,00% após o vencimento e juros de 1,00% ao dia.",
                                "NAO RECEBER APOS 30 DIAS", "PROTESTAR APOS 5 DIAS UTEIS"};
    for (const auto& q : quebras) {
        SCOPED_TRACE(q.nome);
        // Each round overwrites the message of the same slip. The break stands outside the quotes,
        // joined in as an SQL expression, so the exact control characters reach the column.
        exec("UPDATE TBL_BOLETO SET OBSERVACAO = 'NAO RECEBER APOS 30 DIAS' || " + q.sql +
             " || 'PROTESTAR APOS 5 DIAS UTEIS' WHERE CODIGO = 12345678");
        const auto pages = gera(12345678);
        ASSERT_TRUE(pages);
        const auto blocos = instrucoes(*pages);
        ASSERT_EQ(blocos.size(), 2u) << "the receipt's and the compensation form's";
        // The comparison is of whole lists, so a CR LF counted as two breaks would add an empty
        // line and fail, as would a lone CR that did not break the line.
        for (const auto& [item, linhas] : blocos)
            EXPECT_EQ(linhas, esperadas);
    }
}

// A borderô title's slip: the fine line, two configuration lines and the title's four reference lines, all
// seven printed in both blocks, in the PDF the title mails, none of them cut by its box.
TEST_F(BpBoletoImgTest, ABorderoTitlesSlipWithSevenInstructionLinesPrintsAllSevenInBothBlocks) {
    os::FixedClock relogio(QDateTime(QDate(2010, 1, 6), QTime(9, 0)));
    // The second instruction stays unset between the first and the third, so the gap must not
    // print as an empty line.
    exec("UPDATE TBL_CONFBOLETO SET INSTRUCAO1 = 'NAO RECEBER APOS 30 DIAS', "
         "INSTRUCAO3 = 'PROTESTAR APOS 5 DIAS UTEIS'");
    bordero_textos::DadosTitulo d;
    d.numero = "DUP-77";
    d.numeroNf = "1234";
    d.cliente = "CLIENTE CEDENTE LTDA";
    d.id = 55;
    // The editor is opened to add a slip and not to show one: client, due date, value, description
    // and message are handed over before it appears, as the title would do.
    TFCadBoleto* f = input::showForm<TFCadBoleto>([&](TFCadBoleto& e) {
        e.Inclusao = true;
        e.Cod_Cliente = 1;
        e.Dt_Vencimento = QDate(2010, 1, 15);
        e.Valor = db::Money::fromInt(150);
        e.Ch_Origem = d.id;
        e.Origem_Geral = "C";
        e.Descricao = bordero_textos::Descricao_Boleto(d);
        e.Observacao = bordero_textos::Observacao_Boleto(d);
    });
    QTest::mouseClick(f->spSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The slip must be stored before it can be printed. It is found by its origin "C", which the
    // fixture's slip was not given.
    ASSERT_EQ(scalar("select count(*) from TBL_BOLETO where ORIGEM_GERAL = 'C'").toInt(), 1);

    TempDir dir;
    const QString pdf = dir.path() + "/boleto_id_55.pdf";
    const auto pages = imprimePdf(f, pdf);
    ASSERT_TRUE(pages);
    // The rates 2 and 1 come from the configuration here, since the new slip is given none.
    const QStringList sete{"Sr. Caixa, cobrar multa de 2,00% após o vencimento e juros de 1,00% ao dia.",
                           "NAO RECEBER APOS 30 DIAS",
                           "PROTESTAR APOS 5 DIAS UTEIS",
                           "Referência (Id: 55):",
                           " - Duplicata nº DUP-77",
                           " - Nota fiscal nº 1234",
                           " - Emitido pela CLIENTE CEDENTE LTDA"};
    const auto blocos = instrucoes(*pages);
    ASSERT_EQ(blocos.size(), 2u);
    for (const auto& [item, linhas] : blocos) {
        // The reference lines begin with a space, so both sides are trimmed and only the words and
        // their order are compared.
        QStringList aparadas;
        for (const QString& l : linhas)
            aparadas << l.trimmed();
        QStringList esperadas;
        for (const QString& l : sete)
            esperadas << l.trimmed();
        EXPECT_EQ(aparadas, esperadas);
        // The lines fill no more than the box the engine clips them to.
        const auto laid = report::units::layOutLines(item.text, item.font, item.rect.width(), item.flags);
        EXPECT_LE(report::units::heightOf(laid), item.rect.height() + 0.01) << item.font.pointSizeF();
        // The print may shrink the type to fit the lines in, but not below the smallest size.
        EXPECT_GE(item.font.pointSizeF(), report::kSmallestPoints);
    }
    const QString texto = runProgram("pdftotext", {"-layout", pdf, "-"});
    // In the PDF the two occurrences are the two blocks; a line cut off in either would leave a
    // count of one.
    for (const QString& linha : sete)
        EXPECT_EQ(texto.count(linha.trimmed()), 2) << linha.toStdString() << "\n" << texto.toStdString();
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join("\n").toStdString();
}

// More lines than the boxes hold even in the smallest type: the editor refuses to save the message and
// the print of a slip stored so refuses with the same words, without a page. Within the generator's
// seven lines, long lines that wrap are what overfill the boxes.
TEST_F(BpBoletoImgTest, AMessageTooLongForTheInstructionBoxesIsRefusedNotCut) {
    QStringList muitas;
    for (int i = 1; i <= 12; ++i)
        muitas << QString("LINHA %1 DA MENSAGEM").arg(i);
    EXPECT_FALSE(TfrmBoletoImg::Instrucoes_Cabem(muitas.join('\n')));
    // the generator's seven lines at 6 pt, the smallest type a print reads in; an eighth no more
    EXPECT_TRUE(TfrmBoletoImg::Instrucoes_Cabem(muitas.mid(0, 7).join('\n')));
    EXPECT_FALSE(TfrmBoletoImg::Instrucoes_Cabem(muitas.mid(0, 8).join('\n')));
    // six lines, with the fine line seven
    const QStringList largas(6, QString("MMMMMMMMM ").repeated(12).trimmed());
    // With the fine line there are seven, the number that fits above when the lines are short;
    // here it is the wrapping that overfills the box.
    EXPECT_FALSE(TfrmBoletoImg::Instrucoes_Cabem("Sr. Caixa, cobrar multa\n" + largas.join('\n')));

    exec("UPDATE TBL_BOLETO SET OBSERVACAO = NULL WHERE CODIGO = 12345678");
    TFCadBoleto* f = input::showForm<TFCadBoleto>([](TFCadBoleto& e) { e.Cod_Registro = 12345678; });
    auto* memo = f->findChild<ui::DbMemo*>("OBSERVACAO");
    ASSERT_NE(memo, nullptr);
    memo->setFocus();
    // The message is typed key by key with Return between the lines, so it reaches the editor just
    // as a user would enter it.
    for (int i = 0; i < largas.size(); ++i) {
        if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
        input::type(memo, largas[i]);
    }
    // Makes sure the whole text arrived; otherwise the refusal below could be about something
    // else.
    ASSERT_EQ(memo->toPlainText(), largas.join('\n'));
    prompter.expect(TfrmBoletoImg::kInstrucoesNaoCabem);
    QTest::mouseClick(f->spSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.pending(), 0);
    // The record stays in edit after the refusal, so the user can shorten the message without
    // typing it again.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    EXPECT_FALSE(
        scalar("select OBSERVACAO from TBL_BOLETO where CODIGO = 12345678").toString().contains("MMMM"));
    // Drops the refused edit before the editor is destroyed.
    f->qryTabela.Cancel();
    delete f;

    // Written straight to the table, past the editor's check, so that the print itself has to
    // refuse. The twelve lines are joined with bare carriage returns.
    exec("UPDATE TBL_BOLETO SET OBSERVACAO = '" + muitas.join("' || ascii_char(13) || '") +
         "' WHERE CODIGO = 12345678");
    prompter.expect(TfrmBoletoImg::kInstrucoesNaoCabem);
    ModalScript modal; // no preview may open
    auto* p = createForm<TfrmBoletoImg>(nullptr);
    p->Cod_Boleto = 12345678;
    Abre_Form(p, 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(FPreview.isNull());
}

// The digits of interleaved 2 of 5 bars along one row of a grey page image, read from the widths of the
// dark and light runs alone; empty when the row holds no whole symbol.
QString bpLeBarras(const QImage& img, int y) {
    // The lengths in pixels of alternating dark and light runs. The first is dark, so even indexes
    // are bars and odd ones spaces.
    std::vector<int> corridas;
    bool escuro = false;
    int inicio = -1;
    // One byte per pixel is read here, so the image must already be in an 8-bit grey format.
    const uchar* cinza = img.constScanLine(y);
    for (int x = 0; x < img.width(); ++x) {
        const bool e = cinza[x] < 128;
        // The light margin before the first bar is skipped, which keeps the first run a bar.
        if (inicio < 0) {
            if (!e) continue;
            inicio = x;
            escuro = true;
            continue;
        }
        if (e != escuro) {
            corridas.push_back(x - inicio);
            inicio = x;
            escuro = e;
        }
    }
    // A bar that reaches the edge of the image is still counted, while the light margin after the
    // last bar is dropped.
    if (inicio >= 0 && escuro) corridas.push_back(img.width() - inicio);
    // A whole symbol has 4 runs for the start, 10 for each pair of digits and 3 for the stop. Rows
    // that cross text seldom have such a count, and the checks below reject those that do.
    if (corridas.size() < 7 || (corridas.size() - 7) % 10 != 0) return {};
    // The start is made of four narrow elements, so its thinnest run gives the width of a narrow
    // one whatever the resolution.
    const int estreita = *std::min_element(corridas.begin(), corridas.begin() + 4);
    QString padrao;
    // Narrow and wide are 1 to 3, so twice the narrow width separates them. At 400 dpi a unit is
    // about 4.2 pixels: narrow runs come out at 4 or 5, wide ones at 12 or 13, and the limit is 8.
    for (int w : corridas)
        padrao += w > 2 * estreita ? u'1' : u'0';
    if (!padrao.startsWith("0000") || !padrao.endsWith("100")) return {};
    // The place in the list is the digit. Each digit has five elements, two of them wide.
    static const QStringList digitos{"00110", "10001", "01001", "11000", "00101",
                                     "10100", "01100", "00011", "10010", "01010"};
    QString lido;
    for (qsizetype i = 4; i + 10 <= padrao.size() - 3; i += 10) {
        QString barras, espacos;
        // Bars and spaces are dealt out in turn: 1001000011 gives bars 10001 and spaces 01001, the
        // digits 1 and 2.
        for (int k = 0; k < 10; ++k)
            (k % 2 ? espacos : barras) += padrao.at(i + k);
        const qsizetype a = digitos.indexOf(barras), b = digitos.indexOf(espacos);
        // One group that is no digit rejects the whole row, so a damaged reading is never returned
        // in part.
        if (a < 0 || b < 0) return {};
        lido += QString::number(a) + QString::number(b);
    }
    return lido;
}

// The barcode printed on the compensation form, read back from the bars of the PDF page rendered as an
// image, holds the number of the typeable line printed above it.
TEST_F(BpBoletoImgTest, TheBarsOfThePrintedBarcodeReadBackAsTheTypeableLinePrintedBesideThem) {
    os::FixedClock relogio(QDateTime(QDate(2010, 1, 6), QTime(9, 0)));
    TFCadBoleto* f = input::showForm<TFCadBoleto>([](TFCadBoleto& e) { e.Cod_Registro = 12345678; });
    TempDir dir;
    const QString pdf = dir.path() + "/boleto.pdf";
    ASSERT_TRUE(imprimePdf(f, pdf));
    delete f;

    const QString texto = runProgram("pdftotext", {"-layout", pdf, "-"});
    // The eight groups leave out the dots and spaces and add up to 5+5+5+6+5+6+1+14 = 47 digits.
    const QRegularExpressionMatch m =
        QRegularExpression(R"((\d{5})\.(\d{5}) (\d{5})\.(\d{6}) (\d{5})\.(\d{6}) (\d) (\d{14}))")
            .match(texto);
    ASSERT_TRUE(m.hasMatch()) << texto.toStdString();
    QString linha;
    for (int i = 1; i <= 8; ++i)
        linha += m.captured(i);
    // Dropping the three check digits of the fields leaves the 44 of the barcode. For this slip:
    // 3419, 3, 44830000015000, 10912, 3456784123 and 4123456000.
    ASSERT_EQ(linha.size(), 47);
    // Bank and currency, general check digit, due factor and amount, then the free field without the
    // fields' own check digits.
    const QString esperado = linha.mid(0, 4) + linha.mid(32, 1) + linha.mid(33, 14) + linha.mid(4, 5) +
                             linha.mid(10, 10) + linha.mid(21, 10);

    // Smoothing is switched off so that the edges of the bars stay sharp black and white, and
    // -singlefile keeps a page number out of the file name read below. The program prints nothing
    // when it succeeds.
    ASSERT_EQ(runProgram("pdftoppm", {"-r", "400", "-aa", "no", "-aaVector", "no", "-png", "-singlefile", pdf,
                                      dir.path() + "/pagina"}),
              "");
    const QImage pagina = QImage(dir.path() + "/pagina.png").convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(pagina.isNull());
    int linhasLidas = 0;
    // The compensation form is in the lower half of the page, so the rows above it are not
    // scanned.
    for (int y = pagina.height() / 2; y < pagina.height(); ++y) {
        const QString lido = bpLeBarras(pagina, y);
        if (lido.isEmpty()) continue;
        ++linhasLidas;
        // Each row that reads as a symbol must give the same number; one wrong row fails the test,
        // even if the others are right.
        ASSERT_EQ(lido, esperado) << "row " << y;
    }
    // The bars are 13 mm high: some 200 rows at 400 dpi.
    EXPECT_GT(linhasLidas, 150);
}

} // namespace

/*
 * Checks the ABC rankings of products, clients and services from the stored procedures up to the
 * printed page. Each test seeds sales and service orders through the fixture's helpers, then
 * either queries the procedures directly or opens a ranking dialog by class name, sets its choices
 * and confirms it. What is printed is examined as positioned texts and images, so totals and
 * shares can be matched to their captions. An expected message has to be announced to the prompter
 * before the key or click that raises it.
 */
#include "PageRenderer.h"
#include "PeriodBox.h"
#include "RelABCU.h"
#include "SalesReportsFixture.h"
#include "TempDir.h"
#include "WindowFit.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>

namespace {

// Adds to the sales fixture the product and service groups that the rankings filter by, and
// helpers for finding things on the printed pages.
class RelABCTest : public SalesReportsTest {
protected:
    // The base set-up has to run first, since the inserts need what it prepares. Group 12 comes
    // before 11 by description, and the test that picks a group relies on that order.
    void SetUp() override {
        SalesReportsTest::SetUp();
        exec("INSERT INTO TBL_GRUPO_PROD (CODIGO, DESCRICAO) VALUES (11, 'MOTOR')");
        exec("INSERT INTO TBL_GRUPO_PROD (CODIGO, DESCRICAO) VALUES (12, 'FREIOS E SUSPENSAO DIANTEIRA')");
        exec("INSERT INTO TBL_GRUPO_SERV (CODIGO, DESCRICAO) VALUES (1, 'MECANICA')");
        exec("INSERT INTO TBL_GRUPO_SERV (CODIGO, DESCRICAO) VALUES (2, 'ELETRICA')");
    }
    // The name's placeholder has no quotes in the statement, so sqlText has to supply them. The
    // catalogue price is 0 because the amounts come from the order lines.
    void servico(int codigo, const QString& nome, int grupo) {
        exec(QString("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO, CHGRUPO_SERV) "
                     "VALUES (%1, %2, 'S', 'A', 0, %3)")
                 .arg(codigo)
                 .arg(sqlText(nome))
                 .arg(grupo));
    }
    // Quantity and price go into the statement as written, so they have to be valid SQL numbers
    // with a decimal point.
    void linhaServico(int os, int servico, const char* qtd, const char* preco) {
        exec(QString(
                 "INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO, VL_DESC) VALUES (%1, %2, %3, %4, 0)")
                 .arg(os)
                 .arg(servico)
                 .arg(qtd, preco));
    }
    // Goes through the registry, so the class name's registration is tested too. A name that is
    // unknown or not a ranking gives null after a recorded failure. A function that returns a
    // value cannot use ASSERT, so the callers do that.
    RankingDialog* open(const char* className) {
        auto* f = qobject_cast<RankingDialog*>(FormRegistry::create(className, nullptr));
        EXPECT_NE(f, nullptr) << className;
        if (!f) return nullptr;
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    // Sends real key events instead of calling setText(), so the field's own key filter takes
    // part. With empty text only the deletion happens and the field is left empty.
    static void retype(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    // The texts printed in the column under each occurrence of a caption, top to bottom.
    static QStringList under(const report::PageList& pages, const QString& caption) {
        QStringList out;
        const auto all = allTexts(pages);
        for (const TextAt& c : all) {
            if (c.text != caption) continue;
            // A text counts when it starts more than 1 and less than 10 units below the caption's
            // top, which leaves out the caption's own line. Sideways it only has to overlap the 45
            // units from the caption's left edge, so right-aligned numbers are found too.
            for (const TextAt& t : all)
                if (t.page == c.page && t.rect.top() > c.rect.top() + 1 && t.rect.top() < c.rect.top() + 10 &&
                    t.rect.right() > c.rect.left() && t.rect.left() < c.rect.left() + 45)
                    out << t.text;
        }
        return out;
    }
    // Used to count the charts, over the whole report rather than a single page.
    static int images(const report::PageList& pages) {
        int n = 0;
        for (int p = 0; p < pages.pageCount(); ++p)
            for (const auto& item : pages.page(p).items)
                if (item.kind == report::DisplayItem::Kind::Image) ++n;
        return n;
    }
};

} // namespace

// Feeds the procedures documents that must count and others that must not. The quote, the
// cancelled sale and the order dated one day late have quantities of 7 or 5, so one let in by
// mistake would change the totals visibly.
TEST_F(RelABCTest, RankingProceduresCountLiveDocumentsPerKey) {
    cliente(2, "AUTOPECAS", 2);
    produto(1, "VELA", "V", 11);
    produto(2, "DISCO", "D", 12);
    servico(1, "ALINHAMENTO", 1);
    // Dated on the last day of the period to show that the end date is included.
    venda(1, 2, "2025-03-31", 1); // the period's last day
    linhaVenda(1, 1, "2", "10", "4");
    venda(2, 1, "2025-03-01", 1); // quote
    linhaVenda(2, 1, "7", "10", "4");
    venda(3, 2, "2025-03-01", 1, "S"); // cancelled
    linhaVenda(3, 1, "7", "10", "4");
    ordemServico(1, "2025-03-31", 1);
    // A part used in a service order counts as product sold, next to the sale lines: this one
    // gives DISCO 30 sold, 12 cost and 18 profit.
    peca(1, 2, "1", "30", "12");
    linhaServico(1, 1, "1", "40");
    ordemServico(2, "2025-03-01", 2); // its first
    linhaServico(2, 1, "2", "40");
    ordemServico(3, "2025-04-01", 2); // the day after
    linhaServico(3, 1, "5", "40");
    // The dates are fixed and %1 is left for the filter, where 0 means no filter. Otherwise it is
    // a product group, client category or service group, depending on the procedure.
    const QString p = "('2025-03-01', '2025-03-31', %1)";
    // Columns are joined with a bar. JOAO's row in the combined ranking reads 50 products, 30
    // profit on them, 40 services, 30 + 40 = 70 and 50 + 40 = 90. When nothing matches, a ranking
    // returns no rows, but the service total still returns one row of zeros.
    struct Case {
        QString sql;
        QStringList rows;
    } const cases[] = {
        {"SELECT * FROM CURVA_ABC_ESSTOQUE" + p.arg(0) + " ORDER BY PRODUTO",
         {"DISCO|1|30|12|18", "VELA|2|20|8|12"}},
        {"SELECT * FROM CURVA_ABC_ESSTOQUE" + p.arg(11), {"VELA|2|20|8|12"}},
        {"SELECT * FROM CURVA_ABC_ESSTOQUE_SOMA" + p.arg(0), {"3|50|20"}},
        {"SELECT * FROM CURVA_ABC_ESSTOQUE_SOMA" + p.arg(12), {"1|30|12"}},
        {"SELECT * FROM CURVA_ABC_CLIENTE" + p.arg(0), {"JOAO BATISTA DE OLIVEIRA SANTOS FILHO|3|50|20|30"}},
        {"SELECT * FROM CURVA_ABC_CLIENTE" + p.arg(2), {}},
        {"SELECT * FROM CURVA_ABC_CLIENTE_SOMA" + p.arg(1), {"3|50|20"}},
        {"SELECT * FROM CURVA_ABC_CLIENTE_EST_SERVICO" + p.arg(0) + " ORDER BY NOME",
         {"AUTOPECAS|0|0|80|80|80", "JOAO BATISTA DE OLIVEIRA SANTOS FILHO|50|30|40|70|90"}},
        {"SELECT * FROM CURVA_ABC_CLIENTE_EST_SERV_SOMA" + p.arg(0), {"50|30|120"}},
        {"SELECT * FROM CURVA_ABC_CLIENTE_EST_SERV_SOMA" + p.arg(2), {"0|0|80"}},
        {"SELECT * FROM CURVA_ABC_CLIENTE_SERVICO" + p.arg(0) + " ORDER BY NOME",
         {"AUTOPECAS|2|80", "JOAO BATISTA DE OLIVEIRA SANTOS FILHO|1|40"}},
        {"SELECT * FROM CURVA_ABC_CLIENTE_SERVICO" + p.arg(2), {"AUTOPECAS|2|80"}},
        {"SELECT * FROM CURVA_ABC_CLIENTE_SERVICO_SOMA" + p.arg(0), {"3|120"}},
        {"SELECT * FROM CURVA_ABC_SERVICO" + p.arg(0), {"ALINHAMENTO|3|120"}},
        {"SELECT * FROM CURVA_ABC_SERVICO" + p.arg(2), {}},
        {"SELECT * FROM CURVA_ABC_SERVICO_SOMA" + p.arg(2), {"0|0"}},
        {"SELECT * FROM CURVA_ABC_SERVICO_SOMA" + p.arg(0), {"3|120"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows(c.sql), c.rows) << c.sql.toStdString();
}

// Leaves the dialog at its defaults. The sales date from 1990, so the default period must not cut
// off old documents.
TEST_F(RelABCTest, StockRankingDefaultsListTheTopTenWithSharesAndCharts) {
    const QString longo = "JOGO DE JUNTAS DO CABECOTE COMPLETO PARA MOTOR 1.6"; // 50 characters
    // Product i sells i units at 10 with a cost of 4, so the ranking by quantity is the reverse of
    // the numbering and the long name comes first.
    for (int i = 1; i <= 12; ++i) {
        produto(i, i == 12 ? longo : QString("PRODUTO %1").arg(i, 2, 10, QChar('0')), "R", i <= 6 ? 11 : 12);
        venda(i, 2, "1990-06-01");
        // The temporary byte array lives until the end of the full statement, so its pointer stays
        // valid during the call.
        linhaVenda(i, i, QByteArray::number(i).constData(), "10", "4");
    }
    auto* f = open("TFRelABCProd_QTD");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Curva ABC de Estoque - Mais Vendidos");
    EXPECT_EQ(f->ed_qtd_linhas->text(), "10");
    EXPECT_EQ(f->RadioGroup_tipo_ordena->index(), 0);
    EXPECT_FALSE(f->cbgrupo->isEnabled());
    TempDir dir;
    const QString pdf = dir.file("curva.pdf");
    QString sql;
    QStringList nomes;
    // The callback runs while the preview is open, when the query still holds its final SQL and
    // rows. The PDF path has to be set before the print button is clicked.
    auto pages = ok(f, [&](TFPreview* p) {
        sql = f->qryPrincipal.SQL();
        nomes = listed(f, "PRODUTO");
        dialogs.printToPdf = pdf;
        QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
    });
    ASSERT_TRUE(pages);
    // The row limit is a query parameter and not text pasted into the statement, so the SQL stays
    // the same for each quantity.
    EXPECT_TRUE(sql.startsWith("Select first :qtd_linhas")) << sql.toStdString();
    EXPECT_TRUE(sql.endsWith("order by QTD Desc")) << sql.toStdString();
    ASSERT_EQ(nomes.size(), 10);
    // The query's name column is already cut to 35 characters, not just its printed text.
    EXPECT_EQ(nomes.front(), longo.left(35));
    EXPECT_EQ(nomes.back(), "PRODUTO 03");
    const QStringList texts = printed(*pages);
    EXPECT_FALSE(texts.contains("Total do Grupo")) << "no group block with \"Todos\"";
    EXPECT_TRUE(texts.contains("Total do Estoque"));
    EXPECT_EQ(rightOf(*pages, "Onde os"), "10");
    // The ten listed quantities are 12 down to 3, which add up to 75, while all twelve give 78.
    // Profit is 450,00 of 468,00, the same share as the other three figures, so the percentage
    // below appears four times.
    EXPECT_EQ(rightOf(*pages, "Somatório das Colunas ------> "), "75,00");
    // Listed 75 of 78 units, 750,00 of 780,00 sold, 300,00 of 312,00 cost.
    EXPECT_EQ(texts.filter("96,15 %").size(), 4);
    EXPECT_EQ(images(*pages), 4);

    // Reads the file back with an external tool, which must be installed. This shows that the
    // printed PDF holds real text and not only what the display list promised.
    const QString text = runProgram("pdftotext", {"-layout", pdf, "-"});
    for (const char* t :
         {"Curva ABC de Estoque", "Curva ABC Estoque", "Total Estoque Geral e suas porcentagens",
          "Total - Vl. Vendas (O.S/Vendas)", "96,15 %"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    // The page with the charts: a pie has coloured slices.
    const int last = pages->pageCount() - 1;
    const QImage page = report::PageRenderer::image(pages->page(last), 60);
    // Looks at every third pixel in both directions, which is enough to tell coloured areas from
    // text. Black, white and grey have saturation 0, so a page without coloured slices stays near
    // zero.
    int coloured = 0;
    for (int y = 0; y < page.height(); y += 3)
        for (int x = 0; x < page.width(); x += 3)
            if (QColor(page.pixel(x, y)).hsvSaturation() > 120) ++coloured;
    EXPECT_GT(coloured, 200);
    // Saving an image does not create missing folders, so the directory is made first.
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(page.save(VELK_BINARY_DIR "/test-artifacts/sales_curva_abc_estoque.png"));
}

// With a group chosen, the listed rows are compared with two references, the group's total and the
// overall total, and each has its own block on the page.
TEST_F(RelABCTest, ChosenGroupAddsItsBlockAndSharesOfBothReferences) {
    // FREIOS E SUSPENSAO DIANTEIRA (first of the list) sells 50 + 30 + 20; MOTOR 300: 100,00 of
    // 400,00 overall. Costs equal the sales, so the profit reference is 0.
    produto(1, "PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR", "P", 12);
    produto(2, "DISCO", "D", 12);
    produto(3, "LONA", "L", 12);
    produto(4, "MOTOR PARCIAL", "M", 11);
    venda(1, 2, "2025-03-01");
    linhaVenda(1, 1, "1", "50", "50");
    linhaVenda(1, 2, "1", "30", "30");
    linhaVenda(1, 3, "1", "20", "20");
    linhaVenda(1, 4, "1", "300", "300");
    auto* f = open("TFRelABCProd_QTD");
    ASSERT_NE(f, nullptr);
    // Choosing the second option enables the group list, moves the focus there and leaves its
    // first entry selected, so no entry has to be picked.
    choose(f->rgGrupo, 1);
    EXPECT_TRUE(f->cbgrupo->hasFocus());
    EXPECT_EQ(f->cbgrupo->currentText(), "FREIOS E SUSPENSAO DIANTEIRA");
    choose(f->RadioGroup_tipo_ordena, 1); // by sales
    auto pages = ok(f);
    ASSERT_TRUE(pages);
    const QStringList texts = printed(*pages);
    EXPECT_TRUE(texts.contains("Total do Grupo FREIOS E SUSPENSAO DIANTEIRA"));
    EXPECT_TRUE(texts.contains("Total Estoque do Grupo e suas porcentagens"));
    const auto onde = textsEqual(*pages, "Onde os");
    // One occurrence for the group's block and one for the overall block. The texts are read by
    // position below, so their number is settled first.
    ASSERT_EQ(onde.size(), 2u);
    EXPECT_EQ(rightOf(*pages, "Onde os"), "3") << "fewer rows than asked: all listed";
    // Under each share caption: the group's reference and share, then the overall ones.
    EXPECT_EQ(under(*pages, "Total - Qtd."), (QStringList{"3,00", "100,00 %", "4,00", "75,00 %"}));
    // Three units are listed, which is 3 of 3 in the group and 3 of 4 overall, or 75 %. In money
    // it is 100 of 100 and 100 of 400, or 25 %.
    EXPECT_EQ(under(*pages, "Total - Vl. Vendas (O.S/Vendas)"),
              (QStringList{"100,00", "100,00 %", "400,00", "25,00 %"}));
    // A reference of zero cannot be divided by, so the share is printed as plain 0,00 without a
    // percent sign.
    EXPECT_EQ(under(*pages, "Total - Lucro"), (QStringList{"0,00", "0,00", "0,00", "0,00"}));

    // Runs the same dialog again without the filter, to show that nothing of the earlier choice
    // lingers in the query or on the page.
    choose(f->rgGrupo, 0);
    pages = ok(f);
    ASSERT_TRUE(pages);
    EXPECT_TRUE(textsEqual(*pages, "Total do Grupo FREIOS E SUSPENSAO DIANTEIRA").empty());
    EXPECT_EQ(textsEqual(*pages, "Onde os").size(), 1u);
}

// The quantity is checked twice: keys are filtered while typing, and the finished number is
// checked on confirming.
TEST_F(RelABCTest, QuantityTakesDigitsAndEditingKeysOnly) {
    auto* f = open("TFRelABC_servico");
    ASSERT_NE(f, nullptr);
    f->ed_qtd_linhas->setFocus();
    // Puts the cursor at the end without selecting, so that the typed keys edit the default 10
    // instead of replacing it.
    f->ed_qtd_linhas->end(false);
    prompter.expect("Campo do tipo numérico!");
    QTest::keyClick(f->ed_qtd_linhas, Qt::Key_A);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->ed_qtd_linhas->text(), "10");
    // Editing keys pass the filter without a message: 10 loses its 0 and gains a 5.
    QTest::keyClick(f->ed_qtd_linhas, Qt::Key_Backspace);
    QTest::keyClicks(f->ed_qtd_linhas, "5");
    EXPECT_EQ(f->ed_qtd_linhas->text(), "15");

    // Digits only, so the key filter lets it through, but it is beyond a 32-bit integer, whose
    // maximum is 2147483647.
    retype(f->ed_qtd_linhas, "99999999999");
    prompter.expect("Quantidade de Registros muito grande!");
    // Clicked directly because ok() is for runs that end in a preview. Here the dialog must stay
    // open with the focus back on the field.
    QTest::mouseClick(f->spOk, Qt::LeftButton); // no preview
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(f->ed_qtd_linhas->hasFocus());

    // An empty quantity is no error: the default of 10 is put back into the field and the report
    // runs. A typed 0 is respected and lists nothing.
    retype(f->ed_qtd_linhas, "");
    auto pages = ok(f);
    ASSERT_TRUE(pages);
    EXPECT_EQ(f->ed_qtd_linhas->text(), "10");
    retype(f->ed_qtd_linhas, "0");
    pages = ok(f);
    ASSERT_TRUE(pages);
    EXPECT_EQ(rightOf(*pages, "Onde os"), "0");
}

// Runs the five dialogs with the same data and period, so the table holds just what differs
// between them.
TEST_F(RelABCTest, EveryRankingHasItsCaptionsCriteriaAndPage) {
    const QString longo = "TRANSPORTADORA E AUTOPECAS IRMAOS DA SILVA LTDA ME"; // 50 characters
    cliente(2, longo, 1);
    produto(1, "VELA", "V", 11);
    servico(1, "ALINHAMENTO", 1);
    venda(1, 2, "2025-03-01", 2);
    linhaVenda(1, 1, "2", "10", "4");
    ordemServico(1, "2025-03-02", 2);
    linhaServico(1, 1, "1", "40");
    // The last two flags go together in the data: the combined product and service ranking is the
    // one in landscape, and there the client name has room to be printed whole.
    struct Case {
        const char* dialog;
        const char* caption;
        const char* faixa;
        const char* primeira;
        const char* ordem; // the last criterion's order line
        int graficos;
        bool paisagem;
        bool nomeInteiro;
    } const cases[] = {
        {"TFRelABCProd_QTD", "Curva ABC de Estoque - Mais Vendidos", "Curva ABC Estoque", "Nome do Produto",
         "order by vl_total_lucro Desc", 4, false, false},
        {"TFRelABC_cliente", "Curva ABC de Clientes (Produtos) ", "Curva ABC Clientes (Produtos)",
         "Nome / Nome Fantasia", "order by vl_total_lucro Desc", 4, false, false},
        {"TFRelABC_cliente_est_serv", "Curva ABC de Clientes (Produtos e Serviços)",
         "Curva ABC Clientes (Produtos e Serviços)", "Nome / Nome Fantasia",
         "order by VL_TOTAL_VEN_SERV Desc", 0, true, true},
        {"TFRelABC_cliente_servico", "Curva ABC de Clientes (Serviços)", "Curva ABC Clientes (Serviços)",
         "Nome / Nome Fantasia", "order by VL_TOTAL_SERVICO desc", 2, false, false},
        {"TFRelABC_servico", "Curva ABC de Serviços", "Curva ABC Clientes (Serviços)", "Nome Serviço",
         "order by vl_total_venda desc", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        RankingDialog* f = open(c.dialog);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        // The number of criteria differs between dialogs, so the last one is found by counting the
        // radio buttons.
        choose(f->RadioGroup_tipo_ordena,
               f->RadioGroup_tipo_ordena->findChildren<QRadioButton*>().size() - 1);
        // The second option is the date range. It has to be chosen before the dates are set, and
        // it moves the focus to the start date.
        choose(f->gbPeriodo->rgPeriodo, 1);
        EXPECT_TRUE(f->gbPeriodo->dtInicio->hasFocus());
        f->gbPeriodo->dtInicio->setDate(QDate(2025, 3, 1));
        f->gbPeriodo->dtFinal->setDate(QDate(2025, 3, 31));
        QString sql;
        auto pages = ok(f, [&](TFPreview*) { sql = f->qryPrincipal.SQL(); });
        ASSERT_TRUE(pages);
        EXPECT_TRUE(sql.endsWith(c.ordem)) << sql.toStdString();
        const QStringList texts = printed(*pages);
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.faixa)));
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.primeira)));
        EXPECT_EQ(images(*pages), c.graficos);
        if (QString(c.dialog).contains("cliente")) {
            // The list's contains() compares whole texts, so a name cut to 35 characters does not
            // count as the full one. Exactly one of the two forms has to be present.
            EXPECT_EQ(texts.contains(longo), c.nomeInteiro);
            EXPECT_EQ(texts.contains(longo.left(35)), !c.nomeInteiro);
        }
        // The date stands near the right edge, so a left position beyond 200 is possible only on
        // the wider landscape page. This is how the orientation is checked.
        bool dataNaDireita = false;
        for (const TextAt& t : allTexts(*pages))
            if (t.text.startsWith("Data: ")) dataNaDireita = t.rect.left() > 200;
        EXPECT_EQ(dataNaDireita, c.paisagem);
        // The end before the start is refused as an error.
        f->gbPeriodo->dtFinal->setDate(QDate(2025, 2, 1));
        // The period was valid for the run before and only its end has changed, so the message can
        // have no other cause. No preview may open.
        prompter.expect("Data inicial maior que data final!");
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        // Each dialog is removed before the next is opened, so that focus and active window belong
        // to the case being tested.
        delete f;
    }
}

// Each ranking dialog, opened as the menu opens it, fits a workshop's screen and shows its period's end
// date, its group or category list, every criterion and the whole quantity note without scrolling.
TEST_F(RelABCTest, EveryRankingDialogFitsTheScreenWithItsChoicesWhole) {
    // A long category description, since the width of the list's entries can push the dialog
    // beyond the screen or cut the text.
    exec("INSERT INTO TBL_CATEGORIA (COD_CATEGORIA, DESCRICAO) VALUES (90, 'REVENDEDORES PECAS ACESSORIOS')");
    for (const char* dialog : {"TFRelABCProd_QTD", "TFRelABC_cliente", "TFRelABC_cliente_est_serv",
                               "TFRelABC_cliente_servico", "TFRelABC_servico"}) {
        SCOPED_TRACE(dialog);
        ModalScript modal;
        // The steps are queued before the dialog opens, because Abre_Form at the end of the loop
        // does not return until the dialog is closed. The Escape key at the end of the script
        // closes it.
        modal.then([](QDialog* w) {
            auto* f = qobject_cast<RankingDialog*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(window_fit::fitsScreen(f)) << f->width() << "x" << f->height();
            QList<QWidget*> whole;
            whole << f->gbPeriodo->dtInicio << f->gbPeriodo->dtFinal << f->cbgrupo << f->ed_qtd_linhas;
            for (QRadioButton* b : f->RadioGroup_tipo_ordena->findChildren<QRadioButton*>())
                whole << b;
            for (QLabel* l : f->findChildren<QLabel*>())
                if (l->text().startsWith("OBS:") || l->text() == "no relatório") whole << l;
            // Four fixed fields, one button per criterion and two note labels. Without this count,
            // a label whose text had changed would drop out of the list and go unchecked.
            EXPECT_EQ(whole.size(), qsizetype(4 + f->spec.criterios.size() + 2));
            for (QWidget* x : whole)
                EXPECT_TRUE(window_fit::shownWhole(x))
                    << x->metaObject()->className() << " " << x->objectName().toStdString();
            QTest::keyClick(f, Qt::Key_Escape);
        });
        Abre_Form(FormRegistry::create(dialog, nullptr), 2);
    }
}

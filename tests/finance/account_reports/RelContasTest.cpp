/*
 * Checks the chart of accounts listing by pressing OK in its dialog and reading the texts of the
 * previewed pages. SetUp() adds a revenue group with two entries to those the database already
 * holds, so the expected lists mix both. ok() captures a preview and closes it; cases that end in
 * a message skip ok() and announce the message to the prompter before the click. One dialog is
 * used for several runs, so its choices carry over from one to the next.
 */
#include "ChoiceInput.h"
#include "FinanceFixture.h"
#include "ImpContasU.h"
#include "PageRenderer.h"
#include "RadioChoice.h"
#include "RealWorkshop.h"
#include "RelContasU.h"
#include "ReportSupport.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace {

class RelContasTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        workshop::writeCompany();
        // Group names with a quote: the chosen group reaches the statement as a value.
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (5, 'VENDAS D''AGUA MINERAL E "
             "GELO', 'C')");
        exec("INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (20, 'GALOES DE AGUA "
             "MINERAL 20 LT', 5)");
        exec("INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (21, 'COPOS', 5)");
    }
    // The dialog has no parent, so the test that asks for it deletes it.
    TFRelContas* dialog() {
        auto* f = createForm<TFRelContas>(nullptr);
        EXPECT_FALSE(f->Refused());
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    static void choose(RadioChoice* rg, int index) { input::choose(rg, index); }
    // What "OK" previewed: the texts of the pages, in order, and the pages.
    struct Shown {
        // `pages` stays null when no preview appeared, and it shares ownership, so the pages
        // outlive the closed preview.
        QStringList texts;
        std::shared_ptr<const report::PageList> pages;
    };
    Shown ok(TFRelContas* f) {
        Shown s;
        ModalScript modal;
        // Queued before the click, because the click does not return while the preview is open.
        // Escape ends the preview and lets it return.
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            s.pages = p->pages();
            for (const TextAt& t : allTexts(*s.pages))
                s.texts << t.text;
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        // Carries out pending deleteLater() calls now, as no event loop runs between two clicks of
        // a test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return s;
    }
    // The texts from `first` on that are one of `wanted`, in page order.
    static QStringList among(const QStringList& texts, const QStringList& wanted) {
        // Repeats are kept, so callers can count how often a text was printed as well as check its
        // order.
        QStringList out;
        for (const QString& t : texts)
            if (wanted.contains(t)) out << t;
        return out;
    }

    ReportDialogs dialogs;
};

} // namespace

TEST_F(RelContasTest, EveryGroupAscendingAndDescendingWithTheirEntries) {
    TFRelContas* f = dialog();
    EXPECT_EQ(f->windowTitle(), "Relatório de Contas");
    EXPECT_FALSE(f->cbGrupo->isEnabled());
    Shown s = ok(f);
    ASSERT_TRUE(s.pages);
    EXPECT_TRUE(s.texts.contains("LISTAGEM DE CONTAS"));
    EXPECT_TRUE(s.texts.contains("GRUPOS : TODOS"));
    const QStringList grupos = {"DESPESAS COM PESSOAL", "DESPESAS-DEVOLUCAO/ENTRADA",
                                "TRANSF. ENTRE CONTAS-BANCO", "VENDAS D'AGUA MINERAL E GELO"};
    // Seven texts: one for each of the three other groups, and four for the transfers, from two
    // groups that each print the name twice.
    EXPECT_EQ(among(s.texts, grupos),
              (QStringList{"DESPESAS COM PESSOAL", "DESPESAS-DEVOLUCAO/ENTRADA", "TRANSF. ENTRE CONTAS-BANCO",
                           "TRANSF. ENTRE CONTAS-BANCO", "TRANSF. ENTRE CONTAS-BANCO",
                           "TRANSF. ENTRE CONTAS-BANCO", "VENDAS D'AGUA MINERAL E GELO"}))
        << "the two transfer groups each print their name and their entry of that name";
    // The column headings appear once per group, and there are five groups because the two
    // transfer groups share a name.
    EXPECT_EQ(s.texts.count("Cod Conta"), 5);
    EXPECT_EQ(s.texts.count("Nome da Conta"), 5);
    // Entry 16 is the transfer's revenue side, 15 its expense side.
    const int i16 = int(s.texts.indexOf("16"));
    ASSERT_GE(i16, 0);
    // Key, name and kind of an entry come one after another in the page texts, so three texts from
    // the key make up its row.
    EXPECT_EQ(s.texts.mid(i16, 3), (QStringList{"16", "TRANSF. ENTRE CONTAS-BANCO", "RECEITA"}));
    const int i18 = int(s.texts.indexOf("18"));
    EXPECT_EQ(s.texts.mid(i18, 3), (QStringList{"18", "COMISSAO - FUNC.OPERACIONAL", "DESPESA"}));
    // save() does not create folders, so the path must exist first.
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(report::PageRenderer::image(s.pages->page(0), 110)
                    .save(VELK_BINARY_DIR "/test-artifacts/finance_listagem_contas_pagina1.png"));

    QTest::mouseClick(f->btnDesc, Qt::LeftButton);
    s = ok(f);
    EXPECT_EQ(among(s.texts, grupos).first(), "VENDAS D'AGUA MINERAL E GELO");
    EXPECT_EQ(among(s.texts, grupos).last(), "DESPESAS COM PESSOAL");
    // The statement is kept after the run, so the sort order can be checked there, while the query
    // itself must be closed again.
    EXPECT_TRUE(f->qryPrincipal.SQL().endsWith("ORDER BY G.DESCRICAO Desc"));
    EXPECT_FALSE(f->qryPrincipal.Active());
    delete f;
}

TEST_F(RelContasTest, OneGroupAndTheKindsWithTheirMessages) {
    TFRelContas* f = dialog();
    choose(f->rgGrupos, 1);
    EXPECT_TRUE(f->cbGrupo->isEnabled());
    // Choosing a single group without naming one has to stop at this message. pending() at 0
    // afterwards proves it was shown.
    prompter.expect("Informar o nome do Grupo !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);

    f->cbGrupo->setCurrentIndex(f->cbGrupo->findText("VENDAS D'AGUA MINERAL E GELO"));
    Shown s = ok(f);
    EXPECT_TRUE(s.texts.contains("GRUPO: VENDAS D'AGUA MINERAL E GELO"));
    // The list also names two entries of other groups; a size of 2 means only the chosen group's
    // two were printed.
    EXPECT_EQ(
        among(s.texts, {"GALOES DE AGUA MINERAL 20 LT", "COPOS", "ALUGUEL", "COMISSAO - VENDEDORES"}).size(),
        2);
    EXPECT_FALSE(f->qryPrincipal.SQL().contains("AGUA")) << "the group is a parameter";

    // Back to all groups, so that the kind alone decides what is found from here on.
    choose(f->rgGrupos, 0);
    choose(f->rgTipos, 3); // "Investimento": no group of that kind
    prompter.expect("Nenhum registro localizado !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);

    choose(f->rgTipos, 1); // "Receitas"
    s = ok(f);
    // The three are the transfer entry 16 and entries 20 and 21 from SetUp(); no expense may
    // appear.
    EXPECT_EQ(among(s.texts, {"RECEITA", "DESPESA"}), (QStringList{"RECEITA", "RECEITA", "RECEITA"}));
    delete f;
}

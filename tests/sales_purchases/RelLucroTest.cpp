/*
 * Runs three movement and profit reports, and the two stored procedures HIST_VENDA and
 * LUCRO_PRODUTO, against one small set of purchases, sales and service orders. The fixture fills
 * the database before each test; a test then sets up a dialog, confirms it with ok(), and compares
 * the rows of its query or the texts on the printed pages. The expected sums are worked out from
 * the fixture's rows, so a changed quantity, price or date there shifts figures in several tests.
 * Tests that depend on the current date fix the clock before they create the dialog.
 */
#include "Clock.h"
#include "ImpLucroProdU.h"
#include "PeriodBox.h"
#include "RelLucroProdU.h"
#include "RelLucroU.h"
#include "RelProdporCliU.h"
#include "SalesReportsFixture.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Movement of two products in March 2025: purchases, sales (one a quote, one cancelled) and order parts.
class RelLucroTest : public SalesReportsTest {
protected:
    // The base set-up must run first, since the rows below go into the database it prepares and
    // customer 1 is not added here.
    void SetUp() override {
        SalesReportsTest::SetUp();
        cliente(2, "MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA");
        exec("INSERT INTO TBL_GRUPO_PROD (CODIGO, DESCRICAO) VALUES (11, 'ARREFECIMENTO E CLIMATIZACAO DO "
             "MOTOR')");
        produto(1, "FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX", "F-1", 11, "20", "18", "5");
        // The belt has no purchase, so reports that need a cost fall back on the 25 given here;
        // its group 0 keeps it out of the group filter.
        produto(2, "CORREIA", "C-2", 0, "40", "35", "25");
        compra(1, "2025-03-02", 1, "10", "5"); // 50,00 in: average cost 5,00
        venda(1, 2, "2025-03-05", 1);          // JOAO BATISTA DE OLIVEIRA SANTOS FILHO
        linhaVenda(1, 1, "3", "20", "5");      // 60,00 out
        linhaVenda(1, 2, "1", "0", "25");      // given away: priced 0
        venda(2, 2, "2025-03-20", 2);          // MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA
        linhaVenda(2, 2, "2", "40", "25");     // 80,00 out
        // The second argument tells a quote (1) from a sale (2). This quote and the cancelled sale
        // lie inside March and are worth 180,00 each, so either one slipping through would visibly
        // change the sums.
        venda(3, 1, "2025-03-21", 2);          // quote: never counts
        linhaVenda(3, 1, "9", "20");
        venda(4, 2, "2025-03-22", 2, "S"); // cancelled
        linhaVenda(4, 1, "9", "20");
        ordemServico(1, "2025-03-10", 1);
        peca(1, 1, "1", "22", "5"); // 22,00 out
        ordemServico(2, "2025-03-12", 2);
        peca(2, 1, "2", "21", "5");   // 42,00 out
        venda(5, 2, "2025-04-02", 1); // next month
        linhaVenda(5, 1, "1", "20", "5");
    }
    // Only the date matters to these tests; the fixed hour keeps the moment away from midnight.
    void setToday(const QDate& d) { os::Clock::setFixed(QDateTime(d, QTime(9, 0))); }
    // As a member it is destroyed with the fixture after each test, even when an assertion ends
    // the test early, so a fixed date does not reach the next test.
    ScopeExit resetClock{[] { os::Clock::reset(); }};
};

} // namespace

TEST_F(RelLucroTest, ProceduresOfTheHistoryAndTheMovement) {
    // The first argument is the product, with 0 for all of them. Five lines remain: the quote, the
    // cancelled sale and the April sale are left out, while the belt given away stays in with a
    // total of 0.
    EXPECT_EQ(
        rows("SELECT ORIGEM, NUM_VENDA_OS, DATA_VENDA, CLIENTE, PRODUTO, QTD, PR_UNIT, RVLTOTAL FROM "
             "HIST_VENDA(0, '2025-03-01', '2025-03-31') ORDER BY DATA_VENDA, PRODUTO"),
        (QStringList{"VENDA|1|05/03/2025|JOAO BATISTA DE OLIVEIRA SANTOS FILHO|CORREIA|1|0|0",
                     "VENDA|1|05/03/2025|JOAO BATISTA DE OLIVEIRA SANTOS FILHO|FILTRO DE OLEO DO MOTOR FIAT "
                     "UNO FIRE 1.0 8V FLEX|3|20|60",
                     "O.S.|1|10/03/2025|JOAO BATISTA DE OLIVEIRA SANTOS FILHO|FILTRO DE OLEO DO MOTOR FIAT "
                     "UNO FIRE 1.0 8V FLEX|1|22|22",
                     "O.S.|2|12/03/2025|MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA|FILTRO DE OLEO DO MOTOR "
                     "FIAT UNO FIRE 1.0 8V FLEX|2|21|42",
                     "VENDA|2|20/03/2025|MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA|CORREIA|2|40|80"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM HIST_VENDA(2, '2025-03-01', '2025-03-31')"), QStringList{"2"});
    // Entries 10 for 50,00 (cost 5,00); exits 3 + 1 + 2 of the filter for 124,00; the belt has no entry
    // and takes its real cost.
    EXPECT_EQ(rows("SELECT NOME_PROD, QTD_ENTRADA, VALOR_T_ENTRADA, PRECO_COMPRA, QTD_SAIDA, VALOR_T_SAIDA, "
                   "VALOR_LUCRO FROM LUCRO_PRODUTO(0, '2025-03-01', '2025-03-31')"),
              (QStringList{"CORREIA|0|0|25|3|80|5",
                           "FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX|10|50|5|6|124|94"}));
    // Profit is the exit value less exit quantity times cost: 124 - 6 x 5 = 94 for the filter and
    // 80 - 3 x 25 = 5 for the belt, whose free piece still costs 25.
    EXPECT_EQ(rows("SELECT NOME_PROD FROM LUCRO_PRODUTO(2, '2025-03-01', '2025-03-31')"),
              QStringList{"CORREIA"});
    // A product without movement in the period gets no row at all, rather than a row of zeros.
    EXPECT_TRUE(rows("SELECT NOME_PROD FROM LUCRO_PRODUTO(0, '2024-01-01', '2024-12-31')").isEmpty());
}

TEST_F(RelLucroTest, MovementDialogProposesTheMonthAndChecksTheDates) {
    struct Case {
        QDate hoje, inicio, fim;
    } const cases[] = {{QDate(2025, 3, 15), QDate(2025, 3, 1), QDate(2025, 3, 31)},
                       {QDate(2024, 2, 20), QDate(2024, 2, 1), QDate(2024, 3, 2)}};
    for (const Case& c : cases) {
        // The dialog takes its dates from the clock when it is created, so the day has to be set
        // first.
        setToday(c.hoje);
        auto* f = dialog<TFRelLucro>();
        EXPECT_EQ(f->dtInicio->date(), c.inicio);
        EXPECT_EQ(f->dtFinal->date(), c.fim);
        delete f;
    }
    setToday(QDate(2025, 3, 15));
    auto* f = dialog<TFRelLucro>();
    // The start stays at the proposed 1 March, which puts this end one day before it.
    f->dtFinal->setDate(QDate(2025, 2, 28));
    // The message is announced before the click that raises it; a pending count of 0 afterwards
    // shows that it did appear.
    prompter.expect("Data inicial maior que data final!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(f->dtInicio->hasFocus());
}

TEST_F(RelLucroTest, MovementPrintsOneProductOrAllWithTheTotals) {
    setToday(QDate(2025, 3, 15));
    auto* f = dialog<TFRelLucro>();
    EXPECT_FALSE(f->cb_produto->isEnabled());
    auto pages = ok(f);
    ASSERT_TRUE(pages);
    EXPECT_TRUE(printed(*pages).contains("Período:01/03/2025 a 31/03/2025"));
    EXPECT_TRUE(
        printed(*pages).contains("Lucro Médio = (Valor Total de Saída) - (Qtde de Saída x Custo Méd Un)"));
    // The totals have no names of their own on the page, so they are found as the texts whose
    // vertical centre lies within 1 of the label's.
    const auto totais = textsEqual(*pages, "TOTAIS ======>");
    ASSERT_EQ(totais.size(), 1u);
    QStringList somas;
    for (const TextAt& t : allTexts(*pages))
        if (qAbs(t.rect.center().y() - totais[0].rect.center().y()) < 1 && t.text != "TOTAIS ======>")
            somas << t.text;
    // Belt plus filter, column by column: entries 0 + 10 and 0 + 50, costs 25 + 5, exits 3 + 6 and
    // 80 + 124, profits 5 + 94.
    EXPECT_EQ(somas, (QStringList{"10,00", "50,00", "30,00", "9,00", "204,00", "99,00"}));

    // Choosing one product enables the list and moves the focus there; going back to all products
    // at the end must also clear the selection to -1.
    choose(f->rgProduto, 1);
    EXPECT_EQ(f->focusWidget(), f->cb_produto);
    f->cb_produto->setCurrentIndex(
        f->cb_produto->findText("FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX"));
    QStringList nomes;
    ok(f, [&](TFPreview*) { nomes = listed(f, "NOME_PROD"); });
    EXPECT_EQ(nomes, QStringList{"FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX"});
    choose(f->rgProduto, 0);
    EXPECT_EQ(f->cb_produto->currentIndex(), -1);
}

TEST_F(RelLucroTest, ProductsPerCustomerOrderAndDirection) {
    struct Case {
        const char* name;
        int ordem; // -1 none
        int botao; // 0 none, 1 Desc, 2 Asc
        const char* fim;
        QStringList datas;
    };
    // Six lines are expected, with 5 March twice because the sale of that day has two. The line
    // priced 0 is listed; the quote and the cancelled sale are not.
    const QStringList novasPrimeiro = {"2025-04-02", "2025-03-20", "2025-03-12",
                                       "2025-03-10", "2025-03-05", "2025-03-05"};
    QStringList antigasPrimeiro = novasPrimeiro;
    std::reverse(antigasPrimeiro.begin(), antigasPrimeiro.end());
    // An ascending order is written without a direction word, so the expected SQL ends in a space.
    // The origin case leaves its dates empty, which skips the comparison of dates and checks only
    // the end of the SQL.
    const Case cases[] = {
        {"default: newest first", -1, 0, "ORDER BY DATA_VENDA DESC", novasPrimeiro},
        {"default with Desc", -1, 1, "ORDER BY DATA_VENDA Desc", novasPrimeiro},
        {"default with Asc", -1, 2, "ORDER BY DATA_VENDA ", antigasPrimeiro},
        {"date with Desc", 0, 1, "ORDER BY DATA_VENDA Desc", novasPrimeiro},
        {"origin", 1, 0, "ORDER BY ORIGEM, DATA_VENDA ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = dialog<TFRelProdporCli>();
        EXPECT_FALSE(f->cbCliente->isEnabled());
        EXPECT_TRUE(f->gbPeriodo->todos());
        if (c.ordem >= 0) f->Cb_Ordem->setCurrentIndex(c.ordem);
        if (c.botao == 1) QTest::mouseClick(f->Botao_Des, Qt::LeftButton);
        if (c.botao == 2) QTest::mouseClick(f->Botao_Asc, Qt::LeftButton);
        QString sql;
        QStringList datas;
        // The query is read while the preview is open. Its dates come as dd/MM/yyyy and are turned
        // into ISO form to match the expected lists.
        auto pages = ok(f, [&](TFPreview*) {
            sql = f->qryPrincipal.SQL();
            for (const QString& d : listed(f, "DATA_VENDA"))
                datas << QDate::fromString(d, "dd/MM/yyyy").toString(Qt::ISODate);
        });
        ASSERT_TRUE(pages);
        EXPECT_TRUE(sql.endsWith(c.fim)) << sql.toStdString();
        if (!c.datas.isEmpty()) {
            EXPECT_EQ(datas, c.datas);
        }
        EXPECT_EQ(printed(*pages).filter(QRegularExpression("^Período: TODOS ?$")).size(), 1);
        // The order must not affect the sum: 60 + 0 + 80 + 22 + 42 + 20 = 224, with the April sale
        // included because no period is set.
        EXPECT_EQ(rightOf(*pages, "Soma das Vendas :"), "224,00");
        delete f;
    }
}

TEST_F(RelLucroTest, ProductsPerCustomerForOneCustomerAndPeriod) {
    auto* f = dialog<TFRelProdporCli>();
    choose(f->rgCliente, 1);
    f->cbCliente->setCurrentIndex(f->cbCliente->findText("MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA"));
    choose(f->gbPeriodo->rgPeriodo, 1);
    EXPECT_TRUE(f->gbPeriodo->dtInicio->hasFocus());
    f->gbPeriodo->dtInicio->setDate(QDate(2025, 3, 1));
    f->gbPeriodo->dtFinal->setDate(QDate(2025, 2, 1));
    prompter.expect("Data inicial maior que data final!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // Correcting the end date is enough for the same dialog to go on after the refusal.
    f->gbPeriodo->dtFinal->setDate(QDate(2025, 3, 31));
    QStringList clientes;
    auto pages = ok(f, [&](TFPreview*) { clientes = listed(f, "CLIENTE"); });
    ASSERT_TRUE(pages);
    EXPECT_EQ(clientes, (QStringList{"MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA",
                                     "MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA"}));
    EXPECT_TRUE(printed(*pages).contains("Período: 01/03/2025 a 31/03/2025"));
    // One order of 42,00 and one sale of 80,00. The quote and the cancelled sale belong to this
    // customer and period too, so this also shows that they are left out.
    EXPECT_EQ(rightOf(*pages, "Soma das Vendas :"), "122,00");
}

TEST_F(RelLucroTest, ProfitListsEachProductOnceAndSkipsUnpricedLines) {
    auto* f = dialog<TFRelLucroProd>();
    choose(f->gbPeriodo->rgPeriodo, 1);
    f->gbPeriodo->dtInicio->setDate(QDate(2025, 3, 1));
    f->gbPeriodo->dtFinal->setDate(QDate(2025, 3, 31));
    f->Cb_Ordem->setCurrentIndex(f->Cb_Ordem->findText("NOME PRODUTO"));
    QStringList linhas;
    auto pages = ok(f, [&](TFPreview*) {
        // Whole rows are joined into one text, so a single comparison covers the values, the row
        // order and the absence of duplicates. The VL_UNIT and PR_CUSTO columns hold sums over the
        // lines: 22 + 42 = 64 for the orders.
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next()) {
            QStringList l;
            for (const char* c : {"PRODUTO", "QTD_OS", "VL_UNIT_OS", "PR_CUSTO_OS", "QTD_VENDA",
                                  "VL_UNIT_VENDA", "PR_CUSTO_VENDA"})
                l << f->qryPrincipal.FieldByName(c).AsString();
            linhas << l.join("|");
        }
    });
    ASSERT_TRUE(pages);
    // The belt given away (price 0) adds nothing; the filter moved in two orders and one sale.
    EXPECT_EQ(linhas, (QStringList{"CORREIA|0|0|0|2|80|50",
                                   "FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX|3|64|15|3|60|15"}));
    // Profits: orders 64 - 15, sales 60 - 15 and 80 - 50.
    EXPECT_EQ(rightOf(*pages, "Lucro Total --------------->"), "49,00");
    // Sales profits are 30 for the belt and 45 for the filter, together 75. The filter earns 49 +
    // 45 = 94 in all, and the whole report 49 + 75 = 124.
    const QStringList texts = printed(*pages);
    for (const char* t : {"30,00", "45,00", "94,00", "75,00", "124,00"})
        EXPECT_TRUE(texts.contains(t)) << t;

    // No group is picked, so the first in the list applies, and that leaves just the filter.
    choose(f->rgGrupo, 1);
    QTest::mouseClick(f->Botao_Des, Qt::LeftButton);
    QStringList nomes;
    ok(f, [&](TFPreview*) { nomes = listed(f, "PRODUTO"); });
    EXPECT_EQ(nomes, QStringList{"FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX"});
}

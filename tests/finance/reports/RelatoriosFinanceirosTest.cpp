/*
 * Checks the income statement, the chart-of-accounts summary and the monthly matrices at two
 * levels. Plain tests feed totals or rows straight into DemonstrativoResultado and FluxoMensal and
 * compare the computed amounts. The fixture tests seed settled, open and deleted movements, open a
 * report dialog, fill in its filters, click its OK button and read the texts of the previewed
 * pages, or expect a refusal message. Tests that depend on today's date fix the clock before they
 * create the dialog, because the dialog takes its initial base date or year from it. A last test
 * reaches the reports through the main menu.
 */
#include "Clock.h"
#include "DemonstrativoResultado.h"
#include "FluxoMensal.h"
#include "MemoryDataSource.h"
#include "MovimentosFixture.h"
#include "PageRenderer.h"
#include "PrincipalU.h"
#include "RealWorkshop.h"
#include "RelDREU.h"
#include "RelFluxoMensalU.h"
#include "RelResumoContasU.h"
#include "ReportSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

// Dereferences the parsed result without a check, so the text has to be a valid amount. The
// decimal separator is a comma and may be left out: "1000" and "0,03" both work.
db::Money dinheiro(const char* texto) {
    return *db::Money::fromStoredText(QString::fromUtf8(texto));
}

// Settled in 2024: receivables of 100,00 on MAO DE OBRA MECANICA/ELETRICA (1 March) and 50,00 on PECAS
// VENDIDAS (15 March), payables of 30,00 on COMPRA PECAS, variable (1 March), and 20,00 on ALUGUEL, fixed (10
// February), an investment of 10,00 on POUPANCA (1 April); an open receivable of 500,00 due in March and a
// deleted one of 999,00 settled on 1 March.
class RelatoriosFinanceirosTest : public MovimentosTest {
protected:
    void SetUp() override {
        MovimentosTest::SetUp();
        workshop::writeCompany();
        // The last two arguments are the account code and the amount. Codes 41 and 42 are the two
        // revenue accounts, 43 the variable cost, 44 the fixed cost and 45 the investment; the
        // tests below add movements by these codes.
        parcela({.cod = 1, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-03-01"}, 41, "100,00");
        parcela({.cod = 2, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-03-15"}, 42, "50,00");
        parcela({.cod = 3, .tipo = "D", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-03-01"}, 43, "30,00");
        parcela({.cod = 4, .tipo = "D", .baixa = "S", .contaFin = 3, .dtBaixa = "2024-02-10"}, 44, "20,00");
        parcela({.cod = 5, .tipo = "I", .baixa = "S", .contaFin = 3, .dtBaixa = "2024-04-01"}, 45, "10,00");
        // Has a due date but no settlement, so it must stay out of the reports on settled money.
        // The 500,00 appears in the matrix of open movements, in March.
        parcela({.cod = 6, .tipo = "C", .vencimento = "2024-03-20"}, 41, "500,00");
        // Shares account and settlement date with the first movement, so a query that ignored the
        // deletion mark would add 999,00 to its 100,00 and break the expected totals.
        parcela(
            {.cod = 7, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-03-01", .exclusao = "S"},
            41, "999,00");
    }
    void TearDown() override {
        // A test may have fixed the clock; without the reset its date would carry over into the
        // next test.
        os::Clock::reset();
        MovimentosTest::TearDown();
    }
    // What "OK" previewed: the texts of the pages in order, and the pages.
    struct Shown {
        QStringList texts;
        // Stays null when no preview was captured, which is why tests check it before they use the
        // pages.
        std::shared_ptr<const report::PageList> pages;
    };
    // Clicks OK and returns what the preview showed. The script is queued before the click because
    // the preview is modal: the click comes back only after the lambda has closed it. The
    // ASSERT_NE inside leaves the lambda alone, not the test, so after a failed cast the result is
    // simply empty.
    Shown ok(TFRelModelo* f) {
        Shown s;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            // Takes a share in the pages before Escape closes the preview, so they can still be
            // read and rendered once the window is gone.
            s.pages = p->pages();
            for (const TextAt& t : allTexts(*s.pages))
                s.texts << t.text;
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        // Objects released with deleteLater wait for an event loop to destroy them. Sending those
        // events here destroys them now, so a test can call ok() several times on one dialog
        // without old windows piling up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return s;
    }
    // Expects the click to end in this message. The expectation goes in before the click, and a
    // pending count of 0 afterwards proves that the message was really shown. The dialog stays
    // usable, so tests go on to correct the filters and try again.
    void refused(TFRelModelo* f, const QString& mensagem) {
        prompter.expect(mensagem);
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0) << mensagem.toStdString();
    }
    // Keeps the order and the duplicates of the page, not those of the wanted list. One comparison
    // therefore checks which rows were printed, which were left out and in what order.
    static QStringList among(const QStringList& texts, const QStringList& wanted) {
        QStringList out;
        for (const QString& t : texts)
            if (wanted.contains(t)) out << t;
        return out;
    }
    // The `n` texts that are not empty after the first `label`.
    static QStringList after(const QStringList& texts, const QString& label, int n) {
        QStringList out;
        // A missing label makes indexOf return -1, so i starts at 0 and the loop never runs: the
        // result is empty rather than the first texts of the page. Fewer than n texts come back
        // when the pages end first.
        for (qsizetype i = texts.indexOf(label) + 1; i > 0 && i < texts.size() && out.size() < n; ++i)
            if (!texts[i].isEmpty()) out << texts[i];
        return out;
    }
    // Saves the first page as an image for inspection by eye. Only the saving is checked, not the
    // picture. The folder is created first because saving an image does not create missing
    // folders.
    static void keep(const Shown& s, const char* nome) {
        QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
        EXPECT_TRUE(report::PageRenderer::image(s.pages->page(0), 110)
                        .save(QString(VELK_BINARY_DIR "/test-artifacts/") + nome));
    }

    ReportDialogs dialogs;
};

} // namespace

// ---- Income statement ----------------------------------------------------------------------------

TEST(DemonstrativoResultadoTest, ResultLinesExactToTheCent) {
    struct Caso {
        // Revenue, variable costs, fixed costs and investments, in the order of totais.
        const char* t[4];
        // Margin, operating profit, break-even and net result, the order in which linhas() returns
        // them.
        const char* valores[4];
        // Three values for four lines, as the operating profit carries no percentage.
        const char* pct[3]; // margin, break-even, result
    };
    // First case traced: margin 1000 - 400 = 600, profit 600 - 300 = 300, break-even 300 / 600 ×
    // 1000 = 500, result 300 - 100 = 200. The percentages are shares of the revenue: 60, 50 and
    // 20.
    const Caso casos[] = {
        {{"1000", "400", "300", "100"},
         {"600,00", "300,00", "500,00", "200,00"},
         {"60,00", "50,00", "20,00"}},
        // without investments the result is the operating profit
        {{"1000", "400", "300", "0"}, {"600,00", "300,00", "500,00", "300,00"}, {"60,00", "50,00", "30,00"}},
        // a margin of 0: break-even 0,00
        {{"1000", "1000", "300", "0"}, {"0,00", "-300,00", "0,00", "-300,00"}, {"0,00", "0,00", "-30,00"}},
        // no revenue: every percentage 0,00
        {{"0", "50", "25", "0"}, {"-50,00", "-75,00", "0,00", "-75,00"}, {"0,00", "0,00", "0,00"}},
        // a third rounds once: 333,33 and 33,33, not 333,34 from a rounded quotient
        {{"1000", "700", "100", "0"}, {"300,00", "200,00", "333,33", "200,00"}, {"30,00", "33,33", "20,00"}},
        {{"0,03", "0", "0,01", "0"}, {"0,03", "0,02", "0,01", "0,02"}, {"100,00", "33,33", "66,67"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.t[0] + std::string("/") + c.t[1] + "/" + c.t[2] + "/" + c.t[3]);
        DemonstrativoResultado d;
        for (int i = 0; i < 4; ++i)
            d.totais[i] = dinheiro(c.t[i]);
        const auto linhas = d.linhas();
        // Asserted rather than expected, because the lines are read by index right below.
        ASSERT_EQ(linhas.size(), 4);
        EXPECT_EQ(linhas[0].nome, "5 - Margem de Contribuição");
        EXPECT_EQ(linhas[3].nome, "8 - Resultado Líquido após Investimento");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(linhas[i].valor.toString(2), c.valores[i]) << linhas[i].nome.toStdString();
        EXPECT_EQ(linhas[0].percentual->toString(2), c.pct[0]);
        EXPECT_FALSE(linhas[1].percentual.has_value());
        EXPECT_EQ(linhas[2].percentual->toString(2), c.pct[1]);
        EXPECT_EQ(linhas[3].percentual->toString(2), c.pct[2]);
    }
    // The sign of the part survives the rounding, and a base of zero gives 0,00 instead of a
    // division by zero.
    EXPECT_EQ(DemonstrativoResultado::percentual(dinheiro("-1"), dinheiro("3")).toString(2), "-33,33");
    EXPECT_EQ(DemonstrativoResultado::percentual(dinheiro("1"), dinheiro("0")).toString(2), "0,00");
}

// Money booked against its group's kind lowers the group: a supplier paying 5,00 back on the purchases'
// account lowers the variable costs, 8,00 given back on the parts sold lowers the revenue, and the result
// lines follow.
TEST_F(RelatoriosFinanceirosTest, IncomeStatementNetsMoneyAgainstItsGroupsKind) {
    // A receivable on the purchases' account: the variable costs become 30 - 5 = 25.
    parcela({.cod = 8, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-03-20"}, 43, "5,00");
    // A payable on a revenue account: parts sold become 50 - 8 = 42 and the whole revenue 142.
    parcela({.cod = 9, .tipo = "D", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-03-20"}, 42, "8,00");
    auto* f = open<TFRelDemoResultado>();
    type(f->edDataInicial, "01012024");
    type(f->edDataFinal, "31122024");
    const Shown s = ok(f);
    ASSERT_TRUE(s.pages);
    EXPECT_EQ(after(s.texts, "1 - RECEITAS", 2), (QStringList{"142,00", "100,00"}));
    // The share is taken of the netted revenue: 42 / 142 = 29,58 %. Against the gross 150 it would
    // be 28,00.
    EXPECT_EQ(after(s.texts, "VENDAS PECAS", 2), (QStringList{"42,00", "29,58"}));
    EXPECT_EQ(after(s.texts, "2 - CUSTOS VARIÁVEIS", 4),
              (QStringList{"25,00", "100,00", "CUSTO PECAS", "25,00"}));
    // M = 142 - 25, R = M - 20 - 10.
    EXPECT_EQ(after(s.texts, "5 - Margem de Contribuição", 1), QStringList{"117,00"});
    EXPECT_EQ(after(s.texts, "8 - Resultado Líquido após Investimento", 1), QStringList{"87,00"});
}

TEST_F(RelatoriosFinanceirosTest, IncomeStatementBlocksSharesAndResults) {
    auto* f = open<TFRelDemoResultado>();
    EXPECT_EQ(f->windowTitle(), "Demonstrativo de Resultados");
    EXPECT_FALSE(f->Panel_help->isVisible());
    // Both dates are still empty here. The refusals that follow go from missing dates to reversed
    // dates to a valid year without movements, all on the same open dialog.
    refused(f, "É Necessário selecionar Data Inicial e Data Final ");
    type(f->edDataInicial, "31122024");
    type(f->edDataFinal, "01012024");
    refused(f, "Data inicial maior que data final!");
    type(f->edDataInicial, "01012023");
    type(f->edDataFinal, "31122023");
    refused(f, "Nenhum registro localizado !");

    type(f->edDataInicial, "01012024");
    type(f->edDataFinal, "31122024");
    Shown s = ok(f);
    ASSERT_TRUE(s.pages);
    EXPECT_TRUE(s.texts.contains("Demonstrativo de Resultados"));
    EXPECT_TRUE(s.texts.contains("De 01/01/2024 à 31/12/2024"));
    EXPECT_EQ(after(s.texts, "1 - RECEITAS", 2), (QStringList{"150,00", "100,00"}));
    // A group's percentage is its share of its own block: 100 / 150 = 66,67 and, for the parts, 50
    // / 150 = 33,33.
    EXPECT_EQ(after(s.texts, "RECEITAS SERVICOS DE OFICINA", 2), (QStringList{"100,00", "66,67"}));
    EXPECT_EQ(after(s.texts, "VENDAS PECAS", 2), (QStringList{"50,00", "33,33"}));
    // Four texts: the block's total and share, then its single group with its amount.
    EXPECT_EQ(after(s.texts, "2 - CUSTOS VARIÁVEIS", 4),
              (QStringList{"30,00", "100,00", "CUSTO PECAS", "30,00"}));
    EXPECT_EQ(after(s.texts, "3 - CUSTOS FIXOS", 2), (QStringList{"20,00", "100,00"}));
    EXPECT_EQ(after(s.texts, "4 - INVESTIMENTOS", 2), (QStringList{"10,00", "100,00"}));
    // M = 150 - 30, L = M - 20, P = 20 / 120 × 150, R = L - 10.
    EXPECT_EQ(after(s.texts, "5 - Margem de Contribuição", 2), (QStringList{"120,00", "80,00"}));
    EXPECT_EQ(after(s.texts, "6 - Lucro Operacional", 1), (QStringList{"100,00"}));
    // The percentage is the break-even as a share of the revenue: 25 / 150 = 16,67.
    EXPECT_EQ(after(s.texts, "7 - Ponto de Equilíbrio Operacional", 2), (QStringList{"25,00", "16,67"}));
    EXPECT_EQ(after(s.texts, "8 - Resultado Líquido após Investimento", 2), (QStringList{"90,00", "60,00"}));
    keep(s, "finance_demonstrativo_resultados.png");

    // March only: no fixed costs nor investments; the totals of the earlier pass are not kept.
    type(f->edDataInicial, "01032024");
    type(f->edDataFinal, "31032024");
    s = ok(f);
    // A block without movements in the period is not printed at all, heading included.
    EXPECT_FALSE(s.texts.contains("3 - CUSTOS FIXOS"));
    // Both receivables and the purchase fall in March, so 150 - 30 = 120. With no fixed costs or
    // investments, profit and net result equal the margin, and 120 / 150 gives the 80,00 below.
    EXPECT_EQ(after(s.texts, "6 - Lucro Operacional", 1), (QStringList{"120,00"}));
    EXPECT_EQ(after(s.texts, "8 - Resultado Líquido após Investimento", 2), (QStringList{"120,00", "80,00"}));
    delete f;
}

// ---- Chart-of-accounts summary -------------------------------------------------------------------

TEST_F(RelatoriosFinanceirosTest, SummaryOnTheFirstOfTheMonthAndItsTotals) {
    // Has to come before open(), since the base date is filled in from the clock when the dialog
    // is created.
    os::Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    auto* f = open<TFRelResumoPlanConta>();
    EXPECT_EQ(f->windowTitle(), "Resumo do Plano de Contas");
    EXPECT_EQ(f->edDataBase->text(), "01/03/2024");
    Shown s = ok(f);
    ASSERT_TRUE(s.pages);
    EXPECT_TRUE(s.texts.contains("Data Base: 01/03/2024"));
    // On the 1st the day and the month to date are the same range.
    EXPECT_EQ(after(s.texts, "MAO DE OBRA MECANICA/ELETRICA", 4),
              (QStringList{"RECEITAS SERVICOS DE OFICINA", "100,00", "100,00", "100,00"}));
    // Settled on 15 March, after the base date, so it counts in none of the three amounts; the
    // account is printed all the same. The texts after an account are its group, the day, the
    // month to date and a longer range.
    EXPECT_EQ(after(s.texts, "PECAS VENDIDAS", 4), (QStringList{"VENDAS PECAS", "0,00", "0,00", "0,00"}));
    // Settled in February: outside the day and the month, but inside the third range.
    EXPECT_EQ(after(s.texts, "ALUGUEL", 4), (QStringList{"ALUGUEIS", "0,00", "0,00", "20,00"}));
    // Revenue and expense add alike, as the procedure returns them.
    EXPECT_EQ(after(s.texts, "Totais...........:", 3), (QStringList{"130,00", "130,00", "150,00"}));
    keep(s, "finance_resumo_plano_contas.png");

    // The month to date from the 15th.
    type(f->edDataBase, "15032024");
    s = ok(f);
    EXPECT_EQ(after(s.texts, "PECAS VENDIDAS", 4), (QStringList{"VENDAS PECAS", "50,00", "50,00", "50,00"}));
    EXPECT_EQ(after(s.texts, "MAO DE OBRA MECANICA/ELETRICA", 4),
              (QStringList{"RECEITAS SERVICOS DE OFICINA", "0,00", "100,00", "100,00"}));
    // On the 15th the day holds 50, the month 100 + 30 + 50 = 180 and the longest range 200.
    // Totals carried over from the first pass would give 180 for the day.
    EXPECT_EQ(after(s.texts, "Totais...........:", 3), (QStringList{"50,00", "180,00", "200,00"}))
        << "restarted at every pass";
    delete f;
}

TEST_F(RelatoriosFinanceirosTest, SummaryChecksFiltersAndOrder) {
    auto* f = open<TFRelResumoPlanConta>();
    f->edDataBase->setFocus();
    // The field opens with a date in it, so the text is selected for Delete to clear it whole.
    f->edDataBase->selectAll();
    QTest::keyClick(f->edDataBase, Qt::Key_Delete);
    refused(f, "Defina a data Base!");
    type(f->edDataBase, "31122024");
    // Choice 1 restricts the report to one group and enables its list; choice 0, used further
    // down, lifts the restriction. With 1 chosen and nothing picked from the list, OK is refused.
    // The account filter works the same way.
    choose(f->rgGrupo, 1);
    EXPECT_TRUE(f->cbGrupo->isEnabled());
    refused(f, "Informe o Grupo !");
    f->cbGrupo->setCurrentIndex(f->cbGrupo->findText("VENDAS PECAS"));
    choose(f->rgConta, 1);
    refused(f, "Informe a Conta !");
    f->cbConta->setCurrentIndex(f->cbConta->findText("PECAS VENDIDAS"));
    Shown s = ok(f);
    EXPECT_EQ(among(s.texts, {"MAO DE OBRA MECANICA/ELETRICA", "PECAS VENDIDAS", "ALUGUEL"}),
              QStringList{"PECAS VENDIDAS"});

    // An entry outside the chosen group: nothing.
    f->cbConta->setCurrentIndex(f->cbConta->findText("ALUGUEL"));
    refused(f, "Nenhum registro localizado !");

    // Every entry, by kind and name descending: names descending within ascending kinds.
    choose(f->rgGrupo, 0);
    choose(f->rgConta, 0);
    choose(f->rgOrdem, 2);
    QTest::mouseClick(f->btnDesc, Qt::LeftButton);
    s = ok(f);
    // Limits the comparison to the five seeded accounts, whatever other accounts the pages print.
    const QStringList nossas = {"MAO DE OBRA MECANICA/ELETRICA", "PECAS VENDIDAS", "COMPRA PECAS", "ALUGUEL",
                                "POUPANCA"};
    EXPECT_EQ(among(s.texts, nossas), (QStringList{"PECAS VENDIDAS", "MAO DE OBRA MECANICA/ELETRICA",
                                                   "COMPRA PECAS", "ALUGUEL", "POUPANCA"}));
    // Desc applies to the last sort column alone, so the kinds keep ascending while the names
    // inside each kind run backwards.
    EXPECT_TRUE(f->qryPrincipal.SQL().endsWith("ORDER BY G.TIPO, C.DESCRICAO Desc"));

    // Expenses only.
    choose(f->rgTipos, 0);
    s = ok(f);
    // The order chosen before still holds: COMPRA PECAS comes ahead of ALUGUEL.
    EXPECT_EQ(among(s.texts, nossas), (QStringList{"COMPRA PECAS", "ALUGUEL"}));
    delete f;
}

// ---- Monthly matrices ----------------------------------------------------------------------------

TEST(FluxoMensalTest, RowSectionAndResultTotals) {
    FluxoMensal m;
    FluxoMensal::Linha r;
    r.codigo = 41;
    r.grupo = "RECEITAS";
    // Index 0 is January and 11 is December; months left unset count as zero.
    r.meses[0] = dinheiro("10,10");
    r.meses[11] = dinheiro("0,05");
    FluxoMensal::Linha d;
    d.codigo = 43;
    d.meses[0] = dinheiro("20,00");
    d.meses[5] = dinheiro("1,01");
    // The same row twice, to show that a section adds up its rows: 2 × 10,10 = 20,20 for January
    // and 2 × 10,15 = 20,30 for the year. Sections 0, 1 and 2 are receivables, payables and
    // investments.
    m.secoes[0] << r << r;
    m.secoes[1] << d;
    EXPECT_EQ(r.total().toString(2), "10,15");
    const FluxoMensal::Totais receitas = m.totalSecao(0);
    EXPECT_EQ(receitas[0].toString(2), "20,20");
    // Totals have thirteen places: the twelve months, then the year at index 12.
    EXPECT_EQ(receitas[12].toString(2), "20,30");
    EXPECT_EQ(m.totalSecao(2)[12].toString(2), "0,00");
    const FluxoMensal::Totais res = m.resultado();
    // Receivables less payables less investments, month by month: 20,20 - 20,00 = 0,20. June has a
    // payable alone and turns negative, and the year is 20,30 - 21,01 = -0,71.
    EXPECT_EQ(res[0].toString(2), "0,20");
    EXPECT_EQ(res[5].toString(2), "-1,01");
    EXPECT_EQ(res[12].toString(2), "-0,71");

    report::MemoryDataSource ds(FluxoMensal::campos());
    // Flattens the three sections into the rows the report prints. TIPO_LINHA tells them apart: S
    // for a heading, L for an account or group, T for a section's total, R for the final result.
    // An empty section still gets its heading and total. The L rows have a blank CONTA here
    // because the test sets no account name.
    m.preenche(ds);
    QStringList kinds;
    for (ds.first(); !ds.eof(); ds.next())
        kinds << ds.value("TIPO_LINHA").toString() + ":" + ds.value("CONTA").toString();
    EXPECT_EQ(kinds, (QStringList{"S:Receitas", "L:", "L:", "T:Total Receitas", "S:Despesas",
                                  "L:", "T:Total Despesas", "S:Investimentos", "T:Total Investimentos",
                                  "R:Total Receita - Despesa - Investimento"}));
}

TEST_F(RelatoriosFinanceirosTest, MatrixOfTheYearWithRowTotalsAndRedResults) {
    // Gives the labour account a second month, so that its row total of 25,50 + 100,00 differs
    // from any single month.
    parcela({.cod = 20, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-01-05"}, 41, "25,50");
    // 2025: payables only.
    parcela({.cod = 21, .tipo = "D", .baixa = "S", .contaFin = 2, .dtBaixa = "2025-05-10"}, 44, "75,00");
    os::Clock::setFixed(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    TFRelFluxoMensal* f = nullptr;
    {
        // One form class serves several matrices, and the registered name picks the variant: by
        // account or by group, settled or open. The cast guards against a name that is unknown or
        // leads to another form.
        TForm* w = FormRegistry::create("TFRelFluxocaixa_mesconta", nullptr);
        f = qobject_cast<TFRelFluxoMensal*>(w);
        ASSERT_NE(f, nullptr);
        f->show();
    }
    EXPECT_EQ(f->windowTitle(), "Movimentação Financeira por Mês (Contas Financ) Baixadas");
    EXPECT_EQ(f->Tag, 218);
    EXPECT_EQ(f->cbAno->currentText(), "2024");
    EXPECT_EQ(f->cbAno->itemText(0), "2000");
    EXPECT_EQ(f->cbAno->itemText(f->cbAno->count() - 1), "2034");
    EXPECT_TRUE(f->lbExplicacao->text().startsWith("Relatorio tipo matriz agrupadas por mês \ne por Contas "
                                                   "Financeiras a partir das \nmovimentações que já foram "
                                                   "baixadas (Dt. Baixa)."));

    Shown s = ok(f);
    ASSERT_TRUE(s.pages);
    EXPECT_EQ(f->Ano_Selecionado, "2024");
    EXPECT_FALSE(f->qryPrincipal.Active());
    EXPECT_TRUE(s.texts.contains("Mov.Financ. por Mês(Contas Financ) Baixadas"));
    for (const char* t : {"Cod.", "Nome da Conta", "Grupo", "Janeiro", "Março", "Dezembro", "Total"})
        EXPECT_TRUE(s.texts.contains(QString::fromUtf8(t))) << t;
    // The row: January and March, its total the sum of its months.
    EXPECT_EQ(after(s.texts, "MAO DE OBRA MECANICA/ELETRICA", 14),
              (QStringList{"RECEITAS SERVICOS DE OFICINA", "25,50", "0,00", "100,00", "0,00", "0,00", "0,00",
                           "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "125,50"}));
    EXPECT_EQ(after(s.texts, "Total Receitas", 13).last(), "175,50");
    EXPECT_EQ(after(s.texts, "Total Despesas", 13).last(), "50,00");
    EXPECT_EQ(after(s.texts, "Total Investimentos", 13).last(), "10,00");
    const QStringList resultado = after(s.texts, "Total Receita - Despesa - Investimento  Ano: 2024", 13);
    // March, for example, is 100 + 50 - 30 = 120, and the year is 175,50 - 50 - 10 = 115,50. The
    // label searched for includes the year, which tells this line from the section totals.
    EXPECT_EQ(resultado, (QStringList{"25,50", "-20,00", "120,00", "-10,00", "0,00", "0,00", "0,00", "0,00",
                                      "0,00", "0,00", "0,00", "0,00", "115,50"}));
    keep(s, "finance_fluxo_mensal_contas.png");
    EXPECT_GT(s.pages->page(0).sizeMm.width(), s.pages->page(0).sizeMm.height()) << "landscape";

    // 2025 typed: payables only, zero receivables, red results.
    f->cbAno->setFocus();
    // The year is typed over the selected text; without the selection the digits would be added to
    // "2024".
    f->cbAno->lineEdit()->selectAll();
    QTest::keyClicks(f->cbAno->lineEdit(), "2025");
    s = ok(f);
    EXPECT_EQ(after(s.texts, "Total Receitas", 13).last(), "0,00");
    // The payable prints black, the result of May and of the year red.
    auto cores = [&](const QString& texto) {
        QList<QColor> out;
        for (const auto& item : s.pages->page(0).items)
            if (item.text == texto) out << item.color;
        return out;
    };
    EXPECT_EQ(cores("75,00"), (QList<QColor>{Qt::black, Qt::black, Qt::black, Qt::black}))
        << "May and the year of the row and of the payables' total";
    EXPECT_EQ(cores("-75,00"), (QList<QColor>{Qt::red, Qt::red}));
    f->cbAno->lineEdit()->selectAll();
    QTest::keyClicks(f->cbAno->lineEdit(), "2023");
    refused(f, "Nenhum registro localizado !");
    // Neither an empty year nor one with a letter in it is accepted. Delete clears the field
    // first, which is what leaves it empty in the first round, where no key is typed.
    for (const char* ano : {"", "20x5"}) {
        f->cbAno->lineEdit()->selectAll();
        QTest::keyClick(f->cbAno->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(f->cbAno->lineEdit(), ano);
        refused(f, "Informe o Ano!");
    }
    delete f;
}

TEST_F(RelatoriosFinanceirosTest, GroupMatrixOfOpenMovementsAndTheYearPreselectedIn2031) {
    // A year other than 2024 shows that the preselection follows the clock and is not a fixed
    // value.
    os::Clock::setFixed(QDateTime(QDate(2031, 2, 1), QTime(9, 0)));
    auto* f =
        qobject_cast<TFRelFluxoMensal*>(FormRegistry::create("TFRelFluxocaixa_mesgrupo_dtvenc", nullptr));
    ASSERT_NE(f, nullptr);
    f->show();
    EXPECT_EQ(f->cbAno->currentText(), "2031");
    EXPECT_EQ(f->Tag, 220);
    EXPECT_TRUE(f->lbExplicacao->text().contains("Os grupos \"TRANSF. ENTRE CONTAS-BANCO\" "));
    f->cbAno->lineEdit()->selectAll();
    QTest::keyClicks(f->cbAno->lineEdit(), "2024");
    Shown s = ok(f);
    EXPECT_FALSE(s.texts.contains("Nome da Conta"));
    EXPECT_TRUE(s.texts.contains("Mov.Financ. por Mês(Grupos Financ) Em Aberto"));
    // The open receivable, due in March, by group.
    EXPECT_EQ(after(s.texts, "RECEITAS SERVICOS DE OFICINA", 13).mid(2, 1), QStringList{"500,00"});
    EXPECT_EQ(after(s.texts, "RECEITAS SERVICOS DE OFICINA", 13).last(), "500,00");
    delete f;
}

// ---- Main menu -----------------------------------------------------------------------------------

TEST_F(RelatoriosFinanceirosTest, MainMenuEntriesOnAndChartsHidden) {
    auto principal = std::make_unique<TFPrincipal>();
    // Looks a menu entry up by object name and returns null when there is none, so callers check
    // the result before using it.
    auto entrada = [&](const QString& nome) -> QAction* {
        for (QAction* a : principal->Itens_Menu())
            if (a->objectName() == nome) return a;
        return nullptr;
    };
    for (const char* nome :
         {"ResumodoPlanodeContas1", "DemonstrativodeResultados1", "FluxodeCaixaporMsContasFinanc1",
          "MovimentaoFinanceiraporMsGruposFinancDtBaixa1", "MovimentaoFinanceiraporMsContasFinancEmAberto1",
          "MovimentaoFinanceiraporMsGruposFinancDtVencimento1"}) {
        QAction* a = entrada(nome);
        ASSERT_NE(a, nullptr) << nome;
        EXPECT_TRUE(TFPrincipal::Habilitado(a)) << nome;
    }
    QAction* graficos = entrada("Grficos1");
    ASSERT_NE(graficos, nullptr);
    EXPECT_FALSE(graficos->isVisible());

    // Set inside the script once the right dialog has appeared. The checks in the lambda run only
    // if a window opens, so this flag is what makes the test fail when the menu entry opens
    // nothing.
    bool aberto = false;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* d = qobject_cast<TFRelDemoResultado*>(w);
        ASSERT_NE(d, nullptr);
        aberto = true;
        EXPECT_EQ(d->windowTitle(), "Demonstrativo de Resultados");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // The script is queued above because trigger() opens the dialog modally and returns after
    // Escape has closed it.
    entrada("DemonstrativodeResultados1")->trigger();
    EXPECT_TRUE(aberto);
}

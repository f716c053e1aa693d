/*
 * Checks the movement report and the cash-flow report at three levels: the SQL text built from a
 * set of choices, the arithmetic of balances and totals, and the dialogs driven by mouse and
 * keyboard. The plain TEST cases need no database. The TEST_F cases insert movements and items
 * through the fixture's helpers, open a dialog with dialog(), set its options and call ok(), which
 * returns the previewed texts. Rows are checked by position in that flat list, so expectations
 * depend on the order in which a page emits its texts. The clock is fixed at 10 June 2024, and the
 * default periods follow from it.
 */
#include "ChoiceInput.h"
#include "Clock.h"
#include "FinanceFixture.h"
#include "ImpFluxodeCaixaU.h"
#include "ImpMovimFinancU.h"
#include "LayoutUnits.h"
#include "LtCaixaU.h"
#include "PageRenderer.h"
#include "PrincipalU.h"
#include "RadioChoice.h"
#include "RealWorkshop.h"
#include "RelFluxodeCaixaU.h"
#include "RelMovFinancU.h"
#include "RelatorioFinanceiroSql.h"
#include "RelatorioFinanceiroTotais.h"
#include "ReportSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

using Sql = RelatorioFinanceiroSql;

// The statement from its WHERE on.
QString condicoes(const Sql& q) {
    // Cuts at the last "where ", so an earlier one, as in a subselect, would not be taken for the
    // main condition. Joins and select list are cut away with it and need checks of their own.
    return q.sql.mid(q.sql.lastIndexOf("where "));
}
// Keeps the order of the parameter list, so comparing the result also checks the sequence in which
// the conditions added their parameters. The bound values are not looked at.
QStringList nomes(const Sql& q) {
    QStringList out;
    for (const auto& p : q.params)
        out << p.first;
    return out;
}

// 1 June plus 40 days is 11 July, the same span the movement dialog proposes under the fixture's
// clock.
const Sql::Periodo kJunho{QDate(2024, 6, 1), QDate(2024, 7, 11)};

// Prepares the clients, accounts and rights that the dialog tests share, and holds the helpers
// that insert rows and work the dialogs. Each test adds its own movements, so the expected sums
// can be worked out from the test body alone.
class RelFinanceiroTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        workshop::writeCompany();
        for (int screen : {33, 57, 58})
            setRights(screen, "X", "X", "X", "X");
        // Must precede the creation of a dialog, whose initial dates come from the current day:
        // with 10 June both start at 01/06/2024. TearDown gives the real clock back so that later
        // tests don't inherit this one.
        os::Clock::setFixed(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (1, 'ANTONIO CARLOS DA SILVA PEREIRA JUNIOR', 'ANTONIO CARLOS AUTO MECANICA', 1, 'F')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (2, 'BEATRIZ SOUZA', 'BIA', 1, 'F')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (5, 'VENDAS DE PECAS E "
             "SERVICOS', 'C')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (6, 'DESPESAS GERAIS DA "
             "OFICINA', 'D')");
        // Code, description and group. Account 23 belongs to the revenue group 5, the other three
        // to the expense group 6, whose name the movement report prints beside each expense.
        const char* contas[][3] = {{"20", "ALUGUEL DO GALPAO DA OFICINA", "6"},
                                   {"21", "LUZ", "6"},
                                   {"22", "AGUA", "6"},
                                   {"23", "SERVICOS", "5"}};
        for (const auto& c : contas)
            exec(QString(
                     "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (%1, '%2', %3)")
                     .arg(c[0], c[1], c[2]));
        // The balance starts at 0, so a SALDO read later in a test comes from that test's
        // movements alone.
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, NUM_AGENCIA, NUM_CONTA, SALDO) VALUES "
             "(2, "
             "'BANCO A - CONTA CORRENTE EMPRESA', '0001', '111-1', 0)");
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, NUM_AGENCIA, NUM_CONTA, SALDO) VALUES "
             "(3, "
             "'BANCO B', '0002', '222-2', 0)");
        // mov() gives each movement document type 2, so "DIN" is what the rows show as their type.
        exec("UPDATE TBL_TIPO_FATURA SET FATURA_ABRV = 'DIN' WHERE COD_TIPO_FATURA = 2");
    }
    void TearDown() override {
        os::Clock::reset();
        FinanceTest::TearDown();
    }
    // An installment; dates as SQL literals or NULL.
    void mov(int codigo, const char* tipo, int contato, int banco, const char* baixa,
             const char* vencimento = "NULL", const char* custodia = "NULL",
             const char* transferencia = "NULL", const char* exclusao = "'N'") {
        // The flags BAIXA and CUSTODIA are derived from the dates: the text NULL gives 'N',
        // anything else 'S', so flag and date can't contradict each other. Dates go into the
        // statement as they are and must bring their own quotes. The billing date is fixed at
        // 2024-05-01, outside the June periods, which matters for reports dated by billing. The
        // code also forms the texts "HIST n" and "DOC-n", by which tests find a row.
        exec(
            QString(
                "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, "
                "CH_COD_CONTA_FIN, DT_FATURAMENTO, DT_VENCIMENTO, BAIXA, DT_BAIXA, CUSTODIA, DT_CUSTODIA, "
                "TRANSFERENCIA, EXCLUSAO, HISTORICO, NUM_DOC) VALUES (%1, '%2', %3, 2, %4, '2024-05-01', %5, "
                "%6, %7, %8, %9, %10, %11, 'HIST %1', 'DOC-%1')")
                .arg(codigo)
                .arg(QLatin1String(tipo))
                .arg(contato)
                .arg(banco)
                .arg(QLatin1String(vencimento), QLatin1String(QByteArray(baixa) == "NULL" ? "'N'" : "'S'"),
                     QLatin1String(baixa), QLatin1String(QByteArray(custodia) == "NULL" ? "'N'" : "'S'"),
                     QLatin1String(custodia), QLatin1String(transferencia), QLatin1String(exclusao)));
    }
    // The amount is spliced in as an SQL number, so it takes a decimal point ("30.25"), while the
    // reports print a comma. A movement's value is the sum of its items.
    void item(int codigo, int movimento, int conta, const char* valor) {
        exec(
            QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES "
                    "(%1, %2, %3, %4)")
                .arg(codigo)
                .arg(QLatin1String(valor))
                .arg(conta)
                .arg(movimento));
    }
    // Only code, number and movement vary. Several cheques on one movement serve to show that the
    // join to them doesn't multiply the report's rows.
    void cheque(int codigo, const char* numero, int movimento) {
        exec(QString("INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, "
                     "CARTEIRA, CHCLIENTE, CHEMITENTE, CHMOVIMENTO) VALUES (%1, '%2', '001', '2024-06-03', "
                     "'2024-06-03', 10, 'C', 'R', 1, 1, %3)")
                 .arg(codigo)
                 .arg(QLatin1String(numero))
                 .arg(movimento));
    }
    // The form gets no parent, so the calling test deletes it. It is shown and activated because
    // the tests send it real mouse events; the result of the wait is dropped, so a platform that
    // never activates windows doesn't fail here.
    template <class T> T* dialog() {
        auto* f = createForm<T>(nullptr);
        EXPECT_FALSE(f->Refused());
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    static void choose(RadioChoice* rg, int index) { input::choose(rg, index); }
    // Takes the first entry with this text, so it can't reach the second of two equal names. A
    // text that isn't found gives index -1, which clears the selection instead of stopping the
    // test.
    static void pick(QComboBox* cb, const QString& text) { cb->setCurrentIndex(cb->findText(text)); }
    // The texts "OK" previewed, in page order; with `pdf`, the preview is also printed there.
    QStringList ok(QPushButton* spOk, const QString& imagem = {}, const QString& pdf = {}) {
        QStringList texts;
        // The script is queued before the click on OK, because the click returns only after the
        // modal preview has closed.
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            // Collected before any printing, so the list holds the preview's texts alone; printed
            // output has to be read from the PDF.
            for (const TextAt& t : allTexts(*p->pages()))
                texts << t.text;
            if (!imagem.isEmpty()) {
                QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
                EXPECT_TRUE(report::PageRenderer::image(p->pages()->page(0), 110)
                                .save(VELK_BINARY_DIR "/test-artifacts/" + imagem + ".png"));
            }
            if (!pdf.isEmpty()) {
                // The target has to be set before the print button is clicked, since printing
                // happens within that click.
                dialogs.printToPdf = pdf;
                QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
            }
            // Closing the preview is what lets the click on OK return.
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(spOk, Qt::LeftButton);
        // Deferred deletions wait for an event loop, and none runs between two steps of a test.
        // Forcing them here keeps a closed preview from living on into the next call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    }

    // A member, so it stays in place for the whole test and ok() can redirect a print through it.
    ReportDialogs dialogs;
};

} // namespace

// Compares whole condition texts, so a changed line break or a moved condition fails too. The
// situation chooses the date column used for both the period and the sorting: settled takes
// DT_BAIXA, open DT_VENCIMENTO, and all of them DT_FATURAMENTO.
TEST(RelatorioFinanceiroSqlTest, MovementStatementsInTheDialogsOrder) {
    // Sets nothing but the period, so its expected text pins the defaults: settled expenses, no
    // transfers, sorted by date.
    Sql::Movimentacao padrao;
    padrao.periodo = kJunho;
    // Fills in each optional filter at once, which fixes the order of the conditions and of their
    // eight parameters.
    Sql::Movimentacao todas;
    todas.tipo = Sql::Tipo::Todos;
    todas.situacao = Sql::Situacao::EmAberto;
    todas.contato = 1;
    todas.grupo = 5;
    todas.conta = 20;
    todas.banco = 2;
    todas.usuario = 1;
    todas.tipoFatura = 2;
    todas.periodo = kJunho;
    todas.custodia = Sql::Custodia::SobCustodia;
    todas.transferencias = true;
    // An index for the sort column and a flag for descending. Index 3 puts the trade name before
    // the date, and "Desc" follows the date, so it reverses the date within a name, not the names.
    todas.ordem = {3, true};
    Sql::Movimentacao receitas;
    receitas.tipo = Sql::Tipo::Receitas;
    receitas.situacao = Sql::Situacao::Todos;
    receitas.periodo = kJunho;
    receitas.custodia = Sql::Custodia::EmAberto;
    // Without the descending flag the statement ends in a blank where "Desc" would stand; the
    // expected texts include that blank.
    receitas.ordem = {4, false};
    Sql::Movimentacao investimentos = padrao;
    investimentos.tipo = Sql::Tipo::Investimentos;
    // Choosing index 0 explicitly names the date twice, "M.DT_BAIXA,M.DT_BAIXA Desc", whereas the
    // untouched default names it once.
    investimentos.ordem = {0, true};

    // An item counts only if neither it nor its movement is marked as deleted.
    const QString base = "where I.EXCLUSAO = 'N' and M.EXCLUSAO = 'N'\n";
    const struct {
        Sql::Movimentacao escolhas;
        QString condicoes;
        QStringList parametros;
    } casos[] = {
        {padrao,
         base + "and M.TIPO_DC='D'\nand M.DT_BAIXA is not NULL\nAND (M.DT_BAIXA >= :dt_inicial\n"
                "AND M.DT_BAIXA <= :dt_final)\nand M.TRANSFERENCIA IS NULL\nORDER BY M.DT_BAIXA ",
         {"dt_inicial", "dt_final"}},
        {todas,
         base +
             "and M.TIPO_DC is not NULL\nand M.DT_BAIXA is NULL\nand M.CH_COD_CONTATO = :contato\n"
             "and CT.CH_COD_GRUPO_RD = :grupo\nand I.CH_COD_CONTA = :conta\nand M.CH_COD_CONTA_FIN = :banco\n"
             "and M.CH_COD_USUARIO = :usuario\nand M.CH_COD_TIPO_FATURA = :tipo_fatura\n"
             "AND (M.DT_VENCIMENTO >= :dt_inicial\nAND M.DT_VENCIMENTO <= :dt_final)\nand M.CUSTODIA = 'S'\n"
             "and ((M.TRANSFERENCIA = 'S') OR (M.TRANSFERENCIA IS NULL))\n"
             "ORDER BY C.NOME_FANTASIA,M.DT_VENCIMENTO Desc",
         {"contato", "grupo", "conta", "banco", "usuario", "tipo_fatura", "dt_inicial", "dt_final"}},
        {receitas,
         base +
             "and M.TIPO_DC='C'\nAND (M.DT_FATURAMENTO >= :dt_inicial\nAND M.DT_FATURAMENTO <= :dt_final)\n"
             "and M.CUSTODIA = 'N'\nand M.TRANSFERENCIA IS NULL\nORDER BY M.TIPO_DC,M.DT_FATURAMENTO ",
         {"dt_inicial", "dt_final"}},
        {investimentos,
         base +
             "and M.TIPO_DC='I'\nand M.DT_BAIXA is not NULL\nAND (M.DT_BAIXA >= :dt_inicial\n"
             "AND M.DT_BAIXA <= :dt_final)\nand M.TRANSFERENCIA IS NULL\nORDER BY M.DT_BAIXA,M.DT_BAIXA Desc",
         {"dt_inicial", "dt_final"}},
    };
    for (const auto& c : casos) {
        const Sql q = Sql::movimentacao(c.escolhas);
        EXPECT_EQ(condicoes(q), c.condicoes);
        EXPECT_EQ(nomes(q), c.parametros);
        // The joins lie before the part that condicoes() returns, so they are looked for in the
        // full statement.
        EXPECT_TRUE(q.sql.contains("inner join TBL_MOVIMENTO M on (M.COD_MOVIMENTO = I.CH_COD_MOVIMENTO)"));
        EXPECT_TRUE(
            q.sql.contains("inner join TBL_TIPO_FATURA TP on (TP.COD_TIPO_FATURA = M.CH_COD_TIPO_FATURA)"));
    }
}

// Here the period comes before contact and bank, the reverse of the movement statement, and the
// sort indexes differ as well: 3 is the bank account and 2 the trade name, with no date added
// behind them.
TEST(RelatorioFinanceiroSqlTest, CashFlowStatementsAndTheOpeningBalance) {
    Sql::Fluxo baixados;
    baixados.periodo = kJunho;
    Sql::Fluxo abertos;
    abertos.situacao = Sql::Situacao::EmAberto;
    abertos.periodo = kJunho;
    abertos.contato = 1;
    abertos.banco = 2;
    abertos.ordem = {3, true};
    Sql::Fluxo todos;
    todos.situacao = Sql::Situacao::Todos;
    todos.periodo = kJunho;
    todos.ordem = {2, false};
    const struct {
        Sql::Fluxo escolhas;
        QString data, condicoes;
    } casos[] = {
        {baixados, "M.DT_BAIXA as DATA",
         "where M.EXCLUSAO = 'N'\nand M.DT_BAIXA is not NULL\nAND (M.DT_BAIXA >= :dt_inicial\n"
         "AND M.DT_BAIXA <= :dt_final)\nORDER BY M.DT_BAIXA "},
        {abertos, "M.DT_VENCIMENTO as DATA",
         "where M.EXCLUSAO = 'N'\nand M.DT_BAIXA is NULL\nAND (M.DT_VENCIMENTO >= :dt_inicial\n"
         "AND M.DT_VENCIMENTO <= :dt_final)\nand M.CH_COD_CONTATO = :contato\nand M.CH_COD_CONTA_FIN = "
         ":banco\n"
         "ORDER BY M.CH_COD_CONTA_FIN Desc"},
        {todos, "M.DT_FATURAMENTO as DATA",
         "where M.EXCLUSAO = 'N'\nAND (M.DT_FATURAMENTO >= :dt_inicial\nAND M.DT_FATURAMENTO <= :dt_final)\n"
         "ORDER BY C.NOME_FANTASIA "},
    };
    for (const auto& c : casos) {
        const Sql q = Sql::fluxo(c.escolhas);
        // The date column that the situation selects is always aliased as DATA, so a reader of the
        // result needs no knowledge of which one it is.
        EXPECT_TRUE(q.sql.startsWith("select M.COD_MOVIMENTO,\n" + c.data + ",\n")) << q.sql.toStdString();
        EXPECT_EQ(q.sql.mid(q.sql.lastIndexOf("where M.EXCLUSAO")), c.condicoes);
    }

    // The comparison is strictly "before", while the period begins with ">=", so a movement
    // settled on the first day falls into the period and not into the opening balance too. The
    // custody date counts only when there is no settlement date.
    const Sql todas = Sql::saldoAnterior(QDate(2024, 6, 1), std::nullopt);
    EXPECT_TRUE(todas.sql.endsWith("WHERE\nM.EXCLUSAO='N'\nand (M.BAIXA='S' OR M.CUSTODIA='S')\n"
                                   "and (M.DT_BAIXA < :INIDAT OR\n"
                                   "(M.DT_BAIXA is NULL and M.DT_CUSTODIA < :INIDAT))"));
    // With a bank, its condition comes first and so does its parameter. INIDAT is used twice in
    // the text but listed once.
    const Sql banco = Sql::saldoAnterior(QDate(2024, 6, 1), QVariant(2));
    EXPECT_TRUE(banco.sql.contains("WHERE\n:BANCO = M.CH_COD_CONTA_FIN\nand M.EXCLUSAO='N'\n"));
    EXPECT_EQ(nomes(banco), (QStringList{"BANCO", "INIDAT"}));
}

TEST(RelatorioFinanceiroTotaisTest, RunningBalanceAndTotalsByKind) {
    // Amounts are written with a decimal comma. The result is dereferenced unchecked, so each
    // literal used here must be a valid amount.
    auto m = [](const char* t) { return *db::Money::fromStoredText(t); };
    // soma() carries the balance from row to row, so the order of the rows matters: 70 + 60,51 =
    // 130,51, then - 40 = 90,51, then 0,004 changes nothing, then - 100 = -9,49. Investments leave
    // the balance just as expenses do, and it may go below zero.
    SaldoFluxo saldo(m("70"));
    const struct {
        const char* tipo;
        const char* valor;
        const char* entrada;
        const char* saida;
        const char* depois;
    } linhas[] = {{"C", "60,505", "60,51", "0", "130,51"},
                  {"D", "40", "0", "40", "90,51"},
                  {"I", "0,004", "0", "0", "90,51"},
                  {"I", "100", "0", "100", "-9,49"}};
    for (const auto& l : linhas) {
        EXPECT_EQ(SaldoFluxo::entrada(l.tipo, m(l.valor)), m(l.entrada)) << l.tipo << l.valor;
        EXPECT_EQ(SaldoFluxo::saida(l.tipo, m(l.valor)), m(l.saida)) << l.tipo << l.valor;
        EXPECT_EQ(saldo.soma(l.tipo, m(l.valor)), m(l.depois)) << l.tipo << l.valor;
    }
    // The expenses add up to 130,755 and are expected as 130,76, the half cent going up. Each kind
    // has its own sum, so the 0,5 of revenue and the 1 of investment don't touch it.
    TotaisMovimento totais;
    for (const char* v : {"100", "30,255", "0,5"})
        totais.soma("D", m(v));
    totais.soma("C", m("0,5"));
    totais.soma("I", m("1"));
    EXPECT_EQ(totais.despesas(), m("130,76"));
    EXPECT_EQ(totais.receitas(), m("0,5"));
    EXPECT_EQ(totais.investimentos(), m("1"));
}

// Runs one dialog through successive choices. Options stay set between runs, so each block builds
// on the ones before it and can't be moved on its own.
TEST_F(RelFinanceiroTest, MovementReportListsEachItemAndTotalsByKind) {
    // An expense on three chart entries, a half-real revenue, a transfer and an open expense.
    mov(1, "D", 1, 2, "'2024-06-05'");
    item(1, 1, 20, "100");
    item(2, 1, 21, "30.25");
    item(3, 1, 22, "0.5");
    mov(2, "C", 2, 2, "'2024-06-06'");
    item(4, 2, 23, "0.5");
    mov(3, "D", 1, 2, "'2024-06-07'", "NULL", "NULL", "'S'");
    item(5, 3, 20, "999");
    mov(4, "D", 1, 2, "NULL", "'2024-06-20'");
    item(6, 4, 21, "7");

    auto* f = dialog<TFRelMovFinanc>();
    EXPECT_EQ(f->windowTitle(), "Movimentação Financeira");
    EXPECT_EQ(f->edDataInicial->text(), "01/06/2024");
    EXPECT_EQ(f->edDataFinal->text(), "11/07/2024") << "the 1st of the month and 40 days later";
    EXPECT_FALSE(f->cbContato->isEnabled());
    EXPECT_EQ(f->cbUsuario->currentIndex(), 0);

    QStringList s = ok(f->spOk, "finance_movimentacao_financeira");
    EXPECT_TRUE(s.contains("MOVIMENTAÇÃO FINANCEIRA"));
    EXPECT_TRUE(s.contains("DESPESAS BAIXADAS"));
    EXPECT_TRUE(s.contains("PERÍODO: 01/06/2024 a 11/07/2024"));
    EXPECT_EQ(s.mid(s.indexOf("Dt. Baixa"), 11),
              (QStringList{"Dt. Baixa", "Contato", "Nr. Doc", "Valor", "Dt.Venc.", "Dt. Fat.", "Tipo Doc",
                           "Histórico", "Tipo", "Grupo Financ.", "Conta Financ."}));
    EXPECT_EQ(s.count("DOC-1"), 3) << "one row per chart entry";
    EXPECT_FALSE(s.contains("DOC-3")) << "transfers left out";
    EXPECT_FALSE(s.contains("DOC-4"));
    // The document number is the third text of a row, so the row begins two places earlier. Empty
    // fields emit no text: DOC-1 has no due date, and the billing date therefore follows the
    // amount directly.
    const int linha = int(s.indexOf("DOC-1"));
    EXPECT_EQ(s.mid(linha - 2, 9),
              (QStringList{"05/06/2024", "ANTONIO CARLOS AUTO MECANICA", "DOC-1", "100,00", "01/05/2024",
                           "DIN", "HIST 1", "D", "DESPESAS GERAIS DA OFICINA"}));
    // 100 + 30,25 + 0,5 = 130,75. The revenue of DOC-2 stays out because expenses are the default
    // kind. Amounts below one are printed without a leading zero, hence ",00".
    EXPECT_EQ(s.mid(s.indexOf("Total Despesas: R$"), 6),
              (QStringList{"Total Despesas: R$", "130,75", "Total Investimentos: R$", ",00",
                           "Total Receitas: R$", ",00"}));
    // The query must be closed again once the preview is gone, ready for the next run.
    EXPECT_FALSE(f->qryPrincipal.Active());

    // Index 3 asks for every kind and index 1 lets transfers in, so expenses grow to 130,75 + 999
    // = 1129,75 and the revenue of 0,50 appears.
    choose(f->rgTipos, 3);
    choose(f->rgTransferencia, 1);
    s = ok(f->spOk);
    EXPECT_TRUE(s.contains("Receitas /Despesas/ Investimentos - Baixados"));
    EXPECT_TRUE(s.contains("DOC-3")) << "transfers with \"Sim\"";
    EXPECT_EQ(s.mid(s.indexOf("Total Despesas: R$"), 6),
              (QStringList{"Total Despesas: R$", "1129,75", "Total Investimentos: R$", ",00",
                           "Total Receitas: R$", ",50"}));

    // Open items are selected and listed by due date, so that column moves to the front. DOC-4,
    // due on 20 June, is the one movement without a settlement date.
    choose(f->rgSituacao, 1);
    s = ok(f->spOk);
    EXPECT_TRUE(s.contains("Receitas /Despesas/ Investimentos - Em Aberto"));
    EXPECT_EQ(s.mid(s.indexOf("Dt. Venc."), 6),
              (QStringList{"Dt. Venc.", "Contato", "Nr. Doc", "Valor", "Dt. Fat.", "Dt.Baixa"}));
    EXPECT_EQ(s.count("DOC-4"), 1);
    EXPECT_EQ(s.mid(s.indexOf("DOC-4") - 2, 6), (QStringList{"20/06/2024", "ANTONIO CARLOS AUTO MECANICA",
                                                             "DOC-4", "7,00", "01/05/2024", "DIN"}));

    choose(f->rgTipos, 2);
    // The message is announced before the click that causes it. No preview opens in these cases,
    // which is why OK is clicked directly and not through ok().
    prompter.expect("Nenhum registro localizado !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);

    choose(f->rgContato, 1);
    prompter.expect("Informe o Contato !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    // With a contact chosen, its message no longer comes up and the check of the dates can be
    // reached: the end, 31 May, lies before the start, 1 June.
    pick(f->cbContato, "ANTONIO CARLOS DA SILVA PEREIRA JUNIOR");
    f->edDataFinal->setText("31/05/2024");
    prompter.expect("Data inicial maior que data final!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    // Nothing left pending means that each announced message did appear.
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
}

// The opening balance of bank 2 is 100 from DOC-10 less 30 from DOC-11, which is in custody but
// not settled: 70. DOC-12 belongs to another bank and DOC-15 is deleted, so neither may show up in
// the figures.
TEST_F(RelFinanceiroTest, CashFlowRunsFromTheBankBalanceRealizedBeforeThePeriod) {
    mov(10, "C", 1, 2, "'2024-05-20'");
    item(10, 10, 23, "100");
    mov(11, "D", 2, 2, "NULL", "'2024-07-01'", "'2024-05-25'"); // in custody before the start
    item(11, 11, 20, "30");
    mov(12, "C", 1, 3, "'2024-05-10'"); // another bank
    item(12, 12, 23, "500");
    mov(13, "D", 1, 2, "'2024-06-03'", "'2024-06-03'");
    item(13, 13, 21, "15");
    item(14, 13, 20, "25");
    cheque(1, "200", 13);
    cheque(2, "100", 13);
    mov(14, "C", 2, 2, "'2024-06-04'", "'2024-06-04'");
    item(15, 14, 23, "60.5");
    mov(15, "C", 2, 2, "'2024-06-05'", "NULL", "NULL", "NULL", "'S'"); // deleted
    item(16, 15, 23, "1000");

    auto* f = dialog<TFRelFluxodeCaixa>();
    EXPECT_EQ(f->windowTitle(), "Fluxo de Caixa");
    EXPECT_EQ(f->edDataInicial->text(), "01/06/2024");
    EXPECT_EQ(f->edDataFinal->text(), "01/07/2024");

    // One bank and one contact: the opening balance is the bank's, whatever the contact.
    choose(f->rgBanco, 1);
    prompter.expect("Informe o Banco !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    pick(f->cbBanco, "BANCO A - CONTA CORRENTE EMPRESA");
    choose(f->rgContato, 1);
    pick(f->cbContato, "ANTONIO CARLOS DA SILVA PEREIRA JUNIOR");
    f->ckContas->setChecked(true);
    QStringList s = ok(f->spOk, "finance_fluxo_caixa_conta");
    EXPECT_TRUE(s.contains("MOVIMENTAÇAO BANCARIA"));
    EXPECT_TRUE(s.contains("Banco: BANCO A - CONTA CORRENTE EMPRESA"));
    EXPECT_TRUE(s.contains("Contato: ANTONIO CARLOS DA SILVA PEREIRA JUNIOR"));
    // DOC-11 belongs to the other contact and still counts; filtered by the chosen contact, the
    // opening balance would be 100.
    EXPECT_TRUE(s.contains(" Saldo Anterior : R$ 70,00"));
    EXPECT_EQ(f->Saldo_Anterior, db::Money::fromInt(70));
    // The row starts three texts before the document number and ends with the running balance four
    // after it: 70 - (15 + 25) = 30. Of the two cheques the row shows number 100, and of the two
    // items the account of the larger.
    const int linha = int(s.indexOf("DOC-13"));
    ASSERT_GE(linha, 0);
    EXPECT_EQ(s.count("DOC-13"), 1) << "two items and two cheques, one row";
    EXPECT_EQ(s.mid(linha - 3, 7), (QStringList{"03/06/2024", "ANTONIO CARLOS AUTO MECANICA", "HIST 13",
                                                "DOC-13", "100", "ALUGUEL DO GALPAO DA OFICINA", "40,00"}));
    EXPECT_EQ(s.at(linha + 4), "30,00");
    EXPECT_EQ(s.mid(s.indexOf("Saldo Atual: R$"), 2), (QStringList{"Saldo Atual: R$", "30,00"}));

    // Every contact, portrait, printed as well: the balance starts again at the print.
    choose(f->rgContato, 0);
    f->ckContas->setChecked(false);
    f->ckSaldoBancos->setChecked(true);
    const QString pdf = VELK_BINARY_DIR "/test-artifacts/finance_fluxo_caixa.pdf";
    // Removes the result of an earlier run, which could otherwise pass for the output of this one.
    QFile::remove(pdf);
    s = ok(f->spOk, "finance_fluxo_caixa", pdf);
    EXPECT_FALSE(s.contains("ALUGUEL DO GALPAO DA OFICINA")) << "no account column";
    EXPECT_TRUE(s.contains("Contatos:  T O D O S "));
    EXPECT_EQ(s.mid(s.indexOf("Saldo Atual: R$"), 2), (QStringList{"Saldo Atual: R$", "90,50"}));
    // The two rows fall on 3 and 4 June, so a single dotted line separates them.
    EXPECT_EQ(s.count(QString(". ").repeated(95)), 1) << "the due date changed once";
    EXPECT_TRUE(s.contains("Saldos Bancários:"));
    EXPECT_TRUE(s.contains("BANCO B"));
    // Needs the pdftotext program on the machine; "-" sends the text to standard output.
    const QString impresso = runProgram("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(impresso.contains("Saldo Anterior : R$ 70,00"));
    // Once as the last row's balance and once as the closing one. Had the print carried on from
    // the preview's 90,50, its rows would read 50,50 and 111,00 instead.
    EXPECT_EQ(impresso.count("90,50"), 2) << impresso.toStdString();
    EXPECT_EQ(impresso.count("130,50"), 0) << "the print restarts from the opening balance";

    // Every bank, every situation: no balances at all.
    choose(f->rgBanco, 0);
    choose(f->rgSituacao, 2);
    f->ckSaldoBancos->setChecked(false);
    // With all situations the report goes by billing date, which mov() fixes at 1 May, so the
    // period has to start there to find any row.
    f->edDataInicial->setText("01/05/2024");
    s = ok(f->spOk);
    EXPECT_TRUE(s.contains("FLUXO DE CAIXA"));
    EXPECT_TRUE(s.contains("Bancos:   T O D O S "));
    EXPECT_TRUE(s.contains("Dt Faturam."));
    // The texts are joined because contains() on a list matches whole entries, and the opening
    // balance is part of a longer text.
    EXPECT_FALSE(s.join('|').contains("Saldo Anterior"));
    EXPECT_FALSE(s.contains("Saldo Atual: R$"));
    EXPECT_FALSE(s.contains("Saldo"));

    f->edDataFinal->setText("30/04/2024");
    prompter.expect("Data inicial maior que data final!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    f->edDataInicial->setText("01/01/2020");
    f->edDataFinal->setText("01/01/2020");
    prompter.expect("Nenhum registro localizado !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
}

// A contact's trade name shrunk to fit its column may fill it to the edge: in both layouts of the cash-flow
// listing it stays as far from "Histórico" beside it as two texts on one line need.
TEST_F(RelFinanceiroTest, AShrunkContactNameStaysClearOfTheHistoryBesideIt) {
    // Long enough not to fit its column at the normal size, which forces the shrinking under test.
    exec("UPDATE TBL_CLIENTE SET NOME_FANTASIA = 'ANTONIO CARLOS DA SILVA PEREIRA AUTO MECANICA' WHERE "
         "CODIGO = 1");
    mov(10, "C", 1, 2, "'2024-06-03'", "'2024-06-03'");
    item(10, 10, 23, "100");
    auto* f = dialog<TFRelFluxodeCaixa>();
    for (const bool contas : {true, false}) {
        SCOPED_TRACE(contas ? "with the account column" : "portrait");
        f->ckContas->setChecked(contas);
        // Shares ownership of the pages, so they and the item pointers taken from them stay valid
        // after the preview is deleted. ok() won't do here, as it returns texts without their
        // positions.
        std::shared_ptr<const report::PageList> pages;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            pages = p->pages();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(pages);
        const report::DisplayItem* contato = nullptr;
        const report::DisplayItem* historico = nullptr;
        for (const auto& i : pages->page(0).items) {
            if (i.text == "ANTONIO CARLOS DA SILVA PEREIRA AUTO MECANICA") contato = &i;
            if (i.text == "HIST 10") historico = &i;
        }
        ASSERT_NE(contato, nullptr);
        ASSERT_NE(historico, nullptr);
        EXPECT_LT(contato->font.pointSizeF(), 8) << "shrunk";
        const qreal em = report::units::pointsToMm(report::units::pointSizeOf(historico->font));
        // The required gap grows with the font of the history text: at 8 points an em is about
        // 2.82 mm, so at least 1.27 mm must stay free.
        EXPECT_GE(historico->rect.left() - contato->rect.right(), 0.45 * em);
    }
    delete f;
}

// An installment taken into custody before the period and settled inside it is counted once, on its
// settlement date: the report ends at the account's balance.
TEST_F(RelFinanceiroTest, CustodyBeforeThePeriodAndSettlementInItCountOnce) {
    mov(20, "C", 1, 2, "'2024-05-20'");
    item(20, 20, 23, "300");
    mov(21, "D", 1, 2, "'2024-06-05'", "'2024-06-05'", "'2024-05-25'");
    item(21, 21, 20, "50");
    mov(22, "C", 2, 2, "'2024-06-04'", "'2024-06-04'");
    item(22, 22, 23, "3.33");
    mov(23, "C", 2, 2, "'2024-06-20'", "'2024-06-20'");
    item(23, 23, 23, "10");
    // The stored balance is the yardstick for the report: 300 - 50 + 3.33 + 10 = 263.33.
    ASSERT_EQ(
        scalar("select cast(SALDO as varchar(20)) from TBL_CONTAS_FIN where COD_CONTAS_FIN = 2").toString(),
        "263.33");
    auto* f = dialog<TFRelFluxodeCaixa>();
    choose(f->rgBanco, 1);
    pick(f->cbBanco, "BANCO A - CONTA CORRENTE EMPRESA");
    const QStringList s = ok(f->spOk);
    // DOC-21 entered custody on 25 May but has a settlement date, and that one decides. Counted by
    // custody it would lower this figure to 250 and then be deducted again on 5 June.
    EXPECT_TRUE(s.contains(" Saldo Anterior : R$ 300,00"));
    EXPECT_EQ(s.count("DOC-21"), 1);
    EXPECT_EQ(s.mid(s.indexOf("Saldo Atual: R$"), 2), (QStringList{"Saldo Atual: R$", "263,33"}));
    // From the day after the settlement it is part of the opening balance.
    f->edDataInicial->setText("06/06/2024");
    // DOC-20, DOC-21 and DOC-22 now all lie before the start: 300 - 50 + 3,33 = 253,33.
    EXPECT_TRUE(ok(f->spOk).contains(" Saldo Anterior : R$ 253,33"));
    delete f;
}

// Both dialogs head their options with the caption, and their "Banco" lists each account with its
// branch and account number, so two accounts of one name are told apart.
TEST_F(RelFinanceiroTest, BothDialogsCaptionTheirOptionsAndListBanksWithBranchAndAccount) {
    // Same description as account 2, different branch and number, so a mix-up shows in which
    // document gets listed.
    exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, NUM_AGENCIA, NUM_CONTA, SALDO) VALUES "
         "(4, 'BANCO A - CONTA CORRENTE EMPRESA', '0003', '333-3', 0)");
    mov(30, "C", 1, 4, "'2024-06-03'", "'2024-06-03'");
    item(30, 30, 23, "77");
    mov(31, "C", 1, 2, "'2024-06-04'", "'2024-06-04'");
    item(31, 31, 23, "11");
    // Reads the drop-down as the user sees it, leaving out hidden columns. The cast relies on the
    // combo box using a table view for its list.
    auto bancos = [](QComboBox* cb) {
        QStringList out;
        QAbstractItemModel* m = cb->view()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList linha;
            for (int c = 0; c < m->columnCount(); ++c)
                if (!static_cast<QTableView*>(cb->view())->isColumnHidden(c))
                    linha << m->index(r, c).data().toString();
            out << linha.join('|');
        }
        return out;
    };
    // Picks a row of the open drop-down with the mouse.
    auto escolhe = [](QComboBox* cb, int linha) {
        cb->showPopup();
        QAbstractItemView* v = cb->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                          v->visualRect(v->model()->index(linha, 1)).center());
        QCoreApplication::processEvents();
    };
    auto* m = dialog<TFRelMovFinanc>();
    auto* fluxo = dialog<TFRelFluxodeCaixa>();
    for (TFRelModelo* d : std::initializer_list<TFRelModelo*>{m, fluxo}) {
        auto* legenda = d->findChild<QLabel*>("lbOpcoes");
        ASSERT_NE(legenda, nullptr);
        EXPECT_EQ(legenda->text(), "Opções para emissão do relatório");
        EXPECT_TRUE(legenda->isVisible());
        auto* cb = d->findChild<QComboBox*>("cbBanco");
        // The order matters below: row 1 is the account with branch 0003. An account without
        // branch and number leaves those columns empty, as in "CAIXA||".
        EXPECT_EQ(bancos(cb), (QStringList{"BANCO A - CONTA CORRENTE EMPRESA|0001|111-1",
                                           "BANCO A - CONTA CORRENTE EMPRESA|0003|333-3",
                                           "BANCO B|0002|222-2", "CAIXA||"}));
    }
    EXPECT_LT(m->findChild<QLabel*>("lbOpcoes")->y(), m->rgTipos->y());
    EXPECT_LT(fluxo->findChild<QLabel*>("lbOpcoes")->y(), fluxo->rgContato->y());

    // The second "BANCO A - CONTA CORRENTE EMPRESA" is the one reported.
    choose(fluxo->rgBanco, 1);
    escolhe(fluxo->cbBanco, 1);
    EXPECT_EQ(fluxo->cbBanco->currentText(), "BANCO A - CONTA CORRENTE EMPRESA");
    // The entry's data holds the account code, which alone tells the two equal texts apart.
    EXPECT_EQ(fluxo->cbBanco->currentData().toInt(), 4);
    const QStringList s = ok(fluxo->spOk);
    EXPECT_TRUE(s.contains("Banco: BANCO A - CONTA CORRENTE EMPRESA"));
    EXPECT_TRUE(s.contains("DOC-30"));
    EXPECT_FALSE(s.contains("DOC-31"));
    choose(m->rgBanco, 1);
    // Both movements are revenues, and the dialog's default of expenses would list neither.
    choose(m->rgTipos, 1);
    escolhe(m->cbBanco, 1);
    const QStringList r = ok(m->spOk);
    EXPECT_TRUE(r.contains("DOC-30"));
    EXPECT_FALSE(r.contains("DOC-31"));
    delete fluxo;
    delete m;
}

// Triggers the menu's actions on a main window that is never shown. The two reports open as modal
// dialogs and are closed by a script, while the cash book opens as a child of the main window and
// goes away with it.
TEST_F(RelFinanceiroTest, TheMainMenuOpensTheCashBookAndBothReports) {
    // Not shown: its start sequence would ask for a login.
    auto principal = std::make_unique<TFPrincipal>();
    for (const char* nome : {"FluxodeCaixa1", "MoniventaoFinanceira1"}) {
        auto* entrada = principal->findChild<QAction*>(nome);
        ASSERT_NE(entrada, nullptr);
        ASSERT_TRUE(entrada->isEnabled()) << nome;
        QString aberta;
        ModalScript modal;
        // Queued before the trigger, which blocks while the dialog is open. If none opens, the
        // title stays empty and the comparison fails.
        modal.then([&](QDialog* w) {
            aberta = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        entrada->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(aberta, QString(nome) == "FluxodeCaixa1" ? "Fluxo de Caixa" : "Movimentação Financeira");
    }
    auto* caixa = principal->findChild<QAction*>("ControleDiariodeCaixa1");
    ASSERT_NE(caixa, nullptr);
    EXPECT_EQ(caixa->text(), "Controle diário de caixa");
    ASSERT_TRUE(caixa->isEnabled());
    caixa->trigger();
    QCoreApplication::processEvents();
    auto* lista = principal->findChild<TFLtCaixa*>();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->windowTitle(), "Controle diário de caixa");
}

/*
 * Drives the bank account editor, the accounts list and the balance report with key presses and
 * clicks, then checks the database rows and the printed pages. One fixture adds a single account
 * for the editor and the list; the other fixes the date and books movements whose effect depends
 * on their dates. Messages are queued before the key that raises them, and a pending count of zero
 * afterwards shows that they appeared. Modal windows are scripted the same way, before the click
 * that opens them. Account 1 is not inserted here: it comes with the base data under the name
 * CAIXA.
 */
#include "CadContaFinU.h"
#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FinanceFixture.h"
#include "ImpSaldoContasGerenciaisU.h"
#include "LtCondPagU.h"
#include "LtContasFinU.h"
#include "LtTipoFaturaU.h"
#include "PageRenderer.h"
#include "RadioChoice.h"
#include "RealWorkshop.h"
#include "RelSaldoContasGerenciaisU.h"
#include "ReportSupport.h"
#include "SaldoContas.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ContasFinTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        workshop::writeCompany();
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, OUTROS, NUM_AGENCIA, NUM_CONTA, SALDO) "
             "VALUES (2, 'BANCO DO POVO - CONTA EMPRESARIAL', 'GERENTE ANA', '0001', '12345-6', 150)");
        // The next account gets key 3, which the test for a new account reads back.
        exec("SET GENERATOR COD_CONTAS_FIN TO 2");
    }
};

class SaldoTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        // The report form takes its two default dates from this clock, so they read 10/06/2024.
        os::Clock::setFixed(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
        // mov() books every movement on contact 1, so the client is written first.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (1, 'ANTONIO', 'ANTONIO', 1, 'F')");
        // Two accounts of one name, one of another; the stored balances are kept by the database.
        conta(2, "BANCO D'OESTE", "AG CENTRO", 900);
        conta(3, "BANCO D'OESTE", "AG NORTE", -5);
        conta(4, "ALFA", "", 10);
        // account 2: settled receivable before the date, payable settled after it but in custody before,
        // an open receivable due before the projected date, a settled one due after it, a deleted one.
        mov(1, 2, "C", "100", "'2024-06-01'", "'S'", "'2024-06-01'", "'N'", "NULL", "'N'");
        // Custody on 2 June counts in place of the settlement on 20 June: without it the balance
        // at 10 June would be 1100,00 and not 1070,00.
        mov(2, 2, "D", "30", "'2024-06-05'", "'S'", "'2024-06-20'", "'S'", "'2024-06-02'", "'N'");
        mov(3, 2, "C", "12.34", "'2024-06-08'", "'N'", "NULL", "'N'", "NULL", "'N'");
        mov(4, 2, "C", "1000", "'2024-07-30'", "'S'", "'2024-06-03'", "'N'", "NULL", "'N'");
        // Counting this deleted row would turn the 1070,00 into 1625,00.
        mov(5, 2, "C", "555", "'2024-06-01'", "'S'", "'2024-06-01'", "'N'", "NULL", "'S'");
        // account 3: an investment settled before the date
        mov(6, 3, "I", "40.5", "'2024-06-01'", "'S'", "'2024-06-01'", "'N'", "NULL", "'N'");
    }
    void TearDown() override {
        // The fixed time is set through a static function, so it would otherwise outlast this
        // fixture.
        os::Clock::reset();
        FinanceTest::TearDown();
    }
    // The name has its apostrophes doubled for the SQL text, as in 'BANCO D''OESTE'; outros is
    // pasted as it is and must contain none. The branch and account numbers are made from the key:
    // 2 gives '002' and 'C-2'.
    void conta(int codigo, const QString& nome, const QString& outros, int saldo) {
        QString n = nome;
        exec(QString("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, OUTROS, NUM_AGENCIA, NUM_CONTA, "
                     "SALDO) VALUES (%1, '%2', '%3', '00%1', 'C-%1', %4)")
                 .arg(codigo)
                 .arg(n.replace("'", "''"), outros)
                 .arg(saldo));
    }
    // Values, dates and flags are pasted as SQL, so the caller passes dates and flags with their
    // own quotes, or a bare NULL; tipo gets its quotes here. The key also serves as the key of the
    // item, so a movement has one item.
    void mov(int codigo, int conta, const char* tipo, const char* valor, const char* vencimento,
             const char* baixa, const char* dtBaixa, const char* custodia, const char* dtCustodia,
             const char* exclusao) {
        // QString reads %10 as the tenth place, not as %1 followed by a zero.
        exec(QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, "
                     "CH_COD_CONTA_FIN, VALOR_TOTAL, DT_VENCIMENTO, BAIXA, DT_BAIXA, CUSTODIA, DT_CUSTODIA, "
                     "EXCLUSAO) VALUES (%1, '%2', 1, 2, %3, %4, %5, %6, %7, %8, %9, %10)")
                 .arg(codigo)
                 .arg(QLatin1String(tipo))
                 .arg(conta)
                 .arg(QLatin1String(valor), QLatin1String(vencimento), QLatin1String(baixa),
                      QLatin1String(dtBaixa), QLatin1String(custodia), QLatin1String(dtCustodia),
                      QLatin1String(exclusao)));
        // The installment's value is the sum of its items.
        exec(
            QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES "
                    "(%1, %2, 15, %1)")
                .arg(codigo)
                .arg(QLatin1String(valor)));
    }
    // Rows of the statement: key|settled|projected.
    QStringList saldos(const SaldoContas& s) {
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        // The query has to be prepared before it is opened. Its rows are not reordered here, so
        // callers can check the sorting as well.
        s.prepare(q);
        q.Open();
        // A null balance becomes an empty text and not 0,00: account 4 without movements gives
        // "4||".
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName("COD_CONTAS_FIN").AsString() + "|" +
                       SaldoContas::texto(q.FieldByName("SALDO").IsNull()
                                              ? std::nullopt
                                              : std::optional(q.FieldByName("SALDO").AsMoney())) +
                       "|" +
                       SaldoContas::texto(q.FieldByName("SALDO_PREVISTO").IsNull()
                                              ? std::nullopt
                                              : std::optional(q.FieldByName("SALDO_PREVISTO").AsMoney()));
        return out;
    }
    ReportDialogs dialogs;
};

} // namespace

// Editing account 1 is refused at once and leaves the record in browse state, while deleting it
// asks for confirmation first and is refused after that. Account 2 then goes through the same
// editor and list without a refusal.
TEST_F(ContasFinTest, AccountOneIsRefusedInTheEditorAndTheListAndAccountTwoIsNot) {
    // False opens the stored record with the given key.
    TFCadContaFin* f = openEditor<TFCadContaFin>(false, 1);
    EXPECT_TRUE(f->lbObs->isVisible());
    EXPECT_TRUE(f->edDescricao->link().ownReadOnly());
    prompter.expect(TFCadContaFin::Msg_Protegida);
    ctrl(f, Qt::Key_E);
    EXPECT_EQ(int(f->qryTabela.State()), int(db::DataSetState::Browse));
    prompter.expect("Confirma a exclusão?", "Sim").expect(TFCadContaFin::Msg_Protegida);
    ctrl(f, Qt::Key_D);
    EXPECT_EQ(prompter.pending(), 0);
    delete f;

    // Another attachment settles a movement meanwhile: saving the name keeps that balance.
    f = openEditor<TFCadContaFin>(false, 2);
    EXPECT_FALSE(f->lbObs->isVisible());
    EXPECT_TRUE(f->edSaldo->link().ownReadOnly());
    // The record enters edit state before the movement is booked, so the editor has read the old
    // balance by the time it saves. Writing that one back would lose the 175,25.
    ctrl(f, Qt::Key_E);
    exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
         "VALUES (1, 'ANTONIO', 'ANTONIO', 1, 'F')");
    exec("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, "
         "CH_COD_CONTA_FIN, DT_VENCIMENTO, BAIXA, DT_BAIXA) VALUES (1, 'C', 1, 2, 2, CURRENT_DATE, 'S', "
         "CURRENT_DATE)");
    // This item gives the movement its value. The balance expected below is 175,25 alone, so the
    // seeded 150 has no part in it.
    exec("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (1, "
         "175.25, 15, 1)");
    f->edDescricao->selectAll();
    QTest::keyClicks(f->edDescricao, "BANCO DO POVO - CONTA EMPRESARIAL S/A");
    ctrl(f, Qt::Key_S);
    EXPECT_EQ(rows("select DESCRICAO, SALDO from TBL_CONTAS_FIN where COD_CONTAS_FIN = 2"),
              QStringList{"BANCO DO POVO - CONTA EMPRESARIAL S/A|175,25"});
    EXPECT_EQ(f->qryTabela.FieldByName("SALDO").AsMoney(), *db::Money::fromStoredText("175,25"))
        << "shown again";
    delete f;

    // A used account is kept by the database; this one is free again.
    exec("DELETE FROM TBL_ITENS_MOV WHERE COD_ITENS_MOV = 1");
    // The item that pointed at this movement goes first.
    exec("DELETE FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO = 1");

    TFLtContasFin* lista = openList<TFLtContasFin>();
    EXPECT_EQ(lista->windowTitle(), "Listagem de Bancos");
    EXPECT_FALSE(lista->hasFilterToolbar());
    ASSERT_TRUE(lista->qryPrincipal.Locate("COD_CONTAS_FIN", 1));
    prompter.expect("Tem certeza que deseja excluir?", "Sim").expect(TFCadContaFin::Msg_Protegida);
    QTest::keyClick(lista->Grid1, Qt::Key_Delete);
    ASSERT_TRUE(lista->qryPrincipal.Locate("COD_CONTAS_FIN", 2));
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::keyClick(lista->Grid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);
    // One of the two rows is left: account 1 was refused, and account 2 went after its
    // confirmation.
    EXPECT_EQ(count("TBL_CONTAS_FIN", "COD_CONTAS_FIN IN (1, 2)"), 1);
    delete lista;
}

TEST_F(ContasFinTest, ANewAccountIsSavedWithBalanceZero) {
    TFLtContasFin* lista = openList<TFLtContasFin>();
    ModalScript modal;
    // Runs while the click below is still waiting for the modal editor, so it is set beforehand
    // and has to close the editor with Escape. A failing ASSERT in here leaves the lambda, not the
    // test.
    modal.then([](QDialog* w) {
        auto* e = active<TFCadContaFin>(w);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->edDescricao, "COOPERATIVA");
        e->edAgencia->setFocus();
        QTest::keyClicks(e->edAgencia, "77");
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    // Key 3 comes from the generator, and the balance, which nobody typed, is stored as 0.
    EXPECT_EQ(rows("select DESCRICAO, NUM_AGENCIA, SALDO from TBL_CONTAS_FIN where COD_CONTAS_FIN = 3"),
              QStringList{"COOPERATIVA|77|0"});
    delete lista;
}

TEST_F(SaldoTest, SettledAndProjectedBalancesByTheirDates) {
    SaldoContas s;
    s.saldoBancario = QDate(2024, 6, 10);
    s.saldoPrevisto = QDate(2024, 6, 30);
    // 2: 100 settled, -30 in custody before the date, 1000 settled before it though due later;
    // projected 100 - 30 + 12,34 (not the 1000 due after its date).
    QStringList r = saldos(s);
    EXPECT_EQ(r.first(), "4||") << "by name";
    EXPECT_EQ(r.last(), "1||");
    // Accounts 2 and 3 share a name, so their order among themselves is open; sorting keeps the
    // comparison independent of it.
    r.sort();
    // The investment counts as money going out, hence -40,50 for account 3. Account 4 stays empty
    // although it was seeded with a stored balance, because these columns come from the movements.
    EXPECT_EQ(r, (QStringList{"1||", "2|1070,00|82,34", "3|-40,50|-40,50", "4||"}));
    // Both limits include their own day: the 100 due and settled on 1 June counts. The custody of
    // 2 June and the settlement of 3 June drop out of the first balance, the due dates of 5 and 8
    // June out of the second.
    s.saldoBancario = QDate(2024, 6, 1);
    s.saldoPrevisto = QDate(2024, 6, 1);
    r = saldos(s);
    r.sort();
    EXPECT_EQ(r, (QStringList{"1||", "2|100,00|100,00", "3|-40,50|-40,50", "4||"}));
    s.ordemSaldo = true;
    s.descendente = true;
    EXPECT_EQ(saldos(s).first().left(1), "2") << "ordered by the stored balance";
    // The filter is a name and not a key, so both accounts of that name come back.
    s.conta = "BANCO D'OESTE";
    EXPECT_EQ(saldos(s).size(), 2);
    // The name is kept out of the SQL text, so its apostrophe cannot end a literal there.
    EXPECT_FALSE(s.sql().contains("OESTE"));
}

TEST_F(SaldoTest, TheListingOfOneNameShowsBothAccountsInItsPages) {
    auto* f = createForm<TFRelSaldoContasGerenciais>(nullptr);
    f->show();
    f->activateWindow();
    (void)QTest::qWaitForWindowActive(f);
    EXPECT_EQ(f->windowTitle(), "Listagem de Contas Bancárias");
    EXPECT_EQ(f->edSaldoPrevisto->text(), "10/06/2024");
    EXPECT_EQ(f->edSaldoBancario->text(), "10/06/2024");
    EXPECT_FALSE(f->cbConta->isEnabled());
    QRadioButton* selecionar = f->rgContas->button(1);
    // The click goes to the left end, on the round mark. A radio button reacts on its mark and
    // text, and the middle of a wide one may be neither.
    QTest::mouseClick(selecionar, Qt::LeftButton, {}, QPoint(6, selecionar->height() / 2));
    EXPECT_TRUE(f->cbConta->isEnabled());
    QStringList nomes;
    for (int i = 0; i < f->cbConta->count(); ++i)
        nomes << f->cbConta->itemText(i);
    // The two accounts of one name give one choice, at index 1, which is picked further down.
    EXPECT_EQ(nomes, (QStringList{"ALFA", "BANCO D'OESTE", "CAIXA"}));
    // One account is to be listed but none is picked yet, so OK brings this message.
    prompter.expect("Informar a Conta !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);

    f->cbConta->setCurrentIndex(1);
    f->edSaldoPrevisto->selectAll();
    // The date is typed without separators; the heading checked below shows it as 30/06/2024.
    QTest::keyClicks(f->edSaldoPrevisto, "30062024");
    QStringList texts;
    std::shared_ptr<const report::PageList> pages;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* p = qobject_cast<TFPreview*>(w);
        ASSERT_NE(p, nullptr);
        // The shared pointer keeps the pages alive after the preview is closed.
        pages = p->pages();
        for (const TextAt& t : allTexts(*pages))
            texts << t.text;
        QTest::keyClick(p, Qt::Key_Escape);
    });
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    // Carries out pending deleteLater calls now, before the pages are examined.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(pages);
    // The dates are those of the balance test, so account 2 has to print 1070,00 and 82,34 again,
    // and account 3 -40,50.
    for (const char* t :
         {"Listagem Bancária", "Ref. a movimentação até o(s) dia(s):",
          "Saldo Previsto: 30/06/2024 / Saldo Bancário: 10/06/2024", "Descrição", "Agência", "Conta",
          "Saldo Bancário", "Saldo Previsto", "AG CENTRO", "AG NORTE", "1070,00", "82,34", "-40,50"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(texts.count("BANCO D'OESTE"), 2);
    EXPECT_EQ(texts.count("Outras Informações:"), 2);
    EXPECT_FALSE(texts.contains("ALFA"));
    // The query is closed again once the listing is done.
    EXPECT_FALSE(f->qryPrincipal.Active());
    // Saving an image does not create missing folders.
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(report::PageRenderer::image(pages->page(0), 110)
                    .save(VELK_BINARY_DIR "/test-artifacts/finance_listagem_bancaria_pagina1.png"));
    delete f;
}

TEST_F(SaldoTest, TheAccountsListReadsTheBalancesAgainWhenItIsActivatedAgain) {
    TFLtContasFin* contas = openList<TFLtContasFin>();
    ASSERT_TRUE(contas->qryPrincipal.Locate("COD_CONTAS_FIN", 4));
    // Kept as the starting point, so that the test rests on the change of 25 and not on what the
    // database made of the seeded 10.
    const db::Money antes = contas->qryPrincipal.FieldByName("SALDO").AsMoney();
    // Opening a second list puts the first one behind, so that activating the first again is a
    // real change.
    TFLtCondPag* outra = openList<TFLtCondPag>();
    auto* area = qobject_cast<QMdiArea*>(mainWindow->centralWidget());
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->activeSubWindow(), outra->mdiSubWindow());

    // Another workstation settles a receipt of 25,00 on ALFA while the list lies behind.
    mov(7, 4, "C", "25", "'2024-06-09'", "'S'", "'2024-06-09'", "'N'", "NULL", "'N'");
    ASSERT_TRUE(contas->qryPrincipal.Locate("COD_CONTAS_FIN", 4));
    EXPECT_EQ(contas->qryPrincipal.FieldByName("SALDO").AsMoney(), antes) << "read only on activation";

    area->setActiveSubWindow(contas->mdiSubWindow());
    QCoreApplication::processEvents();
    // Reading again may move the current row, so the account is looked up once more.
    ASSERT_TRUE(contas->qryPrincipal.Locate("COD_CONTAS_FIN", 4));
    EXPECT_EQ(contas->qryPrincipal.FieldByName("SALDO").AsMoney(), antes + *db::Money::fromStoredText("25"));
    // The stored balance is compared too, so the list and the database have to agree.
    EXPECT_EQ(*db::Money::fromStoredText(
                  scalar("select SALDO from TBL_CONTAS_FIN where COD_CONTAS_FIN = 4").toString()),
              contas->qryPrincipal.FieldByName("SALDO").AsMoney());
}

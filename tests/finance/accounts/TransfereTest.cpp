/*
 * Drives the window that moves money between accounts through its real widgets, then reads the
 * database to see what was booked: two movements with one item each, and two changed balances. A
 * test opens the window with abre, picks accounts by name, types a value, queues the message it
 * expects in prompter and only then presses the button or Enter, since the message comes up during
 * that press. Afterwards prompter.pending() at 0 shows that no queued message was left over. The
 * accounts and contacts must be inserted before the window opens, because it fills its lists as it
 * opens.
 */
#include "Clock.h"
#include "FinanceFixture.h"
#include "FixedClock.h"
#include "PrincipalMenuTable.h"
#include "RightsCases.h"
#include "TransfereU.h"
#include "TypedAmountCases.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The transfer between accounts on three accounts and two contacts, today fixed.
class TransfereTest : public FinanceTest {
protected:
    // Account 1, CAIXA, is not inserted here although the tests rely on it; it is already present
    // once the base SetUp has run, so that call comes first.
    void SetUp() override {
        FinanceTest::SetUp();
        setRights(TFTransfere::kScreen, "X", "X", "X", "X");
        // Contact 9 goes in before contact 7, so a test that expects the lowest code cannot pass
        // merely by taking the first row inserted.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (9, "
             "'NOVE', 'NOVE', 1, 'F')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (7, "
             "'SETE', 'SETE', 1, 'F')");
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (2, 'BANCO A', 0)");
        // This name has 35 characters, long enough to show where the history text cuts an account
        // name.
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (3, "
             "'BANCO COOPERATIVO DE CREDITO RURAIS', 0)");
    }
    // The form has no parent, so the caller owns it and each test ends by deleting it. The wait is
    // there because key presses and focus need an active window; its result is dropped, so a
    // desktop that never activates the window does not fail here.
    TFTransfere* abre() {
        auto* f = createForm<TFTransfere>(nullptr);
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    // Looks the account up by its text, so the tests don't depend on the order of the list.
    // ASSERT_GE leaves only this helper: with an unknown name the failure is recorded, the
    // selection stays as it was and the test runs on.
    static void escolhe(QComboBox* c, const QString& nome) {
        const int i = c->findText(nome);
        ASSERT_GE(i, 0) << nome.toStdString();
        c->setCurrentIndex(i);
    }
    // The value is sent key by key so that it passes the box's key filter, which setText would
    // skip. The clear comes first because keys are added to the text already there.
    static void digita(TFTransfere* f, const QString& valor) {
        f->edValor->clear();
        f->edValor->setFocus();
        QTest::keyClicks(f->edValor, valor);
    }
    // The cast makes the database write the figure, with a point and two decimals: "-150.00" here
    // is what the window shows as "-150,00". A NULL balance reads as 0.
    QString saldo(int conta) {
        return scalar(QString("SELECT CAST(COALESCE(SALDO, 0) AS VARCHAR(20)) FROM TBL_CONTAS_FIN WHERE "
                              "COD_CONTAS_FIN = %1")
                          .arg(conta))
            .toString();
    }
    // Gives one string for each item, its columns joined by "|". A movement without an item would
    // drop out of the join and one with two would appear twice, so comparing the whole list also
    // checks that each movement has exactly one item.
    QStringList movimentos() {
        return rows("SELECT M.TIPO_DC, M.HISTORICO, CAST(M.VALOR_TOTAL AS VARCHAR(20)), M.BAIXA, "
                    "CAST(M.DT_BAIXA AS VARCHAR(10)), CAST(M.DT_VENCIMENTO AS VARCHAR(10)), "
                    "CAST(M.DT_FATURAMENTO AS VARCHAR(10)), CAST(M.DT_CADASTRO AS VARCHAR(10)), M.PARCELA, "
                    "M.CH_COD_CONTA_FIN, M.CH_COD_CONTATO, M.CH_COD_TIPO_FATURA, M.CH_COD_USUARIO, "
                    "M.CH_COD_CONDPAG, M.TRANSFERENCIA, I.CH_COD_CONTA, CAST(I.VALOR AS VARCHAR(20)) FROM "
                    "TBL_MOVIMENTO M JOIN TBL_ITENS_MOV I ON I.CH_COD_MOVIMENTO = M.COD_MOVIMENTO ORDER BY "
                    "M.COD_MOVIMENTO");
    }
    // As a member it is built before SetUp and lasts until the test object is destroyed, so the
    // whole test runs on 10 June 2024 and the date columns can be compared literally.
    os::FixedClock relogio{QDateTime(QDate(2024, 6, 10), QTime(14, 0))};
};

TEST_F(TransfereTest, OpensWithEveryAccountAndItsBalanceOnBothSides) {
    // The balance is kept by the database from the settled movements.
    exec("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, PARCELA, DT_FATURAMENTO, DT_VENCIMENTO, BAIXA, "
         "DT_BAIXA, CH_COD_CONTA_FIN, CH_COD_CONTATO, CH_COD_TIPO_FATURA) VALUES (900, 'C', 1, '2024-06-01', "
         "'2024-06-01', 'S', '2024-06-01', 2, 7, 2)");
    // The item comes second because it refers to movement 900. Account 2 was inserted with a
    // balance of 0, so the 1234,50 checked below can only stem from this row.
    exec("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (900, "
         "1234.5, 17, "
         "900)");
    auto* f = abre();
    EXPECT_EQ(f->windowTitle(), "Transferência entre Contas");
    EXPECT_LE(f->frameGeometry().width(), 1366);
    EXPECT_LE(f->frameGeometry().height(), 768);
    EXPECT_EQ(f->spOk->text(), "Transferir");
    EXPECT_EQ(f->spCancela->text(), "Fechar");
    EXPECT_EQ(f->spNova->text(), "Nova Transferência");
    for (QComboBox* c : {f->cbOrigem, f->cbDestino}) {
        QStringList nomes;
        for (int i = 0; i < c->count(); ++i)
            nomes << c->itemText(i);
        // Sorted first, so the test fixes which accounts are listed but not their order.
        nomes.sort();
        EXPECT_EQ(nomes, (QStringList{"BANCO A", "BANCO COOPERATIVO DE CREDITO RURAIS", "CAIXA"}));
        EXPECT_EQ(c->currentIndex(), 0);
    }
    escolhe(f->cbDestino, "BANCO A");
    EXPECT_EQ(f->edSaldoDestino->text(), "1234,50");
    EXPECT_TRUE(f->edSaldoOrigem->isReadOnly());
    delete f;
}

// Both lists start at index 0, that is, on the same account, so the first press meets the equal
// accounts check although its value, 10, is good. The accounts are then made to differ, which
// leaves the value as the only reason for the later refusals.
TEST_F(TransfereTest, EqualAccountsAndAValueNotAboveZeroAreRefusedWritingNothing) {
    auto* f = abre();
    digita(f, "10");
    prompter.expect(TFTransfere::kMsgContasIguais);
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    escolhe(f->cbOrigem, "CAIXA");
    escolhe(f->cbDestino, "BANCO A");
    // Typed "abc" ends in the same message as an empty box because it goes through the key filter;
    // the same letters put in with setText get the other message below.
    for (const char* valor : {"", "0", "0,00", "abc"}) {
        SCOPED_TRACE(valor);
        digita(f, valor);
        prompter.expect(TFTransfere::kMsgValor);
        QTest::keyClick(f->edValor, Qt::Key_Return);
    }
    // A text put in past the key filter is refused all the same, as no amount.
    f->edValor->setText("abc");
    prompter.expect("Valor inválido no campo \"Valor\"!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_MOVIMENTO", "1 = 1"), 0);
    EXPECT_EQ(count("TBL_ITENS_MOV", "1 = 1"), 0);
    EXPECT_EQ(TFTransfere::kMsgValor, QString::fromUtf8("O campo \"Valor\" de ser maior que zero!!!"));
    delete f;
}

TEST_F(TransfereTest, TransferringMovesBothBalancesThroughTwoSettledMovements) {
    auto* f = abre();
    escolhe(f->cbOrigem, "BANCO A");
    escolhe(f->cbDestino, "CAIXA");
    digita(f, "150,00");
    prompter.expect(
        "Transferência realizada com sucesso no valor de 150,00 R$ da conta de origem do(a) BANCO A "
        "para o(a) CAIXA.");
    // Enter in the value box starts the transfer just as the button does.
    QTest::keyClick(f->edValor, Qt::Key_Return);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(saldo(2), "-150.00");
    EXPECT_EQ(saldo(1), "150.00");
    const QString historico = "Transferência do(a) BANCO A para o(a) CAIXA";
    // The expense comes first, on account 2, and the revenue second, on account 1; the amount is
    // positive in both, and D or C alone tells the direction. The four dates all come from the
    // fixed clock. The contact is 7 here and becomes 9 in the test that links the user to contact
    // 9.
    EXPECT_EQ(
        movimentos(),
        (QStringList{"D|" + historico +
                         "|150.00|S|2024-06-10|2024-06-10|2024-06-10|2024-06-10|1|2|7|1|1|1|S|15|150.00",
                     "C|" + historico +
                         "|150.00|S|2024-06-10|2024-06-10|2024-06-10|2024-06-10|1|1|7|1|1|1|S|16|150.00"}));
    // The window is emptied until "Nova Transferência".
    EXPECT_EQ(f->cbOrigem->count(), 0);
    EXPECT_EQ(f->cbDestino->count(), 0);
    EXPECT_TRUE(f->edValor->text().isEmpty());
    EXPECT_TRUE(f->edSaldoOrigem->text().isEmpty());
    // A second press transfers nothing.
    prompter.expect(TFTransfere::kMsgSemConta);
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(count("TBL_MOVIMENTO", "1 = 1"), 2);
    // Fills the lists again and reads the balances afresh, hence the -150,00, without writing a
    // movement.
    QTest::mouseClick(f->spNova, Qt::LeftButton);
    EXPECT_EQ(f->cbOrigem->count(), 3);
    escolhe(f->cbOrigem, "BANCO A");
    EXPECT_EQ(f->edSaldoOrigem->text(), "-150,00");
    EXPECT_EQ(count("TBL_MOVIMENTO", "1 = 1"), 2);
    delete f;
}

// A transfer inserts two movements: without the insert right on the screen nothing is written.
TEST_F(TransfereTest, TransferringAsksTheInsertRightBeforeAnythingIsWritten) {
    for (const RightsCase& c : rightsCases(db::WriteKind::Insert)) {
        SCOPED_TRACE(c.caso);
        setRights(TFTransfere::kScreen, "X", c.inclui, c.modifica, c.exclui);
        // Rows from earlier passes stay in the tables, so the counts are compared with this
        // starting figure. It serves for the items too, as each movement has one.
        const int antes = count("TBL_MOVIMENTO", "1 = 1");
        auto* f = abre();
        escolhe(f->cbOrigem, "BANCO A");
        escolhe(f->cbDestino, "CAIXA");
        digita(f, "250,00");
        prompter.expect(c.feito ? QString("Transferência realizada com sucesso")
                                : QString("Usuário sem acesso de \"Inclusão\" nesta tela!"));
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(count("TBL_MOVIMENTO", "1 = 1"), antes + (c.feito ? 2 : 0));
        EXPECT_EQ(count("TBL_ITENS_MOV", "1 = 1"), antes + (c.feito ? 2 : 0));
        // Unlike the counts, this is an absolute balance. It holds only while the permitted case
        // occurs once and comes last: a second one would give -500.00, and a refused one after it
        // would not find 0.00.
        EXPECT_EQ(saldo(2), c.feito ? "-250.00" : "0.00");
        delete f;
    }
}

// A value pasted with a thousands point is booked as the amount it reads.
TEST_F(TransfereTest, APastedValueWithAThousandsPointIsTransferredWhole) {
    auto* f = abre();
    escolhe(f->cbOrigem, "BANCO A");
    escolhe(f->cbDestino, "CAIXA");
    f->edValor->setFocus();
    QClipboard* area = QGuiApplication::clipboard();
    // The clipboard is shared with the rest of the desktop, so its text is kept and put back right
    // after the paste.
    const QString antes = area->text();
    area->setText("1.500");
    QTest::keyClick(f->edValor, Qt::Key_V, Qt::ControlModifier);
    area->setText(antes);
    EXPECT_EQ(f->edValor->text(), "1.500");
    prompter.expect(
        "Transferência realizada com sucesso no valor de 1.500 R$ da conta de origem do(a) BANCO A "
        "para o(a) CAIXA.");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(saldo(2), "-1500.00");
    EXPECT_EQ(saldo(1), "1500.00");
    // DISTINCT folds the two items into one row, so a single result shows that both carry the same
    // 1500.00.
    EXPECT_EQ(rows("SELECT DISTINCT CAST(I.VALOR AS VARCHAR(20)) FROM TBL_ITENS_MOV I"),
              QStringList{"1500.00"});
    delete f;
}

TEST_F(TransfereTest, LongNamesAreCutInTheHistoryButWholeInTheMessage) {
    // Links the logged-in user to contact 9, which the transfer then books instead of 7.
    exec("UPDATE TBL_USUARIO SET CH_COD_VENDEDOR = 9 WHERE CODIGO = 1");
    auto* f = abre();
    escolhe(f->cbOrigem, "BANCO COOPERATIVO DE CREDITO RURAIS");
    escolhe(f->cbDestino, "BANCO A");
    digita(f, "12,5");
    prompter.expect("Transferência realizada com sucesso no valor de 12,5 R$ da conta de origem do(a) BANCO "
                    "COOPERATIVO DE CREDITO RURAIS para o(a) BANCO A.");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    // The history keeps the first 30 characters of the account name, up to "CREDITO R", while the
    // message above carries all 35.
    EXPECT_EQ(rows("SELECT DISTINCT HISTORICO, CH_COD_CONTATO FROM TBL_MOVIMENTO"),
              QStringList{"Transferência do(a) BANCO COOPERATIVO DE CREDITO R para o(a) BANCO A|9"});
    EXPECT_EQ(saldo(3), "-12.50");
    delete f;
}

// No user row belongs to code 77, so the user column stays NULL and prints as nothing after the
// bar in "7|".
TEST_F(TransfereTest, ALoginWithoutItsUserRowBooksTheLowestCodedContactAndNoUser) {
    loginAs(77, 1, "A", "SEM CADASTRO");
    auto* f = abre();
    escolhe(f->cbOrigem, "CAIXA");
    escolhe(f->cbDestino, "BANCO A");
    digita(f, "1");
    prompter.expect("Transferência realizada com sucesso");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(rows("SELECT DISTINCT CH_COD_CONTATO, CH_COD_USUARIO FROM TBL_MOVIMENTO"), QStringList{"7|"});
    delete f;
}

TEST_F(TransfereTest, AFailureOnTheRevenueHalfWritesNothing) {
    exec("CREATE EXCEPTION E_TESTE_TRANSFERE 'receita recusada'");
    // The trigger turns down only the revenue, which is written after the expense. Finding no
    // movement at all afterwards therefore shows that the expense was rolled back with it.
    exec("CREATE TRIGGER T_TESTE_TRANSFERE FOR TBL_MOVIMENTO BEFORE INSERT AS BEGIN IF (NEW.TIPO_DC = 'C') "
         "THEN "
         "EXCEPTION E_TESTE_TRANSFERE; END");
    auto* f = abre();
    escolhe(f->cbOrigem, "BANCO A");
    escolhe(f->cbDestino, "CAIXA");
    digita(f, "150,00");
    prompter.expect("receita recusada");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_MOVIMENTO", "1 = 1"), 0);
    EXPECT_EQ(count("TBL_ITENS_MOV", "1 = 1"), 0);
    EXPECT_EQ(saldo(2), "0.00");
    EXPECT_EQ(saldo(1), "0.00");
    // What was typed stays for another try.
    EXPECT_EQ(f->edValor->text(), "150,00");
    delete f;
}

TEST_F(TransfereTest, TheMainMenuEntryOpensTheWindowModally) {
    const MenuEntry* entrada = nullptr;
    for (const MenuEntry& e : Tabela_Menu())
        if (QString(e.nome) == "ransfernciaentreContas1") entrada = &e;
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(QString(entrada->classe), "TFTransfere");
    EXPECT_EQ(entrada->tela, TFTransfere::kScreen);
    EXPECT_TRUE(FormRegistry::has("TFTransfere"));
    bool aberta = false;
    {
        ModalScript script;
        // Queued before Abre_Form, which does not return until the modal window closes; the Escape
        // sent here is what closes it. The flag aberta, checked at the end, catches the case where
        // this step never ran.
        script.then([&](QDialog* d) {
            auto* f = active<TFTransfere>(d);
            ASSERT_NE(f, nullptr);
            aberta = true;
            EXPECT_EQ(f->cbOrigem->count(), 3);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        Abre_Form(entrada->classe, entrada->modo, nullptr);
    }
    EXPECT_TRUE(aberta);
}

// Each text pasted into "Valor", and typed through its key filter, is transferred as the amount the box
// shows, or refused where it is pasted; a refusal writes nothing.
TEST_F(TransfereTest, AValuePastedOrTypedIsTheAmountTheBoxShowsOrRefusedWritingNothing) {
    QClipboard* area = QGuiApplication::clipboard();
    for (const TypedAmountCase& c : typedAmountCases()) {
        for (const bool colado : {true, false}) {
            SCOPED_TRACE(c.text.toStdString() + (colado ? " pasted" : " typed"));
            // Movements pile up over the cases, so the new ones are found as those with a code
            // above this mark; coalesce gives 0 while the table is empty.
            const int ultimo = scalar("select coalesce(max(COD_MOVIMENTO), 0) from TBL_MOVIMENTO").toInt();
            auto* f = abre();
            escolhe(f->cbOrigem, "BANCO A");
            escolhe(f->cbDestino, "CAIXA");
            f->edValor->setFocus();
            QString esperado = c.filtered;
            if (colado) {
                esperado = c.pasted;
                area->setText(c.text);
                // An empty expectation means the paste is refused. Such a case brings two
                // messages: this one at the paste, then kMsgValor when the button finds the box
                // empty.
                if (esperado.isEmpty())
                    prompter.expect(c.tooLong
                                        ? "O campo \"Valor\" aceita no máximo 13 dígitos antes da vírgula!"
                                        : "Valor inválido no campo \"Valor\"!");
                QTest::keyClick(f->edValor, Qt::Key_V, Qt::ControlModifier);
                QCoreApplication::processEvents();
                EXPECT_EQ(f->edValor->text(), esperado.isEmpty() ? QString() : c.text);
            } else {
                QTest::keyClicks(f->edValor, c.text);
            }
            const db::Money valor = esperado.isEmpty() ? db::Money() : *db::Money::fromStoredText(esperado);
            if (valor > db::Money())
                prompter.expect("Transferência realizada com sucesso no valor de " + f->edValor->text() +
                                " R$");
            else
                prompter.expect(TFTransfere::kMsgValor);
            QTest::mouseClick(f->spOk, Qt::LeftButton);
            EXPECT_EQ(prompter.pending(), 0);
            const QStringList novos = rows(
                QString("select TIPO_DC, VALOR_TOTAL from TBL_MOVIMENTO where COD_MOVIMENTO > %1 order by "
                        "COD_MOVIMENTO")
                    .arg(ultimo));
            if (valor > db::Money())
                EXPECT_EQ(novos, (QStringList{"D|" + valor.toString(), "C|" + valor.toString()}));
            else
                EXPECT_TRUE(novos.isEmpty());
            delete f;
        }
    }
}

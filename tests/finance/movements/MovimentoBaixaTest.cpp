/*
 * Exercises settling an installment in the movement editor through real clicks and keystrokes,
 * then checks both the screen and the tables. Shared helpers type the value paid, choose the
 * settled option, pick the bank, enter the difference's due date and save, in that order, because
 * a key in the value box undoes the settlement. The cases cover full, partial, refused and failed
 * payments, pasted and half-typed amounts, and installments changed or deleted over a second
 * connection while the editor is open. Most cases end by comparing the group's rows, so a payment
 * that should have written nothing is caught in the database.
 */
#include "CadBaixaU.h"
#include "DbError.h"
#include "DbRadioGroup.h"
#include "GlobaisU.h"
#include "ItemMovimentoTrava.h"
#include "ModuloU.h"
#include "MovimentoFixture.h"
#include "OtherWorkstation.h"
#include "RaisedException.h"
#include "TypedAmountCases.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

// The settlement panel of the movement editor, worked as a user works it: "Valor Pago", " Baixado ",
// "Dt. Baixa", "Banco", "Data Venc." and the save.
class MovPainelBaixaTest : public MovimentoTest {
protected:
    void SetUp() override {
        MovimentoTest::SetUp();
        // The tests read this day back as the settlement date the editor fills in, 20/05/2024.
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
    }
    void TearDown() override {
        MovimentoTest::TearDown();
        os::Clock::reset();
    }
    // A radio button answers to clicks on its indicator or label, not on the blank rest of its
    // area. Six pixels from the left at half height lands on the indicator, whatever the button's
    // width.
    static void escolhe(ui::DbRadioGroup* g, int item) {
        QRadioButton* b = g->item(item);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Uses key events instead of setText(), so the editor's handlers for typing run as they do for
    // a user. Backspace clears the selection even when texto is empty, which makes an empty string
    // a way to empty the box.
    static void digita(QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
    // The bank typed by name in its lookup, then the focus leaves it.
    static void banco(TFCadMovimento* e, const QString& nome = "CAIXA") {
        // The default name stands for account 1: that is the value the settled rows show in
        // CH_COD_CONTA_FIN.
        digita(e->edBanco->edLookup, nome);
        e->edNumDoc->setFocus();
    }
    // Types the value paid, settles on the bank with "Data Venc." `vencimento` and saves with Ctrl+S.
    void paga(TFCadMovimento* e, const QString& valor, const QString& vencimento = {}) {
        // The value has to come before liquida(), since a key in this box sets the movement back
        // to unsettled.
        digita(e->edValorPago, valor);
        liquida(e, vencimento);
    }
    // Settles on the bank with "Data Venc." `vencimento` and saves with Ctrl+S, "Valor Pago" as it stands.
    void liquida(TFCadMovimento* e, const QString& vencimento = {}) {
        escolhe(e->rgBaixa, 0);
        banco(e);
        // The date is typed as digits alone, "20/06/2024" becoming "20062024". The copy is needed
        // because remove() changes the string it is called on.
        if (!vencimento.isEmpty()) digita(e->edDataVenc, QString(vencimento).remove('/'));
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
    }
    // Gives one row per item, so an installment with two items appears twice. Deleted installments
    // are included, as EXCLUSAO isn't filtered. In "1|60|S||10/03/2024|1|30|60" the fields are
    // installment, total, settled, empty history, due date, bank, the item's account and the
    // item's value.
    QStringList grupo(int cod) {
        return rows(QString("select M.PARCELA, M.VALOR_TOTAL, M.BAIXA, M.HISTORICO, M.DT_VENCIMENTO, "
                            "M.CH_COD_CONTA_FIN, I.CH_COD_CONTA, I.VALOR from TBL_MOVIMENTO M "
                            "join TBL_ITENS_MOV I on I.CH_COD_MOVIMENTO = M.COD_MOVIMENTO "
                            "where M.CH_MOV_PARC1 = %1 order by M.PARCELA")
                        .arg(cod));
    }
};

// Two amounts that must not create a difference installment: 100,004 rounds to the total of 100,00
// and settles it, while 0 is refused and leaves the installment open.
TEST_F(MovPainelBaixaTest, APaymentEqualToTheTotalAfterRoundingOrZeroNeverSplits) {
    const struct {
        QString valor;
        QString baixa;
    } casos[] = {{"100,004", "S"}, {"0", "N"}};
    int cod = 500;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        parcela(cod, cod, 1, 0, {"100"});
        abre(pedido(false, cod, {}), [&](TFCadMovimento* e) {
            EXPECT_EQ(e->edValorPago->text(), "100,00");
            EXPECT_EQ(e->edDiferenca->text(), "0,00");
            digita(e->edValorPago, c.valor);
            // The zero is refused when the option is clicked, not at the save, so the prompt must
            // be queued before escolhe().
            if (c.baixa == "N") {
                EXPECT_EQ(e->edDiferenca->text(), "100,00");
                prompter.expect(TFCadMovimento::Msg_Valor_Pago_Zero);
            }
            escolhe(e->rgBaixa, 0);
            if (c.baixa == "N") {
                EXPECT_EQ(e->qryTabela.FieldByName("BAIXA").AsString(), "N");
                EXPECT_TRUE(e->edValorPago->hasFocus());
            } else {
                EXPECT_EQ(e->qryTabela.FieldByName("DT_BAIXA").AsDate(), QDate(2024, 5, 20));
            }
            // Filled in for the refused case too: the edit is still saved, with the bank but
            // unsettled, which is why both expected rows show account 1.
            banco(e);
            QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Browse));
            EXPECT_EQ(e->edValorPago->text(), "100,00") << "the total again after the save";
        });
        EXPECT_EQ(grupo(cod), QStringList{QString("1|100|%1||10/03/2024|1|30|100").arg(c.baixa)});
        ++cod;
    }
    // Two cases, two movements: neither one left a second installment behind.
    EXPECT_EQ(count("TBL_MOVIMENTO", "1 = 1"), 2);
}

// "Valor Pago" reads a typed point as every amount box does: "6.5" is six and a half, "1.000" one
// thousand.
TEST_F(MovPainelBaixaTest, TheValuePaidIsReadAsEveryAmountBoxReadsIt) {
    const struct {
        const char* total;
        const char* digitado;
        const char* diferenca;
        // The expected totals are those of the paid installment and the new one: 100 with 6.5 paid
        // leaves 93,5, and 2500 with 1000 paid leaves 1500.
        const char* grupo;
    } casos[] = {{"100", "6.5", "93,50", "6,5|93,5"}, {"2500", "1.000", "1500,00", "1000|1500"}};
    int cod = 700;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        parcela(cod, cod, 1, 0, {c.total});
        abre(pedido(false, cod, {}), [&](TFCadMovimento* e) {
            digita(e->edValorPago, c.digitado);
            // Checked before anything is settled: the difference follows the typing. paga() then
            // types the same text again and completes the payment.
            EXPECT_EQ(e->edDiferenca->text(), c.diferenca);
            prompter.expect("foi gerada com a diferença.");
            paga(e, c.digitado, "20/06/2024");
        });
        const QStringList g = grupo(cod);
        ASSERT_EQ(g.size(), 2);
        EXPECT_EQ(g[0].section('|', 1, 1) + "|" + g[1].section('|', 1, 1), c.grupo);
        ++cod;
    }
    EXPECT_EQ(prompter.pending(), 0);
}

// Another workstation raises the installment's item while this editor is open: the payment keeps the
// value paid and the difference comes from the stored total, so the group adds up to it.
TEST_F(MovPainelBaixaTest, APartialPaymentAfterAnotherWorkstationChangedTheItemKeepsTheStoredTotal) {
    parcela(650, 650, 1, 0, {"100"});
    abre(pedido(false, 650, {}), [&](TFCadMovimento* e) {
        {
            // A connection and transaction of its own, committed before the payment starts, so the
            // editor still shows 100 while the table already holds 120. The block closes the
            // connection before the editor saves.
            db::Database outra;
            outra.Open(TModulo::connectParams(copy.mainPath()));
            db::Transaction t(&outra);
            db::Query q(&outra, &t);
            q.setSQL("UPDATE TBL_ITENS_MOV SET VALOR = 120 WHERE CH_COD_MOVIMENTO = 650");
            q.ExecSQL();
            t.Commit();
        }
        prompter.expect("foi gerada com a diferença.");
        paga(e, "60", "20/06/2024");
        EXPECT_EQ(e->edTotal->text(), "60,00");
    });
    EXPECT_EQ(prompter.pending(), 0);
    // The difference is 120 - 60 = 60. Taken from the 100 on screen it would be 40, and the group
    // would add up to 100 instead of the stored 120.
    EXPECT_EQ(grupo(650), (QStringList{"1|60|S||10/03/2024|1|30|60",
                                       "2|60|N|Diferença Movimento 650|20/06/2024||30|60"}));
    // The first backup row is the other connection's change from 100 to 120, with no type or user.
    // The second is the settlement's own change from 120 to 60, which carries both.
    EXPECT_EQ(rows("select VALOR_ANTERIOR, VALOR, TIPO, CH_COD_USUARIO_EXCLUSAO from TBL_ITENS_MOV_BACKUP "
                   "order by COD_ITENS_MOV"),
              (QStringList{"100|120||", "120|60|Item Alterado (Baixado)|1"}));
}

// Paying 60 of 100 shrinks the installment to 60, settles it, and puts the remaining 40 in a new
// open installment with the typed due date.
TEST_F(MovPainelBaixaTest, APartialPaymentKeepsTheValuePaidAndPutsTheDifferenceInANewInstallment) {
    parcela(600, 600, 1, 0, {"100"});
    // a deleted installment still counts for the numbering
    parcela(601, 600, 2, 0, {"5"});
    exec("UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S' WHERE COD_MOVIMENTO = 601");
    abre(pedido(false, 600, {}), [&](TFCadMovimento* e) {
        digita(e->edValorPago, "60");
        EXPECT_EQ(e->edDiferenca->text(), "40,00");
        // A fragment is enough here because the new installment's number isn't known yet; the full
        // sentence is compared after the save.
        prompter.expect("foi gerada com a diferença.");
        paga(e, "60", "20/06/2024");
        EXPECT_EQ(e->edTotal->text(), "60,00");
        // The editor's list holds the paid installment and the new one. The deleted one is left
        // out here, though grupo() still returns it.
        EXPECT_EQ(e->qryMovParc.RecordCount(), 2);
        EXPECT_EQ(Registro_Alterado, 1);
    });
    // The new installment is number 3, not 2, since the deleted one keeps its number.
    const int nova = scalar("select COD_MOVIMENTO from TBL_MOVIMENTO where PARCELA = 3").toInt();
    ASSERT_GT(nova, 0);
    EXPECT_EQ(prompter.shown.last(),
              "A parcela de Núm.: " + QString::number(nova) + " foi gerada com a diferença.");
    EXPECT_EQ(grupo(600), (QStringList{"1|60|S||10/03/2024|1|30|60", "2|5|N||10/03/2024||30|5",
                                       "3|40|N|Diferença Movimento 600|20/06/2024||30|40"}));
}

// Three refusals: a value different from the total with more than one item, a value above the
// total, and a partial payment without a due date for the difference. Each must leave the edit
// open and the rows as they were.
TEST_F(MovPainelBaixaTest, RefusedPaymentsWriteNothingAndKeepTheEdit) {
    const struct {
        QStringList itens;
        QString valor, vencimento, mensagem;
    } casos[] = {
        {{"50", "50"},
         "60",
         "20/06/2024",
         "O Valor Pago não pode ser diferente que o Valor Total quando a mais de 1 item nos \"Itens da "
         "Movimentação\"!"},
        {{"100"}, "120", "20/06/2024", "O Valor Pago não pode ser maior que o Valor Total!"},
        {{"100"}, "60", "", "Defina a data de vencimento da diferença"},
    };
    int cod = 700;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        parcela(cod, cod, 1, 0, c.itens);
        // Taken before the editor opens, to be compared with the rows after the changes are thrown
        // away.
        const QStringList antes = grupo(cod);
        abre(pedido(false, cod, {}), [&](TFCadMovimento* e) {
            prompter.expect(c.mensagem);
            paga(e, c.valor, c.vencimento);
            EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Edit));
            EXPECT_EQ(e->edValorPago->text(), c.valor);
            // The focus lands on the box that has to be corrected: the due date when that is
            // missing, otherwise the value paid.
            EXPECT_TRUE(c.vencimento.isEmpty() ? e->edDataVenc->hasFocus() : e->edValorPago->hasFocus());
            // Queued for the closing of the editor, which still has an unsaved edit at that point;
            // "Não" drops it.
            prompter.expect("Deseja Salvar as alterações?", "Não");
        });
        EXPECT_EQ(grupo(cod), antes);
        ++cod;
    }
    EXPECT_EQ(count("TBL_MOVIMENTO", "1 = 1"), 3);
}

// Fails the save at the item of the new installment and expects the payment already made on the
// first one to be undone with it.
TEST_F(MovPainelBaixaTest, AFailureWhileWritingTheDifferenceLeavesTheInstallmentWhole) {
    parcela(800, 800, 1, 0, {"100"});
    exec("CREATE EXCEPTION EX_MOVPAINEL 'falha forçada'");
    // The trigger raises for an inserted item of exactly 40, the difference of 100 - 60, so the
    // fixture's item of 100 goes in undisturbed and the failure comes in the middle of the save.
    exec("CREATE TRIGGER TR_MOVPAINEL FOR TBL_ITENS_MOV ACTIVE BEFORE INSERT POSITION 99 AS BEGIN "
         "IF (NEW.VALOR = 40) THEN EXCEPTION EX_MOVPAINEL; END");
    abre(pedido(false, 800, {}), [&](TFCadMovimento* e) {
        prompter.expect("falha forçada");
        paga(e, "60", "20/06/2024");
        // the user's edit is back on screen to be mended or cancelled
        EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Edit));
        // The table is back to unsettled, but the edit buffer keeps what the user had chosen, and
        // the total shows 100,00 again instead of the reduced 60,00.
        EXPECT_EQ(e->qryTabela.FieldByName("BAIXA").AsString(), "S");
        EXPECT_EQ(e->edValorPago->text(), "60");
        EXPECT_EQ(e->edTotal->text(), "100,00");
        prompter.expect("Deseja Salvar as alterações?", "Não");
    });
    // The bank is empty as well: no part of the settlement survived the failure.
    EXPECT_EQ(grupo(800), QStringList{"1|100|N||10/03/2024||30|100"});
    EXPECT_EQ(count("TBL_MOVIMENTO", "1 = 1"), 1);
    EXPECT_EQ(count("TBL_ITENS_MOV", "1 = 1"), 1);
}

// Walks one installment through settled without a bank, settled, reopened by typing, settled
// again, and reopened by emptying the date.
TEST_F(MovPainelBaixaTest, TheSettledStateFollowsTheValueAndTheDateAndNeedsABank) {
    parcela(900, 900, 1, 0, {"100"});
    abre(pedido(false, 900, {}), [&](TFCadMovimento* e) {
        // settled without a bank: refused, nothing written
        digita(e->edValorPago, "100");
        escolhe(e->rgBaixa, 0);
        EXPECT_TRUE(e->edDtBaixa->isEnabled());
        prompter.expect(TFCadMovimento::Msg_Sem_Banco);
        QTest::mouseClick(e->spSalvar, Qt::LeftButton);
        EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Edit));
        EXPECT_TRUE(e->edBanco->edLookup->hasFocus());
        EXPECT_EQ(scalar("select BAIXA from TBL_MOVIMENTO where COD_MOVIMENTO = 900").toString(), "N");
        // The same save button succeeds once the bank is filled in, so the missing bank was the
        // sole obstacle.
        banco(e);
        QTest::mouseClick(e->spSalvar, Qt::LeftButton);
        EXPECT_EQ(scalar("select BAIXA from TBL_MOVIMENTO where COD_MOVIMENTO = 900").toString(), "S");

        // a key in "Valor Pago" un-settles
        digita(e->edValorPago, "100");
        EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Edit));
        EXPECT_EQ(e->qryTabela.FieldByName("BAIXA").AsString(), "N");
        EXPECT_TRUE(e->qryTabela.FieldByName("DT_BAIXA").IsNull());
        escolhe(e->rgBaixa, 0);
        EXPECT_EQ(e->qryTabela.FieldByName("DT_BAIXA").AsDate(), QDate(2024, 5, 20));

        // the date emptied and the save pressed while it has the focus: no date makes it open
        auto* data = static_cast<QLineEdit*>(e->edDtBaixa);
        data->setFocus();
        data->selectAll();
        QTest::keyClick(data, Qt::Key_Delete);
        // The focus is still in the date box, so the save has to take up the emptied text by
        // itself, without a focus change to commit it first.
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Browse));
    });
    // The bank stays at 1 after reopening; just the settled flag and the date are cleared.
    EXPECT_EQ(rows("select BAIXA, DT_BAIXA, CH_COD_CONTA_FIN from TBL_MOVIMENTO where COD_MOVIMENTO = 900"),
              QStringList{"N||1"});
}

// A movement opened with a settlement date already filled in starts out settled. With no default
// bank it must be refused, leaving no movement, no items and the service order unpaid and
// unlinked.
TEST_F(MovPainelBaixaTest, ABornSettledMovementWithoutADefaultBankIsRefusedWithoutItems) {
    // Setting the configured bank to 0 takes away the default that would otherwise fill the field.
    exec("UPDATE TBL_CONFIG SET VALOR_CONFIG = '0' WHERE ITEM_CONFIG = 'BANCO_PD'");
    exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, MODELO, CHCLIENTE) VALUES (10, 'ABC1234', 'GOL', 1)");
    exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) "
         "VALUES (7, 1, 10, 1, 'N', 'N', '2024-05-20')");
    // Queued before the opening because the refusal comes while the editor opens, without any
    // click on save.
    prompter.expect(TFCadMovimento::Msg_Sem_Banco);
    abre(pedido(true, 0,
                {{"Tipo_DC", "C"},
                 {"Num_Doc", "OS-7"},
                 {"Valor", QVariant::fromValue(db::Money::fromInt(100))},
                 {"Dt_Faturamento", QDate(2024, 5, 20)},
                 {"Dt_Baixa", QDate(2024, 5, 20)},
                 {"Cod_Contato", 1},
                 {"Origem", 1},
                 {"Ch_Origem", 7}}),
         [&](TFCadMovimento* e) {
             // The new record remains on screen unsaved, so closing asks about the changes, and
             // "Não" discards it.
             EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Insert));
             EXPECT_EQ(e->qryTabela.FieldByName("BAIXA").AsString(), "S");
             prompter.expect("Deseja Salvar as alterações?", "Não");
         });
    EXPECT_EQ(count("TBL_MOVIMENTO", "1 = 1"), 0);
    EXPECT_EQ(count("TBL_ITENS_MOV", "1 = 1"), 0);
    EXPECT_EQ(rows("select CHCOD_MOVIMENTO, PAG from TBL_OS where CODIGO = 7"), QStringList{"|N"});
}

// "Valor Pago" takes four decimals: a pasted text is the amount paid or refused where it is pasted,
// settling and splitting nothing.
TEST_F(MovPainelBaixaTest, AValuePaidPastedIsTheAmountItReadsOrRefusedSettlingNothing) {
    int cod = 800;
    for (const TypedAmountCase& c : typedAmountCases()) {
        SCOPED_TRACE(c.text.toStdString());
        // The total has to exceed every accepted amount in the shared table, because each of those
        // is expected to leave a difference.
        parcela(cod, cod, 1, 0, {"100000"});
        // An empty expectation means that the paste must be refused.
        const QString esperado = c.pastedFour;
        abre(pedido(false, cod, {}), [&](TFCadMovimento* e) {
            // Emptied first so that the paste isn't merged with the 100.000,00 the box starts
            // with.
            digita(e->edValorPago, {});
            QGuiApplication::clipboard()->setText(c.text);
            if (esperado.isEmpty())
                prompter.expect(c.tooLong
                                    ? "O campo \"Valor Pago\" aceita no máximo 13 dígitos antes da vírgula!"
                                    : "Valor inválido no campo \"Valor Pago\"!");
            QTest::keyClick(e->edValorPago, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::processEvents();
            // A refused paste leaves the box empty; an accepted one stays as it was pasted, apart
            // from apostrophes, which are dropped.
            EXPECT_EQ(e->edValorPago->text(), esperado.isEmpty() ? QString() : QString(c.text).remove('\''));
            // After a refused paste the empty box counts as zero paid, so choosing the settled
            // option brings the zero message. An accepted amount goes on to create the difference.
            prompter.expect(esperado.isEmpty() ? TFCadMovimento::Msg_Valor_Pago_Zero
                                               : QString("foi gerada com a diferença."));
            // Not paga(), which would retype the value and erase the pasted text under test.
            liquida(e, "20/06/2024");
        });
        EXPECT_EQ(prompter.pending(), 0);
        const QStringList g = grupo(cod);
        if (esperado.isEmpty()) {
            // Still unsettled and whole, though the bank typed by liquida() was saved.
            EXPECT_EQ(g, QStringList{"1|100000|N||10/03/2024|1|30|100000"});
        } else {
            // The box takes four decimals but the payment is stored with two: 10,1234 would be
            // stored as 10,12 and leave 99989,88. Both parts are computed from the rounded value,
            // so they add up to the total.
            const db::Money pago = db::Money::fromStoredText(esperado)->rounded(2);
            ASSERT_EQ(g.size(), 2);
            EXPECT_EQ(g[0].section('|', 1, 2), pago.toString() + "|S");
            EXPECT_EQ(g[1].section('|', 1, 1), (db::Money::fromInt(100000) - pago).toString());
        }
        ++cod;
    }
}

// A value paid left half typed ("60.", ",") is no amount: the save says so and keeps the edit instead of
// taking it as nothing paid.
TEST_F(MovPainelBaixaTest, AValuePaidLeftHalfTypedIsRefusedAtTheSave) {
    int cod = 900;
    for (const char* texto : {"60.", ","}) {
        SCOPED_TRACE(texto);
        parcela(cod, cod, 1, 0, {"100"});
        abre(pedido(false, cod, {}), [&](TFCadMovimento* e) {
            // The bank is set first, so a missing bank can't be the reason for the refusal below.
            banco(e);
            digita(e->edValorPago, texto);
            EXPECT_EQ(e->edValorPago->text(), QString(texto));
            prompter.expect("Valor inválido no campo \"Valor Pago\"!");
            QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(prompter.pending(), 0);
            EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Edit));
            EXPECT_TRUE(e->edValorPago->hasFocus());
            // settling on it is refused the same way
            prompter.expect("Valor inválido no campo \"Valor Pago\"!");
            escolhe(e->rgBaixa, 0);
            EXPECT_EQ(e->qryTabela.FieldByName("BAIXA").AsString(), "N");
            // Drops the edit so that closing the editor has no changes to ask about.
            e->qryTabela.Cancel();
        });
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(grupo(cod), QStringList{"1|100|N||10/03/2024||30|100"});
        ++cod;
    }
}

// Another workstation deletes the installment (its order's deletion or "Excluir Parcelas") between the
// opening and the settlement's save. Every path that settles refuses it in the save's own transaction and
// shows why, by its sentence alone; nothing is settled, no difference installment is made, no title or
// order marked paid, no account moved.
TEST_F(MovPainelBaixaTest, ASettlementOfAnInstallmentDeletedOnAnotherWorkstationIsRefusedOnEveryPath) {
    setRights(37, "X", "X", "X", "X");
    exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, MODELO, CHCLIENTE) VALUES (10, 'ABC1234', 'GOL', 1)");
    // A cheque linked to movement 630, the title case. Its situation, status and empty settlement
    // date are compared at the end to show that no path marked it paid.
    exec("INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, "
         "SITUACAO, STATUS, CHCLIENTE, CHEMITENTE, CHMOVIMENTO) VALUES (1, '0001', 'BANCO', '2024-05-01', "
         "'2024-05-01', 100, 'C', 'D', 'AB', 'PD', 1, 1, 630)");
    // The order's path has a message of its own: the deletion clears the order's link, so the
    // settlement finds no movement instead of a deleted one.
    const QString semMovimento =
        "A O.S. 90 não tem movimentação financeira: gere o movimento pelo botão \"Gera "
        "Mov.\" da O.S. antes de baixá-la.";
    // the other workstation deletes the group the way a document's deletion does
    auto exclui = [&](int grupo) {
        // The same number serves as group and movement code, as every case here uses a group of
        // one installment. Clearing CHCOD_MOVIMENTO and PAG detaches the service order, which
        // matters in the order's case and matches no row in the others.
        for (const QString& sql :
             {QString(
                  "update TBL_ITENS_MOV set EXCLUSAO = 'S' where CH_COD_MOVIMENTO in (select COD_MOVIMENTO "
                  "from TBL_MOVIMENTO where CH_MOV_PARC1 = %1)"),
              QString("update TBL_MOVIMENTO set EXCLUSAO = 'S', DT_EXCLUSAO = CURRENT_TIMESTAMP where "
                      "CH_MOV_PARC1 = %1"),
              QString("update TBL_OS set CHCOD_MOVIMENTO = null, PAG = 'N' where CHCOD_MOVIMENTO = %1")})
            otherWorkstationExec(copy.mainPath(), sql.arg(grupo));
    };
    // the movement editor open on the installment while it is deleted, then its save
    auto noEditor = [&](int cod, const std::function<void(TFCadMovimento*)>& salva) {
        // The deletion runs after the editor has loaded the installment, so what is on screen is
        // out of date when salva is called.
        abre(pedido(false, cod, {}), [&](TFCadMovimento* e) {
            exclui(cod);
            prompter.expect(movimento::kMovimentoExcluido);
            salva(e);
            EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Edit));
            // Queued for the closing: the edit is still open and can no longer be saved, and "Sim"
            // accepts its loss.
            prompter.expect(
                "Este registro foi excluído em outra estação e as alterações não podem ser salvas.", "Sim");
        });
    };
    // One entry per way of settling. settle does the whole attempt, and message is the sentence
    // that must turn up in prompter.shown afterwards.
    const struct {
        const char* path;
        int cod;
        int origem;
        std::function<void(int)> settle;
        QString message;
    } cases[] = {
        {"Baixado in the editor", 610, 0,
         [&](int cod) { noEditor(cod, [&](TFCadMovimento* e) { liquida(e); }); },
         movimento::kMovimentoExcluido},
        {"partial settlement", 620, 0,
         [&](int cod) { noEditor(cod, [&](TFCadMovimento* e) { paga(e, "60", "20/06/2024"); }); },
         movimento::kMovimentoExcluido},
        {"the title's settlement", 630, 10,
         [&](int cod) { noEditor(cod, [&](TFCadMovimento* e) { liquida(e); }); },
         movimento::kMovimentoExcluido},
        {"Baixa de O.S.", 640, 1,
         [&](int cod) {
             // Inserted here and not at the top because the order has to point at the installment
             // that the loop has just created.
             exec(QString(
                      "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN, "
                      "CHCOD_MOVIMENTO) VALUES (90, 1, 10, 1, 'N', 'N', '2024-05-20', %1)")
                      .arg(cod));
             exec("INSERT INTO TBL_BAIXA (CODIGO, CHOS) VALUES (1, 90)");
             // Opened before the deletion, so the settlement screen too works from data that is
             // out of date when its button is pressed.
             auto* f = openEditor<TFCadBaixa>(false);
             exclui(cod);
             prompter.expect(semMovimento);
             QTest::mouseClick(f->btnBaixarSomente, Qt::LeftButton);
             EXPECT_EQ(rows("select PAG from TBL_OS where CODIGO = 90"), QStringList{"N"});
             delete f;
         },
         semMovimento},
        {"any other writer", 650, 0,
         [&](int cod) {
             // A plain UPDATE with no editor involved: the refusal has to come from the database
             // itself, so any program writing to the table meets the same rule.
             exclui(cod);
             try {
                 otherWorkstationExec(
                     copy.mainPath(),
                     QString("update TBL_MOVIMENTO set BAIXA = 'S', DT_BAIXA = '2024-05-20', "
                             "CH_COD_CONTA_FIN = 1 where COD_MOVIMENTO = %1")
                         .arg(cod));
                 ADD_FAILURE() << "a deleted installment was settled";
             } catch (const db::DbError& e) {
                 // The exception text is added to the shown messages so that the common check
                 // after the loop's settle call covers this path as well.
                 prompter.shown << db::exceptionText(e, "EX_MOVIMENTO_EXCLUIDO");
             }
         },
         "O movimento 650 foi excluído e não pode ser baixado. A baixa não foi gravada."},
    };
    const QString saldo = "select SALDO from TBL_CONTAS_FIN where COD_CONTAS_FIN = 1";
    // Read before the first case and compared after the last, so a single balance check covers all
    // the attempts.
    const QVariant saldoAntes = scalar(saldo);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        parcela(c.cod, c.cod, 1, c.origem, {"100"});
        // Origin 1 points at service order 90, the one its case creates; the other cases get 80.
        exec(QString("update TBL_MOVIMENTO set CH_ORIGEM = %1 where COD_MOVIMENTO = %2")
                 .arg(c.origem == 1 ? 90 : 80)
                 .arg(c.cod));
        c.settle(c.cod);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_TRUE(prompter.shown.contains(c.message)) << "the refusal by its sentence alone";
        EXPECT_EQ(rows(QString("select PARCELA, BAIXA, EXCLUSAO from TBL_MOVIMENTO where CH_MOV_PARC1 = %1")
                           .arg(c.cod)),
                  QStringList{"1|N|S"});
        // Cleared so that the next case can't pass on a message left by this one.
        prompter.shown.clear();
    }
    EXPECT_EQ(rows("select SITUACAO, STATUS, DTBAIXA from TBL_CHEQUE"), QStringList{"AB|PD|"});
    EXPECT_EQ(scalar(saldo), saldoAntes);
}

// A colleague settles the same installment on another workstation while it is open here: the save is
// refused as a change made there, never as a deletion, and offers to reload it. "Sim" shows the
// installment as the colleague settled it, and the money is in the account once.
TEST_F(MovPainelBaixaTest, ASettlementSavedOverAColleaguesOneOffersToReloadTheInstallment) {
    parcela(660, 660, 1, 0, {"100"});
    const QString saldo = "select SALDO from TBL_CONTAS_FIN where COD_CONTAS_FIN = 1";
    // Taken before the colleague's settlement, so the final balance shows how often the 100 was
    // added.
    const double antes = scalar(saldo).toDouble();
    abre(pedido(false, 660, {}), [&](TFCadMovimento* e) {
        // Dated the 18th, while this editor would write the fixed clock's 20th; the date tells
        // whose settlement is on screen and in the table.
        otherWorkstationExec(copy.mainPath(),
                             "update TBL_MOVIMENTO set BAIXA = 'S', DT_BAIXA = '2024-05-18', "
                             "CH_COD_CONTA_FIN = 1 where COD_MOVIMENTO = 660");
        prompter.expect("Este registro foi alterado em outra estação", "Sim");
        liquida(e);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_FALSE(prompter.shown.join('\n').contains("excluído")) << "the installment is still there";
        EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Browse));
        EXPECT_EQ(e->qryTabela.FieldByName("DT_BAIXA").AsDate(), QDate(2024, 5, 18))
            << "as the colleague saved it";
        // No difference installment came out of the refused save.
        EXPECT_EQ(e->qryMovParc.RecordCount(), 1);
    });
    EXPECT_EQ(rows("select BAIXA, DT_BAIXA, CH_COD_CONTA_FIN from TBL_MOVIMENTO where CH_MOV_PARC1 = 660"),
              QStringList{"S|18/05/2024|1"});
    // The colleague's UPDATE accounts for the whole 100; had the refused save moved the account
    // too, the balance would be up by 200.
    EXPECT_DOUBLE_EQ(scalar(saldo).toDouble(), antes + 100);
}

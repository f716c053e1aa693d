/*
 * Checks the way from an order, a calendar day or a reminder into the movement editor, and the way
 * back to the order. A test opens the source window, queues a ModalScript for the editor and
 * clicks the button that opens it; the script runs inside that click, so the stored rows are
 * compared after it returns. The key of a new movement is carried out of the script in a local
 * variable.
 */
#include "CadAgendaU.h"
#include "CadOSU.h"
#include "CalendarioU.h"
#include "DatabaseRefusal.h"
#include "DbRadioGroup.h"
#include "Ltdetalhes_calenU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "MovimentoFixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

// The windows that hand their money to the movement editor, with the real editor behind them.
class MovimentoLigacaoTest : public MovimentoTest {
protected:
    // The fixed day, 20 May 2024, is later expected as the order's payment date. Vehicle 1 and
    // product 1 have to exist because the orders made by ordem point to them.
    void SetUp() override {
        MovimentoTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        FormRegistry::add<TFCadOS>();
        FormRegistry::add<TFCadAgenda>();
        FormRegistry::add<TFLtdetalhes_calen>();
        for (int screen : {6, 22, 112, 113, 194, 234})
            setRights(screen, "X", "X", "X", "X");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) VALUES (1, 'ABC-1234', "
             "1, "
             "'FIAT', 'UNO')");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (1, 'FILTRO', 'F-1', 1)");
    }
    // The clock is shared static state; without the reset, tests that run later would keep the
    // fixed day.
    void TearDown() override {
        MovimentoTest::TearDown();
        os::Clock::reset();
    }
    // A saved order of contact 1 worth `preco`.
    void ordem(int codigo, const QString& preco) {
        // The order is unpaid, not cancelled and has no discount, so its worth is just the one
        // part below: quantity 1 times the price.
        exec(QString("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, "
                     "TIPO_DESC, VL_DESC, "
                     "PERC_DESC) VALUES (%1, 1, 1, 1, 'N', 'N', 'V', 0, 0)")
                 .arg(codigo));
        // The price goes into the SQL as a bare number and needs a decimal point: "120.5" here,
        // shown by the editor as "120,50".
        exec(QString("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (%1, 1, 1, %2)")
                 .arg(codigo)
                 .arg(preco));
    }
    // Ctrl+S, then Esc: the movement typed in the editor is saved and the editor closed.
    static void salvaEFecha(TFCadMovimento* e) {
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Escape);
    }
};

// The movement is stored before the user does anything: the script only reads and presses Esc, yet
// the header OS-55 and its item of 120,5 on account 31 are in the tables afterwards.
TEST_F(MovimentoLigacaoTest, GeraMovOfAnOrderOpensThePrefilledEditor) {
    ordem(55, "120.5");
    auto* os = openEditor<TFCadOS>(false, 55);
    ASSERT_TRUE(os->sbMovimento->isEnabled());
    int codigo = 0;
    ModalScript script;
    // A failed ASSERT in the script leaves only the lambda. The key then stays 0, and the check
    // after the click stops the test.
    script.then([&](QDialog* w) {
        auto* e = qobject_cast<TFCadMovimento*>(w);
        ASSERT_NE(e, nullptr);
        codigo = e->keyField().AsInteger();
        EXPECT_FALSE(e->PanelBtn1->isVisible());
        EXPECT_EQ(e->edTotal->text(), "120,50");
        EXPECT_EQ(e->lbTituloOrigem->text(), "Origem do Movimento: O.S. Individual");
        EXPECT_EQ(e->qryOrigem.RecordCount(), 1);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(os->sbMovimento, Qt::LeftButton);
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(
        rows(QString("select NUM_DOC, ORIGEM, CH_ORIGEM, TIPO_DC, CH_COD_CONTATO from TBL_MOVIMENTO where "
                     "COD_MOVIMENTO = %1")
                 .arg(codigo)),
        QStringList{"OS-55|1|55|C|1"});
    EXPECT_EQ(
        rows(
            QString("select CH_COD_CONTA, VALOR from TBL_ITENS_MOV where CH_COD_MOVIMENTO = %1").arg(codigo)),
        QStringList{"31|120,5"});
    os->close();
}

TEST_F(MovimentoLigacaoTest, AnOrdersMovementClosedUnsavedIsReported) {
    ordem(56, "80");
    exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'TIPO_FAT_PD'");
    auto* os = openEditor<TFCadOS>(false, 56);
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* e = qobject_cast<TFCadMovimento*>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Insert)) << "the refused header waits";
        // Declining to save the waiting header drops it, and the order's window then reports that
        // no movement was created.
        prompter.expect("Deseja Salvar as alterações?", "Não").expect(MovementHandOff::kNaoCriado);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    // no invoice type 0: the database refuses the header
    prompter.expect(DatabaseRefusal::kReferenciaExcluida);
    // The refusal is queued before this click because it comes up before the script runs: by then
    // the header is already waiting in Insert.
    QTest::mouseClick(os->sbMovimento, Qt::LeftButton);
    EXPECT_EQ(count("TBL_MOVIMENTO", "1 = 1"), 0);
    EXPECT_EQ(count("TBL_ITENS_MOV", "1 = 1"), 0);
    os->close();
}

TEST_F(MovimentoLigacaoTest, TheDayWindowsIncluirSavesAMovementDueThatDay) {
    showMainWindow();
    // The day reaches the window through this global, so it is set before the form is opened. The
    // movement falls due on 14 June although the clock stands at 20 May.
    Dia_Calendario = QDate(2024, 6, 14);
    auto* dia = qobject_cast<TFLtdetalhes_calen*>(Abre_Form("TFLtdetalhes_calen", 1, nullptr));
    ASSERT_NE(dia, nullptr);
    const auto pagar = TFLtdetalhes_calen::Secao::Pagar;
    ASSERT_TRUE(dia->Secoes[pagar].incluir->isEnabled());
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* e = qobject_cast<TFCadMovimento*>(w);
        ASSERT_NE(e, nullptr);
        // Qt matches window shortcuts against the active window, so the editor is activated before
        // Ctrl+S is sent.
        QApplication::setActiveWindow(e);
        e->qryTabela.FieldByName("CH_COD_CONTATO").setValue(1);
        e->qryTabela.FieldByName("CH_COD_TIPO_FATURA").setValue(2);
        salvaEFecha(e);
    });
    QTest::mouseClick(dia->Secoes[pagar].incluir, Qt::LeftButton);
    // The section Pagar gives type D. A difference of 0 between CH_MOV_PARC1 and COD_MOVIMENTO
    // shows that the movement is the first installment of its own group.
    EXPECT_EQ(rows("select TIPO_DC, DT_VENCIMENTO, ORIGEM, PARCELA, CH_MOV_PARC1 - COD_MOVIMENTO from "
                   "TBL_MOVIMENTO"),
              QStringList{"D|14/06/2024|0|1|0"});
}

// The reminder carries the movement's key 80. The button opens the editor on that movement, with
// the buttons to include and to delete hidden.
TEST_F(MovimentoLigacaoTest, AReminderOfAMovementShowsItsMovement) {
    parcela(80, 80, 1, 0, {"25"});
    exec("INSERT INTO TBL_AGENDA (COD_AGENDA, TIPO, ASSUNTO, DT_INICIO, DT_ALARME, ALARME, REALIZADO, "
         "CH_COD_USUARIO, ORIGEM, CHORIGEM, COD_MOVIMENTO) VALUES (1, 'Lembrete', 'PAGAR', '2024-05-20 "
         "10:00:00', "
         "'2024-05-20 10:00:00', 'S', 'N', 1, 6, 80, 80)");
    auto* agenda = openEditor<TFCadAgenda>(false, 1);
    ASSERT_TRUE(agenda->sbVisualiza->isVisible());
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* e = qobject_cast<TFCadMovimento*>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->keyField().AsInteger(), 80);
        EXPECT_EQ(e->edTotal->text(), "25,00");
        EXPECT_FALSE(e->spIncluir->isVisible());
        EXPECT_FALSE(e->spExcluir->isVisible());
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(agenda->sbVisualiza, Qt::LeftButton);
    agenda->close();
}

// The saved movement links the order to its group, the order's button shows it, and settling the
// installment in the editor pays the order.
TEST_F(MovimentoLigacaoTest, TheSavedMovementLinksTheOrderAndSettlingItPaysTheOrder) {
    ordem(57, "80");
    auto* os = openEditor<TFCadOS>(false, 57);
    int codigo = 0;
    {
        // The block ends this script before the next one is made, so each click meets its own.
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(e, nullptr);
            codigo = e->keyField().AsInteger();
            QTest::keyClick(e, Qt::Key_Escape);
        });
        QTest::mouseClick(os->sbMovimento, Qt::LeftButton);
    }
    ASSERT_GT(codigo, 0);
    // Saving only links the order; PAG stays N until the movement is settled.
    EXPECT_EQ(rows("select CHCOD_MOVIMENTO, PAG from TBL_OS where CODIGO = 57"),
              QStringList{QString("%1|N").arg(codigo)});
    EXPECT_EQ(os->sbMovimento->text(), "Mov. " + QString::number(codigo));

    {
        // The same button now opens the linked movement instead of creating another, hence the
        // comparison with the first key.
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->keyField().AsInteger(), codigo);
            QApplication::setActiveWindow(e);
            QTest::keyClick(e, Qt::Key_E, Qt::ControlModifier);
            QRadioButton* sim = e->rgBaixa->item(0);
            // A Qt radio button reacts only on its mark and label, so the click goes 6 pixels from
            // the left; the centre of a wide button could miss.
            QTest::mouseClick(sim, Qt::LeftButton, {}, QPoint(6, sim->height() / 2));
            // the settlement needs its bank
            QTest::keyClicks(e->edBanco->edLookup, "CAIXA");
            // Moving the focus ends the typing in the bank lookup before the save.
            e->edNumDoc->setFocus();
            salvaEFecha(e);
        });
        QTest::mouseClick(os->sbMovimento, Qt::LeftButton);
    }
    EXPECT_EQ(rows(QString("select BAIXA from TBL_MOVIMENTO where COD_MOVIMENTO = %1").arg(codigo)),
              QStringList{"S"});
    // The CAST makes the database return the date as 2024-05-20; read as a date column it would
    // come out of rows with the day first.
    EXPECT_EQ(rows("select PAG, CAST(DATAPAG AS VARCHAR(10)) from TBL_OS where CODIGO = 57"),
              QStringList{"S|2024-05-20"});
    os->close();
}

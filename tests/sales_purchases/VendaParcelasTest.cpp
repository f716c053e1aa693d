#include "CadAuxItensMovU.h"
#include "CadMovimentoU.h"
#include "DbCurrencyEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "EditorRequest.h"
#include "FormRegistry.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "MovementHandOff.h"
#include "OtherWorkstation.h"
#include "RegistraFinanceiroU.h"
#include "SaleFixture.h"

#include <QApplication>

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// A sale handing its money to the real movement editor: the sale's condition becomes the installments.
class MovPainelVendaTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        FormRegistry::add<TFCadMovimento>();
        setRights(41, "X", "X", "X", "X");
        config("CONTA_PD_VENDA", "15");
    }
    // Condition 20: three terms (30, 60 and 90 days) at 2 % interest.
    void condicaoComJuros() {
        Registra_Total_Condicao();
        exec("INSERT INTO TBL_CONDPAG (CODIGO, DESCRICAO, TIPO) VALUES (20, '30/60/90 COM JUROS', 'A')");
        const char* termos[][2] = {{"30", "33.33"}, {"60", "33.33"}, {"90", "33.34"}};
        for (int t = 0; t < 3; ++t)
            exec(QString("INSERT INTO TBL_ITENS_CONDPAG (CODIGO, PRAZO, PERCENTUAL, CHCONDPAG, JUROS_PORC) "
                         "VALUES (%1, %2, %3, 20, 2)")
                     .arg(200 + t)
                     .arg(termos[t][0], termos[t][1]));
    }
    // Sale 61 of 415,75 (lines 61 of 51,00 and 62 of 364,75) on condition 20, handed off through the
    // movement editor; its group.
    int vendaEntregue() {
        condicaoComJuros();
        sale(61, 2, "CHCONDPAG = 20, DT_FATURAMENTO = '2024-05-01'");
        line(61, 61, "1", "51");
        line(61, 62, "1", "364.75");
        TFCadVenda* f = open(false, 61, 2);
        {
            ModalScript script;
            script.then([](QDialog* w) { QTest::keyClick(w, Qt::Key_Escape); });
            QTest::mouseClick(f->sbMovimento, Qt::LeftButton);
        }
        f->close();
        delete f;
        EXPECT_EQ(prompter.pending(), 0);
        return scalar("select CHCOD_MOVIMENTO from TBL_VENDA where CODIGO = 61").toInt();
    }
    // Installments `parcelas` of `grupo` received.
    void recebe(int grupo, const QString& parcelas) {
        exec(QString(
                 "UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-06-01', CH_COD_CONTA_FIN = 1 WHERE "
                 "CH_MOV_PARC1 = %1 AND PARCELA IN (%2)")
                 .arg(grupo)
                 .arg(parcelas));
    }
    // The sale opened, after the notice `aviso` (none when empty).
    TFCadVenda* abre(const QString& aviso) {
        if (!aviso.isEmpty()) prompter.expect(aviso);
        TFCadVenda* v = open(false, 61);
        EXPECT_EQ(prompter.pending(), 0);
        return v;
    }
};

TEST_F(MovPainelVendaTest, GeraMovOfASaleOnThirtySixtyNinetySavesThreeInstallmentsOfItsGroup) {
    sale(60, 2, "CHCONDPAG = 4, DT_FATURAMENTO = '2024-05-01'");
    line(60, 60, "1", "300");
    TFCadVenda* f = open(false, 60, 2);
    ASSERT_TRUE(f->sbMovimento->isEnabled());
    int parcelasNoEditor = 0;
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* m = qobject_cast<TFCadMovimento*>(w);
        ASSERT_NE(m, nullptr);
        parcelasNoEditor = m->qryMovParc.RecordCount();
        QTest::keyClick(m, Qt::Key_Escape);
    });
    QTest::mouseClick(f->sbMovimento, Qt::LeftButton);
    EXPECT_EQ(parcelasNoEditor, 3);
    const int grupo = scalar("select CHCOD_MOVIMENTO from TBL_VENDA where CODIGO = 60").toInt();
    ASSERT_GT(grupo, 0);
    EXPECT_EQ(
        rows(QString("select PARCELA, DT_VENCIMENTO, VALOR_TOTAL, ORIGEM, CH_ORIGEM from TBL_MOVIMENTO "
                     "where CH_MOV_PARC1 = %1 and EXCLUSAO = 'N' order by PARCELA")
                 .arg(grupo)),
        (QStringList{"1|31/05/2024|99,99|4|60", "2|30/06/2024|99,99|4|60", "3|30/07/2024|100,02|4|60"}));
    EXPECT_EQ(f->sbMovimento->text(), "Mov. " + QString::number(grupo));
    f->PageControl1->setCurrentWidget(f->TabSheet2);
    EXPECT_EQ(f->Movimento->qryparcelas.RecordCount(), 3);
    f->close();
}

// A sale of 415,75 on a condition of three terms at 2 % interest is handed off as installments adding up
// to 424,07. Opening it says nothing; a line deleted in its grid is told at once with what the condition
// makes of both totals (415,75 gives 424,07, 364,75 gives 372,05), and the way to set it right follows what
// was received: "Excluir Parcelas", the open installments, or, with every installment received, what was
// received above the total. A line added on another workstation is told there, not here.
TEST_F(MovPainelVendaTest, AChangeOfTheSaleIsToldWithWhatItsConditionMakesOfBothTotals) {
    const int grupo = vendaEntregue();
    ASSERT_GT(grupo, 0);
    const QString parcelas = QString("select sum(VALOR_TOTAL) from TBL_MOVIMENTO where CH_MOV_PARC1 = %1 and "
                                     "EXCLUSAO = 'N'")
                                 .arg(grupo);
    ASSERT_EQ(rows(parcelas), QStringList{"424,07"});

    const QString mov = QString::number(grupo);
    auto diferenca = [&](const QString& antes, const QString& depois, const QString& comJuros) {
        return "O total da venda nº 61 passou de " + antes + " para 364,75 (de " + comJuros +
               " para 372,05 com os juros da condição de pagamento), mas o movimento " + mov +
               " foi gerado antes dessa mudança.\n" + depois;
    };
    // line `linha` deleted in the sale's grid, told `aviso`
    auto apaga = [&](int linha, const QString& aviso) {
        TFCadVenda* f = abre({});
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        f->DBGrid1->setFocus();
        ASSERT_TRUE(f->qryItensVenda.Locate("CODIGO", linha));
        prompter.expect(aviso);
        QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), *db::Money::fromStoredText("364.75"));
        f->close();
        delete f;
    };
    apaga(61, diferenca("415,75", "Para acertar, use \"Excluir Parcelas\" e depois \"Gera Mov.\" novamente.",
                        "424,07"));
    recebe(grupo, "1");
    delete abre({});
    otherWorkstationExec(copy.mainPath(),
                         "INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) "
                         "VALUES (63, 61, 1, 1, 100)");
    apaga(63,
          diferenca(
              "464,75",
              "Como já há parcela baixada, tire 102,00 das parcelas em aberto do movimento (botão \"Mov. " +
                  mov + "\").",
              "474,05"));
    recebe(grupo, "2, 3");
    delete abre({});
    otherWorkstationExec(copy.mainPath(),
                         "INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) "
                         "VALUES (64, 61, 1, 1, 100)");
    apaga(64,
          diferenca(
              "464,75",
              "Todas as parcelas do movimento já foram baixadas, com 102,00 acima do total da venda nº 61: "
              "esse valor deve ser devolvido.",
              "474,05"));
}

// The same sale of 415,75 handed off as 424,07 at 2 % interest. What is done around it afterwards is no
// difference of the sale: another workstation raises the condition's interest to 3 % (which would make
// 428,22 of it), and installment 1 is received in the movement editor with an item of 5,00 of late
// interest; the sale opens without a word. A line deleted is then told at the 2 % the installments carry,
// the 5,00 no part of it: 364,75 gives 372,05 against 424,07; once every installment is received the sale
// opens without a word again.
TEST_F(MovPainelVendaTest, WhatIsDoneAroundAHandedOffSaleIsNoDifferenceOfTheSale) {
    const int grupo = vendaEntregue();
    ASSERT_GT(grupo, 0);
    const QString mov = QString::number(grupo);
    EXPECT_EQ(rows("select VALOR_GERACAO, TOTAL_GERACAO from TBL_MOVIMENTO where COD_MOVIMENTO = " + mov),
              QStringList{"415,75|424,07"});

    otherWorkstationExec(copy.mainPath(), "UPDATE TBL_ITENS_CONDPAG SET JUROS_PORC = 3 WHERE CHCONDPAG = 20");
    delete abre({});
    // installment 1 received at the counter in the movement editor, 5,00 of late interest added to it
    exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (10, 'RECEITAS', 'C')");
    exec("INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (40, 'JUROS RECEBIDOS', 10)");
    {
        ModalScript script;
        script.then([&script](QDialog* w) {
            auto* e = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(e, nullptr);
            QApplication::setActiveWindow(e);
            script.then([](QDialog* d) {
                auto* itens = qobject_cast<TFCadAuxItensMov*>(d);
                ASSERT_NE(itens, nullptr);
                QApplication::setActiveWindow(itens);
                QTest::keyClicks(itens->edConta->edLookup, "JUROS");
                itens->edValor->setFocus();
                itens->edValor->selectAll();
                QTest::keyClicks(itens->edValor, "5");
                QTest::mouseClick(itens->spOk, Qt::LeftButton);
                QTest::keyClick(itens, Qt::Key_Escape);
            });
            QTest::mouseClick(e->spIncluiItens, Qt::LeftButton);
            QApplication::setActiveWindow(e);
            QRadioButton* sim = e->rgBaixa->item(0);
            QTest::mouseClick(sim, Qt::LeftButton, {}, QPoint(6, sim->height() / 2));
            e->edBanco->edLookup->setFocus();
            QTest::keyClicks(e->edBanco->edLookup, "CAIXA");
            e->edNumDoc->setFocus();
            QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
        });
        EditorRequest pedido;
        pedido.key = grupo;
        pedido.open("TFCadMovimento", nullptr);
    }
    EXPECT_EQ(rows("select BAIXA, VALOR_TOTAL from TBL_MOVIMENTO where COD_MOVIMENTO = " + mov),
              QStringList{"S|146,34"});
    EXPECT_EQ(rows("select sum(VALOR_TOTAL) from TBL_MOVIMENTO where CH_MOV_PARC1 = " + mov),
              QStringList{"429,07"});
    TFCadVenda* f = abre({});

    f->activateWindow();
    (void)QTest::qWaitForWindowActive(f);
    f->DBGrid1->setFocus();
    ASSERT_EQ(f->qryItensVenda.FieldByName("CODIGO").AsInteger(), 61);
    const QString diferenca =
        "O total da venda nº 61 passou de 415,75 para 364,75 (de 424,07 para 372,05 com "
        "os juros da condição de pagamento), mas o movimento " +
        mov + " foi gerado antes dessa mudança.\n";
    prompter.expect(diferenca +
                    "Como já há parcela baixada, tire 52,02 das parcelas em aberto do "
                    "movimento (botão \"Mov. " +
                    mov + "\").");
    QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);
    f->close();
    delete f;
    recebe(grupo, "2, 3");
    delete abre({});
}

// Without a default account the hand-off asks for its item first; given up there ("Cancela") it writes
// nothing and says so, the movement editor waits for the user, and once it is closed the sale says no
// movement was made and no window is left open.
TEST_F(MovPainelVendaTest, AHandOffGivenUpAtItsItemsDialogWritesNothingAndLeavesNoWindowOpen) {
    exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'CONTA_PD_VENDA'");
    sale(62, 2, "CHCONDPAG = 4, DT_FATURAMENTO = '2024-05-01'");
    line(62, 64, "1", "300");
    TFCadVenda* f = open(false, 62, 2);
    ModalScript script;
    // the items dialog comes over the editor as it opens
    script.then([&](QDialog* w) {
        auto* d = qobject_cast<TFCadAuxItensMov*>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->spCancela, Qt::LeftButton);
    });
    script.then([&](QDialog* w) {
        auto* m = qobject_cast<TFCadMovimento*>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(prompter.pending(), 2) << "the closing's questions wait";
        EXPECT_EQ(int(m->qryTabela.State()), int(db::DataSetState::Insert));
        EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 0);
        QApplication::setActiveWindow(m);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    prompter.expect(TFCadMovimento::Msg_Sem_Conta_Padrao)
        .expect(TFCadMovimento::Msg_Entrega_Sem_Item)
        .expect("Deseja Salvar as alterações?", "Não")
        .expect(MovementHandOff::kNaoCriado);
    QTest::mouseClick(f->sbMovimento, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_MOV").toInt(), 0);
    EXPECT_EQ(rows("select CHCOD_MOVIMENTO, PAG from TBL_VENDA where CODIGO = 62"), QStringList{"|N"});
    EXPECT_EQ(f->sbMovimento->text(), "Gera Mov.");
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() &&
                     (qobject_cast<TFCadMovimento*>(w) || qobject_cast<TFCadAuxItensMov*>(w)))
            << w->metaObject()->className();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    f->close();
}

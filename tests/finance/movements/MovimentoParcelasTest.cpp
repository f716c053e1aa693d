/*
 * Works the installment plan of a movement: splitting by a payment condition, adding provisions
 * and deleting what was added. A test seeds a group with movimento and parcela, opens installment
 * 1 through abre, turns to the page with pagina and clicks its buttons, with the expected
 * questions queued on prompter first. The grid and totals are read while the editor is open, and
 * grupo then reads the stored group. A split shares out the movement's value, while provisions
 * repeat it, and that difference decides what a deletion can give back to installment 1.
 */
#include "GeraParcelas.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "MovimentoFixture.h"
#include "OtherWorkstation.h"
#include "WhileShown.h"
#include "WindowFit.h"

#include "DbGrid.h"
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

// The page "Gerar Parcelas" of the movement editor: generation from the payment condition, provisions
// and "Excluir Parcelas", worked through its buttons.
class MovPainelParcelasTest : public MovimentoTest {
protected:
    // The clock is fixed for every test here, while the expected due dates follow from the dates
    // seeded in the movement and not from this day.
    void SetUp() override {
        MovimentoTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 1, 15), QTime(9, 30)));
    }
    // The clock is shared static state, so it is released once the base class has finished.
    void TearDown() override {
        MovimentoTest::TearDown();
        os::Clock::reset();
    }
    // Installment 1 of its own group `cod`, billed `faturamento`, due `vencimento`, one item of 100.
    void movimento(int cod, const QString& faturamento, const QString& vencimento, int condicao = 0) {
        // The row is made by parcela first, and its dates and condition are then overwritten. A
        // condition of 0 is stored as NULL, which means that the movement has none.
        parcela(cod, cod, 1, 0, {"100"});
        exec(QString("UPDATE TBL_MOVIMENTO SET DT_FATURAMENTO = '%2', DT_VENCIMENTO = '%3', "
                     "CH_COD_CONDPAG = %4 WHERE COD_MOVIMENTO = %1")
                 .arg(cod)
                 .arg(faturamento, vencimento, condicao ? QString::number(condicao) : "NULL"));
    }
    // Group 10 of three installments, the second settled.
    void grupoComSegundaPaga() {
        // The group adds up to 100 + 50 + 50 = 200. Only the first row gets its own due date; the
        // other two keep the 10/03/2024 that parcela gives them.
        movimento(10, "2024-03-01", "2024-03-05");
        parcela(11, 10, 2, 0, {"50"});
        parcela(12, 10, 3, 0, {"50"});
        exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', CH_COD_CONTA_FIN = 1, DT_BAIXA = '2024-03-10' "
             "WHERE COD_MOVIMENTO = 11");
    }
    void condicao(int cod, const QStringList& termos) {
        exec(QString("INSERT INTO TBL_CONDPAG (CODIGO, DESCRICAO, TIPO) VALUES (%1, 'TESTE %1', 'N')")
                 .arg(cod));
        for (const QString& t : termos) {
            // Each term is written as days|percent: "30|100" is the whole amount after 30 days.
            // The generator numbers the terms in the order of the list.
            const QStringList p = t.split('|');
            exec(QString("INSERT INTO TBL_ITENS_CONDPAG (CODIGO, CHCONDPAG, PRAZO, PERCENTUAL, JUROS_PORC, "
                         "JUROS_PORC_DESC) VALUES (GEN_ID(COD_ITENS_CONDPAG, 1), %1, %2, %3, 0, 0)")
                     .arg(cod)
                     .arg(p[0], p[1]));
        }
    }
    QStringList grupo(int cod) {
        // A row reads like "1|31/03/2024|33,33|N". EXCLUSAO is not filtered, so an installment
        // missing from the result is really gone from the group and not just marked as deleted.
        return rows(QString("select PARCELA, DT_VENCIMENTO, VALOR_TOTAL, BAIXA from TBL_MOVIMENTO "
                            "where CH_MOV_PARC1 = %1 order by PARCELA")
                        .arg(cod));
    }
    static void pagina(TFCadMovimento* e) {
        // The tab has to be visible first, since a hidden page could still be made current and its
        // buttons tested without the user being able to reach them.
        ASSERT_TRUE(e->pcPrincipal->isTabVisible(e->pcPrincipal->indexOf(e->tsGerar)));
        e->pcPrincipal->setCurrentWidget(e->tsGerar);
    }
    static void digita(QLineEdit* e, const QString& texto) {
        // Selecting the old text first makes the typed text replace it instead of being added to
        // it.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
};

TEST_F(MovPainelParcelasTest, TheConditionsRefusalsWriteNothing) {
    // The first term of condition 11 takes 0 percent, which would leave installment 1 without a
    // value.
    condicao(11, {"0|0", "30|100"});
    movimento(10, "2024-03-01", "2024-03-05");
    movimento(20, "2024-03-01", "2024-03-05", 11);
    movimento(30, "2024-03-01", "2024-03-05", 4);
    parcela(31, 30, 2, 0, {"100"});
    const QStringList antes = grupo(10) + grupo(20) + grupo(30);
    // Movement 10 has no condition, 20 has the one with the empty first term, and 30 already has
    // an installment 2. Only the missing condition sends the focus to the condition field, as that
    // is what the user can fill in there.
    const struct {
        int cod;
        QString mensagem;
        bool focoCondicao;
    } casos[] = {{10, ParcelasMovimento::kMsgSemCondicao, true},
                 {20, GeraParcelas::kMsgPrimeiraParcela, false},
                 {30, ParcelasMovimento::kMsgJaGeradas, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        abre(pedido(false, c.cod, {}), [&](TFCadMovimento* e) {
            pagina(e);
            prompter.expect(c.mensagem);
            clica(e->spVisualizar2);
            EXPECT_EQ(e->edCondPag->edLookup->hasFocus(), c.focoCondicao);
        });
    }
    EXPECT_EQ(grupo(10) + grupo(20) + grupo(30), antes);
    // Four seeded movements with one item each; a refusal that had written part of a plan would
    // change the count.
    EXPECT_EQ(count("TBL_ITENS_MOV", "1 = 1"), 4);
}

// Condition 4 has three terms of 30, 60 and 90 days counted from the billing date of 1 March,
// giving 31 March, 30 April and 30 May. The last installment takes the rounding rest: 33,33 +
// 33,33 + 33,34 = 100.
TEST_F(MovPainelParcelasTest, TheConditionSplitsTheMovementOnlyFromInstallmentOne) {
    movimento(10, "2024-03-01", "2024-03-05", 4);
    abre(pedido(false, 10, {}), [&](TFCadMovimento* e) {
        pagina(e);
        clica(e->spVisualizar2);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 3);
        EXPECT_EQ(e->edTotal->text(), "33,33");
        // The due date of installment 1 is replaced too: 5 March becomes 31 March.
        EXPECT_EQ(e->qryTabela.FieldByName("DT_VENCIMENTO").AsDate(), QDate(2024, 3, 31));
        EXPECT_EQ(Registro_Alterado, 1);
        // on another installment the three buttons are off
        e->qryMovParc.Locate("PARCELA", 2);
        // Sending the grid's signal directly stands for the double click, which moves the editor
        // to the chosen installment.
        emit e->grdParcelas->rowDoubleClicked();
        EXPECT_EQ(e->qryTabela.FieldByName("PARCELA").AsInteger(), 2);
        for (QPushButton* b : {e->spVisualizar1, e->spVisualizar2, e->spExcluiParcelas})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    });
    EXPECT_EQ(grupo(10),
              (QStringList{"1|31/03/2024|33,33|N", "2|30/04/2024|33,33|N", "3|30/05/2024|33,34|N"}));
}

// Each provision repeats the full 100. Monthly dates count from the first due date: 31 January
// gives 29 February and then 31 March again, not 29 March. With an interval of 15 days the dates
// are 31 January, 15 February and 1 March.
TEST_F(MovPainelParcelasTest, ProvisionsCountFromTheGroupAndDateMonthlyOrByTheInterval) {
    movimento(10, "2024-01-02", "2024-01-31");
    movimento(20, "2024-01-02", "2024-01-31");
    abre(pedido(false, 10, {}), [&](TFCadMovimento* e) {
        pagina(e);
        EXPECT_TRUE(e->rbAutomatico->isChecked());
        EXPECT_EQ(e->edValorProvisao->text(), "100,00");
        // For a lone installment the quantity is the total wanted, so 3 adds two rows.
        digita(e->edQtdParc, "3");
        clica(e->spVisualizar1);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 3);
        // on a group of three the quantity is the number added
        digita(e->edQtdParc, "2");
        clica(e->spVisualizar1);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 5);
    });
    EXPECT_EQ(grupo(10), (QStringList{"1|31/01/2024|100|N", "2|29/02/2024|100|N", "3|31/03/2024|100|N",
                                      "4|30/04/2024|100|N", "5|31/05/2024|100|N"}));
    abre(pedido(false, 20, {}), [&](TFCadMovimento* e) {
        pagina(e);
        // The click lands on the button's mark at the left, as its widget may be wider than the
        // part that reacts.
        QTest::mouseClick(e->rbIntervalo, Qt::LeftButton, {}, QPoint(6, e->rbIntervalo->height() / 2));
        digita(e->edIntervalo, "15");
        digita(e->edQtdParc, "3");
        clica(e->spVisualizar1);
    });
    EXPECT_EQ(grupo(20), (QStringList{"1|31/01/2024|100|N", "2|15/02/2024|100|N", "3|01/03/2024|100|N"}));
}

TEST_F(MovPainelParcelasTest, ProvisionsAfterADeletedInstallmentNumberAboveEveryRowOfTheGroup) {
    // 1, 2 and 3, with 2 deleted from a list; and a lone installment 1 whose 2 was deleted.
    movimento(10, "2024-01-02", "2024-01-31");
    parcela(11, 10, 2, 0, {"100"});
    parcela(12, 10, 3, 0, {"100"});
    movimento(20, "2024-01-02", "2024-01-31");
    parcela(21, 20, 2, 0, {"100"});
    // The rows stay in the table with their numbers taken, though the editor no longer lists them.
    exec("UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S' WHERE COD_MOVIMENTO IN (11, 21)");
    for (int cod : {10, 20})
        abre(pedido(false, cod, {}), [&](TFCadMovimento* e) {
            pagina(e);
            // Group 10 still has two installments, so 2 means two more: 1, 3, 4 and 5 make four
            // rows. Group 20 has one left, so 3 is the total wanted and installments 3 and 4 are
            // added.
            digita(e->edQtdParc, cod == 10 ? "2" : "3");
            clica(e->spVisualizar1);
            EXPECT_EQ(e->qryMovParc.RecordCount(), cod == 10 ? 4 : 3);
        });
    const QString numeros =
        "select PARCELA, EXCLUSAO from TBL_MOVIMENTO where CH_MOV_PARC1 = %1 order by PARCELA, EXCLUSAO";
    EXPECT_EQ(rows(numeros.arg(10)), (QStringList{"1|N", "2|S", "3|N", "4|N", "5|N"}));
    EXPECT_EQ(rows(numeros.arg(20)), (QStringList{"1|N", "2|S", "3|N", "4|N"}))
        << "a lone installment 1 still asks for the total wanted";
    // The date follows from the number and not from how many rows are left: installment 4 is three
    // months after 31 January, so 30 April.
    EXPECT_EQ(rows("select PARCELA, DT_VENCIMENTO from TBL_MOVIMENTO where CH_MOV_PARC1 = 10 and PARCELA > 3 "
                   "order by PARCELA"),
              (QStringList{"4|30/04/2024", "5|31/05/2024"}));
}

// Three attempts on one open editor: refused at once because installment 2 is settled, refused
// after the question because it was settled meanwhile, and carried out once it is open. The data
// is changed behind the editor's back, so the button has to read the stored state each time.
TEST_F(MovPainelParcelasTest, ExcluirParcelasRefusesWhileAnInstallmentIsSettledThenRemovesAllButTheFirst) {
    grupoComSegundaPaga();
    const QString recusa =
        "Não é possível excluir as parcelas: a parcela 2 (Cód. Movimento 11) já foi baixada!";
    abre(pedido(false, 10, {}), [&](TFCadMovimento* e) {
        // refused before its question
        prompter.expect(recusa);
        clica(e->spExcluiParcelas);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 3);
        EXPECT_EQ(grupo(10), (QStringList{"1|05/03/2024|100|N", "2|10/03/2024|50|S", "3|10/03/2024|50|N"}));
        // reopened on another workstation, then settled again there while the question waits
        exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'N', DT_BAIXA = NULL WHERE COD_MOVIMENTO = 11");
        prompter.expect(TFCadMovimento::Msg_Apagar_Parcelas, "Não");
        clica(e->spExcluiParcelas);
        // The change is made while the question is on the screen. The answer "Sim" must therefore
        // be followed by a second look at the group, or a settled installment would be deleted.
        WhileShown outra(TFCadMovimento::Msg_Apagar_Parcelas, [&] {
            otherWorkstationExec(copy.mainPath(),
                                 "UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-03-10' WHERE "
                                 "COD_MOVIMENTO = 11");
        });
        prompter.expect(TFCadMovimento::Msg_Apagar_Parcelas, "Sim").expect(recusa);
        clica(e->spExcluiParcelas);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 3);
        EXPECT_EQ(grupo(10), (QStringList{"1|05/03/2024|100|N", "2|10/03/2024|50|S", "3|10/03/2024|50|N"}));
        // reopened on another workstation: what installment 1 keeps is asked for first
        exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'N', DT_BAIXA = NULL WHERE COD_MOVIMENTO = 11");
        prompter.expect(TFCadMovimento::Msg_Apagar_Parcelas, "Sim")
            .expect(QString::fromUtf8("O valor das parcelas geradas não pode voltar para a parcela 1. "
                                      "Excluindo as parcelas, o movimento ficará com 100,00 (valor da "
                                      "parcela 1); hoje as parcelas somam 200,00.\nDeseja excluir as "
                                      "parcelas mesmo assim?"),
                    "Sim");
        // These installments did not come from a split, so their 50 + 50 cannot go back:
        // installment 1 keeps 100,00 out of 200,00, and the user agrees to that first.
        clica(e->spExcluiParcelas);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 1);
        EXPECT_EQ(Registro_Alterado, 1);
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(grupo(10), QStringList{"1|05/03/2024|100|N"});
    // The items go together with their installments.
    EXPECT_EQ(count("TBL_ITENS_MOV", "CH_COD_MOVIMENTO IN (11, 12)"), 0);
}

// The installments grid paints settled rows in the light 3D colour, open rows white and the current row
// blue with white text.
TEST_F(MovPainelParcelasTest, TheInstallmentsGridColoursSettledOpenAndCurrentRows) {
    grupoComSegundaPaga();
    abre(pedido(false, 10, {}), [&](TFCadMovimento* e) {
        ui::DbGrid* g = e->grdParcelas;
        // Lists background/text colour for each row from the model's first column, as in
        // "#0000ff/#ffffff" for the current one.
        auto cores = [g] {
            QStringList out;
            for (int r = 0; r < g->model()->rowCount(); ++r)
                out << g->model()->index(r, 0).data(Qt::BackgroundRole).value<QColor>().name() + "/" +
                           g->model()->index(r, 0).data(Qt::ForegroundRole).value<QColor>().name();
            return out;
        };
        // The colour is taken from the running palette, because it differs between styles and
        // systems.
        const QString claro = QApplication::palette().color(QPalette::Midlight).name();
        EXPECT_EQ(cores(), (QStringList{"#0000ff/#ffffff", claro + "/#000000", "#ffffff/#000000"}));
        // a click on installment 3 makes it the current row
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(2, 1)).center());
        EXPECT_EQ(cores(), (QStringList{"#ffffff/#000000", claro + "/#000000", "#0000ff/#ffffff"}));
        EXPECT_EQ(g->palette().color(QPalette::Highlight), QColor(Qt::blue));
        EXPECT_EQ(g->palette().color(QPalette::HighlightedText), QColor(Qt::white));
    });
}

// At the size the editor opens with, on a screen of 1366x768: every installment column whole, with a
// value in the thousands, and the " Parcelamento " box of "Gerar Parcelas" whole.
TEST_F(MovPainelParcelasTest, TheInstallmentsAndThePlanBoxShowWholeAtTheOpeningSize) {
    movimento(10, "2024-03-01", "2024-03-05");
    parcela(11, 10, 2, 0, {"1350.50"});
    parcela(12, 10, 3, 0, {"99999.99"});
    exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', CH_COD_CONTA_FIN = 1, DT_BAIXA = '2024-03-10' "
         "WHERE COD_MOVIMENTO = 11");
    abre(pedido(false, 10, {}), [&](TFCadMovimento* e) {
        // Pending layout and resize events are handled first; sizes measured before that would not
        // be those the user sees.
        QCoreApplication::processEvents();
        EXPECT_TRUE(window_fit::fitsScreen(e)) << e->width() << "x" << e->height();
        ASSERT_EQ(e->grdParcelas->model()->rowCount(), 3);
        EXPECT_EQ(e->grdParcelas->model()->index(2, 2).data().toString(), "99999,99");
        EXPECT_EQ(window_fit::cutColumns(e->grdParcelas), QStringList());
        EXPECT_TRUE(window_fit::shownWhole(e->grdParcelas));
        pagina(e);
        QCoreApplication::processEvents();
        QGroupBox* plano = nullptr;
        // The box is found by its title, whose spaces at both ends are part of the text.
        for (QGroupBox* g : e->tsGerar->findChildren<QGroupBox*>())
            if (g->title() == " Parcelamento ") plano = g;
        ASSERT_NE(plano, nullptr);
        EXPECT_TRUE(window_fit::shownWhole(plano));
        EXPECT_TRUE(window_fit::shownWhole(e->edCondPag));
    });
}

// The way a user changes the plan: "Gerar", "Excluir Parcelas", another condition, "Gerar" again; the
// movement's total stays what was typed.
TEST_F(MovPainelParcelasTest, DeletingAndGeneratingAgainKeepsTheMovementsTotal) {
    // Of the 300, condition 4 gives installment 1 99,99. Deleting the split brings back the full
    // 300,00, also in the provision value, so the next plan divides 300 and not 99,99.
    movimento(10, "2024-03-01", "2024-03-05", 4);
    exec("UPDATE TBL_ITENS_MOV SET VALOR = 300 WHERE CH_COD_MOVIMENTO = 10");
    abre(pedido(false, 10, {}), [&](TFCadMovimento* e) {
        pagina(e);
        clica(e->spVisualizar2);
        EXPECT_EQ(e->edTotal->text(), "99,99");
        prompter.expect(TFCadMovimento::Msg_Apagar_Parcelas, "Sim");
        clica(e->spExcluiParcelas);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 1);
        EXPECT_EQ(e->edTotal->text(), "300,00");
        EXPECT_EQ(e->edValorProvisao->text(), "300,00");
        // the condition is chosen in the " Parcelamento " box, beside its "Gerar"
        auto* caixa = qobject_cast<QGroupBox*>(e->edCondPag->parentWidget());
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->title(), " Parcelamento ");
        EXPECT_EQ(e->spVisualizar2->parentWidget(), caixa);
        EXPECT_TRUE(e->edCondPag->edLookup->isVisible());
        digita(e->edCondPag->edLookup, "30/60 D");
        // Leaving the field makes the lookup store the key of the typed condition, 3, which the
        // next "Gerar" works from.
        e->edNumDoc->setFocus();
        EXPECT_EQ(e->qryTabela.FieldByName("CH_COD_CONDPAG").AsInteger(), 3);
        clica(e->spVisualizar2);
        EXPECT_EQ(e->edTotal->text(), "150,00");
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(grupo(10), (QStringList{"1|31/03/2024|150|N", "2|30/04/2024|150|N"}));
}

// The editor opens with the three installments already made, without a click on "Gerar". The
// settlement date given in the request settles installment 1 only, and a sale with installments
// still open must keep PAG at N.
TEST_F(MovPainelParcelasTest, ABornSettledThreeTermMovementLeavesItsSaleUnpaid) {
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_VENDA', '30')");
    exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG) "
         "VALUES (4, 2, 'N', '2024-03-01', '2024-03-01', 1, 1, 4)");
    const EditorResult r = abre(pedido(true, 0,
                                       {{"Tipo_DC", "C"},
                                        {"Num_Doc", "VD-4"},
                                        {"Valor", QVariant::fromValue(db::Money::fromInt(300))},
                                        {"Dt_Faturamento", QDate(2024, 3, 1)},
                                        {"Dt_Baixa", QDate(2024, 3, 1)},
                                        {"Cod_Contato", 1},
                                        {"Cod_CondPag", 4},
                                        {"Origem", 4},
                                        {"Ch_Origem", 4}}),
                                [](TFCadMovimento* e) { EXPECT_EQ(e->qryMovParc.RecordCount(), 3); });
    // The saved key is that of installment 1, which also names the group and is what the sale is
    // linked to.
    const int grupoVenda = r.savedKey.toInt();
    ASSERT_GT(grupoVenda, 0);
    // 33,33 percent of 300 is 99,99, and the last installment takes the rest: 300 - 2 x 99,99 =
    // 100,02.
    EXPECT_EQ(grupo(grupoVenda),
              (QStringList{"1|31/03/2024|99,99|S", "2|30/04/2024|99,99|N", "3|30/05/2024|100,02|N"}));
    EXPECT_EQ(rows("select CHCOD_MOVIMENTO, PAG from TBL_VENDA where CODIGO = 4"),
              QStringList{QString("%1|N").arg(grupoVenda)});
}

// A provision under a 50/50 condition deleted again: installment 1 stays 100,00, after the user was told;
// "Não" keeps the group.
TEST_F(MovPainelParcelasTest, DeletingAProvisionKeepsInstallmentOnesValue) {
    movimento(10, "2024-01-02", "2024-01-31", 3);
    abre(pedido(false, 10, {}), [&](TFCadMovimento* e) {
        pagina(e);
        // Two provisions in total repeat the 100 instead of halving it, although the movement has
        // a 50/50 condition.
        digita(e->edQtdParc, "2");
        clica(e->spVisualizar1);
        ASSERT_EQ(e->qryMovParc.RecordCount(), 2);
        // Both rounds agree to the deletion itself and differ in the second question. After "Não"
        // the group has to be whole, or the second round would have nothing to ask about.
        for (const char* resposta : {"Não", "Sim"}) {
            prompter.expect(TFCadMovimento::Msg_Apagar_Parcelas, "Sim")
                .expect("O valor das parcelas geradas não pode voltar", resposta);
            clica(e->spExcluiParcelas);
        }
        EXPECT_EQ(e->qryMovParc.RecordCount(), 1);
        EXPECT_EQ(e->edTotal->text(), "100,00");
        // Generating again splits the kept 100,00 into 50 and 50, due 30 and 60 days after 2
        // January: 1 February and 2 March.
        clica(e->spVisualizar2);
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(grupo(10), (QStringList{"1|01/02/2024|50|N", "2|02/03/2024|50|N"}));
}

// A three-term split of 300,00, then the plan changed: with the header's condition changed and saved the
// split still goes back whole; with an installment edited nothing can go back, and the 99,99 installment 1
// keeps is named before the deletion.
TEST_F(MovPainelParcelasTest, ChangingThePlanNeverShrinksTheMovementSilently) {
    const struct {
        const char* nome;
        std::function<void(TFCadMovimento*)> altera;
        const char* pergunta; // empty: no question
        QStringList depois;
    } casos[] = {
        {"condição trocada",
         [this](TFCadMovimento* e) {
             // The new condition is saved in the header before the deletion, so what goes back to
             // installment 1 cannot be worked out from the header's current condition.
             digita(e->edCondPag->edLookup, "30/60 D");
             e->edNumDoc->setFocus();
             QTest::mouseClick(e->spSalvar, Qt::LeftButton);
             ASSERT_EQ(count("TBL_MOVIMENTO", "COD_MOVIMENTO = 10 AND CH_COD_CONDPAG = 3"), 1);
         },
         "", QStringList{"1|31/03/2024|150|N", "2|30/04/2024|150|N"}},
        {"parcela alterada",
         [this](TFCadMovimento*) {
             // Installment 3 drops from 100,02 to 100, so the group adds up to 99,99 + 99,99 + 100
             // = 299,98 and no longer matches the split.
             exec("UPDATE TBL_ITENS_MOV SET VALOR = 100 WHERE CH_COD_MOVIMENTO IN "
                  "(SELECT COD_MOVIMENTO FROM TBL_MOVIMENTO WHERE CH_MOV_PARC1 = 10 AND PARCELA = 3)");
         },
         "O valor das parcelas geradas não pode voltar para a parcela 1. Excluindo as parcelas, o movimento "
         "ficará com 99,99 (valor da parcela 1); hoje as parcelas somam 299,98.\nDeseja excluir as parcelas "
         "mesmo assim?",
         QStringList{"1|31/03/2024|33,33|N", "2|30/04/2024|33,33|N", "3|30/05/2024|33,33|N"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both cases use movement 10 again, so the rows of the case before are removed, items
        // first.
        exec("DELETE FROM TBL_ITENS_MOV");
        exec("DELETE FROM TBL_MOVIMENTO");
        movimento(10, "2024-03-01", "2024-03-05", 4);
        exec("UPDATE TBL_ITENS_MOV SET VALOR = 300 WHERE CH_COD_MOVIMENTO = 10");
        abre(pedido(false, 10, {}), [&](TFCadMovimento* e) {
            pagina(e);
            clica(e->spVisualizar2);
            ASSERT_EQ(e->qryMovParc.RecordCount(), 3);
            // The change comes between the split and its deletion, the only time when it can
            // affect what goes back.
            c.altera(e);
            prompter.expect(TFCadMovimento::Msg_Apagar_Parcelas, "Sim");
            if (*c.pergunta) prompter.expect(QString::fromUtf8(c.pergunta), "Sim");
            clica(e->spExcluiParcelas);
            EXPECT_EQ(prompter.pending(), 0);
            EXPECT_EQ(e->qryMovParc.RecordCount(), 1);
            EXPECT_EQ(e->edTotal->text(), *c.pergunta ? "99,99" : "300,00");
            clica(e->spVisualizar2);
        });
        // The last "Gerar" shows what was divided: 300 by the new condition gives 150 twice, while
        // the kept 99,99 under condition 4 gives 33,33 three times.
        EXPECT_EQ(grupo(10), c.depois);
    }
}

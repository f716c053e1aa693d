/*
 * Drives the borderô screen by mouse and keyboard, then checks in the database and in the screen's
 * own queries how payment forms are entered and how movements are made from titles and forms and
 * deleted again. SetUp fills one borderô, abre() shows it on its payment-forms tab, and the tests
 * click the buttons of its BorderoFormasPag. Answers are scripted: prompter.expect and the
 * ModalScript steps are queued before the click that raises the question or opens the dialog. A
 * test that changes rows by direct SQL behind the open form calls Rele_Documento when the screen
 * has to see them.
 */
#include "BorderoFormasPagU.h"
#include "BorderoSessao.h"
#include "CadBorderoFormaspagU.h"
#include "CadBorderoU.h"
#include "CadMovimentoU.h"
#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "EditorRequest.h"
#include "FaFactoringFixture.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "Query.h"
#include "SituacaoDocumento.h"
#include "TFormU.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// Borderô 1 (contract 1, client 1) with an open title 101 of 100,00 expected on 20/12/2026 and a settled
// title 102 of 200,00, the default accounts of the borderô's movements, a second financial account and
// the rights of the borderô, payment-form and movement screens; the real movement editor registered.
class FpBorderoTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        // "Today" is pinned to 10/12/2026, which the tests rely on: a new payment form is expected
        // to fall due on that date, and title 101, expected on 20/12/2026, still lies ahead of it.
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        for (int tela : {275, 280, 41})
            setRights(tela, "X", "X", "X", "X");
        contasDosMovimentos();
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (2, 'BANCO FP', 0)");
        titulo(101, "AB", "100");
        titulo(102, "OK", "200");
        exec("UPDATE TBL_CHEQUE SET STATUS = 'DP', DTBAIXA = '2026-12-01' WHERE CODIGO = 102");
        FormRegistry::add<TFCadBordero>();
        FormRegistry::add<TFCadBorderoFormaspag>();
        // The snapshot is taken between the registrations on purpose. It knows the two borderô
        // forms but not the movement editor, so restoring it takes away the editor alone.
        // Registering TFCadMovimento before this line would make the snapshot useless for that.
        semMovimento = FormRegistry::save();
        FormRegistry::add<TFCadMovimento>();
        // These globals are shared by the whole program, so they are put back to known values
        // here; otherwise a test could start with what an earlier one left in them.
        Registro_Alterado = 0;
        Pesquisa_Campo_Vazio = false;
    }
    void TearDown() override {
        // The tests never delete the form that abre() returns; whatever is still alive is deleted
        // here. It happens before the base fixture is torn down, while the things the forms were
        // opened on are still there.
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        os::Clock::reset();
        FaFactoringTest::TearDown();
    }
    // Makes a title and its borderô item under the same number, so that 101 is the key in both
    // TBL_CHEQUE and TBL_BORDERO_ITENS and a test can use one number for either table. The cheque
    // comes first because the update and the item both refer to it. In the insert, %1 occurs twice
    // and one arg() call fills both places, which leaves %2 for the amount.
    void titulo(int codigo, const char* situacao, const char* valor) {
        cheque(codigo);
        exec(QString("UPDATE TBL_CHEQUE SET SITUACAO = '%1' WHERE CODIGO = %2").arg(situacao).arg(codigo));
        exec(QString("INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL, DT_PREVBAIXA) "
                     "VALUES (%1, 1, %1, %2, '2026-12-20')")
                 .arg(codigo)
                 .arg(valor));
    }
    // Condition 1 pays in two halves, today and in 30 days.
    void condicaoEmDuas() {
        exec("UPDATE TBL_ITENS_CONDPAG SET PERCENTUAL = 50 WHERE CODIGO = 1");
        exec("INSERT INTO TBL_ITENS_CONDPAG (CODIGO, CHCONDPAG, PRAZO, PERCENTUAL) VALUES (90, 1, 30, 50)");
    }
    // Opens borderô 1 for editing, not as a new record, and brings the payment-forms tab to the
    // front so that its buttons can be clicked. The form stays open after the test body and
    // belongs to the cleanup in TearDown.
    TFCadBordero* abre() {
        TFCadBordero* f = input::showForm<TFCadBordero>([](TFCadBordero& b) {
            b.Inclusao = false;
            b.Cod_Registro = 1;
        });
        f->PageControl1->setCurrentWidget(f->FormasPag->tsFormas);
        return f;
    }
    static void clica(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A forms' button, after a click on the forms' grid: the buttons work while it has the focus.
    static void clicaForma(BorderoFormasPag* p, QAbstractButton* b) {
        // The window is activated first because a widget gets the keyboard focus only in the
        // active window. The events are then processed so that the focus change has been delivered
        // by the time the button is clicked.
        QApplication::setActiveWindow(p->DBGrid_formaspag->window());
        p->DBGrid_formaspag->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        clica(b);
    }
    // Works the payment-form dialog the next include or edit opens.
    static void dialogo(ModalScript& m, std::function<void(TFCadBorderoFormaspag*)> trabalho) {
        // The step is only queued here and runs when the dialog appears, so this must be called
        // before the click. An ASSERT inside a lambda returns from that lambda alone: with a wrong
        // dialog the failure is recorded and trabalho is skipped, but the test body goes on.
        m.then([trabalho](QDialog* w) {
            auto* d = qobject_cast<TFCadBorderoFormaspag*>(w);
            ASSERT_NE(d, nullptr);
            QApplication::setActiveWindow(d);
            trabalho(d);
        });
    }
    std::shared_ptr<const FormRegistry::Saved> semMovimento;
    // Lists the movements of one origin that are not deleted, one string per row with the columns
    // joined by "|", as in "101|TIT-101|C|100|14|1|N". The tests pass "10" for the receivables of
    // titles and "13" for the payables of payment forms. A null EXCLUSAO counts as not deleted.
    // The order is by movement number, so a row inserted as 900 comes after lower-numbered ones.
    QStringList vivas(const QString& origem) {
        return rows("select CH_ORIGEM, NUM_DOC, TIPO_DC, VALOR_TOTAL, ORIGEM_SEC, CH_ORIGEM_SEC, BAIXA from "
                    "TBL_MOVIMENTO where ORIGEM = " +
                    origem + " and coalesce(EXCLUSAO, 'N') = 'N' order by COD_MOVIMENTO");
    }
};

TEST_F(FpBorderoTest, FormsProposeWhatIsStillToBePaidAndChainWithCtrlS) {
    TFCadBordero* f = abre();
    BorderoFormasPag* p = f->FormasPag;
    // The net amount is 100 + 200: the settled title counts too. Every proposal below is this 300
    // less the forms already saved.
    EXPECT_EQ(scalar("select VL_LIQUIDO_LIBERADO from TBL_BORDERO where CODIGO = 1").toString(), "300");
    {
        ModalScript m;
        dialogo(m, [](TFCadBorderoFormaspag* d) {
            EXPECT_EQ(d->windowTitle().contains("Formas de pagamento Bordero"), true);
            EXPECT_EQ(d->edValor->text(), "300,00");
            EXPECT_EQ(d->cbConta->currentText(), "CAIXA");
            input::retype(d->edValor, "120");
            // Ctrl+S saves the form and starts the next one in the same dialog: 300 - 120 leaves
            // 180 to propose. The save button used further down saves and ends the dialog.
            QTest::keyClick(d, Qt::Key_S, Qt::ControlModifier);
            // the next form is proposed with the rest and stays open
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->edValor->text(), "180,00");
            // setCurrentIndex does not emit activated, which Qt sends only for a choice made by
            // the user. The signal is therefore emitted by hand, so that the dialog reacts as if
            // the second account had been picked.
            d->cbConta->setCurrentIndex(1);
            emit d->cbConta->activated(1);
            clica(d->spSalvarForma);
        });
        clicaForma(p, p->spincluir_formaspag);
    }
    // Neither date was typed: both come out as the fixed clock's today. The account differs per
    // form, 1 for the proposed CAIXA and 2 for the one picked in the chained dialog.
    EXPECT_EQ(rows("select VALOR, PAG, DT_VENCIMENTO, CHCONTASFIN, CHBORDERO from TBL_BORDERO_FORMASPAG "
                   "order by CODIGO"),
              (QStringList{"120|N|10/12/2026|1|1", "180|N|10/12/2026|2|1"}));
    EXPECT_EQ(p->lbTotal->text(), "300,00");
    EXPECT_EQ(f->Sessao()->qryFormas.RecordCount(), 2);
    // covered: the next proposal is 0; "Cancelar" keeps nothing
    {
        ModalScript m;
        dialogo(m, [](TFCadBorderoFormaspag* d) {
            EXPECT_EQ(d->edValor->text(), "0,00");
            clica(d->spCancelarForma);
        });
        clicaForma(p, p->spincluir_formaspag);
    }
    EXPECT_EQ(scalar("select count(*) from TBL_BORDERO_FORMASPAG").toInt(), 2);
    // editing a form; then deleting one without a movement
    f->Sessao()->qryFormas.First();
    {
        // Raises the first form from 120 to 150, which takes the total to 150 + 180 = 330, above
        // the net 300. Forms may exceed the borderô while they are edited; the difference is asked
        // about only by "Gera Mov.".
        ModalScript m;
        dialogo(m, [](TFCadBorderoFormaspag* d) {
            input::retype(d->edValor, "150");
            clica(d->spSalvarForma);
        });
        clicaForma(p, p->speditar_formaspag);
    }
    EXPECT_EQ(p->lbTotal->text(), "330,00");
    // The cursor decides which form is deleted, so it is put back on the first one. The 150 goes
    // and the 180 remains.
    f->Sessao()->qryFormas.First();
    prompter.expect("Deseja excluir o registro?", "Sim");
    clicaForma(p, p->spexcluir_formaspag);
    EXPECT_EQ(rows("select VALOR from TBL_BORDERO_FORMASPAG"), QStringList{"180"});
    EXPECT_EQ(p->lbTotal->text(), "180,00");
    // a validated borderô refuses a new form and a deletion
    exec("UPDATE TBL_BORDERO SET VALIDADO = 'S' WHERE CODIGO = 1");
    // VALIDADO was changed behind the form's back, so the document is read again before the
    // refusals are tried.
    f->Rele_Documento();
    prompter.expect(TFCadBordero::kMsgInsercaoValidado);
    clicaForma(p, p->spincluir_formaspag);
    // The confirmation comes before the check: the user answers "Sim" first and is then told that
    // a validated borderô keeps its forms. Both prompts are expected in that order.
    prompter.expect("Deseja excluir o registro?", "Sim").expect(TFCadBordero::kMsgExclusaoValidado);
    clicaForma(p, p->spexcluir_formaspag);
    EXPECT_EQ(scalar("select count(*) from TBL_BORDERO_FORMASPAG").toInt(), 1);
}

TEST_F(FpBorderoTest, GeraMovMakesReceivablesOfOpenTitlesAndSettledPayablesOfForms) {
    TFCadBordero* f = abre();
    BorderoFormasPag* p = f->FormasPag;
    // The button is on because SetUp registered the movement editor; the rights test below shows
    // it going off without it.
    ASSERT_TRUE(p->sbMovimento->isEnabled());
    // no forms: the difference is asked; "Não" makes nothing
    prompter.expect(BorderoFormasPag::kMsgDiferenca, "Não");
    clica(p->sbMovimento);
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 0);
    prompter.expect(BorderoFormasPag::kMsgDiferenca, "Sim");
    clica(p->sbMovimento);
    // the settled title gets nothing
    EXPECT_EQ(vivas("10"), QStringList{"101|TIT-101|C|100|14|1|N"});
    EXPECT_TRUE(vivas("13").isEmpty());
    // The movement's number is written in two places, on the borderô item and on the title itself,
    // and both must agree. The settled title 102 keeps a null link, which is why it is tested with
    // isNull and not compared with 0.
    const int grupo = scalar("select CHCOD_MOVIMENTO from TBL_BORDERO_ITENS where CODIGO = 101").toInt();
    EXPECT_NE(grupo, 0);
    EXPECT_EQ(scalar("select CHMOVIMENTO from TBL_CHEQUE where CODIGO = 101").toInt(), grupo);
    EXPECT_TRUE(scalar("select CHMOVIMENTO from TBL_CHEQUE where CODIGO = 102").isNull());
    // The due date is the item's expected date, 20/12/2026, and not the day on which the movement
    // is made. The history text names the borderô and the title.
    EXPECT_EQ(rows(QString("select DT_VENCIMENTO, HISTORICO, CH_COD_CONTATO from TBL_MOVIMENTO where "
                           "COD_MOVIMENTO = %1")
                       .arg(grupo)),
              QStringList{QString::fromUtf8("20/12/2026|Entrada Borderô Nº. 1 | Item título Nº. 101|1")});
    EXPECT_EQ(p->qryMovimentos.RecordCount(), 1);

    // forms that add up: no question; each becomes a payable settled on its account; a rerun fills only
    // the gap
    exec("INSERT INTO TBL_BORDERO_FORMASPAG (CODIGO, CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN, PAG) "
         "VALUES (7, 1, 300, '2026-12-11', 2, 'N')");
    f->Rele_Documento();
    // No prompt is queued, because one form of 300 equals the net 300 and the difference question
    // must not appear. Title 101 already has its receivable, so this second run adds just the
    // payable of form 7.
    clica(p->sbMovimento);
    EXPECT_EQ(vivas("10").size(), 1);
    EXPECT_EQ(vivas("13"), QStringList{"7|FPAG-7|D|300|14|1|S"});
    // The join goes through the form's CHCOD_MOVIMENTO, so it also proves the link back from form
    // to payable. The payable takes account 2 from the form, and the form becomes paid although it
    // was inserted with PAG 'N'.
    EXPECT_EQ(
        rows("select M.CH_COD_CONTA_FIN, M.HISTORICO, F.PAG from TBL_MOVIMENTO M "
             "join TBL_BORDERO_FORMASPAG F on (F.CHCOD_MOVIMENTO = M.COD_MOVIMENTO) where M.ORIGEM = 13"),
        QStringList{QString::fromUtf8("2|Saída Borderô Nº. 1 | Item Forma Pagamento Nº. 7|S")});
    EXPECT_EQ(p->qryMovimentos.RecordCount(), 2);

    // a form with a payable is not deleted
    f->Sessao()->qryFormas.First();
    // As with a validated borderô, the confirmation is asked first and the refusal follows it. The
    // count afterwards shows that the "Sim" deleted nothing.
    prompter.expect("Deseja excluir o registro?", "Sim").expect(BorderoFormasPag::kMsgFormaMovimento);
    clicaForma(p, p->spexcluir_formaspag);
    EXPECT_EQ(scalar("select count(*) from TBL_BORDERO_FORMASPAG").toInt(), 1);
}

TEST_F(FpBorderoTest, ExcluirOnALaterInstallmentRemovesTheWholeGroupAndUnlinksTheTitle) {
    condicaoEmDuas();
    TFCadBordero* f = abre();
    BorderoFormasPag* p = f->FormasPag;
    prompter.expect(BorderoFormasPag::kMsgDiferenca, "Sim");
    clica(p->sbMovimento);
    ASSERT_EQ(vivas("10").size(), 2);
    ASSERT_EQ(p->qryMovimentos.RecordCount(), 2);
    // The last row is the second installment. Deleting from there shows that the group is found
    // from any of its rows, not only from the first installment.
    p->qryMovimentos.Last();
    prompter.expect(BorderoFormasPag::kMsgExcluiParcela, "Não");
    clica(p->sbexcluiparcela);
    EXPECT_EQ(vivas("10").size(), 2);
    prompter.expect(BorderoFormasPag::kMsgExcluiParcela, "Sim");
    clica(p->sbexcluiparcela);
    EXPECT_TRUE(vivas("10").isEmpty());
    // The item rows of the movements are marked as deleted along with them, so no live item is
    // left behind a deleted movement.
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_MOV where coalesce(EXCLUSAO, 'N') = 'N'").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 2); // soft deletion
    // Both links are cleared, and the title is open again with no settlement date. coalesce turns
    // a null link into 0, so the test accepts either way of storing "no movement".
    EXPECT_EQ(
        rows("select coalesce(BI.CHCOD_MOVIMENTO, 0), coalesce(CH.CHMOVIMENTO, 0), CH.SITUACAO, CH.STATUS, "
             "CH.DTBAIXA from TBL_BORDERO_ITENS BI join TBL_CHEQUE CH on (CH.CODIGO = BI.CHCHEQUE) where "
             "BI.CODIGO = 101"),
        QStringList{"0|0|AB|PD|"});
    EXPECT_EQ(p->qryMovimentos.RecordCount(), 0);
    // the title can be deleted now
    ASSERT_TRUE(f->Sessao()->Seleciona_Titulo(101));
    // The borderô's own delete button is meant for the titles here, so the titles' tab is brought
    // forward and its grid focused before the click. The deletion goes through now that item 101
    // has no movement.
    QApplication::setActiveWindow(f);
    f->PageControl1->setCurrentWidget(f->DBGrid_titulos->parentWidget());
    f->DBGrid_titulos->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    prompter.expect("Deseja excluir o registro?", "Sim");
    clica(f->sbExcluir);
    EXPECT_EQ(scalar("select count(*) from TBL_BORDERO_ITENS where CODIGO = 101").toInt(), 0);
}

TEST_F(FpBorderoTest, ExcluirTodosUnlinksEveryLinkedRowAndARerunFillsOnlyTheGaps) {
    exec("INSERT INTO TBL_BORDERO_FORMASPAG (CODIGO, CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN, PAG) "
         "VALUES (7, 1, 300, '2026-12-11', 2, 'N')");
    TFCadBordero* f = abre();
    BorderoFormasPag* p = f->FormasPag;
    clica(p->sbMovimento);
    ASSERT_EQ(vivas("10").size(), 1);
    ASSERT_EQ(vivas("13").size(), 1);
    // the title's receivable alone is deleted; the rerun makes it again and leaves the payable
    ASSERT_TRUE(p->qryMovimentos.Locate("ORIGEM", 10));
    // Locate above has put the cursor on the title's receivable, and that row alone decides what
    // "Excluir" removes. The form's payable must survive it.
    prompter.expect(BorderoFormasPag::kMsgExcluiParcela, "Sim");
    clica(p->sbexcluiparcela);
    EXPECT_TRUE(vivas("10").isEmpty());
    EXPECT_EQ(vivas("13").size(), 1);
    clica(p->sbMovimento);
    EXPECT_EQ(vivas("10").size(), 1);
    EXPECT_EQ(vivas("13").size(), 1);
    // This count leaves out the EXCLUSAO filter on purpose. A payable that had been deleted and
    // made again would give 2 rows here while vivas("13") still showed 1.
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO where ORIGEM = 13").toInt(), 1);

    prompter.expect(BorderoFormasPag::kMsgExcluiTodas, "Sim");
    clica(p->sbApagaParc);
    EXPECT_TRUE(vivas("10").isEmpty());
    EXPECT_TRUE(vivas("13").isEmpty());
    // Once its payable is gone, the form is unpaid again: link cleared, PAG back to 'N' and no
    // payment date. It is then ready for another "Gera Mov.".
    EXPECT_EQ(rows("select coalesce(CHCOD_MOVIMENTO, 0), PAG, DATAPAG from TBL_BORDERO_FORMASPAG"),
              QStringList{"0|N|"});
    // Title 102 never had a receivable, so deleting all movements must leave its own settlement
    // alone, date of 01/12/2026 included. Only linked titles are reopened.
    EXPECT_EQ(
        rows("select coalesce(CH.CHMOVIMENTO, 0), CH.SITUACAO, CH.STATUS, CH.DTBAIXA from TBL_CHEQUE CH "
             "order by CODIGO"),
        (QStringList{"0|AB|PD|", "0|OK|DP|01/12/2026"}));
    EXPECT_EQ(p->qryMovimentos.RecordCount(), 0);
}

// An extended title handed off keeps its extended state through its receivable: "Gera Mov.", the
// receivable settled and then settled no more in the movement editor, and its deletion by "Excluir" leave
// it "PO" while it is open.
TEST_F(FpBorderoTest, AnExtendedTitleStaysExtendedThroughItsReceivable) {
    exec("UPDATE TBL_CHEQUE SET STATUS = 'PO' WHERE CODIGO = 101");
    TFCadBordero* f = abre();
    BorderoFormasPag* p = f->FormasPag;
    // Inside this test the lambda hides the fixture's titulo(), which creates titles; this one
    // reads title 101 back as "link|SITUACAO|STATUS".
    auto titulo = [this] {
        return rows("select coalesce(CHMOVIMENTO, 0), SITUACAO, STATUS from TBL_CHEQUE where CODIGO = 101")
            .value(0);
    };
    prompter.expect(BorderoFormasPag::kMsgDiferenca, "Sim");
    clica(p->sbMovimento);
    const int grupo = scalar("select CHCOD_MOVIMENTO from TBL_BORDERO_ITENS where CODIGO = 101").toInt();
    ASSERT_NE(grupo, 0);
    EXPECT_EQ(titulo(), QString("%1|AB|PO").arg(grupo));

    // the receivable opened from the borderô's movements, settled on CAIXA, then reopened
    const struct {
        int opcao; // " Baixado ": 0 "Sim", 1 "Não"
        const char* esperado;
    } passos[] = {{0, "%1|OK|DP"}, {1, "%1|AB|PO"}};
    // The order of the two passes matters: the second reopens what the first settled. Settling
    // gives "OK|DP", and undoing it must bring back "PO", although the title's STATUS no longer
    // held that value in between.
    for (const auto& passo : passos) {
        SCOPED_TRACE(passo.esperado);
        ModalScript m;
        m.then([&passo](QDialog* w) {
            auto* e = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(e, nullptr);
            QApplication::setActiveWindow(e);
            QRadioButton* b = e->rgBaixa->item(passo.opcao);
            // The click is aimed 6 pixels from the left edge, at half height, where the radio
            // button's mark is, instead of at the centre of the widget.
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
            // A settled movement needs an account, so CAIXA is typed into the lookup. The focus
            // then moves to another field so that the typed text is taken over before Ctrl+S.
            if (passo.opcao == 0) {
                input::retype(e->edBanco->edLookup, "CAIXA");
                e->edNumDoc->setFocus();
            }
            QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
            // A save that had been refused would leave the dataset in edit state, so Browse shows
            // that the movement was really written before the editor is closed.
            EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Browse));
            e->close();
        });
        EditorRequest pedido;
        pedido.key = grupo;
        pedido.open(QStringLiteral("TFCadMovimento"), nullptr);
        EXPECT_EQ(titulo(), QString(passo.esperado).arg(grupo));
    }

    f->Rele_Documento();
    prompter.expect(BorderoFormasPag::kMsgExcluiParcela, "Sim");
    clica(p->sbexcluiparcela);
    EXPECT_TRUE(vivas("10").isEmpty());
    EXPECT_EQ(titulo(), "0|AB|PO");
}

// "Excluir" and "Excluir Todos" delete the receivable of a title a slip stands for: the slip is cancelled,
// and named once the deletion is committed.
TEST_F(FpBorderoTest, DeletingATitlesReceivableNamesTheSlipItCancelled) {
    exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
         "ACEITE) VALUES (1, 6, 'ITAU', 'S', 'OFICINA', 1, 2, 'N')");
    TFCadBordero* f = abre();
    BorderoFormasPag* p = f->FormasPag;
    // Each case pairs a button with the question it asks. The button is held as a pointer to
    // member, so the same loop body can click either one through p->*c.clique.
    const struct {
        const char* botao;
        QString pergunta;
        QPushButton* BorderoFormasPag::*clique;
    } casos[] = {{"Excluir", BorderoFormasPag::kMsgExcluiParcela, &BorderoFormasPag::sbexcluiparcela},
                 {"Excluir Todos", BorderoFormasPag::kMsgExcluiTodas, &BorderoFormasPag::sbApagaParc}};
    int boleto = 8;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        // Each pass starts with the title unlinked, because the pass before deleted its
        // receivable. "Gera Mov." therefore makes a new one, and the query on EXCLUSAO = 'N' finds
        // that one and not the deleted row.
        prompter.expect(BorderoFormasPag::kMsgDiferenca, "Sim");
        clica(p->sbMovimento);
        const int parcela =
            scalar("select COD_MOVIMENTO from TBL_MOVIMENTO where ORIGEM = 10 and EXCLUSAO = 'N'").toInt();
        ASSERT_NE(parcela, 0);
        exec(QString(
                 "INSERT INTO TBL_BOLETO (CODIGO, DATA_DOC, CHCLIENTE, CHUSUARIO, DATA_VENC, VALOR, "
                 "PORC_MULTA, PORC_JURO, CHCONFBOLETO) VALUES (%1, '2026-12-10', 1, 1, '2026-12-20', 100, 2, "
                 "1, 1)")
                 .arg(boleto));
        // This item row is what ties the slip to the installment. Slip 8 goes with the first pass
        // and slip 9 with the second, so a slip already cancelled is not used again.
        exec(QString("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (%1, %2, 100)")
                 .arg(boleto)
                 .arg(parcela));
        f->Rele_Documento();
        ASSERT_TRUE(p->qryMovimentos.Locate("COD_MOVIMENTO", parcela));
        const QString motivo = QString::fromUtf8("a parcela 1 (Cód. Movimento %1) foi excluída").arg(parcela);
        // Two prompts are expected in order: the button's question, then the notice with the
        // slip's number, due date, amount and reason. The reason in the notice is the same text
        // that is stored in MOTIVO_CANCELAMENTO, which the check below compares word for word.
        prompter.expect(c.pergunta, "Sim")
            .expect(
                QString::fromUtf8("O boleto nº %1 (vencimento 20/12/2026, valor 100,00) foi cancelado: ")
                    .arg(boleto) +
                motivo + ".\n" +
                QString::fromUtf8("Um boleto cancelado não pode ser impresso nem enviado; se preciso, gere "
                                  "um novo boleto com o valor e o vencimento de agora."));
        clica(p->*c.clique);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(rows(QString("select CANCELADO, MOTIVO_CANCELAMENTO from TBL_BOLETO where CODIGO = %1")
                           .arg(boleto)),
                  QStringList{"S|" + motivo});
        ++boleto;
    }
}

TEST_F(FpBorderoTest, RefusedButtonRightsShowTheirText) {
    TFCadBordero* f = abre();
    BorderoFormasPag* p = f->FormasPag;
    // The refusals are inserted after the form is open, so the clicks also show that the right is
    // looked up when the button is used and not just when the screen is shown.
    for (const char* botao : {"sbMovimento", "sbexcluiparcela", "sbApagaParc"})
        exec(
            QString("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, '%1', "
                    "'F', 275)")
                .arg(botao));
    for (QPushButton* b : {p->sbMovimento, p->sbexcluiparcela, p->sbApagaParc}) {
        prompter.expect(Msg_Nao_Autorizado);
        clica(b);
    }
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 0);
    // without the movement editor "Gera Mov." stays off
    FormRegistry::restore(semMovimento);
    // The form was not reopened: the button follows the registry as it stands now. The saved
    // registry lacks only the movement editor, so that alone turns the button off.
    EXPECT_FALSE(p->sbMovimento->isEnabled());
}

TEST_F(FpBorderoTest, AFormWithAPayableKeepsItsAmountDateAndAccountAndNoFormOfZeroIsSaved) {
    exec("INSERT INTO TBL_BORDERO_FORMASPAG (CODIGO, CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN, PAG) "
         "VALUES (7, 1, 250, '2026-12-11', 2, 'N')");
    exec("INSERT INTO TBL_BORDERO_FORMASPAG (CODIGO, CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN, PAG) "
         "VALUES (8, 1, 50, '2026-12-11', 2, 'N')");
    TFCadBordero* f = abre();
    BorderoFormasPag* p = f->FormasPag;
    // No movement 9001 exists in TBL_MOVIMENTO. The number on the form is enough to lock its
    // amount, date and account.
    exec("UPDATE TBL_BORDERO_FORMASPAG SET CHCOD_MOVIMENTO = 9001, PAG = 'S' WHERE CODIGO = 7");
    f->Rele_Documento();
    // The forms are remembered before any dialog opens. The same query is compared with this list
    // after the refused edits, so 250 and 50 must both still be there.
    const QStringList formas =
        rows("select CODIGO, VALOR, DT_VENCIMENTO, CHCONTASFIN from TBL_BORDERO_FORMASPAG "
             "order by CODIGO");

    // as read: amount, date and account locked; the notes may still be written
    ASSERT_TRUE(f->Sessao()->qryFormas.Locate("CODIGO", 7));
    {
        ModalScript m;
        dialogo(m, [](TFCadBorderoFormaspag* d) {
            EXPECT_FALSE(d->edValor->isEnabled());
            EXPECT_FALSE(d->edDtVencimento->isEnabled());
            EXPECT_FALSE(d->cbConta->isEnabled());
            QTest::keyClicks(d->mmObs, "PIX");
            clica(d->spSalvarForma);
        });
        clicaForma(p, p->speditar_formaspag);
    }
    EXPECT_EQ(scalar("select OBS from TBL_BORDERO_FORMASPAG where CODIGO = 7").toString(), "PIX");

    // given a payable on another workstation while its dialog is open: leaving the amount is refused
    ASSERT_TRUE(f->Sessao()->qryFormas.Locate("CODIGO", 8));
    {
        ModalScript m;
        dialogo(m, [this](TFCadBorderoFormaspag* d) {
            ASSERT_TRUE(d->edValor->isEnabled());
            // The dialog was opened with form 8 still free, so its fields are enabled. The link
            // arrives afterwards, and only a fresh look at the database can notice it.
            outraEstacao("UPDATE TBL_BORDERO_FORMASPAG SET CHCOD_MOVIMENTO = 9002 WHERE CODIGO = 8");
            prompter.expect(BorderoFormasPag::kMsgFormaAlterada);
            input::retype(d->edValor, "80");
            // Leaving the field with Tab is what triggers the check. pending() at 0 right after it
            // shows that the refusal came at that point and not later, at a save.
            QTest::keyClick(d->edValor, Qt::Key_Tab);
            EXPECT_EQ(prompter.pending(), 0);
            clica(d->spCancelarForma);
        });
        clicaForma(p, p->speditar_formaspag);
    }
    EXPECT_EQ(
        rows("select CODIGO, VALOR, DT_VENCIMENTO, CHCONTASFIN from TBL_BORDERO_FORMASPAG order by CODIGO"),
        formas);

    // everything is paid: the next form is proposed at 0,00 and is not saved as it is
    {
        ModalScript m;
        dialogo(m, [this](TFCadBorderoFormaspag* d) {
            EXPECT_EQ(d->edValor->text(), "0,00");
            // Both ways of saving are tried with zero: the button with the proposed 0,00 (300 -
            // 250 - 50), then Ctrl+S after a 0 is typed. Each time the dialog stays open with the
            // message shown, and only "Cancelar" ends it.
            prompter.expect(BorderoFormasPag::kMsgFormaValor);
            clica(d->spSalvarForma);
            EXPECT_TRUE(d->isVisible());
            prompter.expect(BorderoFormasPag::kMsgFormaValor);
            input::retype(d->edValor, "0");
            input::ctrl(d, Qt::Key_S);
            EXPECT_TRUE(d->isVisible());
            clica(d->spCancelarForma);
        });
        clicaForma(p, p->spincluir_formaspag);
    }
    EXPECT_EQ(scalar("select count(*) from TBL_BORDERO_FORMASPAG").toInt(), 2);
}

// A title linked while the run is under way must be skipped when its turn comes. Only one
// ModalScript step is queued, for title 101; an editor opened for title 103 would have no step to
// handle it.
TEST_F(FpBorderoTest, GeraMovOnTwoWorkstationsMakesOneReceivablePerTitle) {
    titulo(103, "AB", "50");
    TFCadBordero* f = abre();
    BorderoFormasPag* p = f->FormasPag;
    prompter.expect(BorderoFormasPag::kMsgDiferenca, "Sim");
    {
        ModalScript m;
        // while this workstation makes the receivable of title 101, the other one makes title 103's
        m.then([this](QDialog* w) {
            // QPointer turns null when the editor is deleted, so the wait below can test it
            // without touching a destroyed object.
            QPointer<TFCadMovimento> mov = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(mov, nullptr);
            EXPECT_EQ(mov->Ch_Origem, 101);
            outraEstacao(
                {"INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                 "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, ORIGEM_SEC, CH_ORIGEM_SEC, "
                 "EXCLUSAO, BAIXA, DT_VENCIMENTO) VALUES (900, 900, 1, 'C', 'TIT-103', 1, 2, 10, 103, 14, "
                 "1, 'N', 'N', '2026-12-20')",
                 "UPDATE TBL_BORDERO_ITENS SET CHCOD_MOVIMENTO = 900 WHERE CODIGO = 103",
                 "UPDATE TBL_CHEQUE SET CHMOVIMENTO = 900 WHERE CODIGO = 103"});
            // the editor closes by itself, as it does for every borderô movement
            EXPECT_TRUE(QTest::qWaitFor([mov] { return !mov || !mov->isVisible(); }));
        });
        clica(p->sbMovimento);
    }
    // The other workstation's INSERT gives no VALOR_TOTAL, so its row reads 0, where a receivable
    // made here for title 103 would read 50. The amounts thus tell who made each row.
    EXPECT_EQ(vivas("10"), (QStringList{"101|TIT-101|C|100|14|1|N", "103|TIT-103|C|0|14|1|N"}));
    EXPECT_EQ(rows("select CODIGO, CHCOD_MOVIMENTO from TBL_BORDERO_ITENS where CODIGO = 103"),
              QStringList{"103|900"});
    EXPECT_EQ(scalar("select CHMOVIMENTO from TBL_CHEQUE where CODIGO = 103").toInt(), 900);
}

// The other workstation makes title 101's receivable after "Gera Mov." found the title without one: the
// movement editor's save is refused, the editor closes by itself, and "Gera Mov." reports it and goes on.
TEST_F(FpBorderoTest, GeraMovGoesOnWhenAnotherWorkstationMadeTheTitlesReceivableMeanwhile) {
    titulo(103, "AB", "50");
    bool feito = false;
    // Takes the place of the editor's plain registration so that the competing rows are written at
    // the moment the first editor is built, after "Gera Mov." has already chosen title 101.
    // std::exchange returns the old value of feito, so the rows go in once, and the editor for
    // title 103 is built without them.
    FormRegistry::add("TFCadMovimento", 41, [this, &feito]() -> TForm* {
        if (!std::exchange(feito, true))
            outraEstacao(
                {"INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                 "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, ORIGEM_SEC, CH_ORIGEM_SEC, "
                 "EXCLUSAO, BAIXA, DT_VENCIMENTO) VALUES (900, 900, 1, 'C', 'TIT-101', 1, 2, 10, 101, 14, "
                 "1, 'N', 'N', '2026-12-20')",
                 "UPDATE TBL_BORDERO_ITENS SET CHCOD_MOVIMENTO = 900 WHERE CODIGO = 101",
                 "UPDATE TBL_CHEQUE SET CHMOVIMENTO = 900 WHERE CODIGO = 101"});
        return new TFCadMovimento();
    });
    TFCadBordero* f = abre();
    BorderoFormasPag* p = f->FormasPag;
    // The second text comes from the refused save and names the movement that already holds the
    // title; the third is the report of "Gera Mov." that nothing was created. After them the run
    // still reaches title 103.
    prompter.expect(BorderoFormasPag::kMsgDiferenca, "Sim")
        .expect("já possui o movimento 900")
        .expect(BorderoFormasPag::kMsgNaoCriado);
    {
        ModalScript m;
        for (int titulo : {101, 103})
            m.then([titulo](QDialog* w) {
                QPointer<TFCadMovimento> mov = qobject_cast<TFCadMovimento*>(w);
                ASSERT_NE(mov, nullptr);
                EXPECT_EQ(mov->Ch_Origem, titulo);
                // the editor closes by itself, its movement made or not
                EXPECT_TRUE(QTest::qWaitFor([mov] { return !mov || !mov->isVisible(); }));
            });
        clica(p->sbMovimento);
    }
    EXPECT_EQ(prompter.pending(), 0);
    const int grupo = scalar("select CHCOD_MOVIMENTO from TBL_BORDERO_ITENS where CODIGO = 103").toInt();
    ASSERT_GT(grupo, 0);
    // Title 103 carries the 50 made here, and title 101 the 0 of the other workstation's row 900,
    // listed last because of its higher number.
    EXPECT_EQ(vivas("10"), (QStringList{"103|TIT-103|C|50|14|1|N", "101|TIT-101|C|0|14|1|N"}));
    EXPECT_EQ(rows("select CODIGO, CHMOVIMENTO from TBL_CHEQUE where CODIGO in (101, 103) order by CODIGO"),
              (QStringList{"101|900", QString("103|%1").arg(grupo)}));
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_MOV").toInt(), 1) << "nothing of the refused receivable";
}

// Checks the refusal without any screen, directly on Grava_Situacao_Documento: a live movement of
// another number blocks the title, a deleted one does not, and the title's own movement may be
// written again.
TEST_F(FpBorderoTest, AMovementSavedForATitleLinkedMeanwhileIsRefusedAndTheTitleKeepsItsOwn) {
    titulo(103, "AB", "50");
    // the other workstation's receivable of title 103, then one it deleted
    auto movimento = [this](int codigo, const char* exclusao) {
        exec(
            QString(
                "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, ORIGEM_SEC, CH_ORIGEM_SEC, EXCLUSAO, "
                "BAIXA) VALUES (%1, %1, 1, 'C', 'TIT-103', 1, 2, 10, 103, 14, 1, '%2', 'N')")
                .arg(codigo)
                .arg(exclusao));
        exec(QString("UPDATE TBL_BORDERO_ITENS SET CHCOD_MOVIMENTO = %1 WHERE CODIGO = 103").arg(codigo));
    };
    // a new receivable of title 103 saved as "Gera Mov." saves it, inside one transaction
    auto salva = [](int codigo) {
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(
            QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                    "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, ORIGEM_SEC, CH_ORIGEM_SEC, "
                    "EXCLUSAO, BAIXA) VALUES (%1, %1, 1, 'C', 'TIT-103', 1, 2, 10, 103, 14, 1, 'N', 'N')")
                .arg(codigo));
        q.ExecSQL();
        // The link is written in the same transaction as the movement. When this call throws,
        // Commit is never reached and the movement just inserted is dropped too, so 901 leaves no
        // row behind.
        Grava_Situacao_Documento(t, codigo, 103);
        t.Commit();
    };
    movimento(900, "N");
    EXPECT_THROW(salva(901), db::DbError);
    EXPECT_EQ(scalar("select CHCOD_MOVIMENTO from TBL_BORDERO_ITENS where CODIGO = 103").toInt(), 900);
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO where COD_MOVIMENTO = 901").toInt(), 0);
    // a deleted movement holds the title no longer
    exec("UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S' WHERE COD_MOVIMENTO = 900");
    // The item still carries 900 at this point. What frees the title is the EXCLUSAO mark on that
    // movement, and the link then moves to 902.
    salva(902);
    EXPECT_EQ(scalar("select CHCOD_MOVIMENTO from TBL_BORDERO_ITENS where CODIGO = 103").toInt(), 902);
    // the movement's own link is written again unchanged
    EXPECT_NO_THROW({
        db::Transaction t(&Modulo->Conect);
        Grava_Situacao_Documento(t, 902, 103);
        t.Commit();
    });
}

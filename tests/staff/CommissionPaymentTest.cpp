/*
 * Checks employee commission payments from the choice of rows to the payable, the printed
 * statement and the payment list. The listing button opens a picker, the rows chosen there are
 * tied to the payment, and its stored total VL_COMISSAO follows them. "Gera Mov." hands that total
 * to the movement editor and the payment keeps the key of the resulting group in CHMOVIMENTO; from
 * then on rows can be neither added nor removed until the installments are deleted. The tests
 * press the real buttons, so dialog scripts and expected messages are queued before the click that
 * needs them, and the outcome is then read back from the database.
 */
#include "CadComissaoFuncU.h"
#include "CadMovimentoU.h"
#include "Clock.h"
#include "CmCommissionFixture.h"
#include "CommissionTies.h"
#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpComissaoFuncU.h"
#include "LookupFieldU.h"
#include "LtComissaoFuncU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "OtherWorkstation.h"
#include "PreviewU.h"
#include "SelecComissaoU.h"
#include "Transaction.h"

#include "DisplayItem.h"
#include "PageList.h"
#include "PageRenderer.h"
#include "RealWorkshop.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Keys of the rows tied to an employee payment, read in a transaction of its own. Ties made in
// another transaction must therefore be committed before this is called, or they are not seen
// here.
QStringList cmTied(CoreTest& t, int payment) {
    (void)t;
    db::Transaction tr(&Modulo->Conect);
    return CommissionTies(tr, CommissionSource::servFunc()).tiedKeys(payment);
}

} // namespace

// The numbers expected below all come from the same starting rows: payment 1 belongs to employee
// 601 and holds row 105, worth 3. Open for that employee are 101 (10), 102 (5) and 103 (4); row
// 104 (3) is open too but belongs to employee 602. So tying 101 and 103 to payment 1 gives 10 + 4
// + 3 = 17.
class CmPaymentTest : public CmCommissionTest {
protected:
    // The base prepares the database first, since the company data and the rights are written into
    // it. The windows are registered because the code under test opens them through FormRegistry:
    // the picker from the listing button, the movement editor from "Gera Mov.".
    void SetUp() override {
        CmCommissionTest::SetUp();
        workshop::writeCompany();
        for (int screen : {41, 268, 269})
            setRights(screen, "X", "X", "X", "X");
        FormRegistry::add<TFCadMovimento>();
        FormRegistry::add<TFSelecServFunc>(0);
        FormRegistry::add<TFCadComissaoFunc>();
        FormRegistry::add<TFLtComissaoFunc>();
        Pesquisa_Campo_Vazio = false;
    }
    // Lista_Selecionados is global and outlives a test, so it is emptied here; a selection left
    // behind would otherwise be found by the next test.
    void TearDown() override {
        Lista_Selecionados.clear();
        CmCommissionTest::TearDown();
    }
    // One text per payment, movement|paid|total, with null shown as an empty part. "|N|17" is an
    // unpaid payment without a movement worth 17; "|N|0" shows that a total went back to zero and
    // not to null.
    QStringList payment(int codigo) {
        return rows(QString("select CHMOVIMENTO, PAG, VL_COMISSAO from TBL_COMISSAOFUNC where CODIGO = %1")
                        .arg(codigo));
    }
    // Opens the editor on a stored payment; the key is set in the callback so that the window has
    // it when it loads its record.
    TFCadComissaoFunc* editor(int codigo) {
        return open<TFCadComissaoFunc>([codigo](TFCadComissaoFunc& f) { f.Cod_Registro = codigo; });
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The picker of the next listing: marks the rows at `linhas` with Space and presses OK.
    static void marcaNoPicker(ModalScript& script, QList<int> linhas, QStringList* vistos = nullptr) {
        // The step runs later, inside the click that opens the picker, so the row numbers are
        // captured by value. What `vistos` points to must still exist at that moment.
        script.then([linhas, vistos](QDialog* w) {
            auto* p = qobject_cast<TFSelecServFunc*>(w);
            ASSERT_NE(p, nullptr);
            // Collects the keys offered before anything is marked, so a test can also check which
            // rows the picker leaves out.
            if (vistos) {
                const int i = p->qryLista.FieldByName("CODIGO").Index();
                for (int r = 0; r < p->qryLista.RecordCount(); ++r)
                    *vistos << p->qryLista.valueAt(r, i).toString();
            }
            // The numbers are zero-based positions in the grid, not keys. With 101, 102 and 103 on
            // offer, {0, 2} marks 101 and 103.
            for (int linha : linhas) {
                p->Grade->setFocus();
                p->Grade->setCurrentIndex(p->Grade->model()->index(linha, 1));
                QTest::keyClick(p->Grade, Qt::Key_Space);
            }
            QTest::mouseClick(p->spOk, Qt::LeftButton);
        });
    }
};

// Runs CommissionTies without any window. The steps share one transaction and build on each other,
// so their order matters: each expected total is the state left by all the steps before it.
TEST_F(CmPaymentTest, TiesReleasesAndTotalsThroughThePlainClass) {
    exec("INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, CHUSUARIO) VALUES (2, 601, 1, 1)");
    db::Transaction t(&Modulo->Conect);
    const CommissionTies ties(t, CommissionSource::servFunc());
    struct Step {
        const char* what;
        std::function<QStringList()> run;
        QStringList expected;
        QString total1, total2;
    };
    const QList<Step> steps = {
        {"ties two open rows; the tied one is written again",
         [&] {
             // 105 already belongs to payment 1. Tying it again neither reports it as skipped nor
             // counts it twice: 10 + 3 + 5 = 18.
             return ties.tie(1, {"101", "105", "102"});
         },
         {},
         "18,00",
         "0,00"},
        {"another payment skips a row the first holds and ties an open one",
         [&] {
             // The returned list holds the keys refused because another payment has them, here
             // 101. Key 999 is not reported, and the total of 4 comes from 103 alone.
             return ties.tie(2, {"101", "103", "999"});
         },
         {"101"},
         "18,00",
         "4,00"},
        {"releasing another payment's row does nothing",
         [&] { return QStringList{ties.release(1, 103) ? "sim" : "não"}; },
         {"não"},
         "18,00",
         "4,00"},
        {"releasing its own row",
         [&] { return QStringList{ties.release(1, 101) ? "sim" : "não"}; },
         {"sim"},
         "8,00",
         "4,00"},
        {"releasing all",
         [&] { return QStringList{QString::number(ties.releaseAll(1))}; },
         {"2"},
         "0,00",
         "4,00"},
    };
    // Both totals are checked after every step, so an operation on one payment that disturbed the
    // other would show up at the step that did it.
    for (const Step& s : steps) {
        EXPECT_EQ(s.run(), s.expected) << s.what;
        EXPECT_EQ(ties.total(1).toString(2).replace('.', ','), s.total1) << s.what;
        EXPECT_EQ(ties.total(2).toString(2).replace('.', ','), s.total2) << s.what;
    }
    // The queries below read outside this transaction and see the ties only once they are
    // committed.
    t.Commit();
    // the payment's kept total follows the rows
    EXPECT_EQ(rows("select CODIGO, VL_COMISSAO from TBL_COMISSAOFUNC order by CODIGO"),
              (QStringList{"1|0", "2|4"}));
    EXPECT_EQ(cmTied(*this, 2), QStringList{"103"});
    // The message lists the keys as given, separated by a comma and a space.
    EXPECT_EQ(CommissionTies::skippedMessage({"7", "9"}),
              "Algumas comissões já foram vinculadas a outro pagamento e não foram incluídas: 7, 9.");
}

// A service line takes along its rows tied to a payment not yet handed on, and the payment's total follows;
// a payment still holding rows is not deleted.
TEST_F(CmPaymentTest, TheServiceLineOfARowInADraftPaymentTakesItAlong) {
    // line 14 holds 104 (open) and 105 (tied to payment 1, no movement)
    EXPECT_EQ(rows("select VL_COMISSAO from TBL_COMISSAOFUNC where CODIGO = 1"), QStringList{"3"});
    // The deletion is plain SQL with no window involved, so it is the database that must remove
    // rows 104 and 105 and bring the total of payment 1 from 3 down to 0.
    exec("DELETE FROM TBL_SERVICO WHERE CODIGO = 14");
    EXPECT_EQ(scalar("select count(*) from TBL_SERVFUNC where CHSERVICO = 14").toInt(), 0);
    EXPECT_EQ(rows("select VL_COMISSAO from TBL_COMISSAOFUNC where CODIGO = 1"), QStringList{"0"});
    // a payment with tied rows is refused by the database
    exec("UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = 1 WHERE CODIGO = 103");
    EXPECT_THROW(exec("DELETE FROM TBL_COMISSAOFUNC WHERE CODIGO = 1"), db::DbError);
    exec("DELETE FROM TBL_SERVICO WHERE CODIGO = 11");
    EXPECT_EQ(scalar("select count(*) from TBL_SERVFUNC where CODIGO = 101").toInt(), 0);
}

// Follows a payment from the empty form to its first tied row. The defaults are checked before
// anything is typed, because the first listing already tries to save the record.
TEST_F(CmPaymentTest, ANewPaymentTakesTodayTheUserAndNeedsTheEmployee) {
    auto* f = novo<TFCadComissaoFunc>();
    EXPECT_EQ(f->windowTitle(), "Pagamento comissão " + Termo_Profissional);
    EXPECT_EQ(f->qryTabela.FieldByName("DT_CADASTRO").Value().toDate(), os::Clock::today());
    EXPECT_EQ(f->qryTabela.FieldByName("PAG").AsString(), "N");
    EXPECT_EQ(f->qryTabela.FieldByName("CHUSUARIO").AsInteger(), Cod_Usuario);
    EXPECT_EQ(f->sbMovimento->text(), "Gera Mov.");
    EXPECT_EQ(f->PageControl1->tabText(1), "Parcelas da Movimentação");
    EXPECT_EQ(f->Movimento->grdParcelas->model()->headerData(0, Qt::Horizontal).toString(), "Cód. Movimento");
    // the listing posts first: without the employee the base's message and nothing opens
    prompter.expect("O campo \"" + Termo_Profissional + "\" é de preenchimento obrigatório!");
    click(f->sbListagemProd);
    // The count is still that of the one payment the test started with: the refused save stored
    // nothing.
    EXPECT_EQ(scalar("select count(*) from TBL_COMISSAOFUNC").toInt(), 1);
    f->qryTabela.FieldByName("CHFUNCIONARIO").setValue(602);
    f->qryTabela.FieldByName("CHCONDPAG").setValue(1);
    ModalScript script;
    QStringList vistos;
    marcaNoPicker(script, {0}, &vistos);
    click(f->sbListagemProd);
    // Employee 602 has just this one open row. The open rows 101 to 103 belong to 601 and must not
    // be offered.
    EXPECT_EQ(vistos, QStringList{"104"});
    const int cod = f->codigo();
    // The key is read after the listing, when the new payment has been saved; 1 is already taken
    // by the payment present from the start.
    ASSERT_GT(cod, 1);
    EXPECT_EQ(cmTied(*this, cod), QStringList{"104"});
    EXPECT_EQ(payment(cod), QStringList{"|N|3"});
    EXPECT_FALSE(f->edFuncionario->isEnabled()) << "the employee stays while rows are tied";
    f->close();
}

// Takes one payment through its whole life: rows tied, released and tied again, movement made,
// changes refused, movement deleted and made anew. Each stage starts from the state the previous
// one left, so a change to the rows chosen early on alters the figures further down.
TEST_F(CmPaymentTest, ListsRemovesGeneratesAndDeletesTheMovement) {
    auto* list = qobject_cast<TFLtComissaoFunc*>(Abre_Form(FormRegistry::classForScreen(268), 1, nullptr));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Pagamentos comissões " + Termo_Profissionais);
    list->close();

    auto* f = editor(1);
    EXPECT_EQ(f->grdServicos->model()->rowCount(), 1); // 105
    EXPECT_FALSE(f->edFuncionario->isEnabled());
    {
        ModalScript script;
        QStringList vistos;
        marcaNoPicker(script, {0, 2}, &vistos); // 101 and 103
        // The click returns after the picker has closed, so the ties and `vistos` can be checked
        // right behind it.
        click(f->sbListagemProd);
        EXPECT_EQ(vistos, (QStringList{"101", "102", "103"})) << "only open rows of the payment's employee";
    }
    EXPECT_EQ(cmTied(*this, 1), (QStringList{"101", "103", "105"}));
    // Adds up the tied rows themselves, 10 + 4 + 3, to compare with the total kept in the payment
    // and the one shown in the window; the three must agree.
    EXPECT_EQ(rows("select sum(VL_COMISSAO) from TBL_SERVFUNC where CHCOMISSAOFUNC = 1"), QStringList{"17"});
    EXPECT_EQ(payment(1), QStringList{"|N|17"});
    EXPECT_EQ(f->edTotal->text(), "17,00");

    // Remover Registro releases the row under the cursor, Remover Todos the rest: 0, not null
    f->qryServicos.First();
    // The cursor was put on the first row, 101, so that is the one released and 103 and 105 stay.
    click(f->sbExcluir);
    EXPECT_EQ(cmTied(*this, 1), (QStringList{"103", "105"}));
    click(f->sbExcluir_todos);
    EXPECT_TRUE(cmTied(*this, 1).isEmpty());
    EXPECT_EQ(payment(1), QStringList{"|N|0"});
    // The employee can be changed again once no row is tied; while rows are tied, a change would
    // leave the payment holding another person's commissions.
    EXPECT_TRUE(f->edFuncionario->isEnabled());
    {
        ModalScript script;
        marcaNoPicker(script, {0, 1}); // 101, 102 (105 is open again and listed third)
        click(f->sbListagemProd);
    }
    EXPECT_EQ(cmTied(*this, 1), (QStringList{"101", "102"}));

    // Gera Mov.: the real movement editor makes the payable of origin 8
    {
        ModalScript script;
        // Checks what the payment hands to the movement editor before it is saved: the value is 10
        // + 5 = 15, the document number and Ch_Origem carry the payment's key, and the missing
        // settlement date leaves the payable open. The window is made active first because Qt
        // matches window shortcuts such as Ctrl+S in the active window.
        script.then([&](QDialog* w) {
            auto* m = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->Tipo_DC, "D");
            EXPECT_EQ(m->Num_Doc, "CF-1");
            EXPECT_EQ(m->Historico, "Comissão " + Termo_Profissional + ": Nº. 1");
            EXPECT_EQ(m->Valor, *db::Money::fromStoredText("15"));
            EXPECT_EQ(m->Cod_Contato, 601);
            EXPECT_EQ(m->Cod_CondPag, 2);
            EXPECT_EQ(m->Origem, 8);
            EXPECT_EQ(m->Ch_Origem, 1);
            EXPECT_FALSE(m->Dt_Baixa.isValid());
            QApplication::setActiveWindow(m);
            QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(m, Qt::Key_Escape);
        });
        click(f->sbMovimento);
    }
    // The group key is also the key of one of its installments, which is why the next query can
    // look it up as COD_MOVIMENTO.
    const int grupo = scalar("select max(CH_MOV_PARC1) from TBL_MOVIMENTO where ORIGEM = 8").toInt();
    ASSERT_GT(grupo, 0);
    EXPECT_EQ(rows(QString("select TIPO_DC, NUM_DOC, CH_ORIGEM, CH_COD_CONTATO from TBL_MOVIMENTO where "
                           "COD_MOVIMENTO = %1")
                       .arg(grupo)),
              QStringList{"D|CF-1|1|601"});
    EXPECT_EQ(payment(1), QStringList{QString::number(grupo) + "|N|15"});
    EXPECT_EQ(f->sbMovimento->text(), "Mov. " + QString::number(grupo));
    EXPECT_FALSE(f->edCondPag->isEnabled());

    // with a movement, listing and removing are refused
    prompter.expect(TFCadComissaoFunc::kComMovimentoAbrir);
    // Each refusal is queued just before the action that must cause it. Listing has its own
    // message; removing one row, removing all rows and deleting the payment share the other.
    click(f->sbListagemProd);
    prompter.expect(TFCadComissaoFunc::kComMovimentoExcluir);
    click(f->sbExcluir);
    prompter.expect(TFCadComissaoFunc::kComMovimentoExcluir);
    click(f->sbExcluir_todos);
    prompter.expect(TFCadComissaoFunc::kComMovimentoExcluir);
    f->acExcluirExecute();
    EXPECT_EQ(cmTied(*this, 1), (QStringList{"101", "102"}));

    // Excluir Parcelas: "Não" keeps it, "Sim" soft-deletes the group and keeps the rows
    prompter.expect(MovementHandOff::kQuestao, "Não");
    click(f->sbApagaParc);
    // After "Não" the link and the total are unchanged, so the same button can be pressed again
    // for the "Sim" case.
    EXPECT_EQ(payment(1), QStringList{QString::number(grupo) + "|N|15"});
    prompter.expect(MovementHandOff::kQuestao, "Sim");
    click(f->sbApagaParc);
    EXPECT_EQ(payment(1), QStringList{"|N|15"});
    // The installments stay in the table and are only marked. The marked count equals the count of
    // the whole group, so no installment was left out.
    EXPECT_EQ(
        scalar(QString("select count(*) from TBL_MOVIMENTO where CH_MOV_PARC1 = %1 and EXCLUSAO = 'S'")
                   .arg(grupo))
            .toInt(),
        scalar(QString("select count(*) from TBL_MOVIMENTO where CH_MOV_PARC1 = %1").arg(grupo)).toInt());
    EXPECT_EQ(cmTied(*this, 1), (QStringList{"101", "102"}));
    EXPECT_EQ(f->sbMovimento->text(), "Gera Mov.");

    // a second Gera Mov. makes a new movement
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            QApplication::setActiveWindow(w);
            QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        click(f->sbMovimento);
    }
    // The old group is still stored with its marks, so the highest key must now be a larger one;
    // finding the old key again would mean that no movement was made.
    const int novo = scalar("select max(CH_MOV_PARC1) from TBL_MOVIMENTO where ORIGEM = 8").toInt();
    EXPECT_GT(novo, grupo);
    EXPECT_EQ(payment(1), QStringList{QString::number(novo) + "|N|15"});
    f->close();
}

// The picker of payment 2 is filled while 101 is still open and goes stale when payment 1 takes
// the row. Availability must therefore be decided when the rows are tied, not when they are
// listed.
TEST_F(CmPaymentTest, TwoEditorsTyingTheSameRowTheSecondSkipsIt) {
    exec("INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, CHUSUARIO) VALUES (2, 601, 1, 1)");
    auto* a = editor(1);
    auto* b = editor(2);
    ModalScript script;
    // b's picker shows 101 while a ties it meanwhile
    script.then([&](QDialog* w) {
        auto* p = qobject_cast<TFSelecServFunc*>(w);
        ASSERT_NE(p, nullptr);
        {
            db::Transaction t(&Modulo->Conect);
            t.setProgramOwn(true); // another editor's, as another workstation's
            // Tied and committed while the picker is still open, so that OK meets a row that is
            // already gone. The empty result confirms that payment 1 really got it.
            EXPECT_TRUE(CommissionTies(t, CommissionSource::servFunc()).tie(1, {"101"}).isEmpty());
            t.Commit();
        }
        p->Grade->setFocus();
        p->Grade->setCurrentIndex(p->Grade->model()->index(0, 1));
        QTest::keyClick(p->Grade, Qt::Key_Space);
        p->Grade->setCurrentIndex(p->Grade->model()->index(1, 1));
        QTest::keyClick(p->Grade, Qt::Key_Space);
        QTest::mouseClick(p->spOk, Qt::LeftButton);
    });
    prompter.expect("Algumas comissões já foram vinculadas a outro pagamento e não foram incluídas: 101.");
    click(b->sbListagemProd);
    // Losing 101 does not spoil the rest of the choice: 102 is still tied, and payment 2 is worth
    // its 5 alone.
    EXPECT_EQ(cmTied(*this, 1), (QStringList{"101", "105"}));
    EXPECT_EQ(cmTied(*this, 2), QStringList{"102"});
    EXPECT_EQ(payment(2), QStringList{"|N|5"});
    a->close();
    b->close();
}

// Every row chosen went to another payment while the picker was open: nothing is left to pay, so no empty
// payment is saved. A new payment comes back on screen unsaved, as typed; a saved one stays as it was.
TEST_F(CmPaymentTest, AListingThatFindsEveryChosenRowTakenSavesNoEmptyPayment) {
    exec("INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, CHUSUARIO) VALUES (2, 601, 1, 1)");
    // the picker shows the open rows; the first is taken by payment 1 before OK
    auto tomaPrimeira = [&](ModalScript& script) {
        // Reads the key of the picker's first row, ties it to payment 1 and then marks that same
        // row, so the whole choice is lost by the time OK is pressed. The key depends on what is
        // open at that moment: 101 on the first use, 102 on the second.
        script.then([&](QDialog* w) {
            auto* p = qobject_cast<TFSelecServFunc*>(w);
            ASSERT_NE(p, nullptr);
            const QString chave = p->qryLista.FieldByName("CODIGO").AsString();
            {
                db::Transaction t(&Modulo->Conect);
                t.setProgramOwn(true); // another editor's, as another workstation's
                EXPECT_TRUE(CommissionTies(t, CommissionSource::servFunc()).tie(1, {chave}).isEmpty());
                t.Commit();
            }
            p->Grade->setFocus();
            p->Grade->setCurrentIndex(p->Grade->model()->index(0, 1));
            QTest::keyClick(p->Grade, Qt::Key_Space);
            QTest::mouseClick(p->spOk, Qt::LeftButton);
        });
    };
    const QString pagamentos = "select CODIGO from TBL_COMISSAOFUNC order by CODIGO";
    // The list of keys before the attempt; comparing it afterwards shows any payment saved by
    // mistake, whatever key it received.
    const QStringList antes = rows(pagamentos);

    auto* f = novo<TFCadComissaoFunc>();
    f->qryTabela.FieldByName("CHFUNCIONARIO").setValue(601);
    f->qryTabela.FieldByName("CHCONDPAG").setValue(2);
    {
        ModalScript script;
        tomaPrimeira(script);
        prompter.expect(CommissionTies::nothingLeftMessage({"101"}));
        click(f->sbListagemProd);
    }
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows(pagamentos), antes) << "no payment of 0,00 left behind";
    // The record is still being inserted and holds the typed values, so the user can list again
    // without entering them a second time.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryTabela.FieldByName("CHFUNCIONARIO").AsInteger(), 601);
    EXPECT_EQ(f->qryTabela.FieldByName("CHCONDPAG").AsInteger(), 2);
    EXPECT_EQ(cmTied(*this, 1), (QStringList{"101", "105"}));

    // listed again with a row still open, it is saved with it
    {
        ModalScript script;
        // 101 has gone to payment 1, so position 1 is now 103.
        marcaNoPicker(script, {1}); // 102, 103 offered
        click(f->sbListagemProd);
    }
    const int novo = f->codigo();
    // Payments 1 and 2 exist already, so a newly saved one must have a higher key.
    ASSERT_GT(novo, 2);
    EXPECT_EQ(cmTied(*this, novo), QStringList{"103"});
    f->close();

    // a saved payment without rows stays as it was
    const QStringList pagamento2 = payment(2);
    auto* g = editor(2);
    {
        ModalScript script;
        tomaPrimeira(script);
        prompter.expect(CommissionTies::nothingLeftMessage({"102"}));
        click(g->sbListagemProd);
    }
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(payment(2), pagamento2);
    EXPECT_TRUE(cmTied(*this, 2).isEmpty());
    EXPECT_EQ(g->codigo(), 2);
    g->close();
}

// "Listagem" on a new payment keeps nothing unless a row is tied to it. With every open row of the employee
// paid on another workstation meanwhile, the picker offers none: whether it is left with "OK" or "Cancela",
// nothing is stored and the user is told there is nothing to pay. Rows still open but none chosen: nothing
// is stored either, silently, and the payment waits on screen as typed.
TEST_F(CmPaymentTest, ANewPaymentsListingThatTiesNoRowStoresNothing) {
    const QString pagamentos = "select CODIGO from TBL_COMISSAOFUNC order by CODIGO";
    const QStringList antes = rows(pagamentos);
    const struct {
        const char* caso;
        bool pagasNaOutra; // the open rows tied to payment 1 on another workstation first
        bool ok;
    } casos[] = {{"nothing open, OK", true, true},
                 {"nothing open, Cancela", true, false},
                 {"rows open, Cancela", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Opens the rows again that the previous case tied to payment 1. Without this the last
        // case would have nothing to offer instead of 101, 102 and 103.
        exec("UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = NULL WHERE CODIGO IN (101, 102, 103)");
        if (c.pagasNaOutra)
            otherWorkstationExec(copy.mainPath(),
                                 "UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = 1 WHERE CHCOMISSAOFUNC IS NULL");
        auto* f = novo<TFCadComissaoFunc>();
        f->qryTabela.FieldByName("CHFUNCIONARIO").setValue(601);
        f->qryTabela.FieldByName("CHCONDPAG").setValue(2);
        // Starts at -1 so that a picker that never opened is not mistaken for one that opened with
        // 0 rows.
        int oferecidas = -1;
        {
            ModalScript script;
            script.then([&](QDialog* w) {
                auto* p = qobject_cast<TFSelecServFunc*>(w);
                ASSERT_NE(p, nullptr);
                oferecidas = p->qryLista.RecordCount();
                QTest::mouseClick(c.ok ? p->spOk : p->spCancela, Qt::LeftButton);
            });
            // The message is expected just in the cases with no open row; leaving the picker while
            // rows are still open must go without one.
            if (c.pagasNaOutra) prompter.expect(CommissionTies::kNothingToPay);
            click(f->sbListagemProd);
        }
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(oferecidas, c.pagasNaOutra ? 0 : 3);
        EXPECT_EQ(rows(pagamentos), antes) << "no payment of 0,00 left behind";
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryTabela.FieldByName("CHFUNCIONARIO").AsInteger(), 601);
        EXPECT_EQ(f->qryTabela.FieldByName("CHCONDPAG").AsInteger(), 2);
        // Drops the unsaved payment before the window closes, so that nothing typed in this case
        // carries over into the next.
        f->qryTabela.Cancel();
        f->close();
        // Empties the record of messages shown, so that each case starts with its own.
        prompter.shown.clear();
    }
}

// "Gera Mov." on a payment worth 0,00 makes no payable: a new one that listed nothing is refused in one
// sentence before it is saved and stays on screen unsaved; a stored one whose rows were all removed is
// refused the same way, as it was.
TEST_F(CmPaymentTest, GeraMovOfAPaymentWorthNothingIsRefusedBeforeAnythingIsSaved) {
    const QString pagamentos = "select CODIGO from TBL_COMISSAOFUNC order by CODIGO";
    const QStringList antes = rows(pagamentos);
    const QString recusa = "O movimento não foi gerado porque o total do pagamento é 0,00.";
    // the movement editor never opens
    int aberturas = 0;
    // Puts a counting factory under the movement editor's name. An attempt to open the editor
    // raises the counter, which must still be 0 at the end of the test.
    FormRegistry::add("TFCadMovimento", 0, [&aberturas] {
        ++aberturas;
        return new TForm;
    });
    ModalScript nenhuma;
    auto* f = novo<TFCadComissaoFunc>();
    f->qryTabela.FieldByName("CHFUNCIONARIO").setValue(601);
    f->qryTabela.FieldByName("CHCONDPAG").setValue(2);
    prompter.expect(recusa);
    click(f->sbMovimento);
    EXPECT_EQ(prompter.pending(), 0);
    // Also checks that the refusal was the last message, so no second one followed it.
    EXPECT_EQ(prompter.shown.last(), recusa);
    EXPECT_EQ(rows(pagamentos), antes);
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 0);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    f->qryTabela.Cancel();
    f->close();

    auto* g = editor(1);
    // Payment 1 starts with row 105, worth 3. Removing it leaves a stored payment with total 0,
    // which is the second way to reach the refusal.
    click(g->sbExcluir_todos);
    ASSERT_EQ(payment(1), QStringList{"|N|0"});
    prompter.expect(recusa);
    click(g->sbMovimento);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 0);
    EXPECT_EQ(payment(1), QStringList{"|N|0"});
    EXPECT_EQ(g->sbMovimento->text(), "Gera Mov.");
    EXPECT_EQ(aberturas, 0);
    g->close();
}

// Denies buttons by name for screen 269, although SetUp grants the screen itself. The rows are
// written before the editor opens, and each click must bring up the refusal text and make no
// movement.
TEST_F(CmPaymentTest, RefusedButtonRightsShowTheirText) {
    int code = 1;
    for (const char* button : {"sbMovimento", "sbApagaParc", "sbImprimir"})
        exec(QString("INSERT INTO TBL_GRUPO_PERMISSAO (CODIGO, CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES "
                     "(%1, 1, '%2', 'F', 269)")
                 .arg(code++)
                 .arg(button));
    auto* f = editor(1);
    ModalScript none;
    prompter.expect(Msg_Nao_Autorizado);
    click(f->sbMovimento);
    prompter.expect(Msg_Nao_Autorizado);
    click(f->sbImprimir);
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 0);
    f->close();
}

// Rows 101 and 102 join 105, so the statement must show 10,00 and 5,00 and the total 10 + 5 + 3 =
// 18,00. The texts are read from the page contents of the preview, not from an image.
TEST_F(CmPaymentTest, ThePrintHoldsTheEmployeeTheRowsAndTheTotal) {
    exec("UPDATE TBL_COMISSAOFUNC SET OBS = 'PAGO EM DINHEIRO' WHERE CODIGO = 1");
    exec("UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = 1 WHERE CODIGO IN (101, 102)");
    auto* f = editor(1);
    QStringList textos;
    std::shared_ptr<const report::PageList> pages;
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            // The shared pointer keeps the pages alive after the preview has closed; they are
            // still needed for the checks and the picture below.
            pages = p->pages();
            for (int i = 0; i < pages->pageCount(); ++i)
                for (const auto& item : pages->page(i).items)
                    if (item.kind == report::DisplayItem::Kind::Text) textos << item.text;
            QTest::keyClick(p, Qt::Key_Escape);
        });
        click(f->sbImprimir);
        // Carries out deletions Qt has put off until the event loop runs, so that the closed
        // preview is gone before the test continues with the pages alone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->pageCount(), 1);
    for (const QString& t :
         {QString("Comissão ") + Termo_Profissional + "   Núm.: 1", QString("ANA PAULA RODRIGUES DA SILVA"),
          QString("CPF........: 111.222.333-44"), QString("Relação de Serviços Realizados"),
          QString("ALINHAMENTO DE DIRECAO COMPUTADORIZADO"), QString("BALANCEAMENTO"), QString("10,00"),
          QString("5,00"), QString("Total Comissão:"), QString("18,00"), QString("30 DIAS"),
          QString("PAGO EM DINHEIRO"), QString("Confirmo o Recebimento:"), TFImpComissaoFunc::kRecibo3})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString() << "\n" << textos.join(" | ").toStdString();
    // The folder must exist first, because saving an image does not create it and would return
    // false.
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(report::PageRenderer::image(pages->page(0), 110)
                    .save(QString(VELK_BINARY_DIR "/test-artifacts/") + "comissao_funcionario.png"));
    f->close();
}

// At the limits of what the windows take (a service's name of 80 characters, a service of 9.999.999,99 and
// its commission) the employee's statement keeps every name and figure whole in its box (the layout check
// every preview passes).
TEST_F(CmPaymentTest, AtTheirLimitsThePrintKeepsItsNamesAndFiguresWhole) {
    const QString nome = "ALINHAMENTO E BALANCEAMENTO DAS QUATRO RODAS COM TROCA DAS VALVULAS E CAMBAGEM 4";
    // Guards the test itself: a shorter name would no longer reach the limit, and the test would
    // pass without proving anything.
    ASSERT_EQ(nome.size(), 80);
    exec(QString("UPDATE TBL_SERVICOP SET NOME = '%1' WHERE CODIGO = 61").arg(nome));
    exec("UPDATE TBL_SERVICO SET PRECO = 9999999.99 WHERE CODIGO = 11");
    // 99,99 % of 9.999.999,99 is 9.998.999,990001, which is rounded to the 9998999,99 looked for
    // below.
    exec("UPDATE TBL_SERVFUNC SET PERC_COMISSAO = 99.99 WHERE CODIGO = 101");
    exec("UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = 1 WHERE CODIGO IN (101, 102)");
    auto* f = editor(1);
    const auto pages = printed(f->sbImprimir);
    ASSERT_TRUE(pages);
    QStringList textos;
    for (int i = 0; i < pages->pageCount(); ++i)
        for (const auto& item : pages->page(i).items)
            if (item.kind == report::DisplayItem::Kind::Text) textos << item.text;
    // The figures must appear as one whole text each, written without thousands separators.
    for (const QString& t : {nome, QString("9999999,99"), QString("9998999,99")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString() << "\n" << textos.join(" | ").toStdString();
    f->close();
}

// Payment 2 is added as paid next to the unpaid payment 1, so each of the list's choices gives a
// different result.
TEST_F(CmPaymentTest, TheListPaintsPaidRowsAndOffersItsChoices) {
    exec("INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, CHUSUARIO, PAG) VALUES (2, 602, 1, "
         "1, "
         "'S')");
    auto* list = qobject_cast<TFLtComissaoFunc*>(Abre_Form(FormRegistry::classForScreen(268), 1, nullptr));
    ASSERT_NE(list, nullptr);
    // Reads the keys from the list's query again on each call, in the order shown, so it reflects
    // the choice just clicked.
    auto codigos = [list] {
        QStringList out;
        const int i = list->qryPrincipal.FieldByName("CODIGO").Index();
        for (int r = 0; r < list->qryPrincipal.RecordCount(); ++r)
            out << list->qryPrincipal.valueAt(r, i).toString();
        return out;
    };
    EXPECT_EQ(codigos(), (QStringList{"2", "1"}));
    ASSERT_EQ(list->rbSeleciona.size(), 3);
    // The first choice leaves the paid payment, the second the unpaid one and the third both. The
    // click goes near the left edge at half height, where the radio button's circle is; the middle
    // of a wide button can lie outside the area that reacts.
    QTest::mouseClick(list->rbSeleciona[0], Qt::LeftButton, {},
                      QPoint(6, list->rbSeleciona[0]->height() / 2));
    EXPECT_EQ(codigos(), QStringList{"2"});
    QTest::mouseClick(list->rbSeleciona[1], Qt::LeftButton, {},
                      QPoint(6, list->rbSeleciona[1]->height() / 2));
    EXPECT_EQ(codigos(), QStringList{"1"});
    QTest::mouseClick(list->rbSeleciona[2], Qt::LeftButton, {},
                      QPoint(6, list->rbSeleciona[2]->height() / 2));
    EXPECT_EQ(codigos(), (QStringList{"2", "1"}));
    // the paid row on the light 3-D colour
    list->qryPrincipal.Last();
    // Row 0 is the paid payment 2. The cursor has been moved to payment 1, so the colour read here
    // is that of a row that is not the current one.
    const QVariant fundo = list->Grid1->model()->index(0, 0).data(Qt::BackgroundRole);
    EXPECT_EQ(fundo.value<QColor>(), TFLtModelo::Cor3DClara());
    QTest::mouseClick(list->sbLegenda, Qt::LeftButton);
    EXPECT_TRUE(list->pnLegenda->isVisible());
    EXPECT_EQ(list->sbLegenda->text(), "Ocultar Legenda");
    list->close();
}

/*
 * Drives the open-invoice items of a factoring contract through the real windows and checks both
 * what the screen shows and what the database then holds. A test seeds rows by SQL, opens the
 * contract window or the item editor, and works it with mouse and key events. Handlers for modal
 * windows and answers to messages are queued before the click that brings them up. Much of the
 * checking turns on an item's links: a borderô or a movement decides which filter shows it,
 * whether it can be deleted and which of its values can change. The item codes expected for new
 * items rely on the generator being reset for each test.
 */
#include "CadChequeU.h"
#include "CadContratoFacU.h"
#include "CadContratoItensLancU.h"
#include "CadMovimentoU.h"
#include "Clock.h"
#include "ContratoItens.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbIntegerEdit.h"
#include "DbRadioGroup.h"
#include "FaFactoringFixture.h"
#include "FormRegistry.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using contrato_itens::Filtro;

// Common ground for the item tests: a fixed date, screen rights, registered movement and cheque
// editors, and helpers that seed items, open windows and read back grids and rows. The helpers
// work on contract 1, so a test that needs another contract cannot use fiItem or contrato as they
// stand.
class FiContratoItensTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        // The clock is frozen because a new item takes its registration date from it; one test
        // expects exactly 2026-12-10.
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        for (int screen : {41, 273, 278})
            setRights(screen, "X", "X", "X", "X");
        // The item editor looks for the movement window in this registry. Without the registration
        // its movement buttons stay disabled, which is what FiSemMovimentoTest checks.
        FormRegistry::add<TFCadMovimento>();
        FormRegistry::add<TFCadCheque>();
        exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_FATURASD_BORDERO', '18')");
        exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_FATURASC_BORDERO', '19')");
        // The next generated item code is 201, then 202. Tests name these codes outright, so
        // seeded items must keep away from them; they use codes from 101 to 125.
        Modulo->Conect.ExecuteImmediate("SET GENERATOR GEN_COD_CONTRATO_FAC_ITENS TO 200");
    }
    void TearDown() override {
        // The clock is released here so that the fixed time does not carry over into tests of
        // other fixtures.
        os::Clock::reset();
        FaFactoringTest::TearDown();
    }
    // An item of contract 1 (bordero and movement 0: none).
    void fiItem(int codigo, const char* tipo, const char* valor, const char* pag, int bordero = 0,
                int mov = 0) {
        // Zero stands for "no link" in the parameters but must reach the table as NULL, so that
        // the item counts as free.
        auto nulo = [](int v) { return v ? QString::number(v) : QString("NULL"); };
        // The first arg call fills both places of %1, the code and the description. The second
        // call then fills %2 to %6 in one pass, so its order matters: kind, amount, borderô,
        // movement, paid mark. The amount goes in unquoted and must be a plain SQL number such as
        // 25.5.
        exec(QString(
                 "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
                 "DESCRICAO, CHCONTRATO_FAC, CHBORDERO, CHCOD_MOVIMENTO, TRIBUTADO, PAG) VALUES (%1, "
                 "'2026-11-02', '2026-12-20', '%2', %3, 'ITEM %1', 1, %4, %5, 'S', '%6')")
                 .arg(codigo)
                 .arg(tipo, valor, nulo(bordero), nulo(mov), pag));
    }
    // Returns movement, paid mark and borderô joined by bars, with 0 for a missing link. A free
    // unpaid item reads "0|N|0", and one with movement 9002 reads "9002|N|0". If no row has the
    // code the result is an empty string, which matches neither.
    QString itemRow(int codigo) {
        return rows(QString("select coalesce(CHCOD_MOVIMENTO, 0), PAG, coalesce(CHBORDERO, 0) from "
                            "TBL_CONTRATO_FAC_ITENS where CODIGO = %1")
                        .arg(codigo))
            .value(0);
    }
    TFCadContratoFac* contrato() {
        return input::showForm<TFCadContratoFac>([](TFCadContratoFac& f) {
            f.Inclusao = false;
            f.Cod_Registro = 1;
        });
    }
    // "Faturas em aberto" is the second page, after "Dados Gerais".
    static void mostraPagina(TFCadContratoFac* f) {
        // A failed ASSERT leaves only this helper, not the calling test, so the test would go on
        // with the page unchanged.
        ASSERT_EQ(f->PageControl1->tabText(1), "Faturas em aberto");
        f->PageControl1->setCurrentIndex(1);
    }
    // Opens an existing item directly, without going through the contract window. The editor reads
    // the row at this point, so tests that change the row by SQL afterwards leave it holding older
    // values.
    TFCadContratoItensLanc* editor(int codigo) {
        return input::showForm<TFCadContratoItensLanc>([codigo](TFCadContratoItensLanc& f) {
            f.Inclusao = false;
            f.Cod_Registro = codigo;
        });
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A radio button is clicked on its circle.
    static void marca(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // An item button, after a click on the items grid: the buttons work while the grid has the focus.
    static void clickItem(TFCadContratoFac* f, QAbstractButton* b) {
        // Climbs from the grid to the tab page that contains it. Qt puts a page inside a stacked
        // widget inside the QTabWidget, hence the two parent steps to reach the tabs. The page has
        // to be current before the grid can take the focus.
        for (QWidget* w = f->grdItens; w && w->parentWidget(); w = w->parentWidget())
            if (auto* abas = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget())) {
                abas->setCurrentWidget(w);
                break;
            }
        f->grdItens->setFocus(Qt::MouseFocusReason);
        // Lets the effects of the focus change run before the click, since the item buttons depend
        // on it.
        QCoreApplication::processEvents();
        click(b);
    }
    // Reads the codes in the query's own order and leaves the cursor on the first row. A test that
    // needs another current row must move there again, with Last or Locate, after calling this.
    static QStringList codigos(db::Query& q) {
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName("CODIGO").AsString();
        q.First();
        return out;
    }
    // Names come out in the model's column order, so expected lists must be written in that order
    // too.
    static QStringList hidden(TFCadContratoFac* f) {
        QStringList out;
        ui::QueryTableModel* m = f->grdItens->queryModel();
        for (int c = 0; c < m->columnCount(); ++c)
            if (f->grdItens->isColumnHidden(c)) out << m->fieldName(c);
        return out;
    }
};

// Six items cover the combinations of link and paid mark, so that a wrong condition in a filter
// shows up as an extra or missing code.
TEST_F(FiContratoItensTest, EachFilterShowsItsRowsColumnsAndTotals) {
    // Items 101 and 102 have no link, 103 and 106 are in a borderô, 104 and 105 have a movement.
    // Of these, 104 and 106 are paid.
    fiItem(101, "D", "100", "N");
    fiItem(102, "C", "30", "N");
    fiItem(103, "D", "50", "N", 1);
    fiItem(104, "D", "20", "S", 0, 9001);
    fiItem(105, "C", "40", "N", 0, 9002);
    fiItem(106, "C", "7", "S", 2);

    TFCadContratoFac* f = contrato();
    ASSERT_FALSE(f->Refused());
    // before the page is shown: not paid and in no borderô
    EXPECT_EQ(codigos(f->qryItens), (QStringList{"101", "102", "105"}));
    // Credits 102 and 105 add up to 30 + 40 = 70. Item 105 counts here although it has a movement,
    // unlike in the first filter once the page is shown.
    EXPECT_EQ(f->edTotCredito->text(), "70,00");

    mostraPagina(f);
    EXPECT_TRUE(f->rbFiltro.at(0)->isChecked());
    // One line for each filter: the codes, the hidden columns, the three totals and the colour of
    // the difference. The difference is credit minus debit: for all items 30 + 40 + 7 = 77 and 100
    // + 50 + 20 = 170, giving -93.
    const struct {
        Filtro filtro;
        QStringList codigos, ocultas;
        QString credito, debito, diferenca;
        QColor cor;
    } casos[] = {
        {Filtro::Pendente,
         {"101", "102"},
         {"PAG", "DATAPAG", "CHCOD_MOVIMENTO", "CHBORDERO"},
         "30,00",
         "100,00",
         "-70,00",
         Qt::red},
        {Filtro::Todos, {"101", "102", "103", "104", "105", "106"}, {}, "77,00", "170,00", "-93,00", Qt::red},
        {Filtro::Bordero,
         {"103", "106"},
         {"PAG", "DATAPAG", "CHCOD_MOVIMENTO"},
         "7,00",
         "50,00",
         "-43,00",
         Qt::red},
        {Filtro::MovBaixado, {"104"}, {"CHBORDERO"}, "0,00", "20,00", "-20,00", Qt::red},
        {Filtro::MovAberto, {"105"}, {"CHBORDERO"}, "40,00", "0,00", "40,00", Qt::blue},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(contrato_itens::filtro(c.filtro).rotulo.toStdString());
        // The enumerator's value doubles as the index of its radio button, so the order of the
        // enum and that of the buttons must stay the same.
        click(f->rbFiltro.at(int(c.filtro)));
        EXPECT_TRUE(f->rbFiltro.at(int(c.filtro))->isChecked());
        EXPECT_EQ(codigos(f->qryItens), c.codigos);
        EXPECT_EQ(hidden(f), c.ocultas);
        EXPECT_EQ(f->edTotCredito->text(), c.credito);
        EXPECT_EQ(f->edTotDebito->text(), c.debito);
        EXPECT_EQ(f->edTotDiferenca->text(), c.diferenca);
        // The colour follows the sign: red for the negative differences, blue for the positive
        // 40,00 of the open movements.
        EXPECT_EQ(f->edTotDiferenca->palette().color(QPalette::Text), c.cor);
    }

    // the kind in words and colours, paid rows on grey
    click(f->rbFiltro.at(int(Filtro::Todos)));
    // With all items shown, row 0 is debit 101, row 1 is credit 102 and row 3 is item 104, which
    // is paid. The checks below rely on these positions.
    ui::QueryTableModel* m = f->grdItens->queryModel();
    const int tipo = 2;
    EXPECT_EQ(m->fieldName(tipo), "TIPO_RD");
    EXPECT_EQ(m->data(m->index(0, tipo), Qt::DisplayRole).toString(), "Débito");
    EXPECT_EQ(m->data(m->index(1, tipo), Qt::DisplayRole).toString(), "Crédito");
    EXPECT_EQ(m->data(m->index(0, 4), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->data(m->index(1, 4), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(m->data(m->index(0, 4), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_NE(m->data(m->index(3, 4), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

    // the page shown again starts from the first filter; reloading keeps the one chosen
    f->PageControl1->setCurrentIndex(0);
    mostraPagina(f);
    EXPECT_TRUE(f->rbFiltro.at(0)->isChecked());
    EXPECT_EQ(codigos(f->qryItens), (QStringList{"101", "102"}));
    click(f->rbFiltro.at(int(Filtro::Bordero)));
    // Rereads the contract without leaving the page, so the borderô filter must survive, while the
    // change of page above went back to the first one.
    f->Rele_Documento();
    EXPECT_EQ(codigos(f->qryItens), (QStringList{"103", "106"}));
    f->close();
}

// Follows one new item from its default values to the closed window. Leaving the amount field has
// already stored it as 201, so the final Ctrl+S saves an existing item and closes; the next test
// covers Ctrl+S on an item still in insertion.
TEST_F(FiContratoItensTest, ANewItemIsAnUnpaidDebitOfTodayAndCtrlSChainsAFreshOne) {
    TFCadContratoFac* f = contrato();
    mostraPagina(f);
    ModalScript script;
    // The handler is queued before the click on the insert button, because it has to act while the
    // item window is open. The checks after the click then see the result of the closed window.
    script.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadContratoItensLanc>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), "Itens Fatura em Aberto");
        db::Query& q = e->qryTabela;
        EXPECT_EQ(q.State(), db::DataSetState::Insert);
        EXPECT_EQ(q.FieldByName("TIPO_RD").AsString(), "D");
        EXPECT_EQ(q.FieldByName("PAG").AsString(), "N");
        EXPECT_EQ(q.FieldByName("DT_CADASTRO").Value().toDate(), QDate(2026, 12, 10));
        EXPECT_TRUE(e->rgTipo->item(0)->isChecked());
        // Both movement buttons are off until the item has a code, since a movement refers back to
        // it.
        EXPECT_FALSE(e->sbMovimento->isEnabled());
        EXPECT_FALSE(e->sbApagaParc->isEnabled());
        EXPECT_FALSE(e->spIncluir->isVisible());
        EXPECT_FALSE(e->spExcluir->isVisible());

        // a required value missing: the base editor's message, the item stays in insertion
        prompter.expect("O campo \"Dt. Vencimento\" é de preenchimento obrigatório!");
        input::ctrl(e, Qt::Key_S);
        EXPECT_EQ(q.State(), db::DataSetState::Insert);

        q.FieldByName("DT_VENCIMENTO").setValue(QDate(2026, 12, 31));
        q.FieldByName("TRIBUTADO").setValue("N");
        input::retype(e->edDescricao, "MULTA ATRASO 10%");
        input::retype(e->edVlTotal, "150");
        // leaving the amount posts the item and edits it again
        QTest::keyClick(e->edVlTotal, Qt::Key_Tab);
        EXPECT_EQ(q.State(), db::DataSetState::Edit);
        EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 201);
        EXPECT_TRUE(e->sbMovimento->isEnabled());
        // Read from the table while the window is still open, which proves that leaving the amount
        // really stored the item and tied it to contract 1.
        EXPECT_EQ(scalar("select CHCONTRATO_FAC from TBL_CONTRATO_FAC_ITENS where CODIGO = 201").toInt(), 1);

        // Ctrl+N does nothing here
        input::ctrl(e, Qt::Key_N);
        EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 201);
        input::ctrl(e, Qt::Key_S);
        EXPECT_FALSE(e->isVisible());
    });
    clickItem(f, f->spIncluirItem);
    // the item that already had its code: Ctrl+S closed the window
    EXPECT_EQ(codigos(f->qryItens), QStringList{"201"});
    EXPECT_EQ(f->qryItens.FieldByName("DESCRICAO").AsString(), "MULTA ATRASO 10%");
    EXPECT_EQ(f->edTotDebito->text(), "150,00");
}

// Enters two items in one visit to the editor, then checks that cancelling an edit leaves the
// stored row alone.
TEST_F(FiContratoItensTest, CtrlSOnANewItemLeavesAFreshOneAndSalvarFecharCloses) {
    TFCadContratoFac* f = contrato();
    mostraPagina(f);
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadContratoItensLanc>(w);
        ASSERT_NE(e, nullptr);
        db::Query& q = e->qryTabela;
        // Sets kind and amount through the fields instead of the widgets. Typing the amount and
        // leaving it would post the item, and the Ctrl+S that follows would then close the window
        // instead of starting a fresh item.
        auto preenche = [&](const char* descricao, const char* tipo, const char* valor) {
            q.FieldByName("DT_VENCIMENTO").setValue(QDate(2026, 12, 31));
            q.FieldByName("TRIBUTADO").setValue("S");
            q.FieldByName("TIPO_RD").setValue(tipo);
            q.FieldByName("VL_TOTAL").setValue(QVariant::fromValue(*db::Money::fromStoredText(valor)));
            input::retype(e->edDescricao, descricao);
        };
        preenche("PRIMEIRO", "D", "80");
        input::ctrl(e, Qt::Key_S);
        ASSERT_TRUE(e->isVisible());
        EXPECT_EQ(q.State(), db::DataSetState::Insert);
        // An empty code shows that this is a new record and not item 201 reopened.
        EXPECT_TRUE(q.FieldByName("CODIGO").IsNull());
        EXPECT_EQ(q.FieldByName("TIPO_RD").AsString(), "D");
        EXPECT_EQ(scalar("select DESCRICAO from TBL_CONTRATO_FAC_ITENS where CODIGO = 201").toString(),
                  "PRIMEIRO");
        preenche("SEGUNDO", "C", "25.5");
        click(e->sbSalvarFechar);
        EXPECT_FALSE(e->isVisible());
        // The editor hands back the code of the last item saved, 202, and the contract window uses
        // the saved item to place its cursor.
        EXPECT_EQ(e->Chave_Salva.toInt(), 202);
    });
    clickItem(f, f->spIncluirItem);
    // Has to come before the call to codigos, which moves the cursor to the first row.
    EXPECT_EQ(f->qryItens.FieldByName("CODIGO").AsInteger(), 202) << "positioned on the item saved last";
    EXPECT_EQ(codigos(f->qryItens), (QStringList{"201", "202"}));
    // Puts the cursor back on item 202, the one that Enter is to open further down. The totals
    // cover both items whatever the cursor: 25,50 - 80,00 = -54,50.
    f->qryItens.Last();
    EXPECT_EQ(f->edTotCredito->text(), "25,50");
    EXPECT_EQ(f->edTotDiferenca->text(), "-54,50");

    // Cancelar drops the changes and closes
    ModalScript cancela;
    // Queued before the Enter key that opens the editor. It changes the description and leaves by
    // the cancel button, so the stored text must still be "SEGUNDO".
    cancela.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadContratoItensLanc>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->qryTabela.FieldByName("CODIGO").AsInteger(), 202);
        e->qryTabela.Edit();
        input::retype(e->edDescricao, "MUDADO");
        click(e->sbCancelarFechar);
    });
    // Enter in the grid edits the current item
    f->activateWindow();
    (void)QTest::qWaitForWindowActive(f);
    f->grdItens->setFocus();
    QTest::keyClick(f->grdItens, Qt::Key_Return);
    EXPECT_EQ(scalar("select DESCRICAO from TBL_CONTRATO_FAC_ITENS where CODIGO = 202").toString(),
              "SEGUNDO");
}

// Takes a debit through the whole cycle: movement created, reopened from the item, found under
// another filter, then removed so that the item is pending again.
TEST_F(FiContratoItensTest, ADebitBecomesAReceivableOfTheContractAndExcluirMovReopensIt) {
    fiItem(101, "D", "100", "N");
    TFCadContratoItensLanc* e = editor(101);
    ASSERT_FALSE(e->Refused());
    EXPECT_EQ(e->sbMovimento->text(), "Gera Mov.");
    EXPECT_TRUE(e->sbMovimento->isEnabled());
    EXPECT_FALSE(e->sbApagaParc->isEnabled());
    EXPECT_EQ(e->sbMovimento->toolTip(), "Gerar ou Abrir Movimento Financeiro.");
    EXPECT_EQ(e->sbApagaParc->toolTip(), "Excluir Parcelas Geradas na Movimentação");
    {
        ModalScript script;
        // The kind turns round on the way: a debit item gives a movement of type C, with document
        // DDIV and origin 11. The main origin points to the item, 101, and the secondary one to
        // contract 1. The billing date is the item's due date, not today's.
        script.then([&](QDialog* w) {
            auto* m = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(m, nullptr);
            EXPECT_TRUE(m->Inclusao);
            EXPECT_EQ(m->Tipo_DC, "C");
            EXPECT_EQ(m->Num_Doc, "DDIV-101");
            EXPECT_EQ(m->Historico,
                      QString::fromUtf8("Entrada Contrato Nº. 1 | Item Fatura em aberto Nº. 101"));
            EXPECT_EQ(m->Valor, *db::Money::fromStoredText("100"));
            EXPECT_EQ(m->Dt_Faturamento, QDate(2026, 12, 20));
            EXPECT_EQ(m->Cod_Contato, 1);
            EXPECT_EQ(m->Cod_CondPag, 1);
            EXPECT_EQ(m->Origem, 11);
            EXPECT_EQ(m->Ch_Origem, 101);
            EXPECT_EQ(m->Origem_Sec, 15);
            EXPECT_EQ(m->Ch_Origem_Sec, 1);
            EXPECT_FALSE(m->spIncluir->isVisible());
            EXPECT_FALSE(m->spExcluir->isVisible());
            // Qt matches shortcuts against the active window, so the movement window is made
            // active before Ctrl+S saves it and Escape closes it.
            QApplication::setActiveWindow(m);
            QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(m, Qt::Key_Escape);
        });
        click(e->sbMovimento);
    }
    // With no such movement max gives NULL, which converts to 0, so the assertion below stops the
    // test if nothing was saved.
    const int grupo = scalar("select max(CH_MOV_PARC1) from TBL_MOVIMENTO where ORIGEM = 11").toInt();
    ASSERT_GT(grupo, 0);
    EXPECT_EQ(
        rows(QString("select TIPO_DC, NUM_DOC, CH_ORIGEM, ORIGEM_SEC, CH_ORIGEM_SEC, CH_COD_CONTATO from "
                     "TBL_MOVIMENTO where COD_MOVIMENTO = %1")
                 .arg(grupo)),
        QStringList{"C|DDIV-101|101|15|1|1"});
    // The item stores the number of the movement's group and stays unpaid.
    EXPECT_EQ(itemRow(101), QString::number(grupo) + "|N|0");
    EXPECT_EQ(e->sbMovimento->text(), "Mov. " + QString::number(grupo));
    EXPECT_TRUE(e->sbApagaParc->isEnabled());

    // the item with its movement opens that movement
    {
        // This time the window must open on the stored movement instead of a new one, and it is
        // closed without saving.
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* m = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(m, nullptr);
            EXPECT_FALSE(m->Inclusao);
            EXPECT_EQ(m->Cod_Registro.toInt(), grupo);
            m->close();
        });
        click(e->sbMovimento);
    }
    // Still one group, so pressing the button again did not create a second movement.
    EXPECT_EQ(scalar("select count(distinct CH_MOV_PARC1) from TBL_MOVIMENTO where ORIGEM = 11").toInt(), 1);

    // on the page it moved from the pending filter to the open movements
    TFCadContratoFac* f = contrato();
    mostraPagina(f);
    EXPECT_TRUE(codigos(f->qryItens).isEmpty());
    click(f->rbFiltro.at(int(Filtro::MovAberto)));
    EXPECT_EQ(codigos(f->qryItens), QStringList{"101"});
    f->close();

    // Excluir Mov.: no question, the group soft-deleted, the item open again
    click(e->sbApagaParc);
    EXPECT_EQ(itemRow(101), "0|N|0");
    // Rows without a mark count as live, hence the coalesce to 'N'. No row of the group may be
    // left live.
    EXPECT_EQ(scalar(QString("select count(*) from TBL_MOVIMENTO where CH_MOV_PARC1 = %1 and "
                             "coalesce(EXCLUSAO, 'N') <> 'S'")
                         .arg(grupo))
                  .toInt(),
              0);
    EXPECT_EQ(
        scalar(QString("select count(*) from TBL_ITENS_MOV I join TBL_MOVIMENTO M on M.COD_MOVIMENTO = "
                       "I.CH_COD_MOVIMENTO where M.CH_MOV_PARC1 = %1 and coalesce(I.EXCLUSAO, 'N') <> 'S'")
                   .arg(grupo))
            .toInt(),
        0);
    // Counts the same rows without the mark. More than zero shows that they are still in the
    // table, so the zero above comes from marking and not from rows that never existed or were
    // removed.
    EXPECT_GT(scalar(QString("select count(*) from TBL_ITENS_MOV I join TBL_MOVIMENTO M on M.COD_MOVIMENTO = "
                             "I.CH_COD_MOVIMENTO where M.CH_MOV_PARC1 = %1")
                         .arg(grupo))
                  .toInt(),
              0);
    EXPECT_EQ(e->sbMovimento->text(), "Gera Mov.");
    EXPECT_FALSE(e->sbApagaParc->isEnabled());
    e->close();

    // A newly opened contract window reads the database again and finds the item back under the
    // first filter.
    TFCadContratoFac* g = contrato();
    mostraPagina(g);
    EXPECT_EQ(codigos(g->qryItens), QStringList{"101"});
    g->close();
}

// The mirror case of the debit: type D, document CDIV and origin 12, while the secondary origin
// stays 15 with the contract's code.
TEST_F(FiContratoItensTest, ACreditBecomesAPayable) {
    fiItem(102, "C", "30", "N");
    TFCadContratoItensLanc* e = editor(102);
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* m = qobject_cast<TFCadMovimento*>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Tipo_DC, "D");
        EXPECT_EQ(m->Num_Doc, "CDIV-102");
        EXPECT_EQ(m->Origem, 12);
        EXPECT_EQ(m->Origem_Sec, 15);
        QApplication::setActiveWindow(m);
        QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    click(e->sbMovimento);
    const int grupo = scalar("select max(CH_MOV_PARC1) from TBL_MOVIMENTO where ORIGEM = 12").toInt();
    ASSERT_GT(grupo, 0);
    EXPECT_EQ(rows(QString("select TIPO_DC, NUM_DOC, ORIGEM_SEC, CH_ORIGEM_SEC from TBL_MOVIMENTO where "
                           "COD_MOVIMENTO = %1")
                       .arg(grupo)),
              QStringList{"D|CDIV-102|15|1"});
    EXPECT_EQ(itemRow(102), QString::number(grupo) + "|N|0");
    e->close();
}

// Covers the refusals that protect linked items, first when generating a movement and then when
// deleting, and ends with a free item that can be deleted.
TEST_F(FiContratoItensTest, AnItemInABorderoGetsNoMovementAndItemsWithLinksAreNotDeleted) {
    fiItem(101, "D", "100", "N");
    fiItem(103, "D", "50", "N", 1);
    fiItem(105, "C", "40", "N", 0, 9002);

    TFCadContratoItensLanc* e = editor(103);
    prompter.expect(
        QString::fromUtf8("Item já inserido no Borderô nº 1, não é possível gerar movimentação!"));
    {
        // An empty script queues no handler, because the refusal is to come as a message and no
        // movement window is to open.
        ModalScript none;
        click(e->sbMovimento);
    }
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO where ORIGEM = 11").toInt(), 0);
    e->close();

    // a borderô taking the item while its editor is open counts too
    TFCadContratoItensLanc* e2 = editor(101);
    // The editor has already read item 101 as free, so the refusal can only come from looking at
    // the stored row again when the button is pressed.
    exec("UPDATE TBL_CONTRATO_FAC_ITENS SET CHBORDERO = 2 WHERE CODIGO = 101");
    prompter.expect(QString::fromUtf8("Item já inserido no Borderô nº 2"));
    {
        ModalScript none;
        click(e2->sbMovimento);
    }
    // Frees item 101 again, as the end of this test deletes it.
    exec("UPDATE TBL_CONTRATO_FAC_ITENS SET CHBORDERO = NULL WHERE CODIGO = 101");
    // nor one deleted on another workstation
    exec("INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
         "DESCRICAO, "
         "CHCONTRATO_FAC, TRIBUTADO, PAG) VALUES (109, '2026-11-02', '2026-12-20', 'D', 10, 'ITEM', 1, 'S', "
         "'N')");
    e2->close();
    TFCadContratoItensLanc* e3 = editor(109);
    exec("DELETE FROM TBL_CONTRATO_FAC_ITENS WHERE CODIGO = 109");
    prompter.expect(QString::fromUtf8("Registro alterado ou excluído por outro usuário!"));
    {
        ModalScript none;
        click(e3->sbMovimento);
    }
    e3->close();

    TFCadContratoFac* f = contrato();
    mostraPagina(f);
    click(f->rbFiltro.at(int(Filtro::Todos)));
    // Item 103 is held by a borderô and 105 by a movement. The user is asked first, and the
    // refusal comes only after "Sim"; the row must still be there.
    for (int item : {103, 105}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(f->qryItens.Locate("CODIGO", item));
        prompter.expect("Deseja excluir o registro?", "Sim");
        prompter.expect(contrato_itens::kRecusaExclusao);
        clickItem(f, f->spExcluirItem);
        EXPECT_EQ(scalar(QString("select count(*) from TBL_CONTRATO_FAC_ITENS where CODIGO = %1").arg(item))
                      .toInt(),
                  1);
    }
    ASSERT_TRUE(f->qryItens.Locate("CODIGO", 101));
    prompter.expect("Deseja excluir o registro?", "Não");
    clickItem(f, f->spExcluirItem);
    EXPECT_EQ(codigos(f->qryItens), (QStringList{"101", "103", "105"}));
    // Reading the codes moved the cursor, so the item is located again before the deletion that is
    // meant to go through.
    ASSERT_TRUE(f->qryItens.Locate("CODIGO", 101));
    prompter.expect("Deseja excluir o registro?", "Sim");
    clickItem(f, f->spExcluirItem);
    EXPECT_EQ(codigos(f->qryItens), (QStringList{"103", "105"}));
    // Only debit 103 is left to count here, since 105 is a credit: 50,00.
    EXPECT_EQ(f->edTotDebito->text(), "50,00");
    f->close();
}

// Tries a code with no title first, then an existing one whose bank name holds an apostrophe, to
// see that the text reaches the screen intact.
TEST_F(FiContratoItensTest, TheTitleLookupShowsTheIssuerAndAsksForATitleWithoutOne) {
    fiItem(101, "D", "100", "N");
    cheque(777);
    exec("UPDATE TBL_CHEQUE SET BANCO = 'BANCO D''ITALIA' WHERE CODIGO = 777");
    TFCadContratoItensLanc* e = editor(101);

    // Two messages come in this order, and the second is answered "Não". The lookup must then end
    // up empty, with the field NULL instead of holding 555.
    prompter.expect("Nenhum registro localizado!!!");
    prompter.expect(QString::fromUtf8("Cod.Título não encontrado(a)!"), "Não");
    input::retype(e->edCheque->edLookup, "555");
    QTest::keyClick(e->edCheque->edLookup, Qt::Key_Tab);
    EXPECT_TRUE(e->qryTabela.FieldByName("CHCHEQUE").IsNull());
    EXPECT_TRUE(e->edCheque->edLookup->text().isEmpty());

    input::retype(e->edCheque->edLookup, "777");
    QTest::keyClick(e->edCheque->edLookup, Qt::Key_Tab);
    EXPECT_EQ(e->qryTabela.FieldByName("CHCHEQUE").AsInteger(), 777);
    EXPECT_EQ(e->edNumTitulo->text(), "777");
    EXPECT_EQ(e->edEmitente->text(), "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA");
    EXPECT_EQ(e->edBanco->text(), "BANCO D'ITALIA");
    click(e->sbSalvarFechar);
    EXPECT_EQ(scalar("select CHCHEQUE from TBL_CONTRATO_FAC_ITENS where CODIGO = 101").toInt(), 777);
}

// A code that matches no borderô item must be stopped with a message before anything is stored,
// leaving the editor open and in edit state so that the value can be corrected.
TEST_F(FiContratoItensTest, AnUnknownBorderoTitleIsRefusedBeforeThePost) {
    fiItem(101, "D", "100", "N");
    TFCadContratoItensLanc* e = editor(101);
    input::retype(e->edItemBordero, "999");
    prompter.expect(
        QString::fromUtf8("O campo \"Cod. Item Bordero\" não corresponde a um item de borderô cadastrado!"));
    click(e->sbSalvarFechar);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Edit);
    input::retype(e->edItemBordero, "");
    click(e->sbSalvarFechar);
    EXPECT_FALSE(e->isVisible());
    // Tests for NULL in the SQL itself, because reading the column as a number would give 0 for
    // both NULL and a stored zero.
    EXPECT_EQ(
        scalar("select count(*) from TBL_CONTRATO_FAC_ITENS where CODIGO = 101 and CHBORDEROITENS is null")
            .toInt(),
        1);
}

// Adding an item saves pending changes to the contract first. An invalid contract therefore blocks
// the item editor, and a valid one is already stored when that editor opens.
TEST_F(FiContratoItensTest, EveryItemActionSavesTheContractFirst) {
    TFCadContratoFac* f = contrato();
    mostraPagina(f);
    f->qryTabela.Edit();
    // Empties a required field, so the save fails and the insert button must stop at that message.
    f->qryTabela.FieldByName("CHCONTRATANTE").Clear();
    prompter.expect(QString::fromUtf8("O campo \"Contratante\" é de preenchimento obrigatório!"));
    {
        ModalScript none;
        clickItem(f, f->spIncluirItem);
    }
    f->qryTabela.FieldByName("CHCONTRATANTE").setValue(1);
    f->qryTabela.FieldByName("VL_LIMITE_CREDITO")
        .setValue(QVariant::fromValue(*db::Money::fromStoredText("777")));
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadContratoItensLanc>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Cod_Contrato, 1);
        // Queried from inside the item window, so the new limit is proven to be stored before the
        // item is even filled in.
        EXPECT_EQ(scalar("select VL_LIMITE_CREDITO from TBL_CONTRATO_FAC where CODIGO = 1").toString(),
                  "777");
        click(e->sbCancelarFechar);
    });
    clickItem(f, f->spIncluirItem);
    EXPECT_TRUE(codigos(f->qryItens).isEmpty()) << "a cancelled new item leaves nothing";
    f->close();
}

// The program without the financial windows registered.
class FiSemMovimentoTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        // Rights are given for this one screen, as the test below opens the item editor alone.
        setRights(278, "X", "X", "X", "X");
    }
};

// An item that already has a movement still shows its number on the button, but neither opening
// nor removing it is possible without the movement window.
TEST_F(FiSemMovimentoTest, WithoutTheMovementEditorBothButtonsAreOff) {
    // Checks the premise first, because the disabled buttons below are expected only while that
    // window is not registered.
    ASSERT_FALSE(FormRegistry::has("TFCadMovimento"));
    exec("INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
         "DESCRICAO, "
         "CHCONTRATO_FAC, CHCOD_MOVIMENTO, TRIBUTADO, PAG) VALUES (101, '2026-11-02', '2026-12-20', 'D', 10, "
         "'ITEM', 1, 9001, 'S', 'N')");
    auto* e =
        input::showForm<TFCadContratoItensLanc>([](TFCadContratoItensLanc& f) { f.Cod_Registro = 101; });
    ASSERT_FALSE(e->Refused());
    EXPECT_EQ(e->sbMovimento->text(), "Mov. 9001");
    EXPECT_FALSE(e->sbMovimento->isEnabled());
    EXPECT_FALSE(e->sbApagaParc->isEnabled());
    e->close();
}

// An item in a borderô or with a movement keeps its kind, amount and taxed mark. This is checked
// twice: on an editor opened after the link was made, where the inputs are locked, and on one
// opened before it, where the save must refuse.
TEST_F(FiContratoItensTest, AHeldOrMovedItemKeepsItsMoneyAndTheBorderosNetStays) {
    fiItem(111, "D", "30", "N", 1);
    fiItem(112, "C", "20", "N", 0, 9001);
    exec("UPDATE TBL_BORDERO SET VALIDADO = 'S' WHERE CODIGO = 1");
    auto liberado = [this] { return scalar("select VL_LIQUIDO_LIBERADO from TBL_BORDERO where CODIGO = 1"); };
    // Item 111, a debit of 30 in borderô 1, accounts for the -30; item 112 has only a movement and
    // does not count.
    ASSERT_EQ(liberado().toString(), "-30");

    // as read: the kind, the amount and the taxed mark are locked; the description is not
    for (int item : {111, 112}) {
        SCOPED_TRACE(item);
        TFCadContratoItensLanc* e = editor(item);
        // The casts give the braced list a single element type, which the loop needs because the
        // widgets are of different classes.
        for (QWidget* w : {static_cast<QWidget*>(e->rgTipo), static_cast<QWidget*>(e->edVlTotal),
                           static_cast<QWidget*>(e->rgTributado)})
            EXPECT_FALSE(w->isEnabled());
        EXPECT_TRUE(e->edDescricao->isEnabled());
        input::retype(e->edDescricao, "MUDADA");
        click(e->sbSalvarFechar);
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(scalar(QString("select DESCRICAO from TBL_CONTRATO_FAC_ITENS where CODIGO = %1").arg(item))
                      .toString(),
                  "MUDADA");
        delete e;
    }

    // taken by a borderô or given a movement on another workstation while its editor is open: the save
    // is refused by the item as stored
    enum class Mudanca { Valor, Tipo, Tributado };
    const struct {
        const char* nome;
        const char* vinculo;
        Mudanca mudanca;
    } casos[] = {
        {"borderô, valor", "CHBORDERO = 1", Mudanca::Valor},
        {"borderô, tipo", "CHBORDERO = 1", Mudanca::Tipo},
        {"borderô, tributado", "CHBORDERO = 1", Mudanca::Tributado},
        {"movimento, valor", "CHCOD_MOVIMENTO = 9002", Mudanca::Valor},
        {"movimento, tipo", "CHCOD_MOVIMENTO = 9002", Mudanca::Tipo},
    };
    // Raised before use, so the five cases get items 121 to 125 and none is affected by the link
    // given to another.
    int codigo = 120;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ++codigo;
        fiItem(codigo, "D", "10", "N");
        const QString antes = liberado().toString();
        TFCadContratoItensLanc* e = editor(codigo);
        // Makes sure the editor was opened while the item was free. The inputs are enabled, so
        // only the check at saving time can stop the change.
        ASSERT_TRUE(e->edVlTotal->isEnabled());
        outraEstacao(
            QString("UPDATE TBL_CONTRATO_FAC_ITENS SET %1 WHERE CODIGO = %2").arg(c.vinculo).arg(codigo));
        // Taken after the link is made, because adding the item to the borderô changes the total
        // by itself. What must not move the total is the refused save.
        const QString agora = liberado().toString();
        prompter.expect(contrato_itens::kRecusaAlteracao);
        switch (c.mudanca) {
        case Mudanca::Valor:
            input::retype(e->edVlTotal, "45");
            // leaving the amount posts it
            QTest::keyClick(e->edVlTotal, Qt::Key_Tab);
            break;
        case Mudanca::Tipo:
            input::retype(e->edDescricao, "ESTORNO");
            // The second option is credit, since a new debit item has the first one checked.
            marca(e->rgTipo->item(1));
            click(e->sbSalvarFechar);
            break;
        case Mudanca::Tributado:
            input::retype(e->edDescricao, "RECOMPRA");
            marca(e->rgTributado->item(2));
            click(e->sbSalvarFechar);
            break;
        }
        // No expected message is left over, so the refusal was really shown.
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(
            rows(QString("select TIPO_RD, VL_TOTAL, TRIBUTADO from TBL_CONTRATO_FAC_ITENS where CODIGO = %1")
                     .arg(codigo)),
            QStringList{"D|10|S"});
        EXPECT_EQ(liberado().toString(), agora);
        // A movement link does not touch the borderô's total, so the figures before and after it
        // are the same.
        if (QString(c.vinculo).startsWith("CHCOD")) EXPECT_EQ(agora, antes);
        // The refused changes are still in the open editor and are dropped here before the next
        // case.
        click(e->sbCancelarFechar);
        delete e;
    }
    // Three cases put a debit of 10 into borderô 1: -30 - 3 × 10 = -60. Had a refused amount of 45
    // gone through, the total would be different.
    EXPECT_EQ(liberado().toString(), "-60");
}

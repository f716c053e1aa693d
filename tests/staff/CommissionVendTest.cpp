/*
 * Takes salesperson payments through their windows: tying commission rows with the pickers, the
 * sums kept on the payment, its movement, the print, the list and deletion, then the dialog that
 * sets a salesperson's percentages. Results are read back from the database as well as from the
 * window, so a sum that is only displayed does not pass. A modal window holds up the click that
 * opens it, so its answers are queued in a ModalScript before that click. Payment 2 starts without
 * rows, while payment 1 already holds 205 and 304.
 */
#include "CadClienteU.h"
#include "CadComissaoFuncU.h"
#include "CadComissaoVendU.h"
#include "CadConfigComissaoVendU.h"
#include "CadMovimentoU.h"
#include "CmCommissionFixture.h"
#include "CommissionTies.h"
#include "Database.h"
#include "DbCurrencyEdit.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "LtComissaoVendU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "PreviewU.h"
#include "SelecComissaoU.h"
#include "Transaction.h"

#include "DisplayItem.h"
#include "PageList.h"
#include "PageRenderer.h"
#include "RealWorkshop.h"
#include "ReportPages.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// Salesperson payments over sales and orders with values: sale 21 of 200 (rows 201 CARLA CRISTINA DE OLIVEIRA
// SANTOS and 204 DIEGO at 3 %: 6,00 each), sale 22 of 100 (202 CARLA CRISTINA DE OLIVEIRA SANTOS: 3,00);
// order 1 with a part of 50 and a service of 100 (301 CARLA CRISTINA DE OLIVEIRA SANTOS at 2 % and 4 %: 1,00
// + 4,00), order 2 with a service of 50 (302 CARLA CRISTINA DE OLIVEIRA SANTOS: 2,00).
class CvVendPaymentTest : public CmCommissionTest {
protected:
    void SetUp() override {
        // The base fixture must run first, since the inserts below refer to its sales, orders and
        // people.
        CmCommissionTest::SetUp();
        workshop::writeCompany();
        exec(
            "INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, PRECOCOMPRA) VALUES (1, 'FILTRO', "
            "'CV-1', 1, 10)");
        exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (21, 1, 1, 200)");
        exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (22, 1, 1, 100)");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 50)");
        // No row is tied to this payment, so its sums start at zero and every later figure comes
        // from the test itself.
        exec("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG, CHUSUARIO) VALUES (2, 611, 2, 1)");
        // Payments get fixed keys up to 3 in these tests; starting the sequence at 10 keeps a new
        // one from colliding with them.
        exec("ALTER SEQUENCE GEN_COD_COMISSAOVEND RESTART WITH 10");
        for (int screen : {41, 270, 271})
            setRights(screen, "X", "X", "X", "X");
        FormRegistry::add<TFCadMovimento>();
        FormRegistry::add<TFSelecVend_Vendas>(0);
        FormRegistry::add<TFSelecVend_OS>(0);
        FormRegistry::add<TFCadComissaoVend>();
        FormRegistry::add<TFLtComissaoVend>();
        Pesquisa_Campo_Vazio = false;
    }
    void TearDown() override {
        // The pickers mark into this global list, so it is emptied to keep one test's marks out of
        // the next.
        Lista_Selecionados.clear();
        CmCommissionTest::TearDown();
    }
    // VENDA | OS | PROD_OS | SERV_OS | total
    QStringList somas(int codigo) {
        // Each record becomes one text with bars between its fields. "9|5|1|4|14" means 9 from
        // sales, 5 from orders made of 1 for parts and 4 for services, and 14 in total.
        return rows(QString("select VL_COMISSAO_VENDA, VL_COMISSAO_OS, VL_COMISSAO_PROD_OS, "
                            "VL_COMISSAO_SERV_OS, VL_COMISSAO from TBL_COMISSAOVEND where CODIGO = %1")
                        .arg(codigo));
    }
    // Asks the database through its own short transaction, so the answer does not depend on what
    // the window's grids show.
    QStringList tied(const CommissionSource& fonte, int payment) {
        db::Transaction tr(&Modulo->Conect);
        return CommissionTies(tr, fonte).tiedKeys(payment);
    }
    TFCadComissaoVend* editor(int codigo) {
        return open<TFCadComissaoVend>([codigo](TFCadComissaoVend& f) { f.Cod_Registro = codigo; });
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The next picker marks the rows at `linhas` with Space and presses OK; `vistos` gets its keys.
    static void marca(ModalScript& script, QList<int> linhas, QStringList* vistos = nullptr) {
        // This only queues the step, which runs when the picker opens, after marca has returned.
        // The row list is therefore copied, while `vistos` is a bare pointer whose target must
        // live until the click that opens the picker is over.
        script.then([linhas, vistos](QDialog* w) {
            auto* p = qobject_cast<TFSelecComissao*>(w);
            // A failed ASSERT leaves only this lambda; the test itself goes on after the click.
            ASSERT_NE(p, nullptr);
            if (vistos) {
                const int i = p->qryLista.FieldByName("CODIGO").Index();
                for (int r = 0; r < p->qryLista.RecordCount(); ++r)
                    *vistos << p->qryLista.valueAt(r, i).toString();
            }
            // Row numbers follow the order shown. Space toggles, so a row that is already marked
            // would lose its mark here.
            for (int linha : linhas) {
                p->Grade->setFocus();
                p->Grade->setCurrentIndex(p->Grade->model()->index(linha, 1));
                QTest::keyClick(p->Grade, Qt::Key_Space);
            }
            QTest::mouseClick(p->spOk, Qt::LeftButton);
        });
    }
};

TEST_F(CvVendPaymentTest, EachPageTiesAndReleasesOnlyItsOwnSums) {
    auto* f = editor(2);
    EXPECT_EQ(f->windowTitle(), "Pagamento Vendedor");
    EXPECT_EQ(f->PageControl2->tabText(0), "Comissões sobre (Vendas Consolidadas)");
    EXPECT_EQ(f->PageControl2->tabText(1), "Comissões sobre (Ordens de Serviço)");
    EXPECT_EQ(f->grdOS->model()->headerData(8, Qt::Horizontal).toString(), "Vl. Total Comissão");
    EXPECT_TRUE(f->edVendedor->isEnabled());
    {
        ModalScript script;
        QStringList vistos;
        marca(script, {0, 1}, &vistos);
        click(f->sbListagemProd);
        // Row 204 belongs to the other salesperson of sale 21, so it must not be offered although
        // the sale is the same.
        EXPECT_EQ(vistos, (QStringList{"201", "202"}))
            << "open consolidated sale rows of CARLA CRISTINA DE OLIVEIRA SANTOS only";
    }
    EXPECT_EQ(tied(CommissionSource::vendVendas(), 2), (QStringList{"201", "202"}));
    // Row 201 brings 3 % of 200 = 6 and row 202 brings 3 % of 100 = 3, so the sale sum and the
    // total are 9.
    EXPECT_EQ(somas(2), QStringList{"9|0|0|0|9"});
    EXPECT_EQ(f->edTotal->text(), "9,00");
    // The rows were picked for this salesperson, so the field locks as soon as one is tied;
    // otherwise the payment could name one person and hold another's rows.
    EXPECT_FALSE(f->edVendedor->isEnabled());
    EXPECT_EQ(f->grdVendas->model()->index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    {
        ModalScript script;
        QStringList vistos;
        marca(script, {0}, &vistos);
        click(f->splistarcomissoesos);
        EXPECT_EQ(vistos, (QStringList{"301", "302"}));
    }
    // Only the first row was marked, so 302 stays open.
    EXPECT_EQ(tied(CommissionSource::vendOS(), 2), QStringList{"301"});
    // Order 1 adds 2 % of 50 = 1 for the part and 4 % of 100 = 4 for the service: 5 for orders,
    // and 9 + 5 = 14 in total.
    EXPECT_EQ(somas(2), QStringList{"9|5|1|4|14"}) << "the sale sum is left as it was";
    EXPECT_EQ(f->edTotal->text(), "14,00");

    // removing every sale row: the sale sum is 0, the order sums stay
    click(f->sbExcluir_todos);
    EXPECT_TRUE(tied(CommissionSource::vendVendas(), 2).isEmpty());
    // The total follows the sum that changed: 0 + 5 = 5.
    EXPECT_EQ(somas(2), QStringList{"0|5|1|4|5"});
    EXPECT_FALSE(f->edVendedor->isEnabled()) << "the order page still holds a row";
    // Remover Registro on the order page
    f->os.qry.First();
    // Removes the current record, which First() has just set; 301 is the last tied row, so
    // afterwards all sums are zero.
    click(f->sbexcluir_os);
    EXPECT_EQ(somas(2), QStringList{"0|0|0|0|0"});
    EXPECT_EQ(f->edTotal->text(), "0,00");
    // The salesperson can be changed again only now that both pages are empty.
    EXPECT_TRUE(f->edVendedor->isEnabled());
    f->close();
}

TEST_F(CvVendPaymentTest, ANewPaymentWithOrderRowsOnlyAndItsMovement) {
    auto* f = novo<TFCadComissaoVend>();
    // The salesperson must be set before the picker opens, since it lists that person's rows.
    f->qryTabela.FieldByName("CHVENDEDOR").setValue(611);
    f->qryTabela.FieldByName("CHCONDPAG").setValue(2);
    {
        ModalScript script;
        marca(script, {0, 1});
        click(f->splistarcomissoesos);
    }
    // Nothing was saved by hand, yet the payment has a key and somas finds its record: tying rows
    // to a new payment stores it first.
    const int cod = f->codigo();
    ASSERT_GT(cod, 2);
    const QString n = QString::number(cod);
    // Row 301 gives 1 + 4 and row 302 gives 4 % of 50 = 2, so services are 6, orders 7 and sales
    // stay 0.
    EXPECT_EQ(somas(cod), QStringList{"0|7|1|6|7"});
    {
        ModalScript script;
        // The step runs inside the click on sbMovimento below, while the locals it captures by
        // reference are still alive.
        script.then([&, n](QDialog* w) {
            auto* m = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->Num_Doc, "CV-" + n);
            EXPECT_EQ(m->Historico, "Comissão Vendedor: Nº. " + n);
            EXPECT_EQ(m->Valor, *db::Money::fromStoredText("7"));
            EXPECT_EQ(m->Cod_Contato, 611);
            EXPECT_EQ(m->Origem, 9);
            EXPECT_EQ(m->Ch_Origem, cod);
            // Qt delivers shortcuts to the active window, so the dialog is activated before
            // Ctrl+S. Escape then closes it, without which the click that opened it would not
            // return.
            QApplication::setActiveWindow(m);
            QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(m, Qt::Key_Escape);
        });
        click(f->sbMovimento);
    }
    const int grupo = scalar("select max(CH_MOV_PARC1) from TBL_MOVIMENTO where ORIGEM = 9").toInt();
    ASSERT_GT(grupo, 0);
    // The link runs both ways: the movement carries origin 9 and the payment's key, and the
    // payment keeps the movement's CH_MOV_PARC1.
    EXPECT_EQ(rows("select CHMOVIMENTO from TBL_COMISSAOVEND where CODIGO = " + n),
              QStringList{QString::number(grupo)});
    // with a movement both pages refuse
    prompter.expect(TFCadComissaoFunc::kComMovimentoAbrir);
    // No picker step is queued here, because the click has to end in the message and not in a
    // picker.
    click(f->sbListagemProd);
    prompter.expect(TFCadComissaoFunc::kComMovimentoExcluir);
    click(f->sbExcluirtodos_os);
    prompter.expect(TFCadComissaoFunc::kComMovimentoExcluir);
    f->acExcluirExecute();
    // After the three refusals both rows are still tied.
    EXPECT_EQ(tied(CommissionSource::vendOS(), cod), (QStringList{"301", "302"}));
    f->close();
}

// Another workstation ties rows to the payment open here, before and during an edit; the saves here
// keep the sums the database holds and show them.
TEST_F(CvVendPaymentTest, ASaveAfterAnotherWorkstationTiedRowsKeepsTheDatabasesSums) {
    auto* f = editor(2);
    EXPECT_EQ(f->edTotal->text(), "0,00");
    // A second connection to the same database file plays the other workstation, so its changes
    // reach the window only through the database.
    db::Database outra;
    outra.Open(TModulo::connectParams(copy.mainPath()));
    auto tieElsewhere = [&outra](const CommissionSource& fonte, const QString& linha) {
        db::Transaction t(&outra);
        // An empty answer from tie is taken as success. The commit is what makes the row visible
        // to the window's connection.
        EXPECT_TRUE(CommissionTies(t, fonte).tie(2, {linha}).isEmpty());
        t.Commit();
    };
    tieElsewhere(CommissionSource::vendVendas(), "201");
    ctrl(f, Qt::Key_E);
    f->edObs->setFocus();
    QTest::keyClicks(f->edObs, "PIX");
    tieElsewhere(CommissionSource::vendOS(), "301");
    // Sale row 201 gives 6 and order row 301 gives 5, so 11. The window opened with zero sums and
    // the order row came in during the edit, so a save that wrote back the sums it had loaded
    // would lose them.
    EXPECT_EQ(somas(2), QStringList{"6|5|1|4|11"});
    save(f);
    EXPECT_EQ(rows("select OBS from TBL_COMISSAOVEND where CODIGO = 2"), QStringList{"PIX"});
    // The save stores the note and leaves the sums alone.
    EXPECT_EQ(somas(2), QStringList{"6|5|1|4|11"});
    EXPECT_EQ(f->edTotal->text(), "11,00");
    // a row tied elsewhere between the start of a second edit and its save
    ctrl(f, Qt::Key_E);
    f->edObs->setFocus();
    QTest::keyClicks(f->edObs, " 2");
    tieElsewhere(CommissionSource::vendVendas(), "202");
    save(f);
    // Row 202 adds 3 to the sales: 6 + 3 = 9, and 9 + 5 = 14.
    EXPECT_EQ(somas(2), QStringList{"9|5|1|4|14"});
    EXPECT_EQ(f->edTotal->text(), "14,00");
    f->close();
}

TEST_F(CvVendPaymentTest, ThePrintShowsBothSectionsAndTheTotalsLine) {
    // The rows are tied with plain SQL before the editor opens, so it has them from the start and
    // no picker is needed.
    exec("UPDATE TBL_VENDEDORES_VENDA SET CHCOMISSAOVEND = 2 WHERE CODIGO = 201");
    exec("UPDATE TBL_VENDEDORES_OS SET CHCOMISSAOVEND = 2 WHERE CODIGO = 301");
    exec("UPDATE TBL_COMISSAOVEND SET OBS = 'PIX' WHERE CODIGO = 2");
    auto* f = editor(2);
    QStringList textos;
    std::shared_ptr<const report::PageList> pages;
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            // The shared pointer keeps the pages alive once the preview is gone; they are checked
            // and drawn after that.
            pages = p->pages();
            for (int i = 0; i < pages->pageCount(); ++i)
                for (const auto& item : pages->page(i).items)
                    if (item.kind == report::DisplayItem::Kind::Text) textos << item.text;
            QTest::keyClick(p, Qt::Key_Escape);
        });
        click(f->sbImprimir);
        // Carries out pending deleteLater calls now, so a closed preview does not linger into the
        // checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The pointer stays null if no preview came up, and the lines below dereference it.
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->pageCount(), 1);
    for (const QString& t : {"Comissão Vendedor   Núm.: 2", "CARLA CRISTINA DE OLIVEIRA SANTOS",
                             "Relação de Comissões de Vendas Consolidadas", "Num. Venda",
                             "Relação de Comissões das Ordens de Serviços", "% Comis. Serv.",
                             "Total Comissão Venda:", "Total Comissão O.S.:", "Total Comissão:", "6,00",
                             "5,00", "11,00", "30 DIAS", "PIX"})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString() << "\n" << textos.join(" | ").toStdString();
    // Saving an image does not create missing folders, so the path is made first. The picture is
    // for looking at; the test checks only that it could be written.
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(report::PageRenderer::image(pages->page(0), 110)
                    .save(QString(VELK_BINARY_DIR "/test-artifacts/") + "comissao_vendedor.png"));
    f->close();
}

TEST_F(CvVendPaymentTest, TheListNamesTheSalespersonAndListsAPaymentWithoutOne) {
    // CHVENDEDOR is left null: a list that joined the salesperson strictly would drop this
    // payment.
    exec("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHCONDPAG, CHUSUARIO) VALUES (3, 1, 1)");
    auto* list = qobject_cast<TFLtComissaoVend*>(Abre_Form(FormRegistry::classForScreen(270), 1, nullptr));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Pagamentos comissões Vendedores");
    QStringList codigos;
    const int i = list->qryPrincipal.FieldByName("CODIGO").Index();
    for (int r = 0; r < list->qryPrincipal.RecordCount(); ++r)
        codigos << list->qryPrincipal.valueAt(r, i).toString();
    // The highest key comes first.
    EXPECT_EQ(codigos, (QStringList{"3", "2"})) << "payment 3 has no salesperson";
    EXPECT_EQ(list->Grid1->model()->headerData(2, Qt::Horizontal).toString(), "Vendedor");
    list->close();
    // the payment without a salesperson opens
    auto* f = editor(3);
    EXPECT_EQ(f->codigo(), 3);
    f->close();
}

TEST_F(CvVendPaymentTest, APaymentHoldingRowsIsNotDeletedAndAnEmptyOneIs) {
    const QString vinculado = "Não é possível excluir este registro pois ele está vinculado a outros "
                              "lançamentos no Banco de Dados.";
    // payment 1 holds sale row 205 and order row 304: the foreign keys refuse, nothing changes
    exec("UPDATE TBL_COMISSAOVEND SET CHUSUARIO = 1 WHERE CODIGO = 1");
    auto* f = editor(1);
    // The prompts are expected in this order: the confirmation, answered with yes, and then the
    // refusal raised when the delete fails.
    prompter.expect("Confirma a exclusão?", "Sim");
    prompter.expect(vinculado);
    f->acExcluirExecute();
    // The record and both ties are checked, since a delete that stopped halfway could have
    // released rows and kept the payment.
    EXPECT_EQ(rows("select count(*) from TBL_COMISSAOVEND where CODIGO = 1"), QStringList{"1"});
    EXPECT_EQ(tied(CommissionSource::vendVendas(), 1), QStringList{"205"});
    EXPECT_EQ(tied(CommissionSource::vendOS(), 1), QStringList{"304"});
    f->close();
    // once released, it goes
    auto* g = editor(1);
    // Each call releases the rows of one page only, so both are needed before the foreign keys let
    // the payment go.
    g->excluirTodos(g->vendas);
    g->excluirTodos(g->os);
    EXPECT_EQ(somas(1), QStringList{"0|0|0|0|0"});
    prompter.expect("Confirma a exclusão?", "Sim");
    g->acExcluirExecute();
    EXPECT_EQ(rows("select count(*) from TBL_COMISSAOVEND where CODIGO = 1"), QStringList{"0"});
    g->close();
}

// Drives the percentages dialog from the contact editor. The dialog changes the contact's record
// while it is in edit, so what it sets reaches TBL_CLIENTE only when the contact itself is saved.
class CvConfigTest : public CmCommissionTest {
protected:
    void SetUp() override {
        CmCommissionTest::SetUp();
        setRights(2, "X", "X", "X", "X");
        FormRegistry::add<TFCadCliente>();
        FormRegistry::add<TFCadConfigComissaoVend>(0);
    }
    TFCadCliente* contato(int codigo) {
        return open<TFCadCliente>([codigo](TFCadCliente& f) {
            f.Cod_Registro = codigo;
            // No list window stands behind the editor here, so it navigates on its own dataset.
            f.Qry_Navegacao = &f.qryTabela;
        });
    }
    // Opens the dialog with "Config. Comissão", types `texto` into each percentage and presses Enter.
    void configura(TFCadCliente* f, const QString& texto) {
        ModalScript script;
        script.then([texto](QDialog* w) {
            auto* d = qobject_cast<TFCadConfigComissaoVend*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), "Comissão e Descontos para Vendedores");
            // One edit for each column that percentuais reads: three commissions and three maximum
            // discounts.
            ASSERT_EQ(d->edits.size(), 6);
            for (ui::DbCurrencyEdit* e : d->edits) {
                e->setFocus();
                // Selecting the old value makes the typed text replace it instead of being added
                // to it.
                e->selectAll();
                QTest::keyClicks(e, texto);
            }
            // Enter in the last edit closes the dialog, which lets the click below return.
            QTest::keyClick(d->edits.last(), Qt::Key_Return);
        });
        QTest::mouseClick(f->sbconfigcomissaovend, Qt::LeftButton);
    }
    QStringList percentuais(int codigo) {
        return rows(QString("select PORC_COMISSAOVEND_PROD_OS, PORC_COMISSAOVEND_SERV_OS, "
                            "PORC_COMISSAOVEND_PROD_VENDA, DESCMAX_VEND_PROD_OS, DESCMAX_VEND_SERV_OS, "
                            "DESCMAX_VEND_PROD_VENDA from TBL_CLIENTE where CODIGO = %1")
                        .arg(codigo));
    }
};

TEST_F(CvConfigTest, ThePercentagesAreKeptOnlyWhenTheContactIsSaved) {
    auto* f = contato(611);
    ASSERT_TRUE(f->sbconfigcomissaovend->isVisible());
    ASSERT_TRUE(f->sbconfigcomissaovend->isEnabled());
    configura(f, "7,5x");
    EXPECT_EQ(f->qryTabela.FieldByName("DESCMAX_VEND_PROD_VENDA").AsMoney().toString(2), "7,50")
        << "the key filter drops the letter; the value is the contact's, in edit";
    // the contact editor cancels: nothing stored
    f->acCancelarExecute();
    // Cancelling the contact drops all six values. The first three are the old ones, and the three
    // empty places are discounts that were never set.
    EXPECT_EQ(percentuais(611), QStringList{"2|4|3|||"}) << "the defaults stored before";
    // The button works again after the cancel and starts a new edit, which this time is saved.
    configura(f, "12,25");
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(percentuais(611), QStringList{"12,25|12,25|12,25|12,25|12,25|12,25"});
    f->close();
    // a contact that is not a salesperson never shows the button, whatever it holds
    exec("UPDATE TBL_CLIENTE SET PORC_COMISSAOVEND_PROD_OS = 5 WHERE CODIGO = 601");
    auto* g = contato(601);
    EXPECT_FALSE(g->sbconfigcomissaovend->isVisible());
    g->close();
}

// At the limits of what the windows take (a sale and an order's parts and services of 9.999.999,99 each,
// commissions of 99,99 %) the salesperson's statement keeps every total and commission whole in its box
// (the layout check every preview passes).
TEST_F(CvVendPaymentTest, AtTheirLimitsThePrintKeepsItsTotalsWhole) {
    exec("UPDATE TBL_ITENS_VENDA SET VL_UNIT = 9999999.99 WHERE CHVENDA = 21");
    exec("UPDATE TBL_PECA SET PRECO = 9999999.99 WHERE CHOS = 1");
    exec("UPDATE TBL_SERVICO SET PRECO = 9999999.99 WHERE CHOS = 1");
    exec("UPDATE TBL_VENDEDORES_VENDA SET PERC_COMISSAO = 99.99 WHERE CODIGO = 201");
    exec("UPDATE TBL_VENDEDORES_OS SET PERC_COMISSAO_PROD = 99.99, PERC_COMISSAO_SERV = 99.99 WHERE CODIGO = "
         "301");
    // Row 204 shares sale 21 but is not tied to payment 2, so only the commission of 201 counts
    // for the sale.
    exec("UPDATE TBL_VENDEDORES_VENDA SET CHCOMISSAOVEND = 2 WHERE CODIGO = 201");
    exec("UPDATE TBL_VENDEDORES_OS SET CHCOMISSAOVEND = 2 WHERE CODIGO = 301");
    auto* f = editor(2);
    const auto pages = printed(f->sbImprimir);
    ASSERT_TRUE(pages);
    QStringList textos;
    for (const TextAt& t : allTexts(*pages))
        textos << t.text;
    // 99,99 % of 9999999,99 is 9998999,99 after rounding. Parts and services together make
    // 19997999,98, and the sale brings the total to 29996999,97. A total cut off by its box would
    // not match the whole text.
    for (const QString& t : {"9999999,99", "99,99", "9998999,99", "19997999,98", "29996999,97"})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString() << "\n" << textos.join(" | ").toStdString();
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(report::PageRenderer::image(pages->page(0), 110)
                    .save(QString(VELK_BINARY_DIR "/test-artifacts/") + "comissao_vendedor_limites.png"));
    f->close();
}

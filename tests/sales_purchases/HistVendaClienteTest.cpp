/*
 * Tests the window that lists the products a contact bought, with the stored procedure HIST_VENDA
 * replaced by fixed rows. Each test alters the procedure first and opens the window afterwards,
 * because the window's query reads from it. openLocked() opens the window for a given contact and
 * works it from a modal script, while the menu test opens it without a contact and searches for
 * one by name. In both, shown() turns the query's rows into short texts that can be compared or
 * counted.
 */
#include "DbGrid.h"
#include "FiltroU.h"
#include "GeralU.h"
#include "LtHistVendaClienteU.h"
#include "ModalScript.h"
#include "RegistraVendasU.h"
#include "SaleFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

namespace {

// The products history of a contact over a fixed procedure.
class HistVendaClienteTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        setRights(196, "X", "X", "X", "X");
        Registra_Vendas();
    }
    // Fixed rows for contact 1 over the whole history: sales and orders, one row without an origin, two
    // lines of one sale, and numbers that sort as text on one day.
    void fixtureProcedure() {
        // Another contact or date range exits without a row, so getting rows also proves which
        // arguments the window passes. Output values last from one SUSPEND to the next: the FILTRO
        // row changes the product alone and keeps sale 7 and its date. The amounts are set once
        // and agree with each other: 2 x 10.25 = 20.50, less 0.50 is 20.00, plus 1, 2 and 3 is
        // 26.00.
        exec("ALTER PROCEDURE HIST_VENDA (COD_CLI INTEGER, DT_INICIAL DATE, DT_FINAL DATE) RETURNS (ORIGEM "
             "VARCHAR(6), NUM_VENDA_OS VARCHAR(10), DATA_VENDA DATE, CLIENTE VARCHAR(100), PRODUTO "
             "VARCHAR(80), QTD NUMERIC(15,2), PR_UNIT NUMERIC(15,2), RVLSEM_DESC NUMERIC(15,2), RVL_DESC "
             "NUMERIC(15,2), RVLCOM_DESC NUMERIC(15,2), RVL_FRETE NUMERIC(15,2), RVL_SEGURO NUMERIC(15,2), "
             "RVL_OUTRASDESPESAS NUMERIC(15,2), RVLTOTAL NUMERIC(15,2)) AS BEGIN "
             "IF (COD_CLI <> 1 OR DT_INICIAL <> '1899-12-30' OR DT_FINAL <> '2050-12-30') THEN EXIT; "
             "CLIENTE = 'MARIA SOUZA'; QTD = 2; PR_UNIT = 10.25; RVLSEM_DESC = 20.5; RVL_DESC = 0.5; "
             "RVLCOM_DESC = 20; RVL_FRETE = 1; RVL_SEGURO = 2; RVL_OUTRASDESPESAS = 3; RVLTOTAL = 26; "
             "ORIGEM = 'VENDA'; NUM_VENDA_OS = '7'; DATA_VENDA = '2024-01-05'; PRODUTO = 'VELA'; SUSPEND; "
             "PRODUTO = 'FILTRO'; SUSPEND; "
             "ORIGEM = 'O.S.'; NUM_VENDA_OS = '9'; DATA_VENDA = '2024-03-01'; PRODUTO = 'OLEO'; SUSPEND; "
             "ORIGEM = ''; NUM_VENDA_OS = '8'; DATA_VENDA = '2024-04-01'; PRODUTO = 'X'; SUSPEND; "
             "ORIGEM = 'O.S.'; NUM_VENDA_OS = '10'; DATA_VENDA = '2024-01-05'; PRODUTO = 'CORREIA'; SUSPEND; "
             "END");
    }
    static QStringList shown(TFLtModelo* f) {
        QStringList out;
        // A query that was not opened gives the same empty list as one without rows; a test that
        // cares about the difference must ask Active() itself.
        if (!f->qryPrincipal.Active()) return out;
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
            out << f->qryPrincipal.FieldByName("ORIGEM").AsString() + " " +
                       f->qryPrincipal.FieldByName("NUM_VENDA_OS").AsString() + " " +
                       f->qryPrincipal.FieldByName("PRODUTO").AsString();
        return out;
    }
    // Opens the history as a sale line or the contact editor does and works it while it is shown.
    void openLocked(int codigo, const std::function<void(TFLtHistVendaCliente*)>& work) {
        // Cod_Cliente is set in the creation callback, so the contact is in place before Abre_Form
        // shows the window.
        TForm* w = FormRegistry::create("TFLtHistVendaCliente", nullptr,
                                        [codigo](TForm* f) { f->setProperty("Cod_Cliente", codigo); });
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(w, nullptr);
        ModalScript modal;
        // Queued before Abre_Form, since the step has to run while that call shows the window.
        // reject() then closes it and lets the call return.
        modal.then([&](QDialog* d) {
            work(static_cast<TFLtHistVendaCliente*>(d));
            d->reject();
        });
        Abre_Form(w, 2);
    }
};

} // namespace

TEST_F(HistVendaClienteTest, LockedContactShowsSalesAndOrdersNewestFirst) {
    fixtureProcedure();
    // The dates run from 1 March back to 5 January. Within 5 January number 10 stands before 7, as
    // text order has it, and FILTRO before VELA although the procedure returns VELA first. The row
    // of 1 April would lead the list if its blank origin did not hide it.
    const QStringList todas = {"O.S. 9 OLEO", "O.S. 10 CORREIA", "VENDA 7 FILTRO", "VENDA 7 VELA"};
    openLocked(1, [&](TFLtHistVendaCliente* f) {
        EXPECT_EQ(f->windowTitle(), QString("Histórico de Vendas (Produtos) por Cliente"));
        EXPECT_EQ(shown(f), todas) << "the row without origin hidden";
        EXPECT_EQ(f->edCliente->text(), QString("MARIA SOUZA"));
        EXPECT_TRUE(f->edCliente->isReadOnly());
        EXPECT_FALSE(f->spLocCliente->isEnabled());
        // isVisible() is also false for a child of a window that is not shown, so this check has a
        // meaning only here, while the dialog is open.
        for (QToolButton* b : {f->spIncluir, f->spEditar, f->spExcluir})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        QStringList titles;
        for (int c = 0; c < f->Grid1->queryModel()->columnCount(); ++c)
            titles << f->Grid1->queryModel()->title(c);
        EXPECT_EQ(titles, (QStringList{"Origem", "Número", "Data", "Nome Cliente", "Produto", "Qtd.",
                                       "Pr. Unit.", "Vl. S/Desc.", "Vl. Desc.", "Vl. C/Desc.", "Vl. Frete",
                                       "Vl. Seguro", "Vl. Outras Desp.", "Vl. Total"}));
        QStringList valores;
        // The amounts are equal in all the fixture's rows, so it does not matter on which row
        // shown() left the query. The display text has a decimal comma and two places: 0.5 becomes
        // "0,50".
        for (const char* c : {"PR_UNIT", "RVL_DESC", "RVL_OUTRASDESPESAS", "RVLTOTAL"})
            valores << f->qryPrincipal.FieldByName(c).DisplayText();
        EXPECT_EQ(valores, (QStringList{"10,25", "0,50", "3,00", "26,00"}));
    });
    // A key without a contact: empty name, no rows.
    openLocked(99, [](TFLtHistVendaCliente* f) {
        EXPECT_TRUE(f->edCliente->text().isEmpty());
        EXPECT_TRUE(shown(f).isEmpty());
    });
}

TEST_F(HistVendaClienteTest, FromTheMenuTheUserSearchesTheContact) {
    fixtureProcedure();
    showMainWindow();
    // Here the call hands back the open window, so the test works on it directly and needs no
    // script until the search opens a dialog.
    auto* f = static_cast<TFLtHistVendaCliente*>(Abre_Form("TFLtHistVendaCliente", 1, nullptr));
    ASSERT_NE(f, nullptr);
    // Lets pending events, the focus change among them, be delivered before the focus is checked.
    QApplication::processEvents();
    EXPECT_FALSE(f->qryPrincipal.Active()) << "nothing read before a contact is chosen";
    EXPECT_EQ(QApplication::focusWidget(), f->edCliente);

    // An empty name searches every contact; the user picks MARIA SOUZA.
    {
        // The braces end this script before the second search, which must bring a message and no
        // selection window.
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* pick = qobject_cast<TFFiltro*>(w);
            ASSERT_NE(pick, nullptr);
            EXPECT_EQ(pick->windowTitle(), Nome_Sistema_Curto + " - Clientes Selecionados");
            pick->DBGrid1->setFocus();
            // Walks down row by row as a user would. Eof() stops the walk if the contact is not
            // listed, and the name check after the search then fails.
            while (pick->qryFiltro.FieldByName("CLIENTE").AsString() != "MARIA SOUZA" &&
                   !pick->qryFiltro.Eof())
                QTest::keyClick(pick->DBGrid1, Qt::Key_Down);
            QTest::mouseClick(pick->spOk, Qt::LeftButton);
        });
        QTest::mouseClick(f->spLocCliente, Qt::LeftButton);
    }
    EXPECT_EQ(f->edCliente->text(), QString("MARIA SOUZA"));
    // Four of the procedure's five rows, since the one without an origin stays hidden here too.
    EXPECT_EQ(shown(f).size(), 4);

    // A name with a quote finds nothing: the focus back in the name, the rows as they were.
    f->edCliente->selectAll();
    // Typing replaces the selected name. The apostrophe would end a string literal early if the
    // name went into the SQL text as it stands.
    QTest::keyClicks(f->edCliente, "D'AVILA");
    prompter.expect("Nenhum registro localizado!!!");
    QTest::mouseClick(f->spLocCliente, Qt::LeftButton);
    // Asks the window for its own focus widget, which does not depend on the window being the
    // active one.
    EXPECT_EQ(f->focusWidget(), f->edCliente);
    EXPECT_EQ(shown(f).size(), 4);
}

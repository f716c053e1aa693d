/*
 * Exercises the service history form of a contact and, separately, the stored procedure it reads.
 * The two form tests first swap HIST_VENDA_SERVICO for fixed rows, so they check the form's own
 * filtering, ordering, captions and locking. The last test keeps the database's procedure and
 * queries it directly over inserted orders. The form is reached with the contact set beforehand or
 * from the menu through a search, and both ways must end on the same four rows.
 */
#include "DbGrid.h"
#include "FiltroU.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LtHistVendaServClienteU.h"
#include "ModalScript.h"
#include "OSFixture.h"

#include <QPushButton>
#include <QToolButton>

namespace {

// The history of a contact as the procedure gives it, on the order fixture (today 20/05/2024).
class HistVendaServClienteTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        // The screen number comes from the form's own Spec, so the rights follow it if the number
        // changes.
        setRights(TFLtHistVendaServCliente::Spec().screen, "X", "X", "X", "X");
        FormRegistry::add<TFLtHistVendaServCliente>();
    }
    // Replaces the procedure with fixed rows for contact 1 over the whole history: one without an
    // origin, two orders on one day whose numbers sort as text.
    void fixtureProcedure() {
        // Output parameters keep their values between SUSPENDs, so a row assigns only what differs
        // from the one before; ORIGEM must be set back to 'O.S.' after the row without origin.
        // Another contact or period exits with no rows, so the row checks also prove the
        // parameters the form passes.
        exec("ALTER PROCEDURE HIST_VENDA_SERVICO (COD_CLI INTEGER, DT_INICIAL DATE, DT_FINAL DATE) "
             "RETURNS (ORIGEM VARCHAR(6), NUM_VENDA_OS VARCHAR(10), DATA_VENDA DATE, CLIENTE VARCHAR(100), "
             "SERVICO VARCHAR(80), QTD NUMERIC(15,2), PR_UNIT NUMERIC(15,2), RVLSEM_DESC NUMERIC(15,2), "
             "RVL_DESC NUMERIC(15,2), RVLCOM_DESC NUMERIC(15,2), RVLTOTAL NUMERIC(15,2)) AS BEGIN "
             "IF (COD_CLI <> 1 OR DT_INICIAL <> '1899-12-30' OR DT_FINAL <> '2050-12-30') THEN EXIT; "
             "CLIENTE = 'MARIA SOUZA'; QTD = 1; PR_UNIT = 10.5; RVLSEM_DESC = 10.5; RVL_DESC = 0; "
             "RVLCOM_DESC = 10.5; RVLTOTAL = 10.5; "
             "ORIGEM = 'O.S.'; NUM_VENDA_OS = '7'; DATA_VENDA = '2024-01-05'; SERVICO = 'B'; SUSPEND; "
             "SERVICO = 'A'; SUSPEND; "
             "NUM_VENDA_OS = '9'; DATA_VENDA = '2024-03-01'; SERVICO = 'C'; SUSPEND; "
             "ORIGEM = ''; NUM_VENDA_OS = '8'; DATA_VENDA = '2024-04-01'; SERVICO = 'X'; SUSPEND; "
             "ORIGEM = 'O.S.'; NUM_VENDA_OS = '10'; DATA_VENDA = '2024-01-05'; SERVICO = 'A'; SUSPEND; END");
    }
    static QStringList shown(TFLtModelo* f) {
        QStringList out;
        // A query not yet open counts as no rows. The walk moves the form's own cursor and leaves
        // it at the end.
        if (!f->qryPrincipal.Active()) return out;
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
            out << f->qryPrincipal.FieldByName("NUM_VENDA_OS").AsString() + " " +
                       f->qryPrincipal.FieldByName("SERVICO").AsString();
        return out;
    }
    // Opens the history as the contact editor does and works it while it is shown.
    void openLocked(int codigo, const std::function<void(TFLtHistVendaServCliente*)>& work) {
        TForm* w = FormRegistry::create("TFLtHistVendaServCliente", nullptr,
                                        [codigo](TForm* f) { f->setProperty("Cod_Cliente", codigo); });
        ASSERT_NE(w, nullptr);
        ModalScript modal;
        // The script is armed before Abre_Form shows the dialog; reject closes it once the work is
        // done, so the call can return.
        modal.then([&](QDialog* d) {
            work(static_cast<TFLtHistVendaServCliente*>(d));
            d->reject();
        });
        Abre_Form(w, 2);
    }
};

} // namespace

TEST_F(HistVendaServClienteTest, LockedContactShowsItsRowsNewestFirst) {
    fixtureProcedure();
    openLocked(1, [](TFLtHistVendaServCliente* f) {
        EXPECT_EQ(f->windowTitle(), QString("Histórico de Vendas (Serviços) por Cliente"));
        // Date descending, then number as text, then service: 9 is from 01/03; on 05/01 "10"
        // precedes "7" because '1' sorts before '7', and A precedes B although the procedure gives
        // B first.
        EXPECT_EQ(shown(f), (QStringList{"9 C", "10 A", "7 A", "7 B"})) << "the row without origin hidden";
        EXPECT_EQ(f->edCliente->text(), QString("MARIA SOUZA"));
        EXPECT_TRUE(f->edCliente->isReadOnly());
        EXPECT_FALSE(f->spLocCliente->isEnabled());
        EXPECT_FALSE(f->spIncluir->isVisible());
        EXPECT_FALSE(f->spEditar->isVisible());
        EXPECT_FALSE(f->spExcluir->isVisible());
        QStringList titles;
        for (int c = 0; c < f->Grid1->queryModel()->columnCount(); ++c)
            titles << f->Grid1->queryModel()->title(c);
        EXPECT_EQ(titles, (QStringList{"Origem", "Número", "Data", "Cliente", "Serviço", "Qtd.", "Pr. Unit.",
                                       "Vl. S/Desc.", "Vl. Desc.", "Vl. C/Desc.", "Vl. Total"}));
        // All rows carry 10.5, so it does not matter where shown left the cursor.
        EXPECT_EQ(f->qryPrincipal.FieldByName("RVLTOTAL").DisplayText(), QString("10,50"));
    });
    // A key without a contact: empty name, no rows.
    openLocked(99, [](TFLtHistVendaServCliente* f) {
        EXPECT_TRUE(f->edCliente->text().isEmpty());
        EXPECT_TRUE(shown(f).isEmpty());
    });
}

TEST_F(HistVendaServClienteTest, FromTheMenuTheUserSearchesTheContact) {
    fixtureProcedure();
    showMainWindow();
    auto* f = static_cast<TFLtHistVendaServCliente*>(Abre_Form("TFLtHistVendaServCliente", 1, nullptr));
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(f->qryPrincipal.Active()) << "nothing read before a contact is chosen";
    EXPECT_EQ(QApplication::focusWidget(), f->edCliente);
    EXPECT_FALSE(f->edCliente->isReadOnly());

    // An empty name searches every contact; the user picks MARIA SOUZA from the list.
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* pick = qobject_cast<TFFiltro*>(w);
            ASSERT_NE(pick, nullptr);
            EXPECT_EQ(pick->windowTitle(), Nome_Sistema_Curto + " - Clientes Selecionados");
            EXPECT_GE(pick->qryFiltro.RecordCount(), 4);
            pick->DBGrid1->setFocus();
            // The arrow key moves the query along with the grid, so the name is read from the
            // query; Eof ends the walk if the name is absent.
            while (pick->qryFiltro.FieldByName("CLIENTE").AsString() != "MARIA SOUZA" &&
                   !pick->qryFiltro.Eof())
                QTest::keyClick(pick->DBGrid1, Qt::Key_Down);
            QTest::mouseClick(pick->spOk, Qt::LeftButton);
        });
        QTest::mouseClick(f->spLocCliente, Qt::LeftButton);
    }
    EXPECT_EQ(f->edCliente->text(), QString("MARIA SOUZA"));
    EXPECT_EQ(shown(f), (QStringList{"9 C", "10 A", "7 A", "7 B"}));

    // Nothing found: the focus back in the name, the list as it was.
    f->edCliente->selectAll();
    QTest::keyClicks(f->edCliente, "xavier");
    prompter.expect("Nenhum registro localizado!!!");
    QTest::mouseClick(f->spLocCliente, Qt::LeftButton);
    // Asks the form, not the application, so the answer does not depend on which window is active.
    EXPECT_EQ(f->focusWidget(), f->edCliente);
    EXPECT_EQ(shown(f).size(), 4);
}

TEST_F(HistVendaServClienteTest, ProcedureListsTheServiceLinesOfTheContactsOrders) {
    order(1, "DATAIN = '2024-05-10'");
    exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO, VL_DESC) VALUES (1, 1, 2, 40, 8)");
    order(2, "DATAIN = '2024-05-12', CANCELADA = 'S'");
    exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (2, 1, 1, 40)");
    order(3, "DATAIN = '2024-05-13', CHCLIENTE = 2, CHVEICULO = 2");
    exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (3, 1, 1, 40)");
    exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 25)");
    // Only order 1 may come out: order 2 is cancelled, order 3 belongs to another contact, and a
    // part line is no service. Its figures are 2 x 40 = 80 gross, less 8 = 72.
    EXPECT_EQ(rows("SELECT ORIGEM, NUM_VENDA_OS, DATA_VENDA, CLIENTE, SERVICO, QTD, PR_UNIT, RVLSEM_DESC, "
                   "RVL_DESC, RVLCOM_DESC, RVLTOTAL FROM HIST_VENDA_SERVICO(1, '1899-12-30', '2050-12-30')"),
              QStringList{"O.S.|1|10/05/2024|MARIA SOUZA|TROCA|2|40|80|8|72|72"});
    // Starting one day after order 1's entry empties the result, though orders 2 and 3 fall inside
    // the period.
    EXPECT_TRUE(rows("SELECT * FROM HIST_VENDA_SERVICO(1, '2024-05-11', '2050-12-30')").isEmpty());
}

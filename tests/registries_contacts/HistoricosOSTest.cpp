/*
 * Tests the two service-order histories, one by contact and one by vehicle, in which an entry
 * picked in a chooser box decides whose orders the grid lists. Both work through
 * ServiceOrderHistoryList, which gets its two actions from outside: the order editor is looked up
 * in FormRegistry as TFCadOS, and the deletion is a function installed with setExclusaoOS. The
 * tests start with neither in place, add them while a window is open and check that its buttons
 * follow.
 */
#include "CadModeloU.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "LtHistClienteU.h"
#include "LtHistVeiculoU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QToolButton>

namespace {

// Stands in for the service-order editor of another subsystem: records the order it was opened on.
class TFCadOSFalso : public TFCadModelo {
public:
    TFCadOSFalso() {
        setWindowTitle("Cadastro de OS");
        qryTabela.setSQL("select O.VLPECA, O.CODIGO from TBL_OS O\nwhere O.CODIGO = :cod");
        upTabela.setTable("TBL_OS", {"CODIGO"});
    }
};

} // namespace

// Two contacts named JOSE (1 and 2) with a vehicle each under one plate (10 and 11): orders 100 and 102 of
// contact 1 on vehicle 10, order 101 of contact 2 on vehicle 11.
class HistoricosOSTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        for (int screen : {50, 51, 4})
            setRights(screen, "X", "X", "X", "X");
        FormRegistry::add<TFLtHistCliente>();
        FormRegistry::add<TFLtHistVeiculo>();
        // ANA has no order here; the last test gives her one.
        for (const auto& [codigo, nome] :
             QList<std::pair<int, QString>>{{1, "JOSE"}, {2, "JOSE"}, {3, "ANA"}})
            exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
                         "VALUES (%1, '%2', "
                         "'%2', 1, 'F')")
                     .arg(codigo)
                     .arg(nome));
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, MODELO, CHCLIENTE) VALUES (10, 'ABC1234', 'GOL', 1)");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, MODELO, CHCLIENTE) VALUES (11, 'ABC1234', 'UNO', 2)");
        for (const auto& [os, cliente, veiculo] :
             QList<std::tuple<int, int, int>>{{100, 1, 10}, {101, 2, 11}, {102, 1, 10}})
            exec(QString(
                     "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) "
                     "VALUES (%1, %2, %3, 1, 'N', 'N', '2024-05-02')")
                     .arg(os)
                     .arg(cliente)
                     .arg(veiculo));
        showMainWindow();
    }
    void TearDown() override {
        // The installed deletion is static and outlives the test, while the one used below
        // captures a local list and the fixture itself. It is cleared here so that no later test
        // can call into objects that are gone.
        ServiceOrderHistoryList::setExclusaoOS({});
        RegistriesTest::TearDown();
    }
    // The class name comes from the meta-object, so one helper opens either history by the name it
    // is registered under.
    template <class T> T* openHistory() {
        auto* f = static_cast<T*>(Abre_Form(T::staticMetaObject.className(), 1, nullptr));
        EXPECT_NE(f, nullptr);
        QApplication::processEvents();
        return f;
    }
    // Picks the chooser's entry as a user does, by the keyboard.
    static void choose(ServiceOrderHistoryList* f, int index) {
        f->cbEscolha->setFocus();
        // Steps down one entry at a time and never up, so an index at or above the current one is
        // required to land on it. An index beyond the last entry would keep the loop running for
        // ever.
        while (f->cbEscolha->currentIndex() < index)
            QTest::keyClick(f->cbEscolha, Qt::Key_Down);
    }
    // Leaves the cursor past the last row, so callers that need a current order afterwards must
    // Locate it again.
    static QStringList orders(TFLtModelo* f) {
        QStringList out;
        if (!f->qryPrincipal.Active()) return out;
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
            out << f->qryPrincipal.FieldByName("CODIGO").AsString();
        return out;
    }
    static QStringList titles(TFLtModelo* f) {
        QStringList out;
        for (int c = 0; c < f->Grid1->queryModel()->columnCount(); ++c)
            out << f->Grid1->queryModel()->title(c);
        return out;
    }
};

TEST_F(HistoricosOSTest, SameNamedContactsAndSamePlatedVehiclesEachShowTheirOwnOrders) {
    auto* cliente = openHistory<TFLtHistCliente>();
    EXPECT_EQ(cliente->windowTitle(), QString("Histórico do Cliente"));
    EXPECT_EQ(QApplication::focusWidget(), cliente->cbEscolha);
    EXPECT_TRUE(orders(cliente).isEmpty());
    ASSERT_EQ(cliente->cbEscolha->count(), 3); // ANA, JOSE, JOSE
    choose(cliente, 1);
    const QStringList primeiro = orders(cliente);
    choose(cliente, 2);
    const QStringList segundo = orders(cliente);
    // The results are compared as a set because nothing fixes which JOSE comes first. If the
    // window filtered by name and not by code, both choices would list the same orders and the set
    // would shrink to one entry.
    EXPECT_EQ(QSet<QStringList>({primeiro, segundo}), QSet<QStringList>({{"102", "100"}, {"101"}}));
    EXPECT_EQ(titles(cliente), (QStringList{"Cód. O.S.", "Data Ent.", "Data Saída", "Nome Cliente",
                                            "Vl. Total Prod.", "Vl. Total Serv.", "Total O.S", "Pag."}));

    auto* veiculo = openHistory<TFLtHistVeiculo>();
    // Both vehicles carry plate ABC1234, yet each must keep an entry of its own.
    ASSERT_EQ(veiculo->cbEscolha->count(), 2);
    choose(veiculo, 0);
    const QStringList v1 = orders(veiculo);
    choose(veiculo, 1);
    EXPECT_EQ(QSet<QStringList>({v1, orders(veiculo)}), QSet<QStringList>({{"102", "100"}, {"101"}}));
    EXPECT_EQ(titles(veiculo).size(), 10);
}

TEST_F(HistoricosOSTest, GroupFSeesNoValueColumns) {
    // The login comes before the windows are opened, so that they build their columns for group F.
    // The contact history goes from eight columns to four, the vehicle history from ten to six.
    loginAs(1, 1, "F", "MECANICO");
    auto* cliente = openHistory<TFLtHistCliente>();
    EXPECT_EQ(titles(cliente), (QStringList{"Cód. O.S.", "Data Ent.", "Data Saída", "Nome Cliente"}));
    auto* veiculo = openHistory<TFLtHistVeiculo>();
    EXPECT_EQ(titles(veiculo),
              (QStringList{"Cód. O.S.", "Data Ent.", "Data Saída", "Placa", "Modelo", "Nome do Cliente"}));
}

TEST_F(HistoricosOSTest, EditOpensTheOrderEditorOnceRegisteredAndEnterInTheChooserOpensNothing) {
    auto* f = openHistory<TFLtHistCliente>();
    choose(f, 1);
    EXPECT_FALSE(f->spIncluir->isVisible());
    EXPECT_FALSE(f->spEditar->isEnabled());  // no order editor yet
    EXPECT_FALSE(f->spExcluir->isEnabled()); // no order deletion yet

    int opened = 0;
    QVariant codigo;
    // Registered while the history is already open: the edit button must become enabled without
    // reopening the window. The factory counts its calls, which tells whether a key press really
    // opened an editor.
    FormRegistry::add("TFCadOS", 4, [&opened] {
        ++opened;
        return static_cast<TForm*>(new TFCadOSFalso);
    });
    EXPECT_TRUE(f->spEditar->isEnabled());
    // Enter in the chooser is swallowed.
    f->cbEscolha->setFocus();
    QTest::keyClick(f->cbEscolha, Qt::Key_Return);
    EXPECT_EQ(opened, 0);

    const QString chosen = f->qryPrincipal.FieldByName("CODIGO").AsString();
    f->qryPrincipal.Locate("CODIGO", 100);
    ModalScript modal;
    modal.then([&](QDialog* w) {
        // Read inside the step because the editor exists just while it is shown; this is the order
        // the list asked it to open.
        codigo = w->property("Cod_Registro");
        // Another window changed the order meanwhile; the editor says it saved order 100.
        exec("UPDATE TBL_OS SET PAG = 'S' WHERE CODIGO = 100");
        // These two values imitate what an editor reports after saving: that something changed,
        // and the key of the saved row.
        Registro_Alterado = 1;
        w->setProperty("Chave_Salva", 100);
        w->reject();
    });
    f->Grid1->setFocus();
    // Unlike in the chooser, Enter in the grid opens the editor on the current order.
    QTest::keyClick(f->Grid1, Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(codigo.toInt(), 100);
    // Re-read for the same contact, standing on the saved order.
    EXPECT_EQ(orders(f), (QStringList{"102", "100"}));
    // Needed because orders() has just run the cursor to the end.
    f->qryPrincipal.Locate("CODIGO", 100);
    EXPECT_EQ(f->qryPrincipal.FieldByName("PAG").AsString(), QString("S"));
    (void)chosen;
}

TEST_F(HistoricosOSTest, DeleteRunsTheInstalledOrderDeletion) {
    auto* f = openHistory<TFLtHistVeiculo>();
    choose(f, 0);
    QList<int> deleted;
    ServiceOrderHistoryList::setExclusaoOS(
        [&deleted, this](TForm*, int codigo, const std::function<bool()>& pergunta) {
            if (!pergunta()) return;
            deleted << codigo;
            exec(QString("DELETE FROM TBL_OS WHERE CODIGO = %1").arg(codigo));
        });
    FormRegistry::add("TFCadOS", 4,
                      [] { return static_cast<TForm*>(new TFCadOSFalso); }); // refreshes the buttons
    ASSERT_TRUE(f->spExcluir->isEnabled());
    const int first = f->qryPrincipal.FieldByName("CODIGO").AsInteger();
    const QStringList before = orders(f);
    // orders() moved the cursor off the row, and the delete button acts on the current one.
    f->qryPrincipal.Locate("CODIGO", first);

    prompter.expect("Tem certeza que deseja excluir?", "Não");
    QTest::mouseClick(f->spExcluir, Qt::LeftButton);
    EXPECT_TRUE(deleted.isEmpty());

    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::mouseClick(f->spExcluir, Qt::LeftButton);
    EXPECT_EQ(deleted, QList<int>{first});
    // The expected list is derived from the one before, so the test holds whichever vehicle is
    // first in the chooser: 102 and 100 leave 100, while 101 leaves an empty list.
    QStringList after = before;
    after.removeAll(QString::number(first));
    EXPECT_EQ(orders(f), after);
}

TEST_F(HistoricosOSTest, UserFiltersKeepTheChosenContact) {
    auto* f = openHistory<TFLtHistCliente>();
    exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) "
         "VALUES (103, 3, 10, 1, 'N', 'N', '2024-05-02')");
    choose(f, 0); // ANA
    // the general filter's condition on the paid flag, as the filter bar runs it
    f->NovoWhere_SQL("O.PAG = 'N'");
    // All four orders have PAG set to N, so the condition alone would return 100 to 103. Getting
    // just 103 shows that it was added to the contact's own restriction and did not replace it.
    EXPECT_EQ(orders(f), (QStringList{"103"}));
}

/*
 * Checks the history list of a product in its two uses: opened for a given product, with the
 * search fields locked, and opened from the menu, where the user looks the product up by reference
 * or name. The fixture builds products, a customer, a vehicle, orders and their part lines, then a
 * main window whose MDI area receives the forms. The tests compare the order numbers listed,
 * newest first, with the lines stored for the product. Expected messages are queued before the key
 * or click that raises them.
 */
#include "DbGrid.h"
#include "GeralU.h"
#include "LtHistProdutoU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QToolButton>

// Orders of two products: VELA (8) in orders 1 (03/2024) and 2 (05/2024), VELA IRIDIO (9) in order 3; a
// line of product 8 in a cancelled order is left out by the procedure.
class LtHistProdutoTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        setRights(197, "X", "X", "X", "X");
        FormRegistry::add<TFLtHistProduto>();
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, PRECOCOMPRA, SITUACAO) "
             "VALUES (8, 'VELA', 'V-8', 1, 10, 'A')");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, PRECOCOMPRA, SITUACAO) "
             "VALUES (9, 'VELA IRIDIO', 'V-9', 1, 10, 'A')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (50, "
             "'JOSE', 'JOSE', 1, 'F')");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (60, 'ABC1234', 50)");
        // Order 4 is the cancelled one and has the latest date. If it were not left out, it would
        // head the history of product 8, so the checks on order notice it at once.
        for (const auto& [os, data, cancelada] :
             QList<std::tuple<int, QString, QString>>{{1, "2024-03-10", "N"},
                                                      {2, "2024-05-02", "N"},
                                                      {3, "2024-04-01", "N"},
                                                      {4, "2024-06-01", "S"}})
            exec(QString(
                     "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) "
                     "VALUES (%1, 50, 60, 1, 'N', '%2', '%3')")
                     .arg(os)
                     .arg(cancelada, data));
        // Each tuple is line, order and product: product 8 appears in orders 1, 2 and 4, product 9
        // in order 3 only.
        for (const auto& [linha, os, produto] :
             QList<std::tuple<int, int, int>>{{1, 1, 8}, {2, 2, 8}, {3, 3, 9}, {4, 4, 8}})
            exec(QString(
                     "INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, PRECO, QTD) VALUES (%1, %2, %3, 25, 2)")
                     .arg(linha)
                     .arg(os)
                     .arg(produto));
        mainWindow = std::make_unique<QMainWindow>();
        auto* area = new QMdiArea;
        mainWindow->setCentralWidget(area);
        mainWindow->resize(1024, 700);
        FormRegistry::setMdiArea(area);
        mainWindow->show();
        (void)QTest::qWaitForWindowExposed(mainWindow.get());
    }
    void TearDown() override {
        // The registry lets go of the area before the window is destroyed, because the window owns
        // its central widget and deletes it too; the registry would otherwise keep a dangling
        // pointer.
        RegistriesTest::TearDown();
        FormRegistry::setMdiArea(nullptr);
        mainWindow.reset();
    }
    // A query not yet open counts as an empty list, which is the state before a product is chosen.
    // The walk moves the list's current row to the end and does not restore it.
    static QStringList numeros(TFLtModelo* f) {
        QStringList out;
        if (!f->qryPrincipal.Active()) return out;
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
            out << f->qryPrincipal.FieldByName("ORIGEM").AsString() + " " +
                       f->qryPrincipal.FieldByName("NUMERO").AsString();
        return out;
    }
    std::unique_ptr<QMainWindow> mainWindow;
};

TEST_F(LtHistProdutoTest, OpenedFromTheEditorShowsTheProductLocked) {
    TForm* w =
        FormRegistry::create("TFLtHistProduto", nullptr, [](TForm* f) { f->setProperty("Cod_Produto", 8); });
    ASSERT_NE(w, nullptr);
    auto* f = static_cast<TFLtHistProduto*>(w);
    ModalScript modal;
    // Capturing by reference works because this step runs inside Abre_Form below, while the locals
    // are still alive; reject() at its end closes the dialog and lets that call return.
    modal.then([&](QDialog* d) {
        EXPECT_EQ(d, f);
        EXPECT_EQ(f->windowTitle(), QString("Histórico do Produto"));
        EXPECT_EQ(numeros(f), (QStringList{"O.S. 2", "O.S. 1"})); // newest first, no cancelled order
        EXPECT_EQ(f->edRef->text(), QString("V-8"));
        EXPECT_EQ(f->edNome->text(), QString("VELA"));
        EXPECT_TRUE(f->edRef->isReadOnly());
        EXPECT_TRUE(f->edNome->isReadOnly());
        EXPECT_FALSE(f->sbRef->isEnabled());
        EXPECT_FALSE(f->sbNome->isEnabled());
        EXPECT_FALSE(f->spIncluir->isVisible());
        EXPECT_FALSE(f->spEditar->isVisible());
        EXPECT_FALSE(f->spExcluir->isVisible());
        EXPECT_FALSE(f->pn_somatorio->isVisible());
        // Enter and Delete do nothing on the history.
        QTest::keyClick(f->Grid1, Qt::Key_Return);
        QTest::keyClick(f->Grid1, Qt::Key_Delete);
        // The same two orders must still be listed, and no message was queued in prompter, since
        // neither key is meant to raise one.
        EXPECT_EQ(numeros(f), (QStringList{"O.S. 2", "O.S. 1"}));
        f->reject();
    });
    Abre_Form(w, 2);
}

TEST_F(LtHistProdutoTest, FromTheMenuTheUserChoosesByReferenceOrName) {
    auto* f = static_cast<TFLtHistProduto*>(Abre_Form("TFLtHistProduto", 1, nullptr));
    ASSERT_NE(f, nullptr);
    // Pending events are handled first, so that the starting focus has settled before it is
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(numeros(f).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f->edRef);
    EXPECT_FALSE(f->edRef->isReadOnly());

    // A reference typed and left: one match, with the search's notice.
    QTest::keyClicks(f->edRef, "V-9");
    prompter.expect("Registro já selecionado");
    QTest::keyClick(f->edRef, Qt::Key_Tab);
    EXPECT_EQ(numeros(f), (QStringList{"O.S. 3"}));
    EXPECT_EQ(f->edNome->text(), QString("VELA IRIDIO"));
    EXPECT_EQ(f->edRef->text(), QString("V-9"));

    // A name without a match: the search's message, the focus back, the list as it was.
    f->edNome->setFocus();
    // The field still holds VELA IRIDIO, so its text is selected and the typing replaces it
    // instead of adding to it.
    f->edNome->selectAll();
    QTest::keyClicks(f->edNome, "PNEU");
    prompter.expect("Nenhum registro localizado!!!");
    QTest::keyClick(f->edNome, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->edNome);
    EXPECT_EQ(numeros(f), (QStringList{"O.S. 3"}));
    // The button searches the name as it stands.
    prompter.expect("Nenhum registro localizado!!!");
    // PNEU is still in the field after the failed search, so the button must raise the same
    // message once more.
    QTest::mouseClick(f->sbNome, Qt::LeftButton);
}

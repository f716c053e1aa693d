/*
 * Drives the windows that link a product with its suppliers or its brands, from either side of the
 * link. Each window has one lookup fixed to the record it was opened for and one free lookup for
 * the partner to add. The tests type and press shortcuts as a user would, then compare the grid,
 * the dataset and the stored rows. Expected prompts and scripts for modal windows are queued
 * before the action that raises them, because that action does not return until they are answered.
 * Repeated links must be refused with the row still being inserted.
 */
#include "CadClienteU.h"
#include "CadFornProdU.h"
#include "CadMarcaProdU.h"
#include "CadMarcaU.h"
#include "DbCurrencyEdit.h"
#include "DbGrid.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Rows are seeded with fixed codes, and the tests count on them: supplier 1 is already linked to
// products 1 and 2, and no brand is linked yet.
class VinculoProdTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        for (int screen : {1, 2, 202, 203})
            setRights(screen, "X", "X", "X", "X");
        for (const auto& [codigo, nome] :
             QList<std::pair<int, QString>>{{1, "FILTRO DE OLEO"}, {2, "PASTILHA"}})
            exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO) "
                         "VALUES (%1, '%2', 1, 10, 'A')")
                     .arg(codigo)
                     .arg(nome));
        // Each generator is moved to the highest code inserted by hand, so that a record created
        // by a window takes the next free one. Left behind, it would hand out a code already in
        // use.
        exec("SET GENERATOR COD_PRODUTO TO 2");
        // code, name, supplier; the last one is no supplier and never offered.
        for (const auto& [codigo, nome, forn] : QList<std::tuple<int, QString, QString>>{
                 {1, "AUTO PECAS", "S"}, {2, "DISTRIBUIDORA SUL", "S"}, {3, "DISTRIBUIDORA CLIENTE", "N"}})
            exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, "
                         "TP_CLIENTE, TP_FORNECEDOR) VALUES (%1, '%2', '%2', 2, 'J', 'N', '%3')")
                     .arg(codigo)
                     .arg(nome, forn));
        exec("SET GENERATOR COD_CLI TO 3");
        exec("INSERT INTO TBL_FORN_PROD (CODIGO, CHFORNECEDOR, CHPRODUTO, PRECO) VALUES (1, 1, 1, 12.5)");
        exec("INSERT INTO TBL_FORN_PROD (CODIGO, CHFORNECEDOR, CHPRODUTO, PRECO) VALUES (2, 1, 2, 30)");
        exec("SET GENERATOR COD_FORNPROD TO 2");
        exec("INSERT INTO TBL_MARCA (CODIGO, DESCRICAO) VALUES (1, 'BOSCH')");
        exec("SET GENERATOR COD_MARCA TO 1");
    }
    // The mode and the code of the fixed record are set before the window is shown, since open()
    // runs this step first. With modoProduto the code is a product's, otherwise the supplier's or
    // brand's, and the two flags are always opposite.
    template <class T> T* links(int vinculo, bool modoProduto) {
        return open<T>([&](T& f) {
            f.Cod_Vinculo = vinculo;
            f.Modo_Parceiro = !modoProduto;
            f.Modo_Produto = modoProduto;
        });
    }
    // Cells are read as displayed, so a price shows as "12,50" here while rows() gives the stored
    // value as "12,5".
    static QStringList gridRows(TFCadVinculoProd* f) {
        QStringList out;
        QAbstractItemModel* m = f->Grade->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join("|");
        }
        return out;
    }
    static QStringList titles(TFCadVinculoProd* f) {
        QStringList out;
        for (int c = 0; c < f->Grade->model()->columnCount(); ++c)
            out << f->Grade->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Types into the free edit and leaves it: a single match is taken silently.
    static void pick(TFCadVinculoProd* f, const QString& text, QWidget* next) {
        // The match is resolved when the edit loses the focus, so the text alone is not enough.
        // The next widget must be one that can take the focus.
        retype(f->livre()->edLookup, text);
        next->setFocus();
        QCoreApplication::processEvents();
    }
    // The shortcut is sent to the grid, whichever widget has the focus.
    static void save(TFCadVinculoProd* f) { ctrl(f->Grade, Qt::Key_S); }
};

TEST_F(VinculoProdTest, ProductSuppliersRefuseALinkedSupplierAndLocateTheSavedRow) {
    auto* f = links<TFCadFornProd>(1, true);
    EXPECT_EQ(f->windowTitle(), "Cadastro de Fornecedores do Produto");
    EXPECT_EQ(f->lbGrade->text(), "Relação Fornecedores do Produto");
    EXPECT_EQ(titles(f), (QStringList{"Produto", "Fornecedor", "Preço"}));
    EXPECT_EQ(gridRows(f), QStringList{"FILTRO DE OLEO|AUTO PECAS|12,50"});
    // The product is fixed and locked; the supplier is the free edit.
    EXPECT_EQ(f->edProduto->edLookup->text(), "FILTRO DE OLEO");
    EXPECT_TRUE(f->edProduto->edLookup->isReadOnly());
    EXPECT_EQ(f->edProduto->edLookup->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(f->edProduto->sbPesquisa->isEnabled());
    EXPECT_EQ(f->focusWidget(), f->edParceiro->edLookup);

    // A new row takes over the fixed product by itself, and the focus goes to the supplier, the
    // only side left to choose.
    ctrl(f->Grade, Qt::Key_N);
    EXPECT_EQ(f->qryTabela.FieldByName("CHPRODUTO").AsInteger(), 1);
    EXPECT_EQ(f->edProduto->edLookup->text(), "FILTRO DE OLEO");
    EXPECT_EQ(f->focusWidget(), f->edParceiro->edLookup);
    pick(f, "AUTO", f->edPreco);
    EXPECT_EQ(f->qryTabela.FieldByName("CHFORNECEDOR").AsInteger(), 1);
    prompter.expect("Fornecedor já cadastrado!");
    save(f);
    // The refused row stays open with its values, so the test goes on to correct the supplier in
    // place instead of starting a new one.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    // Pending events are run first so that a focus change queued by the refusal has taken effect.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->focusWidget(), f->edParceiro->edLookup);

    // Only suppliers are searched: one "DISTRIB" is no supplier.
    pick(f, "DISTRIB", f->edPreco);
    // Two names begin with the text, but only code 2 is marked as a supplier, which leaves the
    // single match that pick() needs.
    EXPECT_EQ(f->qryTabela.FieldByName("CHFORNECEDOR").AsInteger(), 2);
    retype(f->edPreco, "15,75");
    save(f);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    // The saved row gets code 3, the one after the generator's 2. The link to product 2 is in the
    // table but not in this product's grid.
    EXPECT_EQ(rows("select CODIGO, CHFORNECEDOR, CHPRODUTO, PRECO from TBL_FORN_PROD order by CODIGO"),
              (QStringList{"1|1|1|12,5", "2|1|2|30", "3|2|1|15,75"}));
    EXPECT_EQ(gridRows(f),
              (QStringList{"FILTRO DE OLEO|AUTO PECAS|12,50", "FILTRO DE OLEO|DISTRIBUIDORA SUL|15,75"}));
    // After saving, the dataset must stand on the new row and not on the first, otherwise the edit
    // that follows would change the wrong link.
    EXPECT_EQ(f->qryTabela.FieldByName("CODIGO").AsInteger(), 3);
    EXPECT_EQ(scalar("select count(*) from TBL_HIST_CADASTRO").toInt(), 0);

    // "Limpa o campo" clears the text only: the saved row keeps its supplier.
    ctrl(f->Grade, Qt::Key_E);
    QTest::mouseClick(f->edParceiro->sbLimpa, Qt::LeftButton);
    EXPECT_TRUE(f->edParceiro->edLookup->text().isEmpty());
    save(f);
    // The save writes the supplier the row still had, and the lookup shows its name again.
    EXPECT_EQ(scalar("select CHFORNECEDOR from TBL_FORN_PROD where CODIGO = 3").toInt(), 2);
    EXPECT_EQ(f->edParceiro->edLookup->text(), "DISTRIBUIDORA SUL");
}

TEST_F(VinculoProdTest, SupplierProductsCaptionsRequiredKeysAndANewProductIncluded) {
    // The windows are registered here because the lookup's include button has to open the product
    // editor by itself.
    FormRegistry::add<TFCadProdutos>();
    FormRegistry::add<TFCadFornProd>();
    auto* f = links<TFCadFornProd>(1, false);
    EXPECT_EQ(f->windowTitle(), "Cadastro de Produtos de Fornecedores");
    EXPECT_EQ(f->lbGrade->text(), "Relação de Produtos do Fornecedor");
    EXPECT_EQ(gridRows(f), (QStringList{"FILTRO DE OLEO|AUTO PECAS|12,50", "PASTILHA|AUTO PECAS|30,00"}));
    EXPECT_EQ(f->edParceiro->edLookup->text(), "AUTO PECAS");
    EXPECT_TRUE(f->edParceiro->edLookup->isReadOnly());

    ctrl(f->Grade, Qt::Key_N);
    // Seen from the supplier, the product is the free side and is still empty, so the save must be
    // refused.
    prompter.expect("O campo \"CHPRODUTO\" é de preenchimento obrigatório!");
    save(f);

    // A product created through the include button joins the row; its editor cannot come back here.
    ModalScript modal;
    // The script runs inside the modal loop started by the click below, so it has to be queued
    // first and must close the editor itself for the click to return.
    modal.then([this](QDialog* w) {
        auto* p = qobject_cast<TFCadProdutos*>(w);
        ASSERT_NE(p, nullptr);
        // Focus events reach only the active window, and the unit lookup needs them to take its
        // match. For the same reason the links window is made active again after the editor
        // closes.
        QApplication::setActiveWindow(p);
        EXPECT_FALSE(p->btnFornecedor->isEnabled());
        EXPECT_FALSE(p->findChild<QWidget*>("PanelBtn1")->isVisible());
        retype(p->edNome, "DISCO DE FREIO");
        retype(p->edUnidade->edLookup, "UNID");
        p->edPrecoCompra->setFocus();
        retype(p->edPrecoCompra, "80");
        ctrl(p->edNome, Qt::Key_S);
        p->CloseForm();
    });
    QTest::mouseClick(f->edProduto->sbNovo, Qt::LeftButton);
    QApplication::setActiveWindow(f);
    const int novo = scalar("select CODIGO from TBL_PRODUTO where NOME = 'DISCO DE FREIO'").toInt();
    // Codes 1 and 2 are the seeded products, so a larger one proves that the editor stored a new
    // record.
    ASSERT_GT(novo, 2);
    // The include button puts the new code into the open row and moves on to the price, so only
    // the price is left to type.
    EXPECT_EQ(f->qryTabela.FieldByName("CHPRODUTO").AsInteger(), novo);
    EXPECT_EQ(f->edProduto->edLookup->text(), "DISCO DE FREIO");
    EXPECT_EQ(f->focusWidget(), f->edPreco);
    retype(f->edPreco, "95");
    save(f);
    EXPECT_EQ(rows(QString("select CHFORNECEDOR, PRECO from TBL_FORN_PROD where CHPRODUTO = %1").arg(novo)),
              QStringList{"1|95"});

    ctrl(f->Grade, Qt::Key_N);
    // PASTILHA is product 2, which supplier 1 already offers. The duplicate check therefore has to
    // work from this side too.
    pick(f, "PASTI", f->edPreco);
    prompter.expect("Produto já cadastrado!");
    save(f);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
}

TEST_F(VinculoProdTest, BrandLinksAcceptBrandlessRowsAndRefuseARepeatedBrand) {
    FormRegistry::add<TFCadMarca>();
    auto* f = links<TFCadMarcaProd>(2, true);
    EXPECT_EQ(f->windowTitle(), "Cadastro de Marcas do Produto");
    EXPECT_EQ(f->lbGrade->text(), "Relação Marcas do Produto");
    EXPECT_EQ(titles(f), (QStringList{"Marca", "Produto"}));
    // Brand links have no price, so the tests below leave the lookup by focusing the grid instead.
    EXPECT_EQ(f->edPreco, nullptr);
    // Two rows without a brand are both accepted.
    for (int i = 0; i < 2; ++i) {
        // The brand may stay empty, and empty brands do not count as duplicates of each other. The
        // query shows them as 0 through coalesce.
        ctrl(f->Grade, Qt::Key_N);
        save(f);
    }
    EXPECT_EQ(rows("select coalesce(CHMARCA, 0), CHPRODUTO from TBL_MARCA_PROD order by CODIGO"),
              (QStringList{"0|2", "0|2"}));

    // The brand editor opened from here cannot open the links again.
    ctrl(f->Grade, Qt::Key_N);
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* m = qobject_cast<TFCadMarca*>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->btnProdutos->isEnabled());
        m->CloseForm();
    });
    // The answer is queued along with the script, as closing the editor asks about saving while
    // the key press is still being handled.
    prompter.expect("Deseja Salvar as alterações?", "Não");
    QTest::keyClick(f->edParceiro->edLookup, Qt::Key_Insert);
    QApplication::setActiveWindow(f);
    // The first BOSCH link is saved. The same choice in a second new row must be refused, although
    // the brandless rows were allowed to repeat.
    pick(f, "BOS", f->Grade);
    save(f);
    ctrl(f->Grade, Qt::Key_N);
    pick(f, "BOS", f->Grade);
    prompter.expect("Marca já cadastrada!");
    save(f);
    EXPECT_EQ(rows("select CHMARCA from TBL_MARCA_PROD where CHMARCA is not null"), QStringList{"1"});
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    // Two brandless rows and one for BOSCH. The refused row is still in insert state and not in
    // the table.
    EXPECT_EQ(scalar("select count(*) from TBL_MARCA_PROD").toInt(), 3);
}

TEST_F(VinculoProdTest, ContactAndBrandEditorsOpenTheirLinksFixed) {
    FormRegistry::add<TFCadFornProd>();
    FormRegistry::add<TFCadMarcaProd>();
    exec("INSERT INTO TBL_MARCA_PROD (CODIGO, CHMARCA, CHPRODUTO) VALUES (1, 1, 2)");
    // The values are copied out while the window is open and compared after both have closed.
    struct Seen {
        QString caption, fixed;
        QStringList rows;
    };
    QList<Seen> seen;
    ModalScript modal;
    // One script serves both windows through their common base. They are consumed in order, so
    // seen[0] comes from the contact and seen[1] from the brand.
    for (int i = 0; i < 2; ++i)
        modal.then([&seen](QDialog* w) {
            auto* l = qobject_cast<TFCadVinculoProd*>(w);
            ASSERT_NE(l, nullptr);
            seen << Seen{l->windowTitle(), l->fixo()->edLookup->text(), gridRows(l)};
            l->CloseForm();
        });
    auto* c = open<TFCadCliente>([](TFCadCliente& e) { e.Cod_Registro = 1; });
    // Contact 1 is marked as a supplier, and the button to its products has to be visible before
    // it can be clicked.
    ASSERT_TRUE(c->sbProdutos->isVisible());
    QTest::mouseClick(c->sbProdutos, Qt::LeftButton);
    auto* m = open<TFCadMarca>([](TFCadMarca& e) { e.Cod_Registro = 1; });
    QTest::mouseClick(m->btnProdutos, Qt::LeftButton);
    // A fatal check, because the lines below index the list and would read past its end if a
    // window had not opened.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].caption, "Cadastro de Produtos de Fornecedores");
    EXPECT_EQ(seen[0].fixed, "AUTO PECAS");
    EXPECT_EQ(seen[0].rows, (QStringList{"FILTRO DE OLEO|AUTO PECAS|12,50", "PASTILHA|AUTO PECAS|30,00"}));
    EXPECT_EQ(seen[1].caption, "Cadastro de Produtos da Marca");
    EXPECT_EQ(seen[1].fixed, "BOSCH");
    // The brand comes first in this grid, while the supplier's grid above starts with the product.
    EXPECT_EQ(seen[1].rows, QStringList{"BOSCH|PASTILHA"});
}

} // namespace

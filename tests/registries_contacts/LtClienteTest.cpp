/*
 * Checks the contact list, one form that serves several kinds of contact. The global Tipo_Contato
 * is set before the form is created and decides its title and its rows, so openList() does both in
 * that order. The tests cover which rows each kind shows, a new contact added from the list, the
 * report button that follows the form registry, and the columns of the grid.
 */
#include "CadCategoriaU.h"
#include "CadClienteU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "LtClienteU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>
#include <QToolButton>

class LtClienteTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        FormRegistry::add<TFCadCliente>();
        FormRegistry::add<TFLtCliente>();
        // Rights for the forms the tests open; without a right for its number a form could be
        // refused.
        setRights(1, "X", "X", "X", "X");
        setRights(2, "X", "X", "X", "X");
        // code, name, customer, supplier
        for (const auto& [codigo, nome, cli, forn] : QList<std::tuple<int, QString, QString, QString>>{
                 {1, "SO CLIENTE", "S", "N"}, {2, "SO FORNECEDOR", "N", "S"}, {3, "OS DOIS", "S", "S"}})
            exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, "
                         "TP_CLIENTE, TP_FORNECEDOR) VALUES (%1, '%2', '%2', 1, 'J', '%3', '%4')")
                     .arg(codigo)
                     .arg(nome, cli, forn));
        // The rows above were inserted with their codes written out, which leaves the generator
        // behind. Set to 3, it gives 4 to the next contact, as the test of the editor expects.
        exec("SET GENERATOR COD_CLI TO 3");
        showMainWindow();
    }
    void TearDown() override {
        // The kind is global and would otherwise be carried over to whatever runs next.
        Tipo_Contato.clear();
        RegistriesTest::TearDown();
    }
    TFLtCliente* openList(const QString& tipo) {
        Tipo_Contato = tipo; // as the menu entry sets it
        auto* f = createForm<TFLtCliente>(nullptr);
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }
    // Leaves the query past its last row. A test that cares about the current row has to read it
    // before calling this.
    static QStringList codes(TFLtModelo* f) {
        QStringList out;
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
            out << f->qryPrincipal.FieldByName("CODIGO").AsString();
        return out;
    }
    ScopedValue<QString> savedTipo{Tipo_Contato};
};

// The contact that is both customer and supplier (3) must turn up under either kind. No row is
// marked as an employee, so that list is empty, and the empty kind sets no condition and shows all
// three.
TEST_F(LtClienteTest, EachKindListsItsContactsNewestFirst) {
    struct Case {
        QString tipo;
        QString caption;
        QStringList codes;
    };
    for (const Case& c : QList<Case>{{"FORNECEDOR", "Listagem de Fornecedores", {"3", "2"}},
                                     {"CLIENTE", "Listagem de Clientes", {"3", "1"}},
                                     {"FUNCIONARIO", "Listagem de Mecânicos", {}},
                                     {"", "Listagem de Contatos (Geral) Todos", {"3", "2", "1"}}}) {
        SCOPED_TRACE(c.tipo.toStdString());
        TFLtCliente* f = openList(c.tipo);
        EXPECT_EQ(f->windowTitle(), c.caption);
        EXPECT_EQ(codes(f), c.codes);
        // The list is closed before the next kind is opened, so that each round starts with a list
        // of its own.
        delete f;
    }
}

// The list takes over its kind when it opens. Changing the global afterwards must alter neither
// the mark a new contact starts with nor the title and rows after saving.
TEST_F(LtClienteTest, ListKeepsItsKindAndPresetsItInItsEditor) {
    TFLtCliente* f = openList("FORNECEDOR");
    Tipo_Contato = "VENDEDOR"; // another menu entry afterwards
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* e = qobject_cast<TFCadCliente*>(w);
        ASSERT_NE(e, nullptr);
        QApplication::setActiveWindow(e);
        // The supplier mark comes from the list's own kind; had the editor read the global again,
        // the seller mark would be "S" instead.
        EXPECT_EQ(e->qryTabela.FieldByName("TP_FORNECEDOR").AsString(), QString("S"));
        EXPECT_EQ(e->qryTabela.FieldByName("TP_VENDEDOR").AsString(), QString("N"));
        QTest::keyClicks(e->edNome, "AUTOPECAS");
        e->edFantasia->setFocus();
        QTest::keyClicks(e->edFantasia, "AUTOPECAS");
        e->lkCategoria->edLookup->setFocus();
        QTest::keyClicks(e->lkCategoria->edLookup, "FORN");
        // Leaves the lookup field before saving, so that the category typed there is completed
        // first.
        e->edContato->setFocus();
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    EXPECT_EQ(f->windowTitle(), QString("Listagem de Fornecedores"));
    // Has to be read before codes(), which moves the cursor.
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 4); // stands on the saved row
    EXPECT_EQ(codes(f), (QStringList{"4", "3", "2"}));
}

namespace {
// Stands in for the contact listing of another subsystem.
class TFRelListContatoFalso : public TForm {
public:
    TFRelListContatoFalso() { setWindowTitle("Listagem de Contatos"); }
};
} // namespace

TEST_F(LtClienteTest, ReportButtonOpensTheContactListingOnceItIsRegistered) {
    TFLtCliente* f = openList("CLIENTE");
    EXPECT_TRUE(f->spImprime->isVisible());
    EXPECT_FALSE(f->spImprime->isEnabled()); // nothing registered under the name yet
    // A click on the disabled button must do nothing; no dialog is scripted for it.
    QTest::mouseClick(f->spImprime, Qt::LeftButton);

    setRights(96, "X", "X", "X", "X");
    const auto semRelatorio = FormRegistry::save();
    int created = 0;
    // The factory counts its calls, which shows that registering creates no form and that one
    // click creates just one.
    FormRegistry::add("TFRelListContato", 96, [&created] {
        ++created;
        return static_cast<TForm*>(new TFRelListContatoFalso);
    });
    EXPECT_TRUE(f->spImprime->isEnabled()); // the open list follows the registration
    QString shown;
    ModalScript modal;
    modal.then([&shown](QDialog* w) {
        shown = w->windowTitle();
        // Closes the dialog; the click that opened it can't return before that.
        w->reject();
    });
    QTest::mouseClick(f->spImprime, Qt::LeftButton);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(shown, QString("Listagem de Contatos"));

    FormRegistry::restore(semRelatorio);
    EXPECT_FALSE(f->spImprime->isEnabled());
}

TEST_F(LtClienteTest, TheGridShowsItsColumnsInOrderWithTheirTitles) {
    TFLtCliente* f = openList("");
    const QAbstractItemModel* m = f->Grid1->model();
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!f->Grid1->isColumnHidden(c)) titles << m->headerData(c, Qt::Horizontal).toString();
    // Compares the columns that aren't hidden, in the model's order, so a hidden column that
    // became visible would fail here as well.
    EXPECT_EQ(titles, (QStringList{"Código",
                                   "Dt. Cadastro",
                                   "Nome",
                                   "Nome Fantasia",
                                   "CPF",
                                   "CNPJ",
                                   "Fone",
                                   "Cliente",
                                   "Comprador",
                                   "Diretor",
                                   "Fornecedor",
                                   "Funcionário",
                                   "Gerente",
                                   "Parceiro",
                                   "Representante",
                                   "Transportadora",
                                   "Vendedor",
                                   "Fone-2",
                                   "Fone Contato",
                                   "e-mail",
                                   "Site",
                                   "Categoria",
                                   "Tipo de Preço de Venda"}));
    // A phone number fits its column.
    const QFontMetrics fm = f->Grid1->fontMetrics();
    // The title is compared in full, so "Fone-2" and "Fone Contato" aren't measured. The width
    // must exceed that of the sample number in the grid's own font, whatever font the platform
    // supplies.
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == "Fone")
            EXPECT_GT(f->Grid1->columnWidth(c), fm.horizontalAdvance("(11) 3333-4444"));
    delete f;
}

/*
 * Exercises the list of purchases and its printed report from the window down to the rows. The
 * base fixture writes four purchases and offers helpers that read the grid as the user sees it;
 * its tests cover order, selections, row colours, the editor round trip, deletion and the buttons
 * that open other windows. A second fixture runs the report's statement directly against the
 * database, and a third works the report dialog and reads the pages of its preview. Both build on
 * the same purchases, so a change to those amounts or dates shifts expected values in all three.
 */
#include "ChoiceInput.h"
#include "CompraFixture.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "ImpCompraU.h"
#include "LtCompraU.h"
#include "PreviewU.h"
#include "PurchaseDeletion.h"
#include "RadioChoice.h"
#include "RealWorkshop.h"
#include "RelCompraU.h"
#include "ReportPages.h"
#include "WindowInput.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The last question of a deletion, asked after those about the movement and the items.
const QString kTemCerteza = "Tem certeza que deseja excluir?";

// Another subsystem's list.
class TFLtCompraAReceber : public TForm {
    Q_OBJECT
public:
    // Q_OBJECT in a source file needs the moc output included at the end of that file; without it
    // the meta-object code of this class is not linked.
    TFLtCompraAReceber() { setWindowTitle("Compras À Pagar"); }
};

} // namespace

// Purchases of May 2024: 1 paid, AUTOPECAS SUL DISTRIBUIDORA DE PECAS LTDA, value 100, total 100; 2 unpaid,
// DISTRIBUIDORA NORTE, value 50 with an IPI of 80, total 130; 3 with no payment state, AUTOPECAS SUL
// DISTRIBUIDORA DE PECAS LTDA, 70 less a discount of 25: value and total 45; 4 a goods entry (never listed).
// The suppliers are contacts of category 2.
class CompraListaTest : public CompraTest {
protected:
    void SetUp() override {
        CompraTest::SetUp();
        workshop::writeCompany();
        // Abre_Form is given the form's name as text, so the class has to be registered before
        // list() is called.
        FormRegistry::add<TFLtCompra>();
        // real-length names
        exec("UPDATE TBL_CLIENTE SET NOME = 'AUTOPECAS SUL DISTRIBUIDORA DE PECAS LTDA', NOME_FANTASIA = "
             "'AUTOPECAS SUL DISTRIBUIDORA DE PECAS LTDA' WHERE CODIGO = 10");
        FormRegistry::add<TFRelCompra>(TFRelCompra::kScreen);
        // Full rights on both screens are the starting point; the deletion test takes them away
        // again one step at a time.
        setRights(27, "X", "X", "X", "X");
        setRights(TFRelCompra::kScreen, "X", "X", "X", "X");
        exec("UPDATE TBL_CLIENTE SET CH_COD_CATEG = 2 WHERE CODIGO IN (10, 11)");
        // Moves the sequence past the keys 1 to 5 that the tests write by hand, so a generated key
        // cannot collide with them.
        exec("ALTER SEQUENCE COD_COMPRA RESTART WITH 100");
        purchase(1, "PAG = 'S', DATA = '2024-05-01'");
        line(1, 1, 1, "1", "100");
        // The IPI is added to the note but not to the value: 50 + 80 = 130. This purchase
        // therefore tells the two amounts apart wherever they are compared or printed.
        purchase(2, "CHFORNECEDOR = 11, DATA = '2024-05-02', VALOR_IPI = 80");
        line(2, 2, 1, "1", "50");
        purchase(3, "PAG = NULL, DATA = '2024-05-03'");
        line(3, 3, 1, "1", "70", "VL_DESC = 25");
        purchase(4, "TIPO_COMPRA_NFENTRADA = 'N', DATA = '2024-05-03'");
        line(4, 4, 1, "1", "10");
        showMainWindow();
    }

    // Opens the list as the program does, by form name, and lets pending events run so that the
    // grid is ready to be read.
    TFLtCompra* list() {
        auto* f = static_cast<TFLtCompra*>(Abre_Form("TFLtCompra", 1, nullptr));
        EXPECT_NE(f, nullptr);
        QCoreApplication::processEvents();
        return f;
    }
    static QAbstractItemModel* grid(TFLtModelo* f) { return f->Grid1->model(); }
    // Column 0 of the model holds the purchase key; the result keeps the order shown on the
    // screen.
    static QList<int> codes(TFLtModelo* f) {
        QList<int> out;
        for (int r = 0; r < grid(f)->rowCount(); ++r)
            out << grid(f)->data(grid(f)->index(r, 0)).toInt();
        return out;
    }
    // Hidden columns are skipped. Callers use a position in this list as a model column, which is
    // right only while no hidden column stands before the one they look for.
    static QStringList titles(TFLtModelo* f) {
        QStringList out;
        for (int c = 0; c < grid(f)->columnCount(); ++c)
            if (!f->Grid1->isColumnHidden(c)) out << grid(f)->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Gives -1 for a purchase that is not listed, and the index built from it is then invalid.
    static int row(TFLtModelo* f, int codigo) { return int(codes(f).indexOf(codigo)); }
    // A real click on the cell's centre, so the selection changes the way it does for a user.
    // visualRect gives viewport coordinates, hence the click on the viewport and not on the grid.
    static void pick(TFLtModelo* f, int codigo) {
        const QModelIndex i = grid(f)->index(row(f, codigo), 1);
        QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, {}, f->Grid1->visualRect(i).center());
    }
    // Background and text colour of one cell, joined as "#ffffff/#ff0000".
    static QString colours(TFLtModelo* f, int codigo) {
        const QModelIndex i = grid(f)->index(row(f, codigo), 3);
        return i.data(Qt::BackgroundRole).value<QColor>().name() + "/" +
               i.data(Qt::ForegroundRole).value<QColor>().name();
    }
    // Finds the option by its caption. A caption that matches none is reported as a failure, or
    // the test would go on with the former selection.
    static void select(TFLtModelo* f, const QString& legenda) {
        for (QRadioButton* r : f->rbSeleciona)
            if (r->text() == legenda) return QTest::mouseClick(r, Qt::LeftButton);
        ADD_FAILURE() << "no option " << legenda.toStdString();
    }
    // Purchase 1 gets a movement group with an item; every row its deletion may touch.
    void dependents() {
        // The link runs both ways: the purchase points to movement 100, and the movement names
        // purchase 1 as its origin.
        exec("UPDATE TBL_COMPRA SET CHCOD_MOVIMENTO = 100 WHERE CODIGO = 1");
        exec("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, CH_COD_CONTATO, "
             "CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM) VALUES (100, 100, 1, 'D', 10, 2, 3, 1)");
        exec("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (1, "
             "100, "
             "15, 100)");
    }
    // One text for each table a deletion may touch, including the EXCLUSAO marks. Equal snapshots
    // mean that no row was removed, unlinked or marked.
    QStringList snapshot() {
        QStringList all;
        for (const char* sql : {"select CODIGO, CHCOD_MOVIMENTO, PAG from TBL_COMPRA order by 1",
                                "select CODIGO, CHCOMPRA from TBL_ITENS_COMPRA order by 1",
                                "select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1",
                                "select COD_ITENS_MOV, EXCLUSAO from TBL_ITENS_MOV order by 1"})
            all << rows(sql).join(";");
        return all;
    }
};

TEST_F(CompraListaTest, PurchasesOnlyNewestFirstAndTheThreeSelections) {
    auto* f = list();
    EXPECT_EQ(f->windowTitle(), "Listagem - Compras (Entrada Estoque)");
    EXPECT_EQ(titles(f),
              (QStringList{"Código", "Num. N.F.", "Data", "Fornecedor", "Cond. Pag.", "Total Compra"}));
    // Purchase 4 has the same date as purchase 3 but is a goods entry, so it does not appear.
    EXPECT_EQ(codes(f), (QList<int>{3, 2, 1}));
    const int total = int(titles(f).indexOf("Total Compra"));
    EXPECT_EQ(grid(f)->index(row(f, 2), total).data().toString(), "130,00");
    EXPECT_EQ(grid(f)->index(row(f, 1), int(titles(f).indexOf("Fornecedor"))).data().toString(),
              "AUTOPECAS SUL DISTRIBUIDORA DE PECAS LTDA");
    ASSERT_EQ(f->rbSeleciona.size(), 3);
    // The list opens with no option checked, and shows the same purchases as "Todas".
    for (QRadioButton* r : f->rbSeleciona)
        EXPECT_FALSE(r->isChecked()) << r->text().toStdString();

    // Purchase 3 has no payment state and counts as unpaid, so it stands beside 2 under "Não
    // Pagas".
    const struct {
        const char* legenda;
        QList<int> codigos;
    } cases[] = {{"Pagas", {1}}, {"Não Pagas", {3, 2}}, {"Todas", {3, 2, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legenda);
        select(f, QString::fromUtf8(c.legenda));
        EXPECT_EQ(codes(f), c.codigos);
        EXPECT_EQ(f->cbCampo->currentText(), "Todos");
    }

    // A supplier's name searched under "Não Pagas" keeps to purchases.
    select(f, "Não Pagas");
    const int fornecedor = f->cbCampo->findText("Fornecedor");
    // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the user,
    // so the signal is emitted by hand.
    f->cbCampo->setCurrentIndex(fornecedor);
    emit f->cbCampo->activated(fornecedor);
    f->edValorString->setText("AUTO");
    QTest::mouseClick(f->sbExecutar, Qt::LeftButton);
    // Purchases 1 and 3 share the supplier that starts with "AUTO", but 1 is paid. Only 3 meets
    // both the search and the selection.
    EXPECT_EQ(codes(f), QList<int>{3});

    QTest::mouseClick(f->sbLegenda, Qt::LeftButton);
    QStringList legendas;
    for (QLabel* l : f->lbAmostras)
        legendas << l->text();
    EXPECT_EQ(legendas, (QStringList{"Compra Paga", "Compra Não Paga"}));
}

TEST_F(CompraListaTest, RowColoursFollowThePaymentAndTheSelectedRowIsFilled) {
    const QString cinza = TFLtModelo::Cor3DClara().name();
    // Paid is blue on grey and unpaid red on white; an empty state counts as unpaid. Selecting a
    // row turns its text colour into the fill and the text white.
    const struct {
        const char* pag;
        bool selecionada;
        QString esperado;
    } cases[] = {{"S", false, cinza + "/#0000ff"},
                 {"N", false, "#ffffff/#ff0000"},
                 {"", false, "#ffffff/#ff0000"},
                 {"S", true, "#0000ff/#ffffff"},
                 {"N", true, "#ff0000/#ffffff"}};
    for (const auto& c : cases) {
        const auto cores = TFLtCompra::Cores_Linha(c.pag, c.selecionada);
        EXPECT_EQ(cores.background.name() + "/" + cores.text.name(), c.esperado) << c.pag << c.selecionada;
    }
    auto* f = list();
    // Purchase 3 is the first row and is already selected when the list opens, hence white on red.
    EXPECT_EQ(colours(f, 3), "#ff0000/#ffffff");
    EXPECT_EQ(colours(f, 1), cinza + "/#0000ff");
    pick(f, 1);
    EXPECT_EQ(colours(f, 1), "#0000ff/#ffffff");
    // The grid's highlight takes the colour of the selected row, blue here because purchase 1 is
    // paid.
    EXPECT_EQ(f->Grid1->palette().color(QPalette::Highlight), QColor(Qt::blue));
    EXPECT_EQ(colours(f, 3), "#ffffff/#ff0000");
}

TEST_F(CompraListaTest, ANewPurchaseIsOnTopAndSelectedAndAnUntouchedEditorLeavesTheList) {
    auto* f = list();
    pick(f, 2);
    {
        // The inner block ends this script before the one for the second dialog is created.
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* c = qobject_cast<TFCadCompra*>(w);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->codigoCompra(), 2);
            w->close();
        });
        // another workstation renames the supplier meanwhile: an untouched editor re-reads nothing
        exec("UPDATE TBL_CLIENTE SET NOME = 'DISTRIBUIDORA RENOMEADA' WHERE CODIGO = 11");
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    const int fornecedor = int(titles(f).indexOf("Fornecedor"));
    // The name was changed in the database before the editor opened, so the old one still on
    // screen shows that closing an untouched editor did not read the list again.
    EXPECT_EQ(grid(f)->index(row(f, 2), fornecedor).data().toString(), "DISTRIBUIDORA NORTE");

    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* c = qobject_cast<TFCadCompra*>(w);
        ASSERT_NE(c, nullptr);
        // The include button opens the editor on a new record, not on the selected purchase 2.
        EXPECT_EQ(c->qryTabela.State(), db::DataSetState::Insert);
        QApplication::setActiveWindow(c);
        chooseNature(c);
        typeAndLeave(c->edFornecedor, "AUTO", c->edNumNF);
        typeAndLeave(c->edCondPag, "30 DIAS", c->edNumNF);
        typeAndLeave(c->edVendedor, "BRUNO", c->edNumNF);
        save(c);
        w->close();
    });
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    // The new key is the highest one, since the sequence was moved to 100 while the written keys
    // end at 4.
    const int novo = scalar("select max(CODIGO) from TBL_COMPRA").toInt();
    ASSERT_GT(novo, 4);
    EXPECT_EQ(codes(f).first(), novo);
    // The list's own dataset has to stand on the new purchase too, not just show it in the first
    // row.
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), novo);
    // After a saved purchase the list is read again, which finally brings the renamed supplier to
    // the untouched purchase 2.
    EXPECT_EQ(grid(f)->index(row(f, 2), fornecedor).data().toString(), "DISTRIBUIDORA RENOMEADA");
}

TEST_F(CompraListaTest, DeletionChecksFirstAsksEverythingThenWritesAllOrNothing) {
    dependents();
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('TESTE_RECUSA_COMPRA', 'S')");
    exec("CREATE EXCEPTION E_TESTE_COMPRA 'COMPRA PRESA PELO TESTE'");
    // The trigger refuses to delete a purchase while the TBL_CONFIG row exists. Removing that row
    // later switches it off without touching the trigger.
    exec("CREATE TRIGGER T_TESTE_COMPRA FOR TBL_COMPRA BEFORE DELETE AS BEGIN IF (EXISTS(SELECT 1 FROM "
         "TBL_CONFIG WHERE ITEM_CONFIG = 'TESTE_RECUSA_COMPRA')) THEN EXCEPTION E_TESTE_COMPRA; END");
    auto* f = list();
    pick(f, 1);
    const QStringList before = snapshot();
    // The order of the questions is part of what is tested; the prompts are scripted in this
    // sequence.
    const QStringList questions = {PurchaseDeletion::kMovimento, PurchaseDeletion::kItens, kTemCerteza};
    // Round 0 answers "Não" to the first question, round 1 "Sim" and then "Não", round 2 refuses
    // at the last one. In round 3 every answer is "Sim" and the database itself refuses the
    // deletion.
    for (int no = 0; no <= questions.size(); ++no) {
        SCOPED_TRACE(no);
        for (int q = 0; q < questions.size() && q <= no; ++q)
            prompter.expect(questions[q], q == no ? "Não" : "Sim");
        if (no == questions.size()) prompter.expect("COMPRA PRESA PELO TESTE");
        QTest::keyClick(f->Grid1, Qt::Key_Delete);
        // Nothing pending means that each scripted question was really asked before the deletion
        // stopped.
        EXPECT_EQ(prompter.pending(), 0);
        // In round 3 this shows that the failed delete took with it whatever else was written:
        // items, marks and links are as before.
        EXPECT_EQ(snapshot(), before);
    }
    exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'TESTE_RECUSA_COMPRA'");
    for (const QString& q : questions)
        prompter.expect(q, "Sim");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_COMPRA where CHCOMPRA = 1").toInt(), 0);
    // The purchase's own lines are really deleted, while the movement and its item stay in their
    // tables and are only marked with EXCLUSAO = 'S'.
    EXPECT_EQ(rows("select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO"), QStringList{"100|S"});
    EXPECT_EQ(rows("select COD_ITENS_MOV, EXCLUSAO from TBL_ITENS_MOV"), QStringList{"1|S"});
    EXPECT_EQ(codes(f), (QList<int>{3, 2}));

    // without the delete right, or as group "F": told before any question
    setRights(27, "X", "X", "X", "");
    // The list is opened anew after each change of rights or login, so that it starts under the
    // new ones.
    delete f;
    f = list();
    // The refusal is the only prompt scripted, with no answer prepared for a deletion question.
    prompter.expect("Usuário sem acesso de \"Exclusão\" nesta tela!");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    delete f;
    // group "F" refused even with the delete right on the screen
    setRights(27, "X", "X", "X", "X");
    loginAs(1, 1, "F", "FUNCIONARIO");
    f = list();
    prompter.expect("Usuário sem acesso a essa opção!");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(codes(f), (QList<int>{3, 2}));
}

TEST_F(CompraListaTest, ImprimeOpensTheReportAndComprasAPagarWaitsForItsList) {
    auto* f = list();
    EXPECT_TRUE(f->spImprime->isVisible());
    // The button stays disabled as long as no form is registered under the name it opens.
    EXPECT_FALSE(f->SpOsareceber->isEnabled());
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            EXPECT_NE(qobject_cast<TFRelCompra*>(w), nullptr);
            EXPECT_EQ(w->windowTitle(), "Listagem de Compras");
            w->close();
        });
        QTest::mouseClick(f->spImprime, Qt::LeftButton);
    }
    // Registered by name with a factory; the cast makes the lambda return the base pointer. The
    // button becomes enabled on the list already open, without reopening it.
    FormRegistry::add("TFLtCompraAReceber", 0, [] { return static_cast<TForm*>(new TFLtCompraAReceber); });
    ASSERT_TRUE(f->SpOsareceber->isEnabled());
    QTest::mouseClick(f->SpOsareceber, Qt::LeftButton);
    EXPECT_NE(FormRegistry::findLive("TFLtCompraAReceber"), nullptr);
}

// ---- the report ----

// The built statement over the purchases above and purchase 5 of D'AVILA on 01/06/2024, note "NF-0",
// value 60,50.
class HigieneCompraQueryTest : public CompraListaTest {
protected:
    void SetUp() override {
        CompraListaTest::SetUp();
        // The doubled quotes are SQL's way to write one apostrophe, so the stored name is D'AVILA.
        // It would break a statement that pasted names into its text.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_FORNECEDOR) "
             "VALUES (12, 'D''AVILA', 'D''AVILA', 2, 'J', 'S')");
        purchase(5, "CHFORNECEDOR = 12, DATA = '2024-06-01', NUM_NF = 'NF-0'");
        line(5, 5, 1, "1", "60.5");
    }
    // Runs the built statement and returns one column of its rows, the key unless another is
    // named.
    QStringList built(const PurchaseListingQuery::Choices& c, const char* coluna = "CODIGO") {
        return builtRows(Modulo->Conect, PurchaseListingQuery::build(c), coluna);
    }
};

TEST_F(HigieneCompraQueryTest, TheBuiltStatementSelectsBySupplierPeriodAndValueNeverAGoodsEntry) {
    using C = PurchaseListingQuery::Choices;
    // Starts from the default choices and applies one change, so a case shows only what differs
    // from the plain listing.
    auto with = [](auto change) {
        C c;
        change(c);
        return c;
    };
    const auto m = [](const char* t) { return db::Money::fromStoredText(t).value(); };
    const struct {
        const char* nome;
        C c;
        QStringList codigos;
    } casos[] = {
        {"all purchases by code", {}, {"1", "2", "3", "5"}},
        {"a name with a quote", with([](C& c) { c.fornecedor = "D'AVILA"; }), {"5"}},
        {"a supplier of two",
         with([](C& c) { c.fornecedor = "AUTOPECAS SUL DISTRIBUIDORA DE PECAS LTDA"; }),
         {"1", "3"}},
        {"May",
         with([](C& c) {
             c.periodo = OrderReportQuery::Period{QDate(2024, 5, 1), QDate(2024, 5, 31)};
         }),
         {"1", "2", "3"}},
        {"the day of a goods entry",
         with([](C& c) {
             // Both ends of a period count: a period of a single day still finds purchase 3, while
             // goods entry 4 of that day stays out.
             c.periodo = OrderReportQuery::Period{QDate(2024, 5, 3), QDate(2024, 5, 3)};
         }),
         {"3"}},
        // values 100; 50 (its note 130); 70 less 25; 60,50
        {"above",
         with([&](C& c) {
             // The comparison uses the value, not the note total: purchase 2 is worth 50 and falls
             // below 60,50 although its note is 130. Purchase 3 counts as 70 - 25 = 45.
             c.valor = PurchaseListingQuery::Valor{">", m("60,5")};
         }),
         {"1"}},
        {"equal",
         with([&](C& c) {
             c.valor = PurchaseListingQuery::Valor{"=", m("60,5")};
         }),
         {"5"}},
        {"below",
         with([&](C& c) {
             c.valor = PurchaseListingQuery::Valor{"<", m("60,5")};
         }),
         {"2", "3"}},
        {"supplier and value",
         with([&](C& c) {
             c.fornecedor = "AUTOPECAS SUL DISTRIBUIDORA DE PECAS LTDA";
             c.valor = PurchaseListingQuery::Valor{"<", m("60,5")};
         }),
         {"3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(built(c.c), c.codigos);
        EXPECT_FALSE(PurchaseListingQuery::build(c.c).sql.contains("AVILA")) << "names are parameters";
    }
    // A comparison sign outside the accepted ones is refused with an exception instead of reaching
    // the statement.
    EXPECT_THROW(PurchaseListingQuery::build(with([](C& c) {
                     c.valor = PurchaseListingQuery::Valor{"; drop", {}};
                 })),
                 std::invalid_argument);

    // Each sort key, both ways, told by the column it sorts on.
    expectEachOrderBothWays(
        Modulo->Conect,
        [&](int chave, bool desc) {
            // Key 1 sorts by value, 45, 50, 60,50 and 100, which gives purchases 3, 2, 5, 1. Key 3
            // is compared by supplier name and not by code, because purchases 1 and 3 have the
            // same supplier and their order between themselves is open.
            return PurchaseListingQuery::build(with([&](C& c) { c.ordem = {chave, desc}; }));
        },
        {{0, "CODIGO", {"1", "2", "3", "5"}},
         {1, "CODIGO", {"3", "2", "5", "1"}},
         {2, "NUM_NF", {"NF-0", "NF-1", "NF-2", "NF-3"}},
         {3,
          "FORNECEDOR",
          {"AUTOPECAS SUL DISTRIBUIDORA DE PECAS LTDA", "AUTOPECAS SUL DISTRIBUIDORA DE PECAS LTDA",
           "D'AVILA", "DISTRIBUIDORA NORTE"}},
         {4, "CODIGO", {"1", "2", "3", "5"}}});
}

// Works the report dialog from its choices to the preview. Each run yields the rows of the query
// and the printed pages, so selection and print can be compared.
class RelCompraTest : public CompraListaTest {
protected:
    // The dialog has to open without being refused, which the rights given in SetUp allow. The
    // tests that call this delete it themselves.
    TFRelCompra* dialog() {
        auto* f = input::showForm<TFRelCompra>();
        EXPECT_FALSE(f->Refused());
        return f;
    }
    static void choose(RadioChoice* rg, int index) { input::choose(rg, index); }
    static void typeInto(QLineEdit* e, const QString& text) {
        e->setFocus();
        input::retype(e, text);
    }
    // The shared pointer keeps the pages readable after the preview window is gone.
    struct Shown {
        std::shared_ptr<const report::PageList> pages;
        QStringList rows;
    };
    // Confirms the dialog and collects the result while the preview is open, because the query is
    // closed afterwards. The handler fills s by reference, which works because it runs inside the
    // click below.
    Shown ok(TFRelCompra* f) {
        Shown s;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            s.pages = p->pages();
            for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
                s.rows << f->qryPrincipal.FieldByName("CODIGO").AsString();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        // Deletes windows that were closed with deleteLater now; otherwise they would wait for an
        // event loop to take them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f->qryPrincipal.Active()) << "closed after the preview";
        return s;
    }
    // Returns the text printed right after a label, such as the "3" after "Total de Compras". For
    // a missing label it returns a marker naming it, so the failed comparison says what was
    // absent.
    static QString after(const report::PageList& pages, const QString& label) {
        const auto texts = allTexts(pages);
        for (size_t i = 0; i + 1 < texts.size(); ++i)
            if (texts[i].text == label) return texts[i + 1].text;
        return "<" + label + " not printed>";
    }
};

TEST_F(RelCompraTest, ValueOrderRunsOnValueLessDiscountWhileThePrintShowsTheNoteTotal) {
    auto* f = dialog();
    EXPECT_EQ(f->windowTitle(), "Listagem de Compras");
    EXPECT_EQ(ok(f).rows, (QStringList{"1", "2", "3"}));
    choose(f->rgOrdem, 1); // "VALOR TOTAL"
    Shown s = ok(f);
    // By value the order is 45, 50, 100. By note total it would be 45, 100, 130, that is 3, 1, 2.
    EXPECT_EQ(s.rows, (QStringList{"3", "2", "1"}));
    ASSERT_TRUE(s.pages);
    for (const char* t : {"Listagem de Compras", "Cód.", "N. Nota Fiscal", "Fornecedor", "Cond. Pag.", "Data",
                          "Valor", "130,00", "NF-2", "DISTRIBUIDORA NORTE"})
        EXPECT_FALSE(textsEqual(*s.pages, QString::fromUtf8(t)).empty()) << t;
    EXPECT_EQ(after(*s.pages, "Total de Compras"), "3");
    // The sum is taken over the note totals: 100 + 130 + 45 = 275.
    EXPECT_EQ(after(*s.pages, "Soma das Compras :"), "275,00");
    QTest::mouseClick(f->btnDesc, Qt::LeftButton);
    // Descending by value, 100, 50, 45. It only happens to look like the order by code.
    EXPECT_EQ(ok(f).rows, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ok(f).rows, (QStringList{"1", "2", "3"})) << "still descending";
    for (int ordem : {2, 3, 4}) {
        choose(f->rgOrdem, ordem);
        EXPECT_EQ(ok(f).rows.size(), 3) << ordem;
    }
    delete f;
}

TEST_F(RelCompraTest, SupplierValueAndPeriodChoicesAreBoundAndCheckedFirst) {
    exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_FORNECEDOR) "
         "VALUES "
         "(12, 'D''AVILA PECAS', 'D''AVILA', 2, 'J', 'S')");
    // This purchase gets no lines, so its value is zero; the search below 50 relies on that.
    purchase(5, "CHFORNECEDOR = 12, DATA = '2024-05-04'");
    auto* f = dialog();
    EXPECT_EQ(f->cbFornecedor->count(), 3) << "contacts of category 2";
    EXPECT_FALSE(f->cbFornecedor->isEnabled());
    EXPECT_FALSE(f->edprecovalor->isEnabled());

    choose(f->rgFornecedor, 1);
    // The combo lists the full name; the trade name of this supplier is just D'AVILA.
    f->cbFornecedor->setCurrentIndex(f->cbFornecedor->findText("D'AVILA PECAS"));
    EXPECT_EQ(ok(f).rows, QStringList{"5"});
    f->cbFornecedor->setCurrentIndex(f->cbFornecedor->findText("AUTOPECAS SUL DISTRIBUIDORA DE PECAS LTDA"));
    EXPECT_EQ(ok(f).rows, (QStringList{"1", "3"}));
    choose(f->rgFornecedor, 0);

    // the value less the final discount, typed with a decimal comma: 2 (value 50, total 130) is below,
    // 3 (70 less 25) too
    choose(f->rgValor, 1);
    EXPECT_EQ(f->focusWidget(), f->edprecovalor);
    typeInto(f->edprecovalor, "45,50");
    // 100 and 50 are above 45,50. Purchase 3, at 45, is not.
    EXPECT_EQ(ok(f).rows, (QStringList{"1", "2"}));
    choose(f->rgValor, 2);
    typeInto(f->edprecovalor, "45");
    EXPECT_EQ(ok(f).rows, QStringList{"3"});
    choose(f->rgValor, 3);
    typeInto(f->edprecovalor, "50");
    // The limit itself is left out: purchase 2 is worth exactly 50 and does not appear, while 3 at
    // 45 and 5 at zero do.
    EXPECT_EQ(ok(f).rows, (QStringList{"3", "5"}));
    // An emptied value is refused before the query is opened, so the dialog stays as it is and no
    // preview appears.
    f->edprecovalor->selectAll();
    QTest::keyClick(f->edprecovalor, Qt::Key_Backspace);
    prompter.expect("Valor inválido!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_FALSE(f->qryPrincipal.Active());
    choose(f->rgValor, 0);

    choose(f->rgPeriodo, 1);
    EXPECT_EQ(f->focusWidget(), f->edDataInicial);
    // Only the digits are typed, day, month and year: 03052024 is 3 May 2024.
    typeInto(f->edDataInicial, "03052024");
    typeInto(f->edDataFinal, "02052024");
    prompter.expect("Data inicial maior que data final!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // The refusal puts the focus back on the first date, the one to be corrected.
    EXPECT_EQ(f->focusWidget(), f->edDataInicial);
    EXPECT_FALSE(f->qryPrincipal.Active());
    typeInto(f->edDataInicial, "02052024");
    // The final date is still 2 May from the refused attempt, so the period is that single day.
    EXPECT_EQ(ok(f).rows, QStringList{"2"});

    // nothing in the period: a zero count and a zero sum
    typeInto(f->edDataInicial, "01062024");
    typeInto(f->edDataFinal, "30062024");
    const Shown s = ok(f);
    EXPECT_TRUE(s.rows.isEmpty());
    ASSERT_TRUE(s.pages);
    EXPECT_EQ(after(*s.pages, "Total de Compras"), "0");
    // The amount format prints no digit before the comma for zero, hence ",00" and not "0,00".
    EXPECT_EQ(after(*s.pages, "Soma das Compras :"), ",00");
    delete f;
}

#include "CompraListaTest.moc"

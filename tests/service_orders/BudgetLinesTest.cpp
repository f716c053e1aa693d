/*
 * Tests the part and service lines of a budget along every way they get in: the listing, the kit,
 * the line windows and direct posting on the page. Modal windows are driven by steps queued in a
 * ModalScript before the click or key that opens them, and used up in the order the windows open.
 * Messages are expected in prompter in the same way. Results are compared with the rows stored in
 * the database, while expectTotalsShown checks that the editor's totals agree with the stored
 * ones.
 */
#include "BudgetFixture.h"
#include "BudgetLinePage.h"
#include "BudgetLineRules.h"
#include "CadAuxPecaOrcU.h"
#include "CadAuxServOrcU.h"
#include "DbCurrencyEdit.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DocumentLineEditor.h"
#include "KitDestinoU.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "ScopedState.h"
#include "WindowInput.h"

#include <QLocale>
#include <QPushButton>
#include <QToolButton>

namespace {

// A picker that ticks `ticked` and closes with OK (Cancela when empty).
void pick(ModalScript& modal, const QStringList& ticked) {
    // The keys are captured by value because the step runs only when the dialog opens, after
    // pick() has returned. The choice reaches the program through the shared Lista_Selecionados,
    // where a key is entered once: {"1", "2", "1"} adds 1 and 2.
    modal.then([ticked](QDialog* w) {
        for (const QString& key : ticked)
            if (!Lista_Selecionados.contains(key)) Lista_Selecionados << key;
        if (ticked.isEmpty())
            w->reject();
        else
            w->accept();
    });
}

// The kit dialog until its window is driven here: it inserts kit `kitOfTest` into the destination.
int kitOfTest = 0;
class FakeKitDialog : public TForm {
public:
    // The kit goes in as soon as the dialog is shown, so the test's modal step has nothing left to
    // do but close it.
    void showEvent(QShowEvent* e) override {
        TForm::showEvent(e);
        EXPECT_EQ(property("Tipo_Documento").toString(), QString("OM"));
        // The caller hands over the destination as a dynamic property; without it there is nowhere
        // to insert and the dialog fails the test.
        auto* destino = property("Destino_Kit").value<KitTarget*>();
        ASSERT_NE(destino, nullptr);
        // The guard turns a refused line into a message for prompter, so no exception escapes
        // through Qt's event handling.
        TForm::runGuarded([&] { KitInsertion::insert(Modulo->Conect, kitOfTest, "OM", *destino); });
    }
};

} // namespace

// Budget 1 of customer 1 (wholesale, 10 % product discount) with products of retail and wholesale prices,
// a measured product and catalogue services.
class BudgetLinesTest : public BudgetTest {
protected:
    void SetUp() override {
        BudgetTest::SetUp();
        exec("UPDATE TBL_CLIENTE SET PERC_DESC_PRODUTO = 10 WHERE CODIGO = 1");
        // The prices are chosen to show rounding: 10 % of 12.35 is 1.235, which is stored as 1.24.
        // Retail and wholesale differ so that a test can tell which one was taken.
        exec("UPDATE TBL_PRODUTO SET PRECOVENDA = 20, PRECOATACADO = 12.35 WHERE CODIGO = 1");
        // Unit 2 has quantity 0 and unit 3 has quantity 2. A new line takes its default quantity
        // from here, so product 2 meets the zero rule and product 3 starts with 2.
        exec("INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA, QUANTIDADE) VALUES (2, 'METRO', 'M', 0)");
        exec("INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA, QUANTIDADE) VALUES (3, 'CAIXA', 'CX', 2)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, PRECOVENDA, PRECOATACADO) VALUES "
             "(2, 'CHAPA', 'C-2', 2, 7.5, 7)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, PRECOVENDA, PRECOATACADO) VALUES "
             "(3, 'PARAFUSO', 'P-3', 3, 0.5, 0.4)");
        // No WHERE clause, so product 1 from the base fixture is covered too; it must stay after
        // the inserts to reach products 2 and 3.
        exec("UPDATE TBL_PRODUTO SET SITUACAO = 'A'");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (2, 'ALINHAMENTO', "
             "'S-2', 'A', 55.5)");
        budget(1);
        // Empty forms stand in for the two pickers; pick() plays the user's choice by filling the
        // shared selection.
        FormRegistry::add("TFSelecProduto", 0, [] { return new TForm; });
        FormRegistry::add("TFSelecServico", 0, [] { return new TForm; });
    }
    // The kept totals of budget 1 against what the editor shows.
    void expectTotalsShown(TFCadOrcamento* f) {
        // The left side is the editor's open dataset, the right side a fresh read, so totals that
        // were stored but not refreshed on screen are noticed.
        for (const char* name : {"VLPECA", "VL_DESC_PECA", "VLTOTAL_PROD", "VLSERVICO", "VLTOTAL"})
            EXPECT_EQ(
                f->qryTabela.FieldByName(name).AsMoney(),
                db::Money::fromStoredText(
                    scalar(QString("select %1 from TBL_ORCAMENTO where CODIGO = 1").arg(name)).toString()))
                << name;
    }
    // Appends and posts a line as the line windows do, with the guard lifted.
    bool postLine(TFCadOrcamento* f, BudgetLinePage* page, const std::function<void(db::Query&)>& fill) {
        // Append is refused while this flag is set. It is set again before returning, so that
        // later steps of the test meet the guard as a user would.
        f->Bloqueia_Insercao_Itens = false;
        page->qryLinhas.Append();
        fill(page->qryLinhas);
        const bool posted = page->Grava();
        // A refused row would stay in Insert; cancelling brings the dataset back to Browse, ready
        // for the next call.
        if (!posted) page->qryLinhas.Cancel();
        f->Bloqueia_Insercao_Itens = true;
        return posted;
    }
};

TEST(BudgetLineRulesTest, ProductTextShowsTheMeasuresRoundedInTheLocale) {
    // The default locale belongs to the whole process, so it is put back even when the test ends
    // early, or later tests would format numbers differently.
    ScopeExit restore{[previous = QLocale()] { QLocale::setDefault(previous); }};
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto m = [](const char* v) { return QVariant::fromValue(*db::Money::fromStoredText(v)); };
    const struct {
        QVariantList medidas;
        QString expected;
    } cases[] = {{{m("1.235"), m("2"), m("3")}, "CHAPA 1,240 x 2,000 x 3,000 (M)"},
                 {{QVariant(), m("2"), QVariant()}, "CHAPA x 2,000 (M)"},
                 {{QVariant(), QVariant(), QVariant()}, "CHAPA"}};
    // Measures show three decimals but are rounded to two: 1.235 becomes 1,240. An empty measure
    // is left out, though a later one keeps its "x", and with no measures the unit goes too.
    for (const auto& c : cases)
        EXPECT_EQ(BudgetLineRules::produtoTexto("CHAPA", "M", c.medidas), c.expected);
    // Ten percent of 12.345 is 1.2345, which rounded once to the nearest cent would be 1.23. The
    // expected 1.24 comes out when the price is first rounded to 12.35 and the discount of 1.235
    // after that.
    EXPECT_EQ(BudgetLineRules::descontoListado(db::Money::fromInt(10), *db::Money::fromStoredText("12.345")),
              *db::Money::fromStoredText("1.24"));
}

TEST_F(BudgetLinesTest, ListingsAddEachItemOnceWithTheCustomersPriceAndDiscount) {
    TFCadOrcamento* f = openBudget(false, 1);
    // "A" selects the wholesale price, which is why the lines below carry 12.35 and 7.00 instead
    // of 20 and 7.50.
    EXPECT_EQ(f->Tipo_Preco, QString("A"));
    {
        ModalScript modal;
        pick(modal, {"1", "2", "1"});
        QTest::mouseClick(f->Pecas->sbListagem, Qt::LeftButton);
    }
    // The percentage is worked out again from the rounded discount: 1.24 / 12.35 is 10.04 %, not
    // the customer's 10 %. For product 2, 0.70 of 7.00 is exactly 10.00 %.
    EXPECT_EQ(
        rows("select CHPRODUTO, CAST(QTD AS VARCHAR(20)), CAST(PRECO AS VARCHAR(20)), CAST(PERC_DESC AS "
             "VARCHAR(20)), CAST(VL_DESC AS VARCHAR(20)) from TBL_PECA_OR order by CODIGO"),
        (QStringList{"1|1.00|12.35|10.04|1.24", "2|1.00|7.00|10.00|0.70"}));
    expectTotalsShown(f);
    EXPECT_EQ(f->qryPecaOr().RecordCount(), 2);
    // listed again: what the budget holds is skipped, a cancelled picker adds nothing
    {
        ModalScript modal;
        // The first click takes this choice, where only product 3 is new; the second click meets
        // the cancelled picker.
        pick(modal, {"2", "3"});
        pick(modal, {});
        QTest::mouseClick(f->Pecas->sbListagem, Qt::LeftButton);
        QTest::mouseClick(f->Pecas->sbListagem, Qt::LeftButton);
    }
    EXPECT_EQ(rows("select CHPRODUTO from TBL_PECA_OR order by CODIGO"), (QStringList{"1", "2", "3"}));
    // services: the catalogue price and no discount
    {
        ModalScript modal;
        pick(modal, {"2", "1"});
        f->PageControl1->setCurrentWidget(f->tsServicos);
        QTest::mouseClick(f->Servicos->sbListagem, Qt::LeftButton);
    }
    // The lines keep the order of the choice, 2 before 1, and the customer's product discount does
    // not touch them.
    EXPECT_EQ(rows("select CHSERVICOP, CAST(QTD AS VARCHAR(20)), CAST(PRECO AS VARCHAR(20)), "
                   "CAST(VL_DESC AS VARCHAR(20)) from TBL_SERVICO_OR order by CODIGO"),
              (QStringList{"2|1.00|55.50|0.00", "1|1.00|40.00|0.00"}));
    expectTotalsShown(f);
    // Parts are 12.35 - 1.24, 7.00 - 0.70 and 0.40 - 0.04, together 17.77. Services of 55.50 and
    // 40.00 bring the total to 113.27.
    EXPECT_EQ(f->edVlTotal->text(), QString("113,27"));
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(BudgetLinesTest, LineRulesRefuseDuplicatesZeroQuantitiesAndLargeDiscounts) {
    TFCadOrcamento* f = openBudget(false, 1);
    BudgetLinePage* pecas = f->Pecas;
    // the guard keeps rows out outside include, listing and kit
    EXPECT_FALSE(TForm::runGuarded([&] { pecas->qryLinhas.Append(); }));
    // The refused Append must leave no half-open row, or the lines posted next would start from
    // the wrong state.
    EXPECT_EQ(pecas->qryLinhas.State(), db::DataSetState::Browse);

    // a new line without quantity takes its unit's, and the retail price
    EXPECT_TRUE(postLine(f, pecas, [](db::Query& q) { q.FieldByName("CHPRODUTO").setValue(3); }));
    EXPECT_EQ(rows("select CAST(QTD AS VARCHAR(20)), CAST(PRECO AS VARCHAR(20)) from TBL_PECA_OR"),
              QStringList{"2.00|0.50"});
    // a unit without quantity: refused
    prompter.expect("Qtd. deve ser maior que zero!!!");
    // Product 2 is measured in unit 2, whose quantity is 0, so the default itself breaks the rule.
    EXPECT_FALSE(postLine(f, pecas, [](db::Query& q) { q.FieldByName("CHPRODUTO").setValue(2); }));
    prompter.expect("Produto já inserido neste Orçamento");
    // The quantity is given here, so the repeated product is the one reason left to refuse the
    // line.
    EXPECT_FALSE(postLine(f, pecas, [](db::Query& q) {
        q.FieldByName("CHPRODUTO").setValue(3);
        q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
    }));
    prompter.expect("Vl.Desc não pode ser maior que o Vl. S/ Desc.!!!");
    // 2 x 1.25 is 2.50, and the discount of 2.51 exceeds it by a single cent.
    EXPECT_FALSE(postLine(f, pecas, [](db::Query& q) {
        q.FieldByName("CHPRODUTO").setValue(1);
        q.FieldByName("QTD").setAsMoney(db::Money::fromInt(2));
        q.FieldByName("PRECO").setAsMoney(*db::Money::fromStoredText("1.25"));
        q.FieldByName("VL_DESC").setAsMoney(*db::Money::fromStoredText("2.51"));
    }));
    // Only the first line of product 3 is stored; the three refusals left nothing behind.
    EXPECT_EQ(scalar("select count(*) from TBL_PECA_OR").toInt(), 1);

    // the same service twice is accepted
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(postLine(f, f->Servicos, [](db::Query& q) { q.FieldByName("CHSERVICOP").setValue(2); }));
    // Quantity 1 and the catalogue price are filled in although the lines set nothing but the
    // service.
    EXPECT_EQ(
        rows("select CHSERVICOP, CAST(QTD AS VARCHAR(20)), CAST(PRECO AS VARCHAR(20)) from TBL_SERVICO_OR"),
        (QStringList{"2|1.00|55.50", "2|1.00|55.50"}));
    expectTotalsShown(f);
}

TEST_F(BudgetLinesTest, DeleteAsksNothingAndTheTotalsFollow) {
    partLine(1, "2", "30");
    partLine(1, "1", "5");
    serviceLine(1, "40");
    TFCadOrcamento* f = openBudget(false, 1);
    // 2 x 30 + 1 x 5 for parts and 40 for the service.
    EXPECT_EQ(f->edVlTotal->text(), QString("105,00"));
    // The button deletes the current row, so the cursor is put on the line of 2 x 30 first; the
    // part at 5 and the service at 40 remain, which gives 45,00.
    f->qryPecaOr().First();
    QTest::mouseClick(f->Pecas->sbExcluir, Qt::LeftButton);
    EXPECT_EQ(rows("select CAST(PRECO AS VARCHAR(20)) from TBL_PECA_OR"), QStringList{"5.00"});
    EXPECT_EQ(f->edVlTotal->text(), QString("45,00"));
    f->PageControl1->setCurrentWidget(f->tsServicos);
    f->Servicos->grid->setFocus();
    // The second line goes by the grid's Delete key, so both ways of deleting are covered.
    QTest::keyClick(f->Servicos->grid, Qt::Key_Delete);
    EXPECT_EQ(scalar("select count(*) from TBL_SERVICO_OR").toInt(), 0);
    expectTotalsShown(f);
    // An empty record of shown messages proves that neither deletion asked for confirmation.
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(BudgetLinesTest, KitIsRefusedWhileTheBudgetHasLinesAndOtherwiseAddsItsLinesThroughTheRules) {
    // Registers the fake under the name the kit button opens, so the click reaches FakeKitDialog.
    FormRegistry::add("TFCadItensKit_venda", 0, [] { return static_cast<TForm*>(new FakeKitDialog); });
    exec("INSERT INTO TBL_KIT (CODIGO, DESCRICAO, TIPO, ATIVO) VALUES (1, 'REVISAO', 'P', 'A')");
    exec("INSERT INTO TBL_KIT_PROD (CODIGO, CH_COD_KIT, CH_COD_PRODUTO, QTD, VALOR_UNIT, VL_DESC, VL_FRETE, "
         "VL_SEGURO, VL_OUTRASDESPESAS) VALUES (1, 1, 1, 2, 15, 1, 3, 0.40, 0.70)");
    exec(
        "INSERT INTO TBL_KIT_SERV (CODIGO, CH_COD_KIT, CH_COD_SERV, QTD, VALOR_UNIT, UN) VALUES (1, 1, 2, 1, "
        "50, 'HR')");
    // a kit that repeats its product: refused by the rules, nothing of it stays
    exec("INSERT INTO TBL_KIT (CODIGO, DESCRICAO, TIPO, ATIVO) VALUES (2, 'DUPLO', 'P', 'A')");
    // Either row alone would be accepted; the second one breaks the duplicate rule after the first
    // has gone in.
    exec("INSERT INTO TBL_KIT_PROD (CODIGO, CH_COD_KIT, CH_COD_PRODUTO, QTD, VALOR_UNIT) VALUES (2, 2, 3, 1, "
         "1)");
    exec("INSERT INTO TBL_KIT_PROD (CODIGO, CH_COD_KIT, CH_COD_PRODUTO, QTD, VALOR_UNIT) VALUES (3, 2, 3, 1, "
         "1)");

    TFCadOrcamento* f = openBudget(false, 1);
    ASSERT_TRUE(f->btn_kit->isEnabled());
    {
        // Must be set before the click, because the dialog reads it while it is being shown.
        kitOfTest = 2;
        ModalScript modal;
        modal.then([](QDialog* w) { w->reject(); });
        prompter.expect("Produto já inserido neste Orçamento");
        QTest::mouseClick(f->btn_kit, Qt::LeftButton);
    }
    // The line accepted before the refusal has to be gone from the table, and from the open
    // dataset as well: a kit goes in whole or not at all.
    EXPECT_EQ(scalar("select count(*) from TBL_PECA_OR").toInt(), 0);
    EXPECT_TRUE(f->qryPecaOr().IsEmpty());
    {
        kitOfTest = 1;
        ModalScript modal;
        modal.then([](QDialog* w) { w->reject(); });
        QTest::mouseClick(f->btn_kit, Qt::LeftButton);
    }
    // The kit's own price of 15 and its discount and charges are used, not the product's 20 or
    // 12.35 or the customer's 10 %.
    EXPECT_EQ(rows("select CHPRODUTO, CAST(QTD AS VARCHAR(20)), CAST(PRECO AS VARCHAR(20)), CAST(VL_DESC AS "
                   "VARCHAR(20)), CAST(VL_FRETE AS VARCHAR(20)), CAST(VL_SEGURO AS VARCHAR(20)), "
                   "CAST(VL_OUTRASDESPESAS AS VARCHAR(20)) from TBL_PECA_OR"),
              QStringList{"1|2.00|15.00|1.00|3.00|0.40|0.70"});
    // The kit's unit text ends up in QTD_DESC, and its price of 50 wins over the catalogue's
    // 55.50.
    EXPECT_EQ(rows("select CHSERVICOP, QTD_DESC, CAST(PRECO AS VARCHAR(20)) from TBL_SERVICO_OR"),
              QStringList{"2|HR|50.00"});
    EXPECT_EQ(f->qryPecaOr().RecordCount(), 1);
    expectTotalsShown(f);
    EXPECT_EQ(f->edVlTotal->text(), QString("83,10")); // 2 x 15 - 1 + 3 + 0,40 + 0,70 and 50

    prompter.expect("Para selecionar um Kit não pode ter registros inseridos em \"Produtos\"!");
    // Parts and services are both present now, yet only the message about products appears, so
    // parts are checked first.
    QTest::mouseClick(f->btn_kit, Qt::LeftButton);
    exec("DELETE FROM TBL_PECA_OR");
    // The row was deleted directly in the database; the page must read its lines again before the
    // editor knows that only the service is left.
    f->Pecas->Abre();
    prompter.expect("Para selecionar um Kit não pode ter registros inseridos em \"Serviços\"!");
    QTest::mouseClick(f->btn_kit, Qt::LeftButton);
}

namespace {

QLineEdit* lookupEdit(DocumentLineEditor* e, const char* name) {
    return e->lookup(name)->edLookup;
}

// Types into an edit and leaves it for `next`, as a user does.
void typeAndGo(QLineEdit* e, const QString& text, QWidget* next) {
    // The search runs when the edit loses focus, so the text is typed over the old one and the
    // focus then moved to `next`, which must be able to take it.
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    next->setFocus();
}

} // namespace

TEST_F(BudgetLinesTest, PartWindowAddsLinesWithTheBudgetsDefaultsAndFecharDropsTheFreshRow) {
    TFCadOrcamento* f = openBudget(false, 1);
    ModalScript modal;
    // This step runs inside the click on sbIncluir further down; f's dataset and the window's
    // fields are views of the same fresh row.
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxPecaOrc>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), QString("Peça do Orçamento"));
        EXPECT_EQ(e->editor->gbMedidas, nullptr);
        EXPECT_TRUE(lookupEdit(e->editor, "edCodBarra")->hasFocus());
        // The start of the name is enough to find CHAPA, product 2.
        typeAndGo(lookupEdit(e->editor, "edProduto"), "CHAP", e->editor->edMemo);
        EXPECT_EQ(f->qryPecaOr().FieldByName("CHPRODUTO").AsInteger(), 2);
        // The window proposes quantity 1, although this product's unit has quantity 0 and a line
        // posted directly would be refused for it.
        EXPECT_EQ(f->qryPecaOr().FieldByName("QTD").AsMoney(), db::Money::fromInt(1));
        EXPECT_EQ(f->qryPecaOr().FieldByName("PRECO").AsMoney(), db::Money::fromInt(7)); // wholesale
        QTest::mouseClick(e->spOk, Qt::LeftButton);
        // stored; a fresh row waits for the next product
        EXPECT_EQ(rows("select CHPRODUTO, CAST(PRECO AS VARCHAR(20)) from TBL_PECA_OR"),
                  QStringList{"2|7.00"});
        EXPECT_EQ(f->qryPecaOr().State(), db::DataSetState::Insert);
        EXPECT_TRUE(lookupEdit(e->editor, "edCodBarra")->hasFocus());
        // Closing discards only the waiting row; the line stored by OK stays, as the single record
        // below shows.
        QTest::mouseClick(e->spCancela, Qt::LeftButton);
    });
    QTest::mouseClick(f->Pecas->sbIncluir, Qt::LeftButton);
    EXPECT_EQ(f->qryPecaOr().State(), db::DataSetState::Browse);
    EXPECT_EQ(f->qryPecaOr().RecordCount(), 1);
    EXPECT_EQ(scalar("select count(*) from TBL_PECA_OR").toInt(), 1);
    expectTotalsShown(f);

    // a search on the line shown without edit puts it in edit and lands on it
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxPecaOrc>(w);
        // Leaves the shown line in Browse, so the search that follows has to open the edit by
        // itself before it can change the product.
        f->qryPecaOr().Cancel();
        ASSERT_EQ(f->qryPecaOr().State(), db::DataSetState::Browse);
        typeAndGo(lookupEdit(e->editor, "edReferencia"), "P-3", e->editor->edMemo);
        EXPECT_EQ(f->qryPecaOr().State(), db::DataSetState::Edit);
        EXPECT_EQ(f->qryPecaOr().FieldByName("CHPRODUTO").AsInteger(), 3);
        QTest::mouseClick(e->spOk, Qt::LeftButton);
    });
    f->Pecas->grid->setFocus();
    QTest::keyClick(f->Pecas->grid, Qt::Key_Return);
    // The existing line changed from product 2 to 3 and kept its quantity of 1, instead of a
    // second line being added.
    EXPECT_EQ(rows("select CHPRODUTO, CAST(QTD AS VARCHAR(20)) from TBL_PECA_OR"), QStringList{"3|1.00"});
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(BudgetLinesTest, GroupUIsToldAboutTheUnitPriceOnlyInThePartWindow) {
    loginAs(1, 1, "U", "VENDEDOR");
    partLine(1, "1", "20");
    serviceLine(1, "40");
    TFCadOrcamento* f = openBudget(false, 1);
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxPecaOrc>(w);
        EXPECT_TRUE(e->editor->edPreco->isReadOnly());
        // The two ways into the locked price give different texts: a mouse click says "Vl. Unit.",
        // arriving with Tab says "Pr. Unit.". Each is expected just before the action that causes
        // it.
        prompter.expect("Usuário não autorizado a alterar este campo \"Vl. Unit.\"!!!");
        QTest::mouseClick(e->editor->edPreco, Qt::LeftButton);
        prompter.expect("Usuário não autorizado a alterar este campo \"Pr. Unit.\"!!!");
        e->editor->edQtd->setFocus();
        QTest::keyClick(e->editor->edQtd, Qt::Key_Tab);
        EXPECT_TRUE(e->editor->edPreco->hasFocus());
        QTest::mouseClick(e->spCancela, Qt::LeftButton);
    });
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxServOrc>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->editor->edPreco->isReadOnly());
        // The service window's price is just as locked, but nothing is expected here because a
        // click and a Tab must both stay silent.
        QTest::mouseClick(e->editor->edPreco, Qt::LeftButton);
        e->editor->edQtd->setFocus();
        QTest::keyClick(e->editor->edQtd, Qt::Key_Tab);
        QTest::mouseClick(e->spCancela, Qt::LeftButton);
    });
    // The clicks follow the order of the queued steps: the part window first, then the service
    // window.
    QTest::mouseClick(f->Pecas->sbEditar, Qt::LeftButton);
    QTest::mouseClick(f->Servicos->sbEditar, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // Counts both notices of the part window; a third would mean that the service window had
    // spoken too.
    EXPECT_EQ(prompter.shown.size(), 2);
}

TEST_F(BudgetLinesTest, ServiceWindowTakesTheCataloguePriceAndAcceptsTheSameServiceTwice) {
    exec("INSERT INTO TBL_GRUPO_SERV (CODIGO, DESCRICAO) VALUES (1, 'SUSPENSAO')");
    // Gives the service a group, so that the window has a name to show in edGrupo.
    exec("UPDATE TBL_SERVICOP SET CHGRUPO_SERV = 1 WHERE CODIGO = 2");
    TFCadOrcamento* f = openBudget(false, 1);
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxServOrc>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), QString("Serviço do Orçamento"));
        EXPECT_TRUE(lookupEdit(e->editor, "edServico")->hasFocus());
        // Both rounds use one window: OK stores the line and leaves a fresh row in Insert, which
        // the second round fills with the same service.
        for (int i = 0; i < 2; ++i) {
            typeAndGo(lookupEdit(e->editor, "edServico"), "ALIN", e->editor->edVlDesc);
            EXPECT_EQ(f->qryServicoOr().FieldByName("CHSERVICOP").AsInteger(), 2);
            EXPECT_EQ(f->qryServicoOr().FieldByName("QTD").AsMoney(), db::Money::fromInt(1));
            EXPECT_EQ(f->qryServicoOr().FieldByName("PRECO").AsMoney(), *db::Money::fromStoredText("55.5"));
            EXPECT_EQ(e->edGrupo->text(), QString("SUSPENSAO"));
            QTest::mouseClick(e->spOk, Qt::LeftButton);
            EXPECT_EQ(f->qryServicoOr().State(), db::DataSetState::Insert);
        }
        QTest::mouseClick(e->spCancela, Qt::LeftButton);
    });
    QTest::mouseClick(f->Servicos->sbIncluir, Qt::LeftButton);
    EXPECT_EQ(rows("select CHSERVICOP, CAST(PRECO AS VARCHAR(20)) from TBL_SERVICO_OR"),
              (QStringList{"2|55.50", "2|55.50"}));
    EXPECT_EQ(f->qryServicoOr().RecordCount(), 2);
    expectTotalsShown(f);
    // Two lines of 55.50, without discount.
    EXPECT_EQ(f->edVlTotal->text(), QString("111,00"));
}

TEST_F(BudgetLinesTest, GridKeysOpenTheWindowAndTheListingAndGroupUIsToldOnTheUnitPrice) {
    partLine(1, "1", "20");
    TFCadOrcamento* f = openBudget(false, 1);
    f->PageControl1->setCurrentWidget(f->tsPecas);
    ui::DbGrid* grid = f->Pecas->grid;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        EXPECT_NE(qobject_cast<TFCadAuxPecaOrc*>(w), nullptr);
        // The Insert key has already appended the row when the window appears; Escape must drop it
        // again, or the count of 1 below would fail.
        EXPECT_EQ(f->qryPecaOr().State(), db::DataSetState::Insert);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // Queued second, for the listing that Ctrl+L opens; the picker is cancelled, so no line is
    // added.
    pick(modal, {});
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    QTest::keyClick(grid, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(f->qryPecaOr().RecordCount(), 1);

    // the unit price column: a notice for group "U" only
    const QRect cell = grid->visualRect(grid->model()->index(0, 4));
    // The first click is made before the login as group "U" and must bring no message.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(prompter.shown.isEmpty());
    // The editor stays open across the login, so the same click now gives a notice only if the
    // group is checked at the time of the click.
    loginAs(1, 1, "U", "VENDEDOR");
    prompter.expect("Usuário não autorizado a alterar este campo \"Pr. Unit.\"!!!");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

/*
 * Drives the kit editor with key presses and mouse clicks, then compares the stored rows and the
 * form's own fields with expected values. A test usually adds a kit and its lines by SQL, opens
 * the editor on that code and acts on its grids, radios and boxes. Notices are queued in the
 * prompter, and picker answers in a ModalScript, before the gesture that raises them, because the
 * gesture does not return until they are answered. Amounts are read back from the tables as text
 * with a decimal comma.
 */
#include "CadKitU.h"
#include "DbEdit.h"
#include "DbRadioGroup.h"
#include "GeralU.h"
#include "GradeLinhasU.h"
#include "KitsFixture.h"
#include "LtKitU.h"

#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

class CadKitTest : public KitsTest {
protected:
    void SetUp() override {
        KitsTest::SetUp();
        // Plain forms answer to the two picker names, so pickAndConfirm can play the user's choice
        // without a real selection window.
        registerPicker("TFSelecProduto");
        registerPicker("TFSelecServico");
    }
    TFCadKit* editar(int kit) {
        return open<TFCadKit>([kit](TFCadKit& f) { f.Cod_Registro = kit; });
    }
    // Types a value into a cell of a lines grid and confirms it, as a user does.
    static void typeCell(EditableLinesGrid* grid, const QString& fieldName, int row, const QString& text) {
        // Looking the column up by field name keeps the tests independent of the grid's column
        // order; -1 means the field is absent. A failed ASSERT leaves only this helper, so the
        // calling test carries on.
        int column = -1;
        for (int c = 0; c < grid->queryModel()->columnCount(); ++c)
            if (grid->queryModel()->fieldName(c) == fieldName) column = c;
        ASSERT_GE(column, 0);
        grid->setFocus();
        grid->setCurrentIndex(grid->queryModel()->index(row, column));
        // F2 opens the cell's editor, which takes the focus. If the focus is still on the grid, no
        // editor opened and the typing would go astray.
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid);
        auto* line = qobject_cast<QLineEdit*>(editor);
        ASSERT_TRUE(line);
        line->selectAll();
        type(line, text);
        // Return commits the cell, and the event pass delivers whatever is still queued, so that
        // the caller reads the database after the line was posted or refused.
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // A click on the radio's circle (the item is wider than its caption).
    static void clickRadio(ui::DbRadioGroup* g, int index) {
        QTest::mouseClick(g->item(index), Qt::LeftButton, {}, QPoint(6, g->item(index)->height() / 2));
    }
    // Lines come in the order they were added. An unset discount leaves nothing after the last
    // bar, as in "1|1|1,25|", while a stored zero reads "1|2|5|0".
    QStringList productLines(int kit) {
        return rows(
            QString("select CH_COD_PRODUTO, QTD, VALOR_UNIT, VL_DESC from TBL_KIT_PROD where CH_COD_KIT = "
                    "%1 order by CODIGO")
                .arg(kit));
    }
};

// Lines need a kit code to hang on, so opening the picker first saves the header; a refused save
// must leave TBL_KIT empty and the picker closed.
TEST_F(CadKitTest, NewKitSavesItsHeaderBeforeThePickerAndNeedsADescription) {
    ModalScript modal;
    TFCadKit* f = open<TFCadKit>([](TFCadKit& k) { k.Inclusao = true; });
    EXPECT_FALSE(f->gridPecas->isEnabled());
    EXPECT_EQ(f->qryTabela.FieldByName("TIPO").AsString(), "A");
    EXPECT_EQ(f->qryTabela.FieldByName("ATIVO").AsString(), "A");
    EXPECT_EQ(f->qryTabela.FieldByName("TIPO_VAREJO_ATAC").AsString(), "V");
    // No description: the save is refused and no picker opens.
    prompter.expect("O campo \"Descrição\" é de preenchimento obrigatório!");
    QTest::mouseClick(f->spListaPecas, Qt::LeftButton);
    EXPECT_EQ(scalar("select count(*) from TBL_KIT").toInt(), 0);

    type(f->edDescricao, "KIT REVISAO");
    PickerSeen seen;
    // The answer is queued before the click because the picker runs modally inside it.
    modal.then(pickAndConfirm(&seen, {"1", "2"}));
    QTest::mouseClick(f->spListaPecas, Qt::LeftButton);
    // The table was empty until this save, so the highest code is the new kit's.
    const int kit = scalar("select max(CODIGO) from TBL_KIT").toInt();
    EXPECT_GT(kit, 0);
    EXPECT_EQ(scalar("select DESCRICAO from TBL_KIT").toString(), "KIT REVISAO");
    EXPECT_EQ(seen.grupo.toInt(), 1);
    EXPECT_EQ(seen.tipoPreco.toString(), "V");
    EXPECT_TRUE(seen.preenchidos.isEmpty());
    // Each ticked product becomes a line of quantity 1 at its retail price: 1,25 and 2,25, which
    // add up to the 3,50 checked below.
    EXPECT_EQ(productLines(kit), (QStringList{"1|1|1,25|", "2|1|2,25|"}));
    EXPECT_TRUE(f->gridPecas->isEnabled());
    // The header shows the totals the database keeps.
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), *db::Money::fromStoredText("3,50"));
}

TEST_F(CadKitTest, PickedProductsAlreadyInTheKitAreSkippedAndNewOnesTakeTheRetailPrice) {
    const int kit = addKit("KIT ATACADO", "A");
    exec(QString("UPDATE TBL_KIT SET TIPO_VAREJO_ATAC = 'A' WHERE CODIGO = %1").arg(kit));
    // Quantity 2 at 5, a price that is neither the retail nor the wholesale one, so a line
    // overwritten by the picker would show.
    addKitProduct(kit, 1, "2, 5, 0, 0, 0, 0");
    ModalScript modal;
    TFCadKit* f = editar(kit);
    PickerSeen seen;
    modal.then(pickAndConfirm(&seen, {"1", "2", "3"}));
    ctrl(f->gridPecas, Qt::Key_L);
    EXPECT_EQ(seen.tipoPreco.toString(), "A");
    // Products already in the kit are handed to the picker as selected. On return the list holds
    // 1, 2 and 3, and product 1 must not be added again.
    EXPECT_EQ(seen.preenchidos, QStringList{"1"});
    EXPECT_EQ(productLines(kit), (QStringList{"1|2|5|0", "2|1|2,25|", "3|1|3,25|"}));
    EXPECT_EQ(f->qryPecas.RecordCount(), 3);
    // 2 x 5 + 2,25 + 3,25 = 15,5; at wholesale prices the new lines would have given 2,10 and
    // 3,10.
    EXPECT_EQ(rows(QString("select VLTOTAL_PROD from TBL_KIT where CODIGO = %1").arg(kit)),
              QStringList{"15,5"});

    // A picker closed without confirming adds nothing.
    modal.then(pickAndConfirm(nullptr, {"4"}, QDialog::Rejected));
    // Product 4 was put in the selection list before the rejection, so the editor has to go by the
    // dialog's result and not by the list.
    QTest::mouseClick(f->spListaPecas, Qt::LeftButton);
    EXPECT_EQ(productLines(kit).size(), 3);
}

TEST_F(CadKitTest, TypedQuantityAndDiscountPassTheLineRules) {
    const int kit = addKit("KIT", "A");
    addKitProduct(kit, 1, "2, 1.25, 0, 0, 0, 0");
    TFCadKit* f = editar(kit);
    prompter.expect("Qtd. deve ser maior que zero!!!");
    typeCell(f->gridPecas, "QTD", 0, "0");
    EXPECT_EQ(productLines(kit), QStringList{"1|2|1,25|0"});
    // The refused value is still in the open edit; cancelling it returns the line to its stored 2
    // x 1,25 before the next cell is typed.
    f->qryPecas.Cancel();

    // 2 x 1,25 = 2,50: one cent more is refused, the exact amount is taken.
    prompter.expect("Vl.Desc não pode ser maior que Qtd * Vl.Unit!!!");
    typeCell(f->gridPecas, "VL_DESC", 0, "2,51");
    EXPECT_EQ(productLines(kit), QStringList{"1|2|1,25|0"});
    f->qryPecas.Cancel();
    typeCell(f->gridPecas, "VL_DESC", 0, "2,50");
    EXPECT_EQ(productLines(kit), QStringList{"1|2|1,25|2,5"});
    // The discount equals the line's whole value, 2,50 - 2,50, so the kit's total falls to zero.
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), db::Money());
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(CadKitTest, TypedHeaderAmountsAreSavedAndTheTotalsFollowThem) {
    const int kit = addKit("KIT FRETE", "A");
    addKitProduct(kit, 1, "1, 10, 0, 1, 0, 0");
    addKitService(kit, 1, "1, 20, 0, NULL");
    TFCadKit* f = editar(kit);
    const QString header = QString("select VLPECA, VL_DESC_PECA, VLCOM_DESC_PROD, VL_FRETE, VL_SEGURO, "
                                   "VL_OUTRASDESPESAS, VLTOTAL_PROD, VLSERVICO, VL_DESC_SERV, VLTOTAL_SERV, "
                                   "VLTOTAL from TBL_KIT where CODIGO = %1")
                               .arg(kit);
    // Starting point taken from the lines: products 10 + freight 1 = 11, services 20, total 31.
    EXPECT_EQ(rows(header), QStringList{"10|0|10|1|0|0|11|20|0|20|31"});
    // The amount boxes are found by object name, which equals the column name.
    auto typeAmount = [f](const QString& column, const QString& text) {
        auto* e = f->findChild<ui::DbEdit*>(column);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        type(e, text);
    };
    typeAmount("VL_DESC_PECA", "2,00");
    typeAmount("VL_SEGURO", "3,00");
    typeAmount("VL_OUTRASDESPESAS", "0,50");
    typeAmount("VL_DESC_SERV", "5,00");
    typeAmount("VL_FRETE", "25,00");
    // Ctrl+S is sent while the freight box still has the focus, so the last amount typed has to
    // reach the record without leaving the box.
    ctrl(f->findChild<ui::DbEdit*>("VL_FRETE"), Qt::Key_S);
    // 10 - 2 + 25 + 3 + 0,50 and 20 - 5
    EXPECT_EQ(rows(header), QStringList{"10|2|8|25|3|0,5|36,5|20|5|15|51,5"});
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), *db::Money::fromStoredText("51,5"));

    // A changed line carries the lines' amounts into the header again.
    typeCell(f->gridPecas, "QTD", 0, "2");
    // Two units at 10 give 20, and the line's own discount 0, freight 1, insurance 0 and other
    // expenses 0 replace the typed header amounts: 21. The service discount of 5 stays, as no
    // service line changed, so the total is 21 + 15 = 36.
    EXPECT_EQ(rows(header), QStringList{"20|0|20|1|0|0|21|20|5|15|36"});
}

TEST_F(CadKitTest, TypeChangesRefusedWhileTheOtherKindOfLinesExists) {
    const int kit = addKit("KIT", "A");
    addKitProduct(kit, 1, "1, 1, 0, 0, 0, 0");
    TFCadKit* f = editar(kit);
    prompter.expect("Para selecionar este Kit de Serviços não pode ter itens nos Produtos (Peças)!");
    // Items 0, 1 and 2 stand for "A", "P" and "S". After the refusal both the field and the
    // checked radio must be back at "A".
    clickRadio(f->rgTipo, 2);
    EXPECT_EQ(f->qryTabela.FieldByName("TIPO").AsString(), "A");
    EXPECT_TRUE(f->rgTipo->item(0)->isChecked());
    // "P" is allowed without services and leaves only the products tab.
    clickRadio(f->rgTipo, 1);
    EXPECT_EQ(f->qryTabela.FieldByName("TIPO").AsString(), "P");
    EXPECT_TRUE(f->pcItens->isTabVisible(f->pcItens->indexOf(f->tsPecas)));
    EXPECT_FALSE(f->pcItens->isTabVisible(f->pcItens->indexOf(f->tsServicos)));
    EXPECT_EQ(prompter.pending(), 0);

    const int servicos = addKit("KIT SERV", "A");
    addKitService(servicos, 1, "1, 10, 0, 'H'");
    // The reverse case: a kit holding a service line cannot become a products kit.
    TFCadKit* g = editar(servicos);
    prompter.expect("Para selecionar este Kit de Produtos não pode ter itens nos Serviços!");
    clickRadio(g->rgTipo, 1);
    EXPECT_EQ(g->qryTabela.FieldByName("TIPO").AsString(), "A");
}

TEST_F(CadKitTest, ServiceLinesKeepTheirValueAndLinesAreDeletedAfterTheQuestion) {
    const int kit = addKit("KIT SERV", "S");
    ModalScript modal;
    TFCadKit* f = editar(kit);
    PickerSeen seen;
    modal.then(pickAndConfirm(&seen, {"2"}));
    QTest::mouseClick(f->spListaServicos, Qt::LeftButton);
    // The services picker is given no product group, so the property was never set and reads as an
    // invalid variant.
    EXPECT_FALSE(seen.grupo.isValid());
    const QString servicos =
        QString("select CH_COD_SERV, QTD, VALOR_UNIT from TBL_KIT_SERV where CH_COD_KIT = %1").arg(kit);
    EXPECT_EQ(rows(servicos), QStringList{"2|1|22"});
    // The line holds its own copy of the price, 22, taken when it was picked; a later change in
    // the service table must not reach it.
    exec("UPDATE TBL_SERVICOP SET PRECO = 99 WHERE CODIGO = 2");
    EXPECT_EQ(rows(servicos), QStringList{"2|1|22"});

    // The picker took the activation away, and the grid gets the keyboard focus only in an active
    // window. The delete button follows that focus: disabled before the grid has it, enabled
    // after.
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_FALSE(f->spExcluirServico->isEnabled());
    f->gridServicos->setFocus();
    EXPECT_TRUE(f->spExcluirServico->isEnabled());
    // The same key is pressed twice: answering "Não" keeps the line, answering "Sim" removes it
    // and brings the total back to zero.
    prompter.expect("Confirma exclusão do registro?", "Não");
    QTest::keyClick(f->gridServicos, Qt::Key_Delete);
    EXPECT_EQ(rows(servicos).size(), 1);
    prompter.expect("Confirma exclusão do registro?", "Sim");
    QTest::keyClick(f->gridServicos, Qt::Key_Delete);
    EXPECT_TRUE(rows(servicos).isEmpty());
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), db::Money());
}

TEST_F(CadKitTest, OnlyAdministratorsDeleteKits) {
    const int kit = addKit("KIT", "A");
    // The kit is added first, then the login changes to an ordinary operator. The refusal notice
    // must come and the row must survive.
    loginAs(1, 1, "F", "OPERADOR");
    auto* list = createForm<TFLtKit>(nullptr);
    Abre_Form(list, 1);
    prompter.expect("Usuário sem acesso a essa opção!");
    QTest::mouseClick(list->spExcluir, Qt::LeftButton);
    EXPECT_EQ(scalar(QString("select count(*) from TBL_KIT where CODIGO = %1").arg(kit)).toInt(), 1);
}

} // namespace

#include "BudgetFixture.h"
#include "ImpMatricialU.h"
#include "ModalScript.h"
#include "PreviewMatricialU.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QToolButton>

// The hidden dot-matrix entry of the budget's print menu: the same limit and count as "Imprimir".
class BudgetDotMatrixTest : public BudgetTest {
protected:
    void SetUp() override {
        BudgetTest::SetUp();
        previousPrint_ = TFPreviewMatricial::setPrintChooser(
            [](QWidget*, TFPreviewMatricial::PrintChoice&) { return true; });
    }
    void TearDown() override {
        TFPreviewMatricial::setPrintChooser(previousPrint_);
        closePrintFile();
        BudgetTest::TearDown();
    }
    // Triggers the entry; the preview is printed with `print`, closed either way.
    void printDotMatrix(QAction* entry, bool print) {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* preview = qobject_cast<TFPreviewMatricial*>(w);
            ASSERT_NE(preview, nullptr);
            if (print) QTest::mouseClick(preview->Btn_Imprimir, Qt::LeftButton);
            QTest::keyClick(preview, Qt::Key_Escape);
        });
        entry->trigger();
    }
    TFPreviewMatricial::PrintChooser previousPrint_;
};

TEST_F(BudgetDotMatrixTest, HiddenEntryPrintsTheBudgetUnderTheLimitAndCountsWhatWasPrinted) {
    config("QTD_MAX_IMP_ORC", "1");
    budget(6, "DESCRICAO = 'REVISAO'");
    partLine(6, "1", "80");
    loginAs(1, 1, "U", "VENDEDOR");
    TFCadOrcamento* f = openBudget(false, 6);
    QAction* entry = f->findChild<QAction*>("actImpressoraMatricial");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(entry->text(), QString("Impressora Matricial"));

    printDotMatrix(entry, false);
    EXPECT_EQ(rows("select QTD_IMPRESSAO from TBL_ORCAMENTO"), QStringList{""});
    QFile page(printFilePath());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Retira_Codigos_Impressora(pageFileLines(page.readAll())).join("\n").contains("FILTRO"));
    page.close();
    printDotMatrix(entry, true);
    EXPECT_EQ(rows("select QTD_IMPRESSAO from TBL_ORCAMENTO"), QStringList{"1"});
    // the limit of one print reached: nothing is shown
    prompter.expect("Quantidade máxima de impressões (1) esgotadas!");
    ModalScript none; // a preview shown would fail the test
    entry->trigger();
    EXPECT_EQ(rows("select QTD_IMPRESSAO from TBL_ORCAMENTO"), QStringList{"1"});
}

#include "BudgetFixture.h"
#include "ImpMatricialU.h"
#include "ModalScript.h"

#include <QFile>
#include <QMenu>

// The text receipts behind the order's and the budget's hidden print-menu entries.
class ReceiptEntriesTest : public BudgetTest {
protected:
    // Checks the entry is hidden and disabled, then enables and triggers it as a test may; the page file
    // must hold `title`.
    void printsThrough(QWidget* editor, const QString& title) {
        auto* entry = editor->findChild<QAction*>("ImpressoraMatricial80colunas1");
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->isVisible());
        EXPECT_FALSE(entry->isEnabled());
        entry->setEnabled(true);
        ModalScript modal;
        modal.then([](QDialog* w) { QTest::keyClick(w, Qt::Key_Escape); });
        entry->trigger();
        QFile page(printFilePath());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromLatin1(page.readAll()).contains(title));
    }
};

TEST_F(ReceiptEntriesTest, OrderAndBudgetPrintTheirOwnReceipt) {
    order(7);
    TFCadOS* os = open(false, 7);
    printsThrough(os, "Ordem de Servico N.7");
    delete os;

    budget(8);
    TFCadOrcamento* orc = openBudget(false, 8);
    printsThrough(orc, "Orcamento N.8");
}

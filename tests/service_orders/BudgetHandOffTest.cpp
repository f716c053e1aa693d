/*
 * Follows a saved budget from its editor into the real print preview and the real conversion
 * window. Both are modal, so each block queues a ModalScript step first and then clicks the
 * button; the step runs while the click is still being handled. The first block checks the printed
 * texts, the second the order created in the database and the editor's own view of the converted
 * budget.
 */
#include "BudgetFixture.h"
#include "ConvOrcamentoU.h"
#include "ModalScript.h"
#include "RealWorkshop.h"
#include "RegistraOSU.h"
#include "ReportSupport.h"

#include <QLineEdit>
#include <QPushButton>

// The budget editor's "Imprimir" and "Conv. O.S." with the program's own windows.
class BudgetHandOffTest : public BudgetTest {
protected:
    void SetUp() override {
        BudgetTest::SetUp();
        workshop::writeCompany();
        Registra_OS();
        budget(3, "DESCRICAO = 'FREIOS'");
        partLine(3, "2", "10");
        serviceLine(3, "40");
    }
};

TEST_F(BudgetHandOffTest, ImprimirPreviewsTheBudgetAndConvOSMakesItsOrder) {
    TFCadOrcamento* f = openBudget(false, 3);
    ASSERT_TRUE(f->sbImprimir->isEnabled());
    ASSERT_TRUE(f->sbconvos->isEnabled());
    {
        ModalScript modal;
        // Shared ownership keeps the pages readable after the preview has closed and been deleted.
        std::shared_ptr<const report::PageList> pages;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            pages = p->pages();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
        // Objects released with deleteLater are destroyed here, so the texts below are checked
        // without the preview window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(pages);
        for (const char* text : {"ORÇ.:", "3", "FREIOS", "FILTRO", "TROCA", "Total Orçamento:"})
            EXPECT_FALSE(textsEqual(*pages, QString::fromUtf8(text)).empty()) << text;
    }
    {
        ModalScript modal;
        modal.then([this](QDialog* w) {
            auto* c = qobject_cast<TFConvOrcamento*>(w);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->edCodOrcamento->text(), "3");
            // The message appears during the click on OK, so it has to be expected inside the
            // step, just before that click.
            prompter.expect("A O.S. de número 1 foi criada.");
            QTest::mouseClick(c->spOk, Qt::LeftButton);
        });
        QTest::mouseClick(f->sbconvos, Qt::LeftButton);
    }
    // The order takes the budget's customer and vehicle, and its DESCRICAO becomes the order's
    // OBS.
    EXPECT_EQ(rows("select CHCLIENTE, CHVEICULO, OBS from TBL_OS"), QStringList{"1|1|FREIOS"});
    EXPECT_EQ(scalar("select count(*) from TBL_PECA where CHOS = 1").toInt(), 1);
    // Both values are read from the dataset that was already open, so the editor must have
    // refreshed itself after the conversion window closed.
    EXPECT_EQ(value(f, "VIROU_OS").toString(), "S") << "the editor shows the conversion";
    EXPECT_EQ(value(f, "CHOS").toInt(), 1);
    delete f;
}

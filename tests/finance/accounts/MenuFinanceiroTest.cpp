/*
 * Logs in to the main window and checks that the chart-of-accounts menu entry opens a single list
 * in the work area, and that it is disabled for a user without the view right.
 */
#include "LtContaU.h"
#include "MainFixture.h"
#include "RegistraFinanceiroU.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

// The main menu's finance entries over the real main window, after the program's registration.
class FinanceMenuTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        // Runs before the tests log in and get their main window.
        Registra_Financeiro();
    }
};

TEST_F(FinanceMenuTest, ChartOfAccountsEntryOpensTheAccountsListInTheWorkArea) {
    joaoRights({44});
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    auto* a = w->findChild<QAction*>("CadastrodeContasFinanceiras1");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isVisible());
    ASSERT_TRUE(TFPrincipal::Habilitado(a));
    a->trigger();
    // Queued events are handled first, so that the new sub window is the active one when it is
    // looked up.
    QCoreApplication::processEvents();

    QMdiSubWindow* sub = w->MdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* lista = qobject_cast<TFLtConta*>(sub->widget());
    ASSERT_NE(lista, nullptr) << (sub->widget() ? sub->widget()->metaObject()->className() : "none");
    EXPECT_TRUE(lista->isVisible());
    EXPECT_GT(lista->qryPrincipal.RecordCount(), 0);

    // A second press brings the same list forward instead of opening another.
    a->trigger();
    QCoreApplication::processEvents();
    // Counted by type, so other windows in the work area do not disturb the result.
    int listas = 0;
    for (QMdiSubWindow* s : w->MdiArea->subWindowList())
        if (qobject_cast<TFLtConta*>(s->widget())) ++listas;
    EXPECT_EQ(listas, 1);
    finish(w);
}

TEST_F(FinanceMenuTest, ChartOfAccountsEntryIsGreyedWithoutTheViewRight) {
    joaoRights({44}, "");
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    auto* a = w->findChild<QAction*>("CadastrodeContasFinanceiras1");
    ASSERT_NE(a, nullptr);
    // The entry is still found in the menu; it is disabled, not removed.
    EXPECT_FALSE(TFPrincipal::Habilitado(a));
    finish(w);
}

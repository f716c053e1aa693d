/*
 * Drives the real main window as a logged-in user with limited rights, and checks which titles
 * entries that user can reach. Triggering one action must put the titles list into the MDI area as
 * the active subwindow, while a second action must exist and yet stay hidden. The registration
 * runs after the base set-up and before the login builds the window.
 */
#include "LtChequeU.h"
#include "MainFixture.h"
#include "RegistraFinanceiroU.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

// The main menu's titles entries over the real main window, after the program's registration.
class ChequeMenuTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        Registra_Financeiro();
    }
};

TEST_F(ChequeMenuTest, TheTitlesEntryOpensTheTitlesListAndTheChequesReportStaysHidden) {
    joaoRights({98, 60});
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    auto* a = w->findChild<QAction*>("CadastrodeCheques1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "Cadastro de Títulos Cheques / Duplicatas");
    ASSERT_TRUE(a->isVisible());
    ASSERT_TRUE(TFPrincipal::Habilitado(a));
    a->trigger();
    // Lets events queued by the trigger run, so the subwindow is settled before it is read.
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = w->MdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* lista = qobject_cast<TFLtCheque*>(sub->widget());
    ASSERT_NE(lista, nullptr) << (sub->widget() ? sub->widget()->metaObject()->className() : "none");
    EXPECT_TRUE(lista->isVisible());

    auto* relatorio = w->findChild<QAction*>("Cheque1");
    ASSERT_NE(relatorio, nullptr);
    EXPECT_FALSE(relatorio->isVisible()) << "the menu table starts it hidden";
    finish(w);
}

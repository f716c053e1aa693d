#include "LtDocumentosAReceberU.h"
#include "MainFixture.h"
#include "RegistraFinanceiroU.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// The main window's entries of the unpaid document lists, after the program's registration.
class MrAReceberMenuTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        Registra_Financeiro();
    }
    // The list in the work area's active window, by class name.
    static QString ativa(TFPrincipal* w) {
        QMdiSubWindow* sub = w->MdiArea->activeSubWindow();
        return sub && sub->widget() ? sub->widget()->metaObject()->className() : QString();
    }
};

// The menu entries open each list in the work area; the summary panel's count of orders to receive brings
// the orders' list forward.
TEST_F(MrAReceberMenuTest, MenuEntriesAndTheSummaryLinkOpenTheUnpaidLists) {
    joaoRights({49, 168, 169});
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    const struct {
        const char* acao;
        const char* classe;
    } entradas[] = {{"OSAReceber1", "TFLtOSAReceber"},
                    {"VendaReceber1", "TFLtVENDAAReceber"},
                    {"ComprasPagar1", "TFLtCompraAReceber"}};
    for (const auto& e : entradas) {
        SCOPED_TRACE(e.acao);
        auto* a = w->findChild<QAction*>(e.acao);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(TFPrincipal::Habilitado(a));
        a->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(ativa(w.get()), e.classe);
    }
    EXPECT_EQ(w->MdiArea->subWindowList().size(), 3);
    // the summary link brings the open list forward
    QTest::mouseClick(w->lbOsarceber, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(ativa(w.get()), "TFLtOSAReceber");
    EXPECT_EQ(w->MdiArea->subWindowList().size(), 3);
    finish(w);
}

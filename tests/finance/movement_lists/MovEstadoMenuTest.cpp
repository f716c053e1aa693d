/*
 * Logs in, fires main menu entries by object name and checks which list window comes forward, once
 * for an ordinary login with rights to two screens and once for the support login. mxAbre returns
 * either the class name of the active MDI child's widget or a short text saying why nothing was
 * opened, so a single string comparison covers both outcomes.
 */
#include "LtMovimentoEstadoU.h"
#include "LtMovimentoExcluidosU.h"
#include "MainFixture.h"
#include "RegistraFinanceiroU.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

// The main menu's entries of the open, settled and deleted movements and of the change log, after the
// program's registration.
class MxMenuMovTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        Registra_Financeiro();
    }
    // Triggers the entry and names the class of the window it brought forward.
    static QString mxAbre(TFPrincipal* w, const char* entrada) {
        auto* a = w->findChild<QAction*>(entrada);
        if (!a) return QStringLiteral("sem entrada");
        // Reported before triggering: a disabled action ignores trigger(), and the window left
        // active by an earlier call would then be named as if this entry had opened it.
        if (!a->isVisible() || !a->isEnabled()) return QStringLiteral("desabilitada");
        a->trigger();
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = w->MdiArea->activeSubWindow();
        return sub && sub->widget() ? QString::fromLatin1(sub->widget()->metaObject()->className())
                                    : QString();
    }
};

TEST_F(MxMenuMovTest, TheOpenAndSettledEntriesOpenTheirLists) {
    // Only these two screens are granted, so the third entry below has to come back as
    // "desabilitada".
    joaoRights({TFLtMovimentoAberto::kScreen, TFLtMovimentoBaixa::kScreen});
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    EXPECT_EQ(mxAbre(w.get(), "MovimentaoemAberto1"), "TFLtMovimentoAberto");
    EXPECT_EQ(mxAbre(w.get(), "MovimentaoBaixada1"), "TFLtMovimentoBaixa");
    EXPECT_EQ(mxAbre(w.get(), "MovimentosExcludos1"), "desabilitada") << "support login only";
    finish(w);
}

TEST_F(MxMenuMovTest, TheSupportLoginOpensTheDeletedMovementsAndTheChangeLog) {
    auto w = loggedIn("KQOW", "QM71540");
    ASSERT_TRUE(w);
    EXPECT_EQ(mxAbre(w.get(), "MovimentosExcludos1"), "TFLtMovimentoExcluidos");
    EXPECT_EQ(mxAbre(w.get(), "ItensdeMovimentosAlterados1"), "TFLtMovimentoBackup");
    finish(w);
}

/*
 * Runs the main window's quick backup entry for a logged-in user and checks, while the archive
 * window is up, its caption, its dated title and that no MDI subwindow is open.
 */
#include "../core_main/MainFixture.h"

#include "BackupArquivoU.h"
#include "RegistraUsuariosU.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>

// The main window with the real archive window registered.
class ArMenuTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        Registra_Usuarios();
    }
};

TEST_F(ArMenuTest, QuickBackupEntryOpensTheArchiveWindow) {
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    QAction* entrada = w->findChild<QAction*>("BackupDirio1");
    ASSERT_NE(entrada, nullptr);
    EXPECT_FALSE(entrada->isVisible());
    // Set only inside the scripted callback, so a window that never appears fails the test instead
    // of leaving its checks silently unrun.
    bool aberta = false;
    {
        ModalScript script;
        script.then([&](QDialog* d) {
            auto* f = qobject_cast<TFBackup*>(d);
            ASSERT_NE(f, nullptr);
            aberta = true;
            EXPECT_EQ(f->windowTitle(), "Geração / Restauração de Backup");
            EXPECT_EQ(f->edTitulo->text(), "Backup do sistema VELKORA, realizado dia 04/05/2026 às 10:30");
            EXPECT_TRUE(w->MdiArea->subWindowList().isEmpty());
            d->close();
        });
        w->Executa_Item(entrada);
    }
    EXPECT_TRUE(aberta);
    finish(w);
}

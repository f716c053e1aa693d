/*
 * Opens the billing settings from the menu of the real main window as a logged-in user, changes
 * one receipt line and reads it back from the table. The rights are written before the login, and
 * the dialog's steps are queued before the menu entry is triggered. The stored value is checked
 * once the dialog has closed.
 */
#include "ConfFaturamentoU.h"
#include "MainFixture.h"
#include "RegistraFiscalU.h"
#include "WindowInput.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

// The main menu's billing settings entry over the real main window, after the program's registration.
class NotaImpMenuTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        Registra_Fiscal();
    }
};

TEST_F(NotaImpMenuTest, BillingSettingsEntryOpensTheDialog) {
    joaoRights({TFConfFaturamento::kScreen});
    // "OK" writes the settings: the modify right as well
    exec(QString("UPDATE TBL_PERMISSAO SET MODIFICA = 'X' WHERE CH_COD_GRUPO = 2 AND NUM_TELA = %1")
             .arg(TFConfFaturamento::kScreen));
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    auto* a = w->findChild<QAction*>("ConfiguraesdeFaturamento1");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(TFPrincipal::Habilitado(a));
    bool aberto = false;
    ModalScript script;
    script.then([&](QDialog* d) {
        auto* f = input::activeAs<TFConfFaturamento>(d);
        ASSERT_NE(f, nullptr);
        aberto = true;
        EXPECT_EQ(f->windowTitle(), "Configura Recibo");
        // The boxes are counted from 0 and the stored items from 1, so edMsgRec[2] ends up in
        // MSG_REC_3, the item read below.
        input::retype(f->edMsgRec[2], "PIX NA RECEPÇÃO");
        prompter.expect("Alterações feitas com sucesso!");
        QTest::mouseClick(f->spOk, Qt::LeftButton);
    });
    a->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(scalar("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = 'MSG_REC_3'").toString(),
              "PIX NA RECEPÇÃO");
    finish(w);
}

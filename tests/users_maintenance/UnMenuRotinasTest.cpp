#include "../core_main/MainFixture.h"

#include "FormRegistry.h"
#include "ModalScript.h"
#include "PrincipalU.h"
#include "RotPecaServU.h"
#include "RotUnificaFornecU.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTest>

// The hidden maintenance entries of the main window with the real windows: each opens its window
// until its correction has run, then only answers that it ran.
class UnMenuRotinasTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        registros = FormRegistry::save();
        FormRegistry::add<TFRotPecaServ>(TFRotPecaServ::kScreen);
        FormRegistry::add<TFRotUnificaFornec>(TFRotUnificaFornec::kScreen);
        for (const char* item : {"AJ_CORR_FORNEC", "AJ_CORR_PECAOS"})
            exec(QString("UPDATE TBL_CONFIG SET VALOR_CONFIG = '0' WHERE ITEM_CONFIG = '%1'").arg(item));
    }
    void TearDown() override {
        FormRegistry::restore(registros);
        MainTest::TearDown();
    }
    std::shared_ptr<const FormRegistry::Saved> registros;
};

TEST_F(UnMenuRotinasTest, EachEntryOpensItsWindowUntilTheCorrectionRanThenOnlyAnswers) {
    auto w = loggedIn();
    ASSERT_TRUE(w);
    const struct {
        const char* entrada;
        const char* janela;
        const char* terminada;
    } kCasos[] = {
        {"NenhumAjuste1", "TFRotPecaServ", "Ajuste finalizado com sucesso!"},
        // A database already without the old supplier table: only the marker is left to set.
        {"UnificaFornecedorescomClientes1", "TFRotUnificaFornec", "Correção de Fornecedores Terminada!"},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.entrada);
        QAction* entrada = w->findChild<QAction*>(c.entrada);
        ASSERT_NE(entrada, nullptr);
        {
            ModalScript script;
            script.then([&](QDialog* d) {
                EXPECT_EQ(d->objectName(), c.janela);
                prompter.expect(c.terminada);
                QTest::mouseClick(d->findChild<QPushButton*>("spOk"), Qt::LeftButton);
                d->reject();
            });
            w->Executa_Item(entrada);
        }
        EXPECT_EQ(prompter.pending(), 0);
        prompter.expect("Rotina já executada");
        w->Executa_Item(entrada);
        EXPECT_EQ(prompter.pending(), 0);
    }
    finish(w);
}

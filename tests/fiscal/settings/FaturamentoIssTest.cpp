#include "ConfFaturamentoU.h"
#include "ConfiguracaoSistemaU.h"
#include "SettingsFixture.h"

#include <QPushButton>
#include <QToolButton>

// The ISS rate is kept by the general settings window too: the billing settings write back what they
// read, so a rate saved there survives an "OK" here, whichever window was opened first.
class NotaImpIssTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        setRights(76, "X", "X", "X", "X");
        setRights(TFConfFaturamento::kScreen, "X", "X", "X", "X");
    }
    void salvaGeral(const QString& taxa) {
        auto* geral = open<TFConfiguracao>();
        input::retype(geral->edPorcISS, taxa);
        prompter.expect("Alterações feitas com sucesso!");
        QTest::mouseClick(geral->spSalvar, Qt::LeftButton);
        geral->CloseForm();
    }
    void ok(TFConfFaturamento* f) {
        prompter.expect("Alterações feitas com sucesso!");
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
    }
};

TEST_F(NotaImpIssTest, RateSavedInTheGeneralSettingsSurvivesOk) {
    salvaGeral("3,5");
    EXPECT_EQ(item("PORC_ISS"), "3,5");
    auto* f = open<TFConfFaturamento>();
    EXPECT_EQ(f->edIss->text(), "3,5");
    ok(f);
    EXPECT_EQ(item("PORC_ISS"), "3,5");

    // The billing settings open while the general settings change the rate.
    f = open<TFConfFaturamento>();
    salvaGeral("4,25");
    ok(f);
    EXPECT_EQ(item("PORC_ISS"), "4,25");
}

/*
 * Opens the about box through the shared fixture and compares its labels with the values they are
 * built from, then checks which class name the core registration ties to four screen numbers.
 */
#include "SettingsFixture.h"

#include "RegionalDateFormat.h"
#include "RegistraCoreU.h"
#include "RotinasU.h"
#include "SettingsText.h"
#include "SobreU.h"

#include <QLabel>

TEST_F(SettingsTest, AboutBoxShowsVersionScriptAndServerAndOpensTheSite) {
    TFSobre* f = open<TFSobre>();
    EXPECT_EQ(f->windowTitle(), "Sobre o Sistema");
    EXPECT_EQ(f->lbNomeCurto->text(), Nome_Sistema_Curto);
    EXPECT_EQ(f->lbNome->text(), Nome_Sistema);
    // One file date feeds both the date label and the version label.
    const QDate data = programFileDate();
    EXPECT_EQ(f->lbVersao->text(), "Data Versão: " + os::RegionalDateFormat::format(data));
    EXPECT_EQ(f->lbdetversao->text(), versionWithDate(Versao_Arquivo(Nome_Sistema_Curto + ".exe"), data));
    EXPECT_EQ(f->lbScript->text(), Arquivo_Nivel_Script);
    EXPECT_TRUE(f->lb_firebird->text().startsWith("Versão Firebird: "));
    // The engine's version depends on the installation, so the test asks just for some text after
    // the prefix.
    EXPECT_GT(f->lb_firebird->text().size(), QString("Versão Firebird: ").size());
    EXPECT_FALSE(f->imgFundo->pixmap().isNull());
    // The click's effect is read back from os as the one document opened.
    QTest::mouseClick(f->Label8, Qt::LeftButton);
    EXPECT_EQ(os.openedDocuments(), QStringList{"http://" + Site_Desenv});
}

TEST_F(SettingsTest, CoreWindowsAreRegisteredUnderTheirScreens) {
    Registra_Core();
    const struct {
        int screen;
        const char* className;
    } cases[] = {{76, "TFConfiguracao"}, {79, "TFCadEmpresa"}, {88, "TFSobre"}, {254, "TFCadEmail"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormRegistry::classForScreen(c.screen), c.className);
}

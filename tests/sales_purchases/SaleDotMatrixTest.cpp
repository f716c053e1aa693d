/*
 * Prints a saved sale through the editor's hidden dot-matrix action and reads the result back from
 * the print file, stripped of printer codes. The action is triggered twice, with the authorisation
 * box ticked and then cleared, and the authorisation sentence has to follow the box.
 */
#include "ImpMatricialU.h"
#include "ModalScript.h"
#include "PreviewMatricialU.h"
#include "SaleFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QMenu>

namespace {

// The page file of the last dot-matrix print, without its printer codes.
QString lastPage() {
    QFile f(printFilePath());
    // An unreadable print file gives an empty page, on which the check for the product line fails.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Retira_Codigos_Impressora(pageFileLines(f.readAll())).join("\n");
}

} // namespace

TEST_F(SaleTest, HiddenDotMatrixEntryPrintsTheSaleWithTheAuthorisationTicked) {
    sale(1, 2);
    line(1, 1, "2", "15.50");
    TFCadVenda* f = open(false, 1);
    QAction* matricial = f->findChild<QAction*>("actImpressoraMatricial");
    ASSERT_NE(matricial, nullptr);
    EXPECT_FALSE(matricial->isVisible());
    EXPECT_EQ(matricial->text(), "Impressora Matricial");

    for (bool ticked : {true, false}) {
        // Clicks only when the state differs; the point near the left edge, at half height, hits
        // the box itself.
        if (f->chk_autorizacao->isChecked() != ticked)
            QTest::mouseClick(f->chk_autorizacao, Qt::LeftButton, {},
                              QPoint(6, f->chk_autorizacao->height() / 2));
        ASSERT_EQ(f->chk_autorizacao->isChecked(), ticked);
        ModalScript modal;
        int previews = 0;
        modal.then([&](QDialog* w) {
            ++previews;
            EXPECT_NE(qobject_cast<TFPreviewMatricial*>(w), nullptr);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        matricial->trigger();
        EXPECT_EQ(previews, 1);
        const QString page = lastPage();
        EXPECT_TRUE(page.contains("001 F-1")) << page.toStdString();
        EXPECT_TRUE(page.contains("Cliente: MARIA SOUZA"));
        EXPECT_EQ(page.contains("Autorizo a execucao deste orcamento."), ticked);
    }
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join("\n").toStdString();
}

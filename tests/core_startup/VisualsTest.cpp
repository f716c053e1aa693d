/*
 * Checks what the user sees at start-up: Qt's own texts and number formats in Brazilian
 * Portuguese, and legible text over the pictures of the splash and login windows. The picture
 * tests first write the EMP setting, then build the form, and compare each label's colour with the
 * picture pixels under its text. The lowest contrast found must reach a limit, so one bad pixel is
 * enough to fail.
 */
#include "CoreFixture.h"
#include "InicioU.h"
#include "LoginU.h"
#include "SplashU.h"
#include "TFormU.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <cmath>

namespace {

double luminance(const QColor& c) {
    // Undoes the sRGB gamma, since the weights below apply only to linear light.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // Larger over smaller, so argument order does not matter: black on white gives 1.05 / 0.05 =
    // 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Where a left-aligned, vertically centred label puts the ink of its text.
QRect inkArea(const QLabel* label) {
    const QFontMetrics fm(label->font());
    // tightBoundingRect is relative to the baseline, hence this sum: y 10, height 30, font height
    // 16 and ascent 12 give 10 + 7 + 12 = 29.
    const int baseline = label->y() + (label->height() - fm.height()) / 2 + fm.ascent();
    return fm.tightBoundingRect(label->text()).translated(label->x() + label->margin(), baseline);
}

// The lowest contrast between a text colour and the picture under a label's text.
double worstContrast(const QLabel* picture, const QLabel* label, const QColor& text) {
    const QImage image = picture->pixmap().toImage();
    // Label coordinates become image coordinates, which holds while both widgets share a parent
    // and the pixmap is drawn unscaled from the picture's top left corner.
    const QRect area = inkArea(label).translated(-picture->pos()).intersected(image.rect());
    EXPECT_FALSE(area.isEmpty()) << label->objectName().toStdString();
    // Above the possible maximum of 21, so the first pixel replaces it; an empty area returns 100,
    // but the check above has already failed the test.
    double worst = 100;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            worst = std::min(worst, contrast(text, image.pixelColor(x, y)));
    return worst;
}

class VisualsTest : public CoreTest {
protected:
    void scheme(const QString& emp) {
        // An empty emp stops after this removal, which gives the case of no settings file.
        QFile::remove(copy.file("sistema.dll"));
        if (emp.isEmpty()) return;
        QFile f(copy.file("sistema.dll"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[DIVERSOS]\nEMP=" + emp + "\n").toUtf8());
    }
};

} // namespace

TEST_F(VisualsTest, QtTextsArePortugueseAndTheLocaleIsBrazilian) {
    const QLocale before;
    // Runs even when an ASSERT leaves the test early, so later tests do not inherit the
    // translation or locale.
    ScopeExit undo{[before] {
        Remove_Idioma();
        QLocale::setDefault(before);
    }};
    Remove_Idioma();                   // an earlier start-up in this process may have installed it
    QLocale::setDefault(QLocale::c()); // a system that is not Brazilian
    Instala_Idioma();
    Instala_Idioma(); // once is enough; a second call changes nothing
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_TRUE(menu->actions().first()->text().startsWith("&Desfazer"))
        << menu->actions().first()->text().toStdString();
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), "1.234,50");
    EXPECT_EQ(QLocale().toString(QDate(2024, 3, 1), QLocale::ShortFormat), "01/03/2024");
    Remove_Idioma();
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), "1234.50") << "the locale before it is back";
    // The menu takes its texts when created, so a new one is needed to see the change.
    menu.reset(edit.createStandardContextMenu());
    EXPECT_TRUE(menu->actions().first()->text().startsWith("&Undo"));
}

TEST_F(VisualsTest, SplashCaptionReadsOnEitherPicture) {
    for (const QString emp : {"1", "2"}) {
        scheme(emp);
        TFSplash splash;
        splash.show();
        const QLabel* picture = emp == "1" ? splash.Image1 : splash.Image2;
        // This grey has luminance of about 0.216, so white behind it gives only 3.95; reaching 4.5
        // takes a nearly black background.
        const QColor grey("#808080");
        EXPECT_GE(worstContrast(picture, splash.Label3, grey), 4.5) << emp.toStdString();
        EXPECT_GE(worstContrast(picture, splash.Label12, grey), 4.5) << emp.toStdString();
    }
}

TEST_F(VisualsTest, LoginPictureFillsTheWindowAndItsTextsRead) {
    struct Case {
        QString emp;
        QColor caption, labels;
    };
    const QPalette sistema = QApplication::palette();
    const Case cases[] = {
        {"", sistema.color(QPalette::Button), sistema.color(QPalette::WindowText)},
        {"1", sistema.color(QPalette::Button), sistema.color(QPalette::WindowText)},
        {"2", sistema.color(QPalette::Shadow), Qt::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emp.toStdString());
        scheme(c.emp);
        auto* login = createForm<TFLogin>(nullptr);
        login->show();
        const QLabel* picture = c.emp == "2" ? login->Image2 : login->Image1;
        EXPECT_TRUE(picture->isVisible());
        EXPECT_TRUE(picture->geometry().contains(login->rect())) << "the picture covers the whole window";
        EXPECT_EQ(login->LB_NOME_SIST->palette().color(QPalette::WindowText), c.caption);
        EXPECT_GE(worstContrast(picture, login->LB_NOME_SIST, c.caption), 3.0) << "large bold caption";
        EXPECT_GE(worstContrast(picture, login->Label1, c.labels), 4.5);
        EXPECT_GE(worstContrast(picture, login->Label2, c.labels), 4.5);
        // Unlike the other labels, this one is measured against the system text colour in every
        // case.
        EXPECT_GE(worstContrast(picture, login->LB_SIST, sistema.color(QPalette::WindowText)), 4.5);
        login->EditSenha->setText("SEGREDO");
        EXPECT_EQ(login->EditSenha->displayText(), "*******");
        login->close();
        delete login;
    }
}

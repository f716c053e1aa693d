/*
 * Checks the desktop by its computed rectangles and by its pixels. A pure red photo is stored as
 * the company photo, the main window is brought to a screen's width, and a grab of it shows where
 * red appears: centred and in proportion on the desktop, absent behind the footer labels. The
 * photo has to be stored before the login that yields the window. The last test reads the status
 * bar from inside the login dialog.
 */
#include "MainFixture.h"
#include "PrincipalLayout.h"

#include <QLabel>
#include <QPainter>

// The company photo on the desktop, the contact footer and the status bar before the login.
namespace {

// Where the red of the photo shows on the desktop as drawn.
QRect redArea(QWidget* desktop) {
    const QImage image = desktop->grab().toImage();
    QRect area;
    // The area starts null and is united with one pixel at a time, so it ends as the bounding box
    // of the red, or stays null when there is none.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) area |= QRect(x, y, 1, 1);
        }
    return area;
}

} // namespace

// When ampliado is true, the smaller side ratio scales the photo: 400x200 on 800x600 gives 2 and
// 3, so 800x400 with its top at (600 - 400) / 2 = 100. Unscaled, 401x201 leaves margins of 199.5,
// expected as 199. An empty desktop or photo gives a default QRect.
TEST(DesktopLayoutTest, PhotoIsCentredAndKeepsItsProportions) {
    const struct {
        QSize desktop;
        QSize foto;
        bool ampliado;
        QRect area;
    } kCasos[] = {
        {{800, 600}, {400, 200}, true, {0, 100, 800, 400}},    // wide: fills the width
        {{800, 600}, {200, 400}, true, {250, 0, 300, 600}},    // tall: fills the height
        {{800, 600}, {400, 300}, true, {0, 0, 800, 600}},      // the desktop's proportions
        {{800, 600}, {400, 200}, false, {200, 200, 400, 200}}, // its own size, centred
        {{800, 600}, {1600, 400}, false, {0, 200, 800, 200}},  // too large: shrunk, never cropped
        {{800, 600}, {401, 201}, false, {199, 199, 401, 201}},
        {{0, 600}, {400, 200}, true, {}},
        {{800, 600}, {}, true, {}},
    };
    for (const auto& c : kCasos)
        EXPECT_EQ(Area_Foto(c.desktop, c.foto, c.ampliado), c.area)
            << c.desktop.width() << "x" << c.desktop.height() << " " << c.foto.width() << "x"
            << c.foto.height() << " " << c.ampliado;
}

class DesktopPhotoTest : public MainTest {
protected:
    void photo(const QSize& size, const QString& ampliado) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        setCompanyPhoto(image, ampliado);
    }
    // The logged-in window as large as a screen of that width, the summary panel open.
    std::unique_ptr<TFPrincipal> onScreen(int width) {
        // Both settings are written before the login, so that the window it yields starts with
        // them.
        setConfigItem("img_fundo_principal", "true");
        setConfigItem("status_resumo", "true");
        auto w = loggedIn();
        if (!w) return w;
        // A maximized window would not keep the size asked for, so the state is reset before the
        // resize.
        w->setWindowState(Qt::WindowNoState);
        w->resize(width, 768);
        QCoreApplication::processEvents();
        // Pending layout requests are delivered at once, and the second processEvents handles what
        // they post, so geometry is settled when the caller measures it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        // Fails if the contents force a minimum width above the screen's.
        EXPECT_EQ(w->width(), width);
        return w;
    }
};

TEST_F(DesktopPhotoTest, PhotoCentredOnTheDesktopStretchedOnlyWhenAmpliado) {
    const struct {
        int screen;
        const char* ampliado;
        QSize foto;
    } kCasos[] = {
        {1024, "S", {400, 200}}, {1024, "N", {400, 200}},  {1366, "S", {400, 200}},
        {1366, "N", {400, 200}}, {1024, "N", {1600, 600}}, {1366, "S", {150, 300}},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(QString("%1 %2 %3x%4")
                         .arg(c.screen)
                         .arg(c.ampliado)
                         .arg(c.foto.width())
                         .arg(c.foto.height())
                         .toStdString());
        photo(c.foto, c.ampliado);
        auto w = onScreen(c.screen);
        ASSERT_TRUE(w);
        QWidget* desktop = w->Panel_ico;
        EXPECT_EQ(w->imgFoto->geometry(), desktop->rect()) << "the photo covers the desktop";
        // Since imgFoto covers the desktop exactly, coordinates in its grab can be compared with
        // desktop->rect() directly.
        const QRect red = redArea(w->imgFoto);
        ASSERT_FALSE(red.isEmpty());
        // Centred within a pixel.
        EXPECT_LE(std::abs(red.center().x() - desktop->rect().center().x()), 1);
        EXPECT_LE(std::abs(red.center().y() - desktop->rect().center().y()), 1);
        // Proportions kept.
        EXPECT_NEAR(double(red.width()) / red.height(), double(c.foto.width()) / c.foto.height(), 0.02);
        EXPECT_TRUE(desktop->rect().contains(red)) << "not cropped";
        // Even with "N" a photo larger than the desktop is shrunk: 1600 wide cannot fit a 1024
        // screen, so it must touch two opposite sides like a stretched one.
        const bool fits = c.foto.width() <= desktop->width() && c.foto.height() <= desktop->height();
        if (QString(c.ampliado) == "S" || !fits)
            EXPECT_TRUE(red.width() >= desktop->width() - 1 || red.height() >= desktop->height() - 1)
                << "stretched to the desktop";
        else
            EXPECT_EQ(red.size(), c.foto) << "its own size";
        finish(w);
    }
}

TEST_F(DesktopPhotoTest, FooterTextsFitTheScreenAndReadOverThePhoto) {
    // A tall photo stretched over the whole height of the desktop, under the footer.
    photo({100, 400}, "S");
    for (int screen : {1024, 1366}) {
        SCOPED_TRACE(screen);
        auto w = onScreen(screen);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->Panel4->isVisible());
        const QRect desktop = w->Panel_ico->rect();
        const QImage drawn = w->Panel_ico->grab().toImage();
        for (QLabel* l :
             {w->Lbtel, w->Label4, w->lbsite, w->LBSOFT, w->Label1, w->LBNOME_SISTEMA, w->lb_sistema_logo}) {
            ASSERT_FALSE(l->text().isEmpty()) << l->objectName().toStdString();
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
                << l->objectName().toStdString() << ": " << l->text().toStdString();
            // Label coordinates are mapped to Panel_ico because the pixels below are read from
            // that panel's grab.
            const QRect r(l->mapTo(w->Panel_ico, QPoint(0, 0)), l->size());
            EXPECT_TRUE(desktop.contains(r)) << l->objectName().toStdString();
            int red = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (drawn.pixelColor(x, y) == QColor(Qt::red)) ++red;
            EXPECT_EQ(red, 0) << l->objectName().toStdString() << ": the photo shows through";
        }
        finish(w);
    }
}

TEST_F(DesktopPhotoTest, StatusBarNamesTheCompanyAndNoUserWhileTheLoginWaits) {
    auto w = create();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Texto_Painel(1), "OFICINA MODELO");
    EXPECT_EQ(w->Texto_Painel(2), "");
    QStringList during;
    {
        ModalScript script;
        // Runs while the login dialog is open and only then lets JOAO in, so the texts gathered in
        // `during` are those shown before a user is known.
        script.then([&](QDialog* login) {
            during << w->Texto_Painel(1) << w->Texto_Painel(2);
            EXPECT_TRUE(w->lbdesc_comp->isHidden()) << "no empty machine caption";
            logsIn("JOAO", "SEGREDO")(login);
        });
        start(w.get());
    }
    EXPECT_EQ(during, (QStringList{"OFICINA MODELO", ""}));
    EXPECT_EQ(w->Texto_Painel(2), "JOÃO DA SILVA");
    finish(w);
}

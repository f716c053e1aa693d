#include "MainFixture.h"
#include "SplashU.h"

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

// Pictures of what a user sees at start, taken from the X server's screen, for a person to look at.
// Run by scripts/screenshots.sh under Xvfb; elsewhere there is no real screen to take.
class ScreenshotsTest : public MainTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
        MainTest::SetUp();
        screen = QGuiApplication::primaryScreen();
        const QSize s = screen->geometry().size();
        suffix = QString("%1x%2").arg(s.width()).arg(s.height());
        folder = QStringLiteral(VELK_BINARY_DIR "/test-artifacts");
        QDir().mkpath(folder);
    }

    // The whole screen as the server shows it, once the window is drawn.
    void take(QWidget* window, const QString& name) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << name.toStdString();
        QTest::qWait(300);
        const QString file = folder + "/" + name + "_" + suffix + ".png";
        EXPECT_TRUE(screen->grabWindow(0).save(file)) << file.toStdString();
    }

    // A company photo with a frame, so that its place and proportions show.
    void companyPhoto() {
        QImage image(480, 320, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 480, 320);
        g.setColorAt(0, QColor(0x2c, 0x57, 0xa8));
        g.setColorAt(1, QColor(0x9c, 0xc3, 0xe6));
        p.fillRect(image.rect(), g);
        p.setPen(QPen(Qt::white, 6));
        p.drawRect(image.rect().adjusted(3, 3, -3, -3));
        p.end();
        setCompanyPhoto(image, "S");
    }

    QScreen* screen = nullptr;
    QString suffix;
    QString folder;
};

TEST_F(ScreenshotsTest, SplashLoginAndMainWindow) {
    {
        TFSplash splash;
        splash.show();
        take(&splash, "splash");
    }

    companyPhoto();
    setConfigItem("img_fundo_principal", "true");
    setConfigItem("status_resumo", "true");
    auto w = create();
    ASSERT_TRUE(w);
    // No window manager maximises it here: the window takes the screen itself.
    w->setWindowState(Qt::WindowNoState);
    w->setGeometry(screen->availableGeometry());
    {
        ModalScript script;
        script.then([this](QDialog* login) {
            take(login, "login");
            logsIn("JOAO", "SEGREDO")(login);
        });
        start(w.get());
    }
    take(w.get(), "principal");
    finish(w);
}

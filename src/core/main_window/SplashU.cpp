/*
 * Draws both scheme pictures in code when the window is built, then picks one at show time.
 * FormShow runs on each show requested by the program: it centres the window, fills in product
 * code and version, and reads the scheme from the configuration. That reading is stored in the
 * global Esquema_Visual, which other windows such as the about window use for their own colours.
 * Nome_Sistema_Curto has to be set before the show, since both the caption and the version lookup
 * depend on it.
 */
#include "SplashU.h"

#include "ConfiguracaoU.h"
#include "GlobaisU.h"
#include "RotinasU.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QShowEvent>

namespace {

const int kWidthSplash = 460;
const int kHeightSplash = 303;

// A wheel with spokes over a gradient, the two schemes differing in colours. The grey caption and
// version sit on the dark upper part, which stays dark enough for them to read.
QPixmap pictureSplash(const QColor& top, const QColor& bottom, const QColor& accent) {
    // The top colour is held down to 0.62 of the height, about row 187 of 303, so the caption
    // (rows 96 to 160) and the version (160 to 180) lie wholly on it.
    QPixmap pixmap(kWidthSplash, kHeightSplash);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, kHeightSplash);
    gradient.setColorAt(0, top);
    gradient.setColorAt(0.62, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(pixmap.rect(), gradient);

    const QPointF centre(kWidthSplash - 88, kHeightSplash / 2.0);
    QPen pen(accent, 10);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 60, 60);
    pen.setWidth(6);
    p.setPen(pen);
    // Six spokes 60 degrees apart, each running from the hub's radius of 16 to the rim. Without
    // save and restore, the translation and rotation of one spoke would add to the next.
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(i * 60);
        p.drawLine(QPointF(0, 16), QPointF(0, 56));
        p.restore();
    }
    p.setBrush(accent);
    p.drawEllipse(centre, 16, 16);

    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRect(QRectF(24, kHeightSplash - 34, kWidthSplash - 48, 4));
    return pixmap;
}

} // namespace

TFSplash::TFSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("FSplash");
    setWindowTitle(Titulo_Aplicacao);
    setFixedSize(kWidthSplash, kHeightSplash);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, kWidthSplash, kHeightSplash);
    Image1->setPixmap(
        pictureSplash(QColor(0x0b, 0x13, 0x24), QColor(0xd9, 0xe2, 0xef), QColor(0x2c, 0x57, 0xa8)));

    // Lies over Image1 with the same geometry, so one of the two must be hidden for the other to
    // be seen; the text labels come later and stay above both.
    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(0, 0, kWidthSplash, kHeightSplash);
    Image2->setPixmap(
        pictureSplash(QColor(0x1a, 0x09, 0x05), QColor(0xf2, 0xe3, 0xd5), QColor(0xb8, 0x4a, 0x1e)));

    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label3->setGeometry(24, 96, 300, 64);
    QFont big = Label3->font();
    big.setPointSize(36);
    big.setBold(true);
    Label3->setFont(big);
    Label3->setStyleSheet("color: #808080;");

    Label12 = new QLabel(this);
    Label12->setObjectName("Label12");
    Label12->setGeometry(24, 160, 200, 20);
    Label12->setStyleSheet("color: #808080;");

    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(24, 196, 260, 64);
    Label2->setText("Aguarde enquanto o sistema \r\né inicializado, pode levar \r\nvários segundos!");
    Label2->setWordWrap(false);
    // An explicit hide keeps the notice from appearing together with its parent.
    Label2->hide();
}

QString TFSplash::Le_conf_sistema(const QString& section, const QString& key,
                                  const QString& defaultValue) const {
    // The leading :: selects the global function; without it the method would call itself
    // endlessly.
    return ::Le_conf_sistema(section, key, defaultValue);
}

void TFSplash::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous events come from the window system, for example on restoring a minimised window,
    // and must not recentre the window or read the configuration again.
    if (!e->spontaneous()) FormShow();
}

void TFSplash::FormShow() {
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Label3->setText(Nome_Sistema_Curto);
    Label12->setText(Versao_Arquivo(Nome_Sistema_Curto + ".exe").left(3));
    // With a value other than "1" or "2", the fallback included, neither branch runs and both
    // pictures keep their present visibility.
    Esquema_Visual = Le_conf_sistema("DIVERSOS", "EMP", "ERROR");
    if (Esquema_Visual == "1") {
        Image1->setGeometry(rect());
        Image1->setScaledContents(true);
        Image1->show();
        Image2->hide();
    } else if (Esquema_Visual == "2") {
        Image2->setGeometry(rect());
        Image2->setScaledContents(true);
        Image2->show();
        Image1->hide();
    }
}

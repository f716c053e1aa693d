/*
 * Lays out the about window in the constructor and leaves its changing contents to FormShow, which
 * reads them from program-wide globals, the program file and the database connection held by
 * Modulo. Modulo therefore has to exist before the window is shown. The background is a label kept
 * outside the layout, so its size and stacking are maintained by hand in resizeEvent. Clicks on
 * the site label arrive through eventFilter, which hands them to Label8Click.
 */
#include "SobreU.h"

#include "GlobaisU.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "RegionalDateFormat.h"
#include "RotinasU.h"
#include "SettingsText.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kWidthSobre = 420;
constexpr int kHeightSobre = 300;

// The fill covers the whole pixmap, which matters because a new QPixmap starts with undefined
// contents.
QPixmap picture(const QColor& top, const QColor& bottom) {
    QPixmap pixmap(kWidthSobre, kHeightSobre);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 0, kHeightSobre);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(pixmap.rect(), gradient);
    return pixmap;
}
} // namespace

TFSobre::TFSobre() {
    setWindowTitle("Sobre o Sistema");
    Tag = 88;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidthSobre, kHeightSobre);

    // Created first, so the labels added later are stacked above it; the layout never moves it
    // because it is not added there.
    imgFundo = new QLabel(this);
    imgFundo->setObjectName("imgFundo");
    imgFundo->setScaledContents(true);
    imgFundo->setGeometry(rect());

    auto* col = new QVBoxLayout(this);
    lbNomeCurto = new QLabel(this);
    QFont grande = lbNomeCurto->font();
    grande.setPointSize(28);
    grande.setBold(true);
    lbNomeCurto->setFont(grande);
    lbNomeCurto->setAlignment(Qt::AlignCenter);
    col->addWidget(lbNomeCurto);
    lbNome = new QLabel(this);
    lbNome->setAlignment(Qt::AlignCenter);
    col->addWidget(lbNome);
    Label8 = new QLabel(this);
    Label8->setObjectName("Label8");
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so mouse releases are caught by the filter.
    Label8->installEventFilter(this);
    col->addWidget(Label8);

    auto* grid = new QGridLayout;
    lbVersao = new QLabel(this);
    grid->addWidget(lbVersao, 0, 0, 1, 2);
    grid->addWidget(new QLabel("Versão:", this), 1, 0);
    lbdetversao = new QLabel(this);
    grid->addWidget(lbdetversao, 1, 1);
    grid->addWidget(new QLabel("Script:", this), 2, 0);
    lbScript = new QLabel(this);
    grid->addWidget(lbScript, 2, 1);
    lb_firebird = new QLabel(this);
    grid->addWidget(lb_firebird, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);
    col->addStretch();
}

void TFSobre::FormShow() {
    lbNomeCurto->setText(Nome_Sistema_Curto);
    lbNome->setText(Nome_Sistema);
    Label8->setText(Site_Desenv);
    const QDate data = programFileDate();
    lbVersao->setText("Data Versão: " + os::RegionalDateFormat::format(data));
    lbdetversao->setText(versionWithDate(Versao_Arquivo(Nome_Sistema_Curto + ".exe"), data));
    lbScript->setText(Arquivo_Nivel_Script);
    lb_firebird->setText("Versão Firebird: " + Modulo->Conect.ServerVersion());
    // Any value other than "2", including the splash window's fallback "ERROR", takes the second
    // gradient.
    if (Esquema_Visual == "2")
        imgFundo->setPixmap(picture(QColor(0xff, 0xff, 0xff), QColor(0x9d, 0xb8, 0xe0)));
    else
        imgFundo->setPixmap(picture(QColor(0xd9, 0xe2, 0xef), QColor(0x8f, 0xa6, 0xc9)));
}

void TFSobre::Label8Click() {
    QString site = Site_Desenv;
    // A bare host name would not be recognised as a web address; one that already carries a scheme
    // is left as it is.
    if (!site.contains("://")) site.prepend("http://");
    os::OsServices::current().openDocument(site);
}

bool TFSobre::eventFilter(QObject* watched, QEvent* event) {
    // The release is still passed on to the base class after the click is handled.
    if (watched == Label8 && event->type() == QEvent::MouseButtonRelease) Label8Click();
    return TForm::eventFilter(watched, event);
}

void TFSobre::resizeEvent(QResizeEvent* event) {
    TForm::resizeEvent(event);
    imgFundo->setGeometry(rect());
    imgFundo->lower();
}

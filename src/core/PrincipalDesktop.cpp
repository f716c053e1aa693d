/*
 * Builds the main window's central area and status bar, then fills and restyles them.
 * Monta_Desktop has to run first, since the other methods use the widgets it creates. Texts come
 * from program-wide variables, the photo and company name from tbl_dados. The status panels store
 * no text: they ask Texto_Painel whenever they paint, so a changed value needs just a repaint. The
 * desktop panel sits inside the MDI viewport without a layout, and the event filter keeps it at
 * the viewport's size.
 */
#include "PrincipalU.h"

#include "Clock.h"
#include "ConfiguracaoU.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "GradientHeader.h"
#include "LoginU.h"
#include "ModuloU.h"
#include "RotinasU.h"
#include "SettingsText.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The desktop behind the list windows, the summary strip and the status bar.

namespace {

const char* const SQL_DADOS = "Select * from tbl_dados";
const char* const SQL_NOME_EMPRESA = "Select NOME from tbl_dados";

// Both tables are indexed by panel number minus one. The third width is only a minimum, because
// that panel stretches.
const int kLarguraPainel[] = {280, 250, 120};
// The icon starts at x = 1 and is at most 16 pixels wide, so it ends by x = 17; a smaller indent
// would draw text over it.
const int kRecuoTexto[] = {20, 18, 20};

// Draws a ring with six spokes. The 12-pixel pen on a radius of 64 covers 58 to 70, so the spokes,
// ending at 58, just meet the ring, and the outer edge stays inside the 160-pixel height (80 + 70
// = 150).
QPixmap figuraDesktop() {
    QPixmap pixmap(220, 160);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centro(110, 80);
    QPen pen(QColor(0x2c, 0x57, 0xa8, 120), 12);
    p.setPen(pen);
    p.drawEllipse(centro, 64, 64);
    pen.setWidth(7);
    p.setPen(pen);
    for (int i = 0; i < 6; ++i) {
        // Each spoke starts from the unrotated painter; without save and restore the shifts and
        // angles would add up from one turn to the next.
        p.save();
        p.translate(centro);
        p.rotate(i * 60);
        p.drawLine(QPointF(0, 18), QPointF(0, 58));
        p.restore();
    }
    return pixmap;
}

void corDeFundo(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    // A plain child widget does not paint its own Window colour unless this is on, so the palette
    // change alone would not show.
    w->setAutoFillBackground(true);
}

void corDoTexto(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    // WindowText is the role a QLabel draws its text with by default.
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

} // namespace

// One owner-drawn panel of the status bar: its icon at the left edge and its text.
class TFPrincipal::PainelStatus : public QWidget {
public:
    // The panel number runs from 1 to 3 and must stay in that range, as it indexes the width,
    // indent and icon tables.
    PainelStatus(TFPrincipal* owner, int panel) : QWidget(owner), owner_(owner), panel_(panel) {
        setObjectName(QString("StatusBar1_%1").arg(panel));
        QFont f("Verdana");
        f.setBold(true);
        setFont(f);
        setMinimumWidth(kLarguraPainel[panel - 1]);
        // Equal minimum and maximum fix the first two panels' width, leaving the third to take the
        // remaining space.
        if (panel < 3) setMaximumWidth(kLarguraPainel[panel - 1]);
        setMinimumHeight(fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        static const QStyle::StandardPixmap icones[] = {QStyle::SP_ComputerIcon, QStyle::SP_DirHomeIcon,
                                                        QStyle::SP_FileDialogDetailedView};
        QPainter p(this);
        // Shrinks the icon in a low bar: at height 14 the side is 12 and the top offset (14 - 12)
        // / 2 = 1.
        const int lado = std::min(16, height() - 2);
        style()->standardIcon(icones[panel_ - 1]).paint(&p, QRect(1, (height() - lado) / 2, lado, lado));
        const QRect texto = rect().adjusted(kRecuoTexto[panel_ - 1], 0, 0, 0);
        p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft, owner_->Texto_Painel(panel_));
    }

private:
    TFPrincipal* owner_;
    int panel_;
};

// Creates the whole widget tree; each widget has a parent that deletes it, so the members are
// plain pointers. It is meant to run once per window, before any method that touches these
// members.
void TFPrincipal::Monta_Desktop() {
    auto* central = new QWidget(this);
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    Panel_titulo = new ui::GradientHeader(central);
    Panel_titulo->setObjectName("Panel_titulo");
    auto* titulo = new QHBoxLayout(Panel_titulo);
    titulo->setContentsMargins(8, 2, 8, 2);
    lblTitulo = new QLabel("Principal", Panel_titulo);
    lblTitulo->setObjectName("lblTitulo");
    QFont fTitulo = lblTitulo->font();
    fTitulo.setBold(true);
    fTitulo.setPointSize(fTitulo.pointSize() + 2);
    lblTitulo->setFont(fTitulo);
    corDoTexto(lblTitulo, Qt::white);
    titulo->addWidget(lblTitulo);
    titulo->addStretch();
    Panel_titulo->setMinimumHeight(QFontMetrics(fTitulo).height() + 8);
    coluna->addWidget(Panel_titulo);

    auto* corpo = new QHBoxLayout();
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    coluna->addLayout(corpo, 1);

    MdiArea = new QMdiArea(central);
    MdiArea->setObjectName("MdiArea");
    corpo->addWidget(MdiArea, 1);
    FormRegistry::setMdiArea(MdiArea);

    // The desktop lies under the list windows, filling the MDI area.
    pnPrincipal = new QFrame(MdiArea->viewport());
    pnPrincipal->setObjectName("pnPrincipal");
    // Nothing else resizes pnPrincipal, since the viewport has no layout for it. The filter goes
    // in after the panel exists because eventFilter uses it.
    MdiArea->viewport()->installEventFilter(this);
    auto* principal = new QVBoxLayout(pnPrincipal);
    principal->setContentsMargins(0, 0, 0, 0);
    Panel_ico = new QFrame(pnPrincipal);
    Panel_ico->setObjectName("Panel_ico");
    corDeFundo(Panel_ico, palette().color(QPalette::Button));
    principal->addWidget(Panel_ico);
    auto* desktop = new QVBoxLayout(Panel_ico);
    desktop->setContentsMargins(12, 8, 12, 4);

    auto* topo = new QHBoxLayout();
    lb_sistema_logo = new QLabel(Panel_ico);
    lb_sistema_logo->setObjectName("lb_sistema_logo");
    QFont fLogo = lb_sistema_logo->font();
    fLogo.setPointSize(24);
    fLogo.setBold(true);
    lb_sistema_logo->setFont(fLogo);
    corDoTexto(lb_sistema_logo, QColor(0x2c, 0x57, 0xa8));
    Label1 = new QLabel(Panel_ico);
    Label1->setObjectName("Label1");
    LBNOME_SISTEMA = new QLabel(Panel_ico);
    LBNOME_SISTEMA->setObjectName("LBNOME_SISTEMA");
    auto* nomes = new QVBoxLayout();
    nomes->addWidget(Label1);
    nomes->addWidget(LBNOME_SISTEMA);
    topo->addWidget(lb_sistema_logo);
    topo->addSpacing(16);
    topo->addLayout(nomes);
    topo->addStretch();
    lbdesc_comp = new QLabel("Computador:", Panel_ico);
    lbdesc_comp->setObjectName("lbdesc_comp");
    lb_desc_comp = new QLabel(Panel_ico);
    lb_desc_comp->setObjectName("lb_desc_comp");
    QFont fComp = lb_desc_comp->font();
    fComp.setBold(true);
    lb_desc_comp->setFont(fComp);
    topo->addWidget(lbdesc_comp);
    topo->addWidget(lb_desc_comp);
    desktop->addLayout(topo);

    auto* meio = new QHBoxLayout();
    Panel_icones = new QWidget(Panel_ico);
    Panel_icones->setObjectName("Panel_icones");
    // Passing the parent installs the empty grid on Panel_icones, so it is reached through that
    // widget's layout() and needs no member.
    new QGridLayout(Panel_icones);
    meio->addWidget(Panel_icones, 1);
    imgFoto = new QLabel(Panel_ico);
    imgFoto->setObjectName("imgFoto");
    // The fixed frame keeps the layout steady whatever the photo's size, and also when there is no
    // photo.
    imgFoto->setFixedSize(320, 240);
    imgFoto->setAlignment(Qt::AlignCenter);
    Image1 = new QLabel(Panel_ico);
    Image1->setObjectName("Image1");
    Image1->setPixmap(figuraDesktop());
    auto* figuras = new QVBoxLayout();
    figuras->addWidget(imgFoto, 0, Qt::AlignRight);
    figuras->addWidget(Image1, 0, Qt::AlignRight);
    figuras->addStretch();
    meio->addLayout(figuras);
    desktop->addLayout(meio, 1);

    Panel_emp2 = new QLabel(Panel_ico);
    Panel_emp2->setObjectName("Panel_emp2");
    Panel_emp2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel_emp2->setAlignment(Qt::AlignCenter);
    // Stays hidden until Esquema picks the scheme that shows it in place of the footer.
    Panel_emp2->hide();
    desktop->addWidget(Panel_emp2);

    Panel4 = new QFrame(Panel_ico);
    Panel4->setObjectName("Panel4");
    Panel4->setFrameStyle(QFrame::StyledPanel);
    auto* rodape = new QHBoxLayout(Panel4);
    rodape->setContentsMargins(6, 2, 6, 2);
    Lbtel = new QLabel(Panel4);
    Lbtel->setObjectName("Lbtel");
    Label4 = new QLabel(Panel4);
    Label4->setObjectName("Label4");
    lbsite = new QLabel(Panel4);
    lbsite->setObjectName("lbsite");
    LBSOFT = new QLabel(Panel4);
    LBSOFT->setObjectName("LBSOFT");
    rodape->addWidget(Lbtel);
    rodape->addSpacing(16);
    rodape->addWidget(Label4);
    rodape->addSpacing(16);
    rodape->addWidget(lbsite);
    rodape->addStretch();
    rodape->addWidget(LBSOFT);
    desktop->addWidget(Panel4);
    // Puts the panel at the bottom of the viewport's stacking order, so that list windows cover
    // it.
    pnPrincipal->lower();

    // The side strip of the summary panel.
    Panel_calendario = new QFrame(central);
    Panel_calendario->setObjectName("Panel_calendario");
    Panel_calendario->setFrameStyle(QFrame::StyledPanel);
    Panel_calendario->setFixedWidth(24);
    auto* lateral = new QVBoxLayout(Panel_calendario);
    lateral->setContentsMargins(1, 2, 1, 2);
    btnMostraResumo = new QToolButton(Panel_calendario);
    btnMostraResumo->setObjectName("btnMostraResumo");
    btnMostraResumo->setArrowType(Qt::LeftArrow);
    btnMostraResumo->setAutoRaise(true);
    btnEscondeResumo = new QToolButton(Panel_calendario);
    btnEscondeResumo->setObjectName("btnEscondeResumo");
    btnEscondeResumo->setArrowType(Qt::RightArrow);
    btnEscondeResumo->setAutoRaise(true);
    Label_calendario = new QLabel(Panel_calendario);
    Label_calendario->setObjectName("Label_calendario");
    Label_calendario->setAlignment(Qt::AlignCenter);
    lateral->addWidget(btnMostraResumo);
    lateral->addWidget(btnEscondeResumo);
    lateral->addWidget(Label_calendario, 1);
    corpo->addWidget(Panel_calendario);
    connect(btnMostraResumo, &QToolButton::clicked, this, [this] { Mostra_Resumo(true); });
    connect(btnEscondeResumo, &QToolButton::clicked, this, [this] { Mostra_Resumo(false); });

    Panel5 = new QFrame(central);
    Panel5->setObjectName("Panel5");
    Panel5->setFrameStyle(QFrame::StyledPanel);
    Panel5->setFixedWidth(250);
    new QVBoxLayout(Panel5);
    corpo->addWidget(Panel5);
    // Sets the closed state once Panel5 and both buttons exist, as the call touches all three.
    Mostra_Resumo(false);

    setCentralWidget(central);

    for (int panel = 1; panel <= 3; ++panel) {
        auto* p = new PainelStatus(this, panel);
        // Kept in the list so that Atualiza_StatusBar can repaint the panels later.
        StatusBar1 << p;
        statusBar()->addWidget(p, panel == 3 ? 1 : 0);
    }
    statusBar()->setSizeGripEnabled(false);
}

// Borrows the shared QAux, so everything needed is copied out before it is closed. An empty table
// leaves a null pixmap, which clears any earlier photo.
void TFPrincipal::Carrega_Foto() {
    db::Query& q = Modulo->QAux;
    // Closing must come before setSQL, as the AfterClose handler of QAux empties the text.
    q.Close();
    q.setSQL(SQL_DADOS);
    q.Open();
    QPixmap foto;
    bool ampliado = false;
    if (!q.IsEmpty()) {
        // The image format is recognised from the data; bytes that cannot be read leave the pixmap
        // null.
        foto.loadFromData(q.FieldByName("FOTO").AsBytes());
        ampliado = q.FieldByName("AMPLIADO").AsString() == "S";
    }
    q.Close();
    // Scaling fills the 320 x 240 label without keeping proportions, so a 640 x 640 photo is
    // flattened. Unscaled, the photo is centred at its own size.
    imgFoto->setScaledContents(ampliado);
    imgFoto->setPixmap(foto);
}

bool TFPrincipal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MdiArea->viewport() && event->type() == QEvent::Resize)
        pnPrincipal->setGeometry(MdiArea->viewport()->rect());
    // The event is passed on, not consumed, so the MDI area still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}

// Copies the program-wide names into the labels, so those variables must hold their values before
// the call; a later change needs another call.
void TFPrincipal::Textos_Fixos() {
    Lbtel->setText("e-mail: " + Email_Desenv + " | fone: " + Telefone_Suporte);
    Label4->setText("Desenvolvimento: " + Empresa_Desenv);
    lb_sistema_logo->setText(Nome_Sistema_Curto);
    QStringList letras;
    // One character per line makes the caption read downwards; the spaces in the text become the
    // blank lines between letters.
    for (QChar c : QString(" C A L E N D Á R I O "))
        letras << QString(c);
    Label_calendario->setText(letras.join('\n'));

    const QString computador = Le_Ini("DIVERSOS", "DESC_COMP", "");
    lb_desc_comp->setText(computador);
    // With no description in the settings, the caption is hidden together with the value, so no
    // lone "Computador:" remains.
    lb_desc_comp->setVisible(!computador.isEmpty());
    lbdesc_comp->setVisible(!computador.isEmpty());

    setWindowTitle(Nome_Sistema_Curto + " (Desenvolvimento " + Empresa_Desenv + ") ");
    Label1->setText(Nome_Sistema_Curto);
}

// The two buttons are always shown in opposite states, so one click target is offered for the
// action that is possible.
void TFPrincipal::Mostra_Resumo(bool aberto) {
    Panel5->setVisible(aberto);
    btnMostraResumo->setVisible(!aberto);
    btnEscondeResumo->setVisible(aberto);
}

bool TFPrincipal::Resumo_Aberto() const {
    // Asks for the panel's own hidden flag: isVisible() would also be false while the main window
    // is not yet shown.
    return !Panel5->isHidden();
}

void TFPrincipal::Versao() {
    // The short system name serves both as the label text and as the base of the file name whose
    // version is read.
    LBSOFT->setText(Nome_Sistema_Curto + " Versão: " +
                    versionWithDate(Versao_Arquivo(Nome_Sistema_Curto + ".exe"), programFileDate()));
}

// Applies scheme "1" or "2"; with another value the current look stays as it is.
void TFPrincipal::Esquema() {
    if (Esquema_Visual == "1") {
        corDeFundo(Panel_ico, QApplication::palette().color(QPalette::Button));
        Panel4->show();
        Panel_emp2->hide();
    } else if (Esquema_Visual == "2") {
        corDeFundo(Panel_ico, Qt::white);
        Panel4->hide();
        // The strip carries the buttons for the summary, so in this scheme the user has none to
        // open it with.
        Panel_calendario->hide();
        Panel5->hide();
        corDoTexto(lblTitulo, Qt::white);
        Panel_titulo->setColors(Qt::white, Qt::blue);
        Panel_emp2->setText(Nome_Sistema_Curto + " (" + Empresa_Desenv + ")");
        Panel_emp2->show();
    }
}

// ---- Status bar -------------------------------------------------------------------------------------------

QString TFPrincipal::Texto_Painel(int panel) const {
    switch (panel) {
    case 1:
        return Nome_Empresa;
    case 2:
        return Nome_Usuario;
    case 3:
        // The date is taken at each call, so after midnight the panel shows the new day at its
        // next repaint.
        return QLocale().toString(os::Clock::today(), QLocale::LongFormat);
    default:
        return {};
    }
}

// Reads the company name again and repaints the panels. Its own local transaction keeps the commit
// below from touching work pending in the shared ones.
void TFPrincipal::Atualiza_StatusBar() {
    db::Transaction t(&Modulo->Conect);
    // Declared after the transaction it uses, so it is destroyed before it, also when an exception
    // leaves the method.
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(SQL_NOME_EMPRESA);
    q.Open();
    Nome_Empresa = q.IsEmpty() ? QString() : q.FieldByName("NOME").AsString();
    q.Close();
    t.Commit();
    // The const view keeps the Qt container from detaching, that is copying itself, during the
    // loop.
    for (PainelStatus* p : std::as_const(StatusBar1))
        p->update();
}

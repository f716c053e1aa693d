/*
 * Builds the main window's central area and keeps it current: title strip, MDI area with the
 * desktop beneath its windows, summary panel, calendar strip and status bar. Monta_Desktop creates
 * the widgets, calling Monta_Resumo and Monta_Calendario, and has to run before the methods that
 * fill or move them. Clicks on labels and frames pass through Clique, which stores an action in
 * cliques_, and eventFilter, which runs it. Estado_Resumo moves the summary between the central
 * row and the desktop, while Atualiza_Resumo and Atualiza_StatusBar read their values from the
 * database.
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
#include "OsServices.h"
#include "PrincipalImages.h"
#include "PrincipalLayout.h"
#include "RotinasU.h"
#include "SettingsText.h"
#include "TFormU.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The desktop behind the list windows, the summary strip and the status bar.

namespace {

const char* const SQL_DADOS = "Select * from tbl_dados";
const char* const SQL_NOME_EMPRESA = "Select NOME from tbl_dados";

// Both arrays are indexed by panel number minus one, as panels count from 1. The third width is
// only a minimum, since that panel grows.
const int kLarguraPainel[] = {280, 250, 120};
// Where the text starts: each indent clears the icon, which covers x 1 to 16.
const int kRecuoTexto[] = {20, 18, 20};

QPixmap figuraDesktop() {
    QPixmap pixmap(220, 160);
    // A new pixmap holds undefined pixels, so it is cleared before anything is drawn on it.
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
        // Each spoke starts from the untouched coordinate system. Without save and restore the
        // shifts and turns would add up, and the third spoke would stand at 60 + 120 = 180 degrees
        // and not at 120.
        p.save();
        p.translate(centro);
        p.rotate(i * 60);
        // The spoke runs out to 58, the inner edge of the ring: radius 64 less half of the 12
        // pixel pen.
        p.drawLine(QPointF(0, 18), QPointF(0, 58));
        p.restore();
    }
    return pixmap;
}

void corDeFundo(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    // A child widget does not paint its Window colour by itself; without this the new colour would
    // not show.
    w->setAutoFillBackground(true);
}

void corDoTexto(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

// The company photo over the whole desktop, drawn centred (Area_Foto); scaled contents mean "ampliado".
class FotoDesktop : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's own painting. The label merely stores the pixmap and the scaled-contents
    // flag, and Area_Foto turns them into the rectangle to fill.
    void paintEvent(QPaintEvent*) override {
        const QPixmap foto = pixmap();
        const QRect area = Area_Foto(size(), foto.size(), hasScaledContents());
        if (area.isEmpty()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(area, foto);
    }
};

} // namespace

// One owner-drawn panel of the status bar: its icon at the left edge and its text.
class TFPrincipal::PainelStatus : public QWidget {
public:
    // The panel number must be 1, 2 or 3, because it indexes the width, indent and icon arrays
    // without a check.
    PainelStatus(TFPrincipal* owner, int panel) : QWidget(owner), owner_(owner), panel_(panel) {
        setObjectName(QString("StatusBar1_%1").arg(panel));
        QFont f("Verdana");
        f.setBold(true);
        setFont(f);
        setMinimumWidth(kLarguraPainel[panel - 1]);
        // Equal minimum and maximum fix the first two panels at 280 and 250 pixels; the third may
        // take the rest of the bar.
        if (panel < 3) setMaximumWidth(kLarguraPainel[panel - 1]);
        setMinimumHeight(fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        static const QStyle::StandardPixmap icones[] = {QStyle::SP_ComputerIcon, QStyle::SP_DirHomeIcon,
                                                        QStyle::SP_FileDialogDetailedView};
        QPainter p(this);
        // The icon shrinks with a low bar and stays centred: a height of 22 gives 16 pixels at y
        // 3, a height of 14 gives 12 pixels at y 1.
        const int lado = std::min(16, height() - 2);
        style()->standardIcon(icones[panel_ - 1]).paint(&p, QRect(1, (height() - lado) / 2, lado, lado));
        const QRect texto = rect().adjusted(kRecuoTexto[panel_ - 1], 0, 0, 0);
        // The text is fetched at each painting and not stored here, so update() is enough to show
        // a changed value.
        p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft, owner_->Texto_Painel(panel_));
    }

private:
    // The owner is also the QWidget parent, which deletes the panel, so the pointer is valid for
    // the panel's whole life.
    TFPrincipal* owner_;
    int panel_;
};

// The widgets get Qt parents that own them, so nothing is deleted here. The order counts near the
// end: Estado_Resumo needs corpoDesktop_, pnPrincipal and the summary panel to exist.
void TFPrincipal::Monta_Desktop() {
    auto* central = new QWidget(this);
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    // The title strip: the window title and, with the toolbar on top, its buttons.
    CoolBar_principal = new QFrame(central);
    CoolBar_principal->setObjectName("CoolBar_principal");
    auto* faixa = new QHBoxLayout(CoolBar_principal);
    faixa->setContentsMargins(0, 0, 0, 0);
    faixa->setSpacing(0);
    Panel_titulo = new ui::GradientHeader(CoolBar_principal);
    Panel_titulo->setObjectName("Panel_titulo");
    auto* titulo = new QHBoxLayout(Panel_titulo);
    titulo->setContentsMargins(8, 0, 8, 0);
    lblTitulo = new QLabel("Principal", Panel_titulo);
    lblTitulo->setObjectName("lblTitulo");
    QFont fTitulo = lblTitulo->font();
    fTitulo.setBold(true);
    lblTitulo->setFont(fTitulo);
    corDoTexto(lblTitulo, Qt::white);
    titulo->addWidget(lblTitulo);
    titulo->addStretch();
    // The stretch gives the title all the width the buttons leave, while the alignment keeps the
    // header at its own height.
    faixa->addWidget(Panel_titulo, 1, Qt::AlignVCenter);
    panel_menus = new QWidget(CoolBar_principal);
    panel_menus->setObjectName("panel_menus");
    auto* menus = new QHBoxLayout(panel_menus);
    menus->setContentsMargins(0, 0, 0, 0);
    faixa->addWidget(panel_menus);
    coluna->addWidget(CoolBar_principal);

    auto* corpo = new QHBoxLayout();
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    coluna->addLayout(corpo, 1);

    // Kept for Estado_Resumo, which takes the summary out of this row and puts it back.
    corpoDesktop_ = corpo;
    MdiArea = new QMdiArea(central);
    MdiArea->setObjectName("MdiArea");
    MdiArea->installEventFilter(this);
    FormRegistry::setMdiArea(MdiArea);

    // The desktop lies under the list windows, filling the MDI area.
    pnPrincipal = new QFrame(MdiArea->viewport());
    pnPrincipal->setObjectName("pnPrincipal");
    // No layout manages children of the viewport, so eventFilter has to pass each new size on to
    // pnPrincipal.
    MdiArea->viewport()->installEventFilter(this);
    auto* principal = new QVBoxLayout(pnPrincipal);
    principal->setContentsMargins(0, 0, 0, 0);
    Panel_ico = new QFrame(pnPrincipal);
    Panel_ico->setObjectName("Panel_ico");
    corDeFundo(Panel_ico, palette().color(QPalette::Button));
    Panel_ico->installEventFilter(this);
    Panel_ico->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel_ico, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Abre_Popup_Desktop(Panel_ico->mapToGlobal(p)); });
    principal->addWidget(Panel_ico);
    auto* desktop = new QVBoxLayout(Panel_ico);
    desktop->setContentsMargins(12, 8, 12, 4);

    // The icons take the free area at the top left; the pictures stand at the right.
    auto* meio = new QHBoxLayout();
    meio->addStretch(1);
    // The photo lies under everything else of the desktop, covering it (eventFilter).
    imgFoto = new FotoDesktop(Panel_ico);
    imgFoto->setObjectName("imgFoto");
    // Mouse events go through the photo to Panel_ico, so the desktop's context menu also opens
    // over it.
    imgFoto->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgFoto->lower();
    Image1 = new QLabel(Panel_ico);
    Image1->setObjectName("Image1");
    Image1->setPixmap(figuraDesktop());
    auto* figuras = new QVBoxLayout();
    figuras->addStretch();
    figuras->addWidget(Image1, 0, Qt::AlignRight);
    meio->addLayout(figuras);
    desktop->addLayout(meio, 1);

    auto* nomesSistema = new QHBoxLayout();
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
    nomesSistema->addWidget(lb_sistema_logo);
    nomesSistema->addSpacing(16);
    nomesSistema->addLayout(nomes);
    nomesSistema->addStretch();
    lbdesc_comp = new QLabel("Computador:", Panel_ico);
    lbdesc_comp->setObjectName("lbdesc_comp");
    lb_desc_comp = new QLabel(Panel_ico);
    lb_desc_comp->setObjectName("lb_desc_comp");
    QFont fComp = lb_desc_comp->font();
    fComp.setBold(true);
    lb_desc_comp->setFont(fComp);
    nomesSistema->addWidget(lbdesc_comp);
    nomesSistema->addWidget(lb_desc_comp);
    // Shown once the start names the machine (Textos_Fixos).
    lbdesc_comp->hide();
    lb_desc_comp->hide();
    desktop->addLayout(nomesSistema);

    Panel_emp2 = new QLabel(Panel_ico);
    Panel_emp2->setObjectName("Panel_emp2");
    Panel_emp2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel_emp2->setAlignment(Qt::AlignCenter);
    // Stays hidden unless Esquema finds scheme "2", where it takes the place of Panel4.
    Panel_emp2->hide();
    desktop->addWidget(Panel_emp2);
    Clique(Panel_emp2, [] { Abre_Form("TFSobre", 2, nullptr); });

    Panel4 = new QFrame(Panel_ico);
    Panel4->setObjectName("Panel4");
    Panel4->setFrameStyle(QFrame::StyledPanel);
    // Two lines, so that every text fits a desktop 1024 pixels wide.
    auto* rodape = new QGridLayout(Panel4);
    rodape->setContentsMargins(6, 2, 6, 2);
    rodape->setHorizontalSpacing(16);
    rodape->setVerticalSpacing(0);
    Lbtel = new QLabel(Panel4);
    Lbtel->setObjectName("Lbtel");
    Label4 = new QLabel(Panel4);
    Label4->setObjectName("Label4");
    lbsite = new QLabel(Panel4);
    lbsite->setObjectName("lbsite");
    lbsite->setCursor(Qt::PointingHandCursor);
    Clique(lbsite, [] { os::OsServices::current().openDocument("https://" + Site_Desenv); });
    LBSOFT = new QLabel(Panel4);
    LBSOFT->setObjectName("LBSOFT");
    rodape->addWidget(Lbtel, 0, 0);
    rodape->addWidget(Label4, 0, 1);
    rodape->addWidget(lbsite, 1, 0);
    rodape->addWidget(LBSOFT, 1, 1);
    // The empty third column takes the spare width, so the texts stay together at the left.
    rodape->setColumnStretch(2, 1);
    desktop->addWidget(Panel4);
    // The texts keep their own background over the photo.
    for (QWidget* w : {static_cast<QWidget*>(Panel4), static_cast<QWidget*>(lb_sistema_logo),
                       static_cast<QWidget*>(Label1), static_cast<QWidget*>(LBNOME_SISTEMA),
                       static_cast<QWidget*>(lbdesc_comp), static_cast<QWidget*>(lb_desc_comp)})
        w->setAutoFillBackground(true);
    pnPrincipal->lower();

    Monta_Resumo(central);
    Monta_Calendario(central);
    // The order of these calls is the order on screen: summary at the left, work area taking the
    // free width, calendar strip at the right.
    corpo->addWidget(Panel5);
    corpo->addWidget(MdiArea, 1);
    corpo->addWidget(Panel_calendario);
    // The window starts with the summary collapsed. The central widget is not set yet at this
    // point, which is why Estado_Resumo tests it for null.
    Estado_Resumo(false);

    setCentralWidget(central);

    for (int panel = 1; panel <= 3; ++panel) {
        auto* p = new PainelStatus(this, panel);
        StatusBar1 << p;
        // Only the third panel gets a stretch factor, so the date takes the width left by the
        // company and the user.
        statusBar()->addWidget(p, panel == 3 ? 1 : 0);
    }
    statusBar()->setSizeGripEnabled(false);
}

// Labels and frames have no clicked signal. The action is stored under the widget's pointer and
// runs from eventFilter when the left button is released over it.
void TFPrincipal::Clique(QWidget* widget, std::function<void()> acao) {
    cliques_.insert(widget, std::move(acao));
    widget->installEventFilter(this);
}

void TFPrincipal::Carrega_Foto() {
    db::Query& q = Modulo->QAux;
    // QAux is a shared query of the data module, so it is closed before the new SQL is set and
    // again once the row is read.
    q.Close();
    q.setSQL(SQL_DADOS);
    q.Open();
    // Stays null when the table has no row or the bytes are no readable image; setting it then
    // removes the previous photo.
    QPixmap foto;
    bool ampliado = false;
    if (!q.IsEmpty()) {
        foto.loadFromData(q.FieldByName("FOTO").AsBytes());
        // Anything but exactly "S" means the photo is not enlarged.
        ampliado = q.FieldByName("AMPLIADO").AsString() == "S";
    }
    q.Close();
    imgFoto->setScaledContents(ampliado);
    imgFoto->setPixmap(foto);
}

// Serves all the filtered widgets at once. Resize and hover events are acted on and then passed
// along, while a click that has an action ends here.
bool TFPrincipal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MdiArea->viewport() && event->type() == QEvent::Resize)
        pnPrincipal->setGeometry(MdiArea->viewport()->rect());
    if (watched == Label_calendario && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        Cor_Calendario(event->type() == QEvent::Enter);
    // The desktop's width decides how many icons a row holds.
    if (watched == Panel_ico && event->type() == QEvent::Resize) {
        // A resized viewport sets pnPrincipal, its layout resizes Panel_ico, and that event
        // arrives here. The photo is in no layout, so it is sized by hand.
        imgFoto->setGeometry(Panel_ico->rect());
        btn_ordena_icones_desktopClick();
    }
    // The type is tested first, because only a mouse event may be cast to QMouseEvent.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const auto it = cliques_.constFind(watched);
        if (it != cliques_.cend()) {
            // Works on a copy, which stays valid even if the action changes cliques_ while it
            // runs.
            const std::function<void()> acao = *it;
            TForm::runGuarded(acao);
            // Consumes the click. A release on Image6 would otherwise travel on to its parent
            // Panel13, which has the same action, and run it twice.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFPrincipal::Textos_Fixos() {
    Lbtel->setText("e-mail: " + Email_Desenv + " | fone: " + Telefone_Suporte);
    Label4->setText("Desenvolvimento: " + Empresa_Desenv);
    lb_sistema_logo->setText(Nome_Sistema_Curto);
    // QLabel breaks lines at line feeds, so carriage returns in the vertical text are turned into
    // them.
    Label_calendario->setText(LabelVertifical(" C A L E N D Á R I O ").replace('\r', '\n'));

    const QString computador = Le_Ini("DIVERSOS", "DESC_COMP", "");
    lb_desc_comp->setText(computador);
    // The caption and the name show together or not at all; an empty setting hides both.
    lb_desc_comp->setVisible(!computador.isEmpty());
    lbdesc_comp->setVisible(!computador.isEmpty());

    setWindowTitle(Nome_Sistema_Curto + " (Desenvolvimento " + Empresa_Desenv + ") ");
    Label1->setText(Nome_Sistema_Curto);
}

void TFPrincipal::Versao() {
    LBSOFT->setText(Nome_Sistema_Curto + " Versão: " +
                    versionWithDate(Versao_Arquivo(Nome_Sistema_Curto + ".exe"), programFileDate()));
}

void TFPrincipal::Esquema() {
    // TFLogin::FormShow sets this global, so the scheme has to be applied after it. A value other
    // than "1" or "2" changes nothing here.
    if (Esquema_Visual == "1") {
        corDeFundo(Panel_ico, QApplication::palette().color(QPalette::Button));
        Panel4->show();
        Panel_emp2->hide();
    } else if (Esquema_Visual == "2") {
        corDeFundo(Panel_ico, Qt::white);
        Panel4->hide();
        Panel_calendario->hide();
        // Estado_Resumo respects this: under scheme "2" it does not show the panel again.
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
        // A global filled by Atualiza_StatusBar, which then has the panels repainted.
        return Nome_Empresa;
    case 2:
        // Nobody is named while the login window waits.
        return sessao_.ativa ? Nome_Usuario : QString();
    case 3:
        // QLocale() is the default locale, which Instala_Idioma sets to pt-BR, so the long date
        // reads in Portuguese whatever the system's language.
        return QLocale().toString(os::Clock::today(), QLocale::LongFormat);
    default:
        return {};
    }
}

void TFPrincipal::Atualiza_StatusBar() {
    // The name is read in a short transaction of its own, apart from the data module's shared
    // ones, and committed at once.
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(SQL_NOME_EMPRESA);
    q.Open();
    // A table without a row gives an empty name. If the query throws, this line is not reached and
    // the previous name stays.
    Nome_Empresa = q.IsEmpty() ? QString() : q.FieldByName("NOME").AsString();
    q.Close();
    t.Commit();
    for (PainelStatus* p : std::as_const(StatusBar1))
        p->update();
}

// ---- Summary panel and calendar strip -----------------------------------------------------------------

namespace {

// COUNT(ALARME) skips rows where ALARME is null. The upper bound is exclusive: a start at 23:59
// today counts, one at 00:00 tomorrow does not.
const char* const SQL_COMPROMISSOS = "select COUNT(ALARME) from TBL_AGENDA where CH_COD_USUARIO = :usuario "
                                     "and DT_INICIO >= :hoje and DT_INICIO < :amanha";
// In SQL a null compared with 'S' is neither true nor false, so without the null test the orders
// with no CORTESIA value would drop out of the count.
const char* const SQL_OS_RECEBER =
    "select COUNT(*) from TBL_OS where PAG = 'N' and (CORTESIA is null or CORTESIA <> 'S')";
const char* const SQL_OS_ABERTO = "select COUNT(*) from TBL_OS where DATAOUT is null";
const char* const SQL_VENDA_RECEBER =
    "select COUNT(*) from TBL_VENDA where TIPO = 2 and PAG = 'N' and (CORTESIA is null or CORTESIA <> 'S')";
const char* const SQL_COMPRA_PAGAR =
    "select COUNT(*) from TBL_COMPRA where PAG <> 'S' and TIPO_COMPRA_NFENTRADA = 'C'";

const int kLarguraResumo = 194;
const int kAlturaTituloResumo = 17;
// Two pixels more than the title, so the title still fits inside the panel's frame when the
// summary is closed.
const int kAlturaResumoFechado = 19;
// System colours of the title bars' gradients, inactive and active.
const QColor kCorCalendario(215, 228, 242);
const QColor kCorCalendarioAtiva(185, 209, 234);

// Looks like a link but is a plain label: the caller adds the click through Clique. It reads "0"
// until Atualiza_Resumo sets a value.
QLabel* linkResumo(QWidget* dono, const char* nome) {
    auto* link = new QLabel("0", dono);
    link->setObjectName(nome);
    QFont f = link->font();
    f.setUnderline(true);
    link->setFont(f);
    corDoTexto(link, Qt::blue);
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

// A thin teal-to-silver line between the summary's lines.
QWidget* linhaResumo(QWidget* dono) {
    // The header widget serves as a line here, squeezed to a height of 2 pixels and without text.
    auto* linha = new ui::GradientHeader(dono);
    linha->setColors(QColor(0, 128, 128), QColor(192, 192, 192));
    linha->setFixedHeight(2);
    return linha;
}

} // namespace

// Makes the summary in two parts: the title strip, which stays when it is collapsed, and Panel7
// with the lines and shortcuts, which Estado_Resumo shows or hides. Placing Panel5 in the window
// is left to the caller.
void TFPrincipal::Monta_Resumo(QWidget* central) {
    Panel5 = new QFrame(central);
    Panel5->setObjectName("Panel5");
    Panel5->setFrameStyle(QFrame::StyledPanel);
    Panel5->setFixedWidth(kLarguraResumo);
    // Set on the panel so that its children inherit the small size.
    QFont pequena = Panel5->font();
    pequena.setPointSize(8);
    Panel5->setFont(pequena);
    auto* coluna = new QVBoxLayout(Panel5);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    Panel_resumo_titulo = new ui::GradientHeader(Panel5);
    Panel_resumo_titulo->setObjectName("Panel_resumo_titulo");
    Panel_resumo_titulo->setColors(QColor(128, 0, 0), QColor(192, 192, 192));
    Panel_resumo_titulo->setFixedHeight(kAlturaTituloResumo);
    auto* titulo = new QHBoxLayout(Panel_resumo_titulo);
    titulo->setContentsMargins(4, 0, 1, 0);
    titulo->setSpacing(1);
    Label12 = new QLabel("Resumo", Panel_resumo_titulo);
    Label12->setObjectName("Label12");
    QFont negrito = Label12->font();
    negrito.setBold(true);
    Label12->setFont(negrito);
    corDoTexto(Label12, Qt::white);
    // This action needs no guard of its own, because eventFilter already runs it through
    // TForm::runGuarded.
    Clique(Label12, [this] { SpeedButton3Click(); });
    SpeedButton3 = new QToolButton(Panel_resumo_titulo);
    SpeedButton3->setObjectName("SpeedButton3");
    SpeedButton3->setArrowType(Qt::DownArrow);
    SpeedButton3->setToolTip("Mostrar e atualizar o resumo");
    SpeedButton4 = new QToolButton(Panel_resumo_titulo);
    SpeedButton4->setObjectName("SpeedButton4");
    SpeedButton4->setArrowType(Qt::UpArrow);
    SpeedButton4->setToolTip("Recolher o resumo");
    for (QToolButton* b : {SpeedButton3, SpeedButton4}) {
        b->setAutoRaise(true);
        b->setFixedSize(15, 15);
    }
    titulo->addWidget(Label12);
    titulo->addStretch();
    titulo->addWidget(SpeedButton3);
    titulo->addWidget(SpeedButton4);
    // A button's clicked signal does not pass through cliques_, so the call to runGuarded is made
    // here.
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { TForm::runGuarded([this] { SpeedButton3Click(); }); });
    connect(SpeedButton4, &QToolButton::clicked, this,
            [this] { TForm::runGuarded([this] { SpeedButton4Click(); }); });
    coluna->addWidget(Panel_resumo_titulo);

    Panel7 = new QFrame(Panel5);
    Panel7->setObjectName("Panel7");
    auto* corpo = new QVBoxLayout(Panel7);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->setSpacing(3);
    SpeedButton5 = new QToolButton(Panel7);
    SpeedButton5->setObjectName("SpeedButton5");
    SpeedButton5->setText("Atualiza Resumo");
    SpeedButton5->setAutoRaise(true);
    SpeedButton5->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Shares the handler that opens the summary; with the panel already open, what the user sees
    // is the counts read again.
    connect(SpeedButton5, &QToolButton::clicked, this,
            [this] { TForm::runGuarded([this] { SpeedButton3Click(); }); });
    corpo->addWidget(SpeedButton5);

    // One row for each line: caption, address of the member that receives the label, object name,
    // and class of the form a click opens. A new line also needs its count in Atualiza_Resumo.
    const struct {
        const char* legenda;
        QLabel** link;
        const char* nome;
        const char* classe;
    } linhas[] = {
        {"Compromissos para hoje?", &lbcompromisso, "lbcompromisso", "TFLtAgendaCalendario"},
        {"Qtd. O.S à receber:", &lbOsarceber, "lbOsarceber", "TFLtOSAReceber"},
        {"Qtd. O.S em Aberto:", &lbOsaemAberto, "lbOsaemAberto", "TFLtOSPendente"},
        {"Qtd. Vendas à Receber:", &lbVendaReceber, "lbVendaReceber", "TFLtVENDAAReceber"},
        {"Qtd. Compras à Pagar:", &lbCompraPagar, "lbCompraPagar", "TFLtCompraAReceber"},
    };
    for (const auto& l : linhas) {
        auto* linha = new QHBoxLayout();
        linha->addWidget(new QLabel(l.legenda, Panel7));
        linha->addStretch();
        *l.link = linkResumo(Panel7, l.nome);
        // The action outlives this table, so it captures its own copy of the name and not a
        // reference to the row.
        const QString classe = l.classe;
        Clique(*l.link, [classe] { Abre_Form(classe, 1, nullptr); });
        linha->addWidget(*l.link);
        corpo->addLayout(linha);
        corpo->addWidget(linhaResumo(Panel7));
    }

    auto* cinza = new QFrame(Panel7);
    cinza->setFixedHeight(7);
    corDeFundo(cinza, QColor(192, 192, 192));
    corpo->addWidget(cinza);

    // Here each row fills two members, the frame and its picture, because both react to clicks.
    const struct {
        const char* legenda;
        QFrame** painel;
        const char* nomePainel;
        QLabel** imagem;
        const char* nomeImagem;
        int figura;
    } atalhos[] = {
        {"Gerenciar Área de Trabalho", &Panel13, "Panel13", &Image6, "Image6", imgConfig},
        {"Dados da Empresa", &Panel17, "Panel17", &Image8, "Image8", imgEmpresa},
        {"Abrir Calendário", &Panel15, "Panel15", &Image7, "Image7", imgCalendario},
    };
    for (const auto& a : atalhos) {
        auto* painel = new QFrame(Panel7);
        painel->setObjectName(a.nomePainel);
        painel->setFixedHeight(25);
        painel->setCursor(Qt::PointingHandCursor);
        auto* linha = new QHBoxLayout(painel);
        linha->setContentsMargins(2, 0, 2, 0);
        auto* imagem = new QLabel(painel);
        imagem->setObjectName(a.nomeImagem);
        imagem->setPixmap(
            Imagem_Atalho(a.figura).scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        imagem->setCursor(Qt::PointingHandCursor);
        auto* legenda = new QLabel(a.legenda, painel);
        // The caption lets the mouse through, so a click on the words reaches the frame and its
        // action.
        legenda->setAttribute(Qt::WA_TransparentForMouseEvents);
        linha->addWidget(imagem);
        linha->addWidget(legenda, 1);
        *a.painel = painel;
        *a.imagem = imagem;
        corpo->addWidget(painel);
    }
    // A stored action gets no event and so no position; the menu opens where the pointer is.
    Clique(Panel13, [this] { Abre_Popup_Desktop(QCursor::pos()); });
    Clique(Image6, [this] { Abre_Popup_Desktop(QCursor::pos()); });
    Clique(Panel17, [] { Abre_Form("TFCadEmpresa", 2, nullptr); });
    Clique(Image8, [] { Abre_Form("TFCadEmpresa", 2, nullptr); });
    Clique(Panel15, [] { Abre_Form("TFLtAgendaCalendario", 1, nullptr); });
    Clique(Image7, [] { Abre_Form("TFLtAgendaCalendario", 1, nullptr); });
    corpo->addStretch();
    coluna->addWidget(Panel7, 1);
}

void TFPrincipal::Monta_Calendario(QWidget* central) {
    Panel_calendario = new QFrame(central);
    Panel_calendario->setObjectName("Panel_calendario");
    Panel_calendario->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel_calendario->setFixedWidth(31);
    corDeFundo(Panel_calendario, kCorCalendario);
    auto* lateral = new QVBoxLayout(Panel_calendario);
    lateral->setContentsMargins(1, 4, 1, 4);
    Image4 = new QLabel(Panel_calendario);
    Image4->setObjectName("Image4");
    Image3 = new QLabel(Panel_calendario);
    Image3->setObjectName("Image3");
    // Both pictures are the same and open the same form; one stands above the vertical text and
    // one below it.
    for (QLabel* imagem : {Image4, Image3}) {
        imagem->setPixmap(
            Imagem_Atalho(imgCalendario).scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        imagem->setAlignment(Qt::AlignCenter);
        imagem->setCursor(Qt::PointingHandCursor);
        Clique(imagem, [] { Abre_Form("TFLtAgendaCalendario", 1, nullptr); });
    }
    Label_calendario = new QLabel(Panel_calendario);
    Label_calendario->setObjectName("Label_calendario");
    Label_calendario->setAlignment(Qt::AlignCenter);
    QFont f("Arial");
    f.setBold(true);
    Label_calendario->setFont(f);
    corDoTexto(Label_calendario, QColor(64, 64, 64));
    Label_calendario->setCursor(Qt::PointingHandCursor);
    // Clique also installs the event filter that reports Enter and Leave, on which eventFilter
    // changes the strip's colour. The label's text comes later, from Textos_Fixos.
    Clique(Label_calendario, [] { Abre_Form("TFLtAgendaCalendario", 1, nullptr); });
    lateral->addWidget(Image4);
    lateral->addWidget(Label_calendario, 1);
    lateral->addWidget(Image3);
}

void TFPrincipal::Cor_Calendario(bool ativa) {
    corDeFundo(Panel_calendario, ativa ? kCorCalendarioAtiva : kCorCalendario);
}

// Opens or collapses the summary; repeating the current state does no harm to the layout. Callers
// arrange the desktop icons afterwards, since the free width has changed.
void TFPrincipal::Estado_Resumo(bool aberto) {
    QHBoxLayout* corpo = corpoDesktop_;
    Panel7->setVisible(aberto);
    if (aberto) {
        // Lifts the fixed height of 19 pixels set when collapsing, which changed both the minimum
        // and the maximum.
        Panel5->setMinimumHeight(0);
        Panel5->setMaximumHeight(QWIDGETSIZE_MAX);
        if (Panel5->parentWidget() != corpo->parentWidget()) Panel5->setParent(corpo->parentWidget());
        // The test keeps the panel from being inserted twice; position 0 is left of the work area.
        if (corpo->indexOf(Panel5) < 0) corpo->insertWidget(0, Panel5);
    } else {
        // Only the title strip stays, on the desktop's top left corner (the icons start below it) and
        // under the windows of the work area, so that it never hides a window's controls.
        corpo->removeWidget(Panel5);
        // As a child of pnPrincipal the panel is in no layout, so its height and position are set
        // by hand.
        Panel5->setParent(pnPrincipal);
        Panel5->setFixedHeight(kAlturaResumoFechado);
        Panel5->move(0, 0);
        // Panel_ico fills the same frame and would otherwise cover the strip.
        Panel5->raise();
    }
    // setParent leaves a widget hidden, so the panel has to be shown again, except under scheme
    // "2", which does without it.
    if (Esquema_Visual != "2") Panel5->show();
    // Layouts usually settle only when events are next handled. Activating them now gives the
    // desktop its new width before the caller arranges the icons.
    corpo->activate();
    if (QWidget* c = centralWidget()) c->layout()->activate();
}

void TFPrincipal::SpeedButton3Click() {
    Estado_Resumo(true);
    btn_ordena_icones_desktopClick();
    // The choice is saved before the counts are read, so it is kept even if one of the queries
    // fails.
    Modulo->Grava_Config_Programa("status_resumo", "true");
    Atualiza_Resumo();
}

void TFPrincipal::SpeedButton4Click() {
    Estado_Resumo(false);
    btn_ordena_icones_desktopClick();
    Modulo->Grava_Config_Programa("status_resumo", "false");
}

bool TFPrincipal::Resumo_Aberto() const {
    // isHidden is used because isVisible is false for every child while the main window itself is
    // not showing. Both panels are tested: Esquema can hide Panel5 and leave Panel7 as it was.
    return !Panel5->isHidden() && !Panel7->isHidden();
}

void TFPrincipal::Atualiza_Resumo() {
    db::Transaction& t = Modulo->Transaction_menu;
    // The transaction is renewed once, and all five counts then run in it.
    Modulo->Renova_Transacao(t);
    // Runs one counting query and returns its number. A COUNT without grouping yields one row even
    // when nothing matches, so there is no test for an empty result.
    auto conta = [&](const char* sql, const std::function<void(db::Query&)>& parametros = {}) {
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        // An empty std::function tests false, so queries without parameters just leave the
        // argument out.
        if (parametros) parametros(q);
        q.Open();
        const int n = q.Fields(0).AsInteger();
        q.Close();
        return n;
    };
    // Every count is read before any is shown: a failing query leaves the previous values.
    const QDate hoje = os::Clock::today();
    const int compromissos = conta(SQL_COMPROMISSOS, [&](db::Query& q) {
        q.ParamByName("usuario").setAsInteger(Cod_Usuario);
        // Both bounds are midnights worked out from the same date, so they stay one day apart even
        // if midnight passes during the reading.
        q.ParamByName("hoje").setAsDateTime(QDateTime(hoje, QTime(0, 0)));
        q.ParamByName("amanha").setAsDateTime(QDateTime(hoje.addDays(1), QTime(0, 0)));
    });
    const int osReceber = conta(SQL_OS_RECEBER);
    const int osAberto = conta(SQL_OS_ABERTO);
    const int vendas = conta(SQL_VENDA_RECEBER);
    const int compras = conta(SQL_COMPRA_PAGAR);
    // Appointments appear as yes or no, because the line's caption is a question; the other lines
    // show their number.
    lbcompromisso->setText(compromissos > 0 ? "Sim" : "Não");
    lbOsarceber->setText(QString::number(osReceber));
    lbOsaemAberto->setText(QString::number(osAberto));
    lbVendaReceber->setText(QString::number(vendas));
    lbCompraPagar->setText(QString::number(compras));
}

/*
 * Builds the program's main window and carries it from start to close. Cria_Principal creates the
 * window and runs FormCreate, which may end in an update instead of a usable window; the first
 * showEvent then queues FormShow, which logs the user in, sets up the window for that user and
 * runs pending routines. Logoff1Click repeats only the part that depends on the user. Every close
 * passes through closeEvent and, unless an update ran, FormClose. The steps share sessao_, the
 * user being logged, and the flags iniciado_ and fechado_, which are tested again after steps that
 * can open windows.
 */
#include "PrincipalU.h"

#include "AtualizacaoU.h"
#include "Clock.h"
#include "ConfiguracaoU.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "GradientHeader.h"
#include "IniFile.h"
#include "InicioU.h"
#include "LoginU.h"
#include "ModuloU.h"
#include "PilhaTitulosU.h"
#include "RegionalDateFormat.h"
#include "RotinasU.h"
#include "SplashU.h"
#include "TFormU.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <csignal>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const SQL_DADOS = "Select * from tbl_dados";
const char* const SQL_NOME_EMPRESA = "Select NOME from tbl_dados";
// Rotina_Pecas runs while this count is above zero, so a part without an inclusion date is what
// makes the routine due.
const char* const SQL_EXEC_ROTINAS = "select COUNT (CODIGO) from TBL_PECA\rWHERE DT_INCLUSAO IS NULL";
// A row with the given code means that the one-time routines of that level are done;
// Rotinas_Unicas tests only whether a row exists.
const char* const SQL_SCRIPTS_EXECROTINAS = "select * from TBL_SCRIPS_EXECROTINAS\rwhere CODIGO=:cod";
const char* const SQL_DIREITOS_GRUPO =
    "select NUM_TELA, VISUALIZA from TBL_PERMISSAO where CH_COD_GRUPO = :grupo";

const QString MSG_ATUALIZACAO =
    "Foram detectadas atualizações para o sistema.\rA atualização pode levar alguns "
    "minutos.\rPor favor, aguarde o término da atualização.\rVocê será avisado assim "
    "que a atualização for concluída.\r\rObs.: Será gerado um backup "
    "automaticamente.\r\rClique no botão para continuar.";
const QString MSG_ROTINAS_PECA =
    "Será executado agora algumas rotinas podendo levar vários minutos, favor não encerrar ou tentar "
    "finalizar o "
    "sistema enquanto\restiver sendo realizados estas rotinas, ao final será mostrado na tela que o sistema "
    "executou todas as rotinas necessárias,\rpode ocorrer que durante este período de atualização o sistema "
    "mostre que não está respondendo, não tente finalizar pois estará atualizando normalmente!!!";
const QString MSG_ROTINAS_UNICAS =
    "Será executado agora algumas rotinas podendo levar vários minutos e até horas, favor não encerrar ou "
    "tentar "
    "finalizar o sistema enquanto\restiver sendo realizados estas rotinas, ao final será mostrado na tela "
    "que o "
    "sistema executou todas as rotinas necessárias,\rpode ocorrer que durante este período de atualização o "
    "sistema mostre que não está respondendo, não tente finalizar pois estará atualizando normalmente!!!";
const QString MSG_ROTINAS_SEGURANCA =
    "Será executado agora algumas rotinas de segurança do sistema, favor não encerrar ou tentar finalizar o "
    "sistema enquanto\restiver sendo realizados estas rotinas, ao final será mostrado na tela que o sistema "
    "executou todas as rotinas necessárias\rpara sua segurança!!!";
const QString MSG_ROTINAS_OK = "Rotinas executadas com sucesso!!!";
const QString MSG_ROTINAS_OK_ENCERRA = "Rotinas executadas com sucesso!!! O Sistema será encerrado!!!";

// Entries only the support login sees.
const QStringList kItensSuporte = {"Execução de SQL",
                                   "Administrador",
                                   "Itens de Movimentos Alterados",
                                   "Movimentos Excluídos",
                                   "Histórico de Acesso dos Usuários",
                                   "Histórico de Eventos nos Cadastros",
                                   "Configura Boleto",
                                   "Boletos Bancários",
                                   "Backup Completo (Recomendável)"};
// Entries are found by their full caption without the "&", so a caption changed in the menu must
// be changed here too, or the entry silently drops out of the rule.
const QStringList kItensDesabilitados = {"Backup Rápido (Disquete)", "Execução de SQL", "Ajustes do Sistema",
                                         "Atualizações Via Scripts"};
const QStringList kItensOcultos = {"Configura Boleto", "Boletos Bancários", "Backup Completo (Recomendável)"};
// Entries this edition switches off.
const QStringList kItensEdicao = {"ConversoOramentoemOS1",
                                  "ProdutividadeFuncionrio1",
                                  "CadastrodeMotores1",
                                  "ReajustartabeladePreos1",
                                  "ContratoFactoring1",
                                  "Bordero1",
                                  "FeriadosAno1",
                                  "ConfiguraoFactoring1",
                                  "ConsultaTtulosItensBorder1",
                                  "ConsultaItensRecompramultaeetc1"};

// Both arrays are indexed by the panel number minus one, as panels count from 1: panel 2 takes a
// width of 250 and a text indent of 18.
const int kLarguraPainel[] = {280, 250, 120};
const int kRecuoTexto[] = {20, 18, 20};

// The window the lists show their titles in.
QPointer<TFPrincipal>& principalAtual() {
    // The pointer turns null by itself when the window is destroyed, so the title handler can test
    // it before use.
    static QPointer<TFPrincipal> p;
    return p;
}

// The caption is taken by value, so the action keeps its own text and shortcut letter. "&Sistema"
// comes back as "Sistema".
QString semAtalho(QString caption) {
    return caption.remove('&');
}

// The database file lies on this machine: the machine is the server.
bool bancoNesteComputador(const QString& path) {
    // Upper case makes the tests independent of how the path was typed: "c:\dados" passes as "C:",
    // while "SRV:C:\DADOS" fails, since only the start of the path is compared.
    const QString p = path.trimmed().toUpper();
    if (p.left(9) == "LOCALHOST" || p.left(2) == "C:") return true;
    // A local file opened by the embedded engine or by the local server.
    const QString servidor = Servidor_Banco.trimmed().toUpper();
    // A path starting with "/" says nothing about the machine it lies on, so it counts as local
    // only if the configured server is empty or names this machine.
    return p.startsWith('/') && (servidor.isEmpty() || servidor == "LOCALHOST" || servidor == "127.0.0.1");
}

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
        // Saving and restoring the painter keeps the turns from adding up: each spoke starts from
        // the unturned state, so the third one (i = 2) stands at 120 degrees.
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
    // A plain child widget does not paint its background from the palette by default; without this
    // flag the new Window colour would not show.
    w->setAutoFillBackground(true);
}

void corDoTexto(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

} // namespace

// One owner-drawn panel of the status bar: its icon at the left edge and its text.
class TFPrincipal::PainelStatus : public QWidget {
public:
    PainelStatus(TFPrincipal* owner, int panel) : QWidget(owner), owner_(owner), panel_(panel) {
        setObjectName(QString("StatusBar1_%1").arg(panel));
        QFont f("Verdana");
        f.setBold(true);
        setFont(f);
        setMinimumWidth(kLarguraPainel[panel - 1]);
        // Panels 1 and 2 get equal minimum and maximum widths and so stay fixed. Panel 3 has only
        // a minimum and takes the rest of the bar through its stretch factor.
        if (panel < 3) setMaximumWidth(kLarguraPainel[panel - 1]);
        setMinimumHeight(fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        static const QStyle::StandardPixmap icones[] = {QStyle::SP_ComputerIcon, QStyle::SP_DirHomeIcon,
                                                        QStyle::SP_FileDialogDetailedView};
        QPainter p(this);
        // The icon is at most 16 pixels and leaves a pixel free above and below in a low bar. A
        // height of 24 gives side 16 at top 4; a height of 14 gives side 12 at top 1.
        const int lado = std::min(16, height() - 2);
        style()->standardIcon(icones[panel_ - 1]).paint(&p, QRect(1, (height() - lado) / 2, lado, lado));
        const QRect texto = rect().adjusted(kRecuoTexto[panel_ - 1], 0, 0, 0);
        // The text is fetched from the owner at each paint and never stored here, so a call to
        // update() is enough after the underlying value has changed.
        p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft, owner_->Texto_Painel(panel_));
    }

private:
    // Also the parent widget at construction, and used without a test when painting, so it must
    // live as long as the panel.
    TFPrincipal* owner_;
    int panel_;
};

// Modulo must exist before this runs, because both member queries are tied to its connection and
// transaction in the initialiser list. Only the queries' text is set here; they are opened later
// by the routines. Most labels stay empty until FormShow fills them.
TFPrincipal::TFPrincipal(QWidget* parent)
    : QMainWindow(parent), qry_exec_rotinas(&Modulo->Conect, &Modulo->Transaction),
      qry_scripts_execrotinas(&Modulo->Conect, &Modulo->Transaction) {
    setObjectName("FPrincipal");
    setWindowTitle(Titulo_Aplicacao);
    setWindowState(Qt::WindowMaximized);
    resize(1024, 700);
    qry_exec_rotinas.setSQL(SQL_EXEC_ROTINAS);
    qry_scripts_execrotinas.setSQL(SQL_SCRIPTS_EXECROTINAS);

    // Menu: the set-up for the user's group covers every entry of the menu bar.
    Sistema1 = menuBar()->addMenu("&Sistema");
    Sistema1->setObjectName("Sistema1");
    Logoff1 = Sistema1->addAction("Efetuar Logoff");
    Logoff1->setObjectName("Logoff1");
    FinalizarPrograma1 = Sistema1->addAction("Finalizar Programa");
    FinalizarPrograma1->setObjectName("FinalizarPrograma1");
    FinalizarPrograma1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(Logoff1, &QAction::triggered, this, &TFPrincipal::Logoff1Click);
    connect(FinalizarPrograma1, &QAction::triggered, this, &TFPrincipal::FinalizarPrograma1Click);

    ToolBar_Atalhos = new QToolBar("Atalhos", this);
    ToolBar_Atalhos->setObjectName("ToolBar_Atalhos");
    ToolBar_Atalhos->setMovable(false);
    addToolBar(Qt::LeftToolBarArea, ToolBar_Atalhos);
    ToolBar_Atalhos->hide();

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
    // No layout manages the desktop panel inside the viewport, so its size comes from eventFilter.
    // MdiArea is already assigned at this point, which the filter relies on.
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
    // Given a widget as parent, the layout installs itself there and is owned by it, so the
    // pointer need not be kept.
    new QGridLayout(Panel_icones);
    meio->addWidget(Panel_icones, 1);
    imgFoto = new QLabel(Panel_ico);
    imgFoto->setObjectName("imgFoto");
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
    // The desktop goes to the bottom of the viewport's children, so that subwindows are drawn over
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
    // Sets the closed state once, so that one arrow button shows. Panel5 and both buttons must
    // exist by now, since the call uses all three.
    Mostra_Resumo(false);

    setCentralWidget(central);

    for (int panel = 1; panel <= 3; ++panel) {
        auto* p = new PainelStatus(this, panel);
        StatusBar1 << p;
        statusBar()->addWidget(p, panel == 3 ? 1 : 0);
    }
    statusBar()->setSizeGripEnabled(false);

    // The handler goes through principalAtual() and does not capture this, so a call after the
    // window is gone does nothing. The title also steers the desktop: "Principal" shows
    // pnPrincipal, and another title hides it.
    principalAtual() = this;
    Mostra_Titulo = [](const QString& titulo) {
        if (TFPrincipal* p = principalAtual()) {
            p->lblTitulo->setText(titulo);
            p->pnPrincipal->setVisible(titulo == "Principal");
        }
    };
}

TFPrincipal::~TFPrincipal() {
    // The handler is dropped only if this window is still the registered one; otherwise it serves
    // another window and must stay.
    if (principalAtual() == this) Mostra_Titulo = nullptr;
}

// A null action or one without the property yields 0, which Aplica_Direitos_Menu reads as an entry
// that needs no right.
int TFPrincipal::Tag(const QAction* action) {
    return action ? action->property("Tag").toInt() : 0;
}

void TFPrincipal::setTag(QAction* action, int screen) {
    action->setProperty("Tag", screen);
}

// Walks the menu bar depth first, so a menu comes before its own entries. The result holds submenu
// actions and separators as well as commands.
QList<QAction*> TFPrincipal::Itens_Menu() const {
    QList<QAction*> itens;
    std::function<void(const QList<QAction*>&)> junta = [&](const QList<QAction*>& acoes) {
        for (QAction* a : acoes) {
            // An action reachable through two menus is listed once, and the test also ends the
            // recursion if a menu leads back to itself.
            if (itens.contains(a)) continue;
            itens << a;
            if (QMenu* m = a->menu()) junta(m->actions());
        }
    };
    junta(menuBar()->actions());
    return itens;
}

// Several entries may carry the same caption, and all of them are returned. Without a match the
// list is empty, so the callers' loops do nothing.
QList<QAction*> TFPrincipal::Itens_Com_Titulo(const QString& caption) const {
    QList<QAction*> itens;
    for (QAction* a : Itens_Menu())
        if (semAtalho(a->text()) == caption) itens << a;
    return itens;
}

// ---- Creation ----------------------------------------------------------------------------------------

void TFPrincipal::FormCreate() {
    // Runs before the window is shown. The flag is cleared here and set only on the update path;
    // Cria_Principal reads it afterwards to decide whether there is a window to hand over.
    Sistema_Atualizado = false;
    Pilha_Titulos = QStringList{"Principal"};
    // The timers rest during the script check and any update. They start again only on the normal
    // path below, so they stay off when an update ends the program.
    Modulo->RxTimerList1.setActive(false);

    if (Verifica_Scripts()) {
        Mensagem(MSG_ATUALIZACAO, MessageKind::Alerta);
        // The backup window makes its backup by itself and closes.
        if (TForm* backup = FormRegistry::create("TFBackupGeral")) {
            backup->setProperty("Backup_Automatico", true);
            Abre_Form(backup, 2);
        }
        // Pending events are handled first, so windows can be redrawn before the update takes over
        // this thread.
        QCoreApplication::processEvents();
        Atualiza_Sistema();
        // Whatever the outcome, the program ends without showing the window.
        Sistema_Atualizado = true;
        return;
    }

    Modulo->RxTimerList1.setActive(true);
    Carrega_Foto();
}

void TFPrincipal::Carrega_Foto() {
    // QAux is shared, so it is closed before its SQL is changed and again once the values are
    // read.
    db::Query& q = Modulo->QAux;
    q.Close();
    q.setSQL(SQL_DADOS);
    q.Open();
    // With no row, or with bytes that are not a picture, the pixmap stays null and setPixmap
    // leaves the label without an image.
    QPixmap foto;
    bool ampliado = false;
    if (!q.IsEmpty()) {
        foto.loadFromData(q.FieldByName("FOTO").AsBytes());
        ampliado = q.FieldByName("AMPLIADO").AsString() == "S";
    }
    q.Close();
    imgFoto->setScaledContents(ampliado);
    imgFoto->setPixmap(foto);
}

// ---- Start -----------------------------------------------------------------------------------------

void TFPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Together with mostrado_ this lets the start sequence be queued once, even if the
    // window is hidden and shown again.
    if (e->spontaneous() || mostrado_) return;
    mostrado_ = true;
    FormActivate();
    // The start sequence runs from the event loop, so a login cancelled there ends the program.
    QTimer::singleShot(0, this, &TFPrincipal::FormShow);
}

void TFPrincipal::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // The event is sent on losing activation as well as on gaining it; isActiveWindow() lets only
    // the gain through.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// Keeps the desktop as large as the MDI area. The event is passed on to the base class and not
// consumed, so the viewport still handles its own resize.
bool TFPrincipal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MdiArea->viewport() && event->type() == QEvent::Resize)
        pnPrincipal->setGeometry(MdiArea->viewport()->rect());
    return QMainWindow::eventFilter(watched, event);
}

void TFPrincipal::FormActivate() {
    // An active list keeps its own caption.
    if (!MdiArea->activeSubWindow()) Mostra_Titulo_Atual("Principal");
}

// Fills in the last user name and treats every result but Accepted as a cancelled login, on which
// FormShow closes the window.
bool TFPrincipal::Efetua_Login() {
    TFLogin* login = createForm<TFLogin>(this);
    login->EditLogin->setText(Nome_Usuario);
    return login->ShowModal() == QDialog::Accepted;
}

// Copies the login globals into sessao_. The copy is what lets Logoff1Click still record the old
// user's exit after a new login has been accepted.
void TFPrincipal::Inicia_Sessao() {
    sessao_.ativa = true;
    sessao_.suporte = Login_Suporte_Ativo;
    sessao_.nome = Nome_Usuario;
    sessao_.codigo = Cod_Usuario;
}

void TFPrincipal::FormShow() {
    // Stops a second start, a start after an update and a start after closing. The last can happen
    // because showEvent only queues this call, and the window may be closed before it is
    // delivered.
    if (Sistema_Atualizado || iniciado_ || fechado_) return;
    iniciado_ = true;

    // Without a login, a fixed user with code 1 is set. The name is not empty, so Grava_Acesso
    // still records this session's entry and exit.
    if (Opcao_Login == "Não") {
        Tipo_Grupo = "F";
        Nome_Usuario = "NÃO DEFINIDO";
        Cod_Usuario = 1;
        Login_Suporte_Ativo = false;
    } else if (!Efetua_Login()) {
        close();
        return;
    }
    // The login runs its own event loop, in which the window may be closed, for example by
    // Encerra_Externo. Going on would set up a window that has already run FormClose; the later
    // tests of fechado_ guard the same case.
    if (fechado_) return;
    Inicia_Sessao();
    TForm::runGuarded([&] { Atualiza_StatusBar(); });

    Textos_Fixos();
    TForm::runGuarded([] { Modulo->Verifica_Aniversariantes(); });
    if (fechado_) return;
    TForm::runGuarded([&] { Configura_Agenda(); });
    if (fechado_) return;
    TForm::runGuarded([&] {
        const bool fundo = Modulo->Le_Config("img_fundo_principal", "false") == "true";
        imgFoto->setVisible(fundo);
        Image1->setVisible(fundo);
    });
    TForm::runGuarded([&] { Mostra_Resumo(Modulo->Le_Config("status_resumo", "false") == "true"); });
    TForm::runGuarded([&] { Configura_Menus(); });

    // Captions with the worker term.
    const std::pair<const char*, QString> legendas[] = {
        {"CadastroFuncOper", "Cadastro de " + Termo_Profissionais},
        {"SalrioComissesdeFuncionrios1", "Comissões em aberto " + Termo_Profissionais + " (Serviços)"},
        {"FuncionriosOperacionaisMecnicosOSRecebida1",
         "Comissões Pagas " + Termo_Profissionais + " (Serviços)"},
        {"FuncionriosOperacionaisMecnicosOSFechada1",
         "Funcionários Operacionais (" + Termo_Profissionais + ") - O.S Fechada"},
        {"PagComissoFuncionario1", "Pgt. Comissão " + Termo_Profissionais},
        {"SalrioComisses1", "Comissões (Vendedores e " + Termo_Profissionais + ")"},
    };
    // Actions are found here by object name and not by caption, so renaming them does not disturb
    // the search. A name without an action is passed over. Configura_Menus restores only
    // visibility and the enabled state, so the new captions also outlast a logoff.
    for (const auto& [nome, legenda] : legendas)
        for (QAction* a : findChildren<QAction*>(nome))
            a->setText(legenda);
    LBNOME_SISTEMA->setText(Nome_Sistema);
    lbsite->setText(Site_Desenv);

    splash_ = new TFSplash();
    // The splash deletes itself when closed, so the later steps test splash_ before they use it.
    splash_->setAttribute(Qt::WA_DeleteOnClose);
    splash_->Label2->show();
    splash_->show();
    // Paints at once, because the steps that follow keep the thread busy and an ordinary update
    // would wait for the event loop.
    splash_->repaint();

    TForm::runGuarded([] { Modulo->Renova_Transacao(Modulo->Transaction_menu); });
    Grava_Acesso(sessao_, true);
    TForm::runGuarded([&] { Rotina_Pecas(); });
    if (fechado_) return;
    TForm::runGuarded([&] { Rotinas_Unicas(); });
    if (fechado_) return;
    Versao();
    if (splash_) splash_->close();
    Esquema();
}

void TFPrincipal::Textos_Fixos() {
    Lbtel->setText("e-mail: " + Email_Desenv + " | fone: " + Telefone_Suporte);
    Label4->setText("Desenvolvimento: " + Empresa_Desenv);
    lb_sistema_logo->setText(Nome_Sistema_Curto);
    // Puts one character on each line to make the text run downwards; the spaces between the
    // letters become blank lines.
    QStringList letras;
    for (QChar c : QString(" C A L E N D Á R I O "))
        letras << QString(c);
    Label_calendario->setText(letras.join('\n'));

    const QString computador = Le_Ini("DIVERSOS", "DESC_COMP", "");
    lb_desc_comp->setText(computador);
    // Without a configured computer name, both the name and its heading are hidden, so no heading
    // stands alone.
    lb_desc_comp->setVisible(!computador.isEmpty());
    lbdesc_comp->setVisible(!computador.isEmpty());

    setWindowTitle(Nome_Sistema_Curto + " (Desenvolvimento " + Empresa_Desenv + ") ");
    Label1->setText(Nome_Sistema_Curto);
}

void TFPrincipal::Configura_Agenda() {
    db::Query& q = Modulo->qryConfigAgenda;
    q.Close();
    q.ParamByName("COD").setAsInteger(Cod_Usuario);
    q.Open();
    // A user without a row gets period 0. A fraction is cut and not rounded below, so 5.9 becomes
    // 5.
    const double periodo = q.IsEmpty() ? 0 : q.FieldByName("PERIODO").AsFloat();
    q.Close();
    Modulo->setAgendaPeriod(std::trunc(periodo));
    // Called directly once, so the agenda is handled now for this user as well.
    Modulo->AGENDATimer();
}

// The panel and the two arrows always change together: the arrow shown is the one that leads to
// the other state.
void TFPrincipal::Mostra_Resumo(bool aberto) {
    Panel5->setVisible(aberto);
    btnMostraResumo->setVisible(!aberto);
    btnEscondeResumo->setVisible(aberto);
}

bool TFPrincipal::Resumo_Aberto() const {
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false while
    // the main window is not shown, and would report an open summary as closed.
    return !Panel5->isHidden();
}

// ---- Menus for the user --------------------------------------------------------------------------------

void TFPrincipal::Configura_Menus() {
    // Each login starts from the menu as it was built, so a new user never inherits the last one's set-up.
    if (!menuGuardado_) {
        // The snapshot must be taken before any step below changes an entry, or the changes would
        // be stored as the built state. Entries added to the menu after the first call are not in
        // it and would not be restored.
        menuGuardado_ = true;
        for (QAction* a : Itens_Menu())
            estadoInicialMenu_ << EstadoItem{a, a->isVisible(), a->isEnabled()};
    } else {
        for (const EstadoItem& e : std::as_const(estadoInicialMenu_)) {
            if (!e.item) continue;
            e.item->setVisible(e.visivel);
            e.item->setEnabled(e.habilitado);
        }
    }

    // Comes before the support branch, so the entries switched off for this edition apply to the
    // support login too.
    Desabilita_Menus_Edicao();

    if (Login_Suporte_Ativo) {
        for (const QString& titulo : kItensSuporte)
            for (QAction* a : Itens_Com_Titulo(titulo)) {
                a->setVisible(true);
                a->setEnabled(true);
            }
        ToolBar_Atalhos->clear();
        ToolBar_Atalhos->hide();
        // Only direct children are listed, because deleting a widget deletes its own children too.
        // A recursive search would hold pointers to widgets already destroyed earlier in the loop.
        for (QWidget* w : Panel_icones->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete w;
        Panel_icones->hide();
        // The support login leaves here, so no group rights are read and the rest of the menu
        // stays as built, apart from the edition's entries.
        return;
    }

    for (const QString& titulo : kItensDesabilitados)
        for (QAction* a : Itens_Com_Titulo(titulo))
            a->setEnabled(false);
    for (const QString& titulo : kItensOcultos)
        for (QAction* a : Itens_Com_Titulo(titulo)) {
            // Both flags are needed. Aplica_Direitos_Menu sets the visibility of enabled entries
            // again, so an entry that was only hidden could come back there, while a disabled one
            // is kept hidden.
            a->setVisible(false);
            a->setEnabled(false);
        }

    // The right works the other way round from what the value suggests: granted gives "S", which
    // Monta_Barra_Atalhos places at the top, and refused gives "E", on the left.
    Posicao_Menu_Atalhos = Verifica_Permissao_Item(0, Cod_Grupo, "menuesquerdo") ? "S" : "E";
    Monta_Barra_Atalhos();
    // Here too a granted right switches something off: it gives "N", and the icon panel is hidden.
    Icones_Desktop = Verifica_Permissao_Item(0, Cod_Grupo, "menudesktop") ? "N" : "S";
    Monta_Icones_Desktop();
    Aplica_Direitos_Menu(Verifica_Permissao_Item(0, Cod_Grupo, "menuoculto"));
}

// Searches the window's child actions by object name, so captions and menu position do not matter.
// Being disabled is enough for ordinary users, because Aplica_Direitos_Menu later hides the
// disabled menu entries.
void TFPrincipal::Desabilita_Menus_Edicao() {
    for (const QString& nome : kItensEdicao)
        for (QAction* a : findChildren<QAction*>(nome))
            a->setEnabled(false);
}

void TFPrincipal::Monta_Barra_Atalhos() {
    ToolBar_Atalhos->clear();
    const Qt::ToolBarArea area = Posicao_Menu_Atalhos == "E" ? Qt::LeftToolBarArea : Qt::TopToolBarArea;
    // The bar is moved only when its side really changes, so a repeated set-up leaves it where it
    // stands.
    if (toolBarArea(ToolBar_Atalhos) != area) addToolBar(area, ToolBar_Atalhos);
    ToolBar_Atalhos->setVisible(!ToolBar_Atalhos->actions().isEmpty());
}

void TFPrincipal::Monta_Icones_Desktop() {
    for (QWidget* w : Panel_icones->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete w;
    Panel_icones->setVisible(Icones_Desktop == "S");
}

// Applies the group's screen rights in one of two ways: with ocultar set, entries without a right
// disappear; otherwise they stay in view but disabled.
void TFPrincipal::Aplica_Direitos_Menu(bool ocultar) {
    QHash<int, bool> direitos;
    {
        // The read has its own transaction, which ends with this block, before the menu is
        // changed. An error while reading therefore leaves the entries as they were.
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(SQL_DIREITOS_GRUPO);
        q.ParamByName("grupo").setAsInteger(Cod_Grupo);
        q.Open();
        // Only "X" grants a screen. If a screen has two rows, the one read last counts, since
        // insert replaces the earlier value.
        for (q.First(); !q.Eof(); q.Next())
            direitos.insert(q.FieldByName("NUM_TELA").AsInteger(),
                            q.FieldByName("VISUALIZA").AsString() == "X");
        q.Close();
        t.Commit();
    }

    for (QAction* a : Itens_Menu()) {
        // Entries disabled by the earlier steps are hidden in both modes, and a right of the group
        // cannot bring them back in this loop.
        if (!a->isEnabled()) {
            a->setVisible(false);
            continue;
        }
        const int tag = Tag(a);
        // A screen without a row is refused. With rows 12 = "X" and 15 = "", tag 12 is granted,
        // tags 15 and 20 are refused, and tag 0 is granted without a lookup.
        const bool direito = tag == 0 || direitos.value(tag, false);
        if (ocultar)
            a->setVisible(direito);
        else
            a->setEnabled(direito);
    }
    if (!ocultar) return;

    // A menu is shown only while one of its entries is.
    std::function<void(QAction*)> ajusta = [&](QAction* item) {
        QMenu* m = item->menu();
        if (!m) return;
        bool algum = false;
        for (QAction* filho : m->actions()) {
            // Submenus are settled before their parent is judged, so a submenu left empty does not
            // keep the parent in view.
            ajusta(filho);
            // Separators do not count; otherwise a menu whose commands are all hidden would still
            // open with bare lines.
            if (filho->isVisible() && !filho->isSeparator()) algum = true;
        }
        item->setVisible(algum);
    };
    for (QAction* topo : menuBar()->actions())
        ajusta(topo);
}

// ---- Access log and routines -------------------------------------------------------------------------

void TFPrincipal::Grava_Acesso(const Sessao& sessao, bool entrada) {
    // Support logins, sessions not started and users without a name leave no record.
    if (!sessao.ativa || sessao.suporte || sessao.nome.isEmpty()) return;
    db::Transaction& t = Modulo->Transaction_acessos;
    try {
        Modulo->Renova_Transacao(t);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(Modulo->UP_ACESSOS.InsertSQL);
        q.ParamByName("CH_COD_USUARIO").setAsInteger(sessao.codigo);
        q.ParamByName("USUARIO").setAsString(sessao.nome);
        q.ParamByName("SISTEMA").setAsString(Nome_Sistema_Curto);
        // Entry and exit run the same insert and differ only in which date is filled, so an exit
        // is recorded as a row of its own.
        q.ParamByName(entrada ? "DT_ACESSO" : "DT_SAIDA").setAsDateTime(Clock::now());
        q.ExecSQL();
        t.Commit();
    } catch (const db::DbError& e) {
        // The transaction may have failed before it began, so it is tested first. A failing
        // rollback is swallowed, so that the message shown is about the first error.
        if (t.InTransaction()) {
            try {
                t.Rollback();
            } catch (const db::DbError&) {
            }
        }
        Mensagem(e.message(), MessageKind::Erro);
    }
}

// Looks for parts still without an inclusion date and, if there are any, opens the routines window
// for them. The query is closed again before that window opens.
void TFPrincipal::Rotina_Pecas() {
    // The routines window comes with the maintenance windows; without it there is nothing to run.
    if (!FormRegistry::has("TFRotDiversa")) return;
    qry_exec_rotinas.Close();
    qry_exec_rotinas.Open();
    const int pendentes = qry_exec_rotinas.Fields(0).AsInteger();
    qry_exec_rotinas.Close();
    if (pendentes <= 0) return;
    // The splash is hidden first so that it does not cover the message.
    if (splash_) splash_->hide();
    Mensagem(MSG_ROTINAS_PECA, MessageKind::Informacao);
    // The global tells which routine is wanted. It is set just before the window opens and cleared
    // afterwards, so a later opening does not pick up this choice.
    Rotina_Selecionada = "TBL_PECA";
    Abre_Form("TFRotDiversa", 2);
    Rotina_Selecionada.clear();
    Mensagem(MSG_ROTINAS_OK, MessageKind::Informacao);
}

// Runs the one-time routines unless TBL_SCRIPS_EXECROTINAS already holds Nivel_Rotinas. With level
// 7, for example, a row with CODIGO 7 ends the method at once. This method only reads the table
// and does not write the row itself.
void TFPrincipal::Rotinas_Unicas() {
    if (!FormRegistry::has("TFExecRotinas")) return;
    qry_scripts_execrotinas.Close();
    qry_scripts_execrotinas.ParamByName("cod").setAsInteger(Nivel_Rotinas);
    qry_scripts_execrotinas.Open();
    const bool feitas = !qry_scripts_execrotinas.IsEmpty();
    qry_scripts_execrotinas.Close();
    if (feitas) return;
    if (splash_) splash_->hide();
    Mensagem(MSG_ROTINAS_UNICAS, MessageKind::Informacao);
    if (TForm* f = FormRegistry::create("TFExecRotinas")) {
        // Setting the parent alone would reset the window flags and embed the form as a child.
        // Passing its flags with Qt::Dialog keeps it a window of its own, tied to the main window.
        f->setParent(this, f->windowFlags() | Qt::Dialog);
        Abre_Form(f, 2);
    }
}

void TFPrincipal::Versao() {
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    LBSOFT->setText(Nome_Sistema_Curto + " Versão: " + Versao_Arquivo(Nome_Sistema_Curto + ".exe").left(3) +
                    "." + programa.lastModified().date().toString("ddMMyy"));
}

void TFPrincipal::Esquema() {
    // Called at the end of FormShow, so scheme "2" can hide the summary and its side strip even if
    // the stored setting has just opened them. A value other than "1" or "2" leaves the window as
    // it was built.
    if (Esquema_Visual == "1") {
        corDeFundo(Panel_ico, QApplication::palette().color(QPalette::Button));
        Panel4->show();
        Panel_emp2->hide();
    } else if (Esquema_Visual == "2") {
        corDeFundo(Panel_ico, Qt::white);
        Panel4->hide();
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
        // The date is read at each paint, so after midnight the new day appears with the panel's
        // next repaint.
        return QLocale().toString(Clock::today(), QLocale::LongFormat);
    default:
        return {};
    }
}

// Reads the company name in a transaction of its own and asks the panels to repaint. An empty
// table gives an empty name, not the earlier one.
void TFPrincipal::Atualiza_StatusBar() {
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(SQL_NOME_EMPRESA);
    q.Open();
    Nome_Empresa = q.IsEmpty() ? QString() : q.FieldByName("NOME").AsString();
    q.Close();
    t.Commit();
    for (PainelStatus* p : std::as_const(StatusBar1))
        p->update();
}

// ---- Child windows, logoff, close ---------------------------------------------------------------------

void TFPrincipal::FechaMDIs() {
    // The loop runs over a copy of the list, so windows that leave the MDI area while closing do
    // not disturb it. Forms are closed through CloseForm, other widgets through their subwindow.
    for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* f = qobject_cast<TForm*>(sub->widget()))
            f->CloseForm();
        else
            sub->close();
    }
}

// Changes the user without restarting the window. Cancelling the new login does not return to the
// old user but ends the program. FormShow is not run again, so the splash and the start routines
// are not repeated.
void TFPrincipal::Logoff1Click() {
    TFLogin* login = createForm<TFLogin>(this);
    if (login->ShowModal() != QDialog::Accepted) {
        close();
        return;
    }
    if (fechado_) return;
    // The old user leaves and the new one enters: the window is set up again for the new one.
    Grava_Acesso(sessao_, false);
    // Must follow the exit record above, because it overwrites sessao_ with the new user.
    Inicia_Sessao();
    TForm::runGuarded([&] { Atualiza_StatusBar(); });
    TForm::runGuarded([&] { Configura_Agenda(); });
    TForm::runGuarded([&] { Configura_Menus(); });
    Grava_Acesso(sessao_, true);
}

void TFPrincipal::FinalizarPrograma1Click() {
    close();
}

void TFPrincipal::btn_copiabancoClick() {
    Copia_Banco_Com_Aviso();
}

void TFPrincipal::closeEvent(QCloseEvent* e) {
    if (!fechado_) {
        // Set before FormClose, which can open windows with their own event loops. A second close
        // arriving there finds the flag set and is accepted without running the closing steps
        // twice.
        fechado_ = true;
        if (!Sistema_Atualizado) FormClose();
    }
    e->accept();
}

// Runs the closing steps: the safety routines while the user can still answer, then a splash
// during the last work, then the exit record.
void TFPrincipal::FormClose() {
    // No timed question may come up while the program closes.
    Modulo->RxTimerList1.setActive(false);
    if (splash_) splash_->close();
    // On a shutdown from outside, the routines are left out, since their messages would wait for
    // someone to answer.
    if (!encerramentoExterno_) TForm::runGuarded([&] { Rotinas_Seguranca(); });

    // Lives on the stack, so it stays on the screen until the exit has been recorded and goes when
    // the method ends.
    TFSplash splash;
    splash.Label2->setText("Aguarde enquanto o " + Nome_Sistema_Curto +
                           "\né encerrado, pode levar vários\nsegundos!");
    splash.Label2->show();
    splash.show();
    splash.repaint();
    Grava_Acesso(sessao_, false);
    // Clears the session once its exit is recorded, so the same user is not left behind as the
    // current one.
    sessao_ = Sessao();
}

// Runs the backup and routines at closing when seven days have passed since the date stored in
// BACKUP_AUTO. That date moves on only at the end, so a run that stops early is due again.
void TFPrincipal::Rotinas_Seguranca() {
    QString ultima = Modulo->Le_Config("BACKUP_AUTO", "");
    if (ultima.trimmed().isEmpty()) {
        // With no stored date, one ten days back is written, which is past the seven-day limit, so
        // the first close already runs the routines.
        ultima = RegionalDateFormat::format(Clock::today().addDays(-10));
        Modulo->Grava_Config("BACKUP_AUTO", ultima);
    }
    // A date that cannot be read counts as due.
    const QDate data = QDate::fromString(ultima.trimmed(), RegionalDateFormat::shortFormat());
    // The limit is midnight at the start of the seventh day after the stored date. With 1 March
    // stored, a close on 7 March at 23:59 returns here, and one on 8 March at 00:00 goes on.
    if (data.isValid() && Clock::now() < QDateTime(data.addDays(7), QTime(0, 0))) return;

    Mensagem(MSG_ROTINAS_SEGURANCA, MessageKind::Informacao);
    // "ERROR" is the default for a missing key and so marks a computer that has not been named
    // yet.
    QString computador = Le_Ini("DIVERSOS", "DESC_COMP", "ERROR").toUpper();
    if (computador == "ERROR") {
        if (bancoNesteComputador(Le_Ini("DATABASE", "PATH", ""))) {
            TForm::runGuarded([] { Grava_Ini("DIVERSOS", "DESC_COMP", "SERVIDOR"); });
            // The name is read back and not assumed, so if it could not be written the value stays
            // "ERROR" and this machine is not treated as the server.
            computador = Le_Ini("DIVERSOS", "DESC_COMP", "ERROR").toUpper();
        }
    }
    // Starts as true because a machine that is not the server has no copy to make, and its date
    // must still move on.
    bool copiaFeita = true;
    // Only the first eight letters are compared, so a name such as "SERVIDOR2" also counts as the
    // server.
    if (computador.left(8) == "SERVIDOR") {
        Rotina_Selecionada = "S";
        if (FormRegistry::has("TFBackupGeral"))
            Abre_Form("TFBackupGeral", 2);
        else
            copiaFeita = Copia_Banco_Com_Aviso();
    }
    if (FormRegistry::has("TFRotDiversa")) Abre_Form("TFRotDiversa", 2);
    Rotina_Selecionada.clear();
    // Without the copy the routines are due again at the next close.
    if (!copiaFeita) return;
    Modulo->Grava_Config("BACKUP_AUTO", RegionalDateFormat::format(Clock::today()));
    Mensagem(MSG_ROTINAS_OK_ENCERRA, MessageKind::Informacao);
}

void TFPrincipal::Encerra_Externo() {
    // Set before anything is closed, so that FormClose already finds it and leaves out the safety
    // routines.
    encerramentoExterno_ = true;
    // Modal windows are left as Esc would leave them.
    for (int i = 0; i < 64; ++i) {
        // Modal windows can be stacked, so the topmost is taken again in each round. The limit of
        // 64 rounds keeps the shutdown from hanging if new ones keep appearing.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        // A dialog may refuse to be rejected, and a modal widget that is not a QDialog gets no
        // reject at all; either is hidden so that the loop can move on to the next.
        if (QApplication::activeModalWidget() == modal) modal->hide();
    }
    close();
}

// ---- Program
// -----------------------------------------------------------------------------------------------

std::unique_ptr<QWidget> Cria_Principal() {
    // Returns null in two cases: a database error in FormCreate, which is shown here, and a start
    // that ended in an update. The caller gets a window only if the program is to go on.
    auto principal = std::make_unique<TFPrincipal>();
    try {
        principal->FormCreate();
    } catch (const db::DbError& e) {
        Mensagem(e.message(), MessageKind::Erro);
        return nullptr;
    }
    if (principal->Sistema_Atualizado) return nullptr;
    return principal;
}

void Registra_Principal() {
    setMainWindowFactory(&Cria_Principal);
}

namespace {

// The handler writes to end 1 and the notifier listens on end 0. The value -1 means that the pair
// has not been made yet, which Encerra_Com_Sinais uses to run only once.
int g_sinal[2] = {-1, -1};

// A signal may interrupt the program anywhere, so Qt functions must not be called here. write() is
// allowed in a handler; the single byte only wakes the event loop, which does the real work.
void aoSinal(int) {
    const char c = 1;
    const ssize_t n = ::write(g_sinal[1], &c, 1);
    (void)n;
}

} // namespace

// Makes SIGTERM and SIGINT close the program in an orderly way. If the socket pair cannot be made,
// it returns before installing the handlers, and the signals keep the behaviour they had.
void Encerra_Com_Sinais(QWidget* mainWindow) {
    if (g_sinal[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_sinal) != 0) return;
    auto* aviso = new QSocketNotifier(g_sinal[0], QSocketNotifier::Read, qApp);
    // The window may be destroyed before a signal arrives; the guarded pointer is then null and
    // neither branch below runs.
    QPointer<QWidget> janela(mainWindow);
    QObject::connect(aviso, &QSocketNotifier::activated, qApp, [aviso, janela] {
        // One signal is enough to start the shutdown. With the notifier off, further signals do
        // not start it again while the closing steps run.
        aviso->setEnabled(false);
        char c;
        const ssize_t n = ::read(g_sinal[0], &c, 1);
        (void)n;
        // Every event loop ends, so no window left open can hold the program.
        QCoreApplication::exit(0);
        if (auto* principal = qobject_cast<TFPrincipal*>(janela.data()))
            principal->Encerra_Externo();
        else if (janela)
            janela->close();
    });
    // Installed last, when the sockets and the notifier are ready, so the handler has a valid
    // descriptor to write to from the first signal on.
    struct sigaction acao {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    // System calls interrupted by the signal are resumed where the system allows it, and need not
    // fail with EINTR in code that does not expect it.
    acao.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);
}

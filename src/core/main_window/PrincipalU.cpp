/*
 * Carries the main window from creation through login and change of user to closing.
 * Cria_Principal runs FormCreate, which may update or refuse the database and then sets
 * Sistema_Atualizado, so that no window appears. Otherwise the first showEvent queues FormShow,
 * which logs the user in, sets up menus and summary, runs pending routines and at last starts the
 * timed checks. sessao_ keeps who is logged in for the access log, apart from the globals a new
 * login overwrites. fechado_ is set on closing and stops a sequence still under way.
 */
#include "PrincipalU.h"

#include "AtualizacaoU.h"
#include "Clock.h"
#include "ConfiguracaoU.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "IniFile.h"
#include "InicioU.h"
#include "LoginU.h"
#include "ModuloU.h"
#include "PilhaTitulosU.h"
#include "PreviewU.h"
#include "PrincipalMenuRights.h"
#include "RegionalDateFormat.h"
#include "RotinasU.h"
#include "SplashU.h"
#include "TFormU.h"
#include "TerminationSignal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

#include <cmath>

namespace {

// Parts without an inclusion date are what makes Rotina_Pecas run.
const char* const SQL_EXEC_ROTINAS = "select COUNT (CODIGO) from TBL_PECA\rWHERE DT_INCLUSAO IS NULL";
const char* const SQL_GRUPO_USUARIO = "select CHGRUPO from TBL_USUARIO where CODIGO = :CODIGO";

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
const QString MSG_ROTINAS_NAO_CONCLUIDAS = "As rotinas de segurança do sistema não foram concluídas!!!";
const QString MSG_ROTINAS_DE_NOVO =
    "As rotinas serão executadas novamente no próximo encerramento do sistema. O Sistema será encerrado!!!";
// Stands in when a failed window gives no text in its Falha_Rotinas property.
const char* const MSG_ROTINAS_FALHOU = "Falhou uma das rotinas de segurança.";

// The window the lists show their titles in.
QPointer<TFPrincipal>& principalAtual() {
    // Becomes null by itself when the window is destroyed, so the title callback cannot reach a
    // window that is gone.
    static QPointer<TFPrincipal> p;
    return p;
}

// The database file lies on this machine: the machine is the server.
bool bancoNesteComputador(const QString& path) {
    const QString p = path.trimmed().toUpper();
    // "localhost:/dados/x" and "c:\dados\x" both match, since case and outer spaces are removed
    // first.
    if (p.left(9) == "LOCALHOST" || p.left(2) == "C:") return true;
    // A local file opened by the embedded engine or by the local server.
    const QString servidor = Servidor_Banco.trimmed().toUpper();
    // A path such as "/dados/x" counts as local just when the configured server is empty or is
    // this machine; with another server name the same path lies over there.
    return p.startsWith('/') && (servidor.isEmpty() || servidor == "LOCALHOST" || servidor == "127.0.0.1");
}

// The group of a user; 0 when the user does not exist.
int grupoDoUsuario(int usuario) {
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(SQL_GRUPO_USUARIO);
    q.ParamByName("CODIGO").setAsInteger(usuario);
    q.Open();
    const int grupo = q.IsEmpty() ? 0 : q.FieldByName("CHGRUPO").AsInteger();
    q.Close();
    t.Commit();
    return grupo;
}

} // namespace

// The order matters: the menu comes first because the exit button takes its icon from
// FinalizarPrograma1, Monta_Desktop precedes the lines that use its panels and MdiArea, and
// menuRights_ is given a menu bar that is already filled. The two queries just receive their text
// here and are opened later.
TFPrincipal::TFPrincipal(QWidget* parent)
    : QMainWindow(parent), qry_exec_rotinas(&Modulo->Conect, &Modulo->Transaction),
      qry_scripts_execrotinas(&Modulo->Conect, &Modulo->Transaction) {
    setObjectName("FPrincipal");
    setWindowTitle(Titulo_Aplicacao);
    setWindowState(Qt::WindowMaximized);
    resize(1024, 700);
    qry_exec_rotinas.setSQL(SQL_EXEC_ROTINAS);
    QStringList rotinas;
    for (int r : Rotinas_Numeradas)
        rotinas << QString::number(r);
    // Routines 1, 2 and 3 would give "in (1, 2, 3)". The distinct count lets Rotinas_Unicas
    // compare it with the size of the list even if a routine has two rows. The list must not be
    // empty, as "in ()" is not valid SQL.
    qry_scripts_execrotinas.setSQL(
        "select count(distinct CODIGO) from TBL_SCRIPS_EXECROTINAS\rwhere CODIGO in (" + rotinas.join(", ") +
        ")");

    Monta_Menu();

    ToolBar_Atalhos = new QToolBar("Atalhos", this);
    ToolBar_Atalhos->setObjectName("ToolBar_Atalhos");
    ToolBar_Atalhos->setMovable(false);
    btn_FinalizarPrograma = new QToolButton(ToolBar_Atalhos);
    btn_FinalizarPrograma->setObjectName("btn_FinalizarPrograma");
    btn_FinalizarPrograma->setIcon(FinalizarPrograma1->icon());
    btn_FinalizarPrograma->setIconSize(QSize(32, 32));
    btn_FinalizarPrograma->setText("Finalizar Programa");
    btn_FinalizarPrograma->setToolTip("Finalizar Programa <Ctrl+F>");
    btn_FinalizarPrograma->setAutoRaise(true);
    btn_FinalizarPrograma->setFixedSize(39, 38);
    btn_FinalizarPrograma->setCursor(Qt::PointingHandCursor);
    connect(btn_FinalizarPrograma, &QToolButton::clicked, this, [this] { Executa_Item(FinalizarPrograma1); });
    // Lacks the mark of the generated buttons, so it survives Limpa_Atalhos.
    ToolBar_Atalhos->addWidget(btn_FinalizarPrograma);
    addToolBar(Qt::LeftToolBarArea, ToolBar_Atalhos);

    Monta_Desktop();
    // The layout with the bar at the left serves until the first login's set-up chooses one.
    Altura_Faixa(false);
    panel_menus->hide();
    Monta_Popup_Desktop();
    menuRights_ = std::make_unique<PrincipalMenuRights>(menuBar());
    connect(MdiArea, &QMdiArea::subWindowActivated, this, &TFPrincipal::Atualiza_Atalho_Finalizar);

    principalAtual() = this;
    // Looks the window up at the time of the call instead of capturing it, so the global callback
    // holds no pointer that could go stale.
    Mostra_Titulo = [](const QString& titulo) {
        if (TFPrincipal* p = principalAtual()) {
            p->lblTitulo->setText(titulo);
            // The desktop panel shows just under the title "Principal" and makes way when a list
            // sets its own.
            p->pnPrincipal->setVisible(titulo == "Principal");
        }
    };
}

TFPrincipal::~TFPrincipal() {
    // A window created later may have taken over the callback; then it is left in place.
    if (principalAtual() == this) Mostra_Titulo = nullptr;
}

// ---- Creation ----------------------------------------------------------------------------------------

void TFPrincipal::FormCreate() {
    // True comes to mean that the program must not go on, after an update as well as after a
    // refusal. FormShow and closeEvent test it, and Cria_Principal then returns no window.
    Sistema_Atualizado = false;
    Pilha_Titulos = QStringList{"Principal"};
    // Stays off until FormShow has finished, so no timed check runs before there is a user.
    Modulo->RxTimerList1.setActive(false);

    // A database a newer program already updated is left alone: this one would break what it relies on.
    if (const int nivel = Nivel_Banco_Mais_Novo(); nivel > 0) {
        Mensagem(Mensagem_Banco_Mais_Novo(nivel), MessageKind::Erro);
        Sistema_Atualizado = true;
        return;
    }
    // Another machine is updating the database: nothing is started here meanwhile.
    if (const QString andamento = Mensagem_Atualizacao_Em_Andamento(); !andamento.isEmpty()) {
        Mensagem(andamento, MessageKind::Alerta);
        Sistema_Atualizado = true;
        return;
    }
    if (Verifica_Scripts()) {
        // Scripts that cannot bring the database to this level are not run at all.
        if (const QString aviso = Mensagem_Nivel_Sem_Scripts(); !aviso.isEmpty()) {
            Mensagem(aviso, MessageKind::Erro);
            Sistema_Atualizado = true;
            return;
        }
        Mensagem(MSG_ATUALIZACAO, MessageKind::Alerta);
        // Ended from outside while the notice was shown: nothing is started.
        if (os::TerminationSignal::requested()) {
            Sistema_Atualizado = true;
            return;
        }
        // The backup window makes its backup by itself and closes.
        if (TForm* backup = FormRegistry::create("TFBackupGeral", nullptr)) {
            // Set before the window opens, so that it finds the property when it starts.
            backup->setProperty("Backup_Automatico", true);
            Abre_Form(backup, 2);
        }
        // Lets the screen catch up after the backup window closes, before the update keeps this
        // thread busy.
        QCoreApplication::processEvents();
        Atualiza_Sistema();
        // Whatever the outcome, the program ends without showing the window.
        Sistema_Atualizado = true;
        return;
    }

    // The timed checks start only once someone is logged in (FormShow).
    Carrega_Foto();
    // The company is named from the start, the login window waiting over it.
    Atualiza_StatusBar();
}

// ---- Start -----------------------------------------------------------------------------------------

void TFPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window; they must not start the sequence again.
    if (e->spontaneous() || mostrado_) return;
    mostrado_ = true;
    FormActivate();
    // The start sequence runs from the event loop, so a login cancelled there ends the program.
    QTimer::singleShot(0, this, &TFPrincipal::FormShow);
}

void TFPrincipal::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Puts the desktop title back when the user returns to the program with no child window
    // active.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TFPrincipal::FormActivate() {
    // An active list keeps its own caption.
    if (!MdiArea->activeSubWindow()) Mostra_Titulo_Atual("Principal");
}

// False when the user gives up. The name field starts with Nome_Usuario, unlike the login after a
// logoff.
bool TFPrincipal::Efetua_Login() {
    TFLogin* login = createForm<TFLogin>(nullptr, this);
    login->EditLogin->setText(Nome_Usuario);
    return login->ShowModal() == QDialog::Accepted;
}

// Copies the user out of the globals. At a logoff the login window changes those globals first,
// and this copy still names the one who left.
void TFPrincipal::Inicia_Sessao() {
    sessao_.ativa = true;
    sessao_.suporte = Login_Suporte_Ativo;
    sessao_.nome = Nome_Usuario;
    sessao_.codigo = Cod_Usuario;
}

// The start sequence, run once. Its steps go through runGuarded one by one, so they are separate
// units. Several can show windows, during which the program may be closed; that is why fechado_ is
// tested again between them.
void TFPrincipal::FormShow() {
    if (Sistema_Atualizado || iniciado_ || fechado_) return;
    iniciado_ = true;

    if (Opcao_Login == "Não") {
        Tipo_Grupo = "F";
        Nome_Usuario = "NÃO DEFINIDO";
        Cod_Usuario = 1;
        // User 1's own group gives the rights; no group 0 exists.
        Cod_Grupo = 0;
        // If the query throws, the assignment does not take place and group 0, which has no
        // rights, stays.
        TForm::runGuarded([] { Cod_Grupo = grupoDoUsuario(1); });
        Login_Suporte_Ativo = false;
    } else if (!Efetua_Login()) {
        // Inicia_Sessao has not run yet, so closing writes nothing to the access log.
        close();
        return;
    }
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
    TForm::runGuarded([&] {
        if (Modulo->Le_Config("status_resumo", "false") == "true")
            SpeedButton3Click();
        else
            SpeedButton4Click();
    });
    // Needs Cod_Grupo and Login_Suporte_Ativo, both settled by the login above.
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
    // Changes captions alone; the object names stay, and the shortcut rows keep finding their
    // entries by them.
    for (const auto& [nome, legenda] : legendas)
        for (QAction* a : findChildren<QAction*>(nome))
            a->setText(legenda);
    LBNOME_SISTEMA->setText(Nome_Sistema);
    lbsite->setText(Site_Desenv);

    splash_ = new TFSplash();
    // The splash deletes itself once closed, so later code tests splash_ before using it.
    splash_->setAttribute(Qt::WA_DeleteOnClose);
    splash_->Label2->show();
    splash_->show();
    // Painted at once, because the steps that follow hold up the event loop.
    splash_->repaint();

    TForm::runGuarded([&] { Atualiza_Resumo(); });
    // Written after the set-up and before the routines, so a long routine does not delay the time
    // of entry.
    Grava_Acesso(sessao_, true);
    TForm::runGuarded([&] { Rotina_Pecas(); });
    if (fechado_) return;
    TForm::runGuarded([&] { Rotinas_Unicas(); });
    if (fechado_) return;
    Versao();
    if (splash_) splash_->close();
    Esquema();
    if (fechado_) return;
    // Last of all, so no timed question comes up over the routines above.
    Modulo->RxTimerList1.setActive(true);
}

void TFPrincipal::Configura_Agenda() {
    db::Query& q = Modulo->qryConfigAgenda;
    q.Close();
    q.ParamByName("COD").setAsInteger(Cod_Usuario);
    q.Open();
    // A user without a row gets period 0.
    const double periodo = q.IsEmpty() ? 0 : q.FieldByName("PERIODO").AsFloat();
    q.Close();
    // The fraction is dropped, not rounded: 5.9 becomes 5.
    Modulo->setAgendaPeriod(std::trunc(periodo));
    Modulo->AGENDATimer();
}

// ---- Access log and routines -------------------------------------------------------------------------

void TFPrincipal::Grava_Acesso(const Sessao& sessao, bool entrada) {
    // Support logins and unnamed users leave no trace in the log, and a session not yet started
    // has nothing to write.
    if (!sessao.ativa || sessao.suporte || sessao.nome.isEmpty()) return;
    db::Transaction& t = Modulo->Transaction_acessos;
    try {
        Modulo->Renova_Transacao(t);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(Modulo->UP_ACESSOS.InsertSQL);
        q.ParamByName("CH_COD_USUARIO").setAsInteger(sessao.codigo);
        q.ParamByName("USUARIO").setAsString(sessao.nome);
        q.ParamByName("SISTEMA").setAsString(Nome_Sistema_Curto);
        // One insert statement serves both ways, with a single date filled in. A departure is
        // therefore a row of its own, not a change to the entry's row.
        q.ParamByName(entrada ? "DT_ACESSO" : "DT_SAIDA").setAsDateTime(os::Clock::now());
        q.ExecSQL();
        t.Commit();
    } catch (const db::DbError& e) {
        // A rollback that fails as well is swallowed, so the message below shows the first error.
        // The error goes no further: login or closing carries on.
        if (t.InTransaction()) {
            try {
                t.Rollback();
            } catch (const db::DbError&) {
            }
        }
        Mensagem(e.message(), MessageKind::Erro);
    }
}

void TFPrincipal::Rotina_Pecas() {
    // The routines window comes with the maintenance windows; without it there is nothing to run.
    if (!FormRegistry::has("TFRotDiversa")) return;
    // Closed first so that opening runs the count afresh.
    qry_exec_rotinas.Close();
    qry_exec_rotinas.Open();
    const int pendentes = qry_exec_rotinas.Fields(0).AsInteger();
    qry_exec_rotinas.Close();
    if (pendentes <= 0) return;
    // Keeps the splash from covering the message.
    if (splash_) splash_->hide();
    Mensagem(MSG_ROTINAS_PECA, MessageKind::Informacao);
    // Tells the routines window what to run. It is cleared afterwards, or the next opening would
    // take it for its own order.
    Rotina_Selecionada = "TBL_PECA";
    const QPointer<TForm> rotinas = Abre_Form("TFRotDiversa", 2, nullptr);
    Rotina_Selecionada.clear();
    // A window that tells how its run ended is believed: no success after a failed repair.
    const QVariant ok = rotinas ? rotinas->property("Rotinas_Ok") : QVariant();
    // No property means no news and counts as success; an explicit false ends here without the
    // success message.
    if (ok.isValid() && !ok.toBool()) return;
    Mensagem(MSG_ROTINAS_OK, MessageKind::Informacao);
}

void TFPrincipal::Rotinas_Unicas() {
    if (!FormRegistry::has("TFExecRotinas")) return;
    // Every routine's row, not only the last one's: a routine that failed while a later one ran
    // elsewhere runs again.
    qry_scripts_execrotinas.Close();
    qry_scripts_execrotinas.Open();
    // With four numbered routines and three found, the window opens again.
    const bool feitas = qry_scripts_execrotinas.Fields(0).AsInteger() == Rotinas_Numeradas.size();
    qry_scripts_execrotinas.Close();
    if (feitas) return;
    if (splash_) splash_->hide();
    Mensagem(MSG_ROTINAS_UNICAS, MessageKind::Informacao);
    if (TForm* f = FormRegistry::create("TFExecRotinas", nullptr)) {
        // Made a dialog of the main window so that it stays above it; the flags must be passed
        // along, since setParent would otherwise turn it into an embedded child.
        f->setParent(this, f->windowFlags() | Qt::Dialog);
        Abre_Form(f, 2);
    }
}

// ---- Child windows, logoff, close ---------------------------------------------------------------------

void TFPrincipal::FechaMDIs() {
    // Works on a copy of the list, as closing may remove windows from it. TForm windows go through
    // CloseForm, so their own closing rules apply. Refusals are not reported; a caller that cares
    // must look, as Logoff1Click does.
    for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* f = qobject_cast<TForm*>(sub->widget()))
            f->CloseForm();
        else
            sub->close();
    }
}

void TFPrincipal::Logoff1Click() {
    // The user leaving takes their windows along, each asked as its closing would; a window kept open
    // keeps that user logged in.
    FechaMDIs();
    // Hidden windows are passed over: a closed one may still be listed until it is deleted.
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
        if (!sub->isHidden()) return;
    Fecha_Previews();
    // No timed check runs for anyone while nobody is logged in.
    Modulo->RxTimerList1.setActive(false);
    TFLogin* login = createForm<TFLogin>(nullptr, this);
    if (login->ShowModal() != QDialog::Accepted) {
        // sessao_ still holds the old user here, so closing logs that user's departure.
        close();
        return;
    }
    if (fechado_) return;
    // The old user leaves and the new one enters: the window is set up again for the new one.
    Grava_Acesso(sessao_, false);
    Inicia_Sessao();
    TForm::runGuarded([&] { Atualiza_StatusBar(); });
    TForm::runGuarded([&] { Configura_Agenda(); });
    TForm::runGuarded([&] { Configura_Menus(); });
    Grava_Acesso(sessao_, true);
    // Left off if the program was closed during the set-up, since FormClose has already stopped it
    // for good.
    if (!fechado_) Modulo->RxTimerList1.setActive(true);
}

void TFPrincipal::FinalizarPrograma1Click() {
    close();
}

void TFPrincipal::btn_copiabancoClick() {
    Copia_Banco_Com_Aviso();
}

// Accepts every close. The flag goes up before FormClose runs, because that opens windows of its
// own and a second close request may arrive meanwhile; it then passes without repeating the work.
void TFPrincipal::closeEvent(QCloseEvent* e) {
    Fecha_Previews();
    if (!fechado_) {
        fechado_ = true;
        // After an update or a refusal there was no login, so there is nothing to wind up.
        if (!Sistema_Atualizado) FormClose();
    }
    e->accept();
}

// Order counts: the timer stops first, the weekly routines run while the user is still logged in,
// and the departure is logged last.
void TFPrincipal::FormClose() {
    // No timed question may come up while the program closes.
    Modulo->RxTimerList1.setActive(false);
    if (splash_) splash_->close();
    // Skipped when the end comes from outside, since the routines wait for answers from a user.
    if (!encerramentoExterno_) TForm::runGuarded([&] { Rotinas_Seguranca(); });

    TFSplash splash;
    splash.Label2->setText("Aguarde enquanto o " + Nome_Sistema_Curto +
                           "\né encerrado, pode levar vários\nsegundos!");
    splash.Label2->show();
    splash.show();
    splash.repaint();
    Grava_Acesso(sessao_, false);
    // Emptied so that no later call can log the same departure twice.
    sessao_ = Sessao();
}

// Runs backup and stock routines when seven days have passed since the date in BACKUP_AUTO.
// Failures are gathered instead of stopping the run, and the date moves on just when there are
// none, so a failed run is repeated at the next close.
void TFPrincipal::Rotinas_Seguranca() {
    QString ultima = Modulo->Le_Config("BACKUP_AUTO", "");
    if (ultima.trimmed().isEmpty()) {
        // Ten days back is already past the limit of seven, so a database without a date is due at
        // once.
        ultima = os::RegionalDateFormat::format(os::Clock::today().addDays(-10));
        Modulo->Grava_Config_Programa("BACKUP_AUTO", ultima);
    }
    // A date that cannot be read counts as due.
    const QDate data = QDate::fromString(ultima.trimmed(), os::RegionalDateFormat::shortFormat());
    // A last run on the 1st holds until the 7th at midnight's end; from 00:00 on the 8th the
    // routines are due.
    if (data.isValid() && os::Clock::now() < QDateTime(data.addDays(7), QTime(0, 0))) return;

    Mensagem(MSG_ROTINAS_SEGURANCA, MessageKind::Informacao);
    QString computador = Le_Ini("DIVERSOS", "DESC_COMP", "ERROR").toUpper();
    if (computador == "ERROR") {
        if (bancoNesteComputador(Le_Ini("DATABASE", "PATH", ""))) {
            TForm::runGuarded([] { Grava_Ini("DIVERSOS", "DESC_COMP", "SERVIDOR"); });
            // Read back instead of assumed: if the write failed it stays "ERROR" and the machine
            // is not treated as the server.
            computador = Le_Ini("DIVERSOS", "DESC_COMP", "ERROR").toUpper();
        }
    }
    // The steps that failed, each with its error: the routines are then due again at the next close.
    QStringList falhas;
    // A window that does not tell how it ended counts as done.
    auto falhaDe = [&](const QPointer<TForm>& janela, const char* feito) {
        const QVariant ok = janela ? janela->property(feito) : QVariant();
        if (!ok.isValid() || ok.toBool()) return;
        const QString texto = janela->property("Falha_Rotinas").toString();
        falhas << (texto.isEmpty() ? QString(MSG_ROTINAS_FALHOU) : texto);
    };
    // A prefix test, so "SERVIDOR2" counts as a server too. Other machines skip the backup and go
    // on to the routines window.
    if (computador.left(8) == "SERVIDOR") {
        // Both windows opened below find this value; Rotina_Pecas passes a table name in the same
        // global.
        Rotina_Selecionada = "S";
        if (FormRegistry::has("TFBackupGeral")) {
            falhaDe(Abre_Form("TFBackupGeral", 2, nullptr), "Backup_Realizado");
        } else {
            try {
                // The plain copy stands in when no backup window is registered. Its error is kept,
                // and the remaining steps still run.
                Copia_Banco();
            } catch (const db::DbError& e) {
                falhas << "Falhou a cópia do banco de dados:\r" + e.message();
            }
        }
    }
    if (FormRegistry::has("TFRotDiversa")) {
        // Taken before the window opens, as the global could change while it runs.
        const bool automatico = Rotina_Selecionada == "S";
        const QPointer<TForm> rotinas = Abre_Form("TFRotDiversa", 2, nullptr);
        // The server's silent stock recompute tells how it ended; a workstation's user chose.
        if (automatico) falhaDe(rotinas, "Rotinas_Ok");
    }
    Rotina_Selecionada.clear();
    if (falhas.isEmpty()) {
        try {
            Modulo->Grava_Config_Programa("BACKUP_AUTO", os::RegionalDateFormat::format(os::Clock::today()));
        } catch (const db::DbError& e) {
            // Without a stored date the routines would be due again anyway, so this counts as a
            // failure like the others.
            falhas << "Falhou o registro da data das rotinas:\r" + e.message();
        }
    }
    if (!falhas.isEmpty()) {
        Mensagem(MSG_ROTINAS_NAO_CONCLUIDAS + "\r\r" + falhas.join("\r\r") + "\r\r" + MSG_ROTINAS_DE_NOVO,
                 MessageKind::Erro);
        // Skips the success message; closing continues all the same.
        return;
    }
    Mensagem(MSG_ROTINAS_OK_ENCERRA, MessageKind::Informacao);
}

// Raises the flag before closing, because closeEvent runs inside close() and FormClose reads it
// there. Modal windows go first, so that none is left waiting for an answer above a closed main
// window.
void TFPrincipal::Encerra_Externo() {
    encerramentoExterno_ = true;
    Fecha_Janelas_Modais();
    close();
}

// ---- Program
// -----------------------------------------------------------------------------------------------

std::unique_ptr<QWidget> Cria_Principal() {
    // Owned here until returned, so both early exits destroy the window.
    auto principal = std::make_unique<TFPrincipal>();
    try {
        principal->FormCreate();
    } catch (const db::DbError& e) {
        Mensagem(e.message(), MessageKind::Erro);
        return nullptr;
    }
    // The reason was already told in FormCreate, so null is returned without another message.
    if (principal->Sistema_Atualizado) return nullptr;
    return principal;
}

// Hands over the factory without calling it: no window exists until it is used.
void Registra_Principal() {
    setMainWindowFactory(&Cria_Principal);
}

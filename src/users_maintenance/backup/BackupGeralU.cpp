/*
 * Backs up the database to a .gbk file through the server's services and restores such a file over
 * it. Both the button and the automatic runs, which FormShow starts through Executa_Automatico,
 * end up in ExecBackClick, which leaves its outcome in realizado_ and falhas_. RestauraClick
 * closes the program's own connection and lets ForaDeUso shut the database while the file is
 * replaced. Meanwhile restaurando_ points at the working Services object, which lets Cancelar act
 * and keeps the window from closing. FormCreate has to come first, since it sets the path and
 * server used by the rest.
 */
#include "BackupGeralU.h"

#include "AtualizacaoU.h"
#include "Clock.h"
#include "ConfiguracaoU.h"
#include "DbError.h"
#include "ForaDeUso.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModalRunner.h"
#include "ModuloU.h"
#include "PrincipalU.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kOutrosUsuariosBackup =
    "Outros usuários estão utilizando o sistema (verifique se o sistema não está aberto em uma outra "
    "máquina na rede)\rLembrando que o backup deve ser realizado no servidor (Máquina Principal). Feche os "
    "sistemas que estão aberto na rede antes de prosseguir.";
const QString kPerguntaServidor =
    "O Backup deve ser realizado no Servidor (Máquina Principal)\rcertifique-se que esteja no servidor e não "
    "em uma máquina adicional em rede!\rEncontra-se no servidor?\r(Obs: O backup somente será válido caso "
    "tenha sido realizado através do servidor (Máquina Principal))";
const QString kBackupConcluido = "Backup concluído. Grave o arquivo gerado em um CD-Rom ou disquete!";
const QString kInformeArquivo = "Informe o arquivo a restaurar através do botão Procurar ...";
const QString kOutrosUsuariosRestore =
    "Outros usuários estão utilizando o sistema. Feche antes de prosseguir.";
const QString kRestoreConcluido = "Restore concluído! O sistema será encerrado.";
const QString kRestoreCancelado = "A restauração foi cancelada. O banco de dados não foi alterado.";

QPlainTextEdit* logMemo(QWidget* parent, const char* name) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setStyleSheet("QPlainTextEdit { background: black; color: white; }");
    return m;
}

QLabel* header(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumHeight(28);
    // A long file name is cut, never widening the window.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return l;
}

// Two beeps at the end of a service run.
void beeps() {
    QApplication::beep();
    QApplication::beep();
}

// The cursor is the hourglass while it lives.
struct Ampulheta {
    // Override cursors form a stack in Qt, so each push here is matched by the pop in the
    // destructor, also when an exception leaves the scope.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

// Shared by the ordinary backup and the one taken just before a restore, so both files are made
// with the same options.
db::Services::BackupOptions opcoesBackup() {
    db::Services::BackupOptions o;
    o.ignoreLimbo = true;
    o.noGarbageCollect = true;
    o.nonTransportable = true;
    return o;
}

// The main window ends the program as on an outside request (no weekly routines).
void encerraPrograma() {
    // The window is found by the signature of its method, not by its class, so this code needs no
    // cast. Only the first match is called; without a match nothing happens.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->metaObject()->indexOfMethod("Encerra_Externo()") >= 0) {
            // Queued, so the call runs from the event loop after the present handler has returned,
            // not in the middle of RestauraClick.
            QMetaObject::invokeMethod(w, "Encerra_Externo", Qt::QueuedConnection);
            return;
        }
}

} // namespace

TFBackupGeral::TFBackupGeral() {
    setWindowTitle("Gerar e Restaurar Backups");
    Tag = 77;
    resize(620, 440);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(4, 4, 4, 4);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    col->addWidget(PageControl1, 1);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    auto* b = new QVBoxLayout(TabSheet1);
    pnl_backup = header(TabSheet1, "pnl_backup", " Criar Backup:");
    b->addWidget(pnl_backup);
    log_back = logMemo(TabSheet1, "log_back");
    b->addWidget(log_back, 1);
    Panel2 = new QFrame(TabSheet1);
    Panel2->setObjectName("Panel2");
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->addStretch();
    btn_copiabanco = new QPushButton("Copia", Panel2);
    btn_copiabanco->setObjectName("btn_copiabanco");
    // Never shown here: ExecBackClick presses it from code to make the file copy.
    btn_copiabanco->hide();
    p2->addWidget(btn_copiabanco);
    ExecBack = new QPushButton("Criar Backup", Panel2);
    ExecBack->setObjectName("ExecBack");
    p2->addWidget(ExecBack);
    b->addWidget(Panel2);
    PageControl1->addTab(TabSheet1, "Backup");

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    auto* r = new QVBoxLayout(TabSheet2);
    auto* topo = new QHBoxLayout;
    pnl_rest = header(TabSheet2, "pnl_rest", " Restaurar Backup:");
    topo->addWidget(pnl_rest, 1);
    BitBtn1 = new QPushButton("Procurar ...", TabSheet2);
    BitBtn1->setObjectName("BitBtn1");
    topo->addWidget(BitBtn1);
    r->addLayout(topo);
    log_rest = logMemo(TabSheet2, "log_rest");
    r->addWidget(log_rest, 1);
    auto* baixo = new QHBoxLayout;
    Progresso = new QProgressBar(TabSheet2);
    Progresso->setObjectName("Progresso");
    // The scale is thousandths, the unit OnProgress reports in RestauraClick.
    Progresso->setRange(0, 1000);
    Progresso->setTextVisible(false);
    Progresso->hide();
    baixo->addWidget(Progresso, 1);
    baixo->addStretch();
    Cancelar = new QPushButton("Cancelar", TabSheet2);
    Cancelar->setObjectName("Cancelar");
    Cancelar->hide();
    baixo->addWidget(Cancelar);
    Restaura = new QPushButton("Iniciar Restauração", TabSheet2);
    Restaura->setObjectName("Restaura");
    baixo->addWidget(Restaura);
    r->addLayout(baixo);
    PageControl1->addTab(TabSheet2, "Restaurar");

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    StatusBar1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    col->addWidget(StatusBar1);

    // ExecBackClick throws db::DbError when the backup fails, and Qt does not support exceptions
    // leaving a slot, so the work is passed to runGuarded.
    connect(ExecBack, &QPushButton::clicked, this, [this] { runGuarded([this] { ExecBackClick(); }); });
    connect(btn_copiabanco, &QPushButton::clicked, this,
            [this] { runGuarded([this] { btn_copiabancoClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn1Click(); }); });
    connect(Restaura, &QPushButton::clicked, this, [this] { runGuarded([this] { RestauraClick(); }); });
    // This only asks for the stop. RestauraClick is still on the stack and tells the user once
    // Restore ends with WorkCancelled; disabling the button keeps the request to one.
    connect(Cancelar, &QPushButton::clicked, this, [this] {
        if (!restaurando_) return;
        restaurando_->Cancel();
        Cancelar->setEnabled(false);
        log_rest->appendPlainText("Cancelando a restauração...");
    });
}

// Three cases: "C:\dados\x.fdb" and "/dados/x.fdb" come back as they are; "srv:/dados/x.fdb" and
// "srv:C:\dados\x.fdb" lose the "srv:"; "srv:banco" stays whole, because what follows the colon is
// not an absolute path.
QString TFBackupGeral::Caminho_No_Servidor(const QString& path) {
    // Tested before looking for a host, otherwise the "C" of "C:\dados" would pass for one. A host
    // with a one-letter name is therefore read as a drive.
    static const QRegularExpression drive(R"(^[A-Za-z]:[\\/])");
    if (drive.match(path).hasMatch() || path.startsWith('/')) return path;
    const int colon = path.indexOf(':');
    if (colon > 0) {
        const QString rest = path.mid(colon + 1);
        if (rest.startsWith('/') || drive.match(rest).hasMatch()) return rest;
    }
    return path;
}

QString TFBackupGeral::Nome_Servidor(const QString& servidor) {
    return servidor.trimmed().isEmpty() ? QString("localhost") : servidor;
}

void TFBackupGeral::FormCreate() {
    Caminho_Base = Caminho_No_Servidor(Le_Ini("DATABASE", "PATH", "ERROR"));
    // For display only. The services use servidorServicos_, which stays empty when nothing is
    // configured instead of becoming "Localhost".
    Servidor = Nome_Servidor(Le_Ini("DATABASE", "SERVIDOR", "Localhost"));
    // A missing or blank SERVIDOR is the engine of this program, as for its own connection.
    servidorServicos_ = Le_Ini("DATABASE", "SERVIDOR", "").trimmed();
    StatusBar1->setText("Servidor: " + Servidor + " - Base de dados: " + Caminho_Base);
}

void TFBackupGeral::FormShow() {
    // The timer list stands still while the window is open; its former state is kept for FormClose
    // to put back.
    timerAtivo_ = Modulo->RxTimerList1.Active();
    Modulo->RxTimerList1.setActive(false);
    if (ExecBack->isEnabled()) ExecBack->setFocus();
    // A window shown again (not yet freed) runs as its openers now ask.
    if (Backup_Automatico || Rotina_Selecionada == "S") {
        // Put off to the event loop so that showing the window finishes before the run, which may
        // itself close the window.
        QTimer::singleShot(0, this, [this] { Executa_Automatico(); });
    } else {
        // Undoes what Executa_Automatico disabled or hid in an earlier run of the same window.
        setEnabled(true);
        Panel2->show();
        TabSheet2->setEnabled(true);
        PageControl1->setTabVisible(1, true);
    }
}

// Runs one backup with the controls out of reach: the whole window is disabled for
// Backup_Automatico, while the weekly run only hides the buttons and the restore page. Then it
// closes the window, whether the backup worked or not.
void TFBackupGeral::Executa_Automatico() {
    if (Backup_Automatico) {
        setEnabled(false);
    } else {
        Panel2->hide();
        TabSheet2->setEnabled(false);
        PageControl1->setTabVisible(1, false);
    }
    // A failure is shown, in the weekly run by the main window; the window closes and the program goes
    // on all the same.
    if (Rotina_Selecionada == "S") {
        // ExecBackClick empties falhas_ at its start, so a failed file copy noted during this run
        // is still there and the backup's error is added after it.
        try {
            ExecBackClick();
        } catch (const db::DbError& e) {
            falhas_ << "Falhou o backup do banco de dados:\r" + e.message();
        }
    } else {
        runGuarded([this] { ExecBackClick(); });
    }
    // A weekly run that worked has already been closed by ExecBackClick; the test avoids closing
    // it twice.
    if (isVisible()) CloseForm();
}

// Closing is refused during a restore because RestauraClick is still running and uses this
// window's widgets and its own local Services object.
bool TFBackupGeral::FormCloseQuery() {
    return !restaurando_;
}

// Called with true before the restore and with false by the Fim guard. Both calls reset the bar,
// since the last phase leaves it with the range 0 to 0. Only the tab bar is disabled, not the
// pages, so the log and Cancelar stay usable.
void TFBackupGeral::Em_Restauracao(bool sim) {
    PageControl1->tabBar()->setEnabled(!sim);
    Panel2->setEnabled(!sim);
    BitBtn1->setEnabled(!sim);
    Restaura->setEnabled(!sim);
    Progresso->setRange(0, 1000);
    Progresso->setValue(0);
    Progresso->setVisible(sim);
    Cancelar->setEnabled(sim);
    Cancelar->setVisible(sim);
}

void TFBackupGeral::FormClose() {
    // After a restore the connection may be closed for good, and then the timer list stays
    // stopped.
    if (Modulo->Conect.Connected()) Modulo->RxTimerList1.setActive(timerAtivo_);
}

// Builds a new Services object at each call, with the user and password of the program's own
// connection but the server from servidorServicos_.
db::Services TFBackupGeral::servicos() const {
    db::ServiceParams p;
    const db::ConnectParams c = TModulo::connectParams(Caminho_Base);
    p.server = servidorServicos_;
    p.user = c.user;
    p.password = c.password;
    return db::Services(p);
}

QString TFBackupGeral::Pasta_Backup(const QString& backup, const QString& database) {
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::Pasta_Backup(backup, database);
}

// Gives a path as the server will read it, without creating the file. With the prefix "back_" at
// 14:07:09 the name ends in "_140709.gbk"; if that exists, "_140709_2.gbk" is tried, then
// "_140709_3.gbk".
QString TFBackupGeral::Arquivo_Backup(const QString& prefixo) const {
    const QString pasta = Pasta_Backup(Le_Ini("DATABASE", "BACKUP", ""), Caminho_Base);
    const QString base =
        (pasta.isEmpty() ? QString() : pasta + "/") + prefixo + os::Clock::now().toString("ddMMyy_HHmmss");
    // A backup made earlier is never written over: a second one within the same second gets a number.
    const bool visivel = servidorServicos_.isEmpty() || db::Services::ServerIsThisMachine(servidorServicos_);
    QString arquivo = base + ".gbk";
    // The existence test looks at this machine's disk, so it means something only when the server
    // runs here. For a remote server visivel is false and the first name is taken untested.
    for (int n = 2; visivel && QFileInfo::exists(arquivo); ++n)
        arquivo = base + "_" + QString::number(n) + ".gbk";
    return arquivo;
}

// With avisa the outcome is left to Copia_Banco_Com_Aviso. Without it a db::DbError is not passed
// on but noted in falhas_, so the backup that follows still runs.
bool TFBackupGeral::Copia(bool avisa) {
    if (avisa) return Copia_Banco_Com_Aviso();
    try {
        Copia_Banco();
        return true;
    } catch (const db::DbError& e) {
        falhas_ << "Falhou a cópia do banco de dados:\r" + e.message();
        return false;
    }
}

bool TFBackupGeral::Ha_Outros_Usuarios() {
    // The limit is 2 because this program's own connection counts as one: one name gives false,
    // two give true. Without a connection the answer is false, and a restore then relies on the
    // server refusing the shutdown.
    return Modulo->Conect.Connected() && Modulo->Conect.UserNames().size() >= 2;
}

void TFBackupGeral::btn_copiabancoClick() {
    copiaFeita_ = Copia(!Backup_Automatico && Rotina_Selecionada != "S");
}

// Makes the file copy, asks the user unless this is the weekly run, then has the server write the
// backup. It throws db::DbError when the backup fails; a failed copy alone does not stop it.
void TFBackupGeral::ExecBackClick() {
    const bool semanal = Rotina_Selecionada == "S";
    // Cleared before anything else, so that leaving early, by a refusal or an error, never shows
    // the success of a previous run. falhas_ has to be emptied before the copy, which may add to
    // it.
    realizado_ = false;
    falhas_.clear();
    // click() is synchronous: when the button is enabled, its handler has set copiaFeita_ before
    // the next line runs.
    btn_copiabanco->click();
    if (!semanal) {
        if (Ha_Outros_Usuarios()) {
            Mensagem(kOutrosUsuariosBackup, MessageKind::Alerta);
            return;
        }
        if (Confirma(kPerguntaServidor) != Answer::Sim) return;
    }
    {
        // The block ends before the closing message, so the normal cursor is back when the user
        // has to answer it.
        Ampulheta ampulheta;
        ExecBack->setEnabled(false);
        log_back->clear();
        const QString arquivo = Arquivo_Backup(Backup_Automatico ? "back_Script" : "back_");
        pnl_backup->setText(" Gerando Backup: " + arquivo);
        // Lets the new title and the emptied log be painted before the service call. ExecBack is
        // already disabled, so a click handled here cannot start a second backup.
        QCoreApplication::processEvents();
        db::Services s = servicos();
        // appendPlainText starts a new paragraph by itself; a line end kept in the text would
        // leave blank lines in the log.
        s.OnLine = [this](const QString& line) { log_back->appendPlainText(line.trimmed()); };
        try {
            s.Backup(Caminho_Base, arquivo, opcoesBackup());
        } catch (const db::DbError& e) {
            // The button comes back so the user can try again. The new error adds the file name
            // but keeps the three codes of the first one for whoever catches it.
            ExecBack->setEnabled(true);
            throw db::DbError("Não foi possível gerar o backup " + arquivo + ":\r" + e.message(), e.sqlCode(),
                              e.gdsCode(), e.sqlState());
        }
    }
    beeps();
    // Reached only when the backup worked, so the copy's result decides the whole.
    realizado_ = copiaFeita_;
    // After an automatic run the button stays disabled, which is why FormShow tests it before
    // giving it the focus.
    if (!Backup_Automatico) {
        if (!semanal) Mensagem(kBackupConcluido, MessageKind::Informacao);
        ExecBack->setEnabled(true);
    }
    if (semanal) CloseForm();
}

void TFBackupGeral::BitBtn1Click() {
    QFileDialog open_back(this, "Arquivo para restaurar");
    open_back.setObjectName("open_back");
    open_back.setOption(QFileDialog::DontUseNativeDialog);
    open_back.setAcceptMode(QFileDialog::AcceptOpen);
    open_back.setFileMode(QFileDialog::ExistingFile);
    open_back.setNameFilters({"Arquivos de Backup (*.gbk)", "Todos os arquivos (*)"});
    open_back.setDefaultSuffix("gbk");
    // Giving up keeps the file chosen earlier, and the title that shows it.
    if (ui::execModal(&open_back) != QDialog::Accepted || open_back.selectedFiles().isEmpty()) return;
    Arquivo_Restaurar = open_back.selectedFiles().constFirst();
    pnl_rest->setText(" Restaurar Backup: " + Arquivo_Restaurar);
}

// Works in stages: repair what an earlier restore left, copy the file, check the choice and the
// other users, restore beside the database, then shut it, back it up and replace it. Up to the
// replacement a failure leads back to the old database; after success or possible damage the
// program ends instead.
void TFBackupGeral::RestauraClick() {
    // What a restore killed earlier left is put right first: the copy below needs the database in use.
    try {
        if (const QString feito = ForaDeUso::Conclui_Interrompida(servicos(), Caminho_Base); !feito.isEmpty())
            Mensagem(feito, MessageKind::Alerta);
    } catch (const db::DbError& e) {
        Mensagem(e.message(), MessageKind::Erro);
        return;
    }
    // The result is not used: the copy to fall back on is the backup written to `anterior`, and
    // when that one fails nothing is replaced.
    Copia(true);
    if (Arquivo_Restaurar.trimmed().isEmpty()) {
        Mensagem(kInformeArquivo, MessageKind::Informacao);
        BitBtn1->setFocus();
        return;
    }
    if (Ha_Outros_Usuarios()) {
        Mensagem(kOutrosUsuariosRestore, MessageKind::Alerta);
        return;
    }
    // The name contains the time, so it is fixed once here; the backup and the messages must speak
    // of the same file.
    const QString anterior = Arquivo_Backup("back_Restore");
    // Taken before the connection is closed, to open it again in the same way if the restore
    // fails.
    const db::ConnectParams conexao = Modulo->Conect.params();
    const bool conectado = Modulo->Conect.Connected();
    db::Services s = servicos();
    s.OnLine = [this](const QString& line) { log_rest->appendPlainText(line.trimmed()); };
    s.OnProgress = [this](int milesimos) {
        // A negative value means the progress is unknown: the range 0 to 0 turns the bar into Qt's
        // busy indicator. A value of 250 sets it to a quarter.
        Progresso->setRange(0, milesimos < 0 ? 0 : 1000);
        if (milesimos >= 0) Progresso->setValue(milesimos);
    };
    s.TakesInput = true;
    s.BackupFolder = Pasta_Backup(Le_Ini("DATABASE", "BACKUP", ""), Caminho_Base);
    // It keeps its own copy of s, so s gets its settings first. Declared outside the block below,
    // it outlives the Fim guard, and its destructor puts the database back in use if an unexpected
    // exception gets out.
    ForaDeUso foraDeUso(s, Caminho_Base, "a restauração do backup " + Arquivo_Restaurar);
    bool copiaFeita = false;
    // How it went: empty when restored; otherwise what the user is told, and how.
    QString falha;
    MessageKind tipo = MessageKind::Erro;
    {
        Ampulheta ampulheta;
        Em_Restauracao(true);
        // The address of a local object, valid only until this method returns; Fim clears it on
        // every way out of the block, exceptions included.
        restaurando_ = &s;
        struct Fim {
            TFBackupGeral* w;
            ~Fim() {
                w->restaurando_ = nullptr;
                w->Em_Restauracao(false);
            }
        } fim{this};
        log_rest->clear();
        // This program's own connection would otherwise count as one that keeps the database in
        // use.
        if (conectado) Modulo->Conect.Close();
        // The chosen file is restored beside the database first, everyone still at work. Then nobody
        // attaches from the backup of the database as it is now until the restored file is in its place,
        // and nothing is replaced while another workstation is attached: the server refuses to take the
        // database out of use then. The one slot left for that backup is closed only for the
        // replacement itself, so an interruption before it never leaves the database shut to all.
        try {
            // The function passed in is the last step before the replacement, and an exception
            // thrown from it prevents that replacement.
            s.Restore(Arquivo_Restaurar, Caminho_Base, true, [&] {
                // From here on the database is replaced: no cancel.
                Cancelar->setEnabled(false);
                Progresso->setRange(0, 0);
                // Single still admits one attachment, the one the backup needs; Full, after it,
                // admits none.
                foraDeUso.Tira(db::ShutdownMode::Single);
                try {
                    s.Backup(Caminho_Base, anterior, opcoesBackup());
                } catch (const db::DbError& e) {
                    throw db::DbError("Não foi possível gerar o backup " + anterior +
                                          " do banco de dados atual; nada foi restaurado:\r" + e.message(),
                                      e.sqlCode(), e.gdsCode(), e.sqlState());
                }
                // Set only once the backup is complete, so a later error message names that file
                // only when it was really made.
                copiaFeita = true;
                foraDeUso.Tira(db::ShutdownMode::Full);
            });
            // From now on neither Libera nor the destructor will try to bring the database online:
            // the restored one is already in use.
            foraDeUso.Substituido();
        } catch (const db::DatabaseInUse&) {
            // The specific errors are caught ahead of db::DbError, whose handler would otherwise
            // take them and show the plain message.
            falha = kOutrosUsuariosRestore;
            tipo = MessageKind::Alerta;
        } catch (const db::WorkCancelled&) {
            falha = kRestoreCancelado;
            tipo = MessageKind::Informacao;
        } catch (const db::RestoreError& e) {
            if (!e.databaseUnchanged()) {
                // Nobody is let back into a database a failed restore may have left damaged.
                foraDeUso.Substituido();
                Restaura->setEnabled(true);
                Mensagem(e.message() +
                             "\rO banco de dados pode ter ficado danificado. A cópia feita antes da "
                             "restauração está em " +
                             anterior + ". O sistema será encerrado.",
                         MessageKind::Erro);
                encerraPrograma();
                return;
            }
            falha =
                e.message() + "\rO banco de dados não foi alterado." +
                (copiaFeita ? " A cópia feita antes da restauração está em " + anterior + "." : QString());
        } catch (const db::DbError& e) {
            falha = e.message();
        }
    }
    Restaura->setEnabled(true);
    // Success leaves the connection closed on purpose of the flow: the program is about to end,
    // and FormClose keeps the timers stopped.
    if (falha.isEmpty()) {
        beeps();
        Mensagem(kRestoreConcluido, MessageKind::Informacao);
        Arquivo_Restaurar.clear();
        encerraPrograma();
        return;
    }
    // The database as it was goes back in use, and the program on with it.
    if (const QString presa = foraDeUso.Libera(); !presa.isEmpty()) {
        Mensagem(falha + "\r" + presa + "\rO sistema será encerrado.", MessageKind::Erro);
        encerraPrograma();
        return;
    }
    // Possible only after Libera, since a database still shut would refuse the connection. If
    // opening fails, the user is still told why the restore failed, and FormClose finds no
    // connection and leaves the timers stopped.
    if (conectado) {
        try {
            Modulo->Conect.Open(conexao);
        } catch (const db::DbError&) {
        }
    }
    Mensagem(falha, tipo);
}

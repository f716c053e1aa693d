/*
 * Builds a form that archives the system's database file and restores such archives, driving one
 * TArquivoBackup object for both halves. Each click handler first checks that nothing is running,
 * where the database lives and who else uses it, and only then takes the scoped guards that
 * disable the buttons and close the connection, so an early refusal leaves both untouched. The
 * checks need the connection open, hence this order. A restore that may hit the database file also
 * copies it and takes it out of use first. Progress comes back through a callback into the gauge,
 * and results are shown as messages.
 */
#include "BackupArquivoU.h"

#include "AtualizacaoU.h"
#include "BackupGeralU.h"
#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "ForaDeUso.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModalRunner.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "RegionalDateFormat.h"
#include "Services.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kArNaoLocal = "O backup rápido deve ser feito na máquina onde está o banco de dados!";
const QString kArOutrosUsuarios = "Outros usuários estão utilizando o sistema. Feche antes de prosseguir.";

// The data module's connection closed while it lives, opened again on every way out.
class ArConexaoFechada {
public:
    // The parameters are copied before Close, so the destructor can reopen with exactly what was
    // in use. When the connection was already closed, nothing is closed here and nothing is opened
    // later.
    ArConexaoFechada() : aberta_(Modulo->Conect.Connected()), params_(Modulo->Conect.params()) {
        if (aberta_) Modulo->Conect.Close();
    }
    // A failed reopening is caught and shown here because an exception leaving a destructor would
    // end the program. The connection then stays closed, a state FormClose and Outros_Usuarios
    // both test for.
    ~ArConexaoFechada() {
        if (!aberta_) return;
        try {
            Modulo->Conect.Open(params_);
        } catch (const db::DbError& e) {
            Mensagem(e.message(), MessageKind::Erro);
        }
    }
    ArConexaoFechada(const ArConexaoFechada&) = delete;
    ArConexaoFechada& operator=(const ArConexaoFechada&) = delete;

private:
    bool aberta_;
    db::ConnectParams params_;
};

// The buttons of both halves are off while an archive or a restore runs.
class ArOcupado {
public:
    explicit ArOcupado(std::initializer_list<QWidget*> ws) : ws_(ws) {
        for (QWidget* w : ws_)
            w->setEnabled(false);
    }
    // Enables every widget without looking at its earlier state, so pass only widgets that should
    // be usable afterwards. The widgets must outlive this object.
    ~ArOcupado() {
        for (QWidget* w : ws_)
            w->setEnabled(true);
    }
    ArOcupado(const ArOcupado&) = delete;
    ArOcupado& operator=(const ArOcupado&) = delete;

private:
    QList<QWidget*> ws_;
};

QLineEdit* arEdit(QWidget* parent, const char* name, bool enabled) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEnabled(enabled);
    return e;
}

} // namespace

TFBackup::TFBackup() {
    setWindowTitle("Geração / Restauração de Backup");
    Tag = 78;
    resize(560, 540);

    auto* col = new QVBoxLayout(this);

    auto* gerar = new QGroupBox("Gerar arquivo:", this);
    auto* g = new QGridLayout(gerar);
    g->addWidget(new QLabel("Título:", gerar), 0, 0);
    edTitulo = arEdit(gerar, "edTitulo", false);
    g->addWidget(edTitulo, 0, 1, 1, 2);
    auto* compressao = new QGroupBox(" Compressão: ", gerar);
    compressao->setObjectName("rgCompressao");
    auto* c = new QVBoxLayout(compressao);
    // The button ids are the positions in the list below, and Nivel turns them into compression
    // levels. Reordering the texts without changing Nivel would attach a text to another level.
    rgCompressao = new QButtonGroup(this);
    const QStringList niveis{"Padrão", "Otimizada", "Máxima", "Não Gera"};
    for (int i = 0; i < niveis.size(); ++i) {
        auto* r = new QRadioButton(niveis[i], compressao);
        r->setObjectName(QString("rgCompressao%1").arg(i));
        rgCompressao->addButton(r, i);
        c->addWidget(r);
    }
    rgCompressao->button(1)->setChecked(true);
    // Spans rows 1 to 3 of columns 0 and 1, which leaves column 2 of those rows for the hint, the
    // volume check box and the button.
    g->addWidget(compressao, 1, 0, 3, 2);
    auto* dica = new QLabel("Mantenha o modo Otimizada (recomendado).", gerar);
    dica->setWordWrap(true);
    g->addWidget(dica, 1, 2);
    cbDisquete = new QCheckBox("Dividir em volumes de disquete (1.400.000 bytes)", gerar);
    cbDisquete->setObjectName("cbDisquete");
    g->addWidget(cbDisquete, 2, 2);
    SpeedButton1 = new QPushButton("Gerar arquivo", gerar);
    SpeedButton1->setObjectName("SpeedButton1");
    g->addWidget(SpeedButton1, 3, 2);
    g->setColumnStretch(1, 1);
    col->addWidget(gerar);

    auto* restaurar = new QGroupBox("Restaurar arquivo", this);
    auto* r = new QGridLayout(restaurar);
    r->addWidget(new QLabel("Arquivo:", restaurar), 0, 0);
    auto* linha = new QHBoxLayout;
    EndArquivo = arEdit(restaurar, "EndArquivo", true);
    linha->addWidget(EndArquivo, 1);
    btEndArquivo = new QToolButton(restaurar);
    btEndArquivo->setObjectName("btEndArquivo");
    btEndArquivo->setText("...");
    linha->addWidget(btEndArquivo);
    r->addLayout(linha, 0, 1);
    r->addWidget(new QLabel("Título:", restaurar), 1, 0);
    edTitulo1 = arEdit(restaurar, "edTitulo1", false);
    r->addWidget(edTitulo1, 1, 1);
    r->addWidget(new QLabel("Comentários:", restaurar), 2, 0, Qt::AlignTop);
    meComentario = new QPlainTextEdit(restaurar);
    meComentario->setObjectName("meComentario");
    meComentario->setReadOnly(true);
    meComentario->setEnabled(false);
    r->addWidget(meComentario, 2, 1);
    auto* endereco = new QGroupBox(" End. de Restauração: ", restaurar);
    auto* e = new QVBoxLayout(endereco);
    RadioButton1 = new QRadioButton("Outro Local (Recomendado)", endereco);
    RadioButton1->setObjectName("RadioButton1");
    // Checked before the toggled signal is connected further down, so the handler doesn't run for
    // it; Diretorio is created enabled to match this starting choice. The two radio buttons
    // exclude each other because they share the same parent.
    RadioButton1->setChecked(true);
    opLocalOrig = new QRadioButton("Local de Origem (Sobrescrevendo)", endereco);
    opLocalOrig->setObjectName("opLocalOrig");
    e->addWidget(RadioButton1);
    e->addWidget(opLocalOrig);
    r->addWidget(endereco, 3, 0, 1, 2);
    r->addWidget(new QLabel("Diretório para restauração:", restaurar), 4, 0, 1, 2);
    Diretorio = arEdit(restaurar, "Diretorio", true);
    r->addWidget(Diretorio, 5, 0, 1, 2);
    SpeedButton2 = new QPushButton("Restaurar", restaurar);
    SpeedButton2->setObjectName("SpeedButton2");
    r->addWidget(SpeedButton2, 6, 1, Qt::AlignRight);
    r->setColumnStretch(1, 1);
    col->addWidget(restaurar, 1);

    Gauge = new QProgressBar(this);
    Gauge->setObjectName("Gauge");
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    col->addWidget(Gauge);

    // These settings hold for the life of the form, except MaxSize and CompressionLevel, which
    // SpeedButton1Click sets again before each backup.
    Backup.setBackupMode(TModoBackup::bmAll);
    Backup.CompressionLevel = TNivelCompressao::clFastest;
    Backup.RestoreMode = TModoRestauracao::rmAll;
    Backup.MaxSize = 0;
    Backup.SetArchiveFlag = false;
    Backup.RestoreFullPath = false;
    Backup.SaveFileID = true;
    // The last argument, which would let a handler stop the operation, is left untouched: the form
    // itself never cancels through it.
    Backup.OnProgress = [this](const QString&, int percent, bool&) { BackupProgress(percent); };

    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { runGuarded([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this,
            [this] { runGuarded([this] { SpeedButton2Click(); }); });
    connect(btEndArquivo, &QToolButton::clicked, this, [this] { runGuarded([this] { escolheArquivo(); }); });
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { Diretorio->setEnabled(on); });
}

// An empty server name counts as this machine. The result is empty for a server elsewhere and also
// when the path doesn't lead to an existing file, so callers need only one test before working on
// the file directly.
QString TFBackup::Caminho_Banco_Local() {
    const QString server = Servidor_Banco.trimmed();
    if (!server.isEmpty() && !db::Services::ServerIsThisMachine(server)) return {};
    const QFileInfo info(TFBackupGeral::Caminho_No_Servidor(Caminho_Banco));
    return info.isFile() ? info.absoluteFilePath() : QString();
}

// Compares canonical paths, so a folder reached through a symbolic link or written with ".." is
// still recognised. A folder that doesn't exist has an empty canonical path and gives false, as
// does a database that isn't local.
bool TFBackup::Pasta_Do_Banco(const QString& pasta) {
    const QString banco = Caminho_Banco_Local();
    if (banco.isEmpty() || pasta.isEmpty()) return false;
    const QString destino = QFileInfo(pasta).canonicalFilePath();
    return !destino.isEmpty() && destino == QFileInfo(banco).canonicalPath();
}

// Takes an id of rgCompressao. Id 1, "Otimizada", goes through the default branch to clFastest,
// and so does -1, which checkedId() returns when no button is checked.
TNivelCompressao TFBackup::Nivel(int choice) {
    switch (choice) {
    case 0:
        return TNivelCompressao::clDefault;
    case 2:
        return TNivelCompressao::clMax;
    case 3:
        return TNivelCompressao::clNone;
    default:
        return TNivelCompressao::clFastest;
    }
}

void TFBackup::FormShow() {
    // The timers are paused while the form is open; their earlier state is kept so that FormClose
    // doesn't start timers that were off.
    timerAtivo_ = Modulo->RxTimerList1.Active();
    Modulo->RxTimerList1.setActive(false);
    // The title carries the moment the form was shown, not the moment of the backup. Its field is
    // disabled, so this text goes into the archive as it stands.
    const QDateTime agora = os::Clock::now();
    edTitulo->setText("Backup do sistema " + Nome_Sistema_Curto + ", realizado dia " +
                      agora.toString("dd/MM/yyyy") + " às " + agora.toString("HH:mm"));
}

void TFBackup::FormClose() {
    // If the connection could not be reopened after an operation, the timers stay off.
    if (Modulo->Conect.Connected()) Modulo->RxTimerList1.setActive(timerAtivo_);
}

void TFBackup::BackupProgress(int percent) {
    // The gauge returns to empty at the end instead of staying full: 99 shows as 99, 100 shows as
    // 0.
    Gauge->setValue(percent > 99 ? 0 : percent);
}

// Warns the user itself, so callers just return on true. It must be asked before ArConexaoFechada
// exists: with the connection closed it answers false without a message.
bool TFBackup::Outros_Usuarios() {
    if (!Modulo->Conect.Connected() || Modulo->Conect.OtherAttachmentCount() == 0) return false;
    Mensagem(kArOutrosUsuarios, MessageKind::Alerta);
    return true;
}

void TFBackup::SpeedButton1Click() {
    if (Backup.Busy()) return;
    const QString banco = Caminho_Banco_Local();
    if (banco.isEmpty()) {
        Mensagem(kArNaoLocal, MessageKind::Alerta);
        return;
    }
    if (Outros_Usuarios()) return;

    QFileDialog SaveDialog(this, "Salvar como");
    SaveDialog.setObjectName("SaveDialog");
    SaveDialog.setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog.setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog.setNameFilters({"Arquivo de Backup (*.bkp)"});
    SaveDialog.setDefaultSuffix("bkp");
    SaveDialog.setDirectory(os::OsServices::current().homeFolder());
    // The suggested name holds only the day, such as "BKP-X-050324" for 5 March 2024, so a second
    // backup on the same day is offered the same name.
    SaveDialog.selectFile("BKP-" + Nome_Sistema_Curto + "-" + os::Clock::now().toString("ddMMyy"));
    if (ui::execModal(&SaveDialog) != QDialog::Accepted || SaveDialog.selectedFiles().isEmpty()) return;
    const QString arquivo = SaveDialog.selectedFiles().constFirst();

    if (cbDisquete->isChecked()) {
        Mensagem("Drive A indica um drive de disquete - insira o disquete!", MessageKind::Alerta);
        // The limit applies to the compressed archive: 3,000,000 bytes would need three volumes,
        // the chosen file plus ".002" and ".003" beside it.
        Backup.MaxSize = kVolumeDisquete;
    } else {
        // The Backup object keeps its values between clicks, so without this reset a backup made
        // after a split one would be split too.
        Backup.MaxSize = 0;
    }
    Backup.BackupTitle = edTitulo->text();
    Backup.CompressionLevel = Nivel(rgCompressao->checkedId());

    // Destroyed in reverse order: the connection is open again before the buttons are enabled.
    // Both guards also cover the result messages below.
    ArOcupado ocupado{SpeedButton1, SpeedButton2, btEndArquivo};
    ArConexaoFechada fechada;
    if (Backup.Backup({banco}, arquivo))
        Mensagem("Backup realizado com sucesso. Taxa de Compressão = " +
                     QString::number(Backup.CompressionRate()) + " %.",
                 MessageKind::Informacao);
    else
        Mensagem("Backup falhou ou foi cancelado!", MessageKind::Erro);
}

void TFBackup::escolheArquivo() {
    QFileDialog dialogo(this, "Arquivo a ser restaurado:");
    dialogo.setObjectName("OpenDialog");
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilters({"Arquivos de Backup (*.bkp)"});
    if (!EndArquivo->text().isEmpty()) dialogo.selectFile(EndArquivo->text());
    if (ui::execModal(&dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    EndArquivo->setText(dialogo.selectedFiles().constFirst());
    EndArquivoAfterDialog();
}

// Shows what the archive named in EndArquivo contains. An empty title ends it with the comments
// cleared, so nothing from a previously chosen archive remains on screen.
void TFBackup::EndArquivoAfterDialog() {
    QStringList lista;
    QString titulo;
    Backup.ReadArchiveInfo(EndArquivo->text(), &lista, titulo);
    edTitulo1->setText(titulo);
    meComentario->clear();
    if (titulo.isEmpty()) return;
    if (lista.isEmpty()) {
        meComentario->appendPlainText("Não existe arquivo de informação para este arquivo");
        return;
    }
    // TotalSize() is read after ReadArchiveInfo has filled it. It is the total of the whole
    // archive, so each listed file shows the same figure. Halves round to even: 1,536 bytes give 2
    // KB, and so do 2,560.
    const QString tamanho = QString::number(TArquivoBackup::RoundDiv(Backup.TotalSize(), 1024));
    for (const QString& l : lista) {
        // A list line is the name, a tab, the DOS date as a decimal number, then "=" and the rest:
        // from "a.fdb\t123=45" this takes "123". Text that isn't a number becomes 0.
        const QString data = l.section('\t', 1).section('=', 0, 0);
        const QDateTime criado = TArquivoBackup::FromDosDateTime(data.toUInt());
        meComentario->appendPlainText("Arq.: " + l.section('\t', 0, 0));
        meComentario->appendPlainText("Tam.: " + tamanho + " KB total ");
        meComentario->appendPlainText(
            "Criado: " + (criado.isValid() ? os::RegionalDateFormat::format(criado.date()) : QString()));
    }
}

void TFBackup::SpeedButton2Click() {
    if (Backup.Busy()) return;
    // Stays empty when the original location is chosen, which makes Restore write each file to its
    // stored path.
    QString pasta;
    if (RadioButton1->isChecked()) {
        pasta = Diretorio->text().trimmed();
        if (pasta.isEmpty()) {
            Mensagem("Entre com o diretório de destino", MessageKind::Alerta);
            Diretorio->setFocus();
            return;
        }
    }
    // The database file itself may be overwritten, over its stored path or in its own folder: nobody
    // else may use it, and a copy of it as it is comes first. It is out of use from then to the end,
    // so nobody attaching meanwhile has a file replaced under it.
    const bool banco = opLocalOrig->isChecked() || Pasta_Do_Banco(pasta);
    // May be empty while banco is true, when the original location is chosen but the database
    // isn't a local file. The steps that work on the file itself therefore test it again.
    const QString local = Caminho_Banco_Local();
    db::ServiceParams p;
    p.server = Servidor_Banco.trimmed();
    const db::ConnectParams c = TModulo::connectParams(local);
    p.user = c.user;
    p.password = c.password;
    if (banco) {
        // What a restore killed earlier left is put right first: the copy needs the database in use.
        if (!local.isEmpty()) {
            try {
                // A non-empty result is only a notice and the restore goes on; a DbError stops it
                // before anything is changed.
                if (const QString feito = ForaDeUso::Conclui_Interrompida(db::Services(p), local);
                    !feito.isEmpty())
                    Mensagem(feito, MessageKind::Alerta);
            } catch (const db::DbError& e) {
                Mensagem(e.message(), MessageKind::Erro);
                return;
            }
        }
        if (Outros_Usuarios()) return;
        // Without an archive file there is nothing to put in place, so the copy is skipped here
        // and the shutdown below by the same test. A copy that returns false ends the restore.
        if (QFileInfo(EndArquivo->text()).isFile() && !Copia_Banco_Com_Aviso()) return;
    }

    ArOcupado ocupado{SpeedButton1, SpeedButton2, btEndArquivo};
    ArConexaoFechada fechada;
    // Declared after fechada on purpose: the form's own connection is already closed when Tira
    // asks for the database, and on the way out this object is destroyed before the connection is
    // reopened.
    ForaDeUso foraDeUso(db::Services(p), local, "a restauração do arquivo " + EndArquivo->text());
    if (banco && !local.isEmpty() && QFileInfo(EndArquivo->text()).isFile()) {
        try {
            foraDeUso.Tira(db::ShutdownMode::Full);
        } catch (const db::DatabaseInUse&) {
            Mensagem(kArOutrosUsuarios, MessageKind::Alerta);
            return;
        } catch (const db::DbError& e) {
            Mensagem(e.message(), MessageKind::Erro);
            return;
        }
    }
    bool ok = false;
    try {
        ok = Backup.Restore(EndArquivo->text(), pasta);
    } catch (const EArquivoBackup& e) {
        // ok is still false here, so the user sees this specific text first and then the general
        // failure message.
        Mensagem(e.message(), MessageKind::Erro);
    }
    if (ok)
        Mensagem("Restauração finalizada com successo!", MessageKind::Informacao);
    else
        Mensagem("Restauração falhou ou foi cancelada pelo usuário.", MessageKind::Erro);
    // Back in use whichever file is now in place.
    if (const QString presa = foraDeUso.Libera(); !presa.isEmpty()) Mensagem(presa, MessageKind::Erro);
}

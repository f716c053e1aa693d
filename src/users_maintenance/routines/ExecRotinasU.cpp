#include "ExecRotinasU.h"

#include "BarraProgressoU.h"
#include "DbError.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "RotinasUnicasU.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

TFExecRotinas::TFExecRotinas() {
    setObjectName("TFExecRotinas");
    setWindowTitle("Execução de Rotinas");
    // No border icons: nothing closes it but the end of the run.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(560, 260);

    auto* col = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setStyleSheet("QPlainTextEdit { color: red; }");
    Memo1->setPlainText("Obs.: Aguardar o final das rotinas. Observação de forma alguma tente cancelar esta "
                        "operação \n"
                        "aguarde que o sistema irá avisar que finanlizou as rotinas.\n"
                        "Pode ocorrer de o sistema parecer que congelou (travou) mas o mesmo está em "
                        "execução.\n"
                        "Esta rotina pode levar vários minutos até horas dependendo da quantidade de dados "
                        "já \n"
                        "cadastrados.");
    col->addWidget(Memo1, 1);
    bt_exec_rot =
        new QPushButton("Clique aqui para executar as rotinas (não interromper após iniciado)", this);
    bt_exec_rot->setObjectName("bt_exec_rot");
    col->addWidget(bt_exec_rot);
    Label1 = new QLabel("Clique no Botão acima para iniciar a Rotina de Segurança", this);
    Label1->setObjectName("Label1");
    // A long routine name is cut, never widening the window.
    Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    col->addWidget(Label1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    col->addWidget(ProgressBar1);

    connect(bt_exec_rot, &QPushButton::clicked, this, [this] { bt_exec_rotClick(); });
}

bool TFExecRotinas::FormCloseQuery() {
    // Nothing stops a run once started; before it, leaving runs the routines at the next start.
    return !executando_;
}

void TFExecRotinas::bt_exec_rotClick() {
    if (executando_ || terminado_) return;
    executando_ = true;
    bt_exec_rot->setEnabled(false);
    const bool timers = Modulo->RxTimerList1.Active();
    Modulo->RxTimerList1.setActive(false);

    RotinasUnicas rotinas(&Modulo->Conect);
    rotinas.onRotulo = [this](const QString& texto) {
        Label1->setText(texto);
        QCoreApplication::processEvents();
    };
    rotinas.onProgresso = [this](int posicao, int total) { Avanca_Barra(ProgressBar1, posicao, total); };
    bool ok = true;
    try {
        for (const RotinasUnicas::Rotina& r : RotinasUnicas::Rotinas()) {
            // Another workstation running this one now: the later routines wait for it to end.
            if (!rotinas.Executa(r.numero) && !rotinas.Executada(r.numero)) break;
        }
    } catch (const std::exception& e) {
        // The failed routine was rolled back; it runs again at the next start.
        ok = false;
        Mensagem(QString::fromUtf8(e.what()), MessageKind::Erro);
    }
    Modulo->RxTimerList1.setActive(timers);
    ok_ = ok;
    executando_ = false;
    terminado_ = true;
    bt_exec_rot->setEnabled(true);
    CloseForm();
}

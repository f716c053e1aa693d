// Presses "Gera Mov." of a service order and is killed during the hand-off, as a crash or a power cut
// would leave it:
//   finance_handoff_child <database> <home> <order> inteira
//   finance_handoff_child <database> <home> <order> atraso <microseconds>
//   finance_handoff_child <database> <home> <order> visivel
//   finance_handoff_child <database> <home> <order> dialogo <account>
//   finance_handoff_child <database> <home> <order> item <account>
// "inteira" lets the hand-off end and prints how long it took, in microseconds; "atraso" is killed that
// long after the press; "visivel" as soon as another attachment sees a movement of the order; "dialogo"
// in the items dialog (no default account configured), "item" there right after its item on <account> is
// saved. Exit code 3: the hand-off ended before it could be interrupted.
#include "Application.h"
#include "CadAuxItensMovU.h"
#include "CadMovimentoU.h"
#include "CadOSU.h"
#include "ChildProgram.h"
#include "Database.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "ModalRunner.h"
#include "ModuloU.h"
#include "RegistraFinanceiroU.h"
#include "TFormU.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLocale>
#include <QPushButton>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// True once a movement of the order is committed, read on an attachment of this thread.
bool movimentoVisivel(db::Database& d, int ordem) {
    return countsAny(
        d, QString("SELECT COUNT(*) FROM TBL_MOVIMENTO WHERE ORIGEM = 1 AND CH_ORIGEM = %1").arg(ordem));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Application app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5) return 2;
    const QString database = a[1];
    const int ordem = a[3].toInt();
    const QString modo = a[4];
    const int argumento = a.size() > 5 ? a[5].toInt() : 0;

    ChildProgram program(a[2]);
    Cod_Usuario = 1;
    Cod_Grupo = 1;
    Tipo_Grupo = "A";
    Nome_Usuario = "ADMINISTRADOR";
    Pesquisa_Campo_Vazio = false;
    Registra_Financeiro();
    FormRegistry::add<TFCadOS>();

    try {
        Modulo->Conect.Open(TModulo::connectParams(database));
        auto* documento = createForm<TFCadOS>(nullptr);
        documento->Inclusao = false;
        documento->Cod_Registro = ordem;
        documento->show();
        QCoreApplication::processEvents();

        ui::setModalDriversActive(true);
        // The movement editor's turn comes while its items dialog, opened as it opens, is still up.
        ui::pushModalDriver([modo, argumento](QDialog* w) {
            auto* d = qobject_cast<TFCadAuxItensMov*>(QApplication::activeModalWidget());
            if (d && modo == "item") {
                qobject_cast<TFCadMovimento*>(w)->qryItensMov.FieldByName("CH_COD_CONTA").setValue(argumento);
                d->spOk->click();
            }
            if (d && (modo == "dialogo" || modo == "item")) raise(SIGKILL);
            w->close();
        });

        if (modo == "atraso")
            std::thread([argumento] {
                std::this_thread::sleep_for(std::chrono::microseconds(argumento));
                raise(SIGKILL);
            }).detach();
        if (modo == "visivel")
            std::thread([database, ordem] {
                db::Database d;
                d.Open(TModulo::connectParams(database));
                while (!movimentoVisivel(d, ordem))
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                raise(SIGKILL);
            }).detach();

        QElapsedTimer relogio;
        relogio.start();
        documento->sbMovimento->click();
        std::printf("%lld\n", static_cast<long long>(relogio.nsecsElapsed() / 1000));
        std::fflush(stdout);
        if (modo == "visivel") {
            // the watcher kills once it sees the whole
            std::this_thread::sleep_for(std::chrono::seconds(30));
        }
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

// Runs a dated copy or an update on a database and is killed mid-way, as a kill or a power cut would
// leave it:
//   core_update_child copy <database> <home>
//   core_update_child update <database> <home> <scripts> <table>
// The copy is killed as soon as its backup file appears; the update once <table> exists. Exit code 3:
// the work ended before it could be interrupted.
#include "Application.h"
#include "AtualizacaoU.h"
#include "ChildProgram.h"
#include "Database.h"
#include "DbError.h"
#include "GlobaisU.h"
#include "ModuloU.h"

#include <QApplication>
#include <QDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {

// Watches files created or moved into the folder; set up before the work starts, so none is missed.
int watch(const QString& folder) {
    const int fd = inotify_init();
    inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    return fd;
}

// Waits until a file whose name ends with `suffix` comes into the watched folder.
void waitForFile(int fd, const QString& suffix) {
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof(buf));
        for (ssize_t i = 0; i < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
            if (e->len > 0 && QString::fromLocal8Bit(e->name).endsWith(suffix)) {
                close(fd);
                return;
            }
            i += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
}

// True once the table exists, read on an attachment of this thread.
bool tableExists(db::Database& d, const QString& table) {
    return countsAny(d, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + table + "'");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    const QString mode = a[1];
    const QString database = a[2];

    ChildProgram program(a[3]);
    Caminho_Banco = database;
    Conexao_Banco = database;
    Servidor_Banco.clear();
    const QString copies = a[3] + "/" + Nome_Sistema_Curto + "/database";
    QDir().mkpath(copies);

    try {
        if (mode == "copy") {
            const int fd = watch(copies);
            std::thread([fd] {
                waitForFile(fd, ".nbk");
                raise(SIGKILL);
            }).detach();
            Copia_Banco();
            return 3;
        }
        if (mode == "update" && a.size() >= 6) {
            Caminho_Scripts = a[4];
            // the level of the test that runs it
            Arquivo_Nivel_Script = "VELK-127.SQL";
            const QString table = a[5];
            Modulo->Conect.Open(TModulo::connectParams(database));
            if (!Verifica_Scripts()) return 4;
            // The watching attachment comes only after the update's own check of attached users,
            // that is once the copy that precedes the scripts is made.
            const int fd = watch(copies);
            std::thread([fd, database, table] {
                waitForFile(fd, ".gdb");
                db::Database d;
                d.Open(TModulo::connectParams(database));
                while (!tableExists(d, table))
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                raise(SIGKILL);
            }).detach();
            Atualiza_Sistema();
            return 3;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}

// Runs a restore, a backup or a dated copy through the embedded engine, as the program does, and prints
// how it ended:
//   platform_db_service_child restore|backup|copy <from> <to> [<bytes>]
// With <bytes> no file grows past that size in this process, as on a full disk. "FEITO", or
// "FALHA <message>". With VELK_KILL_AT set, the process kills itself (SIGKILL) at the service line that
// holds that text for the VELK_KILL_COUNT-th time (1 when unset).
#include "Services.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    if (a.size() > 4) {
        // A write past the size then fails as on a full disk instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t bytes = a[4].toULongLong();
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    }
    db::Services services;
    const QString killAt = qEnvironmentVariable("VELK_KILL_AT");
    const int killCount =
        qEnvironmentVariableIsSet("VELK_KILL_COUNT") ? qEnvironmentVariableIntValue("VELK_KILL_COUNT") : 1;
    int seen = 0;
    if (!killAt.isEmpty())
        services.OnLine = [&](const QString& line) {
            if (line.contains(killAt) && ++seen == killCount) std::raise(SIGKILL);
        };
    try {
        if (a[1] == "restore") {
            services.Restore(a[2], a[3]);
        } else if (a[1] == "backup") {
            // the options of the program's backups
            db::Services::BackupOptions options;
            options.ignoreLimbo = true;
            options.noGarbageCollect = true;
            options.nonTransportable = true;
            services.Backup(a[2], a[3], options);
        } else if (a[1] == "copy") {
            services.PhysicalCopy(a[2], a[3]);
        } else {
            return 2;
        }
        std::printf("FEITO\n");
    } catch (const db::DbError& e) {
        std::printf("FALHA %s\n", qPrintable(e.message()));
    }
    std::fflush(stdout);
    return 0;
}

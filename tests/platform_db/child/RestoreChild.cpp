// Restores a backup through the embedded engine, as the program does, and prints how it ended:
//   platform_db_restore_child <backup> <new database>
// "RESTAURADO", or "FALHA <message>" and whether the database was left as it was.
#include "Services.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    try {
        db::Services().Restore(a[1], a[2]);
        std::printf("RESTAURADO\n");
    } catch (const db::RestoreError& e) {
        std::printf("FALHA %s\n", qPrintable(e.message()));
    }
    std::fflush(stdout);
    return 0;
}

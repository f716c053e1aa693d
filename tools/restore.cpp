// Restores a backup into a new database file with the embedded engine, in a process of its own, for the
// program (see RestoreTool.h).
#include "RestoreTool.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return db::restore_tool::Main(app.arguments().mid(1));
}

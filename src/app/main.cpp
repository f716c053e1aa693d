#include "InicioU.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    StartedSystem sistema = Inicia_Sistema();
    if (!sistema) return 0;
    return app.exec();
}

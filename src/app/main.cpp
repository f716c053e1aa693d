#include "InicioU.h"
#include "PrincipalU.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Registra_Principal();
    StartedSystem sistema = Inicia_Sistema();
    if (!sistema) return 0;
    Encerra_Com_Sinais(sistema.mainWindow.get());
    return app.exec();
}

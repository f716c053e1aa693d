#include "InicioU.h"
#include "PrincipalU.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Registra_Principal();
    return Executa_Sistema();
}

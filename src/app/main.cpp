#include "InicioU.h"
#include "Registro.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Registra_Programa();
    return Executa_Sistema();
}

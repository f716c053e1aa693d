#include "Application.h"
#include "InicioU.h"
#include "Registro.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv) {
    Application app(argc, argv);
    // QApplication took the user's locale into the C library; numbers the libraries print into files
    // (spreadsheets, database parameters) keep the decimal point. Qt's own formatting uses QLocale.
    std::setlocale(LC_NUMERIC, "C");
    Registra_Programa();
    return Executa_Sistema();
}

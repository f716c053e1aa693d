#include "Registro.h"

#include "PrincipalU.h"
#include "RegistraCoreU.h"

void Registra_Programa() {
    Registra_Principal();
    Registra_Core();
}

#include "Registro.h"

#include "PrincipalU.h"
#include "RegistraCadastrosU.h"
#include "RegistraCoreU.h"

void Registra_Programa() {
    Registra_Principal();
    Registra_Core();
    Registra_Cadastros();
}

/*
 * Runs the registration routines one after another, the main window's first; a new subsystem needs
 * its own include and its own call added to this list.
 */
#include "Registro.h"

#include "PrincipalU.h"
#include "RegistraBoletosU.h"
#include "RegistraCadastrosU.h"
#include "RegistraCoreU.h"
#include "RegistraFinanceiroU.h"
#include "RegistraFiscalU.h"
#include "RegistraOSU.h"
#include "RegistraStaffU.h"
#include "RegistraUsuariosU.h"
#include "RegistraVendasU.h"

void Registra_Programa() {
    Registra_Principal();
    Registra_Core();
    Registra_Cadastros();
    Registra_OS();
    Registra_Vendas();
    Registra_Financeiro();
    Registra_Fiscal();
    Registra_Staff();
    Registra_Usuarios();
    Registra_Boletos();
}

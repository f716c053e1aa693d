#include "RegistraUsuariosU.h"

#include "CadGrupoU.h"
#include "CadUsuarioU.h"
#include "FormRegistry.h"
#include "LtGrupoU.h"
#include "LtUsuarioU.h"

void Registra_Usuarios() {
    FormRegistry::add<TFLtGrupo>();
    FormRegistry::add<TFCadGrupo>();
    FormRegistry::add<TFLtUsuario>();
    FormRegistry::add<TFCadUsuario>();
}

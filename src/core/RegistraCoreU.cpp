/*
 * Registers six window classes with FormRegistry, four under an explicit number, where 0 is given
 * twice, and two with the default of add.
 */
#include "RegistraCoreU.h"

#include "CadEmailU.h"
#include "CadEmpresaU.h"
#include "CalendarioU.h"
#include "ConfiguracaoSistemaU.h"
#include "FormRegistry.h"
#include "ImpgridListagemContatoU.h"
#include "SobreU.h"

void Registra_Core() {
    FormRegistry::add<TFImpgridListagemContato>(0);
    FormRegistry::add<TFConfiguracao>(76);
    FormRegistry::add<TFCadEmpresa>();
    FormRegistry::add<TFSobre>(88);
    FormRegistry::add<TFCadEmail>();
    FormRegistry::add<TFCalendario>(0);
}

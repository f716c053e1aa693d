#include "RegistraCoreU.h"

#include "FormRegistry.h"
#include "ImpgridListagemContatoU.h"

void Registra_Core() {
    FormRegistry::add<TFImpgridListagemContato>(0);
}

#include "RegistraBoletosU.h"

#include "CadConfBoletoU.h"
#include "FormRegistry.h"
#include "LtConfBoletoU.h"

void Registra_Boletos() {
    FormRegistry::add<TFLtConfBoleto>();
    FormRegistry::add<TFCadConfBoleto>();
}

#include "RegistraBoletosU.h"

#include "BoletoImgU.h"
#include "CadBoletoU.h"
#include "CadBorderoFormaspagU.h"
#include "CadBorderoItensU.h"
#include "CadBorderoU.h"
#include "CadConfBoletoU.h"
#include "CadConfigFacU.h"
#include "CadContratoFacU.h"
#include "FormRegistry.h"
#include "LtBoletoU.h"
#include "LtConfBoletoU.h"
#include "LtContratoFacU.h"

void Registra_Boletos() {
    FormRegistry::add<TFLtConfBoleto>();
    FormRegistry::add<TFCadConfBoleto>();
    FormRegistry::add<TFLtBoleto>();
    FormRegistry::add<TFCadBoleto>();
    FormRegistry::add<TfrmBoletoImg>(0);
    FormRegistry::add<TFCadConfigFac>();
    FormRegistry::add<TFCadContratoFac>();
    FormRegistry::add<TFLtContratoFac>();
    FormRegistry::add<TFCadBorderoItens>();
    FormRegistry::add<TFCadBordero>();
    FormRegistry::add<TFCadBorderoFormaspag>();
}

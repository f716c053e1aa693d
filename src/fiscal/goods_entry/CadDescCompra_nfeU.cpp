/*
 * Starts the shared spreading dialog with the purchase's own spread type.
 */
#include "CadDescCompra_nfeU.h"

#include "CadDescCompraU.h"

TFCadDescCompra_nfe::TFCadDescCompra_nfe() : SpreadDialog(TFCadDescCompra::Tipo()) {}

/*
 * Declares how a purchase's amounts are spread: each entry pairs the VLSEM_DESC of the lines with
 * the line column that takes the share.
 */
#include "CadDescCompraU.h"

TFCadDescCompra::TFCadDescCompra() : SpreadDialog(Tipo()) {}

// Built on the first call and then shared by reference.
const SpreadKind& TFCadDescCompra::Tipo() {
    static const SpreadKind kind{"TBL_COMPRA",
                                 "CHCOMPRA",
                                 {{"vldesc", "TBL_ITENS_COMPRA", "VLSEM_DESC", "VL_DESC"},
                                  {"vlfrete", "TBL_ITENS_COMPRA", "VLSEM_DESC", "VL_FRETE"},
                                  {"vlseguro", "TBL_ITENS_COMPRA", "VLSEM_DESC", "VL_SEGURO"},
                                  {"vloutras", "TBL_ITENS_COMPRA", "VLSEM_DESC", "VL_OUTRASDESPESAS"}},
                                 {},
                                 true};
    return kind;
}

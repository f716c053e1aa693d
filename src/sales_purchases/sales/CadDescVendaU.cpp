/*
 * Gives the shared spread dialog a sale's details: its table and key, and four amounts that each
 * have their own column in the sale's lines.
 */
#include "CadDescVendaU.h"

#include "DocumentNFe.h"

// Tipo() is static, so it can be called before the base exists.
TFCadDescVenda::TFCadDescVenda() : SpreadDialog(Tipo()) {}

const SpreadKind& TFCadDescVenda::Tipo() {
    // Built once, on first use; the result of Recusa_Com_NFe is kept with it.
    static const SpreadKind kind{"TBL_VENDA",
                                 "CHVENDA",
                                 {{"vldesc", "TBL_ITENS_VENDA", "VLSEM_DESC", "VL_DESC"},
                                  {"vlfrete", "TBL_ITENS_VENDA", "VLSEM_DESC", "VL_FRETE"},
                                  {"vlseguro", "TBL_ITENS_VENDA", "VLSEM_DESC", "VL_SEGURO"},
                                  {"vloutras", "TBL_ITENS_VENDA", "VLSEM_DESC", "VL_OUTRASDESPESAS"}},
                                 Recusa_Com_NFe(MudancaComNFe::Edicao, "Venda"),
                                 true};
    return kind;
}

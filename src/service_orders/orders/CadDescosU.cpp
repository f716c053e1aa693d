/*
 * Tells the shared spread dialog how a service order divides its amounts: the services' discount
 * goes to the service lines, and the parts' discount, freight, insurance and other expenses to the
 * part lines.
 */
#include "CadDescosU.h"

#include "DocumentNFe.h"

TFCadDescos::TFCadDescos() : SpreadDialog(Tipo()) {}

const SpreadKind& TFCadDescos::Tipo() {
    // Built on the first call and kept until the program ends, so the reference handed to
    // SpreadDialog stays valid.
    static const SpreadKind kind{"TBL_OS",
                                 "CHOS",
                                 {{"vldesc_serv", "TBL_SERVICO", "VLSERVICO", "VL_DESC"},
                                  {"vldesc_prod", "TBL_PECA", "VLPECA", "VL_DESC"},
                                  {"vlfrete", "TBL_PECA", "VLPECA", "VL_FRETE"},
                                  {"vlseguro", "TBL_PECA", "VLPECA", "VL_SEGURO"},
                                  {"vloutras", "TBL_PECA", "VLPECA", "VL_OUTRASDESPESAS"}},
                                 Recusa_Com_NFe(MudancaComNFe::Edicao, "O.S."),
                                 false};
    return kind;
}

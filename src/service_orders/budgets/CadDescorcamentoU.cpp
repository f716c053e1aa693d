/*
 * Tells the inherited spread dialog which budget columns go to which lines: the service discount
 * to TBL_SERVICO_OR, the other four amounts to TBL_PECA_OR.
 */
#include "CadDescorcamentoU.h"

TFCadDescorcamento::TFCadDescorcamento() : SpreadDialog(Tipo()) {}

const SpreadKind& TFCadDescorcamento::Tipo() {
    // Built on the first call and shared afterwards, so it must stay free of per-window data.
    static const SpreadKind kind{"TBL_ORCAMENTO",
                                 "CHORCAMENTO",
                                 {{"vldesc_serv", "TBL_SERVICO_OR", "VLSERVICO", "VL_DESC"},
                                  {"vldesc_prod", "TBL_PECA_OR", "VLPECA", "VL_DESC"},
                                  {"vlfrete", "TBL_PECA_OR", "VLPECA", "VL_FRETE"},
                                  {"vlseguro", "TBL_PECA_OR", "VLPECA", "VL_SEGURO"},
                                  {"vloutras", "TBL_PECA_OR", "VLPECA", "VL_OUTRASDESPESAS"}},
                                 {},
                                 true};
    return kind;
}

/*
 * Feeds the job-title table, key and editor class into the shared staff registry list.
 */
#include "LtCargoU.h"

#include "LtDescricaoStaffU.h"

const ListSpec& TFLtCargo::Spec() {
    static const ListSpec spec =
        Lista_Descricao_Staff("Listagem de Cargos", 176, "TBL_CARGO", "COD_CARGO", "Cargo", "TFCadCargo");
    return spec;
}

TFLtCargo::TFLtCargo() : TFLtModelo(Spec()) {}

/*
 * Supplies the table, key and messages of the job title editor; the inherited class builds the
 * boxes and refuses a description that is already used.
 */
#include "CadCargoU.h"

const EditorSpec& TFCadCargo::Spec() {
    static const EditorSpec spec{"Cadastro de Cargos",
                                 206,
                                 "select C.DESCRICAO, C.COD_CARGO from TBL_CARGO C\nWhere C.COD_CARGO = :cod",
                                 "TBL_CARGO",
                                 "COD_CARGO",
                                 ""};
    return spec;
}

TFCadCargo::TFCadCargo() : TFCadDescricaoStaff(Spec(), "Descrição Cargo", "Cargo já cadastrado !") {}

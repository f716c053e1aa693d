/*
 * Feeds the department table, key and editor class into the shared staff registry list, building
 * the specification once on first use.
 */
#include "LtDepartamentoU.h"

#include "LtDescricaoStaffU.h"

const ListSpec& TFLtDepartamento::Spec() {
    static const ListSpec spec =
        Lista_Descricao_Staff("Listagem de Departamentos", 177, "TBL_DEPARTAMENTO", "COD_DEPARTAMENTO",
                              "Departamento", "TFCadDepartamento");
    return spec;
}

TFLtDepartamento::TFLtDepartamento() : TFLtModelo(Spec()) {}

/*
 * Sets up the department editor by handing its table, key and messages to the inherited class,
 * which does the editing and the duplicate check.
 */
#include "CadDepartamentoU.h"

const EditorSpec& TFCadDepartamento::Spec() {
    static const EditorSpec spec{
        "Cadastro de Departamentos",
        207,
        "select C.DESCRICAO, C.COD_DEPARTAMENTO from TBL_DEPARTAMENTO C\nWhere C.COD_DEPARTAMENTO = :cod",
        "TBL_DEPARTAMENTO",
        "COD_DEPARTAMENTO",
        ""};
    return spec;
}

TFCadDepartamento::TFCadDepartamento()
    : TFCadDescricaoStaff(Spec(), "Descrição Departamento", "Departamento já cadastrado !") {}

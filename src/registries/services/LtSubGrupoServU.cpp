/*
 * Points the group list at the sub-group table through the inherited groupList and the protected
 * base constructor.
 */
#include "LtSubGrupoServU.h"

const ListSpec& TFLtSubGrupoServ::Spec() {
    static const ListSpec spec = groupList("Listagem de Sub-Grupos de Serv.", 191, "TBL_SUBGRUPO_SERV",
                                           "COD_SUBGRUPO_SERV", "Sub-Grupo", "TFCadSubGrupoServ");
    return spec;
}

TFLtSubGrupoServ::TFLtSubGrupoServ() : TFLtGrupoServ(Spec()) {}

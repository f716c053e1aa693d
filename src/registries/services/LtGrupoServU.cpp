/*
 * Describes a plain list of codes and descriptions and shows it for service groups; groupList
 * takes what differs between tables, so a derived list needs only its own arguments.
 */
#include "LtGrupoServU.h"

ListSpec TFLtGrupoServ::groupList(const QString& caption, int screen, const QString& table,
                                  const QString& generator, const QString& title, const QString& editor) {
    ListSpec s;
    s.caption = caption;
    s.screen = screen;
    s.query.select = "*";
    s.query.from = table;
    s.query.orderBy = "DESCRICAO";
    s.table = table;
    s.generator = generator;
    s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                 {"DESCRICAO", title, SearchKind::Text, 40}};
    // The table name is joined in as text because an SQL parameter cannot stand for a table, so
    // callers must pass a fixed name.
    s.deleteSql = "delete from " + table + "\nwhere\n  CODIGO = :OLD_CODIGO";
    s.editorClass = editor;
    s.filterBar = false;
    return s;
}

const ListSpec& TFLtGrupoServ::Spec() {
    static const ListSpec spec = groupList("Listagem de Grupos de Serv.", 190, "TBL_GRUPO_SERV",
                                           "COD_GRUPO_SERV", "Grupo de Serviços", "TFCadGrupoServ");
    return spec;
}

TFLtGrupoServ::TFLtGrupoServ() : TFLtModelo(Spec()) {}

TFLtGrupoServ::TFLtGrupoServ(const ListSpec& spec) : TFLtModelo(spec) {}
